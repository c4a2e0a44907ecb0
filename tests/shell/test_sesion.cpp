// The session: password digest, connection settings, login checks, password changes and the
// options enabled by profiles.
#include "Entorno.h"

#include "data/UKeepAliveSender.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

QString Md5(const QByteArray &b)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace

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
    for (const auto &c : casos)
        EXPECT_EQ(CalcularHashPassword(QString(), QString::fromLatin1(c.texto)),
                  QLatin1String(c.md5))
            << c.texto;
}

TEST(HashPassword, NombreEnMayusculasSeguidoDeLaContrasenaComoSeEscribio)
{
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("admin"), QStringLiteral("Clave")),
              Md5("ADMINClave"));
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("admin"), QStringLiteral("Clave")),
              CalcularHashPassword(QStringLiteral("ADMIN"), QStringLiteral("Clave")));
    EXPECT_NE(CalcularHashPassword(QStringLiteral("ADMIN"), QStringLiteral("clave")),
              CalcularHashPassword(QStringLiteral("ADMIN"), QStringLiteral("Clave")));
    // Single-byte text: "ñ" is one byte (0xF1).
    EXPECT_EQ(CalcularHashPassword(QStringLiteral("peña"), QStringLiteral("ñ")),
              Md5(QByteArray("PE\xD1"
                             "A\xF1")));
}

TEST(Sesion, LeeSesionIniConSusValoresPorDefecto)
{
    QTemporaryDir dir;
    {
        TSession s(std::make_shared<CBDAccess>(),
                   EscribirSesionIni(dir, QStringLiteral("KeepAlive=1\n")));
        ASSERT_NE(s.Latido(), nullptr);
        EXPECT_EQ(s.Latido()->Intervalo(), 1000); // IntervaloKA missing
        EXPECT_EQ(s.BaseDeDatos(), Base().Nombre());
        EXPECT_TRUE(s.IdentificadorEquipo().endsWith(QLatin1String("-7")));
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
        EXPECT_EQ(s.Latido()->Intervalo(), 250);
    }
}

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
        FAIL() << "se esperaba ESessionError";
    } catch (const ESessionError &e) {
        const QString prefijo = QStringLiteral("Imposible conectarse a la base de datos. Razón: ");
        EXPECT_TRUE(e.Mensaje().startsWith(prefijo)) << e.what();
        EXPECT_GT(e.Mensaje().size(), prefijo.size()) << "falta la razón";
    }
}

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
    EXPECT_EQ(s->CodigoUsuario(QStringLiteral("O'BRIEN")), QString());

    ASSERT_TRUE(s->Ingresar(QStringLiteral("PEDRO"), QStringLiteral("uno")));
    EXPECT_TRUE(s->Logueado());
    EXPECT_EQ(s->CodUsuario(), QStringLiteral("900001"));
    EXPECT_EQ(s->NombreCorto(), QStringLiteral("PEDRO"));
    EXPECT_EQ(s->Nivel(), 5);
    EXPECT_DOUBLE_EQ(s->PorcentajePlus(), 2.5);
    EXPECT_EQ(s->CodigoUsuario(QStringLiteral("pedro")), QStringLiteral("900001"));
    EXPECT_FALSE(s->PasswordEnBlanco(QStringLiteral("PEDRO")));
    EXPECT_TRUE(s->PasswordEnBlanco(QStringLiteral("SINCLAVE")));
}

TEST_F(SesionUsuarios, CambiarPasswordDevuelveSuCodigoYSoloCambiaConLaActualCorrecta)
{
    CrearUsuario(QStringLiteral("900003"), QStringLiteral("MARTA"), QStringLiteral("vieja"), {});
    auto s = NuevaSesion();
    const auto pass = [] {
        return Conexion()->ConsultarValor(
            QStringLiteral("select pass from usuarios where coduser='900003'"));
    };
    const QString antes = pass();
    EXPECT_EQ(s->CambiarPassword(QStringLiteral("MARTA"), QStringLiteral("mala"),
                                 QStringLiteral("n"), QStringLiteral("n")),
              TSession::ActualIncorrecta);
    EXPECT_EQ(s->CambiarPassword(QStringLiteral("MARTA"), QStringLiteral("vieja"),
                                 QStringLiteral("n1"), QStringLiteral("N1")),
              TSession::ConfirmacionDistinta);
    EXPECT_EQ(pass(), antes);
    ASSERT_TRUE(s->Ingresar(QStringLiteral("MARTA"), QStringLiteral("vieja")));
    EXPECT_EQ(s->CambiarMiPassword(QStringLiteral("vieja"), QStringLiteral("nueva"),
                                   QStringLiteral("nueva")),
              TSession::CambioHecho);
    EXPECT_EQ(pass(), Md5("MARTAnueva"));
}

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
    EXPECT_EQ(sistema.count(QStringLiteral("46")), 1); // enabled by both profiles, once
    sistema.sort();
    EXPECT_EQ(sistema,
              (QStringList{QStringLiteral("43"), QStringLiteral("44"), QStringLiteral("46")}));
    EXPECT_EQ(dos->FormsHabilitados(QStringLiteral("TABLAS")), QStringList{QStringLiteral("30")});
    EXPECT_TRUE(dos->FormsHabilitados(QStringLiteral("SOCIOS")).isEmpty());

    auto ninguno = SesionDe(QStringLiteral("NINGUNO"), QStringLiteral("x"));
    ASSERT_TRUE(ninguno);
    for (const char *cat : {"SOCIOS", "COBRANZAS", "TESORERIA", "CIERRE", "CONTABILIDAD",
                            "PROVEEDORES", "TABLAS", "SISTEMA"})
        EXPECT_TRUE(ninguno->FormsHabilitados(QString::fromLatin1(cat)).isEmpty()) << cat;
}

TEST(SesionDependencias, SinDependenciasNoTieneNinguna)
{
    TSessionBase s;
    EXPECT_FALSE(s.TieneDependencia(QString()));
    s.AsignarDependencias({QStringLiteral("Policía")});
    EXPECT_TRUE(s.TieneDependencia(QStringLiteral("Policía")));
    EXPECT_FALSE(s.TieneDependencia(QStringLiteral("policía")));
}
