// Expense payment orders and the classification of what is owed to members: their postings,
// what each refuses, and what a save leaves out.
#include "FixturePagos.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "treasury/UClasificacionPagos.h"
#include "treasury/UOrdPagoGastos.h"

namespace {

Currency Cur(const char *t)
{
    // The text must parse; the optional result is dereferenced without a check.
    return *Currency::DesdeTexto(QString::fromLatin1(t));
}

int Indice(const QList<TCuentaGasto> &cuentas, const QString &id)
{
    for (int i = 0; i < cuentas.size(); ++i)
        if (cuentas[i].id == id)
            return i;
    // -1 when the account is not offered.
    return -1;
}

} // namespace

// +250 and -50 paid with 200 in cash: an order of 0.00 whose lines and means apply to itself.
TEST_F(PagosTest, OrdenDeGastos)
{
    TAsignarFormasCobroPagoGastos formas(*mutual);
    // The means controller must reach the test's dialog before any means is assigned.
    formas.Dialogos = &dialogos;
    TOrdPagoGastos o(*mutual);
    // The order is linked to its means before Preparar.
    o.Formas = &formas;
    o.Preparar();
    // Preparar leaves today's date accepted.
    ASSERT_TRUE(o.FechaAceptada());
    EXPECT_EQ(formas.Titulo, "Forma de Pago");
    ASSERT_FALSE(o.Cuentas().isEmpty());
    EXPECT_EQ(o.Cuentas().first().id, "00100001");
    const int socios = Indice(o.Cuentas(), "00100002");
    const int gastos = Indice(o.Cuentas(), "00100020");
    const int caja = Indice(o.Cuentas(), "00100015");
    EXPECT_TRUE(o.PideAnalitica(socios));
    // Expense accounts whose default analytic type is "NIN" (set up in the suite) ask for no
    // analytic.
    EXPECT_FALSE(o.PideAnalitica(gastos)); // its default type is "none"
    EXPECT_FALSE(o.PideAnalitica(caja));

    o.AgregarImporte(gastos, Cur("250.00"));
    o.AgregarConAnalitica(socios, "SOC", "Socios", Socio, "PEREZ, JUAN", Cur("-50.00"));
    o.AgregarImporte(caja, Cur("10.00"));
    // Index 2 is the third line added, the 10.00 in cash, leaving 250 − 50 = 200.
    o.Quitar(2);
    EXPECT_EQ(o.Total().Texto(2), "200.00");
    // The means controller follows the order's total.
    EXPECT_EQ(formas.Total().Texto(2), "200.00");
    // Saving waits until the means cover the total.
    EXPECT_FALSE(o.PuedeGrabar());
    ASSERT_TRUE(Asignar(formas, "001001", "200.00"));
    ASSERT_TRUE(o.Grabar());
    EXPECT_EQ(Guion().Textos().last(), "Orden grabada");
    const QString id = o.Grabado();
    // The voucher amount is 0.00 because the 250 debit is cancelled by the 50 and 200 credits.
    EXPECT_EQ(Valor1("select concat(id_tipo_comprob, ' ', importe, ' ', nro_sucursal) from "
                     "comprobantes where id_comprob='" +
                     id + "'"),
              "OPG 0.00 0000");
    EXPECT_EQ(Lineas(id),
              QStringList({"1 00100020 D 250.00 propio 1", "2 00100002 H 50.00 propio 1 00200001",
                           "3 00100015 H 200.00 propio 1 FP"}));
    EXPECT_TRUE(o.Numero().startsWith("OPG")) << o.Numero().toStdString();
    // The lines stay for the next order; the means start empty.
    EXPECT_EQ(o.Lineas().size(), 2);
    EXPECT_TRUE(formas.Renglones.isEmpty());
    EXPECT_FALSE(o.PuedeGrabar());
}

// The amount of the expense analytic dialog under each sign rule.
TEST(ImporteGasto, Reglas)
{
    struct Caso
    {
        // An empty importe means the case is refused and v is not compared.
        const char *texto, *signo, *mensaje, *importe;
    } casos[] = {
        {"100", "", "", "100.00"},
        {"-25.5", "", "", "-25.50"},
        {"0", "", "El importe debe ser mayor a 0", ""},
        {"0.004", "P", "El importe debe ser mayor a 0", ""},
        {"-3", "P", "El importe ingresado es inválido", ""},
        {"3", "N", "El importe ingresado es inválido", ""},
        {"-3", "N", "", "-3.00"},
    };
    for (const Caso &c : casos) {
        Currency v;
        EXPECT_EQ(ValidarImporteGasto(c.texto, c.signo, v), QString::fromUtf8(c.mensaje))
            << c.texto;
        // Only accepted cases have an amount to compare.
        if (*c.importe)
            EXPECT_EQ(v.Texto(2), c.importe) << c.texto;
    }
    Currency v;
    // Text that is not a number gets the invalid message followed by further detail.
    EXPECT_TRUE(ValidarImporteGasto("abc", "", v).startsWith("El importe ingresado es inválido. "));
}

class ClasificacionTest : public PagosTest
{
protected:
    void SetUp() override
    {
        PagosTest::SetUp();
        // A fresh controller for each test, answered by the fixture's dialog.
        c = std::make_unique<TClasificacionPagos>(*mutual);
        c->Dialogos = &dialogos;
    }
    void Abrir()
    {
        c->Preparar();
        // These ASSERTs leave only Abrir, not the test that calls it.
        ASSERT_TRUE(c->CambiarFecha(FechaATexto(QDate::currentDate())));
        ASSERT_TRUE(c->PeriodoAbierto());
    }
    int Deuda(const QString &socio) const
    {
        for (int i = 0; i < c->Deudas().size(); ++i)
            if (c->Deudas()[i].codigo == socio)
                return i;
        // -1 also once the member has been saved and is no longer owed.
        return -1;
    }
    int Forma(const QString &id) const
    {
        for (int i = 0; i < c->Formas().size(); ++i)
            if (c->Formas()[i].forma.idForma == id)
                return i;
        return -1;
    }
    bool Asignar(const QString &socio, const QString &forma, const QString &importe,
                 const QString &numero = QString())
    {
        dialogos.intentos.push_back({numero, importe});
        // A missing member or means passes -1 on to the controller.
        return c->Asignar(Deuda(socio), Forma(forma));
    }
    std::unique_ptr<TClasificacionPagos> c;
};

// 1000 and 500 owed: a cheque of 1000 and 500 in cash make one voucher of 1500 that creates
// the cheque and cancels both items.
TEST_F(ClasificacionTest, ChequeYEfectivo)
{
    const QString a = Item(Socio, "1000.00");
    const QString b = Item(Socio, "500.00");
    Abrir();
    ASSERT_EQ(c->Deudas().size(), 1);
    // Both credit items of the same member are merged into one debt of 1000 + 500.
    EXPECT_EQ(c->Deudas()[0].importe.Texto(2), "1500.00");
    EXPECT_EQ(c->Deudas()[0].nombre, "PEREZ, JUAN");
    EXPECT_EQ(c->Items().size(), 2);
    const int cheque = Forma("001002");
    ASSERT_GE(cheque, 0);
    // The cheque means cannot be assigned until its bank is chosen.
    EXPECT_FALSE(c->PuedeAsignar(0, cheque)); // its bank first
    c->ElegirAnalitica(cheque, Banco, "BANCO DEL SUR");
    // Series "A" and number 1001 fall inside the checkbook's range 1000–1099; the series is
    // cleared again before the cash.
    dialogos.serie = "A";
    ASSERT_TRUE(Asignar(Socio, "001002", "1000.00", "1001"));
    dialogos.serie.clear();
    ASSERT_TRUE(Asignar(Socio, "001001", "500.00"));
    EXPECT_TRUE(c->Deudas()[0].restante.EsCero());
    ASSERT_TRUE(c->Grabar());
    EXPECT_EQ(Guion().Textos().last(), "Clasificación de pagos grabada");
    ASSERT_EQ(c->Grabados().size(), 1);
    const QString id = c->Grabados()[0];
    EXPECT_EQ(Valor1("select concat(id_tipo_comprob, ' ', importe, ' ', id_tipo_analitica, ' ', "
                     "id_analitica) from comprobantes where id_comprob='" +
                     id + "'"),
              "CPS 1500.00 SOC 00200001");
    // The cheque is a voucher of its own whose origin is the classification.
    const QString chq = Valor1("select id_comprob from comprobantes where id_comprob_origen='" +
                               id + "' and id_tipo_comprob='CHQ'");
    // The observations carry the member's a_orden_de ("JUAN PEREZ"), not its description.
    EXPECT_EQ(Valor1("select concat(nro_comprob, ' ', letra_comprob, ' ', importe, ' ', "
                     "id_analitica, ' ', observaciones) from comprobantes where id_comprob='" +
                     chq + "'"),
              "1001 A 1000.00 00300001 JUAN PEREZ");
    // The cheque line credits 00100006 applied to the cheque voucher with the bank as analytic;
    // each item is debited in full and applied to itself.
    EXPECT_EQ(Lineas(id), QStringList({"1 00100006 H 1000.00 " + chq + " 1 00300001",
                                       "2 00100015 H 500.00 propio 1",
                                       "3 00100005 D 1000.00 " + a + " 1 00200001",
                                       "4 00100005 D 500.00 " + b + " 1 00200001"}));
    // Nothing is owed any more: the screen starts again without the member.
    EXPECT_EQ(Deuda(Socio), -1);
    EXPECT_TRUE(c->Lineas().isEmpty());
}

// A member partly classified is not saved; a member in debit cannot be assigned; "<<" gives
// back exactly the line removed; a debt changed by another workstation is not saved.
TEST_F(ClasificacionTest, ParcialDeudorYQuitar)
{
    Item(Socio, "300.00");
    Item(SocioB, "400.00");
    Item(SocioEnviado, "250.00", false);
    Abrir();
    ASSERT_EQ(c->Deudas().size(), 3);
    // A member in debit shows a negative debt.
    EXPECT_EQ(c->Deudas()[Deuda(SocioEnviado)].importe.Texto(2), "-250.00");
    const int efectivo = Forma("001001");
    EXPECT_FALSE(c->PuedeAsignar(Deuda(SocioEnviado), efectivo));
    EXPECT_FALSE(Asignar(SocioEnviado, "001001", "250.00"));
    // The refusal comes before the dialog opens, so the queued attempt was never consumed and has
    // to be cleared by hand.
    EXPECT_EQ(dialogos.pedidos, 0);
    dialogos.intentos.clear();

    ASSERT_TRUE(Asignar(SocioB, "001001", "100.00"));
    ASSERT_TRUE(Asignar(SocioB, "001001", "150.00"));
    ASSERT_TRUE(Asignar(SocioB, "001001", "50.00"));
    // 100 + 150 + 50 = 300 of 400 assigned, leaving 100.
    EXPECT_EQ(c->Deudas()[Deuda(SocioB)].restante.Texto(2), "100.00");
    const QList<int> lineas = c->LineasDe(Deuda(SocioB));
    ASSERT_EQ(lineas.size(), 3);
    // Removing the 150 line gives back exactly 150: 100 + 150 = 250 left.
    c->Quitar(lineas[1]);
    EXPECT_EQ(c->Deudas()[Deuda(SocioB)].restante.Texto(2), "250.00");
    QStringList quedan;
    for (int i : c->LineasDe(Deuda(SocioB)))
        quedan << c->Lineas()[i].importe.Texto(2);
    // The remaining lines keep their order.
    EXPECT_EQ(quedan, QStringList({"100.00", "50.00"}));
    // More than what is left is refused by the dialog.
    EXPECT_FALSE(Asignar(SocioB, "001001", "250.01"));

    ASSERT_TRUE(Asignar(Socio, "001001", "300.00"));
    // Another workstation adds to what is owed: the save refuses it whole.
    const QString otro = Item(Socio, "20.00");
    Guion().Limpiar();
    EXPECT_FALSE(c->Grabar());
    EXPECT_EQ(Guion().Textos(), QStringList{"No se pudo grabar la clasificación de pagos. La "
                                            "deuda del socio 00200001 cambió"});
    // Nothing is written, not even for members that did not change.
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob='CPS'"), "0");
    Ejecutar("delete from asientos where comprob_origen = '" + otro + "'");
    Ejecutar("delete from comprobantes where id_comprob = '" + otro + "'");
    // Only Socio is saved: SocioB is partly assigned and is left out.
    ASSERT_TRUE(c->Grabar());
    EXPECT_EQ(Valor1("select group_concat(id_analitica) from comprobantes where "
                     "id_tipo_comprob='CPS'"),
              Socio);
    EXPECT_EQ(Deuda(Socio), -1);
    ASSERT_GE(Deuda(SocioB), 0);
    // SocioB keeps its full debt, and its partial lines are dropped with the rest.
    EXPECT_EQ(c->Deudas()[Deuda(SocioB)].restante.Texto(2), "400.00");
    EXPECT_TRUE(c->Lineas().isEmpty());
}

// A cheque number already waiting for another member is refused like a saved one; a number
// outside every checkbook of the bank and series is refused with the checkbook message.
TEST_F(ClasificacionTest, ChequesRepetidosYFueraDeChequera)
{
    Item(Socio, "300.00");
    Item(SocioB, "400.00");
    Abrir();
    const int cheque = Forma("001002");
    c->ElegirAnalitica(cheque, Banco, "BANCO DEL SUR");
    dialogos.serie = "A";
    // 1010 lies inside the checkbook's range.
    ASSERT_TRUE(Asignar(Socio, "001002", "300.00", "1010"));
    Guion().Limpiar();
    // The number is only pending for Socio, not saved, yet it is refused for SocioB.
    EXPECT_FALSE(Asignar(SocioB, "001002", "400.00", "1010"));
    ASSERT_EQ(Guion().Textos(), QStringList({"El comprobante ingresado ya existe"}));
    // 5000 lies outside 1000–1099 for bank 00300001 and series A.
    EXPECT_FALSE(Asignar(SocioB, "001002", "400.00", "5000"));
    ASSERT_TRUE(Guion().Ultimo());
    EXPECT_EQ(Guion().Ultimo()->texto,
              "No existe ninguna chequera que pueda contener el cheque ingresado");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Cheque propio");
    EXPECT_EQ(c->LineasDe(Deuda(SocioB)).size(), 0);
    // Neither refusal leaves a line or changes what is left.
    EXPECT_EQ(c->Deudas()[Deuda(SocioB)].restante.Texto(2), "400.00");
    ASSERT_TRUE(Asignar(SocioB, "001002", "400.00", "1011"));
    ASSERT_TRUE(c->Grabar());
    // Both cheques are created by one save.
    EXPECT_EQ(Valor1("select group_concat(nro_comprob order by nro_comprob) from comprobantes "
                     "where id_tipo_comprob='CHQ'"),
              "1010,1011");
}

// The date of each screen: a text that is no date keeps the previous (open) one, a closed or
// missing period stops saving, each with its own message.
TEST_F(PagosTest, FechasDeLasPantallas)
{
    const QDate mesPasado = QDate::currentDate().addMonths(-1);
    const QString cerrada = FechaATexto(mesPasado);
    const QString inexistente = FechaATexto(QDate::currentDate().addYears(3));
    // Last month is closed; three years ahead lies outside the sixteen periods created by the
    // suite.
    Ejecutar("update periodos set estado = 'C' where periodo = '" + TPeriodo(mesPasado).Texto() +
             "'");
    TAsignarFormasCobroPagoGastos formas(*mutual);
    TOrdPagoGastos o(*mutual);
    o.Formas = &formas;
    o.Preparar();
    TClasificacionPagos c(*mutual);
    c.Preparar();
    // Each step gives the text typed, whether the order ends with an accepted date, and the first
    // message each screen shows.
    struct Paso
    {
        QString texto;
        bool aceptada;
        QString mensajeGastos, mensajeClasificacion;
    } pasos[] = {
        {"31/02/2026", true, "La fecha 31/02/2026 es inválida", "La fecha 31/02/2026 es inválida"},
        {cerrada, false, "El periodo correspondiente a la fecha " + cerrada + " está cerrado",
         "El periodo correspondiente a la fecha " + cerrada + " está cerrado"},
        {inexistente, false, "El periodo indicado no existe",
         "El periodo correspondiente a la fecha " + inexistente + " no existe"},
        {FechaATexto(QDate::currentDate()), true, "", ""},
    };
    for (const Paso &p : pasos) {
        Guion().Limpiar();
        const QDate antes = o.Fecha();
        // The order screen and the classification screen are fed the same text in turn.
        const bool fecha = o.CambiarFecha(p.texto);
        EXPECT_EQ(Guion().Textos().value(0), p.mensajeGastos) << p.texto.toStdString();
        EXPECT_EQ(o.FechaAceptada(), p.aceptada) << p.texto.toStdString();
        // When the order refuses the text, its date must stay as it was.
        if (!fecha)
            EXPECT_EQ(o.Fecha(), antes);
        Guion().Limpiar();
        c.CambiarFecha(p.texto);
        EXPECT_EQ(Guion().Textos().value(0), p.mensajeClasificacion) << p.texto.toStdString();
        // The period is checked only on steps where the order took the text as a date.
        if (fecha)
            EXPECT_EQ(c.PeriodoAbierto(), p.aceptada) << p.texto.toStdString();
    }
    // The periods are created once per suite and teardown does not restore them, so last month is
    // reopened for later tests.
    Ejecutar("update periodos set estado = 'A' where periodo = '" + TPeriodo(mesPasado).Texto() +
             "'");
}
