/*
 * Builds the "Evolución de la Deuda" screen and runs its report for the active member. Preparar
 * refuses to open without an active member and sets the start date a year before the system date.
 * Generar checks the member again and builds a TReporteEvolucionDeuda from the member's account,
 * display name, start date and output choice. It then shows either a success or an error message
 * captioned with the window title. The mutual used is the one set through AsignarMutual or,
 * without one, the current one.
 */
#include "reports/fEvolucionDeuda.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "platform/UPlanilla.h"
#include "reports/UReporteEvolucionDeuda.h"
#include "ui/UCursorEspera.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Evolución de la Deuda");
} // namespace

TfrmEvolucionDeuda::TfrmEvolucionDeuda(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmEvolucionDeuda"));
    setWindowTitle(kTitulo);
    setMinimumWidth(360);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    dtpDesde = new QDateEdit(this);
    dtpDesde->setObjectName(QStringLiteral("dtpDesde"));
    dtpDesde->setCalendarPopup(true);
    dtpDesde->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datos->addRow(QStringLiteral("Desde:"), dtpDesde);
    caja->addLayout(datos);
    auto *salida = new QGroupBox(QStringLiteral("Salida"), this);
    salida->setObjectName(QStringLiteral("rgSalida"));
    auto *opciones = new QHBoxLayout(salida);
    rbImpresora = new QRadioButton(QStringLiteral("Impresora"), salida);
    rbImpresora->setObjectName(QStringLiteral("rbImpresora"));
    rbArchivo = new QRadioButton(QStringLiteral("Archivo"), salida);
    rbArchivo->setObjectName(QStringLiteral("rbArchivo"));
    opciones->addWidget(rbImpresora);
    opciones->addWidget(rbArchivo);
    // The group makes the two options exclusive; its ids are not read, since Generar asks the
    // buttons directly.
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbImpresora, 0);
    grupo->addButton(rbArchivo, 1);
    caja->addWidget(salida);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGenerar = new QPushButton(QStringLiteral("Generar"), this);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));
    btnGenerar->setDefault(true);
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGenerar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmEvolucionDeuda::Generar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmEvolucionDeuda::~TfrmEvolucionDeuda()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmEvolucionDeuda::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmEvolucionDeuda::Preparar(const QStringList &)
{
    // Throwing here leaves Preparar before the date is set and before true is returned.
    if (!SocioActivoDe(Mutual()).Socio())
        throw EFormcalcular(QStringLiteral("Debe seleccionar un socio"));
    // A year back; from 29 February, the 28th of the year before.
    dtpDesde->setDate(Mutual().FechaSistema().addYears(-1));
    return true;
}

void TfrmEvolucionDeuda::Generar()
{
    try {
        // The member is read again on each click, so a member cleared after Preparar is still
        // caught here.
        const auto socio = SocioActivoDe(Mutual()).Socio();
        if (!socio)
            throw EFormcalcular(QStringLiteral("Debe seleccionar un socio"));
        // The description wins when present; otherwise the name is "apellido, nombre", e.g.
        // "Pérez" and "Ana" give "Pérez, Ana".
        const QString nombre = socio->descripcion.isEmpty()
                                   ? socio->apellido + QStringLiteral(", ") + socio->nombre
                                   : socio->descripcion;
        // Only a checked printer option selects Impresora; with neither option checked the report
        // goes to a file.
        const int salida = rbImpresora->isChecked() ? TReporteEvolucionDeuda::Impresora
                                                    : TReporteEvolucionDeuda::Archivo;
        TReporteEvolucionDeuda reporte(Mutual(), socio->idAnalitica, nombre, dtpDesde->date(),
                                       salida);
        // The file is chosen before the hourglass shows.
        const QString ruta =
            salida == TReporteEvolucionDeuda::Archivo ? ElegirArchivoXlsx(kTitulo) : QString();
        // The report gets its file through this callback and receives the path picked above; for
        // the printer that is an empty string.
        reporte.OnBuscarArchivo = [ruta] { return ruta; };
        {
            // The wait cursor lives only for this block, so it is gone before the success message
            // appears.
            TCursorEspera espera;
            reporte.Generar(this);
        }
        MensajeAdvertencia(QStringLiteral("Listado generado"), windowTitle());
    } catch (const std::exception &e) {
        // Any failure ends here with its reason appended, whether from the missing member or from
        // the report, and then no success message is shown.
        MensajeError(QStringLiteral("No se generó el reporte. ") + MensajeDe(e), windowTitle());
    }
}
