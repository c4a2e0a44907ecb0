/*
 * Keeps the records a collection channel works with: the collection orders generated per subject,
 * period and employer; the send and receive file names a channel remembers; members' debit
 * registrations; the return codes with their descriptions; and the open items of many subjects in
 * an account. Every method builds SQL with values quoted by m.Q and runs it through CMutual.
 * Return-code descriptions are cached in a per-CMutual state object, and every method here that
 * writes return codes empties that cache. The item readers split long subject lists into pieces of
 * kPorSentencia, sum each item's balance and return the items sorted by subject, then by opening
 * date.
 */
#include "collections/UServicioCobranzas.h"

#include "core/uFunciones.h"

#include <QHash>
#include <algorithm>
#include <mutex>
#include <tuple>

namespace {

// The descriptions of return codes already read, keyed "type|channel|code". Posting reads one
// per collected record; the return-code maintenance empties it on every write.
class TEstadoCodigosRetorno : public IEstadoArea
{
public:
    // Guards descripciones, because the state object returned by m.Estado is reached by every
    // caller of the same CMutual.
    std::mutex mutex;
    // Also holds empty descriptions for codes with no row, so an unknown code is not queried again
    // until OlvidarCodigosRetorno runs.
    QHash<QString, QString> descripciones;
};

} // namespace

// ---- generated orders ----

bool TServicioCobranzas::ExisteOrdenGenerada(const QString &tipoAnalitica,
                                             const QString &idAnalitica, const QString &periodo,
                                             const QString &idDependencia)
{
    // True when at least one order with these four keys is not annulled; "distinct 1" yields one
    // row or none, so an empty value means no such order.
    return !m.ConsultarValor(
                 QStringLiteral("select distinct 1 from ordenes_cobranza_generadas "
                                "where id_tipo_analitica=%1 and id_analitica=%2 "
                                "and periodo=%3 and id_dependencia=%4 and ")
                     .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(periodo), m.Q(idDependencia)) +
                 m.CondBooleana(QStringLiteral("anulada"), false))
                .isEmpty();
}

// The parameters come in a different order from the columns: tipoAnalitica is last here but is
// bound before idAnalitica, and the order is always stored as not annulled.
void TServicioCobranzas::RegistrarOrdenGenerada(const QString &idComprob, const QString &periodo,
                                                const QString &idDependencia,
                                                const QString &idAnalitica,
                                                const QString &tipoAnalitica)
{
    m.Ejecutar(QStringLiteral("insert into ordenes_cobranza_generadas (id_comprob, periodo, "
                              "id_tipo_analitica, id_analitica, id_dependencia, anulada) values "
                              "(%1,%2,%3,%4,%5,%6)")
                   .arg(m.Q(idComprob), m.Q(periodo), m.Q(tipoAnalitica), m.Q(idAnalitica),
                        m.Q(idDependencia), m.BooleanoSQL(false)));
}

// Marks every order of the voucher as annulled instead of deleting it, so ExisteOrdenGenerada
// stops finding them while the rows stay.
void TServicioCobranzas::AnularOrdenGenerada(const QString &idComprob)
{
    m.Ejecutar(QStringLiteral("update ordenes_cobranza_generadas set ") +
               m.AsignacionBooleana(QStringLiteral("anulada"), true) +
               QStringLiteral(" where id_comprob=") + m.Q(idComprob));
}

// Counts the valid vouchers of the collection-order voucher type for the subject and period. It
// reads comprobantes, not ordenes_cobranza_generadas, and has no employer filter, so it can differ
// from ExisteOrdenGenerada.
int TServicioCobranzas::ContarOrdenesPeriodo(const QString &tipoAnalitica,
                                             const QString &idAnalitica, const QString &periodo)
{
    return m
        .ConsultarValor(QStringLiteral("select count(*) from comprobantes c where "
                                       "id_tipo_comprob=%1 and periodo=%2 and "
                                       "id_tipo_analitica=%3 and id_analitica=%4 and ")
                            .arg(m.Q(m.Definicion(QStringLiteral("TCOM_OCOBRANZA"))), m.Q(periodo),
                                 m.Q(tipoAnalitica), m.Q(idAnalitica)) +
                        m.CondVigente(QStringLiteral("c")))
        .toInt();
}

// ---- the files a channel remembers ----

void TServicioCobranzas::GuardarArchivo(const QString &tipoAnalitica, const QString &idAnalitica,
                                        const QString &columnaRuta, const QString &columnaNombre,
                                        const QString &nombre, const QString &ruta)
{
    // The table comes from the system's catalogue of analytic types, never from input.
    const QString tabla = m.TablaAnalitica(tipoAnalitica);
    // An analytic type with no known table is refused before any SQL is built.
    if (tabla.isEmpty())
        throw EMutualError(
            QStringLiteral("No se conoce la tabla de la analítica %1").arg(tipoAnalitica));
    // Only the values are quoted; the column names are spliced as given and come as literals from
    // GuardarArchivoEnvio and GuardarArchivoRecepcion.
    m.Ejecutar(QStringLiteral("update ") + tabla + QStringLiteral(" set ") + columnaRuta +
               QLatin1Char('=') + m.Q(ruta) + QStringLiteral(", ") + columnaNombre +
               QLatin1Char('=') + m.Q(nombre) + QStringLiteral(" where id_analitica=") +
               m.Q(idAnalitica));
}

void TServicioCobranzas::GuardarArchivoEnvio(const QString &tipoAnalitica,
                                             const QString &idAnalitica, const QString &nombre,
                                             const QString &ruta)
{
    GuardarArchivo(tipoAnalitica, idAnalitica, QStringLiteral("path_envio"),
                   QStringLiteral("nom_arch_envio"), nombre, ruta);
}

void TServicioCobranzas::GuardarArchivoRecepcion(const QString &tipoAnalitica,
                                                 const QString &idAnalitica, const QString &nombre,
                                                 const QString &ruta)
{
    GuardarArchivo(tipoAnalitica, idAnalitica, QStringLiteral("path_recepcion"),
                   QStringLiteral("nom_arch_recepcion"), nombre, ruta);
}

// ---- debit registrations ----

bool TServicioCobranzas::ExisteAltaDebito(const QString &tipoAnalitica, const QString &idAnalitica,
                                          const QString &idSocio)
{
    // Only registrations still marked valida=1 count; the rows that InvalidarAltasDebito switched
    // off are ignored.
    return !m.ConsultarValor(QStringLiteral("select 1 from altas_debitos where "
                                            "id_tipo_analitica=%1 and id_analitica=%2 and "
                                            "id_socio=%3 and valida=1 limit 1")
                                 .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(idSocio)))
                .isEmpty();
}

void TServicioCobranzas::RegistrarAltaDebito(const QString &tipoAnalitica,
                                             const QString &idAnalitica, const QString &extra,
                                             const QString &idComprob, const QString &idSocio)
{
    // An empty extra is stored as SQL NULL rather than as an empty string.
    m.Ejecutar(QStringLiteral("insert into altas_debitos (id_tipo_analitica, id_analitica, "
                              "id_socio, id_comprob, valida, extra) values (%1,%2,%3,%4,1,%5)")
                   .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(idSocio), m.Q(idComprob),
                        extra.isEmpty() ? QStringLiteral("NULL") : m.Q(extra)));
}

// Removes the voucher's registrations whether they are valid or not.
void TServicioCobranzas::EliminarAltasDebito(const QString &idComprob)
{
    m.Ejecutar(QStringLiteral("delete from altas_debitos where id_comprob=") + m.Q(idComprob));
}

qint64 TServicioCobranzas::InvalidarAltasDebito(const QString &idSocio,
                                                const QString &tipoAnalitica,
                                                const QString &idAnalitica)
{
    QString sql = QStringLiteral("update altas_debitos set valida=0 where id_tipo_analitica=%1 "
                                 "and id_socio=%2")
                      .arg(m.Q(tipoAnalitica), m.Q(idSocio));
    // Without a channel, the member's registrations are invalidated in every channel of the
    // analytic type.
    if (!idAnalitica.isEmpty())
        sql += QStringLiteral(" and id_analitica=") + m.Q(idAnalitica);
    // Returns the row count that EjecutarContando reports for the update.
    return m.EjecutarContando(sql);
}

// ---- return codes ----

void TServicioCobranzas::OlvidarCodigosRetorno()
{
    auto &e = m.Estado<TEstadoCodigosRetorno>();
    std::lock_guard<std::mutex> cerrojo(e.mutex);
    e.descripciones.clear();
}

QString TServicioCobranzas::DescripcionCodigoRetorno(const QString &tipoAnalitica,
                                                     const QString &idAnalitica,
                                                     const QString &codigo)
{
    auto &e = m.Estado<TEstadoCodigosRetorno>();
    // For example, type "S", channel "7" and code "R02" give the key "S|7|R02".
    const QString clave = QStringLiteral("%1|%2|%3").arg(tipoAnalitica, idAnalitica, codigo);
    {
        // The lock is released before the database read, so a slow query never holds the mutex.
        // Two callers missing the same key both query it, and the later insert simply stores the
        // same description again.
        std::lock_guard<std::mutex> cerrojo(e.mutex);
        const auto it = e.descripciones.constFind(clave);
        if (it != e.descripciones.constEnd())
            return *it;
    }
    // An empty value (no row for the code) is cached as well.
    const QString d = m.ConsultarValor(
        QStringLiteral("select descripcion from codigos_retorno where id_tipo_analitica=%1 and "
                       "id_analitica=%2 and codigo=%3")
            .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(codigo)));
    std::lock_guard<std::mutex> cerrojo(e.mutex);
    e.descripciones.insert(clave, d);
    return d;
}

PRecSet TServicioCobranzas::ListarCodigosRetorno(const QString &tipoAnalitica,
                                                 const QString &idAnalitica)
{
    // An empty filter becomes the always-true "1", so both filters empty gives "where 1 and 1
    // order by codigo", which lists every code.
    return m.Consultar(QStringLiteral("select *  from codigos_retorno where ") +
                       (tipoAnalitica.isEmpty() ? QStringLiteral("1")
                                                : QStringLiteral("(id_tipo_analitica = ") +
                                                      m.Q(tipoAnalitica) + QLatin1Char(')')) +
                       QStringLiteral(" and ") +
                       (idAnalitica.isEmpty() ? QStringLiteral("1")
                                              : QStringLiteral("(id_analitica = ") +
                                                    m.Q(idAnalitica) + QLatin1Char(')')) +
                       QStringLiteral(" order by codigo"));
}

PRecSet TServicioCobranzas::BuscarCodigoRetorno(const QString &tipoAnalitica,
                                                const QString &idAnalitica, const QString &codigo)
{
    return m.Consultar(QStringLiteral("select *  from codigos_retorno where id_tipo_analitica=%1 "
                                      "and id_analitica=%2 and codigo=%3")
                           .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(codigo)));
}

void TServicioCobranzas::BorrarCodigoRetorno(const QString &tipoAnalitica,
                                             const QString &idAnalitica, const QString &codigo)
{
    // Emptying the cache first means the next description lookup rereads the table.
    OlvidarCodigosRetorno();
    m.Ejecutar(QStringLiteral("delete from codigos_retorno where id_tipo_analitica=%1 and "
                              "id_analitica=%2 and codigo=%3")
                   .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(codigo)));
}

void TServicioCobranzas::AltaCodigoRetorno(const TCodigoRetorno &c)
{
    OlvidarCodigosRetorno();
    m.Ejecutar(QStringLiteral("insert into codigos_retorno (id_tipo_analitica, id_analitica, "
                              "codigo, descripcion, tipo)  values (%1,%2,%3,%4,%5)")
                   .arg(m.Q(c.tipoAnalitica), m.Q(c.idAnalitica), m.Q(c.codigo), m.Q(c.descripcion),
                        m.Q(c.tipo)));
}

void TServicioCobranzas::ModificarCodigoRetorno(const TCodigoRetorno &anterior,
                                                const TCodigoRetorno &nuevo)
{
    OlvidarCodigosRetorno();
    // The key comes from the code as it was read. It serves both for the lock and for the update,
    // so the update hits the row that was checked even when nuevo changes the key columns.
    const QString clave =
        QStringLiteral(" where id_tipo_analitica=%1 and id_analitica=%2 and "
                       "codigo=%3")
            .arg(m.Q(anterior.tipoAnalitica), m.Q(anterior.idAnalitica), m.Q(anterior.codigo));
    // The read-compare-update runs in one unit. The row lock keeps another workstation from
    // changing the row between the check and the update.
    m.EjecutarEnTransaccion([&] {
        // The row as it is now, locked until the unit ends, against the row as it was read.
        auto actual = m.Consultar(QStringLiteral("select descripcion, tipo from codigos_retorno") +
                                  clave + QStringLiteral(" for update"));
        // No row means it was deleted. A different description or type means someone else changed
        // it. Either way nothing is written, and the unit ends through the exception.
        if (!actual || Valor(actual.get(), QStringLiteral("descripcion")) != anterior.descripcion ||
            Valor(actual.get(), QStringLiteral("tipo")) != anterior.tipo)
            throw EMutualError(QStringLiteral("Otro usuario modificó o eliminó el código de "
                                              "retorno %1; vuelva a leerlo")
                                   .arg(anterior.codigo));
        m.Ejecutar(QStringLiteral("update codigos_retorno set id_tipo_analitica=%1,  "
                                  "id_analitica=%2, codigo=%3,  descripcion=%4, tipo=%5")
                       .arg(m.Q(nuevo.tipoAnalitica), m.Q(nuevo.idAnalitica), m.Q(nuevo.codigo),
                            m.Q(nuevo.descripcion), m.Q(nuevo.tipo)) +
                   clave);
    });
    // Emptied again after the unit, because a lookup that ran while the unit was open could have
    // cached the old description.
    OlvidarCodigosRetorno();
}

qint64 TServicioCobranzas::CopiarCodigosRetorno(const QString &tipoOrigen, const QString &idOrigen,
                                                const QString &tipoDestino,
                                                const QString &idDestino)
{
    OlvidarCodigosRetorno();
    qint64 copiados = 0;
    // One statement: either every code reaches the target or none does.
    m.EjecutarEnTransaccion([&] {
        // The count returned is the number of rows the insert-select reports, that is, the codes
        // copied.
        copiados = m.EjecutarContando(
            QStringLiteral("insert into codigos_retorno (id_tipo_analitica, id_analitica, codigo, "
                           "descripcion, tipo) select %1, %2, codigo, descripcion, tipo from "
                           "codigos_retorno where id_tipo_analitica=%3 and id_analitica=%4")
                .arg(m.Q(tipoDestino), m.Q(idDestino), m.Q(tipoOrigen), m.Q(idOrigen)));
    });
    OlvidarCodigosRetorno();
    return copiados;
}

PRecSet TServicioCobranzas::ListarDefinicionesTipo(int tipo)
{
    // tipo is an integer and goes into the SQL unquoted.
    return m.Consultar(QStringLiteral("select *  from definiciones where tipo=%1 order by "
                                      "id_definicion")
                           .arg(tipo));
}

PRecSet TServicioCobranzas::ListarAnaliticas(const QString &tipoAnalitica)
{
    const QString tabla = m.TablaAnalitica(tipoAnalitica);
    if (tabla.isEmpty())
        throw EMutualError(
            QStringLiteral("No se conoce la tabla de la analítica %1").arg(tipoAnalitica));
    // Sorted by description, with the id as a tiebreak among equal descriptions.
    return m.Consultar(QStringLiteral("select *  from ") + tabla +
                       QStringLiteral(" order by descripcion, id_analitica"));
}

// ---- for postings of many members ----

namespace {

// Statements with long lists of values go in pieces of this many.
constexpr int kPorSentencia = 500;

// Quotes at most kPorSentencia ids starting at desde. For 1200 ids, desde 0, 500 and 1000 give
// pieces of 500, 500 and 200. A desde past the end gives an empty string.
QString Lista(CMutual &m, const QStringList &ids, int desde)
{
    QStringList q;
    for (int i = desde; i < ids.size() && i < desde + kPorSentencia; ++i)
        q << m.Q(ids[i]);
    return q.join(QLatin1Char(','));
}

} // namespace

std::vector<TItemAbierto> TServicioCobranzas::ItemsAbiertos(const TFiltroItemsAbiertos &f)
{
    std::vector<TItemAbierto> items;
    // With no ids, no query runs and the result is empty.
    for (int desde = 0; desde < f.ids.size(); desde += kPorSentencia) {
        // One pass over each subject's own lines in the account, by item. As in
        // ConsultarSaldos, purged lines do not count, the item must have its opening line
        // (purged or not), the period is the opening line's and the opening voucher is valid.
        QString apertura;
        // An empty period adds no condition. Otherwise hastaPeriodo picks "opened up to the
        // period" over "opened within it".
        if (!f.periodo.isEmpty())
            apertura = QStringLiteral(" and ") +
                       (f.hastaPeriodo ? m.CondPeriodoHasta(QStringLiteral("apertura"), f.periodo)
                                       : m.CondEnPeriodo(QStringLiteral("apertura"), f.periodo));
        // The inner query groups the subject's lines by item. saldo sums debits minus credits of
        // non-purged lines only, vivas counts non-purged lines, and apertura is the date of the
        // item's opening line (its derived voucher and installment equal the item's). For example,
        // live lines D 100.00 and H 40.00 give saldo 60.00. The having clause drops items with no
        // live line, with a balance that rounds to zero cents, or with no opening line. The outer
        // join keeps only items whose voucher is valid.
        QString sql =
            QStringLiteral("select t.id_analitica, t.id_cuenta_contable, t.saldo, t.apl_comprob, "
                           "t.apl_cuota, t.apertura as f_aplicacion from (select a.id_analitica, "
                           "a.id_cuenta_contable, a.apl_comprob, a.apl_cuota, sum(if(") +
            m.CondBooleana(QStringLiteral("a.depurado"), false) +
            QStringLiteral(", if(a.debe_haber='D',a.importe,-a.importe), 0)) as saldo, sum(") +
            m.CondBooleana(QStringLiteral("a.depurado"), false) +
            QStringLiteral(") as vivas, max(if(a.comprob_derivado=a.apl_comprob and "
                           "a.cuota=a.apl_cuota, a.f_aplicacion, null)) as apertura from "
                           "asientos a force index (ix_asientos_analitica_cuenta) where "
                           "a.id_tipo_analitica=") +
            m.Q(f.tipoAnalitica) + QStringLiteral(" and a.id_analitica in (") +
            Lista(m, f.ids, desde) + QStringLiteral(") and a.id_cuenta_contable=") + m.Q(f.cuenta) +
            QStringLiteral(" group by a.id_analitica, a.id_cuenta_contable, a.apl_comprob, "
                           "a.apl_cuota having vivas > 0 and round(saldo,2) <> 0 and apertura "
                           "is not null") +
            apertura +
            QStringLiteral(") t join comprobantes c on (c.id_comprob=t.apl_comprob) where ") +
            m.CondVigente(QStringLiteral("c"));
        // The optional filters restrict items to vouchers of one analytic type and subject, for
        // example one channel.
        if (!f.tipoAnaliticaComprob.isEmpty())
            sql += QStringLiteral(" and c.id_tipo_analitica=") + m.Q(f.tipoAnaliticaComprob);
        if (!f.idAnaliticaComprob.isEmpty())
            sql += QStringLiteral(" and c.id_analitica=") + m.Q(f.idAnaliticaComprob);
        auto r = m.Consultar(sql);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
            // A balance that does not parse as an amount stops the whole read rather than being
            // skipped, so no caller gets incomplete totals.
            const auto saldo = Currency::DesdeTexto(Valor(x, QStringLiteral("saldo")));
            if (!saldo)
                throw EMutualError(QStringLiteral("El saldo \"%1\" no es un importe")
                                       .arg(Valor(x, QStringLiteral("saldo"))));
            // The amount is kept in cents, and the date is the opening line's, selected as
            // f_aplicacion.
            items.push_back({Valor(x, QStringLiteral("id_analitica")),
                             Valor(x, QStringLiteral("id_cuenta_contable")),
                             Valor(x, QStringLiteral("apl_comprob")),
                             Valor(x, QStringLiteral("apl_cuota")).toInt(),
                             CadenaAFecha(Valor(x, QStringLiteral("f_aplicacion"))),
                             saldo->Centavos()});
        }
    }
    // Results come piece by piece in query order. Sorting by subject, then opening date, voucher
    // and installment puts each subject's oldest item first.
    std::sort(items.begin(), items.end(), [](const TItemAbierto &x, const TItemAbierto &y) {
        return std::tie(x.idAnalitica, x.fecha, x.aplComprob, x.aplCuota) <
               std::tie(y.idAnalitica, y.fecha, y.aplComprob, y.aplCuota);
    });
    return items;
}

std::vector<TItemAbierto> TServicioCobranzas::ItemsAbiertosDelCanal(const TFiltroItemsAbiertos &f)
{
    // The items: opened within the period by the subjects' own lines, on a valid voucher of the
    // channel.
    QSet<QString> comprobantes, cuotas;
    // First pass: the distinct items opened within the period by lines of the requested subjects,
    // on valid vouchers of the given channel.
    for (int desde = 0; desde < f.ids.size(); desde += kPorSentencia) {
        auto r = m.Consultar(
            QStringLiteral("select distinct a.apl_comprob, a.apl_cuota from asientos a force "
                           "index (ix_asientos_analitica_cuenta) join comprobantes c on "
                           "(c.id_comprob=a.apl_comprob) where a.id_tipo_analitica=") +
            m.Q(f.tipoAnalitica) + QStringLiteral(" and a.id_analitica in (") +
            Lista(m, f.ids, desde) + QStringLiteral(") and a.id_cuenta_contable=") + m.Q(f.cuenta) +
            QStringLiteral(" and ") + m.CondEnPeriodo(QStringLiteral("a.f_aplicacion"), f.periodo) +
            QStringLiteral(" and a.comprob_derivado=a.apl_comprob and a.cuota=a.apl_cuota and "
                           "c.id_tipo_analitica=") +
            m.Q(f.tipoAnaliticaComprob) + QStringLiteral(" and c.id_analitica=") +
            m.Q(f.idAnaliticaComprob) + QStringLiteral(" and ") +
            m.CondVigente(QStringLiteral("c")));
        for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
            comprobantes.insert(Valor(x, QStringLiteral("apl_comprob")));
            cuotas.insert(Valor(x, QStringLiteral("apl_cuota")));
        }
    }
    std::vector<TItemAbierto> items;
    // No items opened in the period means there is nothing to total, so the second query is
    // skipped.
    if (comprobantes.isEmpty())
        return items;
    // Their balances, every subject of an item at once; as in ConsultarSaldos, purged lines do
    // not count and the item's opening line (purged or not) gives its date.
    const QSet<QString> pedidos(f.ids.begin(), f.ids.end());
    const QStringList listaComprob(comprobantes.begin(), comprobantes.end());
    QStringList listaCuotas;
    // Installments are normalised through toInt. The same installment list goes with every voucher
    // piece and is matched independently of the voucher.
    for (const QString &c : cuotas)
        listaCuotas << QString::number(c.toInt());
    // The pieces here run over vouchers rather than subjects. No join to comprobantes is needed,
    // because every voucher came from the valid ones in the first pass.
    for (int desde = 0; desde < listaComprob.size(); desde += kPorSentencia) {
        auto r = m.Consultar(
            QStringLiteral("select a.id_analitica, a.id_cuenta_contable, a.apl_comprob, "
                           "a.apl_cuota, sum(if(") +
            m.CondBooleana(QStringLiteral("a.depurado"), false) +
            QStringLiteral(", if(a.debe_haber='D',a.importe,-a.importe), 0)) as saldo, sum(") +
            m.CondBooleana(QStringLiteral("a.depurado"), false) +
            QStringLiteral(") as vivas, max(if(a.comprob_derivado=a.apl_comprob and "
                           "a.cuota=a.apl_cuota, a.f_aplicacion, null)) as apertura from "
                           "asientos a force index (ix_asientos_item) where a.apl_comprob in (") +
            Lista(m, listaComprob, desde) + QStringLiteral(") and a.apl_cuota in (") +
            listaCuotas.join(QLatin1Char(',')) + QStringLiteral(") and a.id_tipo_analitica=") +
            m.Q(f.tipoAnalitica) + QStringLiteral(" and a.id_cuenta_contable=") + m.Q(f.cuenta) +
            QStringLiteral(" group by a.id_analitica, a.id_cuenta_contable, a.apl_comprob, "
                           "a.apl_cuota having vivas > 0 and round(saldo,2) <> 0 and apertura "
                           "is not null and ") +
            m.CondEnPeriodo(QStringLiteral("apertura"), f.periodo));
        for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
            const QString id = Valor(x, QStringLiteral("id_analitica"));
            // Rows of subjects that were not asked for are skipped before their balance is parsed.
            if (!pedidos.contains(id))
                continue;
            const auto saldo = Currency::DesdeTexto(Valor(x, QStringLiteral("saldo")));
            if (!saldo)
                throw EMutualError(QStringLiteral("El saldo \"%1\" no es un importe")
                                       .arg(Valor(x, QStringLiteral("saldo"))));
            // The date is the opening line's, taken from the apertura column.
            items.push_back({id, Valor(x, QStringLiteral("id_cuenta_contable")),
                             Valor(x, QStringLiteral("apl_comprob")),
                             Valor(x, QStringLiteral("apl_cuota")).toInt(),
                             CadenaAFecha(Valor(x, QStringLiteral("apertura"))),
                             saldo->Centavos()});
        }
    }
    // Same ordering as ItemsAbiertos: per subject, oldest opening date first.
    std::sort(items.begin(), items.end(), [](const TItemAbierto &x, const TItemAbierto &y) {
        return std::tie(x.idAnalitica, x.fecha, x.aplComprob, x.aplCuota) <
               std::tie(y.idAnalitica, y.fecha, y.aplComprob, y.aplCuota);
    });
    return items;
}

// Returns those of the ids that have a row in the analytic type's table. Ids with no row are
// absent, and duplicate ids collapse in the set.
QSet<QString> TServicioCobranzas::AnaliticasExistentes(const QString &tipoAnalitica,
                                                       const QStringList &ids)
{
    const QString tabla = m.TablaAnalitica(tipoAnalitica);
    if (tabla.isEmpty())
        throw EMutualError(
            QStringLiteral("No se conoce la tabla de la analítica %1").arg(tipoAnalitica));
    QSet<QString> existen;
    for (int desde = 0; desde < ids.size(); desde += kPorSentencia) {
        // Each piece of at most kPorSentencia ids is one query, and an empty id list runs no
        // query.
        auto r = m.Consultar(QStringLiteral("select id_analitica from ") + tabla +
                             QStringLiteral(" where id_analitica in (") + Lista(m, ids, desde) +
                             QLatin1Char(')'));
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            existen.insert(Valor(x, QStringLiteral("id_analitica")));
    }
    return existen;
}
