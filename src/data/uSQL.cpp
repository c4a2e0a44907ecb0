/*
 * Turns values into SQL literal text: EscaparValorSQL rewrites characters one by one, ComillasSQL
 * wraps that in quotes, ValorONulo maps empty to NULL and EscaparLike protects LIKE wildcards.
 */
#include "data/uSQL.h"

QString EscaparValorSQL(const QString &valor)
{
    QString r;
    r.reserve(valor.size() + 8);
    for (const QChar c : valor) {
        switch (c.unicode()) {
        // Quotes are doubled rather than backslash-escaped: D'ANGELO becomes D''ANGELO.
        case '\'':
            r += QLatin1String("''");
            break;
        case '\\':
            r += QLatin1String("\\\\");
            break;
        case 0:
            r += QLatin1String("\\0");
            break;
        case '\n':
            r += QLatin1String("\\n");
            break;
        case '\r':
            r += QLatin1String("\\r");
            break;
        case 0x1a:
            r += QLatin1String("\\Z");
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString ComillasSQL(const QString &valor)
{
    return QLatin1Char('\'') + EscaparValorSQL(valor) + QLatin1Char('\'');
}

QString ValorONulo(const QString &valor)
{
    // An empty value is always written as NULL, never as ''.
    return valor.isEmpty() ? QStringLiteral("NULL") : ComillasSQL(valor);
}

QString EscaparLike(const QString &texto)
{
    QString s = texto;
    // Backslashes are doubled first so those added for % and _ are not doubled again: "50%_"
    // becomes "50\%\_".
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}
