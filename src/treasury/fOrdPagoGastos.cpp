/*
 * A dialog for an expense payment order. A date must be accepted first, and until then the account
 * list, the order lines and the payment frame stay disabled. Accounts are added from lvCuentas by
 * button or double-click, through the analytic search dialog or a plain amount dialog depending on
 * PideAnalitica. m_formas is shared: m_o reaches it through Formas, and the frame is bound to it.
 * Its AlCambiar is wrapped so that every change of payment means also refreshes the buttons.
 * Grabar saves and shows the voucher number when it succeeds.
 */
#include "treasury/fOrdPagoGastos.h"

#include "core/uFunciones.h"
#include "treasury/fBusquedaAnaliticaGastos.h"
#include "treasury/frFormaDeCobroPago.h"
#include "ui/UCursorEspera.h"
#include "ui/fIngresoImporte.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmOrdPagoGastos::TfrmOrdPagoGastos(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("Ordenes de Pago de Gastos"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabeza = new QHBoxLayout;
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    // The mask fixes the shape to two, two and four digits separated by slashes; the date itself
    // is checked by CambiarFecha.
    txtFecha->setInputMask(QStringLiteral("99/99/9999"));
    txtFecha->setMaximumWidth(110);
    txtNroComprobante = new QLineEdit(this);
    txtNroComprobante->setObjectName(QStringLiteral("txtNroComprobante"));
    // The voucher number is only shown, and it is filled after a successful save.
    txtNroComprobante->setReadOnly(true);
    auto *lFecha = new QLabel(QStringLiteral("&Fecha"), this);
    lFecha->setBuddy(txtFecha);
    cabeza->addWidget(lFecha);
    cabeza->addWidget(txtFecha);
    cabeza->addStretch();
    cabeza->addWidget(new QLabel(QStringLiteral("Nro. Comprobante"), this));
    cabeza->addWidget(txtNroComprobante);
    raiz->addLayout(cabeza);

    auto *listas = new QHBoxLayout;
    auto *g1 = new QGroupBox(QStringLiteral("Cuentas Contables"), this);
    lvCuentas = Lista({QStringLiteral("Código Contable"), QStringLiteral("Nombre")},
                      QStringLiteral("lvCuentas"));
    (new QVBoxLayout(g1))->addWidget(lvCuentas);
    auto *g2 = new QGroupBox(QStringLiteral("Orden"), this);
    lvOrden = Lista({QStringLiteral("Cuenta Contable"), QStringLiteral("Tipo de Analítica"),
                     QStringLiteral("Analítica"), QStringLiteral("Importe")},
                    QStringLiteral("lvOrden"));
    (new QVBoxLayout(g2))->addWidget(lvOrden);
    auto *medio = new QVBoxLayout;
    btnAgregar = Boton(QStringLiteral(">>"), QStringLiteral("btnAgregar"));
    btnQuitar = Boton(QStringLiteral("<<"), QStringLiteral("btnQuitar"));
    medio->addStretch();
    medio->addWidget(btnAgregar);
    medio->addWidget(btnQuitar);
    medio->addStretch();
    listas->addWidget(g1, 2);
    listas->addLayout(medio);
    listas->addWidget(g2, 3);
    raiz->addLayout(listas, 1);

    formaCobroPago = new TframeFormaDeCobroPago(this);
    formaCobroPago->setObjectName(QStringLiteral("formaCobroPago"));
    raiz->addWidget(formaCobroPago, 1);

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    btnGrabar = Boton(QStringLiteral("&Grabar"), QStringLiteral("btnGrabar"));
    btnSalir = Boton(QStringLiteral("Sa&lir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnGrabar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    resize(1000, 680);

    connect(txtFecha, &QLineEdit::editingFinished, this, &TfrmOrdPagoGastos::VerificarFecha);
    connect(btnAgregar, &QPushButton::clicked, this, &TfrmOrdPagoGastos::Agregar);
    connect(lvCuentas, &QTreeWidget::itemDoubleClicked, this, &TfrmOrdPagoGastos::Agregar);
    // The current item can outlive its selection, so it is removed only while it is also selected.
    // Its row index equals its position in Lineas.
    connect(btnQuitar, &QPushButton::clicked, this, [this] {
        if (m_o && lvOrden->currentItem() && lvOrden->currentItem()->isSelected()) {
            m_o->Quitar(lvOrden->indexOfTopLevelItem(lvOrden->currentItem()));
            MostrarLineas();
        }
    });
    connect(lvCuentas, &QTreeWidget::itemSelectionChanged, this,
            &TfrmOrdPagoGastos::ActualizarBotones);
    connect(lvOrden, &QTreeWidget::itemSelectionChanged, this,
            &TfrmOrdPagoGastos::ActualizarBotones);
    // Exceptions are swallowed here because the unit reports them itself. The number is shown only
    // when Grabar returns true, but the frame and buttons are refreshed either way.
    connect(btnGrabar, &QPushButton::clicked, this, [this] {
        if (!m_o)
            return;
        bool grabada = false;
        try {
            TCursorEspera espera;
            grabada = m_o->Grabar();
        } catch (const std::exception &) {
            // Shown by the unit already.
        }
        if (grabada)
            txtNroComprobante->setText(m_o->Numero());
        formaCobroPago->Refrescar();
        ActualizarBotones();
    });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

// The frame is a child widget deleted by the base destructor after m_formas is already gone, so it
// is unbound first to avoid holding a dangling pointer.
TfrmOrdPagoGastos::~TfrmOrdPagoGastos()
{
    formaCobroPago->Asociar(nullptr);
}

// The order and the payment means are created only on the first call; later calls reuse them.
// Binding happens before wrapping, so the wrapper keeps whatever AlCambiar handler m_formas holds
// at that point, calls it, then updates the buttons.
bool TfrmOrdPagoGastos::Preparar(const QStringList &)
{
    CMutual &m = Mutual();
    TCursorEspera espera;
    if (!m_o) {
        m_formas = std::make_unique<TAsignarFormasCobroPagoGastos>(m);
        m_o = std::make_unique<TOrdPagoGastos>(m);
        m_o->Formas = m_formas.get();
    }
    formaCobroPago->Asociar(m_formas.get());
    m_formas->AlCambiar = [this, f = m_formas->AlCambiar] {
        if (f)
            f();
        ActualizarBotones();
    };
    m_o->Preparar();
    lvCuentas->clear();
    // Accounts are listed in the order of Cuentas, so a row index is the account index that
    // Agregar passes to m_o.
    for (const TCuentaGasto &c : m_o->Cuentas())
        lvCuentas->addTopLevelItem(new QTreeWidgetItem({c.codigo, c.nombre}));
    for (int c = 0; c < lvCuentas->columnCount(); ++c)
        lvCuentas->resizeColumnToContents(c);
    txtFecha->setText(FechaATexto(m_o->Fecha()));
    txtNroComprobante->clear();
    MostrarLineas();
    return true;
}

// A date that CambiarFecha rejects is replaced by the order's current date, so the field always
// shows the date in force.
void TfrmOrdPagoGastos::VerificarFecha()
{
    if (!m_o)
        return;
    if (!m_o->CambiarFecha(txtFecha->text()))
        txtFecha->setText(FechaATexto(m_o->Fecha()));
    ActualizarBotones();
}

// Nothing is added without an accepted date and a current account. Cancelling either dialog leaves
// the order unchanged.
void TfrmOrdPagoGastos::Agregar()
{
    if (!m_o || !m_o->FechaAceptada() || !lvCuentas->currentItem())
        return;
    const int cuenta = lvCuentas->indexOfTopLevelItem(lvCuentas->currentItem());
    if (m_o->PideAnalitica(cuenta)) {
        TfrmBusquedaAnaliticaGastos dialogo(Mutual(), this);
        // The search dialog starts at the account's default analytic type.
        dialogo.Tipo = m_o->Cuentas()[cuenta].tipoDefault;
        if (dialogo.exec() != QDialog::Accepted)
            return;
        m_o->AgregarConAnalitica(cuenta, dialogo.Tipo, dialogo.DescripcionTipo, dialogo.ID,
                                 dialogo.Descripcion, dialogo.Importe);
    } else {
        TfrmIngresoImporte dialogo(this);
        dialogo.setWindowTitle(QStringLiteral("Importe"));
        dialogo.AsignarLeyenda(QStringLiteral("Importe:"));
        if (dialogo.exec() != QDialog::Accepted)
            return;
        m_o->AgregarImporte(cuenta, dialogo.Importe());
    }
    MostrarLineas();
}

// Rows follow Lineas, so the index used by Quitar matches. The payment frame is refreshed after
// every change of lines.
void TfrmOrdPagoGastos::MostrarLineas()
{
    lvOrden->clear();
    for (const TLineaGasto &l : m_o->Lineas()) {
        auto *i = new QTreeWidgetItem({l.cuenta, l.descripcionTipo, l.descripcionAnalitica,
                                       FormatearImporte(true, l.importe)});
        i->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        lvOrden->addTopLevelItem(i);
    }
    for (int c = 0; c < lvOrden->columnCount(); ++c)
        lvOrden->resizeColumnToContents(c);
    formaCobroPago->Refrescar();
    ActualizarBotones();
}

// Until the date is accepted, lists, frame and both move buttons are disabled. Grabar depends only
// on PuedeGrabar.
void TfrmOrdPagoGastos::ActualizarBotones()
{
    if (!m_o)
        return;
    const bool activa = m_o->FechaAceptada();
    for (QWidget *w : std::initializer_list<QWidget *>{lvCuentas, lvOrden, formaCobroPago})
        w->setEnabled(activa);
    btnAgregar->setEnabled(activa && !lvCuentas->selectedItems().isEmpty());
    btnQuitar->setEnabled(activa && !lvOrden->selectedItems().isEmpty());
    btnGrabar->setEnabled(m_o->PuedeGrabar());
}
