/*
 * Closes one employer's collection for one period. The constructor reads the account and voucher
 * definitions and derives the dates. EjecutarCierre checks that the send closing exists and runs
 * Ejecutar in one transaction, leaving m_estado Terminado, or Anulado on abort or error. Ejecutar
 * reports stages 0 to 8 through OnEtapa, and its member-list callbacks can stop it before anything
 * is written. It then creates the closing and rejection vouchers, reverses pending order balances,
 * carries each member's debt with a charge, and sends the difference to interest. LineaNueva
 * numbers every entry on the closing voucher through m_contador.
 */
#include "collections/UCierreCobranza.h"

#include "collections/UServicioCierres.h"
#include "collections/UServicioOrdenesCobranza.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "members/UServicioSocios.h"

#include <QHash>
#include <vector>

namespace {

// Ends the unit without an error: a member-list dialog asked to stop.
struct TCierreAbortado
{
};

const Currency kCentavo = Currency::DesdeCentavos(1);

// Throws with the column's name when the text is not an amount.
Currency Importe(const cRecSet *r, const QString &columna)
{
    const auto v = Currency::DesdeTexto(Valor(r, columna));
    if (!v)
        throw ECierreCobranza(
            QStringLiteral("Importe inválido en %1: '%2'").arg(columna, Valor(r, columna)));
    return *v;
}

Currency Abs(Currency c)
{
    return c < Currency() ? -c : c;
}

// An open item as DeudasDependencia lists it.
struct TFila
{
    QString socio;
    Currency saldo;
    QString aplComprob;
    int aplCuota = 0;
    QString tipo; // of the voucher that opened the item
};

// One row per record, in the order given; a bad amount in any row throws.
std::vector<TFila> Filas(const cRecSet *r)
{
    std::vector<TFila> v;
    for (; r; r = r->Siguiente())
        v.push_back({Valor(r, QStringLiteral("id_analitica")), Importe(r, QStringLiteral("saldo")),
                     Valor(r, QStringLiteral("apl_comprob")),
                     Valor(r, QStringLiteral("apl_cuota")).toInt(),
                     Valor(r, QStringLiteral("id_tipo_comprob"))});
    return v;
}

} // namespace

TCierreCobranza::TCierreCobranza(CMutual &mutual, const QString &idDependencia,
                                 const QString &periodo, const QDate &fecha,
                                 const QDate &fechaContable)
    : m(mutual), m_idDependencia(idDependencia), m_periodo(periodo), m_fecha(fecha),
      m_fechaContable(fechaContable)
{
    CuentaDeudaPrestamo = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    CuentaCargaAnticipada = m.Definicion(QStringLiteral("CC_CARGANTCOB"));
    CuentaACobrarSocios = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    CuentaACobrarBancoDependencia = m.Definicion(QStringLiteral("CC_ACOBBANDEP"));
    TipoComprobanteCargaAnticipada = m.Definicion(QStringLiteral("TCOM_CARGANTCOB"));
    TipoComprobanteRechazo = m.Definicion(QStringLiteral("TCOM_COBRECH"));
    TipoComprobanteOrden = m.Definicion(QStringLiteral("TCOM_OCOBRANZA"));
    TipoAnaliticaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));

    TPeriodo p;
    p.AsignarTexto(periodo);
    // Months outside 1 to 12 are rejected before any date is built from the period.
    if (p.Mes() < 1 || p.Mes() > 12)
        throw ECierreCobranza(QStringLiteral("Período inválido: %1").arg(periodo));
    // The table gives February 28 days in every year: the voucher is dated as the closings
    // always were.
    if (!m_fechaContable.isValid())
        m_fechaContable = CadenaAFecha(DiasDelMes().at(p.Mes() - 1) + QLatin1Char('/') +
                                       PeriodoAMesAnio(periodo));
    // Day 28 of the period dates the reversal and carry-out entries and the rejection vouchers.
    // The first day of the next month dates the carried-in items.
    m_d28 = CadenaAFecha(QStringLiteral("28/") + PeriodoAMesAnio(periodo));
    TPeriodo siguiente = p;
    siguiente.SiguienteMes();
    m_d01 = CadenaAFecha(QStringLiteral("01/") + PeriodoAMesAnio(siguiente.Texto()));
    // Any date that did not parse throws, so no later step works with an invalid date.
    if (!m_fechaContable.isValid() || !m_d28.isValid() || !m_d01.isValid())
        throw ECierreCobranza(QStringLiteral("Período inválido: %1").arg(periodo));
}

void TCierreCobranza::Etapa(int n)
{
    if (OnEtapa)
        OnEtapa(n);
}

// Only consecutive repeats are collapsed, so this relies on rows grouped by member; a member seen
// again later would be listed twice.
QList<TSocioCierre> TCierreCobranza::SociosDe(const cRecSet *r)
{
    QList<TSocioCierre> socios;
    QString anterior;
    for (; r; r = r->Siguiente()) {
        const QString socio = Valor(r, QStringLiteral("id_analitica"));
        if (socio == anterior)
            continue;
        anterior = socio;
        socios.append({socio, Valor(r, QStringLiteral("descripcion"))});
    }
    return socios;
}

void TCierreCobranza::EjecutarCierre()
{
    TServicioCierres cierres(m);
    // Checked before the transaction to fail early; Ejecutar checks again under the lock.
    if (!cierres.ExisteCorteDependencia(m_idDependencia, m_periodo))
        throw ECierreCobranza(
            QStringLiteral("No se realizó el Cierre de Envío para el período indicado"));
    m_estado = Ejecutando;
    try {
        m.EjecutarEnTransaccion([&] {
            bool abortado = false;
            Ejecutar(abortado);
            // Throwing undoes the unit; the catch below turns it into a quiet return.
            if (abortado)
                throw TCierreAbortado();
        });
    } catch (const TCierreAbortado &) {
        m_estado = Anulado;
        m_comprob.clear();
        return;
    } catch (...) {
        m_estado = Anulado;
        m_comprob.clear();
        throw;
    }
    m_estado = Terminado;
}

void TCierreCobranza::AplicarSaldosAFavor()
{
    TServicioCierres(m).AplicarSaldosAFavorDependencia(m_idDependencia, m_periodo, m_contador,
                                                       m_fecha, m_comprob);
}

Currency TCierreCobranza::AplicarSaldoAFavorSocio(const QString &socio, const QString &aplComprob,
                                                  int aplCuota, Currency importe)
{
    return TServicioCierres(m).AplicarSaldoAFavorSocio(socio, m_periodo, aplComprob, aplCuota,
                                                       importe, m_contador, m_fecha, m_comprob);
}

void TCierreCobranza::GenerarInformacionCobranzas()
{
    TServicioCierres(m).CalcularImportesCobranzas(m_periodo, m_idDependencia);
}

// Every entry hangs from the closing voucher, numbered 1, 2, 3 and on within each run.
void TCierreCobranza::LineaNueva(TDatosAsiento &a)
{
    a.comprobOrigen = m_comprob;
    a.nroPase = ++m_contador;
    m.AltaAsiento(a);
}

void TCierreCobranza::Ejecutar(bool &abortado)
{
    // A unit run again after a deadlock starts from nothing.
    m_contador = 0;
    m_comprob.clear();
    TServicioCierres cierres(m);
    TServicioOrdenesCobranza ordenes(m);

    // Another workstation closing the same employer waits here, and then finds it closed.
    cierres.BloquearDependencia(m_idDependencia);
    {
        auto corte = cierres.CorteDependencia(m_idDependencia, m_periodo, true);
        if (!corte)
            throw ECierreCobranza(
                QStringLiteral("No se realizó el Cierre de Envío para el período indicado"));
        // A non-empty cierre_cob means this period's collection was already closed.
        if (!Valor(corte.get(), QStringLiteral("cierre_cob")).isEmpty())
            throw ECierreCobranza(
                QStringLiteral("Ya se realizó el cierre de cobranza del período indicado"));
    }

    TFiltroDeudasDependencia f;
    f.idDependencia = m_idDependencia;
    f.comparacion = csDistintoDeCero;
    f.porSocio = true;

    // Stage 0: open advance loads stop the closing.
    Etapa(0);
    f.cuenta = CuentaCargaAnticipada;
    {
        auto r = ordenes.DeudasDependencia(f);
        const QList<TSocioCierre> socios = SociosDe(r.get());
        // Without a handler the closing goes on; a handler stops it by setting abortado.
        if (!socios.isEmpty() && OnSociosCargaAnticipada)
            OnSociosCargaAnticipada(socios, abortado);
    }
    // Stage 1: what is pending of the orders, per order voucher.
    std::vector<TFila> pendientes;
    QStringList comprobantesS;
    QHash<QString, Currency> saldoS;
    if (!abortado) {
        Etapa(1);
        f.cuenta = CuentaACobrarSocios;
        auto r = ordenes.DeudasDependencia(f);
        pendientes = Filas(r.get());
        // saldoS sums balances per order voucher, and comprobantesS keeps first-seen order for the
        // later loops. Rows A 30, B 20 and A 10 give [A, B], with A 40 and B 20.
        for (const TFila &x : pendientes) {
            if (!saldoS.contains(x.aplComprob))
                comprobantesS << x.aplComprob;
            saldoS[x.aplComprob] += x.saldo;
        }
        const QList<TSocioCierre> socios = SociosDe(r.get());
        if (!socios.isEmpty() && OnSociosACobrar)
            OnSociosACobrar(socios, abortado);
    }
    // An abort here comes before any voucher or entry is written.
    if (abortado)
        return;

    // Stage 2.
    Etapa(2);
    GenerarInformacionCobranzas();

    // Stage 3: the closing voucher and a rejected-collection voucher per order.
    Etapa(3);
    cierres.LimpiarNivelAntesCierre(m_idDependencia);
    m_observaciones = QStringLiteral("Cierre de Cobranza %1 %2")
                          .arg(PeriodoAMesAnio(m_periodo),
                               TServicioSocios(m).DescripcionDependencia(m_idDependencia));
    const Currency minimo = cierres.ImporteMinimoDependencia(m_idDependencia);
    const Currency minimoNivel = cierres.MinimoAnulacionNivel(m_idDependencia);
    const QString tipoCierre = m.Definicion(QStringLiteral("TCOM_CCOBRANZA"));
    const QString sinLetra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    const QString cuentaInteres = m.Definicion(QStringLiteral("CC_INTCOB"));
    const QString origen = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString derivado = m.Definicion(QStringLiteral("TALTA_DERIVADO"));
    const QString tanaDependencia = m.Definicion(QStringLiteral("TANA_DEPENDENCIA"));
    const QString sucursal = m.Sucursal();

    TDatosComprobante c;
    c.tipo = tipoCierre;
    c.letra = sinLetra;
    c.sucursal = sucursal;
    c.fechaContable = m_fechaContable;
    c.fechaEmision = m_fecha;
    c.tipoAnalitica = tanaDependencia;
    c.idAnalitica = m_idDependencia;
    // Created with a zero amount; the entries give it its content.
    c.importe = Currency();
    c.observaciones = m_observaciones;
    c.tipoAlta = origen;
    c.periodo = m_periodo;
    m_comprob = m.AltaComprobante(c);
    // The closing's number becomes the external number of every rejection voucher.
    const QString numeroCierre = m.NumeroComprobante(m_comprob);

    struct TVoucherS
    {
        bool esOrden = false;
        QString rechazo;
        QString tipoAnalitica;
        QString idAnalitica;
    };
    QHash<QString, TVoucherS> datosS;
    for (const QString &v : std::as_const(comprobantesS)) {
        auto comp = m.BuscarComprobante(v);
        if (!comp)
            throw ECierreCobranza(QStringLiteral("No se encuentra el comprobante %1").arg(v));
        TVoucherS d;
        d.tipoAnalitica = Valor(comp.get(), QStringLiteral("id_tipo_analitica"));
        d.idAnalitica = Valor(comp.get(), QStringLiteral("id_analitica"));
        d.esOrden = Valor(comp.get(), QStringLiteral("id_tipo_comprob")) == TipoComprobanteOrden;
        // Only order-type vouchers get a rejection voucher. Its amount is the absolute,
        // cent-rounded sum: a summed balance of -40 gives 40.
        if (d.esOrden) {
            TDatosComprobante r;
            r.tipo = TipoComprobanteRechazo;
            r.letra = sinLetra;
            r.sucursal = sucursal;
            r.numeroExterno = numeroCierre;
            r.fechaContable = m_d28;
            r.fechaEmision = m_fecha;
            r.tipoAnalitica = d.tipoAnalitica;
            r.idAnalitica = d.idAnalitica;
            r.importe = Abs(saldoS.value(v)).RedondeadoACentavos();
            r.observaciones = m_observaciones;
            r.tipoAlta = derivado;
            r.comprobOrigen = m_comprob;
            r.periodo = m_periodo;
            d.rechazo = m.AltaComprobante(r);
        }
        datosS.insert(v, d);
    }

    // The object lives until Ejecutar returns, spanning every entry written from here on.
    const TNucleo::TAsientosAgrupados agrupados(m);
    // Stage 4.
    Etapa(4);
    AplicarSaldosAFavor();

    // Stage 5: the pending order balances are reversed, on the member and on the channel.
    Etapa(5);
    {
        // Sequences are reserved for all pending items before any of their entries is written.
        QList<QPair<QString, int>> items;
        for (const TFila &x : pendientes)
            items.append({x.aplComprob, x.aplCuota});
        if (!items.isEmpty())
            m.ReservarSecuenciasAplicacion(items);
    }
    TDatosAsiento a;
    a.cuota = 1;
    for (const TFila &x : pendientes) {
        // Each pending row is reversed by the same amount: a positive balance credited, a negative
        // one debited. Rows opened by an order hang from its rejection voucher, others from the
        // closing.
        a.debeHaber = x.saldo >= Currency() ? QLatin1Char('H') : QLatin1Char('D');
        a.importe = Abs(x.saldo);
        a.cuenta = CuentaACobrarSocios;
        a.tipoAnalitica = TipoAnaliticaSocio;
        a.idAnalitica = x.socio;
        a.aplComprob = x.aplComprob;
        a.aplCuota = x.aplCuota;
        a.fAplicacion = m_d28;
        a.comprobDerivado =
            x.tipo == TipoComprobanteOrden ? datosS.value(x.aplComprob).rechazo : m_comprob;
        a.observaciones = m_observaciones;
        LineaNueva(a);
    }
    QHash<QString, int> contadorAnalitica;
    // The opposite side goes per voucher on the channel. A voucher summing 40 is debited 40 here,
    // against the 40 credited to its members above.
    for (const QString &v : std::as_const(comprobantesS)) {
        const TVoucherS &d = datosS[v];
        const Currency s = saldoS.value(v);
        a.debeHaber = s >= Currency() ? QLatin1Char('D') : QLatin1Char('H');
        a.importe = Abs(s);
        a.cuenta = CuentaACobrarBancoDependencia;
        a.tipoAnalitica = d.tipoAnalitica;
        a.idAnalitica = d.idAnalitica;
        a.fAplicacion = m_d28;
        a.observaciones = m_observaciones;
        // Order vouchers use item 1 of their rejection voucher. Others get items on the closing
        // voucher counted per channel: 1, 2, and so on for each type and id.
        if (d.esOrden) {
            a.aplComprob = a.comprobDerivado = d.rechazo;
            a.aplCuota = a.cuota = 1;
        } else {
            const int n = ++contadorAnalitica[d.tipoAnalitica + QLatin1Char('|') + d.idAnalitica];
            a.aplComprob = a.comprobDerivado = m_comprob;
            a.aplCuota = a.cuota = n;
        }
        LineaNueva(a);
    }

    // Stage 6: the debts to carry.
    Etapa(6);
    const QString textoInteres = m.Parametro(QStringLiteral("INTERES_DEUDA"));
    bool ok = false;
    // The parameter is the factor later multiplied by a member's base; text that does not parse
    // aborts the closing.
    const long double interes = textoInteres.trimmed().toDouble(&ok);
    if (!ok)
        throw ECierreCobranza(
            QStringLiteral("'%1' no es un valor válido de INTERES_DEUDA").arg(textoInteres));
    f.cuenta = CuentaDeudaPrestamo;
    f.periodo = m_periodo;
    // Debts are taken up to the end of the period.
    f.hastaFinPeriodo = true;
    std::vector<TFila> deudas;
    {
        auto r = ordenes.DeudasDependencia(f);
        deudas = Filas(r.get());
    }
    {
        QList<QPair<QString, int>> items;
        for (const TFila &x : deudas)
            items.append({x.aplComprob, x.aplCuota});
        if (!items.isEmpty())
            m.ReservarSecuenciasAplicacion(items);
    }

    // Stage 7: per member, its debt carried as one new item with its charge.
    Etapa(7);
    Currency totalDebe, totalHaber;
    QStringList sinNivel;
    a.cuenta = CuentaDeudaPrestamo;
    a.tipoAnalitica = TipoAnaliticaSocio;
    a.cuota = 1;
    a.comprobDerivado = m_comprob;
    // Each pass takes one member's consecutive rows, from i to fin, so this relies on rows grouped
    // by member.
    for (size_t i = 0; i < deudas.size();) {
        size_t fin = i;
        while (fin < deudas.size() && deudas[fin].socio == deudas[i].socio)
            ++fin;
        const QString socio = deudas[i].socio;
        // Matches item 2 of a closing voucher, which is where an earlier closing wrote its charge.
        auto esCargo = [&](const TFila &x) { return x.tipo == tipoCierre && x.aplCuota == 2; };
        // Small debts (earlier charges aside) stay where they are; what earlier closings
        // carried is carried again.
        Currency s;
        // The loop stops once the sum exceeds minimo, so s only tells small from not small.
        for (size_t k = i; k < fin; ++k) {
            if (s > minimo)
                break;
            if (!esCargo(deudas[k]))
                s += deudas[k].saldo;
        }
        // With minimo 500, debts of 100 and 200 make the member small, so only rows opened by
        // earlier closings are carried. Debts of 300 and 400 make every row carried.
        const bool menor = s >= kCentavo && s <= minimo;
        Currency neto, base;
        a.idAnalitica = socio;
        for (size_t k = i; k < fin; ++k) {
            const TFila &x = deudas[k];
            // Skips small members' rows not opened by a closing, and any row under a cent.
            if (!(x.tipo == tipoCierre || !menor) || Abs(x.saldo) < kCentavo)
                continue;
            // A debt row is credited to close it. base leaves out earlier charges, so no charge is
            // reckoned on a charge, while credit rows lower both neto and base.
            if (x.saldo > Currency()) {
                a.debeHaber = QLatin1Char('H');
                a.importe = x.saldo;
                neto += x.saldo;
                if (!esCargo(x))
                    base += x.saldo;
                totalHaber += x.saldo.RedondeadoACentavos();
            } else {
                a.debeHaber = QLatin1Char('D');
                a.importe = -x.saldo;
                neto += x.saldo;
                base += x.saldo;
                totalDebe += (-x.saldo).RedondeadoACentavos();
            }
            a.aplComprob = x.aplComprob;
            a.aplCuota = x.aplCuota;
            a.fAplicacion = m_d28;
            a.observaciones = QStringLiteral("Traspaso a mes siguiente");
            LineaNueva(a);
        }
        a.fAplicacion = m_d01;
        a.aplComprob = m_comprob;
        // A net credit of at least a cent comes back as a credit on the first day; a net under a
        // cent writes nothing.
        if (neto < kCentavo) {
            if (neto <= -kCentavo) {
                a.debeHaber = QLatin1Char('H');
                a.importe = (-neto).RedondeadoACentavos();
                a.aplCuota = 1;
                a.observaciones = QStringLiteral("Saldo a favor mes anterior");
                LineaNueva(a);
                totalHaber += a.importe;
            }
        } else {
            const Currency d = neto.RedondeadoACentavos();
            // No charge is made below minimo. With neto 1200, base 1000 and factor 0.03, item 1 is
            // debited 1200 and item 2 is debited 30, adding 1230 to totalDebe.
            const Currency cargo =
                base >= minimo ? (base * interes).RedondeadoACentavos() : Currency();
            a.debeHaber = QLatin1Char('D');
            a.importe = d;
            a.aplCuota = 1;
            a.observaciones = QStringLiteral("Deuda mes anterior");
            LineaNueva(a);
            if (cargo > Currency()) {
                a.importe = cargo;
                a.aplCuota = 2;
                a.cuota = 2;
                a.observaciones = QStringLiteral("Gastos deuda mes anterior");
                LineaNueva(a);
                // a is reused, so the instalment is set back for the next member.
                a.cuota = 1;
            }
            totalDebe += d + cargo;
            // Members whose carried debt and charge exceed minimoNivel are collected for
            // QuitarNivelSocios.
            if (d + cargo > minimoNivel)
                sinNivel << socio;
        }
        i = fin;
    }

    cierres.QuitarNivelSocios(sinNivel);

    // Stage 8: the charges go to the interest account, and the marks are set.
    Etapa(8);
    // Carried-in debits mirror the credited rows, so the difference is the charges plus rounding.
    // Rows of 1200 credited against 1230 debited send 30 to the interest account.
    const Currency diferencia = totalDebe - totalHaber;
    if (diferencia >= kCentavo) {
        TDatosAsiento b;
        b.comprobDerivado = m_comprob;
        b.cuota = 1;
        b.fAplicacion = m_fecha;
        b.cuenta = cuentaInteres;
        b.debeHaber = QLatin1Char('H');
        b.importe = diferencia;
        b.aplComprob = m_comprob;
        b.aplCuota = 1;
        b.observaciones = m_observaciones;
        LineaNueva(b);
    }
    // Marks the period closed for this employer; the unit has not committed yet, so an error here
    // still undoes everything.
    cierres.RegistrarCierreCobranza(m_idDependencia, m_periodo, m_fecha, m_comprob);
}
