// The fixed-benefit month close of one employer against the real server: the check of the
// amounts, the closing voucher with its commission split and percentage limits, and the counters
// it raises.
#include "accounting/UCierrePrestaciones.h"
#include "common/FixtureServicio.h"

namespace {

class CierrePrestaciones : public ServicioTest
{
protected:
    // Employer 3 discounts 1 % with a floor of 600 and a cap of 2000. The two members earn
    // 50000.00 and 250000.00. The four plans differ in provider, in commission rate (PPROV's tnav
    // 0.05 yields the 5 % split below) and in obtencion_descuento.
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert ignore into ejercicios values ('2024','202401','202412','A');"
            "insert ignore into periodos values ('202403','A','2024'), ('202404','A','2024');"
            "insert into dependen (id_analitica, nro_dependencia, descripcion, porcent_descuento, "
            "lim_inf_descuento, lim_sup_descuento) values "
            "('00190003', '3', 'MUNICIPIO', 0.01, 600, 2000);"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, "
            "nivel, sueldobruto) values "
            "('00200001', 'UNO', 'ANA', 'UNO, ANA', '00190003', 5, 50000.00),"
            "('00200002', 'DOS', 'EVA', 'DOS, EVA', '00190003', 5, 250000.00);"
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
            "id_tipo_analitica, id_analitica, id_cuenta_contable, obtencion_descuento) values "
            "('PPROV', 'Sepelio', 'P', 1, 1, 0, 0.05, 'PRV', '00400001', '00100005', 'M'),"
            "('PPROP', 'Propio', 'P', 1, 1, 0, 0, NULL, NULL, '00100006', 'T'),"
            "('PPORC', 'Aporte', 'P', 1, 1, 0, 0, 'PRV', '00400001', '00100007', 'F'),"
            "('PEXT', 'Externo', 'P', 1, 1, 0, 0, NULL, NULL, '00100006', 'X');");
    }
    void TearDown() override
    {
        // Clears assignments, monthly amounts, lines and vouchers after each test. Periods, plans,
        // members and the employer persist, so the periods that one test adds stay for the rest.
        base->EjecutarScript("delete from planes_socio; delete from planes_periodo; delete from "
                             "asientos; delete from comprobantes;");
        ServicioTest::TearDown();
    }
    // Every assignment starts on 2024-01-01. A total of 0 or -1 is used in the tests for
    // assignments without an instalment limit; descontadas is the counter the close reads and
    // raises.
    void Asignar(const QString &socio, const QString &plan, const QString &comprob, int total,
                 int descontadas)
    {
        Ejecutar(QStringLiteral("insert into planes_socio (id_socio, id_plan, id_comprob, "
                                "cuotas_total, cuotas_descontadas, fecha_inicio) values "
                                "('%1', '%2', '%3', %4, %5, '2024-01-01')")
                     .arg(socio, plan, comprob)
                     .arg(total)
                     .arg(descontadas));
    }
    // An empty member is stored as NULL, meaning one amount for the plan. PPROP's plan-wide 40.00
    // is charged to member 00200002, the only member assigned to it.
    void Importe(const QString &plan, const QString &socio, const QString &importe,
                 const QString &periodo = QStringLiteral("202403"))
    {
        Ejecutar(QStringLiteral("insert into planes_periodo (id_plan, id_socio, periodo, "
                                "importe) values ('%1', %2, '%3', %4)")
                     .arg(plan, socio.isEmpty() ? QStringLiteral("NULL") : "'" + socio + "'",
                          periodo, importe));
    }
    // "pase cuenta D|H importe cuota aplicado-a" of the voucher's lines.
    QStringList Lineas(const QString &id)
    {
        // Lines come ordered by pass number, and lines without an analytic id show "-".
        return Valor1(
                   "select group_concat(concat_ws(' ', nro_pase, id_cuenta_contable, debe_haber, "
                   "importe, "
                   "cuota, apl_comprob, ifnull(nullif(id_analitica, ''), '-')) order by nro_pase "
                   "separator '|') from asientos where comprob_origen = '" +
                   id + "'")
            .split('|');
    }
    // The employer every close in this file runs for.
    static constexpr const char *Dep = "00190003";
};

TEST_F(CierrePrestaciones, CierreRepartaComisionYNoSeRepite)
{
    // PPROV's counter is 2, and its closing line carries instalment 2 unchanged. Plans like this
    // one are counted when the amount is entered, not by the close.
    Asignar("00200001", "PPROV", "PF01", 0, 2);
    Importe("PPROV", "00200001", "100.00");
    Asignar("00200002", "PPROP", "PF02", 0, 1);
    Importe("PPROP", QString(), "40.00");
    Asignar("00200002", "PEXT", "PF03", 0, 1); // posted from the employer's answer instead
    Importe("PEXT", "00200002", "70.00");

    TCierrePrestaciones c(*mutual);
    QList<TPrestacionPendiente> pendientes;
    ASSERT_EQ(c.Verificar("202403", Dep, pendientes), TCierrePrestaciones::Verificacion::Permitido);
    // Cerrar returns the new voucher's id. Its date is the 28th of the period, its branch is the
    // employer's number 3, and its header amount is 0.00.
    const QString id = c.Cerrar("202403", Dep);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Valor1("select concat_ws(' ', id_tipo_comprob, nro_sucursal, fecha_contable, "
                     "importe, observaciones) from comprobantes where id_comprob = '" +
                     id + "'"),
              "CME 3 2024-03-28 0.00 Cierre Prest. Fijas 03/2024 MUNICIPIO");
    // "Propio" has no provider: the whole amount to its account, no commission.
    EXPECT_EQ(
        Lineas(id),
        QStringList({"1 00100001 D 100.00 2 PF01 00200001", "2 00100005 H 95.00 2 PF01 00400001",
                     "3 00100009 H 5.00 2 PF01 00400001", "4 00100001 D 40.00 1 PF02 00200002",
                     "5 00100006 H 40.00 1 PF02 -"}));
    // Sepelio's 100.00 is split into 95.00 on the plan's account and 5.00 on 00100009 for the
    // provider, matching tnav 0.05. PEXT's 70.00 posts no line at all. The member's debit line is
    // described with the plan name and the period.
    EXPECT_EQ(Valor1("select observaciones from asientos where comprob_origen = '" + id +
                     "' and nro_pase = 1"),
              "Descuento Sepelio 03/2024");

    // Once a close is stored for the period and employer, Verificar reports it as already done.
    EXPECT_EQ(c.Verificar("202403", Dep, pendientes),
              TCierrePrestaciones::Verificacion::YaRealizado);
    // A second workstation that verified before the first saved is refused and writes nothing.
    const QString comprobantes = Valor1("select count(*) from comprobantes");
    // The voucher count is read as text before and after, proving the refused Cerrar left no
    // voucher behind even though nothing re-verified first.
    EXPECT_THROW(c.Cerrar("202403", Dep), ECierreMensualError);
    EXPECT_EQ(Valor1("select count(*) from comprobantes"), comprobantes);
    // Another period is not closed.
    EXPECT_NE(c.Verificar("202404", Dep, pendientes),
              TCierrePrestaciones::Verificacion::YaRealizado);
}

TEST_F(CierrePrestaciones, VerificarRechazaImportesFaltantesONulos)
{
    Asignar("00200001", "PPROV", "PF01", 0, 2);
    Asignar("00200002", "PPROP", "PF02", 0, 1);
    Asignar("00200002", "PEXT", "PF03", 0, 1);
    TCierrePrestaciones c(*mutual);
    QList<TPrestacionPendiente> p;
    // Pending entries are listed in plan order: the plan-wide PPROP with an empty member, then
    // PPROV for its member. PEXT is not reported even though it has no amount either.
    EXPECT_EQ(c.Verificar("202403", Dep, p), TCierrePrestaciones::Verificacion::FaltanImportes);
    EXPECT_EQ(p, (QList<TPrestacionPendiente>{{"PPROP", "", "Propio", ""},
                                              {"PPROV", "00200001", "Sepelio", ""}}));

    // A zero amount counts as missing and is reported with its value "0.00"; the plan-wide 40.00
    // now satisfies PPROP.
    Importe("PPROV", "00200001", "0.00");
    Importe("PPROP", QString(), "40.00");
    EXPECT_EQ(c.Verificar("202403", Dep, p), TCierrePrestaciones::Verificacion::FaltanImportes);
    EXPECT_EQ(p, (QList<TPrestacionPendiente>{{"PPROV", "00200001", "Sepelio", "0.00"}}));

    Ejecutar("update planes_periodo set importe = 10 where id_plan = 'PPROV'");
    // Verificar empties the list it is given: p held one entry before this call and is empty after
    // it.
    EXPECT_EQ(c.Verificar("202403", Dep, p), TCierrePrestaciones::Verificacion::Permitido);
    EXPECT_TRUE(p.isEmpty());
}

TEST_F(CierrePrestaciones, PorcentualesEntreLimitesYCuotasContadas)
{
    // 1 % of 50000.00 is 500.00, raised to 600.00; of 250000.00 is 2500.00, capped at 2000.00.
    Asignar("00200001", "PPORC", "PF01", 0, 4);
    // Counters 4 and 0 give instalments 5 and 1 on the lines, because percentage plans are counted
    // by the close itself.
    Asignar("00200002", "PPORC", "PF02", 0, 0);
    TCierrePrestaciones c(*mutual);
    const QString id = c.Cerrar("202403", Dep);
    EXPECT_EQ(Lineas(id), QStringList({"1 00100001 D 600.00 5 PF01 00200001",
                                       "2 00100007 H 600.00 5 PF01 00400001",
                                       "3 00100001 D 2000.00 1 PF02 00200002",
                                       "4 00100007 H 2000.00 1 PF02 00400001"}));
    EXPECT_EQ(Valor1("select group_concat(cuotas_descontadas order by id_comprob) from "
                     "planes_socio"),
              "5,1");

    // ImportePorcentual rounds to cents and applies the limits, where an empty upper limit means
    // no cap. For example, 1234.56 × 0.01 = 12.3456 rounds to 12.35; 1000 × 0.025 = 25 is raised
    // to 30; 10000 × 0.025 = 250 is capped at 100; 2000 × 0.025 = 50 stays as it is.
    struct Caso
    {
        const char *sueldo, *porcentaje, *inferior, *superior, *esperado;
    } casos[] = {{"1234.56", "0.0100", "0", "", "12.35"},
                 {"1000.00", "0.0250", "30", "100", "30.00"},
                 {"10000.00", "0.0250", "30", "100", "100.00"},
                 {"2000.00", "0.0250", "30", "100", "50.00"}};
    for (const auto &k : casos)
        EXPECT_EQ(TCierrePrestaciones::ImportePorcentual(*Currency::DesdeTexto(k.sueldo),
                                                         k.porcentaje, k.inferior, k.superior)
                      .Texto(2),
                  k.esperado)
            << k.sueldo << " " << k.porcentaje;
}

// Whether or not the assignment has an end date, its instalments limit it.
TEST_F(CierrePrestaciones, UnaPorcentualDeTresCuotasSeCobraTresVeces)
{
    // The same scenario runs twice, once without and once with an end date, after clearing the
    // previous pass's rows.
    for (const char *fin : {"NULL", "'2030-12-31'"}) {
        base->EjecutarScript("delete from planes_socio; delete from asientos; delete from "
                             "comprobantes;");
        Asignar("00200001", "PPORC", "PF01", 3, 0);
        Ejecutar(QStringLiteral("update planes_socio set fecha_fin = %1").arg(fin));
        TCierrePrestaciones c(*mutual);
        int cierres = 0;
        for (const char *periodo : {"202401", "202402", "202403", "202404"}) {
            // The earlier periods are added here; "insert ignore" skips 202403 and 202404, which
            // already exist.
            Ejecutar(QStringLiteral("insert ignore into periodos values ('%1','A','2024')")
                         .arg(periodo));
            const QString id = c.Cerrar(periodo, Dep);
            // Each charged instalment posts two lines, a member debit and its counterpart, so
            // lines / 2 counts charges. Of four monthly closes, only three charge anything.
            cierres += Valor1("select count(*) from asientos where comprob_origen = '" + id + "'")
                           .toInt() /
                       2;
        }
        EXPECT_EQ(cierres, 3) << fin;
        EXPECT_EQ(Valor1("select cuotas_descontadas from planes_socio"), "3") << fin;
    }
}

// Unlimited benefits stay in force whatever their counter says.
TEST_F(CierrePrestaciones, SinLimiteDeCuotasSiempreVigente)
{
    Asignar("00200001", "PPROV", "PF01", 0, 40);
    Asignar("00200002", "PPORC", "PF02", -1, 40);
    Importe("PPROV", "00200001", "10.00");
    TCierrePrestaciones c(*mutual);
    // Five lines: PPROV's 10.00 splits into a debit plus 9.50 and 0.50, and PPORC adds a debit and
    // its counterpart, despite both counters standing at 40.
    EXPECT_EQ(Lineas(c.Cerrar("202403", Dep)).size(), 5);
}

// The generic drop of a close gives back the instalments the close counted itself (percentage
// plans) and leaves alone those counted when the amount was entered; the next close charges
// the same instalment again.
TEST_F(CierrePrestaciones, BajaDelCierreDevuelveLasCuotasQueConto)
{
    Asignar("00200001", "PPORC", "PF01", 0, 4);
    // PF02 is limited to 3 instalments with 2 counted, so this close takes its last one. PF03 is a
    // provider plan whose counter the close does not move.
    Asignar("00200002", "PPORC", "PF02", 3, 2);
    Asignar("00200002", "PPROV", "PF03", 0, 7);
    Importe("PPROV", "00200002", "30.00");
    TCierrePrestaciones c(*mutual);
    const QString id = c.Cerrar("202403", Dep);
    const QString contadas = "select group_concat(concat(id_comprob, ':', cuotas_descontadas) "
                             "order by id_comprob) from planes_socio";
    ASSERT_EQ(Valor1(contadas), "PF01:5,PF02:3,PF03:7");

    ASSERT_TRUE(mutual->BajaComprobante(id));
    // The generic drop undoes only the close's own increments: the percentage plans go back to 4
    // and 2, and PF03 stays at 7.
    EXPECT_EQ(Valor1(contadas), "PF01:4,PF02:2,PF03:7");
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen = '" + id + "'"), "0");

    QList<TPrestacionPendiente> p;
    ASSERT_EQ(c.Verificar("202403", Dep, p), TCierrePrestaciones::Verificacion::Permitido);
    // After the drop the period can be closed again, and PF01 is charged instalment 5 once more,
    // as in the dropped close.
    const QString otro = c.Cerrar("202403", Dep);
    EXPECT_TRUE(Lineas(otro).contains("4 00100001 D 600.00 5 PF01 00200001"))
        << Lineas(otro).join(" | ").toStdString();
    EXPECT_EQ(Valor1(contadas), "PF01:5,PF02:3,PF03:7");
}

} // namespace
