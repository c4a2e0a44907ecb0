/*
 * Registers the four balance-enquiry controllers by name in TControllerFactory and the balance and
 * debt report forms in TRegistroForms. It also binds options 12, 25, 37 and 29 to argument lists
 * that each hold one controller's name.
 */
#include "reports/URegistroSaldos.h"

#include "reports/fActividadPorDependencia.h"
#include "reports/fEvolucionDeuda.h"
#include "reports/fExportacionArchivos.h"
#include "reports/fListadoDeudas.h"
#include "reports/fListadoPrestacionesDescontadas.h"
#include "reports/fSaldoAna.h"
#include "reports/fSaldoPorDependencia.h"
#include "ui/URegistroForms.h"

namespace {

// The class name is the key; the factory creates a T parented to the given window.
template <class T> void RegistrarForm(const QString &clase)
{
    TRegistroForms::Registrar(clase, [](QWidget *ventana) -> TNewForm * { return new T(ventana); });
}

// The factory builds a new T with its default constructor each time it is asked.
template <class T> void RegistrarControlador(const QString &nombre)
{
    TControllerFactory::Registrar(nombre, [] { return new T; });
}

// Ignores the category and yields a one-element list with the name. The name is captured by value,
// so the lambda outlives the argument.
TRegistroForms::Argumentos Controlador(const QString &nombre)
{
    return [nombre](TCategory &) { return QStringList{nombre}; };
}

} // namespace

void RegistrarSaldos()
{
    RegistrarControlador<TConsultarSaldosSocio>(QStringLiteral("TConsultarSaldosSocio"));
    RegistrarControlador<TConsultarSaldosCobranza>(QStringLiteral("TConsultarSaldosCobranza"));
    RegistrarControlador<TConsultarSaldosTesoreria>(QStringLiteral("TConsultarSaldosTesoreria"));
    RegistrarControlador<TConsultarSaldosProveedores>(
        QStringLiteral("TConsultarSaldosProveedores"));
    TRegistroForms::Registrar(QStringLiteral("TfrmSaldoAna"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmSaldoAna(ventana);
    });
    // Each option's argument must match a name given to RegistrarControlador above.
    TRegistroForms::RegistrarArgumentos(12, Controlador(QStringLiteral("TConsultarSaldosSocio")));
    TRegistroForms::RegistrarArgumentos(25,
                                        Controlador(QStringLiteral("TConsultarSaldosCobranza")));
    TRegistroForms::RegistrarArgumentos(37,
                                        Controlador(QStringLiteral("TConsultarSaldosTesoreria")));
    TRegistroForms::RegistrarArgumentos(29,
                                        Controlador(QStringLiteral("TConsultarSaldosProveedores")));
    // The debt listings and the employers' reports take the category's default arguments.
    RegistrarForm<TfrmListadoDeudas>(QStringLiteral("TfrmListadoDeudas"));
    RegistrarForm<TfrmEvolucionDeuda>(QStringLiteral("TfrmEvolucionDeuda"));
    RegistrarForm<TfrmSaldoPorDependencia>(QStringLiteral("TfrmSaldoPorDependencia"));
    RegistrarForm<TfrmActividadPorDependencia>(QStringLiteral("TfrmActividadPorDependencia"));
    RegistrarForm<TfrmListadoPrestacionesDescontadas>(
        QStringLiteral("TfrmListadoPrestacionesDescontadas"));
    RegistrarForm<TfrmExportacionArchivos>(QStringLiteral("TfrmExportacionArchivos"));
}
