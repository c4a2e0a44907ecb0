/*
 * Lists what the association owes each member on the values-to-deliver account and saves the ways
 * the user chose to pay each member. Preparar loads the items, groups them into one debt per
 * member and loads the means of payment. CambiarFecha must find an open period before anything can
 * be assigned, removed or saved. Asignar and Quitar move amounts between a debt's remaining
 * balance and the assignment lines. Grabar runs GrabarTodo inside EjecutarEnTransaccion and then
 * starts the screen again.
 */
#include "treasury/UClasificacionPagos.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "core/uTipos.h"
#include "treasury/UServicioTesoreria.h"

namespace {
// Debts whose absolute total is below this are treated as settled: a member whose items add up to
// 0.005 gets no row, and one with 0.01 left can still be assigned.
const Currency kTolerancia = Currency::DesdeDiezmilesimos(90); // 0.009

Currency Absoluto(Currency c)
{
    return c.Signo() < 0 ? -c : c;
}

// Turns a text that cannot be read as an amount into EClasificacionPagos, which derives from
// EMutualError, so the loaders and Grabar catch it like any other database error.
Currency Dinero(const QString &texto)
{
    const auto c = Currency::DesdeTexto(texto.trimmed());
    if (!c)
        throw EClasificacionPagos(QStringLiteral("El importe %1 es inválido").arg(texto));
    return *c;
}

const QString kObservaciones = QStringLiteral("Clasificación de Pagos");
} // namespace

TClasificacionPagos::TClasificacionPagos(CMutual &mutual) : m(mutual), m_verificador(mutual) {}

void TClasificacionPagos::Preparar()
{
    // m_secuencia is not reset here, so line sequence numbers keep growing across saves.
    m_fecha = QDate::currentDate();
    m_fechaVista.clear();
    m_periodoAbierto = false;
    m_items.clear();
    m_deudas.clear();
    m_formas.clear();
    m_lineas.clear();
    // Without the member analytic type nothing else can be loaded, so the screen stays empty.
    try {
        m_tipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return;
    }
    CargarItems();
    CargarDeudas();
    CargarFormas();
}

void TClasificacionPagos::CargarItems()
{
    try {
        TFiltroSaldos f;
        f.tipoAnalitica = m_tipoSocio;
        f.cuenta = m.Definicion(QStringLiteral("CC_VENTREGAR"));
        // Ordering by member first is required: CargarDeudas groups only consecutive items that
        // share a member.
        f.orden = QStringLiteral("id_analitica_1 asc, a.f_aplicacion asc, a.apl_comprob asc, "
                                 "a.apl_cuota asc");
        auto filas = m.ConsultarSaldos(f);
        // Built in a local list so that a failure part way through leaves m_items as Preparar left
        // it (empty), not half filled.
        QList<TItemClasificacion> items;
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
            TItemClasificacion i;
            i.idComprob = r->Valor(QStringLiteral("apl_comprob"));
            auto c = m.BuscarComprobanteVigente(i.idComprob);
            // When the voucher is not found, the date, number and concept stay empty, but the item
            // is still listed and still counted in the debt.
            if (c) {
                i.fecha = m.TextoAFecha(c->Valor(QStringLiteral("fecha_emision")));
                const QString nro = c->Valor(QStringLiteral("nro_comprob"));
                i.comprobante =
                    m.TextoNumeroComprobante(c->Valor(QStringLiteral("id_tipo_comprob")),
                                             c->Valor(QStringLiteral("letra_comprob")), -1,
                                             nro.isEmpty() ? -1 : nro.toLongLong(),
                                             c->Valor(QStringLiteral("nro_sucursal")));
                i.concepto = c->Valor(QStringLiteral("observaciones"));
            }
            i.cuota = r->Valor(QStringLiteral("apl_cuota"));
            i.vencimiento = m.TextoAFecha(r->Valor(QStringLiteral("f_aplicacion")));
            // The balance is negated and rounded to cents. A credit balance of -250.00 becomes an
            // item of +250.00 owed to the member.
            i.importe = -Dinero(r->Valor(QStringLiteral("saldo"))).RedondeadoACentavos();
            i.cuenta = r->Valor(QStringLiteral("id_cuenta_contable"));
            i.socio = r->Valor(QStringLiteral("id_analitica_1"));
            items << i;
        }
        m_items = items;
    } catch (const EMutualError &e) {
        MensajeAdvertencia(
            ConContexto(QStringLiteral("No pudieron listar los comprobantes"), e.Mensaje()),
            Titulo);
    }
}

void TClasificacionPagos::CargarDeudas()
{
    try {
        // The outer index is advanced only by the inner loop, which consumes one run of equal
        // members. Items 100.00 and 50.00 for member A make one debt of 150.00.
        for (int i = 0; i < m_items.size();) {
            const QString socio = m_items[i].socio;
            Currency suma;
            for (; i < m_items.size() && m_items[i].socio == socio; ++i)
                suma += m_items[i].importe;
            // A member whose items cancel out, such as +100.00 and -100.00, gets no debt row.
            if (Absoluto(suma) < kTolerancia)
                continue;
            TDeudaSocio d;
            d.codigo = socio;
            d.nombre = m.DescripcionAnalitica(m_tipoSocio, socio);
            d.importe = d.restante = suma;
            d.aOrdenDe = m.AOrdenDe(m_tipoSocio, socio);
            m_deudas << d;
        }
    } catch (const EMutualError &e) {
        // Debts added before the error stay in m_deudas, so the list may be partial.
        MensajeAdvertencia(ConContexto(QStringLiteral("No se pudo calcular la deuda"), e.Mensaje()),
                           Titulo);
    }
}

void TClasificacionPagos::CargarFormas()
{
    try {
        m_verificador.IdFormulario = QString::fromLatin1(kFormulario);
        m_verificador.CargarFormas();
        for (const TFormaOfrecida &f : m_verificador.Formas)
            m_formas << TFormaClasificacion{f, QString(), QString()};
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron cargar las formas de cobro/pago"),
                                 e.Mensaje()),
                     Titulo);
    }
}

bool TClasificacionPagos::CambiarFecha(const QString &texto)
{
    QDate f;
    try {
        // A conversion failure leaves f invalid and is reported by the check below.
        f = CadenaAFecha(texto);
    } catch (const EConversion &) {
    }
    if (!f.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto.trimmed()), Titulo);
        return false;
    }
    // The date is taken even when the same text is typed again, but the period is only queried
    // when the text differs from the last one checked.
    m_fecha = f;
    if (texto.trimmed() == m_fechaVista)
        return true;
    m_fechaVista = texto.trimmed();
    int estado = TNucleo::PeriodoInexistente;
    try {
        estado = m.EstadoPeriodo(TPeriodo(m_fecha).Texto());
    } catch (const EMutualError &e) {
        // With an unknown period state nothing can be assigned, removed or saved, yet true is
        // returned because the date itself was accepted.
        m_periodoAbierto = false;
        MensajeError(
            ConContexto(QStringLiteral("No se pudo determinar el estado del período"), e.Mensaje()),
            Titulo);
        return true;
    }
    // Only an open period enables editing. A closed or missing period is reported but still
    // returns true.
    m_periodoAbierto = estado == TNucleo::PeriodoAbierto;
    const QString t = FechaATexto(m_fecha);
    if (estado == TNucleo::PeriodoCerrado)
        MensajeError(QStringLiteral("El periodo correspondiente a la fecha %1 está cerrado").arg(t),
                     Titulo);
    else if (estado == TNucleo::PeriodoInexistente)
        MensajeError(QStringLiteral("El periodo correspondiente a la fecha %1 no existe").arg(t),
                     Titulo);
    return true;
}

QList<int> TClasificacionPagos::LineasDe(int deuda) const
{
    QList<int> r;
    if (deuda < 0 || deuda >= m_deudas.size())
        return r;
    // Links by member code, so the result follows the current order of m_lineas, which Quitar
    // changes.
    for (int i = 0; i < m_lineas.size(); ++i)
        if (m_lineas[i].socio == m_deudas[deuda].codigo)
            r << i;
    return r;
}

void TClasificacionPagos::ElegirAnalitica(int forma, const QString &id, const QString &descripcion)
{
    if (forma < 0 || forma >= m_formas.size())
        return;
    m_formas[forma].idAnalitica = id;
    m_formas[forma].descripcionAnalitica = descripcion;
}

bool TClasificacionPagos::PuedeAsignar(int deuda, int forma) const
{
    if (!m_periodoAbierto || deuda < 0 || deuda >= m_deudas.size() || forma < 0 ||
        forma >= m_formas.size())
        return false;
    const TDeudaSocio &d = m_deudas[deuda];
    // The existing comment covers the sign check. A means that has an analytic type also needs an
    // analytic chosen through ElegirAnalitica.
    const TFormaClasificacion &f = m_formas[forma];
    // A member whose items add up to a debit owes the association: nothing to pay.
    return d.importe.Signo() >= 0 && d.restante > kTolerancia &&
           (f.forma.tipoAnalitica.isEmpty() || !f.idAnalitica.isEmpty());
}

bool TClasificacionPagos::Asignar(int deuda, int forma)
{
    if (!PuedeAsignar(deuda, forma) || !Dialogos)
        return false;
    TDeudaSocio &d = m_deudas[deuda];
    const TFormaClasificacion &f = m_formas[forma];
    TDatosCobroPago datos;
    datos.titulo = QStringLiteral("Ingrese el importe");
    datos.fecha = m_fecha;
    // The dialog starts at the remaining balance and cannot go above it, so the lines of one
    // member never exceed the debt.
    datos.importe = datos.importeMaximo = d.restante;
    datos.signoImporte = SignoDeRegla(f.forma.signoImporte);
    const bool aOrden = m.EsVerdadero(f.forma.aOrden);
    datos.aOrdenDe = aOrden ? d.aOrdenDe : QString();
    datos.mostrarAOrdenDe = aOrden;
    // A number is asked only when the means creates a derived voucher whose number is not marked
    // as unneeded. A series is asked only for cheques.
    datos.mostrarNumeroComprobante =
        !f.forma.compDerivado.isEmpty() && f.forma.nroDerivadoNulo != QLatin1String("1");
    datos.mostrarSerieComprobante =
        datos.mostrarNumeroComprobante && f.forma.esCheque == QLatin1String("1");
    if (!f.forma.tipoAnalitica.isEmpty() && f.forma.pideAnalitica != QLatin1String("N")) {
        datos.tipoAnalitica = f.forma.tipoAnalitica;
        datos.idAnalitica = f.idAnalitica;
        datos.descripcionAnalitica = f.descripcionAnalitica;
    }
    if (!Dialogos->PedirDatos(datos))
        return false;
    try {
        // The lines waiting in the screen, of every member, hold their numbers as well.
        m_verificador.Renglones.clear();
        for (const TLineaClasificacion &l : m_lineas) {
            TRenglonFormaPago r;
            r.tipoDerivado = l.tipoDerivado;
            r.numero = l.numero;
            r.serie = l.serie;
            m_verificador.Renglones << r;
        }
        TDatosCobroPago verificar = datos;
        // The check uses the analytic chosen for the means even when the dialog did not show it.
        verificar.idAnalitica = f.idAnalitica;
        QString chequera;
        const QString motivo = m_verificador.VerificarDerivado(f.forma, verificar, chequera);
        m_verificador.Renglones.clear();
        if (!motivo.isEmpty()) {
            // A missing checkbook is reported under the means' description, so the user sees which
            // means lacks one.
            MensajeError(motivo, motivo.startsWith(QLatin1String("No existe ninguna chequera"))
                                     ? f.forma.descripcion
                                     : Titulo);
            return false;
        }
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    TLineaClasificacion l;
    l.forma = f.forma.descripcion;
    l.descripcionAnalitica = f.descripcionAnalitica;
    // Rounded to cents so that the remaining balance and the save's total checks work in whole
    // cents.
    l.importe = datos.importe.RedondeadoACentavos();
    l.socio = d.codigo;
    l.tipoAnalitica = f.forma.tipoAnalitica;
    l.cuenta = f.forma.cuenta;
    l.tipoDerivado = f.forma.compDerivado;
    l.nroNoRequerido = f.forma.nroDerivadoNulo;
    l.secuencia = ++m_secuencia;
    l.idAnalitica = f.idAnalitica;
    l.aOrdenDe = datos.aOrdenDe;
    l.numero = datos.numeroComprobante.trimmed();
    l.serie = datos.serieComprobante.trimmed().toUpper();
    m_lineas << l;
    d.restante -= l.importe;
    return true;
}

void TClasificacionPagos::Quitar(int linea)
{
    // Needs an open period, like PuedeAsignar, so lines cannot change while saving is blocked.
    if (!m_periodoAbierto || linea < 0 || linea >= m_lineas.size())
        return;
    // Removing shifts the later lines down, so indexes from LineasDe taken earlier become stale.
    const TLineaClasificacion l = m_lineas.takeAt(linea);
    for (TDeudaSocio &d : m_deudas)
        if (d.codigo == l.socio)
            d.restante += l.importe;
}

bool TClasificacionPagos::PuedeGrabar() const
{
    return m_periodoAbierto && !m_lineas.isEmpty();
}

void TClasificacionPagos::GrabarTodo()
{
    const QString tipo = m.Definicion(QStringLiteral("TCOM_CLASIFPS"));
    const QString sinLetra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    const QString origen = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString derivado = m.Definicion(QStringLiteral("TALTA_DERIVADO"));
    const QString sinSucursal = m.Definicion(QStringLiteral("SIN_SUCURSAL"));
    // Each member that qualifies adds one classification voucher, and any exception below ends the
    // whole save.
    for (const TDeudaSocio &d : m_deudas) {
        // Only a member classified to the cent; the others' lines are dropped.
        if (!d.restante.RedondeadoACentavos().EsCero())
            continue;
        bool tieneLineas = false;
        for (const TLineaClasificacion &l : m_lineas)
            tieneLineas = tieneLineas || l.socio == d.codigo;
        if (!tieneLineas)
            continue;
        // What another workstation classified or added since the screen was loaded: the
        // member's items stay locked until the unit ends and must still add up as shown.
        for (const TItemClasificacion &i : m_items)
            if (i.socio == d.codigo && m.BloquearComprobanteVigente(i.idComprob).isEmpty())
                throw EClasificacionPagos(
                    QStringLiteral("La deuda del socio %1 cambió").arg(d.codigo));
        TFiltroSaldos filtro;
        filtro.tipoAnalitica = m_tipoSocio;
        filtro.idAnalitica = d.codigo;
        filtro.cuenta = m.Definicion(QStringLiteral("CC_VENTREGAR"));
        Currency actual;
        auto saldos = m.ConsultarSaldos(filtro);
        for (const cRecSet *r = saldos.get(); r; r = r->Siguiente())
            actual -= Dinero(r->Valor(QStringLiteral("saldo"))).RedondeadoACentavos();
        // Example: the screen showed 150.00, but another payment left a balance of -100.00, so
        // actual is 100.00 and the save stops.
        if (actual != d.importe)
            throw EClasificacionPagos(QStringLiteral("La deuda del socio %1 cambió").arg(d.codigo));
        TDatosComprobante c;
        c.tipo = tipo;
        c.letra = sinLetra;
        c.sucursal = sinSucursal;
        c.fechaContable = c.fechaEmision = m_fecha;
        c.tipoAnalitica = m_tipoSocio;
        // The member's code, so that the voucher is found by its member.
        c.idAnalitica = d.codigo;
        // The voucher's amount is the member's whole debt, not the sum of the lines. The final
        // check requires the two to match.
        c.importe = d.importe;
        c.observaciones = kObservaciones;
        c.tipoAlta = origen;
        const QString id = m.AltaComprobante(c);
        // The entry number is shared by the line entries and the item entries of this voucher,
        // counting 1, 2, 3 and so on.
        int q = 1;
        Currency pagado;
        for (const TLineaClasificacion &l : m_lineas) {
            if (l.socio != d.codigo)
                continue;
            const Currency abs = Absoluto(l.importe);
            QString destino = id;
            if (!l.tipoDerivado.isEmpty()) {
                TDatosComprobante v;
                v.tipo = l.tipoDerivado;
                // When the number is marked as unneeded, the derived voucher gets neither number
                // nor letter. An empty series falls back to the no-letter definition.
                if (l.nroNoRequerido != QLatin1String("1")) {
                    v.numeroExterno = l.numero;
                    v.letra = l.serie.isEmpty() ? sinLetra : l.serie;
                }
                v.sucursal = sinSucursal;
                v.fechaContable = v.fechaEmision = v.fechaEntrega = m_fecha;
                v.tipoAnalitica = l.tipoAnalitica;
                v.idAnalitica = l.idAnalitica;
                v.importe = abs;
                v.observaciones = l.aOrdenDe;
                v.comprobOrigen = id;
                v.tipoAlta = derivado;
                // The line's entry then points to the derived voucher (the cheque) instead of the
                // classification voucher.
                destino = m.AltaComprobante(v);
            }
            TDatosAsiento a;
            a.comprobOrigen = id;
            a.nroPase = q++;
            a.comprobDerivado = a.aplComprob = destino;
            a.cuota = a.aplCuota = 1;
            a.fAplicacion = m_fecha;
            a.cuenta = l.cuenta;
            a.tipoAnalitica = l.tipoAnalitica;
            a.idAnalitica = l.idAnalitica;
            // A positive line is a credit (H) and an item owed to the member is a debit (D), so
            // matching amounts balance each other.
            a.debeHaber = l.importe.Signo() >= 0 ? QLatin1Char('H') : QLatin1Char('D');
            a.importe = abs;
            a.observaciones = kObservaciones;
            m.AltaAsiento(a);
            pagado += l.importe;
        }
        Currency cancelado;
        for (const TItemClasificacion &i : m_items) {
            if (i.socio != d.codigo)
                continue;
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = id;
            a.nroPase = q++;
            a.cuota = 1;
            a.fAplicacion = m_fecha;
            a.cuenta = i.cuenta;
            a.tipoAnalitica = m_tipoSocio;
            a.idAnalitica = d.codigo;
            a.aplComprob = i.idComprob;
            a.aplCuota = i.cuota.toInt();
            // What is owed to the member (a credit balance) is debited away, and the reverse.
            a.debeHaber = i.importe.Signo() >= 0 ? QLatin1Char('D') : QLatin1Char('H');
            a.importe = Absoluto(i.importe);
            a.observaciones = kObservaciones;
            m.AltaAsiento(a);
            cancelado += i.importe;
        }
        // Example: items 100.00 and 50.00 give 150.00 cancelled. Lines of 100.00 and 49.99 would
        // fail here, but restante would be 0.01 and the member would have been skipped.
        if (pagado != cancelado)
            throw EClasificacionPagos(
                QStringLiteral("La clasificación del socio %1 (%2) no cubre su deuda (%3)")
                    .arg(d.codigo, pagado.Texto(2), cancelado.Texto(2)));
        m_grabados << id;
    }
}

bool TClasificacionPagos::Grabar()
{
    if (!PuedeGrabar())
        return false;
    // Cleared again inside the unit so that Grabados only lists vouchers of a run that completed.
    m_grabados.clear();
    try {
        m.EjecutarEnTransaccion([&] {
            m_grabados.clear();
            GrabarTodo();
        });
    } catch (const EMutualError &e) {
        m_grabados.clear();
        MensajeError(
            ConContexto(QStringLiteral("No se pudo grabar la clasificación de pagos"), e.Mensaje()),
            Titulo);
        return false;
    } catch (const EValida &e) {
        m_grabados.clear();
        MensajeError(
            ConContexto(QStringLiteral("No se pudo grabar la clasificación de pagos"), e.Mensaje()),
            Titulo);
        return false;
    }
    const QStringList grabados = m_grabados;
    // Preparar resets the date to today and clears the shown date text, so CambiarFecha queries
    // the period again. Saved members no longer appear, because their items were cancelled.
    Preparar();
    CambiarFecha(FechaATexto(m_fecha));
    m_grabados = grabados;
    MensajeAdvertencia(QStringLiteral("Clasificación de pagos grabada"), Titulo);
    return true;
}
