#include "shell/fMain.h"

#include "core/UMutualMySQL.h"
#include "core/uFunciones.h"
#include "shell/UController.h"
#include "shell/UListaReporte.h"
#include "shell/USession.h"
#include "shell/fAcercaDe.h"

#include <QKeyEvent>
#include <QStyle>

TfrmMain::TfrmMain(QWidget *padre) : QMainWindow(padre)
{
    setupUi(this);
    m_controlador.reset(static_cast<TControladorMain *>(
        TControllerFactory::Create(QStringLiteral("TControladorMain"))));
    m_controlador->AsignarVentana(this);

    // The button panel: steel blue, bold captions.
    QPalette pal = paButtons->palette();
    pal.setColor(QPalette::Window, QColor(89, 143, 170));
    pal.setColor(QPalette::ButtonText, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::white);
    paButtons->setPalette(pal);
    paButtons->setAutoFillBackground(true);
    paButtons->setFixedWidth(170);
    paButtons->setStyleSheet(
        QStringLiteral("QToolButton { color: white; border: none; padding: 8px; }"
                       "QToolButton:hover { background: rgb(110, 160, 185); }"
                       "QToolButton:checked { background: rgb(52, 92, 116); }"));
    QToolButton *botones[] = {btnSocios,       btnCierre,      btnCobranzas, btnTesoreria,
                              btnContabilidad, btnProveedores, btnTablas,    btnSistema};
    for (QToolButton *b : botones) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setPalette(pal);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_grupo.addButton(b);
    }
    m_grupo.setExclusive(true);
    btnSocios->setChecked(true);
    connect(btnSocios, &QToolButton::clicked, this, &TfrmMain::btnSociosClick);
    connect(btnCierre, &QToolButton::clicked, this, &TfrmMain::btnCierreClick);
    connect(btnCobranzas, &QToolButton::clicked, this, &TfrmMain::btnCobranzasClick);
    connect(btnTesoreria, &QToolButton::clicked, this, &TfrmMain::btnTesoreriaClick);
    connect(btnContabilidad, &QToolButton::clicked, this, &TfrmMain::btnContabilidadClick);
    connect(btnProveedores, &QToolButton::clicked, this, &TfrmMain::btnProveedoresClick);
    connect(btnTablas, &QToolButton::clicked, this, &TfrmMain::btnTablasClick);
    connect(btnSistema, &QToolButton::clicked, this, &TfrmMain::btnSistemaClick);

    PrepararListaReporte(lv, {QString()}, {500}, false);
    lv->setIconSize(QSize(20, 20));
    AsignarIconosLista(lv, {style()->standardIcon(QStyle::SP_ArrowRight)});
    lv->installEventFilter(this);
    connect(lv, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::lvDblClick);

    const int anchos[CantidadPaneles] = {80, 60, 260, 100, 110, 40};
    for (int i = 0; i < CantidadPaneles; ++i) {
        m_paneles[i] = new QLabel(sbEstado);
        m_paneles[i]->setObjectName(QStringLiteral("sbEstadoPanel%1").arg(i));
        m_paneles[i]->setFixedWidth(anchos[i]);
        m_paneles[i]->setFrameShape(QFrame::Panel);
        m_paneles[i]->setFrameShadow(QFrame::Sunken);
        sbEstado->addWidget(m_paneles[i]);
    }
    sbEstado->setSizeGripEnabled(false);

    connect(Salir1, &QAction::triggered, this, &TfrmMain::Salir1Click);
    connect(Acercade1, &QAction::triggered, this, &TfrmMain::Acercade1Click);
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
}

void TfrmMain::AsignarBD(PIBD bd)
{
    if (m_nucleo)
        m_nucleo->AsignarBD(std::move(bd));
}

void TfrmMain::AsignarSesion(TSession *sesion)
{
    m_sesion = sesion;
    if (m_nucleo)
        m_nucleo->AsignarSesion(sesion);
    m_controlador->AsignarSesion(sesion);
    EscribirEstado(0, sesion ? sesion->NombreCorto() : QString());
}
void TfrmMain::MostrarCategoria(const QString &nombre)
{
    try {
        m_controlador->MostrarCategoria(nombre, lv);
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
    m_controlador->EjecutarSeleccion(lv);
}

bool TfrmMain::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == lv && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_controlador->EjecutarSeleccion(lv);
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
    TfrmAcercaDe acerca(m_sesion, this);
    acerca.exec();
}
