#pragma once
// A throwaway MariaDB server for the tests that hang, stop or restart the server under a
// running program. The shared private server (scripts/db) serves other test programs at the same
// time and is never signalled. This one lives in a temporary folder, listens on a free loopback
// port and its own socket, holds the program's account (with a password, as scripts/db creates
// it) and is continued, shut down (killed if it does not end) and removed at the end, whatever
// the test did.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>

class ServidorPropio
{
public:
    // opciones: further mariadbd options, e.g. defaults other than the program's.
    explicit ServidorPropio(const QStringList &opciones = {});
    ~ServidorPropio();
    ServidorPropio(const ServidorPropio &) = delete;
    ServidorPropio &operator=(const ServidorPropio &) = delete;

    static const QString kBase; // a database the program's account may use

    unsigned Puerto() const { return m_puerto; }
    // The program's connection string to kBase on this server.
    QString CadenaConexion(const QString &servidor = QStringLiteral("127.0.0.1")) const;
    // Runs statements as root through the socket; answers the first column of the last result.
    QString ComoRoot(const QString &sql) const;

    void Detener(); // orderly shutdown, waited for
    void Iniciar(); // on the same data folder and port, waited for until it answers
    void Reiniciar();

    // The server stopped with SIGSTOP while this lives; continued when it ends, and by a
    // watchdog after `limiteMs` should the test hang itself.
    class Congelado
    {
    public:
        Congelado(ServidorPropio &servidor, int limiteMs);
        ~Congelado();
        Congelado(const Congelado &) = delete;
        Congelado &operator=(const Congelado &) = delete;
        // Whether the watchdog had to continue it (the test waited too long).
        bool Vencido() const { return m_vencido; }

    private:
        ServidorPropio &m_servidor;
        std::mutex m_mutex;
        std::condition_variable m_fin;
        bool m_terminar = false;
        std::atomic<bool> m_vencido{false};
        std::thread m_vigia;
    };

private:
    void Lanzar();
    void EsperarListo();
    QString Registro() const;

    QTemporaryDir m_dir;
    QString m_usuario;
    QString m_mariadbd;
    QStringList m_opciones;
    unsigned m_puerto = 0;
    pid_t m_pid = -1;
};
