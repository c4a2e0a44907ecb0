// The city government's payroll cycle on generated members: generating the order with its file,
// loading the employer's answer and posting it, for 1 000 and 10 000 members; members per second
// of each step and how the cost per member grows from one size to the other.
// Run: build/dev/bench/bench_dependencias [socios...] (scripts/db start first). The base
// orbelia_bench_dependencias (10 000 generated members with CUIL and document) is made by
// bench/generar-datos the first time and kept; every round moves the members it uses to a new
// employer, so the program can run again on the same base.
#include "ComunBench.h"
#include "collections/UProcesadorCobranzaGobiernoCiudad.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"
#include "platform/UDialogos.h"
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

const QString kBase = QStringLiteral("orbelia_bench_dependencias");

// Boxes go nowhere: a benchmark has nobody to answer them.
class DialogosMudos : public Dialogos::IDialogos
{
public:
    // Every message is printed to stderr, cut to 200 characters, and answered No, so a question
    // from the processor gets an answer at once and the run does not wait on it.
    Dialogos::Respuesta Mensaje(const QString &texto, const QString &, Dialogos::Icono,
                                Dialogos::Botones) override
    {
        std::fprintf(stderr, "aviso: %s\n", qPrintable(texto.left(200)));
        return Dialogos::Respuesta::No;
    }
    // The file, folder and text prompts all come back empty or nullopt.
    QString AbrirArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QString GuardarArchivo(const QString &, const QString &, const QString &,
                           const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(const QString &, const QString &) override { return {}; }
    std::optional<QString> PedirTexto(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

void Asegurar(int socios)
{
    AsegurarBase(kBase, socios);
}

// Holds one round's result; main keeps the smallest time of each step over the rounds of a size.
struct Medida
{
    int socios = 0;
    int registros = 0; // records posted
    double generar = 0, cargar = 0, grabar = 0;
};

// The employer's answer to the main file: what was ordered, every twentieth member in part, and
// every tenth member a plan deduction as well.
QByteArray Respuesta(const QByteArray &enviado, int &registros)
{
    QList<QByteArray> salida;
    const QList<QByteArray> l = enviado.split('\n');
    int i = 0;
    auto linea = [](const QByteArray &e, const QByteArray &codigo, qint64 centavos) {
        // Builds one 126-byte answer line. It starts with the sent line's first 11 bytes padded to
        // 14, then its bytes 18 to 26, and pads that to 66. The 3-byte code follows, then the
        // amount in cents zero-filled to 7 digits (150000 becomes "0150000").
        QByteArray r = e.left(11).leftJustified(14, ' ') + e.mid(18, 9);
        r = r.leftJustified(66, ' ') + codigo + QByteArray::number(centavos).rightJustified(7, '0');
        return r.leftJustified(126, ' ');
    };
    for (QByteArray x : l) {
        if (x.endsWith('\r'))
            x.chop(1);
        // A line shorter than 39 bytes cannot hold the amount at bytes 32 to 38. Such lines,
        // including the empty piece after the final newline, are skipped and not counted in i.
        if (x.size() < 39)
            continue;
        ++i;
        qint64 centavos = x.mid(32, 7).toLongLong();
        // i counts only the lines that were kept, so the 20th, 40th and later lines are answered
        // with half, using integer division: 151001 cents becomes 75500.
        if (i % 20 == 0)
            centavos /= 2;
        salida << linea(x, "604", centavos);
        if (i % 10 == 0)
            salida << linea(x, "777", 15000);
    }
    // registros counts every answer line, plan lines included: 1000 ordered members give 1000 +
    // 100 = 1100.
    registros = int(salida.size());
    return salida.join("\r\n") + "\r\n";
}

Medida Ronda(TMutualMySQL &m, CBDAccess &bd, int n, const QString &carpeta)
{
    Medida r;
    r.socios = n;
    // Counting the employers whose id starts with 098 gives a new number each round. After three
    // rounds k is 4 and dep is "098" + "00004" = 09800004, so reruns on the same base never reuse
    // an id.
    const int k =
        bd.ConsultarValor("select count(*) from dependen where id_analitica like '098%'").toInt() +
        1;
    const QString dep = QStringLiteral("098%1").arg(k, 5, 10, QLatin1Char('0'));
    // Both of the employer's folders are the round's own folder, and the answer is expected as
    // RESP.TXT, the name under which Ronda writes it below.
    bd.Ejecutar(QStringLiteral("insert into dependen (id_analitica, descripcion, "
                               "procesador_cobranza, codigo_prestaciones, path_envio, "
                               "path_recepcion, nom_arch_recepcion) values ('%1','Dependencia de "
                               "medición %1','PROCESADOR_COBRANZA_GOBIERNO_CIUDAD','604',%2,%2,"
                               "'RESP.TXT')")
                    .arg(dep, ComillasSQL(carpeta)));
    // The plan takes the employer's id and prestation code 777, the same code Respuesta gives its
    // plan deduction lines.
    bd.Ejecutar(QStringLiteral("insert into planes (idplan, descripcion, id_tipo_analitica, "
                               "id_analitica, id_cuenta_contable, codigo_prestacion, "
                               "factor_sueldo) values ('%1','Seguro de medición','DEP','%1',"
                               "'00100021','777',2)")
                    .arg(dep));
    // The generated members (after the demo's 200), the newest first.
    bd.Ejecutar(QStringLiteral("update socios set iddependencia='%1' where id_analitica > "
                               "'00100200' and char_length(cuil)=11 and "
                               "char_length(nro_documento)=8 order by id_analitica desc limit %2")
                    .arg(dep)
                    .arg(n));
    // Holds the ids read back in order. When the base has fewer matching members than n, the
    // shortfall is only printed and the round goes on with what it found.
    QStringList socios;
    auto filas = bd.Consultar("select id_analitica from socios where iddependencia='" + dep +
                              "' order by id_analitica");
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        socios << f->Valor("id_analitica");
    if (socios.size() != n)
        std::fprintf(stderr, "solo %lld socios para %d\n", qlonglong(socios.size()), n);
    const QDate hoy = QDate::currentDate();
    // Both processors get the same setup. The dependency callback names only this round's
    // employer, and the other two callbacks leave their flags unchanged.
    auto preparar = [&](TProcesadorCobranza &p) {
        p.AsignarMutual(&m);
        p.IdAnalitica = dep;
        p.Fecha = hoy;
        p.Periodo.AsignarFecha(hoy);
        p.OnObtenerDependencias = [&](QStringList &d) { d << dep; };
        p.OnEnvioRealizado = [](const QString &, const QString &, bool &, const QString &,
                                const QString &) {};
        p.OnFechaDebitoAnteriorAMinima = [](bool &, const QDate &, const QDate &) {};
    };

    TProcesadorCobranzaGobiernoCiudad orden;
    preparar(orden);
    qint64 total = 0;
    QList<qint64> importes;
    for (int i = 0; i < socios.size(); ++i) {
        // The amounts cycle through seven values, from 150000 to 156006 cents, and total is their
        // exact sum passed to GenerarOrdenCobranza.
        importes << 150000 + (i % 7) * 1001;
        total += importes.last();
    }
    int i = 0;
    // Each call hands out the next member with instalment 1, that member's amount and today's
    // date. Once i reaches the end of the list it sets fin and fills nothing else.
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
    // Only the three processor calls are timed; reading the sent file and writing the answer
    // between them are not.
    QElapsedTimer t;
    t.start();
    orden.GenerarOrdenCobranza(Currency::DesdeCentavos(total));
    r.generar = Segundos(t);

    // This opens the file that orden just generated, under the name the processor reports, inside
    // the employer's send folder.
    QFile envio(QDir(carpeta).filePath(orden.NombreArchivoPrestaciones()));
    envio.open(QIODevice::ReadOnly);
    QFile respuesta(QDir(carpeta).filePath("RESP.TXT"));
    respuesta.open(QIODevice::WriteOnly | QIODevice::Truncate);
    respuesta.write(Respuesta(envio.readAll(), r.registros));
    respuesta.close();

    // A second processor loads and posts the answer, so these two steps do not run on the object
    // that generated the order.
    TProcesadorCobranzaGobiernoCiudad cobranza;
    preparar(cobranza);
    t.restart();
    cobranza.CargarCobranza();
    r.cargar = Segundos(t);
    t.restart();
    cobranza.GrabarCobranza(true);
    r.grabar = Segundos(t);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DialogosMudos dialogos;
    Dialogos::Instalar(&dialogos);
    QList<int> tamanos;
    // A size that is not a number becomes 0.
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLatin1(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {1000, 10000};
    // The machine is shared: each size runs a few rounds and the fastest of each step counts.
    constexpr int kRondas = 2;
    // The base is made sure to hold 10 000 generated members whatever sizes were asked for.
    Asegurar(10000);

    TPuestoBench puesto(kBase);
    QTemporaryDir &carpeta = puesto.carpeta;
    auto bd = puesto.bd;
    TMutualMySQL &m = puesto.m;

    QList<Medida> medidas;
    int ronda = 0;
    // Each call increments the shared counter, so every round writes into its own subfolder:
    // ronda1, ronda2 and so on.
    auto carpetaRonda = [&] {
        return QDir(carpeta.path()).filePath(QStringLiteral("ronda%1").arg(++ronda));
    };
    // The result of this 200-member round is thrown away.
    Ronda(m, *bd, 200, carpetaRonda()); // warms the server up
    for (int n : tamanos) {
        Medida mejor = Ronda(m, *bd, n, carpetaRonda());
        // k starts at 1 because the first round is already in mejor; with kRondas at 2, each size
        // runs twice.
        for (int k = 1; k < kRondas; ++k) {
            const Medida x = Ronda(m, *bd, n, carpetaRonda());
            mejor.generar = std::min(mejor.generar, x.generar);
            mejor.cargar = std::min(mejor.cargar, x.cargar);
            mejor.grabar = std::min(mejor.grabar, x.grabar);
        }
        medidas << mejor;
    }
    std::printf("%8s %9s | %10s %10s %10s | %10s %10s %10s\n", "socios", "registros", "generar s",
                "cargar s", "grabar s", "gen soc/s", "carg soc/s", "grab soc/s");
    for (const Medida &x : medidas)
        std::printf("%8d %9d | %10.3f %10.3f %10.3f | %10.0f %10.0f %10.0f\n", x.socios,
                    x.registros, x.generar, x.cargar, x.grabar, x.socios / x.generar,
                    x.socios / x.cargar, x.socios / x.grabar);
    // chica and grande are the first and last sizes in argument order, not the smallest and
    // largest.
    const Medida &chica = medidas.first();
    const Medida &grande = medidas.last();
    // With a single size the growth line is skipped.
    if (grande.socios != chica.socios) {
        // This is the ratio of cost per member. Generating in 1 s for 1000 members and 12 s for 10
        // 000 gives (12/10000)/(1/1000) = 1.2x.
        auto crece = [&](double a, double b) { return (b / grande.socios) / (a / chica.socios); };
        std::printf("costo por socio %d -> %d: generar %.2fx, cargar %.2fx, grabar %.2fx\n",
                    chica.socios, grande.socios, crece(chica.generar, grande.generar),
                    crece(chica.cargar, grande.cargar), crece(chica.grabar, grande.grabar));
    }
    return 0;
}
