/*
 * Loads the shared cheque data once per suite, then builds each cheque the way a real payment
 * would: an origin voucher, its debit line, and a payment settled through TAsignarFormasCobroPago
 * whose single cheque line derives a CHQ voucher. The cheque line uses the bank kBanco and the
 * account of the inserted payment means, which ties it to the checkbook kChequera. Cheque
 * therefore relies on the suite data being loaded first.
 */
#include "FixtureCheques.h"

#include "treasury/UAsignarFormasCobroPago.h"

// Matches the bank row inserted below and the analytic that owns checkbook CHQ900.
const QString ChequesTest::kBanco = QStringLiteral("00300001");
const QString ChequesTest::kChequera = QStringLiteral("CHQ900");

void ChequesTest::SetUpTestSuite()
{
    CrearBase();
    // The checkbook covers 1000-1049, with next number 1001, next sequence 2 and cheques_a_mano 1.
    // Its two sequences use formats F1 and F2, whose strings are stored as given.
    base->EjecutarScript(
        "insert into forma_cobropago (id_forma_cobropago, descripcion, id_cuenta_contable, "
        "id_tipo_analitica, pide_analitica, comp_derivado, nro_derivado_nulo, definida, a_orden) "
        "values ('009001', 'Cheque a emitir', '00100006', 'BCO', 'S', 'CHQ', 1, 0, 1);"
        "insert into dependen (id_analitica, descripcion) values ('00190001', 'LEGISLATURA');"
        "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia) values "
        "('00200001', 'PEREZ', 'JUAN', 'PEREZ, JUAN', '00190001');"
        "insert into proveedores (id_analitica, descripcion) values ('00400001', 'LIBRERIA');"
        "insert into bancos (id_analitica, descripcion, permite_emitir_cheques) values "
        "('00300001', 'BANCO DE PRUEBA', 1), ('00300002', 'OTRO BANCO', 1);"
        "insert into formato_cheque (id_formato, descripcion, cadena) values "
        "('F1', 'Primera posición', ',27,64;%FEMILET1%,13,10;%AORDENDE40-3%,13,10;"
        "%IMPLET4030%,13,10;%IMPNUM%,12'),"
        "('F2', 'Segunda posición', ',27,64;%ESPACIOS05%;%FCONLETCPD1%,13,10;%aordende4030%,"
        "13,10;%IMPLET50S1%;%IMPNUM%,,FIN,12');"
        "insert into chequeras (id_chequera, id_tipo_analitica, id_analitica, id_tipo_comprob, "
        "nro_chequera, tipo, letra_serie, nro_desde, nro_hasta, activa, prox_nro, prox_sec, "
        "cheques_a_mano) values ('CHQ900', 'BCO', '00300001', 'CHQ', '7', 'PRE-IMPRESA', 'A', "
        "1000, 1049, 1, 1001, 2, 1);"
        "insert into secuencia_chequera (id_chequera, secuencia, id_formato) values "
        "('CHQ900', 1, 'F1'), ('CHQ900', 2, 'F2');");
}

QString ChequesTest::Cheque(const QString &importe, const QString &aOrdenDe, const QDate &emision,
                            const QDate &deposito, const QString &tipoAnalitica,
                            const QString &idAnalitica)
{
    // importe must be text that DesdeTexto accepts, such as "1500.50".
    const Currency monto = *Currency::DesdeTexto(importe);
    QString id;
    // All postings share one transaction. id is captured by reference so the cheque can be looked
    // up after it commits.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante d;
        d.tipo = "ODI";
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = emision;
        d.tipoAnalitica = tipoAnalitica;
        d.idAnalitica = idAnalitica;
        d.importe = monto;
        d.tipoAlta = mutual->Definicion("TALTA_ORIGEN");
        id = mutual->AltaComprobante(d);
        TDatosAsiento a;
        // The voucher is its own origin, derived and applied voucher, on instalment 1.
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = 1;
        a.cuota = a.aplCuota = 1;
        a.fAplicacion = emision;
        a.cuenta = "00100005";
        a.tipoAnalitica = tipoAnalitica;
        a.idAnalitica = idAnalitica;
        // A debit for the full amount on 00100005. The payment below posts on the credit side
        // ("H"), so the two balance.
        a.debeHaber = QLatin1Char('D');
        a.importe = monto;
        mutual->AltaAsiento(a);

        TAsignarFormasCobroPago pago(*mutual);
        pago.Asociar();
        pago.TipoAnalitica = tipoAnalitica;
        pago.IdAnalitica = idAnalitica;
        pago.DebeHaber = "H";
        pago.DebeHaberContrario = "D";
        pago.Fecha = emision;
        TRenglonFormaPago r;
        r.fecha = emision;
        r.importe = monto;
        r.aOrdenDe = aOrdenDe;
        r.cuenta = "00100006";
        r.tipoDerivado = "CHQ";
        // The cheque is created without a number, which leaves it waiting to be printed.
        r.nroNoRequerido = "1";
        r.tipoAnalitica = "BCO";
        r.idAnalitica = kBanco;
        r.esCheque = "1";
        pago.Renglones = {r};
        // Writes the payment against the origin voucher. This derives the CHQ voucher found below.
        pago.Grabar(id, 2);
    });
    // Finds the cheque by its origin. This assumes one CHQ voucher per payment.
    const QString cheque =
        Valor1("select id_comprob from comprobantes where id_tipo_comprob='CHQ' and "
               "id_comprob_origen='" +
               id + "'");
    // The deposit date becomes the cheque's accounting date, and is stored only when it differs.
    // For example, issued on 5 March and deposited on 20 March gives a fecha_contable of 20 March.
    if (deposito != emision)
        Ejecutar("update comprobantes set fecha_contable='" + deposito.toString(Qt::ISODate) +
                 "' where id_comprob='" + cheque + "'");
    return cheque;
}

QString ChequesTest::Origen(const QString &cheque)
{
    return Valor1("select id_comprob_origen from comprobantes where id_comprob='" + cheque + "'");
}
