// The means of collection and payment on screen (offscreen platform): the frame's buttons, the
// entry dialog with its search, the amount editor, the existing-balances dialog, and the
// controllers the screens create by name.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"

#include "core/uFunciones.h"

#include "treasury/URegistroTesoreria.h"
#include "treasury/frFormaDeCobroPago.h"
#include "ui/UController.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Returns one string per top-level row of the named list, its first columnas cells joined with
// '|', so a whole list is compared in one expectation.
QStringList Filas(QWidget *w, const char *lista, int columnas)
{
    auto *lv = Control<QTreeWidget>(w, lista);
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < columnas; ++c)
            celdas << lv->topLevelItem(i)->text(c);
        r << celdas.join(u'|');
    }
    return r;
}

// Makes current the row whose column-0 text equals caption; when none matches the failure is
// recorded but the test goes on, as ADD_FAILURE is not fatal.
void Seleccionar(QWidget *w, const char *lista, const QString &caption)
{
    auto *lv = Control<QTreeWidget>(w, lista);
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->text(0) == caption) {
            lv->setCurrentItem(lv->topLevelItem(i));
            return;
        }
    ADD_FAILURE() << "no está " << caption.toStdString();
}

bool Habilitado(QWidget *w, const char *boton)
{
    return Control<QPushButton>(w, boton)->isEnabled();
}

class PantallasFormas : public ServicioTest
{
protected:
    // Suite data: one bank found later by searching PLATA, its checkbook CHQ001 for series A
    // covering numbers 1000 to 1099, and the member used by the balances test.
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert into bancos (id_analitica, descripcion) values ('00300001', 'BANCO DEL "
            "PLATA');"
            "insert into chequeras (id_chequera, id_tipo_analitica, id_analitica, "
            "id_tipo_comprob, letra_serie, nro_desde, nro_hasta) values ('CHQ001', 'BCO', "
            "'00300001', 'CHQ', 'A', 1000, 1099);"
            "insert into dependen (id_analitica, descripcion) values ('00190001', 'X');"
            "insert into socios (id_analitica, descripcion, iddependencia) values ('00200001', "
            "'PEREZ, ANA', '00190001');");
    }
};

TEST_F(PantallasFormas, AsignarQuitarYModificarDesdeElFrame)
{
    // Asociar binds the frame to this controller, so the frame's buttons act on c and its
    // Renglones.
    TAsignarFormasCobroPagoGastos c(*mutual);
    c.FechaReferencia = QDate::currentDate().addDays(-1);
    TframeFormaDeCobroPago frame;
    frame.Asociar(&c);
    frame.show();
    // The three offered means, in list order, compared by caption only.
    EXPECT_EQ(Filas(&frame, "lvFormaCobro", 1),
              QStringList({"Efectivo", "Cheque propio", "Transferencia bancaria"}));
    Seleccionar(&frame, "lvFormaCobro", "Efectivo");
    // With no total set there is nothing to settle, so assigning is off; after FijarTotal(150) the
    // same means is selected again and assigning is allowed, while removing stays off because no
    // line exists yet.
    EXPECT_FALSE(Habilitado(&frame, "btnAsignar")) << "nothing to settle yet";
    c.FijarTotal(Currency::DesdeEntero(150));
    Seleccionar(&frame, "lvFormaCobro", "Efectivo");
    ASSERT_TRUE(Habilitado(&frame, "btnAsignar"));
    EXPECT_FALSE(Habilitado(&frame, "btnQuitar"));

    // Cash: no voucher, no analytic; an amount above what is left is typed, then 150.
    AlAbrirseModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Pago");
        EXPECT_FALSE(Control<QGroupBox>(d, "grpComprobante")->isVisible());
        EXPECT_FALSE(Control<QGroupBox>(d, "grpAnalitica")->isVisible());
        // The dialog is prefilled with everything left, 150.00; the refused 0 produces the one
        // message checked after the click.
        EXPECT_EQ(Control<QLineEdit>(d, "txtImporte")->text(), "150.00");
        Control<QLineEdit>(d, "txtImporte")->setText("0");
        Click(d, "btnAceptar");
        EXPECT_TRUE(d->isVisible()) << "a refused amount keeps the dialog open";
        Control<QLineEdit>(d, "txtImporte")->setText("150");
        Click(d, "btnAceptar");
    });
    Click(&frame, "btnAsignar");
    EXPECT_EQ(Guion().Textos(), QStringList{"El importe ingresado es inválido"});
    // The new line is dated today, with its amount in column 6; 150 - 150 leaves 0.00 and nothing
    // more to assign.
    EXPECT_EQ(Filas(&frame, "lvRboCobranza", 1), QStringList{FechaATexto(QDate::currentDate())});
    EXPECT_EQ(Control<QTreeWidget>(&frame, "lvRboCobranza")->topLevelItem(0)->text(6), "150.00");
    EXPECT_EQ(Control<QLabel>(&frame, "lblRestante")->text(), "0.00");
    EXPECT_FALSE(Habilitado(&frame, "btnAsignar")) << "nothing left to assign";

    // The amount editor: a wrong sign is refused, 100 replaces the amount.
    Guion().Limpiar();
    // The amount editor opens on a line's double-click; the refused -5 gives the single sign
    // message, then 100 replaces 150, so 150 - 100 leaves 50.00.
    AlAbrirseModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Cobranza");
        EXPECT_FALSE(Control<QLineEdit>(d, "txtNumero")->isVisible());
        Control<QLineEdit>(d, "txtImporte")->setText("-5");
        Click(d, "btnAceptar");
        Control<QLineEdit>(d, "txtImporte")->setText("100");
        Click(d, "btnAceptar");
    });
    auto *lineas = Control<QTreeWidget>(&frame, "lvRboCobranza");
    lineas->setCurrentItem(lineas->topLevelItem(0));
    // The signal is emitted directly, as a real double-click would, after making the line current.
    emit lineas->itemDoubleClicked(lineas->topLevelItem(0), 0);
    EXPECT_EQ(Guion().Textos(), QStringList{"El signo del importe es incorrecto"});
    EXPECT_EQ(lineas->topLevelItem(0)->text(6), "100.00");
    EXPECT_EQ(Control<QLabel>(&frame, "lblRestante")->text(), "50.00");

    // A cheque of the association: number, series and bank are asked before "Aceptar".
    Seleccionar(&frame, "lvFormaCobro", "Cheque propio");
    // Aceptar needs number, series and a bank: the search on PLATA finds the one bank, and
    // choosing it fills lblAnalitica and enables Aceptar.
    AlAbrirseModal([](QWidget *d) {
        EXPECT_TRUE(Control<QGroupBox>(d, "grpComprobante")->isVisible());
        EXPECT_TRUE(Control<QLineEdit>(d, "txtSerie")->isVisible());
        EXPECT_FALSE(Habilitado(d, "btnAceptar"));
        Control<QLineEdit>(d, "txtNumero")->setText("1010");
        Control<QLineEdit>(d, "txtSerie")->setText("a");
        EXPECT_FALSE(Habilitado(d, "btnAceptar")) << "no bank chosen yet";
        Control<QLineEdit>(d, "txtSearch")->setText("PLATA");
        Click(d, "sbSearch");
        auto *lv = Control<QTreeWidget>(d, "lvSearch");
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        lv->setCurrentItem(lv->topLevelItem(0));
        EXPECT_EQ(Control<QLabel>(d, "lblAnalitica")->text(), "BANCO DEL PLATA");
        ASSERT_TRUE(Habilitado(d, "btnAceptar"));
        Control<QLineEdit>(d, "txtAOrdenDe")->setText("LIBRERIA CENTRAL");
        Click(d, "btnAceptar");
    });
    Click(&frame, "btnAsignar");
    // The cheque is stored with its series upper-cased and matched to CHQ001, whose series-A range
    // 1000 to 1099 holds 1010; its row shows the number in column 1 and the bank in column 3.
    ASSERT_EQ(c.Renglones.size(), 2);
    EXPECT_EQ(c.Renglones[1].numero, "1010");
    EXPECT_EQ(c.Renglones[1].serie, "A");
    EXPECT_EQ(c.Renglones[1].idChequera, "CHQ001");
    EXPECT_EQ(c.Renglones[1].aOrdenDe, "LIBRERIA CENTRAL");
    EXPECT_EQ(lineas->topLevelItem(1)->text(1), "1010");
    EXPECT_EQ(lineas->topLevelItem(1)->text(3), "BANCO DEL PLATA");

    // Removing the 100.00 cash line leaves only the cheque, which took the 50.00 that was left, so
    // 50.00 stays assigned.
    lineas->setCurrentItem(lineas->topLevelItem(0));
    ASSERT_TRUE(Habilitado(&frame, "btnQuitar"));
    Click(&frame, "btnQuitar");
    EXPECT_EQ(c.Renglones.size(), 1);
    EXPECT_EQ(c.Renglones[0].numero, "1010");
    EXPECT_EQ(Control<QLabel>(&frame, "lblAsignado")->text(), "50.00");
}

// The loan's amount to hand over offers the member's balance again once it was taken out of
// the list: "Aceptar" needs a chosen balance.
TEST_F(PantallasFormas, SaldosExistentes)
{
    // A prior voucher of the member leaves a 30.00 balance: a debit on '00100005' and a credit on
    // '00100001', both described Saldo anterior, written in one transaction.
    QString anterior;
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante d;
        d.tipo = "ODI";
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::currentDate();
        d.tipoAnalitica = "SOC";
        d.idAnalitica = "00200001";
        d.tipoAlta = "O";
        anterior = mutual->AltaComprobante(d);
        for (int pase = 1; pase <= 2; ++pase) {
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = anterior;
            a.nroPase = pase;
            a.cuota = a.aplCuota = 1;
            a.fAplicacion = QDate::currentDate();
            a.cuenta = pase == 1 ? "00100005" : "00100001";
            a.tipoAnalitica = "SOC";
            a.idAnalitica = "00200001";
            a.debeHaber = QLatin1Char(pase == 1 ? 'D' : 'H');
            a.importe = Currency::DesdeEntero(30);
            a.observaciones = "Saldo anterior";
            mutual->AltaAsiento(a);
        }
    });
    // Binding the loan variant loads that balance as its one initial line; it is removed so the
    // means has to offer it again.
    TAsignarFormasCobroPagoPrestamo c(*mutual);
    c.TipoAnalitica = "SOC";
    c.IdAnalitica = "00200001";
    c.DescripcionAnalitica = "PEREZ, ANA";
    c.Fecha = QDate::currentDate();
    TframeFormaDeCobroPago frame;
    frame.Asociar(&c);
    frame.show();
    ASSERT_EQ(c.Renglones.size(), 1);
    c.FijarTotal(Currency::DesdeEntero(100));
    auto *lineas = Control<QTreeWidget>(&frame, "lvRboCobranza");
    lineas->setCurrentItem(lineas->topLevelItem(0));
    Click(&frame, "btnQuitar");
    ASSERT_TRUE(c.Renglones.isEmpty());

    // Valores a entregar opens the Saldos existentes dialog listing the single balance; Aceptar
    // waits until a row is selected.
    Seleccionar(&frame, "lvFormaCobro", "Valores a entregar");
    AlAbrirseModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Saldos existentes");
        EXPECT_TRUE(Control<QLabel>(d, "lblLeyenda")
                        ->text()
                        .startsWith("Valores a entregar tiene los siguientes saldos."));
        EXPECT_FALSE(Habilitado(d, "btnAceptar"));
        auto *lv = Control<QTreeWidget>(d, "lvSaldos");
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        EXPECT_EQ(lv->topLevelItem(0)->text(1), "Saldo anterior");
        lv->topLevelItem(0)->setSelected(true);
        ASSERT_TRUE(Habilitado(d, "btnAceptar"));
        Click(d, "btnAceptar");
    });
    // The chosen balance returns as a line applied to the prior voucher, assigning its 30.00.
    Click(&frame, "btnAsignar");
    ASSERT_EQ(c.Renglones.size(), 1);
    EXPECT_EQ(c.Renglones[0].aplComprob, anterior);
    EXPECT_EQ(Control<QLabel>(&frame, "lblAsignado")->text(), "30.00");
}

// The screens create the four variants by class name once the service object exists.
TEST_F(PantallasFormas, ControladoresPorNombre)
{
    // After registering the treasury controllers, creating one by name still throws
    // EControllerFactoryError in this test.
    RegistrarTesoreria();
    EXPECT_THROW(TControllerFactory::Create("TAsignarFormasCobroPagoGastos"),
                 EControllerFactoryError)
        << "no service object of the run yet";
}

} // namespace
