/*
 * Builds the main window, with a panel of exclusive category buttons, an option list and a status
 * bar of six panels. A controller made by the factory does the work: each button has it list its
 * category's options, and a double-click or Enter runs the selected one. After construction the
 * caller passes the database and the session. Panel 0 shows the session's short name, and panels 1
 * to 5 show the active member, refreshed whenever the service object reports a change. The
 * controller is released before the window, so the forms it holds go first.
 */
#include "shell/fMain.h"

#include "ui_fMain.h"

#include "core/UMutualMySQL.h"
#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "shell/UCategory.h"
#include "shell/UControladorMain.h"
#include "shell/USession.h"
#include "shell/fAcercaDe.h"
#include "ui/UListaReporte.h"

#include <QKeyEvent>
#include <QStyle>

TfrmMain::TfrmMain(QWidget *padre) : QMainWindow(padre)
{
    ui = std::make_unique<Ui::TfrmMain>();
    ui->setupUi(this);
    RegistrarControladorMain();
    // The cast relies on the factory building a TControladorMain for this name, as registered on
    // the line above.
    m_controlador.reset(static_cast<TControladorMain *>(
        TControllerFactory::Create(QStringLiteral("TControladorMain"))));
    m_controlador->AsignarVentana(this);

    // The button panel: steel blue, bold captions.
    QPalette pal = ui->paButtons->palette();
    pal.setColor(QPalette::Window, QColor(89, 143, 170));
    pal.setColor(QPalette::ButtonText, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::white);
    ui->paButtons->setPalette(pal);
    ui->paButtons->setAutoFillBackground(true);
    ui->paButtons->setFixedWidth(170);
    ui->paButtons->setStyleSheet(
        QStringLiteral("QToolButton { color: white; border: none; padding: 8px; }"
                       "QToolButton:hover { background: rgb(110, 160, 185); }"
                       "QToolButton:checked { background: rgb(52, 92, 116); }"));
    QToolButton *botones[] = {ui->btnSocios,    ui->btnCierre,       ui->btnCobranzas,
                              ui->btnTesoreria, ui->btnContabilidad, ui->btnProveedores,
                              ui->btnTablas,    ui->btnSistema};
    for (QToolButton *b : botones) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setPalette(pal);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // In the exclusive group, checking one button unchecks the others, so the checked button
        // marks the category on show.
        m_grupo.addButton(b);
    }
    m_grupo.setExclusive(true);
    // Socios starts checked, and AsignarSesion lists its options to match.
    ui->btnSocios->setChecked(true);
    connect(ui->btnSocios, &QToolButton::clicked, this, &TfrmMain::btnSociosClick);
    connect(ui->btnCierre, &QToolButton::clicked, this, &TfrmMain::btnCierreClick);
    connect(ui->btnCobranzas, &QToolButton::clicked, this, &TfrmMain::btnCobranzasClick);
    connect(ui->btnTesoreria, &QToolButton::clicked, this, &TfrmMain::btnTesoreriaClick);
    connect(ui->btnContabilidad, &QToolButton::clicked, this, &TfrmMain::btnContabilidadClick);
    connect(ui->btnProveedores, &QToolButton::clicked, this, &TfrmMain::btnProveedoresClick);
    connect(ui->btnTablas, &QToolButton::clicked, this, &TfrmMain::btnTablasClick);
    connect(ui->btnSistema, &QToolButton::clicked, this, &TfrmMain::btnSistemaClick);

    // A single untitled column, 500 wide.
    PrepararListaReporte(ui->lv, {QString()}, {500}, false);
    ui->lv->setIconSize(QSize(20, 20));
    AsignarIconosLista(ui->lv, {style()->standardIcon(QStyle::SP_ArrowRight)});
    // The filter sees the list's focus and key events before the list does.
    ui->lv->installEventFilter(this);
    connect(ui->lv, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::lvDblClick);

    // Each panel is at least as wide as the system's and grows to fit its text (a code, a
    // name, an amount with its decimals); the last one, the employer, takes the rest.
    const int anchos[CantidadPaneles] = {80, 60, 260, 100, 110, 40};
    for (int i = 0; i < CantidadPaneles; ++i) {
        m_paneles[i] = new QLabel(ui->sbEstado);
        m_paneles[i]->setObjectName(QStringLiteral("sbEstadoPanel%1").arg(i));
        m_paneles[i]->setMinimumWidth(anchos[i]);
        m_paneles[i]->setFrameShape(QFrame::Panel);
        m_paneles[i]->setFrameShadow(QFrame::Sunken);
        // Only the last panel gets stretch factor 1, so it takes the remaining width beyond its 40
        // minimum.
        ui->sbEstado->addWidget(m_paneles[i], i == CantidadPaneles - 1 ? 1 : 0);
    }
    ui->sbEstado->setSizeGripEnabled(false);

    connect(ui->Salir1, &QAction::triggered, this, &TfrmMain::Salir1Click);
    connect(ui->Acercade1, &QAction::triggered, this, &TfrmMain::Acercade1Click);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The category's forms go before the window that parents them.
    m_controlador.reset();
}

void TfrmMain::FormCreate()
{
    // The run's service object; the program registered its factory at start-up.
    m_nucleo = TNucleoFactory::Create(QLatin1String(ID_NUCLEO_2));
    // Only a CMutual service object has an active member, and any other leaves panels 1 to 5 as
    // they are.
    if (auto *mutual = dynamic_cast<CMutual *>(m_nucleo))
        connect(&SocioActivoDe(*mutual), &TSocioActivo::Cambiado, this,
                &TfrmMain::SocioActivoCambiado);
}

void TfrmMain::SocioActivoCambiado()
{
    auto *mutual = dynamic_cast<CMutual *>(m_nucleo);
    if (!mutual)
        return;
    TServicioSocios servicio(*mutual);
    const auto socio = servicio.SocioActivo();
    QStringList textos;
    if (socio) {
        QString dependencia;
        try {
            dependencia = servicio.DescripcionDependencia(socio->dependencia);
        } catch (const Exception &) {
            // The panel only names the employer; its code is shown instead.
            dependencia = socio->dependencia;
        }
        textos = TextosEstadoSocio(*socio, dependencia);
    }
    // Panels 1 to 5 take textos[0] to textos[4], and value() gives an empty text past the end, so
    // with no active member all five are blanked.
    for (int i = 1; i <= 5; ++i)
        EscribirEstado(i, textos.value(i - 1));
    // A member who has left sees fewer options.
    if (TCategory *categoria = m_controlador ? m_controlador->Categoria() : nullptr)
        categoria->Refrescar();
}

void TfrmMain::AsignarBD(PIBD bd)
{
    // Without a service object, the database is not passed on.
    if (m_nucleo)
        m_nucleo->AsignarBD(std::move(bd));
}

void TfrmMain::AsignarSesion(TSession *sesion)
{
    m_sesion = sesion;
    if (m_nucleo)
        m_nucleo->AsignarSesion(sesion);
    m_controlador->AsignarSesion(sesion);
    // A null session blanks panel 0.
    EscribirEstado(0, sesion ? sesion->NombreCorto() : QString());
    // The category whose button starts checked lists its options at once.
    if (sesion && sesion->Logueado())
        MostrarCategoria(QStringLiteral("TCategoriaSocios"));
}
void TfrmMain::MostrarCategoria(const QString &nombre)
{
    try {
        // A failure is reported and the current list stays on the window.
        m_controlador->MostrarCategoria(nombre, ui->lv);
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), windowTitle());
    }
}

void TfrmMain::btnSociosClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaSocios"));
}
void TfrmMain::btnCierreClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaCierre"));
}
void TfrmMain::btnCobranzasClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaCobranzas"));
}
void TfrmMain::btnTesoreriaClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaTesoreria"));
}
void TfrmMain::btnContabilidadClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaContabilidad"));
}
void TfrmMain::btnProveedoresClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaProveedores"));
}
void TfrmMain::btnTablasClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaTablas"));
}
void TfrmMain::btnSistemaClick()
{
    MostrarCategoria(QStringLiteral("TCategoriaSistema"));
}

void TfrmMain::lvDblClick()
{
    m_controlador->EjecutarSeleccion(ui->lv);
}

bool TfrmMain::eventFilter(QObject *objeto, QEvent *e)
{
    // Reached with the keyboard, the list has its current option selected, so that Enter
    // opens it.
    if (objeto == ui->lv && e->type() == QEvent::FocusIn && ui->lv->selectedItems().isEmpty()) {
        QTreeWidgetItem *item = ui->lv->currentItem();
        if (!item)
            item = ui->lv->topLevelItem(0);
        // An unselectable item is not made current, so Enter does not run it.
        if (item && (item->flags() & Qt::ItemIsSelectable))
            ui->lv->setCurrentItem(item);
    }
    if (objeto == ui->lv && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_controlador->EjecutarSeleccion(ui->lv);
            // Returning true consumes the key, so the list does not also handle Enter.
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, e);
}

void TfrmMain::Salir1Click()
{
    close();
}

void TfrmMain::Acercade1Click()
{
    // Modal and on the stack, and with a null m_sesion the dialog's database label is blank.
    TfrmAcercaDe acerca(m_sesion, this);
    acerca.exec();
}

QTreeWidget *TfrmMain::Lista() const
{
    return ui->lv;
}
