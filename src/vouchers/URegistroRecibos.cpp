#include "vouchers/URegistroRecibos.h"

#include "members/USocioActivo.h"
#include "ui/URegistroForms.h"
#include "vouchers/fEntregaComprobantes.h"
#include "vouchers/fRecibos.h"

void RegistrarRecibos()
{
    TRegistroForms::Registrar(QStringLiteral("TfrmRecibos"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmRecibos(ventana);
    });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmEntregaComprobantes"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmEntregaComprobantes(ventana); });
    // The member's options take the active member; the others choose the account on screen.
    for (int id : {0, 47, 65, 72, 73, 2, 1})
        TRegistroForms::RegistrarArgumentos(id, [id](TCategory &) {
            CMutual *m = MutualActual();
            const auto socio = m ? SocioActivoDe(*m).Socio() : nullptr;
            return ParametrosOpcionRecibos(id, socio ? socio->codigo : QString());
        });
}
