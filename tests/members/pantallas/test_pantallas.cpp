// The member form's wiring and the member search on the offscreen platform: the form's rules are
// tested on their logic unit (test_edicion.cpp).
#include "FixtureSocios.h"
#include "common/Pantallas.h"
#include "members/URegistroSocios.h"
#include "members/fABMSocios.h"
#include "members/frBusquedaSocio.h"
#include "members/frDatosSocio.h"
#include "members/fsearch.h"
#include "platform/USalidaInformes.h"
#include "shell/UCategorias.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Types into a field and presses Enter, which checks it as leaving it does.
void Tipear(QWidget *form, const char *nombre, const QString &texto)
{
    // processEvents lets the handlers queued by Enter run, so any message they record is already
    // there when the caller checks.
    auto *e = Control<QLineEdit>(form, nombre);
    e->setFocus();
    e->setText(texto);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void ElegirCombo(QWidget *form, const char *nombre, const QString &codigo)
{
    // The item is looked up by its data code, not its visible text.
    auto *cb = Control<QComboBox>(form, nombre);
    const int i = cb->findData(codigo);
    // A failed ASSERT here ends only this helper. The calling test carries on.
    ASSERT_GE(i, 0) << nombre << " " << codigo.toStdString();
    cb->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt emits only on a user's choice, so it is
    // emitted by hand to run the form's handlers.
    emit cb->activated(i);
}

bool Habilitado(QWidget *form, const char *nombre)
{
    return Control<QWidget>(form, nombre)->isEnabled();
}

// The user can change it: enabled and not shown read-only.
bool Editable(QWidget *form, const char *nombre)
{
    QWidget *w = Control<QWidget>(form, nombre);
    // The soloLectura property counts as read-only even on widgets without setReadOnly, such as
    // combos and check boxes.
    if (!w->isEnabled() || w->property("soloLectura").toBool())
        return false;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->isReadOnly();
    // Any other enabled widget without the property counts as editable.
    return true;
}

// Shows the window and waits until it has the keyboard, as on a display.
void Activa(QWidget *w)
{
    w->show();
    w->activateWindow();
    // The test fails if the window never becomes active. Tests that send keys to
    // QApplication::focusWidget need this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

void SeleccionarPrimero(QWidget *form, const char *lista)
{
    auto *lv = Control<QTreeWidget>(form, lista);
    ASSERT_GT(lv->topLevelItemCount(), 0) << lista;
    // Both the current item and the selection are set, so a handler that reads either one sees the
    // first row.
    lv->setCurrentItem(lv->topLevelItem(0));
    lv->topLevelItem(0)->setSelected(true);
}

class PantallasSocios : public SociosTest
{
protected:
    // The first argument is the permission number: 511 enables every restricted field, 1 only the
    // salary, 0 none. The second is "1" for consultation mode. processEvents lets the form settle
    // before the test reads it.
    std::unique_ptr<TfrmABMSocios> AbrirForm(const QStringList &args = {"511", "0"})
    {
        auto f = std::make_unique<TfrmABMSocios>();
        f->AsignarMutual(mutual.get());
        f->Preparar(args);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    void Activar(const QString &codigo)
    {
        // Makes the found member the service's active one. A form opened afterwards shows that
        // member.
        auto fila = servicio->BuscarSocio(codigo);
        servicio->CambiarSocioActivo(fila.get());
    }
    // A member with salary 3000 and other discounts of 90: with employer 00100001 (25 %) and
    // DESC_APORTES 0.83 the calculated approved amount is (2490 - 90) x 0.25 = 600.00.
    QString SocioConAprobado600()
    {
        const QString codigo = servicio->AltaSocio(DatosCompletos());
        // Concept 001001 ("Obra social") is now in use, so only "Sindicato" is left to add in
        // lvConceptos.
        servicio->AltaDescuentoSocio(codigo, "001001", Currency::DesdeEntero(90));
        return codigo;
    }
};

} // namespace

// Enters a new member through the form and checks the calculated approved amount, CUIL validation
// and that Grabar follows the required fields. It then saves, compares every column, edits the
// member and expects the audit rows "a" and "m".
TEST_F(PantallasSocios, AltaYModificacionDesdeLaPantalla)
{
    auto f = AbrirForm();
    Click(f.get(), "btnNuevo");
    // In new mode the "new" label shows and btnNuevo stays disabled until the record is saved or
    // left.
    ASSERT_TRUE(f->ModoNuevo());
    EXPECT_TRUE(Control<QWidget>(f.get(), "lblNuevo")->isVisible());
    EXPECT_FALSE(Habilitado(f.get(), "btnNuevo"));
    Control<QLineEdit>(f.get(), "txtApellido")->setText("D'ANGELO");
    Control<QLineEdit>(f.get(), "txtNombre")->setText("MUÑOZ");
    ElegirCombo(f.get(), "cbTipoDocumento", "001001");
    // The document number goes through Tipear so it is checked. Its dots are kept and stored as
    // typed.
    Tipear(f.get(), "txtNroDocumento", "12.345.678");
    Control<QLineEdit>(f.get(), "txtFechaNacimiento")->setText("20/05/1970");
    // Index 1 of cbSexo is stored as "F".
    Control<QComboBox>(f.get(), "cbSexo")->setCurrentIndex(1);
    Control<QLineEdit>(f.get(), "txtDomicilio")->setText("Perú 130");
    ElegirCombo(f.get(), "cbLocalidad", "00100001");
    Control<QLineEdit>(f.get(), "txtCodigoPostal")->setText("1067");
    Control<QLineEdit>(f.get(), "txtTelefonoP")->setText("4343-0000");
    Control<QLineEdit>(f.get(), "txtCelular")->setText("11-5555-0000");
    Control<QLineEdit>(f.get(), "txtEmail")->setText("amunoz@example.com");
    // Choosing the employer sets the level from the employer's initial level, which is 3 for
    // 00100001.
    ElegirCombo(f.get(), "cbDependencia", "00100001");
    // A new member takes the employer's initial level.
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtNivel")->text(), "3");
    Control<QLineEdit>(f.get(), "txtLegajo")->setText("1042");
    Control<QLineEdit>(f.get(), "txtLugarTrabajo")->setText("Legislatura");
    Control<QLineEdit>(f.get(), "txtTelefonoL")->setText("4338-3000");
    ElegirCombo(f.get(), "cbTipoEmpleado", "001001");
    Tipear(f.get(), "txtSueldoBruto", "3000");
    // The salary of 3000 less DESC_APORTES (0.83) gives 2490. With no discounts yet, 2490 x 0.25 =
    // 622.50, shown in parentheses.
    EXPECT_EQ(Control<QLabel>(f.get(), "lblAprobadoCalculado")->text(), "(622.50)");
    Control<QLineEdit>(f.get(), "txtDiaCobro")->setText("6");
    ElegirCombo(f.get(), "cbTipoSocio", "001001");
    Control<QLineEdit>(f.get(), "txtReferencia")->setText("Ñandú 5");
    // Account type index 1 makes the CBU required and is stored as 1.
    Control<QComboBox>(f.get(), "cbTipoCuentaBanco")->setCurrentIndex(1);
    Tipear(f.get(), "txtCBU1", "28505909");
    Tipear(f.get(), "txtCBU2", "40090418135201");
    Control<QRadioButton>(f.get(), "rbCobraAdelantoSi")->setChecked(true);
    Control<QCheckBox>(f.get(), "chDebitoAutorizado")->setChecked(true);
    ElegirCombo(f.get(), "cbMotivoAlta", "001001");
    ElegirCombo(f.get(), "cbEstado", "001002");
    Control<QLineEdit>(f.get(), "txtCodigoCobranza")->setText("A1");
    Control<QPlainTextEdit>(f.get(), "txtObservaciones")->setPlainText("Llamar por la tarde");
    // 500 is below the calculated 622.50, so no limit message is expected.
    Tipear(f.get(), "txtAprobado", "500");
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar")); // no valid CUIL yet
    Tipear(f.get(), "txtCUIL", "20123456789");
    // Guion records each message in place of a dialog. Its last text is the CUIL rejection.
    EXPECT_EQ(Guion().Textos().last(), "El CUIL 20123456789 es inválido");
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Tipear(f.get(), "txtCUIL", "20123456786");
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    // Grabar follows every keystroke.
    Control<QLineEdit>(f.get(), "txtEmail")->clear();
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Control<QLineEdit>(f.get(), "txtEmail")->setText("amunoz@example.com");
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));

    // The recorded messages are cleared so that only the save's message is compared.
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList({"Socio ingresado correctamente. Recuerde que debe "
                                             "dar de alta la Cuota Social"}));
    // The save assigns the code and takes the form out of new mode.
    const QString codigo = f->CodigoActual();
    ASSERT_FALSE(codigo.isEmpty());
    // The expected row carries the form's conversions: the description built as "APELLIDO,
    // NOMBRE", the birth date as yyyy-MM-dd, the sex as F, amounts with two decimals, both yes/no
    // marks as 1 and fecha_ingreso as today's date.
    EXPECT_FALSE(f->ModoNuevo());
    // Every field reaches its column.
    EXPECT_EQ(Valor1("select concat_ws('|', apellido, nombre, descripcion, id_tipo_documento, "
                     "nro_documento, fecha_nacimiento, sexo, domicilio, id_localidad, "
                     "codigo_postal, telefono_p, celular, email, iddependencia, legajo, "
                     "lugar_trabajo, telefono_l, cuil, id_tipo_empleado, sueldobruto, dia_cobro, "
                     "id_tipo_socio, referencia, tipo_cuenta_banco, cbu1, cbu2, cobra_adelanto, "
                     "debito_autorizado, nivel, aprobado, fecha_ingreso, id_motivo_alta, "
                     "id_estado, codigo_cobranza, observaciones) from socios where "
                     "id_analitica='" +
                     codigo + "'"),
              "D'ANGELO|MUÑOZ|D'ANGELO, MUÑOZ|001001|12.345.678|1970-05-20|F|Perú 130|00100001|"
              "1067|4343-0000|11-5555-0000|amunoz@example.com|00100001|1042|Legislatura|"
              "4338-3000|20123456786|001001|3000.00|6|001001|Ñandú 5|1|28505909|"
              "40090418135201|1|1|3|500.00|" +
                  QDate::currentDate().toString("yyyy-MM-dd") +
                  "|001001|001002|A1|"
                  "Llamar por la tarde");
    // The member saved is shown again as stored.
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtApellido")->text(), "D'ANGELO");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtNombre")->text(), "MUÑOZ");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtSueldoBruto")->text(), "3000.00");
    EXPECT_EQ(Control<QComboBox>(f.get(), "cbEstado")->currentData().toString(), "001002");

    // Editing the stored member, whose keys were checked when it was loaded.
    Control<QLineEdit>(f.get(), "txtDomicilio")->setText("Bolívar 1");
    // A loaded member keeps Grabar enabled without retyping its CUIL or CBU.
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    // A modification saves without any message, unlike an insert.
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
    EXPECT_EQ(Valor1("select domicilio from socios where id_analitica='" + codigo + "'"),
              "Bolívar 1");
    EXPECT_EQ(f->CodigoActual(), codigo);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDomicilio")->text(), "Bolívar 1");
    // abm_socios gets one row per save, ordered by id: "a" for the insert, then "m" for the
    // change.
    EXPECT_EQ(Valor1("select group_concat(operacion order by id) from abm_socios where "
                     "id_analitica='" +
                     codigo + "'"),
              "a,m");
}

TEST_F(PantallasSocios, CuilDuplicado)
{
    // GOMEZ and RUIZ both keep the CUIL from DatosCompletos, so typing it later finds two other
    // members.
    TDatosSocio otro = DatosCompletos("GOMEZ", "ANA");
    otro.legajo = "77";
    servicio->AltaSocio(otro);
    otro.apellido = "RUIZ";
    servicio->AltaSocio(otro);
    TDatosSocio propio = DatosCompletos("PEREZ", "JUAN");
    // The member being edited starts with a different valid CUIL, so it is not among the
    // duplicates it finds.
    propio.cuil = "33693450239";
    const QString codigo = servicio->AltaSocio(propio);
    Activar(codigo);
    auto f = AbrirForm();
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));

    int filas = -1;
    QString titulo;
    // The handler runs when the modal opens. It reads the title and the count of duplicates, then
    // cancels.
    AlAbrirseModal([&](QWidget *w) {
        titulo = w->windowTitle();
        filas = Control<QTreeWidget>(w, "lvCuil")->topLevelItemCount();
        Click(w, "btnCancelar");
    });
    Tipear(f.get(), "txtCUIL", "20123456786");
    EXPECT_EQ(titulo, "CUIL Duplicado");
    EXPECT_EQ(filas, 2);
    // Cancelling clears the CUIL, and with it missing Grabar is disabled.
    EXPECT_TRUE(Control<QLineEdit>(f.get(), "txtCUIL")->text().isEmpty());
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));

    // Continuing keeps the duplicate CUIL and allows saving.
    AlAbrirseModal([&](QWidget *w) { Click(w, "btnContinuar"); });
    Tipear(f.get(), "txtCUIL", "20123456786");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCUIL")->text(), "20123456786");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));

    // Eleven zeros are neither checked nor searched for.
    Guion().Limpiar();
    Tipear(f.get(), "txtCUIL", "00000000000");
    EXPECT_TRUE(Guion().mensajes.empty());
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
}

TEST_F(PantallasSocios, AprobadoPorEncimaDelAumentoPermitido)
{
    Activar(SocioConAprobado600());
    auto f = AbrirForm();
    EXPECT_EQ(f->AprobadoCalculado(), Currency::DesdeEntero(600));
    auto *txt = Control<QLineEdit>(f.get(), "txtAprobado");
    EXPECT_EQ(txt->text(), "600.00");

    // The calculated amount is 600.00 and the user may add 10 %, so 660.00 is the limit. 660.01 is
    // rejected and the text goes back to the last accepted value. 660.00 is accepted. Text that is
    // not an amount goes back to 660.00.
    struct Caso
    {
        const char *texto;
        const char *queda;
        QString mensaje;
    };
    // The unit's rule is tested in full on the unit; here its message and its text reach the
    // screen.
    const Caso casos[] = {
        {"660.01", "600.00",
         "No está autorizado a aumentar el importe aprobado más allá del 10.00%"},
        {"660.00", "660.00", ""},
        {"abc", "660.00", "El importe ingresado es inválido"},
    };
    for (const Caso &c : casos) {
        Guion().Limpiar();
        Tipear(f.get(), "txtAprobado", c.texto);
        EXPECT_EQ(txt->text(), c.queda) << c.texto;
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(Guion().mensajes.empty()) << c.texto;
        } else {
            // The ASSERT stops the whole test at the first case with a wrong message count.
            ASSERT_EQ(Guion().mensajes.size(), 1u) << c.texto;
            EXPECT_EQ(Guion().Ultimo()->texto, c.mensaje);
            EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Socios");
            EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
        }
    }
}

TEST_F(PantallasSocios, DescuentosYFormulariosPorSusBotones)
{
    const QString codigo = SocioConAprobado600();
    servicio->AltaFormularioSocio(codigo, "001001");
    Activar(codigo);
    auto f = AbrirForm();
    auto *conceptos = Control<QTreeWidget>(f.get(), "lvConceptos");
    auto *descuentos = Control<QTreeWidget>(f.get(), "lvDescuentos");
    // The two rows are the concept still free and the stored discount.
    ASSERT_EQ(conceptos->topLevelItemCount(), 1); // "Sindicato"; "Obra social" is in use
    ASSERT_EQ(descuentos->topLevelItemCount(), 1);
    // The add button stays disabled until a concept is chosen.
    EXPECT_FALSE(Habilitado(f.get(), "btnDescAgregar")); // nothing chosen

    SeleccionarPrimero(f.get(), "lvConceptos");
    EXPECT_TRUE(Habilitado(f.get(), "btnDescAgregar"));
    // The amount dialog takes the concept's description as its title.
    QString titulo;
    AlAbrirseModal([&](QWidget *w) {
        titulo = w->windowTitle();
        Control<QLineEdit>(w, "txtImporte")->setText("50");
        Click(w, "btnAceptar");
    });
    Click(f.get(), "btnDescAgregar");
    EXPECT_EQ(titulo, "Sindicato");
    ASSERT_EQ(descuentos->topLevelItemCount(), 2);
    // The new discount is the second row. Column 1 holds its amount with two decimals.
    EXPECT_EQ(descuentos->topLevelItem(1)->text(1), "50.00");
    EXPECT_EQ(f->AprobadoCalculado(), Currency::DesdeCentavos(58750)); // (2490 - 140) x 0.25
    // The total is the stored 90 plus the new 50.
    EXPECT_EQ(Control<QLabel>(f.get(), "lblTotalDescuentos")->text(), "140.00");
    EXPECT_EQ(Control<QLabel>(f.get(), "lblAprobadoCalculado")->text(), "(587.50)");

    // The stored one takes another amount (double click), the new one goes again.
    descuentos->setCurrentItem(descuentos->topLevelItem(0));
    AlAbrirseModal([](QWidget *w) {
        Control<QLineEdit>(w, "txtImporte")->setText("80");
        Click(w, "btnAceptar");
    });
    // The double click is emitted by hand on the stored row to open its amount dialog.
    // processEvents lets the handler finish before the row is read.
    emit descuentos->itemDoubleClicked(descuentos->topLevelItem(0), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(descuentos->topLevelItem(0)->text(1), "80.00");
    descuentos->setCurrentItem(descuentos->topLevelItem(1));
    Click(f.get(), "btnDescQuitar");
    EXPECT_EQ(descuentos->topLevelItemCount(), 1);
    EXPECT_EQ(f->AprobadoCalculado(), Currency::DesdeCentavos(60250)); // (2490 - 80) x 0.25

    // A presented form taken out and put back is not stored twice.
    SeleccionarPrimero(f.get(), "lvFormPresentados");
    Click(f.get(), "btnFormQuitar");
    auto *no = Control<QTreeWidget>(f.get(), "lvFormNoPresentados");
    // After the removal both forms are unpresented. The last row is put back, and the saved list
    // below shows it is 001001.
    ASSERT_EQ(no->topLevelItemCount(), 2);
    no->setCurrentItem(no->topLevelItem(no->topLevelItemCount() - 1));
    Click(f.get(), "btnFormAgregar");
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvFormPresentados")->topLevelItemCount(), 1);

    // One save writes discounts and forms together. Only 001001 remains, with its new amount. The
    // discount that was added and then removed was never stored.
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(Guion().Textos().isEmpty()) << Guion().Textos().join("|").toStdString();
    EXPECT_EQ(Valor1("select group_concat(concat(id_descuento, '=', importe)) from "
                     "descuentos_socio where id_socio='" +
                     codigo + "'"),
              "001001=80.00");
    EXPECT_EQ(Valor1("select group_concat(id_formulario) from formularios_socios where "
                     "id_socio='" +
                     codigo + "'"),
              "001001");
}

TEST_F(PantallasSocios, UnaFallaAlCargarSeMuestraConElTituloDeLaPantalla)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    Activar(codigo);
    auto f = AbrirForm();
    Guion().Limpiar();
    // With the connection dropped, loading fails inside the query. Only the fixed start of the
    // message is compared, because the rest carries the error detail.
    bd->Desconectar();
    f->CargarSocio("00199999");
    ASSERT_EQ(Guion().mensajes.size(), 1u) << Guion().Textos().join("|").toStdString();
    EXPECT_TRUE(
        Guion().Ultimo()->texto.startsWith("No se pudo buscar información sobre el socio. "))
        << Guion().Ultimo()->texto.toStdString();
    EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Socios");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
    // The member shown stays.
    EXPECT_EQ(f->CodigoActual(), codigo);
    // After the failed load the form still shows the earlier member.
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtApellido")->text(), "PEREZ");
}

TEST_F(PantallasSocios, ImprimirMuestraElReporteCompletoDelSocio)
{
    Informes::TSalidaMemoria memoria;
    // instalada sends reports to memoria, so the button's output can be checked: one preview
    // holding the surname, and nothing printed.
    Informes::TSalidaInstalada instalada(memoria);
    auto f = AbrirForm();
    auto *imprimir = Control<QPushButton>(f.get(), "btnImprimir");
    // Nothing to print until a stored member is shown.
    EXPECT_TRUE(imprimir->isVisibleTo(f.get()));
    // No member is loaded yet, so there is nothing to print.
    EXPECT_FALSE(imprimir->isEnabled());
    const QString codigo = servicio->AltaSocio(DatosCompletos("D'ANGELO", "MUÑOZ"));
    f->CargarSocio(codigo);
    ASSERT_TRUE(imprimir->isEnabled());
    imprimir->click();
    ASSERT_EQ(memoria.previstos.size(), 1u) << Guion().Textos().join("|").toStdString();
    EXPECT_TRUE(memoria.previstos[0].Volcar().contains("D'ANGELO"));
    EXPECT_TRUE(memoria.impresos.empty());
}

TEST_F(PantallasSocios, PermisosHabilitanSoloLoQuePermiten)
{
    Activar(servicio->AltaSocio(DatosCompletos()));
    // These are the fields that the permission number governs.
    const char *campos[] = {"txtSueldoBruto",
                            "txtAprobado",
                            "txtNivel",
                            "txtNivelAnterior",
                            "txtCBU1",
                            "txtCBU2",
                            "txtCodigoCobranza",
                            "chVerificarDatos",
                            "txtFechaBaja",
                            "txtObservaciones",
                            "txtFechaCertificacion"};
    struct Caso
    {
        const char *permisos;
        QStringList habilitados;
    };
    // 511 enables all eleven fields, "1" only the salary and "0" none. In every case the surname
    // stays editable and Grabar enabled.
    const Caso casos[] = {
        {"511",
         {"txtSueldoBruto", "txtAprobado", "txtNivel", "txtNivelAnterior", "txtCBU1", "txtCBU2",
          "txtCodigoCobranza", "chVerificarDatos", "txtFechaBaja", "txtObservaciones",
          "txtFechaCertificacion"}},
        {"1", {"txtSueldoBruto"}}, // option 60
        {"0", {}},                 // option 61
    };
    for (const Caso &c : casos) {
        auto f = AbrirForm({c.permisos, "0"});
        // The form's permissions come from the first argument read as a number, so "511" gives
        // TPermisosABMSocios(511).
        EXPECT_EQ(f->Permisos(), TPermisosABMSocios(QString(c.permisos).toUInt()));
        for (const char *campo : campos)
            EXPECT_EQ(Editable(f.get(), campo), c.habilitados.contains(campo))
                << c.permisos << " " << campo;
        EXPECT_TRUE(Editable(f.get(), "txtApellido"));
        EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    }
}

TEST_F(PantallasSocios, ModoConsultaSoloGrabaLaFechaDeBaja)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    // A leaving date makes the member one who has left, which the consultation mode is opened on.
    servicio->ActualizarFechaBaja(codigo, QDate(2024, 1, 31));
    Activar(codigo);
    {
        auto f = AbrirForm({"0", "1"}); // without the leaving-date permission
        EXPECT_TRUE(f->ModoConsulta());
        EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
        EXPECT_FALSE(Editable(f.get(), "txtFechaBaja"));
    }
    // With all permissions, consultation mode leaves only the leaving date editable and Grabar
    // enabled.
    auto f = AbrirForm({"511", "1"});
    EXPECT_FALSE(Editable(f.get(), "txtApellido"));
    EXPECT_FALSE(Editable(f.get(), "txtSueldoBruto"));
    EXPECT_FALSE(Habilitado(f.get(), "btnNuevo"));
    EXPECT_FALSE(Habilitado(f.get(), "btnBuscar"));
    EXPECT_TRUE(Editable(f.get(), "txtFechaBaja"));
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    // The surname is changed by code, around its read-only state, to prove that the save ignores
    // it.
    Control<QLineEdit>(f.get(), "txtApellido")->setText("OTRO");
    Control<QLineEdit>(f.get(), "txtFechaBaja")->clear();
    Click(f.get(), "btnGrabar");
    // The surname is unchanged and fecha_baja is cleared (the null check gives 1), so only the
    // leaving date was written.
    EXPECT_EQ(Valor1("select concat(apellido, '|', fecha_baja is null) from socios where "
                     "id_analitica='" +
                     codigo + "'"),
              "PEREZ|1");
    // Writing the leaving date in consultation adds no "m" row to abm_socios.
    EXPECT_EQ(Valor1("select count(*) from abm_socios where operacion='m'"), "0");
}

TEST_F(PantallasSocios, BusquedaSocioConSusIconos)
{
    TDatosSocio d = DatosCompletos("PEREZ", "ANA");
    // This member belongs to employer 00100002, which is not in the session's list.
    const QString ajeno = [&] {
        TDatosSocio o = d;
        o.idDependencia = "00100002";
        return servicio->AltaSocio(o);
    }();
    const QString propio = servicio->AltaSocio(DatosCompletos("PEREZ", "JUAN"));
    const QString deBaja = servicio->AltaSocio(DatosCompletos("PEREZ", "LUIS"));
    servicio->ActualizarFechaBaja(deBaja, QDate(2024, 1, 31));

    Tfrmsearch s;
    s.AsignarMutual(mutual.get());
    QString elegido;
    s.AlSeleccionar = [&](const cRecSet *fila) { elegido = Valor(fila, "id_analitica"); };
    s.show();
    auto *boton = Control<QToolButton>(&s, "sbSearch");
    // The search button stays disabled until some text is typed.
    EXPECT_FALSE(boton->isEnabled());
    Control<QLineEdit>(&s, "txtSearchNombre")->setText("perez");
    ASSERT_TRUE(boton->isEnabled());
    Click(&s, "sbSearch");
    auto *lv = Control<QTreeWidget>(&s, "lvSearch");
    ASSERT_EQ(lv->topLevelItemCount(), 3);
    QStringList iconos;
    // Column 4 holds the code, and UserRole + 1 on column 0 holds the icon kind: 0 for another
    // employer's member, 1 for one's own, 2 for one who has left.
    for (int i = 0; i < 3; ++i)
        iconos << lv->topLevelItem(i)->text(4) + "=" +
                      lv->topLevelItem(i)->data(0, Qt::UserRole + 1).toString();
    EXPECT_EQ(iconos, QStringList({ajeno + "=0", propio + "=1", deBaja + "=2"}));
    // The first choosable member comes selected.
    EXPECT_EQ(lv->currentItem()->text(4), propio);

    // Another employer's member cannot be chosen; one who left only where allowed.
    lv->setCurrentItem(lv->topLevelItem(0));
    Click(&s, "btnSeleccionar");
    // Choosing another employer's member does not call AlSeleccionar.
    EXPECT_TRUE(elegido.isEmpty());
    lv->setCurrentItem(lv->topLevelItem(2));
    Click(&s, "btnSeleccionar");
    // A member who has left cannot be chosen while PermitirBajas is false.
    EXPECT_TRUE(elegido.isEmpty());
    // With PermitirBajas on, the same current row can be chosen.
    s.PermitirBajas = true;
    Click(&s, "btnSeleccionar");
    EXPECT_EQ(elegido, deBaja);

    // Choosing a member hides the window, so it is shown again for the next search.
    s.show();
    Guion().Limpiar();
    // With rbLegajo the text is searched among file numbers. No member has 999.
    Control<QRadioButton>(&s, "rbLegajo")->setChecked(true);
    Control<QLineEdit>(&s, "txtSearchNombre")->setText("999");
    Click(&s, "sbSearch");
    EXPECT_EQ(Guion().Textos(), QStringList({"Ningún socio cumple con el criterio de búsqueda"}));
    EXPECT_EQ(Guion().Ultimo()->titulo, "Búsqueda Socio");
}

TEST(RegistroSocios, LasTresOpcionesABMLlevanSusPermisos)
{
    // RegistrarSocios registers both forms and the argument builders of their menu options.
    RegistrarSocios();
    EXPECT_TRUE(TRegistroForms::Registrado("Tfrmsearch"));
    EXPECT_TRUE(TRegistroForms::Registrado("TfrmABMSocios"));
    TCategoriaSocio categoria;
    // Options 9, 60 and 61 pass permissions 511, 1 and 0. ArgumentosDe gives null for an option
    // that is not registered.
    const std::pair<int, QString> casos[] = {{9, "511"}, {60, "1"}, {61, "0"}};
    for (const auto &[id, permisos] : casos) {
        const auto *argumentos = TRegistroForms::ArgumentosDe(id);
        ASSERT_NE(argumentos, nullptr) << id;
        // No member is active: the form is not in consultation mode.
        EXPECT_EQ((*argumentos)(categoria), QStringList({permisos, "0"})) << id;
    }
}

TEST_F(PantallasSocios, MarcoBusquedaSocio)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    TframeBusquedaSocio marco;
    marco.AsignarMutual(mutual.get());
    marco.show();
    int cambios = 0;
    marco.OnSocioChange = [&] { ++cambios; };

    // Enter checks the code, fills in the name as "APELLIDO, NOMBRE" and fires OnSocioChange once.
    Tipear(&marco, "txtCodigo", codigo);
    EXPECT_EQ(marco.CodigoSocio(), codigo);
    EXPECT_EQ(marco.NombreSocio(), "PEREZ, JUAN");
    EXPECT_EQ(cambios, 1);

    // A code that does not exist leaves the member as it was.
    Tipear(&marco, "txtCodigo", "00199999");
    EXPECT_EQ(Guion().Textos(), QStringList({"El socio con código 00199999 no existe"}));
    EXPECT_EQ(marco.CodigoSocio(), codigo);
    // After the rejected code the field shows the previous code again, and no change is signalled.
    EXPECT_EQ(Control<QLineEdit>(&marco, "txtCodigo")->text(), codigo);
    EXPECT_EQ(cambios, 1);

    // Clearing the code empties both values and counts as a change.
    marco.AsignarCodigoSocio(QString());
    EXPECT_TRUE(marco.CodigoSocio().isEmpty());
    EXPECT_TRUE(marco.NombreSocio().isEmpty());
    EXPECT_EQ(cambios, 2);
}

TEST_F(PantallasSocios, MarcoDatosSocioLimitaElAprobado)
{
    // Approved 500.00 and an allowed increase of 10 %: 550.00 at most.
    Activar(servicio->AltaSocio(DatosCompletos()));
    servicio->ActualizarAprobado(servicio->SocioActivo()->codigo, Currency::DesdeEntero(500));
    // The member is activated again after the update, so the active member carries the new 500.
    Activar(servicio->SocioActivo()->codigo);
    TframeDatosSocio marco;
    marco.AsignarMutual(mutual.get());
    marco.Mostrar();
    marco.show();
    // The frame shows the surname with a trailing comma.
    EXPECT_EQ(marco.apellido(), "PEREZ,");
    EXPECT_EQ(marco.nombre(), "JUAN");
    int cambios = 0;
    marco.OnAprobadoChange = [&] { ++cambios; };

    // 550.01 exceeds 500 x 1.10 = 550.00, so it is rejected and 500 stays.
    Tipear(&marco, "txtAprobado", "550.01");
    EXPECT_EQ(Guion().Textos(), QStringList({"No está autorizado a aumentar el importe aprobado "
                                             "más allá del 10.00%"}));
    EXPECT_EQ(marco.Aprobado(), Currency::DesdeEntero(500));
    Guion().Limpiar();
    Tipear(&marco, "txtAprobado", "x");
    EXPECT_EQ(Guion().Textos(), QStringList({"El importe ingresado es inválido"}));
    EXPECT_EQ(Control<QLineEdit>(&marco, "txtAprobado")->text(), "500.00");
    // OnAprobadoChange fires only for accepted amounts.
    EXPECT_EQ(cambios, 0);
    Guion().Limpiar();
    Tipear(&marco, "txtAprobado", "550");
    EXPECT_TRUE(Guion().mensajes.empty());
    // The frame gives the amount both as a Currency and as a double.
    EXPECT_DOUBLE_EQ(marco.aprobado(), 550.0);
    EXPECT_EQ(cambios, 1);

    // The member form's limit, in exact cents: 1.98 plus 0.25 % is 1.98495, so 1.98 and not a
    // cent more (rounding through a binary fraction first made it 1.99).
    sesion.AsignarUsuario("001001", "ADMIN", 1, 0.0025);
    servicio->ActualizarAprobado(servicio->SocioActivo()->codigo, Currency::DesdeCentavos(198));
    Activar(servicio->SocioActivo()->codigo);
    marco.Mostrar();
    Guion().Limpiar();
    Tipear(&marco, "txtAprobado", "1.99");
    EXPECT_EQ(Guion().Textos(), QStringList({"No está autorizado a aumentar el importe aprobado "
                                             "más allá del 0.25%"}));
    EXPECT_EQ(marco.Aprobado(), Currency::DesdeCentavos(198));
}

TEST_F(PantallasSocios, CbuYDocumentoHabilitanGrabar)
{
    Activar(servicio->AltaSocio(DatosCompletos()));
    auto f = AbrirForm();
    auto *tipo = Control<QComboBox>(f.get(), "cbTipoCuentaBanco");
    // An account type asks for the bank key.
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCBU1")->styleSheet(), "background-color: white;");
    tipo->setCurrentIndex(1);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCBU1")->styleSheet(), "background-color: silver;");
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Guion().Limpiar();
    Tipear(f.get(), "txtCBU1", "28505908");
    Tipear(f.get(), "txtCBU2", "40090418135202");
    // Each block is checked on its own, so two bad blocks give two messages.
    EXPECT_EQ(Guion().Textos(), QStringList({"El primer bloque de la CBU es inválido",
                                             "El segundo bloque de la CBU es inválido"}));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Tipear(f.get(), "txtCBU1", "28505909");
    Tipear(f.get(), "txtCBU2", "40090418135201");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));

    Guion().Limpiar();
    // A hyphen is rejected. Digits and dots are accepted.
    Tipear(f.get(), "txtNroDocumento", "12-345");
    EXPECT_EQ(Guion().Textos(), QStringList({"El número de documento 12-345 es inválido. Sólo se "
                                             "aceptan dígitos numéricos y puntos"}));
    EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Socios");
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Tipear(f.get(), "txtNroDocumento", "12.345");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
}

TEST_F(PantallasSocios, SalirRecuerdaElSocioActivo)
{
    const QString activo = servicio->AltaSocio(DatosCompletos("PEREZ", "JUAN"));
    const QString otro = servicio->AltaSocio(DatosCompletos("GOMEZ", "ANA"));
    Activar(activo);
    auto f = AbrirForm();
    // Loading another member in the form leaves the service's active member as it was, and leaving
    // the form reminds the user of it.
    f->CargarSocio(otro);
    Guion().Limpiar();
    Click(f.get(), "btnSalir");
    EXPECT_EQ(Guion().Textos(), QStringList({"Recuerde que no cambió el Socio Activo, que "
                                             "continua siendo PEREZ, JUAN"}));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(servicio->SocioActivo()->codigo, activo);
}

TEST_F(PantallasSocios, EnConsultaLosDatosSeLeenPeroNoSeCambian)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    servicio->ActualizarFechaBaja(codigo, QDate(2024, 1, 31));
    Activar(codigo);
    auto f = AbrirForm({"511", "1"});
    // Not greyed out: the values read as on any form, they are only not editable.
    for (const char *nombre :
         {"txtApellido", "txtSueldoBruto", "txtAprobado", "cbDependencia", "cbSexo",
          "chDebitoAutorizado", "rbCobraAdelantoSi", "txtObservaciones"}) {
        EXPECT_TRUE(Habilitado(f.get(), nombre)) << nombre;
        EXPECT_FALSE(Editable(f.get(), nombre)) << nombre;
    }
    // The discount list stays enabled so it can be read, but nothing can be added to it.
    EXPECT_TRUE(Habilitado(f.get(), "lvDescuentos"));
    EXPECT_FALSE(Habilitado(f.get(), "btnDescAgregar"));
    auto *apellido = Control<QLineEdit>(f.get(), "txtApellido");
    // The typed key does not reach the read-only surname.
    QTest::keyClicks(apellido, "X");
    EXPECT_EQ(apellido->text(), "PEREZ");
    // Lists and marks ignore the keys and the mouse that would change them.
    auto *dependencia = Control<QComboBox>(f.get(), "cbDependencia");
    const int elegida = dependencia->currentIndex();
    ASSERT_EQ(elegida, 1); // the last of two: a key up would choose the other
    QTest::keyClick(dependencia, Qt::Key_Up);
    QTest::mouseClick(dependencia, Qt::LeftButton);
    EXPECT_EQ(dependencia->currentIndex(), elegida);
    EXPECT_FALSE(dependencia->view()->isVisible());
    auto *debito = Control<QCheckBox>(f.get(), "chDebitoAutorizado");
    QTest::mouseClick(debito, Qt::LeftButton);
    QTest::keyClick(debito, Qt::Key_Space);
    EXPECT_FALSE(debito->isChecked());
    // None of these attempts counts as a change in the form's editing state.
    EXPECT_FALSE(f->Edicion()->HayCambios());

    // Out of consultation the same controls take changes.
    auto g = AbrirForm({"511", "0"});
    auto *otra = Control<QComboBox>(g.get(), "cbDependencia");
    QTest::keyClick(otra, Qt::Key_Up);
    // Outside consultation the same key moves the employer away from the last entry.
    EXPECT_NE(otra->currentIndex(), elegida);
    QTest::mouseClick(Control<QCheckBox>(g.get(), "chDebitoAutorizado"), Qt::LeftButton);
    EXPECT_TRUE(Control<QCheckBox>(g.get(), "chDebitoAutorizado")->isChecked());
}

TEST_F(PantallasSocios, LaFechaDeBajaConservaElFocoMientrasSeEscribe)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    servicio->ActualizarFechaBaja(codigo, QDate(2024, 1, 31));
    Activar(codigo);
    auto f = AbrirForm({"511", "1"});
    // The window must be active so that QApplication::focusWidget points into the form.
    Activa(f.get());
    // The tab holding the leaving date is brought forward so the field can take the focus.
    Control<QTabWidget>(f.get(), "pcSocio")
        ->setCurrentWidget(Control<QWidget>(f.get(), "tsMutual"));
    auto *baja = Control<QLineEdit>(f.get(), "txtFechaBaja");
    baja->setFocus();
    baja->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), baja);
    // Each key goes where the keyboard's would: to the widget that has the focus.
    for (const char c : std::string("15032024")) {
        // Each key goes to whatever has the focus, not straight to baja, so a jump of the focus
        // after any digit fails the test.
        QTest::keyClick(QApplication::focusWidget(), c);
        ASSERT_EQ(QApplication::focusWidget(), baja) << c;
    }
    // Eight digits become the date with its slashes, and it is stored in that same form.
    EXPECT_EQ(baja->text(), "15/03/2024");
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Valor1("select fecha_baja from socios where id_analitica='" + codigo + "'"),
              "15/03/2024");
}

TEST_F(PantallasSocios, ElAprobadoBajaAlLimiteCuandoCambiaElCalculado)
{
    // Calculated 600.00 and approved 660.00, the limit with the user's 10 %.
    const QString codigo = SocioConAprobado600();
    // The approved amount is set to the limit: 600 x 1.10 = 660.
    servicio->ActualizarAprobado(codigo, Currency::DesdeEntero(660));
    Activar(codigo);
    auto f = AbrirForm();
    auto *aprobado = Control<QLineEdit>(f.get(), "txtAprobado");
    ASSERT_EQ(aprobado->text(), "660.00");

    // Another discount: (2490 - 140) x 0.25 = 587.50, at most 646.25.
    SeleccionarPrimero(f.get(), "lvConceptos");
    AlAbrirseModal([](QWidget *w) {
        Control<QLineEdit>(w, "txtImporte")->setText("50");
        Click(w, "btnAceptar");
    });
    Guion().Limpiar();
    Click(f.get(), "btnDescAgregar");
    // The new discount lowers the calculated amount, and the approved amount drops to the new
    // limit, 587.50 x 1.10 = 646.25. An information message reports this.
    EXPECT_EQ(aprobado->text(), "646.25");
    ASSERT_EQ(Guion().mensajes.size(), 1u) << Guion().Textos().join("|").toStdString();
    EXPECT_EQ(Guion().Ultimo()->texto, "El importe aprobado se redujo a 646.25, el máximo "
                                       "autorizado");
    EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Socios");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Informacion);
    // Not beyond the limit by retyping it either.
    Guion().Limpiar();
    Tipear(f.get(), "txtAprobado", "660");
    // 660 is above 646.25, so the text keeps the limit.
    EXPECT_EQ(aprobado->text(), "646.25");

    // A lower salary typed and "Grabar" clicked at once: the salary's check runs before the
    // save. (1660 - 140) x 0.25 = 380.00, at most 418.00.
    Activa(f.get());
    auto *sueldo = Control<QLineEdit>(f.get(), "txtSueldoBruto");
    Control<QTabWidget>(f.get(), "pcSocio")
        ->setCurrentWidget(Control<QWidget>(f.get(), "tsLaborales"));
    sueldo->setFocus();
    sueldo->selectAll();
    // The salary is typed without leaving the field. The click on Grabar is the first thing that
    // moves the focus, so the salary check must run before the save.
    QTest::keyClicks(sueldo, "2000");
    Guion().Limpiar();
    QTest::mouseClick(Control<QPushButton>(f.get(), "btnGrabar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Guion().Textos(),
              QStringList({"El importe aprobado se redujo a 418.00, el máximo autorizado"}));
    // The salary of 2000 gives 2000 x 0.83 = 1660, and (1660 - 140) x 0.25 = 380, so the limit is
    // 418. The save writes the new salary with the lowered approved amount.
    EXPECT_EQ(Valor1("select concat(sueldobruto, '|', aprobado) from socios where "
                     "id_analitica='" +
                     codigo + "'"),
              "2000.00|418.00");
}

TEST_F(PantallasSocios, UnaClaveEscritaYGrabarEnSeguidaSeVerificaAntes)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    Activar(codigo);
    auto f = AbrirForm();
    Activa(f.get());
    Control<QTabWidget>(f.get(), "pcSocio")
        ->setCurrentWidget(Control<QWidget>(f.get(), "tsLaborales"));
    auto *cuil = Control<QLineEdit>(f.get(), "txtCUIL");
    cuil->setFocus();
    cuil->selectAll();
    // An invalid CUIL is typed and Grabar is clicked at once.
    QTest::keyClicks(cuil, "20123456789");
    Guion().Limpiar();
    QTest::mouseClick(Control<QPushButton>(f.get(), "btnGrabar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The CUIL check runs first and stops the save. The stored CUIL stays as it was and Grabar
    // becomes disabled.
    EXPECT_EQ(Guion().Textos(), QStringList({"El CUIL 20123456789 es inválido"}));
    EXPECT_EQ(Valor1("select cuil from socios where id_analitica='" + codigo + "'"), "20123456786");
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
}

TEST_F(PantallasSocios, CadaCampoTomaLoQueSuColumnaGuarda)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    Activar(codigo);
    auto f = AbrirForm();
    const std::pair<const char *, const char *> campos[] = {
        {"txtApellido", "apellido"},
        {"txtNombre", "nombre"},
        {"txtNroDocumento", "nro_documento"},
        {"txtDomicilio", "domicilio"},
        {"txtCodigoPostal", "codigo_postal"},
        {"txtTelefonoP", "telefono_p"},
        {"txtCelular", "celular"},
        {"txtEmail", "email"},
        {"txtLegajo", "legajo"},
        {"txtLugarTrabajo", "lugar_trabajo"},
        {"txtTelefonoL", "telefono_l"},
        {"txtCUIL", "cuil"},
        {"txtReferencia", "referencia"},
        {"txtCBU1", "cbu1"},
        {"txtCBU2", "cbu2"},
        {"txtCodigoCobranza", "codigo_cobranza"},
    };
    // No field takes more than its column: the phones take 50, 50 and 80.
    for (const auto &[nombre, columna] : campos) {
        // information_schema gives the column's length in characters for the current database.
        const int largo = Valor1(QStringLiteral("select character_maximum_length from "
                                                "information_schema.columns where table_schema = "
                                                "database() and table_name = 'socios' and "
                                                "column_name = '%1'")
                                     .arg(columna))
                              .toInt();
        EXPECT_LE(Control<QLineEdit>(f.get(), nombre)->maxLength(), largo) << nombre;
    }
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtTelefonoP")->maxLength(), 50);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCelular")->maxLength(), 50);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtTelefonoL")->maxLength(), 80);

    // Every free-text field filled to its length (with letters of two bytes) is saved whole.
    QStringList esperados, columnas;
    for (const auto &[nombre, columna] : campos) {
        const QString n = QString::fromLatin1(nombre);
        // The document, CUIL and CBU fields are validated, so a row of letters would not be
        // accepted there.
        if (n == "txtNroDocumento" || n == "txtCUIL" || n.startsWith("txtCBU"))
            continue;
        auto *e = Control<QLineEdit>(f.get(), nombre);
        // Ñ takes two bytes in UTF-8. The test proves the limit is counted in characters, and
        // setText drops the two extra letters past maxLength.
        const QString texto(e->maxLength(), QChar(u'Ñ'));
        e->setText(texto + "ÑÑ");
        EXPECT_EQ(e->text(), texto) << nombre;
        esperados << texto;
        columnas << QString::fromLatin1(columna);
    }
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
    EXPECT_EQ(Valor1("select concat_ws('|', " + columnas.join(", ") +
                     ") from socios where id_analitica='" + codigo + "'"),
              esperados.join("|"));

    // A stored value longer than the field takes (the column holds 50) is shown and kept whole.
    const QString largo = "DE LA SANTÍSIMA TRINIDAD Y MARTÍNEZ DE ALZAGA";
    // The table is written directly to get past the field's own limit.
    Ejecutar("update socios set apellido = '" + largo + "' where id_analitica='" + codigo + "'");
    f->CargarSocio(codigo);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtApellido")->text(), largo);
    // Loading the long surname does not count as a change.
    EXPECT_FALSE(f->Edicion()->HayCambios());
    Control<QLineEdit>(f.get(), "txtDomicilio")->setText("Bolívar 1");
    Click(f.get(), "btnGrabar");
    // Saving a change to another field leaves the long surname whole.
    EXPECT_EQ(Valor1("select apellido from socios where id_analitica='" + codigo + "'"), largo);
}

TEST_F(PantallasSocios, SalirConCambiosPreguntaSiSeDescartan)
{
    Activar(servicio->AltaSocio(DatosCompletos()));
    {
        // Nothing changed: it closes without asking, by Escape or by "Salir".
        auto f = AbrirForm();
        Guion().Limpiar();
        // Escape on an unchanged form closes it without asking.
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        // Assigning the new form destroys the one before it.
        f = AbrirForm();
        Click(f.get(), "btnSalir");
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
    }
    struct Caso
    {
        const char *que;
        std::function<void(QWidget *)> cerrar;
    };
    const Caso casos[] = {
        {"Escape", [](QWidget *f) { QTest::keyClick(f, Qt::Key_Escape); }},
        {"Salir", [](QWidget *f) { Click(f, "btnSalir"); }},
        {"cerrar la ventana", [](QWidget *f) { f->close(); }},
    };
    for (const Caso &c : casos) {
        auto f = AbrirForm();
        Control<QLineEdit>(f.get(), "txtDomicilio")->setText("Bolívar 1");
        // "No": the form stays with what was typed.
        Guion().Limpiar();
        c.cerrar(f.get());
        // Every way of closing asks exactly one question. Without a queued answer the form stays
        // open.
        ASSERT_EQ(Guion().mensajes.size(), 1u) << c.que;
        EXPECT_EQ(Guion().Ultimo()->texto, "¿Descarta los cambios?");
        EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Socios");
        EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Pregunta);
        EXPECT_EQ(Guion().Ultimo()->botones, Dialogos::Botones::SiNo);
        EXPECT_TRUE(f->isVisible()) << c.que;
        EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDomicilio")->text(), "Bolívar 1");
        // "Sí": it closes and nothing is saved.
        Guion().respuestas.push_back(Dialogos::Respuesta::Si);
        c.cerrar(f.get());
        EXPECT_FALSE(f->isVisible()) << c.que;
        // "Sí" discards the change, so the only member still has the address from DatosCompletos.
        EXPECT_EQ(Valor1("select domicilio from socios"), "Perú 130");
    }
}

TEST_F(PantallasSocios, GrabarDiceQueFaltaYUnaFechaQueNoExisteSeRechaza)
{
    Activar(servicio->AltaSocio(DatosCompletos()));
    auto f = AbrirForm();
    auto *faltan = f->findChild<QLabel *>("lblFaltantes");
    ASSERT_NE(faltan, nullptr);
    EXPECT_TRUE(faltan->text().isEmpty());

    Control<QLineEdit>(f.get(), "txtApellido")->clear();
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    // The label names each missing datum, so an empty surname alone shows "Apellido".
    EXPECT_EQ(faltan->text(), "Para grabar falta: Apellido");

    Guion().Limpiar();
    Tipear(f.get(), "txtFechaNacimiento", "31/02/1990");
    EXPECT_EQ(Guion().Textos(), QStringList({"La fecha 31/02/1990 es inválida"}));
    EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Socios");
    // The invalid date stays in the field so it can be corrected, and it is listed as
    // "(inválida)".
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtFechaNacimiento")->text(), "31/02/1990");
    EXPECT_EQ(faltan->text(), "Para grabar falta: Apellido y Fecha de Nacimiento (inválida)");
    // The tooltip lists each missing datum on its own line.
    EXPECT_EQ(Control<QPushButton>(f.get(), "btnGrabar")->toolTip(),
              "Para grabar falta:\nApellido\nFecha de Nacimiento (inválida)");

    Control<QLineEdit>(f.get(), "txtApellido")->setText("PEREZ");
    Guion().Limpiar();
    Tipear(f.get(), "txtFechaNacimiento", "28/02/1990");
    EXPECT_TRUE(Guion().mensajes.empty());
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    EXPECT_TRUE(faltan->text().isEmpty());
    EXPECT_TRUE(Control<QPushButton>(f.get(), "btnGrabar")->toolTip().isEmpty());

    // A new record names the first few and counts the rest.
    Click(f.get(), "btnNuevo");
    // A new record names the first four and counts the rest: 4 + 18 = 22, matching the 22 line
    // breaks of the tooltip, one per datum.
    EXPECT_EQ(faltan->text(), "Para grabar falta: Apellido, Nombre, Tipo de documento, Número de "
                              "documento y 18 datos más");
    EXPECT_EQ(faltan->toolTip().count('\n'), 22);
}

TEST_F(PantallasSocios, EnterEnElCampoDeBusquedaSoloBusca)
{
    const QString propio = servicio->AltaSocio(DatosCompletos("PEREZ", "JUAN"));
    Tfrmsearch s;
    s.AsignarMutual(mutual.get());
    QStringList elegidos;
    s.AlSeleccionar = [&](const cRecSet *fila) { elegidos << Valor(fila, "id_analitica"); };
    Activa(&s);
    auto *txt = Control<QLineEdit>(&s, "txtSearchNombre");
    auto *lv = Control<QTreeWidget>(&s, "lvSearch");
    Guion().Limpiar();
    // An empty field: nothing at all.
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(Guion().mensajes.empty());
    // Results: listed, the first choosable one selected, and nobody chosen.
    QTest::keyClicks(txt, "perez");
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(elegidos.isEmpty());
    ASSERT_EQ(lv->topLevelItemCount(), 1);
    EXPECT_EQ(lv->currentItem()->text(4), propio);
    // The focus moves to the results, so the next Enter chooses from the list.
    EXPECT_EQ(QApplication::focusWidget(), lv);
    // No results: the warning, and nothing more.
    txt->setFocus();
    txt->setText("zz");
    // The keypad Enter behaves like Return.
    QTest::keyClick(txt, Qt::Key_Enter);
    EXPECT_EQ(Guion().Textos(), QStringList({"Ningún socio cumple con el criterio de búsqueda"}));
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(elegidos.isEmpty());
    // Enter in the list chooses.
    txt->setText("perez");
    QTest::keyClick(txt, Qt::Key_Return);
    // Enter in the list chooses the current row and closes the window.
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_EQ(elegidos, QStringList({propio}));
    EXPECT_FALSE(s.isVisible());
}

TEST_F(PantallasSocios, LasColumnasDeLaBusquedaMuestranTodoSuTexto)
{
    const QString largo = "DE LA SANTÍSIMA TRINIDAD";
    servicio->AltaSocio(DatosCompletos(largo, "MARÍA AGUSTINA DEL ROSARIO"));
    Tfrmsearch s;
    s.AsignarMutual(mutual.get());
    s.show();
    Control<QLineEdit>(&s, "txtSearchNombre")->setText("de la");
    Click(&s, "sbSearch");
    auto *lv = Control<QTreeWidget>(&s, "lvSearch");
    ASSERT_EQ(lv->topLevelItemCount(), 1);
    QTreeWidgetItem *item = lv->topLevelItem(0);
    // Every column except the last must be at least as wide as its text.
    for (int c = 0; c < lv->columnCount() - 1; ++c)
        EXPECT_GE(lv->columnWidth(c), lv->fontMetrics().horizontalAdvance(item->text(c)))
            << item->text(c).toStdString();
}

TEST_F(PantallasSocios, EnterEnElCodigoDelMarcoNoEsElBotonDelFormulario)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    QDialog anfitrion;
    // The frame and the button are children of anfitrion and are deleted with it.
    auto *marco = new TframeBusquedaSocio(&anfitrion);
    marco->AsignarMutual(mutual.get());
    auto *aceptar = new QPushButton("Aceptar", &anfitrion);
    // In a QDialog, Enter normally presses the default button.
    aceptar->setDefault(true);
    int aceptado = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++aceptado; });
    auto *caja = new QVBoxLayout(&anfitrion);
    caja->addWidget(marco);
    caja->addWidget(aceptar);
    Activa(&anfitrion);
    auto *txt = Control<QLineEdit>(marco, "txtCodigo");
    txt->setFocus();
    QTest::keyClicks(txt, codigo);
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(marco->CodigoSocio(), codigo);
    EXPECT_EQ(marco->NombreSocio(), "PEREZ, JUAN");
    // The frame's Enter only loads the member. The host's default button is not pressed and the
    // dialog stays open.
    EXPECT_EQ(aceptado, 0);
    EXPECT_TRUE(anfitrion.isVisible());
}
