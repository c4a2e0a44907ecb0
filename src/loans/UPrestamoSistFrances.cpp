#include "loans/UPrestamoSistFrances.h"

#include <algorithm>
#include <cmath>

namespace {

Currency Cur(long double x)
{
    return Currency::DesdeReal(x);
}

// Integer power by repeated squaring, all in long double.
long double PotenciaEntera(long double base, int n)
{
    long double r = 1.0L;
    for (; n > 0; n >>= 1) {
        if (n & 1)
            r *= base;
        base *= base;
    }
    return r;
}

} // namespace

void TPrestamoSistFrances::SetTNA(double tasa)
{
    TNA = tasa;
    TasaMensual = static_cast<double>(static_cast<long double>(tasa) * 30 / 365);
}

bool TPrestamoSistFrances::SinInteresMensual() const
{
    // The bound is included: a monthly rate up to 0.009 (annual up to 0.1095) has no interest
    // in the instalment. Stored loans rely on it.
    return std::fabs(static_cast<long double>(TasaMensual)) <= 0.009L;
}

long double TPrestamoSistFrances::Potencia() const
{
    return PotenciaEntera(1.0L + static_cast<long double>(TasaMensual), CantidadCuotas);
}

void TPrestamoSistFrances::SetCapital(Currency capital)
{
    Capital = capital;
    const long double k = Capital.Real();
    const long double g = GastosPorcentuales;
    const long double f = GastosFijos.Real();
    const long double n = CantidadCuotas;
    if (SinInteresMensual()) {
        CuotaTotal = Cur((1 + g) * k / n + f);
    } else {
        const long double i = TasaMensual;
        const long double p = Potencia();
        CuotaTotal = Cur(p * (k * i) / (p - 1) * (1 + g) + f);
    }
    CuotaPura = Cur((CuotaTotal.Real() - f) / (1 + g));
}

void TPrestamoSistFrances::SetCuotaTotal(Currency cuota)
{
    CuotaTotal = cuota;
    const long double c = CuotaTotal.Real();
    const long double g = GastosPorcentuales;
    const long double f = GastosFijos.Real();
    const long double n = CantidadCuotas;
    if (SinInteresMensual()) {
        Capital = Cur((c - f) * n / (1 + g));
    } else {
        const long double i = TasaMensual;
        const long double p = Potencia();
        Capital = Cur((p - 1) * ((c - f) / (1 + g)) / (p * i));
    }
    CuotaPura = Cur((c - f) / (1 + g));
}

Currency TPrestamoSistFrances::Amortizacion(int k) const
{
    // Unlike the instalment, this test is on the annual rate and excludes the bound: a loan at
    // 10 % has an instalment without interest but a schedule that still splits it.
    if (std::fabs(static_cast<long double>(TNA)) < 0.009L)
        return CuotaPura;
    const long double i = TasaMensual;
    Currency saldo = Capital;
    Currency a;
    for (int j = 1; j <= k; ++j) {
        a = Cur(CuotaPura.Real() - saldo.Real() * i);
        saldo -= a;
    }
    return a;
}

Currency TPrestamoSistFrances::TotalAmortizado() const
{
    // One pass over the schedule gives the same parts as Amortizacion(1) … Amortizacion(n).
    if (std::fabs(static_cast<long double>(TNA)) < 0.009L)
        return CuotaPura.Por(CantidadCuotas);
    const long double i = TasaMensual;
    Currency saldo = Capital;
    Currency total;
    for (int j = 1; j <= CantidadCuotas; ++j) {
        const Currency a = Cur(CuotaPura.Real() - saldo.Real() * i);
        saldo -= a;
        total += a;
    }
    return total;
}

QDate FechaVencimientoCuota(const QDate &otorgamiento, const TPeriodo &primerPeriodo, int cuota)
{
    TPeriodo periodo(primerPeriodo);
    periodo.Sumar(cuota - 1);
    const int largo = DiasDelMes().at(periodo.Mes() - 1).toInt();
    const int dia = std::min(otorgamiento.day(), largo);
    return periodo.FinMesAnterior().addDays(dia);
}

QList<QDate> FechasVencimientoCuotas(const QDate &otorgamiento, const TPeriodo &primerPeriodo,
                                     int cantidad)
{
    QList<QDate> fechas;
    for (int k = 1; k <= cantidad; ++k)
        fechas << FechaVencimientoCuota(otorgamiento, primerPeriodo, k);
    return fechas;
}

QString ColumnaFechaTentativa(TipoFechaTentativa tipo)
{
    switch (tipo) {
    case TipoFechaTentativa::Corte:
        return QStringLiteral("f_tent_corte");
    case TipoFechaTentativa::Envio:
        return QStringLiteral("f_tent_envio");
    case TipoFechaTentativa::CierreCobranza:
        return QStringLiteral("f_tent_cierre_cob");
    }
    return QString();
}

QDate FechaTentativa(const QString &codigo, const TPeriodo &periodo)
{
    if (codigo.trimmed().isEmpty())
        throw EFechaTentativa(QStringLiteral("No existe la fecha tentativa en la dependencia"));
    bool ok = false;
    const int dias = codigo.mid(2).trimmed().toInt(&ok);
    if (!ok || dias < 0)
        throw EFechaTentativa(
            QStringLiteral("La fecha tentativa de la dependencia no es válida: %1").arg(codigo));
    TPeriodo destino(periodo);
    if (codigo.at(0) == QLatin1Char('F'))
        destino.SiguienteMes();
    const bool atras = codigo.size() > 1 && codigo.at(1) == QLatin1Char('-');
    return destino.FinMesAnterior().addDays(atras ? -dias : dias);
}

TPeriodo PrimerPeriodo(const QDate &hoy, const QString &codigoCorte, int desplazamiento)
{
    QDate corte = FechaTentativa(codigoCorte, TPeriodo(hoy));
    if (corte.day() < hoy.day())
        corte = corte.addMonths(1);
    TPeriodo primero(corte);
    // A cut before the period's own month (" -10": the 20th of the month before) can land on a
    // period whose cut has already passed and whose orders are already out; the first instalment
    // then goes to the first period still open.
    while (FechaTentativa(codigoCorte, primero) < hoy)
        primero.SiguienteMes();
    primero.Sumar(desplazamiento);
    return primero;
}
