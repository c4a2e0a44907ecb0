// The debt listing over 99 999 generated members and about 1 000 000 ledger lines: seconds and
// memory of listing every member (employer by employer, as the screen and the batch program
// list them, the workbook written for each), the largest employer alone, and the raw time of
// the listing's two debt statements run over every member at once (rows fetched).
// Run: build/dev/bench/bench_listado_deudas (scripts/db start first). The base
// orbelia_bench_reportes is made by bench/generar-datos the first time (some minutes) and kept.
#include "ComunBench.h"
#include "collections/UServicioOrdenesCobranza.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "core/uPeriodo.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "reports/UListadoDeudas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {

const QString kBase = QStringLiteral("orbelia_bench_reportes");

void Asegurar()
{
    AsegurarBase(kBase);
}

double HeapEnUso()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

double PicoProceso() // resident set's peak, MiB
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

constexpr double MiB = 1024.0 * 1024.0;

struct Medida
{
    int socios = 0;
    double segundos = 0;
    double heapPico = 0; // MiB above the heap in use before
    Currency total;
};

Medida Listar(CMutual &mutual, const QStringList &dependencias, const QString &periodo,
              const QString &carpeta)
{
    malloc_trim(0);
    const double antes = HeapEnUso();
    double pico = antes;
    Medida m;
    QElapsedTimer t;
    t.start();
    for (const QString &d : dependencias) {
        TListadoDeudas l(mutual, d, periodo, false);
        l.Generar({}, [&](const TFilaListadoDeudas &) {
            if (++m.socios % 1000 == 0)
                pico = std::max(pico, HeapEnUso());
            return;
        });
        pico = std::max(pico, HeapEnUso());
        l.GuardarPlanilla(carpeta + "/deudas-" + d + ".xlsx");
        m.total += l.TotalDeuda();
    }
    m.segundos = Segundos(t);
    m.heapPico = (pico - antes) / MiB;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Asegurar();
    auto bd = Conectar(kBase);
    // The server's internal temporary tables stay in memory: on this shared machine the
    // on-disk ones under /tmp were removed under the server's feet ("Error on delete of
    // '#sql-temptable-….MAI'"), which is no measure of the listing.
    bd->Ejecutar("SET SESSION tmp_memory_table_size=1073741824, max_heap_table_size=1073741824");
    TMutualMySQL mutual;
    mutual.AsignarBD(bd);
    const QString periodo = TPeriodo(QDate::currentDate()).Texto();
    std::printf("base %s: %s socios, %s asientos; período %s\n", qPrintable(kBase),
                qPrintable(bd->ConsultarValor("select count(*) from socios")),
                qPrintable(bd->ConsultarValor("select count(*) from asientos")),
                qPrintable(periodo));

    QStringList todas;
    auto deps = bd->Consultar("select d.id_analitica from dependen d join socios s on "
                              "(s.iddependencia=d.id_analitica) group by d.id_analitica order by "
                              "count(*) desc");
    for (const cRecSet *r = deps.get(); r; r = r->Siguiente())
        todas << Valor(r, "id_analitica");
    QTemporaryDir dir;
    const Medida mayor = Listar(mutual, todas.mid(0, 1), periodo, dir.path());
    const Medida todos = Listar(mutual, todas, periodo, dir.path());
    const double rss = PicoProceso();

    // The listing's two debt statements, raw, over every member at once.
    const QString tana = mutual.Q(mutual.Definicion("TANA_SOCIO"));
    const QString cuenta = mutual.Definicion("CC_DPRESTAMO");
    QElapsedTimer t;
    t.start();
    auto total = bd->Consultar(
        "select a.id_analitica, sum(if(debe_haber='D',a.importe,-a.importe)) as saldo_total "
        "from asientos a join comprobantes c on (a.comprob_origen=c.id_comprob) where "
        "a.id_tipo_analitica=" +
        tana + " and a.depurado=0 and a.id_cuenta_contable=" + mutual.Q(cuenta) + " and " +
        mutual.CondVigente("c") + " group by a.id_analitica");
    const double crudoTotal = Segundos(t);
    t.restart();
    TFiltroDeudasDependencia f;
    f.periodo = periodo;
    f.cuenta = cuenta;
    auto hasta = TServicioOrdenesCobranza(mutual).DeudasDependencia(f);
    const double crudoPeriodo = Segundos(t);

    std::printf("\n%-40s %8s %9s %9s %10s %16s\n", "listado de deudas", "socios", "segundos",
                "socios/s", "heap MiB", "deuda total");
    std::printf("%-40s %8d %9.2f %9.0f %10.2f %16s\n",
                qPrintable("la mayor dependencia (" + todas.value(0) + ")"), mayor.socios,
                mayor.segundos, mayor.socios / mayor.segundos, mayor.heapPico,
                qPrintable(mayor.total.Texto(2)));
    std::printf("%-40s %8d %9.2f %9.0f %10.2f %16s\n",
                qPrintable(QString("todas (%1 dependencias)").arg(todas.size())), todos.socios,
                todos.segundos, todos.socios / todos.segundos, todos.heapPico,
                qPrintable(todos.total.Texto(2)));
    std::printf("\nconsultas crudas (todos los socios): deuda total %.2f s (%d filas), deuda "
                "hasta el período %.2f s (%d ítems), juntas %.2f s\n",
                crudoTotal, total ? total->Cantidad() : 0, crudoPeriodo,
                hasta ? hasta->Cantidad() : 0, crudoTotal + crudoPeriodo);
    std::printf("listado completo / consultas crudas: %.1f\n",
                todos.segundos / (crudoTotal + crudoPeriodo));
    std::printf("pico del proceso (RSS): %.1f MiB\n", rss);
    return 0;
}
