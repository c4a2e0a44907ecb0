// The payment screens on the offscreen platform: what each lists and enables, and that their
// buttons reach the unit's save and messages. The rules themselves are tested without widgets
// in tests/treasury/pagos.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "loans/fPagoOrdenes.h"
#include "members/UServicioSocios.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "treasury/fClasificacionPagos.h"
#include "treasury/fOrdPagoGastos.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Makes row fila both the current item and selected, then lets pending events run, so whatever the
// screen does on a selection change has happened before the caller checks or clicks anything.
void Elegir(QTreeWidget *l, int fila)
{
    l->setCurrentItem(l->topLevelItem(fila));
    l->topLevelItem(fila)->setSelected(true);
    QCoreApplication::processEvents();
}

// Scans the top-level rows in order and returns the first whose text in columna equals texto
// exactly, or -1 when none matches (also on an empty list); callers assert on the -1.
int Fila(QTreeWidget *l, int columna, const QString &texto)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(columna) == texto)
            return i;
    return -1;
}

// The means frame's entry dialog answered with an amount.
void PagarEnFrame(QWidget *form, const QString &forma, const QString &importe)
{
    // The means is found by its caption in column 0 of the frame's list of offered means and
    // selected before btnAsignar is clicked.
    auto *ofrecidas = Control<QTreeWidget>(form, "lvFormaCobro");
    const int f = Fila(ofrecidas, 0, forma);
    ASSERT_GE(f, 0) << forma.toStdString();
    Elegir(ofrecidas, f);
    // The handler has to be in place before btnAsignar is clicked, because the entry dialog that
    // click opens is modal and is answered from inside the click: it types the amount into
    // txtImporte and accepts.
    AlAbrirseModal([importe](QWidget *d) {
        Control<QLineEdit>(d, "txtImporte")->setText(importe);
        Click(d, "btnAceptar");
    });
    Click(form, "btnAsignar");
}

} // namespace

class PantallasPagos : public ServicioTest
{
protected:
    // Suite-wide data, built once for all tests of the suite: a dependency, two members under it,
    // the twelve-instalment plan P12, and one means captioned Efectivo for form 4.
    static void SetUpTestSuite()
    {
        CrearBase();
        QString sql = QStringLiteral(
            "insert into dependen (id_analitica, descripcion, vgac) values ('00190001', 'DEP', "
            "0.05);"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia) "
            "values ('00200001', 'PEREZ', 'JUAN', 'PEREZ, JUAN', '00190001'),"
            "('00200002', 'DIAZ', 'LUIS', 'DIAZ, LUIS', '00190001');"
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
            "induccion, especial, ignorar_gastos_intereses) values ('P12', 'Personal', 'D', 1, "
            "1, 12, 0.60, 1.00, 0, 0);"
            "insert into formas_forms (id_formulario, id_forma, signo_importe, tope_importe, "
            "control_fecha, leyenda) values (4, '001001', 'P', 0.00, 'IGN', 'Efectivo');");
        // Sixteen periods with estado 'A' start at the month before the current one and reach
        // fourteen months ahead, so every instalment date Datos writes (this month up to eleven
        // months ahead) falls inside them.
        TPeriodo p(QDate::currentDate());
        p.MesAnterior();
        for (int i = 0; i < 16; ++i, p.SiguienteMes())
            sql += QStringLiteral("insert into periodos (periodo, estado) values ('%1', 'A');")
                       .arg(p.Texto());
        base->EjecutarScript(sql);
    }
    void SetUp() override
    {
        ServicioTest::SetUp();
        // Each test gets an ORBELIA.INI in the fixture's folder with Sucursal=0001 under
        // [Contabilidad], the same sucursal the vouchers of Datos carry.
        QFile ini(carpeta.filePath(QStringLiteral("ORBELIA.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Contabilidad]\r\nSucursal=0001\r\n");
        ini.close();
        // Clears the messages recorded so far, so Textos() in each test holds only what that test
        // caused.
        Guion().Limpiar();
    }
    void TearDown() override
    {
        // The active member is held for *mutual and would otherwise carry over into the next test.
        SocioActivoDe(*mutual).Asignar(nullptr);
        ServicioTest::TearDown();
        // Removes what Datos and the screens' saves insert per test, since Datos reuses the ids P1
        // and V1; the suite's members, plan and periods stay.
        base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                             "tasas_prestamo;");
    }
    // The example loan (12 instalments of 1123.90) and an item of 700.00 owed to the member.
    void Datos()
    {
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        // P1 belongs to the first member; V1 to the second, with a 700.00 credit on '00100005'
        // carrying the member's analytic, balanced by a 700.00 debit on '00100015' with no
        // analytic.
        QString sql = "insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
                      "nro_sucursal, nro_comprob, fecha_contable, fecha_emision, "
                      "id_tipo_analitica, id_analitica, importe, observaciones, id_plan, "
                      "tipo_alta) values ('P1', 'ODI', 'S', '0001', 7, '" +
                      hoy + "', '" + hoy +
                      "', 'SOC', '00200001', 10000.00, 'Préstamo', 'P12', 'O'),"
                      "('V1', 'ODI', 'S', '0001', 8, '" +
                      hoy + "', '" + hoy +
                      "', 'SOC', '00200002', 700.00, 'A entregar', 'P12', 'O');"
                      "insert into tasas_prestamo values ('P1', 0.60, 10000.00, 12, 0, 0);";
        // Instalment k is dated k-1 months after today, so the first one is due today; each is a
        // 1123.90 debit on '00100001' applied to P1.
        for (int k = 1; k <= 12; ++k)
            sql += QStringLiteral("insert into asientos (comprob_origen, nro_pase, "
                                  "comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, "
                                  "id_tipo_analitica, id_analitica, debe_haber, importe, "
                                  "apl_comprob, apl_cuota) values ('P1', %1, 'P1', %1, '%2', "
                                  "'00100001', 'SOC', '00200001', 'D', 1123.90, 'P1', %1);")
                       .arg(k)
                       .arg(QDate::currentDate().addMonths(k - 1).toString(Qt::ISODate));
        // Pase 13 balances P1's twelve instalments with one credit of 12 × 1123.90 = 13486.80.
        sql += "insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
               "f_aplicacion, id_cuenta_contable, debe_haber, importe, apl_comprob, apl_cuota) "
               "values ('P1', 13, 'P1', 1, '" +
               hoy +
               "', '00100015', 'H', 13486.80, 'P1', 1);"
               "insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
               "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
               "importe, apl_comprob, apl_cuota) values ('V1', 1, 'V1', 1, '" +
               hoy +
               "', '00100005', 'SOC', '00200002', 'H', 700.00, 'V1', 1), ('V1', 2, 'V1', 1, '" +
               hoy + "', '00100015', NULL, NULL, 'D', 700.00, 'V1', 1);";
        base->EjecutarScript(sql);
    }
};

// Without an active member the screen does not open; with one, checking a loan and an
// instalment shows the figures, the means complete it and "Grabar" saves and turns into
// "Continuar"; another member in the frame is not the active one.
TEST_F(PantallasPagos, CancelacionDeOrdenes)
{
    Datos();
    TfrmPagoOrdenes f;
    f.AsignarMutual(mutual.get());
    // With no active member Preparar throws EFormcalcular; the same object is prepared again once
    // a member is set.
    EXPECT_THROW(f.Preparar({QString()}), EFormcalcular);
    SocioActivoDe(*mutual).Asignar(
        std::shared_ptr<cSocio>(TServicioSocios(*mutual).CargarSocio("00200001")));
    ASSERT_TRUE(f.Preparar({QString()}));
    f.show();
    auto *ordenes = Control<QTreeWidget>(&f, "lvOrdenes");
    ASSERT_EQ(ordenes->topLevelItemCount(), 1);
    // Column 5 shows the loan's total, 13486.80, and column 6 its 12 instalments; after the save
    // the count drops to 11.
    EXPECT_EQ(ordenes->topLevelItem(0)->text(5), "13486.80");
    EXPECT_EQ(ordenes->topLevelItem(0)->text(6), "12");
    // Checking the loan fills lvDetalle with its twelve instalments.
    ordenes->topLevelItem(0)->setCheckState(0, Qt::Checked);
    auto *detalle = Control<QTreeWidget>(&f, "lvDetalle");
    ASSERT_EQ(detalle->topLevelItemCount(), 12);
    EXPECT_EQ(detalle->topLevelItem(0)->text(3), "662.29");
    // The first five checks stick and the sixth is undone by the screen; unchecking rows 1 to 4
    // leaves only the first instalment, so the total is one instalment, 1123.90, and the amount to
    // pay 662.29.
    for (int i = 0; i < 6; ++i)
        detalle->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(detalle->topLevelItem(5)->checkState(0), Qt::Unchecked) << "a sixth is refused";
    for (int i = 1; i < 5; ++i)
        detalle->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Control<QLineEdit>(&f, "txtTotal")->text(), "1123.90");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtAPagar")->text(), "662.29");
    auto *grabar = Control<QPushButton>(&f, "btnGrabar");
    // Grabar stays disabled until means assigned in the frame cover the amount to pay.
    EXPECT_FALSE(grabar->isEnabled());
    PagarEnFrame(&f, "Efectivo", "662.29");
    ASSERT_TRUE(grabar->isEnabled());
    // The first click saves and turns the button into Continuar with Imprimir enabled; the second
    // click on the same button resets the screen: caption back to Grabar, 11 instalments left and
    // nothing to pay.
    Click(&f, "btnGrabar");
    EXPECT_EQ(Guion().Textos().last(), "Pago grabado");
    EXPECT_EQ(grabar->text(), "&Continuar");
    EXPECT_TRUE(Control<QPushButton>(&f, "btnImprimir")->isEnabled());
    Click(&f, "btnGrabar");
    EXPECT_EQ(grabar->text(), "&Grabar");
    EXPECT_EQ(ordenes->topLevelItem(0)->text(6), "11");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtAPagar")->text(), "0.00");

    // Another member in the frame: its loans (none), and leaving reminds who is still active.
    Control<TframeBusquedaSocio>(&f, "frameBusquedaSocio")->AsignarCodigoSocio("00200002");
    // Choosing the second member in the frame reloads the loan list for that member, whose list is
    // empty, but leaves the active member as it was, which is what the exit message reports.
    EXPECT_EQ(ordenes->topLevelItemCount(), 0);
    Guion().Limpiar();
    Click(&f, "btnSalir");
    EXPECT_EQ(Guion().Textos(), QStringList{"Recuerde que no cambió el Socio Activo, que "
                                            "continua siendo PEREZ, JUAN"});
}

// An expense line on an account without analytic asks only the amount; the order saves with
// the means and shows its number.
TEST_F(PantallasPagos, OrdenDeGastos)
{
    TfrmOrdPagoGastos f;
    f.AsignarMutual(mutual.get());
    ASSERT_TRUE(f.Preparar({QString()}));
    f.show();
    auto *cuentas = Control<QTreeWidget>(&f, "lvCuentas");
    // The row is matched in column 1 against the description that cuentas_contables holds for
    // '00100015'.
    const int caja = Fila(cuentas, 1,
                          Valor1("select descripcion from cuentas_contables where "
                                 "id_cuenta_contable = '00100015'"));
    ASSERT_GE(caja, 0);
    Elegir(cuentas, caja);
    // The amount dialog's control names are not relied on: the last visible editable QLineEdit
    // takes the amount, and the default button, or the first whose caption contains Aceptar,
    // confirms it; the first QLineEdit found only seeds the pointer so the assertion fails when
    // the dialog has none.
    AlAbrirseModal([](QWidget *d) {
        auto *importe = d->findChild<QLineEdit *>();
        ASSERT_TRUE(importe);
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            if (e->isVisible() && !e->isReadOnly())
                importe = e;
        importe->setText("120");
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->isDefault() || b->text().contains("Aceptar")) {
                b->click();
                break;
            }
    });
    // Adding the selected account goes through that dialog and puts one line in lvOrden with 120
    // shown as 120.00 in column 3.
    Click(&f, "btnAgregar");
    auto *orden = Control<QTreeWidget>(&f, "lvOrden");
    ASSERT_EQ(orden->topLevelItemCount(), 1);
    EXPECT_EQ(orden->topLevelItem(0)->text(3), "120.00");
    // Saving needs the 120.00 to be covered by means first.
    EXPECT_FALSE(Control<QPushButton>(&f, "btnGrabar")->isEnabled());
    PagarEnFrame(&f, "Efectivo", "120.00");
    ASSERT_TRUE(Control<QPushButton>(&f, "btnGrabar")->isEnabled());
    Click(&f, "btnGrabar");
    EXPECT_EQ(Guion().Textos().last(), "Orden grabada");
    // The saved order's number appears in txtNroComprobante with the OPG prefix.
    EXPECT_TRUE(Control<QLineEdit>(&f, "txtNroComprobante")->text().startsWith("OPG"));
}

// The members owed something, the means of the screen, ">>" through the entry dialog, "<<"
// and the save.
TEST_F(PantallasPagos, ClasificacionDePagos)
{
    Datos();
    TfrmClasificacionPagos f;
    f.AsignarMutual(mutual.get());
    ASSERT_TRUE(f.Preparar({QString()}));
    f.show();
    // Events are processed after show so the lists filled on display are in place before they are
    // counted.
    QCoreApplication::processEvents();
    auto *deudas = Control<QTreeWidget>(&f, "lvDeudas");
    // Only V1 leaves a member owed something: the second member, with 700.00 in column 2.
    ASSERT_EQ(deudas->topLevelItemCount(), 1);
    EXPECT_EQ(deudas->topLevelItem(0)->text(2), "700.00");
    auto *formas = Control<QTreeWidget>(&f, "lvFormasPago");
    ASSERT_EQ(formas->topLevelItemCount(), 1);
    // A debt and a means are both selected before btnAgregar is expected enabled.
    Elegir(deudas, 0);
    Elegir(formas, 0);
    auto *agregar = Control<QPushButton>(&f, "btnAgregar");
    ASSERT_TRUE(agregar->isEnabled());
    // Each call registers the answer for the entry dialog, checking its title Ingrese el importe,
    // then clicks btnAgregar; f is captured by reference and outlives every call.
    const auto asignar = [&](const QString &importe) {
        AlAbrirseModal([importe](QWidget *d) {
            EXPECT_EQ(d->windowTitle(), "Ingrese el importe");
            Control<QLineEdit>(d, "txtImporte")->setText(importe);
            Click(d, "btnAceptar");
        });
        Click(&f, "btnAgregar");
    };
    // 300 and 400 make two lines; removing the first (300) leaves the 400.00 one, and adding 300
    // again brings the classification back to the whole 700.00 owed before saving.
    asignar("300");
    asignar("400");
    auto *clasif = Control<QTreeWidget>(&f, "lvClasificacion");
    ASSERT_EQ(clasif->topLevelItemCount(), 2);
    Elegir(clasif, 0);
    Click(&f, "btnQuitar");
    ASSERT_EQ(clasif->topLevelItemCount(), 1);
    EXPECT_EQ(clasif->topLevelItem(0)->text(2), "400.00");
    asignar("300");
    Click(&f, "btnGrabar");
    EXPECT_EQ(Guion().Textos().last(), "Clasificación de pagos grabada");
    // After the save the debt is settled, so the list empties, and one voucher of type CPS holds
    // the 700.00.
    EXPECT_EQ(deudas->topLevelItemCount(), 0);
    EXPECT_EQ(Valor1("select importe from comprobantes where id_tipo_comprob = 'CPS'"), "700.00");
}
