/*
 * Checks check digits by weighting each body digit, summing, and comparing a remainder with the
 * stored digit. The CUIT uses modulus 11 over ten digits; both CBU blocks share one helper that
 * differs only in length, complement and check position.
 */
#include "members/UValidadores.h"

namespace {

int Digito(QChar c)
{
    // -1 marks a non-digit, which makes the caller reject the text.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : -1;
}

} // namespace

bool TValidadorCUIT::Validar(const QString &texto) const
{
    static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    QString t = texto;
    t.remove(QLatin1Char('-'));
    if (t.size() != 11)
        return false;
    int suma = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = Digito(t[i]);
        if (d < 0)
            return false;
        suma += d * pesos[i];
    }
    // For example, when suma % 11 is 1, v is 10; when it is 0, v is 0.
    const int v = (11 - suma % 11) % 11;
    // Only the first character of the computed value is compared, so 10 matches "1".
    return QString::number(v)[0] == t[10];
}

bool TValidadorCBU::Verificar(const QString &texto, int longitud, bool complemento,
                              int posicion) const
{
    static const int pesos[13] = {3, 9, 7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    if (texto.size() != longitud)
        return false;
    int suma = 0;
    for (int i = 0; i < longitud - 1; ++i) {
        const int d = Digito(texto[i]);
        if (d < 0)
            return false;
        suma += d * pesos[i];
    }
    int r = suma % 10;
    // For example, a sum of 47 gives r = 7, and the complement makes it 3; a remainder of 0 stays
    // 0.
    if (complemento && r != 0)
        r = 10 - r;
    // The check character is compared as text, so a non-digit there never matches.
    return QString::number(r) == QString(texto[posicion - 1]);
}

bool TValidadorCBU::ValidarBloque1(const QString &texto) const
{
    return Verificar(texto, 8, false, 8);
}

bool TValidadorCBU::ValidarBloque2(const QString &texto) const
{
    return Verificar(texto, 14, true, 14);
}

bool TValidadorCBU::ValidarCBU(const QString &texto) const
{
    if (texto.size() != 22)
        return false;
    // The 22 characters split into the first 8 and the next 14, and both blocks must pass.
    return ValidarBloque1(texto.left(8)) && ValidarBloque2(texto.mid(8, 14));
}
