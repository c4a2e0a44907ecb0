// The month-close screen on the offscreen platform: the period's check, "Verificar" and
// "Grabar" with their messages, and option 19 of the closing category.
#include "accounting/URegistroContabilidad.h"
#include "accounting/fCierreMes.h"
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"
#include "shell/UCategorias.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class PantallaCierreMes : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert ignore into ejercicios values ('2024','202401','202412','A');"
            "insert ignore into periodos values ('202403','A','2024'), ('202402','C','2024');"
            "insert into dependen (id_analitica, nro_dependencia, descripcion) values "
            "('00190003', '3', 'MUNICIPIO');"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, "
            "nivel) values ('00200001', 'UNO', 'ANA', 'UNO, ANA', '00190003', 5);"
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
            "id_cuenta_contable, obtencion_descuento) values "
            "('PPROP', 'Propio', 'P', 1, 1, 0, 0, '00100006', 'M');"
            "insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
            "cuotas_descontadas, fecha_inicio) values ('00200001', 'PPROP', 'PF01', 0, 1, "
            "'2024-01-01');");
    }
};

TEST_F(PantallaCierreMes, VerificarGrabarYVerificarOtraVez)
{
    TfrmCierreMes f;
    f.AsignarMutual(mutual.get());
    f.Preparar({QString()});
    auto *grabar = Control<QPushButton>(&f, "btnGrabar");
    auto *verificar = Control<QPushButton>(&f, "btnVerificar");

    Guion().Limpiar();
    f.FijarPeriodo(TPeriodo(QDate(2024, 2, 1)));
    EXPECT_EQ(Guion().Textos(), QStringList{"El período indicado está cerrado"});
    EXPECT_FALSE(Control<QComboBox>(&f, "cmbDependencia")->isEnabled());
    Guion().Limpiar();
    f.FijarPeriodo(TPeriodo(QDate(2023, 2, 1)));
    EXPECT_EQ(Guion().Textos(), QStringList{"El periodo indicado no existe"});

    f.FijarPeriodo(TPeriodo(QDate(2024, 3, 1)));
    ASSERT_TRUE(f.PeriodoAbierto());
    EXPECT_FALSE(verificar->isEnabled());
    Control<QComboBox>(&f, "cmbDependencia")->setCurrentIndex(0);
    ASSERT_TRUE(verificar->isEnabled());
    Guion().Limpiar();
    verificar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Faltan asignar importes a las prestaciones fijas"});
    auto *lista = Control<QTableWidget>(&f, "grdPrestaciones");
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->item(0, 0)->text() + " " + lista->item(0, 1)->text(), "Propio UNO, ANA");
    EXPECT_FALSE(grabar->isEnabled());

    Ejecutar("insert into planes_periodo (id_plan, id_socio, periodo, importe) values "
             "('PPROP', '00200001', '202403', 25.00)");
    Guion().Limpiar();
    verificar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Importes asignados, puede realizar el cierre"});
    ASSERT_TRUE(grabar->isEnabled());
    Guion().Limpiar();
    grabar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Prestaciones fijas cerradas"});
    EXPECT_TRUE(f.CierreRealizado());
    EXPECT_FALSE(grabar->isEnabled());
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob = 'CME'"), "1");

    // Another screen for the same period and employer finds the close done.
    TfrmCierreMes otra;
    otra.AsignarMutual(mutual.get());
    otra.Preparar({QString()});
    otra.FijarPeriodo(TPeriodo(QDate(2024, 3, 1)));
    Control<QComboBox>(&otra, "cmbDependencia")->setCurrentIndex(0);
    Guion().Limpiar();
    Control<QPushButton>(&otra, "btnVerificar")->click();
    EXPECT_EQ(Guion().Textos(),
              QStringList{"Cierre de prestaciones fijas ya realizado para este período"});
    EXPECT_FALSE(otra.Verificado());
}

TEST_F(PantallaCierreMes, LaOpcion19AbreElCierre)
{
    RegistrarContabilidad();
    TCategoriaCierre categoria;
    EXPECT_NE(dynamic_cast<TfrmCierreMes *>(categoria.Form(19)), nullptr);
}

} // namespace
