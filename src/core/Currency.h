#pragma once
// Fixed-point money: a whole count of ten-thousandths. Sums and differences are exact; a
// computed value (a product, a quotient, a value from a double) is rounded to the nearest
// ten-thousandth with ties to even, working in long double (80-bit extended on x86-64).
// Amounts shown with two decimals round half away from zero on the decimal value.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Currency
{
public:
    static constexpr int64_t Escala = 10000;

    constexpr Currency() = default;

    static constexpr Currency DesdeDiezmilesimos(int64_t v) { return Currency(v); }
    static constexpr Currency DesdeCentavos(int64_t c) { return Currency(c * 100); }
    static constexpr Currency DesdeEntero(int64_t u) { return Currency(u * Escala); }
    // Nearest ten-thousandth, ties to even.
    static Currency DesdeReal(long double v);
    // Exact decimal reading of "1234.5", "-0.0001", "1,5"; more than four decimals are rounded
    // to the nearest ten-thousandth (ties to even). Nothing when the text is not a number.
    static std::optional<Currency> DesdeTexto(const QString &texto);

    constexpr int64_t Diezmilesimos() const { return m_v; }
    long double Real() const { return static_cast<long double>(m_v) / Escala; }
    double ADouble() const { return static_cast<double>(Real()); }
    // Whole cents, half away from zero.
    int64_t Centavos() const;
    // The amount with the given decimals (0-4), half away from zero, point as separator,
    // no grouping: Currency(2.675) -> "2.68".
    QString Texto(int decimales = 2) const;
    // Rounded to whole cents, half away from zero.
    Currency RedondeadoACentavos() const { return DesdeCentavos(Centavos()); }

    constexpr bool EsCero() const { return m_v == 0; }
    constexpr int Signo() const { return (m_v > 0) - (m_v < 0); }

    constexpr Currency operator-() const { return Currency(-m_v); }
    constexpr Currency operator+(Currency o) const { return Currency(m_v + o.m_v); }
    constexpr Currency operator-(Currency o) const { return Currency(m_v - o.m_v); }
    constexpr Currency &operator+=(Currency o)
    {
        m_v += o.m_v;
        return *this;
    }
    constexpr Currency &operator-=(Currency o)
    {
        m_v -= o.m_v;
        return *this;
    }
    Currency operator*(long double f) const { return DesdeReal(Real() * f); }
    Currency operator/(long double d) const { return DesdeReal(Real() / d); }
    // Exact multiplication by a whole number.
    constexpr Currency Por(int64_t n) const { return Currency(m_v * n); }

    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(int64_t v) : m_v(v) {}
    int64_t m_v = 0;
};

// Rounds a decimal number given as text ("2.675", "-0.125", "1e-3") to the given decimals,
// half away from zero on the decimal digits as written. Used for doubles after they are turned
// into their shortest exact text, so 2.675 rounds to 2.68 although the double lies below it.
QString RedondearTextoDecimal(const QString &numero, int decimales);

// A double with the given decimals, half away from zero on its shortest decimal form.
QString TextoDecimal(double valor, int decimales);
