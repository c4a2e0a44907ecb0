// The reference-table forms on the offscreen platform: every form walked from a new record to
// an edit of it, the rules a user sees, and the member form's "..." buttons.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"

#include "members/fABMSocios.h"
#include "shell/UCategorias.h"
#include "tables/URegistroTablas.h"
#include "ui/UNewForm.h"
#include "ui/URegistroForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The run's service object is the test's: forms opened from other forms find it.
class FabricaDePrueba : public TNucleoFactory
{
public:
    // The factory hands back the same core for any name and does not own it; the fixture passes
    // its own mutual, so forms opened from other forms share the test's data.
    explicit FabricaDePrueba(TNucleo *n) : m_n(n) {}
    TNucleo *Crear(const QString &) override { return m_n; }

private:
    TNucleo *m_n;
};

// Sets a control as a user would leave it: a text, a list's caption, a check box ("1"/"0") or
// the radio button of that caption.
void Poner(QWidget *f, const QString &nombre, const QString &valor)
{
    QWidget *w = Control<QWidget>(f, nombre);
    ASSERT_NE(w, nullptr);
    if (auto *t = qobject_cast<QLineEdit *>(w)) {
        t->setText(valor);
        // setText alone does not emit editingFinished, so the signal is emitted by hand for the
        // form to react as it would when the user leaves the field.
        emit t->editingFinished();
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // The caption must appear in the list; its index is then both selected and announced
        // through activated, which setCurrentIndex does not emit on its own.
        const int i = cb->findText(valor);
        ASSERT_GE(i, 0) << nombre.toStdString() << " " << valor.toStdString();
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    } else if (auto *ch = qobject_cast<QCheckBox *>(w)) {
        // "1" checks the box and any other value clears it.
        ch->setChecked(valor == "1");
    } else {
        // Any other widget is treated as a group: every radio button inside it with that caption
        // is checked, and at least one must exist.
        bool hallado = false;
        for (QRadioButton *rb : w->findChildren<QRadioButton *>())
            if (rb->text() == valor) {
                rb->setChecked(true);
                hallado = true;
            }
        ASSERT_TRUE(hallado) << nombre.toStdString() << " " << valor.toStdString();
    }
    // Pending events are processed so the form's reactions are done before the test reads the form
    // back.
    QCoreApplication::processEvents();
}

// Exactly one row may hold the text in the given column; that row becomes current.
void Seleccionar(QWidget *f, const char *lista, const QString &texto, int columna = 0)
{
    auto *lv = Control<QTreeWidget>(f, lista);
    const auto items = lv->findItems(texto, Qt::MatchExactly, columna);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    lv->setCurrentItem(items[0]);
    QCoreApplication::processEvents();
}

bool Habilitado(QWidget *f, const char *nombre)
{
    return Control<QWidget>(f, nombre)->isEnabled();
}

// Only line edits and combo boxes have a text here; any other control gives an empty string.
QString Texto(QWidget *f, const char *nombre)
{
    QWidget *w = Control<QWidget>(f, nombre);
    if (auto *t = qobject_cast<QLineEdit *>(w))
        return t->text();
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return cb->currentText();
    return {};
}

using TCampos = QList<QPair<QString, QString>>;

// One form's walk: what a new record is given, how it is then edited, and the row stored each
// time (column=value, NULL as NULL).
struct Recorrido
{
    // Class name given to TRegistroForms to build the form.
    QString clase;
    // Single argument passed to Preparar; for the combined form it chooses the table (0 paises, 1
    // provincias, 2 localidades in the entries below).
    QString argumento;
    // Table and key column used to read the saved row back by the form's code.
    QString tabla;
    QString clave;
    // Controls set after the description on a new record, as (control name, value) pairs for
    // Poner.
    TCampos alta;
    // Expected row after the new record is saved, as "column=value" texts; only the columns named
    // here are read back.
    QStringList guardadoAlta;
    TCampos edicion;
    QStringList guardadoEdicion;
};

// Each test gets the service fixture plus the table forms, the test's factory and an empty script
// of messages.
class PantallasTablas : public ServicioTest
{
protected:
    void SetUp() override
    {
        ServicioTest::SetUp();
        RegistrarTablas();
        TNucleoFactory::Registrar(std::make_unique<FabricaDePrueba>(mutual.get()));
        Guion().Limpiar();
    }
    void TearDown() override
    {
        // The factory registered in SetUp holds a pointer to the fixture's mutual, so it is
        // released before the base teardown.
        TNucleoFactory::Liberar();
        ServicioTest::TearDown();
    }
    // Builds the form by class name with no parent, prepares it with the single argument and shows
    // it; a null form is reported with EXPECT so the caller decides whether to stop.
    std::unique_ptr<TNewForm> Abrir(const QString &clase, const QString &argumento = {})
    {
        std::unique_ptr<TNewForm> f(TRegistroForms::Crear(clase, nullptr));
        EXPECT_NE(f, nullptr) << clase.toStdString();
        if (f) {
            f->Preparar({argumento});
            f->show();
            QCoreApplication::processEvents();
        }
        return f;
    }
    // For each "column=value" expected, reads that column of the row whose key equals the code,
    // with NULL shown as the text NULL, and rebuilds "column=value". Example: "descripcion=..." on
    // paises with code c reads "select ifnull(descripcion, 'NULL') from paises where id_pais='c'".
    QStringList Guardado(const Recorrido &r, const QString &codigo)
    {
        QStringList l;
        for (const QString &par : r.guardadoAlta) {
            const QString columna = par.section('=', 0, 0);
            l << columna + "=" +
                     Valor1("select ifnull(" + columna + ", 'NULL') from " + r.tabla + " where " +
                            r.clave + "='" + codigo + "'");
        }
        return l;
    }
    // Reuses Guardado with a copy whose new-record list is replaced by the edit list, so the
    // columns read are those of the edit expectation.
    QStringList GuardadoEdicion(const Recorrido &r, const QString &codigo)
    {
        Recorrido e = r;
        e.guardadoAlta = r.guardadoEdicion;
        return Guardado(e, codigo);
    }
};

} // namespace

TEST_F(PantallasTablas, CadaFormularioDaDeAltaYModifica)
{
    // The description carries an Ñ, an accented letter and an apostrophe, so each form must store
    // and show it unchanged through saving, quoting and reloading.
    const QString d = "Ñandú D'Alba";
    // Outside the sequence's range: the forms' own new codes never meet it.
    Ejecutar("insert into localidades values ('00109002', 'La Plata', '001002')");
    // Each entry gives class, argument, table, key, new-record fields, expected row, edit fields
    // and expected row after the edit. The expectations encode the conversions the forms make: an
    // emptied text is stored as NULL, "[Ninguno]" as NULL, a typed percentage is divided by 100
    // (12.50 becomes 0.1250), a dd/mm/yyyy date is stored as yyyy-mm-dd, a locality is stored by
    // its code, and "Si"/"No" become 1/0.
    const QList<Recorrido> recorridos = {
        {"TfrmABMPaisesProvinciasLocalidades",
         "0",
         "paises",
         "id_pais",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMPaisesProvinciasLocalidades",
         "1",
         "provincias",
         "id_provincia",
         {{"cbPais", "Argentina"}},
         {"descripcion=" + d, "id_pais=001001"},
         {},
         {"descripcion=" + d + " 2", "id_pais=001001"}},
        {"TfrmABMPaisesProvinciasLocalidades",
         "2",
         "localidades",
         "id_localidad",
         {{"cbProvincia", "Buenos Aires"}},
         {"descripcion=" + d, "id_provincia=001002"},
         {},
         {"descripcion=" + d + " 2", "id_provincia=001002"}},
        {"TfrmABMTiposDocumento",
         "",
         "tipo_documento",
         "id_tipo_documento",
         {{"txtCodigoBancoGalicia", "DU"}, {"txtAbreviatura", "D'Ñ"}},
         {"descripcion=" + d, "codigo_banco_galicia=DU", "abreviatura=D'Ñ",
          "codigo_gobierno_ciudad=NULL"},
         {{"txtAbreviatura", ""}, {"txtCodigoGobCiudad", "7"}},
         {"descripcion=" + d + " 2", "codigo_banco_galicia=DU", "abreviatura=NULL",
          "codigo_gobierno_ciudad=7"}},
        {"TfrmABMConceptosDescuento",
         "",
         "conceptos_descuento",
         "id_descuento",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMMotivosAlta",
         "",
         "motivos_alta",
         "id_motivo_alta",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMTiposSocio",
         "",
         "tipo_socio",
         "id_tipo_socio",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMEstadosSocios",
         "",
         "estados_socios",
         "id_estado",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMFormularios",
         "",
         "formularios",
         "id_formulario",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMTiposEmpleado",
         "",
         "tipo_empleado",
         "id_tipo_empleado",
         {},
         {"descripcion=" + d},
         {},
         {"descripcion=" + d + " 2"}},
        {"TfrmABMBancos",
         "",
         "bancos",
         "id_analitica",
         {{"txtDomicilio", "Perú 1"},
          {"rgGestionaCobranza", "Si"},
          {"txtPathEnvio", "C:\\Envío\\D'Ñ"},
          {"txtArchivoEnvio", "E.TXT"},
          {"cbProcesador", "Procesador Credicoop"}},
         {"descripcion=" + d, "domicilio=Perú 1", "gestiona_cobranza=1",
          "procesador_cobranza=PROCESADOR_COBRANZA_CREDICOOP", "path_envio=C:\\Envío\\D'Ñ",
          "nom_arch_envio=E.TXT", "path_recepcion=NULL", "permite_emitir_cheques=1",
          "a_orden_de=NULL"},
         {{"cbProcesador", "[Ninguno]"}, {"txtArchivoEnvio", ""}},
         {"descripcion=" + d + " 2", "domicilio=Perú 1", "gestiona_cobranza=1",
          "procesador_cobranza=NULL", "path_envio=C:\\Envío\\D'Ñ", "nom_arch_envio=NULL",
          "path_recepcion=NULL", "permite_emitir_cheques=1", "a_orden_de=NULL"}},
        {"TfrmABMDependencias",
         "",
         "dependen",
         "id_analitica",
         {{"txtNumero", "77"},
          {"txtDomicilio", "Av. D'Ñ 1"},
          {"txtPorcentajeAprobacion", "12.50"},
          {"txtImporteMinimo", "50"},
          {"txtNivelInicial", "2"},
          {"txtMinimoAnulacionNivel", "20.5"},
          {"txtGastosFijos", "10"},
          {"txtGastosPorcentuales", "2.5"},
          {"txtGastosCancelacion", "1"},
          {"chPorRecibo", "1"},
          {"txtPorcentajeDescuento", "60"},
          {"txtLimiteSuperior", "900"},
          {"txtLimiteInferior", "10"},
          {"txtDepositoSueldo", "05/03/2004"},
          {"cbProcesador", "Procesador Legislatura"}},
         {"descripcion=" + d, "nro_dependencia=77", "porcent_aprob=0.1250",
          "porcent_descuento=0.6000", "minimo_anulacion_nivel=20.50", "cobro_por_recibo=1",
          "f_deposito_sueldo=2004-03-05", "procesador_cobranza=PROCESADOR_COBRANZA_LEGISLATURA",
          "habilitada=1", "a_orden_de=NULL", "f_tent_corte=NULL"},
         {{"txtPorcentajeAprobacion", "60"}},
         {"descripcion=" + d + " 2", "nro_dependencia=77", "porcent_aprob=0.6000",
          "porcent_descuento=0.6000", "minimo_anulacion_nivel=20.50", "cobro_por_recibo=1",
          "f_deposito_sueldo=2004-03-05", "procesador_cobranza=PROCESADOR_COBRANZA_LEGISLATURA",
          "habilitada=1", "a_orden_de=NULL", "f_tent_corte=NULL"}},
        {"TfrmABMProveedores",
         "",
         "proveedores",
         "id_analitica",
         {{"txtDomicilio", "Perú 1"},
          {"txtTelefono", "4555"},
          {"cbLocalidad", "La Plata"},
          {"txtCodigoPostal", "1900"},
          {"txtAOrdenDe", "D'Ñ SA"}},
         {"descripcion=" + d, "domicilio=Perú 1", "id_localidad=00109002", "telefono=4555",
          "codigo_postal=1900", "a_orden_de=D'Ñ SA", "rubro=NULL", "path_envio=NULL"},
         {{"txtRubro", "Librería"}},
         {"descripcion=" + d + " 2", "domicilio=Perú 1", "id_localidad=00109002", "telefono=4555",
          "codigo_postal=1900", "a_orden_de=D'Ñ SA", "rubro=Librería", "path_envio=NULL"}},
        {"TfrmABMFormasCobroPago",
         "",
         "forma_cobropago",
         "id_forma_cobropago",
         {{"cbCuentaContable", "Caja"}, {"rgAsignacionAnalitica", "No pide"}, {"rgAOrden", "No"}},
         {"descripcion=" + d, "id_cuenta_contable=00100015", "pide_analitica=N",
          "comp_derivado=NULL", "nro_derivado_nulo=NULL", "definida=0", "a_orden=0"},
         {{"rgAOrden", "Si"}},
         {"descripcion=" + d + " 2", "id_cuenta_contable=00100015", "pide_analitica=N",
          "comp_derivado=NULL", "nro_derivado_nulo=NULL", "definida=0", "a_orden=1"}},
    };
    // SCOPED_TRACE names the form and table in every failure inside this iteration.
    for (const Recorrido &r : recorridos) {
        SCOPED_TRACE((r.clase + " " + r.tabla).toStdString());
        auto f = Abrir(r.clase, r.argumento);
        ASSERT_NE(f, nullptr);
        // With no record selected the delete button starts disabled.
        EXPECT_FALSE(Habilitado(f.get(), "btnEliminar"));
        Click(f.get(), "btnNuevo");
        // btnNuevo puts the form in new-record mode, shown by the visible label.
        EXPECT_TRUE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisibleTo(f.get()));
        Poner(f.get(), "txtDescripcion", d);
        for (const auto &[control, valor] : r.alta)
            Poner(f.get(), control, valor);
        // Save must be enabled once the description and the entry's required fields are set.
        ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
        // The script is cleared just before saving, so only the messages from this save are
        // counted.
        Guion().Limpiar();
        Click(f.get(), "btnGrabar");
        EXPECT_EQ(Guion().Textos(), QStringList({"Se ha dado el alta correctamente"}));
        ASSERT_FALSE(Guion().mensajes.empty());
        // The single message is shown with the form's own window title.
        EXPECT_EQ(Guion().mensajes[0].titulo, f->windowTitle());
        // The code is chosen by the form itself and read back from its code field; it is the key
        // for reading the stored row.
        const QString codigo = Texto(f.get(), "txtCodigo");
        ASSERT_FALSE(codigo.isEmpty());
        EXPECT_EQ(Guardado(r, codigo), r.guardadoAlta);

        // Opened again, the record is listed, shown as stored and edited.
        f->hide();
        f->Preparar({r.argumento});
        f->show();
        // The new record is found by its code in the list's first column.
        Seleccionar(f.get(), "lvLista", codigo);
        EXPECT_EQ(Texto(f.get(), "txtDescripcion"), d);
        Poner(f.get(), "txtDescripcion", d + " 2");
        for (const auto &[control, valor] : r.edicion)
            Poner(f.get(), control, valor);
        Guion().Limpiar();
        Click(f.get(), "btnGrabar");
        // Saving an edit shows no message at all, unlike saving a new record.
        EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
        EXPECT_EQ(GuardadoEdicion(r, codigo), r.guardadoEdicion);
        // The list row for the code must show the edited description in its second column.
        EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvLista")
                      ->findItems(codigo, Qt::MatchExactly)
                      .value(0)
                      ->text(1),
                  d + " 2");
        // After the edit is saved the delete button is disabled again.
        EXPECT_FALSE(Habilitado(f.get(), "btnEliminar"));
    }
}

TEST_F(PantallasTablas, DependenciaFechasYPorcentajes)
{
    // The row holds fractions 0.6 and 0.125, an ISO date, a cut date of "P+1" and a disabled state
    // with a period, so the form's display conversions can be checked.
    Ejecutar("insert into dependen (id_analitica, descripcion, nro_dependencia, domicilio, "
             "porcent_aprob, porcent_descuento, gastos_fijos, gastos_porcent, vgac, "
             "lim_sup_descuento, lim_inf_descuento, importe_minimo, minimo_anulacion_nivel, "
             "f_deposito_sueldo, f_tent_corte, habilitada, periodo_deshabilitada) values "
             "('00109001', 'Legislatura', '1', 'Perú 130', 0.6, 0.125, 1, 0, 0, 100, 1, 1, 1, "
             "'2004-03-05', 'P+1', 0, '200403')");
    auto f = Abrir("TfrmABMDependencias");
    Seleccionar(f.get(), "lvLista", "00109001");
    // Stored fractions are shown as percentages with two decimals: 0.6 becomes "60.00" and 0.125
    // becomes "12.50".
    EXPECT_EQ(Texto(f.get(), "txtPorcentajeAprobacion"), "60.00");
    EXPECT_EQ(Texto(f.get(), "txtPorcentajeDescuento"), "12.50");
    EXPECT_EQ(Texto(f.get(), "txtDepositoSueldo"), "05/03/2004");
    // The cut date's row shows its days and direction; the sending row is edited and saved
    // without leaving it.
    Seleccionar(f.get(), "lvFechas", "Corte");
    // "P+1" is shown as 1 day after the start of the month; the empty sending row shows no days.
    EXPECT_EQ(Texto(f.get(), "txtDias"), "1");
    EXPECT_EQ(Texto(f.get(), "cbDireccion"), "después del comienzo del mes");
    Seleccionar(f.get(), "lvFechas", "Envio de información");
    EXPECT_EQ(Texto(f.get(), "txtDias"), "");
    // Setting 5 days before the end of the month is stored as "F-5", alongside the unchanged
    // "P+1".
    Poner(f.get(), "txtDias", "5");
    Poner(f.get(), "cbDireccion", "antes del fin del mes");
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
    // After saving, the test expects the row enabled (habilitada 1) with no disabled period,
    // though the inserted row had 0 and "200403".
    EXPECT_EQ(Valor1("select concat_ws('|', f_tent_corte, f_tent_envio, habilitada, "
                     "ifnull(periodo_deshabilitada, 'NULL'), porcent_aprob) from dependen "
                     "where id_analitica='00109001'"),
              "P+1|F-5|1|NULL|0.6000");

    // A description another employer has is refused, with the reason.
    Click(f.get(), "btnNuevo");
    Poner(f.get(), "txtDescripcion", "LEGISLATURA");
    // Every numeric field is filled in so that the only thing blocking the save is the repeated
    // description.
    for (const auto &[c, v] : TCampos{{"txtNumero", "2"},
                                      {"txtDomicilio", "x"},
                                      {"txtDepositoSueldo", "01/01/2005"},
                                      {"txtGastosFijos", "0"},
                                      {"txtGastosPorcentuales", "0"},
                                      {"txtPorcentajeDescuento", "0"},
                                      {"txtLimiteSuperior", "0"},
                                      {"txtLimiteInferior", "0"},
                                      {"txtGastosCancelacion", "0"},
                                      {"txtPorcentajeAprobacion", "0"},
                                      {"txtImporteMinimo", "0"},
                                      {"txtMinimoAnulacionNivel", "0"}})
        Poner(f.get(), c, v);
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList({"No se pudo dar de alta el registro. Ya existe una "
                                             "dependencia con la descripción \"LEGISLATURA\""}));
    // The count query uses lower case and still finds the one existing row, so the refused new
    // record added nothing.
    EXPECT_EQ(Valor1("select count(*) from dependen where descripcion='legislatura'"), "1");
}

TEST_F(PantallasTablas, BancoSinCobranzaYFormaSinDerivado)
{
    // The bank is stored without collection but with an old path and a processor; the form must
    // show neither while collection is off.
    Ejecutar("insert into bancos (id_analitica, descripcion, gestiona_cobranza, path_envio, "
             "procesador_cobranza) values ('00109001', 'Banco', 0, 'C:\\\\viejo', 'OTRO')");
    auto b = Abrir("TfrmABMBancos");
    // A new bank starts without collection.
    Click(b.get(), "btnNuevo");
    EXPECT_TRUE(Control<QRadioButton>(b.get(), "rgGestionaCobranza1")->isChecked());
    EXPECT_FALSE(Habilitado(b.get(), "gbCobranza"));
    // Selecting the stored bank keeps the collection group disabled and shows an empty path and
    // "[Ninguno]".
    Seleccionar(b.get(), "lvLista", "00109001");
    EXPECT_FALSE(Habilitado(b.get(), "gbCobranza"));
    EXPECT_EQ(Texto(b.get(), "txtPathEnvio"), "");
    EXPECT_EQ(Texto(b.get(), "cbProcesador"), "[Ninguno]");
    // Choosing "Si" is what enables the collection group.
    Poner(b.get(), "rgGestionaCobranza", "Si");
    EXPECT_TRUE(Habilitado(b.get(), "gbCobranza"));
    // The folder chooser gives the path typed in.
    Guion().archivos.push_back("/srv/envio");
    Click(b.get(), "btnPathEnvio");
    EXPECT_EQ(Texto(b.get(), "txtPathEnvio"), "/srv/envio");

    auto f = Abrir("TfrmABMFormasCobroPago");
    Click(f.get(), "btnNuevo");
    // A new payment form starts with no derived voucher, so the numbering question is disabled.
    EXPECT_EQ(Texto(f.get(), "cbComprobanteDerivado"), "[Ninguno]");
    EXPECT_FALSE(Habilitado(f.get(), "rgNumeraLuego"));
    Poner(f.get(), "txtDescripcion", "Vale");
    Poner(f.get(), "cbCuentaContable", "Caja");
    Poner(f.get(), "rgAsignacionAnalitica", "Pide");
    Poner(f.get(), "rgAOrden", "No");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    // The last entry in the derived-voucher list is picked by its caption through Poner.
    const int i = Control<QComboBox>(f.get(), "cbComprobanteDerivado")->count() - 1;
    Poner(f.get(), "cbComprobanteDerivado",
          Control<QComboBox>(f.get(), "cbComprobanteDerivado")->itemText(i));
    // With a derived voucher chosen, the numbering question is enabled and save stays disabled
    // until it is answered.
    EXPECT_TRUE(Habilitado(f.get(), "rgNumeraLuego"));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Poner(f.get(), "rgNumeraLuego", "Si");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
}

TEST_F(PantallasTablas, FormasPorOpcion)
{
    auto f = Abrir("TfrmFormasCobroPagoPorOpcion");
    // The options list must not be empty; the first option's data is the form id used in the
    // table.
    auto *opcion = Control<QComboBox>(f.get(), "cbOpcion");
    ASSERT_GT(opcion->count(), 0);
    const QString id = opcion->currentData().toString();
    // The option's assignments are deleted in the database and Cancel then makes the form show the
    // emptied state.
    Ejecutar("delete from formas_forms where id_formulario=" + id);
    Click(f.get(), "btnCancelar");
    auto *asignadas = Control<QTreeWidget>(f.get(), "lvAsignadas");
    ASSERT_EQ(asignadas->topLevelItemCount(), 0);
    // Assign stays disabled until a row in the unassigned list is selected.
    EXPECT_FALSE(Habilitado(f.get(), "btnAsignar"));
    Seleccionar(f.get(), "lvNoAsignadas", "001001");
    Click(f.get(), "btnAsignar");
    ASSERT_EQ(asignadas->topLevelItemCount(), 1);
    // An assigned row enables its sign, but save stays disabled until its fields are filled.
    EXPECT_TRUE(Habilitado(f.get(), "cbSigno"));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
    Poner(f.get(), "cbSigno", "Positivo");
    Poner(f.get(), "txtTope", "25");
    Poner(f.get(), "cbControlFecha", "Igual");
    Poner(f.get(), "txtLeyenda", "Caja D'Ñu");
    // A negative limit with "Positivo" is refused and the previous limit returns.
    Guion().Limpiar();
    // With "Positivo" chosen, a negative limit is refused with a message titled by the method's
    // code, and the field returns to the earlier 25, formatted as "25.00".
    Poner(f.get(), "txtTope", "-10");
    ASSERT_EQ(Guion().Textos(), QStringList({"El importe ingresado es inválido"}));
    EXPECT_EQ(Guion().mensajes[0].titulo, "001001");
    EXPECT_EQ(Texto(f.get(), "txtTope"), "25.00");
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    Click(f.get(), "btnGrabar");
    // The saved row stores the choices as codes: "Positivo" as P and "Igual" as IGU.
    EXPECT_EQ(Valor1("select concat_ws('|', id_forma, signo_importe, tope_importe, control_fecha, "
                     "leyenda) from formas_forms where id_formulario=" +
                     id),
              "001001|P|25.00|IGU|Caja D'Ñu");
    // Out and back again before saving: nothing to write.
    Seleccionar(f.get(), "lvAsignadas", "001001");
    Click(f.get(), "btnQuitar");
    Seleccionar(f.get(), "lvNoAsignadas", "001001");
    Click(f.get(), "btnAsignar");
    // Removed and assigned again with nothing changed, the row is marked "IGNOR" in its user data.
    EXPECT_EQ(asignadas->topLevelItem(0)->data(0, Qt::UserRole).toString(), "IGNOR");
    // Opened again, the legend is edited; Enter in the field keeps it.
    f->Preparar({});
    Seleccionar(f.get(), "lvAsignadas", "001001");
    EXPECT_EQ(Texto(f.get(), "txtLeyenda"), "Caja D'Ñu");
    Poner(f.get(), "txtLeyenda", "Caja D'Ñu 2");
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Valor1("select leyenda from formas_forms where id_formulario=" + id), "Caja D'Ñu 2");
}

TEST_F(PantallasTablas, DependenciasPorLugar)
{
    // The doubled quote in SQL stores the description as "Dep D'Ñ".
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('00109101', 'Dep D''Ñ'), "
             "('00109102', 'Otra')");
    auto f = Abrir("TfrmABMDependenciasPorLugarInstalacion");
    auto *lugar = Control<QComboBox>(f.get(), "cbLugar");
    // The place is typed into the editable combo; with "Ñ'" the unassigned list stays empty, and
    // with "Ñ'1" it lists every dependency in the table.
    lugar->setEditText("Ñ'");
    QCoreApplication::processEvents();
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvNoAsignadas")->topLevelItemCount(), 0);
    lugar->setEditText("Ñ'1");
    QCoreApplication::processEvents();
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvNoAsignadas")->topLevelItemCount(),
              Valor1("select count(*) from dependen").toInt());
    // The dependency is found by its description in the list's second column.
    Seleccionar(f.get(), "lvNoAsignadas", "Dep D'Ñ", 1);
    Click(f.get(), "btnAsignar");
    Click(f.get(), "btnGrabar");
    // One link row is stored, pairing the typed place with the dependency's code.
    EXPECT_EQ(Valor1("select concat(idlugarinstal, '|', iddependen) from dependen_lugar"),
              "Ñ'1|00109101");
    f->Preparar({});
    // After reloading, the place saved before is offered in the combo list.
    EXPECT_GE(lugar->findText("Ñ'1"), 0);
    Poner(f.get(), "cbLugar", "Ñ'1");
    Seleccionar(f.get(), "lvAsignadas", "00109101");
    Click(f.get(), "btnQuitar");
    Click(f.get(), "btnGrabar");
    // Removing the only assignment and saving leaves the link table empty, with no message shown.
    EXPECT_EQ(Valor1("select count(*) from dependen_lugar"), "0");
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
}

TEST_F(PantallasTablas, EnterPulsaElBotonEnfocadoYNadaDesdeUnCampo)
{
    auto f = Abrir("TfrmABMTiposSocio");
    const int antes = Control<QTreeWidget>(f.get(), "lvLista")->topLevelItemCount();
    Click(f.get(), "btnNuevo");
    Poner(f.get(), "txtDescripcion", "Por teclado");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    Control<QWidget>(f.get(), "txtDescripcion")->setFocus();
    // The key event goes to the form, not to the field, so the form's own handling decides what
    // Enter does with the field focused: nothing is saved.
    QCoreApplication::sendEvent(f.get(), &enter);
    EXPECT_TRUE(Guion().mensajes.empty());
    Control<QWidget>(f.get(), "btnGrabar")->setFocus();
    // With the save button focused, the same Enter saves, and the list gains exactly one row.
    QCoreApplication::sendEvent(f.get(), &enter);
    EXPECT_EQ(Guion().Textos(), QStringList({"Se ha dado el alta correctamente"}));
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvLista")->topLevelItemCount(), antes + 1);
}

TEST_F(PantallasTablas, LasOpcionesAbrenSusFormularios)
{
    // Tables: every option but the checkbooks' (another area's); suppliers: its "ABM".
    TCategoriaTablas tablas;
    // Every option in the tables category opens a form except form 52.
    for (const TOpcion &o : TCategoriaTablas::Tabla())
        EXPECT_EQ(tablas.Form(o.IdForm) != nullptr, o.IdForm != 52) << o.IdForm;
    // Option 30 opens the generic table form.
    EXPECT_EQ(tablas.Form(30)->metaObject()->className(), QString("TfrmABMTabla"));
    TCategoriaProveedores proveedores;
    ASSERT_NE(proveedores.Form(41), nullptr);
    EXPECT_EQ(proveedores.Form(41)->windowTitle(), "ABM de Proveedores");
}

TEST_F(PantallasTablas, LosBotonesDelSocioAbrenSusTablas)
{
    TfrmABMSocios socio;
    // The member form is prepared with two arguments and shown, so its buttons are laid out before
    // being checked.
    socio.Preparar({"511", "0"});
    socio.show();
    QCoreApplication::processEvents();
    for (const char *b : {"btnLocalidades", "btnTiposDocumento", "btnMotivosAlta"})
        EXPECT_FALSE(Control<QWidget>(&socio, b)->isHidden()) << b;
    // A document type added from the member form is offered at once.
    QString titulo;
    // The callback runs on the modal dialog the button opens: it records the title, adds a
    // document type, saves and closes.
    AlAbrirseModal([&](QWidget *w) {
        titulo = w->windowTitle();
        Click(w, "btnNuevo");
        Poner(w, "txtDescripcion", "Pasaporte D'Ñ");
        Poner(w, "txtCodigoBancoGalicia", "PA");
        Click(w, "btnGrabar");
        Click(w, "btnSalir");
    });
    Click(&socio, "btnTiposDocumento");
    EXPECT_EQ(titulo, "ABM de Tipos de Documento");
    // When the modal closes, the member form's document list already offers the type just added.
    EXPECT_GE(Control<QComboBox>(&socio, "cbTipoDocumento")->findText("Pasaporte D'Ñ"), 0);
    // The localities' button opens its form on the localities' tab.
    int pestania = -1;
    // Only the tab the dialog opens on is recorded before closing it.
    AlAbrirseModal([&](QWidget *w) {
        pestania = Control<QTabBar>(w, "tcTablas")->currentIndex();
        Click(w, "btnSalir");
    });
    Click(&socio, "btnLocalidades");
    // Tab 2 is the localities' tab, matching the argument 2 that selects localidades in the
    // combined form.
    EXPECT_EQ(pestania, 2);
}

TEST_F(PantallasTablas, ElProveedorAgregaUnaLocalidad)
{
    auto f = Abrir("TfrmABMProveedores");
    Click(f.get(), "btnNuevo");
    Poner(f.get(), "txtDescripcion", "Librería D'Ñ");
    int pestania = -1;
    // The locality dialog opens from the supplier form on its localities' tab; a locality is added
    // there with its province, then saved and closed.
    AlAbrirseModal([&](QWidget *w) {
        pestania = Control<QTabBar>(w, "tcTablas")->currentIndex();
        Click(w, "btnNuevo");
        Poner(w, "txtDescripcion", "Tigre D'Ñ");
        Poner(w, "cbProvincia", "Buenos Aires");
        Click(w, "btnGrabar");
        Click(w, "btnSalir");
    });
    // The button opens the modal dialog; the callback above runs before Click returns.
    Click(f.get(), "btnLocalidad");
    EXPECT_EQ(pestania, 2);
    // The new locality is offered at once, and what was typed is still there.
    EXPECT_GE(Control<QComboBox>(f.get(), "cbLocalidad")->findText("Tigre D'Ñ"), 0)
        << Guion().Textos().join("|").toStdString();
    // The description typed before the dialog opened is kept, and the form is still in new-record
    // mode.
    EXPECT_EQ(Texto(f.get(), "txtDescripcion"), "Librería D'Ñ");
    EXPECT_TRUE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisibleTo(f.get()));
}
