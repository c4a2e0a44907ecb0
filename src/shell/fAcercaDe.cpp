#include "shell/fAcercaDe.h"

#include "ui_fAcercaDe.h"

#include "core/uFunciones.h"
#include "shell/USession.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#ifndef ORBELIA_VERSION
#define ORBELIA_VERSION "0.0"
#endif

namespace {

QString Procesador()
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine());
            if (linea.startsWith(QLatin1String("model name")))
                return linea.section(QLatin1Char(':'), 1).trimmed();
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

QString UsoMemoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine());
            if (linea.startsWith(QLatin1String("VmRSS:")))
                return linea.section(QLatin1Char(':'), 1).simplified();
        }
    }
    return QString();
}

} // namespace

TfrmAcercaDe::TfrmAcercaDe(TSession *sesion, QWidget *padre) : QDialog(padre), m_sesion(sesion)
{
    ui = std::make_unique<Ui::TfrmAcercaDe>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmAcercaDe::TextoVersion(const QString &version, const QString &comentario)
{
    if (comentario.isEmpty())
        return QStringLiteral("Versión: %1").arg(version);
    return QStringLiteral("Versión: %1 [%2]").arg(version, comentario);
}

void TfrmAcercaDe::showEvent(QShowEvent *e)
{
    ui->lblVersion->setText(
        TextoVersion(QStringLiteral(ORBELIA_VERSION),
                     QCoreApplication::applicationVersion() == QLatin1String(ORBELIA_VERSION)
                         ? QString()
                         : QCoreApplication::applicationVersion()));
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
