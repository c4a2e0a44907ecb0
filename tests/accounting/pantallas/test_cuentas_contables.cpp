// The chart-of-accounts screen: a new account saved with its purge type and shown again, and
// option 28 of the accounting category.
#include "accounting/URegistroContabilidad.h"
#include "accounting/fABMCuentasContables.h"
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"
#include "shell/UCategorias.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

namespace {

using PantallaCuentas = ServicioTest;

TEST_F(PantallaCuentas, AltaConDepuracionYSeleccionPosterior)
{
    TfrmABMCuentasContables f;
    f.AsignarMutual(mutual.get());
    f.Preparar({QString()});
    auto *lista = Control<QTableWidget>(&f, "lvCuentas");
    const int antes = lista->rowCount();
    auto *grabar = Control<QPushButton>(&f, "btnGrabar");
    EXPECT_FALSE(grabar->isEnabled());
    // Nuevo enters new mode; Grabar was disabled before it and becomes enabled only after code,
    // description and purge type are filled in.
    f.Nuevo();
    EXPECT_TRUE(f.ModoNuevo());
    Control<QLineEdit>(&f, "txtCodigoContable")->setText("9.9.99");
    Control<QLineEdit>(&f, "txtDescripcion")->setText("Prueba");
    // Index 1 is stored as 'C' and shown as "Por saldo igual a 0".
    Control<QComboBox>(&f, "cmbDepuracion")->setCurrentIndex(1);
    ASSERT_TRUE(grabar->isEnabled());
    Guion().Limpiar();
    grabar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Se ha dado el alta correctamente"});
    EXPECT_FALSE(f.ModoNuevo());
    ASSERT_EQ(lista->rowCount(), antes + 1);
    // The new account is appended at row antes, and its id is in column 0.
    const QString id = lista->item(antes, 0)->text();
    EXPECT_EQ(Valor1("select concat_ws(' ', codigo_contable, descripcion, tipo_depuracion) from "
                     "cuentas_contables where id_cuenta_contable = '" +
                     id + "'"),
              "9.9.99 Prueba C");
    lista->selectRow(antes);
    EXPECT_EQ(Control<QComboBox>(&f, "cmbDepuracion")->currentText(), "Por saldo igual a 0");
    EXPECT_EQ(Control<QComboBox>(&f, "cmbAnalitica")->currentText(), "[Ninguna]");
    // Enter in a field keeps what is being typed.
    f.show();
    auto *descripcion = Control<QLineEdit>(&f, "txtDescripcion");
    descripcion->setFocus();
    descripcion->setText("Cambiada");
    QTest::keyClick(descripcion, Qt::Key_Return);
    EXPECT_FALSE(f.ModoNuevo());
    EXPECT_EQ(descripcion->text(), "Cambiada");
    grabar->click();
    EXPECT_EQ(lista->item(antes, 1)->text(), "Cambiada");
    f.hide();
}

TEST_F(PantallaCuentas, LaOpcion28AbreLasCuentas)
{
    RegistrarContabilidad();
    TCategoriaContabilidad categoria;
    EXPECT_NE(dynamic_cast<TfrmABMCuentasContables *>(categoria.Form(28)), nullptr);
}

} // namespace
