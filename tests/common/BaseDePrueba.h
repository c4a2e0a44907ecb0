#pragma once
// A uniquely named database on the private MariaDB server (scripts/db), created from
// data/schema.sql plus the upgrade scripts numbered above the version it records (normally
// none), then data/instalacion.sql (and optionally data/demo.sql), and dropped at the end.
// Server address from ORBELIA_DB_HOST / ORBELIA_DB_PORT (127.0.0.1:3316 by default). The
// database is created, loaded and dropped with the installer account, read from the client
// option file scripts/db keeps (var/instalador.cnf of the tree, or ORBELIA_DB_INSTALADOR); the
// program's connections use its fixed account, which only reads and writes rows.

#include <QString>
#include <QStringList>

class BaseDePrueba
{
public:
    struct Opciones
    {
        bool schema = true;
        bool instalacion = true;
        bool demo = false;
        // data/actualizaciones/0001-base.sql instead of data/schema.sql: the schema of
        // version 1, as older installations have it, with no upgrade applied.
        bool versionBase = false;
    };
    BaseDePrueba();
    explicit BaseDePrueba(Opciones opciones);
    ~BaseDePrueba();
    BaseDePrueba(const BaseDePrueba &) = delete;
    BaseDePrueba &operator=(const BaseDePrueba &) = delete;

    const QString &Nombre() const { return m_nombre; }
    // Connection string of the program's template pointing at this database.
    QString CadenaConexion() const;
    // The same with the installer account instead of the program's, for tests that change or
    // describe the schema (the program's account sees no trigger, creates no table).
    QString CadenaConexionInstalador() const;
    // Runs a script of several statements (as the SQL files are) with the installer account.
    void EjecutarScript(const QString &sql) const;
    void CargarArchivo(const QString &ruta) const;

    // The schema version the database records: the highest row of versiones; 1 when it has
    // tables but no versiones; 0 when it has no tables.
    int Version() const;
    // Applies, in order, the upgrade scripts numbered above Version(); each must record its own
    // number. Answers how many it applied.
    int AplicarActualizaciones() const;
    // data/actualizaciones/NNNN-*.sql in order; throws unless numbered 1, 2, 3… without gaps.
    static QStringList ScriptsDeActualizacion();

    struct Cuenta
    {
        QString usuario, clave;
    };
    // The installer account (std::runtime_error when its option file cannot be read).
    static Cuenta Instalador();
    static QString Servidor();
    static QString Puerto();
    static QString RutaFuente(const QString &relativa);

private:
    void Eliminar() const noexcept;

    QString m_nombre;
};
