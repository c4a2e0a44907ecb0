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
        emit t->editingFinished();
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        const int i = cb->findText(valor);
        ASSERT_GE(i, 0) << nombre.toStdString() << " " << valor.toStdString();
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    } else if (auto *ch = qobject_cast<QCheckBox *>(w)) {
        ch->setChecked(valor == "1");
    } else {
        bool hallado = false;
        for (QRadioButton *rb : w->findChildren<QRadioButton *>())
            if (rb->text() == valor) {
                rb->setChecked(true);
                hallado = true;
            }
        ASSERT_TRUE(hallado) << nombre.toStdString() << " " << valor.toStdString();
    }
    QCoreApplication::processEvents();
}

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
    QString clase;
    QString argumento;
    QString tabla;
    QString clave;
    TCampos alta;
    QStringList guardadoAlta;
    TCampos edicion;
    QStringList guardadoEdicion;
};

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
        TNucleoFactory::Liberar();
        ServicioTest::TearDown();
    }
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
    const QString d = "Ñandú D'Alba";
    Ejecutar("insert into localidades values ('00100002', 'La Plata', '001002')");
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
         {"descripcion=" + d, "domicilio=Perú 1", "id_localidad=00100002", "telefono=4555",
          "codigo_postal=1900", "a_orden_de=D'Ñ SA", "rubro=NULL", "path_envio=NULL"},
         {{"txtRubro", "Librería"}},
         {"descripcion=" + d + " 2", "domicilio=Perú 1", "id_localidad=00100002", "telefono=4555",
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
    for (const Recorrido &r : recorridos) {
        SCOPED_TRACE((r.clase + " " + r.tabla).toStdString());
        auto f = Abrir(r.clase, r.argumento);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(Habilitado(f.get(), "btnEliminar"));
        Click(f.get(), "btnNuevo");
        EXPECT_TRUE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisibleTo(f.get()));
        Poner(f.get(), "txtDescripcion", d);
        for (const auto &[control, valor] : r.alta)
            Poner(f.get(), control, valor);
        ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
        Guion().Limpiar();
        Click(f.get(), "btnGrabar");
        EXPECT_EQ(Guion().Textos(), QStringList({"Se ha dado el alta correctamente"}));
        ASSERT_FALSE(Guion().mensajes.empty());
        EXPECT_EQ(Guion().mensajes[0].titulo, f->windowTitle());
        const QString codigo = Texto(f.get(), "txtCodigo");
        ASSERT_FALSE(codigo.isEmpty());
        EXPECT_EQ(Guardado(r, codigo), r.guardadoAlta);

        // Opened again, the record is listed, shown as stored and edited.
        f->hide();
        f->Preparar({r.argumento});
        f->show();
        Seleccionar(f.get(), "lvLista", codigo);
        EXPECT_EQ(Texto(f.get(), "txtDescripcion"), d);
        Poner(f.get(), "txtDescripcion", d + " 2");
        for (const auto &[control, valor] : r.edicion)
            Poner(f.get(), control, valor);
        Guion().Limpiar();
        Click(f.get(), "btnGrabar");
        EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join("|").toStdString();
        EXPECT_EQ(GuardadoEdicion(r, codigo), r.guardadoEdicion);
        EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvLista")
                      ->findItems(codigo, Qt::MatchExactly)
                      .value(0)
                      ->text(1),
                  d + " 2");
        EXPECT_FALSE(Habilitado(f.get(), "btnEliminar"));
    }
}
