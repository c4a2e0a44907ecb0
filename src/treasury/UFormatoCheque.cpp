/*
 * Turns a stored cheque format into printer bytes and fills it for each cheque.
 * TraducirFormatoCheque decodes the comma-and-semicolon notation. ArmarCheque then replaces %NAME%
 * placeholders: dates and the numeric amount come from Fijo, while the payee and the amount in
 * words are laid over segments read by LeerGruposCheque and placed by DisponerTextoCheque. A
 * malformed placeholder, a missing date or a text that overflows its segments throws
 * EFormatoCheque or ETextoNoCabeEnCheque, so a cheque is either built whole or not at all.
 */
#include "treasury/UFormatoCheque.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"

namespace {

// Upper limit on the number of pairs in one layout group.
constexpr int kMaximoPares = 5;

QString Guiones(int n)
{
    return n > 0 ? QString(n, QLatin1Char('-')) : QString();
}

QByteArray Latin1(const QString &texto)
{
    // toLatin1 turns what ISO-8859-1 lacks into '?', which is what the printer gets.
    return texto.toLatin1();
}

// The cheque printers use the PC code page, where "Ñ" is 0xA5. A payee typed in mixed case
// ("Muñoz", "José") would otherwise print ISO-8859-1 bytes the printer shows as other signs: the
// Spanish letters go to the bytes that PC-437 and PC-850 share, and the capital vowels with an
// accent, which only one of them has, lose the accent.
void AOrdenDeParaLaImpresora(QByteArray &bytes)
{
    static const struct
    {
        char latin1;
        char pc;
    } kLetras[] = {
        {'\xD1', '\xA5'}, {'\xF1', '\xA4'}, {'\xE1', '\xA0'}, {'\xE9', '\x82'}, {'\xED', '\xA1'},
        {'\xF3', '\xA2'}, {'\xFA', '\xA3'}, {'\xFC', '\x81'}, {'\xDC', '\x9A'}, {'\xC9', '\x90'},
        {'\xC1', 'A'},    {'\xCD', 'I'},    {'\xD3', 'O'},    {'\xDA', 'U'},
    };
    // The break stops at the first match, so each byte is translated at most once. Only the payee
    // goes through this step.
    for (char &c : bytes)
        for (const auto &l : kLetras)
            if (c == l.latin1) {
                c = l.pc;
                break;
            }
}

QByteArray ArmarTextoDispuesto(const QString &campo, const QString &texto, const QString &pares,
                               bool esAOrdenDe)
{
    bool cabe = true;
    const QString dispuesto = DisponerTextoCheque(texto, LeerGruposCheque(pares), &cabe);
    // The text is refused rather than printed in part.
    if (!cabe)
        throw ETextoNoCabeEnCheque(
            QStringLiteral("%1 \"%2\" no cabe en los renglones del formato").arg(campo, texto));
    QByteArray bytes = Latin1(dispuesto);
    if (esAOrdenDe)
        AOrdenDeParaLaImpresora(bytes);
    return bytes;
}

QDate FechaDePago(const TDatosCheque &c)
{
    // When both dates are equal, the payment date is the day before: a deposit date of the 10th
    // prints the 9th.
    return c.fechaDeposito == c.fechaEmision ? c.fechaDeposito.addDays(-1) : c.fechaDeposito;
}

const QString kFecha1 = QStringLiteral("%1 de %2    %3");
const QString kFecha2 = QStringLiteral("%1    %2         %3");
const QString kFecha4 = QStringLiteral("%1  %2       %3");
const QString kFecha5 = QStringLiteral("%1    %2          %3");

QByteArray Fecha(const QDate &fecha, const QString &patron, const char *cual)
{
    // A cheque without the date a placeholder needs is refused instead of being printed with a
    // blank.
    if (!fecha.isValid())
        throw EFormatoCheque(QStringLiteral("El cheque no tiene %1").arg(QLatin1String(cual)));
    return Latin1(FechaEnLetras(fecha, patron));
}

// The fixed placeholders (name without the percent signs), or nothing.
std::optional<QByteArray> Fijo(const QString &nombre, const TDatosCheque &c)
{
    static const char *emision = "fecha de emisión";
    static const char *deposito = "fecha de depósito";
    if (nombre == QLatin1String("FEMILET1"))
        return Fecha(c.fechaEmision, kFecha1, emision);
    if (nombre == QLatin1String("FEMILET2") || nombre == QLatin1String("FEMILET3"))
        return Fecha(c.fechaEmision, kFecha2, emision);
    if (nombre == QLatin1String("FEMILET4"))
        return Fecha(c.fechaEmision, kFecha4, emision);
    if (nombre == QLatin1String("FEMILET5"))
        return Fecha(c.fechaEmision, kFecha5, emision);
    if (nombre == QLatin1String("FCONLET1"))
        return Fecha(c.fechaDeposito, kFecha1, deposito);
    if (nombre == QLatin1String("FCONLET2") || nombre == QLatin1String("FCONLET3"))
        return Fecha(c.fechaDeposito, kFecha2, deposito);
    if (nombre == QLatin1String("FCONLETCPD1"))
        return Fecha(FechaDePago(c), kFecha1, deposito);
    if (nombre == QLatin1String("FCONLETCPD2") || nombre == QLatin1String("FCONLETCPD3"))
        return Fecha(FechaDePago(c), kFecha2, deposito);
    if (nombre == QLatin1String("IMPNUM"))
        return Latin1(ImporteNumericoCheque(c.importe));
    // Any other name is left to ArmarCheque's prefix checks.
    return std::nullopt;
}

} // namespace

QByteArray TraducirFormatoCheque(const QString &cadena)
{
    const QByteArray t = Latin1(cadena);
    QByteArray r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        const char c = t[i];
        // Semicolons are dropped; they only separate runs of text.
        if (c == ';') {
            ++i;
            continue;
        }
        if (c != ',') {
            r.append(c);
            ++i;
            continue;
        }
        // ",," is a literal comma, so ",,5" gives "," followed by the character "5".
        if (i + 1 < t.size() && t[i + 1] == ',') {
            r.append(',');
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        int codigo = 0;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            // Digits accumulate modulo 256: ",27" gives byte 27, and ",300" gives byte 44.
            codigo = (codigo * 10 + (t[j] - '0')) % 256;
            ++j;
        }
        // A comma followed by no code is kept as it is.
        r.append(j == i + 1 ? ',' : static_cast<char>(codigo));
        i = j;
    }
    return r;
}

std::vector<TSegmentoCheque> LeerGruposCheque(const QString &pares)
{
    const auto invalido = [&]() {
        return EFormatoCheque(
            QStringLiteral("El grupo de disposición \"%1\" del formato de cheque no es válido")
                .arg(pares));
    };
    // "4030" is two pairs; "403" is odd and is refused.
    if (pares.size() % 2 != 0 || pares.size() / 2 > kMaximoPares || pares.isEmpty())
        throw invalido();
    std::vector<TSegmentoCheque> segmentos;
    bool anteriorEsAncho = false;
    for (qsizetype i = 0; i < pares.size(); i += 2) {
        // Only the first character is made upper-case, so "s1" works like "S1".
        const QChar a = pares[i].toUpper(), b = pares[i + 1];
        if (!b.isDigit() || b.unicode() > 127)
            throw invalido();
        const int digito = b.unicode() - '0';
        if (a.isDigit() && a.unicode() <= 127) {
            const int ancho = (a.unicode() - '0') * 10 + digito;
            if (ancho == 0)
                throw invalido();
            segmentos.push_back({ancho, 0, 0});
            anteriorEsAncho = true;
            continue;
        }
        if (a != QLatin1Char('-') && a != QLatin1Char('S'))
            throw invalido();
        if (i == 0)
            throw invalido();
        // A "-" or "S" pair after another "-" or "S" pair is ignored. "40-3" gives width 40 with 3
        // dashes, and "30S1" gives width 30 with one extra break.
        if (anteriorEsAncho) {
            if (a == QLatin1Char('-'))
                segmentos.back().guiones = digito;
            else
                segmentos.back().saltos = digito;
        }
        anteriorEsAncho = false;
    }
    return segmentos;
}

QString DisponerTextoCheque(const QString &texto, const std::vector<TSegmentoCheque> &segmentos,
                            bool *cabe)
{
    static const QString salto = QStringLiteral("\n\r");
    QString r;
    QString resto = texto;
    for (size_t s = 0; s < segmentos.size(); ++s) {
        const TSegmentoCheque &g = segmentos[s];
        if (s > 0)
            r += salto;
        // The test is on the whole text, so after the text ends each remaining segment becomes
        // width+1 dashes. An empty text prints only the breaks.
        if (!texto.isEmpty()) {
            QString pieza;
            if (resto.size() < g.ancho) {
                pieza = resto + Guiones(g.ancho - int(resto.size()) + 1);
                resto.clear();
            } else {
                // "ANA LIA ROSA" over two segments of 8 gives "ANA LIA " (cut after the blank at
                // index 7), then "ROSA" and 5 dashes.
                const qsizetype blanco = resto.lastIndexOf(QLatin1Char(' '), g.ancho - 1);
                // A word longer than the segment has no blank to cut at: it is cut inside.
                const qsizetype largo = blanco >= 0 ? blanco + 1 : g.ancho;
                pieza = resto.left(largo);
                resto = resto.mid(largo);
                pieza += Guiones(g.ancho - int(pieza.size()));
            }
            if (g.guiones > 0) {
                pieza += Guiones(g.guiones);
                // The cut keeps width plus dashes, trimming the extra dash a short last piece
                // received.
                pieza.truncate(g.ancho + g.guiones);
            }
            r += pieza;
        }
        for (int k = 0; k < g.saltos; ++k)
            r += salto;
    }
    // The text fits only if nothing is left once every segment is used.
    if (cabe)
        *cabe = resto.isEmpty();
    return r;
}

QString FechaEnLetras(const QDate &fecha, const QString &patron)
{
    return patron.arg(fecha.day()).arg(NombresMeses().at(fecha.month() - 1)).arg(fecha.year());
}

QString ImporteNumericoCheque(Currency importe)
{
    // The two-decimal text with its point turned into a comma.
    return importe.Texto(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QByteArray ArmarCheque(const QByteArray &formato, const TDatosCheque &cheque)
{
    QByteArray r;
    r.reserve(formato.size() + 128);
    qsizetype i = 0;
    while (i < formato.size()) {
        const char c = formato[i];
        // A "%" with no later "%" is copied as text.
        const qsizetype cierre = c == '%' ? formato.indexOf('%', i + 1) : -1;
        if (cierre < 0) {
            r.append(c);
            ++i;
            continue;
        }
        // Names are upper-cased, so placeholders match in any case.
        const QString nombre = QString::fromLatin1(formato.mid(i + 1, cierre - i - 1)).toUpper();
        std::optional<QByteArray> valor = Fijo(nombre, cheque);
        // What follows the prefix is the layout group: "AORDENDE40-3" passes "40-3".
        if (!valor && nombre.startsWith(QLatin1String("AORDENDE")))
            valor = ArmarTextoDispuesto(QStringLiteral("El campo A Orden De"), cheque.aOrdenDe,
                                        nombre.mid(8), true);
        else if (!valor && nombre.startsWith(QLatin1String("IMPLET")))
            valor = ArmarTextoDispuesto(QStringLiteral("El importe en letras"),
                                        ImporteEnLetras(cheque.importe), nombre.mid(6), false);
        else if (!valor && nombre.startsWith(QLatin1String("ESPACIOS"))) {
            const QString n = nombre.mid(8);
            // Exactly two digits: "ESPACIOS05" gives 5 blanks.
            if (n.size() != 2 || !n[0].isDigit() || !n[1].isDigit())
                throw EFormatoCheque(
                    QStringLiteral("El marcador \"%%1%\" del formato de cheque no es válido")
                        .arg(nombre));
            valor = QByteArray(n.toInt(), ' ');
        }
        if (!valor) {
            // Not a placeholder: the percent sign is text, and the next one may open one.
            r.append(c);
            ++i;
            continue;
        }
        r.append(*valor);
        // Scanning resumes after the closing "%".
        i = cierre + 1;
    }
    return r;
}
