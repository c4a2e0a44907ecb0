/*
 * Works out and posts the early cancellation of a member's unpaid loan instalments. The service
 * queries build a short-lived work table of the instalments that have no other lines. They also
 * read the employer's surcharge rate and its last sent period. CalcularCancelacion splits each
 * instalment into interest, expenses, surcharge, amount to cancel and rounding difference.
 * TPagoOrdenes keeps the member, the date, the loans, the instalments and the "Detalle" indexes,
 * and Totalizar keeps both totals and the means' total in step. The usual order is Preparar or
 * CambiarSocio, then CambiarFecha, which calls CargarOrdenes, then the selections, then Grabar,
 * which posts GrabarComprobante in one transaction.
 */
#include "loans/UPagoOrdenes.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "core/uTipos.h"
#include "members/UServicioSocios.h"
#include "members/USocio.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <cmath>

namespace {

// Amounts whose absolute value is under this count as zero. PuedeGrabar wants a total above it and
// a remainder below it. GrabarComprobante skips surcharge and difference lines that are not above
// it.
const Currency kTolerancia = Currency::DesdeDiezmilesimos(90); // 0.009

Currency Absoluto(Currency c)
{
    return c.Signo() < 0 ? -c : c;
}

// An unreadable amount throws EPagoOrdenes, an EMutualError. CargarOrdenes therefore reports it as
// a failure of the whole listing.
Currency Dinero(const QString &texto)
{
    const auto c = Currency::DesdeTexto(texto.trimmed());
    if (!c)
        throw EPagoOrdenes(QStringLiteral("El importe %1 es inválido").arg(texto));
    return *c;
}

// Holds a temporary table for one scope. The constructor drops any leftover table so the following
// CREATE cannot find one in the way. The destructor drops it again when an exception leaves the
// scope.
class TTablaTemporal
{
public:
    TTablaTemporal(CMutual &m, QString nombre) : m_m(m), m_nombre(std::move(nombre)) { Borrar(); }
    ~TTablaTemporal()
    {
        // Destructors are noexcept by default, so an escaping drop failure would terminate the
        // program instead of reporting the original error.
        try {
            Borrar();
        } catch (...) {
            // The failure that left the scope is the one to report.
        }
    }
    TTablaTemporal(const TTablaTemporal &) = delete;
    TTablaTemporal &operator=(const TTablaTemporal &) = delete;
    // IF EXISTS makes a second drop harmless, as in the explicit drop followed by the destructor's
    // one.
    void Borrar() { m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_nombre); }

private:
    CMutual &m_m;
    QString m_nombre;
};

// Written both on the voucher and on each of its lines.
const QString kObservaciones = QStringLiteral("Cancelacion de Cuota");

} // namespace

// ---- service ----

std::pair<PRecSet, PRecSet> TServicioPagoOrdenes::ListarOrdenesCancelables(const QString &socio,
                                                                           const QString &periodo)
{
    // Declared before the CREATE so the table is dropped on every exit path, including a failing
    // query.
    TTablaTemporal tabla(m, QStringLiteral("ORDIMPTMP"));
    // An instalment with any other line on its item (a payment, an adjustment) is not offered.
    QString sql =
        QStringLiteral(
            "CREATE TEMPORARY TABLE ORDIMPTMP ENGINE=InnoDB select a.comprob_derivado, "
            "c.nro_comprob, c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal, a.cuota, "
            "a.importe, a.importe as saldo, a.apl_cuota, a.f_aplicacion, t.*, c.observaciones, "
            "c.importe as imp, c.fecha_emision from asientos a join comprobantes c on "
            "(a.comprob_derivado = c.id_comprob) join planes p on (c.id_plan = p.idplan) join "
            "tasas_prestamo t on (t.id_comprob = c.id_comprob) where a.debe_haber = 'D' and ") +
        m.CondBooleana(QStringLiteral("a.depurado"), false) +
        QStringLiteral(" and a.id_cuenta_contable = ") +
        CMutual::Q(m.Definicion(QStringLiteral("CC_DPRESTAMO"))) +
        QStringLiteral(" and a.id_tipo_analitica = ") +
        CMutual::Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) +
        QStringLiteral(" and a.id_analitica = ") + CMutual::Q(socio) + QStringLiteral(" and") +
        m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(
            "and p.tipo in ('C', 'D') and not exists (select 1 from asientos b where "
            "b.apl_comprob = a.apl_comprob and b.apl_cuota = a.apl_cuota and "
            "b.id_tipo_analitica = a.id_tipo_analitica and b.id_analitica = a.id_analitica and "
            "b.id_cuenta_contable = a.id_cuenta_contable and (b.comprob_origen <> "
            "a.comprob_origen or b.cuota <> a.cuota))");
    // An empty period lists the instalments of every date.
    if (!periodo.isEmpty())
        sql += QStringLiteral(" and ") + m.CondEnPeriodo(QStringLiteral("a.f_aplicacion"), periodo);
    m.Ejecutar(sql);
    // Both result sets are ordered by the loan id, instalments then by number. This lets
    // CargarOrdenes walk the two lists together in a single pass.
    PRecSet cuotas =
        m.Consultar(QStringLiteral("select * from ORDIMPTMP order by comprob_derivado, cuota"));
    // saldo_total adds up every listed instalment of the loan, including those CargarOrdenes later
    // hides as already sent.
    PRecSet prestamos = m.Consultar(QStringLiteral(
        "select nro_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, id_comprob, imp, "
        "cuotas, fecha_emision, observaciones, tnav, prestamo, gastos_fijos, gastos_porcent, "
        "sum(saldo) as saldo_total from ORDIMPTMP group by nro_comprob, id_tipo_comprob, "
        "letra_comprob, nro_sucursal, id_comprob, imp, cuotas, fecha_emision, observaciones, "
        "tnav, prestamo, gastos_fijos, gastos_porcent order by id_comprob"));
    tabla.Borrar();
    return {std::move(prestamos), std::move(cuotas)};
}

double TServicioPagoOrdenes::TasaGastosCancelacion(const QString &socio)
{
    const QString v = m.ConsultarValor(
        QStringLiteral("select d.vgac from socios s join dependen d on (d.id_analitica = "
                       "s.iddependencia) where s.id_analitica = ") +
        CMutual::Q(socio));
    return v.trimmed().isEmpty() ? 0.0 : v.toDouble();
}

QString TServicioPagoOrdenes::UltimoPeriodoEnviado(const QString &dependencia)
{
    return m.ConsultarValor(QStringLiteral("select max(periodo) from cortes_dependencias where "
                                           "id_dependen = %1 and envio_info is not null")
                                .arg(CMutual::Q(dependencia)));
}

// Returns empty when the voucher is not found. An empty number is passed on as -1.
QString TServicioPagoOrdenes::TextoNumeroDeComprobante(const QString &id)
{
    auto c = m.BuscarComprobante(id);
    if (!c)
        return QString();
    const QString nro = c->Valor(QStringLiteral("nro_comprob"));
    return m.TextoNumeroComprobante(
        c->Valor(QStringLiteral("id_tipo_comprob")), c->Valor(QStringLiteral("letra_comprob")), -1,
        nro.isEmpty() ? -1 : nro.toLongLong(), c->Valor(QStringLiteral("nro_sucursal")));
}

// ---- arithmetic ----

TCancelacionCuota CalcularCancelacion(const TPrestamoSistFrances &prestamo, int cuota,
                                      Currency saldo, double tasaRecargo)
{
    // Example: A=80, C=110, Q=100 and a rate of 0.05 give I=20, E=10 and base=90. Then aCancelar
    // is 94.50 and recargo is 4.50. With saldo=110, diferencia = 94.50+20-(110+4.50) = 0.
    const Currency a = prestamo.Amortizacion(cuota);
    const Currency c = prestamo.CuotaTotal;
    const Currency q = prestamo.CuotaPura;
    TCancelacionCuota r;
    // Each part in cents as it is shown and posted; the difference line takes what the
    // rounding leaves, so the voucher balances exactly.
    const Currency i = q - a;
    const Currency base = c - i; // A + E
    // Each figure is rounded to cents separately. Any cents lost that way end up in diferencia
    // instead of unbalancing the voucher.
    const long double tasa = tasaRecargo;
    r.interes = i.RedondeadoACentavos();
    r.gastos = (c - q).RedondeadoACentavos();
    r.aCancelar = (base * (1.0L + tasa)).RedondeadoACentavos();
    r.recargo = (base * tasa).RedondeadoACentavos();
    // A balance below the computed amount is charged as it stands, with no interest, expenses or
    // surcharge. Example: saldo 50 against aCancelar 94.50 gives aCancelar 50 and diferencia 0.
    if (saldo < r.aCancelar) {
        r.aCancelar = saldo;
        r.interes = r.gastos = r.recargo = Currency();
    }
    // GrabarComprobante debits the interest and credits the balance and the surcharge, while the
    // means pay aCancelar. This value is debits minus credits, posted on the side that closes the
    // voucher.
    r.diferencia = r.aCancelar + r.interes - (saldo + r.recargo);
    return r;
}

// ---- the screen's logic ----

TPagoOrdenes::TPagoOrdenes(CMutual &mutual) : m(mutual), s(mutual) {}

// Resets every list, the saved voucher and both totals before anything is read. The rate is
// cleared so it is read again for this member.
void TPagoOrdenes::Preparar(std::shared_ptr<cSocio> socio)
{
    m_socio = std::move(socio);
    m_ordenes.clear();
    m_cuotas.clear();
    m_detalle.clear();
    m_grabado.clear();
    m_fecha = QDate::currentDate();
    // Clearing the remembered text makes the CambiarFecha below always run the period check.
    m_fechaVista.clear();
    m_total = m_aPagar = Currency();
    // The rate is read with the loans: a failure there is the listing's error.
    m_tasa.reset();
    try {
        if (Formas) {
            Formas->Asociar();
            Formas->Fecha = Formas->FechaReferencia = m_fecha;
            Formas->TipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
        }
    } catch (const EMutualError &) {
        // The screen opens all the same; loading the loans tells what fails.
    }
    CambiarFecha(FechaATexto(m_fecha));
}

// An unknown code, which returns no member, leaves the current member and lists untouched. The
// rate is cleared because the new member may have another employer.
void TPagoOrdenes::CambiarSocio(const QString &codigo)
{
    try {
        std::shared_ptr<cSocio> nuevo = TServicioSocios(m).CargarSocio(codigo);
        if (!nuevo)
            return;
        m_socio = std::move(nuevo);
        m_tasa.reset();
    } catch (const EMutualError &e) {
        // On failure the lists are emptied so no loan of the previous member stays selectable.
        m_ordenes.clear();
        m_cuotas.clear();
        m_detalle.clear();
        Totalizar();
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar las ordenes"), e.Mensaje()),
                     Titulo);
        return;
    }
    CargarOrdenes();
}

// Only PeriodoAbierto enables saving. A failed lookup also disables it and shows its own message.
void TPagoOrdenes::VerificarPeriodo()
{
    const QString texto = FechaATexto(m_fecha);
    int estado = TNucleo::PeriodoInexistente;
    try {
        estado = m.EstadoPeriodo(TPeriodo(m_fecha).Texto());
    } catch (const EMutualError &e) {
        m_periodoAbierto = false;
        MensajeError(
            ConContexto(QStringLiteral("No se pudo determinar el estado del período"), e.Mensaje()),
            Titulo);
        return;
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

// A text that throws EConversion and one that yields an invalid date both end in the same message.
// m_fecha keeps its previous value.
bool TPagoOrdenes::CambiarFecha(const QString &texto)
{
    QDate f;
    try {
        f = CadenaAFecha(texto);
    } catch (const EConversion &) {
    }
    if (!f.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto.trimmed()), Titulo);
        return false;
    }
    m_fecha = f;
    // The period is checked only when the typed text changes, so reloading the same date does not
    // repeat the message.
    if (texto.trimmed() != m_fechaVista) {
        m_fechaVista = texto.trimmed();
        VerificarPeriodo();
    }
    if (Formas)
        Formas->Fecha = m_fecha;
    // Reloading also drops every selection and resets the totals.
    CargarOrdenes();
    return true;
}

// The results are built in local lists and copied in only at the end. A failure anywhere therefore
// leaves the empty lists and zero totals set below.
void TPagoOrdenes::CargarOrdenes()
{
    // Every reload starts from empty lists and zero totals, whatever fails below.
    m_ordenes.clear();
    m_cuotas.clear();
    m_detalle.clear();
    Totalizar();
    if (!m_socio)
        return;
    QList<TOrdenCancelable> ordenes;
    QList<TCuotaCancelable> cuotas;
    try {
        // The rate is read once per member and reused on later reloads.
        if (!m_tasa)
            m_tasa = s.TasaGastosCancelacion(m_socio->codigo);
        const QString ultimo = s.UltimoPeriodoEnviado(m_socio->dependencia);
        auto [prestamos, filas] = s.ListarOrdenesCancelables(m_socio->codigo);
        const cRecSet *f = filas.get();
        for (const cRecSet *p = prestamos.get(); p; p = p->Siguiente()) {
            const QString id = p->Valor(QStringLiteral("id_comprob"));
            // Reset for each loan so no value of the previous loan is carried over.
            m_calculo = TPrestamoSistFrances();
            m_calculo.GastosPorcentuales = p->Valor(QStringLiteral("gastos_porcent")).toDouble();
            m_calculo.GastosFijos = Dinero(p->Valor(QStringLiteral("gastos_fijos")));
            m_calculo.CantidadCuotas = p->Valor(QStringLiteral("cuotas")).toInt();
            // A loan without instalments fails the whole listing, not just that loan.
            if (m_calculo.CantidadCuotas < 1)
                throw EPagoOrdenes(
                    QStringLiteral("El préstamo %1 no tiene cantidad de cuotas").arg(id));
            m_calculo.SetTNA(p->Valor(QStringLiteral("tnav")).toDouble());
            m_calculo.SetCapital(Dinero(p->Valor(QStringLiteral("prestamo"))));
            int ofrecidas = 0;
            // The instalments of one loan are consecutive and in the loans' order.
            while (f && f->Valor(QStringLiteral("comprob_derivado")) < id)
                f = f->Siguiente();
            for (; f && f->Valor(QStringLiteral("comprob_derivado")) == id; f = f->Siguiente()) {
                const QDate vence = m.TextoAFecha(f->Valor(QStringLiteral("f_aplicacion")));
                // What was already sent to the employer is collected through it.
                if (!ultimo.isEmpty() && vence.isValid() && TPeriodo(vence).Texto() <= ultimo)
                    continue;
                TCuotaCancelable c;
                c.idComprob = id;
                c.cuota = f->Valor(QStringLiteral("cuota")).toInt();
                c.saldo = Dinero(f->Valor(QStringLiteral("saldo")));
                c.vencimiento = vence;
                c.c = CalcularCancelacion(m_calculo, c.cuota, c.saldo, *m_tasa);
                cuotas << c;
                ++ofrecidas;
            }
            // A loan whose instalments were all skipped is not offered.
            if (ofrecidas == 0)
                continue;
            TOrdenCancelable o;
            o.idComprob = id;
            const QString nro = p->Valor(QStringLiteral("nro_comprob"));
            o.numero = m.TextoNumeroComprobante(p->Valor(QStringLiteral("id_tipo_comprob")),
                                                p->Valor(QStringLiteral("letra_comprob")), -1,
                                                nro.isEmpty() ? -1 : nro.toLongLong(),
                                                p->Valor(QStringLiteral("nro_sucursal")));
            o.fechaEmision = m.TextoAFecha(p->Valor(QStringLiteral("fecha_emision")));
            o.descripcion = p->Valor(QStringLiteral("observaciones"));
            o.importe = Dinero(p->Valor(QStringLiteral("imp")));
            o.cuotas = m_calculo.CantidadCuotas;
            o.saldo = Dinero(p->Valor(QStringLiteral("saldo_total")));
            o.ofrecidas = ofrecidas;
            ordenes << o;
        }
        // Makes the means of payment pay out to the member's account.
        if (Formas) {
            const QString tipo = m.Definicion(QStringLiteral("TANA_SOCIO"));
            Formas->AOrdenDe = m.AOrdenDe(tipo, m_socio->codigo);
            Formas->IdAnalitica = m_socio->codigo;
            Formas->DescripcionAnalitica = m_socio->descripcion;
        }
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar las ordenes"), e.Mensaje()),
                     Titulo);
        return;
    }
    m_ordenes = ordenes;
    m_cuotas = cuotas;
}

// An index out of range or a state that does not change is ignored. Selecting appends the loan's
// instalments unmarked, in their list order. Deselecting unmarks them and removes them from the
// detail.
void TPagoOrdenes::SeleccionarOrden(int orden, bool seleccionada)
{
    if (orden < 0 || orden >= m_ordenes.size() || m_ordenes[orden].seleccionada == seleccionada)
        return;
    m_ordenes[orden].seleccionada = seleccionada;
    const QString id = m_ordenes[orden].idComprob;
    if (seleccionada) {
        for (int i = 0; i < m_cuotas.size(); ++i)
            if (m_cuotas[i].idComprob == id)
                m_detalle << i;
    } else {
        // Its instalments leave the detail and every total with it.
        for (int i = 0; i < m_cuotas.size(); ++i)
            if (m_cuotas[i].idComprob == id) {
                m_cuotas[i].seleccionada = false;
                m_detalle.removeAll(i);
            }
    }
    Totalizar();
}

// The index is a position in the detail, not in the instalment list. Re-marking an already marked
// instalment returns true. Marking fails only when kMaximoCuotas, 5, are already marked, and
// unmarking is always allowed.
bool TPagoOrdenes::SeleccionarCuota(int detalle, bool seleccionada)
{
    if (detalle < 0 || detalle >= m_detalle.size())
        return false;
    TCuotaCancelable &c = m_cuotas[m_detalle[detalle]];
    if (c.seleccionada == seleccionada)
        return true;
    if (seleccionada) {
        int marcadas = 0;
        for (int i : m_detalle)
            marcadas += m_cuotas[i].seleccionada ? 1 : 0;
        if (marcadas >= kMaximoCuotas)
            return false;
    }
    c.seleccionada = seleccionada;
    Totalizar();
    return true;
}

// Only marked instalments in the detail are counted. m_total adds their balances, and m_aPagar
// adds their cancellation amounts.
void TPagoOrdenes::Totalizar()
{
    m_total = m_aPagar = Currency();
    for (int i : m_detalle)
        if (m_cuotas[i].seleccionada) {
            m_total += m_cuotas[i].saldo;
            m_aPagar += m_cuotas[i].c.aCancelar;
        }
    // The means of payment then ask for exactly the amount to pay.
    if (Formas)
        Formas->FijarTotal(m_aPagar);
}

// The means' total must equal m_aPagar exactly. An empty m_grabado keeps the same screen from
// saving twice until Reiniciar.
bool TPagoOrdenes::PuedeGrabar() const
{
    return m_periodoAbierto && m_socio && Formas && m_total > kTolerancia &&
           Formas->Total() == m_aPagar && Absoluto(Formas->Restante()) < kTolerancia &&
           m_grabado.isEmpty();
}

QString TPagoOrdenes::GrabarComprobante()
{
    const QString tipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    const QString ccPrestamo = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    // Another workstation may have paid or cancelled an instalment since it was listed: the
    // loans stay locked until the unit ends and each instalment must still be untouched.
    QStringList bloqueados;
    // Each loan is locked once, however many of its instalments are marked.
    for (int i : m_detalle) {
        const TCuotaCancelable &c = m_cuotas[i];
        if (!c.seleccionada)
            continue;
        if (!bloqueados.contains(c.idComprob)) {
            if (m.BloquearComprobanteVigente(c.idComprob).isEmpty())
                throw EPagoOrdenes(QStringLiteral("La orden ya no está vigente"));
            bloqueados << c.idComprob;
        }
        // Counts the same kind of foreign lines as the listing's NOT EXISTS, limited to this
        // instalment.
        const QString otras = m.ConsultarValor(
            QStringLiteral("select count(*) from asientos where apl_comprob = %1 and apl_cuota = "
                           "%2 and id_cuenta_contable = %3 and id_tipo_analitica = %4 and "
                           "id_analitica = %5 and not (comprob_origen = %1 and cuota = %2)")
                .arg(CMutual::Q(c.idComprob), QString::number(c.cuota), CMutual::Q(ccPrestamo),
                     CMutual::Q(tipoSocio), CMutual::Q(m_socio->codigo)));
        if (otras.toLongLong() > 0)
            throw EPagoOrdenes(
                QStringLiteral("La cuota %1 ya tiene otros movimientos").arg(c.cuota));
    }
    TDatosComprobante d;
    d.tipo = m.Definicion(QStringLiteral("TCOM_PAGOORD"));
    d.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    d.sucursal = m.Sucursal();
    d.fechaContable = d.fechaEmision = m_fecha;
    d.tipoAnalitica = tipoSocio;
    d.idAnalitica = m_socio->codigo;
    d.importe = m_aPagar;
    d.observaciones = kObservaciones;
    d.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString id = m.AltaComprobante(d);

    const QString ccInteres = m.Definicion(QStringLiteral("CC_INTGAN"));
    const QString ccRecargo = m.Definicion(QStringLiteral("CC_GASTCOBCAN"));
    const QString ccRecupero = m.Definicion(QStringLiteral("CC_RECUPGASTOS"));
    // n numbers the lines across every instalment of the voucher. cubrir adds up what the means
    // must pay.
    int n = 0;
    Currency cubrir;
    for (int i : m_detalle) {
        const TCuotaCancelable &c = m_cuotas[i];
        if (!c.seleccionada)
            continue;
        // Every line is applied to the instalment. Only the loan-account line carries the member,
        // which is the one that keeps the instalment out of later listings.
        const auto linea = [&](const QString &cuenta, QChar lado, Currency importe, bool delSocio) {
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = id;
            a.nroPase = ++n;
            a.cuota = 1;
            a.fAplicacion = m_fecha;
            a.cuenta = cuenta;
            if (delSocio) {
                a.tipoAnalitica = tipoSocio;
                a.idAnalitica = m_socio->codigo;
            }
            a.debeHaber = lado;
            a.importe = importe;
            a.aplComprob = c.idComprob;
            a.aplCuota = c.cuota;
            a.observaciones = kObservaciones;
            m.AltaAsiento(a);
        };
        // Credits the whole balance to the loan account, clearing the instalment.
        linea(ccPrestamo, QLatin1Char('H'), c.saldo, true);
        // Written even when the interest is zero, as happens when the balance was below the amount
        // to cancel.
        linea(ccInteres, QLatin1Char('D'), c.c.interes, false);
        if (Absoluto(c.c.recargo) > kTolerancia)
            linea(ccRecargo, QLatin1Char('H'), c.c.recargo, false);
        const Currency dif = c.c.diferencia;
        // A positive difference is posted as a credit and a negative one as a debit, always for
        // its absolute value.
        if (Absoluto(dif) > kTolerancia)
            linea(ccRecupero, dif.Signo() >= 0 ? QLatin1Char('H') : QLatin1Char('D'), Absoluto(dif),
                  false);
        cubrir += c.c.aCancelar;
    }
    // The means write their lines after the last one written here.
    Formas->Grabar(id, n + 1);
    // The means must cover exactly what the lines leave to pay.
    if (Formas->Asignado() != cubrir)
        throw EPagoOrdenes(
            QStringLiteral("Las formas de cobro (%1) no cubren el importe a pagar (%2)")
                .arg(Formas->Asignado().Texto(2), cubrir.Texto(2)));
    return id;
}

// EMutualError, which includes EPagoOrdenes, and EValida are shown and return false. Any other
// exception is shown with a plain message and thrown on.
bool TPagoOrdenes::Grabar()
{
    if (!PuedeGrabar())
        return false;
    QString id;
    try {
        m.EjecutarEnTransaccion([&] { id = GrabarComprobante(); });
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo grabar el pago"), e.Mensaje()), Titulo);
        return false;
    } catch (const EValida &e) {
        // A missing definition or a value the posting refuses: nothing was written.
        MensajeError(ConContexto(QStringLiteral("No se pudo grabar el pago"), e.Mensaje()), Titulo);
        return false;
    } catch (...) {
        MensajeError(QStringLiteral("No se pudo grabar el pago"), Titulo);
        throw;
    }
    // Keeps the new voucher, which also blocks another save of this one.
    m_grabado = id;
    MensajeAdvertencia(QStringLiteral("Pago grabado"), Titulo);
    return true;
}

// Rebinds the means with a zero total. CargarOrdenes then clears every selection and both totals.
void TPagoOrdenes::Reiniciar()
{
    m_grabado.clear();
    if (Formas) {
        Formas->Asociar();
        Formas->Fecha = Formas->FechaReferencia = m_fecha;
        Formas->TipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
        Formas->FijarTotal(Currency());
    }
    CargarOrdenes();
}
