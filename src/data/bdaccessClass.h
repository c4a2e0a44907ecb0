#pragma once
// The database object: MariaDB Connector/C over the text protocol. Every operation holds the
// object's mutex, since worker threads share the main connection with the screens.

#include "data/InterfazBD.h"

#include <QStringList>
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

    // The server's thread id of this connection (0 when not connected).
    unsigned long IdConexion();

private:
    void Correr(const QString &sql, const QString &operacion, bool consulta);
    [[noreturn]] void Fallar(const QString &operacion, bool consulta);
    bool Abierta() const;

    std::recursive_mutex m_mutex;
    st_mysql *m_mysql = nullptr;
    bool m_conectado = false;
};
