/*
 * Builds the form of the parameterised member report. The constructor makes one check box per
 * report column, with the debt columns on their own disabled row, and indexes every box by its
 * column in m_columnas. Preparar resets the boxes and reads the employer list again. Opciones
 * turns the widgets into options, which GenerarClick checks before asking for a file and handing
 * them to GenerarConProgreso. That method writes the workbook on a worker thread while a modal
 * progress window waits, and it rethrows a failure from the worker on the calling thread, where
 * GenerarClick shows it.
 */
#include "members/fReporteParametrizadoSocios.h"

#include "ui_fReporteParametrizadoSocios.h"

#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "platform/UPlanilla.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UMensajesVentana.h"
#include "ui/fDialogoProgreso.h"

#include <QCheckBox>
#include <QProgressBar>
#include <atomic>
#include <exception>
#include <thread>

namespace {
// The boxes fill each column from top to bottom: the tenth data box (datos = 9) goes to row 9 % 9
// = 0 and column 9 / 9 = 1.
constexpr int kFilasDatos = 9; // check boxes per column of "Datos a Listar"
}

TfrmReporteParametrizadoSocios::TfrmReporteParametrizadoSocios(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmReporteParametrizadoSocios>();
    ui->setupUi(this);
    int datos = 0;
    int deudas = 0;
    for (const auto &d : ColumnasReporte()) {
        auto *ch = new QCheckBox(d.caption, this);
        ch->setObjectName(QStringLiteral("chDato") + d.nombre);
        // Debt boxes go on one row in their order and start disabled; DeudaClick enables them only
        // while "Deuda" is checked.
        if (d.deuda) {
            ch->setEnabled(false);
            ui->grillaDeuda->addWidget(ch, 0, deudas++);
        } else {
            ui->grillaDatos->addWidget(ch, datos % kFilasDatos, datos / kFilasDatos);
            ++datos;
        }
        // The box is stored at its column's index, so Preparar, DeudaClick and Opciones reach it
        // without a search; this relies on each column having its own index below
        // kColumnasReporte.
        m_columnas[size_t(d.columna)] = ch;
    }
    ui->cbMes->addItems(MesesReporte());
    connect(ui->chDependencia, &QCheckBox::toggled, this,
            &TfrmReporteParametrizadoSocios::DependenciaClick);
    connect(ui->chDeuda, &QCheckBox::toggled, this, &TfrmReporteParametrizadoSocios::DeudaClick);
    connect(ui->btnGenerar, &QPushButton::clicked, this,
            &TfrmReporteParametrizadoSocios::GenerarClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReporteParametrizadoSocios::~TfrmReporteParametrizadoSocios() = default;

CMutual &TfrmReporteParametrizadoSocios::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmReporteParametrizadoSocios::Preparar(const QStringList &)
{
    // Data columns start checked and debt columns unchecked; DeudaClick checks the debt columns
    // when debt is turned on.
    for (const auto &d : ColumnasReporte())
        m_columnas[size_t(d.columna)]->setChecked(!d.deuda);
    ui->chSociosActivos->setChecked(true);
    ui->chDependencia->setChecked(false);
    // setChecked(false) emits toggled only when the state changes, so the handlers are called
    // directly to leave the dependent controls disabled even if the box was already unchecked.
    DependenciaClick(false);
    ui->chDeuda->setChecked(false);
    DeudaClick(false);
    ui->cbDependencia->clear();
    // A failure to list the employers is shown, but Preparar still returns true and the form opens
    // with an empty list.
    try {
        TCursorEspera espera;
        TServicioSocios servicio(Mutual());
        const PRecSet dependencias = servicio.ListarDependencias();
        for (const cRecSet *f = dependencias.get(); f; f = f->Siguiente())
            ui->cbDependencia->addItem(f->Valor(QStringLiteral("descripcion")));
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
    }
    // No employer is chosen until the user picks one.
    ui->cbDependencia->setCurrentIndex(-1);
    return true;
}

void TfrmReporteParametrizadoSocios::DependenciaClick(bool marcado)
{
    ui->cbDependencia->setEnabled(marcado);
}

void TfrmReporteParametrizadoSocios::DeudaClick(bool marcado)
{
    // The month, the year, "solo con deuda" and every debt column follow the "Deuda" box together.
    QList<QWidget *> controles = {ui->chSoloConDeuda, ui->cbMes, ui->sbAnio};
    for (const auto &d : ColumnasReporte())
        if (d.deuda)
            controles << m_columnas[size_t(d.columna)];
    for (QWidget *c : controles)
        c->setEnabled(marcado);
    // Turning debt off only disables the controls and keeps their values; turning it on checks
    // every one of these boxes and sets the current month and year.
    if (!marcado)
        return;
    for (QWidget *c : controles)
        if (auto *ch = qobject_cast<QCheckBox *>(c))
            ch->setChecked(true);
    const QDate hoy = QDate::currentDate();
    // The month's index is the month minus one (March, month 3, is index 2); Opciones adds the one
    // back.
    ui->cbMes->setCurrentIndex(hoy.month() - 1);
    ui->sbAnio->setValue(hoy.year());
}

TOpcionesReporteSocios TfrmReporteParametrizadoSocios::Opciones() const
{
    TOpcionesReporteSocios o;
    for (const auto &d : ColumnasReporte())
        o.Marcar(d.columna, m_columnas[size_t(d.columna)]->isChecked());
    o.soloActivos = ui->chSociosActivos->isChecked();
    o.filtrarDependencia = ui->chDependencia->isChecked();
    // The employer's text is sent only while its filter is on; otherwise it is empty, whatever the
    // list shows.
    o.dependencia = o.filtrarDependencia ? ui->cbDependencia->currentText() : QString();
    o.conDeuda = ui->chDeuda->isChecked();
    o.soloConDeuda = ui->chSoloConDeuda->isChecked();
    o.mes = ui->cbMes->currentIndex() + 1;
    o.anio = ui->sbAnio->value();
    return o;
}

void TfrmReporteParametrizadoSocios::GenerarClick()
{
    const TOpcionesReporteSocios opciones = Opciones();
    // Verificar gives an empty text for acceptable options; any other text is shown as a warning
    // and nothing is written.
    if (const QString problema = opciones.Verificar(); !problema.isEmpty()) {
        MensajeAdvertencia(problema, windowTitle());
        return;
    }
    const QString ruta = ElegirArchivoXlsx(windowTitle());
    // An empty path means the user closed the file dialog without choosing.
    if (ruta.isEmpty())
        return;
    try {
        // False means the user cancelled in the progress window: no success message, and the form
        // stays open.
        if (!GenerarConProgreso(opciones, ruta))
            return;
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo generar el reporte"), e);
        return;
    }
    Dialogos::Mensaje(QStringLiteral("El proceso finalizó exitasamente"), windowTitle(),
                      Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    accept();
}

bool TfrmReporteParametrizadoSocios::GenerarConProgreso(const TOpcionesReporteSocios &opciones,
                                                        const QString &ruta)
{
    TReporteParametrizadoSocios reporte(Mutual());
    TfrmDialogoProgreso progreso(this);
    progreso.setWindowTitle(windowTitle());
    progreso.AsignarLeyenda(QStringLiteral("Generando el reporte de socios..."));
    // Atomic because the progress window's cancel callback writes it on the GUI thread while the
    // worker's callback reads it.
    std::atomic<bool> cancelado{false};
    progreso.AsignarAlCancelar([&] { cancelado = true; });
    QProgressBar *barra = progreso.Barra();

    // terminado and falla are written only by the worker and read only after join, which orders
    // the two accesses.
    bool terminado = false;
    std::exception_ptr falla;
    // The worker runs the report on the service object's connection while this window only
    // waits; it touches the bar through queued calls and ends with message 1031.
    std::thread trabajador([&] {
        int porcentaje = -1;
        try {
            terminado = reporte.GenerarLibro(opciones, ruta, [&](int hechos, int total) {
                // The share of members done: 37 of 250 gives 3700 / 250 = 14; qint64 keeps hechos
                // * 100 within range, and a total of 0 reports 100.
                const int p = total > 0 ? int(qint64(hechos) * 100 / total) : 100;
                // Only a change of percentage posts an update, so the GUI thread gets at most
                // about a hundred calls whatever the number of members.
                if (p != porcentaje) {
                    porcentaje = p;
                    // A queued call runs setValue on the GUI thread, inside progress.exec()'s
                    // loop; the lambda copies the pointer and the value, so it does not read the
                    // worker's variables.
                    QMetaObject::invokeMethod(
                        barra, [barra, p] { barra->setValue(p); }, Qt::QueuedConnection);
                }
                // Returning false asks GenerarLibro to stop.
                return !cancelado.load();
            });
        } catch (...) {
            // The exception is kept instead of leaving the thread, since an exception escaping a
            // std::thread's function calls std::terminate.
            falla = std::current_exception();
        }
        // Reached after both success and a caught failure, so the progress window is told the work
        // ended either way.
        PostearFinTrabajo(&progreso);
    });
    // The modal loop blocks here while the worker runs and handles the queued bar updates.
    progreso.exec();
    // Closed by the user, the window asked the worker to stop: it does between two members.
    trabajador.join();
    // The join must come first: the worker captures these locals by reference, and destroying a
    // joinable std::thread would terminate the program.
    if (falla)
        std::rethrow_exception(falla);
    return terminado;
}
