// The collection rule interpreter over rule sets stored in the installation database: the order
// of rules, the comparisons, the assignments' amounts, the criteria read per member and what a
// set stored wrongly or a member's data do to it.
#include "FixtureReglas.h"
#include "rules/UInterpreteCobranza.h"

namespace {

class Interprete : public ReglasTest
{
protected:
    // Emptying socios after the base setup leaves each test with only the members it creates.
    void SetUp() override
    {
        ReglasTest::SetUp();
        Ejecutar("delete from socios");
    }
    // Construction loads the stored set; a set stored wrongly throws EInterpreteRegla here, not
    // later.
    std::unique_ptr<TInterpreteCobranza> Cargar(const QString &juego)
    {
        return std::make_unique<TInterpreteCobranza>(*mutual, juego);
    }
    // Member figures, then CargarValores and Evaluar.
    bool Evaluar(TInterpreteCobranza &i, const QString &socio, Currency morosa,
                 Currency total = Currency())
    {
        i.IdSocio = socio;
        i.PeriodoAnterior = QStringLiteral("202405");
        i.DeudaMorosa = morosa;
        i.DeudaTotal = total;
        i.CargarValores();
        return i.Evaluar();
    }
    // A set with one rule whose only condition compares two constants of one value type.
    QString JuegoConUnaCondicion(const QString &izq, const QString &operador, const QString &der,
                                 const QString &tipoValor, const QString &tipoDer = QString())
    {
        // When tipoDer is empty, both operands take tipoValor. The DEUDATOTAL assignment gives any
        // rule that holds exactly one result.
        const QString j = Juego();
        const QString r = Regla(j, 1);
        Condicion(r, 1, Operando(izq, tipoValor, "CONS"), operador,
                  Operando(der, tipoDer.isEmpty() ? tipoValor : tipoDer, "CONS"));
        Asignacion(r, "DEUDATOTAL");
        return j;
    }
};

} // namespace

TEST_F(Interprete, LaReglaDeOrdenUnoSePruebaAntesQueLaDeOrdenDos)
{
    const QString j = Juego();
    // Created first, evaluated second.
    const QString segunda = Regla(j, 2);
    // Rules are evaluated in their stored order, not in creation order.
    const QString primera = Regla(j, 1);
    // Both rules share these two operand ids.
    const int total = Operando("DEUDATOTAL", "NUMERICO", "CALC", 2);
    const int cero = Operando("0", "NUMERICO", "CONS", 2);
    Condicion(segunda, 1, total, ">", cero);
    Condicion(primera, 1, total, ">", cero);
    Asignacion(segunda, "DEUDATOTAL", "BANCO", "BCO", "00100001", 5);
    Asignacion(primera, "DEUDATOTAL*2");

    auto i = Cargar(j);
    // With DEUDATOTAL 10, 10 > 0 holds for both rules, but only the first applies, and only its
    // assignment gives a result: 10*2 = 20.
    ASSERT_TRUE(Evaluar(*i, "00100001", Currency(), Currency::DesdeEntero(10)));
    ASSERT_NE(i->ReglaAplicada(), nullptr);
    EXPECT_EQ(i->ReglaAplicada()->Id(), primera);
    ASSERT_EQ(i->Resultados().size(), 1u);
    EXPECT_DOUBLE_EQ(i->Resultados()[0]->Calcular(), 20);

    // No rule holds: none applied, no results.
    EXPECT_FALSE(Evaluar(*i, "00100001", Currency(), Currency()));
    EXPECT_EQ(i->ReglaAplicada(), nullptr);
    EXPECT_TRUE(i->Resultados().empty());
}

TEST_F(Interprete, CondicionesNoAndNoSeEvaluanYLaReglaValeParaTodos)
{
    const QString j = Juego();
    const QString r = Regla(j, 1);
    // Compared, they would raise (number against text) and fail (1 > 2).
    Condicion(r, 1, Operando("1", "NUMERICO", "CONS"), ">", Operando("X", "CADENA", "CONS"), "OR");
    Condicion(r, 2, Operando("1", "NUMERICO", "CONS"), ">", Operando("2", "NUMERICO", "CONS"), "");
    // An operand that does not exist is not even read.
    Condicion(r, 3, 9999, "=", 9998, "O");
    Asignacion(r, "DEUDAMOROSA");
    auto i = Cargar(j);
    EXPECT_TRUE(Evaluar(*i, "00100001", Currency::DesdeEntero(7)));
    EXPECT_EQ(i->ReglaAplicada()->Id(), r);
    // No condition is evaluated, so no criterion statement is run per member.
    EXPECT_EQ(i->SentenciasPorSocio(), 0);
}

TEST_F(Interprete, ComparacionesDeCadenaNumeroYBooleano)
{
    struct Caso
    {
        const char *izq, *op, *der, *tipo;
        bool cumple;
    };
    // Text compares by character code and is case-sensitive ("a" > "A", "Ñ" > "Z"), and a prefix
    // sorts first. Numbers compare by value (9.5 = 9.50, 1E1 = 10). A boolean is true only for
    // "1", so "SI" = "0" holds.
    const Caso casos[] = {
        {"B", ">", "A", "CADENA", true},      {"A", "<", "Z", "CADENA", true},
        {"AB", "<", "ABC", "CADENA", true},   {"ABC", ">", "AB", "CADENA", true},
        {"AB", ">=", "ABC", "CADENA", false}, {"a", "=", "A", "CADENA", false},
        {"a", ">", "A", "CADENA", true},      {"a", "<>", "A", "CADENA", true},
        {"ABC", "=", "ABC", "CADENA", true},  {"ABC", "<=", "ABC", "CADENA", true},
        {"Ñ", ">", "Z", "CADENA", true},      {"10", ">", "9", "NUMERICO", true},
        {"10", "<", "9", "NUMERICO", false},  {"9.5", "<=", "9.50", "NUMERICO", true},
        {"1E1", "=", "10", "NUMERICO", true}, {"-1", ">=", "0", "NUMERICO", false},
        {"3", "<>", "3", "NUMERICO", false},  {"1", "=", "1", "BOOLEAN", true},
        {"1", "=", "0", "BOOLEAN", false},    {"0", "<>", "1", "BOOLEAN", true},
        {"SI", "=", "0", "BOOLEAN", true}, // anything but "1" is no
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.izq) + " " + c.op + " " + c.der);
        // Each case gets its own set and interpreter.
        auto i = Cargar(
            JuegoConUnaCondicion(QString::fromUtf8(c.izq), c.op, QString::fromUtf8(c.der), c.tipo));
        EXPECT_EQ(Evaluar(*i, "00100001", Currency()), c.cumple);
    }
}

TEST_F(Interprete, OperandosDeDistintoTipoNoSeComparan)
{
    struct Caso
    {
        const char *tipoIzq, *tipoDer, *mensaje;
    };
    // The error comes at evaluation time, and its message names the left operand's type.
    const Caso casos[] = {
        {"NUMERICO", "CADENA", "Se esperaba un operando numérico"},
        {"NUMERICO", "BOOLEAN", "Se esperaba un operando numérico"},
        {"BOOLEAN", "NUMERICO", "Se esperaba un operando booleano"},
        {"CADENA", "NUMERICO", "Se esperaba un operando de cadena"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje);
        auto i = Cargar(JuegoConUnaCondicion("1", "=", "1", c.tipoIzq, c.tipoDer));
        try {
            Evaluar(*i, "00100001", Currency());
            ADD_FAILURE() << "no error";
        } catch (const EOperandoIncompatible &e) {
            EXPECT_EQ(e.Mensaje(), QString::fromUtf8(c.mensaje));
        }
    }
}

TEST_F(Interprete, AsignacionesCalculanConLosValoresDelSocio)
{
    // The salary 1500.50 and the code A1 are what SUELDO and CODIGOCOBRANZA read below.
    Socio("00100001", "A1", "1500.50");
    const QString j = Juego();
    const QString r = Regla(j, 1);
    Condicion(r, 1, Operando("DEUDAMOROSA", "NUMERICO", "CALC"),
              ">=", Operando("0", "NUMERICO", "CONS"));
    Asignacion(r, "DEUDAMOROSA*0.5", "SUELD", "DEP", QString(), 0);
    Asignacion(r, "SUELDO - DEUDATOTAL", "BANCO", "BCO", "00100002", 3);
    Asignacion(r, "NOEXISTE * 2");
    Asignacion(r, "CODIGOCOBRANZA + 1");
    Asignacion(r, "DEUDAMOROSA / (DEUDATOTAL - 300)");

    auto i = Cargar(j);
    // All five assignments give a result, even the three that cannot be calculated; they fail only
    // when Calcular is called.
    ASSERT_TRUE(Evaluar(*i, "00100001", Currency::DesdeEntero(300), Currency::DesdeEntero(300)));
    const auto &res = i->Resultados();
    ASSERT_EQ(res.size(), 5u);
    EXPECT_DOUBLE_EQ(res[0]->Calcular(), 150);
    EXPECT_EQ(res[0]->CalcularImporte(), Currency::DesdeEntero(150));
    EXPECT_EQ(res[0]->Tipo(), "SUELD");
    EXPECT_EQ(res[0]->TipoAnalitica(), "DEP");
    EXPECT_TRUE(res[0]->Analitica().isEmpty());
    // SUELDO - DEUDATOTAL = 1500.50 - 300 = 1200.50, that is 120050 cents.
    EXPECT_EQ(res[1]->CalcularImporte(), Currency::DesdeCentavos(120050));
    EXPECT_EQ(res[1]->Tipo(), "BANCO");
    EXPECT_EQ(res[1]->Analitica(), "00100002");
    EXPECT_EQ(res[1]->DeltaFecha(), 3);
    const std::pair<int, const char *> fallas[] = {
        {2, "Error al calcular la asignación"},
        {3, "Error de conversión"},
        {4, "Error al calcular la asignación"}, // division by zero
    };
    // The first failure comes from an unknown name, the second from CODIGOCOBRANZA "A1" not being
    // a number, and the third from 300/(300-300).
    for (const auto &[n, mensaje] : fallas) {
        try {
            res[size_t(n)]->Calcular();
            ADD_FAILURE() << n;
        } catch (const EAsignacion &e) {
            EXPECT_EQ(e.Mensaje(), QString::fromUtf8(mensaje)) << n;
        }
    }
    // The next member's figures replace the previous ones.
    ASSERT_TRUE(Evaluar(*i, "00100001", Currency::DesdeCentavos(1001), Currency::DesdeEntero(1)));
    EXPECT_EQ(res[0]->CalcularImporte(), Currency::DesdeDiezmilesimos(50050));
}

TEST_F(Interprete, OperandosCalculados)
{
    Socio("00100001", "A1", "1000", true);
    Socio("00100002", "B2", "200", false);
    const QString j = Juego();
    const QString r = Regla(j, 1);
    const int uno = Operando("1", "BOOLEAN", "CONS");
    // Overdue debt above a tenth of the salary, debit authorised and collection code A1.
    Condicion(r, 1, Operando("DEUDAMOROSA", "NUMERICO", "CALC"), ">",
              Operando("SUELDO / 10", "NUMERICO", "CALC"));
    Condicion(r, 2, Operando("DEBITOAUTORIZADO", "BOOLEAN", "CALC"), "=", uno);
    Condicion(r, 3, Operando("CODIGOCOBRANZA", "CADENA", "CALC"), "=",
              Operando("A1", "CADENA", "CONS"));
    Asignacion(r, "DEUDAMOROSA");

    auto i = Cargar(j);
    // One statement is run for each distinct criterion named. DEUDAMOROSA is supplied by the
    // caller, so it needs no statement.
    EXPECT_EQ(i->SentenciasPorSocio(), 3); // DEBITOAUTORIZADO, CODIGOCOBRANZA and SUELDO
    // 101 > 1000/10 holds, and 100 > 100 does not.
    EXPECT_TRUE(Evaluar(*i, "00100001", Currency::DesdeEntero(101)));
    EXPECT_FALSE(Evaluar(*i, "00100001", Currency::DesdeEntero(100)));
    // 101 > 200/10 holds, but debit is not authorised for this member.
    EXPECT_FALSE(Evaluar(*i, "00100002", Currency::DesdeEntero(101)));
    // Values are loaded by CargarValores for every named criterion, so CODIGOCOBRANZA is read even
    // though the rule failed on an earlier condition.
    EXPECT_EQ(i->Valores().Valor("CODIGOCOBRANZA"), "B2");
    Ejecutar("update socios set debito_autorizado=1 where id_analitica='00100002'");
    EXPECT_FALSE(Evaluar(*i, "00100002", Currency::DesdeEntero(101))); // B2 is not A1
    // DEUDAMOROSA is held as text with two decimals.
    EXPECT_EQ(i->Valores().Valor("DEUDAMOROSA"), "101.00");
    // A member who does not exist: his criteria read nothing, which is no number.
    try {
        Evaluar(*i, "00199999", Currency::DesdeEntero(101));
        ADD_FAILURE();
    } catch (const EOperandoNumericoCalculadoCalculo &e) {
        EXPECT_EQ(e.Mensaje(), "Error al calcular la fórmula");
    }
}

TEST_F(Interprete, UnNombreSinValorEnUnOperandoDeCadenaOBooleano)
{
    const QString j = Juego();
    const QString r = Regla(j, 1);
    Condicion(r, 1, Operando("NOEXISTE", "CADENA", "CALC"), "=", Operando("A", "CADENA", "CONS"));
    auto i = Cargar(j);
    try {
        Evaluar(*i, "00100001", Currency());
        ADD_FAILURE();
    } catch (const EValoresCriterioNoEncontrado &e) {
        // The message names the missing name.
        EXPECT_EQ(e.Mensaje(), "No se encontro el valor de NOEXISTE");
    }
}

TEST_F(Interprete, MarcadoresReemplazadosPorLosValoresEscapados)
{
    // The stored statements carry the quotes; the member code carries an apostrophe.
    Ejecutar("insert into valores_criterios values (101, 'INTERPRETE_CRITERIOCOBRANZA', "
             "'CUENTASOCIO', 'Socios con el código', 'TABLA', 'select count(*) from socios where "
             "id_analitica=''%idSocio%'' and ''%PERIODOANT%''=''202405'' and "
             "''%IDSOCIO%''<>''''', 'NUMERICO')");
    Socio("00'1");
    Socio("00100005");
    const QString j = Juego();
    const QString r = Regla(j, 1);
    Condicion(r, 1, Operando("CUENTASOCIO", "NUMERICO", "CALC"), "=",
              Operando("1", "NUMERICO", "CONS"));
    Asignacion(r, "CUENTASOCIO");
    auto i = Cargar(j);
    // Escaped, the apostrophe in "00'1" matches the stored code, so the count is 1 = 1.
    EXPECT_TRUE(Evaluar(*i, "00'1", Currency()));
    // A code that would close the quote only ever compares as a code.
    EXPECT_FALSE(Evaluar(*i, "x' or '1'='1", Currency()));
    EXPECT_EQ(i->Valores().Valor("CUENTASOCIO"), "0");
    EXPECT_FALSE(Evaluar(*i, "x\\' or 1=1 or '", Currency()));
    // A figure that looks like a placeholder is not replaced again.
    EXPECT_FALSE(Evaluar(*i, "%PERIODOANT%", Currency()));
}

TEST_F(Interprete, SoloSeLeenLosCriteriosQueElJuegoNombra)
{
    // A criterion whose statement would fail, which no rule names.
    Ejecutar("insert into valores_criterios values (102, 'INTERPRETE_CRITERIOCOBRANZA', "
             "'ROTO', 'Roto', 'TABLA', 'select x from tabla_que_no_existe', 'NUMERICO')");
    const QString j = Juego();
    const QString r = Regla(j, 1);
    Condicion(r, 1, Operando("NIVEL", "NUMERICO", "CALC"), ">=", Operando("0", "NUMERICO", "CONS"));
    Asignacion(r, "APROBADO + DEUDATOTAL");
    Socio("00100001");
    auto i = Cargar(j);
    // Names in assignment formulas are counted along with those in conditions; ROTO is never run.
    EXPECT_EQ(i->SentenciasPorSocio(), 2); // NIVEL and APROBADO
    EXPECT_TRUE(Evaluar(*i, "00100001", Currency()));

    // Named, its failure is the service's error.
    const QString j2 = Juego();
    const QString r2 = Regla(j2, 1);
    Condicion(r2, 1, Operando("ROTO", "NUMERICO", "CALC"), ">", Operando("0", "NUMERICO", "CONS"));
    auto i2 = Cargar(j2);
    // The failing SQL surfaces from CargarValores inside the helper as the service's error type.
    EXPECT_THROW(Evaluar(*i2, "00100001", Currency()), EMutualError);
}

TEST_F(Interprete, JuegosGuardadosDeFormaQueNoSePuedenEvaluar)
{
    {
        const QString j = Juego();
        // A missing operand id on an ordinary condition fails at load.
        Condicion(Regla(j, 1), 1, 9999, "=", Operando("1", "NUMERICO", "CONS"));
        EXPECT_THROW(Cargar(j), EInterpreteRegla);
    }
    {
        const QString j = Juego();
        // A NUMERICO constant must already be a number when loaded.
        Condicion(Regla(j, 1), 1, Operando("uno", "NUMERICO", "CONS"), "=",
                  Operando("1", "NUMERICO", "CONS"));
        EXPECT_THROW(Cargar(j), EInterpreteRegla);
    }
    {
        const QString j = Juego();
        // Only the origins CONS and CALC load.
        Condicion(Regla(j, 1), 1, Operando("1", "NUMERICO", "OTRO"), "=",
                  Operando("1", "NUMERICO", "CONS"));
        EXPECT_THROW(Cargar(j), EInterpreteRegla);
    }
    // A formula that is no formula fails when evaluated, never as a wrong amount.
    const QString j = Juego();
    const QString r = Regla(j, 1);
    Condicion(r, 1, Operando("DEUDAMOROSA * ", "NUMERICO", "CALC"), "=",
              Operando("1", "NUMERICO", "CONS"));
    auto i = Cargar(j);
    // A CALC formula is not parsed at load; "DEUDAMOROSA * " fails only when evaluated.
    EXPECT_THROW(Evaluar(*i, "00100001", Currency()), EOperandoNumericoCalculadoCalculo);
}

TEST_F(Interprete, ElJuegoDeDemostracion)
{
    // The installation's criteria with the demo's set "Criterio general": bank when the debit is
    // authorised and the bank key complete, otherwise payroll.
    Socio("00100001", QString(), "0", true);
    // These lengths, 8 and 14, are what the suite below uses for a complete bank key, so TIENECBU
    // holds for this member. The second member has debit authorised but no key.
    Ejecutar("update socios set cbu1='28505909', cbu2='40090418135201' where "
             "id_analitica='00100001'");
    Socio("00100002", QString(), "0", true);
    const QString j = Juego("Criterio general");
    const QString banco = Regla(j, 1);
    const QString sueldo = Regla(j, 2);
    const int uno = Operando("1", "BOOLEAN", "CONS", 2);
    const int total = Operando("DEUDATOTAL", "NUMERICO", "CALC");
    Condicion(banco, 1, Operando("DEBITOAUTORIZADO", "BOOLEAN", "CALC"), "=", uno);
    Condicion(banco, 2, Operando("TIENECBU", "BOOLEAN", "CALC"), "=", uno);
    Condicion(sueldo, 1, total, ">", Operando("0", "NUMERICO", "CONS"));
    Asignacion(banco, "DEUDATOTAL", "BANCO", "BCO", "00100001", 5);
    Asignacion(sueldo, "DEUDATOTAL", "SUELD", "DEP");

    auto i = Cargar(j);
    ASSERT_TRUE(Evaluar(*i, "00100001", Currency(), Currency::DesdeCentavos(12345)));
    EXPECT_EQ(i->ReglaAplicada()->Id(), banco);
    // The amount is the DEUDATOTAL passed in, 123.45.
    EXPECT_EQ(i->Resultados()[0]->CalcularImporte(), Currency::DesdeCentavos(12345));
    ASSERT_TRUE(Evaluar(*i, "00100002", Currency(), Currency::DesdeCentavos(12345)));
    EXPECT_EQ(i->ReglaAplicada()->Id(), sueldo);
    EXPECT_EQ(i->Resultados()[0]->Tipo(), "SUELD");
}

namespace {

// The demo association: its rule sets as the data scripts store them.
class ReglasDemo : public ServicioTest
{
protected:
    // The demo database is built once for the whole suite, not for each test.
    static void SetUpTestSuite()
    {
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
    }
};

} // namespace

TEST_F(ReglasDemo, CriterioGeneralBancoConDebitoYCbuSinoPlanilla)
{
    // The set loaded is the stored demo set with id "00100001"; the rules it holds have ids
    // "00100001" and "00100002".
    TInterpreteCobranza i(*mutual, "00100001");
    EXPECT_EQ(i.SentenciasPorSocio(), 2); // DEBITOAUTORIZADO and TIENECBU
    // The query works out, in SQL and apart from the interpreter, whether each member should go to
    // the bank.
    auto socios = bd->Consultar("select id_analitica, debito_autorizado, length(ifnull(cbu1,'')) "
                                "= 8 and length(ifnull(cbu2,'')) = 14 as cbu from socios");
    ASSERT_TRUE(socios);
    int bancos = 0, planilla = 0;
    // The record set is a chain walked through Siguiente until it gives null.
    for (const cRecSet *s = socios.get(); s; s = s->Siguiente()) {
        i.IdSocio = s->Valor("id_analitica");
        i.PeriodoAnterior = "202405";
        i.DeudaTotal = Currency::DesdeEntero(10);
        i.CargarValores();
        ASSERT_TRUE(i.Evaluar()) << i.IdSocio.toStdString();
        const bool banco = s->Valor("debito_autorizado") == "1" && s->Valor("cbu") == "1";
        EXPECT_EQ(i.ReglaAplicada()->Id(), banco ? "00100001" : "00100002")
            << i.IdSocio.toStdString();
        EXPECT_EQ(i.Resultados()[0]->Tipo(), banco ? "BANCO" : "SUELD");
        EXPECT_EQ(i.Resultados()[0]->CalcularImporte(), Currency::DesdeEntero(10));
        (banco ? bancos : planilla)++;
    }
    // Both counts must be positive, so the demo data exercises both rules.
    EXPECT_GT(bancos, 0);
    EXPECT_GT(planilla, 0);
}
