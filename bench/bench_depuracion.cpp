// The purge round trip on the generated ledger (orbelia_bench_depuracion, made by
// bench/generar-datos the first time; half the members then get a receipt that pays their
// first three instalments and the payout of their loan, so that there are settled items to
// purge):
//  - every member's balance before the purge, after it and after its restore, compared in one
//    query each time (the program stops with an error when any differs);
//  - lines purged per second, and the restore's time;
//  - one member's balance enquiry (ConsultarSaldos) before and after the purge;
//  - the plan of the first group's query.
// Run: build/dev/bench/bench_depuracion (the private server must be running: scripts/db start).
#include "ComunBench.h"
#include "admin/UDepuracion.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kBase = QStringLiteral("orbelia_bench_depuracion");

void Asegurar()
{
    AsegurarBase(kBase);
}

// Receipts that settle instalments 1-3 and the payout of every second generated loan.
void Pagos(TMutualMySQL &m)
{
    // The equipo mark 'benchdep' makes the receipts a one-time setup: any later run finds them and
    // returns at once.
    if (m.ConsultarValor("select count(*) from comprobantes where equipo='benchdep'").toInt() > 0)
        return;
    const QString banco = m.ConsultarValor("select min(id_analitica) from bancos");
    // All four inserts are confirmed together at t.Confirmar().
    TTransaccion t(m);
    // Makes one receipt for each generated ODI voucher whose last five digits form an even number.
    // Its id replaces the voucher id's first character with D, and it is dated ten days later. Its
    // amount is three ninths of the voucher, rounded per ninth: 900.00 gives 100.00 * 3 = 300.00.
    m.Ejecutar("insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
               "nro_sucursal, fecha_contable, fecha_emision, id_tipo_analitica, id_analitica, "
               "importe, observaciones, impreso, anulado, baja, tipo_alta, id_comprob_origen, "
               "id_usuario, periodo, equipo) select concat('D', substring(c.id_comprob, 2)), "
               "'REC', 'S', '0001', date_add(c.fecha_contable, interval 10 day), "
               "date_add(c.fecha_contable, interval 10 day), 'SOC', c.id_analitica, "
               "round(c.importe / 9, 2) * 3, 'Pago de cuotas', 0, 0, 0, 'O', concat('D', "
               "substring(c.id_comprob, 2)), '001001', date_format(date_add(c.fecha_contable, "
               "interval 10 day), '%Y%m'), 'benchdep' from comprobantes c where "
               "c.id_tipo_comprob='ODI' and c.equipo='bench' and mod(cast(right(c.id_comprob, 5) "
               "as unsigned), 2) = 0");
    // Joins each receipt back to its voucher by putting 0 in place of the leading D, so only
    // vouchers whose id starts with 0 find their receipt.
    const QString de = "from comprobantes r join comprobantes c on (c.id_comprob = concat('0', "
                       "substring(r.id_comprob, 2))) ";
    // Three credit lines on account 00100001, one per row of seq_1_to_3, each applied to
    // instalment k of the voucher for one ninth of its amount.
    m.Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
               "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
               "importe, apl_comprob, apl_cuota, sec_aplicacion) select r.id_comprob, k.seq, "
               "r.id_comprob, 1, r.fecha_contable, '00100001', 'SOC', r.id_analitica, 'H', "
               "round(c.importe / 9, 2), c.id_comprob, k.seq, 2 " +
               de + "join seq_1_to_3 k where r.equipo='benchdep'");
    // One debit of the full nine ninths on account 00100005, applied to instalment 1 of the
    // voucher: the loan's payout.
    m.Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
               "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
               "importe, apl_comprob, apl_cuota, sec_aplicacion) select r.id_comprob, 4, "
               "r.id_comprob, 1, r.fecha_contable, '00100005', 'SOC', r.id_analitica, 'D', "
               "round(c.importe / 9, 2) * 9, c.id_comprob, 1, 3 " +
               de + "where r.equipo='benchdep'");
    // Adds two bank lines per receipt on the lowest bank id, a debit of three ninths and a credit
    // of nine ninths. With a ninth of 100.00 the receipt's debits (900 + 300) equal its credits
    // (300 + 900).
    m.Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
               "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
               "importe, apl_comprob, apl_cuota, sec_aplicacion) select r.id_comprob, 5, "
               "r.id_comprob, 1, r.fecha_contable, '00100006', 'BCO', '" +
               banco + "', 'D', round(c.importe / 9, 2) * 3, r.id_comprob, 1, 1 " + de +
               "where r.equipo='benchdep' union all select r.id_comprob, 6, r.id_comprob, 1, "
               "r.fecha_contable, '00100006', 'BCO', '" +
               banco + "', 'H', round(c.importe / 9, 2) * 9, r.id_comprob, 1, 1 " + de +
               "where r.equipo='benchdep'");
    t.Confirmar();
}

// Computes each member's balance over the lines not yet purged, with debits added and credits
// subtracted.
const QString kSaldos = "select id_analitica s, sum(if(debe_haber='D', importe, -importe)) "
                        "saldo from asientos where depurado=0 and id_tipo_analitica='SOC' group "
                        "by id_analitica";

// Members whose balance differs from the one kept before the purge.
int Diferentes(TMutualMySQL &m)
{
    // Starts from the balances kept before the purge. A member missing from the current result
    // counts as zero, so a settled member whose lines were all purged still matches.
    return m
        .ConsultarValor("select count(*) from SALDOSANTESTMP a left join (" + kSaldos +
                        ") b on (b.s = a.s) where ifnull(b.saldo, 0) <> a.saldo")
        .toInt();
}

// Returns the average milliseconds per call over veces calls; veces must be above zero.
double Consulta(TMutualMySQL &m, const QString &socio, int veces)
{
    TFiltroSaldos f;
    f.tipoAnalitica = "SOC";
    f.idAnalitica = socio;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < veces; ++i)
        m.ConsultarSaldos(f);
    return double(t.nsecsElapsed()) / 1e6 / veces;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Asegurar();
    TSessionBase sesion;
    sesion.AsignarUsuario("001001", "ADMIN", 99, 0);
    TMutualMySQL m;
    m.AsignarBD(Conectar(kBase));
    m.AsignarSesion(&sesion);
    Pagos(m);
    TServicioDepuracion s(m);
    // A purge left in force by an interrupted run goes first.
    if (auto r = s.ListarDepuraciones())
        for (const cRecSet *f = r.get(); f; f = f->Siguiente())
            if (Valor(f, "fh_baja").isEmpty())
                s.Restaurar(Valor(f, "id_depuracion"));

    // The member whose enquiry is timed is one that has a receipt, so its lines include settled
    // items.
    const QString socio =
        m.ConsultarValor("select id_analitica from comprobantes where equipo='benchdep' limit 1");
    std::printf("líneas del mayor: %s\n",
                qPrintable(m.ConsultarValor("select count(*) from asientos")));
    // The first group's query runs through EXPLAIN, bounded at the 500th member id by order
    // (offset 499). Only the first row of the plan is printed.
    auto plan = m.Consultar(
        "EXPLAIN " + s.ConsultaGrupo("SOC", QDate::currentDate(), QString(), QString(),
                                     m.ConsultarValor("select id_analitica from socios order by "
                                                      "id_analitica limit 1 offset 499"),
                                     TServicioDepuracion::SujetoInicial()));
    std::printf("plan del primer grupo: tabla %s, %s por %s (key_len %s, filas %s)\n",
                qPrintable(Valor(plan.get(), "table")), qPrintable(Valor(plan.get(), "type")),
                qPrintable(Valor(plan.get(), "key")), qPrintable(Valor(plan.get(), "key_len")),
                qPrintable(Valor(plan.get(), "rows")));

    // The table is dropped first, so that a copy left on this connection does not make the CREATE
    // fail.
    m.Ejecutar("DROP TEMPORARY TABLE IF EXISTS SALDOSANTESTMP");
    // Takes the snapshot before the purge that Diferentes compares against twice.
    m.Ejecutar("CREATE TEMPORARY TABLE SALDOSANTESTMP ENGINE=InnoDB " + kSaldos);
    const double antes = Consulta(m, socio, 100);

    QTemporaryDir carpeta;
    TDepuracionSaldoCero::TParametros p;
    p.tipo = "SOC";
    p.fecha = QDate::currentDate();
    TDepuracionSaldoCero d(m, p);
    d.AsignarCarpeta(carpeta.path());
    QElapsedTimer t;
    t.start();
    // The purge is the only step timed here. The id it returns is what Restaurar needs below.
    const QString id = d.Ejecutar({});
    const double segundos = double(t.nsecsElapsed()) / 1e9;
    // The balances are compared before the enquiry is timed again and before the restore.
    const int trasDepurar = Diferentes(m);
    const double despues = Consulta(m, socio, 100);
    t.restart();
    s.Restaurar(id);
    const double restaurar = double(t.nsecsElapsed()) / 1e9;
    const int trasRestaurar = Diferentes(m);
    m.Ejecutar("DROP TEMPORARY TABLE IF EXISTS SALDOSANTESTMP");

    std::printf("depuración %s: %lld líneas en %.1f s (%.0f líneas/s)\n", qPrintable(id),
                static_cast<long long>(d.LineasMarcadas()), segundos,
                d.LineasMarcadas() / std::max(segundos, 1e-9));
    std::printf("restauración: %.1f s\n", restaurar);
    std::printf("saldo de un socio (ConsultarSaldos): %.2f ms antes, %.2f ms después\n", antes,
                despues);
    std::printf("socios con saldo distinto: %d tras depurar, %d tras restaurar\n", trasDepurar,
                trasRestaurar);
    // The exit code is 1 when any balance differed or the purge marked no lines.
    return trasDepurar == 0 && trasRestaurar == 0 && d.LineasMarcadas() > 0 ? 0 : 1;
}
