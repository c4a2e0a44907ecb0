// The balance screens on the offscreen platform: the enquiry driven by each controller, the
// statement with its toggles, "Desde" and the row's hint, the analytic search frame, and the
// four options of the main window.
#include "FixtureSaldos.h"
#include "common/Pantallas.h"

#include "core/uPeriodo.h"
#include "data/uSQL.h"
#include "members/UServicioSocios.h"
#include "members/USocioActivo.h"
#include "platform/USalidaInformes.h"
#include "reports/URegistroSaldos.h"
#include "reports/fBuscarAnalitica.h"
#include "reports/fSaldoAna.h"
#include "reports/fSaldoDetalle.h"
#include "shell/UCategorias.h"
#include "shell/USession.h"
#include "ui/UEditPeriodo.h"
#include "ui/UListaReporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Flattens each top-level row of the named tree into its cells joined by '|', keeping empty cells,
// so a whole row compares as one string. Child rows are not read.
QStringList Filas(QWidget *form, const char *lista)
{
    auto *lv = Control<QTreeWidget>(form, lista);
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < lv->columnCount(); ++c)
            celdas << lv->topLevelItem(i)->text(c);
        r << celdas.join(u'|');
    }
    return r;
}

// Searches in the generic search dialog and chooses the first row.
void ElegirEnBusqueda(QWidget *d, const QString &texto)
{
    Control<QLineEdit>(d, "txtSearch")->setText(texto);
    Click(d, "sbSearch");
    auto *lv = Control<QTreeWidget>(d, "lvSearch");
    // When the search finds nothing, the assertion returns only from this helper. The row is then
    // never chosen and the caller's own checks report the failure.
    ASSERT_GT(lv->topLevelItemCount(), 0);
    lv->setCurrentItem(lv->topLevelItem(0));
    Click(d, "btnSeleccionar");
}

// Fixture for the balance screens: opens the enquiry form with a named controller, sets the active
// member, and builds a member with two loans.
class PantallasSaldos : public SaldosTest
{
protected:
    std::unique_ptr<TfrmSaldoAna> Abrir(const QString &controlador)
    {
        // The controllers are registered before Preparar, which receives the controller's name as
        // its only parameter.
        RegistrarSaldos();
        auto f = std::make_unique<TfrmSaldoAna>();
        f->AsignarMutual(mutual.get());
        f->Preparar({controlador});
        f->show();
        // Runs pending events so that what the form does once shown has happened before the test
        // reads it.
        QCoreApplication::processEvents();
        return f;
    }
    void Activar(const QString &socio)
    {
        TServicioSocios socios(*mutual);
        // Loads the member by code and makes it the service object's active member, which the
        // member enquiry reads when it opens.
        SocioActivoDe(*mutual).Asignar(socios.CargarSocio(socio));
    }
    // A member with debt A fully paid and debt B 100.00 with 40.00 paid.
    QString ConDeudas()
    {
        const QString s = Socio("GOMEZ", "LUIS");
        const QDate hoy = QDate::currentDate();
        // A is 100.00 dated 40 days ago and fully paid 2 days ago. B is 100.00 with 40.00 paid
        // yesterday, leaving 60.00 on the loan account. Dates are relative to today so they fall
        // after the detail's default Desde, twelve months back.
        const QString a = Deuda(s, 10000, hoy.addDays(-40), "Cuota A");
        const QString b = Deuda(s, 10000, hoy.addDays(-39), "Cuota B");
        Pago(s, a, 10000, hoy.addDays(-2), "Pago A");
        Pago(s, b, 4000, hoy.addDays(-1), "Pago B");
        return s;
    }
};

} // namespace

TEST_F(PantallasSaldos, LaConsultaDeCobranzaBuscaYMuestraLosSaldos)
{
    const QString s = Socio("PEREZ", "ANA");
    // The 100.00 debt less the 30.00 payment leaves 70.00 on the loan account. The 30.00 credit on
    // the advance-collection account below shows there as -30.00.
    const QString d = Deuda(s, 10000, QDate(2025, 1, 5));
    Pago(s, d, 3000, QDate(2025, 2, 10));
    Comprobante("TCOM_CARGANTCOB", s, QDate(2025, 2, 11), {{"CC_CARGANTCOB", 'H', 3000}});
    auto f = Abrir("TConsultarSaldosCobranza");
    EXPECT_EQ(f->windowTitle(), "Saldo de Cuentas Corrientes");
    auto *tipo = Control<QComboBox>(f.get(), "cbTipo");
    EXPECT_EQ(tipo->currentText(), "Socio");
    EXPECT_TRUE(tipo->isEnabled());
    // The detail group stays disabled until a balance row is current, as checked after
    // setCurrentItem below.
    EXPECT_FALSE(Control<QWidget>(f.get(), "gbDetalle")->isEnabled());

    // The handler is registered before the click that opens the search dialog, so it runs while
    // that dialog is open.
    AlAbrirseModal([&](QWidget *d) { ElegirEnBusqueda(d, "PEREZ, A"); });
    Click(f.get(), "btnBuscar");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCodigo")->text(), s);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtNombre")->text(), "PEREZ, ANA");
    EXPECT_EQ(Filas(f.get(), "lvSaldos"),
              QStringList({"00100001|Deudores por Préstamos|70.00",
                           "00100004|Cargas Anticipadas de Cobranza|-30.00"}));
    Control<QTreeWidget>(f.get(), "lvSaldos")
        ->setCurrentItem(Control<QTreeWidget>(f.get(), "lvSaldos")->topLevelItem(0));
    EXPECT_TRUE(Control<QWidget>(f.get(), "gbDetalle")->isEnabled());

    // "&Imprimir": the summary in the preview, on letter paper, with the total.
    Informes::TSalidaMemoria memoria;
    Informes::TSalidaInstalada salida(memoria);
    Click(f.get(), "btnImprimir");
    ASSERT_EQ(memoria.previstos.size(), 1u);
    EXPECT_EQ(memoria.previstos[0].papel.nombre, "Carta");
    const QString volcado = memoria.previstos[0].Volcar();
    // 40.00 is the printed total of the two balances, 70.00 plus -30.00.
    for (const char *texto : {"\"RESUMEN DE SALDOS POR CUENTA\"", "\"PEREZ, ANA\"", "\"70.00\"",
                              "\"-30.00\"", "\"40.00\""})
        EXPECT_TRUE(volcado.contains(QString::fromUtf8(texto))) << texto;

    // Another type leaves nothing looked at.
    tipo->setCurrentIndex(tipo->findText("Banco"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // form's handler for a type change.
    emit tipo->activated(tipo->currentIndex());
    EXPECT_TRUE(Control<QLineEdit>(f.get(), "txtCodigo")->text().isEmpty());
    EXPECT_TRUE(Filas(f.get(), "lvSaldos").isEmpty());
}

TEST_F(PantallasSaldos, LaConsultaDeSociosUsaElSocioActivoYLoRecuerda)
{
    // With no active member, opening must warn and leave the type combo disabled.
    SocioActivoDe(*mutual).Asignar(nullptr);
    {
        auto f = Abrir("TConsultarSaldosSocio");
        EXPECT_EQ(Guion().Textos(), QStringList({"Debe seleccionar un Socio"}));
        EXPECT_EQ(Guion().Ultimo()->titulo, "Saldo de Cuentas Corrientes");
        EXPECT_FALSE(Control<QComboBox>(f.get(), "cbTipo")->isEnabled());
        EXPECT_TRUE(Filas(f.get(), "lvSaldos").isEmpty());
    }
    // The inner scope has destroyed the first form. Its message is cleared so the next check sees
    // only the second opening.
    Guion().Limpiar();
    // Accents and an apostrophe exercise quoting and the "APELLIDO, NOMBRE" display name.
    const QString activo = Socio("NÚÑEZ", "JOSÉ"), otro = Socio("O'BRIEN", "ROSA");
    Deuda(activo, 12345, QDate(2025, 3, 1));
    Deuda(otro, 500, QDate(2025, 3, 1));
    Activar(activo);
    sesion.AsignarDependencias({"SALDOS"});
    auto f = Abrir("TConsultarSaldosSocio");
    EXPECT_TRUE(Guion().mensajes.empty());
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCodigo")->text(), activo);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtNombre")->text(), "NÚÑEZ, JOSÉ");
    // 12345 cents shows as 123.45. The other member's debt is not listed.
    EXPECT_EQ(Filas(f.get(), "lvSaldos"), QStringList({"00100001|Deudores por Préstamos|123.45"}));

    // The member search shows another member; the active one stays.
    AlAbrirseModal([&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Búsqueda Socio");
        Control<QLineEdit>(d, "txtSearchNombre")->setText("O'BRIEN");
        Click(d, "sbSearch");
        Click(d, "btnSeleccionar");
    });
    Click(f.get(), "btnBuscar");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCodigo")->text(), otro);
    EXPECT_EQ(Filas(f.get(), "lvSaldos"), QStringList({"00100001|Deudores por Préstamos|5.00"}));
    // Searching another member changes what the form shows but not the active member, which is why
    // leaving shows the reminder.
    EXPECT_EQ(SocioActivoDe(*mutual).Socio()->codigo, activo);
    Click(f.get(), "btnSalir");
    EXPECT_EQ(Guion().Textos(), QStringList({"Recuerde que no cambió el Socio Activo, que "
                                             "continua siendo NÚÑEZ, JOSÉ"}));
}

TEST_F(PantallasSaldos, ElDetalleConAplicacionSinCancelados)
{
    const QString s = ConDeudas();
    // With no voucher-information callback, the hint's extra button is expected hidden
    // (botonVisible below).
    TfrmSaldoDetalle::InformacionComprobante = nullptr;
    auto f = Abrir("TConsultarSaldosCobranza");
    AlAbrirseModal([&](QWidget *d) { ElegirEnBusqueda(d, "GOMEZ"); });
    Click(f.get(), "btnBuscar");
    auto *saldos = Control<QTreeWidget>(f.get(), "lvSaldos");
    ASSERT_EQ(saldos->topLevelItemCount(), 1);
    // rbTodos is set so the test can see that opening the detail switches it back to rbSinDepurar.
    Control<QRadioButton>(f.get(), "rbTodos")->setChecked(true);

    QStringList movimientos, alFinal, titulos, hint, mensajes;
    QString ultimaSeleccionada, desde, impreso;
    // botonVisible starts true and the other flags start false, so the checks fail if the handler
    // never runs.
    bool hintVisible = false, botonVisible = true, hintSeCierra = false;
    AlAbrirseModal([&](QWidget *d) {
        titulos << d->windowTitle() << Control<QLabel>(d, "txtCuenta")->text()
                << Control<QLabel>(d, "txtNombre")->text();
        // A double-click shows the lines not purged, in the complete presentation.
        desde = Control<TEditPeriodo>(d, "txtDesde")->Texto();
        EXPECT_EQ(Control<QAbstractButton>(d, "btnAplicacion")->text(), "Mostrar aplicación");
        // Application on and cancelled items off: A, fully paid, drops out, leaving only B's debt
        // and its payment.
        Click(d, "btnAplicacion");
        Click(d, "btnCancelados");
        EXPECT_EQ(Control<QAbstractButton>(d, "btnAplicacion")->text(), "No mostrar aplicación");
        EXPECT_EQ(Control<QAbstractButton>(d, "btnCancelados")->text(), "Mostrar cancelados");
        auto *lv = Control<QTreeWidget>(d, "lvSaldoDetalle");
        for (const QString &fila : Filas(d, "lvSaldoDetalle"))
            if (fila.contains("Cuota") || fila.contains("Pago"))
                movimientos << fila;
        // Column 2 holds the line's observation, so "Pago B" means the last row, the payment, is
        // selected.
        ultimaSeleccionada = ItemSeleccionado(lv) ? ItemSeleccionado(lv)->text(2) : QString();
        // Column 7 of the last row is the accumulated balance, 60.00 after B's payment.
        alFinal << lv->topLevelItem(lv->topLevelItemCount() - 1)->text(7);

        // The hint of the last row, by a right-button press; a left press closes it.
        QTreeWidgetItem *ultimo = lv->topLevelItem(lv->topLevelItemCount() - 1);
        const QPoint punto = lv->visualItemRect(ultimo).center();
        QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, punto);
        auto *v = static_cast<TfrmSaldoDetalle *>(d)->VentanaDetalle();
        hintVisible = v->isVisible();
        hint = v->Texto().split('\n');
        botonVisible = Control<QWidget>(v, "btnMasDetalle")->isVisible();
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, punto);
        hintSeCierra = !v->isVisible();

        // "Desde" after every movement: the past alone, with the whole balance; a month that
        // does not exist is refused.
        auto *campo = Control<TEditPeriodo>(d, "txtDesde");
        // A Desde one month ahead puts every movement before it, so the list shrinks to one
        // past-summary row carrying the whole 60.00.
        campo->AsignarTexto(PeriodoAMesAnio(TPeriodo(QDate::currentDate().addMonths(1)).Texto()));
        campo->Confirmar();
        alFinal << Filas(d, "lvSaldoDetalle");
        Guion().Limpiar();
        // Messages are cleared first so only the refusal of month 13 is captured.
        campo->AsignarTexto("13/2025");
        campo->Confirmar();
        mensajes = Guion().Textos();
        Informes::TSalidaMemoria memoria;
        Informes::TSalidaInstalada salida(memoria);
        Click(d, "btnImprimir");
        // Left empty when nothing was previewed, so the contains checks fail instead of indexing
        // an empty list.
        impreso = memoria.previstos.empty() ? QString() : memoria.previstos[0].Volcar();
        Click(d, "btnSalir");
    });
    // Emitting the double-click opens the detail modally. The handler above does all its checks
    // and closes it with btnSalir.
    emit saldos->itemDoubleClicked(saldos->topLevelItem(0), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Control<QRadioButton>(f.get(), "rbSinDepurar")->isChecked());
    EXPECT_EQ(titulos, QStringList({"Detalle de saldos", "00100001", "GOMEZ, LUIS"}));
    // The default Desde is the month twelve months back, in month/year form.
    EXPECT_EQ(desde, PeriodoAMesAnio(TPeriodo(QDate::currentDate().addMonths(-12)).Texto()));
    // Only B's debt and its payment, the last accumulated balance 60.00, the last row selected.
    ASSERT_EQ(movimientos.size(), 2);
    EXPECT_TRUE(movimientos[0].contains("|Cuota B|1|100.00||100.00|100.00|"));
    EXPECT_TRUE(movimientos[1].startsWith("|REC S 0001-"));
    EXPECT_TRUE(movimientos[1].contains("|Pago B|1||40.00|60.00|60.00|"));
    EXPECT_EQ(ultimaSeleccionada, "Pago B");
    EXPECT_TRUE(hintVisible);
    EXPECT_EQ(hint.value(0),
              "Fecha de Emisión: " + QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"));
    EXPECT_EQ(hint.value(1), "Importe: 40.00");
    EXPECT_FALSE(botonVisible);
    EXPECT_TRUE(hintSeCierra);
    EXPECT_EQ(alFinal, QStringList({"60.00", "||Resumen Pasado||||60.00|60.00|"}));
    EXPECT_EQ(mensajes, QStringList({"El período \"13/2025\" es inválido"}));
    // The printed detail: its title, the options in force and what the list shows.
    EXPECT_TRUE(impreso.contains("\"DETALLE DE CUENTA CORRIENTE\""));
    EXPECT_TRUE(impreso.contains("\"No muestra cancelados\""));
    EXPECT_TRUE(impreso.contains("\"Resumen Pasado\""));
    EXPECT_TRUE(impreso.contains("\"60.00\""));
}

TEST_F(PantallasSaldos, ElDetalleExigeSusOchoParametros)
{
    TfrmSaldoDetalle d;
    d.AsignarMutual(mutual.get());
    // Six parameters where the detail needs eight, so Preparar must throw EFormcalcular with the
    // parameter message.
    const QStringList seis = {"00100001", "Deudores", "Socio", "00190001", "X", "SOC"};
    try {
        d.Preparar(seis);
        ADD_FAILURE() << "opened with six parameters";
    } catch (const EFormcalcular &e) {
        EXPECT_EQ(e.Mensaje(), "El form no fue parametrizado correctamente");
    }
    // A voucher information window, once the program has one, is offered from the hint.
    const QString s = ConDeudas();
    QString pedido;
    // The static callback records the voucher id the hint button asks for. It is reset at the end
    // so later tests start without it.
    TfrmSaldoDetalle::InformacionComprobante = [&](QWidget *, const QString &id) { pedido = id; };
    // With all eight parameters, Desde is disabled and the list ends in a future summary row
    // instead of a past one.
    d.Preparar({"00100001", "Deudores", "Socio", s, "GOMEZ, LUIS", "SOC", "R", "0"});
    d.show();
    auto *lv = Control<QTreeWidget>(&d, "lvSaldoDetalle");
    EXPECT_FALSE(Control<QWidget>(&d, "txtDesde")->isEnabled());
    EXPECT_TRUE(Filas(&d, "lvSaldoDetalle").last().startsWith("||Resumen Futuro|"));
    // The fully paid debt A is listed in this presentation and is matched by exact text in column
    // 2.
    QTreeWidgetItem *item = lv->findItems("Cuota A", Qt::MatchExactly, 2).value(0);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, lv->visualItemRect(item).center());
    auto *boton = Control<QAbstractButton>(d.VentanaDetalle(), "btnMasDetalle");
    EXPECT_TRUE(boton->isVisible());
    boton->click();
    EXPECT_FALSE(d.VentanaDetalle()->isVisible());
    // The item's data is an index into the detail's rows, and that row's idComprob is what the
    // button passes to the callback.
    EXPECT_EQ(pedido, d.Detalle()->Filas()[DatoItem(item).toInt()].idComprob);
    TfrmSaldoDetalle::InformacionComprobante = nullptr;
}

TEST_F(PantallasSaldos, ElMarcoDeBusquedaDeAnaliticas)
{
    const QString s = Socio("ZAPATA", "OMAR");
    TframeBusquedaGenerica marco;
    TBuscarAnalitica b(*mutual);
    b.Asociar(&marco);
    int elegidos = 0;
    b.AlSeleccionar = [&] { ++elegidos; };
    marco.show();
    Control<QLineEdit>(&marco, "txtSearch")->setText("Z");
    marco.sbSearchClick();
    // Searching before any analytic type is set is refused with a message titled Búsqueda.
    EXPECT_EQ(Guion().Textos(), QStringList({"No se pudo realizar la búsqueda. No se especificó "
                                             "un tipo de analítica"}));
    EXPECT_EQ(Guion().Ultimo()->titulo, "Búsqueda");
    // The member type relabels the code option as Legajo, and a member row's first column is its
    // file number.
    b.AsignarTipoAnalitica("SOC");
    EXPECT_EQ(Control<QAbstractButton>(&marco, "rbCodigo")->text(), "Legajo");
    Control<QLineEdit>(&marco, "txtSearch")->setText("ZAPATA");
    marco.sbSearchClick();
    auto *lv = Control<QTreeWidget>(&marco, "lvSearch");
    ASSERT_EQ(lv->topLevelItemCount(), 1);
    EXPECT_EQ(lv->topLevelItem(0)->text(0), Legajo(s));
    lv->setCurrentItem(lv->topLevelItem(0));
    // Making a row current fires AlSeleccionar once and fills the chosen id and description.
    EXPECT_EQ(elegidos, 1);
    EXPECT_EQ(b.IdAnalitica, s);
    EXPECT_EQ(b.DescripcionAnalitica, "ZAPATA, OMAR");
    // Changing type relabels the option back to Codigo and empties the previous results.
    b.AsignarTipoAnalitica("BCO");
    EXPECT_EQ(Control<QAbstractButton>(&marco, "rbCodigo")->text(), "Codigo");
    EXPECT_EQ(lv->topLevelItemCount(), 0);
}

TEST_F(PantallasSaldos, LasCuatroOpcionesAbrenConSuControlador)
{
    RegistrarSaldos();
    // A profile enabling the four form ids, and a user holding it, so the session below may open
    // them.
    Ejecutar("insert ignore into perfiles values ('SALDOS', 'Saldos')");
    Ejecutar("insert ignore into perfiles_forms values ('SALDOS', 12), ('SALDOS', 25), "
             "('SALDOS', 37), ('SALDOS', 29)");
    Ejecutar("insert ignore into usuarios (coduser, nombre, nombrecorto, nivel, pass) values "
             "('00100091', 'Tesorera', 'TESORERA', 1, " +
             ComillasSQL(CalcularHashPasswordArgon2("clave")) + ")");
    Ejecutar("insert ignore into usuarios_perfiles values ('00100091', 'SALDOS')");
    const QString ini = carpeta.filePath("sesion.ini");
    QFile archivo(ini);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The session file points at the test database, so the login reads the same users the fixture
    // inserted.
    archivo.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nIDEquipo=7\n"
                                 "KeepAlive=0\n")
                      .arg(base->Nombre(), BaseDePrueba::Servidor(), BaseDePrueba::Puerto())
                      .toUtf8());
    archivo.close();
    TSession tesorera(std::make_shared<CBDAccess>(), ini);
    ASSERT_TRUE(tesorera.Ingresar("TESORERA", "clave"));
    // An active member lets the member-category form open without the warning.
    Activar(Socio("PAEZ", "ROCIO"));

    struct Caso
    {
        std::unique_ptr<TCategory> categoria;
        int id;
        TVarianteSaldos variante;
        bool modal;
    };
    // Member and collection forms are expected to open modally. Treasury and supplier forms open
    // as plain windows and stay visible.
    Caso casos[] = {
        {std::make_unique<TCategoriaSocio>(), 12, TVarianteSaldos::Socio, true},
        {std::make_unique<TCategoriaCobranzas>(), 25, TVarianteSaldos::Cobranza, true},
        {std::make_unique<TCategoriaTesoreria>(), 37, TVarianteSaldos::Tesoreria, false},
        {std::make_unique<TCategoriaProveedores>(), 29, TVarianteSaldos::Proveedores, false},
    };
    for (Caso &c : casos) {
        SCOPED_TRACE(c.id);
        c.categoria->AsignarSesion(&tesorera);
        // The form for each id must be the balance enquiry. The mutual is set before the option
        // runs.
        auto *form = dynamic_cast<TfrmSaldoAna *>(c.categoria->Form(c.id));
        ASSERT_NE(form, nullptr);
        form->AsignarMutual(mutual.get());
        QTreeWidget lv;
        c.categoria->CargarOpciones(&lv);
        ASSERT_EQ(lv.topLevelItemCount(), 1);
        EXPECT_EQ(lv.topLevelItem(0)->text(0), "Saldos");
        lv.setCurrentItem(lv.topLevelItem(0));
        bool modal = false;
        if (c.modal)
            AlAbrirseModal([&](QWidget *w) {
                modal = w == form;
                Click(w, "btnSalir");
            });
        c.categoria->EjecutarOpcion(&lv);
        EXPECT_EQ(modal, c.modal);
        // By this point a modal form has been closed, while a non-modal one is still showing.
        EXPECT_EQ(form->isVisible(), !c.modal);
        ASSERT_NE(form->Controlador(), nullptr);
        // Each option chooses its own controller, told apart by its variant.
        EXPECT_EQ(form->Controlador()->Variante(), c.variante);
        form->close();
    }
    // A name the factory does not know refuses to open.
    TfrmSaldoAna f;
    f.AsignarMutual(mutual.get());
    try {
        f.Preparar({"TConsultarSaldosClientes"});
        ADD_FAILURE() << "opened with an unknown controller";
    } catch (const EFormcalcular &e) {
        EXPECT_EQ(e.Mensaje(), "No existe el controlador TConsultarSaldosClientes");
    }
}
