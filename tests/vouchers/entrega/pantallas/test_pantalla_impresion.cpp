// The print screen: its arguments, the search with its message and its "Buscar", a money order
// printed twice from one run, which then leaves the list, fixed benefits whose amount choice is
// refused or never asked, a database failure that keeps what was listed, and the voucher
// information offered from the balance detail.
#include "FixtureComprobantes.h"
#include "common/Pantallas.h"
#include "loans/fSeleccionImportePrestacionFija.h"
#include "members/UServicioSocios.h"
#include "members/USocioActivo.h"
#include "reports/fSaldoDetalle.h"
#include "shell/UCategorias.h"
#include "ui/URegistroForms.h"
#include "vouchers/URegistroRecibos.h"
#include "vouchers/fEntregaComprobantes.h"
#include "vouchers/fImpresionComprobantes.h"
#include "vouchers/fInformacionComprobante.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class PantallaImpresion : public ComprobantesTest
{
protected:
    void TearDown() override
    {
        Ejecutar(QStringLiteral("update comprobantes set impreso = 0 where id_comprob in ('%1', "
                                "'%2', '%3')")
                     .arg(Prestamo12, Prestacion, PrestacionRara));
        IObservadorImportePrestacion::Registrar(nullptr);
        ComprobantesTest::TearDown();
    }
    // Selects the listed rows of those vouchers.
    static void Elegir(TfrmImpresionComprobantes &f, const QStringList &ids)
    {
        auto *t = Control<QTableWidget>(&f, "lvComprobantes");
        for (const QString &id : ids)
            t->selectionModel()->select(t->model()->index(f.Listados().indexOf(id), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void Preparar(TfrmImpresionComprobantes &f, const QStringList &argumentos)
    {
        f.AsignarMutual(mutual.get());
        f.Preparar(argumentos);
        auto *tipos = Control<QComboBox>(&f, "cmbTipoComprobante");
        tipos->setCurrentIndex(tipos->findData("ODI"));
    }
};

TEST_F(PantallaImpresion, ArgumentosDelSocioYBusqueda)
{
    Ejecutar("update tipo_comprob set imprimible = 1 where id_tipo_comprob = 'ODI'");
    TfrmImpresionComprobantes f;
    Preparar(f, {"SOC", Socio});
    EXPECT_TRUE(Control<QCheckBox>(&f, "chkTipoAnalitica")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(&f, "chkAnalitica")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(&f, "txtDescripcion")->text(), "GOMEZ, LUIS");
    f.BuscarComprobantes();
    EXPECT_TRUE(f.Listados().contains(Prestamo12));

    TfrmImpresionComprobantes otra;
    Preparar(otra, {""});
    EXPECT_FALSE(Control<QCheckBox>(&otra, "chkTipoAnalitica")->isChecked());
    Preparar(otra, {"XXX", Socio});
    EXPECT_FALSE(Control<QCheckBox>(&otra, "chkTipoAnalitica")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(&otra, "chkAnalitica")->isChecked());

    Control<QCheckBox>(&otra, "chkImpreso")->setChecked(true);
    Control<QSpinBox>(&otra, "spnImpreso")->setValue(7);
    Control<QComboBox>(&otra, "cmbTipoComprobante")
        ->setCurrentIndex(Control<QComboBox>(&otra, "cmbTipoComprobante")->findData("ODI"));
    Guion().Limpiar();
    otra.BuscarComprobantes();
    EXPECT_TRUE(otra.Listados().isEmpty());
    EXPECT_EQ(Guion().Textos(),
              QStringList{"Ningún comprobante cumple con el criterio de búsqueda"});
}

TEST_F(PantallaImpresion, OrdenReimpresaUnaVezSaleDeLaLista)
{
    Ejecutar("update tipo_comprob set imprimible = 1 where id_tipo_comprob = 'ODI'");
    TfrmImpresionComprobantes f;
    Preparar(f, {});
    f.BuscarComprobantes();
    const int fila = f.Listados().indexOf(Prestamo12);
    ASSERT_GE(fila, 0);
    auto *lista = Control<QTableWidget>(&f, "lvComprobantes");
    lista->selectionModel()->select(lista->model()->index(fila, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Informes::TSalidaInstalada instalada(salida);
    int preguntas = 0;
    std::function<void(QWidget *)> responder = [&](QWidget *w) {
        ++preguntas;
        if (preguntas == 1)
            AlAbrirseModal(responder);
        Click(w, preguntas == 1 ? "btnNo" : "btnSi");
    };
    AlAbrirseModal(responder);
    Control<QPushButton>(&f, "btnImprimir")->click();
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(Impreso(Prestamo12), "2");
    EXPECT_FALSE(f.Listados().contains(Prestamo12));
    ASSERT_FALSE(salida.impresos.empty());
    EXPECT_TRUE(Todo(salida.impresos.front()).contains("/01"));
    EXPECT_TRUE(Todo(salida.impresos.back()).contains("/02"));
}

// A printer that fails ends the run with the failure shown; the voucher stays listed and is not
// counted.
TEST_F(PantallaImpresion, UnaImpresoraQueFallaSeMuestraYNoCuenta)
{
    Ejecutar("update tipo_comprob set imprimible = 1 where id_tipo_comprob = 'ODI'");
    TfrmImpresionComprobantes f;
    Preparar(f, {});
    f.BuscarComprobantes();
    Elegir(f, {Prestamo12});
    salida.falla = "No hay impresora predeterminada";
    Informes::TSalidaInstalada instalada(salida);
    Guion().Limpiar();
    Control<QPushButton>(&f, "btnImprimir")->click();
    EXPECT_EQ(Guion().Textos(),
              QStringList{"No se pudo imprimir el comprobante. No hay impresora predeterminada"});
    EXPECT_TRUE(f.Listados().contains(Prestamo12));
    EXPECT_EQ(Impreso(Prestamo12), "0");
}

// The amount choice of a fixed benefit goes through the loans' dialog for the whole run. A choice
// accepted in one print is forgotten before the next: refused then, the run stops without
// asking; a benefit with one amount is never asked, and that is no refusal.
TEST_F(PantallaImpresion, PrestacionFijaConLaEleccionDelImporte)
{
    Ejecutar("update tipo_comprob set imprimible = 1 where id_tipo_comprob = 'PFI'");
    TObservadorComprobantePrestacionFija::Registrar();
    TfrmImpresionComprobantes f;
    Preparar(f, {});
    auto *tipos = Control<QComboBox>(&f, "cmbTipoComprobante");
    tipos->setCurrentIndex(tipos->findData("PFI"));
    ASSERT_GE(tipos->currentIndex(), 0);
    f.BuscarComprobantes();
    ASSERT_TRUE(f.Listados().contains(Prestacion));
    ASSERT_TRUE(f.Listados().contains(PrestacionRara));
    Elegir(f, {Prestacion, PrestacionRara});

    // What was asked, in order: "E" the amount choice (accepted, then refused), "C" the print
    // confirmation (first "No, re-imprimir").
    QStringList preguntas;
    std::function<void(QWidget *)> responder = [&](QWidget *w) {
        if (w->objectName() == "TfrmSeleccionImportePrestacionFija") {
            const bool acepta = !preguntas.contains("E");
            preguntas << "E";
            AlAbrirseModal(responder);
            Click(w, acepta ? "btnAceptar" : "btnCancelar");
            return;
        }
        const bool otra = !preguntas.contains("C");
        preguntas << "C";
        if (otra)
            AlAbrirseModal(responder);
        Click(w, otra ? "btnNo" : "btnSi");
    };
    Informes::TSalidaInstalada instalada(salida);
    AlAbrirseModal(responder);
    Control<QPushButton>(&f, "btnImprimir")->click();
    // Prestacion: chosen, printed, reprinted; chosen again and refused: nothing more asked.
    // PrestacionRara: no choice to make, printed and confirmed.
    EXPECT_EQ(preguntas, (QStringList{"E", "C", "E", "C"}));
    EXPECT_EQ(Impreso(Prestacion), "1");
    EXPECT_EQ(Impreso(PrestacionRara), "1");
    EXPECT_FALSE(f.Listados().contains(Prestacion));
    EXPECT_FALSE(f.Listados().contains(PrestacionRara));
}

// A failing search shows the failure and keeps the rows already listed, in both screens.
TEST_F(PantallaImpresion, UnaFallaDeLaBaseConservaLoListado)
{
    Ejecutar("update tipo_comprob set imprimible = 1 where id_tipo_comprob = 'ODI'");
    const QString lugar = mutual->IdLugar();
    Ejecutar("insert into dependen_lugar select '" + lugar +
             "', iddependencia from socios where id_analitica = '" + QString(Socio) + "'");
    Ejecutar("update comprobantes set fecha_emision = curdate() - interval 1 day where "
             "id_comprob = '" +
             QString(Prestamo12) + "'");
    TfrmImpresionComprobantes f;
    Preparar(f, {});
    f.BuscarComprobantes();
    const QStringList antes = f.Listados();
    ASSERT_TRUE(antes.contains(Prestamo12));
    TfrmEntregaComprobantes e;
    e.AsignarMutual(mutual.get());
    e.Preparar({});
    auto *entregas = Control<QTableWidget>(&e, "lvComprobantes");
    ASSERT_GE(entregas->rowCount(), 1);
    const int filas = entregas->rowCount();

    base->EjecutarScript("rename table comprobantes to comprobantes_fuera");
    Guion().Limpiar();
    f.BuscarComprobantes();
    e.FechasCambiadas();
    base->EjecutarScript("rename table comprobantes_fuera to comprobantes");
    const QStringList textos = Guion().Textos();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith("No se pudieron buscar los comprobantes. "))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].startsWith("No se pudieron cargar los comprobantes. "))
        << textos[1].toStdString();
    EXPECT_EQ(f.Listados(), antes);
    EXPECT_EQ(entregas->rowCount(), filas);
    Ejecutar("delete from dependen_lugar");
}

// "Buscar" is offered only with the code filter; for members it opens the member search and
// fills the code and the name without changing the active member, whom "Salir" recalls.
TEST_F(PantallaImpresion, BuscarSocioYRecordatorioAlSalir)
{
    Ejecutar("insert ignore into dependen (id_analitica, descripcion) values ('00490077', "
             "'IMPRENTA')");
    Ejecutar("insert ignore into socios (id_analitica, apellido, nombre, descripcion, nivel, "
             "iddependencia) values ('00400077', 'O''HARA', 'ÑUÑO', 'O''HARA, ÑUÑO', 5, "
             "'00490077')");
    sesion.AsignarDependencias({"IMPRENTA"});
    SocioActivoDe(*mutual).Asignar(TServicioSocios(*mutual).CargarSocio(Socio));
    TfrmImpresionComprobantes f;
    Preparar(f, {"SOC", ""});
    auto *buscar = Control<QPushButton>(&f, "btnBuscar");
    EXPECT_FALSE(buscar->isEnabled());
    Control<QCheckBox>(&f, "chkAnalitica")->setChecked(true);
    ASSERT_TRUE(buscar->isEnabled());
    AlAbrirseModal([](QWidget *w) {
        Control<QRadioButton>(w, "rbCodigo")->setChecked(true);
        Control<QLineEdit>(w, "txtSearchNombre")->setText("00400077");
        Click(w, "sbSearch");
        auto *lista = Control<QTreeWidget>(w, "lvSearch");
        if (lista->topLevelItemCount() > 0)
            lista->setCurrentItem(lista->topLevelItem(0));
        Click(w, "btnSeleccionar");
        if (w->isVisible())
            Click(w, "btnCancelar");
    });
    buscar->click();
    EXPECT_EQ(Control<QLineEdit>(&f, "txtAnalitica")->text(), "00400077");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtDescripcion")->text(), "O'HARA, ÑUÑO");
    EXPECT_EQ(SocioActivoDe(*mutual).Socio()->codigo, Socio);

    f.show();
    Guion().Limpiar();
    Click(&f, "btnSalir");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Guion().Textos(),
              QStringList{"Recuerde que no cambió el Socio Activo, que continua siendo GOMEZ, "
                          "LUIS"});
    SocioActivoDe(*mutual).Asignar(nullptr);
    sesion.AsignarDependencias({});
}

// The balance detail's hint offers the voucher information once the vouchers' forms are
// registered.
TEST_F(PantallaImpresion, ElDetalleDeSaldosMuestraLaInformacionDelComprobante)
{
    Ejecutar("insert ignore into usuarios (coduser, nombre, nombrecorto) values ('CAJERA', "
             "'Cajera', 'CAJERA')");
    TfrmSaldoDetalle::InformacionComprobante = nullptr;
    RegistrarRecibos();
    ASSERT_TRUE(bool(TfrmSaldoDetalle::InformacionComprobante));
    QStringList valores;
    AlAbrirseModal([&](QWidget *w) {
        EXPECT_EQ(w->objectName(), "TfrmInformacionComprobante");
        for (QLabel *l : w->findChildren<QLabel *>())
            valores << l->text();
        Click(w, "btnAceptar");
    });
    TfrmSaldoDetalle detalle;
    detalle.AsignarMutual(mutual.get());
    TfrmSaldoDetalle::InformacionComprobante(&detalle, Recibo);
    EXPECT_TRUE(valores.contains("REC X 0001-00000042")) << valores.join('|').toStdString();
    TfrmSaldoDetalle::InformacionComprobante = nullptr;
}

// The print screen is option 16 of the members and 54 of the closing category; the delivery
// screen 17 and 20. The closing category prepares them with one empty text, which is no filter.
TEST_F(PantallaImpresion, OpcionesDeLasCategorias)
{
    RegistrarRecibos();
    TCategoriaSocio socios;
    TCategoriaCierre cierre;
    EXPECT_NE(dynamic_cast<TfrmImpresionComprobantes *>(socios.Form(16)), nullptr);
    EXPECT_NE(dynamic_cast<TfrmEntregaComprobantes *>(socios.Form(17)), nullptr);
    EXPECT_NE(dynamic_cast<TfrmEntregaComprobantes *>(cierre.Form(20)), nullptr);
    auto *impresion = dynamic_cast<TfrmImpresionComprobantes *>(cierre.Form(54));
    ASSERT_NE(impresion, nullptr);
    EXPECT_EQ(TRegistroForms::ArgumentosDe(54), nullptr);
    impresion->AsignarMutual(mutual.get());
    impresion->Preparar({QString()});
    EXPECT_FALSE(Control<QCheckBox>(impresion, "chkTipoAnalitica")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(impresion, "chkAnalitica")->isChecked());
    EXPECT_GE(Control<QComboBox>(impresion, "cmbTipoComprobante")->currentIndex(), 0);
    TfrmSaldoDetalle::InformacionComprobante = nullptr;
}

} // namespace
