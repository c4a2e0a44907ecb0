// The loan and receipt screens (offscreen): the options of the categories that open them with
// their arguments, the wiring of the forms, and a loan followed from its grant (paid out by
// cheque and cash, printed on PDF) to the receipt that settles an instalment: the balances, the
// vouchers and the printed texts agree.
#include "../otorgamiento/FixturePrestamos.h"
#include "common/Pantallas.h"

#include "loans/URegistroPrestamos.h"
#include "loans/fModificacionIntereses.h"
#include "loans/fPosibilidadesRenovacionPrestamo.h"
#include "loans/fPrestamo.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "shell/UCategorias.h"
#include "ui/UImpresionQt.h"
#include "vouchers/UComprobanteImprimible.h"
#include "vouchers/URegistroRecibos.h"
#include "vouchers/fRecibos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Calls both registrations during static initialisation, before the tests run; the value itself is
// never read.
const bool kRegistrados = [] {
    RegistrarPrestamos();
    RegistrarRecibos();
    return true;
}();

QString TextoPdf(const QString &pdf)
{
    // Runs pdftotext with -layout, writing to standard output ("-"), and waits up to 60 s.
    // simplified() collapses line breaks and runs of spaces so contains() can match phrases across
    // layout gaps; if the tool can't start, the result is empty and every check on it fails.
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

QString TextosImpresos(const Informes::TDocumento &d)
{
    // Keeps only the text elements of every page, in page order, joined with '|'; every other
    // element kind is skipped.
    QStringList t;
    for (const auto &p : d.paginas)
        for (const auto &e : p.elementos)
            if (auto *x = std::get_if<Informes::TTexto>(&e))
                t << x->texto;
    return t.join('|');
}

void Tipear(QLineEdit *campo, const QString &texto)
{
    // Focus plus selectAll makes the keystrokes replace whatever the field held; Return commits
    // the value, and processEvents runs any queued reaction before the caller checks the form.
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void ElegirFila(QTreeWidget *lv, int fila)
{
    // Changing the current item fires the tree's selection signals; processEvents lets queued
    // handlers finish before the next check.
    lv->setCurrentItem(lv->topLevelItem(fila));
    QCoreApplication::processEvents();
}

class Pantallas : public PrestamosTest
{
protected:
    // Each test starts with Socio as the active member, which the forms read in Preparar; TearDown
    // clears it so no later test inherits it.
    void SetUp() override
    {
        PrestamosTest::SetUp();
        SocioActivoDe(*mutual).Asignar(TServicioSocios(*mutual).CargarSocio(Socio));
    }
    void TearDown() override
    {
        SocioActivoDe(*mutual).Asignar(nullptr);
        PrestamosTest::TearDown();
    }
};

TEST_F(Pantallas, OpcionesDeLasCategoriasConSusArgumentos)
{
    struct Caso
    {
        int id;
        const char *clase;
    };
    // The arguments take the active member of the run's service object.
    RegistrarFabricaMySQL();
    // Assigned on MutualActual's object rather than the fixture's mutual; the factory registered
    // here is freed at the end of the test.
    SocioActivoDe(*MutualActual()).Asignar(TServicioSocios(*mutual).CargarSocio(Socio));
    TCategoriaSocio socios;
    // Options 74, 10 and 80 open the loan form, and 47, 65, 72 and 73 open the receipts form; the
    // ASSERT stops the loop before a null Form is dereferenced.
    for (const Caso &c :
         {Caso{74, "TfrmPrestamo"}, Caso{10, "TfrmPrestamo"}, Caso{80, "TfrmPrestamo"},
          Caso{47, "TfrmRecibos"}, Caso{65, "TfrmRecibos"}, Caso{72, "TfrmRecibos"},
          Caso{73, "TfrmRecibos"}}) {
        ASSERT_NE(socios.Form(c.id), nullptr) << c.id;
        EXPECT_EQ(socios.Form(c.id)->objectName(), c.clase) << c.id;
    }
    TCategoriaCobranzas cobranzas;
    TCategoriaTesoreria tesoreria;
    TCategoriaProveedores proveedores;
    EXPECT_EQ(cobranzas.Form(0)->objectName(), "TfrmRecibos");
    EXPECT_EQ(tesoreria.Form(2)->objectName(), "TfrmRecibos");
    EXPECT_EQ(proveedores.Form(1)->objectName(), "TfrmRecibos");

    // ArgumentosDe returns a callable that builds an option's arguments from the category; 10 and
    // 74 differ only in the third argument, and 80 opens the special orders.
    auto argumentos = [&](int id) { return (*TRegistroForms::ArgumentosDe(id))(socios); };
    EXPECT_EQ(argumentos(10), QStringList({"", "Ordenes de Dinero", ""}));
    EXPECT_EQ(argumentos(74), QStringList({"", "Ordenes de Dinero", "1"}));
    EXPECT_EQ(argumentos(80), QStringList({"1", "Ordenes de Dinero Especiales", "1"}));
    // Bank reversions take twelve arguments, with "-1" at index 9 and the active member's code at
    // index 10.
    const QStringList reversiones = argumentos(73);
    ASSERT_EQ(reversiones.size(), 12);
    EXPECT_EQ(reversiones[0], "Reversiones Bancarias");
    EXPECT_EQ(reversiones[9], "-1");
    EXPECT_EQ(reversiones[10], Socio);
    EXPECT_EQ(argumentos(0).size(), 10);
    TNucleoFactory::Liberar();
}

TEST_F(Pantallas, RecibosMalParametrizadoNoAbre)
{
    TfrmRecibos form;
    form.AsignarMutual(mutual.get());
    // Only the first nine of the usual arguments: Preparar must throw EFormcalcular, and reaching
    // FAIL means it didn't.
    QStringList nueve = ParametrosOpcionRecibos(0, QString()).mid(0, 9);
    try {
        form.Preparar(nueve);
        FAIL();
    } catch (const EFormcalcular &e) {
        EXPECT_EQ(e.Mensaje(), "El form no fue parametrizado correctamente");
    }
}

TEST_F(Pantallas, PrestamoSinSocioActivoNoAbre)
{
    // Without an active member the loan form refuses to prepare.
    SocioActivoDe(*mutual).Asignar(nullptr);
    TfrmPrestamo form;
    form.AsignarMutual(mutual.get());
    EXPECT_THROW(form.Preparar({"", "Ordenes de Dinero", ""}), EFormcalcular);
}

TEST_F(Pantallas, ModificacionDeInteresesYRenovacion)
{
    TfrmModificacionIntereses sinCierre;
    sinCierre.AsignarMutual(mutual.get());
    Guion().Limpiar();
    // With no collection closing for the member's dependency, Preparar still succeeds but says so
    // and leaves saving disabled.
    ASSERT_TRUE(sinCierre.Preparar({QString()}));
    EXPECT_EQ(Guion().Textos(),
              QStringList({"No se ha realizado ningún Cierre de Cobranza para la dependencia "
                           "del socio"}));
    EXPECT_FALSE(Control<QPushButton>(&sinCierre, "btnGrabar")->isEnabled());
    // A closing that charged 50.00 of interest.
    QString cierre;
    // Builds a CCO closing in one transaction: 50.00 on the member's account for instalment 2,
    // then 50.00 marked 'H' on the other account; the first pass keeps the struct's default side.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = "CCO";
        c.letra = "S";
        c.sucursal = "0000";
        c.fechaEmision = c.fechaContable = QDate::currentDate();
        cierre = mutual->AltaComprobante(c);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = cierre;
        a.nroPase = 1;
        a.cuota = a.aplCuota = 2;
        a.fAplicacion = c.fechaEmision;
        a.cuenta = "00100001";
        a.tipoAnalitica = "SOC";
        a.idAnalitica = Socio;
        a.importe = Currency::DesdeEntero(50);
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuota = a.aplCuota = 1;
        a.cuenta = "00100008";
        a.tipoAnalitica.clear();
        a.idAnalitica.clear();
        a.debeHaber = 'H';
        mutual->AltaAsiento(a);
    });
    // Links that closing to the member's dependency for 202001, which the form then shows as
    // 01/2020 with 50.00 computed.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, cierre_cob, comprob_cierre) "
             "values ('00190001', '202001', curdate(), '" +
             cierre + "')");
    TfrmModificacionIntereses form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({QString()}));
    EXPECT_EQ(Control<QLineEdit>(&form, "txtPeriodo")->text(), "01/2020");
    EXPECT_EQ(Control<QLineEdit>(&form, "txtInteresComputado")->text(), "50.00");
    Guion().Limpiar();
    // 60 exceeds the 50.00 computed and is refused; 20 is saved, and the MIN voucher holds the
    // difference 50.00 - 20.00 = 30.00, after which saving is disabled.
    Control<QLineEdit>(&form, "txtNuevoInteres")->setText("60");
    Click(&form, "btnGrabar");
    Control<QLineEdit>(&form, "txtNuevoInteres")->setText("20");
    Click(&form, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList({"El nuevo interés no puede ser mayor al computado",
                                             "Modificación grabada"}));
    EXPECT_EQ(Valor1("select importe from comprobantes where id_tipo_comprob='MIN'"), "30.00");
    EXPECT_FALSE(Control<QPushButton>(&form, "btnGrabar")->isEnabled());

    TfrmPosibilidadesRenovacionPrestamo renovacion;
    renovacion.AsignarMutual(mutual.get());
    ASSERT_TRUE(renovacion.Preparar({QString()}));
    // Every money-order plan the member reaches, the special one too.
    EXPECT_EQ(Control<QTreeWidget>(&renovacion, "lvPlanes")->topLevelItemCount(), 4);
    EXPECT_EQ(Control<QTreeWidget>(&renovacion, "lvDeudas")->topLevelItemCount(), 0);
    // Another member chosen with the search frame: none of his plans reach as far.
    auto *planes = Control<QTreeWidget>(&renovacion, "lvPlanes");
    // The first plan's column 2 is kept so the test can show the search frame reloads the plans
    // for SocioGastos.
    const QString antes = planes->topLevelItem(0)->text(2);
    Control<TframeBusquedaSocio>(&renovacion, "frBusquedaSocio")->AsignarCodigoSocio(SocioGastos);
    EXPECT_NE(planes->topLevelItem(0)->text(2), antes);
}

TEST_F(Pantallas, PrestamoPagadoImpresoYCuotaCobradaPorRecibo)
{
    // ---- the loan: 5000.00 in 12 instalments, 3000.00 by cheque and 2000.00 in cash ----
    TfrmPrestamo prestamo;
    prestamo.AsignarMutual(mutual.get());
    ASSERT_TRUE(prestamo.Preparar({"", "Ordenes de Dinero", "1"}));
    EXPECT_EQ(Control<QLineEdit>(&prestamo, "txtSocio")->text(), "O'BRIEN,MUÑOZ");
    auto *planes = Control<QTreeWidget>(&prestamo, "lvPlanes");
    int fila = -1;
    for (int i = 0; i < planes->topLevelItemCount(); ++i)
        if (planes->topLevelItem(i)->text(0) == "Personal 12 cuotas")
            fila = i;
    ASSERT_GE(fila, 0);
    // Picking the row fills the available 17795.18, which is P12's maximum on an approved 2000.00.
    ElegirFila(planes, fila);
    EXPECT_EQ(Control<QLineEdit>(&prestamo, "txtDisponible")->text(), "17795.18");
    Tipear(Control<QLineEdit>(&prestamo, "txtImporte"), "5000");
    // 5000 over 12 is half of the 10000 loan's 1123.8999, that is 561.94995, shown as 561.95;
    // saving stays off until the payout is assigned.
    EXPECT_EQ(Control<QLineEdit>(&prestamo, "txtCuota")->text(), "561.95");
    EXPECT_FALSE(Control<QPushButton>(&prestamo, "btnGrabar")->isEnabled());
    // With the fixture's means cleared, the form's own TAsignarFormasCobroPago is driven directly,
    // its dialogs swapped for the scripted ones.
    formas = nullptr; // the form's own means
    TAsignarFormasCobroPago &pago = *prestamo.Otorgamiento()->Formas;
    pago.Dialogos = &dialogos;
    // Each call queues one scripted answer (number, amount) for the dialog AsignarForma opens, so
    // the answer is pushed before the call.
    auto asignar = [&](const QString &forma, const QString &importe, const QString &numero) {
        for (int i = 0; i < pago.Formas.size(); ++i)
            if (pago.Formas[i].idForma == forma) {
                dialogos.intentos.push_back({numero, importe});
                pago.AsignarForma(i);
            }
    };
    dialogos.analitica = "00300001";
    dialogos.serie = "A";
    // The cheque is dated the day after the cut; the date is cleared before the cash entry so it
    // gets none.
    dialogos.fecha = prestamo.Otorgamiento()->CorteActual().addDays(1);
    asignar("001002", "3000", "1050");
    dialogos.fecha = QDate();
    asignar("001001", "2000", QString());
    ASSERT_TRUE(Control<QPushButton>(&prestamo, "btnGrabar")->isEnabled());
    Guion().Limpiar();
    // After a save the button turns to "Continuar".
    Click(&prestamo, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList({"Orden grabada"}));
    EXPECT_EQ(Control<QPushButton>(&prestamo, "btnGrabar")->text(), "Continuar");
    const QString orden = prestamo.Otorgamiento()->UltimoComprobante();
    ASSERT_FALSE(orden.isEmpty());
    // The order number as printed: type, letter, branch 0001 and the number padded to eight
    // digits.
    const QString nroOrden =
        "OD S 0001-" + Valor1("select lpad(nro_comprob, 8, '0') from comprobantes where "
                              "id_comprob='" +
                              orden + "'");

    // Printed through the confirmation: once more on "No, re-imprimir", then "Si, continuar".
    {
        Informes::TSalidaMemoria salida;
        Informes::TSalidaInstalada instalada(salida);
        // The first confirmation answers "No" (re-print) and installs the handler for the second,
        // which answers "Si".
        AlAbrirseModal([](QWidget *w) {
            Click(w, "btnNo");
            AlAbrirseModal([](QWidget *w2) { Click(w2, "btnSi"); });
        });
        Click(&prestamo, "btnImprimir");
        // Two prints of its two designs (the cash voucher and the discount authorization).
        EXPECT_EQ(salida.impresos.size(), 4u);
        EXPECT_EQ(Valor1("select impreso from comprobantes where id_comprob='" + orden + "'"), "2");
        EXPECT_EQ(Control<QPushButton>(&prestamo, "btnGrabar")->text(), "Grabar");
    }
    // The money order on PDF: the member, the amount and its instalments as posted.
    TImpresionQt qt;
    // With TImpresionQt installed as the output, the voucher is rendered to a real PDF and read
    // back as text.
    Informes::TSalidaInstalada enPdf(qt);
    TComprobanteOrdenDinero impresion(*mutual, orden);
    const QString pdf = carpeta.filePath("orden.pdf");
    impresion.GuardarPdf(pdf);
    const QString textoOrden = TextoPdf(pdf);
    // Besides name, amount and instalment, the order number followed by "/03" and the amount in
    // words must appear.
    for (const QString &t : {QString("O'BRIEN, MUÑOZ"), QString("5000.00"), QString("561.95"),
                             nroOrden + "/03", QString("CINCO MIL")})
        EXPECT_TRUE(textoOrden.contains(t)) << t.toStdString() << "\n" << textoOrden.toStdString();

    // ---- the receipt of instalment 1 ----
    TfrmRecibos recibos;
    recibos.AsignarMutual(mutual.get());
    // Option 47's arguments for Socio; the window title pins which variant opened.
    ASSERT_TRUE(recibos.Preparar(ParametrosOpcionRecibos(47, Socio)));
    EXPECT_EQ(recibos.windowTitle(), "Recibos");
    // Late in the month the first instalment falls in the next one: the receipt is dated then.
    const QDate vence = mutual->TextoAFecha(Valor1(
        "select f_aplicacion from asientos where comprob_origen='" + orden + "' and nro_pase=1"));
    // A date is typed only when the due period differs from today's; otherwise the default date
    // already covers it.
    if (TPeriodo(vence).Texto() != TPeriodo(QDate::currentDate()).Texto())
        Tipear(Control<QLineEdit>(&recibos, "txtFecha"), FechaATexto(vence));
    auto *deudas = Control<QTreeWidget>(&recibos, "lvComprobantes");
    // Only the instalments due up to the receipt's month are offered.
    ASSERT_EQ(deudas->topLevelItemCount(), 1);
    EXPECT_EQ(deudas->topLevelItem(0)->text(1), nroOrden);
    EXPECT_EQ(deudas->topLevelItem(0)->text(5), "561.95");
    ElegirFila(deudas, 0);
    // The modal asking the amount is accepted as offered, the whole 561.95.
    AlAbrirseModal([](QWidget *w) { Click(w, "btnAceptar"); }); // the whole balance
    Click(&recibos, "btnAgregar");
    EXPECT_EQ(Control<QTreeWidget>(&recibos, "lvAplicaciones")->topLevelItemCount(), 1);
    // Adding moves the row from the debts list to the applications list.
    EXPECT_EQ(deudas->topLevelItemCount(), 0);
    TRecibos &r = *recibos.Recibos();
    r.Formas().Dialogos = &dialogos;
    for (int i = 0; i < r.Formas().Formas.size(); ++i)
        if (r.Formas().Formas[i].idForma == "001001") {
            dialogos.intentos.push_back({QString(), "561.95"});
            r.Formas().AsignarForma(i);
        }
    // Cash of 561.95 brings the difference to 0.00, yet saving stays off until remarks are typed.
    EXPECT_EQ(Control<QLabel>(&recibos, "lblDiferencia")->text(), "0.00");
    EXPECT_FALSE(Control<QPushButton>(&recibos, "btnGrabar")->isEnabled());
    Control<QPlainTextEdit>(&recibos, "txtObservaciones")->setPlainText("Cuota 1 de O'Brien");
    ASSERT_TRUE(Control<QPushButton>(&recibos, "btnGrabar")->isEnabled());
    Click(&recibos, "btnGrabar");
    const QString recibo = r.IdComprobante();
    ASSERT_FALSE(recibo.isEmpty()) << Guion().Textos().join("\n");
    EXPECT_EQ(Control<QLineEdit>(&recibos, "txtNumero")->text(), r.NumeroComprobante());
    EXPECT_EQ(Control<QPushButton>(&recibos, "btnGrabar")->text(), "Continuar");
    EXPECT_EQ(deudas->topLevelItemCount(), 0);

    // Balances: the member owes 11 instalments, the cheque and the cash left the treasury.
    EXPECT_EQ(Valor1("select sum(if(debe_haber='D', importe, -importe)) from asientos where "
                     "id_cuenta_contable='00100001' and id_analitica='00200001'"),
              "6181.45");
    // -2000.00 paid out in cash plus the 561.95 received = -1438.05; the cheque is not on this
    // account but is its own CHQ voucher, number 1050.
    EXPECT_EQ(Valor1("select sum(if(debe_haber='D', importe, -importe)) from asientos where "
                     "id_cuenta_contable='00100015'"),
              "-1438.05");
    EXPECT_EQ(Valor1("select concat_ws(' ', nro_comprob, importe) from comprobantes where "
                     "id_tipo_comprob='CHQ' and id_comprob_origen='" +
                     orden + "'"),
              "1050 3000.00");

    // The receipt printed: the instalment of the money order it settles.
    Informes::TSalidaMemoria salida;
    Informes::TSalidaInstalada instalada(salida);
    // One confirmation answered "Si" gives exactly one document, checked through its text elements
    // rather than a PDF.
    AlAbrirseModal([](QWidget *w) { Click(w, "btnSi"); });
    Click(&recibos, "btnImprimir");
    ASSERT_EQ(salida.impresos.size(), 1u);
    const QString textoRecibo = TextosImpresos(salida.impresos[0]);
    for (const QString &t : {QString("O'BRIEN, MUÑOZ"), QString("$ 561.95"), nroOrden,
                             QString("QUINIENTOS SESENTA Y UNO CON 95/100")})
        EXPECT_TRUE(textoRecibo.contains(t)) << t.toStdString() << "\n"
                                             << textoRecibo.toStdString();
}

} // namespace
