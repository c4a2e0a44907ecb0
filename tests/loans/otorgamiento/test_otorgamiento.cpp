// Granting a loan: the plans offered within the member's capacity, the instalment shown and
// posted, and the voucher with its instalments, rounding, payout, interest, expenses and rates.
#include "FixturePrestamos.h"

#include <gtest/gtest.h>

namespace {

// After one Guardar for 6 instalments with 2, lookups for 6 and 3 instalments are served from the
// memo and lookups for 2 and 12 are not; only these four cases are pinned.
TEST(MemoDisponible, SeReusaSoloConVentanaSuficienteYPicoDentro)
{
    TMemoDisponible memo;
    memo.Guardar(6, 2, Currency::DesdeEntero(100));
    struct Caso
    {
        int cuotas;
        bool reusa;
    } casos[] = {{6, true}, {3, true}, {2, false}, {12, false}};
    // Streaming c.cuotas into the expectation names the case that failed.
    for (const Caso &c : casos)
        EXPECT_EQ(memo.Buscar(c.cuotas).has_value(), c.reusa) << c.cuotas;
}

// Empty fixture: it gives these tests PrestamosTest's database, Abrir, Pagar, Guion and the query
// helpers under the name Otorgamiento.
class Otorgamiento : public PrestamosTest
{
};

TEST_F(Otorgamiento, PlanesDentroDeLaCapacidadPorInduccion)
{
    auto o = Abrir(Socio);
    // Approved 2000.00 without commitments: the instalment may take all of it (half with an
    // induction of 0.5); an interest-free plan lends instalments times the instalment.
    QStringList planes;
    // Each row joins plan id, instalment, maximum lendable and rate, so one comparison pins all
    // four for every plan in the order they are offered.
    for (const TPlanOfrecido &p : o->Planes())
        planes << p.idPlan + " " + p.cuota.Texto(2) + " " + p.maximo.Texto(2) + " " + p.tnav;
    // Worked: P12 at an instalment of 2000.00 lends 17795.18; P12M with induction 0.5 gets 1000.00
    // and exactly half of that, 8897.59; the interest-free P3S lends 3 x 2000.00 = 6000.00.
    EXPECT_EQ(planes, QStringList({"P12M 1000.00 8897.59 0.60", "P12 2000.00 17795.18 0.60",
                                   "P3S 2000.00 6000.00 0.00"}));
    // With the second argument true only the special plan is offered; a member with no room gets
    // no plan at all.
    auto especial = Abrir(Socio, true);
    ASSERT_EQ(especial->Planes().size(), 1);
    EXPECT_EQ(especial->Planes()[0].idPlan, "PESP");
    EXPECT_TRUE(Abrir(SocioSinCupo)->Planes().isEmpty());
}

TEST_F(Otorgamiento, CobroPorReciboEntreEnvioYCierreNoOfrecePlanes)
{
    // The member charged by receipt, opened between send and closing, gets no plan, while the
    // bank-collected member gets all three.
    EXPECT_TRUE(Abrir(SocioRecibo)->Planes().isEmpty());
    EXPECT_EQ(Abrir(SocioBanco)->Planes().size(), 3);
}

TEST_F(Otorgamiento, PrestamoConInteresCuotasPagoEIntereses)
{
    auto o = Abrir(Socio);
    // A plan must be selected before FijarImporte, and PuedeGrabar stays false until Pagar covers
    // the payout.
    o->SeleccionarPlan(Plan(*o, "P12"));
    ASSERT_TRUE(o->FijarImporte("10000"));
    EXPECT_EQ(o->Cuota().Texto(2), "1123.90"); // 1123.8999 shown and posted half away from zero
    EXPECT_FALSE(o->PuedeGrabar());
    Pagar("001001", "10000.00");
    ASSERT_TRUE(o->PuedeGrabar());
    Guion().Limpiar();
    ASSERT_TRUE(o->Grabar());
    EXPECT_EQ(Guion().Textos(), QStringList({"Orden grabada"}));
    const QString id = o->UltimoComprobante();
    QStringList esperadas;
    // Twelve debits of 1123.90, one per instalment; then the payout of 10000.00 and the interest
    // 12 x 1123.90 - 10000.00 = 13486.80 - 10000.00 = 3486.80 balance the voucher.
    for (int k = 1; k <= 12; ++k)
        esperadas << QStringLiteral("%1 00100001 D 1123.90 %1").arg(k);
    esperadas << "13 00100015 H 10000.00 1"
              << "14 00100007 H 3486.80 1";
    EXPECT_EQ(Lineas(id), esperadas);
    // tnav is stored with six decimals and the percentage expense with four; a loan without
    // expenses stores zeros in both.
    EXPECT_EQ(Valor1("select concat_ws(' ', tnav, prestamo, cuotas, gastos_fijos, "
                     "gastos_porcent) from tasas_prestamo where id_comprob='" +
                     id + "'"),
              "0.600000 10000.00 12 0.00 0.0000");
    EXPECT_EQ(Valor1("select concat_ws(' ', id_tipo_comprob, letra_comprob, importe, id_plan, "
                     "observaciones) from comprobantes where id_comprob='" +
                     id + "'"),
              "ODI S 10000.00 P12 Personal 12 cuotas");
    // The instalments fall due on the loan date's day from the first period on.
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + id +
                     "' and detalle_impresion='RC' and id_analitica='00200001'"),
              "12");
    // Compares periods, not dates: the first pass's application date must fall in the period
    // PrimerPeriodo reports.
    EXPECT_EQ(TPeriodo(mutual->TextoAFecha(
                           Valor1("select f_aplicacion from asientos where comprob_origen='" + id +
                                  "' and nro_pase=1")))
                  .Texto(),
              o->PrimerPeriodo().Texto());
}

TEST_F(Otorgamiento, SinInteresRedondeaLaDiferenciaYGuardaTasaCero)
{
    auto o = Abrir(Socio);
    o->SeleccionarPlan(Plan(*o, "P3S"));
    ASSERT_TRUE(o->FijarImporte("1000"));
    // 1000 / 3 = 333.333 gives 333.33 per instalment; the three sum 999.99, and the missing 0.01
    // is posted as its own debit line ahead of the payout.
    EXPECT_EQ(o->Cuota().Texto(2), "333.33");
    Pagar("001001", "1000");
    ASSERT_TRUE(o->Grabar());
    const QString id = o->UltimoComprobante();
    EXPECT_EQ(Lineas(id), QStringList({"1 00100001 D 333.33 1", "2 00100001 D 333.33 2",
                                       "3 00100001 D 333.33 3", "4 00100012 D 0.01 1",
                                       "5 00100015 H 1000.00 1"}));
    // An interest-free plan still writes its rates row, with tnav and both expenses at zero.
    EXPECT_EQ(Valor1("select concat_ws(' ', tnav, gastos_fijos, gastos_porcent) from "
                     "tasas_prestamo where id_comprob='" +
                     id + "'"),
              "0.000000 0.00 0.0000");
}

TEST_F(Otorgamiento, GastosEnCentavosYElInteresBalanceaElComprobante)
{
    auto o = Abrir(SocioGastos);
    o->SeleccionarPlan(Plan(*o, "P12"));
    ASSERT_TRUE(o->FijarImporte("1000"));
    Pagar("001001", "1000");
    ASSERT_TRUE(o->Grabar());
    const QString id = o->UltimoComprobante();
    // Instalment: pure 112.39 (112.38999), plus 10 % and 5.00 fixed = 128.63; 12 of them.
    EXPECT_EQ(o->Cuota().Texto(2), "128.63");
    const QStringList lineas = Lineas(id);
    // Twelve instalments, then rounding, payout, interest and expenses: sixteen lines.
    ASSERT_EQ(lineas.size(), 16) << lineas.join("\n");
    // 12 x 128.6289 = 1543.55 to repay against 1543.56 of instalments: 0.01 of rounding.
    // Expenses: 12 x (128.63 - 123.63 / 1.1) = 12 x 16.2391 = 194.87; interest what is left.
    EXPECT_EQ(lineas[12], "13 00100012 H 0.01 1");
    // Interest closes the voucher: 1543.56 - 1000.00 - 0.01 - 194.87 = 348.68.
    EXPECT_EQ(lineas[14], "15 00100007 H 348.68 1");
    EXPECT_EQ(lineas[15], "16 00100011 H 194.87 1");
    EXPECT_EQ(Valor1("select concat_ws(' ', gastos_fijos, gastos_porcent) from tasas_prestamo "
                     "where id_comprob='" +
                     id + "'"),
              "5.00 0.1000");
}

TEST_F(Otorgamiento, ChequeYEfectivoPaganElPrestamo)
{
    auto o = Abrir(Socio);
    o->SeleccionarPlan(Plan(*o, "P12"));
    ASSERT_TRUE(o->FijarImporte("5000.50"));
    // The scripted dialogs answer the cheque's analytic, series and date.
    dialogos.analitica = "00300001";
    dialogos.serie = "A";
    dialogos.fecha = o->CorteActual().addDays(1); // a cheque dated after the cut
    // 3000 by cheque number 1001 plus 2000.50 in cash cover 5000.50; the cheque becomes its own
    // CHQ voucher whose origin is the loan and whose remarks carry the member's name.
    Pagar("001002", "3000", "1001");
    Pagar("001001", "2000.50");
    ASSERT_TRUE(o->Grabar()) << Guion().Textos().join("\n");
    const QString id = o->UltimoComprobante();
    EXPECT_EQ(Valor1("select concat_ws(' ', nro_comprob, letra_comprob, importe, observaciones) "
                     "from comprobantes where id_comprob_origen='" +
                     id + "' and id_tipo_comprob='CHQ'"),
              "1001 A 3000.00 O'BRIEN MUÑOZ");
    // The amount with cents reaches the rates row unchanged.
    EXPECT_EQ(Valor1("select prestamo from tasas_prestamo where id_comprob='" + id + "'"),
              "5000.50");
}

TEST_F(Otorgamiento, ImportesRechazadosYFaltaDeDatos)
{
    auto o = Abrir(Socio);
    Guion().Limpiar();
    // Grabar with nothing chosen is refused first, with "Faltan completar campos".
    EXPECT_FALSE(o->Grabar());
    o->SeleccionarPlan(Plan(*o, "P3S"));
    // 6000.01 is one cent above P3S's maximum of 3 x 2000.00; a comma and a word are each rejected
    // as invalid, and the messages come in the order tried.
    EXPECT_FALSE(o->FijarImporte("6000.01"));
    EXPECT_FALSE(o->FijarImporte("12,345"));
    EXPECT_FALSE(o->FijarImporte("diez"));
    EXPECT_EQ(
        Guion().Textos(),
        QStringList({"Faltan completar campos", "El prestamo debe ser menor al disponible",
                     "El importe ingresado es inválido", "El importe ingresado es inválido"}));
    // The boundary itself is accepted, and the payment means' total follows the amount fixed.
    EXPECT_TRUE(o->FijarImporte("6000"));
    EXPECT_EQ(formas->Total().Texto(2), "6000.00");
}

TEST_F(Otorgamiento, UnaFallaAlGrabarNoDejaNada)
{
    const QString antes = Valor1("select count(*) from comprobantes");
    // The trigger makes the rates insert fail after the grant's earlier writes; the unchanged
    // voucher count shows the whole save is undone.
    base->EjecutarScript("create trigger tr_falla before insert on tasas_prestamo for each row "
                         "signal sqlstate '45000' set message_text='tasas rechazadas'");
    auto o = Abrir(Socio);
    o->SeleccionarPlan(Plan(*o, "P3S"));
    ASSERT_TRUE(o->FijarImporte("900"));
    Pagar("001001", "900");
    Guion().Limpiar();
    const bool grabado = o->Grabar();
    // Dropped right after Grabar and before any ASSERT, so a failing check cannot leave the
    // trigger on the shared database.
    base->EjecutarScript("drop trigger tr_falla");
    EXPECT_FALSE(grabado);
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith("No se pudo grabar el préstamo. "));
    EXPECT_EQ(Valor1("select count(*) from comprobantes"), antes);
    // A failed save leaves no voucher id behind.
    EXPECT_TRUE(o->UltimoComprobante().isEmpty());
}

TEST_F(Otorgamiento, AprobadoYPrimerPeriodo)
{
    auto o = Abrir(Socio);
    Guion().Limpiar();
    // 2000.01 is one cent above the approved 2000.00 and is refused with the 0.00 % allowance
    // message; lowering to 1000 is accepted, and P3S's maximum falls to 3 x 1000.00.
    EXPECT_FALSE(o->CambiarAprobado("2000.01")); // no increase allowed to this user
    EXPECT_TRUE(o->CambiarAprobado("1000"));
    EXPECT_EQ(o->Planes()[Plan(*o, "P3S")].maximo.Texto(2), "3000.00");
    o->PrimerPeriodoEditable = true;
    TPeriodo siguiente(o->PrimerPeriodo());
    siguiente.SiguienteMes();
    // A send closing for the member's dependency in the next period makes that period refused, and
    // month 13 is refused as invalid; the row is deleted before the messages are checked so later
    // tests don't see it.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values "
             "('00190001', '" +
             siguiente.Texto() + "', '2026-01-01')");
    EXPECT_FALSE(o->CambiarPrimerPeriodo(siguiente.TextoMesAnio()));
    EXPECT_FALSE(o->CambiarPrimerPeriodo("13/2026"));
    Ejecutar("delete from cortes_dependencias where id_dependen='00190001'");
    EXPECT_EQ(Guion().Textos(),
              QStringList({"No está autorizado a aumentar el importe aprobado más allá del 0.00%",
                           "Ya se ha realizado el cierre de envío para el período " +
                               siguiente.TextoMesAnio() + " en la dependencia del socio",
                           "El período \"13/2026\" es inválido"}));
}

} // namespace

namespace {

TEST_F(Otorgamiento, ProximoYFechaDelPrestamo)
{
    auto o = Abrir(Socio);
    ASSERT_TRUE(o->ProximoHabilitado());
    // In ModoProximo the loan date is the day after the current cut, and 001005 is the only
    // payment means left.
    o->FijarModo(TOtorgamientoPrestamo::ModoProximo);
    EXPECT_EQ(o->FechaPrestamo(), o->CorteActual().addDays(1));
    // The next loan is paid out only as values to be handed over.
    ASSERT_EQ(formas->Formas.size(), 1);
    EXPECT_EQ(formas->Formas[0].idForma, "001005");
    // CambiarFecha is refused in this mode; back in ModoActual all five means return.
    EXPECT_FALSE(o->CambiarFecha("01/01/2020")); // typed only in "Actual"
    o->FijarModo(TOtorgamientoPrestamo::ModoActual);
    EXPECT_EQ(formas->Formas.size(), 5);

    // With 202001 closed, 31/02 is refused as invalid, but 15/01/2020 (closed period) and
    // 15/02/2020 (no period row) are accepted and only reported.
    Ejecutar("insert into periodos (periodo, estado) values ('202001', 'C')");
    Guion().Limpiar();
    EXPECT_FALSE(o->CambiarFecha("31/02/2026"));
    EXPECT_TRUE(o->CambiarFecha("15/01/2020"));
    EXPECT_TRUE(o->CambiarFecha("15/02/2020"));
    Ejecutar("delete from periodos where periodo='202001'");
    EXPECT_EQ(Guion().Textos(),
              QStringList({"La fecha 31/02/2026 es inválida",
                           "El periodo correspondiente a la fecha 15/01/2020 está cerrado",
                           "El periodo correspondiente a la fecha 15/02/2020 no existe"}));
    // A date left in a period that isn't open blocks both the plans and saving.
    EXPECT_FALSE(o->PeriodoAbierto());
    EXPECT_TRUE(o->Planes().isEmpty());
    EXPECT_FALSE(o->PuedeGrabar());
}

} // namespace
