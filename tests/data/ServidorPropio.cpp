/*
 * Runs a private MariaDB server for one test. The constructor creates a data folder with
 * mariadb-install-db, picks a free loopback port, forks mariadbd, and then, as root over the Unix
 * socket, creates the program's account and the kBase database. Iniciar, Detener and Reiniciar
 * start and stop that process, whose id is kept in m_pid (-1 when none is tracked), and the
 * destructor stops it. Congelado holds the server under SIGSTOP for its own lifetime, and a
 * watchdog thread continues the server once a time limit has passed.
 */
#include "ServidorPropio.h"

#include "data/UCadenaConexion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mysql.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

const QString ServidorPropio::kBase = QStringLiteral("orbelia_propia");

namespace {

// Looks on PATH first, then in the system binary folders, which a normal user's PATH may not
// include. Throws when neither search finds the program.
QString Programa(const QString &nombre)
{
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(nombre, {QStringLiteral("/usr/sbin"),
                                                       QStringLiteral("/usr/local/sbin"),
                                                       QStringLiteral("/usr/bin")});
    if (ruta.isEmpty())
        throw std::runtime_error("No se encuentra " + nombre.toStdString() +
                                 " (paquete mariadb-server)");
    return ruta;
}

// A loopback port nobody listens on right now.
unsigned PuertoLibre()
{
    // Binding to port 0 makes the kernel choose an unused loopback port, which getsockname then
    // reports. The socket is closed before returning.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &largo) != 0) {
        if (s >= 0)
            ::close(s);
        throw std::runtime_error("No hay un puerto libre para el servidor de prueba");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

} // namespace

ServidorPropio::ServidorPropio(const QStringList &opciones) : m_opciones(opciones)
{
    if (!m_dir.isValid())
        throw std::runtime_error("No se pudo crear la carpeta del servidor de prueba");
    // The server runs as the effective user, who is also the only socket user allowed to log in as
    // root. The name root is used when that user has no passwd entry.
    const passwd *pw = ::getpwuid(::geteuid());
    m_usuario = QString::fromLocal8Bit(pw ? pw->pw_name : "root");
    m_mariadbd = Programa(QStringLiteral("mariadbd"));
    QProcess instalar;
    instalar.setProcessChannelMode(QProcess::MergedChannels);
    instalar.start(Programa(QStringLiteral("mariadb-install-db")),
                   {QStringLiteral("--no-defaults"),
                    QStringLiteral("--datadir=") + m_dir.filePath("datos"),
                    QStringLiteral("--auth-root-authentication-method=socket"),
                    QStringLiteral("--auth-root-socket-user=") + m_usuario,
                    QStringLiteral("--user=") + m_usuario, QStringLiteral("--skip-test-db")});
    // The installation gets two minutes. A timeout, an abnormal end or a non-zero exit code throws
    // with the merged output.
    if (!instalar.waitForFinished(120000) || instalar.exitStatus() != QProcess::NormalExit ||
        instalar.exitCode() != 0)
        throw std::runtime_error("mariadb-install-db falló: " + instalar.readAll().toStdString());
    // The port is chosen once and kept, so Reiniciar brings the server back on the same port and
    // CadenaConexion stays valid.
    m_puerto = PuertoLibre();
    Iniciar();
    // This single call runs several statements because ComoRoot connects with
    // CLIENT_MULTI_STATEMENTS. The account exists for both the loopback address and localhost so
    // that TCP and socket logins both match. The grant covers every database whose name starts
    // with orbelia.
    ComoRoot(QStringLiteral("CREATE USER 'orbelia'@'127.0.0.1' IDENTIFIED BY 'zintu9';"
                            "CREATE USER 'orbelia'@'localhost' IDENTIFIED BY 'zintu9';"
                            "GRANT ALL PRIVILEGES ON `orbelia%`.* TO 'orbelia'@'127.0.0.1';"
                            "GRANT ALL PRIVILEGES ON `orbelia%`.* TO 'orbelia'@'localhost';"
                            "CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;")
                 .arg(kBase));
}

ServidorPropio::~ServidorPropio()
{
    // Errors while stopping are swallowed so that the destructor never throws, which would end the
    // program if it happened during stack unwinding.
    try {
        Detener();
    } catch (...) {
    }
}

QString ServidorPropio::CadenaConexion(const QString &servidor) const
{
    return ArmarCadenaConexion(kBase, QStringLiteral("orbelia"), servidor,
                               QString::number(m_puerto));
}

QString ServidorPropio::Registro() const
{
    // Keeps the last 2000 bytes of the server's log for the text of startup errors. Gives empty
    // text when the log does not exist yet.
    QFile f(m_dir.filePath("error.log"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray todo = f.readAll();
    return QString::fromLocal8Bit(todo.right(2000));
}

void ServidorPropio::Lanzar()
{
    // argv[0] carries the full path because execv does not search PATH. The test's extra options
    // come after these defaults.
    QStringList args = {m_mariadbd,
                        QStringLiteral("--no-defaults"),
                        QStringLiteral("--datadir=") + m_dir.filePath("datos"),
                        QStringLiteral("--socket=") + m_dir.filePath("s.sock"),
                        QStringLiteral("--pid-file=") + m_dir.filePath("s.pid"),
                        QStringLiteral("--log-error=") + m_dir.filePath("error.log"),
                        QStringLiteral("--port=%1").arg(m_puerto),
                        QStringLiteral("--bind-address=127.0.0.1"),
                        QStringLiteral("--user=") + m_usuario,
                        QStringLiteral("--skip-name-resolve"),
                        QStringLiteral("--innodb-buffer-pool-size=32M"),
                        QStringLiteral("--innodb-flush-log-at-trx-commit=2")};
    args += m_opciones;
    // The byte arrays are built before fork and kept alive in textos, so the pointers in argv stay
    // valid in the child and the child needs no allocation before exec.
    std::vector<QByteArray> textos;
    for (const QString &a : args)
        textos.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    // fork rather than posix_spawn: the child is killed if this test program dies, so that a
    // crashed test leaves no (possibly stopped) server behind. Only async-signal-safe calls
    // between fork and exec.
    const pid_t padre = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("No se pudo iniciar mariadbd");
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never arrive, so the
        // child exits instead of starting a server nobody will stop.
        if (::getppid() != padre)
            ::_exit(127);
        // Inherited output is discarded; the server writes its messages to error.log through
        // --log-error.
        const int nulo = ::open("/dev/null", O_RDWR);
        if (nulo >= 0) {
            ::dup2(nulo, STDIN_FILENO);
            ::dup2(nulo, STDOUT_FILENO);
            ::dup2(nulo, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;
}

void ServidorPropio::EsperarListo()
{
    const QByteArray socket = m_dir.filePath("s.sock").toLocal8Bit();
    // Up to 600 tries 50 ms apart, about 30 seconds. A child that has already exited is reaped and
    // reported with the log tail instead of waiting out the whole period.
    for (int i = 0; i < 600; ++i) {
        int estado = 0;
        if (::waitpid(m_pid, &estado, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("mariadbd terminó al iniciar: " + Registro().toStdString());
        }
        MYSQL *m = mysql_init(nullptr);
        // The server counts as ready when a root login over its own socket succeeds.
        const bool listo = mysql_real_connect(m, "localhost", "root", nullptr, nullptr, 0,
                                              socket.constData(), 0) != nullptr;
        mysql_close(m);
        if (listo)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("mariadbd no respondió: " + Registro().toStdString());
}

void ServidorPropio::Iniciar()
{
    // Does nothing while a server is tracked, so a second call leaves the running server alone.
    if (m_pid > 0)
        return;
    Lanzar();
    EsperarListo();
}

void ServidorPropio::Detener()
{
    // With no server tracked it returns at once, so a second call, or a call after a failed start,
    // does nothing.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGCONT); // a stopped server would never see the request
    ::kill(m_pid, SIGTERM);
    // Allows about 30 seconds for an orderly stop, then kills the process and waits for it, so
    // that the child is reaped and m_pid is cleared on both paths.
    for (int i = 0; i < 600; ++i) {
        int estado = 0;
        if (::waitpid(m_pid, &estado, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(m_pid, SIGKILL);
    int estado = 0;
    ::waitpid(m_pid, &estado, 0);
    m_pid = -1;
}

void ServidorPropio::Reiniciar()
{
    Detener();
    Iniciar();
}

QString ServidorPropio::ComoRoot(const QString &sql) const
{
    // Opens a fresh connection for each call and closes it on every path before returning or
    // throwing.
    const QByteArray socket = m_dir.filePath("s.sock").toLocal8Bit();
    MYSQL *m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m, "localhost", "root", nullptr, nullptr, 0, socket.constData(),
                            CLIENT_MULTI_STATEMENTS)) {
        const std::string err = mysql_error(m);
        mysql_close(m);
        throw std::runtime_error("No se pudo entrar como root al servidor de prueba: " + err);
    }
    const QByteArray texto = sql.toUtf8();
    QString valor;
    std::string error;
    if (mysql_real_query(m, texto.constData(), texto.size()) != 0) {
        error = mysql_error(m);
    } else {
        int estado = 0;
        // Walks every result of the statements. Each result set replaces valor with the first
        // column of its first row, so the last one wins. mysql_next_result answers 0 when another
        // result follows, -1 at the end, and a positive value when a later statement failed; that
        // last case stores the error and ends the loop.
        do {
            if (MYSQL_RES *r = mysql_store_result(m)) {
                if (MYSQL_ROW fila = mysql_fetch_row(r))
                    valor = fila[0] ? QString::fromUtf8(fila[0]) : QString();
                mysql_free_result(r);
            }
            estado = mysql_next_result(m);
            if (estado > 0)
                error = mysql_error(m);
        } while (estado == 0);
    }
    mysql_close(m);
    if (!error.empty())
        throw std::runtime_error("Error de SQL en el servidor de prueba: " + error);
    return valor;
}

ServidorPropio::Congelado::Congelado(ServidorPropio &servidor, int limiteMs) : m_servidor(servidor)
{
    ::kill(m_servidor.m_pid, SIGSTOP);
    // The signal is delivered asynchronously: wait until every thread of the server is stopped,
    // or a query sent right now could still be answered.
    int estado = 0;
    // waitpid with WUNTRACED returns on each state change of the child; the loop goes on until the
    // change reported is the stop.
    while (::waitpid(m_servidor.m_pid, &estado, WUNTRACED) == m_servidor.m_pid &&
           !WIFSTOPPED(estado))
        ;
    // The watchdog waits up to limiteMs for the destructor to set m_terminar. If the time runs out
    // first, it marks the guard as expired and continues the server so that a test waiting on it
    // can go on.
    m_vigia = std::thread([this, limiteMs] {
        std::unique_lock lock(m_mutex);
        if (!m_fin.wait_for(lock, std::chrono::milliseconds(limiteMs),
                            [this] { return m_terminar; })) {
            m_vencido = true;
            ::kill(m_servidor.m_pid, SIGCONT);
        }
    });
}

ServidorPropio::Congelado::~Congelado()
{
    {
        // m_terminar is set under the mutex so the watchdog cannot miss it between checking the
        // flag and starting to wait.
        std::lock_guard lock(m_mutex);
        m_terminar = true;
    }
    m_fin.notify_all();
    // After join the watchdog has ended. The server is then continued, which changes nothing if
    // the watchdog has already done so.
    m_vigia.join();
    ::kill(m_servidor.m_pid, SIGCONT);
}
