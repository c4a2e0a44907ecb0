/*
 * Creates a throwaway database on the test server, fills it from the source tree's SQL files and
 * drops it again. Each operation opens its own short-lived client connection through Conectar with
 * the installer account, so no connection is kept between calls. Statements go through Ejecutar,
 * which drains every result of a multi-statement script, or PrimerValor, which reads one scalar.
 * The constructor creates the database, then loads either the version-1 script or schema.sql plus
 * the upgrades Version() reports as missing, then the installation and demo data. Eliminar drops
 * the database both from the destructor and from a constructor that fails.
 */
#include "common/BaseDePrueba.h"

#include "data/UCadenaConexion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <mysql.h>
#include <stdexcept>
#include <string>

namespace {

// Databases are created, loaded and dropped by the installer account that scripts/db keeps;
// the program's own account may only read and write rows.
MYSQL *Conectar(const QString &base, bool multi)
{
    // Instalador() throws when its option file cannot be read, and it runs before mysql_init, so
    // that failure never leaves a handle allocated.
    const BaseDePrueba::Cuenta instalador = BaseDePrueba::Instalador();
    MYSQL *m = mysql_init(nullptr);
    const QByteArray host = BaseDePrueba::Servidor().toUtf8();
    const unsigned puerto = BaseDePrueba::Puerto().toUInt();
    const QByteArray db = base.toUtf8();
    const QByteArray usuario = instalador.usuario.toUtf8();
    const QByteArray clave = instalador.clave.toUtf8();
    // The character set has to be set between mysql_init and mysql_real_connect so that UTF-8
    // names and data in the scripts arrive intact.
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // An empty base connects with no default database, which CREATE and DROP DATABASE need. multi
    // enables CLIENT_MULTI_STATEMENTS so a whole SQL file can be sent as one query.
    if (!mysql_real_connect(m, host.constData(), usuario.constData(), clave.constData(),
                            base.isEmpty() ? nullptr : db.constData(), puerto, nullptr,
                            multi ? CLIENT_MULTI_STATEMENTS : 0)) {
        // The error text is copied before mysql_close frees the handle that owns it.
        const std::string err = mysql_error(m);
        mysql_close(m);
        throw std::runtime_error(
            "No se pudo conectar al servidor de pruebas (¿scripts/db start?): " + err);
    }
    return m;
}

void Ejecutar(MYSQL *m, const QByteArray &sql)
{
    if (mysql_real_query(m, sql.constData(), sql.size()) != 0)
        throw std::runtime_error(std::string("Error de SQL: ") + mysql_error(m));
    // A multi-statement query yields one result per statement, and each must be fetched and freed.
    // mysql_next_result returns 0 while more remain, -1 when done and a positive value when a
    // later statement failed, which is how an error in the middle of a script reaches the caller.
    int estado = 0;
    do {
        if (MYSQL_RES *r = mysql_store_result(m))
            mysql_free_result(r);
        estado = mysql_next_result(m);
        if (estado > 0)
            throw std::runtime_error(std::string("Error de SQL: ") + mysql_error(m));
    } while (estado == 0);
}

QString PrimerValor(MYSQL *m, const QByteArray &sql)
{
    if (mysql_real_query(m, sql.constData(), sql.size()) != 0)
        throw std::runtime_error(std::string("Error de SQL: ") + mysql_error(m));
    MYSQL_RES *r = mysql_store_result(m);
    if (!r)
        throw std::runtime_error(std::string("Error de SQL: ") + mysql_error(m));
    MYSQL_ROW fila = mysql_fetch_row(r);
    // A missing row and a NULL first column both give a null QString, which toInt() turns into 0.
    const QString valor = fila && fila[0] ? QString::fromUtf8(fila[0]) : QString();
    mysql_free_result(r);
    return valor;
}

} // namespace

QString BaseDePrueba::Servidor()
{
    const QString h = qEnvironmentVariable("ORBELIA_DB_HOST");
    return h.isEmpty() ? QStringLiteral("127.0.0.1") : h;
}

QString BaseDePrueba::Puerto()
{
    const QString p = qEnvironmentVariable("ORBELIA_DB_PORT");
    return p.isEmpty() ? QStringLiteral("3316") : p;
}

BaseDePrueba::Cuenta BaseDePrueba::Instalador()
{
    // The lambda runs once per process. If it throws, the static stays uninitialized and the next
    // call reads the file again.
    static const Cuenta cuenta = [] {
        QString ruta = qEnvironmentVariable("ORBELIA_DB_INSTALADOR");
        if (ruta.isEmpty())
            ruta = RutaFuente(QStringLiteral("var/instalador.cnf"));
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error("No se puede leer " + ruta.toStdString() +
                                     ", la cuenta del instalador (¿scripts/db start?)");
        Cuenta c;
        bool cliente = false;
        // Only keys inside a [client] section count, any other section header switches them off
        // again, and a repeated key keeps its last value; for example '[client]', 'user=inst',
        // '[mysqld]', 'user=x' give usuario 'inst'.
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine()).trimmed();
            if (linea.startsWith(QLatin1Char('[')))
                cliente = linea.compare(QLatin1String("[client]"), Qt::CaseInsensitive) == 0;
            else if (cliente && linea.startsWith(QLatin1String("user=")))
                c.usuario = linea.mid(5);
            else if (cliente && linea.startsWith(QLatin1String("password=")))
                c.clave = linea.mid(9);
        }
        if (c.usuario.isEmpty())
            throw std::runtime_error(ruta.toStdString() + " no nombra la cuenta del instalador");
        return c;
    }();
    return cuenta;
}

QString BaseDePrueba::RutaFuente(const QString &relativa)
{
    // The prefix is joined by literal concatenation inside QStringLiteral, so ORBELIA_SOURCE_DIR
    // must expand to a string literal.
    return QStringLiteral(ORBELIA_SOURCE_DIR "/") + relativa;
}

BaseDePrueba::BaseDePrueba() : BaseDePrueba(Opciones{}) {}

BaseDePrueba::BaseDePrueba(Opciones opciones)
{
    // The process id plus a random number below 1000000 keeps names apart between test processes
    // running at once and between databases of one process, for example orbelia_t4121_58302.
    m_nombre = QStringLiteral("orbelia_t%1_%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QRandomGenerator::global()->bounded(1000000));
    // Creation uses a connection with no default database, and that connection is closed on both
    // paths before loading starts, since each load opens its own.
    MYSQL *m = Conectar(QString(), false);
    try {
        Ejecutar(m, "CREATE DATABASE `" + m_nombre.toUtf8() +
                        "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    } catch (...) {
        mysql_close(m);
        throw;
    }
    mysql_close(m);
    try {
        // versionBase wins over schema, and with both false only the optional data files are
        // loaded. After schema.sql, the upgrades start from whatever version it records, so none
        // run when it already records the latest.
        if (opciones.versionBase) {
            CargarArchivo(ScriptsDeActualizacion().value(0));
        } else if (opciones.schema) {
            CargarArchivo(RutaFuente(QStringLiteral("data/schema.sql")));
            AplicarActualizaciones();
        }
        if (opciones.instalacion)
            CargarArchivo(RutaFuente(QStringLiteral("data/instalacion.sql")));
        if (opciones.demo)
            CargarArchivo(RutaFuente(QStringLiteral("data/demo.sql")));
    } catch (...) {
        Eliminar(); // no destructor runs for a constructor that throws
        throw;
    }
}

BaseDePrueba::~BaseDePrueba()
{
    Eliminar();
}

// Errors are swallowed because this runs in the destructor and inside a catch block, where a
// second exception would terminate the program. IF EXISTS lets it run after any partial load.
void BaseDePrueba::Eliminar() const noexcept
{
    try {
        MYSQL *m = Conectar(QString(), false);
        const QByteArray sql = "DROP DATABASE IF EXISTS `" + m_nombre.toUtf8() + "`";
        mysql_real_query(m, sql.constData(), sql.size());
        mysql_close(m);
    } catch (...) {
    }
}

QString BaseDePrueba::CadenaConexion() const
{
    return ArmarCadenaConexion(m_nombre, QStringLiteral("orbelia"), Servidor(), Puerto());
}

QString BaseDePrueba::CadenaConexionInstalador() const
{
    // The pattern takes the UID and PASS pair up to the next ';' or quote, so server, port and
    // database are kept; a string with no such pair comes back unchanged.
    static const QRegularExpression cuenta(QStringLiteral("UID=[^;\"]*;PASS=[^;\"]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    const Cuenta instalador = Instalador();
    QString cadena = CadenaConexion();
    cadena.replace(cuenta,
                   QStringLiteral("UID=%1;PASS=%2").arg(instalador.usuario, instalador.clave));
    return cadena;
}

void BaseDePrueba::EjecutarScript(const QString &sql) const
{
    // Multi-statement mode sends the whole script in one round trip, and the handle is closed
    // before rethrowing so a failing script still releases its connection.
    MYSQL *m = Conectar(m_nombre, true);
    try {
        Ejecutar(m, sql.toUtf8());
    } catch (...) {
        mysql_close(m);
        throw;
    }
    mysql_close(m);
}

void BaseDePrueba::CargarArchivo(const QString &ruta) const
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("No se encuentra " + ruta.toStdString());
    const QByteArray sql = f.readAll();
    // A file holding only whitespace is skipped instead of being sent as an empty query.
    if (sql.trimmed().isEmpty())
        return;
    EjecutarScript(QString::fromUtf8(sql));
}

int BaseDePrueba::Version() const
{
    MYSQL *m = Conectar(m_nombre, false);
    try {
        const QByteArray tablas = "select count(*) from information_schema.tables where "
                                  "table_schema=database()";
        // The inner queries run only when the first count is positive, and ifnull makes an empty
        // versiones table read as 0.
        int version = 0;
        if (PrimerValor(m, tablas).toInt() > 0)
            version = PrimerValor(m, tablas + " and table_name='versiones'").toInt() == 0
                          ? 1
                          : PrimerValor(m, "select ifnull(max(version),0) from versiones").toInt();
        mysql_close(m);
        return version;
    } catch (...) {
        mysql_close(m);
        throw;
    }
}

QStringList BaseDePrueba::ScriptsDeActualizacion()
{
    const QDir dir(RutaFuente(QStringLiteral("data/actualizaciones")));
    // Files not of the form four digits, dash, name, .sql are ignored. Sorting by name puts
    // zero-padded numbers in numeric order, so requiring each to equal its position plus one
    // catches gaps and duplicates: 0001, 0002, 0004 throws at 0004, and 0001-a, 0001-b throws at
    // the second.
    static const QRegularExpression nombre(QStringLiteral("^(\\d{4})-.+\\.sql$"));
    QStringList scripts;
    for (const QString &archivo :
         dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = nombre.match(archivo);
        if (!m.hasMatch())
            continue;
        if (m.captured(1).toInt() != scripts.size() + 1)
            throw std::runtime_error("data/actualizaciones/ salta de la versión " +
                                     std::to_string(scripts.size()) + " a " +
                                     archivo.toStdString());
        scripts << dir.filePath(archivo);
    }
    if (scripts.isEmpty())
        throw std::runtime_error("No hay scripts en " + dir.path().toStdString());
    return scripts;
}

int BaseDePrueba::AplicarActualizaciones() const
{
    const QStringList scripts = ScriptsDeActualizacion();
    int aplicados = 0;
    // Script n sits at index n-1. A database at version 3 with five scripts runs 0004 and 0005,
    // while one already at 5 runs none and returns 0.
    for (int numero = Version() + 1; numero <= scripts.size(); ++numero) {
        const QString &script = scripts[numero - 1];
        try {
            CargarArchivo(script);
        } catch (const std::exception &e) {
            // The file name is prefixed so the failing upgrade is named in the test output.
            throw std::runtime_error(QFileInfo(script).fileName().toStdString() +
                                     " falló: " + e.what());
        }
        // A script that does not record its number would be applied again on the next call, so
        // Version() is re-read after every script.
        if (Version() != numero)
            throw std::runtime_error(QFileInfo(script).fileName().toStdString() +
                                     " no registró la versión " + std::to_string(numero) +
                                     " en versiones");
        ++aplicados;
    }
    return aplicados;
}
