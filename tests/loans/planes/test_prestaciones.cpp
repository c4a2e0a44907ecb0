// Fixed benefits: assigning, replacing and withdrawing them with their vouchers and news, and
// the amounts of each period with the instalment counters they raise.
#include "../otorgamiento/FixturePrestamos.h"
#include "common/DialogosGuionados.h"
#include "loans/UPrestacionesFijas.h"
#include "members/UServicioSocios.h"

#include <gtest/gtest.h>

namespace {

class Prestaciones : public PrestamosTest
{
protected:
    static void SetUpTestSuite()
    {
        PrestamosTest::SetUpTestSuite();
        // Sets up five benefit plans ('P') for the suite. PFT is by table, PFM is manual, PFX is
        // external, PF2 is manual with 6 instalments and may be assigned more than once, and PFS
        // is suspended.
        base->EjecutarScript(
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, "
            "induccion, obtencion_descuento, permite_mas_de_uno, suspendido) values "
            "('PFT', 'Seguro por tabla', 'P', 1, 1, 0, 1.00, 'T', 0, 0),"
            "('PFM', 'Servicio manual', 'P', 1, 1, 0, 1.00, 'M', 0, 0),"
            "('PFX', 'Externo', 'P', 1, 1, 0, 1.00, 'X', 0, 0),"
            "('PF2', 'Varias veces', 'P', 1, 1, 6, 1.00, 'M', 1, 0),"
            "('PFS', 'Suspendida', 'P', 1, 1, 0, 1.00, 'M', 0, 1)");
    }
    void TearDown() override
    {
        // Clears assignments, period amounts and news after each test. The plans stay for the
        // whole suite.
        base->EjecutarScript("delete from planes_socio; delete from planes_periodo; delete from "
                             "novedades_prestaciones;");
        PrestamosTest::TearDown();
    }
    int Ofrecida(const TPrestacionesSocio &p, const QString &id)
    {
        // Returns the plan's index among the offered plans, or -1 when it is not offered.
        for (int i = 0; i < p.Ofrecidas().size(); ++i)
            if (p.Ofrecidas()[i].idPlan == id)
                return i;
        return -1;
    }
    // A saved assignment of the plan for the member, with the amount.
    QString Asignar(const QString &plan, const QString &importe)
    {
        // Adds the plan and edits the new last row: start today, no end, the row's own instalment
        // count, not suspended, and the given amount. It then saves and returns the row's voucher.
        TPrestacionesSocio p(*mutual, Socio);
        EXPECT_TRUE(p.Cargar());
        EXPECT_TRUE(p.Agregar(Ofrecida(p, plan)));
        const int fila = p.Filas().size() - 1;
        EXPECT_TRUE(p.Editar(fila, QDate::currentDate(), QDate(), p.Filas()[fila].cuotas, false,
                             *Currency::DesdeTexto(importe)));
        EXPECT_TRUE(p.Grabar());
        return p.Filas()[fila].idComprob;
    }
};

TEST_F(Prestaciones, AgregarRespetaSuspensionYUnaSolaAsignacion)
{
    TPrestacionesSocio p(*mutual, Socio);
    ASSERT_TRUE(p.Cargar());
    Guion().Limpiar();
    EXPECT_TRUE(p.Agregar(Ofrecida(p, "PFM")));
    // A second PFM and the suspended PFS are refused, each with its own message. PF2 is added
    // twice because it allows more than one assignment.
    EXPECT_FALSE(p.Agregar(Ofrecida(p, "PFM")));
    EXPECT_FALSE(p.Agregar(Ofrecida(p, "PFS")));
    EXPECT_TRUE(p.Agregar(Ofrecida(p, "PF2")));
    EXPECT_TRUE(p.Agregar(Ofrecida(p, "PF2")));
    EXPECT_EQ(Guion().Textos(),
              QStringList({"La prestación no puede ser agregada dos veces",
                           "La prestación se encuentra suspendida momentaneamente"}));
    EXPECT_EQ(p.Filas().size(), 3);
    // The third row, the second PF2, takes the plan's 6 instalments.
    EXPECT_EQ(p.Filas()[2].cuotas, 6);
    // A row never saved simply goes.
    EXPECT_TRUE(p.Quitar(2));
    EXPECT_EQ(p.Filas().size(), 2);

    // An end date before the start is refused, and so is a zero amount. The row's amount stays
    // zero.
    EXPECT_FALSE(
        p.Editar(0, QDate(2030, 5, 1), QDate(2030, 4, 1), 0, false, Currency::DesdeEntero(10)));
    EXPECT_FALSE(p.Editar(0, QDate(2030, 5, 1), QDate(), 0, false, Currency()));
    EXPECT_TRUE(p.Filas()[0].importeInicial.EsCero());
}

TEST_F(Prestaciones, EditarUnImporteGrabadoReemplazaLaAsignacionConOtroComprobante)
{
    // The first save creates a PFI voucher with the amount and plan, not withdrawn.
    const QString primero = Asignar("PFM", "150.25");
    ASSERT_FALSE(primero.isEmpty());
    EXPECT_EQ(Valor1("select concat_ws(' ', id_tipo_comprob, importe, id_plan, baja) from "
                     "comprobantes where id_comprob='" +
                     primero + "'"),
              "PFI 150.25 PFM 0");

    TPrestacionesSocio p(*mutual, Socio);
    ASSERT_TRUE(p.Cargar());
    ASSERT_EQ(p.Filas().size(), 1);
    const TAsignacion a = p.Filas()[0];
    // Changing the amount of a saved row does not update it in place. The save creates a new
    // voucher, and the new row links back to the old one.
    ASSERT_TRUE(p.Editar(0, a.inicio, a.fin, a.cuotas, a.suspendido, Currency::DesdeEntero(200)));
    Guion().Limpiar();
    ASSERT_TRUE(p.Grabar());
    EXPECT_EQ(Guion().Textos(), QStringList{"Modificaciones grabadas"});
    const QString segundo = p.Filas()[0].idComprob;
    EXPECT_NE(segundo, primero);
    EXPECT_EQ(p.ComprobantesCreados(), QStringList{segundo});
    // Ordered by reemplazado, the new row comes first. It reads: is the new voucher, 200.00, not
    // replaced, linked to the first. The old row reads: not the new voucher, 150.25, replaced, no
    // link, so ifnull gives '-' and 0.
    EXPECT_EQ(Valor1("select group_concat(concat_ws(' ', id_comprob = '" + segundo +
                     "', importe_inicial, reemplazado, ifnull(id_comprob_ant, '-') = '" + primero +
                     "') order by reemplazado) from planes_socio"),
              "1 200.00 0 1,0 150.25 1 0");

    // Another workstation's editor, still holding the first assignment, cannot replace it too.
    TPrestacionesSocio viejo(*mutual, Socio);
    ASSERT_TRUE(viejo.Cargar());
    // The assignment is marked replaced after viejo loaded it, so viejo's copy is stale.
    Ejecutar("update planes_socio set reemplazado = 1 where id_comprob = '" + segundo + "'");
    ASSERT_TRUE(viejo.Editar(0, a.inicio, a.fin, a.cuotas, false, Currency::DesdeEntero(300)));
    const QString comprobantes = Valor1("select count(*) from comprobantes");
    Guion().Limpiar();
    // The save is refused with one message and creates no voucher.
    EXPECT_FALSE(viejo.Grabar());
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith("No se pudieron grabar las modificaciones. "));
    EXPECT_EQ(Valor1("select count(*) from comprobantes"), comprobantes);
}

TEST_F(Prestaciones, BajaDeUnExternoDejaNovedadBYMarcaElComprobante)
{
    // Assigning an external benefit writes an 'A' news row with the amount.
    const QString id = Asignar("PFX", "80");
    EXPECT_EQ(Valor1("select concat_ws(' ', operacion, importe_inicial) from "
                     "novedades_prestaciones"),
              "A 80.00");
    TPrestacionesSocio p(*mutual, Socio);
    ASSERT_TRUE(p.Cargar());
    // Removing a saved row only marks it withdrawn. The save then deletes it, writes a 'B' news
    // row with amount 0.00, starting today and carrying the voucher, and marks the voucher
    // withdrawn.
    ASSERT_TRUE(p.Quitar(0));
    EXPECT_TRUE(p.Filas()[0].baja);
    ASSERT_TRUE(p.Grabar());
    EXPECT_TRUE(p.Filas().isEmpty());
    EXPECT_EQ(Valor1("select concat_ws(' ', operacion, importe_inicial, fecha_inicio = "
                     "curdate(), id_comprob) from novedades_prestaciones where operacion = 'B'"),
              "B 0.00 1 " + id);
    EXPECT_EQ(Valor1("select count(*) from planes_socio"), "0");
    EXPECT_EQ(Valor1("select baja from comprobantes where id_comprob = '" + id + "'"), "1");
}

TEST_F(Prestaciones, BajaRechazadaMientrasUnaCuotaTengaSaldo)
{
    // Ledger lines for instalment 1 of this voucher follow: a 50.00 debit to the member account
    // 00100001, analytic SOC 00200001, applied to itself, and a credit to 00100015.
    const QString id = Asignar("PFM", "50");
    // The instalment of the benefit, charged 50.00 and paid 30.00 by another voucher.
    Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
             "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
             "importe, apl_comprob, apl_cuota) values "
             "('" +
             id + "', 1, '" + id +
             "', 1, curdate(), '00100001', 'SOC', '00200001', 'D', "
             "50.00, '" +
             id +
             "', 1), "
             "('" +
             id + "', 2, '" + id + "', 1, curdate(), '00100015', NULL, NULL, 'H', 50.00, '" + id +
             "', 1)");
    // Creates a 30.00 receipt through a lambda that is built and called in place to fill the
    // voucher data.
    const QString cobro = mutual->AltaComprobante([&] {
        TDatosComprobante d;
        d.tipo = "REC";
        d.letra = mutual->Definicion("LCOM_SINLETRA");
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::currentDate();
        d.importe = Currency::DesdeEntero(30);
        return d;
    }());
    // The receipt credits 30.00 to the member account, applied to instalment 1 of the benefit,
    // which leaves 20.00 owed.
    Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
             "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
             "importe, apl_comprob, apl_cuota) values "
             "('" +
             cobro + "', 1, '" + cobro +
             "', 1, curdate(), '00100001', 'SOC', '00200001', "
             "'H', 30.00, '" +
             id +
             "', 1), "
             "('" +
             cobro + "', 2, '" + cobro +
             "', 1, curdate(), '00100015', NULL, NULL, 'D', "
             "30.00, '" +
             cobro + "', 1)");
    TPrestacionesSocio p(*mutual, Socio);
    ASSERT_TRUE(p.Cargar());
    Guion().Limpiar();
    // Withdrawal is refused while the instalment has a balance.
    EXPECT_FALSE(p.Quitar(0));
    EXPECT_EQ(Guion().Textos(),
              QStringList{"No se puede dar de baja el comprobante. Tiene registros con saldo"});
    // Paid in full, it may go.
    Ejecutar("update asientos set importe = 50.00 where comprob_origen = '" + cobro + "'");
    EXPECT_TRUE(p.Quitar(0));
}

TEST_F(Prestaciones, PrimerImportePorTablaSumaUnaCuotaSoloALasVigentes)
{
    // Started in February 29th of a leap year: in force in that period.
    Ejecutar("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
             "cuotas_descontadas, fecha_inicio, fecha_fin, importe_inicial, suspendido, "
             "reemplazado) values "
             "('00200001', 'PFT', 'SINLIM', 0, 5, '2028-02-29', NULL, 0, 0, 0),"
             "('00200002', 'PFT', 'NEGAT', -1, 0, '2028-01-10', NULL, 0, 0, 0),"
             "('00200003', 'PFT', 'QUEDAN', 3, 2, '2028-01-10', NULL, 0, 0, 0),"
             "('00200004', 'PFT', 'AGOTADA', 3, 3, '2028-01-10', NULL, 0, 0, 0),"
             "('00200005', 'PFT', 'SUSPEND', 0, 0, '2028-01-10', NULL, 0, 1, 0),"
             "('00200001', 'PFT', 'REEMPL', 0, 0, '2028-01-10', NULL, 0, 0, 1),"
             "('00200002', 'PFT', 'FUTURA', 0, 0, '2028-03-01', NULL, 0, 0, 0),"
             "('00200003', 'PFT', 'TERMINA', 3, 3, '2027-01-10', '2028-02-01', 0, 0, 0),"
             "('00200004', 'PFT', 'TERMINO', 0, 0, '2027-01-10', '2028-01-31', 0, 0, 0)");
    // For period 2/2028, the counters below go as follows. SINLIM 5→6, NEGAT (total -1) 0→1 and
    // QUEDAN 2→3. TERMINA, which ends 2028-02-01 inside the period, also goes 3→4. AGOTADA,
    // SUSPEND, REEMPL, FUTURA (starting in March) and TERMINO (ended 2028-01-31) stay.
    TImportesPrestaciones im(*mutual);
    ASSERT_TRUE(im.FijarPeriodo(TPeriodo(2, 2028)));
    EXPECT_FALSE(im.SoloLectura());
    // PFT is the only by-table plan.
    ASSERT_EQ(im.PorTabla().size(), 1);
    Guion().Limpiar();
    // Saving without an amount is refused.
    EXPECT_FALSE(im.GrabarPorTabla());
    EXPECT_EQ(Guion().Textos(), QStringList{"Faltan completar importes"});
    im.PorTabla()[0].importe = "12.50";
    ASSERT_TRUE(im.GrabarPorTabla());
    const QString contadores = "select group_concat(concat(id_comprob, '=', cuotas_descontadas) "
                               "order by id_comprob) from planes_socio";
    EXPECT_EQ(Valor1(contadores), "AGOTADA=3,FUTURA=0,NEGAT=1,QUEDAN=3,REEMPL=0,SINLIM=6,"
                                  "SUSPEND=0,TERMINA=4,TERMINO=0");
    // Saved again with another amount: the counters stay.
    im.PorTabla()[0].importe = "13.00";
    ASSERT_TRUE(im.GrabarPorTabla());
    EXPECT_EQ(Valor1(contadores), "AGOTADA=3,FUTURA=0,NEGAT=1,QUEDAN=3,REEMPL=0,SINLIM=6,"
                                  "SUSPEND=0,TERMINA=4,TERMINO=0");
    // planes_periodo keeps one row for the plan and period, now holding the second amount.
    EXPECT_EQ(Valor1("select group_concat(importe) from planes_periodo"), "13.00");

    // The next period starts from the copied amount; the close makes a period read-only.
    ASSERT_TRUE(im.FijarPeriodo(TPeriodo(3, 2028)));
    EXPECT_TRUE(im.PorTabla()[0].importe.isEmpty());
    ASSERT_TRUE(im.CopiarImportes());
    EXPECT_EQ(im.PorTabla()[0].importe, "13.00");
    // A CME voucher for period 202803 closes that period. Setting the period again reads that
    // close and makes it read-only.
    Ejecutar("insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
             "nro_sucursal, fecha_contable, fecha_emision, importe, periodo) values ('CIERRE', "
             "'CME', '" +
             mutual->Definicion("LCOM_SINLETRA") +
             "', '0001', '2028-03-31', '2028-03-31', 0, '202803')");
    ASSERT_TRUE(im.FijarPeriodo(TPeriodo(3, 2028)));
    EXPECT_TRUE(im.SoloLectura());
    EXPECT_FALSE(im.GrabarPorTabla());
    // Deleted so that the close does not affect later tests.
    Ejecutar("delete from comprobantes where id_comprob = 'CIERRE'");
}

TEST_F(Prestaciones, ImportesManualesPorSocioSumanLaCuotaDeEseSocio)
{
    // M1 has 1 of 2 instalments taken, M2 has an open total (0) and M3 has taken its only
    // instalment.
    Ejecutar("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
             "cuotas_descontadas, fecha_inicio, fecha_fin, importe_inicial, suspendido, "
             "reemplazado) values "
             "('00200001', 'PFM', 'M1', 2, 1, '2028-01-10', NULL, 0, 0, 0),"
             "('00200002', 'PFM', 'M2', 0, 0, '2028-01-10', NULL, 0, 0, 0),"
             "('00200003', 'PFM', 'M3', 1, 1, '2028-01-10', NULL, 0, 0, 0)");
    TImportesPrestaciones im(*mutual);
    ASSERT_TRUE(im.FijarPeriodo(TPeriodo(4, 2028)));
    int plan = -1;
    for (int i = 0; i < im.PlanesManuales().size(); ++i)
        if (im.PlanesManuales()[i].idPlan == "PFM")
            plan = i;
    ASSERT_TRUE(im.ElegirPlanManual(plan));
    ASSERT_EQ(im.Manual().size(), 2); // M3 has no instalment left
    // Rows are listed by member name, and row 1 is M1.
    EXPECT_EQ(im.Manual()[0].descripcion, "GASTOS, ANA");
    EXPECT_EQ(im.Manual()[1].descripcion, "O'BRIEN, MUÑOZ");
    im.Manual()[1].importe = "40.10";
    // One amount missing: asked, and refused.
    Guion().Limpiar();
    // Answers are queued for the scripted question. A No stops the save when row 0 has no amount.
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    EXPECT_FALSE(im.GrabarManual());
    EXPECT_EQ(Guion().Textos(), QStringList{"Faltan completar importes\r¿Desea continuar?"});
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    // With Yes, the save goes ahead but only counts rows that have an amount, so M2 stays at 0.
    ASSERT_TRUE(im.GrabarManual());
    ASSERT_TRUE(im.ElegirPlanManual(plan));
    // M1's last instalment is now counted; its amount keeps it in the list.
    ASSERT_EQ(im.Manual().size(), 2);
    EXPECT_EQ(im.Manual()[1].importe, "40.10");
    EXPECT_EQ(Valor1("select group_concat(concat(id_comprob, '=', cuotas_descontadas) order by "
                     "id_comprob) from planes_socio"),
              "M1=2,M2=0,M3=1");
    im.Manual()[1].importe = "41.00";
    // A negative amount is refused. With 5, M2 is counted, while M1, already counted this period,
    // stays at 2.
    im.Manual()[0].importe = "-1";
    EXPECT_FALSE(im.GrabarManual());
    im.Manual()[0].importe = "5";
    ASSERT_TRUE(im.GrabarManual());
    EXPECT_EQ(Valor1("select group_concat(concat(id_comprob, '=', cuotas_descontadas) order by "
                     "id_comprob) from planes_socio"),
              "M1=2,M2=1,M3=1");

    // The printout of the member amounts shown.
    QStringList textos;
    // Collects only the text elements of every page of the composed report, in order.
    for (const auto &pagina : im.InformeManual().Componer().paginas)
        for (const auto &e : pagina.elementos)
            if (auto *t = std::get_if<Informes::TTexto>(&e))
                textos << t->texto;
    EXPECT_EQ(textos.join('|'), "IMPORTES ASIGNADOS POR SOCIO A Servicio manual EN EL PERIODO "
                                "04/2028|Socio|Importe|GASTOS, ANA|5.00|O'BRIEN, MUÑOZ|41.00|"
                                "Hoja 1 de 1");
}

TEST_F(Prestaciones, DisponibleParaElImporteInicial)
{
    TPrestacionesSocio p(*mutual, Socio);
    ASSERT_TRUE(p.Cargar());
    ASSERT_TRUE(p.Agregar(Ofrecida(p, "PF2"))); // 6 instalments
    ASSERT_TRUE(p.Agregar(Ofrecida(p, "PFM"))); // none
    // PF2's 6 instalments win over the dates. For PFM, the months from start to end are counted
    // inclusively: January to March gives 3, and November to February gives 4. With no end date,
    // PFM gets 12.
    EXPECT_EQ(p.MesesDisponible(0, QDate(2030, 1, 10), QDate(2030, 3, 5)), 6);
    EXPECT_EQ(p.MesesDisponible(1, QDate(2030, 1, 10), QDate(2030, 3, 5)), 3);
    EXPECT_EQ(p.MesesDisponible(1, QDate(2030, 11, 10), QDate(2031, 2, 5)), 4);
    EXPECT_EQ(p.MesesDisponible(1, QDate(2030, 1, 10), QDate()), 12); // the most of any plan
    // Without commitments the member's whole approved amount.
    EXPECT_EQ(p.Disponible(1, QDate(), QDate()).Texto(2), "2000.00");
}

TEST_F(Prestaciones, CompromisosDelSocioConLaMismaReglaDeVigencia)
{
    // Benefits of a member's commitments in February of a leap year.
    Ejecutar("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
             "cuotas_descontadas, fecha_inicio, fecha_fin, importe_inicial, suspendido, "
             "reemplazado) values "
             "('00200001', 'PFM', 'SINLIM', 0, 4, '2028-01-10', NULL, 10, 0, 0),"
             "('00200001', 'PFM', 'BISIESTO', 0, 0, '2028-02-29', NULL, 20, 0, 0),"
             "('00200001', 'PFM', 'QUEDA', 3, 2, '2028-01-10', NULL, 30, 0, 0),"
             "('00200001', 'PFM', 'AGOTADA', 3, 3, '2028-01-10', NULL, 40, 0, 0)");
    // Rows are walked through Siguiente and then sorted, since their order is not checked.
    // AGOTADA, with no instalment left, is the only one excluded, and BISIESTO, starting on 29
    // February, counts.
    auto filas = TServicioSocios(*mutual).CompromisosFijosPeriodo("00200001", "202802");
    QStringList importes;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        importes << f->Valor("importe_inicial");
    importes.sort();
    EXPECT_EQ(importes, QStringList({"10.00", "20.00", "30.00"}));
}

} // namespace
