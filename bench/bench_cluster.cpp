// Vouchers per second on one server and on a Galera cluster, with and without contention.
// Each workstation posts receipts with two ledger lines, one unit of work each:
//  - one workstation alone;
//  - two workstations numbering the same type, letter and branch (the counter row is shared:
//    on one server the second waits for the first's commit, on the cluster for its counter);
//  - two workstations each on a branch of its own (nothing shared but the tables).
// On the cluster the two workstations are on two nodes, as two offices would be. Units run
// again are counted. A small driver rather than Google Benchmark: the cases are threads that
// run at once.
// Run: build/dev/bench/bench_cluster [vouchers per workstation, 300 by default]; the private
// server must be running (scripts/db start); the cluster is started on its own ports
// (scripts/db cluster start 3) when it is not running, and stopped again at the end.
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

QString PuertoCluster()
{
    const QString propio = qEnvironmentVariable("ORBELIA_CLUSTER_PORT");
    return propio.isEmpty() ? QString::number(10000 + 40 * (BaseDePrueba::Puerto().toInt() % 500))
                            : propio;
}

QString PuertoNodo(int nodo)
{
    return QString::number(PuertoCluster().toInt() + 3 * (nodo - 1));
}

int Cluster(const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(BaseDePrueba::RutaFuente("scripts/db"), QStringList{"cluster"} + argumentos);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void Recibo(TNucleo &n, const QString &sucursal)
{
    TDatosComprobante d;
    d.tipo = n.Definicion("TCOM_RECIBO");
    d.letra = n.Definicion("LCOM_RECIBO");
    d.sucursal = sucursal;
    d.fechaContable = QDate(2026, 4, 30);
    d.fechaEmision = QDate(2026, 4, 30);
    d.tipoAnalitica = n.Definicion("TANA_SOCIO");
    d.idAnalitica = "00100520";
    d.importe = Currency::DesdeCentavos(1234);
    d.tipoAlta = n.Definicion("TALTA_ORIGEN");
    const QString id = n.AltaComprobante(d);
    for (int pase : {1, 2}) {
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.nroPase = pase;
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = d.fechaContable;
        a.cuenta = pase == 1 ? "1001" : "4001";
        a.tipoAnalitica = d.tipoAnalitica;
        a.idAnalitica = d.idAnalitica;
        a.debeHaber = pase == 1 ? 'D' : 'H';
        a.importe = d.importe;
        a.aplComprob = id;
        a.aplCuota = 1;
        n.AltaAsiento(a);
    }
}

struct Puesto
{
    QString puerto;
    QString sucursal;
};

// The workstations post at once; prints vouchers per second of all of them together.
void Caso(const char *nombre, const QString &base, const QList<Puesto> &puestos, int porPuesto)
{
    TSessionBase sesion;
    sesion.AsignarUsuario("00100007", "CAJERA", 1, 0);
    sesion.AsignarIdentificadorEquipo("BENCH");
    std::vector<std::unique_ptr<TMutualMySQL>> mutuales;
    for (const Puesto &p : puestos) {
        auto c = std::make_shared<CBDAccess>();
        c->Conectar(ArmarCadenaConexion(base, "orbelia", "127.0.0.1", p.puerto));
        auto m = std::make_unique<TMutualMySQL>();
        m->AsignarBD(c);
        m->AsignarSesion(&sesion);
        m->Definicion("TCOM_RECIBO"); // definitions cached before the clock starts
        m->Definicion("LCOM_RECIBO");
        m->Definicion("TANA_SOCIO");
        m->Definicion("TALTA_ORIGEN");
        mutuales.push_back(std::move(m));
    }
    std::atomic<int> fallas{0};
    QElapsedTimer reloj;
    reloj.start();
    std::vector<std::thread> hilos;
    for (int i = 0; i < puestos.size(); ++i)
        hilos.emplace_back([&, i] {
            TMutualMySQL &m = *mutuales[i];
            for (int k = 0; k < porPuesto; ++k) {
                try {
                    m.EjecutarEnTransaccion([&] { Recibo(m, puestos[i].sucursal); });
                } catch (const std::exception &) {
                    ++fallas;
                }
            }
        });
    for (auto &h : hilos)
        h.join();
    const double segundos = reloj.elapsed() / 1000.0;
    int reintentos = 0, maximo = 0;
    for (const auto &m : mutuales) {
        reintentos += m->Reintentos().reintentos;
        maximo = std::max(maximo, m->Reintentos().maxIntentos);
    }
    std::printf("%-52s %7.1f comprobantes/s  (%d en %.2f s, %d intentos de más, hasta %d una "
                "unidad, %d fallidos)\n",
                nombre, puestos.size() * porPuesto / segundos, int(puestos.size()) * porPuesto,
                segundos, reintentos, maximo, fallas.load());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int porPuesto = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const QString propio = BaseDePrueba::Puerto();
    {
        BaseDePrueba base;
        Caso("un servidor, un puesto", base.Nombre(), {{propio, "0101"}}, porPuesto);
        Caso("un servidor, dos puestos, el mismo contador", base.Nombre(),
             {{propio, "0102"}, {propio, "0102"}}, porPuesto);
        Caso("un servidor, dos puestos, contadores propios", base.Nombre(),
             {{propio, "0103"}, {propio, "0104"}}, porPuesto);
    }
    // A cluster started by hand is used as it is; one started here is stopped at the end.
    qputenv("ORBELIA_CLUSTER_PORT", PuertoCluster().toUtf8());
    const bool propioDelBench = Cluster({"status"}) != 0;
    if (propioDelBench && Cluster({"start", "3"}) != 0)
        return 1;
    {
        qputenv("ORBELIA_DB_PORT", PuertoNodo(1).toUtf8());
        BaseDePrueba base;
        Caso("cluster, un puesto", base.Nombre(), {{PuertoNodo(1), "0101"}}, porPuesto);
        Caso("cluster, dos nodos, el mismo contador", base.Nombre(),
             {{PuertoNodo(1), "0102"}, {PuertoNodo(2), "0102"}}, porPuesto);
        Caso("cluster, dos nodos, contadores propios", base.Nombre(),
             {{PuertoNodo(1), "0103"}, {PuertoNodo(2), "0104"}}, porPuesto);
    }
    if (propioDelBench)
        Cluster({"stop"});
    return 0;
}
