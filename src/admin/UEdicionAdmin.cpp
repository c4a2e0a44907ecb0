/*
 * Editing logic for the administration screens: users with their dependencies, profiles with their
 * options, the profiles of each user, installation parameters and the workstation configuration.
 * Each editor first lists its rows (Preparar) and then loads one (Seleccionar or Cargar), keeping
 * a copy of what it read. Grabar checks every value, then opens a transaction, reads the same rows
 * again with "for update", and raises ERegistroModificado when they differ from that copy before
 * it writes anything. After a save the editor reads the stored record again, so the next save
 * checks against what is now in the database.
 */
#include "admin/UEdicionAdmin.h"

#include "data/uSQL.h"
#include "tables/UTablasReferencia.h"

#include <QRegularExpression>

namespace {

// A column the row lacks reads as an empty string. The snapshot taken in Cargar and the check in
// Grabar both go through this function, so a missing column gives the same value both times.
QString Texto(const cRecSet *f, const char *columna)
{
    const QString c = QLatin1String(columna);
    return f->Tiene(c) ? f->Valor(c) : QString();
}

// The check counts QString characters. A 51-character name with largo 50 raises EValida, and the
// message names the field and the limit.
void VerificarLargo(const QString &valor, int largo, const QString &campo)
{
    if (valor.size() > largo)
        throw EValida(QStringLiteral("%1 admite hasta %2 caracteres").arg(campo).arg(largo));
}

// The codes of a result's rows.
QSet<QString> Codigos(const cRecSet *f, const QString &columna)
{
    // Walks the rows through Siguiente until it reaches null, so an empty result gives an empty
    // set. Repeated codes collapse into one entry.
    QSet<QString> s;
    for (; f; f = f->Siguiente())
        s.insert(f->Valor(columna));
    return s;
}

// Every dependency row becomes an item in the Ignorar state, with both extra members empty.
QList<TItemAsignacion> ItemsDependencias(const cRecSet *f)
{
    QList<TItemAsignacion> l;
    for (; f; f = f->Siguiente())
        l.append({Valor(f, QStringLiteral("id_analitica")),
                  Valor(f, QStringLiteral("descripcion")),
                  TEstadoAsignacion::Ignorar,
                  {},
                  {}});
    return l;
}

// Works like ItemsDependencias, but each form also carries its categoria in the first extra
// member.
QList<TItemAsignacion> ItemsForms(const cRecSet *f)
{
    QList<TItemAsignacion> l;
    for (; f; f = f->Siguiente())
        l.append({Valor(f, QStringLiteral("id")),
                  Valor(f, QStringLiteral("descripcion")),
                  TEstadoAsignacion::Ignorar,
                  {{QStringLiteral("categoria"), Valor(f, QStringLiteral("categoria"))}},
                  {}});
    return l;
}

// The assigned codes the lists will leave once saved.
QSet<QString> AsignadosLeidos(const TDosListas &l)
{
    // Rebuilds the assigned set as it was read: assigned items not added in this session, plus
    // free items that were taken out. Example: read {A, B}, then B is moved out (Baja) and C is
    // added (Alta). Asignados holds A and C(Alta), Libres holds B(Baja), so the result is {A, B},
    // which is what a "for update" read should still return.
    QSet<QString> s;
    for (const TItemAsignacion &i : l.Asignados())
        if (i.estado != TEstadoAsignacion::Alta)
            s.insert(i.id);
    for (const TItemAsignacion &i : l.Libres())
        if (i.estado == TEstadoAsignacion::Baja)
            s.insert(i.id);
    return s;
}

// Always throws. The [[noreturn]] mark lets callers use it as the last step of a branch.
[[noreturn]] void Modificado(const QString &queCosa, const QString &codigo)
{
    throw ERegistroModificado(
        QStringLiteral("Otro usuario modificó %1 %2 mientras lo editaba").arg(queCosa, codigo));
}

} // namespace

// ---- users ----

QString PlusAFraccion(const QString &porcentaje)
{
    // Blanks a masked field leaves and the sign typed after the number are not part of it.
    QString t = porcentaje.trimmed();
    // Only one trailing '%' is removed. " 12,5 % " trims to "12,5 %", chops to "12,5 ", and "12,5"
    // reaches PorcentajeAFraccion.
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    return PorcentajeAFraccion(t.trimmed());
}

QString NivelValido(const QString &nivel)
{
    // One or two digits after trimming, and nothing else. "123", "-1" and "" raise EValida.
    static const QRegularExpression forma(QStringLiteral("^\\d{1,2}$"));
    const QString t = nivel.trimmed();
    if (!forma.match(t).hasMatch())
        throw EValida(QStringLiteral("El nivel ingresado es inválido: %1").arg(nivel));
    // Goes through toInt to drop a leading zero: " 07" is stored as "7".
    return QString::number(t.toInt());
}

TEdicionUsuarios::TEdicionUsuarios(CMutual &mutual) : m_servicio(mutual) {}

// Resets to editing with nothing chosen and loads every dependency as free. A failure listing the
// users propagates, because only the dependency loading reports through alFallar.
void TEdicionUsuarios::Preparar(const TAlFallarCarga &alFallar)
{
    m_modo = TModoAdmin::Edicion;
    m_filas.clear();
    m_seleccion = -1;
    m_codigo.clear();
    m_password.clear();
    m_leido.clear();
    CargarDependencias(QString(), alFallar);
    auto r = m_servicio.ListarUsuarios();
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_filas.append({Valor(f, QStringLiteral("coduser")), Valor(f, QStringLiteral("nombre"))});
}

void TEdicionUsuarios::CargarDependencias(const QString &codigo, const TAlFallarCarga &alFallar)
{
    // The owner is recorded before any query. A load that fails still counts as done for this
    // code, and the lists stay cleared.
    m_duenoDependencias = codigo;
    m_dependenciasLeidas.clear();
    m_dependencias.Limpiar();
    QList<TItemAsignacion> libres, asignadas;
    // With no user, every dependency is offered as free. A failure is reported and leaves the
    // lists empty.
    if (codigo.isEmpty()) {
        try {
            auto r = m_servicio.ListarDependencias();
            libres = ItemsDependencias(r.get());
        } catch (const std::exception &e) {
            alFallar(QStringLiteral("No se pudieron listar las dependencias no asignadas"), e);
        }
        m_dependencias.Cargar(libres, {});
        return;
    }
    try {
        auto r = m_servicio.DependenciasNoAsignadas(codigo);
        libres = ItemsDependencias(r.get());
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron listar las dependencias no asignadas"), e);
        return;
    }
    try {
        auto r = m_servicio.DependenciasAsignadas(codigo);
        asignadas = ItemsDependencias(r.get());
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron listar las dependencias asignadas"), e);
        return;
    }
    m_dependencias.Cargar(libres, asignadas);
    for (const TItemAsignacion &i : asignadas)
        m_dependenciasLeidas.insert(i.id);
}

TDatosUsuario TEdicionUsuarios::Cargar(const QString &codigo, const TAlFallarCarga &alFallar)
{
    // The identity is cleared first, so a user that cannot be found leaves no user chosen and
    // PuedeGrabar false.
    m_codigo.clear();
    m_password.clear();
    m_leido.clear();
    auto r = m_servicio.BuscarUsuario(codigo);
    if (!r)
        throw EfrmABMUsuariosError(QStringLiteral("No se encontró el usuario %1").arg(codigo));
    // These five columns are the snapshot that Grabar compares one by one, the stored password
    // included.
    for (const char *c : {"nombre", "nombrecorto", "nivel", "plus_porcentaje", "pass"})
        m_leido.insert(QLatin1String(c), Texto(r.get(), c));
    m_codigo = codigo;
    m_password = m_leido.value(QStringLiteral("pass"));
    // Selecting the same user again keeps the dependencies moved so far, because the lists are
    // reloaded only for another owner.
    if (codigo != m_duenoDependencias)
        CargarDependencias(codigo, alFallar);
    return {codigo, m_leido.value(QStringLiteral("nombre")),
            m_leido.value(QStringLiteral("nombrecorto")), m_leido.value(QStringLiteral("nivel")),
            FraccionAPorcentaje(m_leido.value(QStringLiteral("plus_porcentaje")))};
}

TDatosUsuario TEdicionUsuarios::Seleccionar(int indice, const TAlFallarCarga &alFallar)
{
    // An out-of-range index gives -1. With -1 the editor drops the user and offers every
    // dependency as free.
    m_seleccion = indice >= 0 && indice < m_filas.size() ? indice : -1;
    if (m_seleccion < 0) {
        m_codigo.clear();
        m_password.clear();
        m_leido.clear();
        CargarDependencias(QString(), alFallar);
        return {};
    }
    // Choosing a user leaves a new one unfinished.
    m_modo = TModoAdmin::Edicion;
    return Cargar(m_filas[m_seleccion].codigo, alFallar);
}

TDatosUsuario TEdicionUsuarios::Nuevo(const TAlFallarCarga &alFallar)
{
    m_modo = TModoAdmin::Nuevo;
    m_seleccion = -1;
    m_codigo.clear();
    m_password.clear();
    m_leido.clear();
    CargarDependencias(QString(), alFallar);
    return {};
}

TDatosUsuario TEdicionUsuarios::Cancelar(const TAlFallarCarga &alFallar)
{
    m_modo = TModoAdmin::Edicion;
    // Whatever was moved between the lists is dropped.
    m_duenoDependencias = QStringLiteral("\n");
    return Seleccionar(m_seleccion, alFallar);
}

bool TEdicionUsuarios::PuedeGrabar(const TDatosUsuario &d) const
{
    // Editing needs a loaded user; a new user does not.
    if (m_modo != TModoAdmin::Nuevo && m_codigo.isEmpty())
        return false;
    QString plus = d.plus;
    // The '%' is removed first, so a masked field showing only "%" counts as blank.
    plus.remove(QLatin1Char('%'));
    return !d.nombre.trimmed().isEmpty() && !d.nombreCorto.trimmed().isEmpty() &&
           !d.nivel.trimmed().isEmpty() && !plus.trimmed().isEmpty();
}

QSet<QString> TEdicionUsuarios::DependenciasEnBase(const QString &codigo)
{
    // "for update" locks the user's assignment rows until the caller's transaction ends, so only a
    // call inside EjecutarEnTransaccion holds a concurrent save back.
    auto r = m_servicio.Mutual().Consultar(
        QStringLiteral("select iddependen from dependen_usuarios where idusuario=") +
        ComillasSQL(codigo) + QStringLiteral(" for update"));
    return Codigos(r.get(), QStringLiteral("iddependen"));
}

TDatosUsuario TEdicionUsuarios::Grabar(const TDatosUsuario &d)
{
    CMutual &m = m_servicio.Mutual();
    // Every value is checked before anything is written.
    const QString nombre = d.nombre.trimmed();
    // The short name is upper-cased before the uniqueness check and before storing.
    const QString corto = d.nombreCorto.trimmed().toUpper();
    if (nombre.isEmpty() || corto.isEmpty())
        throw EValida(QStringLiteral("Falta el nombre o el nombre corto del usuario"));
    VerificarLargo(nombre, 50, QStringLiteral("El nombre"));
    VerificarLargo(corto, 20, QStringLiteral("El nombre corto"));
    const QString nivel = NivelValido(d.nivel);
    const QString plus = PlusAFraccion(d.plus);
    const bool alta = m_modo == TModoAdmin::Nuevo;
    if (!alta && m_codigo.isEmpty())
        throw EValida(QStringLiteral("No hay un usuario elegido"));

    const auto cortoUnico = [&](const QString &codigo) {
        // Looks for a different user holding the same short name, with the row locked, and raises
        // EValida naming that user.
        const QString otro =
            m.ConsultarValor(QStringLiteral("select coduser from usuarios where nombrecorto=") +
                             ComillasSQL(corto) + QStringLiteral(" and coduser<>") +
                             ComillasSQL(codigo) + QStringLiteral(" limit 1 for update"));
        if (!otro.isEmpty())
            throw EValida(
                QStringLiteral("El nombre corto %1 ya pertenece al usuario %2").arg(corto, otro));
    };
    // The steps capture codigo by reference. In a new user they write with the id that AltaUsuario
    // returns inside the same transaction.
    QString codigo = m_codigo;
    TDosListas::TPasos pasos;
    pasos.baja = [&](const TItemAsignacion &i) {
        m_servicio.QuitarDependenciaUsuario(codigo, i.id);
    };
    pasos.alta = [&](const TItemAsignacion &i) {
        m_servicio.AgregarDependenciaUsuario(codigo, i.id);
    };
    if (alta) {
        // Whatever happens, the window is back to mode 3 with nothing selected; a failure
        // leaves no user and drops what was pending.
        m_modo = TModoAdmin::Edicion;
        m_seleccion = -1;
        m_codigo.clear();
        m_password.clear();
        m_leido.clear();
        try {
            m.EjecutarEnTransaccion([&] {
                cortoUnico(QString());
                codigo = m_servicio.AltaUsuario(nombre, corto, nivel, plus, QString());
                m_dependencias.Grabar(m, pasos);
            });
        } catch (...) {
            // Any failure reloads the free list with a callback that reports nothing, then
            // rethrows the original exception unchanged.
            m_duenoDependencias = QStringLiteral("\n");
            CargarDependencias(QString(), [](const QString &, const std::exception &) {});
            throw;
        }
        // The row is added to the list only after the transaction has committed.
        m_filas.append({codigo, nombre});
    } else {
        m.EjecutarEnTransaccion([&] {
            auto fila = m.Consultar(QStringLiteral("select * from usuarios where coduser=") +
                                    ComillasSQL(codigo) + QStringLiteral(" for update"));
            if (!fila)
                throw ERegistroModificado(
                    QStringLiteral("Otro usuario eliminó el usuario %1 mientras lo editaba")
                        .arg(codigo));
            // Each snapshot column is compared with the locked row. Any difference, the stored
            // password included, means another user changed the record.
            for (auto it = m_leido.cbegin(); it != m_leido.cend(); ++it)
                if (Texto(fila.get(), it.key().toLatin1().constData()) != it.value())
                    Modificado(QStringLiteral("el usuario"), codigo);
            // Compares the assignments stored now with the set this session read. Moves made here
            // are undone by AsignadosLeidos before the comparison.
            if (DependenciasEnBase(codigo) != AsignadosLeidos(m_dependencias))
                Modificado(QStringLiteral("las dependencias del usuario"), codigo);
            cortoUnico(codigo);
            // The old stored form hashed the short name with the password: a renamed user
            // sets a new password.
            const QString pass = corto == m_leido.value(QStringLiteral("nombrecorto")).toUpper()
                                     ? m_password
                                     : QString();
            m_servicio.ModificarUsuario(codigo, nombre, pass, plus, nivel, corto);
            m_dependencias.Grabar(m, pasos);
        });
        // Without a selected row there is nothing in the list to refresh.
        if (m_seleccion >= 0)
            m_filas[m_seleccion] = {codigo, nombre};
    }
    // What is stored now is what the next save checks; nothing stays pending.
    m_duenoDependencias = QStringLiteral("\n");
    try {
        // The callback reports nothing, so a failed list load after a successful save stays
        // silent.
        return Cargar(codigo, [](const QString &, const std::exception &) {});
    } catch (const std::exception &) {
        // Saved is saved: a failed reading afterwards is not a failed save.
        m_codigo = codigo;
        // Returns the values just saved, with the fraction turned back into a percentage for
        // display.
        return {codigo, nombre, corto, nivel, FraccionAPorcentaje(plus)};
    }
}

// ---- profiles and their options ----

TEdicionPerfiles::TEdicionPerfiles(CMutual &mutual) : m_servicio(mutual) {}

// Resets to editing with no profile chosen and clears both option lists. A failure listing the
// profiles propagates.
void TEdicionPerfiles::Preparar()
{
    m_modo = TModoAdmin::Edicion;
    m_filas.clear();
    m_seleccion = -1;
    m_codigo.clear();
    m_descripcionLeida.clear();
    m_opcionesLeidas.clear();
    m_opciones.Limpiar();
    auto r = m_servicio.ListarPerfiles();
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_filas.append(
            {Valor(f, QStringLiteral("id_perfil")), Valor(f, QStringLiteral("descripcion"))});
}

// Unlike the user editor, this keeps no owner, so every call reloads and drops any moves still
// pending.
void TEdicionPerfiles::CargarOpciones(const QString &codigo, const TAlFallarCarga &alFallar)
{
    m_opcionesLeidas.clear();
    m_opciones.Limpiar();
    // With no profile, every form with a category is offered as free.
    if (codigo.isEmpty()) {
        try {
            auto r = m_servicio.ListarFormsConCategoria();
            m_opciones.Cargar(ItemsForms(r.get()), {});
        } catch (const std::exception &e) {
            alFallar(QStringLiteral("No se pudieron buscar los permisos de acceso posibles"), e);
        }
        return;
    }
    try {
        // Both queries run before anything is loaded, so a failure in either one leaves both lists
        // empty.
        auto dentro = m_servicio.FormsDelPerfil(codigo);
        auto fuera = m_servicio.FormsFueraDelPerfil(codigo);
        const auto asignadas = ItemsForms(dentro.get());
        m_opciones.Cargar(ItemsForms(fuera.get()), asignadas);
        for (const TItemAsignacion &i : asignadas)
            m_opcionesLeidas.insert(i.id);
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron buscar los permisos de acceso del perfil"), e);
    }
}

TDatosPerfil TEdicionPerfiles::Cargar(const QString &codigo, const TAlFallarCarga &alFallar)
{
    // The identity is cleared first, so a profile that cannot be found leaves none chosen.
    m_codigo.clear();
    m_descripcionLeida.clear();
    auto r = m_servicio.BuscarPerfil(codigo);
    if (!r)
        throw EfrmABMPerfilesAccesosError(
            QStringLiteral("No se encontró el perfil %1").arg(codigo));
    m_codigo = codigo;
    m_descripcionLeida = Valor(r.get(), QStringLiteral("descripcion"));
    CargarOpciones(codigo, alFallar);
    return {codigo, m_descripcionLeida};
}

TDatosPerfil TEdicionPerfiles::Seleccionar(int indice, const TAlFallarCarga &alFallar)
{
    // An out-of-range index gives -1 and clears the identity and both option lists without
    // querying.
    m_seleccion = indice >= 0 && indice < m_filas.size() ? indice : -1;
    m_codigo.clear();
    m_descripcionLeida.clear();
    if (m_seleccion < 0) {
        m_opcionesLeidas.clear();
        m_opciones.Limpiar();
        return {};
    }
    m_modo = TModoAdmin::Edicion;
    return Cargar(m_filas[m_seleccion].codigo, alFallar);
}

TDatosPerfil TEdicionPerfiles::Nuevo(const TAlFallarCarga &alFallar)
{
    m_modo = TModoAdmin::Nuevo;
    m_seleccion = -1;
    m_codigo.clear();
    m_descripcionLeida.clear();
    CargarOpciones(QString(), alFallar);
    return {};
}

// Edit mode is restored. With nothing selected, every form is offered as free again; otherwise the
// selected profile is read again.
TDatosPerfil TEdicionPerfiles::Cancelar(const TAlFallarCarga &alFallar)
{
    m_modo = TModoAdmin::Edicion;
    if (m_seleccion < 0) {
        m_codigo.clear();
        m_descripcionLeida.clear();
        CargarOpciones(QString(), alFallar);
        return {};
    }
    return Seleccionar(m_seleccion, alFallar);
}

bool TEdicionPerfiles::PuedeGrabar(const TDatosPerfil &d) const
{
    // Editing needs a loaded profile, and the description must not be blank.
    if (m_modo != TModoAdmin::Nuevo && m_codigo.isEmpty())
        return false;
    return !d.descripcion.trimmed().isEmpty();
}

QSet<QString> TEdicionPerfiles::OpcionesEnBase(const QString &codigo)
{
    // Only options whose form has a category are compared. The lock holds them until the caller's
    // transaction ends.
    auto r = m_servicio.Mutual().Consultar(
        QStringLiteral("select pf.id_form from perfiles_forms pf join forms f on "
                       "(f.id=pf.id_form) where f.categoria is not null and pf.id_perfil=") +
        ComillasSQL(codigo) + QStringLiteral(" for update"));
    return Codigos(r.get(), QStringLiteral("id_form"));
}

TDatosPerfil TEdicionPerfiles::Grabar(const TDatosPerfil &d)
{
    CMutual &m = m_servicio.Mutual();
    const QString descripcion = d.descripcion.trimmed();
    if (descripcion.isEmpty())
        throw EValida(QStringLiteral("Falta la descripción del perfil"));
    VerificarLargo(descripcion, 50, QStringLiteral("La descripción"));
    const bool alta = m_modo == TModoAdmin::Nuevo;
    if (!alta && m_codigo.isEmpty())
        throw EValida(QStringLiteral("No hay un perfil elegido"));
    // Captured by reference, so in a new profile the steps use the id that AltaPerfil returns
    // inside the same transaction.
    QString codigo = m_codigo;
    TDosListas::TPasos pasos;
    pasos.baja = [&](const TItemAsignacion &i) { m_servicio.QuitarFormPerfil(codigo, i.id); };
    pasos.alta = [&](const TItemAsignacion &i) { m_servicio.AgregarFormPerfil(codigo, i.id); };
    if (alta) {
        // The options chosen for a profile whose insert failed are dropped with it: they had
        // no profile to belong to.
        m_modo = TModoAdmin::Edicion;
        m_seleccion = -1;
        m_codigo.clear();
        try {
            m.EjecutarEnTransaccion([&] {
                codigo = m_servicio.AltaPerfil(descripcion);
                m_opciones.Grabar(m, pasos);
            });
        } catch (...) {
            // The profile's options are dropped, every form is offered as free again, and the
            // original exception is rethrown.
            CargarOpciones(QString(), [](const QString &, const std::exception &) {});
            throw;
        }
        m_filas.append({codigo, descripcion});
    } else {
        m.EjecutarEnTransaccion([&] {
            const auto fila =
                m.Consultar(QStringLiteral("select descripcion from perfiles where id_perfil=") +
                            ComillasSQL(codigo) + QStringLiteral(" for update"));
            if (!fila)
                throw ERegistroModificado(
                    QStringLiteral("Otro usuario eliminó el perfil %1 mientras lo editaba")
                        .arg(codigo));
            // A changed description or a changed option set both count as a concurrent
            // modification, and nothing is written.
            if (Valor(fila.get(), QStringLiteral("descripcion")) != m_descripcionLeida ||
                OpcionesEnBase(codigo) != AsignadosLeidos(m_opciones))
                Modificado(QStringLiteral("el perfil"), codigo);
            m_servicio.ModificarPerfil(codigo, descripcion);
            m_opciones.Grabar(m, pasos);
        });
        if (m_seleccion >= 0)
            m_filas[m_seleccion] = {codigo, descripcion};
    }
    try {
        // The stored profile is read again. If that read fails, the values just saved are returned
        // instead.
        return Cargar(codigo, [](const QString &, const std::exception &) {});
    } catch (const std::exception &) {
        m_codigo = codigo;
        return {codigo, descripcion};
    }
}

// ---- profiles of a user ----

QString TextoEstado(TEstadoPerfil estado)
{
    // Desconocido, and any value outside the enum, falls through to the final return.
    switch (estado) {
    case TEstadoPerfil::Check:
        return QStringLiteral("CHECK");
    case TEstadoPerfil::NoCheck:
        return QStringLiteral("NOCHECK");
    case TEstadoPerfil::Desconocido:
        break;
    }
    return QStringLiteral("DESCONOCIDO");
}

TEdicionUsuariosPerfiles::TEdicionUsuariosPerfiles(CMutual &mutual) : m_servicio(mutual) {}

// Each list is loaded on its own. A failure clears only that list and reports it, so one list can
// load while the other is empty.
void TEdicionUsuariosPerfiles::Preparar(const TAlFallarCarga &alFallar)
{
    m_usuario = -1;
    m_perfiles.clear();
    m_usuarios.clear();
    try {
        auto p = m_servicio.ListarPerfiles();
        for (const cRecSet *f = p.get(); f; f = f->Siguiente())
            m_perfiles.append({Valor(f, QStringLiteral("id_perfil")),
                               Valor(f, QStringLiteral("descripcion")), TEstadoPerfil::Desconocido,
                               false});
    } catch (const std::exception &e) {
        m_perfiles.clear();
        alFallar(QStringLiteral("No se pudieron buscar los perfiles"), e);
    }
    try {
        auto u = m_servicio.ListarUsuarios();
        for (const cRecSet *f = u.get(); f; f = f->Siguiente())
            m_usuarios.append(
                {Valor(f, QStringLiteral("coduser")), Valor(f, QStringLiteral("nombre"))});
    } catch (const std::exception &e) {
        m_usuarios.clear();
        alFallar(QStringLiteral("No se pudieron buscar los usuarios"), e);
    }
}

void TEdicionUsuariosPerfiles::ElegirUsuario(int indice)
{
    m_usuario = indice >= 0 && indice < m_usuarios.size() ? indice : -1;
    // estado keeps what was read and marcado keeps what the user wants. Every profile is first
    // reset to NoCheck, even when no user is chosen.
    for (TPerfilUsuario &p : m_perfiles) {
        p.marcado = false;
        p.estado = TEstadoPerfil::NoCheck;
    }
    if (m_usuario < 0)
        return;
    // A failure here propagates after the reset, leaving the user chosen and every profile
    // NoCheck.
    auto r = m_servicio.PerfilesDeUsuario(m_usuarios[m_usuario].codigo);
    // Codes the user has that are not in the profile list are ignored.
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        for (TPerfilUsuario &p : m_perfiles)
            if (p.codigo == Valor(f, QStringLiteral("id_perfil"))) {
                p.marcado = true;
                p.estado = TEstadoPerfil::Check;
                break;
            }
}

void TEdicionUsuariosPerfiles::Marcar(int perfil, bool marcado)
{
    // Ignored without a user or with an index out of range. estado is never touched, so Grabar can
    // still tell what changed.
    if (perfil >= 0 && perfil < m_perfiles.size() && m_usuario >= 0)
        m_perfiles[perfil].marcado = marcado;
}

void TEdicionUsuariosPerfiles::Grabar()
{
    if (m_usuario < 0)
        throw EValida(QStringLiteral("No hay un usuario elegido"));
    CMutual &m = m_servicio.Mutual();
    const QString usuario = m_usuarios[m_usuario].codigo;
    // The profiles read as assigned form the snapshot for the check.
    QSet<QString> leidos;
    for (const TPerfilUsuario &p : std::as_const(m_perfiles))
        if (p.estado == TEstadoPerfil::Check)
            leidos.insert(p.codigo);
    m.EjecutarEnTransaccion([&] {
        auto r = m.Consultar(QStringLiteral("select id_perfil from usuarios_perfiles where "
                                            "id_usuario=") +
                             ComillasSQL(usuario) + QStringLiteral(" for update"));
        QSet<QString> ahora = Codigos(r.get(), QStringLiteral("id_perfil"));
        // Profiles no longer listed here are not this window's to judge.
        QSet<QString> conocidos;
        for (const TPerfilUsuario &p : std::as_const(m_perfiles))
            conocidos.insert(p.codigo);
        // Example: the user's stored profiles are {P1, P9}, this window lists P1 and P2, and it
        // read P1 as Check. Intersecting gives {P1}, which equals the snapshot, so the save goes
        // on.
        ahora.intersect(conocidos);
        if (ahora != leidos)
            Modificado(QStringLiteral("los perfiles del usuario"), usuario);
        // Only profiles whose mark differs from what was read are written. Desconocido profiles
        // are never added or removed.
        for (const TPerfilUsuario &p : std::as_const(m_perfiles)) {
            if (p.estado == TEstadoPerfil::NoCheck && p.marcado)
                m_servicio.AgregarPerfilUsuario(p.codigo, usuario);
            else if (p.estado == TEstadoPerfil::Check && !p.marcado)
                m_servicio.QuitarPerfilUsuario(p.codigo, usuario);
        }
    });
    // Reads the user's profiles again, so the states match what is now stored.
    ElegirUsuario(m_usuario);
}

// ---- installation parameters ----

TEdicionParametros::TEdicionParametros(CMutual &mutual) : m_servicio(mutual) {}

void TEdicionParametros::Preparar()
{
    // Clears the list and the read value; a failure listing the parameters propagates.
    m_filas.clear();
    m_seleccion = -1;
    m_valorLeido.clear();
    auto r = m_servicio.ListarParametros();
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_filas.append({Valor(f, QStringLiteral("id_definicion")),
                        Valor(f, QStringLiteral("descripcion")),
                        Valor(f, QStringLiteral("variable"))});
}

TDatosParametro TEdicionParametros::Seleccionar(int indice)
{
    m_seleccion = indice >= 0 && indice < m_filas.size() ? indice : -1;
    m_valorLeido.clear();
    if (m_seleccion < 0)
        return {};
    const QString id = m_filas[m_seleccion].id;
    // Only definitions of type 17 are parameters here. A missing row, or a row of another type,
    // raises EfrmParametrosError.
    auto r = m_servicio.BuscarDefinicion(id);
    if (!r || Valor(r.get(), QStringLiteral("tipo")) != QLatin1String("17"))
        throw EfrmParametrosError(QStringLiteral("No se encontró el parámetro %1").arg(id));
    // The value read is the snapshot that Grabar compares.
    m_valorLeido = Valor(r.get(), QStringLiteral("variable"));
    return {Valor(r.get(), QStringLiteral("descripcion")), m_valorLeido};
}

bool TEdicionParametros::PuedeGrabar(const TDatosParametro &d) const
{
    // Needs a selected parameter and non-empty name and value. Unlike the other editors, blanks
    // count as content here.
    return m_seleccion >= 0 && !d.nombre.isEmpty() && !d.valor.isEmpty();
}

void TEdicionParametros::Grabar(const QString &valor)
{
    if (m_seleccion < 0)
        throw EValida(QStringLiteral("No hay un parámetro elegido"));
    // The value is not trimmed, so spaces count toward the 50-character limit.
    if (valor.isEmpty())
        throw EValida(QStringLiteral("Falta el valor del parámetro"));
    VerificarLargo(valor, 50, QStringLiteral("El valor"));
    CMutual &m = m_servicio.Mutual();
    const QString id = m_filas[m_seleccion].id;
    m.EjecutarEnTransaccion([&] {
        // The type 17 condition is repeated, so a definition that stopped being a parameter reads
        // as deleted.
        auto r = m.Consultar(QStringLiteral("select variable from definiciones where "
                                            "tipo=17 and id_definicion=") +
                             ComillasSQL(id) + QStringLiteral(" for update"));
        if (!r)
            throw ERegistroModificado(
                QStringLiteral("Otro usuario eliminó el parámetro %1 mientras lo editaba").arg(id));
        // Exact comparison with the snapshot; any other stored value stops the save.
        if (Valor(r.get(), QStringLiteral("variable")) != m_valorLeido)
            Modificado(QStringLiteral("el parámetro"), id);
        m_servicio.ModificarDefinicion(id, valor);
    });
    // The service object's cached definitions stay as read: the program takes the new value
    // at its next start, as every other workstation does.
    m_valorLeido = valor;
    m_filas[m_seleccion].valor = valor;
}

// ---- workstation configuration ----

TConfiguracion TEdicionConfiguracion::Leer()
{
    // Only idlugar is kept as the snapshot; the other configuration fields are not compared on
    // save.
    const TConfiguracion c = m.LeerConfiguracion();
    m_lugarLeido = c.idlugar;
    m_leido = true;
    return c;
}

void TEdicionConfiguracion::Grabar(const QString &lugar, const QString &sucursal,
                                   const QString &descripcion)
{
    // The values are not trimmed: " 001" or "01" fails the three-digit check.
    static const QRegularExpression tresDigitos(QStringLiteral("^\\d{3}$"));
    static const QRegularExpression cuatroDigitos(QStringLiteral("^\\d{4}$"));
    if (!tresDigitos.match(lugar).hasMatch())
        throw EValida(
            QStringLiteral("El lugar de instalación debe tener 3 dígitos: %1").arg(lugar));
    if (!cuatroDigitos.match(sucursal).hasMatch())
        throw EValida(
            QStringLiteral("El número de sucursal debe tener 4 dígitos: %1").arg(sucursal));
    VerificarLargo(descripcion, 50, QStringLiteral("La descripción"));
    m.EjecutarEnTransaccion([&] {
        const QString ahora = m.ConsultarValor(
            QStringLiteral("select idlugar from configuracion limit 1 for update"));
        // Without a prior Leer there is no snapshot, and the save goes ahead without a check.
        if (m_leido && ahora != m_lugarLeido)
            throw ERegistroModificado(
                QStringLiteral("Otro usuario modificó la configuración mientras la editaba"));
        m.GuardarConfiguracion(lugar, descripcion, sucursal);
    });
    // The place just saved becomes the snapshot for the next save.
    m_lugarLeido = lugar;
    m_leido = true;
}
