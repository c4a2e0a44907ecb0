// The plans, purchase order and fixed benefit screens (offscreen): the options that open them
// and the wiring of each form over its logic.
#include "../otorgamiento/FixturePrestamos.h"
#include "common/DialogosGuionados.h"
#include "common/Pantallas.h"

#include "core/UMutualMySQL.h"
#include "loans/URegistroPrestamos.h"
#include "loans/fABMPlanes.h"
#include "loans/fImportesPrestaciones.h"
#include "loans/fOCompra.h"
#include "loans/fPrestFijasSocio.h"
#include "loans/fSeleccionImportePrestacionFija.h"
#include "members/UServicioSocios.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "shell/UCategorias.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Calls the loan registrations during static initialisation; the value is never read.
const bool kRegistrados = [] {
    RegistrarPrestamos();
    return true;
}();

void Escribir(QWidget *form, const char *nombre, const QString &texto)
{
    // setText does not emit editingFinished (Qt emits it only on Return or focus loss), so it is
    // emitted by hand to run the form's handler as leaving the field would.
    auto *e = Control<QLineEdit>(form, nombre);
    e->setText(texto);
    emit e->editingFinished();
}

void ElegirDato(QWidget *form, const char *nombre, const QString &dato)
{
    // Selects by item data, not text; findData gives -1 for an absent value, which clears the
    // combo instead of failing.
    auto *c = Control<QComboBox>(form, nombre);
    c->setCurrentIndex(c->findData(dato));
}

class PantallasPlanes : public PrestamosTest
{
protected:
    // Runs once per suite. OCP is a supplier-financed purchase plan (proveed_en_cuotas 1) with
    // analytic 00500001 and its account; PFX and PFT are type-P benefit plans whose
    // obtencion_descuento is then set to X and T.
    static void SetUpTestSuite()
    {
        PrestamosTest::SetUpTestSuite();
        base->EjecutarScript(
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
            "induccion, proveed_en_cuotas, id_tipo_analitica, id_analitica, id_cuenta_contable) "
            "values ('OCP', 'Compra proveedor', 'C', 1, 1, 12, 0.05, 1.00, 1, 'PRV', "
            "'00500001', '00100016'),"
            "('PFX', 'Externo', 'P', 1, 1, 0, 0, 1.00, NULL, NULL, NULL, NULL),"
            "('PFT', 'Seguro por tabla', 'P', 1, 1, 0, 0, 1.00, NULL, NULL, NULL, NULL)");
        base->EjecutarScript("update planes set obtencion_descuento = 'X' where idplan = 'PFX';"
                             "update planes set obtencion_descuento = 'T' where idplan = 'PFT';");
    }
    // The purchase order and benefit forms read the active member in Preparar.
    void SetUp() override
    {
        PrestamosTest::SetUp();
        SocioActivoDe(*mutual).Asignar(TServicioSocios(*mutual).CargarSocio(Socio));
    }
    void TearDown() override
    {
        SocioActivoDe(*mutual).Asignar(nullptr);
        // Removes only the plans the tests create (all described "Pantalla..."), keeping the
        // suite's three, and empties assignments, benefit changes and period amounts so each test
        // starts with none.
        Ejecutar("delete from planes where descripcion like 'Pantalla%'");
        base->EjecutarScript("delete from planes_socio; delete from novedades_prestaciones; delete "
                             "from planes_periodo;");
        PrestamosTest::TearDown();
    }
};

TEST_F(PantallasPlanes, OrdenDeCompraAcargoDelProveedor)
{
    TfrmOCompra form;
    form.AsignarMutual(mutual.get());
    form.Preparar({QString()});
    // Expense fields read zero for this member.
    EXPECT_EQ(Control<QLineEdit>(&form, "txtGastosFijos")->text(), "0.00");
    EXPECT_EQ(Control<QLineEdit>(&form, "txtGastosPorcentuales")->text(), "0.00 %");
    auto *planes = Control<QTreeWidget>(&form, "lvPlanes");
    int fila = -1;
    for (int i = 0; i < planes->topLevelItemCount(); ++i)
        if (planes->topLevelItem(i)->text(0) == "Compra proveedor")
            fila = i;
    ASSERT_GE(fila, 0);
    // Column 3 shows who carries the financing for OCP.
    EXPECT_EQ(planes->topLevelItem(fila)->text(3), "A cargo del Proveedor");
    planes->setCurrentItem(planes->topLevelItem(fila));
    // Saving stays off until the instalment count and amount are entered.
    EXPECT_FALSE(Control<QPushButton>(&form, "btnGrabar")->isEnabled());
    // With 10 instalments the available is 20000.00; 1000 over 10 gives 100.00 each, with nothing
    // added for the member.
    Escribir(&form, "txtCantidadCuotas", "10");
    EXPECT_EQ(Control<QLineEdit>(&form, "txtDisponible")->text(), "20000.00");
    Escribir(&form, "txtImporte", "1000");
    EXPECT_EQ(Control<QLineEdit>(&form, "txtCuota")->text(), "100.00");
    Guion().Limpiar();
    Click(&form, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Orden grabada"});
    EXPECT_EQ(Control<QPushButton>(&form, "btnGrabar")->text(), "Continuar");
    EXPECT_TRUE(Control<QPushButton>(&form, "btnImprimir")->isEnabled());
    const QString id = form.Orden()->UltimoComprobante();
    // The credit side has 11 lines summing exactly 1000.00.
    EXPECT_EQ(Valor1("select concat_ws(' ', count(*), sum(importe)) from asientos where "
                     "comprob_origen = '" +
                     id + "' and debe_haber = 'H'"),
              "11 1000.00");
    // Clicking "Continuar" clears the form for the next order: the button reads "Grabar" again and
    // the count is empty.
    Click(&form, "btnGrabar");
    EXPECT_EQ(Control<QPushButton>(&form, "btnGrabar")->text(), "Grabar");
    EXPECT_TRUE(Control<QLineEdit>(&form, "txtCantidadCuotas")->text().isEmpty());

    // Without an active member, Preparar throws.
    SocioActivoDe(*mutual).Asignar(nullptr);
    TfrmOCompra sinSocio;
    sinSocio.AsignarMutual(mutual.get());
    EXPECT_THROW(sinSocio.Preparar({QString()}), EFormcalcular);
}

TEST_F(PantallasPlanes, PlanesCompraAcargoDelProveedorYPrestacionManual)
{
    TfrmABMPlanes form;
    form.AsignarMutual(mutual.get());
    form.Preparar({QString()});
    // A fresh form has nothing to delete and nothing to save.
    EXPECT_FALSE(Control<QPushButton>(&form, "btnEliminar")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&form, "btnGrabar")->isEnabled());
    auto *tabs = Control<QTabWidget>(&form, "pcPlan");

    Escribir(&form, "txtDescripcion", "Pantalla compra");
    Escribir(&form, "txtNivel", "1");
    Escribir(&form, "txtNivelUsuario", "1");
    ElegirDato(&form, "cmbInduccion", "1.00");
    Escribir(&form, "txtCuotas", "10");
    Escribir(&form, "txtTnav", "5.00");
    // Type C shows tab 1 and hides tab 2; the financing combo then switches the rate label between
    // "TNAV:" and "Comisión:".
    ElegirDato(&form, "cmbTipo", "C");
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    ElegirDato(&form, "cmbFinanciacion", "0");
    EXPECT_EQ(Control<QLabel>(&form, "lblTnav")->text(), "TNAV:");
    ElegirDato(&form, "cmbFinanciacion", "1");
    EXPECT_EQ(Control<QLabel>(&form, "lblTnav")->text(), "Comisión:");
    ElegirDato(&form, "cmbTipoAnaliticaCompra", "PRV");
    ElegirDato(&form, "cmbCuentaCompra", "00100016");
    // Analytic type and account are chosen but no analytic yet, so saving stays off.
    EXPECT_FALSE(Control<QPushButton>(&form, "btnGrabar")->isEnabled()) << "no analytic yet";
    // "Buscar" finds the supplier among the subjects of the analytic type.
    Ejecutar("insert into proveedores (id_analitica, descripcion) values ('00500001', 'ÓPTICA "
             "DEL SUR')");
    // Runs when btnBuscarCompra opens the search dialog: it filters by "SUR", expects one hit and
    // double-clicks it to take it.
    AlAbrirseModal([](QWidget *d) {
        Control<QLineEdit>(d, "txtSearch")->setText("SUR");
        Click(d, "sbSearch");
        auto *lv = Control<QTreeWidget>(d, "lvSearch");
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        emit lv->itemDoubleClicked(lv->topLevelItem(0), 0);
    });
    Click(&form, "btnBuscarCompra");
    Ejecutar("delete from proveedores");
    EXPECT_EQ(Control<QLineEdit>(&form, "txtAnaliticaCompra")->text(), "00500001");
    ASSERT_TRUE(Control<QPushButton>(&form, "btnGrabar")->isEnabled());
    Guion().Limpiar();
    Click(&form, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Se ha dado el alta correctamente"});
    // The code given is eight characters, the 5.00 typed is stored as the fraction 0.050000, and
    // the new plan becomes current in the search list.
    const QString codigo = Control<QLineEdit>(&form, "txtCodigo")->text();
    EXPECT_EQ(codigo.size(), 8);
    EXPECT_EQ(Valor1("select concat_ws(' ', tipo, tnav, proveed_en_cuotas, id_analitica) from "
                     "planes where idplan = '" +
                     codigo + "'"),
              "C 0.050000 1 00500001");
    EXPECT_EQ(Control<QTreeWidget>(&form, "lvSearch")->currentItem()->text(0), codigo);

    // A new fixed benefit obtained by hand: external fields NULL even if something was typed.
    Click(&form, "btnNuevo");
    Escribir(&form, "txtDescripcion", "Pantalla prestación");
    Escribir(&form, "txtNivel", "1");
    Escribir(&form, "txtNivelUsuario", "1");
    ElegirDato(&form, "cmbInduccion", "1.00");
    ElegirDato(&form, "cmbTipo", "P");
    EXPECT_EQ(Control<QLabel>(&form, "lblTnav")->text(), "Comisión:");
    EXPECT_TRUE(tabs->isTabVisible(2));
    // The code is typed while X is selected; switching to M disables the field, and saving writes
    // NULL for codigo_prestacion and proveed_en_cuotas despite EXT1.
    ElegirDato(&form, "cmbObtencion", "X");
    Escribir(&form, "txtCodigoPrestacion", "EXT1");
    ElegirDato(&form, "cmbObtencion", "M");
    EXPECT_FALSE(Control<QLineEdit>(&form, "txtCodigoPrestacion")->isEnabled());
    Guion().Limpiar();
    Click(&form, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Se ha dado el alta correctamente"});
    EXPECT_EQ(Valor1("select concat_ws(' ', tipo, obtencion_descuento, "
                     "ifnull(codigo_prestacion, 'NULL'), ifnull(proveed_en_cuotas, 'NULL')) "
                     "from planes where descripcion = 'Pantalla prestación'"),
              "P M NULL NULL");

    // A number that is not one is said when the field is left.
    Guion().Limpiar();
    // Validation runs on editingFinished, so the message appears as soon as the field is left.
    Escribir(&form, "txtCuotas", "1x");
    EXPECT_EQ(Guion().Textos(), QStringList{"\"1x\" no es un número válido"});
}

TEST_F(PantallasPlanes, UnAltaFallidaMuestraSoloLaFalla)
{
    TfrmABMPlanes form;
    form.AsignarMutual(mutual.get());
    form.Preparar({QString()});
    // The trigger rejects every plan insert; it is dropped right after the click, before any
    // ASSERT, so the shared database is left without it.
    base->EjecutarScript("create trigger tr_planes before insert on planes for each row "
                         "signal sqlstate '45000' set message_text='planes rechazados'");
    Escribir(&form, "txtDescripcion", "Pantalla falla");
    Escribir(&form, "txtNivel", "1");
    Escribir(&form, "txtNivelUsuario", "1");
    ElegirDato(&form, "cmbInduccion", "1.00");
    ElegirDato(&form, "cmbTipo", "D");
    Guion().Limpiar();
    Click(&form, "btnGrabar");
    base->EjecutarScript("drop trigger tr_planes");
    // Exactly one message with the failure prefix, and no plan row left.
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith("No se pudo dar de alta el registro. "))
        << Guion().Textos()[0].toStdString();
    EXPECT_EQ(Valor1("select count(*) from planes where descripcion like 'Pantalla%'"), "0");
}

TEST_F(PantallasPlanes, PrestacionesFijasAsignarEditarYDarDeBaja)
{
    TfrmPrestFijasSocio form;
    form.AsignarMutual(mutual.get());
    form.Preparar({QString()});
    auto *disponibles = Control<QTreeWidget>(&form, "lvDisponibles");
    auto *asignadas = Control<QTreeWidget>(&form, "lvAsignadas");
    int fila = -1;
    for (int i = 0; i < disponibles->topLevelItemCount(); ++i)
        if (disponibles->topLevelItem(i)->text(0) == "Externo")
            fila = i;
    ASSERT_GE(fila, 0);
    disponibles->setCurrentItem(disponibles->topLevelItem(fila));
    Click(&form, "btnAgregar");
    ASSERT_EQ(asignadas->topLevelItemCount(), 1);
    Guion().Limpiar();
    // Adding the same benefit a second time is refused with its own message.
    Click(&form, "btnAgregar");
    EXPECT_EQ(Guion().Textos(), QStringList{"La prestación no puede ser agregada dos veces"});

    // The dialog: today as start, no end and no instalments (asked), an amount.
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    AlAbrirseModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Prestaciones Asignadas");
        Control<QLineEdit>(d, "txtFechaInicio")->setText(FechaATexto(QDate::currentDate()));
        Control<QLineEdit>(d, "txtImporteInicial")->setText("75.50");
        Click(d, "btnAceptar");
    });
    asignadas->setCurrentItem(asignadas->topLevelItem(0));
    // The double-click opens the assignment dialog; processEvents lets the row refresh with 75.50.
    emit asignadas->itemDoubleClicked(asignadas->topLevelItem(0), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(asignadas->topLevelItem(0)->text(1), "75.50");
    Guion().Limpiar();
    // Saving records an 'A' change carrying the amount.
    Click(&form, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Modificaciones grabadas"});
    EXPECT_EQ(Control<QPushButton>(&form, "btnGrabar")->text(), "Continuar");
    EXPECT_EQ(Valor1("select concat_ws(' ', operacion, importe_inicial) from "
                     "novedades_prestaciones"),
              "A 75.50");

    // Withdrawn: marked "Baja" until saved.
    Click(&form, "btnGrabar");
    asignadas->setCurrentItem(asignadas->topLevelItem(0));
    // The withdrawal only marks column 7 "SI"; the row goes on saving, and a 'B' change with 0.00
    // is recorded.
    Click(&form, "btnQuitar");
    EXPECT_EQ(asignadas->topLevelItem(0)->text(7), "SI");
    Click(&form, "btnGrabar");
    EXPECT_EQ(asignadas->topLevelItemCount(), 0);
    EXPECT_EQ(Valor1("select concat_ws(' ', operacion, importe_inicial) from "
                     "novedades_prestaciones where operacion = 'B'"),
              "B 0.00");

    // Another analytic chosen with the search frame: its own benefits.
    Click(&form, "btnGrabar");
    // An assignment for 00200002 inserted directly; choosing that member through the frame lists
    // it, with 9 shown as 9.00.
    Ejecutar("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
             "cuotas_descontadas, importe_inicial) values ('00200002', 'PFX', 'OTRO', 0, 0, 9)");
    Control<TframeBusquedaSocio>(&form, "frBusquedaSocio")->AsignarCodigoSocio("00200002");
    ASSERT_EQ(asignadas->topLevelItemCount(), 1);
    EXPECT_EQ(asignadas->topLevelItem(0)->text(1), "9.00");

    // A row added and not saved: choosing another member asks first, and "No" keeps both the
    // member and the row.
    for (int i = 0; i < disponibles->topLevelItemCount(); ++i)
        if (disponibles->topLevelItem(i)->text(0) != asignadas->topLevelItem(0)->text(0) &&
            disponibles->topLevelItem(i)->text(1) != "SI")
            disponibles->setCurrentItem(disponibles->topLevelItem(i));
    Guion().Limpiar();
    Click(&form, "btnAgregar");
    ASSERT_EQ(asignadas->topLevelItemCount(), 2) << Guion().Textos().join('|').toStdString();
    auto *busqueda = Control<TframeBusquedaSocio>(&form, "frBusquedaSocio");
    const QString activo = SocioActivoDe(*mutual).Socio()->codigo;
    Guion().Limpiar();
    // "No" to the question keeps 00200002 in the frame and both rows in the list.
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    busqueda->AsignarCodigoSocio(activo);
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith("No ha grabado las modificaciones de "))
        << Guion().Textos()[0].toStdString();
    EXPECT_EQ(busqueda->CodigoSocio(), "00200002");
    EXPECT_EQ(asignadas->topLevelItemCount(), 2);
    // "Si" drops the row and shows the other member's benefits.
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    busqueda->AsignarCodigoSocio(activo);
    EXPECT_EQ(asignadas->topLevelItemCount(), 0);
    EXPECT_EQ(Valor1("select count(*) from planes_socio where id_socio='00200002'"), "1");

    // Without an active member, the benefits form refuses to prepare.
    SocioActivoDe(*mutual).Asignar(nullptr);
    TfrmPrestFijasSocio sinSocio;
    sinSocio.AsignarMutual(mutual.get());
    EXPECT_THROW(sinSocio.Preparar({QString()}), EFormcalcular);
}

TEST_F(PantallasPlanes, OpcionesQueAbrenLosFormularios)
{
    // Maps option ids to forms through the categories; the active member is set on MutualActual's
    // object and cleared again before the factory is freed.
    RegistrarFabricaMySQL();
    SocioActivoDe(*MutualActual()).Asignar(TServicioSocios(*mutual).CargarSocio(Socio));
    TCategoriaSocio socios;
    TCategoriaCierre cierre;
    TCategoriaProveedores proveedores;
    EXPECT_EQ(socios.Form(13)->objectName(), "TfrmOCompra");
    EXPECT_EQ(socios.Form(14)->objectName(), "TfrmPrestFijasSocio");
    EXPECT_EQ(cierre.Form(18)->objectName(), "TfrmImportesPrestaciones");
    EXPECT_EQ(proveedores.Form(42)->objectName(), "TfrmABMPlanes");
    SocioActivoDe(*MutualActual()).Asignar(nullptr);
    TNucleoFactory::Liberar();
}

TEST_F(PantallasPlanes, ImportesPorTablaDelPeriodo)
{
    // A PFT assignment for the active member from 2020-01-01, with no instalments counted yet.
    Ejecutar("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
             "cuotas_descontadas, fecha_inicio, importe_inicial, suspendido, reemplazado) values "
             "('00200001', 'PFT', 'T1', 0, 0, '2020-01-01', 0, 0, 0)");
    TfrmImportesPrestaciones form;
    form.AsignarMutual(mutual.get());
    form.Preparar({QString()});
    auto *grilla = Control<QTableWidget>(&form, "grdTabla");
    int fila = -1;
    for (int i = 0; i < grilla->rowCount(); ++i)
        if (grilla->item(i, 0)->text() == "Seguro por tabla")
            fila = i;
    ASSERT_GE(fila, 0);
    Guion().Limpiar();
    // Typing 20.00 in column 1 and saving counts one instalment for T1.
    grilla->item(fila, 1)->setText("20.00");
    Click(&form, "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Asignaciones de importes grabadas"});
    EXPECT_EQ(Valor1("select cuotas_descontadas from planes_socio where id_comprob = 'T1'"), "1");

    // Leaving the period with a change asks; "No" leaves it unsaved.
    grilla->item(fila, 1)->setText("25.00");
    Guion().Limpiar();
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    Click(&form, "btnSiguiente");
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith("En Por tabla no ha grabado las modificaciones"));
    EXPECT_EQ(Valor1("select group_concat(importe) from planes_periodo"), "20.00");
    EXPECT_TRUE(grilla->item(fila, 1)->text().isEmpty());
    // Copying fills in the 20.00 saved for the period before.
    Click(&form, "btnCopiar");
    EXPECT_EQ(grilla->item(fila, 1)->text(), "20.00");
}

TEST_F(PantallasPlanes, ElegirElImporteDeUnaPrestacionAImprimir)
{
    // Building the observer installs OnElegirImporte on the voucher, which is asserted before use.
    TComprobantePrestacionFija comprobante(*mutual, "SINCOMPROB");
    TObservadorComprobantePrestacionFija observador(comprobante, nullptr);
    ASSERT_TRUE(comprobante.OnElegirImporte);
    // Two candidate amounts: 10 for 03/2028 and 12 for 04/2028.
    const QList<TAsignacionImportePeriodo> pasos = {{TPeriodo(3, 2028), Currency::DesdeEntero(10)},
                                                    {TPeriodo(4, 2028), Currency::DesdeEntero(12)}};
    struct Caso
    {
        const char *radio;
        int fila;
        const char *boton;
        bool imprimir;
        bool original;
        const char *periodo;
    } casos[] = {
        {"rbOriginal", 0, "btnAceptar", true, true, ""},
        {"rbPosterior", 1, "btnAceptar", true, false, "202804"},
        {"rbPosterior", 1, "btnCancelar", false, true, ""},
    };
    // Each case picks a radio, a row and a button in the modal. Outputs are reset before every
    // call (imprimir false, original true, empty period), so a cancel must leave them as they
    // were: no print, original, no period.
    for (const Caso &c : casos) {
        AlAbrirseModal([&c](QWidget *d) {
            EXPECT_EQ(d->windowTitle(), "Seleccione el importe");
            Control<QRadioButton>(d, c.radio)->setChecked(true);
            auto *lv = Control<QTreeWidget>(d, "lvAsignaciones");
            lv->setCurrentItem(lv->topLevelItem(c.fila));
            Click(d, c.boton);
        });
        bool imprimir = false, original = true;
        TPeriodo periodo;
        comprobante.OnElegirImporte(pasos, imprimir, periodo, original);
        EXPECT_EQ(imprimir, c.imprimir) << c.radio << c.boton;
        EXPECT_EQ(original, c.original) << c.radio << c.boton;
        EXPECT_EQ(observador.Aceptado(), c.imprimir);
        // An empty period compares equal to TPeriodo() and is shown as empty; choosing row 1 with
        // the posterior radio gives 202804.
        EXPECT_EQ(periodo.Comparar(TPeriodo()) == 0 ? QString() : periodo.Texto(),
                  QString(c.periodo));
    }
}

} // namespace
