/*
 * Measures text widths and line heights in millimetres from per-character advance tables and wraps
 * text into lines with them. Avance looks up one UTF-16 code unit in the regular or bold table,
 * then in nine punctuation marks, then falls back to a default width. AnchoTexto sums these and
 * scales them by the point size, or gives every unit one width for families it takes for fixed
 * pitch. PartirEnLineas measures growing candidate lines with AnchoTexto to decide where to break.
 */
#include "platform/UMedidaTexto.h"

#include <cstdint>

namespace Informes {

namespace {

// Advance widths in units of 1/2048 em. Italics have the widths of the upright faces.
// U+0020 to U+00FF
const uint16_t AnchosRegular[224] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196, 1536,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    569,  682,  1139, 1139, 1139, 1139, 532,  1139, 682,  1509, 758,  1139, 1196, 682,  1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1100, 682,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024,
};
// € ‘ ’ “ ” – — • …
const uint16_t ExtraRegular[9] = {1139, 455, 455, 682, 682, 1139, 2048, 717, 2048};

// U+0020 to U+00FF
const uint16_t AnchosNegrita[224] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196, 1536,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    569,  682,  1139, 1139, 1139, 1139, 573,  1139, 682,  1509, 758,  1139, 1196, 682,  1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1139, 682,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1139, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1251, 1251, 1251, 1251, 1251, 1251, 1251, 1124, 1251, 1251, 1251, 1251, 1251, 1139, 1251, 1139,
};
// € ‘ ’ “ ” – — • …
const uint16_t ExtraNegrita[9] = {1139, 569, 569, 1024, 1024, 1139, 2048, 717, 2048};

constexpr double UnidadesPorEm = 2048;
// Ascent + descent + line gap of the face.
constexpr double AltoLineaEnUnidades = 1854 + 434 + 67;
constexpr uint16_t AnchoFijo = 1229;
constexpr uint16_t AnchoDesconocido = 1139;

// Matches substrings without regard to case, so any family containing "Courier" or "Mono" uses one
// width for all characters, bold or not.
bool EsDePasoFijo(const QString &familia)
{
    return familia.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ||
           familia.contains(QLatin1String("Mono"), Qt::CaseInsensitive);
}

// Code units below 0x20, such as a tab, measure nothing. Any other unit outside the table and the
// extras, including each half of a surrogate pair, takes AnchoDesconocido.
uint16_t Avance(char16_t c, bool negrita)
{
    if (c >= 0x20 && c <= 0xFF)
        return (negrita ? AnchosNegrita : AnchosRegular)[c - 0x20];
    static constexpr char16_t extras[9] = {u'€', u'‘', u'’', u'“', u'”', u'–', u'—', u'•', u'…'};
    for (int i = 0; i < 9; ++i)
        if (extras[i] == c)
            return (negrita ? ExtraNegrita : ExtraRegular)[i];
    return c < 0x20 ? 0 : AnchoDesconocido;
}

// At 10 pt an em is 10 × 25.4 / 72 ≈ 3.528 mm, so one unit is about 0.00172 mm.
double MmPorUnidad(const TFuente &f)
{
    return f.puntos * MmPorPunto / UnidadesPorEm;
}

} // namespace

double AnchoTexto(const QString &texto, const TFuente &fuente)
{
    double unidades = 0;
    if (EsDePasoFijo(fuente.familia)) {
        // texto.size() counts UTF-16 code units; at 10 pt ten characters measure 10 × 1229 ×
        // 0.00172 ≈ 21.2 mm.
        unidades = double(AnchoFijo) * texto.size();
    } else {
        for (QChar c : texto)
            unidades += Avance(c.unicode(), fuente.negrita);
    }
    return unidades * MmPorUnidad(fuente);
}

double AltoLinea(const TFuente &fuente)
{
    // At 10 pt this is 2355 × 0.00172 ≈ 4.06 mm.
    return AltoLineaEnUnidades * MmPorUnidad(fuente);
}

QStringList PartirEnLineas(const QString &texto, const TFuente &fuente, double ancho)
{
    // Lets a line measured at exactly the box width fit despite rounding in the sum.
    constexpr double tolerancia = 1e-6;
    const auto cabe = [&](const QString &s) { return AnchoTexto(s, fuente) <= ancho + tolerancia; };
    QStringList lineas;
    QString normal = texto;
    // Only LF and CR LF start a new paragraph; a lone CR stays in the text and measures zero.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &parrafo : normal.split(QLatin1Char('\n'))) {
        const qsizetype antes = lineas.size();
        QString linea;
        bool hayLinea = false;
        // Skipping empty parts collapses runs of spaces and drops leading and trailing ones; tabs
        // are not break points.
        for (const QString &palabra : parrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidata = hayLinea ? linea + QLatin1Char(' ') + palabra : palabra;
            // In a box four characters wide, "aa bb" fails as a candidate, so "aa" is emitted and
            // "bb" opens the next line.
            if (cabe(candidata)) {
                linea = candidata;
                hayLinea = true;
                continue;
            }
            if (hayLinea)
                lineas << linea;
            // A word wider than the line is cut where it overflows (at least one character
            // per line, so that a very narrow box still ends).
            QString resto = palabra;
            while (!cabe(resto)) {
                int n = 1;
                while (n < resto.size() && cabe(resto.left(n + 1)))
                    ++n;
                lineas << resto.left(n);
                resto = resto.mid(n);
            }
            // The leftover piece fits, so the next word may join it on the same line.
            linea = resto;
            hayLinea = !resto.isEmpty();
        }
        // An empty paragraph is an empty line; a cut word that ended a line leaves none.
        if (hayLinea || lineas.size() == antes)
            lineas << linea;
    }
    // An empty text gives one empty line, never an empty list.
    return lineas;
}

} // namespace Informes
