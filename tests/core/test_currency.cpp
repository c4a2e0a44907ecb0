/*
 * Checks Currency, a fixed-point amount kept as a whole count of ten-thousandths. Values are built
 * through DesdeReal, DesdeTexto, DesdeDiezmilesimos, DesdeCentavos and DesdeEntero, then compared
 * by their stored count (Diezmilesimos) or by their text (Texto). The tests cover rounding of
 * reals and quotients with ties to the even unit, exact sums, parsing with either decimal mark,
 * and two-decimal text that rounds half away from zero.
 */
#include "core/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, RedondeaEmpatesAlParDesdeUnValorCalculado)
{
    // 0.00005 * 3 = 0.00015 exactly half a ten-thousandth above 0.0001: ties go to the even 2.
    struct Caso
    {
        long double valor;
        int64_t diezmilesimos;
    };
    // Values that are not ties round to the nearest unit: 0.00004999 gives 0 and 0.00005001 gives
    // 1. A tie of -2.5 units goes to -2, so ties go to the even unit on both signs.
    const Caso casos[] = {
        {1.5L / 10000, 2},         {2.5L / 10000, 2}, {3.5L / 10000, 4}, {-2.5L / 10000, -2},
        {12345.5L / 10000, 12346}, {0.00004999L, 0},  {0.00005001L, 1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Currency::DesdeReal(c.valor).Diezmilesimos(), c.diezmilesimos)
            << static_cast<double>(c.valor);
    // A computed value: 0.0005 / 2 is exactly 0.00025, a tie between 0.0002 and 0.0003.
    EXPECT_EQ((Currency::DesdeDiezmilesimos(5) / 2).Diezmilesimos(), 2);
    // 7 times 0.5 is 3.5 units, a tie that goes up to the even 4.
    EXPECT_EQ((Currency::DesdeDiezmilesimos(7) * 0.5L).Diezmilesimos(), 4);
}

TEST(Currency, SumasYRestasExactas)
{
    const Currency a = *Currency::DesdeTexto(QStringLiteral("0.10"));
    const Currency b = *Currency::DesdeTexto(QStringLiteral("0.20"));
    EXPECT_EQ(a + b, *Currency::DesdeTexto(QStringLiteral("0.30")));
    EXPECT_TRUE((a + b - *Currency::DesdeTexto(QStringLiteral("0.3"))).EsCero());

    const Currency resto = *Currency::DesdeTexto(QStringLiteral("100.10")) -
                           *Currency::DesdeTexto(QStringLiteral("100.09"));
    EXPECT_EQ(resto, Currency::DesdeCentavos(1));
    EXPECT_EQ(resto.Texto(2), "0.01");

    // The same sums from doubles land on exact ten-thousandths too.
    Currency acumulado;
    // Each DesdeReal(0.1) lands on exactly 1000 units, so a thousand of them add up to exactly
    // 1000000 units, which is 100, with no drift from the binary fraction.
    for (int k = 0; k < 1000; ++k)
        acumulado += Currency::DesdeReal(0.1);
    EXPECT_EQ(acumulado, Currency::DesdeEntero(100));
}

TEST(Currency, LecturaDeTextos)
{
    struct Caso
    {
        const char *texto;
        std::optional<int64_t> diezmilesimos;
    };
    // Digits past the fourth decimal round with ties to even too: 0.00015 and 0.00025 both give 2,
    // while 0.000251 is past the tie and gives 3. Surrounding blanks and a leading plus are
    // accepted; letters, an exponent, two marks, a lone sign and empty text give no value.
    const Caso casos[] = {
        {"1234.5", 12345000},  {"1234,5", 12345000}, {"-0.0001", -1},         {" 7 ", 70000},
        {"0.00015", 2},        {"0.00025", 2},       {"0.000251", 3},         {"+3", 30000},
        {"abc", std::nullopt}, {"", std::nullopt},   {"1.2.3", std::nullopt}, {"-", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Caso &c : casos) {
        const auto v = Currency::DesdeTexto(QString::fromLatin1(c.texto));
        ASSERT_EQ(v.has_value(), c.diezmilesimos.has_value()) << c.texto;
        if (v)
            EXPECT_EQ(v->Diezmilesimos(), *c.diezmilesimos) << c.texto;
    }
}

// Texto(2) rounds half away from zero from the stored count, unlike the even ties of DesdeReal.
// For example, -1250 units is -0.125 and gives -0.13, while -49 units rounds to zero and prints
// with no minus sign.
TEST(Currency, TextoDosDecimalesLejosDeCero)
{
    EXPECT_EQ(Currency::DesdeReal(2.675L).Texto(2), "2.68");
    EXPECT_EQ(Currency::DesdeDiezmilesimos(-1250).Texto(2), "-0.13");
    EXPECT_EQ(Currency::DesdeDiezmilesimos(-49).Texto(2), "0.00");
    EXPECT_EQ(Currency::DesdeDiezmilesimos(12345678).Texto(4), "1234.5678");
    EXPECT_EQ(TextoDecimal(0.125, 2), "0.13");
    EXPECT_EQ(TextoDecimal(2.675, 2), "2.68");
}
