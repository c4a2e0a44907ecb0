/*
 * Builds the test data for the balance reports. SetUp adds one employer row. Socio inserts members
 * under it with new numbered codes. Comprobante posts a voucher header and its ledger lines inside
 * one transaction of the service object. Deuda and Pago are one-call wrappers over Comprobante
 * that debit or credit the loan account, and a payment applies to the debt voucher it is given.
 * Member codes come from a counter that lasts for the whole process, so each call in a run yields
 * a code not used before.
 */
#include "FixtureSaldos.h"

#include "data/uSQL.h"

namespace {
// Process-wide counter behind member codes and file numbers. It is never reset between tests, so
// codes keep rising across the run.
int g_socios = 0;
} // namespace

void SaldosTest::SetUp()
{
    // The inherited setup runs first. "insert ignore" makes repeating the employer row on a
    // database that already has it a no-op.
    ServicioTest::SetUp();
    Ejecutar("insert ignore into dependen (id_analitica, descripcion) values ('00190001', "
             "'SALDOS')");
}

QString SaldosTest::Socio(const QString &apellido, const QString &nombre)
{
    // Pre-increments the counter and pads it to four digits after the fixed prefix. The third
    // member made in a run gets code 00190003 and, on the next line, file number L00003.
    const QString codigo = QStringLiteral("0019%1").arg(++g_socios, 4, 10, QLatin1Char('0'));
    const QString legajo = QStringLiteral("L%1").arg(g_socios, 5, 10, QLatin1Char('0'));
    // Every text value goes through ComillasSQL, so names such as O'BRIEN reach the insert intact.
    // The member is tied to the employer row added in SetUp.
    Ejecutar(QStringLiteral("insert into socios (id_analitica, apellido, nombre, descripcion, "
                            "legajo, iddependencia, sueldobruto) values (%1, %2, %3, %4, %5, "
                            "'00190001', 1000)")
                 .arg(ComillasSQL(codigo), ComillasSQL(apellido), ComillasSQL(nombre),
                      ComillasSQL(apellido + ", " + nombre), ComillasSQL(legajo)));
    return codigo;
}

QString SaldosTest::Comprobante(const QString &defTipo, const QString &socio, const QDate &fecha,
                                const QList<Linea> &lineas, const QString &observaciones)
{
    QString id;
    // Header and lines are posted in one transaction. The lambda captures id by reference to hand
    // the new voucher's id out.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def(defTipo);
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = fecha;
        c.tipoAnalitica = Def("TANA_SOCIO");
        c.idAnalitica = socio;
        c.tipoAlta = Def("TALTA_ORIGEN");
        c.observaciones = observaciones;
        // The header amount is the plain sum of the lines' cents, whatever their side: lines of
        // 10000 D and 3000 H give 130.00.
        qint64 total = 0;
        for (const Linea &l : lineas)
            total += l.centavos;
        c.importe = Currency::DesdeCentavos(total);
        id = mutual->AltaComprobante(c);
        int pase = 0;
        qint64 neto = 0;
        for (const Linea &l : lineas) {
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = id;
            // An empty aplica applies the line to the voucher being created, which is what makes a
            // debt an item that a later payment can name.
            a.aplComprob = l.aplica.isEmpty() ? id : l.aplica;
            a.nroPase = ++pase;
            a.cuota = l.cuota;
            a.aplCuota = l.cuota;
            a.fAplicacion = fecha;
            // Names starting with CC_ are definitions resolved through Def. Anything else is used
            // as an account id as it stands.
            a.cuenta = l.cuenta.startsWith("CC_") ? Def(l.cuenta) : l.cuenta;
            a.tipoAnalitica = Def("TANA_SOCIO");
            a.idAnalitica = socio;
            a.debeHaber = QLatin1Char(l.dh);
            a.importe = Currency::DesdeCentavos(l.centavos);
            a.observaciones = l.observaciones;
            mutual->AltaAsiento(a);
            // Net is debits minus credits in cents. The counterpart below takes the opposite side
            // so the voucher balances.
            neto += l.dh == 'D' ? l.centavos : -l.centavos;
        }
        // The counterpart, in cash without analytic, so the voucher balances.
        TDatosAsiento caja;
        caja.comprobOrigen = caja.comprobDerivado = caja.aplComprob = id;
        caja.nroPase = ++pase;
        caja.cuota = caja.aplCuota = 1;
        caja.fAplicacion = fecha;
        caja.cuenta = "00100015";
        caja.tipoAnalitica = Def("TANA_CERO");
        // A positive net is balanced by a credit, and zero or negative by a debit of the absolute
        // value. A single 4000 H payment line gives net -4000, so the counterpart here is a 40.00
        // debit.
        caja.debeHaber = QLatin1Char(neto > 0 ? 'H' : 'D');
        caja.importe = Currency::DesdeCentavos(neto > 0 ? neto : -neto);
        mutual->AltaAsiento(caja);
    });
    return id;
}

QString SaldosTest::Deuda(const QString &socio, qint64 centavos, const QDate &fecha,
                          const QString &observaciones)
{
    // One debit line on the loan account, applied to the new voucher itself at instalment 1.
    return Comprobante("TCOM_ODINERO", socio, fecha,
                       {{"CC_DPRESTAMO", 'D', centavos, QString(), 1, observaciones}},
                       observaciones);
}

QString SaldosTest::Pago(const QString &socio, const QString &deuda, qint64 centavos,
                         const QDate &fecha, const QString &observaciones)
{
    // One credit line on the loan account applied to instalment 1 of deuda, which lowers that
    // item's balance. The header note is always Recibo, while the line keeps observaciones.
    return Comprobante("TCOM_RECIBO", socio, fecha,
                       {{"CC_DPRESTAMO", 'H', centavos, deuda, 1, observaciones}},
                       QStringLiteral("Recibo"));
}
