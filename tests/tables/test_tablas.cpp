// The catalogue tables: the value encoders, the generic insert and update against the server,
// the single-table editing rules and the two-list assignments.
#include "common/FixtureServicio.h"

#include "loans/UServicioPrestamos.h"
#include "tables/UAsignacionDosListas.h"
#include "tables/UEdicionTabla.h"
#include "tables/UFechasTentativas.h"

namespace {

// Runs f and returns the Mensaje() of an Exception it throws, or "(sin error)" when it returns
// normally; exceptions of any other type are not caught and reach the test.
QString Error(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Mensaje();
    }
    return "(sin error)";
}

// Fixture shared by the server-backed tests below: Fila reads stored rows back as one comparable
// string, and Dependencia supplies a complete dependency as a user would type it.
class Tablas : public ServicioTest
{
protected:
    // The row's columns, "col=value" joined by "|", NULL as "NULL".
    QString Fila(const QString &tabla, const QString &clave, const QString &codigo,
                 const QStringList &columnas)
    {
        // One query per column, so the column, table and key names go into the SQL verbatim and
        // codigo is quoted as text; ifnull makes a NULL read back as the word NULL, telling it
        // apart from an empty string.
        QStringList partes;
        for (const QString &c : columnas)
            partes << c + "=" +
                          Valor1("select ifnull(" + c + ", 'NULL') from " + tabla + " where " +
                                 clave + "='" + codigo + "'");
        return partes.join("|");
    }
    // Values are in typed form (percent, not fraction; dd/mm/yyyy date; the processor's display
    // text; tentative dates already coded), so each save exercises the encoders;
    // LaDependenciaGuardaSusValoresYSeHabilitaAlGrabar shows what each becomes once stored.
    TValores Dependencia(const QString &descripcion)
    {
        return {{"descripcion", descripcion},
                {"nro_dependencia", "12"},
                {"domicilio", "Perú 1"},
                {"f_deposito_sueldo", "05/03/2004"},
                {"gastos_fijos", "10.50"},
                {"gastos_porcent", "2.5"},
                {"porcent_descuento", "12.50"},
                {"lim_sup_descuento", "900.00"},
                {"lim_inf_descuento", "10"},
                {"vgac", "1"},
                {"porcent_aprob", "60"},
                {"importe_minimo", "50"},
                {"minimo_anulacion_nivel", "20"},
                {"cobro_por_recibo", "1"},
                {"cobro_por_banco", "0"},
                {"utiliza_certificaciones", "0"},
                {"procesador_cobranza", "Procesador Legislatura"},
                {"nivel_inicial_socios", "3"},
                {"f_tent_corte", "F-5"},
                {"f_tent_envio", "P+5"}};
    }
};

} // namespace

TEST(Codificacion, PorcentajesComoFracciones)
{
    // A percent becomes a fraction with four decimals, e.g. 12.5 / 100 = 0.1250. Up to three
    // integer digits and two decimals are accepted, so 999.99 passes and 1234 or 12.345 do not.
    const QList<QPair<QString, QString>> casos = {{"12.5", "0.1250"}, {"12.50", "0.1250"},
                                                  {"60", "0.6000"},   {"0.01", "0.0001"},
                                                  {"100", "1.0000"},  {"999.99", "9.9999"}};
    for (const auto &[tecleado, guardado] : casos)
        EXPECT_EQ(PorcentajeAFraccion(tecleado), guardado) << tecleado.toStdString();
    // Rejected: empty, four integer digits, three decimals, a sign, a comma as decimal separator,
    // letters and a lone point.
    for (const QString malo : {"", "1234", "12.345", "-1", "12,5", "abc", "."})
        EXPECT_THROW(PorcentajeAFraccion(malo), EValida) << malo.toStdString();
    // The reverse shows two decimals (0.6 gives 60.00), and an empty value stays empty instead of
    // failing.
    EXPECT_EQ(FraccionAPorcentaje("0.6"), "60.00");
    EXPECT_EQ(FraccionAPorcentaje("0.1250"), "12.50");
    EXPECT_EQ(FraccionAPorcentaje(""), "");
}

TEST(Codificacion, FechasTentativasYProcesadores)
{
    // AntesDelFin yields "F-" and DesdeComienzo "P+" before the day count, with leading zeros
    // dropped ("05" gives "P+5"); missing days or direction Ninguna yield an empty code.
    EXPECT_EQ(CodigoFechaTentativa("5", TDireccionFecha::AntesDelFin), "F-5");
    EXPECT_EQ(CodigoFechaTentativa("05", TDireccionFecha::DesdeComienzo), "P+5");
    EXPECT_EQ(CodigoFechaTentativa("", TDireccionFecha::AntesDelFin), "");
    EXPECT_EQ(CodigoFechaTentativa("5", TDireccionFecha::Ninguna), "");
    EXPECT_EQ(DiasFechaTentativa("F-12"), "12");
    EXPECT_EQ(DireccionFechaTentativa("P+3"), TDireccionFecha::DesdeComienzo);

    // Leaving a row with both fields rebuilds its code; "Grabar" keeps the row being edited.
    TFechasTentativas f;
    // Only the cut-off code is loaded; the second row (envío) starts with no code.
    f.Cargar({{"f_tent_corte", "P+1"}});
    EXPECT_EQ(f.Seleccionar(0).dias, "1");
    f.Confirmar({"5", TDireccionFecha::AntesDelFin});
    // Moving to row 1 leaves row 0 with both fields set, so its P+1 is replaced by F-5.
    f.Seleccionar(1);
    // Days without a direction cannot make a code, so the envío row stays empty when dumped.
    f.Confirmar({"7", TDireccionFecha::Ninguna}); // incomplete: the row keeps its code
    TValores v;
    f.Volcar(v);
    EXPECT_EQ(v.value("f_tent_corte"), "F-5");
    EXPECT_EQ(v.value("f_tent_envio"), "");

    TColumna dep;
    dep.opciones = ProcesadoresDependencias();
    // textoDesconocido is what TextoOpcion shows for a stored code missing from the options, and
    // what ValorOpcion turns back into an empty value.
    dep.textoDesconocido = TEXTO_NINGUNO;
    EXPECT_EQ(ValorOpcion(dep, "Procesador Legislatura"), "PROCESADOR_COBRANZA_LEGISLATURA");
    EXPECT_EQ(ValorOpcion(dep, TEXTO_NINGUNO), "");
    EXPECT_EQ(TextoOpcion(dep, "PROCESADOR_COBRANZA_GOBIERNO_CIUDAD"),
              "Procesador Gobierno de la Ciudad");
    // Both a code that is not among the dependency processors and an arbitrary code show
    // TEXTO_NINGUNO.
    EXPECT_EQ(TextoOpcion(dep, "PROCESADOR_COBRANZA_GALICIA"), TEXTO_NINGUNO);
    EXPECT_EQ(TextoOpcion(dep, "OTRO"), TEXTO_NINGUNO);
}

TEST_F(Tablas, CodigosDeTresYCincoCifras)
{
    // With the sequences set to 14 the next codes use 15: "001" followed by 015 for an Id3 table
    // and 00015 for the other kind, hence 6 and 8 characters.
    Ejecutar("select setval(seq_id_pais, 14)");
    Ejecutar("select setval(seq_id_localidad, 14)");
    TServicioTablas s(*mutual);
    EXPECT_EQ(s.Alta(TTablaRef::Paises, {{"descripcion", "Perú"}}), "001015");
    EXPECT_EQ(s.Alta(TTablaRef::Localidades, {{"descripcion", "Lima"}}), "00100015");
    // Every table takes a text with an apostrophe and an eñe as it was typed.
    for (TTablaRef t : TodasLasTablas()) {
        const TTablaReferencia &d = TablaReferencia(t);
        if (t == TTablaRef::Dependencias)
            continue; // needs its required amounts: below
        // A means always says whether it has "A Orden De" (the column takes no NULL).
        const QString codigo = s.Alta(t, {{"descripcion", "D'Ñandú \\ 1"}, {"a_orden", "No"}});
        // The code Alta returns is the key of the new row, so reading by it confirms the insert
        // landed there.
        EXPECT_EQ(Valor1("select descripcion from " + d.tabla + " where " + d.clave + "='" +
                         codigo + "'"),
                  "D'Ñandú \\ 1")
            << d.tabla.toStdString();
        EXPECT_EQ(codigo.size(), d.tipoId == TNucleo::Id3 ? 6 : 8) << d.tabla.toStdString();
    }
}

TEST_F(Tablas, LaDependenciaGuardaSusValoresYSeHabilitaAlGrabar)
{
    TServicioTablas s(*mutual);
    // Stored forms: 12.50 becomes 0.1250, 2.5 becomes 0.0250, 60 becomes 0.6000, 10 becomes 10.00,
    // 05/03/2004 becomes 2004-03-05, and the processor's text becomes its code; a new dependency
    // is saved enabled, and columns not given are NULL.
    const QString d = s.Alta(TTablaRef::Dependencias, Dependencia("Legislatura"));
    const QStringList columnas = {
        "porcent_descuento", "gastos_porcent",      "porcent_aprob",       "gastos_fijos",
        "lim_inf_descuento", "f_deposito_sueldo",   "f_tent_corte",        "f_tent_envio",
        "f_tent_cierre_cob", "procesador_cobranza", "habilitada",          "periodo_deshabilitada",
        "a_orden_de",        "path_envio",          "nivel_inicial_socios"};
    EXPECT_EQ(Fila("dependen", "id_analitica", d, columnas),
              "porcent_descuento=0.1250|gastos_porcent=0.0250|porcent_aprob=0.6000|"
              "gastos_fijos=10.50|lim_inf_descuento=10.00|f_deposito_sueldo=2004-03-05|"
              "f_tent_corte=F-5|f_tent_envio=P+5|f_tent_cierre_cob=NULL|"
              "procesador_cobranza=PROCESADOR_COBRANZA_LEGISLATURA|habilitada=1|"
              "periodo_deshabilitada=NULL|a_orden_de=NULL|path_envio=NULL|nivel_inicial_socios=3");
    // F-5 counts back from the month's end: March has 31 days, 31 - 5 = 26.
    EXPECT_EQ(FechaTentativaDependencia(*mutual, d, "200403", TipoFechaTentativa::Corte),
              QDate(2004, 3, 26));
    // P+5 counts from the month's start and lands on day 5 of May.
    EXPECT_EQ(FechaTentativaDependencia(*mutual, d, "200405", TipoFechaTentativa::Envio),
              QDate(2004, 5, 5));

    // Disabled elsewhere, with a payee set elsewhere: the form's save enables it again and
    // leaves the payee alone.
    Ejecutar("update dependen set habilitada=0, periodo_deshabilitada='200403', "
             "a_orden_de='Tesorería' where id_analitica='" +
             d + "'");
    TEdicionTabla e(*mutual, TTablaRef::Dependencias, "No se encontró la dependencia %1");
    e.Preparar();
    // Only the dependency created here exists, so the editor lists exactly one row.
    ASSERT_EQ(e.Filas().size(), 1);
    TValores v = e.Seleccionar(0);
    EXPECT_EQ(v.value("porcent_descuento"), "12.50");
    EXPECT_EQ(v.value("porcent_aprob"), "60.00");
    EXPECT_EQ(v.value("procesador_cobranza"), "Procesador Legislatura");
    // 12.5 typed goes through the same encoder as on insert and is stored as 0.1250.
    v["porcent_aprob"] = "12.5";
    ASSERT_TRUE(e.PuedeGrabar(v));
    e.Grabar(v);
    // Saving through the editor sets habilitada back to 1 and clears periodo_deshabilitada, but
    // does not write a_orden_de, which keeps the value set outside.
    EXPECT_EQ(Fila("dependen", "id_analitica", d,
                   {"habilitada", "periodo_deshabilitada", "a_orden_de", "porcent_aprob"}),
              "habilitada=1|periodo_deshabilitada=NULL|a_orden_de=Tesorería|porcent_aprob=0.1250");

    // An unknown stored processor shows "[Ninguno]".
    Ejecutar("update dependen set procesador_cobranza='OTRO' where id_analitica='" + d + "'");
    // Seleccionar reads the row again from the server, so the code changed after Preparar is what
    // it decodes.
    EXPECT_EQ(e.Seleccionar(0).value("procesador_cobranza"), TEXTO_NINGUNO);
}

TEST_F(Tablas, ValoresInvalidosYDescripcionRepetidaNoEscribenNada)
{
    TServicioTablas s(*mutual);
    const QString d = s.Alta(TTablaRef::Dependencias, Dependencia("Hospital"));
    const QString antes = Valor1("select count(*) from dependen");
    // Each value breaks a different encoder: four integer digits of percent, three decimals of an
    // amount, 31 February, and a non-numeric level.
    const QList<QPair<QString, QString>> malos = {{"porcent_descuento", "1000"},
                                                  {"gastos_fijos", "1.234"},
                                                  {"f_deposito_sueldo", "31/02/2004"},
                                                  {"nivel_inicial_socios", "x"}};
    for (const auto &[columna, valor] : malos) {
        TValores v = Dependencia("Otra");
        v[columna] = valor;
        EXPECT_THROW(s.Alta(TTablaRef::Dependencias, v), EValida) << columna.toStdString();
    }
    // The repeated-description check ignores case: "hospital" collides with "Hospital".
    EXPECT_EQ(Error([&] { s.Alta(TTablaRef::Dependencias, Dependencia("hospital")); }),
              "Ya existe una dependencia con la descripción \"hospital\"");
    const QString otra = s.Alta(TTablaRef::Dependencias, Dependencia("Garrahan"));
    TEdicionTabla e(*mutual, TTablaRef::Dependencias, "No se encontró la dependencia %1");
    e.Preparar();
    // The list's order is not assumed; the index of the row for Garrahan is picked.
    const int i = e.Filas()[0].codigo == otra ? 0 : 1;
    TValores v = e.Seleccionar(i);
    v["descripcion"] = "Hospital";
    // Renaming one row to another's description is rejected as well, and neither row changes.
    EXPECT_THROW(e.Grabar(v), EValida);
    // Only Garrahan was added since antes; none of the rejected inserts wrote a row.
    EXPECT_EQ(Valor1("select count(*) from dependen"), QString::number(antes.toInt() + 1));
    EXPECT_EQ(Valor1("select descripcion from dependen where id_analitica='" + otra + "'"),
              "Garrahan");
    EXPECT_EQ(Valor1("select descripcion from dependen where id_analitica='" + d + "'"),
              "Hospital");
}

TEST_F(Tablas, OtroPuestoCambioElRegistro)
{
    TServicioTablas s(*mutual);
    const QString c = s.Alta(TTablaRef::TiposSocio, {{"descripcion", "Activo"}});
    TEdicionTabla e(*mutual, TTablaRef::TiposSocio, "No se encontró el tipo de socio %1");
    e.Preparar();
    int i = 0;
    while (e.Filas()[i].codigo != c)
        ++i;
    TValores v = e.Seleccionar(i);
    std::shared_ptr<CBDAccess> conexion;
    // The second station writes through its own connection after the editor read the row, so the
    // editor holds stale values.
    auto otro = OtroPuesto(conexion);
    TServicioTablas(*otro).Modificar(TTablaRef::TiposSocio, c, {{"descripcion", "Adherente"}}, {});
    v["descripcion"] = "Vitalicio";
    // Saving over a record changed since it was read throws ERegistroModificado and keeps the
    // other station's value.
    EXPECT_THROW(e.Grabar(v), ERegistroModificado);
    EXPECT_EQ(Valor1("select descripcion from tipo_socio where id_tipo_socio='" + c + "'"),
              "Adherente");
    // Read again, the change goes through.
    v = e.Seleccionar(i);
    v["descripcion"] = "Vitalicio";
    e.Grabar(v);
    EXPECT_EQ(Valor1("select descripcion from tipo_socio where id_tipo_socio='" + c + "'"),
              "Vitalicio");
    // A record removed meanwhile is told by its form's text.
    Ejecutar("delete from tipo_socio where id_tipo_socio='" + c + "'");
    // The form's text replaces %1 with the missing code.
    EXPECT_EQ(Error([&] { e.Seleccionar(i); }), "No se encontró el tipo de socio " + c);
}

TEST_F(Tablas, LosTiposDeDocumentoCacheadosSeLeenDeNuevo)
{
    TServicioTablas s(*mutual);
    const QString c = s.Alta(
        TTablaRef::TiposDocumento,
        {{"descripcion", "Documento"}, {"codigo_banco_galicia", "DU"}, {"abreviatura", "DNI"}});
    // The same abbreviation is cached under two keys, ABRDOC plus the code and
    // tipo_documento.abreviatura. plus the code.
    const auto abreviatura = [&](const QString &prefijo) {
        return mutual->ValorCacheado(prefijo + c, "select abreviatura from tipo_documento where "
                                                  "id_tipo_documento='" +
                                                      c + "'");
    };
    EXPECT_EQ(abreviatura("ABRDOC"), "DNI");
    EXPECT_EQ(abreviatura("tipo_documento.abreviatura."), "DNI");
    s.Modificar(TTablaRef::TiposDocumento, c,
                {{"descripcion", "Documento"},
                 {"codigo_banco_galicia", "DU"},
                 {"abreviatura", ""},
                 {"codigo_gobierno_ciudad", "7"}},
                {});
    // After Modificar both keys give the new value instead of the cached "DNI", so the change
    // reaches every cached copy.
    EXPECT_EQ(abreviatura("ABRDOC"), "");
    EXPECT_EQ(abreviatura("tipo_documento.abreviatura."), "");
    // The emptied abbreviation is stored as NULL, and a column absent on insert is written on
    // update.
    EXPECT_EQ(
        Fila("tipo_documento", "id_tipo_documento", c, {"abreviatura", "codigo_gobierno_ciudad"}),
        "abreviatura=NULL|codigo_gobierno_ciudad=7");
}

TEST_F(Tablas, FormaSinComprobanteDerivado)
{
    TEdicionTabla e(*mutual, TTablaRef::FormasCobroPago,
                    "No se encontró la forma de cobro/pago %1");
    // The option lists are loaded before Preparar so that Nuevo and Seleccionar can show texts for
    // these columns.
    for (const char *c : {"id_cuenta_contable", "id_tipo_analitica", "comp_derivado"})
        e.CargarOpciones(c);
    e.Preparar();
    TValores v = e.Nuevo();
    EXPECT_EQ(v.value("comp_derivado"), TEXTO_NINGUNO);
    EXPECT_EQ(v.value("id_tipo_analitica"), "[Ninguna]");
    v["descripcion"] = "Vale";
    v["id_cuenta_contable"] = e.OpcionesDe("id_cuenta_contable").value(0).texto;
    v["pide_analitica"] = "No pide";
    v["a_orden"] = "Si";
    v["nro_derivado_nulo"] = "Si"; // left over: without a voucher type it means nothing
    ASSERT_TRUE(e.PuedeGrabar(v));
    const QString c = e.Grabar(v).value("id_forma_cobropago");
    // No voucher type gives NULL voucher and NULL nro_derivado_nulo despite the "Si"; "[Ninguna]"
    // becomes NULL, "No pide" becomes N, "Si" becomes 1, and definida is saved as 0.
    EXPECT_EQ(Fila("forma_cobropago", "id_forma_cobropago", c,
                   {"comp_derivado", "nro_derivado_nulo", "id_tipo_analitica", "pide_analitica",
                    "definida", "a_orden"}),
              "comp_derivado=NULL|nro_derivado_nulo=NULL|id_tipo_analitica=NULL|"
              "pide_analitica=N|definida=0|a_orden=1");
    // With a derived voucher "Grabar" waits for "Si" or "No".
    const QString derivado = e.OpcionesDe("comp_derivado").value(1).texto;
    ASSERT_FALSE(derivado.isEmpty());
    v["comp_derivado"] = derivado;
    v["nro_derivado_nulo"] = "";
    // Once a derived voucher is chosen, an empty nro_derivado_nulo blocks saving.
    EXPECT_FALSE(e.PuedeGrabar(v));
    v["nro_derivado_nulo"] = "No";
    EXPECT_TRUE(e.PuedeGrabar(v));
    // Stored codes the lists lack are told; an unknown assignment shows "Asigna Actual".
    Ejecutar("update forma_cobropago set id_cuenta_contable='X1', pide_analitica='Z' "
             "where id_forma_cobropago='" +
             c + "'");
    // Listar reloads the rows so the codes written outside are the ones decoded.
    e.Listar();
    int i = 0;
    while (e.Filas()[i].codigo != c)
        ++i;
    v = e.Seleccionar(i);
    // A cuenta contable missing from its list shows empty and adds a warning to Avisos, while an
    // unknown pide_analitica code shows "Asigna Actual" with no warning.
    EXPECT_EQ(v.value("pide_analitica"), "Asigna Actual");
    EXPECT_EQ(v.value("id_cuenta_contable"), "");
    EXPECT_EQ(e.Avisos(), QStringList({"No se encontró la cuenta contable X1"}));
}

TEST(DosListas, EstadosPendientes)
{
    TDosListas l;
    // Two items start unassigned and one assigned; C carries the data x=1, which CambiarDatos
    // later compares against.
    l.Cargar({{"A", "a", {}, {}, {}}, {"B", "b", {}, {}, {}}}, {{"C", "c", {}, {{"x", "1"}}, {}}});
    const auto estados = [&] {
        QStringList s;
        for (const auto &i : l.Libres())
            s << "-" + i.id + ":" + TextoEstado(i.estado);
        for (const auto &i : l.Asignados())
            s << "+" + i.id + ":" + TextoEstado(i.estado);
        return s.join(" ");
    };
    // Moving items appends them to the end of the other list, so after these two calls the
    // unassigned list is B, C and the assigned list is A.
    l.Asignar(0); // A: IGNOR -> ALTA
    l.Quitar(0);  // C: IGNOR -> BAJA
    EXPECT_EQ(estados(), "-B:IGNOR -C:BAJA +A:ALTA");
    // Undoing a move returns an item to IGNOR: back on its starting side nothing is pending. The
    // unassigned list is then B, C, A, so index 1 is C.
    l.Quitar(0);  // A back: IGNOR
    l.Asignar(1); // C back: IGNOR
    EXPECT_EQ(estados(), "-B:IGNOR -A:IGNOR +C:IGNOR");
    EXPECT_FALSE(l.HayPendientes());
    // Changing the data of an originally assigned item marks it MODIF.
    l.CambiarDatos(0, {{"x", "2"}});
    EXPECT_EQ(estados(), "-B:IGNOR -A:IGNOR +C:MODIF");
    l.Quitar(0); // a changed assignment removed: BAJA
    EXPECT_EQ(estados(), "-B:IGNOR -A:IGNOR -C:BAJA");
    // Index 2 is C, appended by the previous Quitar; returning it restores MODIF because its data
    // still differ from those loaded.
    l.Asignar(2); // and back, its change still pending
    EXPECT_EQ(estados(), "-B:IGNOR -A:IGNOR +C:MODIF");
}

TEST_F(Tablas, DependenciasPorLugarEnUnaSolaUnidad)
{
    TServicioTablas s(*mutual);
    const QString a = s.Alta(TTablaRef::Dependencias, Dependencia("A"));
    const QString b = s.Alta(TTablaRef::Dependencias, Dependencia("B"));
    Ejecutar("insert into dependen_lugar values ('L01', '" + a + "')");
    TEdicionDependenciasPorLugar e(*mutual);
    e.CargarLugares();
    EXPECT_EQ(e.Lugares(), QStringList({"L01"}));
    // Elegir reports each failed query and its exception to this callback; none is expected here,
    // so any call fails the test.
    const auto sinFallas = [](const QString &q, const std::exception &) {
        ADD_FAILURE() << q.toStdString();
    };
    // "L0" is not accepted as a place: Elegir returns false and both lists stay empty.
    EXPECT_FALSE(e.Elegir("L0", sinFallas));
    EXPECT_TRUE(e.Listas().Libres().isEmpty() && e.Listas().Asignados().isEmpty());
    ASSERT_TRUE(e.Elegir("L01", sinFallas));
    ASSERT_EQ(e.Listas().Asignados().size(), 1);
    // A moved to the unassigned and B assigned; B is meanwhile assigned from elsewhere: the
    // insert fails and the deletion of A goes back with it.
    e.Listas().Quitar(0);
    e.Listas().Asignar(0);
    Ejecutar("insert into dependen_lugar values ('L01', '" + b + "')");
    try {
        e.Grabar();
        FAIL() << "saved";
    } catch (const EGrabacionAsignaciones &x) {
        // Saving stops at step 1, the insert of B, and the deletion of A is undone with it: the
        // table still holds A and B.
        EXPECT_EQ(x.Paso(), 1);
    }
    EXPECT_EQ(Valor1("select group_concat(iddependen order by iddependen) from dependen_lugar"),
              a + "," + b);
    // The lists are untouched by the failed save, so it can be retried with the same pending
    // moves.
    EXPECT_TRUE(e.Listas().HayPendientes());
    Ejecutar("delete from dependen_lugar where iddependen='" + b + "'");
    // With the conflicting row gone, the retry leaves only L01 with B.
    e.Grabar();
    EXPECT_EQ(Valor1("select group_concat(concat(idlugarinstal, iddependen)) from dependen_lugar"),
              "L01" + b);
    EXPECT_FALSE(e.Listas().HayPendientes());
    // A new place of three characters joins the chooser.
    EXPECT_TRUE(e.Elegir("N02", sinFallas));
    EXPECT_TRUE(e.Lugares().contains("N02"));
}

TEST_F(Tablas, FormasPorOpcion)
{
    TEdicionFormasPorOpcion e(*mutual);
    // Controls and options are loaded before Elegir, which fills the two lists for the chosen
    // option.
    e.CargarControles();
    e.CargarOpciones();
    ASSERT_FALSE(e.Opciones().isEmpty());
    const auto sinFallas = [](const QString &q, const std::exception &) {
        ADD_FAILURE() << q.toStdString();
    };
    e.Elegir(0, sinFallas);
    const QString opcion = e.Opciones()[0].valor;
    // The option's existing assignments are deleted and the option chosen again, so the lists are
    // reread and the test starts with nothing assigned.
    Ejecutar("delete from formas_forms where id_formulario=" + opcion);
    e.Elegir(0, sinFallas);
    ASSERT_TRUE(e.Listas().Asignados().isEmpty());
    e.Listas().Asignar(0);
    const QString forma = e.Listas().Asignados()[0].id;
    // A newly assigned form has no data yet, so saving is not allowed.
    EXPECT_FALSE(e.PuedeGrabar());
    // The data are sign, limit, date control and legend; 100 with sign P is accepted and kept as
    // 100.00.
    e.CambiarDatos(0, {"P", "100", e.Controles()[0].valor, "Caja D'Ñu"});
    // A limit against the sign, or not an amount, changes nothing.
    for (const auto &[signo, tope] :
         QList<QPair<QString, QString>>{{"P", "-10"}, {"N", "5"}, {"P", "1e3"}, {"I", "x"}}) {
        EXPECT_EQ(Error([&] {
                      e.CambiarDatos(0, {signo, tope, e.Controles()[0].valor, "Caja D'Ñu"});
                  }),
                  "El importe ingresado es inválido")
            << tope.toStdString();
        // A rejected change leaves the previous data in place.
        EXPECT_EQ(TEdicionFormasPorOpcion::Datos(e.Listas().Asignados()[0]).tope, "100.00");
    }
    ASSERT_TRUE(e.PuedeGrabar());
    // The assignment is written with the data as entered, including the apostrophe and eñe in the
    // legend.
    e.Grabar();
    EXPECT_EQ(Valor1("select concat_ws('|', id_forma, signo_importe, tope_importe, control_fecha, "
                     "leyenda) from formas_forms where id_formulario=" +
                     opcion),
              forma + "|P|100.00|" + e.Controles()[0].valor + "|Caja D'Ñu");
    e.Elegir(0, sinFallas);
    // N takes a negative limit; -3.5 is stored as -3.50, and the new control and legend replace
    // the old ones.
    e.CambiarDatos(0, {"N", "-3.5", e.Controles()[3].valor, "Otra"});
    e.Grabar();
    EXPECT_EQ(Valor1("select concat_ws('|', signo_importe, tope_importe, control_fecha, leyenda) "
                     "from formas_forms where id_formulario=" +
                     opcion),
              "N|-3.50|" + e.Controles()[3].valor + "|Otra");
    // Removing the assignment and saving deletes its row, leaving the option with none.
    e.Listas().Quitar(0);
    e.Grabar();
    EXPECT_EQ(Valor1("select count(*) from formas_forms where id_formulario=" + opcion), "0");
}
