/*
 * Builds the "Exportación de Archivos" screen and writes a month's text file for the chosen
 * employer. showEvent fills the month field with the system date's month each time the screen is
 * shown. Exportar then checks the employer choice and the month, asks for a destination path and
 * hands all three to TExportacionArchivos. Each failure shows its own message and leaves the
 * screen open; only a file that has records closes it.
 */
#include "reports/fExportacionArchivos.h"

#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "reports/UInformesDependencias.h"
#include "ui/UCursorEspera.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmExportacionArchivos::TfrmExportacionArchivos(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmExportacionArchivos"));
    setWindowTitle(QStringLiteral("Exportación de Archivos"));
    setMinimumWidth(360);
    auto *caja = new QVBoxLayout(this);
    auto *dependencia = new QGroupBox(QStringLiteral("Dependencia"), this);
    dependencia->setObjectName(QStringLiteral("rgDependencia"));
    auto *opciones = new QVBoxLayout(dependencia);
    rbGarrahan = new QRadioButton(QStringLiteral("Garrahan"), dependencia);
    rbGarrahan->setObjectName(QStringLiteral("rbGarrahan"));
    rbLegislatura = new QRadioButton(QStringLiteral("Legislatura"), dependencia);
    rbLegislatura->setObjectName(QStringLiteral("rbLegislatura"));
    opciones->addWidget(rbGarrahan);
    opciones->addWidget(rbLegislatura);
    auto *grupo = new QButtonGroup(this);
    // The ids are the TExportacionArchivos destination values, the same ones Exportar passes on.
    grupo->addButton(rbGarrahan, TExportacionArchivos::Garrahan);
    grupo->addButton(rbLegislatura, TExportacionArchivos::Legislatura);
    caja->addWidget(dependencia);
    auto *fecha = new QGroupBox(QStringLiteral("Fecha"), this);
    auto *filaFecha = new QFormLayout(fecha);
    txtFechaLimite = new QLineEdit(fecha);
    txtFechaLimite->setObjectName(QStringLiteral("txtFechaLimite"));
    // The mask takes a month and a year, the same shape as the "MM/yyyy" text that showEvent
    // writes, e.g. "03/2024".
    txtFechaLimite->setInputMask(MascaraEntrada(QStringLiteral("!99/0000;1;-")));
    filaFecha->addRow(QStringLiteral("Fecha Limite"), txtFechaLimite);
    caja->addWidget(fecha);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnExportar = new QPushButton(QStringLiteral("Exportar"), this);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnExportar->setDefault(true);
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnExportar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmExportacionArchivos::Exportar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmExportacionArchivos::~TfrmExportacionArchivos()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmExportacionArchivos::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmExportacionArchivos::Preparar(const QStringList &)
{
    return true;
}

void TfrmExportacionArchivos::showEvent(QShowEvent *e)
{
    // The field is overwritten on every show, so a month typed before the screen was hidden does
    // not survive reopening it.
    txtFechaLimite->setText(Mutual().FechaSistema().toString(QStringLiteral("MM/yyyy")));
    TNewForm::showEvent(e);
}

void TfrmExportacionArchivos::Exportar()
{
    // -1 marks that neither option is checked.
    const int destino = rbGarrahan->isChecked()      ? TExportacionArchivos::Garrahan
                        : rbLegislatura->isChecked() ? TExportacionArchivos::Legislatura
                                                     : -1;
    if (destino < 0) {
        MensajeError(QStringLiteral("Debe seleccionar una dependencia"), windowTitle());
        return;
    }
    QDate mes;
    try {
        // The text is parsed before any dialog opens, so a bad month sends the user back to the
        // field before a file is chosen.
        mes = TExportacionArchivos::MesDeTexto(txtFechaLimite->text());
    } catch (const std::exception &e) {
        MensajeError(MensajeDe(e), windowTitle());
        txtFechaLimite->setFocus();
        return;
    }
    QString ruta =
        Dialogos::GuardarArchivo(windowTitle(), QString(), QStringLiteral("Texto (*.txt)"));
    // An empty path means the save dialog was cancelled; nothing is written and no message
    // appears.
    if (ruta.isEmpty())
        return;
    // Only a missing suffix gets ".txt": "pagos" becomes "pagos.txt", while "pagos.dat" is kept as
    // typed.
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".txt");
    bool escrito = false;
    try {
        TCursorEspera espera;
        // The wait cursor covers the export and is restored when the try block ends, also when the
        // export throws.
        escrito = TExportacionArchivos(Mutual()).Exportar(destino, mes, ruta);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo exportar el archivo"), e);
        return;
    }
    // A false result from Exportar means the month had no records; the screen stays open so
    // another month or employer can be picked.
    if (!escrito) {
        Dialogos::Mensaje(QStringLiteral("No hay registros para el periodo seleccionado"),
                          windowTitle(), Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
        return;
    }
    Dialogos::Mensaje(QStringLiteral("El proceso finalizó exitasamente"), windowTitle(),
                      Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    // The screen closes only after a file with records has been written.
    close();
}
