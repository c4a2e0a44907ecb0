// The database object against the real private server.
#include "common/BaseDePrueba.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class BDAccess : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        base = new BaseDePrueba(BaseDePrueba::Opciones{false, false, false});
        base->EjecutarScript(QStringLiteral(
            "CREATE TABLE personas (id INT PRIMARY KEY, nombre VARCHAR(60), importe "
            "DECIMAL(12,2), tasa DECIMAL(10,4), real_d DOUBLE, nacio DATE, ts DATETIME) "
            "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"
            "CREATE TABLE vacia (id INT) ENGINE=InnoDB;"
            "INSERT INTO personas VALUES (1,'PEREZ, JUAN',5,0.1234,1.5,'2004-03-01',"
            "'2004-03-01 10:20:30'),"
            "(2,'ÑANDU, JOSÉ',NULL,0.6,NULL,NULL,'2004-03-02 11:00:00'),"
            "(3,'GOMEZ',1234.5,NULL,-2.25,'1999-12-31','2004-03-03 00:00:00');"));
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }
    void SetUp() override
    {
        bd = std::make_shared<CBDAccess>();
        ASSERT_TRUE(bd->Conectar(base->CadenaConexion()));
    }

    static BaseDePrueba *base;
    std::shared_ptr<CBDAccess> bd;
};
BaseDePrueba *BDAccess::base = nullptr;

TEST_F(BDAccess, ConectarDosVecesDevuelveFalsoYSigueConectado)
{
    EXPECT_FALSE(bd->Conectar(base->CadenaConexion()));
    EXPECT_TRUE(bd->EstaConectado());
    EXPECT_EQ(bd->ConsultarValor("SELECT 7"), "7");
    EXPECT_TRUE(bd->Desconectar());
    EXPECT_FALSE(bd->EstaConectado());
}

TEST_F(BDAccess, ConexionImposibleDaElMensajeDeApertura)
{
    auto otra = GetClass();
    const QString mala = ArmarCadenaConexion("orbelia_no_existe_xyz", "orbelia",
                                             BaseDePrueba::Servidor(), BaseDePrueba::Puerto());
    try {
        otra->Conectar(mala);
        FAIL() << "debió fallar";
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error al abrir una conexión con la Base de Datos. "))
            << e.Mensaje().toStdString();
    }
    EXPECT_FALSE(otra->EstaConectado());
}

TEST_F(BDAccess, SinFilasNoHayCadenaYElValorEsVacio)
{
    EXPECT_EQ(bd->Consultar("SELECT * FROM vacia"), nullptr);
    EXPECT_EQ(bd->ConsultarValor("SELECT id FROM vacia"), "");
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM vacia"), "0");
}

TEST_F(BDAccess, ConvierteCadaTipoASuTexto)
{
    auto r = bd->Consultar("SELECT * FROM personas ORDER BY id");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Cantidad(), 3);
    const cRecSet *p1 = r.get();
    const cRecSet *p2 = p1->Siguiente();
    const cRecSet *p3 = p2->Siguiente();
    EXPECT_EQ(Valor(p1, "importe"), "5.00");
    EXPECT_EQ(Valor(p3, "importe"), "1234.50");
    EXPECT_EQ(Valor(p2, "importe"), "") << "NULL se lee vacío";
    EXPECT_EQ(Valor(p1, "tasa"), "0.1234") << "una tasa no pierde decimales";
    EXPECT_EQ(Valor(p2, "tasa"), "0.60");
    EXPECT_EQ(Valor(p1, "real_d"), "1.5");
    EXPECT_EQ(Valor(p3, "real_d"), "-2.25");
    EXPECT_EQ(Valor(p1, "nacio"), "01/03/2004");
    EXPECT_EQ(Valor(p2, "nombre"), "ÑANDU, JOSÉ");
    EXPECT_EQ(Valor(p1, "id"), "1");
    // A date-time keeps its time only in the first row.
    EXPECT_EQ(Valor(p1, "ts"), "01/03/2004 10:20:30");
    EXPECT_EQ(Valor(p2, "ts"), "02/03/2004");
    EXPECT_EQ(bd->ConsultarValor("SELECT ts FROM personas WHERE id=1"), "01/03/2004");
}

TEST_F(BDAccess, FechaHoraSinHoraEnLaPrimeraFilaDaSoloLaFecha)
{
    EXPECT_EQ(Valor(bd->Consultar("SELECT ts FROM personas WHERE id=3").get(), "ts"), "03/03/2004");
}

TEST_F(BDAccess, EtiquetasRepetidasYMayusculas)
{
    auto r = bd->Consultar("SELECT nombre, id AS nombre FROM personas WHERE id=1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Valor(r.get(), "nombre"), "1") << "gana la columna posterior";
    try {
        Valor(r.get(), "Nombre");
        FAIL();
    } catch (const EHashFindError &e) {
        EXPECT_EQ(e.Mensaje(), "Key \"Nombre\" not found");
    }
}

TEST_F(BDAccess, CadenaDeRegistros)
{
    auto uno = bd->Consultar("SELECT id FROM personas WHERE id=2");
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(uno->Cantidad(), 1);
    EXPECT_EQ(uno->Siguiente(), nullptr);

    auto tres = bd->Consultar("SELECT id FROM personas ORDER BY id");
    const cRecSet *ultimo = RegistroN(tres.get(), 10);
    EXPECT_EQ(ultimo->Numero(), 3);
    EXPECT_EQ(Valor(ultimo, "id"), "3");
    EXPECT_EQ(RegistroN(tres.get(), 1)->Numero(), 2);
}

TEST_F(BDAccess, ValoresConComillasYBarrasVuelvenIntactos)
{
    bd->Ejecutar("CREATE TEMPORARY TABLE textos (id INT PRIMARY KEY, t VARCHAR(100)) "
                 "ENGINE=InnoDB");
    const QStringList valores = {"D'ANGELO",      "O'",          "C:\\COBRANZA\\",
                                 "termina en \\", "MUÑOZ, ÑOÑO", "x' OR '1'='1",
                                 "\\'",           "a\nb",        QString(QChar(0)) + "z"};
    for (int i = 0; i < valores.size(); ++i)
        bd->Ejecutar(QStringLiteral("INSERT INTO textos VALUES (%1, %2)")
                         .arg(i)
                         .arg(ComillasSQL(valores[i])));
    for (int i = 0; i < valores.size(); ++i)
        EXPECT_EQ(bd->ConsultarValor(QStringLiteral("SELECT t FROM textos WHERE id=%1").arg(i)),
                  valores[i]);
    // Used as a search value, the injection matches only itself and changes nothing else.
    bd->Ejecutar("UPDATE textos SET t='cambiado' WHERE t=" + ComillasSQL("x' OR '1'='1"));
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM textos WHERE t='cambiado'"), "1");
    EXPECT_EQ(bd->ConsultarValor("SELECT t FROM textos WHERE id=0"), "D'ANGELO");
    EXPECT_EQ(ValorONulo(""), "NULL");
    EXPECT_EQ(ValorONulo("D'A"), "'D''A'");
    bd->Ejecutar("DROP TEMPORARY TABLE IF EXISTS textos");
}

TEST_F(BDAccess, FallosConSuClaseYSuTexto)
{
    try {
        bd->Consultar("SELEC mal");
        FAIL();
    } catch (const EBDAccessErrorConsulta &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error al realizar la consulta a la Base de Datos. "));
    }
    try {
        bd->Ejecutar("INSERT INTO personas (id) VALUES (1)");
        FAIL();
    } catch (const EBDAccessErrorConsulta &) {
        FAIL() << "Ejecutar no falla como consulta";
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Codigo(), 1062u);
        EXPECT_TRUE(e.Mensaje().startsWith("Error al realizar la consulta a la Base de Datos. "));
    }
    try {
        bd->EjecutarDirecto("UPDATE no_existe SET x=1");
        FAIL();
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error al ejecutar un comando en la Base de Datos. "));
    }
    bd->Desconectar();
    const QString sin = "No hay conexión con la Base de Datos";
    try {
        bd->Consultar("SELECT 1");
        FAIL();
    } catch (const EBDAccessErrorConsulta &e) {
        EXPECT_EQ(e.Mensaje(), sin);
    }
    try {
        bd->ConsultarValor("SELECT 1");
        FAIL();
    } catch (const EBDAccessErrorConsulta &e) {
        EXPECT_EQ(e.Mensaje(), sin);
    }
    try {
        bd->Ejecutar("SELECT 1");
        FAIL();
    } catch (const EBDAccessErrorConsulta &) {
        FAIL() << "Ejecutar sin conexión no es un error de consulta";
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Mensaje(), sin);
    }
}

TEST_F(BDAccess, TransaccionesConfirmanYAnulan)
{
    bd->Ejecutar("CREATE TABLE IF NOT EXISTS trx (id INT PRIMARY KEY) ENGINE=InnoDB");
    EXPECT_FALSE(bd->EnTransaccion());
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO trx VALUES (1)");
    EXPECT_TRUE(bd->EnTransaccion());
    bd->AnularTransaccion();
    EXPECT_FALSE(bd->EnTransaccion());
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM trx"), "0");
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO trx VALUES (2)");
    bd->ConfirmarTransaccion();
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM trx"), "1");
}

TEST_F(BDAccess, HilosQueCompartenLaConexionNoSeMezclan)
{
    std::atomic<int> errores{0};
    auto trabajo = [&](int base) {
        for (int i = 0; i < 200; ++i) {
            const QString v = QString::number(base + i);
            auto r = bd->Consultar("SELECT " + v + " AS n, 'x' AS t");
            if (!r || Valor(r.get(), "n") != v)
                ++errores;
        }
    };
    std::thread a(trabajo, 1000), b(trabajo, 5000);
    a.join();
    b.join();
    EXPECT_EQ(errores.load(), 0);
}

TEST(CadenaConexion, PlantillaYLecturaDeVuelta)
{
    const QString s = ArmarCadenaConexion("orbelia", "MUTUAL", "10.0.0.5", "3307");
    EXPECT_EQ(s, "Provider=MSDASQL.1;Persist Security Info=False;Data Source=MUTUAL;Extended "
                 "Properties=\"DSN=MUTUAL;DATABASE=orbelia;SERVER=10.0.0.5;PORT=3307;UID=orbelia;"
                 "PASS=zintu9;READONLY=0\"");
    const TDatosConexion d = LeerCadenaConexion(s);
    EXPECT_EQ(d.ds, "MUTUAL");
    EXPECT_EQ(d.bd, "orbelia");
    EXPECT_EQ(d.servidor, "10.0.0.5");
    EXPECT_EQ(d.puerto, "3307");
    EXPECT_EQ(d.usuario, "orbelia");
    EXPECT_EQ(d.clave, "zintu9");
    // Settings left out stay empty.
    EXPECT_EQ(LeerCadenaConexion(ArmarCadenaConexion("", "", "", "")).servidor, "");
}

} // namespace
