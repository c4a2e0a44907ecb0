// Formulas of the rules: the grammar muParser is given, function names in any case, the
// failures that must never come out as inf or NaN, and the words through which names are found.
#include "rules/UFormulaReglas.h"

#include <QHash>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Names are matched exactly as written here, so a lowercase spelling finds nothing; CERO feeds the
// division and power failures, while CODIGO ("A1") and VACIO (a null QString) exist but are not
// numbers.
const QHash<QString, QString> kValores = {
    {QStringLiteral("DEUDAMOROSA"), QStringLiteral("300.00")},
    {QStringLiteral("DEUDATOTAL"), QStringLiteral("1250.50")},
    {QStringLiteral("MODALIDAD"), QStringLiteral("4")},
    {QStringLiteral("CERO"), QStringLiteral("0")},
    {QStringLiteral("CODIGO"), QStringLiteral("A1")},
    {QStringLiteral("VACIO"), QString()},
};

// A new TFormula is built for each call; the lookup returns a pointer into kValores, which
// outlives the evaluation, or nullptr for a name the table lacks.
double Evaluar(const QString &texto)
{
    TFormula f(texto);
    return f.Evaluar([](const QString &n) {
        const auto it = kValores.constFind(n);
        return it == kValores.constEnd() ? nullptr : &*it;
    });
}

struct Caso
{
    const char *formula;
    // Every case in GramaticaYPrecedencia has a value, so the loop dereferences it without
    // checking.
    std::optional<double> valor; // nothing: the evaluation fails
};

} // namespace

TEST(Formula, GramaticaYPrecedencia)
{
    // Some results fix the grammar. "-2^2" gives -4, so unary minus binds looser than ^. "2^3^2"
    // gives 2^9 = 512, so ^ groups to the right. "-7 MOD 3" gives -1, taking the dividend's sign.
    // Round sends halves away from zero (2.5 to 3, -2.5 to -3), and trunc cuts toward zero.
    // Sqr(300/100) = 9. ROUND(1250.50*0.1) = ROUND(125.05) = 125.
    const Caso casos[] = {
        {"DEUDAMOROSA*0.5", 150},
        {"  DEUDAMOROSA   *  2 ", 600},
        {"DEUDATOTAL - DEUDAMOROSA", 950.5},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-4-3", 3},
        {"12/4/3", 1},
        {"-2^2", -4},
        {"2*-3", -6},
        {"3 - -2", 5},
        {"2^3", 8},
        {"2^-1", 0.5},
        {"2^3^2", 512},
        {"7 MOD 3", 1},
        {"7 mod 3 + 1", 2},
        {"-7 MOD 3", -1},
        {".5+1E2", 100.5},
        {"1.5e+3", 1500},
        {"2E-2", 0.02},
        {"5.", 5},
        {"MODALIDAD + 1", 5},
        {"sqr(3)", 9},
        {"Sqr(DEUDAMOROSA/100)", 9},
        {"SQRT(16)", 4},
        {"abs(-3)", 3},
        {"Ln(1)", 0},
        {"exp(0)", 1},
        {"cos(0)", 1},
        {"sin(0)", 0},
        {"atan(0)", 0},
        {"trunc(2.7)", 2},
        {"TRUNC(-2.7)", -2},
        {"round(2.5)", 3},
        {"ROUND(-2.5)", -3},
        {"Round(2.4999)", 2},
        {"ROUND(DEUDATOTAL*0.1)", 125},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formula);
        // EXPECT_DOUBLE_EQ allows a few ULPs, so sums such as 1250.50 - 300 and literals such as
        // 2E-2 compare without exact binary equality.
        EXPECT_DOUBLE_EQ(Evaluar(QString::fromUtf8(c.formula)), *c.valor);
    }
}

TEST(Formula, LoQueNoSePuedeCalcularFallaEnVezDeDarInfONaN)
{
    // Each entry must throw, not return inf or NaN. That includes 0^2 and (-2)^2, which are
    // finite, so ^ is expected to fail for any base that is not positive. Names are case-sensitive
    // while function names are not ("deudamorosa*2" fails), and a comma is never a decimal
    // separator.
    const char *casos[] = {// arithmetic outside its domain
                           "7 MOD 0", "7 mod CERO", "0^-1", "0^2", "(-2)^2", "CERO^0.5", "1/0",
                           "DEUDAMOROSA/CERO", "1/(1/0)", "0*(1/0)", "ln(0)", "LN(-1)", "sqrt(-1)",
                           "exp(1000)", "1E300*1E300", "1E1000", "SQR(1E200)",
                           // syntax: only the grammar's tokens
                           "", "   ", "(1+2", "1+2)", "2 3", "SQR 3", "SQR(1,2)", "1,5",
                           "DEUDAMOROSA*0,5", "1?2:3", "DEUDAMOROSA=5", "1 < 2", "1 + +2",
                           "1E12345", "2X", "7 MODX", "pi", "_pi", "sum(1)", "min(1)",
                           "DEUDAMOROSA %2", "'1'", "AÑO", "3 MOD", "*2",
                           // names: as written, and only those that have a value
                           "deudamorosa*2", "NOEXISTE+1"};
    for (const char *c : casos) {
        SCOPED_TRACE(c);
        EXPECT_THROW(Evaluar(QString::fromUtf8(c)), EFormula);
    }
}

TEST(Formula, UnValorQueNoEsNumeroEsErrorDeConversion)
{
    // Conversion fails even when the other operand converts, as in "DEUDAMOROSA + CODIGO".
    for (const char *c : {"CODIGO*2", "VACIO + 1", "DEUDAMOROSA + CODIGO"}) {
        SCOPED_TRACE(c);
        EXPECT_THROW(Evaluar(QString::fromUtf8(c)), EFormulaConversion);
    }
    // A missing name is not a conversion failure.
    try {
        // Reaching FAIL() here means no exception came out. Handlers are tried in order, so the
        // conversion type is checked before the general one.
        Evaluar(QStringLiteral("NOEXISTE"));
        FAIL();
    } catch (const EFormulaConversion &) {
        FAIL() << "missing name reported as a conversion failure";
    } catch (const EFormula &) {
    }
}

TEST(Formula, SeEvaluaMuchasVecesConLosValoresDeCadaMomento)
{
    // Built once and evaluated four times. The lookup holds x by reference, so each Evaluar reads
    // x's current text. ROUND(150)+1 = 151, ROUND(2.5)+1 = 4 and ROUND(-1.5)+1 = -1.
    TFormula f(QStringLiteral("ROUND(X * 0.5) + 1"));
    QString x;
    const auto buscar = [&](const QString &n) { return n == QLatin1String("X") ? &x : nullptr; };
    for (const auto &[valor, esperado] : {std::pair{"300", 151.0}, {"5", 4.0}, {"-3", -1.0}}) {
        x = QString::fromLatin1(valor);
        EXPECT_DOUBLE_EQ(f.Evaluar(buscar), esperado) << valor;
    }
    // A conversion failure leaves the formula usable: with "8", ROUND(4)+1 = 5.
    x = QStringLiteral("x");
    EXPECT_THROW(f.Evaluar(buscar), EFormulaConversion);
    x = QStringLiteral("8");
    EXPECT_DOUBLE_EQ(f.Evaluar(buscar), 5);
}

TEST(Formula, NombresQueUsa)
{
    // Names come out in first-appearance order, with no duplicates (X appears twice). Functions
    // (SQR, Trunc), the mod keyword and the literal 1E5 are left out.
    EXPECT_EQ(
        TFormula(QStringLiteral("SQR(DEUDAMOROSA) + sueldo*2 - 1E5 mod X + Trunc(X)")).Nombres(),
        QStringList({"DEUDAMOROSA", "sueldo", "X"}));
    EXPECT_TRUE(TFormula(QStringLiteral("2*3")).Nombres().isEmpty());
}

TEST(Formula, PalabrasDeUnTexto)
{
    // NombresEn splits at any character that is not a letter, digit or underscore, so "0.5" gives
    // "0" and "5". Non-ASCII letters stay inside a word, and the repeated NIVEL_2 is kept once.
    EXPECT_EQ(NombresEn(QStringLiteral("(Deuda total)*0.5 + NIVEL_2 - NIVEL_2 + MUÑOZ")),
              QStringList({"Deuda", "total", "0", "5", "NIVEL_2", "MUÑOZ"}));
    // Reserved words match in any case, but only as whole words, so SQRTX is not one.
    EXPECT_TRUE(EsPalabraReservada(QStringLiteral("sqrt")));
    EXPECT_TRUE(EsPalabraReservada(QStringLiteral("Mod")));
    EXPECT_FALSE(EsPalabraReservada(QStringLiteral("SQRTX")));
}
