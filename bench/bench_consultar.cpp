// Loading a result through Consultar against a raw mysql_fetch_row loop over the same rows:
// 10 000 rows x 10 columns of mixed types. Run: build/dev/bench/bench_consultar
// (the private server must be running: scripts/db start).
#include "common/BaseDePrueba.h"
#include "data/bdaccessClass.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <mysql.h>

namespace {

// Created on first use by Preparar and shared by both benchmarks; main deletes it once every
// benchmark has run.
BaseDePrueba *g_base = nullptr;
const char *kSql = "SELECT * FROM carga";

void Preparar()
{
    // Each benchmark calls Preparar first, and the early return keeps the second one from creating
    // and filling the table again.
    if (g_base)
        return;
    g_base = new BaseDePrueba(BaseDePrueba::Opciones{false, false, false});
    // The 10 000 rows come from joining against seq_1_to_10000, so the whole table is built by the
    // server in one statement rather than by 10 000 inserts.
    g_base->EjecutarScript(
        "CREATE TABLE carga (id INT PRIMARY KEY, codigo VARCHAR(12), nombre VARCHAR(60), "
        "importe DECIMAL(12,2), saldo DECIMAL(12,2), tasa DOUBLE, fecha DATE, ts DATETIME, "
        "periodo CHAR(6), nivel INT) ENGINE=InnoDB;"
        "INSERT INTO carga SELECT seq, LPAD(seq,12,'0'), CONCAT('SOCIO NUMERO ', seq), "
        "seq*1.25, seq*-0.5, seq/7, DATE_ADD('2020-01-01', INTERVAL seq % 1000 DAY), "
        "DATE_ADD('2020-01-01 10:00:00', INTERVAL seq MINUTE), '202612', seq % 10 "
        "FROM seq_1_to_10000;");
}

void BM_Consultar(benchmark::State &estado)
{
    Preparar();
    // Connecting happens outside the timing loop, so each iteration measures only the query and
    // the loading of its result.
    CBDAccess bd;
    bd.Conectar(g_base->CadenaConexion());
    for (auto _ : estado) {
        auto r = bd.Consultar(kSql);
        // Reading the row count uses the result, so the call cannot be dropped as dead code.
        benchmark::DoNotOptimize(r->Cantidad());
    }
}
BENCHMARK(BM_Consultar)->Unit(benchmark::kMillisecond);

void BM_FetchRowCrudo(benchmark::State &estado)
{
    Preparar();
    MYSQL *m = mysql_init(nullptr);
    // The character set has to be set before mysql_real_connect, because the client applies it
    // when it connects.
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray db = g_base->Nombre().toUtf8();
    mysql_real_connect(m, BaseDePrueba::Servidor().toUtf8().constData(), "orbelia", "zintu9",
                       db.constData(), BaseDePrueba::Puerto().toUInt(), nullptr, 0);
    for (auto _ : estado) {
        mysql_real_query(m, kSql, strlen(kSql));
        MYSQL_RES *res = mysql_store_result(m);
        size_t total = 0;
        // Each row's ten column lengths are added up, with a NULL counting zero, so the raw loop
        // reads every value and does more than fetch rows; the 10 matches the table's ten columns.
        while (MYSQL_ROW fila = mysql_fetch_row(res)) {
            unsigned long *largos = mysql_fetch_lengths(res);
            for (unsigned i = 0; i < 10; ++i)
                total += fila[i] ? largos[i] : 0;
        }
        benchmark::DoNotOptimize(total);
        mysql_free_result(res);
    }
    mysql_close(m);
}
BENCHMARK(BM_FetchRowCrudo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete g_base;
    return 0;
}
