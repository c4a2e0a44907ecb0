/*
 * The collection intake screen. The user chooses a period and a collection channel, loads the
 * results either through a worker run of the processor or by typing them row by row, marks which
 * members to post, and posts them. All state lives in TIngresoCobranza (m_ingreso); the form
 * redraws its lists from it and enables buttons from its answers. Row i of lvCobranza mirrors
 * m_ingreso->Filas()[i], and the selection, the context menu and the manual window all rely on
 * that. A successful post or Cancel runs Preparar again, which rebuilds everything.
 */
#include "collections/fCobranza.h"

#include "ui_fCobranza.h"

#include "collections/fIngresoManualCobranza.h"
#include "collections/fTrabajoCobranza.h"
#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QMenu>
#include <QPushButton>

namespace {

const QString &Titulo()
{
    return TIngresoCobranza::Titulo;
}

} // namespace

TfrmCobranza::TfrmCobranza(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmCobranza>();
    ui->setupUi(this);
    ui->txtPeriodo->AsignarMascara(QStringLiteral("!09/0000;1; "));
    PrepararListaReporte(ui->lvMedioCobro, {QStringLiteral("Medios de Cobro")}, {300});
    PrepararListaReporte(ui->lvCobGeneradas,
                         {QStringLiteral("NOrd"), QStringLiteral("Cobranzas Generadas"),
                          QStringLiteral("F. Gener.")},
                         {45, 180, 80});
    PrepararListaReporte(
        ui->lvCobranza,
        {QStringLiteral("Cód. Socio"), QStringLiteral("Nombre"), QStringLiteral("Dependencia"),
         QStringLiteral("Medio Cobranza"), QStringLiteral("Esperado"), QStringLiteral("Cobrado"),
         QStringLiteral("Observaciones"), QStringLiteral("Grabar"), QStringLiteral("Resultado")},
        {75, 200, 80, 110, 80, 80, 180, 50, 80});
    // The amount columns are right-aligned in the header here, and LlenarFilas does the same for
    // each row.
    for (int c : {4, 5})
        ui->lvCobranza->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ui->divisor->setStretchFactor(1, 3);
    ui->divisor->setSizes({260, 960});
    ui->lvCobranza->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(ui->txtPeriodo, &TEditPeriodo::PeriodoCambiado, this, &TfrmCobranza::PeriodoCambiado);
    connect(ui->txtPeriodo, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &motivo) {
                // An invalid period is reported and the field goes back to its last accepted
                // value.
                MensajeError(motivo, Titulo());
                ui->txtPeriodo->Restaurar();
            });
    connect(ui->lvMedioCobro, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_llenando || !m_ingreso)
            return;
        QTreeWidgetItem *item = ItemSeleccionado(ui->lvMedioCobro);
        // Each item's data is its index into Medios, set in Preparar; -1 means no channel is
        // chosen.
        m_ingreso->ElegirMedio(item ? DatoItem(item).toInt() : -1);
        ActualizarAcciones();
    });
    // A double click anywhere on the list, rows or none, starts typing amounts by hand.
    ui->lvCobranza->viewport()->installEventFilter(this);
    connect(ui->lvCobranza, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_llenando)
            MostrarFilaEnManual();
    });
    connect(ui->lvCobranza, &QWidget::customContextMenuRequested, this, &TfrmCobranza::MenuFilas);
    connect(ui->btnCargar, &QPushButton::clicked, this, &TfrmCobranza::CargarExecute);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmCobranza::GrabarExecute);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &TfrmCobranza::CancelarExecute);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmCobranza::~TfrmCobranza()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmCobranza::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmCobranza::Preparar(const QStringList &)
{
    TCursorEspera espera;
    // Each call creates a new TIngresoCobranza, so loaded or typed rows are discarded.
    m_ingreso = std::make_unique<TIngresoCobranza>(Mutual());
    m_ingreso->Preparar(Mutual().FechaSistema());
    ui->txtPeriodo->AsignarPeriodo(m_ingreso->Periodo().Texto());
    try {
        // The preset period is checked so its state is known. A refusal is only shown here,
        // whereas PeriodoCambiado also puts the old period back.
        const QString motivo = m_ingreso->CambiarPeriodo(m_ingreso->Periodo().Texto());
        if (!motivo.isEmpty())
            MensajeError(motivo, Titulo());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo determinar el estado del período"), e);
    }
    m_llenando = true;
    ui->lvMedioCobro->clear();
    m_llenando = false;
    try {
        m_ingreso->CargarMedios();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron cargar los medios de cobro"), e);
    }
    m_llenando = true;
    for (int i = 0; i < m_ingreso->Medios().size(); ++i)
        AgregarItem(ui->lvMedioCobro, m_ingreso->Medios()[i].descripcion, {}, -1, i);
    m_llenando = false;
    CargarCobranzasGeneradas();
    LlenarFilas();
    ActualizarAcciones();
    return true;
}

void TfrmCobranza::CargarCobranzasGeneradas()
{
    ui->lvCobGeneradas->clear();
    try {
        m_ingreso->CargarCobranzasGeneradas();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron cargar las cobranzas generadas"), e);
    }
    for (const TCobranzaGenerada &c : m_ingreso->CobranzasGeneradas())
        AgregarItem(ui->lvCobGeneradas, c.numero,
                    {c.observaciones, FechaATexto(c.fechaEmision), FechaATexto(c.fechaContable),
                     c.idComprob, c.tipoAnalitica, c.idAnalitica});
}

void TfrmCobranza::PeriodoCambiado(const QString &nuevo, const QString &anterior)
{
    QString motivo;
    try {
        motivo = m_ingreso->CambiarPeriodo(nuevo);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo determinar el estado del período"), e);
        // On failure or refusal the field returns to the previous period and the listed
        // collections are kept.
        ui->txtPeriodo->AsignarPeriodo(anterior);
        return;
    }
    if (!motivo.isEmpty()) {
        MensajeError(motivo, Titulo());
        ui->txtPeriodo->AsignarPeriodo(anterior);
        return;
    }
    CargarCobranzasGeneradas();
    ActualizarAcciones();
}

void TfrmCobranza::LlenarFilas()
{
    m_llenando = true;
    ui->lvCobranza->setUpdatesEnabled(false);
    ui->lvCobranza->clear();
    for (const TFilaCobranza &f : m_ingreso->Filas()) {
        // The member id goes in the first column, and the row's other columns come from SubItems
        // in header order.
        auto *item = AgregarItem(ui->lvCobranza, f.idSocio, f.SubItems());
        for (int c : {4, 5})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    ui->lvCobranza->setUpdatesEnabled(true);
    m_llenando = false;
}

int TfrmCobranza::FilaSeleccionada() const
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvCobranza);
    return item ? ui->lvCobranza->indexOfTopLevelItem(item) : -1;
}

void TfrmCobranza::SeleccionarFila(int fila)
{
    // An index out of range clears the selection, so moving past the last row leaves no row
    // selected.
    if (fila >= 0 && fila < ui->lvCobranza->topLevelItemCount())
        SeleccionarItem(ui->lvCobranza->topLevelItem(fila));
    else
        ui->lvCobranza->clearSelection();
}

void TfrmCobranza::ActualizarAcciones()
{
    if (!m_ingreso) {
        // Without the intake object the load and post buttons are disabled.
        for (QPushButton *b : {ui->btnCargar, ui->btnGrabar})
            b->setEnabled(false);
        return;
    }
    ui->btnCargar->setEnabled(m_ingreso->PuedeCargar());
    ui->btnGrabar->setEnabled(m_ingreso->PuedeGrabar());
    ui->lvMedioCobro->setEnabled(m_ingreso->MediosHabilitados());
}

// ---- loading ----

void TfrmCobranza::CargarExecute()
{
    if (!ui->btnCargar->isEnabled())
        return;
    // An automatic load replaces the typed rows, so the user must confirm it. Closing the manual
    // window ends its exec loop before the worker starts.
    if (m_ingreso->ModoManual()) {
        if (Dialogos::Mensaje(QStringLiteral("Está cargando manualmente los importes. \r¿Desea "
                                             "cargarlos automáticamente?"),
                              Titulo(), Dialogos::Icono::Pregunta,
                              Dialogos::Botones::SiNo) != Dialogos::Respuesta::Si)
            return;
        if (m_manual)
            m_manual->close();
    }
    TThreadCargaCobranza hilo(*m_ingreso);
    // Failures in the work are stored and rethrown here by Relanzar, on this thread.
    EjecutarTrabajoCobranza(this, hilo, Titulo(), QStringLiteral("Inicializando..."));
    try {
        hilo.Relanzar();
    } catch (const ECargaCancelada &) {
        // The user stopped it: the rows read so far stay, nothing can be posted.
    } catch (const EProcesadorCobranzaFactory &) {
        MensajeError(QStringLiteral("No se pudo procesar la cobranza. No se encuentra el "
                                    "procesador para este medio de cobranza"),
                     Titulo());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo procesar la cobranza"), e);
    }
    // The rows are redrawn in every case, including after a stop or a failure, so whatever was
    // read is shown.
    LlenarFilas();
    ActualizarAcciones();
}

// ---- typing ----

void TfrmCobranza::IngresoManual()
{
    // The m_manual check keeps a second manual window from opening.
    if (!m_ingreso || !m_ingreso->PuedeIngresarManual() || m_manual)
        return;
    m_ingreso->IniciarManual();
    ActualizarAcciones();
    // A row is selected first so the window opens showing row 0 when nothing was selected.
    if (FilaSeleccionada() < 0)
        SeleccionarFila(0);
    TfrmIngresoManualCobranza ventana(this);
    ventana.AsignarMutual(&Mutual());
    ventana.OnAgregar = [this](const QString &codigo, const QString &nombre,
                               const QString &observaciones, Currency esperado, Currency importe,
                               TTipoCobranza resultado) {
        try {
            // AgregarManual returns the index of the added or updated row, which is reselected
            // after the redraw.
            const int fila = m_ingreso->AgregarManual(codigo, nombre, observaciones, esperado,
                                                      importe, resultado);
            LlenarFilas();
            SeleccionarFila(fila);
        } catch (const EMutualError &e) {
            MensajeError(e.Mensaje(), Titulo());
        }
        ActualizarAcciones();
    };
    // The max keeps the selection on row 0 when it is already at the top.
    ventana.OnAnterior = [this] { SeleccionarFila(std::max(0, FilaSeleccionada() - 1)); };
    ventana.OnSiguiente = [this] { SeleccionarFila(FilaSeleccionada() + 1); };
    ventana.OnQuitar = [this] {
        const int fila = FilaSeleccionada();
        if (fila < 0)
            return;
        m_ingreso->Quitar(fila);
        LlenarFilas();
        SeleccionarFila(fila);
        ActualizarAcciones();
    };
    // With fewer than two rows both ends report true. For example, row 0 of 3 gives primero true
    // and ultimo false, and row 2 of 3 gives ultimo true.
    ventana.OnEstadoNavegacion = [this](bool &hay, bool &primero, bool &ultimo) {
        const int fila = FilaSeleccionada();
        const int n = ui->lvCobranza->topLevelItemCount();
        hay = fila >= 0;
        primero = fila <= 0 || n < 2;
        ultimo = fila >= n - 1 || n < 2;
    };
    // The pointer is valid only while exec runs and is reset afterwards, so MostrarFilaEnManual
    // does nothing once the window has closed.
    m_manual = &ventana;
    MostrarFilaEnManual();
    ventana.exec();
    m_manual = nullptr;
    ActualizarAcciones();
}

void TfrmCobranza::MostrarFilaEnManual()
{
    if (!m_manual)
        return;
    const int fila = FilaSeleccionada();
    // With no usable row the window only refreshes its buttons and keeps the values it showed.
    if (fila < 0 || fila >= int(m_ingreso->Filas().size())) {
        m_manual->ActualizarAcciones();
        return;
    }
    const TFilaCobranza &f = m_ingreso->Filas()[size_t(fila)];
    m_manual->Mostrar(f.idSocio, f.observaciones, f.tipo, f.cobrado.Texto(2), f.esperado.Texto(2));
}

void TfrmCobranza::MenuFilas(const QPoint &donde)
{
    QTreeWidgetItem *item = ui->lvCobranza->itemAt(donde);
    if (!item)
        return;
    const int fila = ui->lvCobranza->indexOfTopLevelItem(item);
    // The item came from itemAt, so the index is a real row.
    const TFilaCobranza &f = m_ingreso->Filas()[size_t(fila)];
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmCobranza"));
    QAction *a = menu.addAction(f.aplicar ? QStringLiteral("No grabar este socio")
                                          : QStringLiteral("Grabar este socio"));
    // Only rows whose member was found can be switched between posted and not posted.
    a->setEnabled(f.encontrado);
    // The flipped value is captured when the menu opens, not when the action runs.
    connect(a, &QAction::triggered, this, [this, fila, aplicar = !f.aplicar] {
        m_ingreso->MarcarAplicar(fila, aplicar);
        LlenarFilas();
        SeleccionarFila(fila);
    });
    menu.exec(ui->lvCobranza->viewport()->mapToGlobal(donde));
}

// ---- posting ----

void TfrmCobranza::GrabarExecute()
{
    if (!ui->btnGrabar->isEnabled())
        return;
    MensajeAdvertencia(QStringLiteral("Por favor, avise a los demás usuarios que no realicen "
                                      "Cargas Anticipadas de Cobranza hasta que termine este "
                                      "proceso"),
                       Titulo());
    // Typed rows are posted directly on this thread; loaded rows are posted by a worker run.
    if (m_ingreso->ModoManual()) {
        try {
            TCursorEspera espera;
            m_ingreso->Grabar({});
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudo procesar la cobranza"), e);
            ActualizarAcciones();
            return;
        }
    } else {
        TThreadGrabacionCobranza hilo(*m_ingreso);
        EjecutarTrabajoCobranza(this, hilo, Titulo(), QStringLiteral("Inicializando..."), false);
        try {
            hilo.Relanzar();
        } catch (const std::exception &e) {
            // The posting was rolled back: nothing of it is left.
            MostrarFallo(this, QStringLiteral("No se pudo procesar la cobranza"), e);
            LlenarFilas();
            ActualizarAcciones();
            return;
        }
        // The worker reports whether any salary changed, and the user is told so.
        if (hilo.SueldoCambiado())
            MensajeAdvertencia(QStringLiteral("Se han modificado sueldos"), Titulo());
    }
    // Posted: everything starts over, as when the screen opens.
    Preparar({});
}

void TfrmCobranza::CancelarExecute()
{
    Preparar({});
}

bool TfrmCobranza::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true consumes the double click, so the list does not handle it as well.
    if (objeto == ui->lvCobranza->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        IngresoManual();
        return true;
    }
    return TNewForm::eventFilter(objeto, evento);
}

bool TfrmCobranza::PuedeCerrar()
{
    // The user is asked only when a load has not been posted.
    if (!m_ingreso || !m_ingreso->CargaPendiente())
        return true;
    return Dialogos::Mensaje(QStringLiteral("No ha grabado la información de la cobranza. ¿Desea "
                                            "salir sin grabar?"),
                             Titulo(), Dialogos::Icono::Pregunta,
                             Dialogos::Botones::SiNo) == Dialogos::Respuesta::Si;
}

void TfrmCobranza::reject()
{
    // reject is the path Escape takes in a QDialog; the dialog is rejected only when PuedeCerrar
    // agrees.
    if (PuedeCerrar())
        TNewForm::reject();
}
