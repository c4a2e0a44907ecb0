// The heartbeat thread against the real server.
#include "common/BaseDePrueba.h"
#include "data/UKeepAliveSender.h"
#include "data/bdaccessClass.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

class Latidos : public ::testing::Test
{
protected:
    // Runs once for the suite: every test shares one BaseDePrueba, and table latidos keys rows by
    // equipo, so each workstation can have at most one row, with ts left nullable.
    static void SetUpTestSuite()
    {
        base = new BaseDePrueba(BaseDePrueba::Opciones{false, false, false});
        base->EjecutarScript("CREATE TABLE latidos (equipo VARCHAR(80) PRIMARY KEY, ts DATETIME "
                             "NULL) ENGINE=InnoDB");
    }
    static void TearDownTestSuite() { delete base; }

    // Each call opens a separate connection on the shared base, so the sender and the test's
    // control queries never share a session.
    static std::shared_ptr<CBDAccess> Conexion()
    {
        auto bd = std::make_shared<CBDAccess>();
        bd->Conectar(base->CadenaConexion());
        return bd;
    }
    // Polls every 10 ms until cond holds or ms have passed, then checks cond once more, so a
    // condition that turns true at the deadline still counts.
    template <class F> static bool Esperar(F cond, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!cond() && t.elapsed() < ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return cond();
    }
    static BaseDePrueba *base;
};
BaseDePrueba *Latidos::base = nullptr;

TEST_F(Latidos, IntervaloRedondeadoAPasosDe100ms)
{
    struct Caso
    {
        int pedido, intervalo, ticks;
    };
    // The cases expect ticks of one per 100 ms, truncated: 1050 gives 10, 199 gives 1, and a
    // request of 50 is raised to an interval of 100, which is one tick.
    for (const Caso c :
         {Caso{50, 100, 1}, Caso{1050, 1050, 10}, Caso{1000, 1000, 10}, Caso{199, 199, 1}}) {
        TKeepAliveSender k(Conexion(), "EQ-INTERVALO", c.pedido);
        EXPECT_EQ(k.Intervalo(), c.intervalo) << c.pedido;
        EXPECT_EQ(k.Ticks(), c.ticks) << c.pedido;
    }
}

TEST_F(Latidos, CreaSuFilaYLaActualiza)
{
    auto control = Conexion();
    {
        // The row exists before Resume because the constructor writes the first beat.
        TKeepAliveSender k(Conexion(), "PC-CAJA-1", 50);
        EXPECT_EQ(control->ConsultarValor("SELECT COUNT(*) FROM latidos WHERE equipo='PC-CAJA-1'"),
                  "1");
        EXPECT_EQ(k.LatidosEnviados(), 1) << "el primer latido se escribe al crearlo";
        k.Resume();
        EXPECT_TRUE(Esperar([&] { return k.LatidosEnviados() >= 3; }, 2000));
        EXPECT_NE(control->ConsultarValor("SELECT ts FROM latidos WHERE equipo='PC-CAJA-1'"), "");
        // With a 50 ms interval, Terminate followed by WaitFor must finish in under 300 ms.
        QElapsedTimer t;
        t.start();
        k.Terminate();
        k.WaitFor();
        EXPECT_LT(t.elapsed(), 300) << "se detiene dentro de un paso de 100 ms";
    }
    // A second sender of the same workstation does not add a row.
    TKeepAliveSender otro(Conexion(), "PC-CAJA-1", 1000);
    // The second sender finds the existing row for the same equipo, so the count stays 1.
    EXPECT_EQ(control->ConsultarValor("SELECT COUNT(*) FROM latidos WHERE equipo='PC-CAJA-1'"),
              "1");
}

TEST_F(Latidos, UnLatidoFallidoNoDetieneElHilo)
{
    auto propia = Conexion();
    // Keeps the server id of the sender's own connection, so it can be killed from another
    // connection.
    const unsigned long id = propia->IdConexion();
    TKeepAliveSender k(propia, "PC-CORTE", 100);
    k.Resume();
    ASSERT_TRUE(Esperar([&] { return k.LatidosEnviados() >= 2; }, 2000));
    EXPECT_EQ(k.LatidosFallidos(), 0);
    auto control = Conexion();
    // Killing that connection from the control connection must give exactly one failed beat while
    // the thread keeps running and later beats succeed; propia's IdConexion changes in place.
    control->Ejecutar(QStringLiteral("KILL %1").arg(id));
    ASSERT_TRUE(Esperar([&] { return k.LatidosFallidos() >= 1; }, 3000));
    // The next beats go out on a connection the layer opened again.
    const int tras = k.LatidosEnviados();
    EXPECT_TRUE(Esperar([&] { return k.LatidosEnviados() >= tras + 2; }, 3000));
    EXPECT_FALSE(k.Terminado());
    EXPECT_EQ(k.LatidosFallidos(), 1);
    EXPECT_NE(propia->IdConexion(), id);
}

TEST_F(Latidos, UnaFilaBorradaSeEscribeDeNuevo)
{
    auto control = Conexion();
    TKeepAliveSender k(Conexion(), "PC-BORRADA", 100);
    k.Resume();
    const QString cuenta =
        "SELECT COUNT(*) FROM latidos WHERE equipo='PC-BORRADA' AND ts IS NOT NULL";
    // No wait is needed here, because the constructor's beat already set ts.
    ASSERT_EQ(control->ConsultarValor(cuenta), "1");
    // After the row is deleted, a later beat must write it again without being counted as a
    // failure.
    control->Ejecutar("DELETE FROM latidos WHERE equipo='PC-BORRADA'");
    EXPECT_TRUE(Esperar([&] { return control->ConsultarValor(cuenta) == "1"; }, 3000));
    EXPECT_EQ(k.LatidosFallidos(), 0);
}

} // namespace
