/*
 * Dialog where the user picks a date range and one or more employers, then writes a charges or a
 * credits workbook through TListadoActividadPorDependencia on a worker thread. Preparar sets both
 * dates to the system date and loads the employer list. The two report buttons are enabled only
 * while the list has a selection. Generar asks for the file, starts the worker and waits in a
 * modal message until the worker posts the end of the job. It then joins the worker and shows
 * either the captured failure or success.
 */
#include "reports/fActividadPorDependencia.h"

#include "core/uFunciones.h"
#include "platform/UPlanilla.h"
#include "reports/UInformesDependencias.h"
#include "reports/fSaldoPorDependencia.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UMensajesVentana.h"
#include "ui/fMensajeSimple.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmActividadPorDependencia::TfrmActividadPorDependencia(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmActividadPorDependencia"));
    setWindowTitle(QStringLiteral("Actividad por Dependencia"));
    resize(520, 480);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    dtpDesde = new QDateEdit(this);
    dtpDesde->setObjectName(QStringLiteral("dtpDesde"));
    dtpHasta = new QDateEdit(this);
    dtpHasta->setObjectName(QStringLiteral("dtpHasta"));
    for (QDateEdit *d : {dtpDesde, dtpHasta}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    datos->addRow(QStringLiteral("Desde fecha:"), dtpDesde);
    datos->addRow(QStringLiteral("Hasta fecha:"), dtpHasta);
    caja->addLayout(datos);
    lvDependencias = new QTreeWidget(this);
    lvDependencias->setObjectName(QStringLiteral("lvDependencias"));
    lvDependencias->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre")});
    lvDependencias->setRootIsDecorated(false);
    lvDependencias->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvDependencias->header()->resizeSection(0, 90);
    caja->addWidget(lvDependencias, 1);
    auto *reportes = new QGroupBox(QStringLiteral("Reportes"), this);
    auto *filaReportes = new QHBoxLayout(reportes);
    btnCargos = new QPushButton(QStringLiteral("Cargos por Item"), reportes);
    btnCargos->setObjectName(QStringLiteral("btnCargos"));
    btnCreditos = new QPushButton(QStringLiteral("Creditos por Item"), reportes);
    btnCreditos->setObjectName(QStringLiteral("btnCreditos"));
    filaReportes->addWidget(btnCargos);
    filaReportes->addWidget(btnCreditos);
    caja->addWidget(reportes);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(salir);
    caja->addLayout(botones);
    // Also run once at the end of construction, so both buttons start disabled while the list is
    // still empty.
    const auto habilitar = [this] {
        const bool hay = !lvDependencias->selectedItems().isEmpty();
        btnCargos->setEnabled(hay);
        btnCreditos->setEnabled(hay);
    };
    connect(lvDependencias, &QTreeWidget::itemSelectionChanged, this, habilitar);
    connect(btnCargos, &QPushButton::clicked, this,
            [this] { Generar(TListadoActividadPorDependencia::CargosPorItem); });
    connect(btnCreditos, &QPushButton::clicked, this,
            [this] { Generar(TListadoActividadPorDependencia::CreditosPorItem); });
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    habilitar();
}

TfrmActividadPorDependencia::~TfrmActividadPorDependencia()
{
    // A std::thread destroyed while still joinable calls std::terminate, so any remaining worker
    // is joined first.
    if (m_hilo.joinable())
        m_hilo.join();
    DesconectarDeHijos(this);
}

CMutual &TfrmActividadPorDependencia::Mutual() const
{
    // The result depends on m_mutual, which stays null unless AsignarMutual was called.
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmActividadPorDependencia::Preparar(const QStringList &)
{
    TCursorEspera espera;
    dtpDesde->setDate(Mutual().FechaSistema());
    dtpHasta->setDate(Mutual().FechaSistema());
    CargarListaDependencias(lvDependencias, Mutual(), this);
    return true;
}

void TfrmActividadPorDependencia::Generar(int tipo)
{
    // Nothing happens when no employer is chosen or when the file choice returns an empty path.
    const QStringList ids = DependenciasElegidas(lvDependencias);
    if (ids.isEmpty())
        return;
    const QString archivo = ElegirArchivoXlsx(windowTitle());
    if (archivo.isEmpty())
        return;
    // Assigning to a std::thread that is still joinable calls std::terminate, so any earlier
    // worker must be joined before m_hilo is reused.
    if (m_hilo.joinable())
        m_hilo.join();
    TfrmMensajeSimple mensaje(this);
    mensaje.setObjectName(QStringLiteral("Mensaje"));
    mensaje.setWindowTitle(QStringLiteral("Generando Lisatdo de Actividad por Dependencia"));
    mensaje.AsignarMensaje(QStringLiteral("Esta operación puede tardar varios minutos."));
    // The worker takes the employers and the dates now, on this thread.
    auto listado = std::make_shared<TListadoActividadPorDependencia>(
        Mutual(), ids, dtpDesde->date(), dtpHasta->date());
    // The listing and the failure slot are shared pointers captured by value. The message is
    // captured by address, which is valid only because this function joins the worker before the
    // message goes out of scope.
    auto falla = std::make_shared<std::exception_ptr>();
    m_hilo = std::thread([listado, falla, archivo, tipo, destino = &mensaje] {
        try {
            listado->Generar(archivo, tipo);
        } catch (...) {
            *falla = std::current_exception();
        }
        // Whatever happened, the window closes.
        PostearFinTrabajo(destino);
    });
    // exec runs the event loop until the worker's posted end closes the message; the join then
    // waits for the thread itself to finish.
    mensaje.exec();
    m_hilo.join();
    // When no exception was captured, nothing is rethrown and the success message follows. Only
    // std::exception types are shown here; any other exception leaves Generar.
    try {
        if (*falla)
            std::rethrow_exception(*falla);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo generar el listado"), e);
        return;
    }
    MensajeAdvertencia(QStringLiteral("Listado generado"), windowTitle());
}
