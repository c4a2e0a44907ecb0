// The interest of the last collection closing lowered by a voucher that gives the difference
// back, and the renewal simulation: what cancelling each unpaid instalment costs and what could
// be lent once they are paid.
#include "FixturePrestamos.h"
#include "loans/UModificacionIntereses.h"
#include "loans/URenovacionPrestamo.h"
#include "members/UServicioSocios.h"

#include <gtest/gtest.h>

namespace {

// Adds to the loan fixture a way to fake the employer's collection closing that
// TModificacionIntereses reads.
class Intereses : public PrestamosTest
{
protected:
    // A collection closing of the employer that charged the member `interes` of late-payment
    // interest: the member's debt is its instalment 2, the interest earned its instalment 1.
    QString Cierre(const QString &dependencia, const QString &socio, const QString &interes)
    {
        QString id;
        // The voucher and its lines are written in one transaction; id is captured by reference so
        // it survives the lambda.
        mutual->EjecutarEnTransaccion([&] {
            TDatosComprobante c;
            c.tipo = mutual->Definicion("TCOM_CCOBRANZA");
            c.letra = mutual->Definicion("LCOM_SINLETRA");
            c.sucursal = mutual->Definicion("SIN_SUCURSAL");
            c.fechaEmision = c.fechaContable = QDate::currentDate();
            c.tipoAlta = mutual->Definicion("TALTA_ORIGEN");
            id = mutual->AltaComprobante(c);
            // The text must parse, since the result is dereferenced.
            const Currency importe = *Currency::DesdeTexto(interes);
            // A zero interest leaves a closing voucher with no lines, which still gets its cut
            // below; SinCierreOSinInteres uses this.
            if (importe.EsCero())
                return;
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
            a.nroPase = 1;
            // Debit to the member on instalment 2, then a balancing credit of the same amount on
            // instalment 1 with no analytic.
            a.cuota = a.aplCuota = 2;
            a.fAplicacion = c.fechaEmision;
            a.cuenta = mutual->Definicion("CC_DPRESTAMO");
            a.tipoAnalitica = "SOC";
            a.idAnalitica = socio;
            a.debeHaber = 'D';
            a.importe = importe;
            mutual->AltaAsiento(a);
            a.nroPase = 2;
            a.cuota = a.aplCuota = 1;
            a.cuenta = mutual->Definicion("CC_INTCOB");
            a.tipoAnalitica.clear();
            a.idAnalitica.clear();
            a.debeHaber = 'H';
            mutual->AltaAsiento(a);
        });
        // Ties the voucher to the employer's cut for the current period. Without such a row,
        // Cargar fails, as SinCierreOSinInteres shows first.
        Ejecutar(QStringLiteral("insert into cortes_dependencias (id_dependen, periodo, "
                                "envio_info, cierre_cob, comprob_cierre) values ('%1', '%2', "
                                "curdate(), curdate(), '%3')")
                     .arg(dependencia, TPeriodo(QDate::currentDate()).Texto(), id));
        return id;
    }
};

TEST_F(Intereses, SeBajaElInteresDelUltimoCierre)
{
    const QString cierre = Cierre("00190001", Socio, "50.00");
    TModificacionIntereses mod(*mutual);
    ASSERT_TRUE(mod.Cargar(Socio));
    EXPECT_EQ(mod.InteresComputado().Texto(2), "50.00");
    Guion().Limpiar();
    // Each bad value is rejected with its own message in order: 60 is above the computed 50, -1 is
    // below zero, and "veinte" does not parse.
    for (const char *mal : {"60", "-1", "veinte"})
        EXPECT_FALSE(mod.FijarNuevoInteres(mal));
    EXPECT_EQ(Guion().Textos(), QStringList({"El nuevo interés no puede ser mayor al computado",
                                             "El nuevo interés no puede ser menor a 0",
                                             "El importe ingresado es inválido"}));
    ASSERT_TRUE(mod.FijarNuevoInteres("20"));
    Guion().Limpiar();
    ASSERT_TRUE(mod.Grabar());
    EXPECT_EQ(Guion().Textos(), QStringList({"Modificación grabada"}));
    const QString id = mod.UltimoComprobante();
    // The voucher gives back the difference: 50.00 computed less 20.00 kept is 30.00.
    EXPECT_EQ(Valor1("select concat_ws('|', id_tipo_comprob, letra_comprob, importe, "
                     "id_analitica, observaciones) from comprobantes where id_comprob='" +
                     id + "'"),
              "MIN|S|30.00|00200001|Modificación de Intereses período " +
                  TPeriodo(QDate::currentDate()).TextoMesAnio());
    auto lineas = mutual->Consultar("select concat_ws(' ', nro_pase, id_cuenta_contable, "
                                    "debe_haber, importe, apl_comprob, apl_cuota, "
                                    "ifnull(nullif(id_analitica, ''), '-')) l from asientos where "
                                    "comprob_origen='" +
                                    id + "' order by nro_pase");
    QStringList l;
    for (const cRecSet *f = lineas.get(); f; f = f->Siguiente())
        l << f->Valor("l");
    // Both lines apply to the closing voucher, with the instalments the other way round from its
    // lines: instalment 1 debited, the member's instalment 2 credited.
    EXPECT_EQ(l, QStringList({"1 00100008 D 30.00 " + cierre + " 1 -",
                              "2 00100001 H 30.00 " + cierre + " 2 00200001"}));
    // What stays charged is the new interest.
    TModificacionIntereses otra(*mutual);
    ASSERT_TRUE(otra.Cargar(Socio));
    // Reloading nets the give-back against the closing: 50.00 − 30.00 = 20.00.
    EXPECT_EQ(otra.InteresComputado().Texto(2), "20.00");
}

TEST_F(Intereses, SinCierreOSinInteres)
{
    TModificacionIntereses mod(*mutual);
    Guion().Limpiar();
    EXPECT_FALSE(mod.Cargar(Socio));
    EXPECT_EQ(Guion().Textos(),
              QStringList({"No se ha realizado ningún Cierre de Cobranza para la dependencia "
                           "del socio"}));
    Cierre("00190002", SocioGastos, "0");
    ASSERT_TRUE(mod.Cargar(SocioGastos));
    EXPECT_TRUE(mod.InteresComputado().EsCero());
    // With zero computed, any positive interest is above it, while 0 itself is accepted.
    EXPECT_FALSE(mod.FijarNuevoInteres("0.01"));
    EXPECT_TRUE(mod.FijarNuevoInteres("0"));
    EXPECT_FALSE(mod.PuedeGrabar()); // nothing to give back
}

class Renovacion : public PrestamosTest
{
};

TEST_F(Renovacion, CuotasACancelarYLoQuePodriaPrestarse)
{
    {
        // The loan is granted inside this block, so its form is gone before the renewal reads the
        // data.
        auto o = Abrir(Socio);
        o->SeleccionarPlan(Plan(*o, "P12"));
        ASSERT_TRUE(o->FijarImporte("10000"));
        Pagar("001001", "10000");
        ASSERT_TRUE(o->Grabar());
    }
    // 5 % more for cancelling early, never more than what is unpaid.
    Ejecutar("update dependen set vgac=0.05 where id_analitica='00190001'");
    TRenovacionPrestamo r(*mutual, TServicioSocios(*mutual).CargarSocio(Socio));
    r.Calcular(TRenovacionPrestamo::ModoActual);
    Ejecutar("update dependen set vgac=0 where id_analitica='00190001'");
    ASSERT_EQ(r.Cuotas().size(), 12);
    // Instalment 1: principal 630.7492 x 1.05; instalment 12: 1071.0795 x 1.05 is above the
    // 1123.90 unpaid, so the unpaid balance.
    EXPECT_EQ(r.Cuotas()[0].aPagar.Texto(2), "662.29");
    EXPECT_EQ(r.Cuotas()[0].plan, "Personal 12 cuotas");
    EXPECT_EQ(r.Cuotas()[11].importe.Texto(2), "1123.90");
    EXPECT_EQ(r.Cuotas()[11].aPagar.Texto(2), "1123.90");
    // The loan's own instalments do not count against the capacity: the approved amount is
    // whole again, less what cancelling costs.
    Currency total;
    for (const TCuotaRenovacion &c : r.Cuotas())
        total += c.aPagar;
    QStringList planes;
    for (const TPlanRenovacion &p : r.Planes())
        planes << p.plan + " " + QString::number(p.cuotas) + " " + p.cuota.Texto(2);
    // Each member's approved amount is 2000.00, and P3S has three instalments, so it offers 3 ×
    // 2000.00.
    EXPECT_TRUE(planes.contains("Sin interés 3 cuotas 3 2000.00")) << planes.join("; ");
    for (const TPlanRenovacion &p : r.Planes())
        if (p.plan == "Sin interés 3 cuotas")
            EXPECT_EQ(p.importeMaximo, Currency::DesdeEntero(6000) - total);
}

} // namespace
