/*
 * Implements the shared conversions declared in the header. Amounts first become a plain decimal
 * text through TextoDecimal or Currency::Texto, so rounding happens once, and FijoDesdeTexto or
 * LetrasDesdeTexto then only reshape that text. Words are built bottom-up: DoceCifrasEnLetras
 * splits a zero-padded twelve-digit text into two six-digit groups, SeisCifrasEnLetras splits each
 * of those into two three-digit groups, and TresCifrasEnLetras spells each group with
 * DigitoEnLetras. Dates use the fixed "dd/MM/yyyy" form, and the message boxes go through
 * Dialogos::Mensaje.
 */
#include "core/uFunciones.h"

#include <QSysInfo>
#include <algorithm>
#include <cmath>

// ---- Numbers ----

namespace {

// The digits are kept as text, so splitting never changes the value that was already rounded.
struct PartesNumero
{
    bool negativo = false;
    QString entero;
    QString decimales;
};

// Splits a plain decimal text ("-12.50") into sign, integer and decimal digits.
PartesNumero Partir(const QString &texto)
{
    PartesNumero p;
    QString t = texto;
    if (t.startsWith(QLatin1Char('-'))) {
        p.negativo = true;
        t.remove(0, 1);
    }
    // Without a point, the whole text is the integer part and decimales stays empty.
    const int punto = t.indexOf(QLatin1Char('.'));
    p.entero = punto < 0 ? t : t.left(punto);
    p.decimales = punto < 0 ? QString() : t.mid(punto + 1);
    return p;
}

// "000.00###" applied to a text already rounded to at most five decimals.
QString FijoDesdeTexto(bool conPunto, const QString &texto)
{
    PartesNumero p = Partir(texto);
    // Trailing zeros are trimmed only down to two decimals: "5.00000" gives "5.00" and "0.12340"
    // gives "0.1234".
    while (p.decimales.size() > 2 && p.decimales.endsWith(QLatin1Char('0')))
        p.decimales.chop(1);
    while (p.decimales.size() < 2)
        p.decimales.append(QLatin1Char('0'));
    // The integer part is padded to three positions, so "5" becomes "005" before the blanking loop
    // turns it into "  5".
    while (p.entero.size() < 3)
        p.entero.prepend(QLatin1Char('0'));
    QString s =
        (p.negativo ? QStringLiteral("-") : QString()) + p.entero + QLatin1Char('.') + p.decimales;
    // Leading zeros become blanks, except the one that stands before the point.
    for (int i = 0; i + 1 < s.size() && s[i] == QLatin1Char('0') && s[i + 1].isDigit(); ++i)
        s[i] = QLatin1Char(' ');
    // Without the point, "  5.00" becomes "  500", so the last two characters are implied
    // decimals.
    if (!conPunto)
        s.remove(QLatin1Char('.'));
    return s;
}

// Amount in words from its two-decimal text.
QString LetrasDesdeTexto(const QString &texto)
{
    const PartesNumero p = Partir(texto);
    // Twelve digits is what the words can express; an amount beyond it is refused, not cut.
    if (p.entero.size() > 12)
        throw EValida(QStringLiteral("El importe %1 es demasiado grande para expresarlo en letras")
                          .arg(texto));
    // Left padding to twelve places the amount in the low groups: "1234" becomes "000000001234".
    QString letras = DoceCifrasEnLetras(p.entero.rightJustified(12, QLatin1Char('0')));
    // One decimal is completed and more are cut to two: "5" gives "50", and no decimals give "00".
    const QString centavos = p.decimales.leftJustified(2, QLatin1Char('0')).left(2);
    // Whole amounts get no fraction suffix.
    if (centavos != QLatin1String("00"))
        letras += QStringLiteral(" CON ") + centavos + QStringLiteral("/100");
    letras = letras.trimmed();
    // The sign is added after the words: -3.5 gives "MENOS TRES CON 50/100".
    if (p.negativo)
        letras.prepend(QStringLiteral("MENOS "));
    return letras;
}

} // namespace

QString FormatearImporte(bool dosDecimales, double valor)
{
    // TextoDecimal with 2 or 5 decimals does the rounding the header describes.
    return TextoDecimal(valor, dosDecimales ? 2 : 5);
}

QString FormatearImporte(bool dosDecimales, Currency valor)
{
    // Currency gives four decimals, and the appended '0' brings it to the five of the double
    // overload.
    return dosDecimales ? valor.Texto(2) : valor.Texto(4) + QLatin1Char('0');
}

QString FormatearImporteFijo(bool conPunto, double valor)
{
    // Five decimals go in, and FijoDesdeTexto trims the trailing zeros beyond the second.
    return FijoDesdeTexto(conPunto, TextoDecimal(valor, 5));
}

QString FormatearImporteFijo(bool conPunto, Currency valor)
{
    return FijoDesdeTexto(conPunto, valor.Texto(4));
}

double TextoANumero(const QString &texto)
{
    QString t = texto.trimmed();
    // A comma is read as the decimal point, so "1,5" gives 1.5; a grouped "1.234,56" becomes
    // "1.234.56" and is refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinities and NaN are refused along with unreadable text, so callers only ever get finite
    // values.
    if (!ok || !std::isfinite(v))
        throw EConversion(QStringLiteral("'%1' no es un número válido").arg(texto));
    return v;
}

double TextoAReal(const QString &texto, const QString &campo)
{
    try {
        return TextoANumero(texto);
    } catch (const EConversion &) {
        throw EValida(QStringLiteral("El valor en %1 no es válido").arg(campo));
    }
}

int TextoAEntero(const QString &texto, const QString &campo)
{
    bool ok = false;
    // toInt fails on decimals such as "1.5" and on values outside int, and both cases raise
    // EValida.
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EValida(QStringLiteral("El valor en %1 no es válido").arg(campo));
    return v;
}

int Signo(double x)
{
    // Gives -1, 0 or 1; for NaN both comparisons are false, so the result is 0.
    return (x > 0) - (x < 0);
}

QString ImporteEnLetras(double importe)
{
    return LetrasDesdeTexto(FormatearImporte(true, importe));
}

QString ImporteEnLetras(Currency importe)
{
    return LetrasDesdeTexto(importe.Texto(2));
}

QString EnteroEnLetras(qint64 n)
{
    // The number is zero-padded to the twelve places DoceCifrasEnLetras expects.
    return DoceCifrasEnLetras(QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0')));
}

QString DoceCifrasEnLetras(const QString &d)
{
    // h is the millions group (the first six digits) and l is the group below a million.
    const QString h = SeisCifrasEnLetras(d.mid(0, 6));
    QString l = SeisCifrasEnLetras(d.mid(6, 6));
    if (h == QLatin1String("CERO"))
        return l;
    // An exact number of millions drops the "CERO": "000002000000" gives "DOS MILLONES".
    if (l == QLatin1String("CERO"))
        l.clear();
    // Words are separated by single blanks, also where a group is empty (cheques, receipts).
    const QString millones =
        h == QLatin1String("UNO") ? QStringLiteral("UN MILLON") : h + QStringLiteral(" MILLONES");
    return l.isEmpty() ? millones : millones + QLatin1Char(' ') + l;
}

QString SeisCifrasEnLetras(const QString &d)
{
    const QString t = TresCifrasEnLetras(d.mid(0, 3));
    QString u = TresCifrasEnLetras(d.mid(3, 3));
    // Only the group that closes the number turns "UN" into "UNO": "001" gives "UNO" and "021"
    // gives "VEINTIUNO", while the thousands keep "UN" ("021000" gives "VEINTIUN MIL").
    if (u.endsWith(QLatin1String("UN")))
        u += QLatin1Char('O');
    // Below a thousand only the lower three digits are spoken.
    if (t == QLatin1String("CERO"))
        return u;
    if (u == QLatin1String("CERO"))
        u.clear();
    const QString miles = t + QStringLiteral(" MIL");
    return u.isEmpty() ? miles : miles + QLatin1Char(' ') + u;
}

QString TresCifrasEnLetras(const QString &d)
{
    const QChar h = d.at(0), t = d.at(1), u = d.at(2);
    const QChar cero = QLatin1Char('0');

    QString w;
    // The unit 1 is spelled "UN" here; SeisCifrasEnLetras completes it to "UNO" where it ends the
    // number.
    if (u == QLatin1Char('1'))
        w = QStringLiteral("UN");
    else if (u != cero)
        w = DigitoEnLetras(u);
    // "Y" joins the unit to the tens only from thirty up, because the teens and twenties fuse it
    // into one word: "045" gives "CUARENTA Y CINCO".
    if (u != cero && t != cero && t != QLatin1Char('1') && t != QLatin1Char('2'))
        w = QStringLiteral("Y ") + w;

    QString decenas;
    switch (t.unicode()) {
    case '0':
        decenas = w;
        break;
    case '1': {
        static const char *const especiales[] = {"DIEZ",  "ONCE",    "DOCE",
                                                 "TRECE", "CATORCE", "QUINCE"};
        const int k = u.unicode() - '0';
        // 10 to 15 have their own names, and 16 to 19 are "DIECI" plus the unit: "017" gives
        // "DIECISIETE".
        decenas = k <= 5 ? QString::fromLatin1(especiales[k]) : QStringLiteral("DIECI") + w;
        break;
    }
    case '2':
        // "020" gives "VEINTE" and "023" gives "VEINTITRES".
        decenas = u == cero ? QStringLiteral("VEINTE") : QStringLiteral("VEINTI") + w;
        break;
    default: {
        static const char *const nombres[] = {"TREINTA", "CUARENTA", "CINCUENTA", "SESENTA",
                                              "SETENTA", "OCHENTA",  "NOVENTA"};
        // Subtracting '3' maps the tens digits 3 to 9 onto the seven names.
        decenas = QString::fromLatin1(nombres[t.unicode() - '3']);
        if (!w.isEmpty())
            decenas += QLatin1Char(' ') + w;
        break;
    }
    }

    const bool restoCero = t == cero && u == cero;
    QString centenas;
    switch (h.unicode()) {
    case '0':
        // An all-zero group gives "CERO", and the callers compare against that word to leave a
        // group out.
        return restoCero ? QStringLiteral("CERO") : decenas;
    case '1':
        // Exactly one hundred is "CIEN"; 101 to 199 start with "CIENTO".
        if (restoCero)
            return QStringLiteral("CIEN");
        centenas = QStringLiteral("CIENTO");
        break;
    case '5':
        centenas = QStringLiteral("QUINIENTOS");
        break;
    case '7':
        centenas = QStringLiteral("SETECIENTOS");
        break;
    case '9':
        centenas = QStringLiteral("NOVECIENTOS");
        break;
    default:
        // The regular hundreds are the digit plus "CIENTOS": "200" gives "DOSCIENTOS"; 500, 700
        // and 900 are handled above.
        centenas = DigitoEnLetras(h) + QStringLiteral("CIENTOS");
        break;
    }
    return restoCero ? centenas : centenas + QLatin1Char(' ') + decenas;
}

QString DigitoEnLetras(QChar d)
{
    static const char *const nombres[] = {"CERO",  "UNO",  "DOS",   "TRES", "CUATRO",
                                          "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
    const int k = d.unicode() - '0';
    // A character that is not a digit gives the empty text.
    return k >= 0 && k <= 9 ? QString::fromLatin1(nombres[k]) : QString();
}

// ---- Dates ----

QDate CadenaAFecha(const QString &texto)
{
    const QString t = texto.trimmed();
    // The flag stays true for the empty text as well as for the blank mask, since no character
    // clears it.
    bool soloMascara = true;
    for (QChar c : t)
        if (c != QLatin1Char('/') && c != QLatin1Char(' '))
            soloMascara = false;
    if (soloMascara)
        return QDate();
    // The padded form is tried first, then the form with a one-digit day and month.
    QDate f = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!f.isValid())
        f = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!f.isValid())
        throw EConversion(QStringLiteral("'%1' no es una fecha válida").arg(texto));
    return f;
}

QString FechaATexto(const QDate &fecha)
{
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DiaDeFecha(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("dd"));
}

QString MesDeFecha(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("MM"));
}

QString AnioDeFecha(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("yyyy"));
}

int ParteDeFecha(QChar letra, const QDate &fecha)
{
    switch (letra.unicode()) {
    case 'd':
        return fecha.day();
    case 'm':
        return fecha.month();
    case 'y':
        return fecha.year();
    default:
        return 0;
    }
}

int PeriodoNumerico(const QDate &fecha)
{
    // Month 3 of year Y gives Y * 100 + 3, so periods sort numerically; an invalid date gives 0.
    return fecha.isValid() ? fecha.year() * 100 + fecha.month() : 0;
}

int PeriodoNumericoDeTexto(const QString &texto)
{
    // Only the text before the first blank is read, which drops a time part; an unreadable date
    // raises EConversion from CadenaAFecha.
    return PeriodoNumerico(CadenaAFecha(texto.trimmed().section(QLatin1Char(' '), 0, 0)));
}

QString FormatearFechaSegunPatron(const QString &fecha, const QString &patron)
{
    QString r;
    // Each letter copies a fixed slice of "dd/mm/yyyy" (day at 0, month at 3, year at 6), so the
    // input must already have that layout; "ymd" gives "yyyymmdd".
    for (QChar c : patron) {
        switch (c.unicode()) {
        case 'd':
            r += fecha.mid(0, 2);
            break;
        case 'm':
            r += fecha.mid(3, 2);
            break;
        case 'y':
            r += fecha.mid(6, 4);
            break;
        case '-':
        case '/':
            r += c;
            break;
        default:
            break;
        }
    }
    return r;
}

// ---- Texts ----

QString RepetirCaracter(QChar c, int n)
{
    // A zero or negative count gives the empty text.
    return n > 0 ? QString(n, c) : QString();
}

QString Rellenar(const QString &texto, int ancho, QChar c, bool izquierda)
{
    // With izquierda the padding goes on the left, which right-aligns the text.
    return izquierda ? texto.rightJustified(ancho, c) : texto.leftJustified(ancho, c);
}

QString SoloDigitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QString EscaparTexto(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

bool EsAlfanumerico(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

QStringList SepararPalabras(const QString &texto, const QString &separadores)
{
    QStringList piezas;
    QString actual;
    for (QChar c : texto) {
        // A separator only closes a non-empty piece, so runs of separators and separators at
        // either end add no empty pieces.
        if (separadores.contains(c)) {
            if (!actual.isEmpty())
                piezas << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty())
        piezas << actual;
    return piezas;
}

TRutaSeparada SepararRuta(const QString &ruta)
{
    // lastIndexOf gives -1 when a separator is absent, so max picks whichever of the two appears
    // later.
    const int k = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    // Without any separator the whole text is the file name and the folder is empty.
    if (k < 0)
        return {QString(), ruta};
    return {ruta.left(k), ruta.mid(k + 1)};
}

QString FormatearCUIL(const QString &texto)
{
    const QString t = texto.trimmed();
    // Exactly eleven digits: a longer text would lose digits, a shorter one is incomplete.
    if (t.size() != 11 || SoloDigitos(t) != t)
        throw EValida(QStringLiteral("El CUIL %1 es inválido").arg(texto));
    // The digits are split as two, eight and one.
    return t.mid(0, 2) + QLatin1Char('-') + t.mid(2, 8) + QLatin1Char('-') + t.mid(10, 1);
}

QString NombreEquipo()
{
    return QSysInfo::machineHostName();
}

// ---- Message boxes ----

void MensajeError(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Error, Dialogos::Botones::Ok);
}

void MensajeAdvertencia(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Advertencia, Dialogos::Botones::Ok);
}

Dialogos::Respuesta Pregunta(const QString &texto, const QString &titulo)
{
    // The answer is whichever of Yes, No or Cancel was pressed.
    return Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Pregunta,
                             Dialogos::Botones::SiNoCancelar);
}
