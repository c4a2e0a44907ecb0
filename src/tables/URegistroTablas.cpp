/*
 * Registers each reference-table form class under its own class name with the form registry,
 * pairing the name with a factory that builds the form inside the window it is given.
 */
#include "tables/URegistroTablas.h"

#include "tables/fABMTablas.h"
#include "tables/fAsignaciones.h"
#include "ui/URegistroForms.h"

namespace {

// F must be constructible from a QWidget * and convertible to TNewForm *. The lambda captures
// nothing, so each call creates a new F parented to the window it receives.
template <class F> void Registrar(const char *clase)
{
    TRegistroForms::Registrar(QLatin1String(clase),
                              [](QWidget *ventana) -> TNewForm * { return new F(ventana); });
}

} // namespace

void RegistrarTablas()
{
    Registrar<TfrmABMPaisesProvinciasLocalidades>("TfrmABMPaisesProvinciasLocalidades");
    Registrar<TfrmABMTiposDocumento>("TfrmABMTiposDocumento");
    Registrar<TfrmABMConceptosDescuento>("TfrmABMConceptosDescuento");
    Registrar<TfrmABMMotivosAlta>("TfrmABMMotivosAlta");
    Registrar<TfrmABMTiposSocio>("TfrmABMTiposSocio");
    Registrar<TfrmABMEstadosSocios>("TfrmABMEstadosSocios");
    Registrar<TfrmABMFormularios>("TfrmABMFormularios");
    Registrar<TfrmABMTiposEmpleado>("TfrmABMTiposEmpleado");
    Registrar<TfrmABMBancos>("TfrmABMBancos");
    Registrar<TfrmABMDependencias>("TfrmABMDependencias");
    Registrar<TfrmABMDependenciasPorLugarInstalacion>("TfrmABMDependenciasPorLugarInstalacion");
    Registrar<TfrmABMFormasCobroPago>("TfrmABMFormasCobroPago");
    Registrar<TfrmFormasCobroPagoPorOpcion>("TfrmFormasCobroPagoPorOpcion");
    Registrar<TfrmABMProveedores>("TfrmABMProveedores");
}
