/*
 * Builds the "Listado de Cobranza de Cuotas" screen: a period, a plan, a multi-select list of
 * employers and a box to detail the collection by member. Preparar sets the period from the server
 * date and loads the employers and the plans. Generar first removes from the selection each
 * employer whose collection for the period is not closed. It then asks for a spreadsheet file and
 * writes the listing on a worker thread while a modal wait window runs. m_ocupado is cleared in
 * Generar itself right after the worker is joined, and no message is posted to the screen.
 */
#include "collections/fListadoCobranzaCuotas.h"

#include "collections/UListadosCobranza.h"
#include "collections/UServicioCierres.h"
#include "collections/UServicioListadosCobranza.h"
#include "collections/fEntradaPeriodo.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "platform/UDialogos.h"
#include "platform/UPlanilla.h"
#include "ui/UCursorEspera.h"
#include "ui/UDialogoTrabajo.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"
#include "ui/UMensajesVentana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmListadoCobranzaCuotas::TfrmListadoCobranzaCuotas(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmListadoCobranzaCuotas"));
    setWindowTitle(QStringLiteral("Listado de Cobranza de Cuotas"));
    resize(520, 460);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    txtPeriodo = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo->setObjectName(QStringLiteral("txtPeriodo"));
    cbPlan = new QComboBox(this);
    cbPlan->setObjectName(QStringLiteral("cbPlan"));
    datos->addRow(QStringLiteral("Período:"), txtPeriodo);
    datos->addRow(QStringLiteral("Plan:"), cbPlan);
    caja->addLayout(datos);
    caja->addWidget(new QLabel(QStringLiteral("Dependencias:"), this));
    lvDependencias = new QTreeWidget(this);
    lvDependencias->setObjectName(QStringLiteral("lvDependencias"));
    lvDependencias->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción")});
    lvDependencias->setRootIsDecorated(false);
    // Several employers can be chosen at once; DependenciasElegidas reads the code column of the
    // selected rows.
    lvDependencias->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvDependencias->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    caja->addWidget(lvDependencias, 1);
    chDetallarCobranzaPorSocio = new QCheckBox(QStringLiteral("Detallar cobranza por socio"), this);
    chDetallarCobranzaPorSocio->setObjectName(QStringLiteral("chDetallarCobranzaPorSocio"));
    caja->addWidget(chDetallarCobranzaPorSocio);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGenerar = new QPushButton(QStringLiteral("Generar"), this);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGenerar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    // Selection, plan and period changes each recompute whether Generar is enabled.
    connect(lvDependencias, &QTreeWidget::itemSelectionChanged, this,
            &TfrmListadoCobranzaCuotas::ActualizarAcciones);
    connect(cbPlan, &QComboBox::currentIndexChanged, this,
            &TfrmListadoCobranzaCuotas::ActualizarAcciones);
    connect(txtPeriodo, &TEditPeriodo::PeriodoCambiado, this,
            &TfrmListadoCobranzaCuotas::ActualizarAcciones);
    PrepararCampoPeriodo(txtPeriodo, this);
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmListadoCobranzaCuotas::Generar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmListadoCobranzaCuotas::~TfrmListadoCobranzaCuotas()
{
    if (m_hilo.joinable())
        m_hilo.join();
    DesconectarDeHijos(this);
}

CMutual &TfrmListadoCobranzaCuotas::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmListadoCobranzaCuotas::Preparar(const QStringList &)
{
    // The detail box is reset on every Preparar, so a reopened screen starts without it.
    chDetallarCobranzaPorSocio->setChecked(false);
    try {
        CMutual &m = Mutual();
        // The opening period is the month of the server's date.
        txtPeriodo->AsignarPeriodo(TPeriodo(m.FechaServidor()).Texto());
        lvDependencias->clear();
        auto r = TServicioCierres(m).ListarDependencias();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            new QTreeWidgetItem(lvDependencias, {Valor(x, QStringLiteral("id_analitica")),
                                                 Valor(x, QStringLiteral("descripcion"))});
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
        return false;
    }
    // Plans are loaded in a separate try so the message names the list that failed; either failure
    // returns false.
    try {
        cbPlan->clear();
        auto r = TServicioListadosCobranza(Mutual()).Planes();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbPlan->addItem(Valor(x, QStringLiteral("descripcion")),
                            Valor(x, QStringLiteral("idplan")));
        // No plan is preselected, so one must be chosen before Generar is enabled.
        cbPlan->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar los planes"), e);
        return false;
    }
    ActualizarAcciones();
    return true;
}

QStringList TfrmListadoCobranzaCuotas::DependenciasElegidas() const
{
    QStringList ids;
    // Walks every top-level row in list order and keeps the codes of the selected ones.
    for (int i = 0; i < lvDependencias->topLevelItemCount(); ++i)
        if (lvDependencias->topLevelItem(i)->isSelected())
            ids << lvDependencias->topLevelItem(i)->text(0);
    return ids;
}

void TfrmListadoCobranzaCuotas::ActualizarAcciones()
{
    // Generar needs no run in progress, a period, at least one selected employer and a chosen
    // plan.
    btnGenerar->setEnabled(!m_ocupado && !txtPeriodo->Periodo().isEmpty() &&
                           !lvDependencias->selectedItems().isEmpty() &&
                           cbPlan->currentIndex() >= 0);
}

void TfrmListadoCobranzaCuotas::Generar()
{
    // The enabled state holds every precondition, so a call made while the button is disabled does
    // nothing.
    if (!btnGenerar->isEnabled())
        return;
    const QString periodo = txtPeriodo->Periodo();
    const QString plan = cbPlan->currentData().toString();
    // The service is obtained inside the try so a failure to get it is reported like a failure of
    // the check; the same pointer is then used for the listing.
    CMutual *m = nullptr;
    try {
        m = &Mutual();
        // Only employers whose collection of the period is closed can be listed.
        TServicioListadosCobranza servicio(*m);
        bool deseleccionadas = false;
        // selectedItems returns a copy, so deselecting inside the loop does not disturb the
        // iteration; each deselection fires itemSelectionChanged and so ActualizarAcciones.
        for (QTreeWidgetItem *item : lvDependencias->selectedItems())
            if (!servicio.ExisteCierreCobranza(item->text(0), periodo)) {
                item->setSelected(false);
                deseleccionadas = true;
            }
        // One warning covers however many employers were dropped, and the remaining selection is
        // used.
        if (deseleccionadas)
            Dialogos::Mensaje(QStringLiteral("Sólo se puede generar este listado para las "
                                             "dependencias con cierre de cobranza para el "
                                             "período. Se deseleccionaron las que no cumplen"),
                              windowTitle(), Dialogos::Icono::Advertencia, Dialogos::Botones::Ok);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo generar el listado de cobranza de cuotas"),
                     e);
        return;
    }
    const QStringList dependencias = DependenciasElegidas();
    // When the check leaves no employer selected, Generar ends here after the warning.
    if (dependencias.isEmpty())
        return;
    const QString archivo = ElegirArchivoXlsx(windowTitle());
    // An empty path means the file choice was cancelled, so nothing runs.
    if (archivo.isEmpty())
        return;

    // Set only after a file is chosen, so cancelling leaves the screen usable.
    m_ocupado = true;
    ActualizarAcciones();
    if (m_hilo.joinable())
        m_hilo.join();
    // Period and plan were read at the start of Generar, before the closing check; the employers
    // were read after it, so the listing gets only the employers that passed.
    auto listado = std::make_shared<TListadoCobranzaCuotas>(
        *m, plan, periodo, dependencias, chDetallarCobranzaPorSocio->isChecked());
    TDialogoTrabajo mensaje(this);
    mensaje.setObjectName(QStringLiteral("Mensaje"));
    mensaje.setWindowTitle(QStringLiteral("Generando Listado de Cobranza de Cuotas"));
    auto *caja = new QVBoxLayout(&mensaje);
    caja->addWidget(
        new QLabel(QStringLiteral("Esta operación puede tardar varios minutos."), &mensaje));
    auto falla = std::make_shared<std::exception_ptr>();
    // The catch-all makes sure PostearFinTrabajo is reached even on failure; the stored error is
    // rethrown on this thread after the join.
    m_hilo = std::thread([listado, falla, archivo, destino = &mensaje] {
        try {
            listado->Generar(archivo);
        } catch (...) {
            *falla = std::current_exception();
        }
        PostearFinTrabajo(destino);
    });
    {
        TCursorEspera espera;
        // exec runs a nested event loop on the GUI thread until the wait window ends; the wait
        // cursor lasts only for this block.
        mensaje.exec();
    }
    // After the join the worker no longer touches falla or the listing, so both are read here by
    // this thread alone.
    m_hilo.join();
    // Cleared right after the join and before any message box, so Generar can be used again
    // whatever the outcome.
    m_ocupado = false;
    ActualizarAcciones();
    try {
        if (*falla)
            std::rethrow_exception(*falla);
        // Success is reported only when the worker finished writing the file without an exception.
        Dialogos::Mensaje(QStringLiteral("Listado generado"), windowTitle(),
                          Dialogos::Icono::Advertencia, Dialogos::Botones::Ok);
    } catch (const std::exception &e) {
        // A failure on the worker and a failure of the closing check are shown under the same
        // caption.
        MostrarFallo(this, QStringLiteral("No se pudo generar el listado de cobranza de cuotas"),
                     e);
    }
}
