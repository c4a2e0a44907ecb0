/*
 * Manages the means of payment or collection that settle a voucher's total. Asociar resets the
 * controller and reads the date-control definitions; FijarFormulario loads the means a form offers
 * and, for means listed in FormasSaldo, the open balances of the current analytic. AsignarForma
 * adds lines, either from chosen balances or from data asked through Dialogos and checked by
 * TDatosCobroPago; QuitarForma and ModificarForma remove or edit lines. Every path that changes
 * lines keeps m_asignado equal to the sum of the line amounts and then calls Avisar. Grabar posts
 * one line per means, creating a derived voucher where the means asks for one; four variants set
 * the posting side, titles and form, and CrearAsignarFormas builds them by name.
 */
#include "treasury/UAsignarFormasCobroPago.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "treasury/UServicioTesoreria.h"

#include <QRegularExpression>
#include <memory>

namespace {

const QString kInvalido = QStringLiteral("El importe ingresado es inválido");

// A column absent from the row reads as empty instead of being asked of Valor.
QString Columna(const cRecSet *f, const QString &c)
{
    return f->Tiene(c) ? f->Valor(c) : QString();
}

// An unreadable amount counts as zero.
Currency ImporteDe(const QString &texto)
{
    return Currency::DesdeTexto(texto).value_or(Currency());
}

// A typed amount in whole cents; nothing when it is not a number or has more than two
// decimals (what a line posts is what the totals add).
std::optional<Currency> LeerImporte(const QString &texto)
{
    // Optional sign, then digits with up to two decimals after "." or ",", or a bare fraction of
    // one or two digits: "12", "12,5", "12." and "-.05" match; "12.345", "1e3" and "" do not.
    static const QRegularExpression importe(
        QStringLiteral("^[+-]?(\\d+([.,]\\d{0,2})?|[.,]\\d{1,2})$"));
    const QString t = texto.trimmed();
    if (!importe.match(t).hasMatch())
        return std::nullopt;
    return Currency::DesdeTexto(t);
}

bool SoloNumeros(const QString &t)
{
    return !t.isEmpty() && SoloDigitos(t) == t;
}

} // namespace

// Only the exact codes "P" and "N" fix the sign; an empty or any other code lets either sign pass.
TSignoImporte SignoDeRegla(const QString &regla)
{
    if (regla == QLatin1String("P"))
        return TSignoImporte::siPositivo;
    if (regla == QLatin1String("N"))
        return TSignoImporte::siNegativo;
    return TSignoImporte::siNoImporta;
}

QStringList TFormaOfrecida::SubItems() const
{
    return {idFormulario, idForma,       cuenta,       tipoAnalitica,   pideAnalitica,
            signoImporte, tope.Texto(2), compDerivado, nroDerivadoNulo, controlFecha,
            aOrden,       esCheque,      leyenda};
}

QString TRenglonFormaPago::Caption() const
{
    return FechaATexto(fecha);
}

QStringList TRenglonFormaPago::SubItems() const
{
    return {
        numero,           QString(),    descripcionAnalitica, QString(),       FechaATexto(fecha),
        importe.Texto(2), aOrdenDe,     idAnalitica,          maximo.Texto(2), signo,
        cuenta,           tipoDerivado, nroNoRequerido,       numero,          tipoAnalitica,
        idChequera,       serie,        aplComprob,           aplCuota,        leyenda,
        esCheque};
}

// Zero never passes and a zero maximo means no limit. With a fixed sign the amount must have it
// and stay within the limit in that direction: positive 150 against 100 fails, negative -80
// against -100 passes. With no sign rule only sizes are compared: -80 against 100 passes.
bool ImporteValido(Currency importe, Currency maximo, TSignoImporte signo)
{
    if (importe.EsCero())
        return false;
    switch (signo) {
    case TSignoImporte::siPositivo:
        return importe.Signo() > 0 && (maximo.EsCero() || importe <= maximo);
    case TSignoImporte::siNegativo:
        return importe.Signo() < 0 && (maximo.EsCero() || importe >= maximo);
    case TSignoImporte::siNoImporta:
        break;
    }
    const Currency absoluto = importe.Signo() < 0 ? -importe : importe;
    const Currency tope = maximo.Signo() < 0 ? -maximo : maximo;
    return maximo.EsCero() || absoluto <= tope;
}

bool TDatosCobroPago::PuedeAceptar(const QString &importeTexto) const
{
    // Only presence is checked here: a blank amount, or a blank number, series or analytic the
    // dialog shows, blocks acceptance; formats are left to Aceptar.
    if (importeTexto.trimmed().isEmpty())
        return false;
    if (mostrarNumeroComprobante && numeroComprobante.trimmed().isEmpty())
        return false;
    if (mostrarSerieComprobante && serieComprobante.trimmed().isEmpty())
        return false;
    if (mostrarBusquedaAnalitica && idAnalitica.isEmpty())
        return false;
    return true;
}

// Checks date, then amount, then number, and reports only the first failure; fecha and importe are
// written only when all pass, so a rejected entry leaves them unchanged.
bool TDatosCobroPago::Aceptar(const QString &fechaTexto, const QString &importeTexto)
{
    QDate f;
    try {
        f = CadenaAFecha(fechaTexto);
    } catch (const EConversion &) {
    }
    // validarFecha is optional; AsignarForma sets it to the means' FechaValida control.
    if (!f.isValid() || (validarFecha && !validarFecha(f))) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(fechaTexto.trimmed()), titulo);
        return false;
    }
    const auto importeLeido = LeerImporte(importeTexto);
    // E.g. "100.50" on a positive means with a limit of 100 fails; "100,00" passes.
    if (!importeLeido || !ImporteValido(*importeLeido, importeMaximo, signoImporte)) {
        MensajeError(kInvalido, titulo);
        return false;
    }
    // Trimmed once date and amount pass, even if the number then fails.
    numeroComprobante = numeroComprobante.trimmed();
    if (mostrarNumeroComprobante && !SoloNumeros(numeroComprobante)) {
        MensajeError(QStringLiteral("El número de comprobante ingresado es inválido"), titulo);
        return false;
    }
    fecha = f;
    importe = *importeLeido;
    // Stored trimmed and in upper case, the same form VerificarDerivado compares series in.
    serieComprobante = serieComprobante.trimmed().toUpper();
    return true;
}

// Checks an edit of an existing line; unlike ImporteValido, zero passes when the line has no sign
// code.
bool TDatosCobranza::Aceptar(const QString &importeTexto, const QString &numeroTexto)
{
    const auto leido = LeerImporte(importeTexto);
    if (!leido) {
        MensajeError(QStringLiteral("El valor en Importe no es válido"), titulo);
        return false;
    }
    const Currency v = *leido;
    const bool signoBien = signo == QLatin1String("P")   ? v.Signo() > 0
                           : signo == QLatin1String("N") ? v.Signo() < 0
                                                         : true;
    if (!signoBien) {
        MensajeError(QStringLiteral("El signo del importe es incorrecto"), titulo);
        return false;
    }
    // Means with sign "N" keep a negative limit: sizes are compared.
    const Currency absoluto = v.Signo() < 0 ? -v : v;
    const Currency tope = maximo.Signo() < 0 ? -maximo : maximo;
    // E.g. with maximo -500 on an "N" line, -600 has size 600 and is refused while -400 is
    // accepted.
    if (!maximo.EsCero() && absoluto > tope) {
        MensajeError(QStringLiteral("El importe ingresado es mayor que el importe máximo para "
                                    "esta forma de cobro/pago"),
                     titulo);
        return false;
    }
    // The number is checked and stored only when shown; otherwise numero keeps its value.
    if (mostrarNumero) {
        const QString n = numeroTexto.trimmed();
        if (!SoloNumeros(n)) {
            MensajeError(QStringLiteral("El número de comprobante ingresado es inválido"), titulo);
            return false;
        }
        numero = n;
    }
    importe = v;
    return true;
}

// ---- TAsignarFormasCobroPago ----

TAsignarFormasCobroPago::TAsignarFormasCobroPago(CMutual &mutual) : m(mutual) {}

TAsignarFormasCobroPago::~TAsignarFormasCobroPago() = default;

void TAsignarFormasCobroPago::Avisar()
{
    // AlCambiar is optional; with none set, changes are simply not announced.
    if (AlCambiar)
        AlCambiar();
}

void TAsignarFormasCobroPago::FijarTotal(Currency total)
{
    m_total = total;
    Avisar();
}

void TAsignarFormasCobroPago::RecalcularAsignado()
{
    Currency suma;
    // Used after lines are added in bulk, so m_asignado matches the lines exactly.
    for (const TRenglonFormaPago &r : Renglones)
        suma += r.importe;
    m_asignado = suma;
}

// Clears means and lines, zeroes both totals and reads the date-control codes FechaValida compares
// against; the variants set their own fields first and load their form after this.
void TAsignarFormasCobroPago::Asociar()
{
    Formas.clear();
    Renglones.clear();
    ContIgnorar = m.Definicion(QStringLiteral("CONT_IGNOR"));
    ContPosterior = m.Definicion(QStringLiteral("CONT_POST"));
    ContAnterior = m.Definicion(QStringLiteral("CONT_ANTE"));
    ContIgual = m.Definicion(QStringLiteral("CONT_IGUAL"));
    m_total = Currency();
    m_asignado = Currency();
    Modificado = false;
    Avisar();
}

QString TAsignarFormasCobroPago::FormularioDeDefinicion(const QString &definicion)
{
    // The definition holds a form's name, which is turned into its id.
    return m.IdFormPorNombre(m.Definicion(definicion));
}

void TAsignarFormasCobroPago::FijarFormulario(const QString &id)
{
    IdFormulario = id;
    // Means are loaded first because CargarSaldosExistentes matches FormasSaldo against Formas;
    // the sum is recomputed because balances are appended without adjusting it.
    CargarFormas();
    CargarSaldosExistentes(Renglones);
    RecalcularAsignado();
    Avisar();
}

void TAsignarFormasCobroPago::CargarFormas()
{
    Formas.clear();
    try {
        // A failed read is shown and Formas keeps whatever rows were read before it.
        auto filas = TServicioTesoreria(m).FormasDeFormulario(IdFormulario);
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
            TFormaOfrecida o;
            o.descripcion = Columna(f, QStringLiteral("descripcion"));
            o.idFormulario = Columna(f, QStringLiteral("id_formulario"));
            o.idForma = Columna(f, QStringLiteral("id_forma_cobropago"));
            o.cuenta = Columna(f, QStringLiteral("id_cuenta_contable"));
            o.tipoAnalitica = Columna(f, QStringLiteral("id_tipo_analitica"));
            o.pideAnalitica = Columna(f, QStringLiteral("pide_analitica"));
            o.signoImporte = Columna(f, QStringLiteral("signo_importe"));
            o.tope = ImporteDe(Columna(f, QStringLiteral("tope_importe")));
            o.compDerivado = Columna(f, QStringLiteral("comp_derivado"));
            o.nroDerivadoNulo = Columna(f, QStringLiteral("nro_derivado_nulo"));
            o.controlFecha = Columna(f, QStringLiteral("control_fecha"));
            o.aOrden = Columna(f, QStringLiteral("a_orden"));
            o.esCheque = Columna(f, QStringLiteral("es_cheque"));
            o.leyenda = Columna(f, QStringLiteral("leyenda"));
            Formas << o;
        }
    } catch (const std::exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron cargar las formas de cobro/pago"),
                                 MensajeDe(e)),
                     Titulo);
    }
}

QList<TRenglonFormaPago>
TAsignarFormasCobroPago::SaldosDeForma(const TFormaOfrecida &forma,
                                       const QList<TRenglonFormaPago> &excluidos)
{
    QList<TRenglonFormaPago> r;
    // Balances need an analytic and an account; without them the means gets none.
    if (IdAnalitica.isEmpty() || TipoAnalitica.isEmpty() || forma.cuenta.isEmpty())
        return r;
    int signo = 0;
    // The sign of the last matching entry wins; zero means the means takes no balances.
    for (const TFormaSaldo &s : FormasSaldo)
        if (s.IdForma == forma.idForma)
            signo = s.Signo;
    if (signo == 0)
        return r;
    TFiltroSaldos filtro;
    filtro.tipoAnalitica = TipoAnalitica;
    filtro.idAnalitica = IdAnalitica;
    filtro.cuenta = forma.cuenta;
    if (Fecha.isValid()) {
        // Items opened up to the end of the voucher's month.
        filtro.periodo = QStringLiteral("%1%2")
                             .arg(Fecha.year(), 4, 10, QLatin1Char('0'))
                             .arg(Fecha.month(), 2, 10, QLatin1Char('0'));
        filtro.hastaPeriodo = true;
    }
    auto saldos = m.ConsultarSaldos(filtro);
    for (const cRecSet *f = saldos.get(); f; f = f->Siguiente()) {
        // Rounded to cents before the sign test, so a residue such as 0.004 becomes zero and is
        // skipped.
        const Currency saldo = ImporteDe(Columna(f, QStringLiteral("saldo"))).RedondeadoACentavos();
        if (saldo.Signo() != signo)
            continue;
        const QString apl = Columna(f, QStringLiteral("apl_comprob"));
        const QString cuota = Columna(f, QStringLiteral("apl_cuota"));
        bool esta = false;
        // A balance already in a line (same account, item and installment) is not offered twice.
        for (const TRenglonFormaPago &x : excluidos)
            esta = esta || (x.cuenta == forma.cuenta && x.aplComprob == apl && x.aplCuota == cuota);
        if (esta)
            continue;
        const QString tipo = Columna(f, QStringLiteral("id_tipo_comprob"));
        const QString esCheque = TServicioTesoreria(m).EsCheque(tipo);
        TRenglonFormaPago l;
        l.fecha = Fecha;
        l.importe = saldo;
        // maximo is the balance's size and signo its direction: saldo -250 gives importe -250,
        // maximo 250 and signo "N", so editing the line caps it at 250.
        l.maximo = saldo.Signo() < 0 ? -saldo : saldo;
        l.signo = signo > 0 ? QStringLiteral("P") : QStringLiteral("N");
        l.cuenta = forma.cuenta;
        l.tipoAnalitica = TipoAnalitica;
        l.idAnalitica = IdAnalitica;
        l.descripcionAnalitica = DescripcionAnalitica;
        l.aplComprob = apl;
        l.aplCuota = cuota;
        l.leyenda = Columna(f, QStringLiteral("observaciones"));
        l.esCheque = esCheque;
        r << l;
    }
    return r;
}

void TAsignarFormasCobroPago::CargarSaldosExistentes(QList<TRenglonFormaPago> &destino)
{
    if (IdAnalitica.isEmpty() || TipoAnalitica.isEmpty())
        return;
    // destino is both target and exclusion list, so a balance added for one means is not added
    // again for another means with the same account.
    for (const TFormaSaldo &s : FormasSaldo)
        for (const TFormaOfrecida &f : Formas)
            if (f.idForma == s.IdForma)
                destino << SaldosDeForma(f, destino);
}

bool TAsignarFormasCobroPago::ActualizarAsignar(int formaSeleccionada) const
{
    // A residue up to 0.009 counts as nothing left; assigning also needs a valid means index and a
    // total whose size exceeds the tolerance.
    const Currency tolerancia = Currency::DesdeDiezmilesimos(90); // 0.009
    const Currency total = m_total.Signo() < 0 ? -m_total : m_total;
    return formaSeleccionada >= 0 && formaSeleccionada < Formas.size() && Restante() > tolerancia &&
           total > tolerancia;
}

bool TAsignarFormasCobroPago::ActualizarQuitar() const
{
    return !Renglones.isEmpty();
}

bool TAsignarFormasCobroPago::FechaValida(const TFormaOfrecida &forma, const QDate &fecha) const
{
    const QString c = forma.controlFecha;
    // An empty or ignore code, and any unknown code, accept every date; the others compare with
    // FechaReferencia.
    if (c.isEmpty() || c == ContIgnorar)
        return true;
    if (c == ContIgual)
        return fecha == FechaReferencia;
    if (c == ContPosterior)
        return fecha > FechaReferencia;
    if (c == ContAnterior)
        return fecha < FechaReferencia;
    return true;
}

QString TAsignarFormasCobroPago::VerificarDerivado(const TFormaOfrecida &forma,
                                                   const TDatosCobroPago &datos,
                                                   QString &idChequera)
{
    // Cleared first so a rejection never returns a checkbook from an earlier call.
    idChequera.clear();
    const QString numero = datos.numeroComprobante.trimmed();
    // No derived voucher type or no number typed: there is nothing to check.
    if (forma.compDerivado.isEmpty() || numero.isEmpty())
        return QString();
    const QString existe = QStringLiteral("El comprobante ingresado ya existe");
    // Cheques are identified by series and number, other derived vouchers by number alone.
    const bool cheque = forma.esCheque == QLatin1String("1");
    const QString serie = datos.serieComprobante.trimmed().toUpper();
    // A voucher waiting in the list is as taken as one already saved.
    for (const TRenglonFormaPago &r : Renglones)
        if (r.tipoDerivado == forma.compDerivado && r.numero == numero &&
            (!cheque || r.serie == serie))
            return existe;
    if (!cheque) {
        if (m.BuscarComprobantePorNumero(forma.compDerivado, numero))
            return existe;
        return QString();
    }
    // A cheque must also fall inside a checkbook of the analytic typed; its id is returned so
    // Grabar can mark it.
    if (m.ExisteNumeroComprobante(forma.compDerivado, numero, serie))
        return existe;
    idChequera = TServicioTesoreria(m).ChequeraQueContiene(forma.compDerivado, forma.tipoAnalitica,
                                                           datos.idAnalitica, serie, numero);
    if (idChequera.isEmpty())
        return QStringLiteral("No existe ninguna chequera que pueda contener el cheque ingresado");
    return QString();
}

void TAsignarFormasCobroPago::AsignarForma(int indice)
{
    if (indice < 0 || indice >= Formas.size() || !Dialogos)
        return;
    const TFormaOfrecida forma = Formas[indice];
    try {
        // Existing balances first, for the means that take them.
        bool tomaSaldos = false;
        for (const TFormaSaldo &s : FormasSaldo)
            tomaSaldos = tomaSaldos || s.IdForma == forma.idForma;
        if (tomaSaldos) {
            // Lines already added are excluded from the balances offered.
            const QList<TRenglonFormaPago> saldos = SaldosDeForma(forma, Renglones);
            if (!saldos.isEmpty()) {
                QList<int> elegidos;
                const auto eleccion = Dialogos->ElegirSaldos(
                    QStringLiteral("%1 tiene los siguientes saldos.\rPuede seleccionarlos para "
                                   "esta opción o puede ingresar uno manualmente.")
                        .arg(forma.descripcion),
                    saldos, elegidos);
                // Cancelar stops, Aceptar adds the chosen rows (indexes out of range are ignored);
                // any other answer falls through to manual entry.
                if (eleccion == IDialogosFormas::TEleccionSaldos::Cancelar)
                    return;
                if (eleccion == IDialogosFormas::TEleccionSaldos::Aceptar) {
                    for (int i : elegidos)
                        if (i >= 0 && i < saldos.size())
                            Renglones << saldos[i];
                    RecalcularAsignado();
                    Avisar();
                    return;
                }
            }
        }

        TDatosCobroPago d;
        d.titulo = TituloDialogo;
        d.aOrdenDe = AOrdenDe;
        // The dialog starts with today's date and proposes what is still unassigned as the amount.
        d.fecha = QDate::currentDate();
        d.importeMaximo = forma.tope;
        d.signoImporte = SignoDeRegla(forma.signoImporte);
        d.importe = Restante();
        d.mostrarAOrdenDe = m.EsVerdadero(forma.aOrden);
        // The number is asked only when the means derives a voucher whose number is not optional;
        // the series only for cheques.
        d.mostrarNumeroComprobante =
            !forma.compDerivado.isEmpty() && forma.nroDerivadoNulo != QLatin1String("1");
        d.mostrarSerieComprobante =
            d.mostrarNumeroComprobante && forma.esCheque == QLatin1String("1");
        // The lambda captures this, so the data must not outlive the controller; forma is captured
        // by value.
        d.validarFecha = [this, forma](const QDate &f) { return FechaValida(forma, f); };
        // The analytic of the line.
        if (!forma.tipoAnalitica.isEmpty()) {
            d.tipoAnalitica = forma.tipoAnalitica;
            // "A" with the voucher's own analytic type reuses its analytic without a search; "A"
            // with another type, or any code but "N", shows the search; "N" asks for none.
            if (forma.pideAnalitica == QLatin1String("A") && forma.tipoAnalitica == TipoAnalitica) {
                d.idAnalitica = IdAnalitica;
                d.descripcionAnalitica = DescripcionAnalitica;
            } else if (forma.pideAnalitica != QLatin1String("N")) {
                d.mostrarBusquedaAnalitica = true;
            }
        }
        if (!Dialogos->PedirDatos(d))
            return;

        QString idChequera;
        QString rechazo;
        try {
            // Only EMutualError is handled here; other exceptions reach the outer handlers.
            rechazo = VerificarDerivado(forma, d, idChequera);
        } catch (const EMutualError &e) {
            MensajeError(
                ConContexto(
                    QStringLiteral("No se pudo verificar la existencia del comprobante ingresado"),
                    e.Mensaje()),
                Titulo);
            return;
        }
        if (!rechazo.isEmpty()) {
            MensajeError(rechazo, Titulo);
            return;
        }

        TRenglonFormaPago l;
        l.fecha = d.fecha;
        // Fields the dialog did not show are stored empty, so values it held but hid do not reach
        // the line.
        l.numero = d.mostrarNumeroComprobante ? d.numeroComprobante : QString();
        l.descripcionAnalitica = d.descripcionAnalitica;
        l.importe = d.importe;
        l.aOrdenDe = d.mostrarAOrdenDe ? d.aOrdenDe : QString();
        l.idAnalitica = d.idAnalitica;
        l.maximo = forma.tope;
        l.signo = forma.signoImporte;
        l.cuenta = forma.cuenta;
        l.tipoDerivado = forma.compDerivado;
        l.nroNoRequerido =
            forma.nroDerivadoNulo == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        // The analytic type is kept only when an analytic was given.
        l.tipoAnalitica = d.idAnalitica.isEmpty() ? QString() : forma.tipoAnalitica;
        l.idChequera = idChequera;
        l.serie = d.mostrarSerieComprobante ? d.serieComprobante : QString();
        l.leyenda = forma.leyenda;
        l.esCheque =
            forma.esCheque == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        Renglones << l;
        // Adding the one amount keeps m_asignado equal to the line sum without a full recount.
        m_asignado += l.importe;
        Modificado = true;
        Avisar();
    } catch (const EValida &e) {
        MensajeError(e.Mensaje(), Titulo);
    } catch (const EAsignarFormasCobroPagoError &e) {
        MensajeError(e.Mensaje(), Titulo);
    } catch (const std::exception &e) {
        // Reading the balances failed: the button's click ends here, with nothing added.
        MensajeError(
            ConContexto(QStringLiteral("No se pudo asignar la forma de cobro/pago"), MensajeDe(e)),
            Titulo);
    }
}

void TAsignarFormasCobroPago::QuitarForma(int renglon)
{
    if (renglon < 0 || renglon >= Renglones.size())
        return;
    // Subtracted before removal, while the line can still be read.
    m_asignado -= Renglones[renglon].importe;
    Renglones.removeAt(renglon);
    Avisar();
}

void TAsignarFormasCobroPago::ModificarForma(int renglon)
{
    if (renglon < 0 || renglon >= Renglones.size() || !Dialogos)
        return;
    TRenglonFormaPago &l = Renglones[renglon];
    TDatosCobranza d;
    d.maximo = l.maximo;
    d.signo = l.signo;
    d.importe = l.importe;
    d.numero = l.numero;
    // The number can be edited only on a line that already has one.
    d.mostrarNumero = !l.numero.isEmpty();
    if (!Dialogos->PedirCobranza(d))
        return;
    // The old amount is replaced by the new one in the assigned total.
    m_asignado -= l.importe;
    m_asignado += d.importe;
    l.importe = d.importe;
    l.numero = d.numero;
    Avisar();
}

int TAsignarFormasCobroPago::Grabar(const QString &idComprobante, int primerRenglon)
{
    const QString altaDerivado = m.Definicion(QStringLiteral("TALTA_DERIVADO"));
    // Returns the last pass written: first 4 with two lines posts passes 4 and 5 and returns 5;
    // with no lines it returns 3.
    int n = primerRenglon - 1;
    for (int i = 0; i < Renglones.size(); ++i) {
        const TRenglonFormaPago &l = Renglones[i];
        n = primerRenglon + i;
        Currency a = l.importe;
        // A negative amount is posted as positive on the contrary side: with DebeHaber "H", -200
        // becomes 200 on "D". Only the first character is used; empty sides default to "D" and
        // "H".
        QChar lado = DebeHaber.isEmpty() ? QLatin1Char('D') : DebeHaber.at(0);
        if (a.Signo() < 0) {
            lado = DebeHaberContrario.isEmpty() ? QLatin1Char('H') : DebeHaberContrario.at(0);
            a = -a;
        }
        QString derivado = idComprobante;
        if (!l.tipoDerivado.isEmpty()) {
            TDatosComprobante c;
            c.tipo = l.tipoDerivado;
            // Number and letter go on the derived voucher only when the number is required; the
            // letter is the series or the no-letter definition.
            if (l.nroNoRequerido != QLatin1String("1")) {
                c.numeroExterno = l.numero;
                c.letra =
                    l.serie.isEmpty() ? m.Definicion(QStringLiteral("LCOM_SINLETRA")) : l.serie;
            }
            c.sucursal = m.Definicion(QStringLiteral("SIN_SUCURSAL"));
            c.fechaContable = c.fechaEmision = l.fecha;
            // A cheque's delivery date is the issue date its print shows.
            if (l.esCheque == QLatin1String("1"))
                c.fechaEntrega = l.fecha;
            c.tipoAnalitica = l.tipoAnalitica;
            c.idAnalitica = l.idAnalitica;
            c.importe = a.RedondeadoACentavos();
            c.observaciones = l.aOrdenDe;
            c.comprobOrigen = idComprobante;
            c.tipoAlta = altaDerivado;
            // The derived voucher becomes the line's derivado and, for a line without a balance
            // item, also what it applies to.
            derivado = m.AltaComprobante(c);
            if (!l.idChequera.isEmpty())
                TServicioTesoreria(m).MarcarChequesAMano(l.idChequera);
            if (l.esCheque == QLatin1String("1"))
                TServicioTesoreria(m).RegistrarChequeEmitido(derivado, TipoAnalitica, IdAnalitica);
        }
        TDatosAsiento as;
        as.comprobOrigen = idComprobante;
        as.nroPase = n;
        as.comprobDerivado = derivado;
        as.cuota = 1;
        // Balance lines apply to their open item, dated with the voucher's Fecha when valid; new
        // lines apply to their derived voucher (or the main one), installment 1.
        if (!l.aplComprob.isEmpty()) {
            as.aplComprob = l.aplComprob;
            as.aplCuota = l.aplCuota.toInt();
            as.fAplicacion = Fecha.isValid() ? Fecha : l.fecha;
        } else {
            as.aplComprob = derivado;
            as.aplCuota = 1;
            as.fAplicacion = l.fecha;
        }
        as.cuenta = l.cuenta;
        as.tipoAnalitica = l.tipoAnalitica;
        as.idAnalitica = l.idAnalitica;
        as.debeHaber = lado;
        as.importe = a.RedondeadoACentavos();
        as.detalleImpresion = QStringLiteral("FP");
        as.observaciones = l.leyenda;
        m.AltaAsiento(as);
    }
    return n;
}

// ---- variants ----

void TAsignarFormasCobroPagoOrdenes::Asociar()
{
    // Each variant sets its fields before the base Asociar, which does not reset them, then loads
    // the form named by its definition.
    DebeHaber = QStringLiteral("D");
    DebeHaberContrario = QStringLiteral("H");
    TituloDialogo = QStringLiteral("Cobranza");
    Titulo = QStringLiteral("Forma de Cobro");
    TAsignarFormasCobroPago::Asociar();
    FijarFormulario(FormularioDeDefinicion(QStringLiteral("FORM_CANCELACIONORDENES")));
}

void TAsignarFormasCobroPagoGastos::Asociar()
{
    DebeHaber = QStringLiteral("H");
    DebeHaberContrario = QStringLiteral("D");
    TituloDialogo = QStringLiteral("Pago");
    Titulo = QStringLiteral("Forma de Pago");
    AOrdenDe.clear();
    TAsignarFormasCobroPago::Asociar();
    FijarFormulario(FormularioDeDefinicion(QStringLiteral("FORM_ORDPAGOGASTOS")));
}

void TAsignarFormasAnulacionCheques::Asociar()
{
    DebeHaber = QStringLiteral("H");
    DebeHaberContrario = QStringLiteral("D");
    TituloDialogo = QStringLiteral("Anulación");
    Titulo = QStringLiteral("Forma de Anulación");
    AOrdenDe.clear();
    // With the analytic cleared, SaldosDeForma and CargarSaldosExistentes load no balances for
    // annulments.
    TipoAnalitica.clear();
    IdAnalitica.clear();
    DescripcionAnalitica.clear();
    TAsignarFormasCobroPago::Asociar();
    FijarFormulario(FormularioDeDefinicion(QStringLiteral("FORM_ANULACIONCHEQUES")));
}

void TAsignarFormasCobroPagoPrestamo::Asociar()
{
    FormasSaldo.clear();
    // One balance means with sign 1: only positive balances of that means are offered.
    FormasSaldo.push_back({m.Definicion(QStringLiteral("FR_VENTREGAR")), 1});
    DebeHaber = QStringLiteral("H");
    DebeHaberContrario = QStringLiteral("D");
    TituloDialogo = QStringLiteral("Pago");
    Titulo = QStringLiteral("Forma de Pago");
    TAsignarFormasCobroPago::Asociar();
    // Reloads the form of the remembered mode.
    FijarModo(m_modo);
}

void TAsignarFormasCobroPagoPrestamo::FijarModo(int modo)
{
    // Any mode other than 2 becomes 1; lines and the assigned total are cleared before the other
    // form's means and balances load.
    m_modo = modo == 2 ? 2 : 1;
    Renglones.clear();
    m_asignado = Currency();
    FijarFormulario(FormularioDeDefinicion(m_modo == 2 ? QStringLiteral("FORM_PRESTAMO_SIGUIENTE")
                                                       : QStringLiteral("FORM_PRESTAMO_ACTUAL")));
}

std::unique_ptr<TAsignarFormasCobroPago> CrearAsignarFormas(const QString &nombre, CMutual &mutual)
{
    if (nombre == QLatin1String("TAsignarFormasCobroPagoOrdenes"))
        return std::make_unique<TAsignarFormasCobroPagoOrdenes>(mutual);
    if (nombre == QLatin1String("TAsignarFormasCobroPagoGastos"))
        return std::make_unique<TAsignarFormasCobroPagoGastos>(mutual);
    if (nombre == QLatin1String("TAsignarFormasAnulacionCheques"))
        return std::make_unique<TAsignarFormasAnulacionCheques>(mutual);
    if (nombre == QLatin1String("TAsignarFormasCobroPagoPrestamo"))
        return std::make_unique<TAsignarFormasCobroPagoPrestamo>(mutual);
    // An unknown name gives nullptr.
    return nullptr;
}

QStringList NombresAsignarFormas()
{
    // The same four names CrearAsignarFormas accepts.
    return {QStringLiteral("TAsignarFormasCobroPagoOrdenes"),
            QStringLiteral("TAsignarFormasCobroPagoGastos"),
            QStringLiteral("TAsignarFormasAnulacionCheques"),
            QStringLiteral("TAsignarFormasCobroPagoPrestamo")};
}
