// Member operations of the service object against the private server.
#include "FixtureSocios.h"
#include "members/USocioActivo.h"

using TF = SociosTest;

// With the sequence restarted at 42, the new member's code is expected to be 00100042, so the code
// is built from that sequence value. The surname with an apostrophe checks that quoting holds both
// in the member row and in its audit copy.
TEST_F(TF, AltaDaElCodigoDelLugarYCopiaLaFilaEnLaAuditoria)
{
    // Restarting the sequence makes the generated code predictable, so the queries below can name
    // the row directly.
    base->EjecutarScript("alter sequence seq_id_socios restart with 42");
    TDatosSocio d = DatosCompletos("D'ANGELO", "ANA");
    d.telefonoP.clear(); // an optional empty value is written as NULL
    const QString codigo = servicio->AltaSocio(d);
    EXPECT_EQ(codigo, "00100042");
    // Both the description and the payee name are built as "SURNAME, NAME" from the same data.
    EXPECT_EQ(Valor1("select descripcion from socios where id_analitica='00100042'"),
              "D'ANGELO, ANA");
    EXPECT_EQ(Valor1("select a_orden_de from socios where id_analitica='00100042'"),
              "D'ANGELO, ANA");
    EXPECT_EQ(Valor1("select telefono_p is null from socios where id_analitica='00100042'"), "1");
    EXPECT_EQ(Valor1("select dia_cobro from socios where id_analitica='00100042'"), "6");
    // The audit row joins operation, user, whether a timestamp was set and surname, so one
    // comparison covers all four: "a" for the new member, user 001001, 1 because ts is not null,
    // and the surname as written.
    EXPECT_EQ(Valor1("select concat(operacion, '|', id_usuario, '|', ts is not null, '|', "
                     "apellido) from abm_socios where id_analitica='00100042'"),
              "a|001001|1|D'ANGELO");
}

// The closing level and the guarantor are set straight in SQL before the update, so ModificarSocio
// must leave those columns as they were while still writing the new address.
TEST_F(TF, ModificarNoBorraElNivelQueGuardaUnCierreNiElGarante)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    Ejecutar("update socios set nivel_antes_cierre = 5, id_tipo_analitica_garante = 'SOC', "
             "id_analitica_garante = '00100099' where id_analitica = '" +
             codigo + "'");
    TDatosSocio d = DatosCompletos();
    d.domicilio = "Bolívar 1";
    servicio->ModificarSocio(codigo, d);
    EXPECT_EQ(Valor1("select concat(domicilio, '|', nivel_antes_cierre, '|', "
                     "id_analitica_garante) from socios where id_analitica='" +
                     codigo + "'"),
              "Bolívar 1|5|00100099");
    // The audit table must hold exactly two operations in id order: "a" from AltaSocio, then "m"
    // from ModificarSocio.
    EXPECT_EQ(Valor1("select group_concat(operacion order by id) from abm_socios"), "a,m");
}

// The file numbers 1042, 10420 and 2042 are chosen so that a suffix search for "042" matches two
// of them but not 10420.
TEST_F(TF, BusquedasPorNombreLegajoYCodigo)
{
    TDatosSocio a = DatosCompletos("PEREZ", "JUAN");
    a.legajo = "1042";
    TDatosSocio b = DatosCompletos("GOMEZ PEREZ", "JUAN");
    b.legajo = "10420";
    TDatosSocio c = DatosCompletos("D'ANGELO", "JUANA");
    c.legajo = "2042";
    const QString ca = servicio->AltaSocio(a);
    servicio->AltaSocio(b);
    servicio->AltaSocio(c);

    // Surrounding spaces are dropped, runs of spaces shrink to one, and each word gets a trailing
    // wildcard.
    EXPECT_EQ(TServicioSocios::PatronNombre("  perez   ju "), "perez% ju%");
    // A typed "%" is escaped with a backslash so it matches only a literal percent sign, and the
    // trailing wildcard is still added after it.
    EXPECT_EQ(TServicioSocios::PatronNombre("50%"), "50\\%%");
    // A bare "%" is escaped rather than used as a wildcard, so it matches no name and the search
    // returns a null result.
    EXPECT_FALSE(servicio->BuscarSociosPorNombre("%"));
    // The underscore is not a one-character wildcard here; otherwise both 1042 and 2042 would
    // match.
    EXPECT_FALSE(servicio->BuscarSociosPorLegajo("_042"));
    // "perez% ju%" matches "PEREZ, JUAN" but not "GOMEZ PEREZ, JUAN", because the pattern has no
    // leading wildcard and must match from the start of the description.
    auto porNombre = servicio->BuscarSociosPorNombre("perez ju");
    ASSERT_TRUE(porNombre);
    EXPECT_EQ(porNombre->Cantidad(), 1);
    EXPECT_EQ(Valor(porNombre.get(), "descripcion"), "PEREZ, JUAN");
    // The result row also carries "descri" from the employer row, so the search joins the member
    // with the employer table.
    EXPECT_EQ(Valor(porNombre.get(), "descri"), "Legislatura de la Ciudad");

    // An apostrophe in the search text must reach the query quoted and still find the row.
    auto conComilla = servicio->BuscarSociosPorNombre("d'angelo");
    ASSERT_TRUE(conComilla);
    EXPECT_EQ(Valor(conComilla.get(), "apellido"), "D'ANGELO");

    // File numbers ending with the text.
    auto porLegajo = servicio->BuscarSociosPorLegajo("042");
    ASSERT_TRUE(porLegajo);
    QStringList legajos;
    for (const cRecSet *r = porLegajo.get(); r; r = r->Siguiente())
        legajos << Valor(r, "legajo");
    EXPECT_EQ(legajos, QStringList({"2042", "1042"})); // by surname: D'ANGELO, PEREZ

    // BuscarSocio finds the row by its code and returns the same columns as the searches.
    auto porCodigo = servicio->BuscarSocio(ca);
    ASSERT_TRUE(porCodigo);
    EXPECT_EQ(Valor(porCodigo.get(), "legajo"), "1042");
    // A member whose employer row is missing is not found.
    Ejecutar("update socios set iddependencia = '00199999' where id_analitica = '" + ca + "'");
    // Both the search by code and the full load need the employer row, so pointing iddependencia
    // at a code with no employer row makes each of them report the member as not found.
    EXPECT_FALSE(servicio->BuscarSocio(ca));
    EXPECT_EQ(servicio->CargarSocio(ca), nullptr);
}

// The two members differ only in "ß" against "SS", and their file numbers hold a character that
// takes two UTF-16 units, so matching is tested on more than ASCII.
TEST_F(TF, LasBusquedasDejanLasMayusculasALaIntercalacion)
{
    TDatosSocio d = DatosCompletos("GROßMANN", "JÖRG");
    d.legajo = "A𝟘42"; // a character outside the basic plane, two UTF-16 units
    const QString grossmann = servicio->AltaSocio(d);
    d = DatosCompletos("GROSSMANN", "ANA");
    d.legajo = "𝟘42";
    const QString conSS = servicio->AltaSocio(d);
    // In code order: how the collation orders "ß" does not matter here.
    auto codigos = [](const PRecSet &filas) {
        QStringList c;
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente())
            c << Valor(r, "id_analitica");
        c.sort();
        return c;
    };
    // "ß" is found as typed, in either case of the rest, and is not "SS".
    EXPECT_EQ(codigos(servicio->BuscarSociosPorNombre("großmann")), QStringList({grossmann}));
    EXPECT_EQ(codigos(servicio->BuscarSociosPorNombre("Großmann jö")), QStringList({grossmann}));
    EXPECT_EQ(codigos(servicio->BuscarSociosPorNombre("grossmann")), QStringList({conSS}));
    // File numbers ending with a text that holds that character.
    EXPECT_EQ(codigos(servicio->BuscarSociosPorLegajo("𝟘42")), QStringList({grossmann, conSS}));
    EXPECT_EQ(codigos(servicio->BuscarSociosPorLegajo("A𝟘42")), QStringList({grossmann}));
    // Neither file number ends in "𝟘" alone, so the suffix match gives no rows.
    EXPECT_EQ(codigos(servicio->BuscarSociosPorLegajo("𝟘")), QStringList());
}

// Optional text fields keep their surrounding spaces and newlines exactly as typed; only an empty
// value becomes NULL.
TEST_F(TF, LosDatosOpcionalesSeGuardanComoSeEscribieron)
{
    TDatosSocio d = DatosCompletos();
    d.telefonoP = " 4343-0000 ";
    d.celular = "\n";
    d.referencia = "  ";
    d.observaciones = "\n";
    d.codigoCobranza = "A ";
    const QString codigo = servicio->AltaSocio(d);
    const QString consulta = "select concat_ws('|', hex(telefono_p), hex(celular), "
                             "hex(referencia), hex(observaciones), hex(codigo_cobranza), "
                             "telefono_l is null) from socios where id_analitica='" +
                             codigo + "'";
    // Only an empty value is NULL.
    d.telefonoL.clear();
    // The check runs after ModificarSocio, so it covers how modification writes these fields, not
    // only how AltaSocio writes them.
    servicio->ModificarSocio(codigo, d);
    // Read in order: " 4343-0000 " keeps both spaces (20 at each end), each "\n" is 0A, two spaces
    // are 2020, "A " is 4120, and the cleared landline is NULL, giving 1.
    EXPECT_EQ(Valor1(consulta), "20343334332D3030303020|0A|2020|0A|4120|1");
}

// CargarSocio returns nullptr for a code that does not exist, but throws Exception when the
// database cannot be reached, so callers can tell the two cases apart.
TEST_F(TF, CargarSocioNoConfundeUnaFallaConUnSocioQueNoExiste)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    ASSERT_TRUE(servicio->CargarSocio(codigo));
    EXPECT_EQ(servicio->CargarSocio("00199999"), nullptr);
    bd->Desconectar();
    EXPECT_THROW(servicio->CargarSocio(codigo), Exception);
}

// Of the four members, only those at employer 00100002 have their level depend on the
// certification date.
TEST_F(TF, UnaCertificacionVencidaRetiraElNivelYGuardaElAnterior)
{
    TDatosSocio d = DatosCompletos();
    d.idDependencia = "00100002"; // uses certifications
    d.fechaCertificacion = QDate::currentDate().addDays(-1);
    const QString vencido = servicio->AltaSocio(d);
    d.fechaCertificacion = QDate::currentDate().addDays(1);
    const QString vigente = servicio->AltaSocio(d);
    d.fechaCertificacion = QDate();
    const QString sinFecha = servicio->AltaSocio(d);
    d.idDependencia = "00100001"; // without certifications the date does not matter
    const QString sinCertificar = servicio->AltaSocio(d);

    // Loading the member whose certification expired yesterday lowers its level to 0, and writes
    // to the row as well: level 0, with the former level 3 kept in nivel_anterior.
    auto s = servicio->CargarSocio(vencido);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->nivel, 0);
    EXPECT_EQ(Valor1("select concat(nivel, '|', nivel_anterior) from socios where "
                     "id_analitica='" +
                     vencido + "'"),
              "0|3");
    EXPECT_EQ(servicio->CargarSocio(vigente)->nivel, 3);
    // At an employer that uses certifications, a missing date counts the same as an expired one.
    EXPECT_EQ(servicio->CargarSocio(sinFecha)->nivel, 0);
    EXPECT_EQ(servicio->CargarSocio(sinCertificar)->nivel, 3);
}

// Each case starts from a row with complete data and applies a single change, so each expected
// flag depends on that change alone.
TEST_F(TF, FaltanDatos)
{
    struct Caso
    {
        const char *cambio;
        bool faltan;
    };
    // A bank account type of 1 needs both CBU parts, while type 0 needs neither.
    const Caso casos[] = {
        {"verificar_datos = 0", false},
        {"verificar_datos = 1", true}, // always flagged, even with complete data
        {"telefono_l = NULL", true},
        {"fecha_nacimiento = NULL", true},
        {"id_motivo_alta = NULL", true},
        {"tipo_cuenta_banco = 0, cbu1 = NULL, cbu2 = NULL", false},
        {"tipo_cuenta_banco = 1, cbu1 = NULL, cbu2 = NULL", true},
        {"tipo_cuenta_banco = 1, cbu1 = '28505909', cbu2 = '40090418135201'", false},
    };
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    for (const Caso &c : casos) {
        // The data is reset before each case, so the changes of earlier cases do not add up.
        Ejecutar("update socios set verificar_datos = 0, telefono_l = 'x', fecha_nacimiento = "
                 "'1970-05-20', id_motivo_alta = '001001' where id_analitica = '" +
                 codigo + "'");
        Ejecutar(QStringLiteral("update socios set ") + c.cambio + " where id_analitica = '" +
                 codigo + "'");
        auto s = servicio->CargarSocio(codigo);
        ASSERT_TRUE(s);
        // The failing change is written next to the message, so a failure shows which case broke.
        EXPECT_EQ(s->FaltanDatos, c.faltan) << c.cambio;
    }
}

// The retirement-age warning starts at 65 for men and at 60 for women, and each case sits on the
// day of the birthday, one year below or at the limit.
TEST_F(TF, AvisosDelSocioActivo)
{
    struct Caso
    {
        const char *sexo;
        int edad;
        QString aviso; // empty: none
    };
    const Caso casos[] = {
        {"M", 64, ""},
        {"M", 65, "SOCIO EN EDAD JUBILATORIA (65 años)"},
        {"F", 59, ""},
        {"F", 60, "SOCIA EN EDAD JUBILATORIA (60 años)"},
    };
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    for (const Caso &c : casos) {
        // Born today c.edad years ago: the birthday is today.
        Ejecutar(QStringLiteral("update socios set sexo = '%1', fecha_nacimiento = curdate() - "
                                "interval %2 year where id_analitica = '%3'")
                     .arg(c.sexo)
                     .arg(c.edad)
                     .arg(codigo));
        // The recorded messages are cleared so that each case checks only the messages raised by
        // this selection.
        Guion().Limpiar();
        auto fila = servicio->BuscarSocio(codigo);
        SeleccionarSocioActivo(*servicio, fila.get());
        ASSERT_TRUE(servicio->SocioActivo());
        // The age counts today's birthday as a full year, so the limit case reaches exactly 65 or
        // 60.
        EXPECT_EQ(servicio->SocioActivo()->edad, c.edad);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
        } else {
            ASSERT_EQ(Guion().mensajes.size(), 1u);
            EXPECT_EQ(Guion().Ultimo()->texto, c.aviso);
            EXPECT_EQ(Guion().Ultimo()->titulo, "Aviso");
        }
    }

    // State and remarks come first; a member who has left gets nothing further.
    Ejecutar("update socios set id_estado = '001002', observaciones = 'Llamar antes', "
             "verificar_datos = 1, fecha_baja = '2024-01-31' where id_analitica = '" +
             codigo + "'");
    Guion().Limpiar();
    auto fila = servicio->BuscarSocio(codigo);
    SeleccionarSocioActivo(*servicio, fila.get());
    // Here the state and the remarks are the only messages: there is no missing-data warning
    // although verificar_datos is 1.
    EXPECT_EQ(Guion().Textos(), QStringList({"Suspendido", "Llamar antes"}));
    EXPECT_EQ(Guion().mensajes[0].titulo, "Estado del socio");
    EXPECT_EQ(Guion().mensajes[1].titulo, "Observaciones del socio");
    // The status texts are, in order: the code, the name marked "[Baja]", the gross salary, the
    // admission date and the text passed as the second argument.
    EXPECT_EQ(TextosEstadoSocio(*servicio->SocioActivo(), "Legislatura"),
              QStringList({codigo, "[Baja] JUAN PEREZ", "Bruto: $3000.00", "Ingreso: 01/03/2020",
                           "Legislatura"}));

    // With no state, no remarks, no leave date and a birth date far from retirement age, the
    // verificar_datos flag set above leaves the missing-data warning as the only message.
    Ejecutar("update socios set id_estado = NULL, observaciones = NULL, fecha_baja = NULL, "
             "fecha_nacimiento = '1990-01-01' where id_analitica = '" +
             codigo + "'");
    Guion().Limpiar();
    fila = servicio->BuscarSocio(codigo);
    SeleccionarSocioActivo(*servicio, fila.get());
    EXPECT_EQ(Guion().Textos(), QStringList({"FALTAN DATOS. VERIFICAR EN ABM"}));
}

TEST_F(TF, NivelSueldoAprobadoYBaja)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    // Passing true stores the new level 5, keeps the former level 3 in nivel_anterior and also
    // keeps 3 in nivel_antes_cierre.
    servicio->CambiarNivelSocio(codigo, 5, true);
    EXPECT_EQ(Valor1("select concat(nivel, '|', nivel_anterior, '|', nivel_antes_cierre) from "
                     "socios where id_analitica='" +
                     codigo + "'"),
              "5|3|3");
    // Passing false moves 5 into nivel_anterior but leaves nivel_antes_cierre at 3.
    servicio->CambiarNivelSocio(codigo, 1, false);
    EXPECT_EQ(Valor1("select concat(nivel, '|', nivel_anterior, '|', nivel_antes_cierre) from "
                     "socios where id_analitica='" +
                     codigo + "'"),
              "1|5|3");

    // The same salary writes no change; another one writes old and new.
    servicio->ActualizarSueldoSocio("202403", codigo, "3000", "00100001", "DEP");
    EXPECT_EQ(Valor1("select count(*) from cambios_sueldos"), "0");
    // A different amount writes one row with the period, the member, the type, the old salary
    // 3000.00 and the new salary 3250.50.
    servicio->ActualizarSueldoSocio("202403", codigo, "3250.50", "00100001", "DEP");
    EXPECT_EQ(Valor1("select concat(periodo, '|', id_socio, '|', id_tipo_analitica, '|', "
                     "sueldo_anterior, '|', nuevo_sueldo) from cambios_sueldos"),
              "202403|" + codigo + "|DEP|3000.00|3250.50");

    // 66001 cents are stored as 660.01.
    servicio->ActualizarAprobado(codigo, Currency::DesdeCentavos(66001));
    EXPECT_EQ(Valor1("select aprobado from socios where id_analitica='" + codigo + "'"), "660.01");
    servicio->ActualizarFechaBaja(codigo, QDate(2024, 2, 29));
    EXPECT_TRUE(servicio->CargarSocio(codigo)->DeBaja());
    // An empty date clears the leave date to NULL rather than storing a date.
    servicio->ActualizarFechaBaja(codigo, QDate());
    EXPECT_EQ(Valor1("select fecha_baja is null from socios where id_analitica='" + codigo + "'"),
              "1");
}

TEST_F(TF, CuilDuplicadoExcluyeAlPropioSocio)
{
    // Both members come from the same complete data with the same CUIL, so each one is the other's
    // duplicate.
    const QString a = servicio->AltaSocio(DatosCompletos("PEREZ", "JUAN"));
    const QString b = servicio->AltaSocio(DatosCompletos("PEREZ", "JUANA"));
    auto otros = servicio->BuscarCUILDuplicado("20123456786", a);
    ASSERT_TRUE(otros);
    EXPECT_EQ(otros->Cantidad(), 1);
    EXPECT_EQ(Valor(otros.get(), "id_analitica"), b);
    EXPECT_EQ(Valor(otros.get(), "id_dep"), "00100001");
    // An empty code excludes nobody, so both members are returned, while an unused CUIL gives a
    // null result.
    EXPECT_EQ(servicio->BuscarCUILDuplicado("20123456786", QString())->Cantidad(), 2);
    EXPECT_FALSE(servicio->BuscarCUILDuplicado("27000000006", QString()));
}

// Two valid debit enrolments are inserted for the member, and ActualizarAltasDebito compares the
// loaded member with a changed copy of it.
TEST_F(TF, CambioDeCbuODocumentoInvalidaLasAltasDeDebito)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    Ejecutar("insert into altas_debitos (id_tipo_analitica, id_analitica, id_socio, valida) "
             "values ('BCO', '00100001', '" +
             codigo + "', 1), ('BCO', '00100002', '" + codigo + "', 1)");
    auto antes = servicio->CargarSocio(codigo);
    cSocio despues(*antes);
    despues.observaciones = "otra cosa";
    servicio->ActualizarAltasDebito(*antes, despues);
    // A change in the remarks only does not touch the enrolments.
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where valida = 1"), "2");
    despues.cbu2 = "40090418135201";
    // Changing the CBU marks every enrolment of the member as not valid.
    servicio->ActualizarAltasDebito(*antes, despues);
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where valida = 1"), "0");
}

// With 1000 available and no plans, nothing is discounted and the month count comes back as 0.
TEST_F(TF, DisponibleDescuentaElMesDeMayorCompromiso)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    auto socio = servicio->CargarSocio(codigo);
    int meses = -1;
    QMap<QString, QString> desglose;
    // Without loans or benefits the amount stays whole.
    const Currency mil = Currency::DesdeEntero(1000);
    EXPECT_EQ(socio->CalcularDisponible(*mutual, "202403", 6, {}, mil, meses, desglose), mil);
    EXPECT_EQ(meses, 0);

    // A fixed benefit in force from April: the peak is April (the earliest of the tie).
    Ejecutar("insert into planes (idplan, descripcion, tipo, induccion) values "
             "('009001', 'Cuota social', 'P', 1.00)");
    Ejecutar("insert into planes_socio (id_socio, id_plan, cuotas_total, cuotas_descontadas, "
             "fecha_inicio, importe_inicial) values ('" +
             codigo +
             "', '009001', 0, 0, "
             "'2024-04-10', 150.25)");
    EXPECT_EQ(servicio->PeriodoMayorCompromiso(codigo, "202403", {}, 6), "202404");
    // 1000 minus the 150.25 installment of the peak month gives 849.75, that is 84975 cents.
    EXPECT_EQ(socio->CalcularDisponible(*mutual, "202403", 6, {}, mil, meses, desglose),
              Currency::DesdeCentavos(84975));
    EXPECT_EQ(meses, 1);
    // The breakdown is keyed by the plan's induction value and holds the amount of that month.
    EXPECT_EQ(desglose.value("1.00"), "150.25");
    // The simple calculation gives the same 849.75 for this single plan.
    EXPECT_EQ(socio->CalcularDisponibleSimple(*mutual, "202403", 6, {}, mil),
              Currency::DesdeCentavos(84975));
    // Only the plan row this test inserted is removed.
    Ejecutar("delete from planes where idplan = '009001'");
}

TEST_F(TF, DescuentosYFormulariosDelSocio)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    // Discount 001001 is added and then removed, and 001002 is changed from 10 to 20, so a single
    // row with 20.00 must remain.
    servicio->AltaDescuentoSocio(codigo, "001001", Currency::DesdeCentavos(12050));
    servicio->AltaDescuentoSocio(codigo, "001002", Currency::DesdeEntero(10));
    servicio->ModificarDescuentoSocio(codigo, "001002", Currency::DesdeEntero(20));
    servicio->BajaDescuentoSocio(codigo, "001001");
    auto ds = servicio->ListarDescuentosSocio(codigo);
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->Cantidad(), 1);
    EXPECT_EQ(Valor(ds.get(), "descripcion"), "Sindicato");
    EXPECT_EQ(Valor(ds.get(), "importe"), "20.00");

    servicio->AltaFormularioSocio(codigo, "001002");
    // After the form is added, the first row of the presented list is that form.
    EXPECT_EQ(Valor(servicio->ListarFormulariosPresentados(codigo).get(), "id_formulario"),
              "001002");
    EXPECT_EQ(servicio->ListarFormulariosNoPresentados(codigo)->Cantidad(), 1);
    servicio->BajaFormularioSocio(codigo, "001002");
    // Once its only form is removed, the presented list comes back null rather than as an empty
    // set.
    EXPECT_FALSE(servicio->ListarFormulariosPresentados(codigo));
}
