/*
 * Pays off a member's purchase orders. The user checks orders and then their instalments, the
 * payment is collected through a payment-method frame, and a receipt is printed. A TPagoOrdenes
 * (m_p) holds the orders, instalments, date and totals. A TAsignarFormasCobroPagoOrdenes
 * (m_formas) holds the payment methods and is linked to both m_p and the frame. MostrarOrdenes
 * rebuilds the order list and calls MostrarDetalle, which rebuilds the instalments, the totals,
 * the frame and the buttons. m_cargando silences the item and member callbacks while the form
 * writes its own widgets, and m_continuar marks the saved state in which only "Continuar" and
 * printing remain.
 */
#include "loans/fPagoOrdenes.h"

#include "core/uFunciones.h"
#include "members/USocio.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "treasury/frFormaDeCobroPago.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fConfirmacionImpresion.h"
#include "vouchers/UComprobanteImprimible.h"
#include "vouchers/UConfirmacionImpresion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmPagoOrdenes::TfrmPagoOrdenes(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("Cancelación de Ordenes"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabeza = new QHBoxLayout;
    frameBusquedaSocio = new TframeBusquedaSocio(this);
    frameBusquedaSocio->setObjectName(QStringLiteral("frameBusquedaSocio"));
    cabeza->addWidget(frameBusquedaSocio, 1);
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setInputMask(QStringLiteral("99/99/9999"));
    txtFecha->setMaximumWidth(110);
    auto *lFecha = new QLabel(QStringLiteral("&Fecha"), this);
    lFecha->setBuddy(txtFecha);
    cabeza->addWidget(lFecha);
    cabeza->addWidget(txtFecha);
    raiz->addLayout(cabeza);

    auto *gOrdenes = new QGroupBox(QStringLiteral("Ordenes"), this);
    lvOrdenes = Lista({QStringLiteral("Nro. Comprob"), QStringLiteral("Fecha"),
                       QStringLiteral("Descripcion"), QStringLiteral("Importe"),
                       QStringLiteral("Plazo"), QStringLiteral("Saldo"), QStringLiteral("Cuotas")},
                      QStringLiteral("lvOrdenes"));
    (new QVBoxLayout(gOrdenes))->addWidget(lvOrdenes);
    auto *gDetalle = new QGroupBox(QStringLiteral("Detalle"), this);
    lvDetalle = Lista({QStringLiteral("Cuota"), QStringLiteral("Importe"),
                       QStringLiteral("Vencimiento"), QStringLiteral("Importe a Cancelar")},
                      QStringLiteral("lvDetalle"));
    (new QVBoxLayout(gDetalle))->addWidget(lvDetalle);
    auto *listas = new QHBoxLayout;
    listas->addWidget(gOrdenes, 3);
    listas->addWidget(gDetalle, 2);
    raiz->addLayout(listas, 1);
    // With no row selection, orders and instalments are chosen only through their check boxes.
    for (QTreeWidget *l : {lvOrdenes, lvDetalle}) {
        l->setSelectionMode(QAbstractItemView::NoSelection);
        l->setMinimumHeight(150);
    }

    auto *totales = new QHBoxLayout;
    // Adds a labelled, read-only, right-aligned box to the totals row and returns it.
    const auto total = [&](const QString &t, const QString &nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        auto *l = new QLabel(t, this);
        l->setBuddy(e);
        totales->addWidget(l);
        totales->addWidget(e);
        return e;
    };
    totales->addStretch();
    txtTotal = total(QStringLiteral("Total"), QStringLiteral("txtTotal"));
    txtAPagar = total(QStringLiteral("A Pagar"), QStringLiteral("txtAPagar"));
    raiz->addLayout(totales);

    formaCobroPago = new TframeFormaDeCobroPago(this);
    formaCobroPago->setObjectName(QStringLiteral("formaCobroPago"));
    raiz->addWidget(formaCobroPago, 1);

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    btnGrabar = Boton(QStringLiteral("&Grabar"), QStringLiteral("btnGrabar"));
    btnImprimir = Boton(QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    btnSalir = Boton(QStringLiteral("Sa&lir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnGrabar);
    pie->addWidget(btnImprimir);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    resize(1000, 700);

    // Choosing another member in the frame reloads that member's orders through m_p. This is
    // skipped while Preparar writes the code itself.
    frameBusquedaSocio->OnSocioChange = [this] {
        if (m_cargando || !m_p)
            return;
        TCursorEspera espera;
        m_p->CambiarSocio(frameBusquedaSocio->CodigoSocio());
        MostrarOrdenes();
    };
    connect(txtFecha, &QLineEdit::editingFinished, this, &TfrmPagoOrdenes::VerificarFecha);
    // Only column 0 holds the check box, so other item changes are ignored. The row index matches
    // the order's position in m_p->Ordenes(), because MostrarOrdenes adds rows in that order.
    connect(lvOrdenes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i, int col) {
        if (m_cargando || !m_p || col != 0)
            return;
        m_p->SeleccionarOrden(lvOrdenes->indexOfTopLevelItem(i), i->checkState(0) == Qt::Checked);
        MostrarDetalle();
    });
    connect(lvDetalle, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i, int col) {
        if (m_cargando || !m_p || col != 0)
            return;
        const bool marcar = i->checkState(0) == Qt::Checked;
        // The row index is a position in m_p->Detalle(), because MostrarDetalle adds rows in that
        // order. The revert runs under m_cargando, so it does not call this handler again.
        if (!m_p->SeleccionarCuota(lvDetalle->indexOfTopLevelItem(i), marcar)) {
            // A sixth instalment: the mark goes back.
            m_cargando = true;
            i->setCheckState(0, Qt::Unchecked);
            m_cargando = false;
        }
        MostrarDetalle();
    });
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmPagoOrdenes::Grabar);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmPagoOrdenes::Imprimir);
    connect(btnSalir, &QPushButton::clicked, this, &TfrmPagoOrdenes::Salir);
}

TfrmPagoOrdenes::~TfrmPagoOrdenes()
{
    // m_formas is destroyed with this class's members, before the base class deletes the child
    // frame, so the frame is detached from it first.
    formaCobroPago->Asociar(nullptr);
}

bool TfrmPagoOrdenes::Preparar(const QStringList &)
{
    CMutual &m = Mutual();
    const auto activo = SocioActivoDe(m).Socio();
    // An active member is required, and without one this throws before anything is loaded.
    if (!activo)
        throw EFormcalcular(QStringLiteral("Debe seleccionar un Socio"));
    TCursorEspera espera;
    // The model and the payment methods are created on the first call and reused by later ones.
    // m_p->Formas points into m_formas, which this form keeps alive.
    if (!m_p) {
        m_formas = std::make_unique<TAsignarFormasCobroPagoOrdenes>(m);
        m_p = std::make_unique<TPagoOrdenes>(m);
        m_p->Formas = m_formas.get();
    }
    m_continuar = false;
    // The model receives its own copy of the active member.
    m_p->Preparar(std::make_shared<cSocio>(*activo));
    AsociarFormas();
    // Writing the member code and the date under m_cargando keeps the callbacks from reloading,
    // and MostrarOrdenes draws once afterwards.
    m_cargando = true;
    frameBusquedaSocio->AsignarMutual(&m);
    frameBusquedaSocio->AsignarCodigoSocio(activo->codigo);
    txtFecha->setText(FechaATexto(m_p->Fecha()));
    m_cargando = false;
    btnGrabar->setText(QStringLiteral("&Grabar"));
    MostrarOrdenes();
    return true;
}

void TfrmPagoOrdenes::VerificarFecha()
{
    if (!m_p || m_cargando)
        return;
    // A rejected date puts the model's date back in the box. The orders are reloaded in either
    // case.
    if (!m_p->CambiarFecha(txtFecha->text()))
        txtFecha->setText(FechaATexto(m_p->Fecha()));
    MostrarOrdenes();
}

void TfrmPagoOrdenes::MostrarOrdenes()
{
    m_cargando = true;
    lvOrdenes->clear();
    for (const TOrdenCancelable &o : m_p->Ordenes()) {
        auto *i =
            new QTreeWidgetItem({o.numero, FechaATexto(o.fechaEmision), o.descripcion,
                                 FormatearImporte(true, o.importe), QString::number(o.cuotas),
                                 FormatearImporte(true, o.saldo), QString::number(o.ofrecidas)});
        i->setCheckState(0, o.seleccionada ? Qt::Checked : Qt::Unchecked);
        // Columns 3 to 6 hold amounts and counts, so they are right-aligned.
        for (int c : {3, 4, 5, 6})
            i->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        lvOrdenes->addTopLevelItem(i);
    }
    for (int c = 0; c < lvOrdenes->columnCount(); ++c)
        lvOrdenes->resizeColumnToContents(c);
    m_cargando = false;
    MostrarDetalle();
}

void TfrmPagoOrdenes::MostrarDetalle()
{
    m_cargando = true;
    lvDetalle->clear();
    // Detalle() yields indexes into Cuotas(), and the rows appear in that order.
    for (int k : m_p->Detalle()) {
        const TCuotaCancelable &c = m_p->Cuotas()[k];
        auto *i = new QTreeWidgetItem({QString::number(c.cuota), FormatearImporte(true, c.saldo),
                                       FechaATexto(c.vencimiento),
                                       FormatearImporte(true, c.c.aCancelar)});
        i->setCheckState(0, c.seleccionada ? Qt::Checked : Qt::Unchecked);
        for (int col : {1, 3})
            i->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        lvDetalle->addTopLevelItem(i);
    }
    for (int c = 0; c < lvDetalle->columnCount(); ++c)
        lvDetalle->resizeColumnToContents(c);
    txtTotal->setText(FormatearImporte(true, m_p->Total()));
    txtAPagar->setText(FormatearImporte(true, m_p->APagar()));
    m_cargando = false;
    // The frame is refreshed after the totals are shown, then the buttons follow the new state.
    formaCobroPago->Refrescar();
    ActualizarBotones();
}

void TfrmPagoOrdenes::ActualizarBotones()
{
    if (!m_p)
        return;
    // Editing needs an open period and no saved payment. In the "Continuar" state, Grabar depends
    // only on the period being open. Printing also needs a saved receipt.
    const bool abierto = m_p->PeriodoAbierto();
    const bool editable = abierto && !m_continuar;
    for (QWidget *w :
         std::initializer_list<QWidget *>{frameBusquedaSocio, lvOrdenes, lvDetalle, formaCobroPago})
        w->setEnabled(editable);
    btnGrabar->setEnabled(m_continuar ? abierto : m_p->PuedeGrabar());
    btnImprimir->setEnabled(abierto && !m_p->Grabado().isEmpty());
}

void TfrmPagoOrdenes::Grabar()
{
    if (!m_p)
        return;
    if (m_continuar) {
        Reiniciar();
        return;
    }
    bool grabado = false;
    // Exceptions from saving are swallowed, and the form stays editable with its data.
    try {
        TCursorEspera espera;
        grabado = m_p->Grabar();
    } catch (const std::exception &) {
        // Shown by the unit already.
    }
    if (!grabado)
        return;
    // After a save, the button becomes "Continuar" and the inputs lock until Reiniciar.
    m_continuar = true;
    btnGrabar->setText(QStringLiteral("&Continuar"));
    ActualizarBotones();
    btnImprimir->setFocus();
}

void TfrmPagoOrdenes::Imprimir()
{
    if (!m_p || m_p->Grabado().isEmpty())
        return;
    try {
        TComprobanteReciboCancelacion recibo(Mutual(), m_p->Grabado());
        if (!m_confirmacion)
            m_confirmacion = std::make_unique<TfrmConfirmacionImpresion>(this);
        ImprimirConfirmando(recibo, [this] { return m_confirmacion->PedirReimpresion(); });
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el comprobante"), e);
        return;
    }
    // After a print, the form resets for the next payment. A failed print returns early and keeps
    // the saved state, so printing can be tried again.
    Reiniciar();
}

void TfrmPagoOrdenes::Reiniciar()
{
    m_continuar = false;
    btnGrabar->setText(QStringLiteral("&Grabar"));
    {
        TCursorEspera espera;
        // The braces end the wait cursor before the forms are linked again and the lists are
        // redrawn.
        m_p->Reiniciar();
    }
    AsociarFormas();
    MostrarOrdenes();
}

void TfrmPagoOrdenes::AsociarFormas()
{
    // The frame empties the assignment; the unit's date, member and total go back into it.
    formaCobroPago->Asociar(m_formas.get());
    // Both dates take the model's date, and the total to assign is the amount to pay.
    m_formas->Fecha = m_formas->FechaReferencia = m_p->Fecha();
    m_formas->FijarTotal(m_p->APagar());
    // Captures the current AlCambiar by value and calls it first, then updates the buttons, so
    // every change in the payment methods re-checks whether saving is possible.
    m_formas->AlCambiar = [this, f = m_formas->AlCambiar] {
        if (f)
            f();
        ActualizarBotones();
    };
}

void TfrmPagoOrdenes::Salir()
{
    // Warns when this form's member differs from the active member. Any exception is ignored so
    // the form still closes through reject.
    try {
        const auto activo = SocioActivoDe(Mutual()).Socio();
        if (activo && m_p && m_p->Socio() && m_p->Socio()->codigo != activo->codigo)
            MensajeAdvertencia(
                QStringLiteral("Recuerde que no cambió el Socio Activo, que continua siendo %1")
                    .arg(activo->descripcion),
                QStringLiteral("Cancelación de Ordenes"));
    } catch (const std::exception &) {
    }
    reject();
}
