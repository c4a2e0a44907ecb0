// The logic units run in a program without widgets: no QApplication, no screen library linked.
#include "common/FixtureServicio.h"
#include "loans/UPrestamoSistFrances.h"
#include "members/USocioActivo.h"

#include <QCoreApplication>

TEST(Capas, ElProgramaNoTieneAplicacionDePantallas)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
}

using CapasEnLaBase = ServicioTest;

TEST_F(CapasEnLaBase, LasUnidadesTrabajanSinPantallas)
{
    // Members: a member is written in a unit of work and made active; the change is announced
    // to whoever listens, here a plain function instead of the main window.
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('00190001','CAPAS')");
    TServicioSocios socios(*mutual);
    int avisos = 0;
    QObject::connect(&SocioActivoDe(*mutual), &TSocioActivo::Cambiado, [&] { ++avisos; });
    mutual->EjecutarEnTransaccion([&] {
        mutual->Ejecutar("insert into socios (id_analitica, descripcion, apellido, nombre, "
                         "iddependencia, sueldobruto) values ('00190101','MUÑOZ, JOSÉ', "
                         "'MUÑOZ','JOSÉ','00190001',1234.56)");
    });
    auto fila = socios.BuscarSocio("00190101");
    ASSERT_NE(fila, nullptr);
    socios.CambiarSocioActivo(fila.get());
    EXPECT_EQ(avisos, 1);
    ASSERT_TRUE(socios.SocioActivo());
    EXPECT_EQ(socios.SocioActivo()->apellido, "MUÑOZ");

    // Loans: the French-system calculator.
    TPrestamoSistFrances p;
    p.CantidadCuotas = 10;
    p.SetTNA(0.60);
    p.SetCapital(Currency::DesdeEntero(10000));
    EXPECT_GT(p.CuotaTotal, Currency::DesdeEntero(1000));
}
