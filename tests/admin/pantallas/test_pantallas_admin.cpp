// The administration windows on the offscreen platform: a user from "Nuevo" to his first login,
// a grant that the "Sistema" category lists at its next filling, the profiles of a user, the
// parameters, the configuration and the about window.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"

#include "admin/URegistroAdmin.h"
#include "admin/fBaseAdmin.h"
#include "platform/UIni.h"
#include "shell/UCategorias.h"
#include "shell/USession.h"
#include "shell/fAcercaDe.h"
#include "shell/fLogin.h"
#include "ui/UListaReporte.h"
#include "ui/UNewForm.h"
#include "ui/URegistroForms.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

// Hands the fixture's core to every caller of the factory, whatever name it asks for; SetUp
// registers it and TearDown frees it.
class FabricaDePrueba : public TNucleoFactory
{
public:
    explicit FabricaDePrueba(TNucleo *n) : m_n(n) {}
    // The name is ignored: every connection asked for gets the same core.
    TNucleo *Crear(const QString &) override { return m_n; }

private:
    // Not owned: the core belongs to the fixture's mutual.
    TNucleo *m_n;
};

// A form that stands for one the program does not have yet.
class TfrmAusente : public TNewForm
{
public:
    using TNewForm::TNewForm;
    bool Preparar(const QStringList &) override { return true; }
};

// Types into a line edit the way the screens expect a finished entry.
void Escribir(QWidget *f, const char *nombre, const QString &texto)
{
    auto *t = Control<QLineEdit>(f, nombre);
    t->setText(texto);
    // setText does not emit editingFinished (Qt emits it only on Return or focus loss), so it is
    // emitted by hand for the form's handler to run; processEvents then lets queued reactions
    // finish before the test checks.
    emit t->editingFinished();
    QCoreApplication::processEvents();
}

QString Texto(QWidget *f, const char *nombre)
{
    return Control<QLineEdit>(f, nombre)->text();
}

bool Habilitado(QWidget *f, const char *nombre)
{
    return Control<QWidget>(f, nombre)->isEnabled();
}

// Selects the row whose column shows the text; false when there is none.
bool Elegir(QWidget *f, const char *lista, const QString &texto, int columna = 0)
{
    auto *lv = Control<QTreeWidget>(f, lista);
    // Only top-level rows are searched, with an exact match on the given column.
    const auto items = lv->findItems(texto, Qt::MatchExactly, columna);
    // No match and several matches both return false, so a test never picks an ambiguous row.
    if (items.size() != 1)
        return false;
    // The row is made both current and selected, and events are processed, so handlers tied to
    // either signal have run before the caller clicks.
    lv->setCurrentItem(items[0]);
    items[0]->setSelected(true);
    QCoreApplication::processEvents();
    return true;
}

// Top-level rows only, read from one column, in the list's order.
QStringList Filas(QWidget *f, const char *lista, int columna = 0)
{
    QStringList l;
    auto *lv = Control<QTreeWidget>(f, lista);
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        l << lv->topLevelItem(i)->text(columna);
    return l;
}

// Captions of a list filled by a category rather than by a form, read from column 0.
QStringList Captions(QTreeWidget &lv)
{
    QStringList l;
    for (int i = 0; i < lv.topLevelItemCount(); ++i)
        l << lv.topLevelItem(i)->text(0);
    return l;
}

// Fixture for the administration windows: two employers stored once per suite, which every user
// screen starts with unassigned.
class PantallasAdmin : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        // These two rows are what lvNoAsignadas lists, in this order.
        base->EjecutarScript("insert into dependen (id_analitica, descripcion) values "
                             "('00100091', 'Hospital Norte'), ('00100092', 'Legislatura Sur')");
    }
    void SetUp() override
    {
        ServicioTest::SetUp();
        // Forms are registered before the factory, and the factory is freed in TearDown, so each
        // test starts with the fixture's core only.
        RegistrarAdmin();
        TNucleoFactory::Registrar(std::make_unique<FabricaDePrueba>(mutual.get()));
        Guion().Limpiar();
    }
    void TearDown() override
    {
        TNucleoFactory::Liberar();
        ServicioTest::TearDown();
    }
    std::unique_ptr<TNewForm> Abrir(const QString &clase)
    {
        // The form is created by class name through the registry; a null form is reported with the
        // class name and returned, so the caller's ASSERT_TRUE stops the test.
        std::unique_ptr<TNewForm> f(TRegistroForms::Crear(clase, nullptr));
        EXPECT_NE(f, nullptr) << clase.toStdString();
        if (f) {
            // Prepared with one empty argument, shown, and events processed, so checks on
            // visibility and enabled state see the form as a user would.
            f->Preparar({QString()});
            f->show();
            QCoreApplication::processEvents();
        }
        return f;
    }
    // A session on the test database, over the fixture's connection.
    std::unique_ptr<TSession> Sesion()
    {
        // The INI names the test database and turns KeepAlive off; the session then uses the
        // fixture's connection bd.
        QFile f(carpeta.filePath("sesion.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[BD]\nBD=" + base->Nombre() + "\nKeepAlive=0\n").toUtf8());
        f.close();
        return std::make_unique<TSession>(bd, carpeta.filePath("sesion.ini"));
    }
    QString Pass(const QString &corto)
    {
        // ifnull makes a missing password read as the text NULL, so it cannot be mistaken for an
        // empty string.
        return Valor1("select ifnull(pass,'NULL') from usuarios where nombrecorto='" + corto + "'");
    }
};

TEST_F(PantallasAdmin, UsuarioNuevoHastaSuPrimerIngreso)
{
    auto f = Abrir("TfrmABMUsuarios");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "ABM de Usuarios");
    // Saving and deleting stay disabled until a record is loaded or started.
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    EXPECT_FALSE(Habilitado(f.get(), "btnEliminar"));
    EXPECT_TRUE(Control<QLineEdit>(f.get(), "txtNombre")->isReadOnly());
    EXPECT_FALSE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    EXPECT_EQ(Filas(f.get(), "lvNoAsignadas"), (QStringList{"Hospital Norte", "Legislatura Sur"}));

    Click(f.get(), "btnNuevo");
    EXPECT_TRUE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    EXPECT_FALSE(Habilitado(f.get(), "btnNuevo"));
    EXPECT_FALSE(Control<QLineEdit>(f.get(), "txtNombre")->isReadOnly());
    Escribir(f.get(), "txtNombre", "Juan Pérez");
    Escribir(f.get(), "txtNombreCorto", "jperez");
    Escribir(f.get(), "txtNivel", "3");
    // With name, short name and level filled but no bonus, saving is still refused.
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar")); // no bonus yet
    // Typed as a user types it, a comma for the point.
    auto *plus = Control<QLineEdit>(f.get(), "txtPlus");
    plus->setFocus();
    // keyClicks sends real key presses; the comma typed must show as a point.
    QTest::keyClicks(plus, "12,50");
    EXPECT_EQ(plus->text(), "12.50");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    // Assigning is disabled until an unassigned employer is selected.
    EXPECT_FALSE(Habilitado(f.get(), "btnAsignar"));
    ASSERT_TRUE(Elegir(f.get(), "lvNoAsignadas", "Legislatura Sur"));
    Click(f.get(), "btnAsignar");
    EXPECT_EQ(Filas(f.get(), "lvAsignadas"), QStringList{"Legislatura Sur"});
    // A row moved but not yet saved carries the ALTA state in kRolEstado.
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvAsignadas")
                  ->topLevelItem(0)
                  ->data(0, TfrmBaseAdmin::kRolEstado),
              "ALTA");
    Click(f.get(), "btnGrabar");

    ASSERT_EQ(Guion().Textos(), QStringList{"Se ha dado el alta correctamente"});
    EXPECT_EQ(Guion().mensajes[0].titulo, "ABM de Usuarios");
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Informacion);
    const QString cod = Texto(f.get(), "txtCodigo");
    // The new code is 001 followed by three digits.
    EXPECT_TRUE(QRegularExpression("^001\\d{3}$").match(cod).hasMatch()) << cod.toStdString();
    // The short name is stored in upper case, the 12.50 bonus as 0.1250, and the password as null.
    EXPECT_EQ(Valor1("select concat_ws('|', nombrecorto, nivel, plus_porcentaje, "
                     "ifnull(pass,'NULL')) from usuarios where coduser='" +
                     cod + "'"),
              "JPEREZ|3|0.1250|NULL");
    EXPECT_EQ(Valor1("select group_concat(iddependen) from dependen_usuarios where idusuario='" +
                     cod + "'"),
              "00100092");
    EXPECT_FALSE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    // After saving, no user row is selected, but the new code is listed.
    EXPECT_EQ(ItemSeleccionado(Control<QTreeWidget>(f.get(), "lvUsuarios")), nullptr);
    EXPECT_TRUE(Filas(f.get(), "lvUsuarios").contains(cod));

    // The login asks him for a password first; "abc" is then his.
    {
        auto sesion = Sesion();
        TfrmLogin login(sesion.get(), bd);
        Guion().Limpiar();
        // The handler runs when the new-password dialog opens modally, filling both fields with
        // the same value and accepting it.
        AlAbrirseModal([](QWidget *w) {
            Control<QLineEdit>(w, "txtNuevaPass")->setText("abc");
            Control<QLineEdit>(w, "txtNuevaPassCheck")->setText("abc");
            Click(w, "btnAceptar");
        });
        Control<QLineEdit>(&login, "txtUser")->setText("jperez");
        // Called directly, as leaving the user field would, to trigger the check on a blank
        // password.
        login.txtUserExit();
        EXPECT_EQ(Guion().Textos(),
                  QStringList{"Debe actualizar su contraseña para poder ingresar"});
        // The new password is stored as an argon2id hash tied to the short name.
        EXPECT_TRUE(Pass("JPEREZ").startsWith("$argon2id$"));
        EXPECT_TRUE(PasswordCoincide(Pass("JPEREZ"), "JPEREZ", "abc"));
        // The old stored form of the same password is accepted once and replaced.
        EXPECT_EQ(CalcularHashPassword("JPEREZ", "abc"), "3878416F52B3E10D2307F25A9BDDB389");
        // The older stored form of the same password replaces the argon2id hash; Ingresar must
        // accept it and store argon2id again.
        Ejecutar("update usuarios set pass='3878416F52B3E10D2307F25A9BDDB389' where coduser='" +
                 cod + "'");
        EXPECT_TRUE(sesion->Ingresar("JPEREZ", "abc"));
        EXPECT_TRUE(Pass("JPEREZ").startsWith("$argon2id$"));
    }

    // Closed half-way through a new user, the window is hidden, not freed; opened again it
    // starts afresh. The user saved reads 12.50 %.
    Guion().Limpiar();
    Click(f.get(), "btnNuevo");
    Escribir(f.get(), "txtNombre", "A medias");
    ASSERT_TRUE(Elegir(f.get(), "lvNoAsignadas", "Hospital Norte"));
    Click(f.get(), "btnAsignar");
    // Closing hides the form rather than freeing it, so f is still valid for Preparar and show
    // below.
    f->close();
    EXPECT_TRUE(f->isHidden());
    f->Preparar({QString()});
    f->show();
    EXPECT_EQ(Texto(f.get(), "txtCodigo"), QString());
    EXPECT_EQ(Texto(f.get(), "txtNombre"), QString());
    EXPECT_FALSE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    EXPECT_TRUE(Habilitado(f.get(), "btnNuevo"));
    EXPECT_TRUE(Filas(f.get(), "lvAsignadas").isEmpty());
    // Both employers are unassigned again, since the pending assignment was never saved.
    EXPECT_EQ(Filas(f.get(), "lvNoAsignadas").size(), 2);
    ASSERT_TRUE(Elegir(f.get(), "lvUsuarios", cod));
    // The stored 0.1250 is read back as 12.50.
    EXPECT_EQ(Texto(f.get(), "txtPlus"), "12.50");
    EXPECT_EQ(Texto(f.get(), "txtNombreCorto"), "JPEREZ");
    EXPECT_TRUE(Control<QLineEdit>(f.get(), "txtNombre")->isReadOnly());
    EXPECT_EQ(Texto(f.get(), "txtNombre"), "Juan Pérez");

    // ">>" then "<<" then "Grabar" writes nothing of the employers.
    ASSERT_TRUE(Elegir(f.get(), "lvNoAsignadas", "Hospital Norte"));
    Click(f.get(), "btnAsignar");
    // Assigning and then removing the same unsaved employer must leave only the earlier one saved.
    ASSERT_TRUE(Elegir(f.get(), "lvAsignadas", "Hospital Norte"));
    Click(f.get(), "btnQuitar");
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Valor1("select group_concat(iddependen) from dependen_usuarios where idusuario='" +
                     cod + "'"),
              "00100092");

    // "Borrar contraseña" and "Grabar": the next login asks for a new one.
    EXPECT_TRUE(Habilitado(f.get(), "btnBorrarPassword"));
    Click(f.get(), "btnBorrarPassword");
    // Clearing disables the button until another user is loaded.
    EXPECT_FALSE(Habilitado(f.get(), "btnBorrarPassword"));
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
    EXPECT_EQ(Pass("JPEREZ"), "NULL");
    // After saving a cleared password, the session sees it as blank, so the next login asks for a
    // new one.
    EXPECT_TRUE(Sesion()->PasswordEnBlanco("JPEREZ"));

    // A short name another user has is refused, and says so.
    Click(f.get(), "btnNuevo");
    Escribir(f.get(), "txtNombre", "Otro");
    // Short names are stored in upper case, so JPerez collides with JPEREZ; the message names the
    // code of the user that holds it.
    Escribir(f.get(), "txtNombreCorto", "JPerez");
    Escribir(f.get(), "txtNivel", "1");
    Escribir(f.get(), "txtPlus", "0");
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(),
              QStringList{"No se pudo dar de alta el registro. El nombre corto JPEREZ ya "
                          "pertenece al usuario " +
                          cod});
    // The refused record is not written.
    EXPECT_EQ(Valor1("select count(*) from usuarios where nombrecorto='JPEREZ'"), "1");
}

TEST_F(PantallasAdmin, UnPermisoOtorgadoSeListaEnSistema)
{
    // Profile and user share the code 001901 and are linked, so granting to the profile grants to
    // the user.
    Ejecutar("insert into perfiles values ('001901', 'Operador')");
    Ejecutar("insert into usuarios (coduser, nombre, nombrecorto, nivel) values "
             "('001901', 'Operadora', 'OPER', 1)");
    Ejecutar("insert into usuarios_perfiles (id_usuario, id_perfil) values ('001901', '001901')");
    auto sesion = Sesion();
    // Sets the first password from blank; 0 is the result the test requires before logging in.
    ASSERT_EQ(sesion->CambiarPassword("OPER", "", "clave", "clave"), 0);
    ASSERT_TRUE(sesion->Ingresar("OPER", "clave"));
    // Purge's form is not part of the program yet: one stands in for it.
    TRegistroForms::Registrar("TfrmDepuracion",
                              [](QWidget *p) -> TNewForm * { return new TfrmAusente(p); });

    QTreeWidget lv;
    {
        // Before the grant, the user's "Sistema" category lists neither option.
        TCategoriaSistema sistema(nullptr);
        sistema.AsignarSesion(sesion.get());
        sistema.CargarOpciones(&lv);
        EXPECT_FALSE(Captions(lv).contains("Parámetros"));
        EXPECT_FALSE(Captions(lv).contains("Depuración"));
    }

    auto f = Abrir("TfrmABMPerfilesAccesos");
    ASSERT_TRUE(f);
    // Nothing shows as not granted until a profile is chosen.
    EXPECT_TRUE(Filas(f.get(), "lvNoAccede").isEmpty());
    ASSERT_TRUE(Elegir(f.get(), "lvPerfiles", "001901"));
    EXPECT_EQ(Texto(f.get(), "txtDescripcion"), "Operador");
    for (const QString &opcion : {"Parámetros", "Depuración"}) {
        ASSERT_TRUE(Elegir(f.get(), "lvNoAccede", opcion));
        Click(f.get(), "btnAsignar");
    }
    // Column 1 shows the category each granted option belongs to.
    EXPECT_EQ(Filas(f.get(), "lvAccede", 1), (QStringList{"SISTEMA", "SISTEMA"}));
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
    // Depuración is option 55, so Parámetros is 43; both are stored once the grant is saved.
    EXPECT_EQ(Valor1("select group_concat(id_form order by id_form) from perfiles_forms where "
                     "id_perfil='001901'"),
              "43,55");

    // The next click on "Sistema" lists them, and the option opens its window.
    TCategoriaSistema sistema(nullptr);
    sistema.AsignarSesion(sesion.get());
    lv.clear();
    sistema.CargarOpciones(&lv);
    EXPECT_EQ(Captions(lv), (QStringList{"Parámetros", "Depuración"}));
    lv.setCurrentItem(lv.topLevelItem(0));
    QString abierta;
    // The handler records the title of the window opened modally and closes it with its exit
    // button.
    AlAbrirseModal([&abierta](QWidget *w) {
        abierta = w->windowTitle();
        Click(w, "btnSalir");
    });
    sistema.EjecutarOpcion(&lv);
    EXPECT_EQ(abierta, "Parámetros");
    TRegistroForms::Quitar("TfrmDepuracion");
}

TEST_F(PantallasAdmin, PerfilesDeUnUsuario)
{
    Ejecutar("insert into perfiles values ('001951', 'Caja'), ('001952', 'Socios')");
    Ejecutar("insert into usuarios (coduser, nombre, nombrecorto, nivel) values "
             "('001951', 'Carla Díaz', 'CDIAZ', 1)");
    Ejecutar("insert into usuarios_perfiles (id_usuario, id_perfil) values ('001951', '001951')");
    auto f = Abrir("TfrmUsuariosPerfiles");
    ASSERT_TRUE(f);
    auto *lv = Control<QTreeWidget>(f.get(), "lvPerfiles");
    // The profile list and saving are disabled until a user is chosen.
    EXPECT_FALSE(lv->isEnabled());
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    auto *cb = Control<QComboBox>(f.get(), "cbUsuario");
    const int i = cb->findText("Carla Díaz");
    ASSERT_GE(i, 0);
    cb->setCurrentIndex(i);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lv->isEnabled());
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    const auto item = [&](const QString &id) { return lv->findItems(id, Qt::MatchExactly)[0]; };
    EXPECT_EQ(item("001951")->checkState(0), Qt::Checked);
    // CHECK and NOCHECK record how each profile was loaded, apart from its current tick.
    EXPECT_EQ(item("001951")->data(0, TfrmBaseAdmin::kRolEstado), "CHECK");
    EXPECT_EQ(item("001952")->data(0, TfrmBaseAdmin::kRolEstado), "NOCHECK");

    // A save that fails part-way writes nothing and says why.
    base->EjecutarScript(
        "alter table usuarios_perfiles add constraint ck_falla check (id_perfil <> '001952')");
    item("001951")->setCheckState(0, Qt::Unchecked);
    item("001952")->setCheckState(0, Qt::Checked);
    Click(f.get(), "btnGrabar");
    // Dropped right after the click, before any assertion can stop the test and leave it in place.
    base->EjecutarScript("alter table usuarios_perfiles drop constraint ck_falla");
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        "No se pudieron modificar las asignaciones a los perfiles del usuario. "))
        << Guion().mensajes[0].texto.toStdString();
    // The message carries the database's error, which names the failing constraint.
    EXPECT_TRUE(Guion().mensajes[0].texto.contains("ck_falla"));
    EXPECT_EQ(Guion().mensajes[0].titulo, "ABM de Usuarios y Perfiles");
    // The failed save left the earlier link in place.
    EXPECT_EQ(Valor1("select group_concat(id_perfil) from usuarios_perfiles where "
                     "id_usuario='001951'"),
              "001951");

    Guion().Limpiar();
    // The ticks left from the failed attempt are saved again, now without the constraint.
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Modificaciones grabadas"});
    EXPECT_EQ(Valor1("select group_concat(id_perfil) from usuarios_perfiles where "
                     "id_usuario='001951'"),
              "001952");
    // After saving, the stored state follows the tick.
    EXPECT_EQ(item("001952")->data(0, TfrmBaseAdmin::kRolEstado), "CHECK");
}

TEST_F(PantallasAdmin, ParametrosYConfiguracion)
{
    Ejecutar("insert into definiciones values ('CLASIF_Y', 'Clasificación Y', 'R', 15), "
             "('PAR_PANTALLA', 'Parámetro de pantalla', 'uno', 17)");
    auto f = Abrir("TfrmParametros");
    ASSERT_TRUE(f);
    // One definition is left out of the list and the other is shown; saving is disabled until one
    // is chosen.
    EXPECT_FALSE(Filas(f.get(), "lvParametros").contains("Clasificación Y"));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    EXPECT_EQ(mutual->Definicion("PAR_PANTALLA"), "uno");
    ASSERT_TRUE(Elegir(f.get(), "lvParametros", "Parámetro de pantalla"));
    EXPECT_EQ(Texto(f.get(), "txtValor"), "uno");
    Escribir(f.get(), "txtValor", "dos");
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
    EXPECT_EQ(Valor1("select variable from definiciones where id_definicion='PAR_PANTALLA'"),
              "dos");
    EXPECT_TRUE(Filas(f.get(), "lvParametros", 1).contains("dos"));
    // The core still answers the old value after the save, while the table and the list hold the
    // new one.
    EXPECT_EQ(mutual->Definicion("PAR_PANTALLA"), "uno");

    // Configuration: the place, the branch and the description, the other sections kept.
    const QString ini = carpeta.filePath("ORBELIA.INI");
    {
        QFile archivo(ini);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        // A second section ahead of [Contabilidad] must survive the save.
        archivo.write("[Impresora]\r\nPuerto=/dev/lp0\r\n[Contabilidad]\r\nSucursal=0001\r\n"
                      "Descripcion=Casa\r\n");
    }
    auto c = Abrir("TfrmConfiguracion");
    ASSERT_TRUE(c);
    // The place comes from the configuration table; branch and description come from the INI.
    EXPECT_EQ(Texto(c.get(), "txtLugarInstalacion"), "001");
    EXPECT_EQ(Texto(c.get(), "txtNumeroSucursal"), "0001");
    EXPECT_EQ(Texto(c.get(), "txtDescripcionLugarInstalacion"), "Casa");
    Escribir(c.get(), "txtLugarInstalacion", "02");
    Click(c.get(), "btnGrabar");
    // A place of two digits is refused with its reason, and the table keeps 001.
    EXPECT_EQ(Guion().Textos(), QStringList{"No se pudo modificar el registro. El lugar de "
                                            "instalación debe tener 3 dígitos: 02"});
    EXPECT_EQ(Valor1("select idlugar from configuracion"), "001");
    Guion().Limpiar();
    Escribir(c.get(), "txtLugarInstalacion", "002");
    Escribir(c.get(), "txtNumeroSucursal", "0003");
    Escribir(c.get(), "txtDescripcionLugarInstalacion", "Sede Central");
    Click(c.get(), "btnGrabar");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
    EXPECT_EQ(Valor1("select idlugar from configuracion"), "002");
    TIniFile leido(ini);
    EXPECT_EQ(leido.ReadString("Contabilidad", "Sucursal"), "0003");
    EXPECT_EQ(leido.ReadString("Contabilidad", "Descripcion"), "Sede Central");
    // The other section of the INI is kept as it was.
    EXPECT_EQ(leido.ReadString("Impresora", "Puerto"), "/dev/lp0");
    // The configuration table is shared by the suite, so the place is put back for the next test.
    Ejecutar("update configuracion set idlugar='001'");
}

TEST_F(PantallasAdmin, AcercaDeMuestraLaVersionYLaBaseDeLaSesion)
{
    auto sesion = Sesion();
    TfrmAcercaDe acerca(sesion.get());
    acerca.show();
    // The label shows the database named in the session.
    EXPECT_EQ(Control<QLabel>(&acerca, "lblBaseDeDatos")->text(), "BD: " + base->Nombre());
    const QString version = Control<QLabel>(&acerca, "lblVersion")->text();
    // The project's version, and the revision it was built from.
    EXPECT_TRUE(QRegularExpression("^Versión: \\d+\\.\\d+(\\.\\d+)? \\[[^\\]]+\\]$")
                    .match(version)
                    .hasMatch())
        << version.toStdString();
    EXPECT_TRUE(version.startsWith("Versión: " + TfrmAcercaDe::Version() + " ["));
    // Each label must show some text after its ": " prefix.
    for (const char *l :
         {"lblNombreEquipo", "lblPlataforma", "lblProcesador", "lblUtilizacionMemoria"})
        EXPECT_GT(Control<QLabel>(&acerca, l)->text().section(": ", 1).size(), 0) << l;
}

} // namespace
