/*
 * Controller and Qt form for loading collections in advance. The form builds its widgets in code
 * and forwards every event to a TCargarCobranzaAnticipadamente created in Preparar; before that
 * its handlers do nothing, except Salir, which just closes. The controller keeps the chosen
 * member's code, the pending lines from TCargaAnticipada and the period derived from them. Row i
 * of lvOrdenesCobranza always shows m_lineas[i], and EditarImporte and Grabar rely on that. After
 * a save the controller starts over through Inicializar.
 */
#include "collections/fCargaAnticipadaCobranza.h"

#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fIngresoImporte.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Carga Anticipada de Cobranza");

QString NombreDe(const cSocio &s)
{
    // A member without a surname shows only the first name; otherwise the text is "surname, name".
    return s.apellido.isEmpty() ? s.nombre : s.apellido + QStringLiteral(", ") + s.nombre;
}

} // namespace

// ---- the controller ----

TCargarCobranzaAnticipadamente::TCargarCobranzaAnticipadamente(TfrmCargaAnticipadaCobranza &form,
                                                               CMutual &mutual)
    : Form(form), m(mutual), m_carga(mutual)
{
}

bool TCargarCobranzaAnticipadamente::Inicializar()
{
    TCursorEspera espera;
    try {
        // m_socio is cleared first, so the CambioSocio raised by AsignarCodigoSocio lists the
        // member again even if it is the same one.
        m_socio.clear();
        m_periodo.clear();
        m_lineas.clear();
        Form.lvOrdenesCobranza->clear();
        Form.frameBusquedaSocio->AsignarMutual(&m);
        const auto activo = SocioActivoDe(m).Socio();
        // The frame fires OnSocioChange when the member loads.
        Form.frameBusquedaSocio->AsignarCodigoSocio(activo ? activo->codigo : QString());
        Form.ActualizarAcciones();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TCargarCobranzaAnticipadamente::CambioSocio()
{
    const QString codigo = Form.frameBusquedaSocio->CodigoSocio();
    // Repeated notices for the same member are ignored. While m_socio is empty nothing is ignored,
    // so an empty code still clears the list.
    if (!m_socio.isEmpty() && codigo == m_socio)
        return;
    m_socio = codigo;
    try {
        // On failure both the lines and the rows are cleared, so the two stay aligned by index.
        Listar();
    } catch (const std::exception &e) {
        m_lineas.clear();
        Form.lvOrdenesCobranza->clear();
        MostrarFallo(&Form, QStringLiteral("No se pudieron listar las órdenes de cobranza"), e);
    }
    Form.ActualizarAcciones();
}

void TCargarCobranzaAnticipadamente::Listar()
{
    QTreeWidget *lv = Form.lvOrdenesCobranza;
    // Repaints are off while the list is rebuilt and are turned back on at the end.
    lv->setUpdatesEnabled(false);
    lv->clear();
    m_lineas = m_socio.isEmpty() ? std::vector<TLineaCargaAnticipada>{}
                                 : m_carga.LineasPendientes(m_socio);
    // The period is derived from the listed lines and is later passed to Grabar.
    m_periodo = TCargaAnticipada::PeriodoDe(m_lineas);
    for (const TLineaCargaAnticipada &l : m_lineas) {
        auto *fila = new QTreeWidgetItem(lv);
        fila->setText(0, l.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        fila->setText(1, l.descripcionTipo);
        fila->setText(2, l.descripcionCanal);
        fila->setText(3, l.importe.Texto(2));
        fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    lv->setUpdatesEnabled(true);
}

void TCargarCobranzaAnticipadamente::EditarImporte()
{
    QTreeWidget *lv = Form.lvOrdenesCobranza;
    const int i = lv->indexOfTopLevelItem(lv->currentItem());
    // With ExtendedSelection the current item can be unselected, so editing also requires the row
    // to be selected. The index is checked against m_lineas before it is used.
    if (i < 0 || size_t(i) >= m_lineas.size() || !lv->currentItem()->isSelected())
        return;
    TLineaCargaAnticipada &l = m_lineas[size_t(i)];
    // Bank debits go whole; only a payroll line may be loaded for less.
    if (!m_carga.EsEditable(l))
        return;
    TfrmIngresoImporte dialogo(&Form);
    dialogo.AsignarLeyenda(QStringLiteral("Ingrese el importe"));
    dialogo.AsignarImporte(l.importe);
    // The dialog caps the amount at what is still pending on the line.
    dialogo.AsignarImporteMaximo(l.pendiente);
    dialogo.AsignarSignoPermitido(QStringLiteral("P"));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // ImporteValido checks the amount again, and a rejected amount is dropped without a message.
    if (!TCargaAnticipada::ImporteValido(l, dialogo.Importe()))
        return;
    l.importe = dialogo.Importe();
    // Only this row's amount cell is rewritten; the list is not rebuilt.
    lv->currentItem()->setText(3, l.importe.Texto(2));
}

bool TCargarCobranzaAnticipadamente::PuedeGrabar() const
{
    // Saving needs at least one listed line and at least one selected row.
    return !m_lineas.empty() && !Form.lvOrdenesCobranza->selectedItems().isEmpty();
}

void TCargarCobranzaAnticipadamente::Grabar()
{
    if (!PuedeGrabar())
        return;
    std::vector<TLineaCargaAnticipada> elegidas;
    QTreeWidget *lv = Form.lvOrdenesCobranza;
    // The loop stops at whichever is shorter, the rows or the lines, and copies the line behind
    // each selected row.
    for (int i = 0; i < lv->topLevelItemCount() && size_t(i) < m_lineas.size(); ++i)
        if (lv->topLevelItem(i)->isSelected())
            elegidas.push_back(m_lineas[size_t(i)]);
    try {
        TCursorEspera espera;
        // The lines are stamped with the system date. Only EMutualError is caught here.
        m_carga.Grabar(m_socio, elegidas, m_periodo, m.FechaSistema());
    } catch (const EMutualError &e) {
        MostrarFallo(&Form, QStringLiteral("No se pudo grabar la Carga Anticipada de Cobranza"), e);
        return;
    }
    Dialogos::Mensaje(QStringLiteral("Carga Anticipada de Cobranza grabada"), Form.windowTitle(),
                      Dialogos::Icono::Advertencia, Dialogos::Botones::Ok);
    // After a save the screen starts over with the active member.
    Inicializar();
}

void TCargarCobranzaAnticipadamente::Salir()
{
    // If the member chosen on this screen differs from the active member, the user is reminded
    // that the active one has not changed.
    const auto activo = SocioActivoDe(m).Socio();
    // Choosing a member here never changes the active one.
    if (activo && activo->codigo != Form.frameBusquedaSocio->CodigoSocio())
        Dialogos::Mensaje(
            QStringLiteral("Recuerde que no cambió el Socio Activo, que continua siendo %1")
                .arg(NombreDe(*activo)),
            Form.windowTitle(), Dialogos::Icono::Advertencia, Dialogos::Botones::Ok);
    Form.close();
}

// ---- the form ----

TfrmCargaAnticipadaCobranza::TfrmCargaAnticipadaCobranza(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmCargaAnticipadaCobranza"));
    setWindowTitle(kTitulo);
    auto *caja = new QVBoxLayout(this);
    frameBusquedaSocio = new TframeBusquedaSocio(this);
    frameBusquedaSocio->setObjectName(QStringLiteral("frameBusquedaSocio"));
    caja->addWidget(frameBusquedaSocio);
    caja->addWidget(new QLabel(QStringLiteral("Ordenes de Cobranza Pendientes"), this));
    lvOrdenesCobranza = new QTreeWidget(this);
    lvOrdenesCobranza->setObjectName(QStringLiteral("lvOrdenesCobranza"));
    lvOrdenesCobranza->setRootIsDecorated(false);
    lvOrdenesCobranza->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvOrdenesCobranza->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvOrdenesCobranza->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvOrdenesCobranza->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Medio"),
                                        QStringLiteral("Descripción"), QStringLiteral("Importe")});
    lvOrdenesCobranza->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    lvOrdenesCobranza->header()->setStretchLastSection(false);
    lvOrdenesCobranza->setColumnWidth(0, 90);
    lvOrdenesCobranza->setColumnWidth(1, 130);
    lvOrdenesCobranza->setColumnWidth(3, 100);
    caja->addWidget(lvOrdenesCobranza);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGrabar = new QPushButton(QStringLiteral("Grabar"), this);
    btnGrabar->setObjectName(QStringLiteral("btnGrabar"));
    btnSalir = new QPushButton(QStringLiteral("Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGrabar);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);
    resize(640, 420);

    // Every handler checks m_controlador because the widgets exist before Preparar creates it.
    frameBusquedaSocio->OnSocioChange = [this] {
        if (m_controlador)
            m_controlador->CambioSocio();
    };
    connect(lvOrdenesCobranza, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_controlador)
            m_controlador->EditarImporte();
    });
    connect(lvOrdenesCobranza, &QTreeWidget::itemSelectionChanged, this,
            &TfrmCargaAnticipadaCobranza::ActualizarAcciones);
    connect(btnGrabar, &QPushButton::clicked, this, [this] {
        if (m_controlador) {
            m_controlador->Grabar();
            // The buttons are recomputed after saving, because Grabar restarts the screen.
            ActualizarAcciones();
        }
    });
    connect(btnSalir, &QPushButton::clicked, this, [this] {
        if (m_controlador)
            m_controlador->Salir();
        else
            close();
    });
    ActualizarAcciones();
}

TfrmCargaAnticipadaCobranza::~TfrmCargaAnticipadaCobranza()
{
    // The form disconnects from its children before they are destroyed.
    DesconectarDeHijos(this);
}

CMutual &TfrmCargaAnticipadaCobranza::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

void TfrmCargaAnticipadaCobranza::ActualizarAcciones()
{
    btnGrabar->setEnabled(m_controlador && m_controlador->PuedeGrabar());
}

bool TfrmCargaAnticipadaCobranza::Preparar(const QStringList &)
{
    try {
        // The controller holds a reference to this form and is owned by it through m_controlador,
        // so it never outlives the form.
        m_controlador = std::make_unique<TCargarCobranzaAnticipadamente>(*this, Mutual());
    } catch (const std::exception &) {
        return false;
    }
    return m_controlador->Inicializar();
}
