#pragma once
// The database object: MariaDB Connector/C over the text protocol. Every operation holds the
// object's mutex, since worker threads share the main connection with the screens.
//
// The session is the program's whatever the server's defaults: strict sql_mode with backslash
// escapes (the quoting helper relies on them) and utf8mb4, applied after every connection. A
// configured port always means TCP. A hung server ends an operation with an error after the
// timeout. A connection lost (2006/2013) outside a transaction is opened again once: a read is
// re-run on it, a write is not (it may have been executed) and raises its error. Inside a
// transaction nothing is re-opened: the transaction is lost, the error is raised and the object
// no longer counts itself inside it.

#include "data/InterfazBD.h"

#include <QStringList>
#include <chrono>
#include <mutex>

struct st_mysql;
struct st_mysql_res;

class CBDAccess : public IBD
{
public:
    CBDAccess();
    ~CBDAccess() override;
    CBDAccess(const CBDAccess &) = delete;
    CBDAccess &operator=(const CBDAccess &) = delete;

    bool EstaConectado() override;
    bool Conectar(const QString &cadenaConexion) override;
    bool Desconectar() override;
    void EjecutarDirecto(const QString &sql) override;
    std::unique_ptr<CFirstRecSet> Consultar(const QString &sql) override;
    bool Ejecutar(const QString &sql) override;
    qint64 EjecutarYObtenerId(const QString &sql) override;
    qint64 EjecutarContando(const QString &sql) override;
    QString ConsultarValor(const QString &sql) override;
    int IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void AnularTransaccion() override;
    bool EnTransaccion() override;
    void CrearPuntoGuardado(const QString &nombre) override;
    void VolverAPuntoGuardado(const QString &nombre) override;
    void LiberarPuntoGuardado(const QString &nombre) override;
    void AsignarTiempoEspera(unsigned segundos) override;

    // The server's thread id of this connection (0 when not connected).
    unsigned long IdConexion();

    // The session settings applied after every connection.
    static const char *const kModoSQL;

private:
    // Runs f, opening the connection again when it was lost (see above). Reads may be re-run.
    template <class F> auto Operar(bool repetible, F &&f) -> decltype(f());
    void Abrir();
    bool Reabrir();
    void Correr(const QString &sql, const QString &operacion, bool consulta);
    [[noreturn]] void Fallar(const QString &operacion, bool consulta);
    void Sentencia(const QString &sql, const QString &operacion);
    void PuntoGuardado(const QString &orden, const QString &nombre, const QString &operacion);
    bool Abierta() const;
    bool TransaccionAbierta() const;
    void Perdida(unsigned codigo, const char *razon);

    std::recursive_mutex m_mutex;
    st_mysql *m_mysql = nullptr;
    bool m_conectado = false;
    QString m_cadena;              // kept to open the connection again
    unsigned m_tiempoEspera = 120; // seconds
    bool m_enTransaccion = false;  // a transaction opened by IniciarTransaccion
    // The connection was lost (or timed out): the next operation outside a transaction opens
    // it again first. The client library's reason is kept for the commit that cannot happen.
    bool m_rota = false;
    unsigned m_codigoPerdida = 0;
    QString m_razonPerdida;
};
