// The instalment collection listing of an employer of 10 000 generated members: seconds and
// peak memory of the whole listing (the plan's instalments of the month with what was applied
// to each, the workbook with one row per instalment written to disk) against the time of its
// query alone (the same statement, rows fetched by the data layer, nothing else), the floor no
// listing can go under.
// Run: build/dev/bench/bench_cobranza_cuotas [rondas] (scripts/db start first). Each run starts
// from a new base orbelia_bench_cuotas made by bench/generar-datos (10 000 members, each with a
// loan of the plan 001001 whose nine instalments fall one a month; a few seconds), all moved to
// one employer. The month's instalments are then collected by one collection voucher: seven in
// eight in full, one in sixteen by half, the rest not at all; the collection closing carries
// away what was left of them, as it does with every open item.
#include "ComunBench.h"
#include "collections/UListadosCobranza.h"
#include "collections/UServicioListadosCobranza.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "core/uPeriodo.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>

namespace {

const QString kBase = QStringLiteral("orbelia_bench_cuotas");
const QString kDependencia = QStringLiteral("00100099");
const QString kPlan = QStringLiteral("001001");
constexpr int kSocios = 10000;

void Generar()
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(BaseDePrueba::RutaFuente("bench/generar-datos"),
            {"--base", kBase, "--puerto", BaseDePrueba::Puerto(), "--socios",
             QString::number(kSocios), "--nuevo"});
    p.waitForFinished(-1);
}

// The employer, its closing of the period and the month's collection.
void Preparar(TMutualMySQL &m, const QString &periodo)
{
    const QString socio = m.Q(m.Definicion("TANA_SOCIO"));
    const QString deuda = m.Q(m.Definicion("CC_DPRESTAMO"));
    const QString cobranza = m.Q(m.Definicion("TCOM_COBRANZA"));
    const QString cierre = m.Q(m.Definicion("TCOM_CCOBRANZA"));
    const QString banco = m.Q(m.Definicion("CC_ACOBBANDEP"));
    const QString letra = m.Q(m.Definicion("LCOM_SINLETRA"));
    const QString alta = m.Q(m.Definicion("TALTA_ORIGEN"));
    const QString enPeriodo = m.CondEnPeriodo("a.f_aplicacion", periodo);
    m.EjecutarEnTransaccion([&] {
        m.Ejecutar("insert into dependen (id_analitica, descripcion) values (" + m.Q(kDependencia) +
                   ", 'Dependencia de diez mil socios')");
        m.Ejecutar("update socios s join comprobantes c on (c.id_analitica=s.id_analitica and "
                   "c.equipo='bench') set s.iddependencia=" +
                   m.Q(kDependencia));
        m.Ejecutar("insert into cortes_dependencias (id_dependen, periodo, comprob_cierre) values "
                   "(" +
                   m.Q(kDependencia) + "," + m.Q(periodo) + ", '001999999999')");
        // Two vouchers: the collection and the closing.
        for (auto [id, tipo] : {std::pair{QStringLiteral("001999999998"), cobranza},
                                {QStringLiteral("001999999999"), cierre}})
            m.Ejecutar("insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
                       "nro_sucursal, nro_comprob, fecha_contable, fecha_emision, importe, "
                       "tipo_alta, id_comprob_origen, periodo, equipo) values (" +
                       m.Q(id) + "," + tipo + "," + letra +
                       ", '0099', 1, curdate(), curdate(), 0, " + alta + "," + m.Q(id) + "," +
                       m.Q(periodo) + ", 'bench')");
        // n numbers the month's instalments: n mod 16 < 14 in full, 14 by half, 15 nothing; the
        // closing carries the rest of the last two.
        const QString cuotas =
            "select a.comprob_derivado, a.cuota, a.id_analitica, a.importe, "
            "row_number() over (order by a.comprob_derivado) as n from "
            "asientos a join comprobantes c on (c.id_comprob=a.comprob_derivado) "
            "where c.id_plan=" +
            m.Q(kPlan) + " and a.id_tipo_analitica=" + socio +
            " and a.id_cuenta_contable=" + deuda + " and a.debe_haber='D' and " + enPeriodo;
        auto lineas = [&](const QString &comprob, const QString &importe, const QString &donde) {
            m.Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
                       "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, "
                       "debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, "
                       "observaciones) select " +
                       m.Q(comprob) + ", x.n, " + m.Q(comprob) + ", 1, curdate(), " + deuda + "," +
                       socio + ", x.id_analitica, 'H', " + importe +
                       ", x.comprob_derivado, x.cuota, 2, 'bench' from (" + cuotas + ") x where " +
                       donde);
            m.Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
                       "f_aplicacion, id_cuenta_contable, debe_haber, importe, apl_comprob, "
                       "apl_cuota, sec_aplicacion, observaciones) select " +
                       m.Q(comprob) + ", 1000000, " + m.Q(comprob) + ", 1, curdate(), " + banco +
                       ", 'D', sum(importe), " + m.Q(comprob) +
                       ", 1, 1, 'bench' from asientos where comprob_origen=" + m.Q(comprob));
        };
        lineas("001999999998", "if(x.n mod 16 = 14, round(x.importe / 2, 2), x.importe)",
               "x.n mod 16 < 15");
        lineas("001999999999",
               "if(x.n mod 16 = 14, x.importe - round(x.importe / 2, 2), x.importe)",
               "x.n mod 16 >= 14");
    });
    m.Ejecutar("analyze table asientos, comprobantes, socios");
}

double PicoProceso() // resident set's peak, MiB
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

// The heap in use, sampled every millisecond while it lives; its peak above the start, MiB.
class TMuestreoHeap
{
public:
    TMuestreoHeap() : m_base(EnUso()), m_pico(m_base)
    {
        m_hilo = std::thread([this] {
            while (!m_fin) {
                m_pico = std::max(m_pico.load(), EnUso());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    double Terminar()
    {
        m_fin = true;
        m_hilo.join();
        m_pico = std::max(m_pico.load(), EnUso());
        return (m_pico - m_base) / (1024.0 * 1024.0);
    }

private:
    static double EnUso()
    {
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);
    }
    double m_base;
    std::atomic<double> m_pico;
    std::atomic<bool> m_fin{false};
    std::thread m_hilo;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rondas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    Generar();
    auto bd = Conectar(kBase);
    TMutualMySQL mutual;
    mutual.AsignarBD(bd);
    const QString periodo = TPeriodo(mutual.FechaServidor()).Texto();
    Preparar(mutual, periodo);
    std::printf("base %s: %s socios en la dependencia, %s asientos; período %s\n",
                qPrintable(kBase),
                qPrintable(bd->ConsultarValor("select count(*) from socios where iddependencia=" +
                                              mutual.Q(kDependencia))),
                qPrintable(bd->ConsultarValor("select count(*) from asientos")),
                qPrintable(PeriodoAMesAnio(periodo)));

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("cuotas.xlsx");
    double listado = 1e9, crudo = 1e9, heap = 0;
    size_t cuotas = 0;
    QString resumen;
    // Listing and query alternate, so that both meet the same server and cache; the best of
    // each counts. The process's peak is taken from the listing rounds' heap samples.
    int filas = 0;
    for (int i = 0; i < rondas; ++i) {
        {
            TListadoCobranzaCuotas l(mutual, kPlan, periodo, {kDependencia}, true);
            TMuestreoHeap muestreo;
            QElapsedTimer t;
            t.start();
            l.Generar(ruta);
            listado = std::min(listado, Segundos(t));
            heap = std::max(heap, muestreo.Terminar());
            if (!l.Dependencias().empty()) {
                cuotas = l.Dependencias()[0].cuotas.size();
                resumen = l.Dependencias()[0].Resumen();
            }
        }
        QElapsedTimer t;
        t.start();
        auto r =
            TServicioListadosCobranza(mutual).CobranzaCuotasPlan(kPlan, periodo, {kDependencia});
        crudo = std::min(crudo, Segundos(t));
        filas = r ? r->Cantidad() : 0;
    }
    const double rssListado = PicoProceso();

    std::printf("\n%-40s %10s %10s\n", "listado de cobranza de cuotas", "cuotas", "segundos");
    std::printf("%-40s %10zu %10.3f\n", "listado completo (consulta + xlsx)", cuotas, listado);
    std::printf("%-40s %10d %10.3f\n", "consulta cruda (filas traídas)", filas, crudo);
    std::printf("\nTOTALES: %s\n", qPrintable(resumen));
    std::printf("listado / consulta cruda: %.2f\n", listado / crudo);
    std::printf("heap en uso durante el listado, pico sobre el inicio: %.1f MiB; xlsx %.2f MiB\n",
                heap, double(QFileInfo(ruta).size()) / (1024.0 * 1024.0));
    std::printf("pico del proceso (RSS): %.1f MiB\n", rssListado);
    std::printf("(mejor de %d rondas)\n", rondas);
    return 0;
}
