// The program on a Galera cluster of three nodes on loopback (scripts/db cluster): two
// workstations on two different nodes number vouchers of one type, letter and branch at once,
// a third node stops meanwhile and comes back, and every node ends with the same ledger.
#include "common/FixtureServicio.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kPuertoBase = qEnvironmentVariable("ORBELIA_CLUSTER_PORT", "3410");

QString PuertoNodo(int nodo)
{
    return QString::number(kPuertoBase.toInt() + 3 * (nodo - 1));
}

// scripts/db cluster …, with this test's ports; answers its output when it fails.
QString Cluster(const QStringList &argumentos)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORBELIA_CLUSTER_PORT", kPuertoBase);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(BaseDePrueba::RutaFuente("scripts/db"), QStringList{"cluster"} + argumentos);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "scripts/db cluster " + argumentos.join(' ') + " falló:\n" +
               QString::fromUtf8(p.readAll());
    return QString();
}

bool HayGalera()
{
    return QFile::exists("/usr/lib/galera/libgalera_smm.so");
}

class ClusterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!HayGalera())
            return;
        // The test databases are made on the first node; Galera gives them to the others.
        qputenv("ORBELIA_DB_PORT", PuertoNodo(1).toUtf8());
        arranque = Cluster({"start", "3"});
        if (arranque.isEmpty())
            base = new BaseDePrueba();
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
        if (!HayGalera())
            return;
        Cluster({"stop", "3"});
        QDir(BaseDePrueba::RutaFuente("var/cluster-" + kPuertoBase)).removeRecursively();
    }
    void SetUp() override
    {
        if (!HayGalera())
            GTEST_SKIP() << "galera-4 no está instalado";
        ASSERT_TRUE(arranque.isEmpty()) << arranque.toStdString();
        ASSERT_NE(base, nullptr);
        sesion.AsignarUsuario("00100007", "CAJERA", 1, 0);
        sesion.AsignarIdentificadorEquipo("PC1-2");
    }

    std::shared_ptr<CBDAccess> Conexion(int nodo)
    {
        auto c = std::make_shared<CBDAccess>();
        c->Conectar(ArmarCadenaConexion(base->Nombre(), "orbelia", "127.0.0.1", PuertoNodo(nodo)));
        // Reads see every write the cluster has committed before them.
        c->Ejecutar("set session wsrep_sync_wait=1");
        return c;
    }
    std::unique_ptr<TMutualMySQL> Puesto(const std::shared_ptr<CBDAccess> &c)
    {
        auto m = std::make_unique<TMutualMySQL>();
        m->AsignarBD(c);
        m->AsignarSesion(&sesion);
        m->AsignarCarpetaConfiguracion(carpeta.path());
        return m;
    }

    // Rows and a checksum of their whole content: equal on two nodes only with the same data.
    static QString Huella(IBD &bd, const QString &tabla)
    {
        const QString columnas = bd.ConsultarValor(
            "select group_concat('ifnull(`', column_name, '`,''~'')' order by ordinal_position) "
            "from information_schema.columns where table_schema=database() and table_name='" +
            tabla + "'");
        return bd.ConsultarValor("select concat(count(*), '/', ifnull(sum(crc32(concat_ws('|', " +
                                 columnas + "))), 0)) from " + tabla);
    }

    static inline QString arranque;
    static inline BaseDePrueba *base = nullptr;
    TSessionBase sesion;
    QTemporaryDir carpeta;
};

// A balanced receipt of the member in branch 0007: its item and the counterpart.
void Recibo(TNucleo &n)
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
    auto puesto = [&](TMutualMySQL &m, QStringList &fallas) {
        for (int i = 0; i < kPorPuesto; ++i) {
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
    t1.join();
    t2.join();
    const QString vuelta = Cluster({"start-nodo", "3", "3"});
    ASSERT_TRUE(parada.isEmpty()) << parada.toStdString();
    ASSERT_TRUE(vuelta.isEmpty()) << vuelta.toStdString();

    EXPECT_EQ(fallas1, QStringList());
    EXPECT_EQ(fallas2, QStringList());
    std::cout << "[ cluster  ] unidades vueltas a ejecutar: nodo 1 " << p1->UnidadesReintentadas()
              << ", nodo 2 " << p2->UnidadesReintentadas() << std::endl;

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
