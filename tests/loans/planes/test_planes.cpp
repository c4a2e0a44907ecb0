// Plans: the rate typed as a percentage, the columns a type leaves NULL, the code from the
// sequence, and a save that does not overwrite another workstation's.
#include "common/FixtureServicio.h"
#include "loans/UPlanes.h"

#include <gtest/gtest.h>

// Each case gives the typed text, the stored fraction and the percentage shown again at two
// decimals. "7,5 %" is accepted with a comma and a percent sign and becomes 0.075, shown as 7.50.
// "60" becomes "0.6" without trailing zeros and is shown as 60.00.
TEST(PorcentajePlan, SeConvierteExactoEnAmbosSentidos)
{
    struct Caso
    {
        const char *tipeado;
        const char *fraccion;
        const char *mostrado;
    } casos[] = {
        {"7.25", "0.0725", "7.25"},     {"60.00", "0.6", "60.00"},
        {"60", "0.6", "60.00"},         {"0.01", "0.0001", "0.01"},
        {"999.99", "9.9999", "999.99"}, {"7,5 %", "0.075", "7.50"},
        {"4.10", "0.041", "4.10"},      {"0", "0", "0.00"},
    };
    for (const Caso &c : casos) {
        const auto f = PorcentajePlanAFraccion(QString::fromUtf8(c.tipeado));
        ASSERT_TRUE(f) << c.tipeado;
        EXPECT_EQ(*f, QString::fromUtf8(c.fraccion)) << c.tipeado;
        EXPECT_EQ(FraccionAPorcentajePlan(*f), QString::fromUtf8(c.mostrado)) << c.tipeado;
    }
    // Refused inputs are empty text, letters, 1000 (while 999.99 is accepted), a third decimal, a
    // negative value, a lone point and an exponent.
    for (const char *malo : {"", "abc", "1000", "7.255", "-3", ".", "1e2"})
        EXPECT_FALSE(PorcentajePlanAFraccion(QString::fromUtf8(malo))) << malo;
    // The fraction as the table returns it, with six decimals, still shows as 7.25.
    EXPECT_EQ(FraccionAPorcentajePlan(QStringLiteral("0.072500")), QStringLiteral("7.25"));
}

TEST(EdicionPlan, EtiquetaYRequisitosPorTipo)
{
    // The rate field is labelled as a commission for type P, and for type C when the supplier
    // finances ('1'). For type D, and for type C with '0', it is labelled TNAV.
    EXPECT_EQ(TEdicionPlan::EtiquetaTasa("D", ""), QStringLiteral("TNAV:"));
    EXPECT_EQ(TEdicionPlan::EtiquetaTasa("C", "0"), QStringLiteral("TNAV:"));
    EXPECT_EQ(TEdicionPlan::EtiquetaTasa("C", "1"), QStringLiteral("Comisión:"));
    EXPECT_EQ(TEdicionPlan::EtiquetaTasa("P", ""), QStringLiteral("Comisión:"));

    TPlan p;
    p.descripcion = "Compra";
    p.nivel = "1";
    p.nivelUsuario = "1";
    p.tipo = "D";
    p.induccion = "1.00";
    // No code is set on p, so a new plan (true) may be saved while an existing one (false) may
    // not.
    EXPECT_TRUE(TEdicionPlan::PuedeGrabar(p, true));
    EXPECT_FALSE(TEdicionPlan::PuedeGrabar(p, false)) << "an existing plan needs its code";
    p.tipo = "C";
    // Type C needs the analytic type, the analytic and the account, and then the financing choice,
    // before it can be saved.
    EXPECT_FALSE(TEdicionPlan::PuedeGrabar(p, true));
    p.idTipoAnalitica = "PRV";
    p.idAnalitica = "00500001";
    p.idCuentaContable = "00100016";
    EXPECT_FALSE(TEdicionPlan::PuedeGrabar(p, true)) << "financing not chosen";
    p.proveedEnCuotas = "1";
    EXPECT_TRUE(TEdicionPlan::PuedeGrabar(p, true));
    p.tipo = "P";
    // Type P needs an obtaining method, and clearing the induction then makes even that complete
    // plan unsavable.
    EXPECT_FALSE(TEdicionPlan::PuedeGrabar(p, true)) << "no obtaining method";
    p.obtencionDescuento = "M";
    EXPECT_TRUE(TEdicionPlan::PuedeGrabar(p, true));
    p.induccion.clear();
    EXPECT_FALSE(TEdicionPlan::PuedeGrabar(p, true));

    // Valid numbers and empty text yield no error. Any other text yields a message that quotes it.
    EXPECT_FALSE(TEdicionPlan::ErrorNumero("12.5"));
    EXPECT_FALSE(TEdicionPlan::ErrorNumero(""));
    EXPECT_EQ(TEdicionPlan::ErrorNumero("12a"), QStringLiteral("\"12a\" no es un número válido"));
}

class PlanesTest : public ServicioTest
{
protected:
    void TearDown() override
    {
        // Deletes every plan after each test, so that codes and row counts start from an empty
        // table.
        Ejecutar("delete from planes");
        ServicioTest::TearDown();
    }
    // The stored row as "col=value" texts, NULL written as such.
    QString Fila(const QString &id, const QString &columnas)
    {
        QStringList partes;
        // Each column becomes 'col=', ifnull(col, 'NULL'), so concat_ws joins them with spaces
        // into "col= value".
        for (const QString &c : columnas.split(','))
            partes << QStringLiteral("'%1=', ifnull(%1, 'NULL')").arg(c.trimmed());
        return Valor1(QStringLiteral("select concat_ws(' ', ") + partes.join(", ") +
                      ") from planes where idplan = '" + id + "'");
    }
    static TPlan Todo()
    {
        // Every field typed, as a user who switched the type around would leave them.
        TPlan p;
        p.descripcion = "Plan";
        p.nivel = "1";
        p.nivelUsuario = "5";
        p.cuotas = "10";
        // The rate is stored as the fraction 0.0725. It is dereferenced because "7.25" is a valid
        // input.
        p.tnav = *PorcentajePlanAFraccion("7.25");
        p.idTipoAnalitica = "PRV";
        p.idAnalitica = "00500001";
        p.idCuentaContable = "00100016";
        p.obtencionDescuento = "X";
        p.permiteMasDeUno = true;
        p.proveedEnCuotas = "1";
        p.induccion = "0.50";
        p.codigoPrestacion = "COD";
        p.factorSueldo = "1.5";
        p.valorAlta = "10.00";
        p.valorBaja = "5.00";
        return p;
    }
};

TEST_F(PlanesTest, CadaTipoEscribeNuloLoQueNoUsa)
{
    TEdicionPlan e(*mutual);
    TPlan p = Todo();
    p.tipo = "D";
    // With true, Grabar inserts a row and returns the new code.
    const QString prestamo = e.Grabar(p, true);
    EXPECT_EQ(prestamo.size(), 8) << "codes are identifiers of kind 1";
    EXPECT_EQ(Fila(prestamo, "tnav,id_tipo_analitica,id_analitica,id_cuenta_contable,"
                             "obtencion_descuento,proveed_en_cuotas,codigo_prestacion"),
              "tnav= 0.072500 id_tipo_analitica= NULL id_analitica= NULL id_cuenta_contable= NULL "
              "obtencion_descuento= NULL proveed_en_cuotas= NULL codigo_prestacion= NULL");

    p.tipo = "C";
    // Each insert takes a new code, even from the same TPlan.
    const QString compra = e.Grabar(p, true);
    EXPECT_NE(compra, prestamo);
    // Type C keeps the supplier fields but nulls the obtaining method and the salary factor.
    EXPECT_EQ(Fila(compra, "id_analitica,proveed_en_cuotas,obtencion_descuento,factor_sueldo"),
              "id_analitica= 00500001 proveed_en_cuotas= 1 obtencion_descuento= NULL "
              "factor_sueldo= NULL");

    p.tipo = "P";
    p.obtencionDescuento = "M";
    const QString manual = e.Grabar(p, true);
    // A manual benefit nulls the financing and external-benefit columns and keeps
    // permite_mas_de_uno.
    EXPECT_EQ(Fila(manual, "obtencion_descuento,proveed_en_cuotas,codigo_prestacion,"
                           "factor_sueldo,valor_alta,valor_baja,permite_mas_de_uno"),
              "obtencion_descuento= M proveed_en_cuotas= NULL codigo_prestacion= NULL "
              "factor_sueldo= NULL valor_alta= NULL valor_baja= NULL permite_mas_de_uno= 1");

    p.obtencionDescuento = "X";
    const QString externo = e.Grabar(p, true);
    // With the external method, the benefit columns are kept. factor_sueldo is stored with four
    // decimals.
    EXPECT_EQ(Fila(externo, "codigo_prestacion,factor_sueldo,valor_alta,valor_baja"),
              "codigo_prestacion= COD factor_sueldo= 1.5000 valor_alta= 10.00 valor_baja= 5.00");

    const auto leido = e.Cargar(externo);
    ASSERT_TRUE(leido);
    // Read back, the rate displays as typed and the factor comes back as "1.5", not "1.5000".
    EXPECT_EQ(FraccionAPorcentajePlan(leido->tnav), "7.25");
    EXPECT_EQ(leido->factorSueldo, "1.5");
}

TEST_F(PlanesTest, ModificarNoPisaLoQueGraboOtroPuesto)
{
    TEdicionPlan e(*mutual);
    TPlan p = Todo();
    p.tipo = "C";
    p.proveedEnCuotas = "0";
    const QString id = e.Grabar(p, true);
    auto leido = e.Cargar(id);
    ASSERT_TRUE(leido);
    leido->proveedEnCuotas = "1";
    // With false, Grabar updates the same row. The label then follows the new financing.
    e.Grabar(*leido, false);
    EXPECT_EQ(Fila(id, "proveed_en_cuotas"), "proveed_en_cuotas= 1");
    EXPECT_EQ(TEdicionPlan::EtiquetaTasa(leido->tipo, leido->proveedEnCuotas), "Comisión:");

    // Another workstation changes the plan after this one read it.
    Ejecutar("update planes set descripcion = 'Otro' where idplan = '" + id + "'");
    leido->descripcion = "Mio";
    // The row changed after Cargar, so the save throws EPlanModificado and the other workstation's
    // value stays.
    EXPECT_THROW(e.Grabar(*leido, false), EPlanModificado);
    EXPECT_EQ(Fila(id, "descripcion"), "descripcion= Otro");
    // Read again, the change goes through.
    leido = e.Cargar(id);
    // After reloading, the copy matches the stored row, so the save succeeds and returns the same
    // code.
    leido->descripcion = "Mio";
    EXPECT_EQ(e.Grabar(*leido, false), id);
    EXPECT_EQ(Fila(id, "descripcion"), "descripcion= Mio");
}

TEST_F(PlanesTest, UnAltaFallidaNoDejaNada)
{
    TEdicionPlan e(*mutual);
    TPlan p = Todo();
    p.tipo = "D";
    p.descripcion = QString(60, 'x'); // longer than the column
    const QString antes = Valor1("select count(*) from planes");
    // Count before and after: the failed insert throws EMutualError and leaves no row behind.
    EXPECT_THROW(e.Grabar(p, true), EMutualError);
    EXPECT_EQ(Valor1("select count(*) from planes"), antes);
}
