/*
 * Implements the shared database fixture: one BaseDePrueba per suite, kept in the static base, and
 * for each test a fresh connection and a TMutualMySQL bound to the same session and temporary
 * folder. SetUp needs CrearBase to have run. TearDown clears the dialog script and checks that
 * every voucher balances, and OtroPuesto builds a second service object on its own connection.
 */
#include "common/FixtureServicio.h"

BaseDePrueba *ServicioTest::base = nullptr;

QStringList ComprobantesDesbalanceados(IBD &bd)
{
    // Compared in cents on the server's exact decimals.
    auto filas = bd.Consultar(QStringLiteral(
        "select comprob_origen, sum(if(debe_haber='D',importe,0)) as d, "
        "sum(if(debe_haber='H',importe,0)) as h from asientos group by comprob_origen "
        "having round(sum(if(debe_haber='D',importe,0))*100) <> "
        "round(sum(if(debe_haber='H',importe,0))*100) order by comprob_origen"));
    // Each unbalanced voucher becomes one text, ordered by comprob_origen, so an empty list means
    // every voucher balances.
    QStringList r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << QStringLiteral("%1: D %2 H %3")
                 .arg(f->Valor(QStringLiteral("comprob_origen")), f->Valor(QStringLiteral("d")),
                      f->Valor(QStringLiteral("h")));
    return r;
}

void ServicioTest::CrearBase(BaseDePrueba::Opciones opciones)
{
    // Deleting first lets an area fixture call CrearBase again with other options, and the old
    // database is dropped before the new one is created.
    delete base;
    base = new BaseDePrueba(opciones);
}

void ServicioTest::TearDownTestSuite()
{
    delete base;
    base = nullptr;
}

void ServicioTest::SetUp()
{
    // ASSERT_NE returns from SetUp on failure, so no test body runs without a database.
    ASSERT_NE(base, nullptr);
    Guion().Limpiar();
    bd = std::make_shared<CBDAccess>();
    bd->Conectar(base->CadenaConexion());
    sesion.AsignarUsuario("00100007", "CAJERA", 1, 0);
    sesion.AsignarIdentificadorEquipo("PC1-2");
    mutual = std::make_unique<TMutualMySQL>();
    mutual->AsignarBD(bd);
    mutual->AsignarSesion(&sesion);
    mutual->AsignarCarpetaConfiguracion(carpeta.path());
}

void ServicioTest::TearDown()
{
    Guion().Limpiar();
    // The check is skipped when the connection never came up, so a failed SetUp does not add a
    // second error.
    if (verificarBalance && bd && bd->EstaConectado())
        EXPECT_EQ(ComprobantesDesbalanceados(*bd), QStringList())
            << "vouchers whose lines do not balance";
}

std::unique_ptr<TMutualMySQL> ServicioTest::OtroPuesto(std::shared_ptr<CBDAccess> &conexion)
{
    conexion = std::make_shared<CBDAccess>();
    conexion->Conectar(base->CadenaConexion());
    auto otro = std::make_unique<TMutualMySQL>();
    otro->AsignarBD(conexion);
    // sesion and carpeta are shared with the main object, so both act as the same user from the
    // same folder, and only the connection differs.
    otro->AsignarSesion(&sesion);
    otro->AsignarCarpetaConfiguracion(carpeta.path());
    return otro;
}
