#pragma once
// Base of every error class of the program. Each layer derives its own chain from it.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString mensaje) : m_mensaje(std::move(mensaje)), m_utf8(m_mensaje.toUtf8())
    {
    }
    const QString &Mensaje() const noexcept { return m_mensaje; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensaje;
    QByteArray m_utf8;
};

// Declares an error class E deriving from Base with the same message-only constructor.
#define ORBELIA_EXCEPCION(E, Base)                                                                 \
    class E : public Base                                                                          \
    {                                                                                              \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }

// "%s. %s": what the operation was, then the lower layer's message.
inline QString ConContexto(const QString &operacion, const QString &causa)
{
    return QStringLiteral("%1. %2").arg(operacion, causa);
}

// Message of any exception, for re-raising with context.
inline QString MensajeDe(const std::exception &e)
{
    if (auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Mensaje();
    return QString::fromUtf8(e.what());
}

// The platform's input/output error: an operating-system call on a file or device failed.
ORBELIA_EXCEPCION(EEntradaSalida, Exception);
