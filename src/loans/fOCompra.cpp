/*
 * Records an instalment purchase order for the active member. The form mirrors a TOrdenCompra
 * whose TOtorgamientoPrestamo holds the mode, date, approved amount and offered plans. Mostrar
 * rewrites every field and the plan list from the model and ends in MostrarImportes, which shows
 * the chosen plan's instalment count, available amount, loan amount and instalment, and sets the
 * buttons. Each edit handler passes the text to the model and redraws. Changing the mode, date or
 * approved amount first clears the plan choice. m_llenando silences the handlers while the form
 * writes its widgets, and m_grabada switches the form into a "Continuar" state that locks editing
 * until the next order.
 */
#include "loans/fOCompra.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fConfirmacionImpresion.h"
#include "vouchers/UComprobanteImprimible.h"
#include "vouchers/UConfirmacionImpresion.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same widget, so creating, naming and assigning fit in one
// expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

} // namespace

TfrmOCompra::TfrmOCompra(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmOCompra"));
    setWindowTitle(QStringLiteral("Ordenes de Compra"));
    resize(900, 600);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    txtSocio = Nombrado(new QLineEdit, "txtSocio");
    txtSocio->setReadOnly(true);
    auto *modos = new QHBoxLayout;
    rbActual = Nombrado(new QRadioButton(QStringLiteral("Actual")), "rbActual");
    rbProximo = Nombrado(new QRadioButton(QStringLiteral("Próximo")), "rbProximo");
    modos->addWidget(rbActual);
    modos->addWidget(rbProximo);
    modos->addStretch();
    txtFecha = Nombrado(new QLineEdit, "txtFecha");
    txtPrimerPeriodo = Nombrado(new QLineEdit, "txtPrimerPeriodo");
    txtPrimerPeriodo->setReadOnly(true);
    txtAprobado = Nombrado(new QLineEdit, "txtAprobado");
    // The employer's expenses the association-financed instalments carry.
    txtGastosFijos = Nombrado(new QLineEdit, "txtGastosFijos");
    txtGastosPorcentuales = Nombrado(new QLineEdit, "txtGastosPorcentuales");
    auto *gastos = new QHBoxLayout;
    // These expense fields only display the model's values and are never typed into.
    for (QLineEdit *e : {txtGastosFijos, txtGastosPorcentuales}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    gastos->addWidget(new QLabel(QStringLiteral("Fijos")));
    gastos->addWidget(txtGastosFijos);
    gastos->addWidget(new QLabel(QStringLiteral("Porcentuales")));
    gastos->addWidget(txtGastosPorcentuales);
    datos->addRow(QStringLiteral("Socio"), txtSocio);
    datos->addRow(QStringLiteral("Modo"), modos);
    datos->addRow(QStringLiteral("Fecha"), txtFecha);
    datos->addRow(QStringLiteral("Primera cuota"), txtPrimerPeriodo);
    datos->addRow(QStringLiteral("Aprobado"), txtAprobado);
    datos->addRow(QStringLiteral("Gastos de la dependencia"), gastos);
    caja->addLayout(datos);

    lvPlanes = Nombrado(new QTreeWidget, "lvPlanes");
    lvPlanes->setRootIsDecorated(false);
    lvPlanes->setHeaderLabels({QStringLiteral("Planes Disponibles"), QStringLiteral("Cuotas"),
                               QStringLiteral("Cuota Máxima"), QStringLiteral("Financiación")});
    lvPlanes->setColumnWidth(0, 320);
    caja->addWidget(lvPlanes, 1);

    auto *importes = new QFormLayout;
    lblFinanciacion = Nombrado(new QLabel, "lblFinanciacion");
    txtCantidadCuotas = Nombrado(new QLineEdit, "txtCantidadCuotas");
    txtDisponible = Nombrado(new QLineEdit, "txtDisponible");
    txtDisponible->setReadOnly(true);
    txtImporte = Nombrado(new QLineEdit, "txtImporte");
    txtCuota = Nombrado(new QLineEdit, "txtCuota");
    txtCuota->setReadOnly(true);
    importes->addRow(QStringLiteral("Financiación"), lblFinanciacion);
    importes->addRow(QStringLiteral("Cantidad de Cuotas"), txtCantidadCuotas);
    importes->addRow(QStringLiteral("Disponible"), txtDisponible);
    importes->addRow(QStringLiteral("Prestamo"), txtImporte);
    importes->addRow(QStringLiteral("Cuota"), txtCuota);
    caja->addLayout(importes);

    auto *botones = new QHBoxLayout;
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnImprimir = Nombrado(new QPushButton(QStringLiteral("Imprimir")), "btnImprimir");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addStretch();
    for (QPushButton *b : {btnGrabar, btnImprimir, btnSalir})
        botones->addWidget(b);
    caja->addLayout(botones);
    for (QLineEdit *soloLectura : {txtSocio, txtPrimerPeriodo, txtDisponible, txtCuota})
        soloLectura->setFocusPolicy(Qt::ClickFocus);

    // toggled fires both for the button turned off and for the one turned on. Acting only when
    // activo is true makes each mode switch run ModoElegido once.
    connect(rbActual, &QRadioButton::toggled, this, [this](bool activo) {
        if (activo)
            ModoElegido();
    });
    connect(rbProximo, &QRadioButton::toggled, this, [this](bool activo) {
        if (activo)
            ModoElegido();
    });
    connect(txtFecha, &QLineEdit::editingFinished, this, &TfrmOCompra::FechaEditada);
    connect(txtAprobado, &QLineEdit::editingFinished, this, &TfrmOCompra::AprobadoEditado);
    connect(lvPlanes, &QTreeWidget::itemSelectionChanged, this, &TfrmOCompra::PlanElegido);
    connect(txtCantidadCuotas, &QLineEdit::editingFinished, this, &TfrmOCompra::CuotasEditadas);
    connect(txtImporte, &QLineEdit::editingFinished, this, &TfrmOCompra::ImporteEditado);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmOCompra::GrabarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmOCompra::ImprimirClick);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmOCompra::~TfrmOCompra() = default;

CMutual &TfrmOCompra::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmOCompra::Preparar(const QStringList &)
{
    CMutual &m = Mutual();
    const auto socio = SocioActivoDe(m).Socio();
    // An active member is required, and without one this throws before any model is built.
    if (!socio)
        throw EFormcalcular(QStringLiteral("Debe seleccionar un Socio"));
    // Each call builds a new order and clears m_grabada so the form starts editable. Mostrar draws
    // the result whether or not Iniciar succeeded, and Iniciar's result is returned.
    m_orden = std::make_unique<TOrdenCompra>(m, socio);
    m_grabada = false;
    TCursorEspera espera;
    const bool iniciada = m_orden->Iniciar();
    Mostrar();
    return iniciada;
}

void TfrmOCompra::Mostrar()
{
    m_llenando = true;
    TOtorgamientoPrestamo &o = m_orden->Otorgamiento();
    txtSocio->setText(o.NombreSocio());
    // Both check states are written while m_llenando is true, so the toggled handlers do not call
    // FijarModo back.
    rbActual->setChecked(o.Modo() == TOtorgamientoPrestamo::ModoActual);
    rbProximo->setChecked(o.Modo() == TOtorgamientoPrestamo::ModoProximo);
    rbProximo->setEnabled(o.ProximoHabilitado());
    txtFecha->setText(FechaATexto(o.FechaPrestamo()));
    txtPrimerPeriodo->setText(o.PrimerPeriodo().TextoMesAnio());
    txtAprobado->setText(o.Aprobado().Texto(2));
    txtGastosFijos->setText(o.Gastos().fijos.Texto(2));
    // The percentage is passed through Currency so it prints with two decimals followed by " %".
    txtGastosPorcentuales->setText(
        Currency::DesdeCentavos(Currency::DesdeReal(o.Gastos().porcentuales).Diezmilesimos())
            .Texto(2) +
        QStringLiteral(" %"));
    lvPlanes->clear();
    // Rows follow the order of o.Planes(), which PlanElegido relies on when it passes the row
    // index to SeleccionarPlan.
    for (const TPlanOfrecido &p : o.Planes())
        new QTreeWidgetItem(lvPlanes,
                            {p.descripcion, QString::number(p.cuotas),
                             p.cuota.RedondeadoACentavos().Texto(2),
                             p.proveedorFinancia ? QStringLiteral("A cargo del Proveedor")
                                                 : QStringLiteral("A cargo de la Mutual")});
    m_llenando = false;
    // MostrarImportes runs after m_llenando is cleared because the edit handlers also call it on
    // its own.
    MostrarImportes();
}

void TfrmOCompra::MostrarImportes()
{
    // The amount fields stay blank until Cuotas() is above zero. For example, with no plan chosen
    // all four are empty and the financing label is blank.
    const TPlanOfrecido *p = m_orden->Plan();
    lblFinanciacion->setText(!p                     ? QString()
                             : p->proveedorFinancia ? QStringLiteral("A cargo del Proveedor")
                                                    : QStringLiteral("A cargo de la Mutual"));
    txtCantidadCuotas->setText(m_orden->Cuotas() > 0 ? QString::number(m_orden->Cuotas())
                                                     : QString());
    txtDisponible->setText(m_orden->Cuotas() > 0 ? m_orden->Disponible().Texto(2) : QString());
    txtImporte->setText(m_orden->Cuotas() > 0 ? m_orden->Importe().Texto(2) : QString());
    txtCuota->setText(m_orden->Cuotas() > 0 ? m_orden->Cuota().Texto(2) : QString());
    // After a save, the button reads "Continuar" and stays enabled. Otherwise it is enabled only
    // while the model allows saving, and printing is enabled only after a save.
    btnGrabar->setText(m_grabada ? QStringLiteral("Continuar") : QStringLiteral("Grabar"));
    btnGrabar->setEnabled(m_grabada || m_orden->PuedeGrabar());
    btnImprimir->setEnabled(m_grabada);
    // Locks the inputs that change the order once it is saved.
    for (QWidget *w : std::initializer_list<QWidget *>{txtCantidadCuotas, txtImporte, lvPlanes,
                                                       txtFecha, txtAprobado})
        w->setEnabled(!m_grabada);
}

void TfrmOCompra::ModoElegido()
{
    if (m_llenando || !m_orden)
        return;
    m_orden->Otorgamiento().FijarModo(rbProximo->isChecked() ? TOtorgamientoPrestamo::ModoProximo
                                                             : TOtorgamientoPrestamo::ModoActual);
    // The mode, the date and the approved amount decide which plans are offered, so the plan
    // choice is cleared before Mostrar rebuilds the list.
    m_orden->SeleccionarPlan(-1);
    Mostrar();
}

void TfrmOCompra::FechaEditada()
{
    if (m_llenando || !m_orden)
        return;
    // editingFinished also fires when focus merely leaves the box. Comparing with the model's own
    // text skips the reload and the plan reset when nothing changed.
    if (txtFecha->text() == FechaATexto(m_orden->Otorgamiento().FechaPrestamo()))
        return;
    m_orden->Otorgamiento().CambiarFecha(txtFecha->text());
    m_orden->SeleccionarPlan(-1);
    Mostrar();
}

void TfrmOCompra::AprobadoEditado()
{
    if (m_llenando || !m_orden)
        return;
    if (txtAprobado->text() == m_orden->Otorgamiento().Aprobado().Texto(2))
        return;
    m_orden->Otorgamiento().CambiarAprobado(txtAprobado->text());
    m_orden->SeleccionarPlan(-1);
    Mostrar();
}

void TfrmOCompra::PlanElegido()
{
    if (m_llenando || !m_orden)
        return;
    // With no current item, -1 is passed, meaning no plan is chosen.
    auto *item = lvPlanes->currentItem();
    m_orden->SeleccionarPlan(item ? lvPlanes->indexOfTopLevelItem(item) : -1);
    MostrarImportes();
}

void TfrmOCompra::CuotasEditadas()
{
    if (m_llenando || !m_orden || m_grabada)
        return;
    // Compared after trimming, so "12 " when 12 instalments are already set does nothing.
    if (txtCantidadCuotas->text().trimmed() == QString::number(m_orden->Cuotas()))
        return;
    m_llenando = true;
    // m_llenando is held while the model checks the text and focus may move back to the box, so
    // the handlers triggered meanwhile return at once.
    if (!m_orden->FijarCuotas(txtCantidadCuotas->text()))
        txtCantidadCuotas->setFocus();
    m_llenando = false;
    MostrarImportes();
}

void TfrmOCompra::ImporteEditado()
{
    // The amount can be edited only once an instalment count is set and the order is not yet
    // saved.
    if (m_llenando || !m_orden || m_grabada || m_orden->Cuotas() < 1)
        return;
    m_llenando = true;
    if (!m_orden->FijarImporte(txtImporte->text()))
        txtImporte->setFocus();
    m_llenando = false;
    MostrarImportes();
}

void TfrmOCompra::GrabarClick()
{
    if (!m_orden)
        return;
    // The second press, in the "Continuar" state, resets the model for a new order and unlocks the
    // form.
    if (m_grabada) {
        m_grabada = false;
        m_orden->Reiniciar();
        Mostrar();
        return;
    }
    TCursorEspera espera;
    // Grabar's result decides the state. On failure the form stays editable with the entered data.
    m_grabada = m_orden->Grabar();
    MostrarImportes();
}

void TfrmOCompra::ImprimirClick()
{
    // Prints the last saved voucher, and does nothing if none has been saved yet.
    if (!m_orden || m_orden->UltimoComprobante().isEmpty())
        return;
    try {
        TComprobanteOrdenCompra orden(Mutual(), m_orden->UltimoComprobante());
        // The confirmation dialog is created on the first print and reused afterwards.
        if (!m_confirmacion)
            m_confirmacion = std::make_unique<TfrmConfirmacionImpresion>(this);
        ImprimirConfirmando(orden, [this] { return m_confirmacion->PedirReimpresion(); });
    } catch (const std::exception &e) {
        // Errors while loading or printing the voucher are shown here instead of leaving the slot.
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el comprobante"), e);
    }
}
