// The collection rule interpreter over 10 000 synthetic members with a realistic rule set (5
// rules of 3 conditions each, one assignment formula per rule, the installation's criteria).
// Run: build/dev/bench/bench_reglas (the private server must be running: scripts/db start).
//
// BM_SociosConConsultas is what a collection order does per member: the criteria the set names
// read with their statements, then the rules and the amounts. The counters give the statements
// the connection ran per member (the server's own count) against the installation's criteria
// read with SQL. BM_SociosConValoresCacheados evaluates the same members with each member's
// criterion values read once beforehand: the interpreter's own cost.
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "rules/UInterpreteCobranza.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Must equal the rows `Preparar` inserts from `seq_1_to_10000` and the codes it pushes into
// `g_socios`, since the per-member counters divide by it.
constexpr int kSocios = 10000;

// Built once by `Preparar` and deleted at the end of `main`, after every benchmark has run.
BaseDePrueba *g_base = nullptr;
QString g_juego;     // 5 rules x 3 conditions naming every criterion read with SQL
QString g_juegoDemo; // the demo's "Criterio general": bank or payroll, two such criteria

// One member's figures as the interpreter receives them: `codigo` matches the `id_analitica`
// `Preparar` inserts, while the two debts are given here rather than read from the base.
struct Socio
{
    QString codigo;
    Currency morosa;
    Currency total;
};
std::vector<Socio> g_socios;

// Writes the rule sets through `TServicioReglas`: operands, rules, conditions and one result per
// rule.
void CrearJuego(TMutualMySQL &m)
{
    TServicioReglas s(m);
    g_juego =
        s.AltaJuegoReglas({QString(), kInterpreteCobranza, QStringLiteral("Benchmark"), true});
    QHash<QString, int> operandos;
    // Each distinct type|text pair becomes one operand, and its id is `MayorIdOperando() + 1`, so
    // every insert must be visible before the next call.
    const auto operando = [&](const QString &texto, const QString &tipoValor) {
        // The type is part of the key, so "0" gets two operands: one BOOLEAN (`TIENECBU = 0`) and
        // one NUMERICO (`RECHAZOSANT = 0`, `DEUDAMOROSA > 0`).
        const QString clave = tipoValor + QLatin1Char('|') + texto;
        if (!operandos.contains(clave)) {
            const int id = s.MayorIdOperando() + 1;
            // Four uppercase letters in a row mark a CALC operand ("SUELDO*0.2", "NIVEL");
            // anything else is a CONS constant ("1", "X", and "ZZ", which has only two).
            const bool calc = texto.contains(QRegularExpression(QStringLiteral("[A-Z]{4}")));
            s.AltaOperando({id, kInterpreteCobranza,
                            calc ? QStringLiteral("CALC") : QStringLiteral("CONS"), texto,
                            tipoValor, 1});
            operandos.insert(clave, id);
        }
        return operandos.value(clave);
    };
    struct Cond
    {
        const char *izq, *op, *der, *tipo;
    };
    struct Regla
    {
        Cond c[3];
        const char *formula, *tipo, *tipoAnalitica, *analitica;
    };
    // Three conditions per rule, joined by AND. The first rule sends DEUDATOTAL to the bank
    // account "00100001"; the other four send their formula to DEP.
    const Regla reglas[] = {
        {{{"DEBITOAUTORIZADO", "=", "1", "BOOLEAN"},
          {"TIENECBU", "=", "1", "BOOLEAN"},
          {"RECHAZOSANT", "=", "0", "NUMERICO"}},
         "DEUDATOTAL",
         "BANCO",
         "BCO",
         "00100001"},
        {{{"NIVEL", ">=", "3", "NUMERICO"},
          {"DEUDAMOROSA", ">", "SUELDO*0.2", "NUMERICO"},
          {"CODIGOCOBRANZA", "<>", "X", "CADENA"}},
         "ROUND(SUELDO*0.2)",
         "SUELD",
         "DEP",
         ""},
        {{{"DEUDAMOROSA", ">", "0", "NUMERICO"},
          {"APROBADO", ">", "0", "NUMERICO"},
          {"NIVEL", "<", "3", "NUMERICO"}},
         "(DEUDAMOROSA + DEUDATOTAL) / 2",
         "SUELD",
         "DEP",
         ""},
        {{{"DEUDATOTAL", ">", "1000", "NUMERICO"},
          {"SUELDO", ">", "0", "NUMERICO"},
          {"TIENECBU", "=", "0", "BOOLEAN"}},
         "DEUDATOTAL*0.5",
         "SUELD",
         "DEP",
         ""},
        {{{"DEUDATOTAL", ">", "0", "NUMERICO"},
          {"NIVEL", ">=", "0", "NUMERICO"},
          {"CODIGOCOBRANZA", "<>", "ZZ", "CADENA"}},
         "DEUDATOTAL",
         "SUELD",
         "DEP",
         ""},
    };
    // Pre-incremented, so rule orders run 1 to 5.
    int orden = 0;
    for (const Regla &r : reglas) {
        const QString id = s.AltaRegla({QString(), g_juego, kInterpreteCobranza, ++orden});
        // The demo copy keeps only the first two conditions. For rule 1 that drops `RECHAZOSANT`,
        // for rule 5 `CODIGOCOBRANZA`. Its result is always DEUDATOTAL, whatever the rule's
        // formula.
        if (orden == 1 || orden == 5) {
            // The demo set: the first rule (without the rejections) and the last.
            const QString demo = s.AltaRegla({QString(), g_juegoDemo, kInterpreteCobranza, orden});
            // The condition number doubles as its order, as in the full set.
            for (int nro = 1; nro <= 2; ++nro)
                s.AltaCondicion({demo, nro, nro, QStringLiteral("AND"),
                                 operando(QString::fromLatin1(r.c[nro - 1].izq),
                                          QString::fromLatin1(r.c[nro - 1].tipo)),
                                 QString::fromLatin1(r.c[nro - 1].op),
                                 operando(QString::fromLatin1(r.c[nro - 1].der),
                                          QString::fromLatin1(r.c[nro - 1].tipo))});
            // The result is created first, then linked to the rule by the id `AltaResultado`
            // returns.
            s.VincularResultado(demo, s.AltaResultado({QString(), QString::fromLatin1(r.tipo),
                                                       QStringLiteral("DEUDATOTAL"),
                                                       QString::fromLatin1(r.tipoAnalitica),
                                                       QString::fromLatin1(r.analitica), 0}));
        }
        // Conditions are numbered 1 to 3 in the order the table lists them.
        int nro = 0;
        for (const Cond &c : r.c) {
            ++nro;
            s.AltaCondicion({id, nro, nro, QStringLiteral("AND"),
                             operando(QString::fromLatin1(c.izq), QString::fromLatin1(c.tipo)),
                             QString::fromLatin1(c.op),
                             operando(QString::fromLatin1(c.der), QString::fromLatin1(c.tipo))});
        }
        s.VincularResultado(id, s.AltaResultado({QString(), QString::fromLatin1(r.tipo),
                                                 QString::fromLatin1(r.formula),
                                                 QString::fromLatin1(r.tipoAnalitica),
                                                 QString::fromLatin1(r.analitica), 0}));
    }
}

// Called by every `Servicio`, so the base and rules are built only on the first call.
void Preparar()
{
    if (g_base)
        return;
    g_base = new BaseDePrueba();
    // Member values derive from `seq`. For seq 6: `sueldobruto` 806, `aprobado` 600, `nivel` 1,
    // `debito_autorizado` true, both CBU parts set (even), `codigo_cobranza` 'A'. `ANALYZE`
    // refreshes statistics after the bulk insert.
    g_base->EjecutarScript(QStringLiteral(R"sql(
INSERT INTO socios (id_analitica, apellido, nombre, sueldobruto, aprobado, nivel,
                    debito_autorizado, cbu1, cbu2, codigo_cobranza)
SELECT CONCAT('001', LPAD(seq, 5, '0')), 'SOCIO', 'DE PRUEBA', 800 + seq % 4000, seq % 7 * 100,
       seq % 5, seq % 3 = 0, IF(seq % 2 = 0, '28505909', NULL),
       IF(seq % 2 = 0, '40090418135201', NULL), ELT(1 + seq % 3, 'A', 'B', 'X')
FROM seq_1_to_10000;
ANALYZE TABLE socios;
)sql"));
    // A setup-only connection, dropped when `Preparar` returns; each benchmark opens its own.
    auto bd = std::make_shared<CBDAccess>();
    bd->Conectar(g_base->CadenaConexion());
    TMutualMySQL m;
    m.AsignarBD(bd);
    CrearJuego(m);
    // Debts in cents. `morosa` stays within 0 to 2999.99 and `total` within 3000.00 to 7999.99, so
    // total always exceeds the overdue part. For n=1: 79.19 and 4047.29. `n*104729` peaks near
    // 1.05e9, within int.
    for (int n = 1; n <= kSocios; ++n)
        g_socios.push_back({QStringLiteral("001%1").arg(n, 5, 10, QLatin1Char('0')),
                            Currency::DesdeCentavos((n * 7919) % 300000),
                            Currency::DesdeCentavos(300000 + (n * 104729) % 500000)});
}

// A connection per benchmark, so the session's Questions count holds only that benchmark's
// statements.
struct Servicio
{
    Servicio()
    {
        Preparar();
        bd = std::make_shared<CBDAccess>();
        bd->Conectar(g_base->CadenaConexion());
        mutual.AsignarBD(bd);
    }
    // The server's per-session statement count. It reads 0 when the status query returns nothing.
    qint64 Sentencias()
    {
        auto r = bd->Consultar(QStringLiteral("show session status like 'Questions'"));
        return r ? r->Valor(QStringLiteral("Value")).toLongLong() : 0;
    }
    std::shared_ptr<CBDAccess> bd;
    TMutualMySQL mutual;
};

// One member: his figures, the rules, the amounts of the rule that applies.
double Evaluar(TInterpreteCobranza &i, const Socio &s, bool cargar)
{
    i.IdSocio = s.codigo;
    i.PeriodoAnterior = QStringLiteral("202405");
    i.DeudaMorosa = s.morosa;
    i.DeudaTotal = s.total;
    // With `cargar` false the caller has already put the member's criterion values into
    // `i.Valores()`.
    if (cargar)
        i.CargarValores();
    double suma = 0;
    // Amounts are summed only when a rule applies. Each result computes its own formula.
    if (i.Evaluar())
        for (const auto &a : i.Resultados())
            suma += a->Calcular();
    return suma;
}

void BM_SociosConConsultas(benchmark::State &estado)
{
    Servicio s;
    // Argument 0 evaluates the five-rule set, 1 the demo set.
    TInterpreteCobranza i(s.mutual, estado.range(0) == 0 ? g_juego : g_juegoDemo);
    int leidosConSQL = 0;
    // Every criterion whose type is not PRECALC is read with SQL.
    for (const TFilaValorCriterio &c : i.Criterios())
        leidosConSQL += c.tipo != QLatin1String("PRECALC");
    qint64 sentencias = 0;
    for (auto _ : estado) {
        const qint64 antes = s.Sentencias();
        double total = 0;
        for (const Socio &socio : g_socios)
            total += Evaluar(i, socio, true);
        // The status query itself counts once.
        sentencias += s.Sentencias() - antes - 1;
        benchmark::DoNotOptimize(total);
    }
    estado.SetItemsProcessed(estado.iterations() * kSocios);
    // Statements over members evaluated. For example, 2 iterations with 40 000 statements give
    // 40000 / (2 × 10000) = 2.0.
    estado.counters["sentencias_por_socio"] =
        double(sentencias) / double(estado.iterations() * kSocios);
    estado.counters["criterios_nombrados_con_sql"] = i.SentenciasPorSocio();
    estado.counters["criterios_con_sql_instalados"] = leidosConSQL;
}
// 0: the set of 5 rules; 1: the demo's set.
BENCHMARK(BM_SociosConConsultas)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_SociosConValoresCacheados(benchmark::State &estado)
{
    Servicio s;
    TInterpreteCobranza i(s.mutual, g_juego);
    // Each member's values, read once.
    std::vector<std::vector<std::pair<QString, QString>>> cache;
    // Filled before the timed loop: a loading `Evaluar` per member, then each criterion value
    // found is copied.
    for (const Socio &socio : g_socios) {
        Evaluar(i, socio, true);
        std::vector<std::pair<QString, QString>> valores;
        for (const TFilaValorCriterio &c : i.Criterios())
            if (const QString *v = i.Valores().Buscar(c.nombre))
                valores.emplace_back(c.nombre, *v);
        cache.push_back(std::move(valores));
    }
    for (auto _ : estado) {
        double total = 0;
        for (size_t n = 0; n < g_socios.size(); ++n) {
            // Restores this member's values, since `Valores()` still holds the previous member's.
            for (const auto &[nombre, valor] : cache[n])
                i.Valores().Asignar(nombre, valor);
            total += Evaluar(i, g_socios[n], false);
        }
        benchmark::DoNotOptimize(total);
    }
    estado.SetItemsProcessed(estado.iterations() * kSocios);
}
// No fixed iteration count here, unlike the SQL benchmark, so the library picks it.
BENCHMARK(BM_SociosConValoresCacheados)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // `benchmark::Initialize` takes its own flags out of `argc`/`argv`; the Qt application is
    // created first.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete g_base;
    return 0;
}
