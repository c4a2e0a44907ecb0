// The monthly collection order of one employer on generated members: generation (the debts of
// the employer's members and the collection rules run for each) and sending (the bank's order
// and the payroll's, each with its file), for 1 000 and 10 000 members; members per second of
// each step, statements per member, and how the cost per member grows from one size to the
// other.
// Run: build/dev/bench/bench_ordenes [socios...] (scripts/db start first). The base
// orbelia_bench_ordenes (10 000 generated members with loan debts) is made by bench/generar-datos
// the first time and kept; every round moves the members it uses to a new employer, so the
// program can run again on the same base.
#include "ComunBench.h"
#include "collections/UOrdenCobranza.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QString kBase = QStringLiteral("orbelia_bench_ordenes");
// The demo's rule set sends the authorised debits to its Galicia through this assignment.
const QString kAsignacionBanco = QStringLiteral("00100001");
const QString kAsignacionPlanilla = QStringLiteral("00100002");

// Nobody answers: boxes are printed, questions answered No, file choosers keep the proposal.
class DialogosMudos : public Dialogos::IDialogos
{
public:
    Dialogos::Respuesta Mensaje(const QString &texto, const QString &, Dialogos::Icono,
                                Dialogos::Botones) override
    {
        std::fprintf(stderr, "aviso: %s\n", qPrintable(texto.left(200)));
        return Dialogos::Respuesta::No;
    }
    QString AbrirArchivo(const QString &, const QString &propuesto, const QString &) override
    {
        return propuesto;
    }
    QString GuardarArchivo(const QString &, const QString &carpeta, const QString &,
                           const QString &nombre) override
    {
        return QDir(carpeta).filePath(nombre);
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

// Statements the connection has sent so far.
struct Medida
{
    int socios = 0;
    int lineas = 0, banco = 0, planilla = 0; // proposed lines; lines sent by each channel
    double generar = 0, enviar = 0;
    double sentGenerar = 0, sentEnviar = 0; // statements per member
    int fallas = 0;                         // steps that raised: their figures mean nothing
};

Medida Ronda(TMutualMySQL &m, CBDAccess &bd, int n, const QString &carpeta)
{
    Medida r;
    r.socios = n;
    QDir().mkpath(carpeta);
    const QDate hoy = QDate::currentDate();
    const TPeriodo periodo(hoy);
    for (const TPeriodo &p : {periodo, TPeriodo(hoy.addMonths(1))})
        bd.Ejecutar("insert ignore into periodos (periodo, estado) values ('" + p.Texto() +
                    "','A')");
    const int k =
        bd.ConsultarValor("select count(*) from dependen where id_analitica like '097%'").toInt() +
        1;
    const QString dep = QStringLiteral("097%1").arg(k, 5, 10, QLatin1Char('0'));
    const QString nro = QStringLiteral("9%1").arg(k, 3, 10, QLatin1Char('0'));
    bd.Ejecutar(QStringLiteral("insert into dependen (id_analitica, nro_dependencia, descripcion, "
                               "cobro_por_recibo, procesador_cobranza, codigo_prestaciones, "
                               "path_envio, nom_arch_envio, f_deposito_sueldo) values ('%1','%2',"
                               "'Dependencia de medición %1',1,"
                               "'PROCESADOR_COBRANZA_GOBIERNO_CIUDAD','604',%3,'PLANILLA.TXT',"
                               "'%4')")
                    .arg(dep, nro, ComillasSQL(carpeta), hoy.addDays(3).toString(Qt::ISODate)));
    // A bank of its own for each round: Galicia numbers a bank's orders of a period with one
    // letter each.
    const QString kBanco = QStringLiteral("096%1").arg(k, 5, 10, QLatin1Char('0'));
    bd.Ejecutar(QStringLiteral("insert into bancos (id_analitica, descripcion, gestiona_cobranza, "
                               "procesador_cobranza, path_envio, nom_arch_envio) values ('%1',"
                               "'Banco de medición %1',1,'PROCESADOR_COBRANZA_GALICIA',%2,"
                               "'GALICIA.TXT')")
                    .arg(kBanco, ComillasSQL(carpeta)));
    bd.Ejecutar(QStringLiteral("update resultados_cobranza set id_analitica='%1' where "
                               "id_resultado_cobranza='%2'")
                    .arg(kBanco, kAsignacionBanco));
    // The payroll asks a tenth of the debt: the city government's file has room for 99999.99
    // per member, less than the generated loans owe.
    bd.Ejecutar(QStringLiteral("update resultados_cobranza set asignacion='DEUDATOTAL / 10' "
                               "where id_resultado_cobranza='%1'")
                    .arg(kAsignacionPlanilla));
    // The send closing and the fixed-benefit month close of the period.
    bd.Ejecutar(QStringLiteral("insert into cortes_dependencias (id_dependen, periodo, "
                               "envio_info) values ('%1','%2','%3')")
                    .arg(dep, periodo.Texto(), hoy.toString(Qt::ISODate)));
    m.EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = m.Definicion("TCOM_CMENSUAL");
        c.letra = m.Definicion("LCOM_SINLETRA");
        c.sucursal = nro;
        c.fechaContable = c.fechaEmision = hoy;
        c.tipoAnalitica = m.Definicion("TANA_DEPENDENCIA");
        c.idAnalitica = dep;
        c.tipoAlta = m.Definicion("TALTA_ORIGEN");
        m.AltaComprobante(c);
    });
    // The generated members (after the demo's 200), the newest first.
    bd.Ejecutar(QStringLiteral("update socios set iddependencia='%1' where id_analitica > "
                               "'00100200' and char_length(cuil)=11 and "
                               "char_length(nro_documento)=8 order by id_analitica desc limit %2")
                    .arg(dep)
                    .arg(n));

    TOrdenCobranza o(m);
    o.Preparar(hoy);
    o.CambiarPeriodo(periodo.Texto());
    o.CambiarFecha(hoy);
    o.CargarDependencias();
    o.CargarMedios();
    o.CargarJuegosReglas();
    int d = -1, banco = -1, planilla = -1;
    for (int i = 0; i < o.Dependencias().size(); ++i)
        if (o.Dependencias()[i].id == dep)
            d = i;
    for (int i = 0; i < o.Medios().size(); ++i) {
        if (o.Medios()[i].idAnalitica == kBanco && o.Medios()[i].tipoAnalitica == "BCO")
            banco = i;
        if (o.Medios()[i].idAnalitica == dep)
            planilla = i;
    }
    if (d < 0 || banco < 0 || planilla < 0 || o.JuegoActivo() < 0) {
        std::fprintf(stderr, "la dependencia %s no se puede ordenar\n", qPrintable(dep));
        return r;
    }

    qint64 antes = Sentencias(bd);
    QElapsedTimer t;
    t.start();
    try {
        o.Generar(d, o.JuegosReglas()[o.JuegoActivo()].id, {});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "no se pudo generar: %s\n", e.what());
        ++r.fallas;
    }
    r.generar = Segundos(t);
    r.sentGenerar = double(Sentencias(bd) - antes) / n;
    r.lineas = int(o.Lineas().size());

    antes = Sentencias(bd);
    t.restart();
    for (int canal : {banco, planilla}) {
        o.Filtrar({d}, {canal});
        const int visibles = int(o.Visibles().size());
        try {
            if (visibles > 0)
                o.Enviar(canal, d, {});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "no se pudo enviar: %s\n", e.what());
            ++r.fallas;
        }
        (canal == banco ? r.banco : r.planilla) = visibles;
    }
    r.enviar = Segundos(t);
    r.sentEnviar = double(Sentencias(bd) - antes) / n;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DialogosMudos dialogos;
    Dialogos::Instalar(&dialogos);
    RegistrarProcesadoresCobranza();
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLatin1(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {1000, 10000};
    // The machine is shared: each size runs a few rounds and the fastest of each step counts.
    constexpr int kRondas = 2;
    Asegurar(10000);

    TPuestoBench puesto(kBase);
    QTemporaryDir &carpeta = puesto.carpeta;
    auto bd = puesto.bd;
    TMutualMySQL &m = puesto.m;

    QList<Medida> medidas;
    int ronda = 0;
    auto carpetaRonda = [&] {
        return QDir(carpeta.path()).filePath(QStringLiteral("ronda%1").arg(++ronda));
    };
    Ronda(m, *bd, 200, carpetaRonda()); // warms the server up
    for (int n : tamanos) {
        Medida mejor = Ronda(m, *bd, n, carpetaRonda());
        for (int k = 1; k < kRondas; ++k) {
            const Medida x = Ronda(m, *bd, n, carpetaRonda());
            mejor.generar = std::min(mejor.generar, x.generar);
            mejor.enviar = std::min(mejor.enviar, x.enviar);
            mejor.fallas += x.fallas;
        }
        medidas << mejor;
    }
    std::printf("%8s %7s %7s %7s | %10s %10s | %10s %10s | %9s %9s\n", "socios", "lineas", "banco",
                "planilla", "generar s", "enviar s", "gen soc/s", "env soc/s", "sent/soc g",
                "sent/soc e");
    for (const Medida &x : medidas)
        std::printf("%8d %7d %7d %7d | %10.3f %10.3f | %10.0f %10.0f | %9.1f %9.1f\n", x.socios,
                    x.lineas, x.banco, x.planilla, x.generar, x.enviar, x.socios / x.generar,
                    x.socios / x.enviar, x.sentGenerar, x.sentEnviar);
    for (const Medida &x : medidas)
        if (x.fallas > 0)
            std::printf("¡%d socios: %d pasos fallaron, las cifras no valen!\n", x.socios,
                        x.fallas);
    const Medida &chica = medidas.first();
    const Medida &grande = medidas.last();
    if (grande.socios != chica.socios) {
        auto crece = [&](double a, double b) { return (b / grande.socios) / (a / chica.socios); };
        std::printf("costo por socio %d -> %d: generar %.2fx, enviar %.2fx\n", chica.socios,
                    grande.socios, crece(chica.generar, grande.generar),
                    crece(chica.enviar, grande.enviar));
    }
    return 0;
}
