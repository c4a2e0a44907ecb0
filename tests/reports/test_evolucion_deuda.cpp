// The evolution of a member's loan debt against the real server: the opening balance (its
// validity rule and the ignored notes), the items of gathered and non-gathered voucher types,
// the month separators, and the workbook.
#include "FixtureSaldos.h"
#include "common/LectorPlanilla.h"

#include "platform/UIni.h"
#include "reports/UReporteEvolucionDeuda.h"
#include "reports/UServicioDeudas.h"

#include <QFile>

namespace {

class EvolucionTest : public SaldosTest
{
protected:
    // Clears the ignored-notes prefixes of every voucher type before the base teardown, since one
    // test sets a prefix for the type CRE and, left in place, it would drop lines from the
    // balances of later tests.
    void TearDown() override
    {
        Ejecutar("update tipo_comprob_estado_cuenta set ignorar_descripcion=NULL");
        SaldosTest::TearDown();
    }

    // Renders each item as one text so a test compares the whole list at once: a separator becomes
    // "-", any other item joins FECHA, CONCEPTO, DEBE, HABER, ACUMULADO and IMPORTECOMPROBANTE
    // with bars, and an empty field leaves two bars side by side.
    QStringList Items(const TReporteEvolucionDeuda &r)
    {
        QStringList l;
        for (const TItemReporte &it : r.Items())
            l << (it.EsSeparador() ? QStringLiteral("-")
                                   : QStringList{it.FECHA, it.CONCEPTO, it.DEBE, it.HABER,
                                                 it.ACUMULADO, it.IMPORTECOMPROBANTE}
                                         .join('|'));
        return l;
    }
};

} // namespace

TEST_F(EvolucionTest, SaldoInicialYMovimientosPorMes)
{
    const QString s = Socio("PEREZ", "ANA");
    // Gathered order: debit 100.00 and credit 40.00 on the same voucher give one debit line.
    Comprobante("TCOM_ODINERO", s, QDate(2024, 3, 5),
                {{"CC_DPRESTAMO", 'D', 10000}, {"CC_DPRESTAMO", 'H', 4000}}, "Orden");
    // Debit and credit equal: no line, the balance does not move.
    Comprobante("TCOM_ODINERO", s, QDate(2024, 3, 6),
                {{"CC_DPRESTAMO", 'D', 5000}, {"CC_DPRESTAMO", 'H', 5000}}, "Nula");
    // A receipt (not gathered) paying 25.00 in April: its line stands alone, with its notes.
    const QString d = Deuda(s, 20000, QDate(2024, 4, 1));
    Pago(s, d, 2500, QDate(2024, 4, 20), "Pago cuota");

    TReporteEvolucionDeuda r(*mutual, s, "PEREZ, ANA", QDate(2024, 3, 1),
                             TReporteEvolucionDeuda::Archivo);
    r.ArmarItems();
    // The opening balance is dated the day before Desde (29/02/2024, a leap year). The order's
    // 100.00 debit less its 40.00 credit gives one 60.00 line, while its voucher column shows
    // 140.00, the sum of both lines. The April debt takes the accumulated balance to 260.00 and
    // the 25.00 payment brings it to 235.00.
    EXPECT_EQ(Items(r), QStringList({"29/02/2024|Saldo inicial|0.00||0.00|", "-",
                                     "05/03/2024|Orden de Dinero|60.00||60.00|140.00", "-",
                                     "01/04/2024|Orden de Dinero|200.00||260.00|200.00",
                                     "20/04/2024|Pago cuota||25.00|235.00|"}));
    // COMPROBANTE is left out of the rendered text, so it is checked here on item 2, the March
    // order that follows the opening balance and the separator.
    EXPECT_FALSE(r.Items()[2].COMPROBANTE.isEmpty());

    // From April: the opening balance holds March's 60.00.
    TReporteEvolucionDeuda abril(*mutual, s, "PEREZ, ANA", QDate(2024, 4, 1),
                                 TReporteEvolucionDeuda::Archivo);
    abril.ArmarItems();
    // With Desde in April, the opening balance is dated 31/03/2024 and carries March's 60.00.
    EXPECT_EQ(Items(abril).mid(0, 3), QStringList({"31/03/2024|Saldo inicial|60.00||60.00|", "-",
                                                   "01/04/2024|Orden de Dinero|200.00||260.00|"
                                                   "200.00"}));
}

TEST_F(EvolucionTest, SaldoInicialSoloDeLineasVigentesYSinLasIgnoradas)
{
    const QString s = Socio("GOMEZ", "LUIS");
    const QString d = Deuda(s, 30000, QDate(2024, 1, 10));
    // Annulled: neither in the opening balance nor among the movements.
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" +
             Deuda(s, 9900, QDate(2024, 1, 11)) + "'");
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" +
             Deuda(s, 9900, QDate(2024, 2, 11)) + "'");
    Pago(s, d, 5000, QDate(2024, 1, 20), "AJUSTE interno");
    Pago(s, d, 1000, QDate(2024, 1, 21), "Pago");
    Pago(s, d, 7000, QDate(2024, 2, 21), "AJUSTE de febrero");
    Pago(s, d, 2000, QDate(2024, 2, 22), "Pago");

    TServicioDeudas sv(*mutual);
    EXPECT_EQ(sv.CondIgnorarObservaciones("x"), QString());
    // 300.00 owed less the 50.00 and 10.00 payments of January gives 240.00; the two annulled
    // debts add nothing.
    EXPECT_EQ(sv.SaldoInicialEvolucion(s, QDate(2024, 1, 31)), Currency::DesdeCentavos(24000));

    // A prefix listed by any type leaves out the lines of every type that begin with it.
    Ejecutar("update tipo_comprob_estado_cuenta set ignorar_descripcion='AJUSTE;;OTRO' where "
             "id_tipo_comprob='CRE'");
    EXPECT_EQ(sv.SaldoInicialEvolucion(s, QDate(2024, 1, 31)), Currency::DesdeCentavos(29000));
    TReporteEvolucionDeuda r(*mutual, s, "GOMEZ, LUIS", QDate(2024, 2, 1),
                             TReporteEvolucionDeuda::Archivo);
    r.ArmarItems();
    // February's 70.00 AJUSTE payment and annulled debt are left out, so only the 20.00 payment
    // follows, taking 290.00 to 270.00.
    EXPECT_EQ(Items(r), QStringList({"31/01/2024|Saldo inicial|290.00||290.00|", "-",
                                     "22/02/2024|Pago||20.00|270.00|"}));
}

TEST_F(EvolucionTest, SaldoInicialAFavor)
{
    struct Caso
    {
        qint64 centavos;
        QString item;
    } casos[] = {
        {-1500, "31/12/2023|Saldo inicial||15.00|-15.00|"},
        {-1, "31/12/2023|Saldo inicial|||-0.01|"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.centavos);
        // A new member for each case keeps one case's credit out of the next one's balance.
        const QString s = Socio("SALDO", "FAVOR");
        Comprobante("TCOM_RECIBO", s, QDate(2023, 12, 1), {{"CC_DPRESTAMO", 'H', -c.centavos}});
        TReporteEvolucionDeuda r(*mutual, s, "SALDO, FAVOR", QDate(2024, 1, 1),
                                 TReporteEvolucionDeuda::Archivo);
        r.ArmarItems();
        EXPECT_EQ(Items(r), QStringList({c.item, "-"}));
    }
}

TEST_F(EvolucionTest, PlanillaDeLaEvolucion)
{
    const QString s = Socio("O'HARA", "ÑATO");
    Deuda(s, 5000, QDate(2023, 12, 1));
    Deuda(s, 12345, QDate(2024, 1, 15), "Préstamo");

    TReporteEvolucionDeuda sinNombre(*mutual, s, "O'HARA, ÑATO", QDate(2024, 1, 1),
                                     TReporteEvolucionDeuda::Archivo);
    // Generating to a file with no OnBuscarArchivo throws, and so does a handler that returns an
    // empty name; in both cases no workbook is written.
    EXPECT_THROW(sinNombre.Generar(), EReporteEvolucionDeuda);
    sinNombre.OnBuscarArchivo = [] { return QString(); };
    try {
        sinNombre.Generar();
        ADD_FAILURE() << "sin error";
    } catch (const EReporteEvolucionDeuda &e) {
        EXPECT_EQ(e.Mensaje(), "No se indicó un nombre de archivo");
    }

    const QString ruta = carpeta.filePath("evolucion.xlsx");
    TReporteEvolucionDeuda r(*mutual, s, "O'HARA, ÑATO", QDate(2024, 1, 1),
                             TReporteEvolucionDeuda::Archivo);
    r.OnBuscarArchivo = [&] { return ruta; };
    r.Generar();
    auto h = LeerHoja(ruta);
    EXPECT_EQ(h["A1"].valor, "ORBELIA");
    EXPECT_TRUE(h["A1"].negrita);
    EXPECT_EQ(h["A3"].valor, "EVOLUCION DE LA DEUDA");
    EXPECT_EQ(h["B5"].valor, s);
    EXPECT_EQ(h["C5"].valor, "O'HARA, ÑATO");
    // Date cells hold the day count from 30/12/1899 with a dd/mm/yyyy format, not the date's text.
    EXPECT_EQ(h["B6"].valor, QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 1))));
    EXPECT_EQ(h["B6"].formato, "dd/mm/yyyy");
    EXPECT_EQ(h["G8"].valor, "Observaciones");
    // Row 10: the day before "Desde" and the opening balance; row 12: the first movement.
    EXPECT_EQ(h["A10"].valor, QString::number(QDate(1899, 12, 30).daysTo(QDate(2023, 12, 31))));
    EXPECT_EQ(h["A10"].formato, "dd/mm/yyyy");
    EXPECT_EQ(h["C10"].valor, "Saldo inicial");
    // The 50.00 December debt becomes the opening balance. Row 11 is the separator that follows
    // it, so it has the date format but no value.
    EXPECT_EQ(h["D10"].valor, "50");
    EXPECT_EQ(h["A11"].formato, "dd/mm/yyyy");
    EXPECT_TRUE(h["A11"].valor.isEmpty());
    EXPECT_EQ(h["C12"].valor, "Orden de Dinero");
    EXPECT_EQ(h["D12"].valor, "123.45");
    // The accumulated balance is 50.00 + 123.45 = 173.45. The credit cell E12 is not written at
    // all, rather than being written empty.
    EXPECT_EQ(h["F12"].valor, "173.45");
    EXPECT_EQ(h.count("E12"), 0u);
}

TEST_F(EvolucionTest, FechaFinalLimitadaPorElPuesto)
{
    const QString s = Socio("FUTURO", "ANA");
    const QDate hoy = QDate::currentDate();
    Deuda(s, 10000, hoy.addDays(-10));
    Deuda(s, 2500, hoy.addMonths(3), "Cuota futura");
    // Builds a fresh report on each call, so the second call sees the key written in between. It
    // collects only the DEBE of movements, skipping the opening balance and the separators.
    const auto movimientos = [&] {
        TReporteEvolucionDeuda r(*mutual, s, "FUTURO, ANA", hoy.addMonths(-1),
                                 TReporteEvolucionDeuda::Archivo);
        r.ArmarItems();
        QStringList debe;
        for (const TItemReporte &it : r.Items())
            if (!it.EsSeparador() && it.CONCEPTO != "Saldo inicial")
                debe << it.DEBE;
        return debe;
    };
    // Without the key every later line is shown; with it, only those up to the server's date.
    EXPECT_EQ(movimientos(), QStringList({"100.00", "25.00"}));
    TIniFile(mutual->RutaOrbeliaIni()).WriteString("EvolucionDeLaDeuda", "LimitarFechaFinal", "1");
    EXPECT_TRUE(TServicioDeudas(*mutual).LimitarFechaFinal());
    EXPECT_EQ(movimientos(), QStringList({"100.00"}));
    // Puts the key back to 0 so the tests that follow list lines dated after the server's date
    // again.
    TIniFile(mutual->RutaOrbeliaIni()).WriteString("EvolucionDeLaDeuda", "LimitarFechaFinal", "0");
}
