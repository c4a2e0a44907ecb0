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
    // The server's or the client library's error number (1062 duplicate key, 1213 deadlock,
    // 1205 lock wait, 2006/2013 connection lost; 2006 also when the object is not connected);
    // 0 only for a refusal of the layer itself that never reached the server.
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
    // Opens a transaction; refused (EBDAccessError) while one is open on the connection, since
    // START TRANSACTION would silently commit it.
    virtual int IniciarTransaccion() = 0;
    virtual void ConfirmarTransaccion() = 0;
    // Annulling after the connection was lost does nothing: the server dropped the transaction.
    virtual void AnularTransaccion() = 0;
    // A transaction opened by IniciarTransaccion counts until it is confirmed or annulled (also
    // after the server rolled it back on a deadlock), one opened by a statement while the server
    // reports it open; none after the connection was lost.
    virtual bool EnTransaccion() = 0;
    // Savepoints inside the open transaction. The name comes from code (letters, digits, _).
    virtual void CrearPuntoGuardado(const QString &nombre) = 0;
    virtual void VolverAPuntoGuardado(const QString &nombre) = 0;
    virtual void LiberarPuntoGuardado(const QString &nombre) = 0;
    // Read and write timeout of the connection in seconds (120 unless set; 0 restores 120);
    // takes effect when the connection is next opened.
    virtual void AsignarTiempoEspera(unsigned segundos) = 0;
};

using PIBD = std::shared_ptr<IBD>;

// A new, unconnected database object.
PIBD GetClass();
