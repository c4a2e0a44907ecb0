/*
 * LineasPendientes walks the member's balances in the receivable-from-members account. Each
 * balance owed to the member, of at least a cent, becomes a line carrying the channel and period
 * of its order voucher. Grabar checks the chosen lines, then works in one transaction. It locks
 * their order vouchers and compares the pending amounts read again against the listed ones. It
 * then creates the load voucher, writes three entries per line and spreads the total over the
 * member's loan debts up to the period. Last, it sets the voucher's amount.
 */
#include "collections/UCargaAnticipada.h"

#include "core/uPeriodo.h"

#include <QHash>

namespace {

const QString kObservaciones = QStringLiteral("Carga Anticipada de Cobranza");
const Currency kCentavo = Currency::DesdeCentavos(1);

// An unreadable balance throws instead of counting as zero, so no line or debt is built from a bad
// figure.
Currency Saldo(const cRecSet *r)
{
    const auto v = Currency::DesdeTexto(Valor(r, QStringLiteral("saldo")));
    if (!v)
        throw ECargaAnticipadaError(
            QStringLiteral("Saldo inválido: '%1'").arg(Valor(r, QStringLiteral("saldo"))));
    return *v;
}

// Builds the key pairing a voucher with an instalment: voucher A and instalment 3 give "A/3".
QString Clave(const QString &comprob, int cuota)
{
    return comprob + QLatin1Char('/') + QString::number(cuota);
}

} // namespace

TCargaAnticipada::TCargaAnticipada(CMutual &mutual) : m(mutual)
{
    // Read once here, because EsEditable compares every line against it.
    m_tipoDependencia = m.Definicion(QStringLiteral("TANA_DEPENDENCIA"));
}

std::vector<TLineaCargaAnticipada> TCargaAnticipada::LineasPendientes(const QString &socio)
{
    TFiltroSaldos f;
    f.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
    f.idAnalitica = socio;
    f.cuenta = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    f.orden = QStringLiteral("a.f_aplicacion, a.apl_comprob, a.apl_cuota");
    std::vector<TLineaCargaAnticipada> lineas;
    QHash<QString, QString> tipos;
    auto r = m.ConsultarSaldos(f);
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        // An order line is a credit of the member.
        const Currency pendiente = -Saldo(x);
        // A balance of -150.00 gives a line pending 150.00. A positive balance, or one whose
        // negation is under a cent, is skipped.
        if (pendiente < kCentavo)
            continue;
        TLineaCargaAnticipada l;
        // Only the first ten characters are parsed, as yyyy-MM-dd; any other form yields an
        // invalid QDate.
        l.fecha = QDate::fromString(Valor(x, QStringLiteral("f_aplicacion")).left(10),
                                    QStringLiteral("yyyy-MM-dd"));
        l.comprobOrden = Valor(x, QStringLiteral("apl_comprob"));
        l.cuota = Valor(x, QStringLiteral("apl_cuota")).toInt();
        l.importe = l.pendiente = pendiente;
        // A missing order voucher aborts the whole listing instead of dropping the line.
        auto c = m.BuscarComprobanteVigente(l.comprobOrden);
        if (!c)
            throw ECargaAnticipadaError(
                QStringLiteral("No existe la orden de cobranza %1").arg(l.comprobOrden));
        l.tipoCanal = Valor(c.get(), QStringLiteral("id_tipo_analitica"));
        l.idCanal = Valor(c.get(), QStringLiteral("id_analitica"));
        l.periodo = Valor(c.get(), QStringLiteral("periodo"));
        // Type descriptions are kept per call, so each distinct channel type costs one query.
        if (!tipos.contains(l.tipoCanal))
            tipos[l.tipoCanal] = m.ConsultarValor(
                QStringLiteral("select descripcion  from tipo_analitica where id_tipo_analitica=") +
                m.Q(l.tipoCanal));
        l.descripcionTipo = tipos[l.tipoCanal];
        // The channel description stays empty when its analytic is not found.
        if (auto a = m.ObtenerAnalitica(l.tipoCanal, l.idCanal))
            l.descripcionCanal = Valor(a.get(), QStringLiteral("descripcion"));
        lineas.push_back(std::move(l));
    }
    return lineas;
}

QString TCargaAnticipada::PeriodoDe(const std::vector<TLineaCargaAnticipada> &lineas)
{
    // The rows come ordered by application date first, so this is the period of the latest-dated
    // line. An empty list gives an empty period, which Grabar rejects.
    return lineas.empty() ? QString() : lineas.back().periodo;
}

bool TCargaAnticipada::EsEditable(const TLineaCargaAnticipada &l) const
{
    // Only lines whose channel type equals the TANA_DEPENDENCIA definition may load less than
    // pending.
    return l.tipoCanal == m_tipoDependencia;
}

bool TCargaAnticipada::ImporteValido(const TLineaCargaAnticipada &l, Currency importe)
{
    // With 100.00 pending, any amount from 0.01 to 100.00 passes, while 0 and 100.01 fail.
    return importe >= kCentavo && importe <= l.pendiente;
}

QString TCargaAnticipada::Grabar(const QString &socio,
                                 const std::vector<TLineaCargaAnticipada> &elegidas,
                                 const QString &periodo, const QDate &fecha)
{
    // These checks run before the transaction, so a rejected call writes nothing.
    if (elegidas.empty())
        throw ECargaAnticipadaError(QStringLiteral("No se eligió ninguna orden de cobranza"));
    if (periodo.isEmpty())
        throw ECargaAnticipadaError(QStringLiteral("Falta el período de la carga"));
    for (const TLineaCargaAnticipada &l : elegidas) {
        if (!ImporteValido(l, l.importe))
            throw ECargaAnticipadaError(QStringLiteral("Importe inválido para la orden %1: %2")
                                            .arg(l.comprobOrden, l.importe.Texto(2)));
        // A non-editable line must load exactly its pending amount.
        if (l.importe != l.pendiente && !EsEditable(l))
            throw ECargaAnticipadaError(
                QStringLiteral("El importe de un débito bancario no se puede modificar"));
    }
    const QString cuentaCarga = m.Definicion(QStringLiteral("CC_CARGANTCOB"));
    const QString tipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    const QString tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString sinLetra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    const QString tipoComprob = m.Definicion(QStringLiteral("TCOM_CARGANTCOB"));
    const QString cuentaOrden = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    const QString cuentaCanal = m.Definicion(QStringLiteral("CC_ACOBBANDEP"));
    const QString cuentaDeuda = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    QString idComprob;
    m.EjecutarEnTransaccion([&] {
        // The vouchers of the lines are locked before their balances are read again: an intake
        // on another workstation may have settled them since they were listed.
        {
            QStringList ordenes;
            for (const TLineaCargaAnticipada &l : elegidas)
                if (!ordenes.contains(l.comprobOrden))
                    ordenes << m.Q(l.comprobOrden);
            // The lock query's result is not read: it serves only to hold the vouchers until the
            // unit ends.
            m.Consultar(
                QStringLiteral("select id_comprob from comprobantes where id_comprob in (") +
                ordenes.join(QLatin1Char(',')) + QStringLiteral(") for update"));
        }
        QHash<QString, Currency> pendientes;
        // Listing again inside the transaction also repeats its voucher and analytic lookups, now
        // under the lock.
        for (const TLineaCargaAnticipada &l : LineasPendientes(socio))
            pendientes[Clave(l.comprobOrden, l.cuota)] = l.pendiente;
        for (const TLineaCargaAnticipada &l : elegidas) {
            const auto p = pendientes.constFind(Clave(l.comprobOrden, l.cuota));
            // A line that vanished or whose pending amount differs throws, so the whole unit is
            // undone.
            if (p == pendientes.constEnd() || *p != l.pendiente)
                throw ECargaAnticipadaError(
                    QStringLiteral("El importe pendiente de la orden %1 cambió desde que se "
                                   "listó; vuelva a elegir el socio")
                        .arg(l.comprobOrden));
        }

        TDatosComprobante c;
        c.tipo = tipoComprob;
        c.letra = sinLetra;
        c.sucursal = m.Sucursal();
        c.fechaContable = fecha;
        c.fechaEmision = fecha;
        c.tipoAnalitica = tipoSocio;
        c.idAnalitica = socio;
        c.observaciones = kObservaciones;
        c.tipoAlta = tipoAlta;
        c.periodo = periodo;
        // The voucher is created without an amount; ActualizarImporteComprobante sets the total at
        // the end.
        idComprob = m.AltaComprobante(c);

        // Entry numbers run from 1 across every entry of the voucher, whatever its section.
        int pase = 0;
        TDatosAsiento a;
        a.comprobOrigen = idComprob;
        a.comprobDerivado = idComprob;
        a.fAplicacion = fecha;
        a.observaciones = kObservaciones;
        // a is reused across calls, so fields this lambda does not set keep earlier values. Only
        // the last credit changes observaciones.
        auto linea = [&](const QString &cuenta, const QString &tipo, const QString &id, QChar dh,
                         Currency importe, const QString &aplComprob, int aplCuota, int cuota) {
            a.nroPase = ++pase;
            a.cuenta = cuenta;
            a.tipoAnalitica = tipo;
            a.idAnalitica = id;
            a.debeHaber = dh;
            a.importe = importe;
            a.aplComprob = aplComprob;
            a.aplCuota = aplCuota;
            a.cuota = cuota;
            m.AltaAsiento(a);
        };
        Currency total;
        int k = 0;
        // For each line, the order item is debited to cancel the member's credit. The advance-load
        // account is debited and the channel receivable credited under item k of this voucher.
        // Lines of 100 and 50 give entries 1 to 6, items 1 and 2, and a total of 150.
        for (const TLineaCargaAnticipada &l : elegidas) {
            ++k;
            linea(cuentaOrden, tipoSocio, socio, QLatin1Char('D'), l.importe, l.comprobOrden,
                  l.cuota, 1);
            linea(cuentaCarga, tipoSocio, socio, QLatin1Char('D'), l.importe, idComprob, k, k);
            linea(cuentaCanal, l.tipoCanal, l.idCanal, QLatin1Char('H'), l.importe, idComprob, k,
                  k);
            total += l.importe;
        }

        // The total goes to the debts, oldest first; what is left stays as a credit.
        TFiltroSaldos f;
        f.tipoAnalitica = tipoSocio;
        f.idAnalitica = socio;
        f.cuenta = cuentaDeuda;
        f.periodo = periodo;
        f.hastaPeriodo = true;
        f.orden = QStringLiteral("a.f_aplicacion, a.apl_comprob, a.apl_cuota");
        struct TDeuda
        {
            QString cuenta, comprob;
            int cuota;
            Currency saldo;
        };
        std::vector<TDeuda> deudas;
        {
            // The block frees the record set before any entry is written.
            auto r = m.ConsultarSaldos(f);
            for (const cRecSet *x = r.get(); x; x = x->Siguiente())
                deudas.push_back({Valor(x, QStringLiteral("id_cuenta_contable")),
                                  Valor(x, QStringLiteral("apl_comprob")),
                                  Valor(x, QStringLiteral("apl_cuota")).toInt(), Saldo(x)});
        }
        // With a total of 150 and debts of 100 and 80, the first debt gets 100 and the second 50,
        // leaving nothing. With only the 100 debt, the remaining 50 is written as a credit.
        Currency resto = total;
        for (const TDeuda &d : deudas) {
            if (resto < kCentavo)
                break;
            // Debts below a cent, including credit balances, take nothing.
            if (d.saldo < kCentavo)
                continue;
            const Currency b = std::min(d.saldo, resto);
            resto -= b;
            // A row with no account falls back to the CC_DPRESTAMO definition.
            linea(d.cuenta.isEmpty() ? cuentaDeuda : d.cuenta, tipoSocio, socio, QLatin1Char('H'),
                  b, d.comprob, d.cuota, 1);
        }
        if (resto >= kCentavo) {
            a.observaciones = QStringLiteral("Saldo a favor");
            linea(cuentaDeuda, tipoSocio, socio, QLatin1Char('H'), resto, idComprob, 1, 1);
        }
        // Sets the voucher amount to the sum of the loaded amounts, not to the part applied to
        // debts.
        m.ActualizarImporteComprobante(idComprob, total);
    });
    return idComprob;
}
