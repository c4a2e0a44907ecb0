/*
 * Grants a loan or order to a member. Iniciar reads the member's approved amount, the employer's
 * expenses and both cut dates, and FijarModo then fixes the loan date and first instalment period,
 * checks the date's period and lists the plans. Each plan's maximum instalment is the member's
 * available amount (cached per instalment window) times the plan's factor, and its maximum
 * principal follows from that instalment. Any change of mode, date, first period or approved
 * amount relists the plans, which clears the selected plan, the amount and the forms' total.
 * Grabar needs a selected plan, an accepted amount, an open period and Formas covering the amount,
 * then posts everything in one transaction.
 */
#include "loans/UOtorgamientoPrestamo.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "members/UEdicionSocio.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Amounts are whole cents, so a difference above this is at least one cent.
const Currency kTolerancia = Currency::DesdeDiezmilesimos(90); // 0.009

Currency Absoluto(Currency c)
{
    return c.Signo() < 0 ? -c : c;
}

// A typed amount in whole cents; nothing when it is not one.
std::optional<Currency> LeerImporte(const QString &texto)
{
    // Unlike the order's reader, this one accepts a leading minus and leaves it for callers to
    // refuse, and it passes the text to DesdeTexto unchanged.
    static const QRegularExpression importe(
        QStringLiteral("^[+-]?(\\d+([.,]\\d{0,2})?|[.,]\\d{1,2})$"));
    const QString t = texto.trimmed();
    if (!importe.match(t).hasMatch())
        return std::nullopt;
    return Currency::DesdeTexto(t);
}

void Informar(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
}

} // namespace

// Returns the first stored value whose window covers the count: ventana at least cuotas and
// mesesAlPico below it. Example: an entry saved for 12 instalments with mesesAlPico 6 also serves
// 7 to 12 instalments, while 6 or 13 miss and are computed again.
std::optional<Currency> TMemoDisponible::Buscar(int cuotas) const
{
    for (const TValor &v : m_valores)
        if (v.ventana >= cuotas && v.mesesAlPico < cuotas)
            return v.disponible;
    return std::nullopt;
}

// Appends without replacing, so an earlier matching entry wins in Buscar; ListarPlanes empties the
// store whenever it relists.
void TMemoDisponible::Guardar(int ventana, int mesesAlPico, Currency disponible)
{
    m_valores << TValor{ventana, mesesAlPico, disponible};
}

// Loads nothing; Iniciar must succeed before any other call, since FijarModo and the plan listing
// dereference the member.
TOtorgamientoPrestamo::TOtorgamientoPrestamo(CMutual &mutual, std::shared_ptr<cSocio> socio)
    : m(mutual), m_servicio(mutual), m_socio(std::move(socio))
{
}

TOtorgamientoPrestamo::~TOtorgamientoPrestamo() = default;

QString TOtorgamientoPrestamo::NombreSocio() const
{
    // Surname and name are joined by a comma with no space; the result is empty without a member.
    return m_socio ? m_socio->apellido + QStringLiteral(",") + m_socio->nombre : QString();
}

bool TOtorgamientoPrestamo::Iniciar()
{
    if (!m_socio) {
        MensajeError(QStringLiteral("Debe seleccionar un Socio"), Titulo);
        return false;
    }
    // Starts from the member's stored approved amount; CambiarAprobado may raise it later, up to a
    // limit based on that same stored value.
    m_aprobado = m_socio->aprobado;
    m_ultimo.clear();
    try {
        m_gastos = m_servicio.GastosDependencia(m_socio->dependencia);
        m_corteActual = m_servicio.FechaCorte(0, m_socio->dependencia);
        m_corteProximo = m_servicio.FechaCorte(1, m_socio->dependencia);
        // The next-cut mode is offered only when the period of the next cut date is already open.
        m_proximoHabilitado =
            m.EstadoPeriodo(TPeriodo(m_corteProximo).Texto()) == TNucleo::PeriodoAbierto;
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo calcular la fecha de la primera cuota"),
                                 e.Mensaje()),
                     Titulo);
        // On failure nothing below runs, so no mode is set and no plans are listed.
        return false;
    }
    // The forms start at the current cut date, payable to the member under the member's analytic.
    if (Formas) {
        Formas->Fecha = m_corteActual;
        Formas->FechaReferencia = m_corteActual;
        Formas->AOrdenDe = m_socio->aOrdenDe;
        Formas->TipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
        Formas->IdAnalitica = m_socio->codigo;
        Formas->DescripcionAnalitica = m_socio->apellido;
    }
    FijarModo(ModoActual);
    return true;
}

void TOtorgamientoPrestamo::FijarModo(int modo)
{
    // A request for the next mode falls back to the current one when that period is not open.
    m_modo = modo == ModoProximo && m_proximoHabilitado ? ModoProximo : ModoActual;
    try {
        if (m_modo == ModoActual) {
            m_fecha = m.FechaServidor();
            m_primerPeriodo = PrimerPeriodoCuota(m, m_socio->codigo, PrimerPeriodoActual);
        } else {
            m_primerPeriodo = PrimerPeriodoCuota(m, m_socio->codigo, PrimerPeriodoProximo);
            // In the next mode the date is the day after the current cut, and CambiarFecha refuses
            // to edit it.
            m_fecha = m_corteActual.addDays(1);
        }
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo calcular la fecha de la primera cuota"),
                                 e.Mensaje()),
                     Titulo);
    }
    if (Formas)
        Formas->FijarModo(m_modo);
    VerificarPeriodoFecha();
    ListarPlanes();
}

void TOtorgamientoPrestamo::VerificarPeriodoFecha()
{
    const QString texto = FechaATexto(m_fecha);
    // Stays PeriodoInexistente when the lookup throws, so a failure also reports the period as
    // missing. The period is then treated as not open, which empties the plan list and blocks
    // saving.
    int estado = TNucleo::PeriodoInexistente;
    try {
        estado = m.EstadoPeriodo(TPeriodo(m_fecha).Texto());
    } catch (const EMutualError &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudo determinar el estado del período"), e.Mensaje()),
            Titulo);
    }
    m_periodoAbierto = estado == TNucleo::PeriodoAbierto;
    if (estado == TNucleo::PeriodoCerrado)
        MensajeError(
            QStringLiteral("El periodo correspondiente a la fecha %1 está cerrado").arg(texto),
            Titulo);
    else if (estado == TNucleo::PeriodoInexistente)
        MensajeError(
            QStringLiteral("El periodo correspondiente a la fecha %1 no existe").arg(texto),
            Titulo);
}

bool TOtorgamientoPrestamo::CambiarFecha(const QString &texto)
{
    // Only the current mode's date can be edited; false is returned without any message.
    if (m_modo != ModoActual)
        return false;
    QDate f;
    try {
        // A conversion error is swallowed and then reported as an invalid date.
        f = CadenaAFecha(texto);
    } catch (const EConversion &) {
    }
    if (!f.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto.trimmed()), Titulo);
        return false;
    }
    // Entering the same date keeps the listed plans and the selection.
    if (f == m_fecha)
        return true;
    m_fecha = f;
    VerificarPeriodoFecha();
    ListarPlanes();
    return true;
}

bool TOtorgamientoPrestamo::CambiarPrimerPeriodo(const QString &texto)
{
    if (!PrimerPeriodoEditable)
        return false;
    // Takes a two-digit month and a four-digit year; a month outside 1..12, or any other shape, is
    // refused with the text as typed.
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto coincide = formato.match(texto.trimmed());
    const int mes = coincide.hasMatch() ? coincide.captured(1).toInt() : 0;
    if (mes < 1 || mes > 12) {
        MensajeError(QStringLiteral("El período \"%1\" es inválido").arg(texto.trimmed()), Titulo);
        return false;
    }
    const TPeriodo nuevo(mes, coincide.captured(2).toInt());
    try {
        const QString ultimo = m_servicio.UltimoCierreEnvio(m_socio->dependencia);
        // Period texts are compared as strings, so a period at or before the last send closing of
        // the member's employer is refused; with no closing there is no lower limit.
        if (!ultimo.isEmpty() && nuevo.Texto() <= ultimo) {
            MensajeError(QStringLiteral("Ya se ha realizado el cierre de envío para el período "
                                        "%1 en la dependencia del socio")
                             .arg(PeriodoAMesAnio(ultimo)),
                         Titulo);
            return false;
        }
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    // Plans are relisted only when the period actually changes, so retyping the same period keeps
    // the selection.
    if (nuevo.Comparar(m_primerPeriodo) != 0) {
        m_primerPeriodo = nuevo;
        ListarPlanes();
    }
    return true;
}

bool TOtorgamientoPrestamo::CambiarAprobado(const QString &texto)
{
    const auto v = LeerImporte(texto);
    // Negative amounts are refused here, even though the reader accepts a sign.
    if (!v || v->Signo() < 0) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo);
        return false;
    }
    // The limit is based on the member's stored approved amount, not on the current value, so
    // repeated raises cannot build on each other.
    if (*v > LimiteAumentoAprobado(m_socio->aprobado, m.Sesion())) {
        MensajeError(MensajeAumentoNoAutorizado(m.Sesion()), Titulo);
        return false;
    }
    if (*v != m_aprobado) {
        m_aprobado = *v;
        ListarPlanes();
    }
    return true;
}

// Cached results come from m_memo. Otherwise the member computes the amount for the first period,
// the count and the approved amount, also reporting mesesAlPico, and the result is stored for the
// window ending at this count.
Currency TOtorgamientoPrestamo::DisponiblePara(int cuotas)
{
    if (const auto memo = m_memo.Buscar(cuotas))
        return *memo;
    int mesesAlPico = 0;
    QMap<QString, QString> desglose;
    try {
        const Currency a = m_socio->CalcularDisponible(m, m_primerPeriodo.Texto(), cuotas, {},
                                                       m_aprobado, mesesAlPico, desglose);
        m_memo.Guardar(cuotas, mesesAlPico, a);
        return a;
    } catch (const ESocioSaldoNegativo &e) {
        MensajeError(ConContexto(e.Mensaje(), QStringLiteral("Se utilizará como saldo 0.0")),
                     Titulo);
        return m_socio->aprobado;
    }
}

// Always adds the grant's expenses and uses the plan's full instalment count; every caller checks
// sinGastosIntereses first and skips this for plans without expenses and interest.
TPrestamoSistFrances TOtorgamientoPrestamo::Calculadora(const TPlanOfrecido &plan) const
{
    TPrestamoSistFrances c;
    c.CantidadCuotas = plan.cuotas;
    c.SetTNA(plan.tasa);
    c.GastosPorcentuales = m_gastos.porcentuales;
    c.GastosFijos = m_gastos.fijos;
    return c;
}

void TOtorgamientoPrestamo::ListarPlanes()
{
    // Everything derived from the old list is cleared first, including the cache, because the
    // available amount depends on the first period and the approved amount.
    m_planes.clear();
    m_plan = -1;
    m_importe = Currency();
    m_cuota = Currency();
    m_importeAceptado = false;
    m_memo.Limpiar();
    if (Formas)
        Formas->FijarTotal(Currency());
    // With a closed or missing period, or without a member, the list stays empty.
    if (!m_socio || !m_periodoAbierto)
        return;
    try {
        const QString dependencia = m_socio->dependencia;
        if (m_servicio.CobraSoloPorRecibo(dependencia, true)) {
            // Between the send and the collection closing of an employer that collects by
            // receipt, the instalments could not reach the member's first debit.
            const QDate corte = m_modo == ModoProximo ? m_corteProximo : m_corteActual;
            const QString periodo = TPeriodo(corte).Texto();
            const auto c = m_servicio.CorteDependencia(dependencia, periodo);
            // The recorded send and collection-closing dates of the cut's period are used when
            // valid, otherwise tentative ones; a loan date inside that range, ends included, lists
            // no plans.
            const QDate envio =
                c.envio.isValid()
                    ? c.envio
                    : FechaTentativaDependencia(m, dependencia, periodo, TipoFechaTentativa::Envio);
            const QDate cierre =
                c.cierre.isValid() ? c.cierre
                                   : FechaTentativaDependencia(m, dependencia, periodo,
                                                               TipoFechaTentativa::CierreCobranza);
            if (envio <= m_fecha && m_fecha <= cierre)
                return;
        }
        auto filas = m_servicio.ListarPlanesTipo(TipoPlan, m_socio->codigo);
        // Only loan plans of type "D" are filtered by the "especial" flag, keeping those that
        // match Especiales.
        const bool prestamos = TipoPlan == QLatin1String("D");
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
            if (prestamos && m.EsVerdadero(f->Valor(QStringLiteral("especial"))) != Especiales)
                continue;
            TPlanOfrecido p;
            p.cuotas = f->Valor(QStringLiteral("cuotas")).toInt();
            // Plans with no instalments are skipped, so the later per-instalment divisions never
            // divide by zero.
            if (p.cuotas < 1)
                continue;
            p.idPlan = f->Valor(QStringLiteral("idplan"));
            p.descripcion = f->Valor(QStringLiteral("descripcion"));
            p.sinGastosIntereses =
                m.EsVerdadero(f->Valor(QStringLiteral("ignorar_gastos_intereses")));
            // A plan without interest and expenses keeps no rate: a later cancellation of the
            // loan rebuilds its instalments from the stored rate.
            p.tnav =
                p.sinGastosIntereses ? QStringLiteral("0.00") : f->Valor(QStringLiteral("tnav"));
            p.tasa = p.tnav.toDouble();
            // The raw rate is kept apart, because supplier-financed orders read their commission
            // from it.
            p.tnavPlan = f->Valor(QStringLiteral("tnav"));
            p.proveedorFinancia = m.EsVerdadero(f->Valor(QStringLiteral("proveed_en_cuotas")));
            p.tipoAnaliticaProveedor = f->Valor(QStringLiteral("id_tipo_analitica"));
            p.idAnaliticaProveedor = f->Valor(QStringLiteral("id_analitica"));
            p.cuentaContable = f->Valor(QStringLiteral("id_cuenta_contable"));
            const Currency a = DisponiblePara(p.cuotas);
            const long double induccion = f->Valor(QStringLiteral("induccion")).toDouble();
            // Example: an available amount of 1000.00 and an induccion of 0.5 give a maximum
            // instalment of 500.00; without interest, over 10 instalments, the maximum is 5000.00.
            // An empty or unreadable induccion reads as 0, so the plan is dropped below.
            p.cuota = a * induccion;
            if (p.sinGastosIntereses) {
                p.maximo = p.cuota.Por(p.cuotas);
            } else {
                TPrestamoSistFrances c = Calculadora(p);
                c.SetCuotaTotal(p.cuota);
                p.maximo = c.Capital;
            }
            // Plans whose maximum is not positive are left out of the list.
            if (p.maximo.Signo() > 0)
                m_planes << p;
        }
    } catch (const EMutualError &e) {
        // A failure on any plan discards the whole list, including plans already built.
        m_planes.clear();
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar los planes"), e.Mensaje()),
                     Titulo);
    }
}

void TOtorgamientoPrestamo::SeleccionarPlan(int indice)
{
    // Out-of-range indexes, including -1, deselect; the amount, the instalment and the forms'
    // total are cleared either way.
    m_plan = indice >= 0 && indice < m_planes.size() ? indice : -1;
    m_importe = Currency();
    m_cuota = Currency();
    m_importeAceptado = false;
    if (Formas)
        Formas->FijarTotal(Currency());
}

Currency TOtorgamientoPrestamo::CuotaDe(Currency importe) const
{
    if (m_plan < 0)
        return Currency();
    const TPlanOfrecido &p = m_planes[m_plan];
    if (p.sinGastosIntereses)
        return (importe / p.cuotas).RedondeadoACentavos();
    TPrestamoSistFrances c = Calculadora(p);
    c.SetCapital(importe);
    return c.CuotaTotal.RedondeadoACentavos();
}

bool TOtorgamientoPrestamo::FijarImporte(const QString &texto)
{
    m_importeAceptado = false;
    const QString t = texto.trimmed();
    // Empty text counts as a zero amount; it is valid but never accepted, since acceptance
    // requires non-empty text.
    const auto v = t.isEmpty() ? std::optional<Currency>(Currency()) : LeerImporte(t);
    if (!v || v->Signo() < 0) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo);
        return false;
    }
    if (m_plan < 0) {
        // Without a plan there is no instalment; saving asks for the missing fields.
        m_importe = *v;
        m_cuota = Currency();
        return true;
    }
    // Compared with "Disponible" as it is shown.
    if (*v > m_planes[m_plan].maximo.RedondeadoACentavos()) {
        MensajeError(QStringLiteral("El prestamo debe ser menor al disponible"), Titulo);
        return false;
    }
    m_importe = *v;
    m_cuota = CuotaDe(m_importe);
    m_importeAceptado = !t.isEmpty();
    // A zero amount leaves the forms' total as it was.
    if (Formas && m_importe > kTolerancia)
        Formas->FijarTotal(m_importe);
    return true;
}

bool TOtorgamientoPrestamo::PuedeGrabar() const
{
    // The forms must cover the amount to within the tolerance and hold at least one line.
    return m_importeAceptado && m_plan >= 0 && m_importe.Signo() > 0 && m_periodoAbierto &&
           Formas && Absoluto(Formas->Restante()) < kTolerancia && !Formas->Renglones.isEmpty();
}

bool TOtorgamientoPrestamo::Grabar()
{
    if (m_plan < 0 || m_importe.Signo() <= 0) {
        MensajeError(QStringLiteral("Faltan completar campos"), Titulo);
        return false;
    }
    QString id;
    try {
        // Every remaining condition of PuedeGrabar ends in this message, not only the forms; the
        // first handler shows it without the generic context.
        if (!PuedeGrabar())
            throw EOtorgamientoPrestamo(
                QStringLiteral("Las formas de pago no cubren el importe a otorgar"));
        m.EjecutarEnTransaccion([&] { id = Publicar(); });
    } catch (const EOtorgamientoPrestamo &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo grabar el préstamo"), e.Mensaje()),
                     Titulo);
        return false;
    } catch (const std::exception &) {
        MensajeError(QStringLiteral("No se pudo grabar el préstamo"), Titulo);
        return false;
    }
    m_ultimo = id;
    Informar(QStringLiteral("Orden grabada"), Titulo);
    return true;
}

QString TOtorgamientoPrestamo::Publicar()
{
    // Grabar has checked that a plan is selected.
    const TPlanOfrecido &p = m_planes[m_plan];
    const QString tipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    TDatosComprobante d;
    d.tipo = m.Definicion(QStringLiteral("TCOM_ODINERO"));
    d.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    d.sucursal = m.Sucursal();
    d.tipoAnalitica = tipoSocio;
    d.idAnalitica = m_socio->codigo;
    d.importe = Absoluto(m_importe);
    d.observaciones = p.descripcion;
    d.idPlan = p.idPlan;
    d.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    d.fechaEmision = d.fechaContable = m_fecha;
    // Every line below refers to this voucher as its origin, derived and applied voucher.
    const QString id = m.AltaComprobante(d);

    auto asiento = [&](int pase, const QString &cuenta, QChar lado, Currency importe, int cuota,
                       const QDate &fecha, bool delSocio) {
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = pase;
        a.cuota = a.aplCuota = cuota;
        a.fAplicacion = fecha;
        a.cuenta = m.Definicion(cuenta);
        if (delSocio) {
            a.tipoAnalitica = tipoSocio;
            a.idAnalitica = m_socio->codigo;
        }
        a.debeHaber = lado;
        a.importe = importe;
        a.observaciones = p.descripcion;
        return a;
    };

    // The total to repay, in cents; the instalments as shown, the rounding apart.
    Currency totalRepago = m_importe;
    if (!p.sinGastosIntereses) {
        TPrestamoSistFrances c = Calculadora(p);
        c.SetCapital(m_importe);
        totalRepago = c.CuotaTotal.Por(p.cuotas).RedondeadoACentavos();
    }
    const Currency cuota = m_cuota;
    Currency suma;
    int pase = 0;
    // One member debit per instalment, each due per instalment from the first period.
    for (int k = 1; k <= p.cuotas; ++k) {
        TDatosAsiento a = asiento(++pase, QStringLiteral("CC_DPRESTAMO"), QLatin1Char('D'), cuota,
                                  k, FechaVencimientoCuota(m_fecha, m_primerPeriodo, k), true);
        a.detalleImpresion = QStringLiteral("RC");
        m.AltaAsiento(a);
        suma += cuota;
    }
    const Currency diferencia = totalRepago - suma;
    if (Absoluto(diferencia) > kTolerancia)
        m.AltaAsiento(asiento(++pase, QStringLiteral("CC_REDONDEO"),
                              diferencia.Signo() > 0 ? QLatin1Char('D') : QLatin1Char('H'),
                              Absoluto(diferencia), 1, m_fecha, false));

    // The instalment lines are already written when this throws, and Grabar then reports the
    // failure.
    if (!Formas)
        throw EOtorgamientoPrestamo(QStringLiteral("No hay formas de pago"));
    // The forms write their lines from the next pass number and return the last number used, so
    // pass numbers stay consecutive.
    pase = Formas->Grabar(id, pase + 1);
    // The amount the forms assigned; it is recorded below with the rates as the loan's amount.
    const Currency pagado = Formas->Asignado();

    if (!p.sinGastosIntereses) {
        // Expenses first, in cents; the interest is what is left, so the voucher balances.
        const long double g = m_gastos.porcentuales;
        // Fixed expenses come off first and then the percentage, leaving the pure instalment. For
        // example, an instalment of 110.00 with no fixed expenses and 0.10 gives 10.00 per
        // instalment.
        const Currency porCuota =
            cuota - Currency::DesdeReal((cuota - m_gastos.fijos).Real() / (1 + g));
        const Currency gastos = porCuota.Por(p.cuotas).RedondeadoACentavos();
        const Currency interes = totalRepago - m_importe - gastos;
        // Interest and rounding lines are written whenever non-zero, with no tolerance, so they
        // always close the gap between the total repaid, the amount and the expenses.
        if (std::fabs(p.tasa) > 0.009) {
            if (!interes.EsCero())
                m.AltaAsiento(asiento(++pase, QStringLiteral("CC_INTGAN"),
                                      interes.Signo() > 0 ? QLatin1Char('H') : QLatin1Char('D'),
                                      Absoluto(interes), 1, m_fecha, false));
        } else if (!interes.EsCero()) {
            // Without interest what the instalments' cents leave over is rounding.
            m.AltaAsiento(asiento(++pase, QStringLiteral("CC_REDONDEO"),
                                  interes.Signo() > 0 ? QLatin1Char('H') : QLatin1Char('D'),
                                  Absoluto(interes), 1, m_fecha, false));
        }
        if (Absoluto(gastos) > kTolerancia)
            m.AltaAsiento(asiento(++pase, QStringLiteral("CC_RECUPGASTOS"), QLatin1Char('H'),
                                  gastos, 1, m_fecha, false));
    }
    // Plans without expenses and interest record zero fixed expenses, a "0" percentage and the
    // zeroed tnav.
    m_servicio.GrabarTasasPrestamo(
        id, p.tnav, pagado, p.cuotas, p.sinGastosIntereses ? Currency() : m_gastos.fijos,
        p.sinGastosIntereses ? QStringLiteral("0") : QString::number(m_gastos.porcentuales));
    return id;
}

void TOtorgamientoPrestamo::Reiniciar()
{
    // Expenses, cut dates and the approved amount are kept; only the mode's date and first period
    // are recomputed, and the plans relisted.
    m_ultimo.clear();
    FijarModo(m_modo);
}
