/*
 * Implements Currency's conversions and the text rounding of doubles. DesdeTexto reads a decimal
 * string digit by digit into ten-thousandths, without going through floating point. DesdeReal
 * instead rounds a long double result. Centavos and Texto round half away from zero by working on
 * the magnitude and then restoring the sign. TextoDecimal passes the shortest round-trip text of a
 * double to RedondearTextoDecimal, so a value is rounded as it is written rather than as it is
 * stored.
 */
#include "core/Currency.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

Currency Currency::DesdeReal(long double v)
{
    // nearbyintl rounds in the current mode, which is to-nearest-even unless changed.
    return Currency(static_cast<int64_t>(std::nearbyintl(v * static_cast<long double>(Escala))));
}

std::optional<Currency> Currency::DesdeTexto(const QString &texto)
{
    QString t = texto.trimmed();
    // A comma is read as the decimal point, so "1,5" is 1.5. Text with both separators, such as
    // "1,234.5", ends up with two points and is refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    int i = 0;
    // At most one leading sign is accepted. A lone sign has no digit and is refused, while "-.5"
    // reads as -0.5.
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negativo = t[0] == QLatin1Char('-');
        i = 1;
    }
    int64_t entero = 0;
    int64_t frac = 0;
    int decs = 0;
    bool punto = false, digito = false;
    int primeroDescartado = -1; // fifth decimal
    bool restoNoCero = false;   // any digit after the fifth decimal
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.')) {
            if (punto)
                return std::nullopt;
            punto = true;
            continue;
        }
        // isDigit also accepts other scripts' digits; the check against '9' refuses them, along
        // with letters and inner spaces.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        digito = true;
        const int d = c.unicode() - '0';
        if (!punto) {
            if (entero > (INT64_MAX / Escala) / 10)
                return std::nullopt;
            entero = entero * 10 + d;
        } else if (decs < 4) {
            frac = frac * 10 + d;
            ++decs;
        } else if (primeroDescartado < 0) {
            primeroDescartado = d;
        } else if (d != 0) {
            restoNoCero = true;
        }
    }
    if (!digito)
        return std::nullopt;
    // Scales a short fraction up: "1.5" has frac 5 and decs 1, giving 5000 and then v = 15000.
    for (int k = decs; k < 4; ++k)
        frac *= 10;
    int64_t v = entero * Escala + frac;
    // Ties go to the even magnitude before the sign is applied, so rounding is symmetric.
    // "0.00005" stays 0, "0.00015" becomes 2, and "0.000051" becomes 1 because a later digit is
    // non-zero.
    if (primeroDescartado > 5 || (primeroDescartado == 5 && (restoNoCero || (v % 2) != 0)))
        ++v;
    return Currency(negativo ? -v : v);
}

int64_t Currency::Centavos() const
{
    const int64_t a = std::llabs(m_v);
    // For 1.2350, stored as 12350, this gives (12350 + 50) / 100 = 124 cents; -1.2350 gives -124.
    const int64_t c = (a + 50) / 100;
    return m_v < 0 ? -c : c;
}

QString Currency::Texto(int decimales) const
{
    if (decimales < 0)
        decimales = 0;
    if (decimales > 4)
        decimales = 4;
    int64_t div = 1;
    for (int k = decimales; k < 4; ++k)
        div *= 10;
    const int64_t a = std::llabs(m_v);
    // With 2 decimals, div is 100. For -2.675 the magnitude is 26750, so r = 268 and the text is
    // "-2.68".
    const int64_t r = (a + div / 2) / div; // half away from zero
    int64_t pot = 1;
    for (int k = 0; k < decimales; ++k)
        pot *= 10;
    QString s = QString::number(r / pot);
    if (decimales > 0)
        s += QLatin1Char('.') + QStringLiteral("%1").arg(r % pot, decimales, 10, QLatin1Char('0'));
    // A magnitude that rounds to zero loses its sign, so -0.004 shows "0.00".
    if (m_v < 0 && r != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString RedondearTextoDecimal(const QString &numero, int decimales)
{
    QString t = numero.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    // Expand an exponent into plain digits.
    int exp = 0;
    // to_chars may produce an exponent, such as "1e-07" for small doubles. The exponent is folded
    // into the point position below.
    const int e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        exp = t.mid(e + 1).toInt();
        t.truncate(e);
    }
    QString ent = t, frac;
    const int p = t.indexOf(QLatin1Char('.'));
    if (p >= 0) {
        ent = t.left(p);
        frac = t.mid(p + 1);
    }
    QString digitos = ent + frac;
    int puntoEn = ent.size() + exp; // digits before the point
    // For "1e-3" with 2 decimals, puntoEn starts at -2, so three zeros are prepended. The result
    // is "0001" with the point after the first digit, which rounds to "0.00".
    while (puntoEn <= 0) {
        digitos.prepend(QLatin1Char('0'));
        ++puntoEn;
    }
    // Pads with zeros so that the digit after the kept ones always exists.
    while (digitos.size() < puntoEn + decimales + 1)
        digitos.append(QLatin1Char('0'));
    // Keep puntoEn + decimales digits, look at the next one.
    QString guardados = digitos.left(puntoEn + decimales);
    const bool subir = digitos.at(puntoEn + decimales).unicode() >= '5';
    // Carries through trailing nines. "9.995" keeps "999", rounds up to "000" and gains a leading
    // 1, which moves the point and gives "10.00".
    if (subir) {
        int k = guardados.size() - 1;
        while (k >= 0) {
            if (guardados[k] == QLatin1Char('9')) {
                guardados[k] = QLatin1Char('0');
                --k;
            } else {
                guardados[k] = QChar(guardados[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) {
            guardados.prepend(QLatin1Char('1'));
            ++puntoEn;
        }
    }
    QString parteEntera = guardados.left(puntoEn);
    while (parteEntera.size() > 1 && parteEntera.startsWith(QLatin1Char('0')))
        parteEntera.remove(0, 1);
    if (parteEntera.isEmpty())
        parteEntera = QStringLiteral("0");
    QString s = parteEntera;
    if (decimales > 0)
        s += QLatin1Char('.') + guardados.mid(puntoEn);
    // A result with no non-zero digit drops the sign, so "-0.001" gives "0.00".
    bool cero = true;
    for (QChar c : s)
        if (c.isDigit() && c != QLatin1Char('0'))
            cero = false;
    if (negativo && !cero)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString TextoDecimal(double valor, int decimales)
{
    // Infinity and NaN have no decimal digits to round, so they are returned as QString::number
    // writes them.
    if (!std::isfinite(valor))
        return QString::number(valor);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor); // shortest round-trip form
    return RedondearTextoDecimal(QString::fromLatin1(buf, int(r.ptr - buf)), decimales);
}
