/*
 * Lists the loan debt of one employer's members for a period in a grid filled by a worker thread,
 * then previews the list for printing. Preparar and CambioPeriodo validate the period through
 * TListadoDeudas::ErrorPeriodo and reload the employers. Generar starts the worker, which posts
 * rows in batches to AgregarFilas and ends by emitting FinListado. The queued AlTerminar then
 * appends the totals and unlocks the screen. m_ejecutando locks the controls while the worker
 * runs, m_detener is the flag the worker polls to stop, and m_listado keeps the last run for
 * Imprimir.
 */
#include "reports/fListadoDeudas.h"

#include "collections/UServicioCierres.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "reports/UListadoDeudas.h"
#include "ui/UCursorEspera.h"
#include "ui/UEditPeriodo.h"
#include "ui/fMensajeSimple.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Listado de Deudas");
// Rows handed to the screen at a time: the grid grows in steps, not one event per member.
constexpr size_t kFilasPorEntrega = 200;

} // namespace

TfrmListadoDeudas::TfrmListadoDeudas(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmListadoDeudas"));
    setWindowTitle(kTitulo);
    resize(900, 560);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    txtPeriodo = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo->setObjectName(QStringLiteral("txtPeriodo"));
    txtPeriodo->setMaximumWidth(110);
    cbDependencia = new QComboBox(this);
    cbDependencia->setObjectName(QStringLiteral("cbDependencia"));
    cbDependencia->setMinimumWidth(320);
    datos->addRow(QStringLiteral("Período:"), txtPeriodo);
    datos->addRow(QStringLiteral("Dependencia:"), cbDependencia);
    caja->addLayout(datos);
    chkSoloProblemas =
        new QCheckBox(QStringLiteral("Mostrar únicamente socios con problemas de CBU y/o CUIL"));
    chkSoloProblemas->setObjectName(QStringLiteral("chkSoloProblemas"));
    caja->addWidget(chkSoloProblemas);
    // Seven columns, in the order that AgregarFilas and AlTerminar fill them: the amounts go in 2
    // and 3 and the bank key in 5.
    lvListadoDeudas = new QTableWidget(0, 7, this);
    lvListadoDeudas->setObjectName(QStringLiteral("lvListadoDeudas"));
    lvListadoDeudas->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Deuda total"),
         QStringLiteral("Deuda hasta período"), QStringLiteral("CUIL incorrecto"),
         QStringLiteral("CBU incorrecta"), QStringLiteral("Cód. cobranza")});
    lvListadoDeudas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvListadoDeudas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvListadoDeudas->verticalHeader()->setVisible(false);
    lvListadoDeudas->verticalHeader()->setDefaultSectionSize(
        lvListadoDeudas->fontMetrics().height() + 6);
    // Every heading readable (measured on the headings, not on thousands of rows); the name
    // takes what is left.
    for (int c = 0; c < lvListadoDeudas->columnCount(); ++c)
        lvListadoDeudas->horizontalHeader()->resizeSection(
            c, std::max(90, lvListadoDeudas->fontMetrics().horizontalAdvance(
                                lvListadoDeudas->horizontalHeaderItem(c)->text()) +
                                24));
    // A failing bank key is shown whole: both blocks and the bar.
    lvListadoDeudas->horizontalHeader()->resizeSection(
        5, lvListadoDeudas->fontMetrics().horizontalAdvance(
               QStringLiteral("00000000-00000000000000")) +
               24);
    // Set after the widths above, so the name column stretches over whatever space they leave.
    lvListadoDeudas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    caja->addWidget(lvListadoDeudas, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGenerar = new QPushButton(QStringLiteral("Generar"), this);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnSalir = new QPushButton(QStringLiteral("Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGenerar);
    botones->addWidget(btnImprimir);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);

    // Created once and reused by every run: Generar shows it and AlTerminar hides it. It is not
    // modal, so the grid can be seen filling behind it.
    m_mensaje = new TfrmMensajeSimple(this);
    m_mensaje->setObjectName(QStringLiteral("Mensaje"));
    m_mensaje->setWindowTitle(kTitulo);
    m_mensaje->AsignarMensaje(QStringLiteral("Esta operación puede tardar varios minutos."));
    m_mensaje->setModal(false);

    connect(cbDependencia, &QComboBox::currentIndexChanged, this,
            &TfrmListadoDeudas::ActualizarAcciones);
    connect(txtPeriodo, &TEditPeriodo::PeriodoCambiado, this, &TfrmListadoDeudas::CambioPeriodo);
    connect(txtPeriodo, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &motivo) {
                MensajeError(motivo, windowTitle());
                txtPeriodo->Restaurar();
            });
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmListadoDeudas::Generar);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmListadoDeudas::Imprimir);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Queued because FinListado is emitted on the worker thread; AlTerminar then runs on the
    // screen's thread, where the grid may be touched.
    connect(this, &TfrmListadoDeudas::FinListado, this, &TfrmListadoDeudas::AlTerminar,
            Qt::QueuedConnection);
    // With no valid period yet and no employer chosen, the screen starts with Generar and Imprimir
    // disabled.
    ActualizarAcciones();
}

TfrmListadoDeudas::~TfrmListadoDeudas()
{
    // Detener only raises the flag; the join below then waits until the worker has noticed it or
    // has finished.
    Detener();
    // The worker never waits for this thread, so it ends by itself after its current row.
    if (m_hilo.joinable())
        m_hilo.join();
    DesconectarDeHijos(this);
}

CMutual &TfrmListadoDeudas::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmListadoDeudas::Preparar(const QStringList &)
{
    // Everything from a previous run is dropped, so Imprimir stays disabled until a new list has
    // been generated.
    lvListadoDeudas->setRowCount(0);
    cbDependencia->clear();
    chkSoloProblemas->setChecked(false);
    m_ejecutando = false;
    m_listado.reset();
    const QString periodo = TPeriodo(Mutual().FechaSistema()).Texto();
    txtPeriodo->AsignarPeriodo(periodo);
    CargarDependencias();
    // An invalid system period shows its error here and keeps Generar disabled; the user can still
    // type another period.
    m_periodoValido = ValidarPeriodo(periodo);
    ActualizarAcciones();
    return true;
}

void TfrmListadoDeudas::CargarDependencias()
{
    cbDependencia->clear();
    try {
        auto r = TServicioCierres(Mutual()).ListarDependencias();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbDependencia->addItem(Valor(x, QStringLiteral("descripcion")),
                                   Valor(x, QStringLiteral("id_analitica")));
    } catch (const std::exception &) {
        // The combo stays empty: without employers there is nothing to list.
    }
    // No employer is selected even when the list loaded, so Generar waits for an explicit choice.
    cbDependencia->setCurrentIndex(-1);
}

bool TfrmListadoDeudas::ValidarPeriodo(const QString &periodo)
{
    try {
        // An empty text means the period can be listed; any other text is the reason shown to the
        // user.
        const QString error = TListadoDeudas::ErrorPeriodo(Mutual(), periodo);
        if (error.isEmpty())
            return true;
        MensajeError(error, windowTitle());
    } catch (const std::exception &e) {
        MensajeError(QStringLiteral("No se pudo determinar el estado del período. ") + MensajeDe(e),
                     windowTitle());
    }
    // A failed query also counts as an invalid period.
    return false;
}

void TfrmListadoDeudas::CambioPeriodo(const QString &nuevo, const QString &anterior)
{
    // m_periodoValido is left as it was, because the old period is restored.
    if (!ValidarPeriodo(nuevo)) {
        // The previous period comes back, as valid as it was.
        txtPeriodo->AsignarPeriodo(anterior);
        ActualizarAcciones();
        return;
    }
    // A new valid period makes the grid and the kept list stale, so the rows, the filter and the
    // employer choice all start over.
    m_periodoValido = true;
    lvListadoDeudas->setRowCount(0);
    m_listado.reset();
    chkSoloProblemas->setChecked(false);
    CargarDependencias();
    ActualizarAcciones();
}

void TfrmListadoDeudas::ActualizarAcciones()
{
    btnGenerar->setEnabled(m_periodoValido && cbDependencia->currentIndex() >= 0 && !m_ejecutando);
    btnSalir->setEnabled(!m_ejecutando);
    // m_listado is null after Preparar and after a period change, which keeps printing off until a
    // run has produced a list.
    btnImprimir->setEnabled(!m_ejecutando && lvListadoDeudas->rowCount() > 0 && m_listado);
    // While the worker uses the connection the screen only shows.
    txtPeriodo->setEnabled(!m_ejecutando);
    cbDependencia->setEnabled(!m_ejecutando);
    chkSoloProblemas->setEnabled(!m_ejecutando);
}

void TfrmListadoDeudas::Generar()
{
    // These are the same conditions that enable the button, checked again so that a call made
    // while they fail does nothing.
    if (m_ejecutando || !m_periodoValido || cbDependencia->currentIndex() < 0)
        return;
    // The previous worker has already emitted FinListado, but its thread may still be returning.
    // Joining lets m_hilo take the new thread, since assigning to a joinable std::thread
    // terminates the program.
    if (m_hilo.joinable())
        m_hilo.join();
    m_ejecutando = true;
    m_detener = false;
    m_error.clear();
    // Restored in AlTerminar, which every run reaches, also after a failure or a stop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lvListadoDeudas->setRowCount(0);
    auto listado =
        std::make_shared<TListadoDeudas>(Mutual(), cbDependencia->currentData().toString(),
                                         txtPeriodo->Periodo(), chkSoloProblemas->isChecked());
    // The worker holds its own reference through the lambda; m_listado is the copy the screen
    // reads for the totals and for printing.
    m_listado = listado;
    ActualizarAcciones();
    m_mensaje->show();
    m_hilo = std::thread([this, listado] {
        std::vector<TFilaListadoDeudas> lote;
        // Posts the batch as one queued call and empties it; e.g. 450 rows go out as 200, then
        // 200, then, through the last call below, 50.
        const auto entregar = [this, &lote] {
            if (lote.empty())
                return;
            QMetaObject::invokeMethod(
                this, [this, filas = std::move(lote)] { AgregarFilas(filas); },
                Qt::QueuedConnection);
            // The batch was moved into the posted call; clearing it leaves it in a known empty
            // state for the next rows.
            lote.clear();
        };
        QString error;
        try {
            // The first callback is asked whether to go on, and it turns false once Detener sets
            // m_detener.
            listado->Generar([this] { return !m_detener.load(); },
                             [&](const TFilaListadoDeudas &f) {
                                 lote.push_back(f);
                                 if (lote.size() >= kFilasPorEntrega)
                                     entregar();
                             });
        } catch (const std::exception &e) {
            // The failure is kept as text: an exception escaping the thread's function would end
            // the program.
            error = QStringLiteral("No se pudieron listar las deudas. ") + MensajeDe(e);
        }
        // Sends whatever is left short of a full batch, also after a failure or a stop.
        entregar();
        // This call is posted before FinListado is emitted, so for the same receiver m_error is
        // set before AlTerminar reads it.
        QMetaObject::invokeMethod(
            this, [this, error] { m_error = error; }, Qt::QueuedConnection);
        emit FinListado();
    });
}

void TfrmListadoDeudas::AgregarFilas(const std::vector<TFilaListadoDeudas> &filas)
{
    // Repaints are held off while the batch is added, so each batch is redrawn once.
    lvListadoDeudas->setUpdatesEnabled(false);
    int fila = lvListadoDeudas->rowCount();
    // New rows go after the existing ones, and the row count grows once per batch rather than once
    // per row.
    lvListadoDeudas->setRowCount(fila + int(filas.size()));
    for (const TFilaListadoDeudas &f : filas) {
        const QStringList celdas = {f.codigo,
                                    f.nombre,
                                    FormatearImporte(true, f.deudaTotal),
                                    FormatearImporte(true, f.deudaPeriodo),
                                    f.cuil,
                                    f.cbu,
                                    f.codigoCobranza};
        for (int c = 0; c < celdas.size(); ++c) {
            auto *item = new QTableWidgetItem(celdas[c]);
            // The two amount columns are right-aligned.
            if (c == 2 || c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lvListadoDeudas->setItem(fila, c, item);
        }
        ++fila;
    }
    lvListadoDeudas->setUpdatesEnabled(true);
}

void TfrmListadoDeudas::AlTerminar()
{
    // The totals follow the rows the worker kept, also after a failure or a stop.
    const int fila = lvListadoDeudas->rowCount();
    // Adds one blank row and then the totals: after 450 rows, row 450 is blank and row 451 holds
    // the totals.
    lvListadoDeudas->setRowCount(fila + 2);
    const QStringList total = {QString(),
                               QStringLiteral("Total"),
                               FormatearImporte(true, m_listado->TotalDeuda()),
                               FormatearImporte(true, m_listado->TotalPeriodo()),
                               QString(),
                               QString(),
                               QString()};
    for (int c = 0; c < total.size(); ++c) {
        lvListadoDeudas->setItem(fila, c, new QTableWidgetItem());
        auto *item = new QTableWidgetItem(total[c]);
        if (c == 2 || c == 3)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lvListadoDeudas->setItem(fila + 1, c, item);
    }
    // Pairs with the setOverrideCursor call in Generar.
    QApplication::restoreOverrideCursor();
    m_ejecutando = false;
    m_mensaje->hide();
    ActualizarAcciones();
    // The error is shown last, once the controls are back, so the partial rows and the totals stay
    // in the grid behind the message.
    if (!m_error.isEmpty())
        MensajeError(m_error, windowTitle());
}

void TfrmListadoDeudas::Imprimir()
{
    if (!m_listado || m_ejecutando)
        return;
    try {
        // Prints from the kept list object, not from the grid.
        m_listado->Informe().VistaPrevia(this);
    } catch (const std::exception &e) {
        MensajeError(QStringLiteral("No se pudo imprimir el listado de deudas. ") + MensajeDe(e),
                     windowTitle());
    }
}

void TfrmListadoDeudas::Detener()
{
    // Only a request: the worker checks the flag between rows, and nothing here waits for it.
    m_detener = true;
}

void TfrmListadoDeudas::closeEvent(QCloseEvent *e)
{
    // Closing while a run goes on asks the worker to stop before its next row; its end still
    // brings the totals.
    if (m_ejecutando)
        Detener();
    TNewForm::closeEvent(e);
}

void TfrmListadoDeudas::reject()
{
    // Escape goes through reject rather than closeEvent, so this override stops the worker on that
    // path too.
    if (m_ejecutando)
        Detener();
    TNewForm::reject();
}
