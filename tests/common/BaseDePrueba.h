#pragma once
// A uniquely named database on the private MariaDB server (scripts/db), created from
// data/schema.sql and data/instalacion.sql (and optionally data/demo.sql) and dropped at the end.
// Server address from ORBELIA_DB_HOST / ORBELIA_DB_PORT (127.0.0.1:3316 by default).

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
    };
    BaseDePrueba();
    explicit BaseDePrueba(Opciones opciones);
    ~BaseDePrueba();
    BaseDePrueba(const BaseDePrueba &) = delete;
    BaseDePrueba &operator=(const BaseDePrueba &) = delete;

    const QString &Nombre() const { return m_nombre; }
    // Connection string of the program's template pointing at this database.
    QString CadenaConexion() const;
    // Runs a script of several statements (as the SQL files are) with the fixed account.
    void EjecutarScript(const QString &sql) const;
    void CargarArchivo(const QString &ruta) const;

    static QString Servidor();
    static QString Puerto();
    static QString RutaFuente(const QString &relativa);

private:
    QString m_nombre;
};
