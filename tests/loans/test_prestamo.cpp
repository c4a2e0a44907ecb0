#include "loans/UPrestamoSistFrances.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

Currency Cur(const char *texto)
{
    return *Currency::DesdeTexto(QString::fromLatin1(texto));
}

TPrestamoSistFrances Prestamo(const char *capital, int n, double tna, double g = 0,
                              const char *f = "0")
{
    TPrestamoSistFrances p;
    p.CantidadCuotas = n;
    p.GastosPorcentuales = g;
    p.GastosFijos = Cur(f);
    p.SetTNA(tna);
    p.SetCapital(Cur(capital));
    return p;
}

// Spreadsheet PMT and PPMT, closed formulas, independent of the calculator's recurrence.
long double Pmt(long double i, int n, long double k)
{
    return k * i / (1 - std::pow(1 + i, -static_cast<long double>(n)));
}
long double Ppmt(long double i, int k, long double cuota, long double capital)
{
    return (cuota - capital * i) * std::pow(1 + i, static_cast<long double>(k - 1));
}

} // namespace

TEST(PrestamoSistFrances, EjemploDeDiezMilEnDoceCuotas)
{
    TPrestamoSistFrances p = Prestamo("10000.00", 12, 0.60);
    EXPECT_NEAR(p.TasaMensual, 0.0493150684931507, 1e-15);
    EXPECT_EQ(p.CuotaTotal, Cur("1123.8999"));
    EXPECT_EQ(p.CuotaPura, Cur("1123.8999"));
    EXPECT_EQ(p.Amortizacion(1), Cur("630.7492"));
    EXPECT_EQ(p.Amortizacion(12), Cur("1071.0795"));
    EXPECT_EQ(p.TotalAmortizado(), Cur("10000.0001"));

    Currency suma;
    for (int k = 1; k <= 12; ++k) {
        EXPECT_GT(p.Amortizacion(k), k > 1 ? p.Amortizacion(k - 1) : Currency()) << k;
        suma += p.Amortizacion(k);
    }
    EXPECT_EQ(suma, p.TotalAmortizado());

    TPrestamoSistFrances q;
    q.CantidadCuotas = 12;
    q.SetTNA(0.60);
    q.SetCuotaTotal(Cur("1123.8999"));
    EXPECT_EQ(q.Capital, Cur("10000.0000"));
    EXPECT_EQ(q.CuotaPura, Cur("1123.8999"));
}

// A loan of the tables below: principal, instalments, TNA, expenses g (fraction) and F.
struct Caso
{
    const char *capital;
    int n;
    double tna, g;
    const char *f;
};

// Instalment and principal parts against PMT/PPMT. The calculator rounds C once, Q once more,
// and each principal part once per step with the balance carried rounded, so part k may stray
// from PPMT by (|Q - PMT| + half a ten-thousandth) grown by (1 + i)^(k-1), and no more.
TEST(PrestamoSistFrances, CoincideConPmtYPpmt)
{
    const Caso casos[] = {
        {"10000.00", 12, 0.60, 0, "0"},         {"5000.00", 24, 0.45, 0.10, "5"},
        {"2500.00", 1, 0.70, 0.05, "12.50"},    {"150000.00", 120, 0.80, 0.03, "2.50"},
        {"80000.00", 240, 0.36, 0, "0"},        {"999.99", 7, 0.1096, 0.2, "0.01"},
        {"1234567.89", 60, 1.20, 0.015, "100"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.capital + std::string(" n=") + std::to_string(c.n));
        const TPrestamoSistFrances p = Prestamo(c.capital, c.n, c.tna, c.g, c.f);
        const long double k = Cur(c.capital).Real();
        const long double i = p.TasaMensual;
        const long double f = Cur(c.f).Real();
        const long double pmt = Pmt(i, c.n, k);

        EXPECT_LE(std::fabs(p.CuotaTotal.Real() - (pmt * (1 + c.g) + f)), 0.00005L + 1e-12L);
        EXPECT_EQ(p.CuotaPura, Currency::DesdeReal((p.CuotaTotal.Real() - f) / (1 + c.g)));
        // Expenses part: the fixed amount plus g of the pure instalment.
        EXPECT_LE(std::fabs((p.CuotaTotal - p.CuotaPura).Real() - (f + c.g * p.CuotaPura.Real())),
                  0.0001L);

        const long double dq = std::fabs(p.CuotaPura.Real() - pmt);
        EXPECT_LE(dq, 0.0001L);
        long double suma = 0;
        for (int j = 1; j <= c.n; ++j) {
            const long double tolerancia =
                (dq + 0.00005L) * std::pow(1 + i, static_cast<long double>(j - 1)) + 1e-9L;
            EXPECT_NEAR(static_cast<double>(p.Amortizacion(j).Real()),
                        static_cast<double>(Ppmt(i, j, pmt, k)), static_cast<double>(tolerancia))
                << "cuota " << j;
            suma += p.Amortizacion(j).Real();
        }
        EXPECT_NEAR(static_cast<double>(p.TotalAmortizado().Real()), static_cast<double>(suma),
                    1e-9);
    }
}

TEST(PrestamoSistFrances, UnaSolaCuotaDevuelveElCapital)
{
    const TPrestamoSistFrances p = Prestamo("2500.00", 1, 0.70, 0.05, "12.50");
    EXPECT_EQ(p.Amortizacion(1), Cur("2500"));
    EXPECT_EQ(p.TotalAmortizado(), Cur("2500"));
}

// The monthly rate decides the instalment (no interest up to 0.009 inclusive) and the annual
// rate decides the split (no interest strictly below 0.009). Stored loans rely on both.
TEST(PrestamoSistFrances, TasasBajas)
{
    {
        // TNA 0: every principal part is the whole pure instalment.
        const TPrestamoSistFrances p = Prestamo("1200.00", 12, 0.0, 0.05, "1");
        EXPECT_EQ(p.CuotaTotal, Cur("106"));
        EXPECT_EQ(p.CuotaPura, Cur("100"));
        for (int k : {1, 6, 12})
            EXPECT_EQ(p.Amortizacion(k), Cur("100"));
        EXPECT_EQ(p.TotalAmortizado(), Cur("1200"));
    }
    {
        // TNA 0.10: instalment without interest, but the schedule still charges interest, so
        // the principal parts fall short of the capital.
        const TPrestamoSistFrances p = Prestamo("1200.00", 12, 0.10, 0.05, "1");
        EXPECT_LT(p.TasaMensual, 0.009);
        EXPECT_EQ(p.CuotaTotal, Cur("106"));
        EXPECT_EQ(p.CuotaPura, Cur("100"));
        const long double i = p.TasaMensual;
        for (int k = 1; k <= 12; ++k)
            EXPECT_NEAR(static_cast<double>(p.Amortizacion(k).Real()),
                        static_cast<double>(Ppmt(i, k, 100, 1200)),
                        static_cast<double>(0.00005L * std::pow(1 + i, (long double)(k - 1))))
                << k;
        EXPECT_EQ(p.Amortizacion(1), Cur("90.1370")); // 100 - 1200 * 0.10 * 30 / 365
        EXPECT_LT(p.TotalAmortizado(), Cur("1200"));
    }
    {
        // 0.1095 a year is exactly 0.009 a month: still no interest in the instalment.
        const TPrestamoSistFrances p = Prestamo("1200.00", 12, 0.1095);
        EXPECT_EQ(p.CuotaTotal, Cur("100"));
        const TPrestamoSistFrances q = Prestamo("1200.00", 12, 0.1096);
        EXPECT_GT(q.CuotaTotal, Cur("100"));
    }
    {
        // An annual rate below 0.009 splits nothing; above it, it splits. The comparison is in
        // extended precision, where the double 0.009 itself lies below 0.009.
        TPrestamoSistFrances p = Prestamo("1200.00", 12, 0.0089);
        EXPECT_EQ(p.Amortizacion(3), p.CuotaPura);
        p.SetTNA(0.009);
        EXPECT_EQ(p.Amortizacion(3), p.CuotaPura);
        p.SetTNA(0.0091);
        EXPECT_LT(p.Amortizacion(1), p.CuotaPura);
    }
}

// SetCuotaTotal undoes SetCapital up to the rounding of the instalment, which the principal
// multiplies by the annuity factor (1 - (1+i)^-n) / i, or by n without interest.
TEST(PrestamoSistFrances, CuotaTotalDevuelveElCapital)
{
    const Caso casos[] = {
        {"10000.00", 12, 0.60, 0, "0"},      {"5000.00", 24, 0.45, 0.10, "5"},
        {"2500.00", 1, 0.70, 0.05, "12.50"}, {"150000.00", 120, 0.80, 0.03, "2.50"},
        {"1200.00", 12, 0.10, 0.05, "1"},    {"777.77", 18, 0.0, 0.1, "3"},
    };
    for (const Caso &c : casos) {
        const TPrestamoSistFrances p = Prestamo(c.capital, c.n, c.tna, c.g, c.f);
        TPrestamoSistFrances q;
        q.CantidadCuotas = c.n;
        q.GastosPorcentuales = c.g;
        q.GastosFijos = Cur(c.f);
        q.SetTNA(c.tna);
        q.SetCuotaTotal(p.CuotaTotal);
        const long double i = q.TasaMensual;
        const long double factor =
            i <= 0.009L ? c.n : (1 - std::pow(1 + i, -static_cast<long double>(c.n))) / i;
        EXPECT_LE(std::fabs((q.Capital - p.Capital).Real()),
                  0.00005L * factor / (1 + c.g) + 0.00005L)
            << c.capital;
        EXPECT_EQ(q.CuotaPura, p.CuotaPura) << c.capital;
    }
}
