// The database object against a throwaway server of its own (ServidorPropio), for what cannot be
// done to the shared private server: defaults other than the program's, a hung server, a server
// restarted under a running program.
#include "ServidorPropio.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"

#include <gtest/gtest.h>

namespace {

class ServidorDesechable : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Defaults the program must not depend on: backslashes taken literally, latin1, and the
        // client's character set of the handshake ignored.
        servidor = new ServidorPropio({QStringLiteral("--sql-mode=NO_BACKSLASH_ESCAPES"),
                                       QStringLiteral("--character-set-server=latin1"),
                                       QStringLiteral("--collation-server=latin1_swedish_ci"),
                                       QStringLiteral("--skip-character-set-client-handshake")});
        servidor->ComoRoot(QStringLiteral("CREATE TABLE %1.cortos (id INT PRIMARY KEY, "
                                          "t VARCHAR(8)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")
                               .arg(ServidorPropio::kBase));
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    static std::shared_ptr<CBDAccess> Conexion(unsigned espera = 2)
    {
        auto bd = std::make_shared<CBDAccess>();
        bd->AsignarTiempoEspera(espera);
        bd->Conectar(servidor->CadenaConexion());
        return bd;
    }

    static ServidorPropio *servidor;
};
ServidorPropio *ServidorDesechable::servidor = nullptr;

void EsperarSesionDelPrograma(CBDAccess &bd)
{
    EXPECT_EQ(bd.ConsultarValor("SELECT @@session.sql_mode"), CBDAccess::kModoSQL);
    for (const char *v :
         {"character_set_client", "character_set_connection", "character_set_results"})
        EXPECT_EQ(bd.ConsultarValor(QStringLiteral("SELECT @@session.") + v), "utf8mb4") << v;
}

TEST_F(ServidorDesechable, LaSesionEsLaDelProgramaCualesquieraLosValoresDelServidor)
{
    ASSERT_EQ(servidor->ComoRoot("SELECT @@global.sql_mode"), "NO_BACKSLASH_ESCAPES");
    auto bd = Conexion();
    EsperarSesionDelPrograma(*bd);
    bd->Ejecutar("DELETE FROM cortos");
    // The quoting helper escapes backslashes; it needs them to be escapes on the server.
    const QString texto = QStringLiteral("C:\\Ñ'😀");
    bd->Ejecutar("INSERT INTO cortos VALUES (1, " + ComillasSQL(texto) + ")");
    EXPECT_EQ(bd->ConsultarValor("SELECT t FROM cortos WHERE id=1"), texto);
    // Strict: a text too long for its column is refused, not cut.
    try {
        bd->Ejecutar("INSERT INTO cortos VALUES (2, 'demasiado largo')");
        FAIL() << "el servidor cortó el texto";
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Codigo(), 1406u) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM cortos"), "1");

    // A connection opened again after a loss gets the same settings.
    bd->Ejecutar("SET SESSION sql_mode='', NAMES latin1");
    const unsigned long id = bd->IdConexion();
    servidor->ComoRoot(QStringLiteral("KILL %1").arg(id));
    EsperarSesionDelPrograma(*bd);
    EXPECT_NE(bd->IdConexion(), id);
}

TEST_F(ServidorDesechable, ServidorColgadoDaErrorDentroDelTiempoDeEspera)
{
    auto bd = Conexion(2);
    ASSERT_EQ(bd->ConsultarValor("SELECT 1"), "1");
    {
        // The watchdog continues the server only long after the 2 s of the connection.
        ServidorPropio::Congelado congelado(*servidor, 30000);
        try {
            bd->ConsultarValor("SELECT 2");
            FAIL() << "una consulta a un servidor detenido no puede responder";
        } catch (const EBDAccessError &e) {
            EXPECT_FALSE(congelado.Vencido()) << "el error llegó recién al continuar el servidor";
            EXPECT_EQ(e.Codigo(), 2013u) << e.Mensaje().toStdString();
            EXPECT_TRUE(
                e.Mensaje().startsWith("Error al realizar la consulta a la Base de Datos. "))
                << e.Mensaje().toStdString();
        }
    }
    // Continued, the server answers again on a new connection.
    const unsigned long antes = bd->IdConexion();
    EXPECT_EQ(bd->ConsultarValor("SELECT 3"), "3");
    EXPECT_NE(bd->IdConexion(), antes);
}

TEST_F(ServidorDesechable, ServidorReiniciadoBajoElProgramaLaSiguienteOperacionFunciona)
{
    auto bd = Conexion(2);
    bd->Ejecutar("DELETE FROM cortos");
    bd->Ejecutar("INSERT INTO cortos VALUES (7, 'siete')");
    servidor->Reiniciar();
    // The first operation reads: it runs on a connection opened again with the program's session.
    EXPECT_EQ(bd->ConsultarValor("SELECT t FROM cortos WHERE id=7"), "siete");
    EsperarSesionDelPrograma(*bd);
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO cortos VALUES (8, 'ocho')");
    bd->ConfirmarTransaccion();
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM cortos"), "2");
}

} // namespace
