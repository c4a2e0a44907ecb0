#pragma once
// The rules of the administration windows, without widgets: users and the employers each one
// works with, profiles and the options each one opens, the profiles of each user, the
// installation parameters and the workstation configuration. Every save is one unit of work
// and writes only over what was read: a record or an assignment another workstation changed
// meanwhile raises ERegistroModificado and nothing is written. After a save the lists are read
// again, so that a second "Grabar" finds nothing pending. Failures are raised as they come;
// the windows put their own "No se pudo ..." before them.

#include "admin/UServicioAdmin.h"
#include "tables/UAsignacionDosListas.h"

#include <QList>
#include <QSet>
#include <cstdint>

ORBELIA_EXCEPCION(EfrmABMUsuariosError, Exception);
ORBELIA_EXCEPCION(EfrmABMPerfilesAccesosError, Exception);
ORBELIA_EXCEPCION(EfrmParametrosError, Exception);

// 1: a new record is being typed ("Nuevo registro"); 3: the selected record is shown.
enum class TModoAdmin : std::uint8_t { Nuevo = 1, Edicion = 3 };

struct TFilaAdmin
{
    QString codigo;
    QString texto;
};

// ---- users ----

struct TDatosUsuario
{
    QString codigo;
    QString nombre;
    QString nombreCorto;
    QString nivel;
    QString plus; // as shown: a percentage with two decimals ("12.50")
};

// The bonus as stored (a fraction, "0.1250") from the percentage typed ("12.5", "12.50");
// EValida when it is not a number of up to three integer digits and two decimals.
QString PlusAFraccion(const QString &porcentaje);
// The level as stored: one or two digits; EValida otherwise.
QString NivelValido(const QString &nivel);

class TEdicionUsuarios
{
public:
    explicit TEdicionUsuarios(CMutual &mutual);

    // The users listed, nothing selected, the employers for no user, mode 3. A failure of the
    // employer list goes to alFallar; one of the users' list is raised.
    void Preparar(const TAlFallarCarga &alFallar);
    const QList<TFilaAdmin> &Usuarios() const { return m_filas; }
    int Seleccion() const { return m_seleccion; }
    TModoAdmin Modo() const { return m_modo; }
    const QString &Codigo() const { return m_codigo; }

    // Selects a user (-1: none) and reads him again with his employers. A user no longer there
    // raises EfrmABMUsuariosError "No se encontró el usuario %1".
    TDatosUsuario Seleccionar(int indice, const TAlFallarCarga &alFallar);
    TDatosUsuario Nuevo(const TAlFallarCarga &alFallar);
    TDatosUsuario Cancelar(const TAlFallarCarga &alFallar);

    TDosListas &Dependencias() { return m_dependencias; }
    const QString &PasswordGuardada() const { return m_password; }
    // The next save leaves the user without a password: he sets a new one at his next login.
    void BorrarPassword() { m_password.clear(); }

    bool PuedeNuevo() const { return m_modo != TModoAdmin::Nuevo; }
    bool PuedeEditarNombre() const { return m_modo == TModoAdmin::Nuevo; }
    bool PuedeBorrarPassword() const { return !m_password.isEmpty(); }
    bool PuedeEliminar() const { return false; }
    bool PuedeGrabar(const TDatosUsuario &d) const;

    // Mode 1: inserts the user (no password, short name upper-cased) with his employers; the
    // user stays shown, nothing selected, mode 3 (also after a failure, which writes nothing).
    // Mode 3: updates the shown user and his employers. A short name another user has is
    // refused; a changed short name leaves the user without a password (the old stored form
    // covered the name). Returns what the fields show after the save.
    TDatosUsuario Grabar(const TDatosUsuario &d);

private:
    // Reads the user and his employers; the values the save checks are kept.
    TDatosUsuario Cargar(const QString &codigo, const TAlFallarCarga &alFallar);
    void CargarDependencias(const QString &codigo, const TAlFallarCarga &alFallar);
    QSet<QString> DependenciasEnBase(const QString &codigo);

    TServicioAdmin m_servicio;
    QList<TFilaAdmin> m_filas;
    int m_seleccion = -1;
    TModoAdmin m_modo = TModoAdmin::Edicion;
    QString m_codigo;   // of the user shown (empty: none)
    QString m_password; // kept password of the user shown
    QHash<QString, QString> m_leido;
    QString m_duenoDependencias; // whose employers the lists show
    QSet<QString> m_dependenciasLeidas;
    TDosListas m_dependencias;
};

// ---- profiles and their options ----

struct TDatosPerfil
{
    QString codigo;
    QString descripcion;
};

class TEdicionPerfiles
{
public:
    explicit TEdicionPerfiles(CMutual &mutual);

    // The profiles listed, nothing selected, option lists empty, mode 3.
    void Preparar();
    const QList<TFilaAdmin> &Perfiles() const { return m_filas; }
    int Seleccion() const { return m_seleccion; }
    TModoAdmin Modo() const { return m_modo; }
    const QString &Codigo() const { return m_codigo; }

    // A profile no longer there raises EfrmABMPerfilesAccesosError "No se encontró el perfil
    // %1". The option lists' failures go to alFallar. Items keep the form id, show the form's
    // description and carry its category in datos["categoria"].
    TDatosPerfil Seleccionar(int indice, const TAlFallarCarga &alFallar);
    TDatosPerfil Nuevo(const TAlFallarCarga &alFallar);
    TDatosPerfil Cancelar(const TAlFallarCarga &alFallar);
    TDosListas &Opciones() { return m_opciones; }

    bool PuedeNuevo() const { return m_modo != TModoAdmin::Nuevo; }
    bool PuedeEliminar() const { return false; }
    bool PuedeGrabar(const TDatosPerfil &d) const;

    // The profile (inserted or updated) and its granted and withdrawn options, as one unit:
    // no option row is ever written without its profile. Returns what the fields show.
    TDatosPerfil Grabar(const TDatosPerfil &d);

private:
    TDatosPerfil Cargar(const QString &codigo, const TAlFallarCarga &alFallar);
    void CargarOpciones(const QString &codigo, const TAlFallarCarga &alFallar);
    QSet<QString> OpcionesEnBase(const QString &codigo);

    TServicioAdmin m_servicio;
    QList<TFilaAdmin> m_filas;
    int m_seleccion = -1;
    TModoAdmin m_modo = TModoAdmin::Edicion;
    QString m_codigo;
    QString m_descripcionLeida;
    QSet<QString> m_opcionesLeidas;
    TDosListas m_opciones;
};

// ---- profiles of a user ----

enum class TEstadoPerfil { Desconocido, Check, NoCheck };
// "DESCONOCIDO", "CHECK", "NOCHECK".
QString TextoEstado(TEstadoPerfil estado);

struct TPerfilUsuario
{
    QString codigo;
    QString descripcion;
    TEstadoPerfil estado = TEstadoPerfil::Desconocido;
    bool marcado = false;
};

class TEdicionUsuariosPerfiles
{
public:
    explicit TEdicionUsuariosPerfiles(CMutual &mutual);

    // Every profile unchecked and DESCONOCIDO, the users listed, none chosen. The failure of
    // either list goes to alFallar, and the other is still read.
    void Preparar(const TAlFallarCarga &alFallar);
    const QList<TFilaAdmin> &Usuarios() const { return m_usuarios; }
    const QList<TPerfilUsuario> &Perfiles() const { return m_perfiles; }
    int Usuario() const { return m_usuario; }

    // The user's profiles checked (CHECK), the others NOCHECK; -1: none chosen.
    void ElegirUsuario(int indice);
    void Marcar(int perfil, bool marcado);
    bool PuedeGrabar() const { return m_usuario >= 0; }
    // One unit: a ticked NOCHECK profile is given, an unticked CHECK one taken away; then the
    // states are read again. Nothing is written when any step fails.
    void Grabar();
    void Cancelar() { ElegirUsuario(m_usuario); }

private:
    TServicioAdmin m_servicio;
    QList<TFilaAdmin> m_usuarios;
    QList<TPerfilUsuario> m_perfiles;
    int m_usuario = -1;
};

// ---- installation parameters ----

struct TDatosParametro
{
    QString nombre;
    QString valor;
};

struct TFilaParametro
{
    QString id;
    QString nombre;
    QString valor;
};

class TEdicionParametros
{
public:
    explicit TEdicionParametros(CMutual &mutual);

    void Preparar();
    const QList<TFilaParametro> &Parametros() const { return m_filas; }
    int Seleccion() const { return m_seleccion; }
    // A parameter no longer there raises EfrmParametrosError "No se encontró el parámetro %1".
    TDatosParametro Seleccionar(int indice);
    TDatosParametro Cancelar() { return Seleccionar(m_seleccion); }
    bool PuedeGrabar(const TDatosParametro &d) const;
    // Writes the value of the selected parameter. What the running program has already read of
    // it stays as read until the next start.
    void Grabar(const QString &valor);

private:
    TServicioAdmin m_servicio;
    QList<TFilaParametro> m_filas;
    int m_seleccion = -1;
    QString m_valorLeido;
};

// ---- workstation configuration ----

class TEdicionConfiguracion
{
public:
    explicit TEdicionConfiguracion(CMutual &mutual) : m(mutual) {}

    TConfiguracion Leer();
    // The place code (three digits), the branch number (four digits) and the description (up to
    // fifty characters) are checked before anything is written (EValida); the place code in
    // the database must still be the one read.
    void Grabar(const QString &lugar, const QString &sucursal, const QString &descripcion);

private:
    CMutual &m;
    QString m_lugarLeido;
    bool m_leido = false;
};
