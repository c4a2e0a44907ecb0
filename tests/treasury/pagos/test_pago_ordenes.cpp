// Early cancellation of loan instalments: what is offered, the cancellation figures, the
// selection's limits and totals, and the voucher, read back through its printed receipt.
#include "FixturePagos.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "loans/UPagoOrdenes.h"
#include "members/UServicioSocios.h"
#include "vouchers/UComprobanteImprimible.h"

namespace {

Currency Cur(const char *t)
{
    return *Currency::DesdeTexto(QString::fromLatin1(t));
}

// The receipt's print record, loaded without printing.
class Recibo : public TComprobanteReciboCancelacion
{
public:
    using TComprobanteReciboCancelacion::TComprobanteReciboCancelacion;
    void Cargar() { CargarDatos(); }
};

TPrestamoSistFrances Ejemplo()
{
    TPrestamoSistFrances p;
    p.CantidadCuotas = 12;
    p.SetTNA(0.60);
    p.SetCapital(Cur("10000.00"));
    return p;
}

} // namespace

class PagoOrdenesTest : public PagosTest
{
protected:
    void SetUp() override
    {
        PagosTest::SetUp();
        formas = std::make_unique<TAsignarFormasCobroPagoOrdenes>(*mutual);
        formas->Dialogos = &dialogos;
        pago = std::make_unique<TPagoOrdenes>(*mutual);
        pago->Formas = formas.get();
    }
    void Abrir(const QString &socio)
    {
        pago->Preparar(std::shared_ptr<cSocio>(TServicioSocios(*mutual).CargarSocio(socio)));
    }
    int Orden(const QString &id) const
    {
        for (int i = 0; i < pago->Ordenes().size(); ++i)
            if (pago->Ordenes()[i].idComprob == id)
                return i;
        return -1;
    }
    // The instalment numbers of "Detalle".
    QList<int> Detalle() const
    {
        QList<int> r;
        for (int i : pago->Detalle())
            r << pago->Cuotas()[i].cuota;
        return r;
    }

    std::unique_ptr<TAsignarFormasCobroPagoOrdenes> formas;
    std::unique_ptr<TPagoOrdenes> pago;
};

// The cancellation of one instalment, in cents: interest out, surcharge on, and a balance below
// the cancellation value cancelled as it stands.
TEST(CalculoCancelacion, Casos)
{
    const TPrestamoSistFrances p = Ejemplo();
    struct Caso
    {
        int cuota;
        const char *saldo;
        double r;
        const char *i, *v, *s, *d;
    } casos[] = {
        {1, "1123.90", 0.05, "493.15", "662.29", "31.54", "0.00"},
        {1, "500.00", 0.05, "0.00", "500.00", "0.00", "0.00"},
        {1, "1123.90", 0.0, "493.15", "630.75", "0.00", "0.00"},
        {2, "1123.90", 0.05, "462.05", "694.95", "33.09", "0.01"},
        {12, "1123.90", 0.05, "0.00", "1123.90", "0.00", "0.00"},
    };
    for (const Caso &c : casos) {
        const TCancelacionCuota r = CalcularCancelacion(p, c.cuota, Cur(c.saldo), c.r);
        EXPECT_EQ(r.interes.Texto(2), c.i) << c.cuota << " " << c.saldo;
        EXPECT_EQ(r.aCancelar.Texto(2), c.v) << c.cuota << " " << c.saldo;
        EXPECT_EQ(r.recargo.Texto(2), c.s) << c.cuota << " " << c.saldo;
        EXPECT_EQ(r.diferencia.Texto(2), c.d) << c.cuota << " " << c.saldo;
        EXPECT_EQ(r.aCancelar + r.interes, Cur(c.saldo) + r.recargo + r.diferencia);
    }
}

// The example loan's first instalment: its figures, the posting, the means covering exactly
// what is left, and the receipt that prints from those lines.
TEST_F(PagoOrdenesTest, PrimeraCuotaDelEjemplo)
{
    const QString prestamo = Prestamo(Socio, QDate::currentDate());
    Abrir(Socio);
    ASSERT_TRUE(pago->PeriodoAbierto());
    EXPECT_DOUBLE_EQ(pago->TasaRecargo(), 0.05);
    ASSERT_EQ(pago->Ordenes().size(), 1);
    const TOrdenCancelable &o = pago->Ordenes()[0];
    EXPECT_EQ(o.saldo.Texto(2), "13486.80");
    EXPECT_EQ(o.ofrecidas, 12);
    EXPECT_EQ(o.descripcion, "Préstamo 12 cuotas");
    EXPECT_EQ(formas->IdAnalitica, Socio);
    EXPECT_EQ(formas->AOrdenDe, "JUAN PEREZ");

    pago->SeleccionarOrden(0, true);
    ASSERT_EQ(Detalle().size(), 12);
    const TCuotaCancelable &c = pago->Cuotas()[pago->Detalle()[0]];
    EXPECT_EQ(c.cuota, 1);
    EXPECT_EQ(c.c.interes.Texto(2), "493.15");
    EXPECT_EQ(c.c.aCancelar.Texto(2), "662.29");
    EXPECT_EQ(c.c.recargo.Texto(2), "31.54");
    ASSERT_TRUE(pago->SeleccionarCuota(0, true));
    EXPECT_EQ(pago->Total().Texto(2), "1123.90");
    EXPECT_EQ(pago->APagar().Texto(2), "662.29");
    EXPECT_EQ(formas->Total().Texto(2), "662.29");
    EXPECT_FALSE(pago->PuedeGrabar());

    ASSERT_TRUE(Asignar(*formas, "001001", "662.29"));
    ASSERT_TRUE(pago->PuedeGrabar());
    ASSERT_TRUE(pago->Grabar());
    EXPECT_EQ(Guion().Textos().last(), "Pago grabado");
    const QString id = pago->Grabado();
    EXPECT_EQ(Valor1("select concat(id_tipo_comprob, ' ', importe, ' ', id_analitica, ' ', "
                     "observaciones) from comprobantes where id_comprob='" +
                     id + "'"),
              "POR 662.29 00200001 Cancelacion de Cuota");
    const QString p = prestamo;
    EXPECT_EQ(
        Lineas(id),
        QStringList({"1 00100001 H 1123.90 " + p + " 1 00200001", "2 00100007 D 493.15 " + p + " 1",
                     "3 00100010 H 31.54 " + p + " 1", "4 00100015 D 662.29 propio 1 FP"}));

    Recibo r(*mutual, id);
    r.Cargar();
    ASSERT_TRUE(r.Datos());
    EXPECT_EQ(r.Datos()->Importe.Texto(2), "662.29");
    EXPECT_EQ(r.Datos()->NroSocio, Socio);
    ASSERT_EQ(r.Datos()->Cancelaciones.size(), 1);
    EXPECT_EQ(r.Datos()->Cancelaciones[0].ValorOriginal, "1123.90");
    EXPECT_EQ(r.Datos()->Cancelaciones[0].ValorCancelatorio, "662.29");

    // Saved: the instalment is gone from the offer once the screen starts again.
    pago->Reiniciar();
    EXPECT_TRUE(pago->Grabado().isEmpty());
    EXPECT_EQ(pago->Ordenes().at(0).ofrecidas, 11);
    EXPECT_TRUE(pago->Total().EsCero());
    EXPECT_TRUE(formas->Total().EsCero());
    EXPECT_TRUE(formas->Renglones.isEmpty());
}

// Two instalments, one of them with a balance below its cancellation value: that one is
// cancelled for its balance with a zero interest line and no surcharge; the receipt shows
// both.
TEST_F(PagoOrdenesTest, SaldoMenorQueElValorCancelatorio)
{
    const QString p = Prestamo(Socio, QDate::currentDate(), "P12", "500.00");
    Abrir(Socio);
    ASSERT_EQ(pago->Ordenes().size(), 1);
    pago->SeleccionarOrden(0, true);
    ASSERT_TRUE(pago->SeleccionarCuota(1, true));
    EXPECT_EQ(pago->APagar().Texto(2), "500.00");
    ASSERT_TRUE(Asignar(*formas, "001001", "500.00"));
    ASSERT_TRUE(pago->Grabar());
    EXPECT_EQ(Lineas(pago->Grabado()),
              QStringList({"1 00100001 H 500.00 " + p + " 2 00200001",
                           "2 00100007 D 0.00 " + p + " 2", "3 00100015 D 500.00 propio 1 FP"}));
    Recibo r(*mutual, pago->Grabado());
    r.Cargar();
    ASSERT_EQ(r.Datos()->Cancelaciones.size(), 1);
    EXPECT_EQ(r.Datos()->Cancelaciones[0].ValorCancelatorio, "500.00");
}

// What is offered: not an instalment touched by another line, not one due up to the period
// last sent to the employer (which still counts in the balance), not a loan of another plan
// kind; and the work table does not outlive the call.
TEST_F(PagoOrdenesTest, CuotasOfrecidas)
{
    const QDate hoy = QDate::currentDate();
    const QString tocado = Prestamo(Socio, hoy);
    PagarCuota(tocado, 3, "100.00");
    Prestamo(Socio, hoy, "PS");
    const QString enviado = Prestamo(SocioEnviado, hoy);
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values "
             "('00190002', '" +
             TPeriodo(hoy.addMonths(1)).Texto() + "', '" + hoy.toString(Qt::ISODate) + "')");

    Abrir(Socio);
    ASSERT_EQ(pago->Ordenes().size(), 1);
    EXPECT_EQ(pago->Ordenes()[0].idComprob, tocado);
    EXPECT_EQ(pago->Ordenes()[0].ofrecidas, 11);
    pago->SeleccionarOrden(0, true);
    EXPECT_FALSE(Detalle().contains(3));

    pago->CambiarSocio(SocioEnviado);
    ASSERT_EQ(pago->Ordenes().size(), 1);
    EXPECT_EQ(pago->Ordenes()[0].idComprob, enviado);
    EXPECT_EQ(pago->Ordenes()[0].ofrecidas, 10);
    EXPECT_EQ(pago->Ordenes()[0].saldo.Texto(2), "13486.80");
    pago->SeleccionarOrden(0, true);
    EXPECT_EQ(Detalle().first(), 3);

    // With a period, only the instalments applied in it.
    auto [prestamos, cuotas] =
        TServicioPagoOrdenes(*mutual).ListarOrdenesCancelables(Socio, TPeriodo(hoy).Texto());
    ASSERT_TRUE(cuotas);
    EXPECT_EQ(cuotas->Valor("cuota"), "1");
    EXPECT_FALSE(cuotas->Siguiente());
    EXPECT_EQ(prestamos->Valor("saldo_total"), "1123.90");
    EXPECT_THROW(mutual->Consultar("select count(*) from ORDIMPTMP"), EMutualError);
}

// At most five instalments; a loan deselected takes its selected instalments out of the
// detail and every total; a reload starts from empty lists and zero totals.
TEST_F(PagoOrdenesTest, SeleccionYTotales)
{
    const QDate hoy = QDate::currentDate();
    Prestamo(Socio, hoy);
    Prestamo(Socio, hoy);
    Abrir(Socio);
    ASSERT_EQ(pago->Ordenes().size(), 2);
    pago->SeleccionarOrden(0, true);
    pago->SeleccionarOrden(1, true);
    ASSERT_EQ(Detalle().size(), 24);
    for (int i : {0, 1, 2})
        ASSERT_TRUE(pago->SeleccionarCuota(i, true));
    for (int i : {12, 13})
        ASSERT_TRUE(pago->SeleccionarCuota(i, true));
    EXPECT_FALSE(pago->SeleccionarCuota(14, true));
    EXPECT_FALSE(pago->Cuotas()[pago->Detalle()[14]].seleccionada);
    EXPECT_EQ(pago->Total().Texto(2), "5619.50");

    pago->SeleccionarOrden(0, false);
    EXPECT_EQ(Detalle().size(), 12);
    EXPECT_EQ(pago->Total().Texto(2), "2247.80");
    EXPECT_EQ(formas->Total(), pago->APagar());
    // Selected again, its instalments come back unselected and the limit counts what is left.
    pago->SeleccionarOrden(0, true);
    EXPECT_EQ(pago->Total().Texto(2), "2247.80");
    for (int i : {2, 3, 4})
        EXPECT_TRUE(pago->SeleccionarCuota(i, true)) << i;
    EXPECT_FALSE(pago->SeleccionarCuota(5, true));
    EXPECT_TRUE(pago->SeleccionarCuota(2, false));
    EXPECT_TRUE(pago->SeleccionarCuota(5, true));

    pago->CargarOrdenes();
    EXPECT_TRUE(pago->Detalle().isEmpty());
    EXPECT_TRUE(pago->Total().EsCero());
    EXPECT_TRUE(pago->APagar().EsCero());
    EXPECT_TRUE(formas->Total().EsCero());
    for (const TOrdenCancelable &o : pago->Ordenes())
        EXPECT_FALSE(o.seleccionada);
}

// A failing save leaves nothing and says so; means that do not cover the amount cannot save;
// an instalment paid elsewhere since it was listed is refused.
TEST_F(PagoOrdenesTest, GrabacionFallidaNoDejaNada)
{
    Prestamo(Socio, QDate::currentDate());
    Abrir(Socio);
    pago->SeleccionarOrden(0, true);
    ASSERT_TRUE(pago->SeleccionarCuota(0, true));
    ASSERT_TRUE(Asignar(*formas, "001001", "600.00"));
    EXPECT_FALSE(pago->PuedeGrabar());
    EXPECT_FALSE(pago->Grabar());
    ASSERT_TRUE(Asignar(*formas, "001001", "62.29"));
    ASSERT_TRUE(pago->PuedeGrabar());

    Ejecutar("update definiciones set variable = NULL where id_definicion = 'CC_GASTCOBCAN'");
    const bool grabado = pago->Grabar();
    Ejecutar("update definiciones set variable = '00100010' where id_definicion = "
             "'CC_GASTCOBCAN'");
    EXPECT_FALSE(grabado);
    EXPECT_TRUE(Guion().Textos().last().startsWith("No se pudo grabar el pago. "))
        << Guion().Textos().join('|').toStdString();
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob = 'POR'"), "0");
    EXPECT_TRUE(pago->Grabado().isEmpty());

    // Paid elsewhere after it was listed: the save refuses it and writes nothing.
    PagarCuota(Valor1("select id_comprob from comprobantes where id_tipo_comprob = 'ODI'"), 1,
               "10.00");
    Guion().Limpiar();
    EXPECT_FALSE(pago->Grabar());
    EXPECT_EQ(Guion().Textos(),
              QStringList{"No se pudo grabar el pago. La cuota 1 ya tiene otros movimientos"});
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob = 'POR'"), "0");
}

// The employer's rate that cannot be read is the listing's error, on opening and on changing
// the member: nothing is offered with a made-up rate, and reading it again lists the loans.
TEST_F(PagoOrdenesTest, FallaDeLaTasaEsUnError)
{
    Prestamo(Socio, QDate::currentDate());
    base->EjecutarScript("alter table dependen change vgac vgac_x decimal(8,4)");
    Abrir(Socio);
    const QStringList alAbrir = Guion().Textos();
    pago->CambiarSocio(Socio);
    const QStringList alCambiar = Guion().Textos();
    const bool vacias = pago->Ordenes().isEmpty() && pago->Detalle().isEmpty();
    base->EjecutarScript("alter table dependen change vgac_x vgac decimal(8,4)");
    ASSERT_FALSE(alAbrir.isEmpty());
    EXPECT_TRUE(alAbrir.last().startsWith("No se pudieron listar las ordenes. "))
        << alAbrir.join('|').toStdString();
    EXPECT_EQ(alCambiar.size(), alAbrir.size() + 1);
    EXPECT_TRUE(alCambiar.last().startsWith("No se pudieron listar las ordenes. "));
    EXPECT_TRUE(vacias);

    pago->CambiarSocio(Socio);
    ASSERT_EQ(pago->Ordenes().size(), 1);
    EXPECT_DOUBLE_EQ(pago->TasaRecargo(), 0.05);
}
