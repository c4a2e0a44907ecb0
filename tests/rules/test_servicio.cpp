// The stored model of the collection rules: the listings, the codes of the comparisons, NULLs
// kept, and writes that refuse a row another workstation changed.
#include "FixtureReglas.h"
#include "rules/UInterpreteCobranza.h"

namespace {

// Adds to the rules fixture one helper that turns listed rule sets into their descriptions, so the
// tests below check what is listed by name instead of by generated id.
class ServicioReglas : public ReglasTest
{
protected:
    // Keeps the listing's order and repeats, so a set listed twice shows up in count().
    QStringList Descripciones(const QList<TFilaJuegoReglas> &juegos)
    {
        QStringList r;
        for (const TFilaJuegoReglas &j : juegos)
            r << j.descripcion;
        return r;
    }
};

} // namespace

// The six stored operators take codes 0 to 5 in the order listed; the remaining pairs fix what
// CodigoOperador returns for other texts, so a change in its parse fails here.
TEST(CodigosOperador, TextoGuardadoACodigo)
{
    const std::pair<const char *, int> casos[] = {{">", 0},
                                                  {">=", 1},
                                                  {"<", 2},
                                                  {"<=", 3},
                                                  {"=", 4},
                                                  {"<>", 5},
                                                  // what the parse makes of other texts
                                                  {"<x", 2},
                                                  {"=>", 0},
                                                  {"==", 1},
                                                  {"", 0},
                                                  {"!=", 1}};
    for (const auto &[texto, codigo] : casos)
        EXPECT_EQ(TCondicion::CodigoOperador(QString::fromLatin1(texto)), codigo) << texto;
}

TEST_F(ServicioReglas, JuegosConYSinReglas)
{
    const QString conReglas = Juego("Con reglas");
    const QString sinReglas = Juego("Sin reglas", false);
    // The rule with order 2 is created first and, by the expectation below, gets the lower id; so
    // the id order (r2, r1) and the order-number order (r1, r2) differ, which the two listings
    // tell apart.
    const QString r2 = Regla(conReglas, 2);
    const QString r1 = Regla(conReglas, 1);
    // Another interpreter's rows are not listed.
    servicio->AltaJuegoReglas({QString(), "OTRO", "De otro", true});

    const QStringList listados = Descripciones(servicio->ListarJuegosReglas(kInterpreteCobranza));
    EXPECT_TRUE(listados.contains("Con reglas"));
    EXPECT_FALSE(listados.contains("Sin reglas"));
    EXPECT_FALSE(listados.contains("De otro"));
    // The set has two rules and must still be listed once, not once per rule.
    EXPECT_EQ(listados.count("Con reglas"), 1);
    const QStringList sin = Descripciones(servicio->ListarJuegosSinReglas(kInterpreteCobranza));
    EXPECT_TRUE(sin.contains("Sin reglas"));
    EXPECT_FALSE(sin.contains("Con reglas"));

    QStringList reglas;
    for (const auto &[j, r] : servicio->ListarJuegosYReglas(kInterpreteCobranza))
        if (j.id == conReglas)
            reglas << r.id;
    EXPECT_EQ(reglas, QStringList({r2, r1})); // by id
    QStringList porOrden;
    for (const TFilaRegla &r : servicio->ListarReglasJuego(kInterpreteCobranza, conReglas))
        porOrden << r.id;
    EXPECT_EQ(porOrden, QStringList({r1, r2}));
    // Identifiers come from the sequences, with the place code.
    EXPECT_TRUE(conReglas.startsWith("001")) << conReglas.toStdString();
    EXPECT_EQ(conReglas.size(), 8);
}

// Conditions are created out of order, order 2 before order 1, so finding order 1 at index 0 shows
// ListarCondicionesRegla sorts by order number.
TEST_F(ServicioReglas, LasCondicionesYSusOperandos)
{
    const QString r = Regla(Juego(), 1);
    const int izq = Operando("DEUDATOTAL", "NUMERICO", "CALC");
    const int der = Operando("0", "NUMERICO", "CONS");
    Condicion(r, 2, izq, ">", der);
    Condicion(r, 1, der, "<=", izq, "OR");
    const auto condiciones = servicio->ListarCondicionesRegla(r);
    ASSERT_EQ(condiciones.size(), 2);
    EXPECT_EQ(condiciones[0], (TFilaCondicion{r, 1, 1, "OR", der, "<=", izq}));
    // OperandoCondicion with true gives the left operand and with false the right one; an order
    // the rule lacks, such as 3, gives an empty result.
    EXPECT_EQ(servicio->OperandoCondicion(r, 2, true)->texto, "DEUDATOTAL");
    EXPECT_EQ(servicio->OperandoCondicion(r, 2, false)->id, der);
    EXPECT_FALSE(servicio->OperandoCondicion(r, 3, true));
}

// The assignment is created with an empty analytic; the query checks that after ModificarResultado
// the column is still NULL, not an empty text, while the new formula and date offset were written.
TEST_F(ServicioReglas, UnaAsignacionSinAnaliticaLaConservaNulaAlModificarla)
{
    const QString r = Regla(Juego(), 1);
    const QString a = Asignacion(r, "DEUDATOTAL", "SUELD", "DEP", QString(), 0);
    const auto filas = servicio->ListarResultadosRegla(r);
    ASSERT_EQ(filas.size(), 1);
    TFilaResultado nueva = filas[0];
    nueva.asignacion = "DEUDATOTAL*2";
    nueva.deltaFecha = 3;
    servicio->ModificarResultado(filas[0], nueva);
    const QString sql =
        QStringLiteral("select count(*) from resultados_cobranza where id_resultado_cobranza='%1' "
                       "and id_analitica is null and asignacion='DEUDATOTAL*2' and delta_fecha=3")
            .arg(a);
    EXPECT_EQ(Valor1(sql), "1");
    // Unlinked, the row stays.
    servicio->DesvincularResultado(r, a);
    EXPECT_TRUE(servicio->ListarResultadosRegla(r).isEmpty());
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from resultados_cobranza where "
                                    "id_resultado_cobranza='%1'")
                         .arg(a)),
              "1");
    // The link is already gone, so a second unlink finds nothing to remove and throws.
    EXPECT_THROW(servicio->DesvincularResultado(r, a), EReglasModificadas);
}

// The rows are read as this workstation saw them, then the description is changed directly in the
// database; writes starting from the stale copy must throw and leave activo at 1.
TEST_F(ServicioReglas, NoSeEscribeSobreLoQueOtroPuestoCambio)
{
    const QString j = Juego("Leído");
    const QString r = Regla(j, 1);
    const TFilaJuegoReglas juego{j, kInterpreteCobranza, "Leído", true};
    const TFilaRegla regla{r, j, kInterpreteCobranza, 1};
    Ejecutar(QStringLiteral("update juegos_reglas set descripcion='Cambiado' where "
                            "id_juego_reglas='%1'")
                 .arg(j));
    TFilaJuegoReglas nuevo = juego;
    nuevo.activo = false;
    EXPECT_THROW(servicio->ModificarJuegoReglas(juego, nuevo), EReglasModificadas);
    EXPECT_THROW(servicio->BajaJuegoReglas(juego), EReglasModificadas);
    EXPECT_EQ(
        Valor1(
            QStringLiteral("select activo from juegos_reglas where id_juego_reglas='%1'").arg(j)),
        "1");
    // As it is now, it goes through; unchanged, nothing is written.
    TFilaJuegoReglas actual = juego;
    actual.descripcion = "Cambiado";
    // Starting from the current row the write goes through: nuevo carries the description "Leído"
    // and activo false, so the stored row reads "Leído" plus 0, that is "Leído0".
    servicio->ModificarJuegoReglas(actual, nuevo);
    servicio->ModificarRegla(regla, regla);
    EXPECT_EQ(Valor1(QStringLiteral("select concat(descripcion, activo) from juegos_reglas where "
                                    "id_juego_reglas='%1'")
                         .arg(j)),
              "Leído0");
    // After the first delete, each further write on the rule throws, and so does adding references
    // to an operand id expected not to exist.
    servicio->BajaRegla(regla);
    EXPECT_THROW(servicio->BajaRegla(regla), EReglasModificadas);
    EXPECT_THROW(servicio->BloquearRegla(r), EReglasModificadas);
    EXPECT_THROW(servicio->SumarReferenciasOperando(99999, 1), EReglasModificadas);
}

// Lookups match the text exactly: case counts, a trailing space is not trimmed and the type must
// match; MayorIdOperando returns the last operand created here.
TEST_F(ServicioReglas, OperandosPorTextoExacto)
{
    const int mayusculas = Operando("A1", "CADENA", "CONS");
    const int minusculas = Operando("a1", "CADENA", "CONS");
    mutual->EjecutarEnTransaccion([&] {
        EXPECT_EQ(servicio->BuscarOperando(kInterpreteCobranza, "A1", "CADENA"), mayusculas);
        EXPECT_EQ(servicio->BuscarOperando(kInterpreteCobranza, "a1", "CADENA"), minusculas);
        EXPECT_EQ(servicio->BuscarOperando(kInterpreteCobranza, "A1 ", "CADENA"), std::nullopt);
        EXPECT_EQ(servicio->BuscarOperando(kInterpreteCobranza, "A1", "NUMERICO"), std::nullopt);
        EXPECT_EQ(servicio->MayorIdOperando(), minusculas);
    });
    // The operand starts with one reference: 1 + 2 gives 3, so the delete leaves it; 3 - 3 gives 0
    // and the next delete removes the row.
    servicio->SumarReferenciasOperando(minusculas, 2);
    servicio->BorrarOperandoSinReferencias(minusculas);
    EXPECT_EQ(Referencias(minusculas), 3);
    servicio->SumarReferenciasOperando(minusculas, -3);
    servicio->BorrarOperandoSinReferencias(minusculas);
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from operandos_reglas where id_operando=%1")
                         .arg(minusculas)),
              "0");
}
