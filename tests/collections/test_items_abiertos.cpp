// The open items a posting reads for many members at once are those ConsultarSaldos gives for
// each member: same items, balances and opening dates, whatever purges, annulments, periods and
// items shared by many members there are.
#include "FixtureCobranzas.h"

namespace {

class ItemsAbiertos : public CobranzasTest
{
protected:
    // Only the members' side of each voucher is written: what the open items read.
    void SetUp() override
    {
        CobranzasTest::SetUp();
        // The vouchers below are written on one side only, so the fixture is told not to check
        // balances.
        verificarBalance = false;
    }
    // Creates a voucher with letter S and branch 0001, both dates set to fecha, and returns its
    // id.
    QString Comprobante(const QString &tipo, const QString &analitica, const QString &id,
                        const QDate &fecha)
    {
        TDatosComprobante d;
        d.tipo = Def(tipo);
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = fecha;
        d.tipoAnalitica = analitica;
        d.idAnalitica = id;
        d.tipoAlta = Def("TALTA_ORIGEN");
        return mutual->AltaComprobante(d);
    }
    // A line whose apl is its own voucher opens item (origen, cuota); any other line applies to
    // the item (apl, cuota) and records its own cuota as 1.
    void Linea(const QString &origen, int pase, const QString &socio, const QString &cuenta,
               QChar dh, qint64 centavos, const QString &apl, int cuota, const QDate &fecha)
    {
        TDatosAsiento a;
        a.comprobOrigen = origen;
        a.nroPase = pase;
        const bool abre = apl == origen;
        a.comprobDerivado = abre ? apl : origen;
        a.cuota = abre ? cuota : 1;
        a.fAplicacion = fecha;
        a.cuenta = Def(cuenta);
        a.tipoAnalitica = "SOC";
        a.idAnalitica = socio;
        a.debeHaber = dh;
        a.importe = Currency::DesdeCentavos(centavos);
        a.aplComprob = apl;
        a.aplCuota = cuota;
        mutual->AltaAsiento(a);
    }
    // "socio comprob/cuota saldo dd/mm/yyyy" as ConsultarSaldos gives them, member by member.
    QStringList PorConsultarSaldos(const QStringList &socios, const TFiltroItemsAbiertos &f)
    {
        QStringList l;
        for (const QString &s : socios) {
            TFiltroSaldos c;
            c.tipoAnalitica = "SOC";
            c.idAnalitica = s;
            c.cuenta = f.cuenta;
            c.tipoAnaliticaComprob = f.tipoAnaliticaComprob;
            c.idAnaliticaComprob = f.idAnaliticaComprob;
            c.periodo = f.periodo;
            c.hastaPeriodo = f.hastaPeriodo;
            auto r = mutual->ConsultarSaldos(c);
            for (const cRecSet *x = r.get(); x; x = x->Siguiente())
                l << s + " " + x->Valor("apl_comprob") + "/" + x->Valor("apl_cuota") + " " +
                         x->Valor("saldo") + " " + x->Valor("f_aplicacion");
        }
        return l;
    }
    // Asks for all the filter's members in one call and formats each item in the same shape as
    // PorConsultarSaldos, so the two lists compare directly; delCanal switches to
    // ItemsAbiertosDelCanal.
    QStringList PorItemsAbiertos(const TFiltroItemsAbiertos &f, bool delCanal = false)
    {
        QStringList l;
        TServicioCobranzas s(*mutual);
        for (const TItemAbierto &i : delCanal ? s.ItemsAbiertosDelCanal(f) : s.ItemsAbiertos(f))
            l << i.idAnalitica + " " + i.aplComprob + "/" + QString::number(i.aplCuota) + " " +
                     Currency::DesdeCentavos(i.saldo).Texto(2) + " " +
                     i.fecha.toString("dd/MM/yyyy");
        return l;
    }
};

} // namespace

TEST_F(ItemsAbiertos, LosMismosQueConsultarSaldos)
{
    const QString x = Socio(), y = Socio(), z = Socio(),
                  banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QDate marzo(2004, 3, 10), abril(2004, 4, 12);
    // A loan of x: three items, one paid in part, one paid whole.
    const QString prestamo = Comprobante("TCOM_ODINERO", "SOC", x, marzo);
    Linea(prestamo, 1, x, "CC_DPRESTAMO", 'D', 10000, prestamo, 1, marzo);
    Linea(prestamo, 2, x, "CC_DPRESTAMO", 'D', 10000, prestamo, 2, abril);
    Linea(prestamo, 3, x, "CC_DPRESTAMO", 'D', 5000, prestamo, 3, abril);
    const QString pago = Comprobante("TCOM_RECIBO", "SOC", x, abril);
    // Once this payment is purged below, item 1 stays open for its whole 100.00; item 2, paid
    // 10000 of 10000, closes.
    Linea(pago, 1, x, "CC_DPRESTAMO", 'H', 6000, prestamo, 1, abril);
    Linea(pago, 2, x, "CC_DPRESTAMO", 'H', 10000, prestamo, 2, abril);
    // A loan of y, and an annulled one that no longer counts.
    const QString otro = Comprobante("TCOM_ODINERO", "SOC", y, marzo);
    Linea(otro, 1, y, "CC_DPRESTAMO", 'D', 2500, otro, 1, marzo);
    const QString anulado = Comprobante("TCOM_ODINERO", "SOC", y, marzo);
    Linea(anulado, 1, y, "CC_DPRESTAMO", 'D', 900, anulado, 1, marzo);
    // Only y's 2500 item remains open; the annulled 900 does not count.
    mutual->MarcarAnulado(anulado);
    // An order whose item (order, 1) both members share, one of them paid.
    const QString orden = Comprobante("TCOM_OCOBRANZA", "BCO", banco, marzo);
    // x owes the order 3000 on the credit side, giving -30.00; y's 4000 is settled by cobro and
    // closes; z is not among socios.
    Linea(orden, 2, x, "CC_ACOBSOCIOS", 'H', 3000, orden, 1, marzo);
    Linea(orden, 3, y, "CC_ACOBSOCIOS", 'H', 4000, orden, 1, QDate(2004, 3, 20));
    Linea(orden, 4, z, "CC_ACOBSOCIOS", 'H', 1000, orden, 1, QDate(2004, 3, 20));
    const QString cobro = Comprobante("TCOM_COBRANZA", "BCO", banco, abril);
    Linea(cobro, 1, y, "CC_ACOBSOCIOS", 'D', 4000, orden, 1, abril);
    // A purged payment no longer counts.
    Ejecutar("update asientos set depurado=1 where comprob_origen='" + pago + "' and nro_pase=1");

    const QStringList socios = {x, y};
    TFiltroItemsAbiertos deudas;
    deudas.tipoAnalitica = "SOC";
    deudas.ids = socios;
    deudas.cuenta = Def("CC_DPRESTAMO");
    EXPECT_EQ(PorItemsAbiertos(deudas), QStringList({x + " " + prestamo + "/1 100.00 10/03/2004",
                                                     x + " " + prestamo + "/3 50.00 12/04/2004",
                                                     y + " " + otro + "/1 25.00 10/03/2004"}));
    EXPECT_EQ(PorItemsAbiertos(deudas), PorConsultarSaldos(socios, deudas));
    // Up to March only items dated March count: prestamo/1 and otro/1.
    deudas.periodo = "200403";
    deudas.hastaPeriodo = true;
    EXPECT_EQ(PorItemsAbiertos(deudas), PorConsultarSaldos(socios, deudas));
    EXPECT_EQ(PorItemsAbiertos(deudas).size(), 2);
    // April alone leaves only prestamo/3, dated 12/04.
    deudas.periodo = "200404";
    deudas.hastaPeriodo = false;
    EXPECT_EQ(PorItemsAbiertos(deudas), PorConsultarSaldos(socios, deudas));
    EXPECT_EQ(PorItemsAbiertos(deudas).size(), 1);

    TFiltroItemsAbiertos ordenes;
    ordenes.tipoAnalitica = "SOC";
    ordenes.ids = socios;
    ordenes.cuenta = Def("CC_ACOBSOCIOS");
    ordenes.tipoAnaliticaComprob = "BCO";
    ordenes.idAnaliticaComprob = banco;
    ordenes.periodo = "200403";
    // Only x's item is open in March among the two members asked for.
    EXPECT_EQ(PorItemsAbiertos(ordenes), QStringList({x + " " + orden + "/1 -30.00 10/03/2004"}));
    EXPECT_EQ(PorItemsAbiertos(ordenes), PorConsultarSaldos(socios, ordenes));
    EXPECT_EQ(PorItemsAbiertos(ordenes, true), PorItemsAbiertos(ordenes));
    // Only the members asked for, though the item is shared.
    ordenes.ids = {z};
    // z's own share of the shared item: -10.00, dated with its own line, 20/03.
    EXPECT_EQ(PorItemsAbiertos(ordenes, true),
              QStringList({z + " " + orden + "/1 -10.00 20/03/2004"}));
    ordenes.ids = socios;
    // A bank id no voucher has leaves nothing to read, by either call.
    ordenes.idAnaliticaComprob = "00000000";
    EXPECT_TRUE(PorItemsAbiertos(ordenes).isEmpty());
    EXPECT_TRUE(PorItemsAbiertos(ordenes, true).isEmpty());
}
