/*
 * Lists the deductions of the selected benefit plans for a period, for one employer or for all of
 * them, as a print preview. Preparar loads the employers after a "[Todas]" entry, loads the plans
 * from ListarPlanesPorObtencion and sets the system period. ActualizarAcciones enables Generar
 * only with a period, an employer entry and at least one selected plan. Generar passes these to
 * TListadoPrestacionesDescontadas, prepares it under a wait cursor and previews its report.
 */
#include "reports/fListadoPrestacionesDescontadas.h"

#include "collections/UServicioCierres.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "reports/UInformesDependencias.h"
#include "ui/UCursorEspera.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The data of the "[Todas]" entry; Generar compares the selected data with it to tell all
// employers from a single one.
const QString kTodas = QStringLiteral("TODAS");
} // namespace

TfrmListadoPrestacionesDescontadas::TfrmListadoPrestacionesDescontadas(QWidget *padre)
    : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmListadoPrestacionesDescontadas"));
    setWindowTitle(QStringLiteral("Listado de Prestaciones Descontadas"));
    resize(640, 480);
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
    caja->addWidget(new QLabel(QStringLiteral("Incluir prestaciones"), this));
    lvPrestaciones = new QTreeWidget(this);
    lvPrestaciones->setObjectName(QStringLiteral("lvPrestaciones"));
    lvPrestaciones->setHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Proveedor")});
    lvPrestaciones->setRootIsDecorated(false);
    // Several plans can be chosen at once with Shift and Ctrl.
    lvPrestaciones->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvPrestaciones->header()->resizeSection(1, 240);
    caja->addWidget(lvPrestaciones, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGenerar = new QPushButton(QStringLiteral("Generar"), this);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGenerar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    connect(txtPeriodo, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &motivo) {
                MensajeError(motivo, windowTitle());
                txtPeriodo->Restaurar();
            });
    connect(txtPeriodo, &TEditPeriodo::PeriodoCambiado, this,
            &TfrmListadoPrestacionesDescontadas::ActualizarAcciones);
    connect(cbDependencia, &QComboBox::currentIndexChanged, this,
            &TfrmListadoPrestacionesDescontadas::ActualizarAcciones);
    connect(lvPrestaciones, &QTreeWidget::itemSelectionChanged, this,
            &TfrmListadoPrestacionesDescontadas::ActualizarAcciones);
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmListadoPrestacionesDescontadas::Generar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmListadoPrestacionesDescontadas::~TfrmListadoPrestacionesDescontadas()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmListadoPrestacionesDescontadas::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmListadoPrestacionesDescontadas::Preparar(const QStringList &)
{
    cbDependencia->clear();
    // This entry comes first, so after Preparar the combo always has an index of at least 0, even
    // when the employers fail to load.
    cbDependencia->addItem(QStringLiteral("[Todas]"), kTodas);
    try {
        auto r = TServicioCierres(Mutual()).ListarDependencias();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbDependencia->addItem(Valor(x, QStringLiteral("descripcion")),
                                   Valor(x, QStringLiteral("id_analitica")));
    } catch (const std::exception &e) {
        // The failure is shown, and the screen still opens with only "[Todas]".
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
    }
    cbDependencia->setCurrentIndex(0);
    lvPrestaciones->clear();
    try {
        // Each plan row keeps its idplan in column 0, which Generar reads back.
        auto r =
            TServicioInformesDependencias(Mutual()).ListarPlanesPorObtencion(QStringLiteral("M"));
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            new QTreeWidgetItem(lvPrestaciones, {Valor(x, QStringLiteral("idplan")),
                                                 Valor(x, QStringLiteral("descripcion")),
                                                 Valor(x, QStringLiteral("descrip_proveedor"))});
    } catch (const std::exception &e) {
        // Without plans nothing can be selected, so Generar stays disabled.
        MostrarFallo(this, QStringLiteral("No se pudieron cargar las prestaciones"), e);
    }
    txtPeriodo->AsignarPeriodo(TPeriodo(Mutual().FechaSistema()).Texto());
    ActualizarAcciones();
    return true;
}

void TfrmListadoPrestacionesDescontadas::ActualizarAcciones()
{
    // Because "[Todas]" is selected by Preparar, the employer condition holds from the start; in
    // practice the period and the plan selection decide.
    btnGenerar->setEnabled(!txtPeriodo->Periodo().isEmpty() && cbDependencia->currentIndex() >= 0 &&
                           !lvPrestaciones->selectedItems().isEmpty());
}

void TfrmListadoPrestacionesDescontadas::Generar()
{
    // Same conditions as the button, so a call made while they fail does nothing.
    if (!btnGenerar->isEnabled())
        return;
    const bool todas = cbDependencia->currentData().toString() == kTodas;
    const QStringList dependencias =
        todas ? QStringList() : QStringList{cbDependencia->currentData().toString()};
    QStringList planes;
    // Plans are taken in list order, not in the order they were selected, and by their code in
    // column 0.
    for (int i = 0; i < lvPrestaciones->topLevelItemCount(); ++i)
        if (lvPrestaciones->topLevelItem(i)->isSelected())
            planes << lvPrestaciones->topLevelItem(i)->text(0);
    try {
        TListadoPrestacionesDescontadas listado(Mutual(), txtPeriodo->Periodo(), todas,
                                                dependencias, planes);
        {
            // The cursor covers only the data preparation and is restored before the preview
            // window opens.
            TCursorEspera espera;
            listado.Preparar();
        }
        listado.Informe().VistaPrevia(this);
    } catch (const std::exception &e) {
        // Any failure from building, preparing or previewing the list ends here, and the screen
        // stays as it was.
        MostrarFallo(this, QStringLiteral("No se pudo generar el listado"), e);
    }
}
