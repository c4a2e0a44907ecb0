#pragma once
// The one way values from data or from the user enter SQL text. Statements are built as text
// with quoted literals; each value is escaped here, never the statement as a whole.

#include <QString>

// The value's characters escaped for a MariaDB single-quoted literal (quote, backslash, NUL,
// line ends and Ctrl-Z), without the surrounding quotes.
QString EscaparValorSQL(const QString &valor);
// The value as a quoted literal: 'D''ANGELO'.
QString ComillasSQL(const QString &valor);
// The text as a literal piece of a LIKE pattern: its %, _ and backslash match themselves.
// The result still goes through ComillasSQL.
QString EscaparLike(const QString &texto);
// NULL for an empty value, otherwise the quoted literal.
QString ValorONulo(const QString &valor);
