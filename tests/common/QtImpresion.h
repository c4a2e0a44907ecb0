#pragma once
// Lets GoogleTest print Qt texts and dates in its messages. Included in every test program.
#include <QDate>
#include <QString>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << '"' << s.toStdString() << '"';
}

inline std::ostream &operator<<(std::ostream &os, const QDate &d)
{
    return os << d.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s;
}
inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d;
}
