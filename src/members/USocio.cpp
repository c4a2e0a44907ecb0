/*
 * Computes a member's available amount. It finds the period with the largest commitment, totals
 * that period's fixed commitments and pending instalments, and subtracts the total from the given
 * amount. The two public variants differ only in whether instalments are limited to the loan
 * account and whether the breakdown and peak distance are returned.
 */
#include "members/USocio.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "members/UServicioSocios.h"

Currency cSocio::Disponible(CMutual &mutual, const QString &periodoInicio, int cuotas,
                            const QStringList &excluidos, Currency importe, bool conCuenta,
                            int *mesesAlPico, QMap<QString, QString> *desglose) const
{
    TServicioSocios servicio(mutual);
    const QString pico = servicio.PeriodoMayorCompromiso(codigo, periodoInicio, excluidos, cuotas);
    // With no commitment in the window, the whole amount stays available and the peak distance is
    // zero.
    if (pico.isEmpty()) {
        if (mesesAlPico)
            *mesesAlPico = 0;
        return importe;
    }
    Currency suma;
    QMap<QString, Currency> porInduccion;
    // A missing or unreadable value counts as zero. Each value also adds to the subtotal of its
    // induccion, which becomes the breakdown.
    auto sumar = [&](const cRecSet *r, const QString &columna) {
        const Currency v = Currency::DesdeTexto(Valor(r, columna)).value_or(Currency());
        suma += v;
        porInduccion[r->Valor(QStringLiteral("induccion"))] += v;
    };
    auto fijos = servicio.CompromisosFijosPeriodo(codigo, pico);
    for (const cRecSet *r = fijos.get(); r; r = r->Siguiente())
        sumar(r, QStringLiteral("importe_inicial"));
    // With conCuenta, the CC_DPRESTAMO account is passed; otherwise an empty account is passed.
    auto pendientes = servicio.CuotasPendientesPeriodo(
        mutual.Definicion(QStringLiteral("TANA_SOCIO")), codigo, excluidos,
        conCuenta ? mutual.Definicion(QStringLiteral("CC_DPRESTAMO")) : QString(), pico);
    for (const cRecSet *r = pendientes.get(); r; r = r->Siguiente())
        sumar(r, QStringLiteral("saldo"));
    // The check runs before any output is written, so a raised error leaves desglose and
    // mesesAlPico untouched.
    if (suma.Signo() < 0)
        throw ESocioSaldoNegativo(
            QStringLiteral("El socio tiene un saldo negativo en el periodo %1")
                .arg(PeriodoAMesAnio(pico)));
    if (desglose) {
        desglose->clear();
        for (auto it = porInduccion.cbegin(); it != porInduccion.cend(); ++it)
            desglose->insert(it.key(), it.value().Texto(2));
    }
    if (mesesAlPico) {
        TPeriodo s, p;
        s.AsignarTexto(periodoInicio);
        p.AsignarTexto(pico);
        *mesesAlPico = p.Diferencia(s);
    }
    // The result can be negative. For example, importe 10000 with a peak total of 3500 gives 6500.
    return importe - suma;
}

Currency cSocio::CalcularDisponible(CMutual &mutual, const QString &periodoInicio, int cuotas,
                                    const QStringList &excluidos, Currency importe,
                                    int &mesesAlPico, QMap<QString, QString> &desglose) const
{
    return Disponible(mutual, periodoInicio, cuotas, excluidos, importe, true, &mesesAlPico,
                      &desglose);
}

Currency cSocio::CalcularDisponibleSimple(CMutual &mutual, const QString &periodoInicio, int cuotas,
                                          const QStringList &excluidos, Currency importe) const
{
    return Disponible(mutual, periodoInicio, cuotas, excluidos, importe, false, nullptr, nullptr);
}
