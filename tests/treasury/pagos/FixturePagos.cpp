/*
 * Builds the database and helpers for the payment tests. The suite is set up once: dependencies,
 * three members, two plans, a bank with one checkbook, two means of form 4 and sixteen open
 * periods starting a month before today. Before each test an ini file and a cleared message log
 * are set up, and after each test every voucher, posting, rate, cut and cheque analytic is
 * deleted, so only the suite's data carries over. The helpers create vouchers and postings inside
 * transactions. DialogosPago answers the entry dialog from a queue of (number, amount) attempts,
 * which both Asignar helpers fill before asking the controller to assign.
 */
#include "FixturePagos.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"

#include <QFile>

bool DialogosPago::PedirDatos(TDatosCobroPago &d)
{
    // Counted on every call, even with an empty queue, so a test can tell whether the controller
    // opened the dialog at all.
    ++pedidos;
    // Attempts are taken in order and each is consumed even when refused, so a later call never
    // retries it.
    while (!intentos.empty()) {
        const auto [numero, importe] = intentos.front();
        intentos.pop_front();
        d.numeroComprobante = numero;
        // The analytic is filled only when the dialog shows its search and nothing was chosen yet;
        // the id doubles as its description.
        if (d.mostrarBusquedaAnalitica && d.idAnalitica.isEmpty()) {
            d.idAnalitica = analitica;
            d.descripcionAnalitica = analitica;
        }
        d.serieComprobante = serie;
        // Acceptance needs both the check and the accept step; the dialog's own date is passed
        // back as text.
        if (d.PuedeAceptar(importe) && d.Aceptar(FechaATexto(d.fecha), importe))
            return true;
    }
    // Reached when no attempt was queued or every queued one was refused.
    return false;
}

void PagosTest::SetUpTestSuite()
{
    CrearBase();
    QString sql = QStringLiteral(
        "insert into dependen (id_analitica, descripcion, vgac) values "
        "('00190001', 'CON RECARGO', 0.05), ('00190002', 'ENVIADA', 0.05);"
        "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, legajo, "
        "cuil, a_orden_de) values "
        "('00200001', 'PEREZ', 'JUAN', 'PEREZ, JUAN', '00190001', '123', '20123456786', "
        "'JUAN PEREZ'),"
        "('00200002', 'GOMEZ', 'ANA', 'GOMEZ, ANA', '00190002', '124', '27123456780', NULL),"
        "('00200003', 'DIAZ', 'LUIS', 'DIAZ, LUIS', '00190001', '125', '20111111112', NULL);"
        "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
        "induccion, especial, ignorar_gastos_intereses) values "
        "('P12', 'Personal 12 cuotas', 'D', 1, 1, 12, 0.60, 1.00, 0, 0),"
        "('PS', 'Subsidio', 'S', 1, 1, 12, 0.60, 1.00, 0, 0);"
        "insert into bancos (id_analitica, descripcion, permite_emitir_cheques) values "
        "('00300001', 'BANCO DEL SUR', 1);"
        "insert into chequeras (id_chequera, id_tipo_analitica, id_analitica, id_tipo_comprob, "
        "nro_chequera, tipo, letra_serie, nro_desde, nro_hasta, activa, prox_nro) values "
        "('CHQ001', 'BCO', '00300001', 'CHQ', '1', 'MANUAL', 'A', 1000, 1099, 1, 1000);"
        "insert into formas_forms (id_formulario, id_forma, signo_importe, tope_importe, "
        "control_fecha, leyenda) values (4, '001002', 'P', 0.00, 'IGN', 'Pago con cheque'), "
        "(4, '001001', 'P', 0.00, 'IGN', 'Pago en efectivo');"
        "update cuentas_contables set id_tipo_analitica_default = 'NIN' where "
        "id_cuenta_contable = '00100020';");
    // Starting a month back gives a period for last month, which FechasDeLasPantallas closes;
    // sixteen months from there leave a date three years ahead with no period.
    TPeriodo p(QDate::currentDate());
    p.MesAnterior();
    for (int i = 0; i < 16; ++i, p.SiguienteMes())
        sql += QStringLiteral("insert into periodos (periodo, estado) values ('%1', 'A');")
                   .arg(p.Texto());
    base->EjecutarScript(sql);
}

void PagosTest::SetUp()
{
    ServicioTest::SetUp();
    // Written fresh in each test's folder, with CRLF line ends.
    QFile ini(carpeta.filePath(QStringLiteral("ORBELIA.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Contabilidad]\r\nSucursal=0001\r\n");
    ini.close();
    // Messages from earlier tests or setup are dropped so each test reads only its own.
    Guion().Limpiar();
}

void PagosTest::TearDown()
{
    ServicioTest::TearDown();
    // Postings are deleted before the vouchers they belong to.
    base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                         "tasas_prestamo; delete from cortes_dependencias; delete from "
                         "cheques_emitidos_analiticas;");
}

QString PagosTest::Prestamo(const QString &socio, const QDate &primera, const QString &plan,
                            const QString &cuota)
{
    // The text must parse: the optional result is dereferenced without a check.
    const Currency c = *Currency::DesdeTexto(cuota);
    QString id;
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante d;
        d.tipo = Def("TCOM_ODINERO");
        d.letra = Def("LCOM_SINLETRA");
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::currentDate();
        d.tipoAnalitica = "SOC";
        d.idAnalitica = socio;
        d.importe = Currency::DesdeEntero(10000);
        d.observaciones = "Préstamo 12 cuotas";
        d.idPlan = plan;
        d.tipoAlta = Def("TALTA_ORIGEN");
        id = mutual->AltaComprobante(d);
        for (int k = 1; k <= 13; ++k) {
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
            a.nroPase = k;
            a.cuota = a.aplCuota = k <= 12 ? k : 1;
            // For example, with primera on 10/01 instalment 12 falls due on 10/12 of the same
            // year.
            a.fAplicacion = k <= 12 ? primera.addMonths(k - 1) : QDate::currentDate();
            a.cuenta = k <= 12 ? "00100001" : "00100015";
            if (k <= 12) {
                a.tipoAnalitica = "SOC";
                a.idAnalitica = socio;
            }
            a.debeHaber = k <= 12 ? QLatin1Char('D') : QLatin1Char('H');
            // The credit equals the sum of the twelve debits, not the loan's 10000: 1123.90 × 12 =
            // 13486.80, so the voucher balances.
            a.importe = k <= 12 ? c : c.Por(12);
            mutual->AltaAsiento(a);
        }
    });
    // The rate row is inserted after the transaction commits.
    Ejecutar("insert into tasas_prestamo (id_comprob, tnav, prestamo, cuotas, gastos_fijos, "
             "gastos_porcent) values ('" +
             id + "', 0.60, 10000.00, 12, 0.00, 0.0000)");
    return id;
}

void PagosTest::PagarCuota(const QString &prestamo, int k, const QString &importe)
{
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante d;
        d.tipo = Def("TCOM_RECIBO");
        d.letra = Def("LCOM_SINLETRA");
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::currentDate();
        d.importe = *Currency::DesdeTexto(importe);
        d.tipoAlta = Def("TALTA_ORIGEN");
        // The receipt is the origin of both lines; the first one is applied to the loan and
        // instalment k.
        const QString id = mutual->AltaComprobante(d);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = id;
        a.nroPase = 1;
        a.cuota = 1;
        a.fAplicacion = QDate::currentDate();
        a.cuenta = "00100001";
        a.tipoAnalitica = "SOC";
        // The member is read from the loan voucher, so the credit lands on that member's account.
        a.idAnalitica = mutual->ConsultarValor("select id_analitica from comprobantes where "
                                               "id_comprob = '" +
                                               prestamo + "'");
        a.debeHaber = QLatin1Char('H');
        a.importe = d.importe;
        a.aplComprob = prestamo;
        a.aplCuota = k;
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuenta = "00100015";
        // The second line reuses the first and drops its analytic, leaving a plain debit on
        // 00100015 applied to the receipt itself.
        a.tipoAnalitica.clear();
        a.idAnalitica.clear();
        a.debeHaber = QLatin1Char('D');
        a.aplComprob = id;
        a.aplCuota = 1;
        mutual->AltaAsiento(a);
    });
}

QString PagosTest::Item(const QString &socio, const QString &importe, bool credito)
{
    QString id;
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante d;
        d.tipo = Def("TCOM_ODINERO");
        d.letra = Def("LCOM_SINLETRA");
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate::currentDate();
        d.tipoAnalitica = "SOC";
        d.idAnalitica = socio;
        d.importe = *Currency::DesdeTexto(importe);
        d.observaciones = "A entregar";
        d.idPlan = "P12";
        d.tipoAlta = Def("TALTA_ORIGEN");
        id = mutual->AltaComprobante(d);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = 1;
        a.cuota = a.aplCuota = 1;
        a.fAplicacion = QDate::currentDate();
        a.cuenta = "00100005";
        a.tipoAnalitica = "SOC";
        a.idAnalitica = socio;
        // Credit means owed to the member, which the classification screen shows as a positive
        // debt; false gives the member-in-debit case.
        a.debeHaber = credito ? QLatin1Char('H') : QLatin1Char('D');
        a.importe = d.importe;
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuenta = "00100015";
        a.tipoAnalitica.clear();
        a.idAnalitica.clear();
        // The counter line always takes the opposite side, so the voucher balances at any amount.
        a.debeHaber = credito ? QLatin1Char('D') : QLatin1Char('H');
        mutual->AltaAsiento(a);
    });
    return id;
}

bool PagosTest::Asignar(TAsignarFormasCobroPago &f, const QString &forma, const QString &importe,
                        const QString &numero)
{
    for (int i = 0; i < f.Formas.size(); ++i)
        if (f.Formas[i].idForma == forma) {
            // AsignarForma reports nothing, so success is judged by whether a row was added; a
            // refused dialog leaves the count unchanged.
            const int antes = int(f.Renglones.size());
            // Queued before the call because the controller asks the dialog while assigning.
            dialogos.intentos.push_back({numero, importe});
            f.AsignarForma(i);
            return f.Renglones.size() > antes;
        }
    // A means id not offered fails the test but still returns false.
    ADD_FAILURE() << "no se ofrece la forma " << forma.toStdString();
    return false;
}

QStringList PagosTest::Lineas(const QString &id)
{
    QStringList r;
    auto filas = mutual->Consultar(
        "select nro_pase, id_cuenta_contable, debe_haber, importe, apl_comprob, apl_cuota, "
        "detalle_impresion, id_analitica from asientos where comprob_origen='" +
        id + "' order by nro_pase");
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        // A line applied to its own voucher reads "propio", for example "3 00100015 H 200.00
        // propio 1 FP".
        QStringList partes{f->Valor("nro_pase"),
                           f->Valor("id_cuenta_contable"),
                           f->Valor("debe_haber"),
                           f->Valor("importe"),
                           f->Valor("apl_comprob") == id ? "propio" : f->Valor("apl_comprob"),
                           f->Valor("apl_cuota"),
                           f->Valor("detalle_impresion"),
                           f->Valor("id_analitica")};
        // Empty values are removed, so a line with no detail or analytic has fewer words and later
        // fields move left.
        partes.removeAll(QString());
        r << partes.join(' ');
    }
    return r;
}
