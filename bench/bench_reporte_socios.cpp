// The parametrised member report with debt over 99 999 generated members: seconds and memory
// of the whole report (every column, the debt at the end of the current month, the workbook
// written to disk), for one employer and for all of them, and the time of the same two debt
// statements run raw (grouped by member over every member, rows fetched). Memory is the heap in
// use sampled while the report runs, above what was in use before it: it must stay the same
// for all the members as for a fraction of them (only the rows in flight are held).
// Run: build/dev/bench/bench_reporte_socios (scripts/db start first). The base
// orbelia_bench_reportes is made by bench/generar-datos the first time (some minutes) and kept.
#include "ComunBench.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "members/UReporteParametrizadoSocios.h"
#include "members/UServicioReportesSocios.h"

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

// Bytes of heap in use (glibc's count of allocated blocks, small and mapped).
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
    QString que;
    int socios = 0;
    double segundos = 0;
    double heapPico = 0; // MiB above the heap in use before the report
    double archivo = 0;  // MiB
};

Medida Reporte(CMutual &mutual, const QString &dependencia, const QDate &corte, const QString &que)
{
    TOpcionesReporteSocios o;
    o.columnas.fill(true);
    o.conDeuda = true;
    o.mes = corte.month();
    o.anio = corte.year();
    o.filtrarDependencia = !dependencia.isEmpty();
    o.dependencia = dependencia;
    QTemporaryDir dir;
    const QString ruta = dir.filePath("socios.xlsx");
    malloc_trim(0);
    const double antes = HeapEnUso();
    double pico = antes;
    Medida m;
    m.que = que;
    TReporteParametrizadoSocios reporte(mutual);
    QElapsedTimer t;
    t.start();
    reporte.GenerarLibro(o, ruta, [&](int hechos, int total) {
        m.socios = total;
        if (hechos % 250 == 0 || hechos == total)
            pico = std::max(pico, HeapEnUso());
        return true;
    });
    m.segundos = Segundos(t);
    m.heapPico = (pico - antes) / MiB;
    m.archivo = double(QFileInfo(ruta).size()) / MiB;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Asegurar();
    auto bd = Conectar(kBase);
    TMutualMySQL mutual;
    mutual.AsignarBD(bd);
    TServicioReportesSocios servicio(mutual);
    const QDate hoy = QDate::currentDate();
    const QDate corte(hoy.year(), hoy.month(), hoy.daysInMonth());
    std::printf("base %s: %s socios, %s asientos; corte %s\n", qPrintable(kBase),
                qPrintable(bd->ConsultarValor("select count(*) from socios")),
                qPrintable(bd->ConsultarValor("select count(*) from asientos")),
                qPrintable(corte.toString("dd/MM/yyyy")));

    // The smallest employer first, then everyone: the heap must not follow the member count.
    const QString menor = bd->ConsultarValor(
        "select d.descripcion from dependen d join socios s on (s.iddependencia = "
        "d.id_analitica) group by d.id_analitica, d.descripcion order by count(*) limit 1");
    std::vector<Medida> medidas;
    medidas.push_back(Reporte(mutual, menor, corte, "una dependencia (" + menor + ")"));
    medidas.push_back(Reporte(mutual, QString(), corte, "todas las dependencias"));
    const double rssReportes = PicoProceso();

    // The same debt statements, raw: every member at once, rows fetched by the data layer.
    QElapsedTimer t;
    t.start();
    auto devengada = bd->Consultar(servicio.SqlDeudaDevengada("socios s", QString(), corte));
    const double crudoDevengada = Segundos(t);
    t.restart();
    auto contable = bd->Consultar(servicio.SqlDeudaContable("socios s", QString(), corte));
    const double crudoContable = Segundos(t);
    const double crudo = crudoDevengada + crudoContable;

    std::printf("\n%-44s %8s %9s %8s %10s %10s\n", "reporte con deuda, todas las columnas",
                "socios", "segundos", "socios/s", "heap MiB", "xlsx MiB");
    for (const Medida &m : medidas)
        std::printf("%-44s %8d %9.2f %8.0f %10.2f %10.2f\n", qPrintable(m.que), m.socios,
                    m.segundos, m.socios / m.segundos, m.heapPico, m.archivo);
    std::printf("\nconsultas de deuda crudas (todos los socios): devengada %.2f s (%d filas), "
                "contable %.2f s (%d filas), juntas %.2f s\n",
                crudoDevengada, devengada ? devengada->Cantidad() : 0, crudoContable,
                contable ? contable->Cantidad() : 0, crudo);
    std::printf("reporte completo / consultas crudas: %.1f\n", medidas.back().segundos / crudo);
    std::printf("pico del proceso (RSS) tras los dos reportes: %.1f MiB; tras las consultas "
                "crudas, que traen todas sus filas: %.1f MiB\n",
                rssReportes, PicoProceso());
    return 0;
}
