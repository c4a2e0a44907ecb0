// The program on a Galera cluster of three nodes on loopback (scripts/db cluster): two
// workstations on two different nodes number vouchers of one type, letter and branch at once,
// a third node stops meanwhile and comes back, and every node ends with the same ledger.
#include "Cluster.h"
#include "common/FixtureServicio.h"

#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace cluster;

namespace {

class ClusterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (HayGalera() && Arranque().isEmpty())
            base = new BaseDePrueba();
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }
    void SetUp() override
    {
        if (!HayGalera())
            GTEST_SKIP() << "galera-4 no está instalado";
        ASSERT_TRUE(Arranque().isEmpty()) << Arranque().toStdString();
        ASSERT_NE(base, nullptr);
        sesion.AsignarUsuario("00100007", "CAJERA", 1, 0);
        sesion.AsignarIdentificadorEquipo("PC1-2");
    }

    std::shared_ptr<CBDAccess> Conexion(int nodo)
    {
        return cluster::Conexion(base->Nombre(), nodo);
    }
    std::unique_ptr<TMutualMySQL> Puesto(const std::shared_ptr<CBDAccess> &c)
    {
        auto m = std::make_unique<TMutualMySQL>();
        m->AsignarBD(c);
        m->AsignarSesion(&sesion);
        m->AsignarCarpetaConfiguracion(carpeta.path());
        return m;
    }

    static inline BaseDePrueba *base = nullptr;
    TSessionBase sesion;
    QTemporaryDir carpeta;
};

// A balanced receipt of the member in branch 0007: its item and the counterpart. Answers its id.
QString Recibo(TNucleo &n)
{
    TDatosComprobante d;
    d.tipo = n.Definicion("TCOM_RECIBO");
    d.letra = n.Definicion("LCOM_RECIBO");
    d.sucursal = "0007";
    d.fechaContable = QDate(2026, 4, 30);
    d.fechaEmision = QDate(2026, 4, 30);
    d.tipoAnalitica = n.Definicion("TANA_SOCIO");
    d.idAnalitica = "00100520";
    d.importe = Currency::DesdeCentavos(1234);
    d.tipoAlta = n.Definicion("TALTA_ORIGEN");
    const QString id = n.AltaComprobante(d);
    for (QChar dh : {QLatin1Char('D'), QLatin1Char('H')}) {
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.nroPase = dh == QLatin1Char('D') ? 1 : 2;
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = QDate(2026, 4, 30);
        a.cuenta = dh == QLatin1Char('D') ? "1001" : "4001";
        a.tipoAnalitica = n.Definicion("TANA_SOCIO");
        a.idAnalitica = "00100520";
        a.debeHaber = dh;
        a.importe = Currency::DesdeCentavos(1234);
        a.aplComprob = id;
        a.aplCuota = 1;
        n.AltaAsiento(a);
    }
    return id;
}

} // namespace

TEST_F(ClusterTest, DosOficinasNumeranSinHuecosMientrasUnNodoSaleYVuelve)
{
    constexpr int kPorPuesto = 250;
    auto c1 = Conexion(1);
    auto c2 = Conexion(2);
    auto p1 = Puesto(c1);
    auto p2 = Puesto(c2);
    std::atomic<int> intentados{0};
    // The offices save their last fifth only once the third node is fully down: what they save
    // then goes on without it.
    std::atomic<bool> fuera{false};
    auto puesto = [&](TMutualMySQL &m, QStringList &fallas) {
        for (int i = 0; i < kPorPuesto; ++i) {
            if (i == kPorPuesto * 4 / 5)
                while (!fuera)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            try {
                m.EjecutarEnTransaccion([&] { Recibo(m); });
            } catch (const std::exception &e) {
                fallas << QString::fromUtf8(e.what());
            }
            ++intentados;
        }
    };
    QStringList fallas1, fallas2;
    std::thread t1([&] { puesto(*p1, fallas1); });
    std::thread t2([&] { puesto(*p2, fallas2); });
    // The third office's server stops while the other two are saving, and comes back later.
    while (intentados < kPorPuesto / 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QString parada = Cluster({"stop-nodo", "3"});
    fuera = true;
    t1.join();
    t2.join();
    const QString vuelta = Cluster({"start-nodo", "3", QString::number(kNodos)});
    ASSERT_TRUE(parada.isEmpty()) << parada.toStdString();
    ASSERT_TRUE(vuelta.isEmpty()) << vuelta.toStdString();

    EXPECT_EQ(fallas1, QStringList());
    EXPECT_EQ(fallas2, QStringList());
    for (const auto &[nodo, p] : {std::pair{1, p1.get()}, std::pair{2, p2.get()}})
        std::cout << "[ cluster  ] nodo " << nodo << ": " << p->Reintentos().unidades
                  << " unidades vueltas a ejecutar, " << p->Reintentos().reintentos
                  << " intentos de más, hasta " << p->Reintentos().maxIntentos
                  << " intentos una sola" << std::endl;

    auto c3 = Conexion(3);
    // Numbers 1–500 of the type, letter and branch, none repeated.
    EXPECT_EQ(c3->ConsultarValor("select concat(count(*), '/', count(distinct nro_comprob), '/', "
                                 "min(nro_comprob), '/', max(nro_comprob)) from comprobantes where "
                                 "nro_sucursal='0007' and id_tipo_comprob='" +
                                 p1->Definicion("TCOM_RECIBO") + "'"),
              "500/500/1/500");
    for (auto *c : {c1.get(), c2.get(), c3.get()})
        EXPECT_EQ(ComprobantesDesbalanceados(*c), QStringList());
    // The node that was away holds the same ledger as the others.
    for (const QString tabla : {"comprobantes", "asientos"}) {
        SCOPED_TRACE(tabla.toStdString());
        const QString h1 = Huella(*c1, tabla);
        EXPECT_EQ(Huella(*c2, tabla), h1);
        EXPECT_EQ(Huella(*c3, tabla), h1);
    }
}

TEST_F(ClusterTest, CadaOficinaNumeraConSuCodigoDeLugar)
{
    // The first two offices' servers have codes of their own; the third keeps the association's.
    auto c1 = Conexion(1);
    c1->Ejecutar("insert into lugares_nodo (nodo, idlugar) values ('nodo1', '011'), "
                 "('nodo2', '022')");
    struct Caso
    {
        int nodo;
        QString lugar;
    };
    for (const Caso &c : {Caso{1, "011"}, Caso{2, "022"}, Caso{3, "001"}}) {
        SCOPED_TRACE(c.nodo);
        auto conexion = Conexion(c.nodo);
        auto p = Puesto(conexion);
        EXPECT_TRUE(p->EsCluster());
        EXPECT_EQ(p->IdLugar(), c.lugar);
        QString comprobante;
        p->EjecutarEnTransaccion([&] { comprobante = Recibo(*p); });
        EXPECT_EQ(comprobante.left(3), c.lugar);
        // Every office reads the voucher the other made, with its code.
        auto otro = Conexion(c.nodo % kNodos + 1);
        EXPECT_EQ(otro->ConsultarValor("select count(*) from comprobantes where id_comprob='" +
                                       comprobante + "'"),
                  "1");
    }
    c1->Ejecutar("delete from lugares_nodo");
}
