// The voucher drop screen: the search on its worker with the screen disabled, rows that may
// and may not be dropped, the checks shown in the lower list, "&Confirmar" that removes the
// voucher and its derived ones from the list, and options 22 and 27.
#include "accounting/URegistroContabilidad.h"
#include "accounting/fAnulacionBajaComprob.h"
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"
#include "shell/UCategorias.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

// Fixture for the drop screen. The database is shared by the whole suite and is seeded once with
// the open year 2024, the open period 202403, one member and one bank. Each test's vouchers,
// entries and drop records are deleted in TearDown.
class PantallaAnulacion : public ServicioTest
{
protected:
    // Runs once per suite. The year and period rows use "insert ignore", so an existing row does
    // not stop the script. The member's surname doubles the apostrophe for SQL, and the member has
    // accented letters.
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert ignore into ejercicios values ('2024','202401','202412','A');"
            "insert ignore into periodos values ('202403','A','2024');"
            "insert into socios (id_analitica, apellido, nombre, descripcion) values "
            "('00200001', 'O''BRIEN', 'ÑANDÚ', 'O''BRIEN, ÑANDÚ');"
            "insert into bancos (id_analitica, descripcion) values ('00300001', 'BANCO UNO');");
    }
    void TearDown() override
    {
        // Clears everything the tests created but keeps the seeded year, period, member and bank
        // for the next test.
        base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                             "bajas_comprobantes;");
        ServicioTest::TearDown();
    }
    // Creates a voucher of type tipo dated fecha (dd/MM/yyyy) for member 00200001 for 100, plus
    // two entries that balance. The first is on account 00100002 against the member on side lado
    // and is applied to apl. The second is on 00100006 against the bank on the opposite side and
    // is applied to the voucher itself. origen files both entries under another voucher's origin,
    // and alta is the voucher's creation type. Returns the new id.
    QString Comprobante(const QString &tipo, const char *fecha, QChar lado = 'D', QString apl = {},
                        const QString &origen = {}, const QString &alta = "O")
    {
        TDatosComprobante d;
        d.tipo = tipo;
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::fromString(fecha, "dd/MM/yyyy");
        d.tipoAnalitica = "SOC";
        d.idAnalitica = "00200001";
        d.importe = Currency::DesdeEntero(100);
        d.observaciones = tipo;
        d.tipoAlta = alta;
        d.comprobOrigen = origen;
        const QString id = mutual->AltaComprobante(d);
        // apl is taken by value so it can fall back to the id that AltaComprobante has just
        // returned.
        if (apl.isEmpty())
            apl = id;
        TDatosAsiento a;
        a.comprobOrigen = origen.isEmpty() ? id : origen;
        // Entries are numbered within their origin as the existing count plus one. Example: the
        // cheque with origin op finds op's two entries, so its entries get passes 3 and 4.
        a.nroPase = Valor1("select count(*) + 1 from asientos where comprob_origen='" +
                           a.comprobOrigen + "'")
                        .toInt();
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = d.fechaContable;
        a.cuenta = "00100002";
        a.tipoAnalitica = "SOC";
        a.idAnalitica = "00200001";
        a.debeHaber = lado;
        a.importe = d.importe;
        a.aplComprob = apl;
        a.aplCuota = 1;
        mutual->AltaAsiento(a);
        a.nroPase += 1;
        a.cuenta = "00100006";
        a.tipoAnalitica = "BCO";
        a.idAnalitica = "00300001";
        // 'D' gives 'H', and any other side gives 'D'.
        a.debeHaber = lado == 'D' ? QChar('H') : QChar('D');
        a.aplComprob = id;
        mutual->AltaAsiento(a);
        return id;
    }
    // Matches the voucher id kept in column 0 under Qt::UserRole. It returns nullptr when there is
    // no such row, which the tests use to prove a row was removed.
    static QTreeWidgetItem *Fila(QTreeWidget *l, const QString &id)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->data(0, Qt::UserRole).toString() == id)
                return l->topLevelItem(i);
        return nullptr;
    }
};

// Sets up five vouchers. r2's member entry applies to r1; the cheque is derived from payment order
// op; the 2033 adjustment falls in a period that was never created.
TEST_F(PantallaAnulacion, BuscarVerificarYConfirmar)
{
    const QString r1 = Comprobante("REC", "05/03/2024", 'H');
    const QString r2 = Comprobante("REC", "10/03/2024", 'D', r1);
    const QString op = Comprobante("OPA", "12/03/2024");
    const QString cheque = Comprobante("CHQ", "12/03/2024", 'H', {}, op, "D");
    // Links the cheque to the order in the vouchers table as well as through its entries'
    // comprob_origen.
    Ejecutar("update comprobantes set id_comprob_origen='" + op + "' where id_comprob='" + cheque +
             "'");
    const QString sinPeriodo = Comprobante("AJS", "01/07/2033");

    TfrmAnulacionBajaComprob f;
    f.AsignarMutual(mutual.get());
    ASSERT_TRUE(f.Preparar({QString()}));
    auto *buscar = Control<QPushButton>(&f, "btnBuscar");
    auto *borrar = Control<QPushButton>(&f, "btnBorrar");
    auto *lista = Control<QTreeWidget>(&f, "lvComprobantes");
    auto *derivados = Control<QTreeWidget>(&f, "lvDerivados");
    // btnBuscar stays disabled until one of the filter radio buttons is checked.
    EXPECT_FALSE(buscar->isEnabled()); // no filter chosen yet
    Control<QRadioButton>(&f, "rbTodos")->setChecked(true);
    ASSERT_TRUE(buscar->isEnabled());
    QSignalSpy fin(&f, &TfrmAnulacionBajaComprob::BusquedaTerminada);
    buscar->click();
    // The screen stays disabled while the worker holds the connection.
    if (f.Buscando()) {
        EXPECT_FALSE(buscar->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(&f, "rbTodos")->isEnabled());
    }
    // count() covers a signal that was already emitted; otherwise the test waits up to 20 s.
    ASSERT_TRUE(fin.count() > 0 || fin.wait(20000));
    EXPECT_TRUE(buscar->isEnabled());
    // Five vouchers were created, and the cheque is not listed, which leaves 4.
    ASSERT_EQ(lista->topLevelItemCount(), 4); // the cheque's type admits no drop

    // A voucher of a period never created shows it and cannot be dropped.
    QTreeWidgetItem *nunca = Fila(lista, sinPeriodo);
    ASSERT_TRUE(nunca);
    // Column 0 holds the period's state under Qt::UserRole + 2.
    EXPECT_EQ(nunca->data(0, Qt::UserRole + 2).toString(), "NO EXISTE");
    lista->setCurrentItem(nunca);
    EXPECT_FALSE(borrar->isEnabled());

    // A receipt applied by a later one: the later one is listed and nothing is dropped.
    lista->setCurrentItem(Fila(lista, r1));
    ASSERT_TRUE(borrar->isEnabled());
    // The first click only lists r2 as a blocker. The button keeps "&Borrar", so no second click
    // can drop r1.
    borrar->click();
    EXPECT_EQ(Control<QLabel>(&f, "lblLeyenda")->text(), "Comprobantes que deben borrarse antes");
    ASSERT_EQ(derivados->topLevelItemCount(), 1);
    EXPECT_EQ(derivados->topLevelItem(0)->data(0, Qt::UserRole).toString(), r2);
    EXPECT_EQ(borrar->text(), "&Borrar");

    // The payment order lists its cheque; "&Confirmar" drops both.
    lista->setCurrentItem(Fila(lista, op));
    // Choosing another row empties the lower list.
    EXPECT_EQ(derivados->topLevelItemCount(), 0);
    borrar->click();
    EXPECT_EQ(Control<QLabel>(&f, "lblLeyenda")->text(),
              "Comprobantes derivados que se eliminarán");
    ASSERT_EQ(derivados->topLevelItemCount(), 1);
    EXPECT_EQ(derivados->topLevelItem(0)->data(0, Qt::UserRole).toString(), cheque);
    ASSERT_EQ(borrar->text(), "&Confirmar");
    // Clears the recorded dialogs so only the confirming click's messages are compared.
    Guion().Limpiar();
    borrar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Comprobante borrado"});
    EXPECT_EQ(Fila(lista, op), nullptr);
    EXPECT_EQ(lista->topLevelItemCount(), 3);
    EXPECT_EQ(derivados->topLevelItemCount(), 0);
    EXPECT_EQ(borrar->text(), "&Borrar");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob in ('" + op + "', '" +
                     cheque + "')"),
              "0");
    // One drop record for the order and one for its cheque.
    EXPECT_EQ(Valor1("select count(*) from bajas_comprobantes where id_usuario_baja='00100007'"),
              "2");
}

// Each case selects a voucher and clicks once to get "&Confirmar", then runs antes and clicks
// again. Afterwards the voucher must still be listed, its two entries must still exist, and the
// button must be back to "&Borrar".
TEST_F(PantallaAnulacion, UnaBajaDeclinadaNoCambiaNadaYSoloSeAvisaSiNoHuboPregunta)
{
    const QString orden = Comprobante("OCB", "20/03/2024");
    const QString ajuste = Comprobante("AJS", "21/03/2024");
    struct Caso
    {
        QString id;
        std::function<void()> antes; // what happens between "&Borrar" and "&Confirmar"
        QStringList avisos;          // after the question, if any
    };
    const Caso casos[] = {
        // The user answers "No" to the collection order's question: nothing more is said.
        {orden, [] { Guion().respuestas.push_back(Dialogos::Respuesta::No); }, {}},
        // Another workstation dropped it meanwhile.
        {ajuste,
         [&] { Ejecutar("update comprobantes set baja=1 where id_comprob='" + ajuste + "'"); },
         {"No se pudo dar de baja al comprobante"}},
    };
    TfrmAnulacionBajaComprob f;
    f.AsignarMutual(mutual.get());
    ASSERT_TRUE(f.Preparar({QString()}));
    Control<QRadioButton>(&f, "rbHabilitados")->setChecked(true);
    QSignalSpy fin(&f, &TfrmAnulacionBajaComprob::BusquedaTerminada);
    Click(&f, "btnBuscar");
    ASSERT_TRUE(fin.count() > 0 || fin.wait(20000));
    auto *lista = Control<QTreeWidget>(&f, "lvComprobantes");
    auto *borrar = Control<QPushButton>(&f, "btnBorrar");
    for (const Caso &c : casos) {
        lista->setCurrentItem(Fila(lista, c.id));
        borrar->click();
        ASSERT_EQ(borrar->text(), "&Confirmar") << c.id.toStdString();
        Guion().Limpiar();
        c.antes();
        borrar->click();
        QStringList avisos = Guion().Textos();
        // Removes a leading "Tenga en cuenta…" notice, if one was shown, so only the later
        // messages are compared.
        if (!avisos.isEmpty() && avisos[0].startsWith("Tenga en cuenta"))
            avisos.removeFirst();
        EXPECT_EQ(avisos, c.avisos) << c.id.toStdString();
        EXPECT_NE(Fila(lista, c.id), nullptr);
        EXPECT_EQ(Valor1("select count(*) from asientos where comprob_derivado='" + c.id + "'"),
                  "2");
        EXPECT_EQ(borrar->text(), "&Borrar");
    }
}

TEST_F(PantallaAnulacion, LasOpciones22Y27AbrenLaBaja)
{
    // Contabilidad's screens are registered before the categories build their forms; both option
    // numbers must produce the drop screen.
    RegistrarContabilidad();
    TCategoriaCierre cierre;
    TCategoriaContabilidad contabilidad;
    EXPECT_NE(dynamic_cast<TfrmAnulacionBajaComprob *>(cierre.Form(22)), nullptr);
    EXPECT_NE(dynamic_cast<TfrmAnulacionBajaComprob *>(contabilidad.Form(27)), nullptr);
}

} // namespace
