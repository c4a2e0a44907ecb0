// The administration against the server: users with their employers, profiles with their
// options, the profiles of each user, the parameters and the workstation configuration.
#include "common/FixtureServicio.h"

#include "admin/UEdicionAdmin.h"
#include "platform/UIni.h"
#include "tables/UTablasReferencia.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Runs f and returns the message of the Exception it throws, or "(sin error)" when f returns
// normally. Tests compare this text with the exact message the service should give. Only Exception
// and types derived from it are caught; anything else escapes and fails the test.
QString Error(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Mensaje();
    }
    return "(sin error)";
}

// Load-failure callback handed to Preparar, Nuevo and Seleccionar. Each failure it receives
// becomes a non-fatal gtest failure naming what failed to load, so the test keeps running but is
// marked failed.
const TAlFallarCarga kSinFallas = [](const QString &que, const std::exception &e) {
    ADD_FAILURE() << que.toStdString() << ": " << e.what();
};

// Fixture for every test in this file. The database is created once per suite, so rows written by
// one test stay visible to later ones. That is why tests count rows relative to an earlier count
// and find rows by the code they created.
class Admin : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        // The three employers exist for the whole suite; tests pick them by id_analitica with
        // Item, never by position.
        base->EjecutarScript("insert into dependen (id_analitica, descripcion) values "
                             "('00100091', 'Hospital Norte'), ('00100092', 'Legislatura Sur'), "
                             "('00100093', 'Ministerio Este')");
    }
    // sql must start at the from clause: Cuenta("from usuarios") runs "select count(*) from
    // usuarios".
    int Cuenta(const QString &sql) { return Valor1("select count(*) " + sql).toInt(); }
    QString Pass(const QString &codigo)
    {
        // A NULL password comes back as the text "NULL", so a missing password and an empty one
        // compare differently.
        return Valor1("select ifnull(pass,'NULL') from usuarios where coduser='" + codigo + "'");
    }
    // The user typed into a new-record form and saved.
    QString NuevoUsuario(TEdicionUsuarios &e, const TDatosUsuario &d)
    {
        // Preparar loads the lists before Nuevo opens a blank record. The same editor is reused
        // afterwards, and after a new record is saved its mode is Edicion.
        e.Preparar(kSinFallas);
        e.Nuevo(kSinFallas);
        return e.Grabar(d).codigo;
    }
    // Position of the row with the given code, or -1; this position is what Seleccionar takes.
    // Lists are reloaded by Preparar, so an index must be looked up again after each reload.
    int IndiceDe(const QList<TFilaAdmin> &filas, const QString &codigo)
    {
        for (int i = 0; i < filas.size(); ++i)
            if (filas[i].codigo == codigo)
                return i;
        return -1;
    }
    // Index of an item by id in Libres or Asignados, whichever holds it at that moment. Asignar
    // and Quitar take this index, and it changes as items move between the lists.
    static int Item(const QList<TItemAsignacion> &l, const QString &id)
    {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].id == id)
                return i;
        return -1;
    }
};

// ---- users ----

TEST_F(Admin, NuevoUsuarioConSusDependenciasYSinPassword)
{
    TEdicionUsuarios e(*mutual);
    e.Preparar(kSinFallas);
    // With no user, every employer is unassigned.
    EXPECT_GE(e.Dependencias().Libres().size(), 3);
    // At least three free employers, since the database may hold more than the suite's three.
    EXPECT_TRUE(e.Dependencias().Asignados().isEmpty());
    e.Nuevo(kSinFallas);
    EXPECT_EQ(e.Modo(), TModoAdmin::Nuevo);
    EXPECT_TRUE(e.PuedeEditarNombre());
    EXPECT_FALSE(e.PuedeNuevo());
    // Fields in order: code (empty for a new user), name, short name, level and bonus percent.
    const TDatosUsuario d{"", "Juan Pérez", "jperez", "3", "12.50"};
    EXPECT_TRUE(e.PuedeGrabar(d));
    e.Dependencias().Asignar(Item(e.Dependencias().Libres(), "00100092"));
    // An item assigned on a new record is marked ALTA, an insert still pending until Grabar.
    EXPECT_EQ(TextoEstado(e.Dependencias().Asignados()[0].estado), "ALTA");

    const TDatosUsuario g = e.Grabar(d);
    // Six digits: the place prefix "001" from configuracion.idlugar, then three more digits. The
    // configuration test shows the prefix following idlugar.
    EXPECT_TRUE(QRegularExpression("^001\\d{3}$").match(g.codigo).hasMatch())
        << g.codigo.toStdString();
    // The short name is stored upper-cased, and the 12.50 percent bonus is stored as the fraction
    // 0.125. Comparing with "= 0.125" yields 1 whatever decimals the column prints.
    EXPECT_EQ(Valor1("select concat_ws('|', nombre, nombrecorto, nivel, plus_porcentaje = 0.125, "
                     "ifnull(pass,'NULL')) from usuarios where coduser='" +
                     g.codigo + "'"),
              "Juan Pérez|JPEREZ|3|1|NULL");
    EXPECT_EQ(g.plus, "12.50");
    EXPECT_EQ(e.Modo(), TModoAdmin::Edicion);
    // After saving a new user nothing is selected, yet the reloaded list already ends with him.
    EXPECT_EQ(e.Seleccion(), -1);
    EXPECT_EQ(e.Usuarios().last().codigo, g.codigo);
    // Saved and read again: nothing stays pending, and a second save inserts nothing twice.
    EXPECT_FALSE(e.Dependencias().HayPendientes());
    // Saving the returned data again is an edit of the same code. The two counts below prove
    // neither the employer row nor the user row was inserted twice.
    e.Grabar(g);
    EXPECT_EQ(Cuenta("from dependen_usuarios where idusuario='" + g.codigo + "'"), 1);
    EXPECT_EQ(Cuenta("from usuarios where nombrecorto='JPEREZ'"), 1);

    // Read again from the list, the bonus shows as typed.
    e.Preparar(kSinFallas);
    // Preparar reloaded the list, so the index is looked up afresh rather than reused.
    const TDatosUsuario leido = e.Seleccionar(IndiceDe(e.Usuarios(), g.codigo), kSinFallas);
    EXPECT_EQ(leido.plus, "12.50");
    EXPECT_EQ(leido.nivel, "3");
    ASSERT_EQ(e.Dependencias().Asignados().size(), 1);
    EXPECT_EQ(e.Dependencias().Asignados()[0].texto, "Legislatura Sur");
    // No password was ever set, so clearing one is not offered; the name is editable only on a new
    // record.
    EXPECT_FALSE(e.PuedeBorrarPassword());
    EXPECT_FALSE(e.PuedeEditarNombre());
}

TEST_F(Admin, BorrarPasswordYRenombrarDejanAlUsuarioSinPassword)
{
    TEdicionUsuarios e(*mutual);
    const QString cod = NuevoUsuario(e, {"", "Ana Gómez", "agomez", "1", "0"});
    const QString md5 = "'0123456789ABCDEF0123456789ABCDEF'";
    // Each call writes a password straight into the table, then reloads and reselects, so the
    // editor sees it and returns the data a form would hold.
    const auto conPassword = [&] {
        Ejecutar("update usuarios set pass=" + md5 + " where coduser='" + cod + "'");
        e.Preparar(kSinFallas);
        return e.Seleccionar(IndiceDe(e.Usuarios(), cod), kSinFallas);
    };

    // A save that keeps the short name keeps the password.
    TDatosUsuario d = conPassword();
    // Changing only the level and saving keeps the stored password.
    EXPECT_TRUE(e.PuedeBorrarPassword());
    d.nivel = "2";
    e.Grabar(d);
    EXPECT_EQ(Pass(cod), "0123456789ABCDEF0123456789ABCDEF");

    // "Borrar contraseña" and "Grabar".
    d = conPassword();
    // BorrarPassword only marks the clear. The row changes when Grabar runs, and after that pass
    // is NULL.
    e.BorrarPassword();
    EXPECT_FALSE(e.PuedeBorrarPassword());
    e.Grabar(d);
    EXPECT_EQ(Pass(cod), "NULL");

    // A new short name: the old stored form hashed the name, so the password goes.
    d = conPassword();
    // A rename clears the password even without BorrarPassword.
    d.nombreCorto = "agomez2";
    e.Grabar(d);
    EXPECT_EQ(Valor1("select concat(nombrecorto, '|', ifnull(pass,'NULL')) from usuarios "
                     "where coduser='" +
                     cod + "'"),
              "AGOMEZ2|NULL");
}

TEST_F(Admin, NombresConApostrofoYEnieYNombreCortoRepetido)
{
    TEdicionUsuarios e(*mutual);
    // The apostrophe and Ñ must survive quoting. The short name is upper-cased, Ñ included, and a
    // 7.5 bonus is stored as 0.0750.
    const QString cod = NuevoUsuario(e, {"", "Ñandú O'Higgins", "o'ñato", "5", "7.5"});
    EXPECT_EQ(Valor1("select concat_ws('|', nombre, nombrecorto, plus_porcentaje) from usuarios "
                     "where coduser='" +
                     cod + "'"),
              "Ñandú O'Higgins|O'ÑATO|0.0750");

    // The same short name, in any case, is refused with a clear message; nothing is written.
    const int antes = Cuenta("from usuarios");
    // The duplicate check ignores case, so "O'ñato" collides with the stored "O'ÑATO". The message
    // names the owner's code, no row is added, and the editor reports Edicion afterwards.
    e.Nuevo(kSinFallas);
    EXPECT_EQ(Error([&] {
                  e.Grabar({"", "Otro", "O'ñato", "1", "0"});
              }),
              "El nombre corto O'ÑATO ya pertenece al usuario " + cod);
    EXPECT_EQ(Cuenta("from usuarios"), antes);
    EXPECT_EQ(e.Modo(), TModoAdmin::Edicion);

    // Nor can another user be renamed to it.
    const QString otro = NuevoUsuario(e, {"", "Otro", "otro1", "1", "0"});
    // Renaming a second user to the taken short name is refused the same way, and his stored short
    // name stays OTRO1.
    e.Preparar(kSinFallas);
    TDatosUsuario d = e.Seleccionar(IndiceDe(e.Usuarios(), otro), kSinFallas);
    d.nombreCorto = "o'ñato";
    EXPECT_EQ(Error([&] { e.Grabar(d); }), "El nombre corto O'ÑATO ya pertenece al usuario " + cod);
    EXPECT_EQ(Valor1("select nombrecorto from usuarios where coduser='" + otro + "'"), "OTRO1");
}

TEST_F(Admin, NivelYPlusSonNumerosValidados)
{
    struct Caso
    {
        QString plus;
        QString fraccion; // empty: refused
    };
    for (const Caso &c :
         {Caso{"12.5", "0.1250"}, Caso{"12.50", "0.1250"}, Caso{"12.50 %", "0.1250"},
          Caso{"0", "0.0000"}, Caso{"100", "1.0000"}, Caso{"999.99", "9.9999"}, Caso{"12,5", ""},
          Caso{"abc", ""}, Caso{"1000", ""}, Caso{"-1", ""}, Caso{"1.234", ""}, Caso{"1'5", ""}}) {
        // The inner EXPECT_EQ runs only when PlusAFraccion returns. The outer check requires "no
        // exception" exactly when a fraction is expected, so a refused input must throw, not
        // return an empty string. Accepted values are the percent divided by 100 with four
        // decimals: 12.5 gives 0.1250 and 999.99 gives 9.9999. Comma decimals, three decimals,
        // negatives, 1000 and quotes are refused.
        const QString r = Error([&] { EXPECT_EQ(PlusAFraccion(c.plus), c.fraccion); });
        EXPECT_EQ(r == "(sin error)", !c.fraccion.isEmpty()) << c.plus.toStdString();
    }
    // Levels 0 to 99 pass, and a leading space is allowed. 100, negatives, letters, a quote, an
    // empty string and a decimal throw EValida.
    for (const QString &n : {"0", "7", "99", " 3"})
        EXPECT_NO_THROW(NivelValido(n)) << n.toStdString();
    for (const QString &n : {"100", "-1", "a", "1'", "", "3.5"})
        EXPECT_THROW(NivelValido(n), EValida) << n.toStdString();

    // A bad level or bonus writes nothing.
    TEdicionUsuarios e(*mutual);
    // Validation throws EValida before anything is written: first for level "1x", then for bonus
    // "5;drop". The row count is unchanged.
    e.Preparar(kSinFallas);
    e.Nuevo(kSinFallas);
    const int antes = Cuenta("from usuarios");
    EXPECT_THROW(e.Grabar({"", "Mal", "mal1", "1x", "5"}), EValida);
    e.Nuevo(kSinFallas);
    EXPECT_THROW(e.Grabar({"", "Mal", "mal1", "1", "5;drop"}), EValida);
    EXPECT_EQ(Cuenta("from usuarios"), antes);
    // Without level or bonus "Grabar" is not offered.
    EXPECT_FALSE(e.PuedeGrabar({"", "Mal", "mal1", "", "5"}));
    // Grabar is not offered for an empty level, nor for a bonus that is only a percent sign.
    EXPECT_FALSE(e.PuedeGrabar({"", "Mal", "mal1", "1", " %"}));
}

TEST_F(Admin, DependenciasIdaYVueltaNoEscribenNadaYOtroPuestoNoSePisa)
{
    TEdicionUsuarios e(*mutual);
    const QString cod = NuevoUsuario(e, {"", "Luis Paz", "lpaz", "1", "0"});
    // The employer row is inserted behind the editor's back, so Seleccionar reads it as already
    // assigned.
    Ejecutar("insert into dependen_usuarios values ('00100091','" + cod + "')");
    e.Preparar(kSinFallas);
    TDatosUsuario d = e.Seleccionar(IndiceDe(e.Usuarios(), cod), kSinFallas);
    auto &l = e.Dependencias();
    // ">>" then "<<", and "<<" then ">>": back to IGNOR.
    l.Quitar(Item(l.Asignados(), "00100091"));
    EXPECT_EQ(TextoEstado(l.Libres()[Item(l.Libres(), "00100091")].estado), "BAJA");
    l.Asignar(Item(l.Libres(), "00100091"));
    l.Asignar(Item(l.Libres(), "00100093"));
    l.Quitar(Item(l.Asignados(), "00100093"));
    for (const auto *lista : {&l.Libres(), &l.Asignados()})
        for (const TItemAsignacion &i : *lista)
            EXPECT_EQ(TextoEstado(i.estado), "IGNOR") << i.id.toStdString();
    e.Grabar(d);
    EXPECT_EQ(Valor1("select group_concat(iddependen) from dependen_usuarios where idusuario='" +
                     cod + "'"),
              "00100091");

    // Another workstation changes the user or his employers after he was read here: the save
    // is refused and nothing of it is written.
    std::shared_ptr<CBDAccess> conexion;
    // OtroPuesto opens a second connection, kept alive in conexion, that acts as another
    // workstation.
    auto otro = OtroPuesto(conexion);
    d = e.Seleccionar(IndiceDe(e.Usuarios(), cod), kSinFallas);
    // This change lands after Seleccionar. Grabar sees the row no longer matches what was read,
    // throws ERegistroModificado, and nivel stays 9.
    otro->Ejecutar("update usuarios set nivel=9 where coduser='" + cod + "'");
    d.nivel = "4";
    EXPECT_THROW(e.Grabar(d), ERegistroModificado);
    EXPECT_EQ(Valor1("select nivel from usuarios where coduser='" + cod + "'"), "9");

    // The data is reread after the refused save, so the next check starts from current rows.
    e.Preparar(kSinFallas);
    d = e.Seleccionar(IndiceDe(e.Usuarios(), cod), kSinFallas);
    e.Dependencias().Asignar(Item(e.Dependencias().Libres(), "00100093"));
    // An employer row added elsewhere also counts as a change. The pending 00100093 is not
    // written, and the two rows are 00100091 plus the other workstation's 00100092.
    otro->Ejecutar("insert into dependen_usuarios values ('00100092','" + cod + "')");
    EXPECT_THROW(e.Grabar(d), ERegistroModificado);
    EXPECT_EQ(Cuenta("from dependen_usuarios where idusuario='" + cod + "'"), 2);
    EXPECT_EQ(
        Cuenta("from dependen_usuarios where idusuario='" + cod + "' and iddependen='00100093'"),
        0);
}

// ---- profiles ----

TEST_F(Admin, PerfilNuevoConSusOpcionesEnUnaUnidad)
{
    // A form with a NULL category, used to show such forms never become options.
    Ejecutar("insert into forms (id, nombre, descripcion, categoria) values "
             "(9901, 'TfrmSinCategoria', 'Sin categoría', NULL)");
    TEdicionPerfiles e(*mutual);
    e.Preparar();
    // Before Nuevo the option lists are empty; Nuevo is what fills Libres.
    EXPECT_TRUE(e.Opciones().Libres().isEmpty());
    e.Nuevo(kSinFallas);
    // Only forms with a category are options.
    EXPECT_EQ(Item(e.Opciones().Libres(), "9901"), -1);
    // Form 43 is offered, while the category-less 9901 appears in neither list, before or after
    // saving.
    EXPECT_NE(Item(e.Opciones().Libres(), "43"), -1);
    e.Opciones().Asignar(Item(e.Opciones().Libres(), "43"));
    e.Opciones().Asignar(Item(e.Opciones().Libres(), "45"));
    const TDatosPerfil p = e.Grabar({"", "Operador"});
    EXPECT_TRUE(QRegularExpression("^001\\d{3}$").match(p.codigo).hasMatch());
    EXPECT_EQ(Valor1("select group_concat(id_form order by id_form) from perfiles_forms where "
                     "id_perfil='" +
                     p.codigo + "'"),
              "43,45");
    EXPECT_FALSE(e.Opciones().HayPendientes());
    e.Grabar(p);
    EXPECT_EQ(Cuenta("from perfiles_forms where id_perfil='" + p.codigo + "'"), 2);
    EXPECT_EQ(Item(e.Opciones().Libres(), "9901"), -1);
    EXPECT_EQ(Item(e.Opciones().Asignados(), "9901"), -1);
    // Each item carries extra columns in datos; form 43's category is SISTEMA.
    EXPECT_EQ(e.Opciones().Asignados()[0].datos.value("categoria"), "SISTEMA");

    // A profile whose options cannot be written is not written either: no option row ever
    // lacks its profile, and no profile is left half-saved.
    base->EjecutarScript("alter table perfiles_forms add constraint ck_falla check (id_form <> 44 "
                         "or id_perfil = '001001')");
    // The constraint lets form 44 only under profile 001001, so saving "Fallido" fails on its
    // options. The counts show the profile row was undone with them. Afterwards the editor reports
    // Edicion with nothing pending.
    const int perfiles = Cuenta("from perfiles");
    e.Nuevo(kSinFallas);
    e.Opciones().Asignar(Item(e.Opciones().Libres(), "43"));
    e.Opciones().Asignar(Item(e.Opciones().Libres(), "44"));
    EXPECT_THROW(e.Grabar({"", "Fallido"}), Exception);
    base->EjecutarScript("alter table perfiles_forms drop constraint ck_falla");
    EXPECT_EQ(Cuenta("from perfiles"), perfiles);
    EXPECT_EQ(Cuenta("from perfiles_forms where id_perfil not in (select id_perfil from perfiles)"),
              0);
    EXPECT_EQ(e.Modo(), TModoAdmin::Edicion);
    EXPECT_FALSE(e.Opciones().HayPendientes());
}

TEST_F(Admin, PerfilModificadoYQuitarOpcion)
{
    TEdicionPerfiles e(*mutual);
    e.Preparar();
    e.Nuevo(kSinFallas);
    e.Opciones().Asignar(Item(e.Opciones().Libres(), "43"));
    const QString cod = e.Grabar({"", "Consulta"}).codigo;
    e.Preparar();
    // i stays valid until the next Preparar, because saving updates the list in place.
    const int i = IndiceDe(e.Perfiles(), cod);
    TDatosPerfil p = e.Seleccionar(i, kSinFallas);
    EXPECT_EQ(p.descripcion, "Consulta");
    // Removing the option and renaming are written by one Grabar. The list row's text then shows
    // the new description without a reload.
    e.Opciones().Quitar(Item(e.Opciones().Asignados(), "43"));
    p.descripcion = "Consulta de O'Brien";
    e.Grabar(p);
    EXPECT_EQ(Valor1("select descripcion from perfiles where id_perfil='" + cod + "'"),
              "Consulta de O'Brien");
    EXPECT_EQ(Cuenta("from perfiles_forms where id_perfil='" + cod + "'"), 0);
    EXPECT_EQ(e.Perfiles()[i].texto, "Consulta de O'Brien");

    // Another workstation renamed it meanwhile.
    std::shared_ptr<CBDAccess> conexion;
    auto otro = OtroPuesto(conexion);
    // Seleccionar rereads the profile, and the rename from the other workstation after it makes
    // Grabar refuse, keeping "Otro nombre".
    p = e.Seleccionar(i, kSinFallas);
    otro->Ejecutar("update perfiles set descripcion='Otro nombre' where id_perfil='" + cod + "'");
    p.descripcion = "Mío";
    EXPECT_THROW(e.Grabar(p), ERegistroModificado);
    EXPECT_EQ(Valor1("select descripcion from perfiles where id_perfil='" + cod + "'"),
              "Otro nombre");

    e.Preparar();
    // The list was loaded before the delete, so the stale index still finds the code, but
    // Seleccionar reports it as not found.
    EXPECT_EQ(Error([&] {
                  Ejecutar("delete from perfiles where id_perfil='" + cod + "'");
                  e.Seleccionar(IndiceDe(e.Perfiles(), cod), kSinFallas);
              }),
              "No se encontró el perfil " + cod);
}

// ---- profiles of a user ----

TEST_F(Admin, PerfilesDeUnUsuarioEnUnaUnidad)
{
    // Three profiles with fixed codes, located by code through the perfil lambda.
    Ejecutar("insert into perfiles values ('001801', 'Caja'), ('001802', 'Socios'), "
             "('001803', 'Tesorería')");
    TEdicionUsuarios u(*mutual);
    const QString cod = NuevoUsuario(u, {"", "Eva Ruiz", "eruiz", "1", "0"});
    Ejecutar("insert into usuarios_perfiles (id_usuario, id_perfil) values ('" + cod +
             "', '001801')");
    TEdicionUsuariosPerfiles e(*mutual);
    e.Preparar(kSinFallas);
    // Before a user is chosen every profile is DESCONOCIDO, and Grabar is not offered.
    for (const TPerfilUsuario &p : e.Perfiles())
        EXPECT_EQ(TextoEstado(p.estado), "DESCONOCIDO");
    EXPECT_FALSE(e.PuedeGrabar());
    // Index of a profile by code in e.Perfiles(), or -1.
    const auto perfil = [&](const QString &id) {
        for (int i = 0; i < e.Perfiles().size(); ++i)
            if (e.Perfiles()[i].codigo == id)
                return i;
        return -1;
    };
    // ElegirUsuario loads his profiles: the assigned 001801 is CHECK and marked, and the others
    // are NOCHECK.
    e.ElegirUsuario(IndiceDe(e.Usuarios(), cod));
    EXPECT_TRUE(e.PuedeGrabar());
    EXPECT_EQ(TextoEstado(e.Perfiles()[perfil("001801")].estado), "CHECK");
    EXPECT_TRUE(e.Perfiles()[perfil("001801")].marcado);
    EXPECT_EQ(TextoEstado(e.Perfiles()[perfil("001802")].estado), "NOCHECK");

    // Taking Caja away comes first in list order; giving Tesorería fails: nothing is written.
    base->EjecutarScript(
        "alter table usuarios_perfiles add constraint ck_falla check (id_perfil <> '001803')");
    // Two pending changes: remove 001801 and add 001803. The removal runs first, but the
    // constraint rejects 001803 and the whole save is undone, so 001801 is still stored.
    e.Marcar(perfil("001801"), false);
    e.Marcar(perfil("001803"), true);
    EXPECT_THROW(e.Grabar(), Exception);
    base->EjecutarScript("alter table usuarios_perfiles drop constraint ck_falla");
    EXPECT_EQ(Valor1("select group_concat(id_perfil) from usuarios_perfiles where id_usuario='" +
                     cod + "'"),
              "001801");

    // Now it goes through, the states are read again, and a second save writes nothing more.
    e.Grabar();
    // After a successful save the states are reread (001803 CHECK, 001801 NOCHECK). A further
    // Grabar with no changes leaves one row.
    EXPECT_EQ(Valor1("select group_concat(id_perfil order by id_perfil) from usuarios_perfiles "
                     "where id_usuario='" +
                     cod + "'"),
              "001803");
    EXPECT_EQ(TextoEstado(e.Perfiles()[perfil("001803")].estado), "CHECK");
    EXPECT_EQ(TextoEstado(e.Perfiles()[perfil("001801")].estado), "NOCHECK");
    e.Grabar();
    EXPECT_EQ(Cuenta("from usuarios_perfiles where id_usuario='" + cod + "'"), 1);

    // "Cancelar" brings back what is stored.
    e.Marcar(perfil("001802"), true);
    // Cancelar drops the unsaved mark and restores the stored state.
    e.Cancelar();
    EXPECT_FALSE(e.Perfiles()[perfil("001802")].marcado);

    // Another workstation gave him a profile after he was read here.
    std::shared_ptr<CBDAccess> conexion;
    // The other workstation gives him 001802 after this editor read him. A save with a change is
    // refused, leaving 001803 and 001802.
    auto otro = OtroPuesto(conexion);
    otro->Ejecutar("insert into usuarios_perfiles (id_usuario, id_perfil) values ('" + cod +
                   "', '001802')");
    e.Marcar(perfil("001801"), true);
    EXPECT_THROW(e.Grabar(), ERegistroModificado);
    EXPECT_EQ(Cuenta("from usuarios_perfiles where id_usuario='" + cod + "'"), 2);
}

// ---- parameters ----

TEST_F(Admin, ParametrosSoloDeTipo17YElValorLeidoSeMantieneEnLaCorrida)
{
    // CLASIF_X has type 15 and PAR_PRUEBA type 17; only type 17 rows are listed as parameters.
    Ejecutar("insert into definiciones values ('CLASIF_X', 'Clasificación X', 'R', 15), "
             "('PAR_PRUEBA', 'Parámetro de prueba', 'viejo', 17)");
    TEdicionParametros e(*mutual);
    e.Preparar();
    int prueba = -1;
    for (int i = 0; i < e.Parametros().size(); ++i) {
        EXPECT_NE(e.Parametros()[i].id, "CLASIF_X");
        if (e.Parametros()[i].id == "PAR_PRUEBA")
            prueba = i;
    }
    ASSERT_GE(prueba, 0);
    // Grabar is not offered for empty data, nor for an empty value.
    EXPECT_FALSE(e.PuedeGrabar({}));
    // Definicion returns the value this connection read; it keeps returning that value after the
    // table changes.
    EXPECT_EQ(mutual->Definicion("PAR_PRUEBA"), "viejo");
    const TDatosParametro d = e.Seleccionar(prueba);
    EXPECT_EQ(d.nombre, "Parámetro de prueba");
    EXPECT_EQ(d.valor, "viejo");
    EXPECT_TRUE(e.PuedeGrabar(d));
    EXPECT_FALSE(e.PuedeGrabar({d.nombre, ""}));
    // The value is stored verbatim, quotes included, and the list row is updated in place. Only a
    // new connection reads the new value.
    e.Grabar("nuevo 'valor'");
    EXPECT_EQ(Valor1("select variable from definiciones where id_definicion='PAR_PRUEBA'"),
              "nuevo 'valor'");
    EXPECT_EQ(e.Parametros()[prueba].valor, "nuevo 'valor'");
    // This run keeps what it had read; the next one reads the new value.
    EXPECT_EQ(mutual->Definicion("PAR_PRUEBA"), "viejo");
    std::shared_ptr<CBDAccess> conexion;
    EXPECT_EQ(OtroPuesto(conexion)->Definicion("PAR_PRUEBA"), "nuevo 'valor'");

    // Too long, changed by another workstation, or gone: nothing is written.
    EXPECT_THROW(e.Grabar(QString(51, 'x')), EValida);
    // Changed through the test's connection rather than the editor: the stored value no longer
    // matches what the editor last wrote, so "mío" is refused.
    Ejecutar("update definiciones set variable='ajeno' where id_definicion='PAR_PRUEBA'");
    EXPECT_THROW(e.Grabar("mío"), ERegistroModificado);
    EXPECT_EQ(Valor1("select variable from definiciones where id_definicion='PAR_PRUEBA'"),
              "ajeno");
    // Once the row is deleted, Seleccionar reports it missing by id. CLASIF_X is removed too,
    // because later tests share this database.
    Ejecutar("delete from definiciones where id_definicion='PAR_PRUEBA'");
    EXPECT_EQ(Error([&] { e.Seleccionar(prueba); }), "No se encontró el parámetro PAR_PRUEBA");
    Ejecutar("delete from definiciones where id_definicion='CLASIF_X'");
}

// ---- workstation configuration ----

TEST_F(Admin, ConfiguracionEscribeLugarSucursalYDescripcionSinTocarLoDemas)
{
    // An INI with CRLF lines and sections before and after Contabilidad, to show that only two
    // keys change.
    const QString ini = carpeta.filePath("ORBELIA.INI");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Impresion]\r\nPuerto=/dev/lp0\r\n[Contabilidad]\r\nSucursal=0001\r\n"
                "Descripcion=Casa\r\nOtra=1\r\n[Final]\r\nX=y\r\n");
    }
    TEdicionConfiguracion e(*mutual);
    // The place comes from the configuracion table ("001"); the branch and description come from
    // the INI.
    const TConfiguracion c = e.Leer();
    EXPECT_EQ(c.idlugar, "001");
    EXPECT_EQ(c.Sucursal, "0001");
    EXPECT_EQ(c.Descripcion, "Casa");

    // Codes of other lengths or with other characters write nothing.
    for (const auto &[lugar, sucursal] : {std::pair<QString, QString>{"02", "0003"},
                                          {"0002", "0003"},
                                          {"a02", "0003"},
                                          {"", "0003"},
                                          {"002", "003"},
                                          {"002", "00003"},
                                          {"002", "00 3"},
                                          {"2'1", "0003"}})
        EXPECT_THROW(e.Grabar(lugar, sucursal, "Sede Central"), EValida)
            << lugar.toStdString() << " " << sucursal.toStdString();
    // The place must be exactly three digits and the branch exactly four. Every refused pair
    // throws EValida before either the INI or the table is written.
    EXPECT_EQ(TIniFile(ini).ReadString("Contabilidad", "Sucursal"), "0001");
    EXPECT_EQ(Valor1("select idlugar from configuracion"), "001");

    // Grabar writes idlugar to the table and Sucursal and Descripcion to the INI. Every other key
    // and section keeps its value.
    e.Grabar("002", "0003", "Sede Central");
    EXPECT_EQ(Valor1("select idlugar from configuracion"), "002");
    TIniFile leido(ini);
    EXPECT_EQ(leido.ReadString("Contabilidad", "Sucursal"), "0003");
    EXPECT_EQ(leido.ReadString("Contabilidad", "Descripcion"), "Sede Central");
    EXPECT_EQ(leido.ReadString("Contabilidad", "Otra"), "1");
    EXPECT_EQ(leido.ReadString("Impresion", "Puerto"), "/dev/lp0");
    EXPECT_EQ(leido.ReadString("Final", "X"), "y");

    // The next run numbers a new country with the new place.
    {
        // A fresh connection reads the new place and branch, so a new country's code starts with
        // 002.
        std::shared_ptr<CBDAccess> conexion;
        auto siguiente = OtroPuesto(conexion);
        const QString pais =
            TServicioTablas(*siguiente).Alta(TTablaRef::Paises, {{"descripcion", "Uruguay"}});
        EXPECT_TRUE(QRegularExpression("^002\\d{3}$").match(pais).hasMatch()) << pais.toStdString();
        EXPECT_EQ(siguiente->Sucursal(), "0003");
    }

    // Another workstation changed the place after it was read here.
    Ejecutar("update configuracion set idlugar='003'");
    // idlugar was changed after Leer, so Grabar refuses and "003" stays. The next line resets it
    // to 001 for later tests.
    EXPECT_THROW(e.Grabar("004", "0003", "Sede"), ERegistroModificado);
    EXPECT_EQ(Valor1("select idlugar from configuracion"), "003");
    Ejecutar("update configuracion set idlugar='001'");
}

} // namespace
