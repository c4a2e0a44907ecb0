// Purchase orders: the supplier's and the association's way of financing, the available amount
// of each and the order voucher's lines.
#include "../otorgamiento/FixturePrestamos.h"
#include "common/DialogosGuionados.h"
#include "loans/UOrdenCompra.h"
#include "members/UServicioSocios.h"

#include <gtest/gtest.h>

namespace {

// Renders each line as "account side amount instalment", with the amount at two decimals, so that
// a whole set of lines can be compared as strings. The three text fields go through one
// multi-argument arg() call, and the instalment number goes through a second arg() so that it is
// formatted as an integer.
QStringList Textos(const QList<TLineaOrdenCompra> &lineas)
{
    QStringList r;
    for (const TLineaOrdenCompra &l : lineas)
        r << QStringLiteral("%1 %2 %3 %4").arg(l.cuenta, l.lado, l.importe.Texto(2)).arg(l.cuota);
    return r;
}

TEST(LineasOrdenProveedor, CuotasComisionYRedondeoBalancean)
{
    // Each case gives the total, the instalment count and the commission fraction as text for
    // Currency::DesdeTexto. It also gives the expected amount charged per instalment and the
    // amount passed to the supplier per instalment. For example, 250 over 4 at 0.125 charges
    // 62.50, and 62.50 × 0.875 = 54.6875 rounds to 54.69. The four credits then total 218.76, the
    // commission is 31.25, and the missing cent is a debit rounding line.
    struct Caso
    {
        const char *importe;
        int cuotas;
        const char *comision;
        const char *cuota;
        const char *aProveedor;
        const char *extra; // the lines after the instalments
    } casos[] = {
        {"1000", 10, "0.05", "100.00", "95.00", "CC_COMCOB H 50.00 1"},
        // 333.33 charged three times, 316.66 passed on: one cent each way to round.
        {"1000", 3, "0.05", "333.33", "316.66", "CC_REDONDEO H 0.01 1|CC_COMCOB H 50.00 1"},
        // The supplier's 950.0095 is taken as 950.01 before the commission is derived.
        {"1000.01", 10, "0.05", "100.00", "95.00", "CC_COMCOB H 50.00 1"},
        {"100", 3, "0", "33.33", "33.33", ""},
        {"250", 4, "0.125", "62.50", "54.69", "CC_REDONDEO D 0.01 1|CC_COMCOB H 31.25 1"},
    };
    for (const Caso &c : casos) {
        const auto lineas = LineasOrdenProveedor(*Currency::DesdeTexto(c.importe), c.cuotas,
                                                 *Currency::DesdeTexto(c.comision));
        const QStringList t = Textos(lineas);
        // This is asserted before indexing, so a case with too few lines stops the test instead of
        // reading past the end of the list.
        ASSERT_GE(t.size(), 2 * c.cuotas) << c.importe;
        // Instalment lines come in pairs. The first is a debit to CC_DPRESTAMO for the charged
        // amount and the second is a credit to CC_VENTREGAR for the supplier's part, both tagged
        // with instalment k+1.
        for (int k = 0; k < c.cuotas; ++k) {
            EXPECT_EQ(t[2 * k], QStringLiteral("CC_DPRESTAMO D %1 %2").arg(c.cuota).arg(k + 1));
            EXPECT_EQ(t[2 * k + 1],
                      QStringLiteral("CC_VENTREGAR H %1 %2").arg(c.aProveedor).arg(k + 1));
        }
        // Whatever follows the pairs must match the case exactly. An empty text, as in the
        // zero-commission case, means that neither a rounding line nor a commission line is
        // produced.
        EXPECT_EQ(t.mid(2 * c.cuotas).join('|'), QString::fromUtf8(c.extra)) << c.importe;
        // Debits add and credits subtract. For 1000 over 3, this gives 999.99 against 949.98 +
        // 0.01 + 50.00, so the lines must net to exactly zero.
        Currency saldo;
        for (const TLineaOrdenCompra &l : lineas)
            saldo += l.lado == QLatin1Char('D') ? l.importe : -l.importe;
        EXPECT_TRUE(saldo.EsCero()) << c.importe << " " << saldo.Texto(4).toStdString();
    }
}

TEST(DisponibleOrdenMutual, SumaDeAmortizacionesDeLaCuotaMaxima)
{
    // An instalment of 1123.8999 at 0.60 a year over 12 months amounts to a principal of 10000.00
    // once rounded to cents. The association-financed test below expects this same instalment,
    // shown as 1123.90.
    EXPECT_EQ(DisponibleOrdenMutual(0.60, {}, 12, *Currency::DesdeTexto("1123.8999"))
                  .RedondeadoACentavos()
                  .Texto(2),
              "10000.00");
}

class Ordenes : public PrestamosTest
{
protected:
    // Inserts two purchase plans ('C') once for the whole suite. Both have 12 instalments at most,
    // induction 1.00 and the same analytic and account. OCP has proveed_en_cuotas = 1 with 0.05,
    // and OCM has 0 with 0.60.
    static void SetUpTestSuite()
    {
        PrestamosTest::SetUpTestSuite();
        base->EjecutarScript(
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
            "induccion, proveed_en_cuotas, id_tipo_analitica, id_analitica, id_cuenta_contable) "
            "values ('OCP', 'Compra proveedor', 'C', 1, 1, 12, 0.05, 1.00, 1, 'PRV', "
            "'00500001', '00100016'),"
            "('OCM', 'Compra mutual', 'C', 1, 1, 12, 0.60, 1.00, 0, 'PRV', '00500001', "
            "'00100016')");
    }
    // Uses EXPECT rather than ASSERT because the helper returns a value. A failed start or plan
    // selection is still reported, and the order is returned anyway.
    std::unique_ptr<TOrdenCompra> AbrirOrden(const QString &plan)
    {
        auto o = std::make_unique<TOrdenCompra>(
            *mutual, TServicioSocios(*mutual).CargarSocio(QString::fromLatin1(Socio)));
        EXPECT_TRUE(o->Iniciar());
        o->SeleccionarPlan(Plan(o->Otorgamiento(), plan));
        EXPECT_TRUE(o->Plan()) << plan.toStdString();
        return o;
    }
};

TEST_F(Ordenes, AcargoDelProveedorCobraCuotasYAcreditaAlProveedorMenosComision)
{
    auto o = AbrirOrden("OCP");
    // Cleared so that only the messages from the two refused counts are recorded. Both 13, above
    // the plan's 12, and 0 give the same message, hence two copies.
    Guion().Limpiar();
    EXPECT_FALSE(o->FijarCuotas("13"));
    EXPECT_FALSE(o->FijarCuotas("0"));
    EXPECT_EQ(
        Guion().Textos(),
        QStringList(2, "La cantidad de cuotas seleccionada debe ser válida y menor al maximo"));
    ASSERT_TRUE(o->FijarCuotas("10"));
    // T is the member's whole capacity of 2000.00 (induction 1.00).
    EXPECT_EQ(o->Disponible().Texto(2), "20000.00");
    // Before any amount is set, the order's amount equals the available amount.
    EXPECT_EQ(o->Importe().Texto(2), "20000.00");
    // One cent above the available amount is refused.
    EXPECT_FALSE(o->FijarImporte("20000.01"));
    ASSERT_TRUE(o->FijarImporte("1000"));
    // 1000 / 10 instalments = 100.00 each.
    EXPECT_EQ(o->Cuota().Texto(2), "100.00");
    Guion().Limpiar();
    ASSERT_TRUE(o->Grabar());
    EXPECT_EQ(Guion().Textos(), QStringList{"Orden grabada"});
    const QString id = o->UltimoComprobante();
    EXPECT_EQ(Valor1("select concat_ws(' ', c.id_tipo_comprob, c.importe, c.id_plan) from "
                     "comprobantes c where id_comprob = '" +
                     id + "'"),
              "OCO 1000.00 OCP");
    const QStringList l = Lineas(id);
    // Expects 10 instalment pairs plus one commission line. No rounding line appears because 1000
    // splits evenly. Each line reads "number account side amount instalment".
    ASSERT_EQ(l.size(), 21) << l.join('\n').toStdString();
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(l[2 * k - 2], QStringLiteral("%1 00100001 D 100.00 %2").arg(2 * k - 1).arg(k));
        EXPECT_EQ(l[2 * k - 1], QStringLiteral("%1 00100005 H 95.00 %2").arg(2 * k).arg(k));
    }
    // The commission is 10 × 5.00 on a single credit at instalment 1.
    EXPECT_EQ(l[20], "21 00100009 H 50.00 1");
    // Every credit to 00100005 carries the plan's supplier analytic, PRV 00500001.
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + id +
                     "' and id_cuenta_contable='00100005' and id_tipo_analitica='PRV' and "
                     "id_analitica='00500001'"),
              "10");
}

TEST_F(Ordenes, AcargoDeLaMutualEsUnPrestamoQueSePagaAlProveedor)
{
    auto o = AbrirOrden("OCM");
    Guion().Limpiar();
    // Saving with neither instalments nor amount set is refused with a single message.
    EXPECT_FALSE(o->Grabar());
    EXPECT_EQ(Guion().Textos(), QStringList{"Faltan completar campos"});
    ASSERT_TRUE(o->FijarCuotas("12"));
    // The principal parts of a 2000.00 instalment at 60 % a year over 12 months.
    EXPECT_EQ(
        o->Disponible(),
        DisponibleOrdenMutual(0.60, {}, 12, Currency::DesdeEntero(2000)).RedondeadoACentavos());
    ASSERT_TRUE(o->FijarImporte("10000"));
    // 10000 at 60 % a year over 12 months gives the 1123.90 instalment.
    EXPECT_EQ(o->Cuota().Texto(2), "1123.90");
    ASSERT_TRUE(o->Grabar());
    const QString id = o->UltimoComprobante();
    const QStringList l = Lineas(id);
    ASSERT_GE(l.size(), 14);
    EXPECT_EQ(l[0], "1 00100001 D 1123.90 1");
    EXPECT_TRUE(l.contains("13 00100005 H 10000.00 1") || l.contains("14 00100005 H 10000.00 1"))
        << l.join('\n').toStdString();
    // The voucher's rate, principal and instalment count are recorded in tasas_prestamo.
    EXPECT_EQ(Valor1("select concat_ws(' ', tnav, prestamo, cuotas) from tasas_prestamo where "
                     "id_comprob='" +
                     id + "'"),
              "0.600000 10000.00 12");
    // The fixture checks after the test that the voucher balances.
}

} // namespace
