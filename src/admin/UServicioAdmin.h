#pragma once
// The administration's statements: users and the employers each one works with, profiles and
// the option forms each opens, the profiles of each user, and the installation parameters.
// Every value enters a statement through the quoting helper; a database failure is raised
// through the service object. The saves that join several statements are in UEdicionAdmin.

#include "core/uMutual.h"

class TServicioAdmin
{
public:
    explicit TServicioAdmin(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // ---- users ----
    PRecSet ListarUsuarios();
    // The row, or none.
    PRecSet BuscarUsuario(const QString &coduser);
    // The new user's code (place + three digits). nivel and plus are SQL-ready numbers.
    QString AltaUsuario(const QString &nombre, const QString &nombrecorto, const QString &nivel,
                        const QString &plus, const QString &pass);
    bool ModificarUsuario(const QString &coduser, const QString &nombre, const QString &pass,
                          const QString &plus, const QString &nivel, const QString &nombrecorto);
    PRecSet ListarDependencias();
    PRecSet DependenciasNoAsignadas(const QString &coduser);
    PRecSet DependenciasAsignadas(const QString &coduser);
    bool AgregarDependenciaUsuario(const QString &coduser, const QString &iddependen);
    bool QuitarDependenciaUsuario(const QString &coduser, const QString &iddependen);

    // ---- profiles and their options ----
    PRecSet ListarPerfiles();
    PRecSet BuscarPerfil(const QString &id);
    QString AltaPerfil(const QString &descripcion);
    bool ModificarPerfil(const QString &id, const QString &descripcion);
    // Only forms with a category are options: the others are never listed nor granted.
    PRecSet FormsDelPerfil(const QString &id);
    PRecSet FormsFueraDelPerfil(const QString &id);
    PRecSet ListarFormsConCategoria();
    bool AgregarFormPerfil(const QString &id, const QString &idform);
    bool QuitarFormPerfil(const QString &id, const QString &idform);

    // ---- profiles of a user ----
    PRecSet PerfilesDeUsuario(const QString &coduser);
    bool AgregarPerfilUsuario(const QString &id, const QString &coduser);
    bool QuitarPerfilUsuario(const QString &id, const QString &coduser);

    // ---- installation parameters (definitions of tipo 17) ----
    PRecSet ListarParametros();
    PRecSet BuscarDefinicion(const QString &id);
    // Only a parameter (tipo 17) is ever written.
    bool ModificarDefinicion(const QString &id, const QString &valor);

private:
    CMutual &m;
};
