// The print screen: its arguments, the search with its message, and a money order printed
// twice from one run, which then leaves the list.
#include "FixtureComprobantes.h"
#include "common/Pantallas.h"
#include "vouchers/fImpresionComprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

class PantallaImpresion : public ComprobantesTest
{
protected:
    void TearDown() override
    {
        Ejecutar(QStringLiteral("update comprobantes set impreso = 0 where id_comprob = '%1'")
                     .arg(Prestamo12));
        ComprobantesTest::TearDown();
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

} // namespace
