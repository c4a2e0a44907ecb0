/*
 * Builds a member's loan-renewal offer. Calcular fixes the first instalment period, then
 * ListarCuotas collects the unpaid money-order instalments with the amount that cancels each
 * early, and ListarPlanes prices every type "D" plan with that total deducted. ListarPlanes reads
 * m_cuotas, so the instalments must be listed first. CambiarAprobado swaps in a new approved
 * amount and redoes only the plans. Failures are shown as messages and leave the affected list
 * empty.
 */
#include "loans/URenovacionPrestamo.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "loans/UPrestamoSistFrances.h"
#include "loans/UServicioPrestamos.h"
#include "members/UEdicionSocio.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Text that does not parse gives a zero amount, so a blank or missing column counts as 0.
Currency Importe(const QString &texto)
{
    return Currency::DesdeTexto(texto).value_or(Currency());
}

} // namespace

// With no member, m_aprobado keeps its default and Calcular and CambiarAprobado return early; the
// listing methods assume a member is present.
TRenovacionPrestamo::TRenovacionPrestamo(CMutual &mutual, std::shared_ptr<cSocio> socio)
    : m(mutual), m_socio(std::move(socio))
{
    if (m_socio)
        m_aprobado = m_socio->aprobado;
}

void TRenovacionPrestamo::Calcular(int modo)
{
    // Any value other than ModoSiguiente is treated as ModoActual.
    m_modo = modo == ModoSiguiente ? ModoSiguiente : ModoActual;
    // Both lists are cleared before the member and period checks, so an early return leaves them
    // empty rather than stale.
    m_cuotas.clear();
    m_planes.clear();
    if (!m_socio)
        return;
    try {
        m_primerPeriodo = PrimerPeriodoCuota(m, m_socio->codigo,
                                             m_modo == ModoSiguiente ? PrimerPeriodoProximo
                                                                     : PrimerPeriodoActual);
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo calcular la fecha de la primera cuota"),
                                 e.Mensaje()),
                     Titulo);
        return;
    }
    // This order matters: ListarPlanes reads m_cuotas both for the excluded vouchers and for
    // TotalAPagar.
    ListarCuotas();
    ListarPlanes();
}

bool TRenovacionPrestamo::CambiarAprobado(const QString &texto)
{
    if (!m_socio)
        return false;
    // Digits with an optional "." or "," and at most two decimals: "1500", "1500,5" and "1500."
    // pass, while "-1" and "1.234" are refused.
    static const QRegularExpression formato(QStringLiteral("^\\d+([.,]\\d{0,2})?$"));
    const QString t = texto.trimmed();
    if (!formato.match(t).hasMatch()) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo);
        return false;
    }
    const Currency v = Importe(t);
    // The limit comes from the member's stored approved amount, not from m_aprobado, so successive
    // raises cannot build on each other.
    if (v > LimiteAumentoAprobado(m_socio->aprobado, m.Sesion())) {
        MensajeError(MensajeAumentoNoAutorizado(m.Sesion()), Titulo);
        return false;
    }
    // Only a different amount redoes the plans; the instalment list stays as it is.
    if (v != m_aprobado) {
        m_aprobado = v;
        ListarPlanes();
    }
    return true;
}

void TRenovacionPrestamo::ListarCuotas()
{
    try {
        TFiltroSaldos f;
        f.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
        f.idAnalitica = m_socio->codigo;
        f.cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
        f.tipoComprob = m.Definicion(QStringLiteral("TCOM_ODINERO"));
        auto saldos = m.ConsultarSaldos(f);
        // The employer's surcharge fraction for early cancellation; when it is missing it is 0.
        const Currency vgac = Importe(
            m.ConsultarValor(QStringLiteral("select vgac from dependen where id_analitica=") +
                             CMutual::Q(m_socio->dependencia)));
        // Both caches are keyed by voucher and filled on its first instalment. A null calculator
        // is cached too, so a voucher without usable rates is looked up only once and always falls
        // back to its balance.
        QHash<QString, std::shared_ptr<TPrestamoSistFrances>> calculadoras;
        QHash<QString, QPair<QDate, QString>> comprobantes;
        for (const cRecSet *r = saldos.get(); r; r = r->Siguiente()) {
            const Currency saldo = Importe(r->Valor(QStringLiteral("saldo")));
            // Instalments with a zero or negative balance are not offered.
            if (saldo.Signo() <= 0)
                continue;
            TCuotaRenovacion c;
            c.idComprob = r->Valor(QStringLiteral("apl_comprob"));
            c.cuota = r->Valor(QStringLiteral("apl_cuota")).toInt();
            c.vencimiento = m.TextoAFecha(r->Valor(QStringLiteral("f_aplicacion")));
            c.importe = saldo;
            if (!calculadoras.contains(c.idComprob)) {
                // Each loan's figures come back from its stored rates.
                auto tasas = m.Consultar(
                    QStringLiteral("select tnav, prestamo, cuotas, gastos_fijos, gastos_porcent "
                                   "from tasas_prestamo where id_comprob=") +
                    CMutual::Q(c.idComprob));
                std::shared_ptr<TPrestamoSistFrances> calc;
                if (tasas) {
                    calc = std::make_shared<TPrestamoSistFrances>();
                    calc->CantidadCuotas = tasas->Valor(QStringLiteral("cuotas")).toInt();
                    calc->SetTNA(tasas->Valor(QStringLiteral("tnav")).toDouble());
                    calc->GastosFijos = Importe(tasas->Valor(QStringLiteral("gastos_fijos")));
                    calc->GastosPorcentuales =
                        tasas->Valor(QStringLiteral("gastos_porcent")).toDouble();
                    // With fewer than one instalment the formulas divide by zero, so the
                    // calculator is dropped and the balance is used.
                    if (calc->CantidadCuotas >= 1)
                        calc->SetCapital(Importe(tasas->Valor(QStringLiteral("prestamo"))));
                    else
                        calc.reset();
                }
                calculadoras.insert(c.idComprob, calc);
                auto comp = m.BuscarComprobante(c.idComprob);
                comprobantes.insert(
                    c.idComprob,
                    comp ? qMakePair(m.TextoAFecha(comp->Valor(QStringLiteral("fecha_emision"))),
                                     comp->Valor(QStringLiteral("observaciones")))
                         : qMakePair(QDate(), QString()));
            }
            c.fecha = comprobantes.value(c.idComprob).first;
            c.plan = comprobantes.value(c.idComprob).second;
            const auto calc = calculadoras.value(c.idComprob);
            Currency completo = saldo;
            if (calc) {
                // The instalment without its interest part, plus the early-cancellation
                // surcharge.
                const Currency sinInteres =
                    calc->CuotaTotal - (calc->CuotaPura - calc->Amortizacion(c.cuota));
                completo = (sinInteres * (1 + vgac.Real())).RedondeadoACentavos();
            }
            // The lower of the balance and the full amount: a balance of 900 against 1050 gives
            // 900.
            c.aPagar = saldo >= completo ? completo : saldo;
            m_cuotas << c;
        }
    } catch (const ENucleoError &e) {
        // One core error discards every instalment already collected.
        m_cuotas.clear();
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar las ordenes"), e.Mensaje()),
                     Titulo);
    }
}

Currency TRenovacionPrestamo::TotalAPagar() const
{
    Currency t;
    for (const TCuotaRenovacion &c : m_cuotas)
        t += c.aPagar;
    return t;
}

void TRenovacionPrestamo::ListarPlanes()
{
    m_planes.clear();
    try {
        // Each listed voucher is added once and passed to CalcularDisponible as excluidos.
        QStringList excluidos;
        for (const TCuotaRenovacion &c : m_cuotas)
            if (!excluidos.contains(c.idComprob))
                excluidos << c.idComprob;
        TFiltroSaldos f;
        f.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
        f.idAnalitica = m_socio->codigo;
        f.cuenta = m.Definicion(QStringLiteral("CC_VENTREGAR"));
        // Balances run up to and including the period of the server's date.
        f.periodo = TPeriodo(m.FechaServidor()).Texto();
        f.hastaPeriodo = true;
        // The member's balance of values to be handed over (debit minus credit) at today.
        Currency aEntregar;
        auto saldos = m.ConsultarSaldos(f);
        for (const cRecSet *r = saldos.get(); r; r = r->Siguiente())
            aEntregar += Importe(r->Valor(QStringLiteral("saldo")));
        m_aEntregar = aEntregar;
        const auto gastos = TServicioPrestamos(m).GastosDependencia(m_socio->dependencia);
        auto planes = TServicioPrestamos(m).ListarPlanesTipo(QStringLiteral("D"), m_socio->codigo);
        for (const cRecSet *p = planes.get(); p; p = p->Siguiente()) {
            TPlanRenovacion r;
            r.plan = p->Valor(QStringLiteral("descripcion"));
            r.cuotas = p->Valor(QStringLiteral("cuotas")).toInt();
            // Plans with no instalments cannot be priced, so they are skipped.
            if (r.cuotas < 1)
                continue;
            Currency a;
            int meses = 0;
            QMap<QString, QString> desglose;
            try {
                a = m_socio->CalcularDisponible(m, m_primerPeriodo.Texto(), r.cuotas, excluidos,
                                                m_aprobado, meses, desglose);
            } catch (const ESocioSaldoNegativo &e) {
                MensajeError(
                    ConContexto(e.Mensaje(), QStringLiteral("Se utilizará como saldo 0.0")),
                    Titulo);
                // On a negative balance the member's stored approved amount replaces the computed
                // one, after the message is shown.
                a = m_socio->aprobado;
            }
            // The instalment offered is the available amount scaled by the plan's induccion
            // factor.
            r.cuota =
                a * static_cast<long double>(p->Valor(QStringLiteral("induccion")).toDouble());
            Currency capital;
            if (m.EsVerdadero(p->Valor(QStringLiteral("ignorar_gastos_intereses")))) {
                // Plans flagged this way take the capital as the plain sum of instalments, with no
                // interest or expenses.
                capital = r.cuota.Por(r.cuotas);
            } else {
                TPrestamoSistFrances calc;
                calc.CantidadCuotas = r.cuotas;
                calc.SetTNA(p->Valor(QStringLiteral("tnav")).toDouble());
                calc.GastosFijos = gastos.fijos;
                calc.GastosPorcentuales = gastos.porcentuales;
                // Otherwise the capital comes from the instalment by the French formula, with the
                // employer's fixed and percentage expenses.
                calc.SetCuotaTotal(r.cuota);
                capital = calc.Capital;
            }
            // Example: capital 10000, total to pay 1050 and 500 pending handover give 8450.00.
            r.importeMaximo = (capital - TotalAPagar() - m_aEntregar).RedondeadoACentavos();
            m_planes << r;
        }
    } catch (const ENucleoError &e) {
        // One core error drops every plan, including those already built.
        m_planes.clear();
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar los planes"), e.Mensaje()),
                     Titulo);
    }
}
