/*
 * Registers the members area's forms with the form registry: the member search, whose chosen row
 * becomes the active member, and the member form. It also registers three option numbers, each of
 * which passes that form a different permission set.
 */
#include "members/URegistroSocios.h"

#include "members/USocioActivo.h"
#include "members/fABMSocios.h"
#include "members/fsearch.h"
#include "shell/UCategorias.h"
#include "shell/fMain.h"
#include "ui/UController.h"

namespace {

// False when there is no current mutual, so the member form then opens in its normal mode.
bool SocioActivoDeBaja()
{
    CMutual *m = MutualActual();
    return m && SocioActivoDe(*m).DeBaja();
}

// The member form's arguments: the permission set and the consultation mode.
TRegistroForms::Argumentos ArgumentosABM(TPermisosABMSocios permisos)
{
    return [permisos](TCategory &) {
        // The inner function runs each time the arguments are asked for, not at registration, so
        // the mode follows whichever member is active at that moment.
        return QStringList{QString::number(permisos.Bits()),
                           SocioActivoDeBaja() ? QStringLiteral("1") : QStringLiteral("0")};
    };
}

} // namespace

void RegistrarSocios()
{
    TRegistroForms::Registrar(QStringLiteral("Tfrmsearch"), [](QWidget *ventana) -> TNewForm * {
        auto *form = new Tfrmsearch(ventana);
        form->PermitirBajas = true;
        // The main window follows the active member through its change notice.
        form->AlSeleccionar = [](const cRecSet *fila) {
            CMutual *m = MutualActual();
            // Without a current mutual the selection is ignored.
            if (!m)
                return;
            TServicioSocios servicio(*m);
            SeleccionarSocioActivo(servicio, fila);
        };
        return form;
    });
    TRegistroForms::Registrar(QStringLiteral("TfrmABMSocios"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmABMSocios(ventana);
    });
    // Option 9 passes every permission, 60 only the pabmsSueldo bit and 61 an empty set.
    TRegistroForms::RegistrarArgumentos(9, ArgumentosABM(TPermisosABMSocios::Todos()));
    TRegistroForms::RegistrarArgumentos(60, ArgumentosABM(TPermisosABMSocios(1u << pabmsSueldo)));
    TRegistroForms::RegistrarArgumentos(61, ArgumentosABM(TPermisosABMSocios()));
}
