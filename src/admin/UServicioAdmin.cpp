/*
 * Builds each administration statement as text, with every value quoted by ComillasSQL, and sends
 * it to the CMutual object. Reads go through Consultar and return a record set; writes go through
 * Ejecutar and return whether it succeeded. Only the two inserts that mint a code, for users and
 * profiles, turn a failed Ejecutar into ENucleoError, and the other writes hand the boolean to the
 * caller. Each method is one statement and opens no transaction, so grouping several into one unit
 * is up to the caller.
 */
#include "admin/UServicioAdmin.h"

#include "data/uSQL.h"

namespace {
// Every value in the statements below, codes included, passes through this quoting.
QString Q(const QString &v)
{
    return ComillasSQL(v);
}
} // namespace

// ---- users ----

PRecSet TServicioAdmin::ListarUsuarios()
{
    return m.Consultar(QStringLiteral("select coduser, nombre  from usuarios order by coduser"));
}

PRecSet TServicioAdmin::BuscarUsuario(const QString &coduser)
{
    return m.Consultar(QStringLiteral("select *  from usuarios where coduser=") + Q(coduser));
}

QString TServicioAdmin::AltaUsuario(const QString &nombre, const QString &nombrecorto,
                                    const QString &nivel, const QString &plus, const QString &pass)
{
    // The code is taken from the MutualSeqIDUsuarios sequence and formatted by FormatearId before
    // the insert is tried.
    QString coduser =
        m.FormatearId(TNucleo::Id3, m.SiguienteValor(QStringLiteral("MutualSeqIDUsuarios")));
    // pass goes through ValorONulo instead of the quoting helper, unlike every other value in this
    // insert.
    if (!m.Ejecutar(QStringLiteral("insert into usuarios (coduser, nombre, nombrecorto, nivel, "
                                   "plus_porcentaje, pass)  values (") +
                    Q(coduser) + QLatin1Char(',') + Q(nombre) + QLatin1Char(',') + Q(nombrecorto) +
                    QLatin1Char(',') + Q(nivel) + QLatin1Char(',') + Q(plus) + QLatin1Char(',') +
                    ValorONulo(pass) + QLatin1Char(')'))) {
        coduser.clear();
        // A failed insert raises here, so a caller receives a code only when its row was written.
        throw ENucleoError(QStringLiteral("Error de Base de Datos"));
    }
    return coduser;
}

bool TServicioAdmin::ModificarUsuario(const QString &coduser, const QString &nombre,
                                      const QString &pass, const QString &plus,
                                      const QString &nivel, const QString &nombrecorto)
{
    // Every column is rewritten from the arguments, so a caller must pass the current value of
    // each field it leaves unchanged; the argument order differs from AltaUsuario, with pass
    // before plus and nivel.
    return m.Ejecutar(QStringLiteral("update usuarios set nombre=") + Q(nombre) +
                      QStringLiteral(", nombrecorto=") + Q(nombrecorto) +
                      QStringLiteral(",  nivel=") + Q(nivel) +
                      QStringLiteral(", plus_porcentaje=") + Q(plus) + QStringLiteral(",  pass=") +
                      ValorONulo(pass) + QStringLiteral(" where coduser=") + Q(coduser));
}

PRecSet TServicioAdmin::ListarDependencias()
{
    return m.Consultar(QStringLiteral("select *  from dependen ORDER BY descripcion"));
}

PRecSet TServicioAdmin::DependenciasNoAsignadas(const QString &coduser)
{
    // The user filter sits in the join condition, not in where. A dependency linked to users A and
    // B, listed for user C, finds no match, gets a null idusuario and is kept; listed for A, it
    // matches and is dropped. The idusuario column is therefore always null in the result.
    return m.Consultar(
        QStringLiteral("select distinct d.id_analitica, d.descripcion, du.idusuario  from "
                       "dependen d left join dependen_usuarios du on (d.id_analitica = "
                       "du.iddependen and  du.idusuario = ") +
        Q(coduser) +
        QStringLiteral(")  where du.idusuario is null ORDER BY d.descripcion, d.id_analitica"));
}

PRecSet TServicioAdmin::DependenciasAsignadas(const QString &coduser)
{
    // Inner join, so only dependencies linked to coduser appear; they are ordered the same way as
    // the unassigned list.
    return m.Consultar(QStringLiteral("select d.id_analitica, d.descripcion  from dependen d join "
                                      "dependen_usuarios du on (d.id_analitica = du.iddependen)  "
                                      "where du.idusuario=") +
                       Q(coduser) + QStringLiteral(" ORDER BY d.descripcion, d.id_analitica"));
}

bool TServicioAdmin::AgregarDependenciaUsuario(const QString &coduser, const QString &iddependen)
{
    return m.Ejecutar(
        QStringLiteral("insert into dependen_usuarios (iddependen,idusuario) values (") +
        Q(iddependen) + QLatin1Char(',') + Q(coduser) + QLatin1Char(')'));
}

bool TServicioAdmin::QuitarDependenciaUsuario(const QString &coduser, const QString &iddependen)
{
    // Only the link row goes; the dependency itself stays.
    return m.Ejecutar(QStringLiteral("delete from dependen_usuarios where iddependen=") +
                      Q(iddependen) + QStringLiteral(" and  idusuario=") + Q(coduser));
}

// ---- profiles and their options ----

PRecSet TServicioAdmin::ListarPerfiles()
{
    return m.Consultar(QStringLiteral("select * from perfiles order by id_perfil"));
}

PRecSet TServicioAdmin::BuscarPerfil(const QString &id)
{
    return m.Consultar(QStringLiteral("select * from perfiles where id_perfil=") + Q(id));
}

QString TServicioAdmin::AltaPerfil(const QString &descripcion)
{
    // Same scheme as AltaUsuario, with the NucleoSeqIDPerfil sequence; a failed insert raises
    // after the id was drawn.
    QString id = m.FormatearId(TNucleo::Id3, m.SiguienteValor(QStringLiteral("NucleoSeqIDPerfil")));
    if (!m.Ejecutar(QStringLiteral("insert into perfiles (id_perfil, descripcion)  values (") +
                    Q(id) + QLatin1Char(',') + Q(descripcion) + QLatin1Char(')'))) {
        id.clear();
        throw ENucleoError(QStringLiteral("Error de Base de Datos"));
    }
    return id;
}

bool TServicioAdmin::ModificarPerfil(const QString &id, const QString &descripcion)
{
    return m.Ejecutar(QStringLiteral("update perfiles set descripcion=") + Q(descripcion) +
                      QStringLiteral(" where id_perfil=") + Q(id));
}

PRecSet TServicioAdmin::FormsDelPerfil(const QString &id)
{
    // A form linked to the profile but without a category is left out.
    return m.Consultar(QStringLiteral("select f.*  from forms f join perfiles_forms pf  on "
                                      "(f.id=pf.id_form) where pf.id_perfil=") +
                       Q(id) +
                       QStringLiteral(" and f.categoria  is not null  order by categoria, f.id"));
}

PRecSet TServicioAdmin::FormsFueraDelPerfil(const QString &id)
{
    // The profile filter is in the join condition, so a form linked only to other profiles still
    // counts as outside this one.
    return m.Consultar(QStringLiteral("select f.*  from forms f left join perfiles_forms pf on "
                                      "(f.id=pf.id_form and pf.id_perfil=") +
                       Q(id) +
                       QStringLiteral(")  where pf.id_form is null and f.categoria is not null  "
                                      "order by categoria, f.id"));
}

PRecSet TServicioAdmin::ListarFormsConCategoria()
{
    // Every form that can be an option, whatever profile holds it.
    return m.Consultar(
        QStringLiteral("select *  from forms where categoria is not null  order by categoria, id"));
}

bool TServicioAdmin::AgregarFormPerfil(const QString &id, const QString &idform)
{
    return m.Ejecutar(QStringLiteral("insert into perfiles_forms (id_perfil,id_form) values (") +
                      Q(id) + QLatin1Char(',') + Q(idform) + QLatin1Char(')'));
}

bool TServicioAdmin::QuitarFormPerfil(const QString &id, const QString &idform)
{
    return m.Ejecutar(QStringLiteral("delete from perfiles_forms where id_perfil=") + Q(id) +
                      QStringLiteral(" and id_form=") + Q(idform));
}

// ---- profiles of a user ----

PRecSet TServicioAdmin::PerfilesDeUsuario(const QString &coduser)
{
    // Returns the usuarios_perfiles link rows, ordered by profile, without the profiles'
    // descriptions.
    return m.Consultar(QStringLiteral("select * from usuarios_perfiles where id_usuario=") +
                       Q(coduser) + QStringLiteral(" order by id_perfil"));
}

bool TServicioAdmin::AgregarPerfilUsuario(const QString &id, const QString &coduser)
{
    return m.Ejecutar(
        QStringLiteral("insert into usuarios_perfiles (id_perfil, id_usuario) values (") + Q(id) +
        QLatin1Char(',') + Q(coduser) + QLatin1Char(')'));
}

bool TServicioAdmin::QuitarPerfilUsuario(const QString &id, const QString &coduser)
{
    return m.Ejecutar(QStringLiteral("delete from usuarios_perfiles where id_perfil=") + Q(id) +
                      QStringLiteral(" and id_usuario=") + Q(coduser));
}

// ---- installation parameters ----

PRecSet TServicioAdmin::ListarParametros()
{
    // Parameters are the definitions of tipo 17, listed by description.
    return m.Consultar(
        QStringLiteral("select *  from definiciones where tipo=17 order by descripcion"));
}

PRecSet TServicioAdmin::BuscarDefinicion(const QString &id)
{
    // Looks up by id alone, of any tipo.
    return m.Consultar(QStringLiteral("select *  from definiciones where id_definicion=") + Q(id));
}

bool TServicioAdmin::ModificarDefinicion(const QString &id, const QString &valor)
{
    // Because of the tipo condition, an id of another kind of definition updates no row.
    return m.Ejecutar(QStringLiteral("update definiciones set variable=") + Q(valor) +
                      QStringLiteral(" where id_definicion=") + Q(id) +
                      QStringLiteral(" and tipo=17"));
}
