// The delivery screen: the rows of the last week, "Grabar" refused while a never printed row is
// chosen, the delivery date written once, and a reversed range.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"
#include "vouchers/fEntregaComprobantes.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Gives the delivery screen one dependency and one member, and lets each test add its own
// vouchers.
class PantallaEntrega : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert into dependen (id_analitica, descripcion) values ('00490001', 'SALUD');"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia) "
            "values ('00400001', 'GOMEZ', 'LUIS', 'GOMEZ, LUIS', '00490001');");
    }
    // Emission is two days before the current date, so the row falls inside the default week. An
    // empty entrega stores NULL, and impreso is written as the given number.
    void Nuevo(const QString &id, int nro, int impreso, const QString &entrega)
    {
        Ejecutar(QStringLiteral("insert into comprobantes (id_comprob, id_tipo_comprob, "
                                "letra_comprob, nro_sucursal, nro_comprob, fecha_contable, "
                                "fecha_emision, id_tipo_analitica, id_analitica, importe, impreso, "
                                "anulado, baja, tipo_alta, id_comprob_origen, fecha_entrega) "
                                "values ('%1', 'ODI', 'S', '0001', %2, curdate(), curdate() - "
                                "interval 2 day, 'SOC', '00400001', 10.00, %3, 0, 0, 'O', '%1', "
                                "%4)")
                     .arg(id)
                     .arg(nro)
                     .arg(impreso)
                     .arg(entrega.isEmpty() ? QStringLiteral("NULL") : "'" + entrega + "'"));
    }
    static void Elegir(QTableWidget *t, std::initializer_list<int> filas)
    {
        // Clearing first makes each call the whole selection, not an addition to it.
        t->clearSelection();
        for (int f : filas)
            t->selectionModel()->select(t->model()->index(f, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(PantallaEntrega, SoloImpresosYFechaUnaVez)
{
    const QString lugar = mutual->IdLugar();
    // Links the mutual's place to the member's dependency before the vouchers are added.
    Ejecutar("insert into dependen_lugar values ('" + lugar + "', '00490001')");
    Nuevo(lugar + "200000001", 1, 1, QString());
    Nuevo(lugar + "200000002", 2, 0, QString());
    // This row was already delivered on 2020-01-01.
    Nuevo(lugar + "200000003", 3, 2, "2020-01-01");

    TfrmEntregaComprobantes f;
    f.AsignarMutual(mutual.get());
    f.Preparar({});
    auto *lista = Control<QTableWidget>(&f, "lvComprobantes");
    auto *grabar = Control<QPushButton>(&f, "btnGrabar");
    ASSERT_EQ(lista->rowCount(), 3);
    EXPECT_FALSE(grabar->isEnabled());
    // Row 1 was never printed, so one such row is chosen and "Grabar" stays off.
    Elegir(lista, {0, 1, 2});
    EXPECT_EQ(f.NoImpresosElegidos(), 1);
    EXPECT_FALSE(grabar->isEnabled());
    Elegir(lista, {0, 2});
    EXPECT_EQ(f.NoImpresosElegidos(), 0);
    ASSERT_TRUE(grabar->isEnabled());
    grabar->click();
    // "1,-,0": the first row gets the current date, the unchosen second row stays NULL, and the
    // third keeps its 2020 date because the delivery date is written only once.
    EXPECT_EQ(Valor1("select group_concat(ifnull(fecha_entrega = curdate(), '-') order by "
                     "id_comprob) from comprobantes"),
              "1,-,0");

    Guion().Limpiar();
    // "Desde" after "Hasta" must show the message and disable the list.
    Control<QDateEdit>(&f, "dtpDesde")->setDate(QDate::currentDate().addDays(1));
    f.FechasCambiadas();
    EXPECT_EQ(Guion().Textos(), QStringList{"La fecha \"Desde\" es mayor a la fecha \"Hasta\""});
    EXPECT_FALSE(lista->isEnabled());
    // Going back a week enables the list and reloads the three rows.
    Control<QDateEdit>(&f, "dtpDesde")->setDate(QDate::currentDate().addDays(-7));
    f.FechasCambiadas();
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_EQ(lista->rowCount(), 3);

    // A date picked in the calendar is checked too, once.
    auto *desde = Control<QDateEdit>(&f, "dtpDesde");
    Guion().Limpiar();
    desde->setDate(QDate::currentDate().addDays(2));
    // Two clicks on the same date must yield a single message, and the out-of-range date stays in
    // the field.
    emit desde->calendarWidget()->clicked(desde->date());
    QCoreApplication::processEvents();
    emit desde->calendarWidget()->clicked(desde->date());
    QCoreApplication::processEvents();
    EXPECT_EQ(Guion().Textos(), QStringList{"La fecha \"Desde\" es mayor a la fecha \"Hasta\""});
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(desde->text(), QDate::currentDate().addDays(2).toString("dd/MM/yyyy"));
}

} // namespace
