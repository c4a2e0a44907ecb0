#include "members/URegistroSocios.h"

#include "members/USocioActivo.h"
#include "members/fABMSocios.h"
#include "members/fsearch.h"
#include "shell/UCategorias.h"
#include "shell/UController.h"
#include "shell/fMain.h"

namespace {

bool SocioActivoDeBaja()
{
    CMutual *m = MutualActual();
    return m && m->SocioActivo() && m->SocioActivo()->DeBaja();
}

// The member form's arguments: the permission set and the consultation mode.
TRegistroForms::Argumentos ArgumentosABM(TPermisosABMSocios permisos)
{
    return [permisos](TCategory &) {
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
        form->AlSeleccionar = [ventana](const cRecSet *fila) {
            CMutual *m = MutualActual();
            if (!m)
                return;
            TServicioSocios servicio(*m);
            SeleccionarSocioActivo(servicio, fila, ventana);
            // A member who has left sees fewer options.
            if (auto *principal = qobject_cast<TfrmMain *>(ventana))
                if (TControladorMain *controlador = principal->Controlador())
                    if (TCategory *categoria = controlador->Categoria())
                        categoria->Refrescar();
        };
        return form;
    });
    TRegistroForms::Registrar(QStringLiteral("TfrmABMSocios"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmABMSocios(ventana);
    });
    TRegistroForms::RegistrarArgumentos(9, ArgumentosABM(TPermisosABMSocios::Todos()));
    TRegistroForms::RegistrarArgumentos(60, ArgumentosABM(TPermisosABMSocios(1u << pabmsSueldo)));
    TRegistroForms::RegistrarArgumentos(61, ArgumentosABM(TPermisosABMSocios()));
    TCategoriaSocio::SocioActivoDeBaja() = SocioActivoDeBaja;
}
