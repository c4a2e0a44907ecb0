/*
 * Holds the logic of the expense payment-order screen and its small query service. Preparar resets
 * the state, loads the ledger accounts and checks today's date. CambiarFecha decides whether the
 * date's period is open, and only then do the add and remove methods change m_lineas. Each change
 * pushes the new total to the means-of-payment controller Formas. Grabar, once PuedeGrabar agrees,
 * writes the order, one entry per line, and the means in one transaction, then empties the means
 * for the next order.
 */
#include "treasury/UOrdPagoGastos.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "core/uTipos.h"
#include "treasury/UAsignarFormasCobroPago.h"

namespace {
// Sizes under this count as zero and differences under it as settled. It lies below one cent, so
// any amount of a cent or more passes.
const Currency kTolerancia = Currency::DesdeDiezmilesimos(90); // 0.009

Currency Absoluto(Currency c)
{
    return c.Signo() < 0 ? -c : c;
}
} // namespace

// ---- service ----

PRecSet TServicioOrdPagoGastos::ListarCuentasContables()
{
    // The row order fixes the indices of m_cuentas, which the screen passes back as "cuenta".
    return m.Consultar(
        QStringLiteral("select * from cuentas_contables order by id_cuenta_contable"));
}

PRecSet TServicioOrdPagoGastos::ListarTiposAnalitica()
{
    // The TANA_CERO type is left out, and its id is quoted before being placed in the SQL.
    return m.Consultar(QStringLiteral("select id_tipo_analitica, descripcion from "
                                      "tipo_analitica where id_tipo_analitica <> %1 order by "
                                      "descripcion")
                           .arg(CMutual::Q(m.Definicion(QStringLiteral("TANA_CERO")))));
}

QString TServicioOrdPagoGastos::TextoNumeroDeComprobante(const QString &id)
{
    auto c = m.BuscarComprobante(id);
    // An id with no voucher gives an empty text rather than an error.
    if (!c)
        return QString();
    const QString nro = c->Valor(QStringLiteral("nro_comprob"));
    return m.TextoNumeroComprobante(
        c->Valor(QStringLiteral("id_tipo_comprob")), c->Valor(QStringLiteral("letra_comprob")), -1,
        nro.isEmpty() ? -1 : nro.toLongLong(), c->Valor(QStringLiteral("nro_sucursal")));
}

// importe is written only on success, so on a returned message the caller's value stays as it was.
QString ValidarImporteGasto(const QString &texto, const QString &signo, Currency &importe)
{
    Currency v;
    try {
        // A text that does not convert throws EValida, whose message is wrapped with the importe
        // context.
        v = Currency::DesdeReal(TextoAReal(texto, QStringLiteral("Importe")));
    } catch (const EValida &e) {
        return ConContexto(QStringLiteral("El importe ingresado es inválido"), e.Mensaje());
    }
    // A credit line is typed negative: the rule on zero looks at the size of the amount.
    if (Absoluto(v) < kTolerancia)
        return QStringLiteral("El importe debe ser mayor a 0");
    // "P" demands a positive amount and "N" a negative one, and any other sign text accepts both:
    // "-5" under "P" is rejected, while under "N" it is accepted.
    if ((signo == QLatin1String("P") && v.Signo() <= 0) ||
        (signo == QLatin1String("N") && v.Signo() >= 0))
        return QStringLiteral("El importe ingresado es inválido");
    importe = v.RedondeadoACentavos();
    return QString();
}

// ---- the screen's logic ----

TOrdPagoGastos::TOrdPagoGastos(CMutual &mutual) : m(mutual), s(mutual) {}

// Asociar runs before the title and dates are set on Formas. A screen without Formas still gets
// its accounts and date check.
void TOrdPagoGastos::Preparar()
{
    m_fecha = QDate::currentDate();
    m_lineas.clear();
    m_numero.clear();
    m_grabado.clear();
    m_cuentas.clear();
    if (Formas) {
        Formas->Asociar();
        Formas->Titulo = QStringLiteral("Forma de Pago");
        Formas->Fecha = Formas->FechaReferencia = m_fecha;
    }
    // If loading fails, the message is shown, m_cuentas stays empty and preparation continues.
    try {
        auto filas = s.ListarCuentasContables();
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            m_cuentas << TCuentaGasto{f->Valor(QStringLiteral("id_cuenta_contable")),
                                      f->Valor(QStringLiteral("codigo_contable")),
                                      f->Valor(QStringLiteral("descripcion")),
                                      f->Valor(QStringLiteral("id_tipo_analitica_default"))};
    } catch (const EMutualError &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudieron listar las cuentas contables"), e.Mensaje()),
            Titulo);
    }
    // Checking today's date through CambiarFecha sets m_aceptada from the period's state.
    CambiarFecha(FechaATexto(m_fecha));
    try {
        // PideAnalitica compares against m_tanaCero. If this read fails, the field keeps its
        // previous value, which is empty on the first call.
        m_tanaCero = m.Definicion(QStringLiteral("TANA_CERO"));
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
    }
    // Pushes the empty order's zero total to Formas.
    Totalizar();
}

bool TOrdPagoGastos::CambiarFecha(const QString &texto)
{
    QDate f;
    try {
        f = CadenaAFecha(texto);
    } catch (const EConversion &) {
    }
    // On an unparsable date, both m_fecha and m_aceptada keep their previous values.
    if (!f.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto.trimmed()), Titulo);
        return false;
    }
    m_fecha = f;
    if (Formas)
        Formas->Fecha = Formas->FechaReferencia = m_fecha;
    // Cleared first, so any failure below leaves the new date unaccepted.
    m_aceptada = false;
    int estado = TNucleo::PeriodoInexistente;
    try {
        estado = m.EstadoPeriodo(TPeriodo(m_fecha).Texto());
    } catch (const EMutualError &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudo determinar el estado del período"), e.Mensaje()),
            Titulo);
        // The date itself is taken, so true is returned even though the state is unknown; lines
        // cannot be changed until a later date is accepted.
        return true;
    }
    // Only an open period accepts the date; a closed or missing period also shows a message, and
    // any other state silently rejects it.
    m_aceptada = estado == TNucleo::PeriodoAbierto;
    if (estado == TNucleo::PeriodoCerrado)
        MensajeError(QStringLiteral("El periodo correspondiente a la fecha %1 está cerrado")
                         .arg(FechaATexto(m_fecha)),
                     Titulo);
    else if (estado == TNucleo::PeriodoInexistente)
        MensajeError(QStringLiteral("El periodo indicado no existe"), Titulo);
    return true;
}

bool TOrdPagoGastos::PideAnalitica(int cuenta) const
{
    if (cuenta < 0 || cuenta >= m_cuentas.size())
        return false;
    const QString &t = m_cuentas[cuenta].tipoDefault;
    // An analytic subject is asked only when the account has a default type and that type is not
    // the TANA_CERO one.
    return !t.isEmpty() && t != m_tanaCero;
}

void TOrdPagoGastos::AgregarConAnalitica(int cuenta, const QString &tipo,
                                         const QString &descripcionTipo, const QString &idAnalitica,
                                         const QString &descripcionAnalitica, Currency importe)
{
    // Ignored silently when the index is out of range or the date is not accepted.
    if (cuenta < 0 || cuenta >= m_cuentas.size() || !m_aceptada)
        return;
    const TCuentaGasto &c = m_cuentas[cuenta];
    // The values follow TLineaGasto's field order: cuenta, descripcionTipo, descripcionAnalitica,
    // importe, idCuenta, codigo, tipoDefault, tipoAnalitica, idAnalitica.
    m_lineas << TLineaGasto{
        c.nombre,   descripcionTipo, descripcionAnalitica, importe.RedondeadoACentavos(),
        c.id,       c.codigo,        c.tipoDefault,        tipo,
        idAnalitica};
    Totalizar();
}

void TOrdPagoGastos::AgregarImporte(int cuenta, Currency importe)
{
    if (cuenta < 0 || cuenta >= m_cuentas.size() || !m_aceptada)
        return;
    const TCuentaGasto &c = m_cuentas[cuenta];
    // Without an analytic, tipoAnalitica and idAnalitica stay empty and are written empty into the
    // entries.
    TLineaGasto l;
    l.cuenta = c.nombre;
    l.importe = importe.RedondeadoACentavos();
    l.idCuenta = c.id;
    l.codigo = c.codigo;
    l.tipoDefault = c.tipoDefault;
    m_lineas << l;
    Totalizar();
}

void TOrdPagoGastos::Quitar(int linea)
{
    // Removing also requires an accepted date.
    if (linea < 0 || linea >= m_lineas.size() || !m_aceptada)
        return;
    m_lineas.removeAt(linea);
    Totalizar();
}

Currency TOrdPagoGastos::Total() const
{
    Currency t;
    // A signed sum: lines of 100.00 and -30.00 give 70.00.
    for (const TLineaGasto &l : m_lineas)
        t += l.importe;
    return t;
}

void TOrdPagoGastos::Totalizar()
{
    if (Formas)
        Formas->FijarTotal(Total());
}

bool TOrdPagoGastos::PuedeGrabar() const
{
    // The means must total exactly the lines' amount, while a remainder under the tolerance, for
    // example 0.005, counts as settled.
    return m_aceptada && Formas && Absoluto(Total()) > kTolerancia && Formas->Total() == Total() &&
           Absoluto(Formas->Restante()) < kTolerancia;
}

QString TOrdPagoGastos::GrabarOrden()
{
    TDatosComprobante d;
    // The order voucher is stored with amount zero, and its amount lives in the entries and means
    // that apply to it.
    d.tipo = m.Definicion(QStringLiteral("TCOM_ORDPAGOGASTOS"));
    d.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    d.sucursal = m.Definicion(QStringLiteral("SIN_SUCURSAL"));
    d.fechaContable = d.fechaEmision = m_fecha;
    d.importe = Currency();
    d.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString id = m.AltaComprobante(d);
    int n = 0;
    for (const TLineaGasto &l : m_lineas) {
        TDatosAsiento a;
        // Each entry has the new order as its origin, derived and applied voucher, with quota 1.
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.cuota = a.aplCuota = 1;
        // Pass numbers run from 1 in line order.
        a.nroPase = ++n;
        a.fAplicacion = m_fecha;
        a.cuenta = l.idCuenta;
        a.tipoAnalitica = l.tipoAnalitica;
        a.idAnalitica = l.idAnalitica;
        // Positive lines go to debe and zero or negative lines to haber, with the amount stored
        // unsigned: -30.00 becomes H 30.00.
        a.debeHaber = l.importe.Signo() > 0 ? QLatin1Char('D') : QLatin1Char('H');
        a.importe = Absoluto(l.importe);
        m.AltaAsiento(a);
    }
    // The means receive the order id and the pass number after the last line's: 3 lines give 4.
    Formas->Grabar(id, n + 1);
    // The means pay exactly what the lines owe.
    if (Formas->Asignado() != Total())
        throw EOrdPagoGastos(
            QStringLiteral("Las formas de pago (%1) no cubren el total de la orden (%2)")
                .arg(Formas->Asignado().Texto(2), Total().Texto(2)));
    return id;
}

bool TOrdPagoGastos::Grabar()
{
    if (!PuedeGrabar())
        return false;
    QString id;
    try {
        // Every write runs inside one transaction, and id is set only when GrabarOrden finishes.
        // EOrdPagoGastos derives from EMutualError, so the coverage check below is reported by the
        // first handler.
        m.EjecutarEnTransaccion([&] { id = GrabarOrden(); });
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo grabar la orden de pago"), e.Mensaje()),
                     Titulo);
        return false;
    } catch (const EConversion &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo grabar la orden de pago"), e.Mensaje()),
                     Titulo);
        return false;
    } catch (const EValida &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo grabar la orden de pago"), e.Mensaje()),
                     Titulo);
        return false;
    } catch (...) {
        MensajeError(QStringLiteral("No se pudo grabar la orden de pago"), Titulo);
        throw;
    }
    // Set only after a successful save.
    m_grabado = id;
    // The lines stay for a similar order; the means paid this one and start empty again.
    if (Formas) {
        Formas->Asociar();
        Formas->Titulo = QStringLiteral("Forma de Pago");
        Formas->Fecha = Formas->FechaReferencia = m_fecha;
        Totalizar();
    }
    try {
        // A failed number lookup leaves m_numero empty, but the order stays saved.
        m_numero = s.TextoNumeroDeComprobante(id);
    } catch (const EMutualError &) {
        m_numero.clear();
    }
    MensajeAdvertencia(QStringLiteral("Orden grabada"), Titulo);
    return true;
}
