#include "treasury/URegistroTesoreria.h"

#include "treasury/UAsignarFormasCobroPago.h"
#include "treasury/fABMChequeras.h"
#include "treasury/fAnulacionCheques.h"
#include "treasury/fClasificacionPagos.h"
#include "treasury/fEmisionCheques.h"
#include "treasury/fListadoChequesEmitidos.h"
#include "treasury/fOrdPagoGastos.h"
#include "ui/UController.h"
#include "ui/URegistroForms.h"

namespace {

// A variant of the assignment as a controller of the factory: the screen that creates it by
// name reaches the assignment with dynamic_cast<TAsignarFormasCobroPago *>.
template <class T> class TControladorFormas : public TController, public T
{
public:
    TControladorFormas() : T(*MutualActual()) {}
};

template <class T> void Registrar(const QString &nombre)
{
    // Without the run's service object (before the main window creates it) there is nothing
    // the controller could work on.
    TControllerFactory::Registrar(nombre, [nombre]() -> TController * {
        if (!MutualActual())
            throw EControllerFactoryError(
                QStringLiteral("No existe el controlador %1").arg(nombre));
        return new TControladorFormas<T>();
    });
}

template <class F> void RegistrarForm(const char *clase)
{
    TRegistroForms::Registrar(QLatin1String(clase),
                              [](QWidget *ventana) -> TNewForm * { return new F(ventana); });
}

} // namespace

void RegistrarTesoreria()
{
    Registrar<TAsignarFormasCobroPagoOrdenes>(QStringLiteral("TAsignarFormasCobroPagoOrdenes"));
    Registrar<TAsignarFormasCobroPagoGastos>(QStringLiteral("TAsignarFormasCobroPagoGastos"));
    Registrar<TAsignarFormasAnulacionCheques>(QStringLiteral("TAsignarFormasAnulacionCheques"));
    Registrar<TAsignarFormasCobroPagoPrestamo>(QStringLiteral("TAsignarFormasCobroPagoPrestamo"));
    // The cheque screens; the checkbooks are an option of the tables category, the others of the
    // treasury's, as the forms catalogue says.
    RegistrarForm<TfrmEmisionCheques>("TfrmEmisionCheques");
    RegistrarForm<TfrmListadoChequesEmitidos>("TfrmListadoChequesEmitidos");
    RegistrarForm<TfrmAnulacionCheques>("TfrmAnulacionCheques");
    RegistrarForm<TfrmABMChequeras>("TfrmABMChequeras");
    RegistrarForm<TfrmOrdPagoGastos>("TfrmOrdPagoGastos");
    RegistrarForm<TfrmClasificacionPagos>("TfrmClasificacionPagos");
}
