// The session: password digest, connection settings, login checks, password changes and the
// options enabled by profiles.
#include "Entorno.h"

#include "data/UKeepAliveSender.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Hashes the raw bytes and returns upper-case hex, which is the form the stored digests take;
// expectations built with it do not depend on the code being tested.
QString Md5(const QByteArray &b)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace

// CalcularHashPassword is given an empty name, so each input is the password alone; the cases run
// from the empty text up to an 80-character input that spans more than one 64-byte MD5 block.
TEST(HashPassword, VectoresDelRFC1321)
{
    // With an empty name the digest is that of the password alone.
    const struct
    {
        const char *texto;
        const char *md5;
    } casos[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // Each case streams its input text on failure, so a failing run names the input that broke.
    for (const auto &c : casos)
        EXPECT_EQ(CalcularHashPassword(QString(), QString::fromLatin1(c.texto)),
                  QLatin1String(c.md5))
            << c.texto;
}

TEST(HashPassword, NombreEnMayusculasSeguidoDeLaContrasenaComoSeEscribio)
{
    // The name is upper-cased and the password is appended as typed: "admin" and "Clave" hash as
    // the bytes "ADMINClave".
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("admin"), QStringLiteral("Clave")),
              Md5("ADMINClave"));
    // Because the name is upper-cased first, the name's case never changes the digest.
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("admin"), QStringLiteral("Clave")),
              CalcularHashPassword(QStringLiteral("ADMIN"), QStringLiteral("Clave")));
    // The password is not case-folded, so "clave" and "Clave" give different digests.
    EXPECT_NE(CalcularHashPassword(QStringLiteral("ADMIN"), QStringLiteral("clave")),
              CalcularHashPassword(QStringLiteral("ADMIN"), QStringLiteral("Clave")));
    // Single-byte text: "ñ" is one byte (0xF1).
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("peña"), QStringLiteral("ñ")),
              Md5(QByteArray("PE\xD1"
                             "A\xF1")));
}

TEST(HashPassword, SoloCaracteresLatin1YElMotivoDelRechazo)
{
    const struct
    {
        QString password;
        QString noAdmitidos; // each once, in the order typed
    } casos[] = {
        {QStringLiteral("пароль"), QStringLiteral("пароль")},
        {QStringLiteral("密码密码密码"), QStringLiteral("密码")},
        {QStringLiteral("precio€5"), QStringLiteral("€")},
        {QStringLiteral("clave🙂"), QStringLiteral("🙂")},
        {QStringLiteral("ñandú¿Ça?"), QString()},
        {QStringLiteral("n\u0303"), QString()}, // the accent typed apart composes to "ñ"
        {QString(), QString()},
    };
    // For each case, the characters reported must be exactly those expected; an empty report means
    // the password is accepted.
    for (const auto &c : casos) {
        EXPECT_EQ(CaracteresNoAdmitidosEnPassword(c.password), c.noAdmitidos)
            << c.password.toStdString();
        // An accepted password must also hash with Argon2 without throwing; the rejection checks
        // below are skipped for it.
        if (c.noAdmitidos.isEmpty()) {
            EXPECT_NO_THROW(CalcularHashPasswordArgon2(c.password)) << c.password.toStdString();
            continue;
        }
        // The characters themselves are not named: they would show the password.
        const QString mensaje =
            QStringLiteral("La contraseña tiene caracteres que no se pueden usar, como letras de "
                           "otros alfabetos o el signo €. Use letras del alfabeto latino (también "
                           "con acento o ñ), números y signos.");
        // Wrapping both hash functions in std::function lets one loop require the same rejection
        // from the MD5 form and from the Argon2 form.
        for (const auto &hash :
             {std::function<void()>(
                  [&] { CalcularHashPassword(QStringLiteral("PEDRO"), c.password); }),
              std::function<void()>([&] { CalcularHashPasswordArgon2(c.password); })}) {
            // If the call returns, ADD_FAILURE records that the password was wrongly accepted;
            // otherwise the thrown ESessionError must carry exactly the fixed message.
            try {
                hash();
                ADD_FAILURE() << c.password.toStdString() << ": aceptada";
            } catch (const ESessionError &e) {
                EXPECT_EQ(e.Mensaje(), mensaje);
            }
        }
    }
    // Composed or not, the same password.
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("PEÑA"), QStringLiteral("n\u0303")),
              CalcularHashPassword(QStringLiteral("PEÑA"), QStringLiteral("ñ")));
    // The stored Argon2 text comes from the decomposed form and the typed password is the composed
    // "ñ", and they must still match; the empty name shows that the name plays no part for Argon2
    // texts.
    EXPECT_TRUE(PasswordCoincide(CalcularHashPasswordArgon2(QStringLiteral("n\u0303")), QString(),
                                 QStringLiteral("ñ")));
}

TEST(HashPassword, Argon2idConSalYParametrosEnElTexto)
{
    // OWASP's minimum cost for Argon2id, kept low so that logins (and the tests) stay quick.
    static const QRegularExpression forma(QStringLiteral(
        "^\\$argon2id\\$v=19\\$m=19456,t=2,p=1\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}$"));
    // Two hashes of the same password are made to compare their salts and to check that each
    // verifies on its own.
    const QString a = CalcularHashPasswordArgon2(QStringLiteral("Clave"));
    const QString b = CalcularHashPasswordArgon2(QStringLiteral("Clave"));
    // The pattern pins the variant, the version, the cost parameters and the sizes of the salt and
    // hash fields, all in base64 without padding.
    EXPECT_TRUE(forma.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b); // a salt of its own each time
    EXPECT_LE(a.size(), 255);
    // An Argon2 text matches whatever name is passed: a different name (OTRO) still matches b.
    EXPECT_TRUE(PasswordCoincide(a, QStringLiteral("PEDRO"), QStringLiteral("Clave")));
    EXPECT_TRUE(PasswordCoincide(b, QStringLiteral("OTRO"), QStringLiteral("Clave")));
    EXPECT_FALSE(PasswordCoincide(a, QStringLiteral("PEDRO"), QStringLiteral("clave")));
    // An empty password does not match a hash made from "Clave".
    EXPECT_FALSE(PasswordCoincide(a, QStringLiteral("PEDRO"), QString()));
    // A text with the current cost parameters needs no rewrite.
    EXPECT_FALSE(PasswordDebeActualizarse(a));

    // The old form: MD5 of the stored name and the password, in either case of hex digits.
    const QString md5 = CalcularHashPassword(QStringLiteral("PEDRO"), QStringLiteral("Clave"));
    EXPECT_TRUE(PasswordCoincide(md5, QStringLiteral("PEDRO"), QStringLiteral("Clave")));
    // The stored MD5 text is compared without regard to the case of its hex digits.
    EXPECT_TRUE(PasswordCoincide(md5.toLower(), QStringLiteral("PEDRO"), QStringLiteral("Clave")));
    // The name is part of the MD5 input, so a different name makes the same password fail.
    EXPECT_FALSE(PasswordCoincide(md5, QStringLiteral("PEDRA"), QStringLiteral("Clave")));
    // Any text in the MD5 form is flagged, so it is rewritten as Argon2id at the next login.
    EXPECT_TRUE(PasswordDebeActualizarse(md5));

    // Texts that hold no password match none.
    for (const char *guardada :
         {"", "??????", "$argon2id$v=19$m=19456,t=2,p=1$roto", "$argon2i$v=19$m=4096,t=3,p=1$x$y"})
        EXPECT_FALSE(
            PasswordCoincide(QString::fromLatin1(guardada), QStringLiteral("PEDRO"), QString()))
            << guardada;
    // Another cost is rewritten at the next login too.
    QString otroCosto = a;
    // Only the memory and time costs change; the text stays well formed but no longer has the
    // current parameters.
    otroCosto.replace(QStringLiteral("m=19456,t=2"), QStringLiteral("m=65536,t=3"));
    EXPECT_TRUE(PasswordDebeActualizarse(otroCosto));
}

// Each block builds its own TSession from an ini written by EscribirSesionIni in the same
// temporary directory, so each block's settings replace those of the one before.
TEST(Sesion, LeeSesionIniConSusValoresPorDefecto)
{
    QTemporaryDir dir;
    {
        TSession s(std::make_shared<CBDAccess>(),
                   EscribirSesionIni(dir, QStringLiteral("KeepAlive=1\n")));
        // KeepAlive=1 is what makes the session create a keep-alive sender; without it Latido() is
        // null.
        ASSERT_NE(s.Latido(), nullptr);
        EXPECT_EQ(s.Latido()->Intervalo(), 1000); // IntervaloKA missing
        // The database name comes from the ini's settings and must equal the test database's.
        EXPECT_EQ(s.BaseDeDatos(), Base().Nombre());
        EXPECT_TRUE(s.IdentificadorEquipo().endsWith(QLatin1String("-7")));
        // Before any login the level is 255 and Logueado() is false.
        EXPECT_EQ(s.Nivel(), 255);
        EXPECT_FALSE(s.Logueado());
    }
    {
        TSession s(std::make_shared<CBDAccess>(), EscribirSesionIni(dir, QString()));
        EXPECT_EQ(s.Latido(), nullptr); // KeepAlive missing
    }
    {
        TSession s(std::make_shared<CBDAccess>(),
                   EscribirSesionIni(dir, QStringLiteral("KeepAlive=1\nIntervaloKA=250\n")));
        ASSERT_NE(s.Latido(), nullptr);
        // IntervaloKA replaces the default interval of 1000 with the value given.
        EXPECT_EQ(s.Latido()->Intervalo(), 250);
    }
}

// The ini points at port 1 on the local host, where the connection is expected to fail, so the
// constructor must throw instead of returning.
TEST(Sesion, ConexionFallidaDaElMensajeDeLaRazon)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("sesion.ini"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write("[BD]\nBD=orbelia_no_existe_xyz\nServidor=127.0.0.1\nPort=1\n");
    f.close();
    try {
        TSession s(std::make_shared<CBDAccess>(), ruta);
        // Reaching this line means the constructor returned; the test requires an ESessionError.
        FAIL() << "se esperaba ESessionError";
    } catch (const ESessionError &e) {
        const QString prefijo = QStringLiteral("Imposible conectarse a la base de datos. Razón: ");
        EXPECT_TRUE(e.Mensaje().startsWith(prefijo)) << e.what();
        // The message must be longer than the fixed prefix, so some reason text follows it.
        EXPECT_GT(e.Mensaje().size(), prefijo.size()) << "falta la razón";
    }
}

// No file is written at the path, so the constructor must report the unreadable configuration file
// by its full path.
TEST(Sesion, SinSesionIniLoDiceYNoIntentaConectarse)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("sesion.ini"));
    auto bd = std::make_shared<CBDAccess>();
    try {
        TSession s(bd, ruta);
        FAIL() << "se esperaba ESessionError";
    } catch (const ESessionError &e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("Imposible conectarse a la base de datos. Razón: no "
                                              "se puede leer el archivo de configuración ") +
                                   ruta);
    }
    // The missing file is reported before any connection attempt, so the shared connection object
    // stays disconnected.
    EXPECT_FALSE(bd->EstaConectado());
}

// The two users are created once for every test in the suite: PEDRO with password "uno", and
// SINCLAVE with no password. The empty braces give neither user a profile.
class SesionUsuarios : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CrearUsuario(QStringLiteral("900001"), QStringLiteral("PEDRO"), QStringLiteral("uno"), {});
        CrearUsuario(QStringLiteral("900002"), QStringLiteral("SINCLAVE"), QString(), {});
    }
};

TEST_F(SesionUsuarios, ComprobarEIngresar)
{
    auto s = NuevaSesion();
    // An empty name never passes the check.
    EXPECT_FALSE(s->ComprobarLogin(QString(), QString()));
    EXPECT_FALSE(s->Ingresar(QString(), QStringLiteral("uno")));
    EXPECT_FALSE(s->Ingresar(QStringLiteral("PEDRO"), QStringLiteral("dos")));
    EXPECT_FALSE(s->Logueado());
    // A user without a password passes the check with none, but never logs in with none.
    EXPECT_TRUE(s->ComprobarLogin(QStringLiteral("SINCLAVE"), QString()));
    EXPECT_FALSE(s->Ingresar(QStringLiteral("SINCLAVE"), QString()));
    EXPECT_FALSE(s->Logueado());
    // Quotes typed in the name are data, not SQL.
    EXPECT_FALSE(s->Ingresar(QStringLiteral("X' OR '1'='1"), QStringLiteral("uno")));
    // A name holding an apostrophe is only not found: the result is empty and nothing is thrown.
    EXPECT_EQ(s->CodigoUsuario(QStringLiteral("O'BRIEN")), QString());

    // Once the login succeeds, the session exposes the user's row: code, short name, level 5 and a
    // plus percentage of 2.5.
    ASSERT_TRUE(s->Ingresar(QStringLiteral("PEDRO"), QStringLiteral("uno")));
    EXPECT_TRUE(s->Logueado());
    EXPECT_EQ(s->CodUsuario(), QStringLiteral("900001"));
    EXPECT_EQ(s->NombreCorto(), QStringLiteral("PEDRO"));
    EXPECT_EQ(s->Nivel(), 5);
    EXPECT_DOUBLE_EQ(s->PorcentajePlus(), 2.5);
    // The lookup by name ignores case: "pedro" finds PEDRO's code.
    EXPECT_EQ(s->CodigoUsuario(QStringLiteral("pedro")), QStringLiteral("900001"));
    EXPECT_FALSE(s->PasswordEnBlanco(QStringLiteral("PEDRO")));
    EXPECT_TRUE(s->PasswordEnBlanco(QStringLiteral("SINCLAVE")));
}

TEST_F(SesionUsuarios, CambiarPasswordDevuelveSuCodigoYSoloCambiaConLaActualCorrecta)
{
    CrearUsuario(QStringLiteral("900003"), QStringLiteral("MARTA"), QStringLiteral("vieja"), {});
    auto s = NuevaSesion();
    // Reads the stored password text straight from the database, bypassing the session, so the
    // checks see what was really written.
    const auto pass = [] {
        return Conexion()->ConsultarValor(
            QStringLiteral("select pass from usuarios where coduser='900003'"));
    };
    const QString antes = pass();
    // A wrong current password is answered with ActualIncorrecta before the new password is looked
    // at.
    EXPECT_EQ(s->CambiarPassword(QStringLiteral("MARTA"), QStringLiteral("mala"),
                                 QStringLiteral("n"), QStringLiteral("n")),
              TSession::ActualIncorrecta);
    // The current password is right, but the confirmation differs from the new one only in case
    // and is still refused.
    EXPECT_EQ(s->CambiarPassword(QStringLiteral("MARTA"), QStringLiteral("vieja"),
                                 QStringLiteral("n1"), QStringLiteral("N1")),
              TSession::ConfirmacionDistinta);
    // Neither refused change writes anything.
    EXPECT_EQ(pass(), antes);
    // CambiarMiPassword works on the logged-in user, so a login is needed first.
    ASSERT_TRUE(s->Ingresar(QStringLiteral("MARTA"), QStringLiteral("vieja")));
    EXPECT_EQ(s->CambiarMiPassword(QStringLiteral("vieja"), QStringLiteral("nueva"),
                                   QStringLiteral("nueva")),
              TSession::CambioHecho);
    // A password set through the session is always stored in the Argon2id form.
    EXPECT_TRUE(pass().startsWith(QLatin1String("$argon2id$"))) << pass().toStdString();
    EXPECT_TRUE(PasswordCoincide(pass(), QString(), QStringLiteral("nueva")));
    // SesionDe gives a usable session only when the login succeeds, so the new password works and
    // the old one does not.
    EXPECT_TRUE(SesionDe(QStringLiteral("MARTA"), QStringLiteral("nueva")));
    EXPECT_FALSE(SesionDe(QStringLiteral("MARTA"), QStringLiteral("vieja")));
    // An empty new password is refused, not stored.
    const QString guardada = pass();
    // An empty new password with an empty confirmation is refused with ESessionError, not with a
    // result code.
    EXPECT_THROW(s->CambiarMiPassword(QStringLiteral("nueva"), QString(), QString()),
                 ESessionError);
    EXPECT_EQ(pass(), guardada);
}

// CrearUsuario stores the MD5 form here, as the first assertion shows: MD5 of "VIEJO" followed by
// "clave".
TEST_F(SesionUsuarios, UnaContrasenaMd5PasaAArgon2idEnElIngresoSiguiente)
{
    CrearUsuario(QStringLiteral("900004"), QStringLiteral("VIEJO"), QStringLiteral("clave"), {});
    const auto pass = [] {
        return Conexion()->ConsultarValor(
            QStringLiteral("select pass from usuarios where coduser='900004'"));
    };
    ASSERT_EQ(pass(), Md5("VIEJOclave"));
    auto s = NuevaSesion();
    // A failed login must not rewrite the stored text.
    EXPECT_FALSE(s->Ingresar(QStringLiteral("VIEJO"), QStringLiteral("mala")));
    EXPECT_EQ(pass(), Md5("VIEJOclave")); // a failed login changes nothing
    // The name is typed in lower case, and the rewrite still uses the stored name's digest to
    // check before writing Argon2id.
    ASSERT_TRUE(s->Ingresar(QStringLiteral("viejo"), QStringLiteral("clave")));
    const QString nueva = pass();
    EXPECT_TRUE(nueva.startsWith(QLatin1String("$argon2id$v=19$m=19456,t=2,p=1$")))
        << nueva.toStdString();
    // From then on the Argon2id text is what the login checks, and it stays as it is.
    EXPECT_TRUE(SesionDe(QStringLiteral("VIEJO"), QStringLiteral("clave")));
    EXPECT_FALSE(SesionDe(QStringLiteral("VIEJO"), QStringLiteral("Clave")));
    // The later login finds the current cost, so PasswordDebeActualizarse is false and the text is
    // not written again.
    EXPECT_EQ(pass(), nueva);
}

TEST_F(SesionUsuarios, ContrasenasFueraDeLatin1SeRechazanConSuMotivo)
{
    // The row an older program stored for "пароль": each character became "?".
    CrearUsuario(QStringLiteral("900005"), QStringLiteral("IVAN"), QStringLiteral("??????"), {});
    const auto pass = [] {
        return Conexion()->ConsultarValor(
            QStringLiteral("select pass from usuarios where coduser='900005'"));
    };
    const QString antes = pass();
    auto s = NuevaSesion();
    // Both passwords hold characters outside Latin-1; Ingresar must throw the rejection instead of
    // just returning false.
    for (const QString &otra : {QStringLiteral("пароль"), QStringLiteral("密码密码密码")}) {
        try {
            // If Ingresar returns at all, ADD_FAILURE marks that no reason was given.
            EXPECT_FALSE(s->Ingresar(QStringLiteral("IVAN"), otra)) << otra.toStdString();
            ADD_FAILURE() << otra.toStdString() << ": sin motivo";
        } catch (const ESessionError &e) {
            EXPECT_TRUE(e.Mensaje().startsWith(
                QStringLiteral("La contraseña tiene caracteres que no se pueden usar")))
                << e.what();
        }
        EXPECT_FALSE(s->Logueado());
        // Setting such a password is refused as well, even with the stored text given as the
        // current password.
        EXPECT_THROW(
            s->CambiarPassword(QStringLiteral("IVAN"), QStringLiteral("??????"), otra, otra),
            ESessionError);
    }
    // None of the attempts wrote to the row.
    EXPECT_EQ(pass(), antes);
    // Two such passwords set through the session would not be the same password either.
    EXPECT_THROW(CalcularHashPasswordArgon2(QStringLiteral("пароль")), ESessionError);
}

TEST_F(SesionUsuarios, ElUsuarioEsElDeLaBaseComoElLaCompara)
{
    // Found by the database's comparison (case, accents, blanks around it), the user's stored
    // name is the one that counts.
    CrearUsuario(QStringLiteral("900006"), QStringLiteral("JOSE"), QString(), {});
    CrearUsuario(QStringLiteral("900007"), QStringLiteral("PEÑA"), QStringLiteral("ñu"), {});
    auto s = NuevaSesion();
    // Blanks around the name, its case and its accents do not prevent the match, and the name
    // returned is the stored "JOSE".
    EXPECT_EQ(s->NombreCortoDeUsuario(QStringLiteral(" jOSÉ  ")), QStringLiteral("JOSE"));
    EXPECT_EQ(s->CodigoUsuario(QStringLiteral("josé ")), QStringLiteral("900006"));
    EXPECT_TRUE(s->PasswordEnBlanco(QStringLiteral(" José")));
    // JOSE has no password, so an empty current password is accepted; the change is made for the
    // stored user even though the name is typed differently.
    ASSERT_EQ(s->CambiarPassword(QStringLiteral("  JÓSÉ "), QString(), QStringLiteral("primera"),
                                 QStringLiteral("primera")),
              TSession::CambioHecho);
    ASSERT_TRUE(s->Ingresar(QStringLiteral("JOSE"), QStringLiteral("primera")));
    EXPECT_EQ(s->NombreCorto(), QStringLiteral("JOSE"));
    // The old form hashed the stored name: "pena" finds PEÑA and his password holds.
    auto otra = NuevaSesion();
    // "pena " finds PEÑA, and the MD5 stored at creation was made from the stored name, so the
    // login must hash with "PEÑA", not with the typed name.
    ASSERT_TRUE(otra->Ingresar(QStringLiteral("pena "), QStringLiteral("ñu")));
    EXPECT_EQ(otra->NombreCorto(), QStringLiteral("PEÑA"));
    // An unknown name and an all-blank name both give an empty result.
    EXPECT_EQ(s->NombreCortoDeUsuario(QStringLiteral("nadie")), QString());
    EXPECT_EQ(s->NombreCortoDeUsuario(QStringLiteral("   ")), QString());
}

TEST_F(SesionUsuarios, BorrarContrasenaDejaNullYElIngresoPideUnaNueva)
{
    CrearUsuario(QStringLiteral("900008"), QStringLiteral("OLVIDO"), QStringLiteral("x"), {});
    auto s = NuevaSesion();
    ASSERT_EQ(s->CambiarPassword(QStringLiteral("OLVIDO"), QStringLiteral("x"),
                                 QStringLiteral("larga"), QStringLiteral("larga")),
              TSession::CambioHecho);
    // The user is named in lower case; the row for OLVIDO is still the one cleared.
    s->BorrarPassword(QStringLiteral("olvido"));
    EXPECT_EQ(Conexion()->ConsultarValor(QStringLiteral(
                  "select ifnull(pass,'NULL') from usuarios where coduser='900008'")),
              QStringLiteral("NULL"));
    // A NULL password counts as blank, and then no password logs in, neither the old one nor an
    // empty one.
    EXPECT_TRUE(s->PasswordEnBlanco(QStringLiteral("OLVIDO")));
    EXPECT_FALSE(s->Ingresar(QStringLiteral("OLVIDO"), QStringLiteral("larga")));
    EXPECT_FALSE(s->Ingresar(QStringLiteral("OLVIDO"), QString()));
    // With the password cleared, an empty current password lets a new one be set, after which the
    // login works again.
    EXPECT_EQ(s->CambiarPassword(QStringLiteral("OLVIDO"), QString(), QStringLiteral("otra"),
                                 QStringLiteral("otra")),
              TSession::CambioHecho);
    EXPECT_TRUE(s->Ingresar(QStringLiteral("OLVIDO"), QStringLiteral("otra")));
    // Clearing the password of a user that does not exist throws.
    EXPECT_THROW(s->BorrarPassword(QStringLiteral("NOEXISTE")), ESessionError);
}

// P00001 enables forms 43 and 46, P00002 enables 46, 44 and 30; the user holds both, so form 46
// comes from two profiles.
TEST(SesionPerfiles, FormsHabilitadosPorLosPerfilesDelUsuario)
{
    CrearPerfil(QStringLiteral("P00001"), {43, 46});
    CrearPerfil(QStringLiteral("P00002"), {46, 44, 30});
    CrearUsuario(QStringLiteral("900010"), QStringLiteral("DOSPERFILES"), QStringLiteral("x"),
                 {QStringLiteral("P00001"), QStringLiteral("P00002")});
    CrearUsuario(QStringLiteral("900011"), QStringLiteral("NINGUNO"), QStringLiteral("x"), {});

    auto dos = SesionDe(QStringLiteral("DOSPERFILES"), QStringLiteral("x"));
    ASSERT_TRUE(dos);
    QStringList sistema = dos->FormsHabilitados(QStringLiteral("SISTEMA"));
    // The union keeps each form once, even when more than one profile enables it.
    EXPECT_EQ(sistema.count(QStringLiteral("46")), 1); // enabled by both profiles, once
    // The list is sorted before comparing, because the test does not depend on the order in which
    // the forms come back.
    sistema.sort();
    EXPECT_EQ(sistema,
              (QStringList{QStringLiteral("43"), QStringLiteral("44"), QStringLiteral("46")}));
    // Form 30 is listed under TABLAS, and SOCIOS gets nothing because no profile enables a form
    // there.
    EXPECT_EQ(dos->FormsHabilitados(QStringLiteral("TABLAS")), QStringList{QStringLiteral("30")});
    EXPECT_TRUE(dos->FormsHabilitados(QStringLiteral("SOCIOS")).isEmpty());

    auto ninguno = SesionDe(QStringLiteral("NINGUNO"), QStringLiteral("x"));
    ASSERT_TRUE(ninguno);
    // A user without profiles gets an empty list in every category.
    for (const char *cat : {"SOCIOS", "COBRANZAS", "TESORERIA", "CIERRE", "CONTABILIDAD",
                            "PROVEEDORES", "TABLAS", "SISTEMA"})
        EXPECT_TRUE(ninguno->FormsHabilitados(QString::fromLatin1(cat)).isEmpty()) << cat;
}

TEST(SesionDependencias, SinDependenciasNoTieneNinguna)
{
    // A new TSessionBase has no dependencies, so even the empty name is not found.
    TSessionBase s;
    EXPECT_FALSE(s.TieneDependencia(QString()));
    s.AsignarDependencias({QStringLiteral("Policía")});
    EXPECT_TRUE(s.TieneDependencia(QStringLiteral("Policía")));
    // After assignment, a name is found only with its exact case.
    EXPECT_FALSE(s.TieneDependencia(QStringLiteral("policía")));
}
