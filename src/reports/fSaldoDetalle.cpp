/*
 * Statement of one analytic account in one ledger account. Preparar reads the parameters, builds a
 * TDetalleSaldos for today's date and loads it. Every later action (changing Desde, the two
 * toggles) changes that object, and LlenarLista then redraws the whole tree from its rows, keeping
 * each row's index as item data. An event filter on the tree's viewport turns a right-button press
 * on a row with detail into a TVentanaDetalle popup. That popup's button reaches the static
 * InformacionComprobante hook with the row's voucher id.
 */
#include "reports/fSaldoDetalle.h"

#include "ui_fSaldoDetalle.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Empty until the program assigns it. While it is empty, the hint's button is hidden and the
// VerComprobante handler does nothing.
std::function<void(QWidget *, const QString &)> TfrmSaldoDetalle::InformacionComprobante;

// ---- the row's hint ----

TVentanaDetalle::TVentanaDetalle(QWidget *padre)
    : QWidget(padre, Qt::Popup | Qt::FramelessWindowHint)
{
    // As a Qt::Popup, the window closes when the user clicks outside it.
    setObjectName(QStringLiteral("hintDetalle"));
    setWindowTitle(QStringLiteral("Detalles"));
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(6, 4, 6, 4);
    m_texto = new QLabel(this);
    m_texto->setObjectName(QStringLiteral("lblDetalle"));
    m_boton = new QPushButton(QStringLiteral("Más detalle..."), this);
    m_boton->setObjectName(QStringLiteral("btnMasDetalle"));
    caja->addWidget(m_texto);
    caja->addWidget(m_boton);
    setStyleSheet(QStringLiteral("TVentanaDetalle { background: #ffffe1; border: 1px solid "
                                 "#767676; }"));
    // The id is read before close() and the signal is sent after it, so the popup is gone before
    // the voucher window opens.
    connect(m_boton, &QPushButton::clicked, this, [this] {
        const QString id = m_idComprob;
        close();
        emit VerComprobante(id);
    });
}

void TVentanaDetalle::Mostrar(const QString &texto, const QString &idComprob, const QPoint &donde)
{
    m_texto->setText(texto);
    m_idComprob = idComprob;
    // Checked on every show, so a hook assigned later takes effect on the next hint.
    m_boton->setVisible(bool(TfrmSaldoDetalle::InformacionComprobante));
    // adjustSize runs before move so the popup fits the new text. donde is a global screen
    // position.
    adjustSize();
    move(donde);
    show();
}

QString TVentanaDetalle::Texto() const
{
    return m_texto->text();
}

// ---- the statement ----

TfrmSaldoDetalle::TfrmSaldoDetalle(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmSaldoDetalle>();
    ui->setupUi(this);
    PrepararListaReporte(
        ui->lvSaldoDetalle,
        {QStringLiteral("Fecha"), QStringLiteral("Comprobante"), QStringLiteral("Concepto"),
         QStringLiteral("Cuota"), QStringLiteral("Debe"), QStringLiteral("Haber"),
         QStringLiteral("Saldo Mes"), QStringLiteral("Acumulado"), QStringLiteral("Aplica a")},
        {72, 130, 170, 40, 75, 75, 75, 80, 150});
    // Columns 3 to 7 (Cuota to Acumulado) are the numeric ones and are right-aligned; LlenarLista
    // does the same for each row.
    for (int c = 3; c <= 7; ++c)
        ui->lvSaldoDetalle->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Mouse presses on a tree arrive at its viewport, not at the tree itself, so the filter is
    // installed there.
    ui->lvSaldoDetalle->viewport()->installEventFilter(this);
    m_ventana = new TVentanaDetalle(this);
    connect(m_ventana, &TVentanaDetalle::VerComprobante, this, [this](const QString &id) {
        if (InformacionComprobante)
            InformacionComprobante(this, id);
    });
    connect(ui->txtDesde, &TEditPeriodo::PeriodoCambiado, this, &TfrmSaldoDetalle::DesdeCambiado);
    // Text the period editor rejects is still passed on, so the statement's own validation gives
    // the message.
    connect(ui->txtDesde, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &texto, const QString &) { DesdeInvalido(texto); });
    connect(ui->btnCancelados, &QPushButton::clicked, this, &TfrmSaldoDetalle::CanceladosClick);
    connect(ui->btnAplicacion, &QPushButton::clicked, this, &TfrmSaldoDetalle::AplicacionClick);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &TfrmSaldoDetalle::ImprimirClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmSaldoDetalle::~TfrmSaldoDetalle() = default;

CMutual &TfrmSaldoDetalle::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmSaldoDetalle::Preparar(const QStringList &argumentos)
{
    // The balance screen reuses this form, so each call replaces the previous TDetalleSaldos and
    // hides the last hint. Exceptions from Leer are not caught here and reach the caller.
    const TParametrosDetalle p = TParametrosDetalle::Leer(argumentos);
    m_detalle = std::make_unique<TDetalleSaldos>(Mutual(), p, QDate::currentDate());
    m_ventana->hide();
    ui->txtCuenta->setText(p.cuenta);
    ui->txtNombreCuenta->setText(p.descripcionCuenta);
    ui->txtTipo->setText(p.descripcionTipo);
    ui->txtNombre->setText(p.nombre);
    ui->txtCodigo->setText(p.codigo);
    ui->txtDesde->AsignarPeriodo(m_detalle->Desde());
    // "&Resumen" places its months around the current one.
    ui->txtDesde->setEnabled(p.presentacion != TPresentacion::Resumen);
    // This cursor lasts until the end of Preparar, so it also covers the load in Cargar.
    TCursorEspera espera;
    try {
        // A failure here is reported, and the statement is still loaded.
        m_detalle->CargarTiposConCuota();
    } catch (const std::exception &e) {
        MostrarFallo(this,
                     QStringLiteral("No se pudieron cargar los tipos de comprobante para el "
                                    "detalle de cuotas"),
                     e);
    }
    Cargar();
    return true;
}

void TfrmSaldoDetalle::Cargar()
{
    try {
        // The wait cursor ends with the try block, before any failure is shown. The list is
        // refilled either way from whatever rows the statement holds.
        TCursorEspera espera;
        m_detalle->Cargar();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo listar el detalle"), e);
    }
    LlenarLista();
}

void TfrmSaldoDetalle::LlenarLista()
{
    ui->lvSaldoDetalle->clear();
    // Runs before the null check, so the buttons' texts are set even when no statement exists yet.
    ActualizarBotones();
    if (!m_detalle)
        return;
    const QList<TFilaEstado> &filas = m_detalle->Filas();
    QTreeWidgetItem *ultimo = nullptr;
    for (int i = 0; i < filas.size(); ++i) {
        const QStringList c = filas[i].Columnas();
        // c[0] (Fecha) fills the first column and the rest fill the others. i is passed as the
        // item's data, which the event filter reads back to find the row.
        ultimo = AgregarItem(ui->lvSaldoDetalle, c[0], c.mid(1), -1, i);
        for (int k = 3; k <= 7; ++k)
            ultimo->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
        // Rows with detail get the same detail text as the tooltip on every column.
        if (filas[i].TieneDetalle()) {
            const QString hint = TextoDetalle(filas[i]);
            for (int k = 0; k < c.size(); ++k)
                ultimo->setToolTip(k, hint);
        }
    }
    // With no rows, nothing is selected.
    if (ultimo) {
        SeleccionarItem(ultimo);
        ui->lvSaldoDetalle->scrollToItem(ultimo);
    }
}

void TfrmSaldoDetalle::ActualizarBotones()
{
    // Each button names what a click will do: while cancelled items are hidden, it reads "Mostrar
    // cancelados".
    const bool noCancelados = m_detalle && m_detalle->NoMostrarCancelados();
    const bool aplicacion = m_detalle && m_detalle->MostrarAplicacion();
    ui->btnCancelados->setText(noCancelados ? QStringLiteral("Mostrar cancelados")
                                            : QStringLiteral("No mostrar cancelados"));
    ui->btnAplicacion->setText(aplicacion ? QStringLiteral("No mostrar aplicación")
                                          : QStringLiteral("Mostrar aplicación"));
}

void TfrmSaldoDetalle::DesdeCambiado(const QString &nuevo, const QString &)
{
    if (!m_detalle)
        return;
    try {
        TCursorEspera espera;
        // PeriodoAMesAnio converts the editor's text for the statement. A validation error keeps
        // the old list and returns focus to the editor; any other failure is shown and the list is
        // redrawn.
        m_detalle->CambiarDesde(PeriodoAMesAnio(nuevo));
    } catch (const EValida &e) {
        MensajeError(e.Mensaje(), windowTitle());
        ui->txtDesde->setFocus();
        return;
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo listar el detalle"), e);
    }
    LlenarLista();
}

void TfrmSaldoDetalle::DesdeInvalido(const QString &texto)
{
    if (!m_detalle)
        return;
    try {
        // The list is redrawn only when the statement accepts the text.
        m_detalle->CambiarDesde(texto);
        LlenarLista();
    } catch (const EValida &e) {
        MensajeError(e.Mensaje(), windowTitle());
        ui->txtDesde->setFocus();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo listar el detalle"), e);
    }
}

void TfrmSaldoDetalle::CanceladosClick()
{
    if (!m_detalle)
        return;
    // Flips the state and redraws, with no try block or wait cursor, unlike AplicacionClick.
    m_detalle->CambiarCancelados(!m_detalle->NoMostrarCancelados());
    LlenarLista();
}

void TfrmSaldoDetalle::AplicacionClick()
{
    if (!m_detalle)
        return;
    try {
        TCursorEspera espera;
        m_detalle->CambiarAplicacion(!m_detalle->MostrarAplicacion());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo listar el detalle"), e);
    }
    LlenarLista();
}

void TfrmSaldoDetalle::ImprimirClick()
{
    if (!m_detalle)
        return;
    try {
        // The report comes from the statement object, not from the tree.
        m_detalle->Informe().VistaPrevia(this);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el detalle"), e);
    }
}

bool TfrmSaldoDetalle::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only presses on the viewport count, and only once a statement exists.
    if (objeto == ui->lvSaldoDetalle->viewport() && evento->type() == QEvent::MouseButtonPress &&
        m_detalle) {
        auto *raton = static_cast<QMouseEvent *>(evento);
        // Any other button hides the hint and returns false, so the tree still handles the press
        // and selects the row.
        if (raton->button() != Qt::RightButton) {
            m_ventana->hide();
            return false;
        }
        QTreeWidgetItem *item = ui->lvSaldoDetalle->itemAt(raton->position().toPoint());
        // The item's data is its row index; a press below the last row gives -1. The bounds check
        // below keeps any index outside Filas() out.
        const int i = item ? DatoItem(item).toInt() : -1;
        if (i >= 0 && i < m_detalle->Filas().size() && m_detalle->Filas()[i].TieneDetalle()) {
            const TFilaEstado &f = m_detalle->Filas()[i];
            // The hint opens 12 pixels right of and below the cursor. Returning true keeps the
            // right press from reaching the tree.
            m_ventana->Mostrar(TextoDetalle(f), f.idComprob,
                               raton->globalPosition().toPoint() + QPoint(12, 12));
            return true;
        }
    }
    // Right presses on empty space or on rows without detail fall through to the base filter.
    return TNewForm::eventFilter(objeto, evento);
}
