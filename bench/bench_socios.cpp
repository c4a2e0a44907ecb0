// Member search by name words and by file number over 99 999 synthetic members (the most that
// 8-character member codes allow). Run: build/dev/bench/bench_socios (the private server must be
// running: scripts/db start). The query plans are printed before the timings.
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "members/UServicioSocios.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Shared test database, built once by Preparar and deleted at the end of main, so the 99 999 rows
// are inserted only once per process however many fixtures are created.
BaseDePrueba *g_base = nullptr;

// Idempotent: only the first call creates and fills the database. Each member's surname is ELT(1 +
// seq % 40) and first name ELT(1 + (seq DIV 40) % 25), so seq 1 is GOMEZ, JUAN and seq 40 is
// PEREZ, MARIA. The employer is 1 + seq % 6, so seq 6 belongs to '00100001'. File numbers are seq
// padded to six digits, so seq 4217 gets '004217'. ANALYZE refreshes the statistics that the
// printed EXPLAIN estimates rely on.
void Preparar()
{
    if (g_base)
        return;
    g_base = new BaseDePrueba();
    // 40 surnames x 25 first names over six employers; file numbers are six digits.
    g_base->EjecutarScript(QStringLiteral(R"sql(
INSERT INTO dependen (id_analitica, descripcion, porcent_aprob, nivel_inicial_socios)
SELECT CONCAT('001', LPAD(seq, 5, '0')), CONCAT('Dependencia ', seq), 0.25, 1 FROM seq_1_to_6;
INSERT INTO socios (id_analitica, apellido, nombre, descripcion, iddependencia, legajo, cuil,
                    sexo, fecha_nacimiento, fecha_ingreso, sueldobruto, nivel, aprobado)
SELECT CONCAT('001', LPAD(seq, 5, '0')), ap, nom, CONCAT(ap, ', ', nom),
       CONCAT('001', LPAD(1 + seq % 6, 5, '0')), LPAD(seq, 6, '0'), '20123456786',
       IF(seq % 2 = 0, 'F', 'M'), '1970-01-01' + INTERVAL seq % 9000 DAY, '2020-01-01',
       1000 + seq % 5000, 1, 500
FROM (SELECT seq, ELT(1 + seq % 40, 'PEREZ', 'GOMEZ', 'GONZALEZ', 'RODRIGUEZ', 'FERNANDEZ',
        'LOPEZ', 'MARTINEZ', 'DIAZ', 'SANCHEZ', 'ROMERO', 'SOSA', 'ALVAREZ', 'TORRES', 'RUIZ',
        'RAMIREZ', 'FLORES', 'ACOSTA', 'BENITEZ', 'MEDINA', 'SUAREZ', 'HERRERA', 'AGUIRRE',
        'PEREYRA', 'GUTIERREZ', 'GIMENEZ', 'MOLINA', 'SILVA', 'CASTRO', 'ROJAS', 'ORTIZ',
        'NUNEZ', 'LUNA', 'JUAREZ', 'CABRERA', 'RIOS', 'FERREYRA', 'GODOY', 'MORALES',
        'DOMINGUEZ', 'MORENO') AS ap,
        ELT(1 + (seq DIV 40) % 25, 'JUAN', 'MARIA', 'CARLOS', 'ANA', 'JORGE', 'LAURA', 'LUIS',
        'SILVIA', 'MIGUEL', 'MARTA', 'JOSE', 'SUSANA', 'RICARDO', 'GRACIELA', 'DANIEL',
        'PATRICIA', 'ROBERTO', 'CLAUDIA', 'HECTOR', 'NORMA', 'RAUL', 'ALICIA', 'OSCAR', 'BEATRIZ',
        'JULIO') AS nom FROM seq_1_to_99999) g;
ANALYZE TABLE socios, dependen;
)sql"));
}

// Per-benchmark fixture: each construction opens its own CBDAccess connection to the shared base
// and binds a TMutualMySQL to it.
struct Servicio
{
    Servicio()
    {
        Preparar();
        bd = std::make_shared<CBDAccess>();
        bd->Conectar(g_base->CadenaConexion());
        mutual.AsignarBD(bd);
    }
    // Runs EXPLAIN on the query and prints every plan row to stderr, walking the linked record set
    // until Siguiente returns null, so the plans stay apart from the timings that the benchmark
    // library writes to stdout.
    void Plan(const char *titulo, const QString &sql)
    {
        std::fprintf(stderr, "%s\n", titulo);
        auto plan = bd->Consultar(QStringLiteral("EXPLAIN ") + sql);
        for (const cRecSet *r = plan.get(); r; r = r->Siguiente())
            std::fprintf(stderr, "  %s %s type=%s key=%s rows=%s %s\n",
                         qPrintable(Valor(r, "select_type")), qPrintable(Valor(r, "table")),
                         qPrintable(Valor(r, "type")), qPrintable(Valor(r, "key")),
                         qPrintable(Valor(r, "rows")), qPrintable(Valor(r, "Extra")));
    }
    std::shared_ptr<CBDAccess> bd;
    TMutualMySQL mutual;
};

// filas keeps only the last iteration's row count (0 when the search returns null) and is reported
// as a counter. DoNotOptimize keeps the search from being discarded as unused.
void BM_BuscarSociosPorNombre(benchmark::State &estado)
{
    Servicio s;
    TServicioSocios servicio(s.mutual);
    int filas = 0;
    for (auto _ : estado) {
        auto r = servicio.BuscarSociosPorNombre(QStringLiteral("perez ju"));
        filas = r ? r->Cantidad() : 0;
        benchmark::DoNotOptimize(filas);
    }
    estado.counters["filas"] = filas;
}
// Reported in milliseconds, with five repetitions so the library can give mean and spread.
BENCHMARK(BM_BuscarSociosPorNombre)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_BuscarSociosPorLegajo(benchmark::State &estado)
{
    Servicio s;
    TServicioSocios servicio(s.mutual);
    int filas = 0;
    for (auto _ : estado) {
        // main's EXPLAIN for this search is a prefix LIKE on legajo_invertido with the digits
        // reversed ('71240%'). It therefore matches file numbers ending in 04217, such as the
        // seeded '004217'.
        auto r = servicio.BuscarSociosPorLegajo(QStringLiteral("04217"));
        filas = r ? r->Cantidad() : 0;
        benchmark::DoNotOptimize(filas);
    }
    estado.counters["filas"] = filas;
}
BENCHMARK(BM_BuscarSociosPorLegajo)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before any database work and lives for the whole run.
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    {
        // Scoped so this fixture's connection is released before the timed benchmarks open their
        // own.
        Servicio s;
        // descripcion holds "SURNAME, NAME", so 'PEREZ% JU%' matches both "PEREZ, JUAN" and
        // "PEREZ, JULIO".
        s.Plan(
            "Por nombre \"perez ju\":",
            QStringLiteral("select s.*, d.descripcion as descri from socios s join dependen d on "
                           "(d.id_analitica = s.iddependencia) where s.descripcion like "
                           "'PEREZ% JU%' order by s.apellido, s.nombre"));
        s.Plan(
            "Por legajo \"04217\":",
            QStringLiteral("select s.*, d.descripcion as descri from socios s join dependen d on "
                           "(d.id_analitica = s.iddependencia) where s.legajo_invertido like "
                           "'71240%' order by s.apellido, s.nombre"));
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    // Deleted only after every benchmark has run, since they all share it.
    delete g_base;
    return 0;
}
