// The service object on a year of ledger.
//  - ConsultarSaldos of one member on ~100 000 and ~1 000 000 ledger lines (databases made by
//    bench/generar-datos the first time: orbelia_bench_100k and orbelia_bench_1m, kept for later
//    runs); it must stay index-backed, so the larger base costs about the same.
//  - Posting a voucher with three ledger lines through AltaComprobante/AltaAsiento against the
//    same INSERTs sent raw in one transaction.
// Run: build/dev/bench/bench_nucleo (the private server must be running: scripts/db start).
#include "ComunBench.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

// Makes the synthetic base when it does not exist yet.
void Asegurar(const QString &base, int socios)
{
    AsegurarBase(base, socios);
}

void Saldos(benchmark::State &estado, const QString &base, int socios)
{
    Asegurar(base, socios);
    TMutualMySQL m;
    m.AsignarBD(Conectar(base));
    // A generated member in the middle of the range.
    const QString socio = m.ConsultarValor(
        QStringLiteral("select a.id_analitica from asientos a where a.id_tipo_analitica='SOC' "
                       "order by a.comprob_origen desc limit 1 offset %1")
            .arg(socios * 5));
    TFiltroSaldos f;
    f.tipoAnalitica = "SOC";
    f.idAnalitica = socio;
    // The enquiry is narrowed to the account named by CC_DPRESTAMO.
    f.cuenta = m.Definicion("CC_DPRESTAMO");
    int items = 0;
    for (auto _ : estado) {
        auto r = m.ConsultarSaldos(f);
        // Only the last iteration's item count is reported.
        items = r ? r->Cantidad() : 0;
    }
    estado.counters["items"] = items;
    // The ledger is counted after the loop, so the count is not timed.
    estado.counters["asientos"] =
        double(m.ConsultarValor("select count(*) from asientos").toLongLong());
}

void BM_ConsultarSaldos_100k(benchmark::State &e)
{
    Saldos(e, "orbelia_bench_100k", 10000);
}
void BM_ConsultarSaldos_1M(benchmark::State &e)
{
    Saldos(e, "orbelia_bench_1m", 99000);
}
BENCHMARK(BM_ConsultarSaldos_100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsultarSaldos_1M)->Unit(benchmark::kMicrosecond);

// Shared by both posting benchmarks and created by whichever runs first; main deletes it after
// they have all run.
BaseDePrueba *g_alta = nullptr;

void BM_AltaComprobanteConTresAsientos(benchmark::State &estado)
{
    if (!g_alta)
        g_alta = new BaseDePrueba();
    // AltaComprobante runs with this session and ADMIN user set on the service.
    TSessionBase sesion;
    sesion.AsignarUsuario("001001", "ADMIN", 99, 0);
    TMutualMySQL m;
    m.AsignarBD(Conectar(g_alta->Nombre()));
    m.AsignarSesion(&sesion);
    TDatosComprobante d;
    d.tipo = m.Definicion("TCOM_ODINERO");
    d.letra = "S";
    d.sucursal = "0001";
    d.fechaContable = d.fechaEmision = QDate(2026, 12, 1);
    d.tipoAnalitica = "SOC";
    d.idAnalitica = "00100042";
    d.importe = Currency::DesdeCentavos(300000);
    d.tipoAlta = m.Definicion("TALTA_ORIGEN");
    for (auto _ : estado) {
        // One transaction per iteration, confirmed at its end, matches the raw benchmark's one
        // commit per voucher.
        TTransaccion t(m);
        const QString id = m.AltaComprobante(d);
        for (int k = 1; k <= 3; ++k) {
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
            a.nroPase = a.cuota = a.aplCuota = k;
            a.fAplicacion = d.fechaContable;
            a.cuenta = "00100001";
            a.tipoAnalitica = "SOC";
            a.idAnalitica = "00100042";
            a.importe = Currency::DesdeCentavos(100000);
            m.AltaAsiento(a);
        }
        t.Confirmar();
    }
}
BENCHMARK(BM_AltaComprobanteConTresAsientos)->Unit(benchmark::kMicrosecond);

void BM_MismosInsertsCrudos(benchmark::State &estado)
{
    if (!g_alta)
        g_alta = new BaseDePrueba();
    auto bd = Conectar(g_alta->Nombre());
    static qint64 n = 900000000;
    for (auto _ : estado) {
        // The id is "002" followed by n zero-filled to 9 digits, so n = 900000001 gives
        // 002900000001. Because n is static, it keeps increasing across repeated runs of this
        // benchmark within one process.
        const QString id = QStringLiteral("002%1").arg(++n, 9, 10, QLatin1Char('0'));
        bd->IniciarTransaccion();
        bd->Ejecutar(
            "insert into comprobantes (id_tipo_comprob,letra_comprob, nro_sucursal, nro_Comprob, "
            "fecha_contable,  fecha_emision, id_tipo_analitica, id_analitica, importe,  "
            "observaciones, id_plan, impreso, anulado, id_comprob, fecha_entrega,  tipo_alta,"
            "id_comprob_origen,baja,id_usuario,ts,ts_alta,periodo,equipo) VALUES ('ODI','R',"
            "'0001'," +
            QString::number(n) +
            ",'2026-12-01','2026-12-01','SOC','00100042','3000.00','',''"
            ",0,0,'" +
            id + "',NULL,'O','" + id + "',0,'001001',NOW(),NOW(),'202612','')");
        // The three ledger lines use k as pass, instalment and applied instalment, as the service
        // version does.
        for (int k = 1; k <= 3; ++k)
            bd->Ejecutar(QStringLiteral("insert into asientos (comprob_origen, nro_pase, "
                                        "comprob_derivado, cuota, f_aplicacion, "
                                        "id_cuenta_contable, id_tipo_analitica, id_analitica, "
                                        "debe_haber, importe, apl_comprob, apl_cuota, "
                                        "sec_aplicacion, detalle_impresion, observaciones) values "
                                        "('%1','%2','%1','%2','2026-12-01','00100001','SOC',"
                                        "'00100042','D','1000.00','%1','%2',1,'','')")
                             .arg(id)
                             .arg(k));
        bd->ConfirmarTransaccion();
    }
}
BENCHMARK(BM_MismosInsertsCrudos)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete g_alta;
    return 0;
}
