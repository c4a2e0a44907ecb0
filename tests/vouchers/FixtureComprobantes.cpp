#include "FixtureComprobantes.h"

#include "data/uSQL.h"

namespace {

// An empty value becomes the bare literal NULL, so optional arguments left as QString() store SQL
// NULL; any non-empty value, even "0", goes through ComillasSQL.
QString Q(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("NULL") : ComillasSQL(v);
}

// Shared by Sql, Comprobante, Lineas and SetUpTestSuite; it only grows between the clear and the
// single EjecutarScript call.
QString g_script;

// The ";\n" terminator is what separates the statements once they are joined in g_script.
void Sql(const QString &s)
{
    g_script += s + QStringLiteral(";\n");
}

} // namespace

void ComprobantesTest::Comprobante(const QString &id, const QString &tipo, const QString &letra,
                                   qint64 nro, const QString &tipoAna, const QString &ana,
                                   const QString &importe, const QString &obs, const QString &plan,
                                   const QString &fecha)
{
    // %1 fills both id_comprob and id_comprob_origen, so each voucher is its own origin, and %5
    // fills both dates. The first multi-argument arg fills %1 to %9 and the second fills the
    // lowest placeholder left, %10. For example, Comprobante(ReciboCien, "REC", "X", 43, ...)
    // writes nro_comprob 43 unquoted, and nro -1 writes NULL.
    Sql(QStringLiteral("insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
                       "nro_sucursal, nro_comprob, fecha_contable, fecha_emision, "
                       "id_tipo_analitica, id_analitica, importe, observaciones, id_plan, "
                       "impreso, anulado, baja, tipo_alta, id_comprob_origen, id_usuario, "
                       "periodo) values (%1, %2, %3, '0001', %4, %5, %5, %6, %7, %8, %9, %10, 0, "
                       "0, 0, 'O', %1, 'CAJERA', '202603')")
            .arg(Q(id), Q(tipo), Q(letra), nro < 0 ? QStringLiteral("NULL") : QString::number(nro),
                 Q(fecha), Q(tipoAna), Q(ana), Q(importe), Q(obs))
            .arg(Q(plan)));
}

void ComprobantesTest::Lineas(const QString &origen, const QList<Linea> &lineas)
{
    // Writes one asientos row per Linea. %1 fills both comprob_origen and comprob_derivado, and %3
    // fills both cuota and apl_cuota. The debit/credit letter is quoted by hand and importe goes
    // in raw as a numeric literal. An empty apl applies the line to its own voucher.
    for (const Linea &l : lineas)
        Sql(QStringLiteral("insert into asientos (comprob_origen, nro_pase, comprob_derivado, "
                           "cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, "
                           "id_analitica, debe_haber, importe, apl_comprob, apl_cuota, "
                           "sec_aplicacion, observaciones) values (%1, %2, %1, %3, %4, %5, %6, "
                           "%7, '%8', %9, %10, %3, 1, %11)")
                .arg(Q(origen), QString::number(l.pase), QString::number(l.cuota), Q(l.fecha),
                     Q(l.cuenta), Q(l.tipoAna), Q(l.ana), QString(QLatin1Char(l.dh)), l.importe)
                .arg(Q(l.apl.isEmpty() ? origen : l.apl), Q(l.obs)));
}

void ComprobantesTest::SetUpTestSuite()
{
    CrearBase();
    // Without this clear, a second suite setup in the same process would replay the earlier
    // inserts along with the new ones.
    g_script.clear();
    // Converted once so the member id can sit inside the Linea initializer lists.
    const QString s = Socio;
    Sql("insert into dependen (id_analitica, descripcion) values ('00490001', 'MINISTERIO DE "
        "SALUD')");
    // The second member has a file number with a letter and a seven-digit CUIL against the first's
    // eleven digits, and no document.
    Sql("insert into socios (id_analitica, apellido, nombre, descripcion, legajo, cuil, "
        "iddependencia, id_tipo_documento, nro_documento) values ('00400001', 'GOMEZ', 'LUIS', "
        "'GOMEZ, LUIS', '1234', '20123456789', '00490001', '001001', '22333444'), ('00400002', "
        "'RUIZ', 'EVA', 'RUIZ, EVA', 'A-77', '2012345', '00490001', NULL, NULL)");
    Sql("insert into proveedores (id_analitica, descripcion, domicilio) values ('00500001', "
        "'LIBRERIA CENTRAL', 'Av. Corrientes 1234')");
    Sql("insert into bancos (id_analitica, descripcion, domicilio) values ('00300001', 'BANCO "
        "DEL SUR', 'San Martín 50')");
    // PF1 carries no analytic, while OC1 is tied to supplier 00500001.
    Sql("insert into planes (idplan, descripcion, tipo, id_tipo_analitica, id_analitica) values "
        "('PF1', 'Seguro de sepelio', 'P', NULL, NULL), ('OC1', 'Compras en cuotas', 'C', 'PRV', "
        "'00500001')");

    // A loan instalment of 1500.00, and the receipt of 1234.50 that pays part of it.
    Comprobante("001200000001", "ODI", "S", 7, "SOC", s, "1500.00", "Préstamo personal");
    // The debit and credit of 1500.00 balance the loan.
    Lineas("001200000001",
           {{1, "00100001", "SOC", s, 'D', "1500.00", {}, 1, "2026-03-31", "Cuota 1"},
            {2, "00100005", "SOC", s, 'H', "1500.00"}});
    Comprobante(Recibo, "REC", "X", 42, "SOC", s, "1234.50", "Recibo");
    // The credit line applies to the loan, so 1500.00 − 1234.50 leaves 265.50 of the instalment
    // unpaid.
    Lineas(Recibo, {{1, "00100001", "SOC", s, 'H', "1234.50", "001200000001"},
                    {2, "00100015", "NIN", {}, 'D', "1234.50"}});
    Comprobante(ReciboCien, "REC", "X", 43, "SOC", s, "100.00");
    Lineas(ReciboCien,
           {{1, "00100002", "SOC", s, 'H', "100.00"}, {2, "00100015", "NIN", {}, 'D', "100.00"}});
    Comprobante(ReciboAnulado, "REC", "X", 44, "SOC", s, "10.00");
    // The literal id is ReciboAnulado, and the update only works because it comes after that
    // voucher's insert in the same script.
    Sql("update comprobantes set anulado=1 where id_comprob='001900000044'");

    // A loan of 12 instalments of 100.00 from 11/2004 handed over whole.
    Comprobante(Prestamo12, "ODI", "S", 8, "SOC", s, "1200.00", "Préstamo 12 cuotas", {},
                "2004-10-15");
    // Values are positional, so they follow the table's column order.
    Sql("insert into tasas_prestamo values ('001200000012', 0.5, 1000.00, 12, 0, 0)");
    QList<Linea> doce;
    // addMonths keeps day 30 where it exists and clamps it otherwise. k=2 gives 2004-12-30, k=4
    // gives 2005-02-28 and k=5 gives 2005-03-30.
    for (int k = 1; k <= 12; ++k)
        doce << Linea{k,  "00100001", "SOC",
                      s,  'D',        "100.00",
                      {}, k,          QDate(2004, 11, 30).addMonths(k - 1).toString("yyyy-MM-dd")};
    // Twelve debits of 100.00 are balanced by one credit of 1200.00.
    doce << Linea{13, "00100005", "SOC", s, 'H', "1200.00"};
    Lineas(Prestamo12, doce);
    // A loan of 4 from 11/2004 paid out in cash less its expenses: its detail of values.
    Comprobante(Prestamo4, "ODI", "S", 9, "SOC", s, "400.00", "Préstamo 4 cuotas", {},
                "2004-10-15");
    Sql("insert into tasas_prestamo values ('001200000004', 0.5, 400.00, 4, 0, 0)");
    // Credits of 380.00 cash and 20.00 expenses add up to the four debits of 100.00.
    Lineas(Prestamo4,
           {{1, "00100015", "NIN", {}, 'H', "380.00", {}, 1, "2004-10-15", "Pago en efectivo"},
            {2, "00100019", "NIN", {}, 'H', "20.00", {}, 1, "2004-10-15", "Gastos de otorgamiento"},
            {3, "00100001", "SOC", s, 'D', "100.00", {}, 1, "2004-11-30", "Cuota 1"},
            {4, "00100001", "SOC", s, 'D', "100.00", {}, 2, "2004-12-31", "Cuota 2"},
            {5, "00100001", "SOC", s, 'D', "100.00", {}, 3, "2005-01-31", "Cuota 3"},
            {6, "00100001", "SOC", s, 'D', "100.00", {}, 4, "2005-02-28", "Cuota 4"}});

    // A loan instalment of 100.00 cancelled early: interest 20.00 off, costs 4.00 on.
    Comprobante("001200000006", "ODI", "S", 10, "SOC", s, "100.00", "Préstamo 6 cuotas");
    Lineas("001200000006", {{1, "00100001", "SOC", s, 'D', "100.00", {}, 1, "2026-04-30"},
                            {2, "00100005", "SOC", s, 'H', "100.00"}});
    Comprobante(Cancelacion, "POR", "X", 5, "SOC", s, "84.00");
    // 100.00 − 20.00 + 4.00 = 84.00, the voucher amount. Credits of 100 + 4 match debits of 20 +
    // 84.
    Lineas(Cancelacion, {{1, "00100001", "SOC", s, 'H', "100.00", "001200000006"},
                         {2, "00100007", "NIN", {}, 'D', "20.00", "001200000006"},
                         {3, "00100010", "NIN", {}, 'H', "4.00", "001200000006"},
                         {4, "00100015", "NIN", {}, 'D', "84.00"}});
    // Member 00409999 has no socios row, and the voucher has no lines.
    Comprobante(CancelacionSinSocio, "POR", "X", 6, "SOC", "00409999", "1.00");

    // A fixed benefit of 150.00 that replaces an earlier one; its amount is 175.25 from 03/2026.
    Comprobante("001400000000", "PFI", "S", 3, "SOC", s, "120.00", {}, "PF1");
    Comprobante(Prestacion, "PFI", "S", 4, "SOC", s, "150.00", {}, "PF1");
    // id_comprob_ant points at the 120.00 voucher inserted just above.
    Sql("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
        "cuotas_descontadas, fecha_inicio, fecha_fin, importe_inicial, suspendido, reemplazado, "
        "id_comprob_ant) values ('00400001', 'PF1', '001400000001', 2, 0, '2026-01-01', "
        "'2026-12-31', 150.00, 0, 0, '001400000000')");
    // The amount rises from 150.00 to 175.25 only in period 202603.
    Sql("insert into planes_periodo (id_plan, id_socio, periodo, id_comprob, importe) values "
        "('PF1', '00400001', '202601', '001400000001', 150.00), ('PF1', '00400001', '202602', "
        "'001400000001', 150.00), ('PF1', '00400001', '202603', '001400000001', 175.25)");
    // One without end date or term, for a member whose file number and CUIL do not format.
    Comprobante(PrestacionRara, "PFI", "S", 5, "SOC", SocioRaro, "80.00", {}, "PF1");
    // Only these columns are given, so the others take their table defaults.
    Sql("insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, fecha_inicio, "
        "importe_inicial) values ('00400002', 'PF1', '001400000002', 0, '2026-02-01', 80.00)");
    Sql("insert into novedades_prestaciones (id_socio, id_plan, operacion, id_comprob, "
        "importe_inicial, fecha_inicio) values ('00400002', 'PF1', 'A', '001400000002', 80.00, "
        "'2026-02-01')");

    // A supplier's settlement and the payment order that pays it; a bank reversal.
    Comprobante("001800000001", "LPR", "X", 1, "PRV", "00500001", "50.00");
    Lineas("001800000001", {{1, "00100016", "PRV", "00500001", 'H', "50.00"},
                            {2, "00100019", "NIN", {}, 'D', "50.00"}});
    Comprobante(OrdenPago, "OPA", "X", 9, "PRV", "00500001", "50.00", "Resmas de papel");
    // The debit applies to the settlement 001800000001, which cancels its 50.00 credit to the
    // supplier.
    Lineas(OrdenPago, {{1, "00100016", "PRV", "00500001", 'D', "50.00", "001800000001"},
                       {2, "00100015", "NIN", {}, 'H', "50.00"}});
    // A bank voucher with no ledger lines.
    Comprobante(Reversion, "RBA", "X", 11, "BCO", "00300001", "75.10", "Débito rechazado");

    // A purchase order of 3 instalments of 50.00 from 05/2026 without loan terms.
    Comprobante(OrdenCompra, "OCO", "S", 21, "SOC", s, "150.00", "Compra de útiles", "OC1");
    // The voucher has no tasas_prestamo row.
    Lineas(OrdenCompra, {{1, "00100001", "SOC", s, 'D', "50.00", {}, 1, "2026-05-31"},
                         {2, "00100001", "SOC", s, 'D', "50.00", {}, 2, "2026-06-30"},
                         {3, "00100001", "SOC", s, 'D', "50.00", {}, 3, "2026-07-31"},
                         {4, "00100016", "PRV", "00500001", 'H', "150.00"}});
    // Every insert and the update run here in the order they were appended.
    base->EjecutarScript(g_script);
}

QStringList ComprobantesTest::Textos(const Informes::TDocumento &d, int pagina)
{
    QStringList r;
    // Only elements holding TTexto are kept, in the order the page lists them.
    for (const auto &e : d.paginas.at(pagina).elementos)
        if (auto *t = std::get_if<Informes::TTexto>(&e))
            r << t->texto;
    return r;
}

QString ComprobantesTest::Todo(const Informes::TDocumento &d)
{
    QStringList r;
    for (int p = 0; p < int(d.paginas.size()); ++p)
        r << Textos(d, p);
    // Page boundaries are lost, so a text at the end of one page reads the same as one followed by
    // another on the same page.
    return r.join(QStringLiteral(" | "));
}
