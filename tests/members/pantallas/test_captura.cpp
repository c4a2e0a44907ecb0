// The documentation image of the member form with a member of the demo loaded. Runs only when
// ORBELIA_CAPTURA_SOCIOS names the file to write (scripts/captura runs it under Xvfb).
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "members/fABMSocios.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(Captura, FormularioDeSocios)
{
    const QString destino = qEnvironmentVariable("ORBELIA_CAPTURA_SOCIOS");
    if (destino.isEmpty())
        GTEST_SKIP() << "ORBELIA_CAPTURA_SOCIOS no está definida";
    BaseDePrueba base(BaseDePrueba::Opciones{true, true, true});
    auto bd = std::make_shared<CBDAccess>();
    bd->Conectar(base.CadenaConexion());
    TSessionBase sesion;
    sesion.AsignarUsuario("001001", "ADMIN", 99, 0);
    TMutualMySQL mutual;
    mutual.AsignarBD(bd);
    mutual.AsignarSesion(&sesion);
    TfrmABMSocios f;
    f.AsignarMutual(&mutual);
    f.Preparar({"511", "0"});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.CargarSocio(bd->ConsultarValor("select min(id_analitica) from socios where cbu1 is not null "
                                     "and fecha_baja is null"));
    QTest::qWait(300);
    ASSERT_TRUE(f.grab().save(destino, "PNG"));
}
