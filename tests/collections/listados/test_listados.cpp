// The listings of a collection order, printed through the processors' commands, and the
// service queries of the listing screens, against the database.
#include "FixtureCobranzas.h"
#include "collections/UListadosCobranza.h"
#include "collections/UProcesadorCobranzaDependencia.h"
#include "collections/UServicioListadosCobranza.h"
#include "core/uPeriodo.h"
#include "platform/USalidaInformes.h"

namespace {

// Listings fixture: it registers the collection processors and listings for each test and gives
// Error for checking refusal messages.
class ListadosCobranza : public CobranzasTest
{
protected:
    // Registration happens after the base setup, so the processors exist when the tests create
    // them.
    void SetUp() override
    {
        CobranzasTest::SetUp();
        RegistrarProcesadoresCobranza();
        RegistrarListadosCobranza();
    }
    // Both listing registrations are cleared with nullptr before the base teardown runs.
    void TearDown() override
    {
        TProcesadorCobranza::RegistrarListadoControlEnvio(nullptr);
        TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(nullptr);
        CobranzasTest::TearDown();
    }
    // Runs f and returns the message of any Exception it throws, or an empty string when nothing
    // is thrown; other exception types propagate.
    static QString Error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Exception &e) {
            return e.Mensaje();
        }
        return {};
    }
};

} // namespace

TEST_F(ListadosCobranza, ElListadoDeControlAcumulaPorSocioYSeImprimeDesdeElProcesador)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio();
    // Legajo "37" for a, which the listing is expected to show padded as "0037".
    Ejecutar("update socios set legajo='37' where id_analitica='" + a + "'");
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // Two lines for a, on instalments 1 and 2, and one line for b: 100.00 + 50.00 + 70.00.
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy, 1}, {a, 5000, hoy, 2}, {b, 7000, hoy, 1}}));
    // Takes the largest collection-order id of this bank as the order just generated.
    const QString orden = Valor1("select max(id_comprob) from comprobantes where "
                                 "id_tipo_comprob='" +
                                 Def("TCOM_OCOBRANZA") + "' and id_analitica='" + banco + "'");

    TListadoControlEnvio l(*mutual, orden, Def("TANA_BANCO"), banco);
    l.Preparar();
    ASSERT_EQ(l.Filas().size(), 3u);
    EXPECT_EQ(l.Filas()[0].codigo, a);
    EXPECT_EQ(l.Filas()[0].legajo, "0037");
    // The running total is empty on a's first row and shows 150.00 (100.00 + 50.00) on a's last
    // row; b's only row shows 70.00.
    EXPECT_EQ(l.Filas()[0].acumulado, "");
    EXPECT_EQ(l.Filas()[1].acumulado, "150.00");
    EXPECT_EQ(l.Filas()[2].acumulado, "70.00");
    // The total is 100.00 + 50.00 + 70.00 = 220.00.
    EXPECT_EQ(l.Total().Texto(2), "220.00");
    EXPECT_EQ(l.Destino(), "Banco " + banco);

    // Command 100 of the processor prints it on the default printer.
    Informes::TSalidaMemoria salida;
    // While instalada exists, prints are captured in salida.impresos instead of going to a
    // printer.
    Informes::TSalidaInstalada instalada(salida);
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // The order id is the command's only argument.
    q->EjecutarComando({TProcesadorCobranza::ComandoListadoControl, {}, {}}, {orden});
    ASSERT_EQ(salida.impresos.size(), 1u);
    const QString volcado = salida.impresos[0].Volcar();
    // The dump must include the heading with the month and year, the padded legajo, the member's
    // running total, the grand total, the page count and the destination.
    for (const QString &texto :
         {QStringLiteral("ORBELIA"),
          "Listado de Control de Envío del Período: " + PeriodoAMesAnio(periodo),
          QStringLiteral("0037"), QStringLiteral("150.00"), QStringLiteral("220.00"),
          QStringLiteral("Hoja 1 de 1"), "Banco " + banco})
        EXPECT_TRUE(volcado.contains(texto)) << texto.toStdString();
}

TEST_F(ListadosCobranza, ElListadoDeEnvioDeDependenciaNombraElMesYNumeraLasFilas)
{
    // A "yyyymm" period becomes the upper-case month name, a slash and the year.
    EXPECT_EQ(TListadoEnvioGarrahan::MesAnio("200503"), "MARZO/2005");
    EXPECT_EQ(TListadoEnvioGarrahan::MesAnio("200512"), "DICIEMBRE/2005");
    // Numeric legajos are padded to four digits, longer ones are kept as they are, and an empty or
    // non-numeric one becomes "0000".
    for (auto [legajo, esperado] : std::vector<std::pair<QString, QString>>{
             {"37", "0037"}, {"12345", "12345"}, {"", "0000"}, {"A1", "0000"}})
        EXPECT_EQ(TListadoOrdenCobranza::Legajo(legajo), esperado) << legajo.toStdString();

    const QDate hoy = QDate::currentDate();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, "200503");
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy}, {b, 2500, hoy}}));
    const QString orden = Valor1("select max(id_comprob) from comprobantes where "
                                 "id_tipo_comprob='" +
                                 Def("TCOM_OCOBRANZA") + "' and id_analitica='" + banco + "'");
    // The order's period is forced to 200503 so that the printed month can be checked against a
    // fixed value.
    Ejecutar("update comprobantes set periodo='200503' where id_comprob='" + orden + "'");
    TListadoEnvioGarrahan l(*mutual, orden, Def("TANA_BANCO"), banco);
    l.Preparar();
    const QString volcado = l.Informe().Componer().Volcar();
    // 125.00 is 100.00 + 25.00, the two members' lines.
    for (const QString &texto : {QStringLiteral("MARZO/2005"), QStringLiteral("Presidente"),
                                 QStringLiteral("125.00"), QStringLiteral("Hoja 1 de 1")})
        EXPECT_TRUE(volcado.contains(texto)) << texto.toStdString();
}

TEST_F(ListadosCobranza, ImportesAdHocCodigoYAprobadoDeUnSocio)
{
    TServicioListadosCobranza s(*mutual);
    const QString a = Socio();
    using A = std::array<Currency, 3>;
    // A member with no saved row reads as three default amounts.
    EXPECT_EQ(s.ImportesAdHoc(a), (A{}));
    // The middle amount is a default Currency, which the check further down shows is stored as
    // NULL.
    s.GuardarImportesAdHoc(a, {Currency::DesdeCentavos(1050), {}, Currency::DesdeCentavos(3)});
    // Saving again replaces the member's row: never a second one.
    s.GuardarImportesAdHoc(a, {Currency::DesdeCentavos(2000), {}, Currency::DesdeCentavos(7)});
    EXPECT_EQ(s.ImportesAdHoc(a),
              (A{Currency::DesdeCentavos(2000), {}, Currency::DesdeCentavos(7)}));
    // One row only, with importe2 stored as NULL.
    EXPECT_EQ(Valor1("select concat(count(*),' ',ifnull(importe2,'NULL')) from importes_ad_hoc "
                     "where id_socio='" +
                     a + "'"),
              "1 NULL");
    s.GuardarCodigoCobranza(a, "X1");
    EXPECT_EQ(s.CodigoCobranzaSocio(a), "X1");
    // Saving an empty code stores NULL, not an empty string.
    s.GuardarCodigoCobranza(a, "");
    EXPECT_EQ(
        Valor1("select ifnull(codigo_cobranza,'NULL') from socios where id_analitica='" + a + "'"),
        "NULL");
    s.GuardarAprobado(a, Currency::DesdeCentavos(123456));
    // 123456 centavos are stored as 1234.56.
    EXPECT_EQ(Valor1("select aprobado from socios where id_analitica='" + a + "'"), "1234.56");
}

TEST_F(ListadosCobranza, CantidadesDeRegistrosDeUnBanco)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio(), c = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy}, {b, 2500, hoy}, {c, 3000, hoy}}));
    // The second of the three records is rejected with "R10", and the other two are accepted.
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {{}, "R10", {}}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 3);
    q->GrabarCobranza(true);
    // Three sent, two accepted and one rejected after the answer is saved.
    const auto r =
        TServicioListadosCobranza(*mutual).ContarRegistrosBanco(Def("TANA_BANCO"), banco, periodo);
    EXPECT_EQ(r.enviados, 3);
    EXPECT_EQ(r.aceptados, 2);
    EXPECT_EQ(r.rechazados, 1);
}

TEST_F(ListadosCobranza, InformacionDeCobranzaDeUnaDependencia)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep')");
    const QString cobrado = Socio(), sinRespuesta = Socio(), sinMovimientos = Socio();
    // All three members belong to the new employer; sinMovimientos gets no order at all.
    for (const QString &s : {cobrado, sinRespuesta, sinMovimientos})
        Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica='" + s + "'");
    TServicioListadosCobranza servicio(*mutual);
    using F = TServicioListadosCobranza;
    // Without a cut-off row for the employer and period, the query is refused with this message.
    EXPECT_EQ(Error([&] { servicio.InformacionCobranza(dep, periodo, F::FaltaInformacionBanco); }),
              "La dependencia no está en condiciones para generar el detalle");
    // The cut-off row with today's date is what lets the queries below run.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values ('" + dep +
             "','" + periodo + "','" + hoy.toString("yyyy-MM-dd") + "')");

    // One bank debits its member; the other's answer has not arrived.
    const QString banco1 = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString banco2 = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p1 = Procesador(PROCESADOR_COBRANZA_GALICIA, banco1, hoy, periodo);
    ASSERT_TRUE(Generar(*p1, {{cobrado, 10000, hoy}}));
    auto p2 = Procesador(PROCESADOR_COBRANZA_GALICIA, banco2, hoy, periodo);
    ASSERT_TRUE(Generar(*p2, {{sinRespuesta, 8000, hoy}}));
    // Only banco1 gets an answer, accepting its single record, so banco2's member stays without an
    // answer.
    EscribirArchivo(ArchivoRespuesta(banco1),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco1)), {{}}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco1, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 1);
    q->GrabarCobranza(true);

    // Each row becomes "member sent collected mark", read through the linked record set.
    auto filas = [&](unsigned filtros) {
        QStringList l;
        auto r = servicio.InformacionCobranza(dep, periodo, filtros);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            l << x->Valor("id_socio") + " " + x->Valor("envio_real_cobranza") + " " +
                     x->Valor("total_cobrado") + " " + x->Valor("falta_info");
        return l;
    };
    // Only bit 128: the member whose answer is missing, marked.
    EXPECT_EQ(filas(F::FaltaInformacionBanco), QStringList{sinRespuesta + " 80.00 0.00 *"});
    // The collected member shows 100.00 sent and 100.00 collected, and has no mark.
    EXPECT_EQ(filas(F::CobranzasNormales), QStringList{cobrado + " 100.00 100.00 "});
    // Members without movements are listed only by conditions zeros satisfy.
    EXPECT_EQ(filas(F::DebitosRechazados), QStringList{});
    // With no filter bits, no member is listed.
    EXPECT_EQ(filas(0), QStringList{});
    // A call leaves no temporary table behind for the next one.
    EXPECT_NO_THROW(filas(F::FaltaInformacionBanco));
}

TEST_F(ListadosCobranza, ListadoDeCobranzaDeUnaDependencia)
{
    using F = TServicioListadosCobranza;
    // One legend per selected condition, so the combined flag adds two: one per balance.
    EXPECT_EQ(
        TListadoCobranza::Leyendas(F::SaldoACobrarSociosYCargaAnticipada | F::CobranzasNormales),
        (QStringList{"Cobranzas normales", "Saldo en A Cobrar Socios",
                     "Saldo en Carga Anticipada"}));
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " + dep +
             "')");
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values ('" + dep +
             "','" + periodo + "','" + hoy.toString("yyyy-MM-dd") + "')");
    const QString a = Socio();
    Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica='" + a + "'");
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 8000, hoy}}));

    // The bank's answer is never loaded, so a's 80.00 is still waiting for the bank's information.
    TListadoCobranza l(*mutual, dep, periodo, F::FaltaInformacionBanco);
    l.Preparar();
    ASSERT_EQ(l.Filas().size(), 1u);
    // The one listed member is the one marked.
    EXPECT_EQ(l.Marcados(), 1);
    // The second total equals the 80.00 generated for a.
    EXPECT_EQ(l.Totales()[1].Texto(2), "80.00");
    const QString volcado = l.Informe().Componer().Volcar();
    for (const QString &texto :
         {QStringLiteral("LISTADO DE COBRANZA"), QStringLiteral("Falta información del banco"),
          PeriodoAMesAnio(periodo), QStringLiteral("80.00"), QStringLiteral("Hoja 1 de 1"), a})
        EXPECT_TRUE(volcado.contains(texto)) << texto.toStdString();
}

TEST_F(ListadosCobranza, RechazosDeDosPeriodosPorSocio)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    // The period before the current one, the first of the two columns compared.
    const QString anterior = TPeriodo(hoy.addMonths(-1)).Texto();
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep')");
    const QString a = Socio(), b = Socio();
    Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica in ('" + a + "','" +
             b + "')");
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy}, {b, 2500, hoy}}));
    // a's record is rejected with "R10", and b's is accepted.
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {"R10", {}}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 2);
    q->GrabarCobranza(true);

    // Rejections of the previous and the current period for the employer's members.
    TListadoRechazos l(*mutual, dep, anterior, periodo);
    l.Preparar();
    // b was accepted, so a is the only row.
    ASSERT_EQ(l.Filas().size(), 1u);
    EXPECT_EQ(l.Filas()[0].codigo, a);
    // No rejection in the previous period, and a's 100.00 in the current one with one reason.
    EXPECT_EQ(l.Filas()[0].rechazoPeriodo1.Texto(2), "0.00");
    EXPECT_EQ(l.Filas()[0].rechazoPeriodo2.Texto(2), "100.00");
    ASSERT_EQ(l.Filas()[0].motivos2.size(), 1);
    EXPECT_TRUE(l.Filas()[0].motivos1.isEmpty());
    const QString volcado = l.Informe().Componer().Volcar();
    // The heading joins the two periods with " Y ", and the row's reason must appear in the dump.
    for (const QString &texto : {QStringLiteral("LISTADO DE RECHAZOS"),
                                 PeriodoAMesAnio(anterior) + " Y " + PeriodoAMesAnio(periodo),
                                 l.Filas()[0].motivos2[0], QStringLiteral("Hoja 1 de 1")})
        EXPECT_TRUE(volcado.contains(texto)) << texto.toStdString();
}

TEST_F(ListadosCobranza, CobranzaDeCuotasDeUnPlanPorDependencia)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    // Each test run takes a new plan id from the shared counter.
    const QString plan = QStringLiteral("PL%1").arg(++s_siguiente);
    Ejecutar("insert into planes (idplan, descripcion) values ('" + plan + "','Ayuda Económica')");
    QStringList deps;
    for (int i = 0; i < 2; ++i) {
        deps << QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
        Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + deps.last() +
                 "','Dep " + deps.last() + "')");
    }
    // a owes two equal instalments of the plan, b one, c (another employer) one; another plan's
    // instalment of a is not listed.
    const QString a = Socio(), b = Socio(), c = Socio();
    // a and b go to the first employer and c to the second; descriptions are set so the workbook's
    // name column can be checked.
    for (auto [s, d] : {std::pair{a, deps[0]}, {b, deps[0]}, {c, deps[1]}})
        Ejecutar("update socios set iddependencia='" + d + "', descripcion='SOCIO " + s +
                 "' where id_analitica='" + s + "'");
    // Only these three loans are moved to the plan; a's later 70.00 debt keeps no plan.
    QStringList prestamos = {Deuda(a, {10000, 10000}, hoy), Deuda(b, {10000}, hoy),
                             Deuda(c, {4000}, hoy)};
    for (const QString &p : prestamos)
        Ejecutar("update comprobantes set id_plan='" + plan + "' where id_comprob='" + p + "'");
    Deuda(a, {7000}, hoy);

    // The bank collects a's 200.00 and 50.00 of b's 100.00; c pays nothing.
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 20000, hoy}, {b, 10000, hoy}}));
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {{}, {}}, {-1, 5000}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 2);
    q->GrabarCobranza(true);
    // The closing carries b's remaining 50.00 away: that is not collected.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante v;
        v.tipo = Def("TCOM_CCOBRANZA");
        v.letra = Def("LCOM_SINLETRA");
        v.sucursal = "0001";
        v.fechaContable = v.fechaEmision = hoy;
        v.tipoAlta = Def("TALTA_ORIGEN");
        // A closing voucher with no analytic account of its own; its entries name b directly.
        const QString cierre = mutual->AltaComprobante(v);
        TDatosAsiento l;
        l.comprobOrigen = l.comprobDerivado = cierre;
        l.fAplicacion = hoy;
        l.tipoAnalitica = Def("TANA_SOCIO");
        l.idAnalitica = b;
        l.cuenta = Def("CC_DPRESTAMO");
        l.importe = Currency::DesdeCentavos(5000);
        l.nroPase = l.cuota = 1;
        l.debeHaber = 'H';
        // Credits b's plan instalment 1 for 50.00 and posts the matching debit on the closing
        // itself.
        l.aplComprob = prestamos[1];
        l.aplCuota = 1;
        mutual->AltaAsiento(l);
        l.nroPase = 2;
        l.debeHaber = 'D';
        l.aplComprob = cierre;
        mutual->AltaAsiento(l);
    });

    TListadoCobranzaCuotas l(*mutual, plan, periodo, deps, true);
    l.Preparar();
    ASSERT_EQ(l.Dependencias().size(), 1u); // c's instalment has nothing applied
    const TDependenciaCobranzaCuotas &g = l.Dependencias()[0];
    EXPECT_EQ(g.id, deps[0]);
    QStringList cuotas;
    for (const TCuotaCobranza &x : g.cuotas)
        cuotas << x.codigo + " " + x.importe.Texto(2) + " " + x.Cobrado().Texto(2);
    EXPECT_EQ(cuotas,
              (QStringList{a + " 100.00 100.00", a + " 100.00 100.00", b + " 100.00 0.00"}));
    // Two of the three instalments count as collected and one does not.
    EXPECT_EQ(g.Resumen(), "3 cuotas, 2 cobradas, 1 no cobradas");

    // The workbook, with the detail per member and without it.
    const QString ruta = carpeta.filePath("cuotas.xlsx");
    l.GuardarPlanilla(ruta);
    // The workbook is read back as a map from cell reference to text.
    auto celdas = CeldasXlsx(ruta);
    // Amounts appear without decimals; the detail rows are 12 to 14, and the totals row gives 3 ×
    // 100 = 300 owed and 200 collected.
    const std::vector<std::pair<QString, QString>> esperadas = {
        {"A1", "ORBELIA"},
        {"C1", "Fecha"},
        {"D1", mutual->FechaServidor().toString("dd/MM/yyyy")},
        {"A3", "LISTADO DE COBRANZA DE CUOTAS"},
        {"A5", "Plan"},
        {"B5", "Ayuda Económica"},
        {"A6", "Período"},
        {"B6", PeriodoAMesAnio(periodo)},
        {"A8", "Dependencia"},
        {"B8", "Dep " + deps[0]},
        {"A10", "Código"},
        {"D10", "Cobrado"},
        {"A12", a},
        {"B12", "SOCIO " + a},
        {"C12", "100"},
        {"D12", "100"},
        {"A13", a},
        {"A14", b},
        {"D14", "0"},
        {"A15", "TOTALES"},
        {"B15", "3 cuotas, 2 cobradas, 1 no cobradas"},
        {"C15", "300"},
        {"D15", "200"},
    };
    for (const auto &[ref, valor] : esperadas)
        EXPECT_EQ(celdas.value(ref), valor) << ref.toStdString();
    // No cell A17 exists in the workbook.
    EXPECT_FALSE(celdas.contains("A17"));

    // With no employers and without the per-member detail, the same totals move up to row 9 and no
    // detail row is written.
    TListadoCobranzaCuotas resumido(*mutual, plan, periodo, {}, false);
    resumido.Generar(ruta); // replaces the file
    celdas = CeldasXlsx(ruta);
    EXPECT_EQ(celdas.value("A9"), "TOTALES");
    EXPECT_EQ(celdas.value("B9"), "3 cuotas, 2 cobradas, 1 no cobradas");
    EXPECT_FALSE(celdas.contains("A12"));

    // Nothing in another period; no file name at all is refused before anything is read.
    const QString otro = TPeriodo(hoy.addMonths(-3)).Texto();
    // A period three months back, in which the plan has no movements.
    TListadoCobranzaCuotas vacio(*mutual, plan, otro, deps, true);
    vacio.Generar(ruta);
    celdas = CeldasXlsx(ruta);
    // The sheet then carries only this message, spelled as the code produces it.
    EXPECT_EQ(celdas.value("A8"),
              "No se han encontrador movimientos para el período " + PeriodoAMesAnio(otro));
    // A file name made only of a blank is refused with this message.
    EXPECT_EQ(Error([&] { vacio.Generar(" "); }), "No se indicó un nombre de archivo");
}
