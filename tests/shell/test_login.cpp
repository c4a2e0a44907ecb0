// The login window: unknown users, the forced first password, wrong passwords and employers.
#include "Entorno.h"

#include "common/DialogosGuionados.h"
#include "data/uSQL.h"
#include "shell/fCambioPassword.h"
#include "shell/fLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a fresh session and a login dialog already shown on that session's
// database, plus direct handles on the user and password fields. Messages the dialog would show
// are read back from Guion().mensajes, each with texto, titulo and icono, so tests can assert on
// them.
class Login : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears the recorded messages so each test counts only its own; a leftover message would
        // make checks such as size() == 1 fail.
        Guion().Limpiar();
        sesion = NuevaSesion();
        // The dialog is given the session and that session's database connection, so anything it
        // looks up or stores goes through the same connection that Pass() and CrearUsuario() use.
        login = std::make_unique<TfrmLogin>(sesion.get(), sesion->BD());
        login->show();
        login->activateWindow();
        // The focus checks later in the tests (hasFocus) only hold in an active window. The ASSERT
        // stops the test here if activation never happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
        // The fields are found by object name. If either is missing, the ASSERT below stops the
        // test before any null pointer is used.
        txtUser = login->findChild<QLineEdit *>(QStringLiteral("txtUser"));
        txtPasswd = login->findChild<QLineEdit *>(QStringLiteral("txtPasswd"));
        ASSERT_TRUE(txtUser && txtPasswd);
    }
    // Cleared again so this test's messages do not reach the next test.
    void TearDown() override { Guion().Limpiar(); }

    // Types the name and moves on to the password field, as the user does.
    void EscribirUsuario(const QString &nombre)
    {
        // Activates again because a message or a change-password form shown by an earlier step may
        // have taken activation, and the focus moves below need an active window.
        login->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
        // Focus goes into the user field and then leaves it for the password field. Leaving is
        // what makes the dialog look the user up: UsuarioDesconocido expects its message after
        // this call alone. processEvents() delivers the focus events before the call returns.
        txtUser->setFocus();
        QApplication::processEvents();
        txtUser->setText(nombre);
        txtPasswd->setFocus();
        QApplication::processEvents();
    }
    // Sets the password and clicks the accept button. The tests read messages, result() and the
    // session's state right after the click, so the whole login check is done by the time click()
    // returns.
    void Aceptar(const QString &password)
    {
        txtPasswd->setText(password);
        login->findChild<QPushButton *>(QStringLiteral("btAccept"))->click();
    }
    // Reads the stored password column straight from the database. ifnull turns a NULL into an
    // empty string, so a user created without a password compares equal to QString().
    static QString Pass(const QString &nombre)
    {
        return Conexion()->ConsultarValor(
            QStringLiteral("select ifnull(pass,'') from usuarios where nombrecorto=") +
            ComillasSQL(nombre));
    }

    // Declared before login, so the dialog is destroyed first, while the session and database it
    // was built on still exist.
    std::unique_ptr<TSession> sesion;
    std::unique_ptr<TfrmLogin> login;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPasswd = nullptr;
};

} // namespace

// Leaving the field with an unknown name is enough to get the error. The message shows the name
// upper-cased ('nadie' gives 'NADIE'), and the field is emptied and gets the focus back for
// another try.
TEST_F(Login, UsuarioDesconocido)
{
    EscribirUsuario(QStringLiteral("nadie"));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto, QStringLiteral("El usuario 'NADIE' no existe"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Inicio de sesión"));
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    EXPECT_TRUE(txtUser->text().isEmpty());
    EXPECT_TRUE(txtUser->hasFocus());
}

TEST_F(Login, PrimeraContrasenaObligatoriaCanceladaYLuegoAsignada)
{
    // Created with an empty password and no profiles, so leaving the user field must force the
    // change-password form.
    CrearUsuario(QStringLiteral("900101"), QStringLiteral("NUEVO"), QString(), {});

    // Cancelled: the user stays without a password.
    int mostrada = 0;
    // The handler runs when a TfrmCambioPassword is shown. It checks that the current-password
    // field is disabled, since there is no current password to give, and then cancels.
    AlMostrarse<TfrmCambioPassword>([&mostrada](TfrmCambioPassword *frm) {
        ++mostrada;
        EXPECT_FALSE(frm->findChild<QLineEdit *>(QStringLiteral("txtPasswordActual"))->isEnabled());
        frm->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
    });
    EscribirUsuario(QStringLiteral("nuevo"));
    // Two messages with the same text: a warning before the form opens and, after cancelling, an
    // error (see the icons below).
    ASSERT_EQ(Guion().Textos(),
              (QStringList{QStringLiteral("Debe actualizar su contraseña para poder ingresar"),
                           QStringLiteral("Debe actualizar su contraseña para poder ingresar")}));
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Advertencia);
    EXPECT_EQ(Guion().mensajes[1].icono, Dialogos::Icono::Error);
    EXPECT_EQ(mostrada, 1);
    // Cancelling stored nothing, and the focus is back on the user field.
    EXPECT_EQ(Pass(QStringLiteral("NUEVO")), QString());
    EXPECT_TRUE(txtUser->hasFocus());

    // Set: the hash of the upper-case name followed by the password is stored.
    Guion().Limpiar();
    // A second handler fills the form and accepts. mostrada keeps counting from the first attempt,
    // so reaching 2 shows that the form opened once per attempt.
    AlMostrarse<TfrmCambioPassword>([&mostrada](TfrmCambioPassword *frm) {
        ++mostrada;
        auto *aceptar = frm->findChild<QPushButton *>(QStringLiteral("btnAceptar"));
        frm->findChild<QLineEdit *>(QStringLiteral("txtNuevaPass"))
            ->setText(QStringLiteral("Secreta1"));
        EXPECT_FALSE(aceptar->isEnabled()); // confirmation still empty
        frm->findChild<QLineEdit *>(QStringLiteral("txtNuevaPassCheck"))
            ->setText(QStringLiteral("Secreta1"));
        EXPECT_TRUE(aceptar->isEnabled());
        aceptar->click();
    });
    EscribirUsuario(QStringLiteral("nuevo"));
    // Only the warning this time, because the form was accepted rather than cancelled.
    EXPECT_EQ(Guion().Textos(),
              QStringList{QStringLiteral("Debe actualizar su contraseña para poder ingresar")});
    EXPECT_EQ(mostrada, 2);
    // The stored value is an argon2id-encoded string. PasswordCoincide checks it against the
    // upper-case name together with the typed password.
    EXPECT_TRUE(Pass(QStringLiteral("NUEVO")).startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(PasswordCoincide(Pass(QStringLiteral("NUEVO")), QStringLiteral("NUEVO"),
                                 QStringLiteral("Secreta1")));

    // And now the login goes through.
    Guion().Limpiar();
    EscribirUsuario(QStringLiteral("nuevo"));
    Aceptar(QStringLiteral("Secreta1"));
    // Streaming the joined texts makes a failure print any unexpected message.
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_TRUE(sesion->Logueado());
}

TEST_F(Login, LaPrimeraContrasenaEsDelUsuarioGuardadoAunqueSeEscribaDeOtraForma)
{
    // "ÁDMIN " finds ADMIN through the database's comparison; what is stored must let "ADMIN"
    // in afterwards. A password the stored form cannot hold is told in the window, which stays
    // open with what was typed.
    CrearUsuario(QStringLiteral("900107"), QStringLiteral("CARLOS"), QString(), {});
    QString nombreMostrado;
    QStringList mensajesEnLaVentana;
    bool seguiaAbierta = false;
    // The handler first tries a password in another alphabet. It records the messages and whether
    // the form stayed open with that text, then retries with a Latin password containing Ñ, an
    // accent and a space, which is accepted.
    AlMostrarse<TfrmCambioPassword>([&](TfrmCambioPassword *frm) {
        nombreMostrado = frm->findChild<QLabel *>(QStringLiteral("lblNombreUsuario"))->text();
        auto *nueva = frm->findChild<QLineEdit *>(QStringLiteral("txtNuevaPass"));
        auto *check = frm->findChild<QLineEdit *>(QStringLiteral("txtNuevaPassCheck"));
        auto *aceptar = frm->findChild<QPushButton *>(QStringLiteral("btnAceptar"));
        nueva->setText(QStringLiteral("пароль"));
        check->setText(QStringLiteral("пароль"));
        aceptar->click();
        // Taken right after the first click, while the form is still open. Two messages are
        // expected: the warning before the form and the rejection of the password.
        mensajesEnLaVentana = Guion().Textos();
        seguiaAbierta = frm->isVisible() && nueva->text() == QStringLiteral("пароль");
        nueva->setText(QStringLiteral("Ñandú 7"));
        check->setText(QStringLiteral("Ñandú 7"));
        aceptar->click();
    });
    // Mixed case, an accent and spaces around the name. The form's label must still show the
    // stored name CARLOS, and the hash must be made with that name.
    EscribirUsuario(QStringLiteral("  Cárlos "));
    EXPECT_EQ(nombreMostrado, QStringLiteral("CARLOS"));
    ASSERT_EQ(mensajesEnLaVentana.size(), 2);
    EXPECT_EQ(mensajesEnLaVentana[1],
              QStringLiteral("La contraseña tiene caracteres que no se pueden usar, como letras "
                             "de otros alfabetos o el signo €. Use letras del alfabeto latino "
                             "(también con acento o ñ), números y signos."));
    // The rejection inside the form carries the form's title, not the login window's title.
    EXPECT_EQ(Guion().mensajes[1].titulo, QStringLiteral("Cambio de contraseña"));
    EXPECT_TRUE(seguiaAbierta);
    EXPECT_TRUE(PasswordCoincide(Pass(QStringLiteral("CARLOS")), QStringLiteral("CARLOS"),
                                 QStringLiteral("Ñandú 7")));

    Guion().Limpiar();
    // Set without leaving the field, so no lookup runs on focus-out; the accept click alone must
    // find CARLOS and log in.
    txtUser->setText(QStringLiteral("CARLOS"));
    Aceptar(QStringLiteral("Ñandú 7"));
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
    EXPECT_EQ(sesion->NombreCorto(), QStringLiteral("CARLOS"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
}

TEST_F(Login, UnaContrasenaConCaracteresQueNoSePuedenGuardarDiceElMotivo)
{
    // Given a non-empty password so that logging in checks the typed password instead of forcing a
    // change.
    CrearUsuario(QStringLiteral("900108"), QStringLiteral("OLGA"), QStringLiteral("??????"), {});
    txtUser->setText(QStringLiteral("olga"));
    // A password in characters the stored form cannot hold is refused with the reason rather than
    // with "Contraseña inválida", and the dialog stays visible.
    Aceptar(QStringLiteral("密码密码密码"));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto,
              QStringLiteral("La contraseña tiene caracteres que no se pueden usar, como letras "
                             "de otros alfabetos o el signo €. Use letras del alfabeto latino "
                             "(también con acento o ñ), números y signos."));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Inicio de sesión"));
    EXPECT_FALSE(sesion->Logueado());
    EXPECT_TRUE(login->isVisible());
}

TEST_F(Login, ContrasenaInvalida)
{
    CrearUsuario(QStringLiteral("900102"), QStringLiteral("LUIS"), QStringLiteral("buena"), {});
    CrearUsuario(QStringLiteral("900103"), QStringLiteral("VACIO"), QString(), {});
    // Cases: a wrong password; the right password in other letter case, so passwords are compared
    // case-sensitively while names are not; and an empty user with an empty password. All are
    // ASCII, so fromLatin1 keeps them intact.
    const struct
    {
        const char *usuario;
        const char *password;
    } casos[] = {{"luis", "mala"}, {"LUIS", "BUENA"}, {"", ""}};
    for (const auto &c : casos) {
        Guion().Limpiar();
        txtUser->setText(QString::fromLatin1(c.usuario));
        Aceptar(QString::fromLatin1(c.password));
        // c.usuario is streamed so a failure shows which case broke.
        EXPECT_EQ(Guion().Textos(), QStringList{QStringLiteral("Contraseña inválida")})
            << c.usuario;
        EXPECT_TRUE(login->isVisible());
    }
    // A user with no password who types none is refused.
    Guion().Limpiar();
    txtUser->setText(QStringLiteral("vacio"));
    Aceptar(QString());
    EXPECT_EQ(Guion().Textos(), QStringList{QStringLiteral("Contraseña inválida")});
    // Ultimo() is the last recorded message. Its title must be the login window's.
    EXPECT_EQ(Guion().Ultimo()->titulo, QStringLiteral("Inicio de sesión"));
    EXPECT_FALSE(sesion->Logueado());
}

TEST_F(Login, MinusculasYMayusculasDanElMismoIngresoYSusDependencias)
{
    CrearUsuario(QStringLiteral("900104"), QStringLiteral("ANA"), QStringLiteral("clave"), {});
    // Two dependencies are linked to the user code 900104, which is ANA's code, not her name.
    Conexion()->Ejecutar(QStringLiteral("insert into dependen (id_analitica, descripcion) values "
                                        "('D9000001','Hospital'),('D9000002','Escuela')"));
    Conexion()->Ejecutar(QStringLiteral(
        "insert into dependen_usuarios values ('D9000001','900104'),('D9000002','900104')"));
    EscribirUsuario(QStringLiteral("Ana"));
    Aceptar(QStringLiteral("clave"));
    EXPECT_TRUE(Guion().mensajes.empty());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(sesion->NombreCorto(), QStringLiteral("ANA"));
    // getDeps fills the list with the descriptions. The list is sorted before comparing because
    // the test does not fix the order in which they come.
    ASSERT_EQ(login->getDepsNum(), 2);
    QStringList deps;
    login->getDeps(deps);
    deps.sort();
    EXPECT_EQ(deps, (QStringList{QStringLiteral("Escuela"), QStringLiteral("Hospital")}));
}

TEST_F(Login, LasDependenciasSonLasDelUsuarioQueIngresa)
{
    // The field was left with one name and then changed to another before accepting.
    CrearUsuario(QStringLiteral("900105"), QStringLiteral("CONDEP"), QStringLiteral("a"), {});
    CrearUsuario(QStringLiteral("900106"), QStringLiteral("SINDEP"), QStringLiteral("b"), {});
    Conexion()->Ejecutar(QStringLiteral(
        "insert into dependen (id_analitica, descripcion) values ('D9000003','Municipio')"));
    Conexion()->Ejecutar(
        QStringLiteral("insert into dependen_usuarios values ('D9000003','900105')"));
    EscribirUsuario(QStringLiteral("condep"));
    // Leaving the field as CONDEP already loads that user's single dependency.
    EXPECT_EQ(login->getDepsNum(), 1);
    txtUser->setText(QStringLiteral("sindep"));
    Aceptar(QStringLiteral("b"));
    EXPECT_EQ(sesion->NombreCorto(), QStringLiteral("SINDEP"));
    // After accepting as SINDEP the count is 0, so the dependencies are loaded again for the user
    // who actually logs in, not kept from the name that was left in the field.
    EXPECT_EQ(login->getDepsNum(), 0);
}
