// The current-account statement of one member with five years of monthly movements on the
// 1 000 000-line generated ledger (orbelia_bench_1m, made by bench/generar-datos the first time
// and kept; the member's movements are written inside a transaction that is rolled back at the
// end, so the base stays as generated):
//  - the enquiry as the statement screen runs it (TDetalleSaldos: the statement read and built
//    into rows, with and without the application shown), against the same statement sent raw;
//  - the balance per ledger account that TfrmSaldoAna shows;
//  - the statement screen filled from its eight parameters (query, rows and list).
// Run: build/dev/bench/bench_saldos (the private server must be running: scripts/db start).
#include "ComunBench.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "reports/UDetalleSaldos.h"
#include "reports/fSaldoDetalle.h"

#include <QApplication>
#include <QProcess>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

const QString kBase = QStringLiteral("orbelia_bench_1m");
const int kMeses = 60;

// Makes the synthetic base when it does not exist yet (the same one bench_nucleo uses).
void Asegurar()
{
    AsegurarBase(kBase, 99000);
}

struct TEntorno
{
    TSessionBase sesion;
    TMutualMySQL m;
    std::unique_ptr<TTransaccion> transaccion; // never confirmed: rolled back at the end
    QString socio;
    QString cuenta;
    int lineas = 0;
};
TEntorno *g = nullptr;

QString Voucher(TMutualMySQL &m, const QString &defTipo, const QString &socio, const QDate &fecha,
                const QString &observaciones)
{
    TDatosComprobante c;
    c.tipo = m.Definicion(defTipo);
    c.letra = "S";
    c.sucursal = "0001";
    c.fechaContable = c.fechaEmision = fecha;
    c.tipoAnalitica = "SOC";
    c.idAnalitica = socio;
    c.importe = Currency::DesdeCentavos(150000);
    c.observaciones = observaciones;
    c.tipoAlta = m.Definicion("TALTA_ORIGEN");
    return m.AltaComprobante(c);
}

void Linea(TMutualMySQL &m, const QString &id, int pase, const QString &cuenta,
           const QString &tipoAna, const QString &socio, QChar dh, qint64 centavos,
           const QString &aplica, const QDate &fecha, const QString &obs)
{
    TDatosAsiento a;
    a.comprobOrigen = a.comprobDerivado = id;
    a.aplComprob = aplica;
    a.nroPase = pase;
    a.cuota = a.aplCuota = 1;
    a.fAplicacion = fecha;
    a.cuenta = cuenta;
    a.tipoAnalitica = tipoAna;
    a.idAnalitica = socio;
    a.debeHaber = dh;
    a.importe = Currency::DesdeCentavos(centavos);
    a.observaciones = obs;
    m.AltaAsiento(a);
}

TEntorno &Entorno()
{
    if (g)
        return *g;
    Asegurar();
    g = new TEntorno;
    g->sesion.AsignarUsuario("001001", "ADMIN", 99, 0);
    g->m.AsignarBD(Conectar(kBase));
    g->m.AsignarSesion(&g->sesion);
    // A generated member in the middle of the range, with its own loan of nine instalments.
    g->socio = g->m.ConsultarValor("select id_analitica from socios where id_analitica like "
                                   "'001%' order by id_analitica limit 1 offset 50000");
    g->cuenta = g->m.Definicion("CC_DPRESTAMO");
    g->transaccion = std::make_unique<TTransaccion>(g->m);
    // Five years of months: an instalment due each month, paid the next one (the last three
    // months unpaid, one of them in part).
    const QDate primero = QDate::currentDate().addMonths(-kMeses + 1);
    for (int i = 0; i < kMeses; ++i) {
        const QDate fecha(primero.addMonths(i).year(), primero.addMonths(i).month(), 10);
        const QString deuda = Voucher(g->m, "TCOM_ODINERO", g->socio, fecha, "Cuota mensual");
        Linea(g->m, deuda, 1, g->cuenta, "SOC", g->socio, 'D', 150000, deuda, fecha,
              QStringLiteral("Cuota %1").arg(i + 1));
        Linea(g->m, deuda, 2, "00100015", "NIN", QString(), 'H', 150000, deuda, fecha, "");
        if (i >= kMeses - 3)
            continue;
        const qint64 pagado = i == kMeses - 4 ? 50000 : 150000;
        const QDate dia = fecha.addMonths(1).addDays(-3);
        const QString pago = Voucher(g->m, "TCOM_RECIBO", g->socio, dia, "Recibo");
        Linea(g->m, pago, 1, g->cuenta, "SOC", g->socio, 'H', pagado, deuda, dia,
              QStringLiteral("Pago cuota %1").arg(i + 1));
        Linea(g->m, pago, 2, "00100015", "NIN", QString(), 'D', pagado, pago, dia, "");
    }
    g->lineas = g->m.ConsultarValor("select count(*) from asientos").toInt();
    return *g;
}

TParametrosDetalle Parametros(const TEntorno &e, TPresentacion p)
{
    TParametrosDetalle d;
    d.cuenta = e.cuenta;
    d.descripcionCuenta = "Deudores por Préstamos";
    d.descripcionTipo = "Socios";
    d.codigo = e.socio;
    d.nombre = "socio";
    d.tipoAnalitica = "SOC";
    d.presentacion = p;
    return d;
}

void Contadores(benchmark::State &estado, const TEntorno &e, int filas)
{
    estado.counters["filas"] = filas;
    estado.counters["asientos"] = e.lineas;
}

void BM_EstadoDeCuenta(benchmark::State &estado)
{
    TEntorno &e = Entorno();
    TDetalleSaldos d(e.m, Parametros(e, TPresentacion::Completo), QDate::currentDate());
    d.CargarTiposConCuota();
    d.CambiarDesde("01/2000"); // every month shown
    for (auto _ : estado)
        d.Cargar();
    Contadores(estado, e, int(d.Filas().size()));
}
BENCHMARK(BM_EstadoDeCuenta)->Unit(benchmark::kMillisecond);

void BM_EstadoDeCuentaConAplicacion(benchmark::State &estado)
{
    TEntorno &e = Entorno();
    TDetalleSaldos d(e.m, Parametros(e, TPresentacion::Completo), QDate::currentDate());
    d.CargarTiposConCuota();
    d.CambiarDesde("01/2000");
    d.CambiarAplicacion(true);
    d.CambiarCancelados(true);
    for (auto _ : estado)
        d.Cargar();
    Contadores(estado, e, int(d.Filas().size()));
}
BENCHMARK(BM_EstadoDeCuentaConAplicacion)->Unit(benchmark::kMillisecond);

void BM_SentenciaDelEstadoCruda(benchmark::State &estado)
{
    TEntorno &e = Entorno();
    TServicioSaldos s(e.m);
    TFiltroEstado f;
    f.tipoAnalitica = "SOC";
    f.idAnalitica = e.socio;
    f.cuenta = e.cuenta;
    const QString sql = s.SentenciaEstado(f);
    int filas = 0;
    for (auto _ : estado) {
        auto r = e.m.BD()->Consultar(sql);
        filas = r ? r->Cantidad() : 0;
    }
    Contadores(estado, e, filas);
}
BENCHMARK(BM_SentenciaDelEstadoCruda)->Unit(benchmark::kMillisecond);

void BM_SaldosPorCuenta(benchmark::State &estado)
{
    TEntorno &e = Entorno();
    TServicioSaldos s(e.m);
    int cuentas = 0;
    for (auto _ : estado)
        cuentas = int(s.ResumenCuentas("SOC", e.socio).size());
    Contadores(estado, e, cuentas);
}
BENCHMARK(BM_SaldosPorCuenta)->Unit(benchmark::kMillisecond);

void BM_PantallaDetalleDeSaldos(benchmark::State &estado)
{
    TEntorno &e = Entorno();
    TfrmSaldoDetalle f;
    f.AsignarMutual(&e.m);
    const QStringList argumentos = {
        e.cuenta, "Deudores por Préstamos", "Socios", e.socio, "socio", "SOC", "P", "0"};
    for (auto _ : estado) {
        f.Preparar(argumentos);
        QCoreApplication::processEvents();
    }
    Contadores(estado, e, f.findChild<QTreeWidget *>("lvSaldoDetalle")->topLevelItemCount());
}
BENCHMARK(BM_PantallaDetalleDeSaldos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete g; // the member's movements are rolled back
    return 0;
}
