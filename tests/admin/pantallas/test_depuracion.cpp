// The purge screens on the offscreen platform: the purge with balance forgets its balance on
// any change and books after computing it again, the restore behind its message window, the
// zero-balance purge behind its progress dialog and its failure shown, and options 55 to 57.
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"

#include "admin/URegistroAdmin.h"
#include "admin/fDepuracion.h"
#include "admin/fDepuracionConSaldo.h"
#include "admin/fRestauracion.h"
#include "shell/UCategorias.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Fixture for the purge screens: one member and one bank are stored once for the whole suite, and
// each test gets its own INI and an empty message script, then loses its vouchers, entries and
// purges so no test sees another's purge.
class PantallaDepuracion : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        // The doubled apostrophes store a single quote, so the screens handle a description with a
        // quote and accented letters; the bank is the counterpart that Movimiento books against.
        base->EjecutarScript("insert into socios (id_analitica, apellido, nombre, descripcion) "
                             "values ('00200004', 'O''BRIEN', 'ÑANDÚ', 'O''BRIEN, ÑANDÚ');"
                             "insert into bancos (id_analitica, descripcion) values "
                             "('00300001', 'BANCO UNO');");
    }
    void SetUp() override
    {
        ServicioTest::SetUp();
        // Branch 0001 in [Contabilidad] is the same branch that Movimiento gives its vouchers and
        // that the booked voucher's label is expected to show.
        QFile ini(carpeta.filePath("ORBELIA.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Contabilidad]\r\nSucursal=0001\r\n");
        // Clears the recorded messages, so each test can compare Guion().Textos() against an empty
        // list.
        Guion().Limpiar();
    }
    void TearDown() override
    {
        // Only movements and purges are wiped; the member and bank from SetUpTestSuite stay for
        // the next test.
        base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                             "depuraciones;");
        ServicioTest::TearDown();
    }
    // The member's line on the account and the bank's counterpart, as one voucher.
    QString Movimiento(const char *cuenta, QChar lado, int importe, const char *fecha,
                       QString apl = {})
    {
        // Every voucher is an AJS of letter S for the suite's member, dated on both contable and
        // emission date, and its amount is copied to both lines below.
        TDatosComprobante d;
        d.tipo = "AJS";
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::fromString(fecha, "dd/MM/yyyy");
        d.tipoAnalitica = "SOC";
        d.idAnalitica = "00200004";
        d.importe = Currency::DesdeEntero(importe);
        d.tipoAlta = "O";
        // The returned id is both origin and derived voucher of the two lines, and the default
        // voucher they apply to.
        const QString id = mutual->AltaComprobante(d);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = id;
        a.nroPase = 1;
        a.cuota = 1;
        a.fAplicacion = d.fechaContable;
        a.cuenta = cuenta;
        a.tipoAnalitica = "SOC";
        a.idAnalitica = "00200004";
        a.debeHaber = lado;
        a.importe = d.importe;
        // With no apl the member's line applies to its own voucher; passing an earlier voucher's
        // id makes this line cancel it. For example, a debit of 80 and then a credit of 80 applied
        // to the first leaves that item at zero.
        a.aplComprob = apl.isEmpty() ? id : apl;
        a.aplCuota = 1;
        mutual->AltaAsiento(a);
        // Second pass: the bank's line on 00100006 takes the opposite side, so each voucher
        // balances (D becomes H, H becomes D).
        a.nroPase = 2;
        a.cuenta = "00100006";
        a.tipoAnalitica = "BCO";
        a.idAnalitica = "00300001";
        a.debeHaber = lado == 'D' ? QChar('H') : QChar('D');
        // The bank's line always applies to its own voucher, even when the member's line applies
        // to another.
        a.aplComprob = id;
        mutual->AltaAsiento(a);
        return id;
    }
    static void ElegirSocios(QWidget *f)
    {
        // findData returns -1 when no entry carries "SOC", and setCurrentIndex(-1) clears the
        // selection, so the screen would then have no analytic type.
        auto *tipo = Control<QComboBox>(f, "cbTipoAnalitica");
        tipo->setCurrentIndex(tipo->findData("SOC"));
    }
};

TEST_F(PantallaDepuracion, ConSaldoYSuRestauracion)
{
    // A single credit of 150, dated before the purge bound, so the balance computed for the
    // account is -150.00.
    Movimiento("00100004", 'H', 150, "10/02/2004");
    TfrmDepuracionConSaldo f;
    f.AsignarMutual(mutual.get());
    ASSERT_TRUE(f.Preparar({QString()}));
    auto *depurar = Control<QPushButton>(&f, "btnDepurar");
    auto *saldo = Control<QLineEdit>(&f, "txtSaldo");
    auto *hasta = Control<QDateEdit>(&f, "dtpHastaFecha");
    ElegirSocios(&f);
    f.AsignarAnalitica("00200004", "O'BRIEN, ÑANDÚ");
    f.AsignarCuenta("00100004", "Cargas Anticipadas de Cobranza");
    hasta->setDate(QDate(2004, 3, 31));
    Control<QDateEdit>(&f, "dtpFechaContable")->setDate(QDate(2004, 3, 31));
    EXPECT_FALSE(depurar->isEnabled()); // no balance computed yet
    Click(&f, "btnCalcularSaldo");
    EXPECT_EQ(saldo->text(), "-150.00");
    // The balance must be right-aligned, as the mask tests only that flag.
    EXPECT_EQ(saldo->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_TRUE(depurar->isEnabled());
    // Any change of what it was computed for forgets it.
    struct Cambio
    {
        const char *que;
        std::function<void()> hacer;
    };
    // Reassigning the same analytic and the same account counts as a change too; the date case
    // moves the bound back one day.
    const Cambio cambios[] = {
        {"fecha", [&] { hasta->setDate(QDate(2004, 3, 30)); }},
        {"analítica", [&] { f.AsignarAnalitica("00200004", "O'BRIEN, ÑANDÚ"); }},
        {"cuenta", [&] { f.AsignarCuenta("00100004", "Cargas Anticipadas de Cobranza"); }},
    };
    for (const Cambio &c : cambios) {
        // Each case starts from the bound restored and a fresh balance, so the button is enabled
        // before the change; c.que names the case that failed.
        hasta->setDate(QDate(2004, 3, 31));
        Click(&f, "btnCalcularSaldo");
        ASSERT_TRUE(depurar->isEnabled()) << c.que;
        c.hacer();
        EXPECT_EQ(saldo->text(), "") << c.que;
        EXPECT_FALSE(depurar->isEnabled()) << c.que;
    }
    hasta->setDate(QDate(2004, 3, 31));
    Click(&f, "btnCalcularSaldo");
    // Booking shows no message, leaves the balance at 0.00 and disables the button, so a second
    // booking needs a new computation.
    Click(&f, "btnDepurar");
    EXPECT_EQ(Guion().Textos(), QStringList{});
    EXPECT_EQ(saldo->text(), "0.00");
    EXPECT_FALSE(depurar->isEnabled());
    // The booked voucher is the only one of type DCS; its id is kept to check that the restore
    // annuls it.
    const QString v = Valor1("select id_comprob from comprobantes where id_tipo_comprob='DCS'");
    ASSERT_FALSE(v.isEmpty());

    TfrmRestauracion r;
    r.AsignarMutual(mutual.get());
    ASSERT_TRUE(r.Preparar({QString()}));
    auto *lista = Control<QTreeWidget>(&r, "lvDepuraciones");
    auto *restaurar = Control<QPushButton>(&r, "btnRestaurar");
    // Column 1 of the purge list holds the kind of purge.
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), "Con Saldo");
    // Restoring is disabled until a row is chosen.
    EXPECT_FALSE(restaurar->isEnabled());
    lista->setCurrentItem(lista->topLevelItem(0));
    // Choosing a balance purge shows its own panel and hides the zero-balance one.
    EXPECT_TRUE(Control<QWidget>(&r, "pnlConSaldo")->isVisibleTo(&r));
    EXPECT_FALSE(Control<QWidget>(&r, "pnlSaldoCero")->isVisibleTo(&r));
    // The label starts with the voucher's type, letter and branch 0001.
    EXPECT_TRUE(Control<QLabel>(&r, "lblComprobanteCS")->text().startsWith("DCS S 0001-"));
    ASSERT_TRUE(restaurar->isEnabled());
    restaurar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{});
    // The restore keeps the voucher and marks it annulled rather than deleting it.
    EXPECT_EQ(Valor1("select anulado from comprobantes where id_comprob='" + v + "'"), "1");
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    // The purge stays listed, now with column 3 filled, and cannot be restored a second time.
    EXPECT_FALSE(lista->topLevelItem(0)->text(3).isEmpty());
    EXPECT_FALSE(restaurar->isEnabled());
}

TEST_F(PantallaDepuracion, SaldoCeroTrasElProgresoYSuFallaSeMuestra)
{
    // Debit and credit of 80 on 00100001, the second applied to the first, leave a zero balance:
    // these two member lines are what the purge must mark.
    const QString i = Movimiento("00100001", 'D', 80, "10/01/2004");
    Movimiento("00100001", 'H', 80, "10/02/2004", i);
    TfrmDepuracion f;
    f.AsignarMutual(mutual.get());
    ASSERT_TRUE(f.Preparar({QString()}));
    auto *depurar = Control<QPushButton>(&f, "btnDepurar");
    // The purge is disabled until an analytic type is chosen, and enabled from then on with no
    // balance to compute.
    EXPECT_FALSE(depurar->isEnabled());
    ElegirSocios(&f);
    ASSERT_TRUE(depurar->isEnabled());
    // A ticked bound without a code holds the purge back.
    Control<QCheckBox>(&f, "chDesdeCuenta")->setChecked(true);
    EXPECT_FALSE(depurar->isEnabled());
    Control<QCheckBox>(&f, "chDesdeCuenta")->setChecked(false);

    // A folder the program cannot write: the failure is shown and nothing is recorded.
    mutual->AsignarCarpetaConfiguracion(carpeta.filePath("no/existe"));
    depurar->click();
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        "No se pudo realizar la depuración. No se pudo escribir el archivo"));
    EXPECT_EQ(Guion().mensajes[0].titulo, "Depuración");
    // A failed purge records no row in depuraciones.
    EXPECT_EQ(Valor1("select count(*) from depuraciones"), "0");

    Guion().Limpiar();
    // With the fixture's folder back, the same purge succeeds, marks the two entries and writes
    // secuencia2.txt there; the button stays enabled.
    mutual->AsignarCarpetaConfiguracion(carpeta.path());
    depurar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Depuración finalizada. Movimientos depurados: 2"});
    Guion().Limpiar();
    EXPECT_EQ(Valor1("select count(*) from asientos where depurado=1"), "2");
    EXPECT_TRUE(QFile::exists(carpeta.filePath("secuencia2.txt")));
    EXPECT_TRUE(depurar->isEnabled());

    // The restore lists it with its open bounds and undoes it.
    TfrmRestauracion r;
    r.AsignarMutual(mutual.get());
    ASSERT_TRUE(r.Preparar({QString()}));
    auto *lista = Control<QTreeWidget>(&r, "lvDepuraciones");
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), "Saldo Cero");
    // The zero-balance panel stays hidden until a row is chosen.
    EXPECT_FALSE(Control<QWidget>(&r, "pnlSaldoCero")->isVisibleTo(&r));
    lista->setCurrentItem(lista->topLevelItem(0));
    EXPECT_TRUE(Control<QWidget>(&r, "pnlSaldoCero")->isVisibleTo(&r));
    EXPECT_EQ(Control<QLabel>(&r, "lblTipo")->text(), "Socio");
    // A bound left open shows as "(Ninguna)".
    EXPECT_EQ(Control<QLabel>(&r, "lblDesdeAnalitica")->text(), "(Ninguna)");
    Click(&r, "btnRestaurar");
    EXPECT_EQ(Guion().Textos(), QStringList{});
    // Restoring a zero-balance purge unmarks every purged entry.
    EXPECT_EQ(Valor1("select count(*) from asientos where depurado=1"), "0");
    EXPECT_FALSE(Control<QPushButton>(&r, "btnRestaurar")->isEnabled());
}

TEST_F(PantallaDepuracion, LasOpciones55A57AbrenSusPantallas)
{
    // The admin forms must be registered before the "Sistema" category can build options 55 to 57.
    RegistrarAdmin();
    TCategoriaSistema sistema;
    EXPECT_NE(dynamic_cast<TfrmDepuracion *>(sistema.Form(55)), nullptr);
    EXPECT_NE(dynamic_cast<TfrmDepuracionConSaldo *>(sistema.Form(56)), nullptr);
    EXPECT_NE(dynamic_cast<TfrmRestauracion *>(sistema.Form(57)), nullptr);
}

} // namespace
