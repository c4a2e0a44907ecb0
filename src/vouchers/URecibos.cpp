/*
 * Runs the settling screen behind receipts, bonuses, reversals, cancellations of advance charges,
 * payment orders and supplier settlements. A parameter list, built per form, picks the captions,
 * voucher type, letter, analytic type and a sign. The screen then loads the open balances of one
 * analytic and account up to the chosen date's period, and lets the user apply parts of them or
 * add one pago a cuenta. TRecibos holds the date, analytic, account, the debts still open, the
 * applications taken from them, and a means object created in Abrir; the type and analytic changes
 * write to that object without checking it, so Abrir must run first. Avisar passes each new total
 * to the means object and to the screen, and Grabar writes the voucher, its ledger lines and its
 * means in one transaction.
 */
#include "vouchers/URecibos.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "data/uRecSet.h"

#include <QHash>

namespace {

// The concept given to the ledger line of a pago a cuenta, since it has no voucher of its own to
// name.
const QString kPagoACuenta = QStringLiteral("Pago a cuenta");

// Ledger lines and the voucher header store magnitudes; the side (D/H) carries the sign.
Currency Absoluto(Currency c)
{
    return c.Signo() < 0 ? -c : c;
}

// A column the row lacks reads as an empty text, so the numeric conversions below give 0 or -1
// instead of failing.
QString Columna(const cRecSet *f, const QString &c)
{
    return f->Tiene(c) ? f->Valor(c) : QString();
}

// The means of the settling screen: the screen's own list, its sides by the screen's sign, no
// existing balances.
class TAsignarFormasRecibo : public TAsignarFormasCobroPago
{
public:
    using TAsignarFormasCobroPago::TAsignarFormasCobroPago;
    // The form id of the screen's parameters, set by Abrir before Asociar runs.
    QString Formulario;
    void Asociar() override
    {
        // The base association runs first, and the form is fixed afterwards so the screen's own
        // list of means applies.
        TAsignarFormasCobroPago::Asociar();
        FijarFormulario(Formulario);
    }
};

} // namespace

// ---- parameters ----

TParametrosRecibo TParametrosRecibo::Leer(const QStringList &p)
{
    // Leer needs at least 10 entries, and entry 9 must trim to exactly "1" or "-1". Anything else
    // is refused with this message before any state changes.
    const QString mal = QStringLiteral("El form no fue parametrizado correctamente");
    if (p.size() < 10)
        throw ERecibos(mal);
    TParametrosRecibo r;
    r.caption = p[0];
    r.captionDeudas = p[1];
    r.captionAplicaciones = p[2];
    r.captionFormas = p[3];
    r.captionTotal = p[4];
    r.idFormulario = p[5];
    r.tipoAnalitica = p[6];
    r.tipoComprob = p[7];
    r.letra = p[8];
    if (p[9].trimmed() == QLatin1String("1"))
        r.signo = 1;
    else if (p[9].trimmed() == QLatin1String("-1"))
        r.signo = -1;
    else
        throw ERecibos(mal);
    // Entries 10 and 11 are optional; Abrir only opens on an analytic when both are present and
    // non-empty.
    if (p.size() > 10)
        r.analitica = p[10];
    if (p.size() > 11)
        r.cuenta = p[11];
    return r;
}

bool TParametrosRecibo::Imprimible() const
{
    // The receipt, payment order and bank reversal forms (ids 0, 2 and 73) are the printable ones.
    return idFormulario == QLatin1String("0") || idFormulario == QLatin1String("2") ||
           idFormulario == QLatin1String("73");
}

// The lists for forms 47, 65, 72 and 73 add the active member and an account key, so the screen
// opens on that member with debts already loaded. Forms 0, 2 and 1 open without an analytic.
QStringList ParametrosOpcionRecibos(int idForm, const QString &socioActivo)
{
    const QString recibos = QStringLiteral("Recibos");
    switch (idForm) {
    case 0:
        return {recibos,
                QStringLiteral("Comprobantes"),
                QStringLiteral("Cobranza"),
                QStringLiteral("Forma de Cobro"),
                QStringLiteral("Total a Cobrar"),
                QStringLiteral("0"),
                QStringLiteral("TANA_SOCIO"),
                QStringLiteral("TCOM_RECIBO"),
                QStringLiteral("LCOM_RECIBO"),
                QStringLiteral("1")};
    case 47:
        return {recibos,
                QStringLiteral("Comprobantes"),
                QStringLiteral("Cobranza"),
                QStringLiteral("Forma de Cobro"),
                QStringLiteral("Total a Cobrar"),
                QStringLiteral("0"),
                QStringLiteral("TANA_SOCIO"),
                QStringLiteral("TCOM_RECIBO"),
                QStringLiteral("LCOM_RECIBO"),
                QStringLiteral("1"),
                socioActivo,
                QStringLiteral("CC_DPRESTAMO")};
    case 65:
        return {QStringLiteral("Bonificaciones"),
                QStringLiteral("Comprobantes"),
                QStringLiteral("Bonificación"),
                QStringLiteral("Forma de Bonificación"),
                QStringLiteral("Total a Bonificar"),
                QStringLiteral("65"),
                QStringLiteral("TANA_SOCIO"),
                QStringLiteral("TCOM_BONIFICACION"),
                QStringLiteral("LCOM_SINLETRA"),
                QStringLiteral("1"),
                socioActivo,
                QStringLiteral("CC_DPRESTAMO")};
    case 72:
        return {QStringLiteral("Anulación de Carga Anticipada"),
                QStringLiteral("Cargas Anticipadas"),
                QStringLiteral("Anulación"),
                QStringLiteral("Forma de Anulación"),
                QStringLiteral("Total a Anular"),
                QStringLiteral("72"),
                QStringLiteral("TANA_SOCIO"),
                QStringLiteral("TCOM_ANULCARGANT"),
                QStringLiteral("LCOM_SINLETRA"),
                QStringLiteral("1"),
                socioActivo,
                QStringLiteral("CC_CARGANTCOB")};
    case 73:
        return {QStringLiteral("Reversiones Bancarias"),
                QStringLiteral("A cuenta"),
                QStringLiteral("Reversión"),
                QStringLiteral("Forma"),
                QStringLiteral("Total a Revertir"),
                QStringLiteral("73"),
                QStringLiteral("TANA_SOCIO"),
                QStringLiteral("TCOM_REVBANCARIA"),
                QStringLiteral("LCOM_SINLETRA"),
                QStringLiteral("-1"),
                socioActivo,
                QStringLiteral("CC_DPRESTAMO")};
    case 2:
        return {QStringLiteral("Ordenes de Pago"), QStringLiteral("Comprobantes"),
                QStringLiteral("Orden"),           QStringLiteral("Forma de Pago"),
                QStringLiteral("Total a Pagar"),   QStringLiteral("2"),
                QStringLiteral("TANA_PROV"),       QStringLiteral("TCOM_ORDPAGO"),
                QStringLiteral("LCOM_SINLETRA"),   QStringLiteral("-1")};
    case 1:
        return {QStringLiteral("Liquidación de Proveedores"),
                QStringLiteral("Comprobantes"),
                QStringLiteral("Liquidación"),
                QStringLiteral("Forma de Pago"),
                QStringLiteral("Total a Pagar"),
                QStringLiteral("1"),
                QStringLiteral("TANA_PROV"),
                QStringLiteral("TCOM_LIQPROV"),
                QStringLiteral("LCOM_SINLETRA"),
                QStringLiteral("-1")};
    }
    // An unknown form gives an empty list, which Leer refuses for having fewer than 10 entries.
    return {};
}

// ---- the screen ----

TRecibos::TRecibos(CMutual &mutual) : m(mutual) {}

TRecibos::~TRecibos() = default;

// Called after every change to the applications, so the means object's expected total always
// equals TotalACancelar.
void TRecibos::Avisar()
{
    if (m_formas)
        m_formas->FijarTotal(TotalACancelar());
    if (AlCambiar)
        AlCambiar();
}

QString TRecibos::ValorDeParametro(const QString &p)
{
    // An option may give the definition's key or its value.
    if (p.isEmpty())
        return p;
    // When the text names no definition, the lookup's empty result leaves the text itself as the
    // value.
    const QString definida = m.Definicion(p, false);
    return definida.isEmpty() ? p : definida;
}

void TRecibos::Abrir(const QStringList &parametros)
{
    // Leer throws before anything is reset, so a bad parameter list leaves the previous state in
    // place.
    m_par = TParametrosRecibo::Leer(parametros);
    m_tipoAnalitica = ValorDeParametro(m_par.tipoAnalitica);
    m_idAnalitica.clear();
    m_descripcionAnalitica.clear();
    m_cuenta.clear();
    m_deudas.clear();
    m_aplicaciones.clear();
    m_idComprobante.clear();
    m_numero.clear();
    m_modificado = false;
    Observaciones.clear();
    m_fecha = m.FechaSistema();

    auto formas = std::make_unique<TAsignarFormasRecibo>(m);
    formas->Formulario = m_par.idFormulario;
    formas->Titulo = m_par.captionFormas;
    formas->TituloDialogo = m_par.captionFormas;
    // A positive means line collects (debit) on a receipt and pays (credit) with sign -1.
    formas->DebeHaber = m_par.signo > 0 ? QStringLiteral("D") : QStringLiteral("H");
    formas->DebeHaberContrario = m_par.signo > 0 ? QStringLiteral("H") : QStringLiteral("D");
    // Asociar runs before the date and analytic fields below are set.
    formas->Asociar();
    m_formas = std::move(formas);
    m_formas->Fecha = m_fecha;
    m_formas->FechaReferencia = m_fecha;
    m_formas->TipoAnalitica = m_tipoAnalitica;

    // VerificarPeriodo runs before any debts are loaded, because m_periodoAbierto gates adding and
    // saving.
    VerificarPeriodo();
    if (!m_par.analitica.isEmpty() && !m_par.cuenta.isEmpty()) {
        m_idAnalitica = m_par.analitica;
        // The account parameter may be a definition key such as "CC_DPRESTAMO", so it is resolved
        // like the other parameters.
        m_cuenta = ValorDeParametro(m_par.cuenta);
        m_descripcionAnalitica = m.DescripcionAnalitica(m_tipoAnalitica, m_idAnalitica);
        m_formas->IdAnalitica = m_idAnalitica;
        m_formas->DescripcionAnalitica = m_descripcionAnalitica;
        m_formas->AOrdenDe = m.AOrdenDe(m_tipoAnalitica, m_idAnalitica);
        CargarDeudas();
    }
    Avisar();
}

QList<QPair<QString, QString>> TRecibos::CuentasContables()
{
    QList<QPair<QString, QString>> r;
    auto filas = m.Consultar(QStringLiteral("select id_cuenta_contable, codigo_contable, "
                                            "descripcion from cuentas_contables order by "
                                            "codigo_contable"));
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << qMakePair(f->Valor(QStringLiteral("id_cuenta_contable")),
                       f->Valor(QStringLiteral("codigo_contable")) + QStringLiteral(" - ") +
                           f->Valor(QStringLiteral("descripcion")));
    return r;
}

QList<QPair<QString, QString>> TRecibos::TiposAnalitica()
{
    QList<QPair<QString, QString>> r;
    // Only the types kept in a table of their own have accounts to settle.
    auto filas = m.Consultar(QStringLiteral("select id_tipo_analitica, descripcion from "
                                            "tipo_analitica where nombre_tabla is not null and "
                                            "nombre_tabla <> '' order by descripcion"));
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << qMakePair(f->Valor(QStringLiteral("id_tipo_analitica")),
                       f->Valor(QStringLiteral("descripcion")));
    return r;
}

bool TRecibos::CambiarTipoAnalitica(const QString &tipo)
{
    if (tipo == m_tipoAnalitica)
        return true;
    // An unchanged type returns true without asking. A change the user declines returns false and
    // keeps everything as it was.
    if (!ConfirmarPerdida())
        return false;
    // No debts are loaded here, because the analytic is cleared and CargarDeudas needs one.
    Limpiar();
    m_tipoAnalitica = tipo;
    m_idAnalitica.clear();
    m_descripcionAnalitica.clear();
    m_formas->TipoAnalitica = tipo;
    m_formas->IdAnalitica.clear();
    m_formas->DescripcionAnalitica.clear();
    m_formas->AOrdenDe.clear();
    Avisar();
    return true;
}

bool TRecibos::Modificado() const
{
    // Means lines count as unsaved work only while at least one line exists.
    return m_modificado || (m_formas && m_formas->Modificado && !m_formas->Renglones.isEmpty());
}

bool TRecibos::ConfirmarPerdida()
{
    if (!Modificado())
        return true;
    return Pregunta(QStringLiteral("No ha grabado los cambios realizados para la analítica "
                                   "actual\r¿Desea continuar y perder esos cambios?"),
                    Titulo()) == Dialogos::Respuesta::Si;
}

void TRecibos::Limpiar()
{
    m_aplicaciones.clear();
    m_deudas.clear();
    if (m_formas) {
        // Lines are removed one at a time from index 0 through the means object's own method,
        // never by clearing the list directly.
        while (!m_formas->Renglones.isEmpty())
            m_formas->QuitarForma(0);
        m_formas->Modificado = false;
    }
    m_modificado = false;
}

void TRecibos::VerificarPeriodo()
{
    const QString texto = FechaATexto(m_fecha);
    // If the period state cannot be read, estado stays PeriodoInexistente. The period is then
    // treated as closed for adding and saving, and the "does not exist" message also shows.
    int estado = TNucleo::PeriodoInexistente;
    try {
        estado = m.EstadoPeriodo(TPeriodo(m_fecha).Texto());
    } catch (const ENucleoError &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudo determinar el estado del período"), e.Mensaje()),
            Titulo());
    }
    m_periodoAbierto = estado == TNucleo::PeriodoAbierto;
    if (estado == TNucleo::PeriodoCerrado)
        MensajeError(
            QStringLiteral("El periodo correspondiente a la fecha %1 está cerrado").arg(texto),
            Titulo());
    else if (estado == TNucleo::PeriodoInexistente)
        MensajeError(
            QStringLiteral("El periodo correspondiente a la fecha %1 no existe").arg(texto),
            Titulo());
}

bool TRecibos::CambiarFecha(const QString &texto)
{
    QDate f;
    try {
        f = CadenaAFecha(texto);
    } catch (const EConversion &) {
    }
    if (!f.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto.trimmed()), Titulo());
        return false;
    }
    // The same date needs no confirmation and reloads nothing.
    if (f == m_fecha)
        return true;
    if (!ConfirmarPerdida())
        return false;
    m_fecha = f;
    // The means object gets the new date before the lists are cleared and the debts reloaded.
    if (m_formas) {
        m_formas->Fecha = f;
        m_formas->FechaReferencia = f;
    }
    Limpiar();
    VerificarPeriodo();
    CargarDeudas();
    Avisar();
    return true;
}

bool TRecibos::CambiarAnalitica(const QString &id)
{
    if (id == m_idAnalitica)
        return true;
    if (!ConfirmarPerdida())
        return false;
    Limpiar();
    m_idAnalitica = id;
    m_descripcionAnalitica =
        id.isEmpty() ? QString() : m.DescripcionAnalitica(m_tipoAnalitica, m_idAnalitica);
    m_formas->IdAnalitica = id;
    m_formas->DescripcionAnalitica = m_descripcionAnalitica;
    m_formas->AOrdenDe = id.isEmpty() ? QString() : m.AOrdenDe(m_tipoAnalitica, id);
    CargarDeudas();
    Avisar();
    return true;
}

bool TRecibos::CambiarCuenta(const QString &cuenta)
{
    if (cuenta == m_cuenta)
        return true;
    if (!ConfirmarPerdida())
        return false;
    Limpiar();
    m_cuenta = cuenta;
    CargarDeudas();
    Avisar();
    return true;
}

void TRecibos::CargarDeudas()
{
    m_deudas.clear();
    // Without an analytic, an account or a valid date, the debt list stays empty.
    if (m_idAnalitica.isEmpty() || m_cuenta.isEmpty() || !m_fecha.isValid())
        return;
    try {
        // A member's loan instalments of periods already sent to the employer are collected
        // through it, not by receipt.
        QString desde;
        // This only applies to a member (TANA_SOCIO) settling the loan account (CC_DPRESTAMO).
        // desde becomes the latest period already sent to the member's employer, and stays empty
        // when there is no employer or nothing was sent.
        if (m_tipoAnalitica == m.Definicion(QStringLiteral("TANA_SOCIO")) &&
            m_cuenta == m.Definicion(QStringLiteral("CC_DPRESTAMO"))) {
            const QString dependencia = m.ConsultarValor(
                QStringLiteral("select iddependencia from socios where id_analitica=") +
                CMutual::Q(m_idAnalitica));
            if (!dependencia.isEmpty())
                desde = m.ConsultarValor(
                    QStringLiteral("select max(periodo) from cortes_dependencias where "
                                   "id_dependen=%1 and envio_info is not null")
                        .arg(CMutual::Q(dependencia)));
        }
        TFiltroSaldos f;
        f.tipoAnalitica = m_tipoAnalitica;
        f.idAnalitica = m_idAnalitica;
        f.cuenta = m_cuenta;
        f.periodo = TPeriodo(m_fecha).Texto();
        f.hastaPeriodo = true;
        auto filas = m.ConsultarSaldos(f);
        QHash<QString, QDate> emisiones;
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
            TDeudaRecibo d;
            d.idComprob = Columna(r, QStringLiteral("apl_comprob"));
            d.cuota = Columna(r, QStringLiteral("apl_cuota")).toInt();
            d.vencimiento = m.TextoAFecha(Columna(r, QStringLiteral("f_aplicacion")));
            // Period texts are compared as strings, so any instalment due in a period before desde
            // is skipped. A row without a valid due date is always kept.
            if (!desde.isEmpty() && d.vencimiento.isValid() &&
                TPeriodo(d.vencimiento).Texto() < desde)
                continue;
            const Currency saldo =
                Currency::DesdeTexto(Columna(r, QStringLiteral("saldo"))).value_or(Currency());
            // Balances are turned into the screen's sign. With sign -1, a balance of -100 lists as
            // 100, so both screens show what they settle as positive.
            d.importe = m_par.signo > 0 ? saldo : -saldo;
            d.cuenta = Columna(r, QStringLiteral("id_cuenta_contable"));
            d.concepto = Columna(r, QStringLiteral("observaciones"));
            const QString nro = Columna(r, QStringLiteral("nro_comprob"));
            d.comprobante = m.TextoNumeroComprobante(Columna(r, QStringLiteral("id_tipo_comprob")),
                                                     Columna(r, QStringLiteral("letra_comprob")),
                                                     -1, nro.isEmpty() ? -1 : nro.toLongLong(),
                                                     Columna(r, QStringLiteral("nro_sucursal")));
            // Emission dates are cached per voucher id. A loan with 12 instalment rows is looked
            // up once, and a voucher that cannot be read gives a null date.
            if (!emisiones.contains(d.idComprob)) {
                auto c = m.BuscarComprobante(d.idComprob);
                emisiones.insert(
                    d.idComprob,
                    c ? m.TextoAFecha(Columna(c.get(), QStringLiteral("fecha_emision"))) : QDate());
            }
            d.fecha = emisiones.value(d.idComprob);
            m_deudas << d;
        }
    } catch (const ENucleoError &e) {
        // Any rows read before the failure are dropped, so the list is never partial.
        m_deudas.clear();
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar los comprobantes con saldo"),
                                 e.Mensaje()),
                     Titulo());
    }
}

bool TRecibos::PuedeAgregar() const
{
    // This is the condition for enabling the add action: an open period, an analytic and an
    // account, room below kMaximoConceptos, and an unsaved voucher.
    return m_periodoAbierto && !m_idAnalitica.isEmpty() && !m_cuenta.isEmpty() &&
           m_aplicaciones.size() < kMaximoConceptos && !Grabado();
}

void TRecibos::Agregar(int deuda)
{
    // The limit is checked before PuedeAgregar so the user gets a message instead of a silent
    // refusal.
    if (m_aplicaciones.size() >= kMaximoConceptos) {
        MensajeError(QStringLiteral("No se pueden agregar más de %1 conceptos por comprobante")
                         .arg(kMaximoConceptos),
                     Titulo());
        return;
    }
    if (!PuedeAgregar() || !Dialogos)
        return;
    // A valid row index applies that debt. Any other index, such as -1, is read as a request for a
    // pago a cuenta.
    if (deuda >= 0 && deuda < m_deudas.size()) {
        const TDeudaRecibo d = m_deudas[deuda];
        Currency importe = d.importe;
        // A positive balance asks for a positive amount ("P") and any other balance asks for a
        // negative one ("N"). The original balance is passed as the bound the amount is checked
        // against.
        const QString signo = d.importe.Signo() > 0 ? QStringLiteral("P") : QStringLiteral("N");
        if (!Dialogos->PedirImporte(QStringLiteral("Ingrese el importe"), importe, d.importe, signo,
                                    nullptr))
            return;
        if (!ImporteValido(importe, d.importe, SignoDeRegla(signo))) {
            MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo());
            return;
        }
        TAplicacionRecibo a;
        a.deuda = d;
        a.deuda.importe = importe;
        a.saldoOriginal = d.importe;
        a.posicion = deuda;
        // The applied debt leaves the open list. Its position and full balance are kept so Quitar
        // can put it back unchanged.
        m_deudas.removeAt(deuda);
        m_aplicaciones << a;
        m_modificado = true;
        Avisar();
        return;
    }
    // Only one pago a cuenta is allowed. Every application shares m_account, because changing the
    // account clears them all.
    for (const TAplicacionRecibo &a : m_aplicaciones)
        if (a.PagoACuenta()) {
            MensajeError(QStringLiteral("Sólo puede ingresar un pago a cuenta por cuenta contable"),
                         Titulo());
            return;
        }
    if (Pregunta(QStringLiteral("No ha seleccionado ningún comprobante.\r¿Desea ingresar un "
                                "pago a cuenta?"),
                 Titulo()) != Dialogos::Respuesta::Si)
        return;
    Currency importe;
    QDate fecha = m_fecha;
    // A pago a cuenta also asks for a date, starting at the screen's date, and its amount must be
    // positive.
    if (!Dialogos->PedirImporte(QStringLiteral("Ingrese un importe a cuenta"), importe, Currency(),
                                QStringLiteral("P"), &fecha))
        return;
    if (!ImporteValido(importe, Currency(), TSignoImporte::siPositivo)) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo());
        return;
    }
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(FechaATexto(fecha)), Titulo());
        return;
    }
    try {
        const QString dependencia = m.ConsultarValor(
            QStringLiteral("select iddependencia from socios where id_analitica=") +
            CMutual::Q(m_idAnalitica));
        // For a member with an employer, a date whose period is before the last one sent to that
        // employer is refused; an equal period passes.
        if (m_tipoAnalitica == m.Definicion(QStringLiteral("TANA_SOCIO")) &&
            !dependencia.isEmpty()) {
            const QString ultimo = m.ConsultarValor(
                QStringLiteral("select max(periodo) from cortes_dependencias where "
                               "id_dependen=%1 and envio_info is not null")
                    .arg(CMutual::Q(dependencia)));
            if (!ultimo.isEmpty() && TPeriodo(fecha).Texto() < ultimo) {
                MensajeError(QStringLiteral("El periodo de la fecha debe ser posterior a %1")
                                 .arg(PeriodoAMesAnio(ultimo)),
                             Titulo());
                return;
            }
        }
    } catch (const ENucleoError &e) {
        MensajeError(e.Mensaje(), Titulo());
        return;
    }
    TAplicacionRecibo a;
    a.deuda.fecha = fecha;
    a.deuda.vencimiento = fecha;
    a.deuda.concepto = kPagoACuenta;
    // A pago a cuenta has no balance behind it: saldoOriginal and posicion keep their defaults,
    // and the ledger line applies it to the new voucher itself.
    a.deuda.cuota = 1;
    a.deuda.cuenta = m_cuenta;
    a.deuda.importe = importe;
    m_aplicaciones << a;
    m_modificado = true;
    Avisar();
}

void TRecibos::Quitar(int aplicacion)
{
    if (aplicacion < 0 || aplicacion >= m_aplicaciones.size() || Grabado())
        return;
    // A removed pago a cuenta simply disappears. A removed debt returns with its full original
    // balance.
    const TAplicacionRecibo a = m_aplicaciones.takeAt(aplicacion);
    if (!a.PagoACuenta()) {
        TDeudaRecibo d = a.deuda;
        d.importe = a.saldoOriginal;
        // The remembered position is clamped to the current list, since other debts may have been
        // removed since. For example, a debt taken from position 3 goes back at position 2 when
        // only 2 debts remain.
        m_deudas.insert(std::clamp(a.posicion, 0, int(m_deudas.size())), d);
    }
    m_modificado = true;
    Avisar();
}

void TRecibos::Modificar(int aplicacion)
{
    if (aplicacion < 0 || aplicacion >= m_aplicaciones.size() || !Dialogos || Grabado())
        return;
    TAplicacionRecibo &a = m_aplicaciones[aplicacion];
    Currency importe = a.deuda.importe;
    // A pago a cuenta keeps the positive rule, and the new amount is checked against the same
    // bound used when it was added.
    const QString signo =
        a.PagoACuenta() || a.saldoOriginal.Signo() > 0 ? QStringLiteral("P") : QStringLiteral("N");
    if (!Dialogos->PedirImporte(QStringLiteral("Ingrese el importe"), importe, a.saldoOriginal,
                                signo, nullptr))
        return;
    if (!ImporteValido(importe, a.saldoOriginal, SignoDeRegla(signo))) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo());
        return;
    }
    a.deuda.importe = importe;
    m_modificado = true;
    Avisar();
}

Currency TRecibos::TotalACancelar() const
{
    Currency t;
    // The sum is in the screen's sign, as the amounts were entered, and Avisar passes it to the
    // means object as its total.
    for (const TAplicacionRecibo &a : m_aplicaciones)
        t += a.deuda.importe;
    return t;
}

Currency TRecibos::TotalACobrar() const
{
    return m_formas ? m_formas->Asignado() : Currency();
}

bool TRecibos::PuedeGrabar() const
{
    // Saving needs an open period, an unsaved voucher, at least one application and one means
    // line, a zero Diferencia, a positive total and non-empty observations.
    return m_periodoAbierto && !Grabado() && !m_aplicaciones.isEmpty() && m_formas &&
           !m_formas->Renglones.isEmpty() && Diferencia().EsCero() &&
           TotalACancelar().Signo() > 0 && !Observaciones.trimmed().isEmpty();
}

// This must run inside a transaction, because a failure part way leaves a header without its
// lines.
QString TRecibos::Grabacion()
{
    TDatosComprobante c;
    c.tipo = ValorDeParametro(m_par.tipoComprob);
    c.letra = ValorDeParametro(m_par.letra);
    c.sucursal = m.Sucursal();
    c.fechaEmision = c.fechaContable = m_fecha;
    c.tipoAnalitica = m_tipoAnalitica;
    c.idAnalitica = m_idAnalitica;
    // The header amount is the magnitude of the means total.
    c.importe = Absoluto(TotalACobrar());
    c.observaciones = Observaciones;
    c.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString id = m.AltaComprobante(c);
    int pase = 0;
    for (const TAplicacionRecibo &a : m_aplicaciones) {
        // Amounts go back to the ledger's sign, and a positive result is a credit. A receipt
        // applying 100 writes H 100. A payment order applying 100 against a listed balance of 100
        // gives -100, which writes D 100.
        const Currency importe = m_par.signo > 0 ? a.deuda.importe : -a.deuda.importe;
        TDatosAsiento l;
        l.comprobOrigen = l.comprobDerivado = id;
        // Ledger lines are numbered 1..n in application order.
        l.nroPase = ++pase;
        l.cuota = 1;
        l.fAplicacion = a.deuda.vencimiento;
        l.cuenta = a.deuda.cuenta;
        l.tipoAnalitica = m_tipoAnalitica;
        l.idAnalitica = m_idAnalitica;
        l.debeHaber = importe.Signo() >= 0 ? QLatin1Char('H') : QLatin1Char('D');
        l.importe = Absoluto(importe);
        // A pago a cuenta applies to the voucher being written, as instalment 1. Other lines apply
        // to the debt's voucher and instalment.
        l.aplComprob = a.PagoACuenta() ? id : a.deuda.idComprob;
        l.aplCuota = a.PagoACuenta() ? 1 : a.deuda.cuota;
        l.observaciones = Observaciones;
        m.AltaAsiento(l);
    }
    m_formas->Fecha = m_fecha;
    // The means continue the numbering after the last application line, so no two lines share a
    // number.
    m_formas->Grabar(id, pase + 1);
    return id;
}

bool TRecibos::Grabar()
{
    if (!PuedeGrabar())
        return false;
    QString id;
    try {
        // The id is only set if the whole transaction commits.
        m.EjecutarEnTransaccion([&] { id = Grabacion(); });
    } catch (const ENucleoError &e) {
        MensajeError(ConContexto(QStringLiteral("Error al grabar"), e.Mensaje()), Titulo());
        return false;
    } catch (const std::exception &) {
        MensajeError(QStringLiteral("Error al grabar"), Titulo());
        throw;
    }
    // Committed: only now the lists change.
    m_idComprobante = id;
    // After the commit, the screen shows the new number, drops its lists and reloads the debts,
    // which now carry the balances this voucher changed.
    m_numero = m.NumeroComprobante(id);
    Limpiar();
    CargarDeudas();
    Avisar();
    return true;
}
