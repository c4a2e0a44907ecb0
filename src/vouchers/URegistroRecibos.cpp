/*
 * Registers the factories of the settling, delivery and printing screens by class name, installs
 * the balance detail's hook that shows a voucher's stored information, and registers the argument
 * builders for the members' category and the settling options. Each builder reads the current
 * mutual and its active member when it runs, not when it is registered, so the arguments follow
 * whichever member is active when the option is opened.
 */
#include "vouchers/URegistroRecibos.h"

#include "members/USocioActivo.h"
#include "reports/fSaldoDetalle.h"
#include "ui/URegistroForms.h"
#include "vouchers/fEntregaComprobantes.h"
#include "vouchers/fImpresionComprobantes.h"
#include "vouchers/fInformacionComprobante.h"
#include "vouchers/fRecibos.h"

void RegistrarRecibos()
{
    TRegistroForms::Registrar(QStringLiteral("TfrmRecibos"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmRecibos(ventana);
    });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmEntregaComprobantes"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmEntregaComprobantes(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmImpresionComprobantes"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmImpresionComprobantes(ventana); });
    // The balance detail's hint offers everything stored about the row's voucher.
    TfrmSaldoDetalle::InformacionComprobante = [](QWidget *padre, const QString &id) {
        // The caller's own mutual is preferred when the caller is a balance detail; if asking it
        // throws EMutualError, the current mutual stays as the fallback.
        auto *detalle = qobject_cast<TfrmSaldoDetalle *>(padre);
        CMutual *m = MutualActual();
        try {
            if (detalle)
                m = &detalle->Mutual();
        } catch (const EMutualError &) {
        }
        // With no mutual at all nothing is shown.
        if (m)
            TMostrarInformacionComprobante(*m).Mostrar(id, padre);
    };
    // From the members' category: the members' analytic type and the active member.
    TRegistroForms::RegistrarArgumentos(16, [](TCategory &) {
        CMutual *m = MutualActual();
        // With no current mutual the list is empty; with no active member the code is empty.
        const auto socio = m ? SocioActivoDe(*m).Socio() : nullptr;
        return m ? QStringList{m->Definicion(QStringLiteral("TANA_SOCIO")),
                               socio ? socio->codigo : QString()}
                 : QStringList{};
    });
    // The member's options take the active member; the others choose the account on screen.
    for (int id : {0, 47, 65, 72, 73, 2, 1})
        TRegistroForms::RegistrarArgumentos(id, [id](TCategory &) {
            CMutual *m = MutualActual();
            const auto socio = m ? SocioActivoDe(*m).Socio() : nullptr;
            return ParametrosOpcionRecibos(id, socio ? socio->codigo : QString());
        });
}
