/*
 * Builds a TOtorgamientoPrestamo for the active member in Preparar and keeps the screen and that
 * object in step. Each edit handler passes the typed text to the object, then redraws with Mostrar
 * or MostrarPlan, which copy the object's fields back into the widgets. m_llenando is raised while
 * the form writes widgets itself, so signals fired by those writes return early instead of feeding
 * shown values back in. The payment frame shows m_formas, whose AlCambiar callback refreshes the
 * frame and the buttons. After a save the Grabar button reads "Continuar", and either that button
 * or a print resets the object for the next loan.
 */
#include "loans/fPrestamo.h"

#include "ui_fPrestamo.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "treasury/frFormaDeCobroPago.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fConfirmacionImpresion.h"
#include "vouchers/UConfirmacionImpresion.h"

TfrmPrestamo::TfrmPrestamo(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmPrestamo>();
    ui->setupUi(this);
    // Four columns: the description, then three numeric ones, which is why columns 1 to 3 are
    // right-aligned here and again on every row Mostrar adds.
    PrepararListaReporte(ui->lvPlanes,
                         {QStringLiteral("Planes Disponibles"), QStringLiteral("Importe Máximo"),
                          QStringLiteral("Cuotas"), QStringLiteral("Importe")},
                         {320, 120, 70, 110});
    for (int c = 1; c < 4; ++c)
        ui->lvPlanes->headerItem()->setTextAlignment(c, Qt::AlignRight);
    // The frame is a child of grpFormaPago, so Qt deletes it with the form; m_frame is only a
    // non-owning pointer to it.
    m_frame = new TframeFormaDeCobroPago(ui->grpFormaPago);
    m_frame->setObjectName(QStringLiteral("frFormaDeCobroPago"));
    ui->formaPago->addWidget(m_frame);
    // What is only shown is not a stop of the Tab key.
    for (QLineEdit *soloLectura :
         {ui->txtSocio, ui->txtDisponible, ui->txtCuotas, ui->txtCuotaMaxima, ui->txtCuota})
        soloLectura->setFocusPolicy(Qt::ClickFocus);

    // toggled fires for the button turned off and for the one turned on, so acting only when
    // activo is true runs ModoElegido once per switch of mode, not twice.
    connect(ui->rbActual, &QRadioButton::toggled, this, [this](bool activo) {
        if (activo)
            ModoElegido();
    });
    connect(ui->rbProximo, &QRadioButton::toggled, this, [this](bool activo) {
        if (activo)
            ModoElegido();
    });
    // editingFinished fires on Enter and on every loss of focus, so each of these handlers
    // compares the box with the object's current value and does nothing when they match.
    connect(ui->txtFecha, &QLineEdit::editingFinished, this, &TfrmPrestamo::FechaEditada);
    connect(ui->txtPrimerPeriodo, &QLineEdit::editingFinished, this, &TfrmPrestamo::PeriodoEditado);
    connect(ui->txtAprobado, &QLineEdit::editingFinished, this, &TfrmPrestamo::AprobadoEditado);
    connect(ui->lvPlanes, &QTreeWidget::itemSelectionChanged, this, &TfrmPrestamo::PlanElegido);
    connect(ui->txtImporte, &QLineEdit::editingFinished, this, &TfrmPrestamo::ImporteEditado);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmPrestamo::GrabarClick);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &TfrmPrestamo::ImprimirClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmPrestamo::~TfrmPrestamo()
{
    DesconectarDeHijos(this);
    // The frame outlives the means it shows (they go with m_formas first).
    m_frame->Asociar(nullptr);
}

CMutual &TfrmPrestamo::Mutual() const
{
    // Uses the mutual given to AsignarMutual when there is one; otherwise whatever
    // MutualAsignadaOActual returns for a null pointer.
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmPrestamo::Preparar(const QStringList &argumentos)
{
    CMutual &m = Mutual();
    const auto socio = SocioActivoDe(m).Socio();
    // Thrown before any state is touched, so a form that already holds a loan keeps it.
    if (!socio)
        throw EFormcalcular(QStringLiteral("Debe seleccionar un Socio"));
    // QStringList::value returns an empty string past the end, so missing arguments act as empty
    // ones: with no arguments the caption is the default, Especiales is false and the first period
    // is not editable.
    const QString titulo =
        argumentos.value(1).isEmpty() ? QStringLiteral("Ordenes de Dinero") : argumentos.value(1);
    setWindowTitle(titulo);
    // The frame is detached and the old loan destroyed before m_formas is replaced, so neither the
    // frame nor the old loan's Formas pointer is left referring to freed means.
    m_frame->Asociar(nullptr);
    m_otorgamiento.reset();
    m_formas = CrearAsignarFormas(QStringLiteral("TAsignarFormasCobroPagoPrestamo"), m);
    auto otorgamiento = std::make_unique<TOtorgamientoPrestamo>(m, socio);
    otorgamiento->Titulo = titulo;
    otorgamiento->Especiales = !argumentos.value(0).isEmpty();
    otorgamiento->PrimerPeriodoEditable = argumentos.value(2) == QLatin1String("1");
    // The class name passed to CrearAsignarFormas selects the type this static_cast takes for
    // granted; the two must change together.
    otorgamiento->Formas = static_cast<TAsignarFormasCobroPagoPrestamo *>(m_formas.get());
    m_frame->Asociar(m_formas.get());
    // The callback captures this; the destructor detaches the frame, but the callback stays with
    // m_formas until that member is destroyed.
    m_formas->AlCambiar = [this] {
        m_frame->Refrescar();
        ActualizarBotones();
    };
    {
        // The wait cursor lasts only for Iniciar and is restored on both the normal and the
        // throwing exit.
        TCursorEspera espera;
        if (!otorgamiento->Iniciar())
            throw EFormcalcular(QStringLiteral("No se pudo calcular la fecha de la primera cuota"));
    }
    // Stored only after Iniciar succeeds; on failure the local unique_ptr frees the new loan, and
    // m_otorgamiento stays null from the reset above, so every handler returns early.
    m_otorgamiento = std::move(otorgamiento);
    ui->txtPrimerPeriodo->setReadOnly(!m_otorgamiento->PrimerPeriodoEditable);
    ui->btnGrabar->setText(QStringLiteral("Grabar"));
    Mostrar();
    ui->lvPlanes->setFocus();
    return true;
}

void TfrmPrestamo::Mostrar()
{
    if (!m_otorgamiento)
        return;
    // setChecked emits toggled, and clear and SeleccionarItem can emit itemSelectionChanged; the
    // flag stops those from calling FijarModo or SeleccionarPlan while the screen is half drawn.
    m_llenando = true;
    const TOtorgamientoPrestamo &o = *m_otorgamiento;
    ui->txtSocio->setText(o.NombreSocio());
    ui->txtAprobado->setText(o.Aprobado().Texto(2));
    ui->rbActual->setChecked(o.Modo() == TOtorgamientoPrestamo::ModoActual);
    ui->rbProximo->setChecked(o.Modo() == TOtorgamientoPrestamo::ModoProximo);
    ui->rbProximo->setEnabled(o.ProximoHabilitado());
    ui->txtFecha->setText(FechaATexto(o.FechaPrestamo()));
    // The date can be typed only in ModoActual; in the other mode the box shows the date the
    // object works out.
    ui->txtFecha->setReadOnly(o.Modo() != TOtorgamientoPrestamo::ModoActual);
    ui->txtPrimerPeriodo->setText(o.PrimerPeriodo().TextoMesAnio());
    ui->lvPlanes->clear();
    for (int i = 0; i < o.Planes().size(); ++i) {
        const TPlanOfrecido &p = o.Planes()[i];
        QTreeWidgetItem *item =
            AgregarItem(ui->lvPlanes, p.descripcion,
                        {p.maximo.Texto(2), QString::number(p.cuotas), p.cuota.Texto(2)}, -1, i);
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight);
        if (i == o.PlanSeleccionado())
            SeleccionarItem(item);
    }
    m_llenando = false;
    // Runs after the flag is lowered, because it ends in ActualizarBotones and holds no writes
    // that need guarding.
    MostrarPlan();
}

void TfrmPrestamo::MostrarPlan()
{
    // Dereferences without a check; Mostrar and PlanElegido call it only after they have checked
    // m_otorgamiento.
    const TOtorgamientoPrestamo &o = *m_otorgamiento;
    const int i = o.PlanSeleccionado();
    // A negative index means no plan is chosen, and all four plan boxes are blanked.
    const bool hay = i >= 0;
    ui->txtDisponible->setText(hay ? o.Planes()[i].maximo.Texto(2) : QString());
    ui->txtCuotas->setText(hay ? QString::number(o.Planes()[i].cuotas) : QString());
    ui->txtCuotaMaxima->setText(hay ? o.Planes()[i].cuota.Texto(2) : QString());
    // The instalment is shown only for an amount the object accepted; an amount it rejected is
    // cleared just below, so the box never shows a figure the object did not take.
    ui->txtCuota->setText(hay && o.ImporteAceptado() ? o.Cuota().Texto(2) : QString());
    if (!o.ImporteAceptado())
        ui->txtImporte->clear();
    ActualizarBotones();
}

void TfrmPrestamo::ActualizarBotones()
{
    const bool hay = m_otorgamiento != nullptr;
    // A non-empty last voucher id means the loan is saved. For example, after a save the inputs,
    // date and period are disabled, Grabar stays on as "Continuar" and Imprimir turns on. Before a
    // save in an open period the inputs are on, and Grabar is on only when PuedeGrabar allows it.
    // In a closed period the inputs are off, but the date stays editable so another date can be
    // typed.
    const bool grabado = hay && !m_otorgamiento->UltimoComprobante().isEmpty();
    const bool abierto = hay && m_otorgamiento->PeriodoAbierto() && !grabado;
    // Only an open period of the loan date lets the loan be filled in.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->lvPlanes, ui->txtImporte, ui->grpFormaPago, ui->txtAprobado, ui->grpMesCalculo})
        w->setEnabled(abierto);
    ui->txtFecha->setEnabled(!grabado);
    ui->txtPrimerPeriodo->setEnabled(!grabado);
    ui->btnGrabar->setEnabled(hay && (grabado || m_otorgamiento->PuedeGrabar()));
    ui->btnImprimir->setEnabled(grabado);
}

void TfrmPrestamo::ModoElegido()
{
    if (!m_otorgamiento || m_llenando)
        return;
    TCursorEspera espera;
    // After toggled exactly one of the two buttons is checked, so reading rbProximo alone is
    // enough to choose the mode.
    m_otorgamiento->FijarModo(ui->rbProximo->isChecked() ? TOtorgamientoPrestamo::ModoProximo
                                                         : TOtorgamientoPrestamo::ModoActual);
    Mostrar();
}

void TfrmPrestamo::FechaEditada()
{
    // In ModoProximo the box is read-only, so losing focus on it sends nothing.
    if (!m_otorgamiento || m_llenando || ui->txtFecha->isReadOnly())
        return;
    if (ui->txtFecha->text() == FechaATexto(m_otorgamiento->FechaPrestamo()))
        return;
    // The raw text goes to the object; Mostrar then rewrites the box from FechaPrestamo, so text
    // the object rejected or reformatted is replaced by the object's own date.
    m_otorgamiento->CambiarFecha(ui->txtFecha->text());
    Mostrar();
}

void TfrmPrestamo::PeriodoEditado()
{
    if (!m_otorgamiento || m_llenando || ui->txtPrimerPeriodo->isReadOnly())
        return;
    if (ui->txtPrimerPeriodo->text() == m_otorgamiento->PrimerPeriodo().TextoMesAnio())
        return;
    m_otorgamiento->CambiarPrimerPeriodo(ui->txtPrimerPeriodo->text());
    Mostrar();
}

void TfrmPrestamo::AprobadoEditado()
{
    if (!m_otorgamiento || m_llenando)
        return;
    // Trimmed before comparing, so surrounding spaces alone do not count as an edit.
    if (ui->txtAprobado->text().trimmed() == m_otorgamiento->Aprobado().Texto(2))
        return;
    m_otorgamiento->CambiarAprobado(ui->txtAprobado->text());
    Mostrar();
}

void TfrmPrestamo::PlanElegido()
{
    if (!m_otorgamiento || m_llenando)
        return;
    const QTreeWidgetItem *item = ItemSeleccionado(ui->lvPlanes);
    // With no row selected, -1 is sent, and MostrarPlan blanks the plan boxes.
    m_otorgamiento->SeleccionarPlan(item ? DatoItem(item).toInt() : -1);
    MostrarPlan();
}

void TfrmPrestamo::ImporteEditado()
{
    // An amount typed with no plan chosen is ignored.
    if (!m_otorgamiento || m_llenando || m_otorgamiento->PlanSeleccionado() < 0)
        return;
    if (m_otorgamiento->ImporteAceptado() &&
        ui->txtImporte->text().trimmed() == m_otorgamiento->Importe().Texto(2))
        return;
    // On rejection the instalment is cleared and the text stays selected for retyping; buttons are
    // refreshed because PuedeGrabar may have changed.
    if (!m_otorgamiento->FijarImporte(ui->txtImporte->text())) {
        ui->txtCuota->clear();
        ui->txtImporte->setFocus();
        ui->txtImporte->selectAll();
        ActualizarBotones();
        return;
    }
    // Writes the accepted amount back in the object's two-decimal form.
    m_llenando = true;
    ui->txtImporte->setText(m_otorgamiento->Importe().Texto(2));
    m_llenando = false;
    ui->txtCuota->setText(m_otorgamiento->Cuota().Texto(2));
    ActualizarBotones();
}

void TfrmPrestamo::GrabarClick()
{
    if (!m_otorgamiento)
        return;
    // After a save, the same button reads "Continuar".
    if (!m_otorgamiento->UltimoComprobante().isEmpty()) {
        // "Continuar": a new loan for the member.
        m_otorgamiento->Reiniciar();
        ui->btnGrabar->setText(QStringLiteral("Grabar"));
        Mostrar();
        return;
    }
    // Applies whatever the amount box holds, in case its editingFinished has not run before the
    // click.
    ImporteEditado();
    {
        TCursorEspera espera;
        // On failure the button keeps "Grabar" and no button state changes.
        if (!m_otorgamiento->Grabar())
            return;
    }
    ui->btnGrabar->setText(QStringLiteral("Continuar"));
    ActualizarBotones();
    ui->btnImprimir->setFocus();
}

void TfrmPrestamo::ImprimirClick()
{
    if (!m_otorgamiento || m_otorgamiento->UltimoComprobante().isEmpty())
        return;
    try {
        TComprobanteOrdenDinero orden(Mutual(), m_otorgamiento->UltimoComprobante());
        // Created on the first print and reused for later ones.
        if (!m_confirmacion)
            m_confirmacion = std::make_unique<TfrmConfirmacionImpresion>(this);
        ImprimirConfirmando(orden, [this] { return m_confirmacion->PedirReimpresion(); });
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el comprobante"), e);
        return;
    }
    // After a print that raised no exception, the form starts a new loan just as "Continuar" does.
    m_otorgamiento->Reiniciar();
    ui->btnGrabar->setText(QStringLiteral("Grabar"));
    Mostrar();
}
