/*
 * Holds the state of the cheque annulment screen. Preparar resets everything, builds a fresh means
 * controller by the name TAsignarFormasAnulacionCheques and reads the bank definitions;
 * VerificarFecha then gates every action on a date in an open period. BuscarCheques fills Cheques
 * from the bank account's open balances, and Agregar and Quitar move rows between Cheques and
 * AAnular while keeping the controller's total equal to the chosen amounts. Grabar writes the
 * voucher, one line per cheque and the means lines inside one transaction, then prepares the
 * screen again.
 */
#include "treasury/UAnulacionCheques.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "treasury/UServicioCheques.h"

TAnulacionCheques::TAnulacionCheques(CMutual &mutual) : m(mutual) {}

TAnulacionCheques::~TAnulacionCheques() = default;

QString TAnulacionCheques::FechaATexto(const QDate &f) const
{
    return ::FechaATexto(f);
}

bool TAnulacionCheques::Preparar()
{
    Bancos.clear();
    Banco.clear();
    Cheques.clear();
    AAnular.clear();
    Observaciones.clear();
    // The search starts one week before today; e.g. today minus 7 days.
    Desde = QDate::currentDate().addDays(-7);
    m_disponible = false;
    m_fechaAceptada = false;
    m_examinado.clear();
    // Whoever shows the old controller is told before the assignment below destroys it; on the
    // first call there is none, so nobody is told.
    if (m_formas && AlSoltarFormas)
        AlSoltarFormas();
    m_formas = CrearAsignarFormas(QStringLiteral("TAsignarFormasAnulacionCheques"), m);
    // The controller opens its dialogs through this pointer; while it is null, AsignarForma and
    // ModificarForma return without doing anything.
    m_formas->Dialogos = DialogosFormas;
    try {
        m_formas->Asociar();
        // The server's date is the reference for the means' date controls until a typed date is
        // accepted.
        m_formas->FechaReferencia = m.FechaServidor();
        // Zero: nothing has been chosen yet, so the means have nothing to cover.
        m_formas->FijarTotal(Currency());
        m_tanaBanco = m.Definicion(QStringLiteral("TANA_BANCO"));
        m_ctaBanco = m.Definicion(QStringLiteral("CC_CTACTEBANCO"));
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), Titulo);
        // m_disponible stays false, so FechaAceptada, PuedeBuscar and PuedeGrabar all stay false.
        return false;
    }
    m_disponible = true;
    // The server's date is examined like a typed one; m_examinado was cleared above, so this check
    // always runs.
    VerificarFecha(FechaATexto(m_formas->FechaReferencia));
    TServicioCheques s(m);
    try {
        m_tiposCheque.clear();
        const PRecSet filas1 = s.ListarTiposCheque();
        for (const cRecSet *r = filas1.get(); r; r = r->Siguiente())
            m_tiposCheque << r->Valor(QStringLiteral("id_tipo_comprob"));
        const PRecSet filas2 =
            m.Consultar(QStringLiteral("select id_analitica, descripcion from bancos"));
        for (const cRecSet *r = filas2.get(); r; r = r->Siguiente())
            Bancos << qMakePair(r->Valor(QStringLiteral("id_analitica")),
                                r->Valor(QStringLiteral("descripcion")));
    } catch (const Exception &e) {
        // Failing to read cheque types or banks is shown but the screen stays available; the lists
        // keep whatever was read before the failure.
        MensajeError(ConContexto(QStringLiteral("No se pudieron buscar los bancos"), e.Mensaje()),
                     Titulo);
    }
    return true;
}

void TAnulacionCheques::VerificarFecha(const QString &texto)
{
    // Leaving a field whose text has not changed repeats no check and no message.
    if (!m_disponible || texto == m_examinado)
        return;
    m_examinado = texto;
    QDate f;
    try {
        // A conversion error leaves f invalid, which the next test reports as an invalid date.
        f = CadenaAFecha(texto);
    } catch (const EConversion &) {
    }
    if (!f.isValid()) {
        m_fechaAceptada = false;
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto), Titulo);
        return;
    }
    // The state is asked for the period of the date; open accepts, closed has its own message, and
    // any other state is reported as a missing period.
    const int estado = m.EstadoPeriodo(TPeriodo(f).Texto());
    if (estado == TNucleo::PeriodoAbierto) {
        m_fecha = f;
        m_fechaAceptada = true;
        // The controller takes the accepted date both as the voucher date and as the reference its
        // date controls compare against.
        if (m_formas) {
            m_formas->Fecha = f;
            m_formas->FechaReferencia = f;
        }
        return;
    }
    m_fechaAceptada = false;
    MensajeError((estado == TNucleo::PeriodoCerrado
                      ? QStringLiteral("El periodo correspondiente a la fecha %1 está cerrado")
                      : QStringLiteral("El periodo correspondiente a la fecha %1 no existe"))
                     .arg(FechaATexto(f)),
                 Titulo);
}

void TAnulacionCheques::BuscarCheques()
{
    if (!PuedeBuscar())
        return;
    // Earlier results are dropped even when the search then fails or finds nothing.
    Cheques.clear();
    try {
        TFiltroSaldos f;
        f.tipoAnalitica = m_tanaBanco;
        f.idAnalitica = Banco;
        f.cuenta = m_ctaBanco;
        f.tiposComprob = m_tiposCheque;
        f.fechaEmisionDesde = Desde;
        // With no cheque type configured there is nothing to search.
        if (m_tiposCheque.isEmpty())
            return;
        const PRecSet filas3 = m.ConsultarSaldos(f);
        for (const cRecSet *r = filas3.get(); r; r = r->Siguiente()) {
            TChequeAnulable c;
            c.aplComprob = r->Valor(QStringLiteral("apl_comprob"));
            c.aplCuota = r->Valor(QStringLiteral("apl_cuota"));
            // A cheque already chosen is not offered again: it would be annulled twice.
            if (std::any_of(AAnular.cbegin(), AAnular.cend(), [&](const TChequeAnulable &a) {
                    return a.aplComprob == c.aplComprob && a.aplCuota == c.aplCuota;
                }))
                continue;
            c.fecha = m.TextoAFecha(r->Valor(QStringLiteral("f_aplicacion")));
            const QString nro = r->Valor(QStringLiteral("nro_comprob"));
            // An empty number is passed as -1 instead of being converted.
            c.comprobante = m.TextoNumeroComprobante(r->Valor(QStringLiteral("id_tipo_comprob")),
                                                     r->Valor(QStringLiteral("letra_comprob")), -1,
                                                     nro.isEmpty() ? -1 : nro.toLongLong(),
                                                     r->Valor(QStringLiteral("nro_sucursal")));
            c.aOrdenDe = r->Valor(QStringLiteral("obs_comprob"));
            // The open balance is read with its sign flipped so the stored amount is positive; an
            // unreadable saldo becomes zero. E.g. saldo "-1500.00" gives an importe of 1500.00.
            c.importe =
                -Currency::DesdeTexto(r->Valor(QStringLiteral("saldo"))).value_or(Currency());
            c.tipoAnalitica = r->Valor(QStringLiteral("id_tipo_analitica"));
            c.idAnalitica = r->Valor(QStringLiteral("id_analitica_1"));
            Cheques << c;
        }
    } catch (const Exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron buscar los cheques"), e.Mensaje()),
                     Titulo);
    }
}

void TAnulacionCheques::Agregar(int indice)
{
    if (!FechaAceptada() || indice < 0 || indice >= Cheques.size())
        return;
    // takeAt removes the row, so a cheque lives in only one of the two lists at a time.
    const TChequeAnulable c = Cheques.takeAt(indice);
    AAnular << c;
    // Keeps the controller's total equal to the sum of AAnular: choosing cheques of 100 and 250
    // sets it to 350, which the means must then cover exactly.
    m_formas->FijarTotal(m_formas->Total() + c.importe);
}

void TAnulacionCheques::Quitar(int indice)
{
    if (!FechaAceptada() || indice < 0 || indice >= AAnular.size())
        return;
    const TChequeAnulable c = AAnular.takeAt(indice);
    Cheques << c;
    // The reverse of Agregar: the total drops by the amount returned to Cheques.
    m_formas->FijarTotal(m_formas->Total() - c.importe);
}

bool TAnulacionCheques::PuedeGrabar() const
{
    // Restante() must be exactly zero, so the means must cover the whole total, and blank remarks
    // block saving because they go into the voucher and every line.
    return FechaAceptada() && !AAnular.isEmpty() && m_formas &&
           m_formas->Restante() == Currency() && m_formas->Total() > Currency() &&
           !Observaciones.trimmed().isEmpty();
}

bool TAnulacionCheques::Grabar()
{
    if (!PuedeGrabar())
        return false;
    try {
        // The voucher, its lines, the annul marks and the means lines are all written inside one
        // call to EjecutarEnTransaccion; an exception anywhere in it lands in the catch below.
        m.EjecutarEnTransaccion([&] {
            TDatosComprobante d;
            d.tipo = m.Definicion(QStringLiteral("TCOM_ANULCHEQUES"));
            d.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
            d.sucursal = m.Sucursal();
            d.fechaContable = d.fechaEmision = m_fecha;
            d.importe = m_formas->Total();
            d.observaciones = Observaciones;
            d.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
            const QString id = m.AltaComprobante(d);
            // Cheque lines take pass numbers 1..n in AAnular order and the means lines continue
            // from n+1; e.g. three cheques use passes 1 to 3 and the means start at 4.
            int n = 0;
            for (const TChequeAnulable &c : std::as_const(AAnular)) {
                TDatosAsiento a;
                a.comprobOrigen = a.comprobDerivado = id;
                a.nroPase = ++n;
                a.cuota = 1;
                a.fAplicacion = m_fecha;
                a.cuenta = m_ctaBanco;
                a.tipoAnalitica = c.tipoAnalitica;
                a.idAnalitica = c.idAnalitica;
                a.debeHaber = QLatin1Char('D');
                a.importe = c.importe;
                // Each line applies to the cheque's own item and installment, so it is posted
                // against that open balance.
                a.aplComprob = c.aplComprob;
                a.aplCuota = c.aplCuota.toInt();
                a.observaciones = Observaciones;
                // Another workstation may have annulled the cheque since it was searched.
                if (m.BloquearComprobanteVigente(c.aplComprob).isEmpty())
                    throw EMutualError(
                        QStringLiteral("El cheque %1 ya no está vigente").arg(c.comprobante));
                m.AltaAsiento(a);
                m.MarcarAnulado(c.aplComprob);
            }
            // The value this call returns (the last pass written) is not used.
            m_formas->Grabar(id, n + 1);
        });
    } catch (const Exception &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudo grabar la anulación de cheques"), e.Mensaje()),
            Titulo);
        return false;
    }
    MensajeAdvertencia(QStringLiteral("Anulación de cheques grabada"), Titulo);
    // Preparar clears the lists, the date and the controller (telling AlSoltarFormas first), so
    // the screen starts over from the server's date.
    Preparar();
    return true;
}
