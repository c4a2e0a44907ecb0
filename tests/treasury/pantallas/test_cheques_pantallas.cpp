// The cheque screens on the offscreen platform: what each shows and enables, and that their
// buttons reach the run, the save and the messages. The rules themselves are tested without
// widgets in tests/treasury/cheques.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"

#include "core/uFunciones.h"
#include "treasury/URegistroTesoreria.h"
#include "treasury/fABMChequeras.h"
#include "treasury/fAnulacionCheques.h"
#include "treasury/fEmisionCheques.h"
#include "treasury/fListadoChequesEmitidos.h"
#include "ui/URegistroForms.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Reads the given column of every top-level row of the named tree, in display order, so tests can
// compare a whole list with one QStringList.
QStringList Columna(QWidget *w, const char *lista, int columna)
{
    auto *lv = Control<QTreeWidget>(w, lista);
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(columna);
    return r;
}

// Picks the combo entry whose text equals texto, the way a user choice would, so the screen's
// reaction to the new index runs before the caller checks it.
void ElegirCombo(QWidget *w, const char *combo, const QString &texto)
{
    auto *c = Control<QComboBox>(w, combo);
    const int i = c->findText(texto);
    // findText gives -1 when no entry matches; the failed ASSERT only leaves this helper, so the
    // calling test goes on and later checks fail with their own messages.
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    // Lets pending events run, so widgets updated after the index change show their new state to
    // the next line.
    QCoreApplication::processEvents();
}

} // namespace

// The database is built once for the suite and shared by its tests, so a test that changes rows
// puts them back before it ends.
class PantallasCheques : public ServicioTest
{
protected:
    // Runs once before the first test of the suite, before any per-test SetUp.
    static void SetUpTestSuite()
    {
        CrearBase();
        // One bank has checkbook CHQ001 (numbers 1000 to 1099, next 1000, one sequence with format
        // F1) and one has none. Payment P1's two cheques, C1 for 1000.00 and C2 for 234.50, sum to
        // its 1234.50 debit line.
        base->EjecutarScript(
            "insert into bancos (id_analitica, descripcion) values ('00300001', 'BANCO DEL "
            "PLATA'), ('00300002', 'BANCO SIN CHEQUERA');"
            "insert into formato_cheque (id_formato, descripcion, cadena) values ('F1', "
            "'Único', ',27,64;%FEMILET1%,13,10;%AORDENDE40%,13,10;%IMPLET60%,13,10;%IMPNUM%');"
            "insert into chequeras (id_chequera, id_tipo_analitica, id_analitica, "
            "id_tipo_comprob, nro_chequera, tipo, letra_serie, nro_desde, nro_hasta, activa, "
            "prox_nro, prox_sec) values ('CHQ001', 'BCO', '00300001', 'CHQ', '1', "
            "'PRE-IMPRESA', 'A', 1000, 1099, 1, 1000, 1);"
            "insert into secuencia_chequera (id_chequera, secuencia, id_formato) values "
            "('CHQ001', 1, 'F1');"
            // Two cheques of a payment, as the means' posting leaves them: no number yet.
            "insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
            "nro_sucursal, nro_comprob, fecha_contable, fecha_emision, fecha_entrega, "
            "id_tipo_analitica, id_analitica, importe, observaciones, tipo_alta, "
            "id_comprob_origen) values "
            "('P1', 'OPA', 'S', '0001', 1, '2024-03-05', '2024-03-05', NULL, 'BCO', "
            "'00300001', 1234.50, 'Pago', 'O', 'P1'),"
            "('C1', 'CHQ', NULL, '0000', NULL, '2024-03-05', '2024-03-05', '2024-03-05', "
            "'BCO', '00300001', 1000.00, 'PEREZ, JUAN', 'D', 'P1'),"
            "('C2', 'CHQ', NULL, '0000', NULL, '2024-03-05', '2024-03-05', '2024-03-05', "
            "'BCO', '00300001', 234.50, 'GOMEZ, ANA', 'D', 'P1');"
            "insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
            "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
            "importe, apl_comprob, apl_cuota) values "
            "('P1', 1, 'P1', 1, '2024-03-05', '00100005', 'BCO', '00300001', 'D', 1234.50, "
            "'P1', 1),"
            "('P1', 2, 'C1', 1, '2024-03-05', '00100006', 'BCO', '00300001', 'H', 1000.00, "
            "'C1', 1),"
            "('P1', 3, 'C2', 1, '2024-03-05', '00100006', 'BCO', '00300001', 'H', 234.50, "
            "'C2', 1);");
        // Comes after the data is inserted; LasOpcionesTienenSusFormularios looks these screens up
        // by class name.
        RegistrarTesoreria();
    }

    void SetUp() override
    {
        ServicioTest::SetUp();
        // Each test compares whole message lists, so they must start empty.
        Guion().Limpiar();
    }
};

// The four options find their forms by class name.
TEST_F(PantallasCheques, LasOpcionesTienenSusFormularios)
{
    // Each of the four class names must be found; the streamed name shows which one failed.
    for (const char *clase : {"TfrmEmisionCheques", "TfrmListadoChequesEmitidos",
                              "TfrmAnulacionCheques", "TfrmABMChequeras"})
        EXPECT_TRUE(TRegistroForms::Registrado(QLatin1String(clase))) << clase;
}

// Bank, checkbook, cheques moved and printed on a file standing for the printer; one kept.
TEST_F(PantallasCheques, EmitirDesdeLaPantalla)
{
    // The screen is prepared with no arguments and shown, so its widgets exist for Control
    // lookups.
    TfrmEmisionCheques f;
    f.AsignarMutual(mutual.get());
    f.Preparar({});
    f.show();
    const QString dispositivo = carpeta.filePath("lp");
    // An empty file stands for the device; the temporary QFile closes it at the end of the
    // statement.
    QFile(dispositivo).open(QIODevice::WriteOnly);
    QFile ini(carpeta.filePath("printer.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Puerto points the printer at that file, so printed output lands in the test folder.
    ini.write(("[Puerto]\nPuerto=" + dispositivo + "\n").toUtf8());
    ini.close();
    f.Emision()->RutaPrinterIni = carpeta.filePath("printer.ini");
    f.Emision()->RutaLog = carpeta.filePath("log_ch.txt");
    // Every status read reports not busy and online, whatever port value is passed, so printing
    // does not wait on hardware.
    f.Emision()->Lector = [](int) -> uint8_t {
        return TImpresoraMatrizPuntos::BitNoOcupada | TImpresoraMatrizPuntos::BitEnLinea;
    };

    // A bank with no active checkbook gives exactly this one message.
    ElegirCombo(&f, "cboBanco", "BANCO SIN CHEQUERA");
    EXPECT_EQ(Guion().Textos(), QStringList{"No se encontró ninguna chequera activa para el "
                                            "banco BANCO SIN CHEQUERA"});
    ElegirCombo(&f, "cboBanco", "BANCO DEL PLATA");
    // The checkbook's next number, 1000, fills txtNumero.
    EXPECT_EQ(Control<QComboBox>(&f, "cboChequera")->currentText(), "Cheque | A 1000-1099");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtNumero")->text(), "1000");
    EXPECT_EQ(Columna(&f, "lvNoEmitidos", 3), (QStringList{"PEREZ, JUAN", "GOMEZ, ANA"}));
    // Printing stays disabled while nothing is chosen to emit.
    EXPECT_FALSE(Control<QPushButton>(&f, "btnImprimir")->isEnabled());

    Control<QTreeWidget>(&f, "lvNoEmitidos")->selectAll();
    // Both cheques move across: 1000.00 + 234.50 = 1234.50 in lblTotal.
    Click(&f, "btnAgregar");
    EXPECT_EQ(Control<QLabel>(&f, "lblTotal")->text(), "1234.50");
    // An emptied number goes back to the checkbook's next one; then one up.
    Control<QLineEdit>(&f, "txtNumero")->clear();
    // With the field emptied, minus yields the checkbook's next number 1000, not 999.
    Click(&f, "btnNumeroMenos");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtNumero")->text(), "1000");
    Click(&f, "btnNumeroMas");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtNumero")->text(), "1001");
    // A double click edits the payee of a cheque to emit.
    Guion().textos = {QString("GOMEZ, ANA MARIA")};
    auto *aEmitir = Control<QTreeWidget>(&f, "lvAEmitir");
    // Row 1 is GOMEZ, ANA; only that row's payee changes.
    emit aEmitir->itemDoubleClicked(aEmitir->topLevelItem(1), 0);
    EXPECT_EQ(Columna(&f, "lvAEmitir", 3), (QStringList{"PEREZ, JUAN", "GOMEZ, ANA MARIA"}));
    ASSERT_TRUE(Control<QPushButton>(&f, "btnImprimir")->isEnabled());

    Guion().Limpiar();
    // Two Ok answers are queued, and two messages are expected from one print.
    Guion().respuestas = {Dialogos::Respuesta::Ok, Dialogos::Respuesta::Ok};
    Click(&f, "btnImprimir");
    EXPECT_EQ(Guion().Textos().size(), 2);
    // After printing, the same button confirms; numbers start at 1001 from txtNumero and show
    // right-aligned to width 8; the bank is locked until confirmation.
    EXPECT_EQ(Control<QPushButton>(&f, "btnImprimir")->text(), "C&onfirmar");
    EXPECT_EQ(Columna(&f, "lvAEmitir", 4), (QStringList{"    1001", "    1002"}));
    EXPECT_FALSE(Control<QComboBox>(&f, "cboBanco")->isEnabled());
    // The second came out wrong: its mark is cleared.
    QTreeWidgetItem *segundo = Control<QTreeWidget>(&f, "lvAEmitir")->topLevelItem(1);
    ASSERT_TRUE(segundo->flags() & Qt::ItemIsUserCheckable);
    // An unchecked cheque counts as badly printed, so confirming numbers only C1 (1001, letter A),
    // returns C2 to the unemitted list and leaves 1002 as the next number.
    segundo->setCheckState(0, Qt::Unchecked);
    Click(&f, "btnImprimir");
    EXPECT_EQ(Valor1("select concat(nro_comprob, letra_comprob) from comprobantes where "
                     "id_comprob='C1'"),
              "1001A");
    EXPECT_EQ(Valor1("select ifnull(nro_comprob, 'nulo') from comprobantes where "
                     "id_comprob='C2'"),
              "nulo");
    EXPECT_EQ(Control<QPushButton>(&f, "btnImprimir")->text(), "&Imprimir");
    EXPECT_EQ(Columna(&f, "lvNoEmitidos", 3), QStringList{"GOMEZ, ANA"});
    EXPECT_EQ(Control<QLineEdit>(&f, "txtNumero")->text(), "1002");
    // Undoes this test's changes to C1 and to the checkbook counters, since the suite's data is
    // shared.
    Ejecutar("update comprobantes set nro_comprob=NULL, letra_comprob=NULL, impreso=0 where "
             "id_comprob='C1'");
    Ejecutar("update chequeras set prox_nro=1000, prox_sec=1, cheques_a_mano=0");
}

// A closed period disables the screen; an open one lets the bank's open cheques be chosen.
TEST_F(PantallasCheques, AnulacionSeHabilitaConUnaFechaAbierta)
{
    // The current month is open and March 2024 closed, so the date below falls in a closed period.
    Ejecutar("delete from periodos");
    Ejecutar("insert into periodos (periodo, estado) values ('" +
             mutual->FechaServidor().toString("yyyyMM") + "', 'A'), ('202403', 'C')");
    TfrmAnulacionCheques f;
    f.AsignarMutual(mutual.get());
    f.Preparar({});
    f.show();
    EXPECT_TRUE(Control<QComboBox>(&f, "cboBanco")->isEnabled());
    auto *fecha = Control<QLineEdit>(&f, "txtFecha");
    // The date is only checked on editingFinished, so the signal is emitted by hand after setText.
    fecha->setText("10/03/2024");
    emit fecha->editingFinished();
    EXPECT_EQ(Guion().Textos(),
              QStringList{"El periodo correspondiente a la fecha 10/03/2024 está cerrado"});
    // A closed period disables both the bank choice and saving.
    EXPECT_FALSE(Control<QComboBox>(&f, "cboBanco")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&f, "btnGrabar")->isEnabled());

    // The server date lies in the open period, which enables the screen again.
    fecha->setText(FechaATexto(mutual->FechaServidor()));
    emit fecha->editingFinished();
    ElegirCombo(&f, "cboBanco", "BANCO DEL PLATA");
    // From January 2024 on, the search covers the cheques dated 2024-03-05.
    f.Anulacion()->Desde = QDate(2024, 1, 1);
    Click(&f, "btnBuscar");
    EXPECT_EQ(Columna(&f, "lvCheques", 2), (QStringList{"PEREZ, JUAN", "GOMEZ, ANA"}));
    auto *lv = Control<QTreeWidget>(&f, "lvCheques");
    lv->setCurrentItem(lv->topLevelItem(1));
    Click(&f, "btnAgregar");
    EXPECT_EQ(Columna(&f, "lvAAnular", 3), QStringList{"234.50"});
    // Only row 1 was added: 23450 cents is GOMEZ's 234.50.
    EXPECT_EQ(f.Anulacion()->Formas()->Total(), Currency::DesdeCentavos(23450));
    EXPECT_FALSE(Control<QPushButton>(&f, "btnGrabar")->isEnabled()); // nothing assigned yet
}

// Three tabs, the emitted cheques only for a pre-printed checkbook, and sequences in order.
TEST_F(PantallasCheques, ChequerasYSusSecuencias)
{
    TfrmABMChequeras f;
    f.AsignarMutual(mutual.get());
    f.Preparar({});
    f.show();
    auto *tabs = Control<QTabWidget>(&f, "pcChequeras");
    // The third tab, index 2, holds the emitted cheques.
    EXPECT_EQ(tabs->count(), 3);
    auto *lv = Control<QTreeWidget>(&f, "lvChequeras");
    ASSERT_GE(lv->topLevelItemCount(), 1);
    lv->setCurrentItem(lv->topLevelItem(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(Control<QLineEdit>(&f, "txtCodigo")->text(), "CHQ001");
    EXPECT_EQ(Control<QLineEdit>(&f, "txtAnalitica")->text(), "BANCO DEL PLATA");
    // CHQ001 is PRE-IMPRESA, so tab 2 shows.
    EXPECT_TRUE(tabs->isTabVisible(2));
    // Only sequence 1 has a format; the three blank rows follow it.
    EXPECT_EQ(Columna(&f, "lvSecuencias", 1), (QStringList{"Único", "", "", ""}));
    auto *sec = Control<QTreeWidget>(&f, "lvSecuencias");
    // Row 2 is the third sequence; the second is still blank, which gives the message.
    emit sec->itemDoubleClicked(sec->topLevelItem(2), 0);
    EXPECT_EQ(Guion().Textos(), QStringList{"Las secuencias deben completarse en orden"});

    auto *desde = Control<QLineEdit>(&f, "txtDesde");
    desde->setText("10x");
    // The number is only checked on editingFinished, so the signal is emitted by hand.
    emit desde->editingFinished();
    // The message quotes the text as typed, and saving stays disabled.
    EXPECT_EQ(Guion().Textos().last(), "\"10x\" no es un número válido");
    EXPECT_FALSE(Control<QPushButton>(&f, "btnGrabar")->isEnabled());
    ElegirCombo(&f, "cboTipo", "Manual");
    // A manual checkbook hides tab 2.
    EXPECT_FALSE(tabs->isTabVisible(2));
}

// The listing defaults to every bank, and this test expects only the no-cheques message for the
// period the screen proposes.
TEST_F(PantallasCheques, ListadoSinChequesLoDice)
{
    TfrmListadoChequesEmitidos f;
    f.AsignarMutual(mutual.get());
    f.Preparar({});
    f.show();
    EXPECT_EQ(Control<QComboBox>(&f, "cboBanco")->itemText(0), "[Todos]");
    Click(&f, "btnGenerar");
    EXPECT_EQ(Guion().Textos(), QStringList{"No se han emitido cheques en el período indicado"});
}
