// The collection closing of one employer on generated members with open loan debts, and its
// undo, for 1 000 and 10 000 members: seconds, statements per member, and how the cost per
// member grows from one size to the other.
// Run: build/dev/bench/bench_cierre [socios...] (scripts/db start first). The base
// orbelia_bench_cierre (10 000 generated members with loan debts) is made by bench/generar-datos
// the first time and kept; every round moves the members it uses to a new employer and undoes
// its closing at the end, so the program can run again on the same base.
#include "ComunBench.h"
#include "collections/UCierreCobranza.h"
#include "collections/UServicioCierres.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "core/uPeriodo.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "platform/UDialogos.h"
#include "platform/UIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The base is kept between runs, so every round leaves behind one more employer numbered with the
// 095 prefix. A newly generated base gets the members that main asks for. A kept base is used with
// whatever members it already has.
const QString kBase = QStringLiteral("orbelia_bench_cierre");

// main calls this once with 10000, before the workstation connects. AsegurarBase returns at once
// when the kept base has this build's schema version.
void Asegurar(int socios)
{
    AsegurarBase(kBase, socios);
}

// One round's figures. main reduces its rounds to the minimum of cerrar and deshacer and the sum
// of fallas. lineas, llevados and both statement rates stay those of the first round of each size.
struct Medida
{
    int socios = 0;
    int lineas = 0;   // of the closing voucher
    int llevados = 0; // members whose debt was carried
    double cerrar = 0, deshacer = 0;
    double sentCerrar = 0, sentDeshacer = 0; // statements per member
    int fallas = 0;
};

// Each round needs an employer that has never been closed, so it creates one and moves n members
// into it before timing the closing and its undo.
Medida Ronda(TMutualMySQL &m, CBDAccess &bd, int n)
{
    Medida r;
    r.socios = n;
    const QDate hoy = QDate::currentDate();
    const TPeriodo periodo(hoy);
    // Opens this month and the next. insert ignore turns this into a no-op on every round after
    // the first in the same month, instead of a duplicate-key failure.
    for (const TPeriodo &p : {periodo, TPeriodo(hoy.addMonths(1))})
        bd.Ejecutar("insert ignore into periodos (periodo, estado) values ('" + p.Texto() +
                    "','A')");
    // k is one past the number of 095 employers already present. For example, with three of them k
    // is 4, which gives the employer 09500004 and the number 8004.
    const int k =
        bd.ConsultarValor("select count(*) from dependen where id_analitica like '095%'").toInt() +
        1;
    const QString dep = QStringLiteral("095%1").arg(k, 5, 10, QLatin1Char('0'));
    const QString nro = QStringLiteral("8%1").arg(k, 3, 10, QLatin1Char('0'));
    bd.Ejecutar(QStringLiteral("insert into dependen (id_analitica, nro_dependencia, descripcion, "
                               "importe_minimo, minimo_anulacion_nivel) values ('%1','%2',"
                               "'Dependencia de medición %1',100.00,500.00)")
                    .arg(dep, nro));
    bd.Ejecutar(QStringLiteral("insert into cortes_dependencias (id_dependen, periodo, "
                               "envio_info) values ('%1','%2','%3')")
                    .arg(dep, periodo.Texto(), hoy.toString(Qt::ISODate)));
    // Takes the n highest member ids above 00100200. Every round picks those same members, so each
    // round pulls them away from the previous round's employer.
    bd.Ejecutar(QStringLiteral("update socios set iddependencia='%1' where id_analitica > "
                               "'00100200' order by id_analitica desc limit %2")
                    .arg(dep)
                    .arg(n));

    TCierreCobranza cierre(m, dep, periodo.Texto(), hoy);
    // Nobody is asked: the lists go on.
    cierre.OnSociosCargaAnticipada = [](const QList<TSocioCierre> &, bool &) {};
    cierre.OnSociosACobrar = [](const QList<TSocioCierre> &, bool &) {};
    // Only the difference in the connection's statement count is kept, so the statements of the
    // setup above are not charged to the closing.
    qint64 antes = Sentencias(bd);
    QElapsedTimer t;
    t.start();
    // A thrown closing counts as one failure. The state check below can add another for the same
    // round.
    try {
        cierre.EjecutarCierre();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "no se pudo cerrar: %s\n", e.what());
        ++r.fallas;
    }
    r.cerrar = Segundos(t);
    r.sentCerrar = double(Sentencias(bd) - antes) / n;
    // Without a finished closing there is no voucher to count and nothing to undo. The round
    // returns with zero lines and zero undo time, and main's warning marks its figures.
    if (cierre.Estado() != TCierreCobranza::Terminado) {
        ++r.fallas;
        return r;
    }
    // lineas counts every ledger line of the closing voucher. llevados counts only those marked as
    // the previous month's debt.
    r.lineas = bd.ConsultarValor("select count(*) from asientos where comprob_origen='" +
                                 cierre.Comprobante() + "'")
                   .toInt();
    r.llevados =
        bd.ConsultarValor("select count(*) from asientos where comprob_origen='" +
                          cierre.Comprobante() + "' and observaciones='Deuda mes anterior'")
            .toInt();

    antes = Sentencias(bd);
    t.restart();
    try {
        // Undoing the closing lets the same base serve the next round and the next run. The
        // employer row itself stays.
        TServicioCierres(m).DeshacerCierreCobranza(dep, periodo.Texto());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "no se pudo deshacer: %s\n", e.what());
        ++r.fallas;
    }
    r.deshacer = Segundos(t);
    r.sentDeshacer = double(Sentencias(bd) - antes) / n;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLatin1(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {1000, 10000};
    // Each size runs twice. The faster time of each step is the one reported.
    constexpr int kRondas = 2;
    Asegurar(10000);

    TPuestoBench puesto(kBase);
    QTemporaryDir &carpeta = puesto.carpeta;
    auto bd = puesto.bd;
    TMutualMySQL &m = puesto.m;

    QList<Medida> medidas;
    // The 200-member result is discarded. The round still leaves an employer behind and moves the
    // top 200 members.
    Ronda(m, *bd, 200); // warms the server up
    for (int n : tamanos) {
        Medida mejor = Ronda(m, *bd, n);
        for (int k = 1; k < kRondas; ++k) {
            const Medida x = Ronda(m, *bd, n);
            mejor.cerrar = std::min(mejor.cerrar, x.cerrar);
            mejor.deshacer = std::min(mejor.deshacer, x.deshacer);
            mejor.fallas += x.fallas;
        }
        medidas << mejor;
    }
    // The soc/s columns are members divided by seconds. For example, 1000 members closed in 2.5 s
    // gives 400.
    std::printf("%8s %8s %8s | %10s %10s | %10s %10s | %9s %9s\n", "socios", "lineas", "llevados",
                "cerrar s", "deshacer s", "cer soc/s", "des soc/s", "sent/soc c", "sent/soc d");
    for (const Medida &x : medidas)
        std::printf("%8d %8d %8d | %10.3f %10.3f | %10.0f %10.0f | %9.2f %9.2f\n", x.socios,
                    x.lineas, x.llevados, x.cerrar, x.deshacer, x.socios / x.cerrar,
                    x.socios / x.deshacer, x.sentCerrar, x.sentDeshacer);
    for (const Medida &x : medidas)
        if (x.fallas > 0)
            std::printf("¡%d socios: %d pasos fallaron, las cifras no valen!\n", x.socios,
                        x.fallas);
    // medidas keeps the sizes in argument order, so chica and grande are the first and last sizes
    // given, not the smallest and largest.
    const Medida &chica = medidas.first();
    const Medida &grande = medidas.last();
    if (grande.socios != chica.socios) {
        // Growth of the cost per member. For example, 1000 members in 2 s and 10000 in 30 s give
        // (30/10000)/(2/1000) = 1.50x. A value of 1 means the cost grows linearly.
        auto crece = [&](double a, double b) { return (b / grande.socios) / (a / chica.socios); };
        std::printf("costo por socio %d -> %d: cerrar %.2fx, deshacer %.2fx\n", chica.socios,
                    grande.socios, crece(chica.cerrar, grande.cerrar),
                    crece(chica.deshacer, grande.deshacer));
    }
    return 0;
}
