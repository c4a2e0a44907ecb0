// The rules editor's unit: pending states, shared operands and their references, display and
// stored texts, the panels' checks, copying a set and the save as one unit of work.
#include "FixtureReglas.h"
#include "core/uTipos.h"
#include "rules/UEdicionReglas.h"

using namespace EdicionReglas;

namespace {

// Each test uses a new TEdicionReglas on the fixture's mutual. It is loaded after the rules tables
// are emptied, so the lists of sets and operands start empty.
class Edicion : public ReglasTest
{
protected:
    void SetUp() override
    {
        ReglasTest::SetUp();
        // Each test starts from no rules: operands are shared by text across sets.
        for (const char *t : {"juegos_reglas", "reglas", "condiciones_regla", "operandos_reglas",
                              "resultados_cobranza", "reglas_resultados_cobranza"})
            Ejecutar(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        e = std::make_unique<TEdicionReglas>(*mutual);
        // Cargar comes after the deletes, so the unit reads the empty tables.
        e->Cargar();
    }
    // Returns the first set with exactly this description that is not marked deleted, or null. A
    // set deleted but not yet saved is therefore skipped.
    TJuegoReglas *JuegoLlamado(const QString &descripcion)
    {
        for (const auto &j : e->Juegos())
            if (j->Descripcion() == descripcion && !j->Eliminado())
                return j.get();
        return nullptr;
    }
    // A complete condition typed as the panel would be filled.
    TCondicion &CondicionCompleta(TRegla &r, const QString &izq, const QString &op,
                                  const QString &der, const QString &tipo = kNumerico)
    {
        TCondicion &c = e->CrearCondicion(r);
        e->AsignarLado(c, TLado::Izquierdo, izq, tipo);
        e->AsignarLado(c, TLado::Derecho, der, tipo);
        // The order is passed as text, the way the panel's field holds it. A failed check marks
        // the test but still returns c.
        EXPECT_EQ(e->GuardarCondicion(c, QString::number(c.Orden()), op), std::nullopt);
        return c;
    }
    TAsignacion &AsignacionCompleta(TRegla &r, const QString &expresion)
    {
        TAsignacion &a = e->CrearAsignacion(r);
        // The fields in order are type, expression, analytic type, analytic and delta: a payroll
        // assignment to DEP with no analytic and a delta of 0.
        EXPECT_EQ(e->GuardarAsignacion(a, {kSueldo, expresion, "DEP", QString(), "0"}),
                  std::nullopt);
        return a;
    }
    // A saved set "descripcion" with one rule whose conditions compare DEUDATOTAL with 100 and
    // 5000, and one assignment; the unit is loaded again.
    void JuegoGuardado(const QString &descripcion)
    {
        TJuegoReglas &j = e->CrearJuego();
        ASSERT_EQ(e->GuardarJuego(j, descripcion, true), std::nullopt);
        TRegla &r = e->CrearRegla(j);
        CondicionCompleta(r, "(Deuda total)", ">", "100");
        // The second condition writes the description in another case, yet it resolves to the same
        // operand, which leaves DEUDATOTAL with two references.
        CondicionCompleta(r, "(deuda TOTAL)", "<", "5000");
        AsignacionCompleta(r, "(Deuda morosa)*0.5");
        e->Grabar();
        // Saving and loading again makes every id a stored one, with every record unchanged.
        e->Cargar();
    }
    int IdOperando(const QString &texto, const QString &tipo = kNumerico)
    {
        // Searches the loaded operands by stored text and value type, and returns -1 when none
        // matches.
        for (const auto &[id, op] : e->Operandos())
            if (op->Texto() == texto && op->TipoValor() == tipo)
                return id;
        return -1;
    }
    int FilasOperando(const QString &texto)
    {
        // binary makes the comparison case-exact, so a row stored as "deudatotal" would not count
        // for "DEUDATOTAL".
        return Valor1(QStringLiteral("select count(*) from operandos_reglas where binary "
                                     "operando = binary '%1'")
                          .arg(texto))
            .toInt();
    }

    std::unique_ptr<TEdicionReglas> e;
};

} // namespace

TEST_F(Edicion, TextoMostradoYGuardado)
{
    struct Caso
    {
        const char *guardado, *mostrado;
    };
    // Each pair is checked both ways, stored to shown and back. An empty text maps to an empty
    // text.
    const Caso casos[] = {
        {"DEUDAMOROSA*0.5", "(Deuda morosa)*0.5"},
        {"SUELDO-DEUDATOTAL", "(Sueldo bruto)-(Deuda total)"},
        {"ROUND(APROBADO/NIVEL)", "ROUND((Importe aprobado)/(Nivel del socio))"},
        {"CODIGOCOBRANZA", "(Código de cobranza)"},
        // only whole names, as written
        {"NIVELES", "NIVELES"},
        {"deudamorosa", "deudamorosa"},
        {"SUELDO_2 + 2", "SUELDO_2 + 2"},
        {"D'ANGELO", "D'ANGELO"},
        {"", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.guardado);
        // SCOPED_TRACE labels any failure with the stored text of the case.
        EXPECT_EQ(e->TextoMostrado(QString::fromUtf8(c.guardado)), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(e->TextoGuardado(QString::fromUtf8(c.mostrado)), QString::fromUtf8(c.guardado));
    }
    // Descriptions in any case; a parenthesis that is no description stays.
    EXPECT_EQ(e->TextoGuardado("(DEUDA MOROSA) * (2+(deuda total))"),
              "DEUDAMOROSA * (2+DEUDATOTAL)");
    EXPECT_EQ(e->TextoGuardado("(Deuda morosa"), "(Deuda morosa");
    // NombraCriterio looks for whole criterion names. NIVEL inside NIVELES does not count, and
    // neither does a plain number.
    EXPECT_TRUE(e->NombraCriterio("DEUDAMOROSA*2"));
    EXPECT_FALSE(e->NombraCriterio("NIVELES"));
    EXPECT_FALSE(e->NombraCriterio("100"));
}

TEST_F(Edicion, DosCondicionesConElMismoTextoCompartenUnOperando)
{
    JuegoGuardado("Compartido");
    const int total = IdOperando("DEUDATOTAL");
    ASSERT_GE(total, 0);
    // JuegoGuardado uses DEUDATOTAL in two conditions, written in different cases, so the shared
    // operand has two references in memory and one row holding 2.
    EXPECT_EQ(e->Operando(total)->Referencias(), 2);
    EXPECT_EQ(e->Operando(total)->Tipo(), "CALC");
    // A criterion name is stored as CALC and a literal number as CONS.
    EXPECT_EQ(e->Operando(IdOperando("100"))->Tipo(), "CONS");
    EXPECT_EQ(Referencias(total), 2);
    EXPECT_EQ(FilasOperando("DEUDATOTAL"), 1);

    // One deleted: one reference left.
    TJuegoReglas *j = JuegoLlamado("Compartido");
    ASSERT_TRUE(j);
    TRegla &r = *j->Reglas()[0];
    const QString idRegla = r.Id();
    // Deleting the "> 100" condition leaves DEUDATOTAL with one reference and marks it modified.
    // The operand 100 falls to zero and is marked for deletion.
    e->EliminarCondicion(r, *r.Condiciones()[0]);
    EXPECT_EQ(r.Condiciones()[0]->EstadoABM(), eaBaja);
    EXPECT_EQ(e->Operando(total)->Referencias(), 1);
    EXPECT_EQ(e->Operando(total)->EstadoABM(), eaModificacion);
    EXPECT_EQ(e->Operando(IdOperando("100"))->EstadoABM(), eaBaja);
    e->Grabar();
    EXPECT_EQ(Referencias(total), 1);
    // The save writes the lowered count and removes the row with no references left.
    EXPECT_EQ(FilasOperando("100"), 0);
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from condiciones_regla where id_regla='%1'")
                         .arg(idRegla)),
              "1");

    // Both deleted: the operand goes with the save.
    e->Cargar();
    TRegla &r2 = *JuegoLlamado("Compartido")->Reglas()[0];
    // After reloading, only the "< 5000" condition remains. Deleting it takes both DEUDATOTAL and
    // 5000 to zero.
    e->EliminarCondicion(r2, *r2.Condiciones()[0]);
    EXPECT_EQ(e->Operando(total)->EstadoABM(), eaBaja);
    EXPECT_EQ(Referencias(total), 1); // nothing written before the save
    e->Grabar();
    // Both rows go with the save, because neither has a reference left.
    EXPECT_EQ(FilasOperando("DEUDATOTAL"), 0);
    EXPECT_EQ(FilasOperando("5000"), 0);
}

TEST_F(Edicion, OperandosPorTextoYTipoDeValor)
{
    TJuegoReglas &j = e->CrearJuego();
    TRegla &r = e->CrearRegla(j);
    TCondicion &booleana = CondicionCompleta(r, "(Débito autorizado)", "=", "1", kBooleano);
    TCondicion &numerica = CondicionCompleta(r, "(Nivel del socio)", "=", "1", kNumerico);
    // The same text "1" with different value types gives two separate operands.
    EXPECT_NE(booleana.OperandoDer(), numerica.OperandoDer());
    EXPECT_EQ(e->Operando(booleana.OperandoDer())->TipoValor(), kBooleano);
    EXPECT_EQ(e->Operando(numerica.OperandoDer())->TipoValor(), kNumerico);
    // The description typed on the side is stored as the criterion name.
    EXPECT_EQ(e->Operando(booleana.OperandoIzq())->Texto(), "DEBITOAUTORIZADO");

    // Sides keep one value type.
    EXPECT_EQ(e->TiposPermitidos(booleana, TLado::Izquierdo), QStringList{kBooleano});
    TCondicion &vacia = e->CrearCondicion(r);
    EXPECT_EQ(e->TiposPermitidos(vacia, TLado::Izquierdo),
              QStringList({kNumerico, kCadena, kBooleano}));
    e->AsignarLado(vacia, TLado::Derecho, "A1", kCadena);
    EXPECT_EQ(e->TiposPermitidos(vacia, TLado::Izquierdo), QStringList{kCadena});
    // A number on the left after the right side became a string breaks that rule, so EValida is
    // thrown.
    EXPECT_THROW(e->AsignarLado(vacia, TLado::Izquierdo, "1", kNumerico), EValida);

    // The dialog's components: criteria of the type by description, then the operands in use.
    const QList<TToken> tokens = e->Tokens({kCadena});
    ASSERT_GE(tokens.size(), 4);
    EXPECT_EQ(tokens[0], (TToken{"(Código de socio)", {kCadena}}));
    EXPECT_EQ(tokens.back(), (TToken{"A1", {kCadena}}));
    for (const TToken &t : tokens)
        EXPECT_EQ(t.tipos, QStringList{kCadena}) << t.texto.toStdString();
}

TEST_F(Edicion, UnOperandoLiberadoYVueltoATomar)
{
    JuegoGuardado("Vuelta");
    const int total = IdOperando("DEUDATOTAL");
    TRegla &r = *JuegoLlamado("Vuelta")->Reglas()[0];
    TCondicion &c1 = *r.Condiciones()[0];
    TCondicion &c2 = *r.Condiciones()[1];
    const QString idRegla = r.Id();
    // A stored operand released and taken again writes nothing.
    e->AsignarLado(c1, TLado::Izquierdo, "(Deuda morosa)", kNumerico);
    e->AsignarLado(c2, TLado::Izquierdo, "(Deuda morosa)", kNumerico);
    // Moving both left sides away takes DEUDATOTAL to zero references, so it is marked for
    // deletion.
    EXPECT_EQ(e->Operando(total)->EstadoABM(), eaBaja);
    e->AsignarLado(c1, TLado::Izquierdo, "(Deuda total)", kNumerico);
    e->AsignarLado(c2, TLado::Izquierdo, "(Deuda total)", kNumerico);
    EXPECT_EQ(e->Operando(total)->Referencias(), 2);
    // Taking it back restores two references, which matches its stored row, so the state returns
    // to unchanged and nothing would be written.
    EXPECT_EQ(e->Operando(total)->EstadoABM(), eaSinCambios);
    // A new operand released to nothing and taken again is written after all.
    const int morosa = IdOperando("DEUDAMOROSA");
    EXPECT_EQ(e->Operando(morosa)->EstadoABM(), eaSinCambios);
    // DEUDAMOROSA was created by the first move and released by the return. An operand that never
    // had a row stays unchanged at zero references and is only flagged Eliminado.
    EXPECT_TRUE(e->Operando(morosa)->Eliminado());
    e->AsignarLado(c1, TLado::Derecho, "(Deuda morosa)", kNumerico);
    // Using it again makes it a new operand to insert. It also replaces 100 on c1's right side,
    // leaving 100 with no uses.
    EXPECT_EQ(e->Operando(morosa)->EstadoABM(), eaAlta);
    // Typing the side's text again changes nothing.
    e->AsignarLado(c1, TLado::Derecho, "(DEUDA MOROSA)", kNumerico);
    // The description in another case resolves to the same operand, so the count stays at one.
    EXPECT_EQ(e->Operando(morosa)->Referencias(), 1);
    e->Grabar();
    EXPECT_EQ(Referencias(total), 2);
    const int guardado =
        Valor1("select id_operando from operandos_reglas where operando='DEUDAMOROSA'").toInt();
    EXPECT_EQ(Referencias(guardado), 1);
    // Condition number 1 is c1, whose right side now points at the DEUDAMOROSA row just stored.
    EXPECT_EQ(Valor1(QStringLiteral("select id_operando_der from condiciones_regla where "
                                    "id_regla='%1' and nro_cond=1")
                         .arg(idRegla)),
              QString::number(guardado));
    // The only use of 100 was c1's right side, so its row is gone after the save.
    EXPECT_EQ(FilasOperando("100"), 0);
}

TEST_F(Edicion, EstadosDeLosRegistros)
{
    JuegoGuardado("Estados");
    TJuegoReglas &j = *JuegoLlamado("Estados");
    TRegla &r = *j.Reglas()[0];
    EXPECT_EQ(j.EstadoABM(), eaSinCambios);
    EXPECT_EQ(r.EstadoABM(), eaSinCambios);
    // A freshly loaded unit has nothing pending.
    EXPECT_FALSE(e->HayCambios());

    // Storing the panel as it is is no edit; a change is.
    EXPECT_EQ(e->GuardarJuego(j, "Estados", true), std::nullopt);
    EXPECT_EQ(j.EstadoABM(), eaSinCambios);
    EXPECT_EQ(e->GuardarJuego(j, "Estados 2", false), std::nullopt);
    EXPECT_EQ(j.EstadoABM(), eaModificacion);
    EXPECT_EQ(e->GuardarRegla(r, "7"), std::nullopt);
    EXPECT_EQ(r.EstadoABM(), eaModificacion);

    // New records stay new when edited; discarded, they are gone.
    TRegla &nueva = e->CrearRegla(j);
    EXPECT_EQ(nueva.Id(), "[Nueva]");
    // A new rule gets the order after the highest in its set: the order set just above was 7, so
    // it gets 8.
    EXPECT_EQ(nueva.Orden(), 8);
    EXPECT_EQ(e->GuardarRegla(nueva, "9"), std::nullopt);
    // Editing a new rule keeps it new, so the save inserts it rather than updating.
    EXPECT_EQ(nueva.EstadoABM(), eaAlta);
    e->EliminarRegla(j, nueva);
    // A new rule that is deleted leaves the list instead of being marked, because it has no row to
    // remove.
    EXPECT_EQ(j.Reglas().size(), 1u);

    // A stored set deleted marks everything below it.
    e->EliminarJuego(j);
    EXPECT_EQ(j.EstadoABM(), eaBaja);
    EXPECT_EQ(r.EstadoABM(), eaBaja);
    for (const auto &c : r.Condiciones())
        EXPECT_EQ(c->EstadoABM(), eaBaja);
    EXPECT_EQ(r.Asignaciones()[0]->EstadoABM(), eaBaja);
    EXPECT_EQ(e->Operando(IdOperando("DEUDATOTAL"))->EstadoABM(), eaBaja);
    // The ids are read before the save, so the rows can be looked up after it.
    const QString idJuego = j.Id(), idRegla = r.Id(), idAsignacion = r.Asignaciones()[0]->Id();
    e->Grabar();
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from juegos_reglas where "
                                    "id_juego_reglas='%1'")
                         .arg(idJuego)),
              "0");
    EXPECT_EQ(
        Valor1(QStringLiteral("select count(*) from reglas where id_regla='%1'").arg(idRegla)),
        "0");
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from condiciones_regla where id_regla='%1'")
                         .arg(idRegla)),
              "0");
    // Unlinked; the assignment's own row stays.
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from reglas_resultados_cobranza where "
                                    "id_regla_cobranza='%1'")
                         .arg(idRegla)),
              "0");
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from resultados_cobranza where "
                                    "id_resultado_cobranza='%1'")
                         .arg(idAsignacion)),
              "1");
    // The operand's references all came from the deleted set, so its row is removed.
    EXPECT_EQ(FilasOperando("DEUDATOTAL"), 0);
}

TEST_F(Edicion, UnJuegoNuevoBorradoAntesDeGrabarNoEscribeNada)
{
    JuegoGuardado("Existente");
    const int total = IdOperando("DEUDATOTAL");
    const QString antes = Valor1("select count(*) from operandos_reglas");
    TJuegoReglas &j = e->CrearJuego();
    TRegla &r = e->CrearRegla(j);
    CondicionCompleta(r, "(Deuda total)", ">=", "77");
    AsignacionCompleta(r, "(Deuda total)");
    // The two stored uses plus the new condition's left side give 3. Naming DEUDATOTAL in the
    // assignment's expression adds no reference.
    EXPECT_EQ(e->Operando(total)->Referencias(), 3);
    e->EliminarJuego(j);
    EXPECT_EQ(e->Operando(total)->Referencias(), 2);
    // Deleting a never-saved set undoes its references. DEUDATOTAL is back at its stored 2 and
    // counts as unchanged.
    EXPECT_EQ(e->Operando(total)->EstadoABM(), eaSinCambios);
    // "77" drops to zero references, but it has no row, so it stays unchanged rather than being
    // marked for deletion.
    EXPECT_EQ(e->Operando(IdOperando("77"))->EstadoABM(), eaSinCambios);
    EXPECT_FALSE(e->HayCambios());
    const QString juegos = Valor1("select count(*) from juegos_reglas");
    e->Grabar();
    EXPECT_EQ(Valor1("select count(*) from juegos_reglas"), juegos);
    // With nothing pending, the save changes neither table.
    EXPECT_EQ(Valor1("select count(*) from operandos_reglas"), antes);
    EXPECT_EQ(Referencias(total), 2);
}

TEST_F(Edicion, CopiarUnJuegoSubeLasReferencias)
{
    JuegoGuardado("Original");
    const int total = IdOperando("DEUDATOTAL");
    const int cien = IdOperando("100");
    // The copy is a new set under the given name, and every record inside it is new. Each operand
    // it uses gains a reference: DEUDATOTAL goes from 2 to 4 and 100 from 1 to 2.
    TJuegoReglas &copia = e->CopiarJuego(*JuegoLlamado("Original"), "Copia");
    EXPECT_EQ(copia.Id(), "[Nuevo]");
    EXPECT_TRUE(copia.Activo());
    ASSERT_EQ(copia.Reglas().size(), 1u);
    EXPECT_EQ(copia.Reglas()[0]->Condiciones().size(), 2u);
    EXPECT_EQ(copia.Reglas()[0]->Condiciones()[0]->EstadoABM(), eaAlta);
    EXPECT_EQ(copia.Reglas()[0]->Asignaciones()[0]->EstadoABM(), eaAlta);
    EXPECT_EQ(e->Operando(total)->Referencias(), 4);
    EXPECT_EQ(e->Operando(cien)->Referencias(), 2);
    e->Grabar();
    // The saved counts match those held in memory.
    EXPECT_EQ(Referencias(total), 4);
    EXPECT_EQ(Referencias(cien), 2);

    e->Cargar();
    TJuegoReglas *guardada = JuegoLlamado("Copia");
    ASSERT_TRUE(guardada);
    EXPECT_TRUE(guardada->Activo());
    EXPECT_NE(guardada->Id(), JuegoLlamado("Original")->Id());
    const TRegla &r = *guardada->Reglas()[0];
    // The saved copy points at the same operand rows as the original; no new operands were
    // created.
    EXPECT_EQ(r.Condiciones()[0]->OperandoIzq(), total);
    EXPECT_EQ(r.Condiciones()[0]->OperandoDer(), cien);
    EXPECT_EQ(r.Condiciones()[1]->Operador(), "<");
    ASSERT_EQ(r.Asignaciones().size(), 1u);
    EXPECT_EQ(r.Asignaciones()[0]->Datos().asignacion, "DEUDAMOROSA*0.5");
    // The copied assignment is stored as a row of its own, with a different id from the
    // original's.
    EXPECT_NE(r.Asignaciones()[0]->Id(),
              JuegoLlamado("Original")->Reglas()[0]->Asignaciones()[0]->Id());
}

TEST_F(Edicion, PanelesIncompletos)
{
    TJuegoReglas &j = e->CrearJuego();
    EXPECT_EQ(j.Descripcion(), "Juego de Reglas Nuevo");
    // A description of only spaces counts as empty.
    EXPECT_EQ(e->GuardarJuego(j, "  ", true), kFaltanCampos);
    TRegla &r = e->CrearRegla(j);
    // The first rule of a set gets order 1.
    EXPECT_EQ(r.Orden(), 1);
    EXPECT_EQ(e->GuardarRegla(r, ""), kFaltanCampos);
    // Text that is not a whole number is rejected with the text quoted.
    EXPECT_EQ(e->GuardarRegla(r, "x1"), "\"x1\" no es un número válido");

    TCondicion &c = e->CrearCondicion(r);
    EXPECT_EQ(c.Numero(), 1);
    // A new condition is number 1 and joins with AND.
    EXPECT_EQ(c.Datos().opLogico, "AND");
    e->AsignarLado(c, TLado::Izquierdo, "(Deuda total)", kNumerico);
    // An empty right side.
    EXPECT_EQ(e->GuardarCondicion(c, "1", ">"), kFaltanCampos);
    e->AsignarLado(c, TLado::Derecho, "", kNumerico);
    // An empty right-side text counts as unfilled, just like a side never assigned.
    EXPECT_EQ(e->GuardarCondicion(c, "1", ">"), kFaltanCampos);
    try {
        e->Grabar();
        // The save checks the pending incomplete condition and throws EValida with the same
        // message, so nothing is written.
        FAIL();
    } catch (const EValida &ex) {
        EXPECT_EQ(ex.Mensaje(), kFaltanCampos);
    }
    e->AsignarLado(c, TLado::Derecho, "0", kNumerico);
    EXPECT_EQ(e->GuardarCondicion(c, "", ">"), kFaltanCampos);
    EXPECT_EQ(e->GuardarCondicion(c, "1", ""), kFaltanCampos);
    // The number field must hold a whole number.
    EXPECT_EQ(e->GuardarCondicion(c, "uno", ">"), "\"uno\" no es un número válido");
    EXPECT_EQ(e->GuardarCondicion(c, "1", ">"), std::nullopt);
    TCondicion &otra = e->CrearCondicion(r);
    EXPECT_EQ(otra.Numero(), 2);
    // A second condition in the same rule gets number and order 2.
    EXPECT_EQ(otra.Orden(), 2);
    e->EliminarCondicion(r, otra);

    TAsignacion &a = e->CrearAsignacion(r);
    EXPECT_EQ(a.Id(), "[Nueva]");
    // A new assignment starts with an empty delta, so the first attempt below reports unfilled
    // fields.
    EXPECT_TRUE(e->CamposDe(a).delta.isEmpty());
    TCamposAsignacion campos{kBanco, "(Deuda total)", "BCO", "00100001", ""};
    EXPECT_EQ(e->GuardarAsignacion(a, campos), kFaltanCampos);
    campos.delta = "-1";
    // A negative delta is rejected with the same message as text that is not a number.
    EXPECT_EQ(e->GuardarAsignacion(a, campos), "\"-1\" no es un número válido");
    campos.delta = "5";
    campos.expresion = " ";
    // An expression of only a space counts as empty.
    EXPECT_EQ(e->GuardarAsignacion(a, campos), kFaltanCampos);
    campos.expresion = "(Deuda total)";
    // "Sueldo" takes the employers' analytic type and clears the analytic.
    campos = e->ElegirTipo(campos, kSueldo);
    EXPECT_EQ(campos.tipoAnalitica, "DEP");
    EXPECT_TRUE(campos.analitica.isEmpty());
    EXPECT_EQ(e->GuardarAsignacion(a, campos), std::nullopt);
    EXPECT_EQ(a.Datos().asignacion, "DEUDATOTAL");
    // The expression is stored with criterion names and the delta as the integer 5. CamposDe shows
    // the expression back by its description.
    EXPECT_EQ(a.Datos().deltaFecha, 5);
    EXPECT_EQ(e->CamposDe(a).expresion, "(Deuda total)");

    EXPECT_EQ(TEdicionReglas::VerificarEntero("12"), std::nullopt);
    // An empty text passes this check. The empty fields seen above are reported as kFaltanCampos
    // instead.
    EXPECT_EQ(TEdicionReglas::VerificarEntero(""), std::nullopt);
    EXPECT_EQ(TEdicionReglas::VerificarEntero("1.5"), "\"1.5\" no es un número válido");
}

TEST_F(Edicion, ResumenDeLaRegla)
{
    TJuegoReglas &j = e->CrearJuego();
    TRegla &r = e->CrearRegla(j);
    CondicionCompleta(r, "(Deuda total)", ">", "0");
    TCondicion &borrada = CondicionCompleta(r, "(Sueldo bruto)", "<", "10");
    CondicionCompleta(r, "(Débito autorizado)", "=", "1", kBooleano);
    // The deleted condition is left out of the summary. Every condition after the first begins
    // with Y.
    e->EliminarCondicion(r, borrada);
    AsignacionCompleta(r, "(Deuda morosa)*0.5");
    TAsignacion &banco = e->CrearAsignacion(r);
    // The bank's description is read from the bancos table for the summary line, which takes the
    // form Banco-description.
    Ejecutar(
        "insert into bancos (id_analitica, descripcion) values ('00109001', 'Banco D''Ángelo')");
    ASSERT_EQ(e->GuardarAsignacion(banco, {kBanco, "(Deuda total)", "BCO", "00109001", "2"}),
              std::nullopt);
    EXPECT_EQ(e->ResumenRegla(r),
              QStringList({"SI ", "(Deuda total) > 0", "Y (Débito autorizado) = 1",
                           "ENTONCES ASIGNAR", "(Deuda morosa)*0.5 A Dependencia",
                           "(Deuda total) A Banco-Banco D'Ángelo"}));
}

TEST_F(Edicion, GrabarEsUnaUnidadQueNoCambiaNadaSiFalla)
{
    JuegoGuardado("Ajeno");
    TJuegoReglas &ajeno = *JuegoLlamado("Ajeno");
    TRegla &r = *ajeno.Reglas()[0];
    // Pending: a new set, a changed rule and a new condition under it.
    TJuegoReglas &nuevo = e->CrearJuego();
    ASSERT_EQ(e->GuardarJuego(nuevo, "No llega", true), std::nullopt);
    ASSERT_EQ(e->GuardarRegla(r, "5"), std::nullopt);
    CondicionCompleta(r, "(Deuda morosa)", ">", "1");
    // Meanwhile another workstation changes the rule.
    Ejecutar(QStringLiteral("update reglas set orden=3 where id_regla='%1'").arg(r.Id()));
    const QString juegos = Valor1("select count(*) from juegos_reglas");
    const QString operandos = Valor1("select count(*) from operandos_reglas");
    try {
        e->Grabar();
        FAIL();
    } catch (const EReglasModificadas &ex) {
        EXPECT_EQ(ex.Mensaje(), QStringLiteral("Otro usuario modificó o eliminó la regla %1; "
                                               "vuelva a leer las reglas")
                                    .arg(r.Id()));
    }
    EXPECT_EQ(Valor1("select count(*) from juegos_reglas"), juegos);
    // Neither the new set nor the new condition's operands were written.
    EXPECT_EQ(Valor1("select count(*) from operandos_reglas"), operandos);
    // The unit still holds the changes.
    EXPECT_EQ(nuevo.EstadoABM(), eaAlta);
    EXPECT_EQ(r.EstadoABM(), eaModificacion);
    EXPECT_TRUE(e->HayCambios());

    // A rule deleted elsewhere: a condition added under it is not written either.
    e->Cargar();
    TRegla &r2 = *JuegoLlamado("Ajeno")->Reglas()[0];
    CondicionCompleta(r2, "(Deuda morosa)", ">", "1");
    Ejecutar(QStringLiteral("delete from reglas where id_regla='%1'").arg(r2.Id()));
    EXPECT_THROW(e->Grabar(), EReglasModificadas);
    // Condition number 3 is the one added after the two stored ones.
    EXPECT_EQ(Valor1(QStringLiteral("select count(*) from condiciones_regla where id_regla='%1' "
                                    "and nro_cond=3")
                         .arg(r2.Id())),
              "0");
}

TEST_F(Edicion, DosPuestosSumanSusReferencias)
{
    JuegoGuardado("Compartido por dos");
    const int total = IdOperando("DEUDATOTAL");
    std::shared_ptr<CBDAccess> conexion;
    auto otroMutual = OtroPuesto(conexion);
    // The second unit works through otroMutual, so its loads and saves are separate from e's.
    TEdicionReglas otro(*otroMutual);
    otro.Cargar();
    // Finds a set by its description and throws if there is none.
    const auto juego = [](TEdicionReglas &u, const QString &descripcion) -> TJuegoReglas & {
        for (const auto &x : u.Juegos())
            if (x->Descripcion() == descripcion)
                return *x;
        throw std::runtime_error("no such set");
    };
    const auto condicion = [](TEdicionReglas &u, TRegla &r) {
        TCondicion &c = u.CrearCondicion(r);
        u.AsignarLado(c, TLado::Izquierdo, "(Deuda total)", kNumerico);
        u.AsignarLado(c, TLado::Derecho, "123", kNumerico);
        // The "9" is the text of the order field. The returned number comes from creation, which
        // is why 4 is expected below.
        EXPECT_EQ(u.GuardarCondicion(c, "9", "<>"), std::nullopt);
        return c.Numero();
    };
    // Each workstation adds a use of DEUDATOTAL and of a new "123", in sets of its own.
    condicion(*e, *juego(*e, "Compartido por dos").Reglas()[0]);
    TJuegoReglas &suyo = otro.CrearJuego();
    ASSERT_EQ(otro.GuardarJuego(suyo, "Del otro puesto", true), std::nullopt);
    TRegla &regla = otro.CrearRegla(suyo);
    condicion(otro, regla);
    TAsignacion &a = otro.CrearAsignacion(regla);
    ASSERT_EQ(otro.GuardarAsignacion(a, {kBanco, "(Deuda total)", "BCO", "00100001", "1"}),
              std::nullopt);
    e->Grabar();
    otro.Grabar();
    // The 2 stored uses plus one condition from each workstation give 4. The second save added to
    // the count the first had written rather than replacing it.
    EXPECT_EQ(Referencias(total), 4);
    // The first save created the row for "123". The second found it by text and added its
    // reference, so only one row exists and it holds 2.
    EXPECT_EQ(FilasOperando("123"), 1);
    e->Cargar();
    EXPECT_EQ(Referencias(IdOperando("123")), 2);
    EXPECT_EQ(juego(*e, "Del otro puesto").Reglas()[0]->Condiciones()[0]->OperandoDer(),
              IdOperando("123"));

    // Both add condition 4 to the same rule: the second save fails whole.
    otro.Cargar();
    // Both units were loaded after the rule had three conditions, so both number their new
    // condition 4.
    EXPECT_EQ(condicion(*e, *juego(*e, "Compartido por dos").Reglas()[0]), 4);
    EXPECT_EQ(condicion(otro, *juego(otro, "Compartido por dos").Reglas()[0]), 4);
    e->Grabar();
    // The second save hits the duplicate condition key and is undone whole.
    EXPECT_THROW(otro.Grabar(), EMutualClaveDuplicada);
    EXPECT_EQ(Referencias(total), 5);
    // DEUDATOTAL ends at 4 plus the one from e's save, and "123" at 2 plus one.
    EXPECT_EQ(Valor1("select referencias from operandos_reglas where operando='123'"), "3");
}

TEST_F(Edicion, ValoresConApostrofes)
{
    TJuegoReglas &j = e->CrearJuego();
    // An apostrophe, a backslash and a percent sign in the description, and an apostrophe in an
    // operand, must come back unchanged after a save and a load.
    ASSERT_EQ(e->GuardarJuego(j, "Criterio de D'Angelo \\ 100%", true), std::nullopt);
    TRegla &r = e->CrearRegla(j);
    CondicionCompleta(r, "(Código de cobranza)", "=", "O'K", kCadena);
    AsignacionCompleta(r, "(Deuda total)");
    e->Grabar();
    e->Cargar();
    TJuegoReglas *guardado = JuegoLlamado("Criterio de D'Angelo \\ 100%");
    ASSERT_TRUE(guardado);
    EXPECT_EQ(e->TextoOperando(guardado->Reglas()[0]->Condiciones()[0]->OperandoDer()), "O'K");
}

TEST(EdicionSinBase, UnaCargaFallidaDejaLaUnidadVacia)
{
    TMutualMySQL mutual;
    mutual.AsignarBD(std::make_shared<CBDAccess>()); // never connected
    TEdicionReglas e(mutual);
    // A failed load throws and leaves no sets or operands behind.
    EXPECT_THROW(e.Cargar(), std::exception);
    EXPECT_TRUE(e.Juegos().empty());
    EXPECT_TRUE(e.Operandos().empty());
}

namespace {

// Works on a database built with the demonstration data, created once for the suite, instead of
// emptied tables.
class EdicionDemo : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
    }
};

} // namespace

TEST_F(EdicionDemo, LeeLosJuegosDeLaDemostracionYNoEscribeNadaSinCambios)
{
    TEdicionReglas e(*mutual);
    e.Cargar();
    ASSERT_EQ(e.Juegos().size(), 2u);
    const TJuegoReglas &general = *e.Juegos()[0];
    EXPECT_EQ(general.Descripcion(), "Criterio general");
    ASSERT_EQ(general.Reglas().size(), 2u);
    const TRegla &banco = *general.Reglas()[0];
    // The bank's description is read from the database rather than written into the test.
    const QString galicia = mutual->DescripcionAnalitica("BCO", "00100001");
    ASSERT_FALSE(galicia.isEmpty());
    // The first rule of the general set compares two boolean criteria and assigns to a bank.
    EXPECT_EQ(e.ResumenRegla(banco),
              QStringList({"SI ", "(Débito autorizado) = 1", "Y (Tiene CBU) = 1",
                           "ENTONCES ASIGNAR", "(Deuda total) A Banco-" + galicia}));
    EXPECT_FALSE(e.HayCambios());
    // Every operand's id and reference count are captured as one text, so any count the save
    // rewrote would show.
    const QString antes = Valor1("select group_concat(id_operando, ':', referencias order by "
                                 "id_operando) from operandos_reglas");
    e.Grabar();
    EXPECT_EQ(Valor1("select group_concat(id_operando, ':', referencias order by id_operando) "
                     "from operandos_reglas"),
              antes);
    // The save left all four of the demonstration's conditions in place.
    EXPECT_EQ(Valor1("select count(*) from condiciones_regla"), "4");
}
