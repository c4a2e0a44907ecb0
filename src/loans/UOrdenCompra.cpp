/*
 * Drives a purchase order on top of a loan grant object. The grant supplies the loan date, the
 * first instalment period, the expenses, the open-period check and the type "C" plans. This code
 * keeps the chosen instalment count, the available amount, the amount and the instalment. Calls
 * are expected in this order: Iniciar, SeleccionarPlan, then FijarCuotas, which fills the
 * available amount and passes it to FijarImporte; FijarImporte may be called again, and Grabar
 * comes last. Grabar runs Publicar as one transaction. Supplier-financed plans are posted through
 * LineasOrdenProveedor; the others are posted as a French-system loan whose principal is credited
 * to the supplier.
 */
#include "loans/UOrdenCompra.h"

#include "core/uFunciones.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Amounts here are whole cents, so a difference above this threshold is at least one cent;
// anything smaller is dropped rather than posted.
const Currency kTolerancia = Currency::DesdeDiezmilesimos(90); // 0.009

Currency Absoluto(Currency c)
{
    return c.Signo() < 0 ? -c : c;
}

// Accepts an optional plus sign, digits with up to two decimals after a dot or comma, or a
// separator followed by one or two digits. A minus sign, three decimals or thousands separators
// give nothing. The comma becomes a dot before parsing, so "12,5" reads as 12.50.
std::optional<Currency> LeerImporte(const QString &texto)
{
    static const QRegularExpression importe(
        QStringLiteral("^[+]?(\\d+([.,]\\d{0,2})?|[.,]\\d{1,2})$"));
    const QString t = texto.trimmed();
    if (!importe.match(t).hasMatch())
        return std::nullopt;
    return Currency::DesdeTexto(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
}

const QString kTitulo = QStringLiteral("Ordenes de Compra");

} // namespace

QList<TLineaOrdenCompra> LineasOrdenProveedor(Currency importe, int cuotas, Currency comision)
{
    QList<TLineaOrdenCompra> r;
    const Currency cuota = (importe / cuotas).RedondeadoACentavos();
    // The commission is a fraction, so 0.10 leaves 0.90 of each amount for the supplier.
    const long double neta = 1.0L - comision.Real();
    const Currency aProveedor = (cuota * neta).RedondeadoACentavos();
    Currency cobrado, acreditado;
    // Each instalment yields a member debit and a supplier credit with the same instalment number,
    // so Publicar dates both with that instalment's due date.
    for (int k = 1; k <= cuotas; ++k) {
        r << TLineaOrdenCompra{
            QStringLiteral("CC_DPRESTAMO"), QLatin1Char('D'), cuota, k, true, false};
        r << TLineaOrdenCompra{
            QStringLiteral("CC_VENTREGAR"), QLatin1Char('H'), aProveedor, k, false, true};
        cobrado += cuota;
        acreditado += aProveedor;
    }
    // The supplier's share in cents first: the commission is what is left of the amount, so
    // the rounding below and the commission together balance the voucher.
    const Currency netoProveedor = (importe * neta).RedondeadoACentavos();
    // A positive value is posted as a debit. Debits are then cobrado plus rounding and credits are
    // acreditado plus commission; expanding the terms makes both equal to importe.
    const Currency redondeo = (importe - cobrado) - (netoProveedor - acreditado);
    if (Absoluto(redondeo) > kTolerancia)
        r << TLineaOrdenCompra{QStringLiteral("CC_REDONDEO"),
                               redondeo.Signo() > 0 ? QLatin1Char('D') : QLatin1Char('H'),
                               Absoluto(redondeo),
                               1,
                               false,
                               false};
    // A positive commission is credited as income; a negative one, from a commission fraction
    // below zero, is debited.
    const Currency comisionImporte = importe - netoProveedor;
    if (Absoluto(comisionImporte) > kTolerancia)
        r << TLineaOrdenCompra{QStringLiteral("CC_COMCOB"),
                               comisionImporte.Signo() > 0 ? QLatin1Char('H') : QLatin1Char('D'),
                               Absoluto(comisionImporte),
                               1,
                               false,
                               false};
    return r;
}

// Fixes the total instalment at cuotaMaxima for the given count, rate and expenses, and returns
// what the calculator reports as amortized principal.
Currency DisponibleOrdenMutual(double tna, const TServicioPrestamos::TGastos &gastos, int cuotas,
                               Currency cuotaMaxima)
{
    TPrestamoSistFrances c;
    c.CantidadCuotas = cuotas;
    c.SetTNA(tna);
    c.GastosPorcentuales = gastos.porcentuales;
    c.GastosFijos = gastos.fijos;
    c.SetCuotaTotal(cuotaMaxima);
    return c.TotalAmortizado();
}

// The grant then lists only type "C" plans, and the "especial" filter it applies to type "D" plans
// is skipped.
TOrdenCompra::TOrdenCompra(CMutual &mutual, std::shared_ptr<cSocio> socio)
    : m(mutual), m_otorgamiento(mutual, std::move(socio)), m_servicio(mutual)
{
    m_otorgamiento.Titulo = kTitulo;
    m_otorgamiento.TipoPlan = QStringLiteral("C");
}

bool TOrdenCompra::Iniciar()
{
    // This object's own fields are reset before the grant reloads its dates and plans; the grant's
    // relisting also drops its own plan selection.
    m_ultimo.clear();
    SeleccionarPlan(-1);
    return m_otorgamiento.Iniciar();
}

void TOrdenCompra::SeleccionarPlan(int indice)
{
    m_otorgamiento.SeleccionarPlan(indice);
    m_cuotas = 0;
    m_disponible = Currency();
    m_importe = Currency();
    m_cuota = Currency();
    m_importeAceptado = false;
}

// Points into the grant's plan list. Any relisting there (a change of date, first period, approved
// amount or mode) resets the grant's selection, so this then returns null and PuedeGrabar blocks
// saving even though m_cuotas may still be set.
const TPlanOfrecido *TOrdenCompra::Plan() const
{
    const int i = m_otorgamiento.PlanSeleccionado();
    return i >= 0 ? &m_otorgamiento.Planes()[i] : nullptr;
}

// Unlike the grant's calculator, it uses the instalment count chosen here rather than the plan's
// maximum, and sets no expenses for plans marked without expenses and interest.
TPrestamoSistFrances TOrdenCompra::Calculadora(const TPlanOfrecido &p, int cuotas) const
{
    TPrestamoSistFrances c;
    c.CantidadCuotas = cuotas;
    c.SetTNA(p.tasa);
    if (!p.sinGastosIntereses) {
        c.GastosPorcentuales = m_otorgamiento.Gastos().porcentuales;
        c.GastosFijos = m_otorgamiento.Gastos().fijos;
    }
    return c;
}

bool TOrdenCompra::FijarCuotas(const QString &texto)
{
    const TPlanOfrecido *p = Plan();
    if (!p) {
        MensajeError(QStringLiteral("Debe seleccionar un item de la lista"), kTitulo);
        return false;
    }
    static const QRegularExpression entero(QStringLiteral("^\\d{1,3}$"));
    const QString t = texto.trimmed();
    // Anything other than one to three digits becomes 0 and is rejected. For a 12-instalment plan,
    // " 6 " and "06" pass while "13", "1000" and "6.0" fail. On failure the previous count and
    // available amount are kept.
    const int n = entero.match(t).hasMatch() ? t.toInt() : 0;
    if (n < 1 || n > p->cuotas) {
        MensajeError(
            QStringLiteral("La cantidad de cuotas seleccionada debe ser válida y menor al maximo"),
            kTitulo);
        return false;
    }
    m_cuotas = n;
    // Supplier-financed plans allow the plan instalment times the count. Association-financed
    // plans allow the French principal that the plan instalment repays over the chosen count.
    if (p->proveedorFinancia) {
        m_disponible = p->cuota.Por(n).RedondeadoACentavos();
    } else {
        TPrestamoSistFrances c = Calculadora(*p, n);
        c.SetCuotaTotal(p->cuota);
        m_disponible = c.TotalAmortizado().RedondeadoACentavos();
    }
    // The available amount becomes the proposed amount, so choosing instalments also recomputes
    // the instalment and may mark the amount accepted.
    return FijarImporte(m_disponible.Texto(2));
}

bool TOrdenCompra::FijarImporte(const QString &texto)
{
    // Cleared first so any rejected input leaves the order unsaveable, although the previous
    // amount and instalment stay readable.
    m_importeAceptado = false;
    const auto v = LeerImporte(texto);
    if (!v) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), kTitulo);
        return false;
    }
    // Before FijarCuotas the available amount is zero, so any positive amount is refused until
    // instalments are set.
    if (*v > m_disponible) {
        MensajeError(QStringLiteral("El prestamo debe ser menor al disponible"), kTitulo);
        return false;
    }
    m_importe = *v;
    const TPlanOfrecido *p = Plan();
    // Without a plan or instalments, the amount is stored with a zero instalment and is not
    // accepted.
    if (!p || m_cuotas < 1) {
        m_cuota = Currency();
        return true;
    }
    if (p->proveedorFinancia) {
        // An even split, e.g. 100.00 over 3 gives 33.33; LineasOrdenProveedor computes the same
        // instalment when posting.
        m_cuota = (m_importe / m_cuotas).RedondeadoACentavos();
    } else {
        TPrestamoSistFrances c = Calculadora(*p, m_cuotas);
        c.SetCapital(m_importe);
        m_cuota = c.CuotaTotal.RedondeadoACentavos();
    }
    // A zero amount passes validation but is not accepted, so Grabar refuses it.
    m_importeAceptado = m_importe.Signo() > 0;
    return true;
}

bool TOrdenCompra::PuedeGrabar() const
{
    // Unlike the grant's check, no payment forms are required; the grant only contributes whether
    // its date's period is open.
    return Plan() && m_cuotas > 0 && m_importeAceptado && m_otorgamiento.PeriodoAbierto();
}

bool TOrdenCompra::Grabar()
{
    if (!PuedeGrabar()) {
        MensajeError(QStringLiteral("Faltan completar campos"), kTitulo);
        return false;
    }
    QString id;
    try {
        // m_ultimo changes only when Publicar completes without throwing.
        m.EjecutarEnTransaccion([&] { id = Publicar(); });
    } catch (const Exception &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudo grabar la orden de compra"), e.Mensaje()),
            kTitulo);
        return false;
    } catch (const std::exception &) {
        MensajeError(QStringLiteral("No se pudo grabar la orden de compra"), kTitulo);
        return false;
    }
    m_ultimo = id;
    Dialogos::Mensaje(QStringLiteral("Orden grabada"), kTitulo, Dialogos::Icono::Informacion,
                      Dialogos::Botones::Ok);
    return true;
}

QString TOrdenCompra::Publicar()
{
    // Grabar has already checked PuedeGrabar, so a plan is selected here.
    const TPlanOfrecido &p = *Plan();
    const cSocio &socio = m_otorgamiento.Socio();
    const QDate fecha = m_otorgamiento.FechaPrestamo();
    const TPeriodo primer = m_otorgamiento.PrimerPeriodo();
    const QString tipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    TDatosComprobante d;
    d.tipo = m.Definicion(QStringLiteral("TCOM_OCOMPRA"));
    d.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    d.sucursal = m.Sucursal();
    d.tipoAnalitica = tipoSocio;
    d.idAnalitica = socio.codigo;
    d.importe = m_importe;
    d.observaciones = p.descripcion;
    d.idPlan = p.idPlan;
    d.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    d.fechaEmision = d.fechaContable = fecha;
    const QString id = m.AltaComprobante(d);

    int pase = 0;
    auto escribir = [&](const TLineaOrdenCompra &l, const QDate &f, const QString &detalle) {
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = ++pase;
        a.cuota = a.aplCuota = l.cuota;
        a.fAplicacion = f;
        a.cuenta = m.Definicion(l.cuenta);
        // Member lines carry the member's analytic and supplier lines the plan's supplier
        // analytic; rounding, commission, interest and expense lines carry none.
        if (l.delSocio) {
            a.tipoAnalitica = tipoSocio;
            a.idAnalitica = socio.codigo;
        } else if (l.delProveedor) {
            a.tipoAnalitica = p.tipoAnaliticaProveedor;
            a.idAnalitica = p.idAnaliticaProveedor;
        }
        a.debeHaber = l.lado;
        a.importe = l.importe;
        a.observaciones = p.descripcion;
        a.detalleImpresion = detalle;
        m.AltaAsiento(a);
    };
    auto fechaDe = [&](const TLineaOrdenCompra &l) {
        // Member and supplier lines fall due per instalment from the grant's first period; every
        // other line takes the order date.
        return l.delSocio || l.delProveedor ? FechaVencimientoCuota(fecha, primer, l.cuota) : fecha;
    };

    if (p.proveedorFinancia) {
        // The commission is read from the plan's raw rate text, not from tnav, which is zeroed for
        // plans without interest; unreadable text means no commission. This branch returns without
        // recording loan rates.
        const Currency comision = Currency::DesdeTexto(p.tnavPlan).value_or(Currency());
        for (const TLineaOrdenCompra &l : LineasOrdenProveedor(m_importe, m_cuotas, comision))
            escribir(l, fechaDe(l), l.delSocio ? QStringLiteral("RC") : QString());
        return id;
    }

    // Financed by the association: a French-system loan whose principal goes to the supplier.
    TPrestamoSistFrances c = Calculadora(p, m_cuotas);
    c.SetCapital(m_importe);
    const Currency cuota = m_cuota;
    // Example: a French instalment of 33.3349 over 3 gives 100.00 to repay, while the stored 33.33
    // instalments total 99.99, so a 0.01 rounding debit brings the debit side up to the total
    // repaid.
    const Currency totalRepago = c.CuotaTotal.Por(m_cuotas).RedondeadoACentavos();
    for (int k = 1; k <= m_cuotas; ++k)
        escribir({QStringLiteral("CC_DPRESTAMO"), QLatin1Char('D'), cuota, k, true, false},
                 FechaVencimientoCuota(fecha, primer, k), QStringLiteral("RC"));
    const Currency diferencia = totalRepago - cuota.Por(m_cuotas);
    if (Absoluto(diferencia) > kTolerancia)
        escribir({QStringLiteral("CC_REDONDEO"),
                  diferencia.Signo() > 0 ? QLatin1Char('D') : QLatin1Char('H'),
                  Absoluto(diferencia), 1, false, false},
                 fecha, QString());
    // The supplier is credited the whole principal, dated on the order date.
    escribir({QStringLiteral("CC_VENTREGAR"), QLatin1Char('H'), m_importe, 1, false, true}, fecha,
             QStringLiteral("FP"));

    Currency gastos;
    if (!p.sinGastosIntereses) {
        const TServicioPrestamos::TGastos &g = m_otorgamiento.Gastos();
        // Removing the fixed expenses and then the percentage leaves the pure instalment, and the
        // difference is expenses. For example, an instalment of 110.00 with no fixed expenses and
        // 0.10 gives 10.00 per instalment.
        const Currency porCuota =
            cuota - Currency::DesdeReal((cuota - g.fijos).Real() / (1 + g.porcentuales));
        gastos = porCuota.Por(m_cuotas).RedondeadoACentavos();
    }
    // The interest is what is left, so the voucher balances; without a rate, what the cents of
    // the instalments leave over is rounding.
    const Currency resto = totalRepago - m_importe - gastos;
    // A rate of 0.009 or less counts as no interest, so the rest is posted as rounding.
    const bool conInteres = std::fabs(p.tasa) > 0.009;
    if (!resto.EsCero())
        escribir({conInteres ? QStringLiteral("CC_INTGAN") : QStringLiteral("CC_REDONDEO"),
                  resto.Signo() > 0 ? QLatin1Char('H') : QLatin1Char('D'), Absoluto(resto), 1,
                  false, false},
                 fecha, QString());
    if (Absoluto(gastos) > kTolerancia)
        escribir({QStringLiteral("CC_RECUPGASTOS"), QLatin1Char('H'), gastos, 1, false, false},
                 fecha, QString());
    const TServicioPrestamos::TGastos &g = m_otorgamiento.Gastos();
    // Plans without expenses and interest record zero fixed expenses and a "0" percentage; the
    // recorded amount is the order amount.
    m_servicio.GrabarTasasPrestamo(
        id, p.tnav, m_importe, m_cuotas, p.sinGastosIntereses ? Currency() : g.fijos,
        p.sinGastosIntereses ? QStringLiteral("0") : QString::number(g.porcentuales));
    return id;
}

void TOrdenCompra::Reiniciar()
{
    // The grant's reset re-applies its mode and relists plans; this object's selection is cleared
    // afterwards.
    m_ultimo.clear();
    m_otorgamiento.Reiniciar();
    SeleccionarPlan(-1);
}
