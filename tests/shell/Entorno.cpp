/*
 * Holds one test database and one shared direct connection for the whole run, each built on first
 * use through a function-local static. Sessions get a fresh CBDAccess and read the connection keys
 * from a sesion.ini written to a temporary folder; CrearPerfil and CrearUsuario insert their rows
 * through the shared connection.
 */
#include "Entorno.h"

#include "data/uSQL.h"

#include <QFile>

BaseDePrueba &Base()
{
    static BaseDePrueba base;
    return base;
}

PIBD Conexion()
{
    // The lambda runs once, so every caller gets the same connected object and sees the others'
    // rows.
    static PIBD bd = [] {
        auto b = std::make_shared<CBDAccess>();
        b->Conectar(Base().CadenaConexion());
        return b;
    }();
    return bd;
}

QString EscribirSesionIni(QTemporaryDir &dir, const QString &extra)
{
    const QString ruta = dir.filePath(QStringLiteral("sesion.ini"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nIDEquipo=7\n%4")
                .arg(Base().Nombre(), BaseDePrueba::Servidor(), BaseDePrueba::Puerto(), extra)
                .toUtf8());
    return ruta;
}

std::unique_ptr<TSession> NuevaSesion()
{
    // The folder and its sesion.ini are removed when dir goes out of scope at return, so the
    // session can read the file only while it is being constructed.
    QTemporaryDir dir;
    return std::make_unique<TSession>(std::make_shared<CBDAccess>(), EscribirSesionIni(dir));
}

std::unique_ptr<TSession> SesionDe(const QString &usuario, const QString &password)
{
    auto s = NuevaSesion();
    if (!s->Ingresar(usuario, password))
        return nullptr;
    return s;
}

void CrearPerfil(const QString &id, const QList<int> &forms)
{
    Conexion()->Ejecutar(
        QStringLiteral("insert into perfiles (id_perfil, descripcion) values (%1, 'p')")
            .arg(ComillasSQL(id)));
    for (int f : forms)
        Conexion()->Ejecutar(QStringLiteral("insert into perfiles_forms values (%1, %2)")
                                 .arg(ComillasSQL(id))
                                 .arg(f));
}

void CrearUsuario(const QString &cod, const QString &nombre, const QString &password,
                  const QStringList &perfiles)
{
    // An empty password stores NULL in pass; otherwise the hash is computed from nombre, not cod,
    // and nombre fills both name columns.
    Conexion()->Ejecutar(
        QStringLiteral(
            "insert into usuarios (coduser, nombre, nombrecorto, nivel, plus_porcentaje, pass) "
            "values (%1, %2, %2, 5, 2.5000, %3)")
            .arg(ComillasSQL(cod), ComillasSQL(nombre),
                 password.isEmpty() ? QStringLiteral("NULL")
                                    : ComillasSQL(CalcularHashPassword(nombre, password))));
    for (const QString &p : perfiles)
        Conexion()->Ejecutar(QStringLiteral("insert into usuarios_perfiles values (%1, %2)")
                                 .arg(ComillasSQL(cod), ComillasSQL(p)));
}
