// The two printed balance reports as pages of positioned items, against golden files.
#include "reports/UInformesSaldos.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads the golden file from the test data folder's dorados directory. A missing or unreadable
// golden gives an empty string, so any non-empty dump fails. On a mismatch the obtained dump is
// written under the same name in the current directory, ready to be inspected or copied over the
// golden. ADD_FAILURE does not stop the test, so the later checks still run.
void CompararConGolden(const Informes::TDocumento &doc, const QString &nombre)
{
    QFile golden(QStringLiteral(TEST_DATA_DIR "/dorados/") + nombre);
    const QString esperado =
        golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    const QString volcado = doc.Volcar();
    if (volcado != esperado) {
        QFile f(nombre);
        if (f.open(QIODevice::WriteOnly))
            f.write(volcado.toUtf8());
        ADD_FAILURE() << "el volcado difiere de dorados/" << nombre.toStdString()
                      << "; el obtenido quedó en "
                      << QDir::current().filePath(nombre).toStdString();
    }
}

// The header has a fixed date, time and accented name, so the golden files do not depend on when
// or where the test runs.
TEncabezadoSaldos Encabezado()
{
    TEncabezadoSaldos e;
    e.instalacion = QStringLiteral("Casa Central");
    e.momento = QDateTime(QDate(2025, 6, 15), QTime(9, 30, 5));
    e.tipoAnalitica = QStringLiteral("Socios");
    e.codigo = QStringLiteral("00100042");
    e.nombre = QStringLiteral("NÚÑEZ, JOSÉ");
    return e;
}

// Builds one statement line whose four dates all equal fecha and whose voucher amount equals the
// line amount. esDeuda holds only when the line applies to itself. For example, debt "10" applying
// to "10" is a debt, but receipt "11" applying to "10" is not.
TLineaEstado Linea(const QDate &fecha, const QString &tipo, const QString &comprobante, char dh,
                   qint64 centavos, const QString &aplica)
{
    TLineaEstado l;
    l.fAplicacion = l.fDeuda = l.fechaContable = l.fechaEmision = fecha;
    l.tipoComprob = tipo;
    l.idComprob = comprobante;
    l.comprobante = tipo + QStringLiteral(" S 0001-000000") + comprobante;
    l.importeComprob = Currency::DesdeCentavos(centavos);
    l.observaciones = l.obsComprob = QStringLiteral("Movimiento ") + comprobante;
    l.debeHaber = QLatin1Char(dh);
    l.importe = Currency::DesdeCentavos(centavos);
    l.aplComprob = aplica;
    l.aplCuota = 1;
    l.cuota = QStringLiteral("1");
    l.esDeuda = aplica == comprobante;
    l.aplicaA = QStringLiteral("ODI S 0001-000000") + aplica + QStringLiteral(" / 1");
    return l;
}

// The lines are debts of 1500.00 and 200.00 with receipts of 500.00 and 123.45 against them,
// leaving 1076.55 in all.
QList<TLineaEstado> Lineas()
{
    return {Linea(QDate(2004, 3, 5), "ODI", "10", 'D', 150000, "10"),
            Linea(QDate(2004, 5, 20), "REC", "11", 'H', 50000, "10"),
            Linea(QDate(2004, 6, 3), "ODI", "12", 'D', 20000, "12"),
            Linea(QDate(2004, 7, 1), "REC", "13", 'H', 12345, "12")};
}

} // namespace

TEST(InformesSaldos, ResumenDeSaldosPorCuenta)
{
    // The second account has an empty Currency as its first amount, so a balance built from one
    // side only is printed too.
    const QList<TSaldoCuenta> saldos = {
        {"00100001", "Deudores por Préstamos", Currency::DesdeCentavos(10000),
         Currency::DesdeCentavos(3000)},
        {"00100004", "Cargas Anticipadas de Cobranza", Currency(), Currency::DesdeCentavos(3000)},
    };
    const Informes::TDocumento doc = InformeResumenSaldos(Encabezado(), saldos).Componer();
    EXPECT_EQ(doc.papel.nombre, "Carta");
    CompararConGolden(doc, "resumen_saldos.txt");
}

TEST(InformesSaldos, DetalleDeCuentaCorriente)
{
    TOpcionesEstado o;
    // The starting period 200404 leaves only the March 2004 debt before it.
    o.desde = "200404";
    const auto filas = ArmarEstadoCuenta(Lineas(), o);
    TOpcionesDetalleImpreso p;
    p.cuenta = "100001";
    p.descripcionCuenta = "Deudores por Préstamos";
    p.completo = true;
    const Informes::TDocumento doc = InformeDetalleCuenta(Encabezado(), p, filas).Componer();
    EXPECT_EQ(doc.papel.nombre, "A4");
    CompararConGolden(doc, "detalle_cuenta.txt");
}

TEST(InformesSaldos, ElViejoImprimeElAcumuladoDesdeJunioDe2004)
{
    TOpcionesEstado o;
    // Same lines, built in the old presentation; the printed options also ask for purged and
    // not-cancelled output in the old layout.
    o.presentacion = TPresentacion::Viejo;
    o.desde = "200404";
    const auto filas = ArmarEstadoCuenta(Lineas(), o);
    TOpcionesDetalleImpreso p;
    p.cuenta = "00100001";
    p.descripcionCuenta = "Deudores por Préstamos";
    p.depurado = true;
    p.noCancelados = true;
    p.viejo = true;
    CompararConGolden(InformeDetalleCuenta(Encabezado(), p, filas).Componer(), "detalle_viejo.txt");
}
