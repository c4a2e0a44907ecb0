// The employer's tentative dates and the first instalment period, read from the database.
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "loans/UServicioPrestamos.h"

#include <gtest/gtest.h>

namespace {

// Fixture whose suite shares one database seeded once, while each test opens its own connection.
// Rows and members added by the script stay for every test in the suite.
class ServicioPrestamos : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        base = new BaseDePrueba();
        // Employer 00190001 has all three codes. 00190002 has only a cut code: its send code is
        // NULL and its collection-closing code is an empty string. 00190003 has a cut on day 1.
        // Member 00199001 belongs to 00190002 and 00199002 to 00190003.
        base->EjecutarScript(
            "insert into dependen (id_analitica, descripcion, f_tent_corte, f_tent_envio, "
            "f_tent_cierre_cob) values ('00190001','CORTE EL 10','P+10','F+05','F-05'),"
            "('00190002','CORTE EL 25','P+25',NULL,''),('00190003','CORTE EL 1','P+01',NULL,NULL);"
            "insert into socios (id_analitica, descripcion, iddependencia) values "
            "('00199001','PEREZ, JUAN','00190002'),('00199002','GOMEZ, ANA','00190003');");
    }
    static void TearDownTestSuite() { delete base; }
    void SetUp() override
    {
        // A fresh connection per test is handed to mutual, so every service call in the test goes
        // through it.
        bd = std::make_shared<CBDAccess>();
        bd->Conectar(base->CadenaConexion());
        mutual.AsignarBD(bd);
    }
    static BaseDePrueba *base;
    std::shared_ptr<CBDAccess> bd;
    TMutualMySQL mutual;
};
BaseDePrueba *ServicioPrestamos::base = nullptr;

TEST_F(ServicioPrestamos, FechasTentativasDeCadaTipo)
{
    EXPECT_EQ(FechaTentativaDependencia(mutual, "00190001", "202603", TipoFechaTentativa::Corte),
              QDate(2026, 3, 10));
    // F+05 lands in the following month: 5 April for period 202603.
    EXPECT_EQ(FechaTentativaDependencia(mutual, "00190001", "202603", TipoFechaTentativa::Envio),
              QDate(2026, 4, 5));
    // F-05 in 202602: February 2026 has 28 days, and 28 - 5 gives 23 February.
    EXPECT_EQ(
        FechaTentativaDependencia(mutual, "00190001", "202602", TipoFechaTentativa::CierreCobranza),
        QDate(2026, 2, 23));
    // A NULL code and an empty one are both refused with the same message.
    for (auto tipo : {TipoFechaTentativa::Envio, TipoFechaTentativa::CierreCobranza}) {
        try {
            FechaTentativaDependencia(mutual, "00190002", "202603", tipo);
            FAIL();
        } catch (const EMutualError &e) {
            EXPECT_EQ(e.Mensaje(), "No existe la fecha tentativa en la dependencia");
        }
    }
}

TEST_F(ServicioPrestamos, PrimerPeriodoSegunLaDependenciaDelSocio)
{
    // The expected period is recomputed from the server's date with the same cut code.
    const QDate hoy = mutual.FechaServidor();
    ASSERT_TRUE(hoy.isValid());
    for (const auto &[socio, corte] :
         {std::pair<QString, QString>{"00199001", "P+25"}, {"00199002", "P+01"}}) {
        const TPeriodo actual = PrimerPeriodoCuota(mutual, socio, PrimerPeriodoActual);
        const TPeriodo proximo = PrimerPeriodoCuota(mutual, socio, PrimerPeriodoProximo);
        EXPECT_EQ(actual.Texto(), PrimerPeriodo(hoy, corte, PrimerPeriodoActual).Texto()) << socio;
        EXPECT_EQ(proximo.Diferencia(actual), 1) << socio;
    }
    // This id has no employer with a cut code here, so the lookup must throw.
    EXPECT_THROW(PrimerPeriodoCuota(mutual, "00100000", PrimerPeriodoActual), EMutualError)
        << "un socio sin dependencia no tiene fecha de corte";
}

} // namespace
