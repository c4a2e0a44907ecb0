#pragma once
// The one interface through which the program talks to its database. Results come back as
// chains of records holding every value as text under its column name.

#include "data/uRecSet.h"
#include "platform/Exception.h"

#include <QString>
#include <memory>

class EBDAccessError : public Exception
{
public:
    explicit EBDAccessError(QString mensaje, unsigned codigo = 0)
        : Exception(std::move(mensaje)), m_codigo(codigo)
    {
    }
    // The server's error number (1062 for a duplicate key), 0 when none.
    unsigned Codigo() const noexcept { return m_codigo; }

private:
    unsigned m_codigo;
};

class EBDAccessErrorConsulta : public EBDAccessError
{
public:
    using EBDAccessError::EBDAccessError;
};

class IBD
{
public:
    virtual ~IBD() = default;
    virtual bool EstaConectado() = 0;
    virtual bool Conectar(const QString &cadenaConexion) = 0;
    virtual bool Desconectar() = 0;
    // Runs a statement as it is, without checking the connection first.
    virtual void EjecutarDirecto(const QString &sql) = 0;
    // The whole result copied into a chain, or nothing when it has no rows.
    virtual std::unique_ptr<CFirstRecSet> Consultar(const QString &sql) = 0;
    virtual bool Ejecutar(const QString &sql) = 0;
    // Ejecutar, answering the value LAST_INSERT_ID() holds after the statement (set by an
    // AUTO_INCREMENT insert or by LAST_INSERT_ID(expr)), in the same round trip.
    virtual qint64 EjecutarYObtenerId(const QString &sql) = 0;
    // Ejecutar, answering the number of rows the statement changed.
    virtual qint64 EjecutarContando(const QString &sql) = 0;
    // First column of the first row; empty text when there is no row.
    virtual QString ConsultarValor(const QString &sql) = 0;
    virtual int IniciarTransaccion() = 0;
    virtual void ConfirmarTransaccion() = 0;
    virtual void AnularTransaccion() = 0;
    virtual bool EnTransaccion() = 0;
};

using PIBD = std::shared_ptr<IBD>;

// A new, unconnected database object.
PIBD GetClass();
