/*
 * Registers each administration form with TRegistroForms under its class name, paired with a
 * factory that creates the form with the window passed in as parent.
 */
#include "admin/URegistroAdmin.h"

#include "admin/fABMPerfilesAccesos.h"
#include "admin/fABMUsuarios.h"
#include "admin/fConfiguracion.h"
#include "admin/fDepuracion.h"
#include "admin/fDepuracionConSaldo.h"
#include "admin/fParametros.h"
#include "admin/fRestauracion.h"
#include "admin/fUsuariosPerfiles.h"
#include "ui/URegistroForms.h"

namespace {

// The given name is the key; F itself is built only when the stored factory is called.
template <class F> void Registrar(const char *clase)
{
    TRegistroForms::Registrar(QLatin1String(clase),
                              [](QWidget *ventana) -> TNewForm * { return new F(ventana); });
}

} // namespace

// Each name matches the class its factory builds.
void RegistrarAdmin()
{
    Registrar<TfrmParametros>("TfrmParametros");
    Registrar<TfrmConfiguracion>("TfrmConfiguracion");
    Registrar<TfrmABMUsuarios>("TfrmABMUsuarios");
    Registrar<TfrmUsuariosPerfiles>("TfrmUsuariosPerfiles");
    Registrar<TfrmABMPerfilesAccesos>("TfrmABMPerfilesAccesos");
    Registrar<TfrmDepuracion>("TfrmDepuracion");
    Registrar<TfrmDepuracionConSaldo>("TfrmDepuracionConSaldo");
    Registrar<TfrmRestauracion>("TfrmRestauracion");
}
