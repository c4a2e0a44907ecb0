/*
 * Implements the per-employer closings of collections over the rows of cortes_dependencias. A send
 * closing marks a period sent, creates its voucher, applies members' credits to their debts and
 * may disable the employer. A collection closing records the voucher that closed the period and
 * re-enables an employer disabled in it. Each closing can be undone only while the next period
 * carries no such mark, inside a transaction that first locks the employer's row. Other methods
 * build importes_cobranzas from temporary tables, step periods, read employer settings and move
 * members' levels.
 */
#include "collections/UServicioCierres.h"

#include "accounting/UServicioContabilidad.h"
#include "collections/UServicioOrdenesCobranza.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "members/UServicioSocios.h"
#include "platform/UDialogos.h"

#include <QHash>
#include <vector>

namespace {

// Drops the temporary table when the scope is left, also after a failure. A plain DROP TABLE
// would commit the closing half way.
class TTemporal
{
public:
    // Any leftover table of the same name is dropped at construction, so the create that follows
    // does not fail on a table the same connection left earlier.
    TTemporal(CMutual &m, QString nombre) : m_m(m), m_nombre(std::move(nombre)) { Borrar(); }
    ~TTemporal()
    {
        // An exception escaping a destructor while another one unwinds the stack ends the program,
        // so any failure here is swallowed.
        try {
            Borrar();
        } catch (...) {
            // The failure that left the scope is the one to report.
        }
    }
    TTemporal(const TTemporal &) = delete;
    TTemporal &operator=(const TTemporal &) = delete;
    // IF EXISTS lets both the constructor and the destructor call this whether or not the table
    // was ever created.
    void Borrar() { m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_nombre); }

private:
    CMutual &m_m;
    QString m_nombre;
};

// Parses a money column. A value Currency::DesdeTexto rejects raises with the column name and the
// raw text, instead of being taken as zero.
Currency Importe(const cRecSet *r, const QString &columna)
{
    const auto v = Currency::DesdeTexto(Valor(r, columna));
    if (!v)
        throw EMutualCierreError(
            QStringLiteral("Importe inválido en %1: '%2'").arg(columna, Valor(r, columna)));
    return *v;
}

// An open item of a member, with what is left of it while credits are applied.
struct TItemAbierto
{
    // The voucher and installment that identify the item; each entry's application target is set
    // from them.
    QString aplComprob;
    int aplCuota = 0;
    // Starts as the item's open balance and falls by each part a credit takes. AplicarCredito
    // passes over items left under one cent.
    Currency saldo;
};

// One cent, the threshold under which a remaining credit or balance counts as settled.
const Currency kCentavo = Currency::DesdeCentavos(1);

// A member's credit (its item and the amount, positive) applied to the member's debts in their
// order while it lasts: a credit line per debt, and one debit on the credit's item for all of
// it. The debts keep what is left of them. The amount applied.
Currency AplicarCredito(CMutual &m, const QString &socio, const QString &aplComprob, int aplCuota,
                        Currency importe, std::vector<TItemAbierto> &deudas, int &contador,
                        const QDate &fecha, const QString &idComprob)
{
    // One entry record is reused for every line, all on the member's loan-debt account within the
    // given voucher. Only the pass number, side, amount, target item and text change between
    // calls.
    TDatosAsiento a;
    a.comprobOrigen = idComprob;
    a.comprobDerivado = idComprob;
    a.cuota = 1;
    a.fAplicacion = fecha;
    a.cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    a.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
    a.idAnalitica = socio;
    Currency resto = importe;
    Currency aplicado;
    for (TItemAbierto &i : deudas) {
        // Stops once less than a cent of the credit remains; the later items keep their whole
        // balance.
        if (resto < kCentavo)
            break;
        // Items with less than a cent open are skipped, including negative balances such as other
        // credits.
        if (i.saldo < kCentavo)
            continue;
        // Example: a credit of 150.00 over debts of 100.00 and 80.00. The first debt takes 100.00,
        // leaving 50.00; the second takes 50.00 and keeps 30.00. That gives two credit lines, then
        // one debit of 150.00 on the credit's item.
        const Currency b = std::min(i.saldo, resto);
        resto -= b;
        i.saldo -= b;
        // The pass counter belongs to the caller, so numbers keep running across credits and
        // members within one voucher.
        a.nroPase = ++contador;
        a.debeHaber = QLatin1Char('H');
        a.importe = b;
        a.aplComprob = i.aplComprob;
        a.aplCuota = i.aplCuota;
        a.observaciones = QStringLiteral("Aplicación de saldo a favor");
        m.AltaAsiento(a);
        aplicado += b;
    }
    // No debit is written when nothing was applied, so a credit with no open debts leaves no
    // entries and returns zero.
    if (aplicado >= kCentavo) {
        a.nroPase = ++contador;
        a.debeHaber = QLatin1Char('D');
        a.importe = aplicado;
        a.aplComprob = aplComprob;
        a.aplCuota = aplCuota;
        a.observaciones = QStringLiteral("Saldo a favor");
        m.AltaAsiento(a);
    }
    return aplicado;
}

} // namespace

QString TServicioCierres::PeriodoAnterior(const QString &periodo)
{
    // The text is parsed into a TPeriodo, stepped back one month and returned in its text form.
    TPeriodo p;
    p.AsignarTexto(periodo);
    p.MesAnterior();
    return p.Texto();
}

QString TServicioCierres::PeriodoSiguiente(const QString &periodo)
{
    TPeriodo p;
    p.AsignarTexto(periodo);
    p.SiguienteMes();
    return p.Texto();
}

// True when the employer has a row for the period, whatever marks it carries.
bool TServicioCierres::ExisteCorteDependencia(const QString &idDependencia, const QString &periodo)
{
    return m.Consultar(QStringLiteral("select 1 from cortes_dependencias where id_dependen=") +
                       m.Q(idDependencia) + QStringLiteral(" and  periodo=") + m.Q(periodo)) !=
           nullptr;
}

// With bloquear the row is read FOR UPDATE, which holds it until the surrounding transaction ends.
// The result is null when there is no row.
PRecSet TServicioCierres::CorteDependencia(const QString &idDependencia, const QString &periodo,
                                           bool bloquear)
{
    return m.Consultar(QStringLiteral("select *  from cortes_dependencias where id_dependen=") +
                       m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo) +
                       (bloquear ? QStringLiteral(" for update") : QString()));
}

QString TServicioCierres::UltimoPeriodoCerrado(const QString &idDependencia)
{
    // The latest period carrying both the send and the collection marks. Callers treat an empty
    // text as no such period.
    return m.ConsultarValor(
        QStringLiteral("select max(periodo)  from cortes_dependencias where id_dependen=") +
        m.Q(idDependencia) +
        QStringLiteral(" and envio_info is not null and cierre_cob is not null"));
}

QString TServicioCierres::UltimoEnvioSinCierre(const QString &idDependencia)
{
    // The latest period that was sent but not yet closed for collection.
    return m.ConsultarValor(
        QStringLiteral("select max(periodo)  from cortes_dependencias where id_dependen=") +
        m.Q(idDependencia) + QStringLiteral(" and envio_info is not null and cierre_cob is null"));
}

// Examples: with the last full closing at "202403" and actual "202405", the result is "202404",
// the month after the closing. A closing at "202406" gives "202406"; a closing equal to actual
// gives actual. With no full closing, the result is the latest period sent but not collected, or
// else actual.
QString TServicioCierres::PeriodoPropuesto(const QString &idDependencia, const QString &actual)
{
    const QString cerrado = UltimoPeriodoCerrado(idDependencia);
    if (!cerrado.isEmpty()) {
        // "yyyymm" texts compare as the periods do.
        if (cerrado == actual)
            return actual;
        return cerrado > actual ? cerrado : PeriodoSiguiente(cerrado);
    }
    const QString envio = UltimoEnvioSinCierre(idDependencia);
    return envio.isEmpty() ? actual : envio;
}

PRecSet TServicioCierres::ListarDependencias()
{
    return m.Consultar(QStringLiteral("select *  from dependen ORDER BY descripcion"));
}

// Locks the employer's row until the transaction ends, so two closings of the same employer run
// one after the other. Raises when the employer does not exist.
void TServicioCierres::BloquearDependencia(const QString &idDependencia)
{
    if (!m.Consultar(QStringLiteral("select id_analitica from dependen where id_analitica=") +
                     m.Q(idDependencia) + QStringLiteral(" for update")))
        throw EMutualCierreError(QStringLiteral("No se encuentra la dependencia"));
}

// Stamps the period along with the flag, so RehabilitarDependencia can later re-enable the
// employer for that same period only.
void TServicioCierres::DeshabilitarDependencia(const QString &idDependencia, const QString &periodo)
{
    m.Ejecutar(QStringLiteral("update dependen set ") +
               m.AsignacionBooleana(QStringLiteral("habilitada"), false) +
               QStringLiteral(",  periodo_deshabilitada=") + m.Q(periodo) +
               QStringLiteral(" where id_analitica=") + m.Q(idDependencia));
}

void TServicioCierres::HabilitarDependencia(const QString &idDependencia)
{
    // Clears the stamped period, so a later rehabilitation for any period finds nothing to match.
    m.Ejecutar(QStringLiteral("update dependen set ") +
               m.AsignacionBooleana(QStringLiteral("habilitada"), true) +
               QStringLiteral(", periodo_deshabilitada=NULL  where id_analitica=") +
               m.Q(idDependencia));
}

// Re-enables only when the stamped period matches; an employer disabled in another period stays as
// it is.
void TServicioCierres::RehabilitarDependencia(const QString &idDependencia, const QString &periodo)
{
    m.Ejecutar(QStringLiteral("update dependen set ") +
               m.AsignacionBooleana(QStringLiteral("habilitada"), true) +
               QStringLiteral(" where id_analitica=") + m.Q(idDependencia) +
               QStringLiteral(" and periodo_deshabilitada=") + m.Q(periodo));
}

// True only when the employer is disabled and its stamped period equals the given one; a missing
// employer gives false.
bool TServicioCierres::DependenciaDeshabilitadaEnPeriodo(const QString &idDependencia,
                                                         const QString &periodo)
{
    auto r = m.Consultar(QStringLiteral("select *  from dependen where id_analitica=") +
                         m.Q(idDependencia));
    if (!r)
        return false;
    return !m.EsVerdadero(Valor(r.get(), QStringLiteral("habilitada"))) &&
           Valor(r.get(), QStringLiteral("periodo_deshabilitada")) == periodo;
}

Currency TServicioCierres::ImporteMinimoDependencia(const QString &idDependencia)
{
    const auto v = Currency::DesdeTexto(
        m.ConsultarValor(QStringLiteral("select importe_minimo  from dependen where "
                                        "id_analitica=") +
                         m.Q(idDependencia)));
    // An empty or unreadable value yields -1, which is distinct from a stored zero minimum.
    return v ? *v : Currency::DesdeEntero(-1);
}

Currency TServicioCierres::MinimoAnulacionNivel(const QString &idDependencia)
{
    const auto v = Currency::DesdeTexto(
        m.ConsultarValor(QStringLiteral("select minimo_anulacion_nivel  from dependen where "
                                        "id_analitica=") +
                         m.Q(idDependencia)));
    // Here an empty or unreadable value yields zero.
    return v ? *v : Currency();
}

void TServicioCierres::LimpiarNivelAntesCierre(const QString &idDependencia)
{
    // Clears the saved level of every member of the employer before a new closing fills it again.
    m.Ejecutar(QStringLiteral("update socios set nivel_antes_cierre=NULL where iddependencia=") +
               m.Q(idDependencia));
}

void TServicioCierres::QuitarNivelSocios(const QStringList &socios)
{
    // At most 500 ids go into each IN list. Example: 1200 members take three statements of 500,
    // 500 and 200; an empty list runs none.
    constexpr int kPorSentencia = 500;
    for (qsizetype i = 0; i < socios.size(); i += kPorSentencia) {
        QStringList lista;
        for (const QString &s : socios.mid(i, kPorSentencia))
            lista << m.Q(s);
        // Assignments run left to right: both copies take the level before the change.
        m.Ejecutar(
            QStringLiteral("update socios set nivel_anterior=nivel, nivel_antes_cierre=nivel, "
                           "nivel=0 where id_analitica in (") +
            lista.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

void TServicioCierres::RegistrarCierreCobranza(const QString &idDependencia, const QString &periodo,
                                               const QDate &fecha, const QString &idComprob)
{
    // This method opens no transaction of its own and runs inside the caller's unit. A lock
    // conflict passes through unchanged, and any other database error becomes a closing error
    // carrying its message.
    try {
        // An existing row only gets the collection marks. Only this branch re-enables the
        // employer, and only when it was disabled in this very period.
        if (ExisteCorteDependencia(idDependencia, periodo)) {
            m.Ejecutar(QStringLiteral("update cortes_dependencias set cierre_cob=") +
                       m.Q(m.FechaSQL(fecha)) + QStringLiteral(", comprob_cierre=") +
                       m.Q(idComprob) + QStringLiteral(" where id_dependen=") + m.Q(idDependencia) +
                       QStringLiteral(" and periodo=") + m.Q(periodo));
            if (DependenciaDeshabilitadaEnPeriodo(idDependencia, periodo))
                HabilitarDependencia(idDependencia);
        } else {
            // With no row, a new one carries only the collection marks and leaves the send marks
            // empty.
            m.Ejecutar(QStringLiteral("insert into cortes_dependencias (id_dependen,periodo,"
                                      "cierre_cob,comprob_cierre)  values (") +
                       m.Q(idDependencia) + QLatin1Char(',') + m.Q(periodo) + QLatin1Char(',') +
                       m.Q(m.FechaSQL(fecha)) + QLatin1Char(',') + m.Q(idComprob) +
                       QLatin1Char(')'));
        }
    } catch (const EMutualBloqueo &) {
        throw; // the unit is run again
    } catch (const EMutualError &e) {
        throw EMutualCierreError(e.Mensaje()); // "Error de Base de Datos\n<reason>"
    }
}

void TServicioCierres::DeshacerCierreCobranza(const QString &idDependencia, const QString &periodo)
{
    // The lock, the voucher drop and the clearing of the marks succeed or fail together.
    m.EjecutarEnTransaccion([&] {
        BloquearDependencia(idDependencia);
        const QString siguiente = PeriodoSiguiente(periodo);
        // Refused when the next period already has a collection closing, so only the latest
        // closing can be undone.
        if (!m.ConsultarValor(QStringLiteral("select cierre_cob  from cortes_dependencias where "
                                             "id_dependen=") +
                              m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(siguiente))
                 .isEmpty())
            throw EMutualCierreError(
                QStringLiteral("Se ha realizado un cierre de cobranza posterior"));
        const QString comprob = m.ConsultarValor(
            QStringLiteral("select comprob_cierre  from cortes_dependencias where id_dependen=") +
            m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo));
        if (comprob.isEmpty())
            throw EMutualCierreError(QStringLiteral("No se encuentra el comprobante"));
        // A voucher another way already dropped leaves only the marks to clear.
        m.BajaComprobante(comprob);
        // The collection marks are cleared first, so the delete that follows can tell whether
        // anything else remains on the row.
        m.Ejecutar(QStringLiteral("update cortes_dependencias set cierre_cob=NULL, "
                                  "comprob_cierre=NULL  where id_dependen=") +
                   m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo));
        // The row is removed only when neither mark remains; a period that is still sent keeps its
        // row.
        m.Ejecutar(QStringLiteral("delete from cortes_dependencias where id_dependen=") +
                   m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo) +
                   QStringLiteral(" and cierre_cob is null and envio_info is null"));
    });
}

// Adds rows for the period to importes_cobranzas, one per member of the employer who was collected
// or rejected. Each row holds the total collected, the smallest rejected amount and the reversed
// total. The result is what Ejecutar returns for the final update.
bool TServicioCierres::CalcularImportesCobranzas(const QString &periodo,
                                                 const QString &idDependencia)
{
    const QString dep = m.Q(idDependencia);
    const QString socio = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    // The receivable account of members, shared by the rejected and collected selections.
    const QString aCobrar = m.Q(m.Definicion(QStringLiteral("CC_ACOBSOCIOS")));
    // Created in this order and dropped in the reverse one when the scope is left.
    TTemporal rechazado(m, QStringLiteral("INFOCOBRANZARECHAZADOTMP"));
    // Rejected amounts: per member, the smallest amount on the receivable account among rejection
    // vouchers whose accounting date falls in the period.
    m.Ejecutar(
        QStringLiteral("create temporary table INFOCOBRANZARECHAZADOTMP ENGINE=InnoDB select "
                       "a.id_analitica, min(a.importe) as minimo_rechazado  from asientos a join "
                       "comprobantes c on (a.comprob_derivado=c.id_comprob) join socios s on  "
                       "(a.id_analitica=s.id_analitica)  where s.iddependencia=") +
        dep + QStringLiteral(" and  c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_COBRECH"))) + QStringLiteral(" and ") +
        m.CondEnPeriodo(QStringLiteral("c.fecha_contable"), periodo) +
        QStringLiteral(" and  a.id_tipo_analitica=") + socio +
        QStringLiteral(" and  a.id_cuenta_contable=") + aCobrar +
        QStringLiteral(" group by a.id_analitica"));
    TTemporal cobrado(m, QStringLiteral("INFOCOBRANZACOBRADOTMP"));
    // Collected amounts: per member, the sum on the receivable account or the advance-collection
    // account, in collection vouchers whose accounting date falls in the period.
    m.Ejecutar(
        QStringLiteral("create temporary table INFOCOBRANZACOBRADOTMP ENGINE=InnoDB select "
                       "a.id_analitica, sum(a.importe) as total_cobrado  from asientos a join "
                       "comprobantes c on (a.comprob_derivado=c.id_comprob) join socios s on  "
                       "(a.id_analitica=s.id_analitica)  where s.iddependencia=") +
        dep + QStringLiteral(" and  c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_COBRANZA"))) + QStringLiteral(" and ") +
        m.CondEnPeriodo(QStringLiteral("c.fecha_contable"), periodo) +
        QStringLiteral(" and  a.id_tipo_analitica=") + socio +
        QStringLiteral(" and  (a.id_cuenta_contable=") + aCobrar +
        QStringLiteral(" or a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_CARGANTCOB"))) +
        QStringLiteral(")  group by a.id_analitica"));
    TTemporal revertido(m, QStringLiteral("INFOCOBRANZAREVERTIDOTMP"));
    // Reversed amounts: bank-reversal vouchers whose period field equals the period, summed on the
    // debt account. Here the member comes from the voucher's analytic, not from the entry's.
    m.Ejecutar(
        QStringLiteral("create temporary table INFOCOBRANZAREVERTIDOTMP ENGINE=InnoDB select "
                       "c.id_analitica, sum(a.importe) as total_revertido  from asientos a join "
                       "comprobantes c on (a.comprob_derivado=c.id_comprob) join socios s on  "
                       "(c.id_analitica=s.id_analitica)  where s.iddependencia=") +
        dep + QStringLiteral(" and  c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_REVBANCARIA"))) + QStringLiteral(" and c.periodo=") +
        m.Q(periodo) + QStringLiteral(" and  c.id_tipo_analitica=") + socio +
        QStringLiteral(" and a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO"))) +
        QStringLiteral(" group by c.id_analitica"));
    // A temporary table cannot be opened twice in one statement: the members only rejected are
    // added by a second insert instead of the union of both joins.
    const QString p = m.Q(periodo);
    // Collected members, with their smallest rejected amount or 0.00 when they have none. The
    // reversed column starts at 0.00 and the update below fills it.
    m.Ejecutar(QStringLiteral("insert into importes_cobranzas select ") + p +
               QStringLiteral(", a.id_analitica, a.total_cobrado, ") +
               m.SiNulo(QStringLiteral("b.minimo_rechazado"), QStringLiteral("0.00")) +
               QStringLiteral(", 0.00  from INFOCOBRANZACOBRADOTMP a left join "
                              "INFOCOBRANZARECHAZADOTMP b  using (id_analitica)"));
    // Members rejected with no collection at all, with 0.00 collected.
    m.Ejecutar(QStringLiteral("insert into importes_cobranzas select ") + p +
               QStringLiteral(", b.id_analitica, 0.00, b.minimo_rechazado, 0.00 from "
                              "INFOCOBRANZARECHAZADOTMP b left join INFOCOBRANZACOBRADOTMP a "
                              "using (id_analitica)  where a.id_analitica is null"));
    // Only this period's rows get the reversed total. A member who was reversed but neither
    // collected nor rejected gets no row.
    return m.Ejecutar(QStringLiteral("update importes_cobranzas ic, INFOCOBRANZAREVERTIDOTMP icr  "
                                     "set ic.total_revertido=icr.total_revertido  where "
                                     "ic.id_socio = icr.id_analitica and ic.periodo=") +
                      p);
}

void TServicioCierres::AplicarSaldosAFavorDependencia(const QString &idDependencia,
                                                      const QString &periodo, int &contador,
                                                      const QDate &fecha, const QString &idComprob)
{
    // All of the period's credit-application entries go to the loan-debt account.
    const QString cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    // Every open item of the members up to the end of the period, by date and member: the
    // credits come in the order they are applied, and each member's debts oldest first.
    TFiltroDeudasDependencia f;
    f.idDependencia = idDependencia;
    f.periodo = periodo;
    f.comparacion = csDistintoDeCero;
    f.porSocio = false;
    f.cuenta = cuenta;
    f.hastaFinPeriodo = true;
    TServicioOrdenesCobranza ordenes(m);
    auto r = ordenes.DeudasDependencia(f);
    QHash<QString, std::vector<TItemAbierto>> deudas;
    struct TCredito
    {
        QString socio;
        TItemAbierto item;
    };
    std::vector<TCredito> creditos;
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        TItemAbierto i{Valor(x, QStringLiteral("apl_comprob")),
                       Valor(x, QStringLiteral("apl_cuota")).toInt(),
                       Importe(x, QStringLiteral("saldo"))};
        const QString socio = Valor(x, QStringLiteral("id_analitica"));
        // A negative balance is a credit of the member. Every other item is a debt, kept per
        // member in the order the query returned.
        if (i.saldo < Currency())
            creditos.push_back({socio, i});
        else
            deudas[socio].push_back(i);
    }
    // The result set is released before any entry is written.
    r.reset();
    // With no credits, no sequences are reserved and no entries are written.
    if (creditos.empty())
        return;
    // Lists every item that may receive an entry: each credit, followed by its member's debts. A
    // member with several credits has their debts listed once per credit.
    QList<QPair<QString, int>> items;
    for (const TCredito &c : creditos) {
        items.append({c.item.aplComprob, c.item.aplCuota});
        for (const TItemAbierto &i : deudas.value(c.socio))
            items.append({i.aplComprob, i.aplCuota});
    }
    m.ReservarSecuenciasAplicacion(items);
    const TNucleo::TAsientosAgrupados agrupados(m);
    for (const TCredito &c : creditos) {
        // A reference into the map, so the balances left by one credit are what the same member's
        // next credit sees.
        std::vector<TItemAbierto> &suyas = deudas[c.socio];
        // The balance is negative, so its negation is the positive amount AplicarCredito expects.
        // Any part it cannot place stays open as a credit.
        AplicarCredito(m, c.socio, c.item.aplComprob, c.item.aplCuota, -c.item.saldo, suyas,
                       contador, fecha, idComprob);
    }
}

// Applies a credit given by the caller to the member's open items on the loan-debt account up to
// the period, in the order ConsultarSaldos returns them. It returns the amount applied; items
// under a cent, including other credits, are skipped.
Currency TServicioCierres::AplicarSaldoAFavorSocio(const QString &socio, const QString &periodo,
                                                   const QString &aplComprob, int aplCuota,
                                                   Currency importe, int &contador,
                                                   const QDate &fecha, const QString &idComprob)
{
    TFiltroSaldos f;
    f.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
    f.idAnalitica = socio;
    f.cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    f.periodo = periodo;
    f.hastaPeriodo = true;
    std::vector<TItemAbierto> deudas;
    {
        // The record set lives only inside this block and is released before the entries are
        // written.
        auto r = m.ConsultarSaldos(f);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            deudas.push_back({Valor(x, QStringLiteral("apl_comprob")),
                              Valor(x, QStringLiteral("apl_cuota")).toInt(),
                              Importe(x, QStringLiteral("saldo"))});
    }
    return AplicarCredito(m, socio, aplComprob, aplCuota, importe, deudas, contador, fecha,
                          idComprob);
}

bool TServicioCierres::CierreEnvioInformacion(const QString &idDependencia, const QString &periodo,
                                              const QDate &fecha, const TConfirmacion &confirmar)
{
    // The question is asked before anything is locked: the user may take a while.
    const QString anterior = PeriodoAnterior(periodo);
    {
        // Read without a lock. A previous period that was sent but not collected only raises a
        // question. The caller's confirm callback answers when one is given; otherwise a yes/no
        // dialog does.
        auto previo = CorteDependencia(idDependencia, anterior);
        if (previo && !Valor(previo.get(), QStringLiteral("envio_info")).isEmpty() &&
            Valor(previo.get(), QStringLiteral("cierre_cob")).isEmpty()) {
            const QString texto = QStringLiteral("No se realizó el cierre de cobranza del período "
                                                 "anterior. ¿Desea continuar?");
            const QString titulo = QStringLiteral("Envío de información de cobranza");
            const bool seguir =
                confirmar ? confirmar(texto, titulo)
                          : Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Pregunta,
                                              Dialogos::Botones::SiNo) == Dialogos::Respuesta::Si;
            // Declining returns false with nothing written. True is returned only after the whole
            // transaction has completed.
            if (!seguir)
                return false;
        }
    }
    m.EjecutarEnTransaccion([&] {
        BloquearDependencia(idDependencia);
        // A send closing already done (another workstation, a screen not refreshed) is refused
        // before anything else is looked at.
        auto actual = CorteDependencia(idDependencia, periodo, true);
        if (actual && !Valor(actual.get(), QStringLiteral("envio_info")).isEmpty())
            throw EMutualCierreError(
                QStringLiteral("Ya se realizó el cierre de envío de información del período"));
        // What was checked before the question is checked again under the lock. The period's
        // own row (a collection closing whose send closing was undone) is no earlier mark.
        auto previo = CorteDependencia(idDependencia, anterior);
        // The previous period's row must carry the send mark. When there is no such row, any other
        // row of the employer means an earlier period was skipped. An employer with no rows at all
        // may start at any period.
        if (previo) {
            if (Valor(previo.get(), QStringLiteral("envio_info")).isEmpty())
                throw EMutualCierreError(
                    QStringLiteral("No se realizó el cierre de envío del período anterior"));
        } else if (m.Consultar(QStringLiteral("select *  from cortes_dependencias where "
                                              "id_dependen=") +
                               m.Q(idDependencia) + QStringLiteral(" and periodo<>") +
                               m.Q(periodo))) {
            throw EMutualCierreError(QStringLiteral("Faltan cierres anteriores"));
        }
        const QString nroDependencia = m.ConsultarValor(
            QStringLiteral("select nro_dependencia from dependen where id_analitica=") +
            m.Q(idDependencia));
        // The fixed-benefits closing must exist for the same period and the employer's number.
        if (!TServicioContabilidad(m).ExisteCierrePrestaciones(periodo, nroDependencia))
            throw EMutualCierreError(QStringLiteral(
                "No se ha realizado el Cierre de Prestaciones Fijas para el período"));

        // The voucher's accounting date is the server's date; its emission date is the one the
        // caller chose.
        const QDate hoy = m.FechaServidor();
        TDatosComprobante c;
        c.tipo = m.Definicion(QStringLiteral("TCOM_CIERREENVIOINFO"));
        c.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
        c.sucursal = m.Sucursal();
        c.fechaContable = hoy;
        c.fechaEmision = fecha;
        c.tipoAnalitica = m.Definicion(QStringLiteral("TANA_DEPENDENCIA"));
        c.idAnalitica = idDependencia;
        // The voucher carries a zero amount; its content is the credit applications written below.
        c.importe = Currency();
        c.observaciones = QStringLiteral("Cierre de Envío de Información %1 %2")
                              .arg(PeriodoAMesAnio(periodo),
                                   TServicioSocios(m).DescripcionDependencia(idDependencia));
        c.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
        const QString idComprob = m.AltaComprobante(c);

        // Pass numbers start at 1 in the new voucher and run across every member's credits.
        int contador = 0;
        AplicarSaldosAFavorDependencia(idDependencia, periodo, contador, fecha, idComprob);

        try {
            // An existing row only gets the send marks and keeps the employer's state. A new row
            // also disables the employer, stamped with the period.
            if (actual) {
                m.Ejecutar(QStringLiteral("update cortes_dependencias set envio_info=") +
                           m.Q(m.FechaSQL(fecha)) + QStringLiteral(", comprob_envio=") +
                           m.Q(idComprob) + QStringLiteral(" where id_dependen=") +
                           m.Q(idDependencia) + QStringLiteral(" and  periodo=") + m.Q(periodo));
            } else {
                m.Ejecutar(QStringLiteral("insert into cortes_dependencias (id_dependen,periodo,"
                                          "envio_info,comprob_envio)  values (") +
                           m.Q(idDependencia) + QLatin1Char(',') + m.Q(periodo) + QLatin1Char(',') +
                           m.Q(m.FechaSQL(fecha)) + QLatin1Char(',') + m.Q(idComprob) +
                           QLatin1Char(')'));
                DeshabilitarDependencia(idDependencia, periodo);
            }
        } catch (const EMutualBloqueo &) {
            throw;
        } catch (const EMutualError &e) {
            throw EMutualCierreError(e.Mensaje()); // "Error de Base de Datos\n<reason>"
        }
    });
    return true;
}

void TServicioCierres::DeshacerCierreEnvio(const QString &idDependencia, const QString &periodo)
{
    // Runs in one transaction after locking the employer: the voucher drop, the clearing and the
    // deletion succeed or fail together.
    m.EjecutarEnTransaccion([&] {
        BloquearDependencia(idDependencia);
        // Refused when the next period is already sent, so only the latest send closing can be
        // undone.
        if (!m.ConsultarValor(QStringLiteral("select envio_info  from cortes_dependencias where "
                                             "id_dependen=") +
                              m.Q(idDependencia) + QStringLiteral(" and periodo=") +
                              m.Q(PeriodoSiguiente(periodo)))
                 .isEmpty())
            throw EMutualCierreError(QStringLiteral("Se ha realizado un cierre posterior"));
        const QString comprob = m.ConsultarValor(
            QStringLiteral("select comprob_envio  from cortes_dependencias where id_dependen=") +
            m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo));
        // A row with no recorded voucher still has its send marks cleared.
        if (!comprob.isEmpty())
            m.BajaComprobante(comprob);
        m.Ejecutar(QStringLiteral("update cortes_dependencias set envio_info=NULL, "
                                  "comprob_envio=NULL  where id_dependen=") +
                   m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo));
        auto fila = CorteDependencia(idDependencia, periodo);
        // When no collection mark remains, the row is removed. The employer is re-enabled only if
        // it was disabled in this period.
        if (fila && Valor(fila.get(), QStringLiteral("cierre_cob")).isEmpty()) {
            m.Ejecutar(QStringLiteral("delete from cortes_dependencias where id_dependen=") +
                       m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo));
            RehabilitarDependencia(idDependencia, periodo);
        }
    });
}

// An open period gives an empty text and a closed one its message. Any other state is reported as
// a period that does not exist.
QString TServicioCierres::MotivoPeriodoNoValido(const QString &periodo)
{
    switch (m.EstadoPeriodo(periodo)) {
    case TNucleo::PeriodoAbierto:
        return QString();
    case TNucleo::PeriodoCerrado:
        return QStringLiteral("El período indicado está cerrado");
    default:
        return QStringLiteral("El periodo indicado no existe");
    }
}
