// A bank's collection order and its posting on synthetic members: the time of each step
// (generating the order and its file, loading the answer, posting it) for 1 000 and 10 000
// members, members per second, how the cost per member grows from one to the other, and the
// posting against the raw INSERTs of the same vouchers and lines sent in one transaction.
// Run: build/dev/bench/bench_cobranzas [socios...] (scripts/db start first). Each run starts
// from a new base orbelia_bench_cobranzas made by bench/generar-datos (10 000 generated members,
// each with a loan of nine instalments, a few seconds): on a kept base every run would post on
// top of the last ones, in the same month, and the figures would depend on how often the
// benchmark ran before. Every round of a run works with a new bank.
#include "ComunBench.h"
#include "collections/UProcesadorCobranzaBancoGalicia.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"
#include "platform/UIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// This base is regenerated at the start of every run, so no run posts on top of an earlier one.
const QString kBase = QStringLiteral("orbelia_bench_cobranzas");

// Blocks until the generator ends, and forwards its output to this program's console. The --nuevo
// flag asks for a new base even when one exists.
void Generar(int socios)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(BaseDePrueba::RutaFuente("bench/generar-datos"),
            {"--base", kBase, "--puerto", BaseDePrueba::Puerto(), "--socios",
             QString::number(socios), "--nuevo"});
    p.waitForFinished(-1);
}

// main keeps the minimum of each time over the rounds of a size. lineas comes from that size's
// first round.
struct Medida
{
    int socios = 0;
    int lineas = 0; // ledger lines of the posting
    double generar = 0, cargar = 0, grabar = 0, crudo = 0;
};

// The bank's answer to the order file: every twentieth debit rejected.
QByteArray Respuesta(const QByteArray &enviado)
{
    // Splitting on LF and dropping a trailing CR leaves each record's bytes alone, so the fixed
    // offsets below land the same way in CRLF and LF files. The answer is joined back with CRLF.
    QList<QByteArray> l = enviado.split('\n');
    for (auto &x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    // Starting at 1 and stopping before the last piece leaves the first and last pieces as sent.
    // Only records with i = 20, 40, 60 and so on are rejected.
    for (int i = 1; i + 1 < l.size(); ++i) {
        const bool rechazo = i % 20 == 0;
        // A rejected record gets R10 at offset 134 and fourteen zeros at offset 302. Any other
        // record gets three blanks there, and the fourteen bytes taken from offset 75 of the same
        // record.
        l[i].replace(134, 3, rechazo ? "R10" : "   ");
        l[i].replace(302, 14, rechazo ? QByteArray(14, '0') : l[i].mid(75, 14));
    }
    return l.join("\r\n");
}

Medida Ronda(TMutualMySQL &m, CBDAccess &bd, int n, const QString &carpeta)
{
    Medida r;
    r.socios = n;
    // Each round registers a new bank. Its id is the 098 prefix followed by one past the count of
    // such banks, padded to five digits: with two already present it is 09800003.
    const QString banco = QStringLiteral("098%1").arg(
        bd.ConsultarValor("select count(*) from bancos where id_analitica like '098%'").toInt() + 1,
        5, 10, QLatin1Char('0'));
    // Both the send path and the receive path are the round's own folder. This keeps one round's
    // ENVIO.TXT and RESP.TXT apart from the others.
    bd.Ejecutar(QStringLiteral("insert into bancos (id_analitica, descripcion, gestiona_cobranza, "
                               "procesador_cobranza, path_envio, nom_arch_envio, path_recepcion, "
                               "nom_arch_recepcion) values ('%1','Banco de medición %1',1,"
                               "'PROCESADOR_COBRANZA_GALICIA',%2,'ENVIO.TXT',%2,'RESP.TXT')")
                    .arg(banco, ComillasSQL(carpeta)));
    QStringList socios;
    // Only members whose cbu1 is 8 characters and whose cbu2 is 14 are taken, highest ids first,
    // at most n. Fewer than n may qualify.
    auto filas = bd.Consultar(QStringLiteral("select id_analitica from socios where "
                                             "length(cbu1)=8 and length(cbu2)=14 order by "
                                             "id_analitica desc limit %1")
                                  .arg(n));
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        socios << f->Valor("id_analitica");
    const QDate hoy = QDate::currentDate();
    // Both processors get the same bank, date and period. Their callbacks do nothing, so no step
    // waits on a question.
    auto preparar = [&](TProcesadorCobranza &p) {
        p.AsignarMutual(&m);
        p.IdAnalitica = banco;
        p.Fecha = hoy;
        p.Periodo.AsignarFecha(hoy);
        p.OnObtenerDependencias = [](QStringList &) {};
        p.OnEnvioRealizado = [](const QString &, const QString &, bool &, const QString &,
                                const QString &) {};
        p.OnFechaDebitoAnteriorAMinima = [](bool &, const QDate &, const QDate &) {};
    };

    TProcesadorCobranzaBancoGalicia orden;
    preparar(orden);
    qint64 total = 0;
    // Amounts cycle through seven values, 150000 + (i mod 7) * 1001 cents. For example, i = 3
    // gives 153003, that is 1530.03. total is their sum, and it is handed to the order.
    QList<qint64> importes;
    for (int i = 0; i < socios.size(); ++i) {
        importes << 150000 + (i % 7) * 1001;
        total += importes.last();
    }
    int i = 0;
    // The order asks for members one at a time. Each call hands over the next member with
    // instalment 1, its amount and today's date. Once the list is used up it sets fin instead.
    orden.OnCambioSocio = [&](QString &socio, int &cuota, Currency &importe, QDate &fecha,
                              bool &fin, bool &) {
        if (i == socios.size()) {
            fin = true;
            return;
        }
        socio = socios[i];
        cuota = 1;
        importe = Currency::DesdeCentavos(importes[i]);
        fecha = hoy;
        ++i;
    };
    QElapsedTimer t;
    t.start();
    orden.GenerarOrdenCobranza(Currency::DesdeCentavos(total));
    r.generar = Segundos(t);

    // The file names match the bank row's nom_arch_envio and nom_arch_recepcion. The answer is
    // written before the second processor starts loading.
    QFile envio(QDir(carpeta).filePath("ENVIO.TXT"));
    envio.open(QIODevice::ReadOnly);
    QFile respuesta(QDir(carpeta).filePath("RESP.TXT"));
    respuesta.open(QIODevice::WriteOnly | QIODevice::Truncate);
    respuesta.write(Respuesta(envio.readAll()));
    respuesta.close();

    // A new processor with the same setup loads the answer file and posts it, so loading and
    // posting are timed apart from the order's generation.
    TProcesadorCobranzaBancoGalicia cobranza;
    preparar(cobranza);
    t.restart();
    cobranza.CargarCobranza();
    r.cargar = Segundos(t);
    t.restart();
    cobranza.GrabarCobranza(true);
    r.grabar = Segundos(t);

    // The same vouchers and lines, as raw INSERTs of the service object's shape, in one
    // transaction that is then rolled back.
    const QString c = cobranza.IdComprobante();
    QStringList sentencias;
    // Reads back every voucher whose origin is the posting, with dates formatted so they can be
    // written straight into the copies.
    auto comprobantes = bd.Consultar(
        "select id_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, "
        "date_format(fecha_contable,'%Y-%m-%d') as fc, date_format(fecha_emision,'%Y-%m-%d') as "
        "fe, id_tipo_analitica, id_analitica, importe, observaciones, tipo_alta, "
        "id_comprob_origen, periodo from comprobantes where id_comprob_origen=" +
        ComillasSQL(c));
    // The copies replace the first character of each voucher id and origin with 9. For example,
    // 001000000123 becomes 901000000123, so the copies do not collide with the posted rows.
    for (const cRecSet *f = comprobantes.get(); f; f = f->Siguiente())
        sentencias << QStringLiteral(
                          "insert into comprobantes (id_tipo_comprob,letra_comprob, "
                          "nro_sucursal, nro_Comprob, fecha_contable,  fecha_emision, "
                          "id_tipo_analitica, id_analitica, importe,  observaciones, id_plan, "
                          "impreso, anulado, id_comprob, fecha_entrega,  tipo_alta,"
                          "id_comprob_origen,baja,id_usuario,ts,ts_alta,periodo,equipo) values "
                          "(%1,%2,%3,NULL,%4,%5,%6,%7,%8,%9,'',0,0,%10,NULL,%11,%12,0,'001001',"
                          "NOW(),NOW(),%13,'bench')")
                          .arg(ComillasSQL(f->Valor("id_tipo_comprob")),
                               ComillasSQL(f->Valor("letra_comprob")),
                               ComillasSQL(f->Valor("nro_sucursal")), ComillasSQL(f->Valor("fc")),
                               ComillasSQL(f->Valor("fe")),
                               ComillasSQL(f->Valor("id_tipo_analitica")),
                               ComillasSQL(f->Valor("id_analitica")),
                               ComillasSQL(f->Valor("importe")),
                               ComillasSQL(f->Valor("observaciones")),
                               ComillasSQL("9" + f->Valor("id_comprob").mid(1)),
                               ComillasSQL(f->Valor("tipo_alta")),
                               ComillasSQL("9" + f->Valor("id_comprob_origen").mid(1)),
                               ComillasSQL(f->Valor("periodo")));
    // Ledger lines are read in posting order, and each one raises r.lineas.
    auto asientos = bd.Consultar(
        "select comprob_origen, nro_pase, comprob_derivado, cuota, "
        "date_format(f_aplicacion,'%Y-%m-%d') as fa, id_cuenta_contable, id_tipo_analitica, "
        "id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, "
        "observaciones from asientos where comprob_origen=" +
        ComillasSQL(c) + " order by nro_pase");
    for (const cRecSet *f = asientos.get(); f; f = f->Siguiente()) {
        ++r.lineas;
        // sec_aplicacion is inserted as it was read, without quotes. Every other value goes
        // through ComillasSQL.
        sentencias << QStringLiteral("insert into asientos (comprob_origen, nro_pase, "
                                     "comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, "
                                     "id_tipo_analitica, id_analitica, debe_haber, importe, "
                                     "apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, "
                                     "observaciones) values (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,"
                                     "%12,%13,'',%14)")
                          .arg(ComillasSQL("9" + f->Valor("comprob_origen").mid(1)),
                               ComillasSQL(f->Valor("nro_pase")),
                               ComillasSQL(f->Valor("comprob_derivado")),
                               ComillasSQL(f->Valor("cuota")), ComillasSQL(f->Valor("fa")),
                               ComillasSQL(f->Valor("id_cuenta_contable")),
                               ComillasSQL(f->Valor("id_tipo_analitica")),
                               ComillasSQL(f->Valor("id_analitica")),
                               ComillasSQL(f->Valor("debe_haber")),
                               ComillasSQL(f->Valor("importe")),
                               ComillasSQL(f->Valor("apl_comprob")),
                               ComillasSQL(f->Valor("apl_cuota")), f->Valor("sec_aplicacion"),
                               ComillasSQL(f->Valor("observaciones")));
    }
    // The clock covers only sending the prepared statements, not building them. The rollback comes
    // after the reading, so crudo excludes it and the base stays as the posting left it.
    t.restart();
    bd.IniciarTransaccion();
    for (const QString &s : std::as_const(sentencias))
        bd.Ejecutar(s);
    r.crudo = Segundos(t);
    bd.AnularTransaccion();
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
    // The machine is shared: each size runs a few rounds and the fastest of each step counts.
    constexpr int kRondas = 3;
    // The base is generated once per run with 10000 members. A size above that finds fewer
    // qualifying members than it asks for.
    Generar(10000);

    TPuestoBench puesto(kBase);
    QTemporaryDir &carpeta = puesto.carpeta;
    auto bd = puesto.bd;
    TMutualMySQL &m = puesto.m;

    QList<Medida> medidas;
    int ronda = 0;
    // Each call numbers a new subfolder: ronda1 for the warm-up, then ronda2, ronda3 and so on,
    // one per round.
    auto carpetaRonda = [&] {
        return QDir(carpeta.path()).filePath(QStringLiteral("ronda%1").arg(++ronda));
    };
    // Warms the server with 200 members. Its figures are dropped, but its bank and posting stay in
    // the base.
    Ronda(m, *bd, 200, carpetaRonda()); // warms the server up
    for (int n : tamanos) {
        Medida mejor = Ronda(m, *bd, n, carpetaRonda());
        for (int k = 1; k < kRondas; ++k) {
            const Medida x = Ronda(m, *bd, n, carpetaRonda());
            mejor.generar = std::min(mejor.generar, x.generar);
            mejor.cargar = std::min(mejor.cargar, x.cargar);
            mejor.grabar = std::min(mejor.grabar, x.grabar);
            mejor.crudo = std::min(mejor.crudo, x.crudo);
        }
        medidas << mejor;
    }
    // The last header column is empty, so the header lines up with the x that follows each
    // grab/crudo ratio. For example, grabar 4 s against crudo 0.5 s prints 8.00x.
    std::printf("%8s %8s | %10s %10s %10s | %10s %10s %10s | %9s %9s %7s\n", "socios", "asientos",
                "generar s", "cargar s", "grabar s", "gen soc/s", "carg soc/s", "grab soc/s",
                "crudo s", "grab/crudo", "");
    for (const Medida &x : medidas)
        std::printf("%8d %8d | %10.3f %10.3f %10.3f | %10.0f %10.0f %10.0f | %9.3f %9.2fx\n",
                    x.socios, x.lineas, x.generar, x.cargar, x.grabar, x.socios / x.generar,
                    x.socios / x.cargar, x.socios / x.grabar, x.crudo, x.grabar / x.crudo);
    // Cost per member of the largest size against the smallest.
    const Medida &chica = medidas.first();
    const Medida &grande = medidas.last();
    if (grande.socios != chica.socios) {
        // Cost per member of the last size over the first. For example, generar taking 1 s for
        // 1000 and 12 s for 10000 prints 1.20x.
        auto crece = [&](double a, double b) { return (b / grande.socios) / (a / chica.socios); };
        std::printf("costo por socio %d -> %d: generar %.2fx, cargar %.2fx, grabar %.2fx\n",
                    chica.socios, grande.socios, crece(chica.generar, grande.generar),
                    crece(chica.cargar, grande.cargar), crece(chica.grabar, grande.grabar));
    }
    return 0;
}
