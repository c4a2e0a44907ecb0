/*
 * Fills the about dialog each time it is shown, with the version line, the session's database, the
 * workstation name, the platform, the processor and the resident memory. The version comes from
 * macros set at build time, falling back to the application's version. The processor and memory
 * are read from /proc files scanned line by line for a key, with the CPU architecture or an empty
 * text when the key is absent. Nothing is cached, so the memory figure is the one at the moment of
 * each show.
 */
#include "shell/fAcercaDe.h"

#include "ui_fAcercaDe.h"

#include "core/uFunciones.h"
#include "shell/USession.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#ifndef ORBELIA_VERSION
// The version shown when the build defines none.
#define ORBELIA_VERSION "0.0"
#endif
#ifndef ORBELIA_REVISION
// An empty revision makes ComentarioVersion fall back to the application's own version.
#define ORBELIA_REVISION ""
#endif

namespace {

// The value after "clave:" in a file of /proc. Those files report a size of 0, so they are read
// whole instead of up to their size.
QString ValorDeProc(const QString &archivo, QLatin1String clave)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Each line is tried in turn, and the first one starting with the key wins.
    const QList<QByteArray> lineas = f.readAll().split('\n');
    for (const QByteArray &linea : lineas)
        if (linea.startsWith(clave.data()))
            return QString::fromUtf8(linea).section(QLatin1Char(':'), 1).simplified();
    return QString();
}

QString Procesador()
{
    const QString modelo =
        ValorDeProc(QStringLiteral("/proc/cpuinfo"), QLatin1String("model name"));
    // Where /proc/cpuinfo cannot be read or has no model name, the architecture name such as
    // "x86_64" is shown instead.
    return modelo.isEmpty() ? QSysInfo::currentCpuArchitecture() : modelo;
}

QString UsoMemoria()
{
    return ValorDeProc(QStringLiteral("/proc/self/status"), QLatin1String("VmRSS:"));
}

} // namespace

TfrmAcercaDe::TfrmAcercaDe(TSession *sesion, QWidget *padre) : QDialog(padre), m_sesion(sesion)
{
    ui = std::make_unique<Ui::TfrmAcercaDe>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmAcercaDe::Version()
{
    return QStringLiteral(ORBELIA_VERSION);
}

QString TfrmAcercaDe::ComentarioVersion()
{
    // The revision the program was built from; else a version the application was given apart.
    if (const QString revision = QStringLiteral(ORBELIA_REVISION); !revision.isEmpty())
        return revision;
    const QString aplicacion = QCoreApplication::applicationVersion();
    // The application's version is dropped when it only repeats Version(), so the label reads
    // "Versión: 0.0" rather than "Versión: 0.0 [0.0]".
    return aplicacion == Version() ? QString() : aplicacion;
}

QString TfrmAcercaDe::TextoVersion(const QString &version, const QString &comentario)
{
    if (comentario.isEmpty())
        return QStringLiteral("Versión: %1").arg(version);
    return QStringLiteral("Versión: %1 [%2]").arg(version, comentario);
}

void TfrmAcercaDe::showEvent(QShowEvent *e)
{
    ui->lblVersion->setText(TextoVersion(Version(), ComentarioVersion()));
    // Without a session the database label is left blank.
    ui->lblBaseDeDatos->setText(m_sesion ? QStringLiteral("BD: %1").arg(m_sesion->BaseDeDatos())
                                         : QString());
    ui->lblNombreEquipo->setText(QStringLiteral("Nombre del equipo: %1").arg(NombreEquipo()));
    ui->lblPlataforma->setText(QStringLiteral("Plataforma: %1 [%2]")
                                   .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion()));
    ui->lblProcesador->setText(QStringLiteral("Procesador: %1").arg(Procesador()));
    ui->lblUtilizacionMemoria->setText(QStringLiteral("Uso de memoria: %1").arg(UsoMemoria()));
    QDialog::showEvent(e);
}

TfrmAcercaDe::~TfrmAcercaDe() = default;
