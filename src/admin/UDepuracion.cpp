/*
 * Purges accounting ledger lines. An item is a voucher and instalment on one subject and account;
 * when its lines net to zero up to a date, they are marked depurado under a new depuraciones row.
 * Alternatively, one subject's nonzero balance is closed by a voucher that carries a closing line
 * and a reopening line. The zero-balance purge first splits the subject range into group limits,
 * writes them to secuencia2.txt and registers the purge. It then marks each group in its own
 * transaction, asking between reading and marking whether to go on. CancelarDepuracion undoes a
 * purge as a whole; Restaurar undoes one and also drops its balance-closing voucher when no other
 * voucher applies to it.
 */
#include "admin/UDepuracion.h"

#include "core/uFunciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Ends a unit without keeping anything: the continuation callback answered "stop".
struct TGrupoDetenido
{
};
} // namespace

QList<QPair<QString, QString>> TServicioDepuracion::ListarTiposAnalitica()
{
    // The type whose id is the TANA_CERO definition is left out of the list.
    const QString cero = m.Definicion(QStringLiteral("TANA_CERO"));
    QList<QPair<QString, QString>> tipos;
    auto r = m.Consultar(QStringLiteral("select id_tipo_analitica, descripcion from "
                                        "tipo_analitica where id_tipo_analitica<>%1 order by "
                                        "descripcion")
                             .arg(TNucleo::Q(cero)));
    // Each row gives an (id, description) pair, ordered by description. A null result gives an
    // empty list.
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        tipos.append({Valor(f, QStringLiteral("id_tipo_analitica")),
                      Valor(f, QStringLiteral("descripcion"))});
    return tipos;
}

QString TServicioDepuracion::IniciarDepuracion(const QString &tipo, const QString &desdeAnalitica,
                                               const QString &hastaAnalitica,
                                               const QString &desdeCuenta,
                                               const QString &hastaCuenta, const QDate &fecha)
{
    // Empty bounds are stored as SQL NULL rather than as an empty text.
    auto nulo = [](const QString &v) {
        return v.isEmpty() ? QStringLiteral("NULL") : TNucleo::Q(v);
    };
    // id_comprobante is left NULL here; only the balance purge stores a voucher.
    m.Ejecutar(QStringLiteral("insert into depuraciones (id_comprobante, fh_realizacion, fh_baja, "
                              "tipo_analitica,  desde_analitica, hasta_analitica, "
                              "desde_cta_contable,  hasta_cta_contable, hasta_fecha)  values "
                              "(NULL,%1,NULL,%2,%3,%4,%5,%6,%7)")
                   .arg(TNucleo::Q(m.FechaHoraSQL(QDateTime::currentDateTime())), TNucleo::Q(tipo),
                        nulo(desdeAnalitica), nulo(hastaAnalitica), nulo(desdeCuenta),
                        nulo(hastaCuenta), TNucleo::Q(m.FechaSQL(fecha))));
    // The new row's id is read back with last_insert_id().
    return m.ConsultarValor(QStringLiteral("select last_insert_id()"));
}

QString TServicioDepuracion::MaximaAnalitica(const QString &tipo)
{
    const QString tabla = m.TablaAnalitica(tipo);
    // A type with no subject table cannot be walked, so this is an error rather than an empty
    // answer.
    if (tabla.isEmpty())
        throw EDepuracion(QStringLiteral("El tipo de analítica %1 no tiene tabla").arg(tipo));
    return m.ConsultarValor(QStringLiteral("select max(id_analitica) from ") + tabla);
}

QString TServicioDepuracion::CondCuentas(const QString &desdeCuenta,
                                         const QString &hastaCuenta) const
{
    // Equal non-empty bounds become one equality on the account. Otherwise each non-empty bound
    // adds its own comparison, and two empty bounds add nothing.
    if (!desdeCuenta.isEmpty() && desdeCuenta == hastaCuenta)
        return QStringLiteral(" AND (a.id_cuenta_contable = %1) ").arg(TNucleo::Q(desdeCuenta));
    QString c;
    if (!desdeCuenta.isEmpty())
        c += QStringLiteral(" AND (a.id_cuenta_contable >= %1) ").arg(TNucleo::Q(desdeCuenta));
    if (!hastaCuenta.isEmpty())
        c += QStringLiteral(" AND (a.id_cuenta_contable <= %1) ").arg(TNucleo::Q(hastaCuenta));
    return c;
}

QString TServicioDepuracion::CondFecha(const QDate &fecha) const
{
    // A null date adds no date condition, so lines of every date count.
    if (fecha.isNull())
        return QString();
    return QStringLiteral(" AND (c.fecha_contable <= %1) ").arg(TNucleo::Q(m.FechaSQL(fecha)));
}

QStringList TServicioDepuracion::LimitesGruposDepuracion(
    const QString &tipo, const QString &desdeAnalitica, const QDate & /*fecha*/,
    const QString & /*hastaCuenta*/, const QString & /*desdeCuenta*/, const QString &hastaAnalitica)
{
    // The ids are compared as text here and in the walk below, so "10" sorts before "9".
    if (!desdeAnalitica.isEmpty() && !hastaAnalitica.isEmpty() && desdeAnalitica > hastaAnalitica)
        throw EDepuracion(QStringLiteral("La analítica \"Desde\" es posterior a la analítica "
                                         "\"Hasta\""));
    const QString tabla = m.TablaAnalitica(tipo);
    if (tabla.isEmpty())
        throw EDepuracion(QStringLiteral("El tipo de analítica %1 no tiene tabla").arg(tipo));
    // An empty lower bound starts at SujetoInicial(); an empty upper bound ends at the highest id
    // in the subject table.
    const QString inicio = desdeAnalitica.isEmpty() ? SujetoInicial() : desdeAnalitica;
    const QString fin = hastaAnalitica.isEmpty() ? MaximaAnalitica(tipo) : hastaAnalitica;
    // No subject at all, or none from the start on: nothing to walk.
    if (fin.isEmpty() || inicio > fin)
        return {};
    // Each group ends at the subject kSujetosPorGrupo places further on in the subject table's
    // key order (or at the end); the groups' queries then each read one short range of the
    // ledger's subject index.
    QStringList limites{inicio};
    // Each limit becomes the lower bound of the next group, so adjacent groups share their
    // boundary subject.
    QString lo = inicio;
    while (lo < fin) {
        // The offset m_sujetosPorGrupo - 1 picks the m_sujetosPorGrupo-th id above lo. With 100
        // per group and 250 ids above inicio, the limits are inicio, the 100th id, the 200th id
        // and fin.
        QString hi = m.ConsultarValor(QStringLiteral("select id_analitica from %1 where "
                                                     "id_analitica > %2 and id_analitica <= %3 "
                                                     "order by id_analitica limit 1 offset %4")
                                          .arg(tabla, TNucleo::Q(lo), TNucleo::Q(fin))
                                          .arg(m_sujetosPorGrupo - 1));
        // When fewer ids remain than fill a group, the walk ends at fin. Every hi is above lo, so
        // the loop always ends.
        if (hi.isEmpty() || hi > fin)
            hi = fin;
        limites.append(hi);
        lo = hi;
    }
    return limites;
}

QString TServicioDepuracion::ConsultaGrupo(const QString &tipo, const QDate &fecha,
                                           const QString &hastaCuenta, const QString &desdeCuenta,
                                           const QString &hastaAnalitica,
                                           const QString &desdeAnalitica)
{
    // The subject bounds go on both sides of the join: whichever side the server reads first,
    // it reads one range of the (type, subject) index.
    QString sujetos;
    // The same type and bound conditions are added once for alias a and once for alias b.
    for (const char *lado : {"a", "b"}) {
        const QString l = QLatin1String(lado);
        sujetos += QStringLiteral(" AND (%1.id_tipo_analitica = %2) ").arg(l, TNucleo::Q(tipo));
        if (!desdeAnalitica.isEmpty())
            sujetos +=
                QStringLiteral(" AND (%1.id_analitica >= %2) ").arg(l, TNucleo::Q(desdeAnalitica));
        if (!hastaAnalitica.isEmpty())
            sujetos +=
                QStringLiteral(" AND (%1.id_analitica <= %2) ").arg(l, TNucleo::Q(hastaAnalitica));
        // With no bounds at all, only lines whose subject is not empty are taken.
        if (desdeAnalitica.isEmpty() && hastaAnalitica.isEmpty())
            sujetos += QStringLiteral(" AND (%1.id_analitica <> '') ").arg(l);
    }
    // Only unpurged lines of valid vouchers up to the date count, and only those are marked:
    // lines of another purge or later lines never join a group. The item is its voucher and
    // instalment on one subject and account, joined with its opening line there.
    return QStringLiteral(
               "SELECT a.apl_comprob, a.apl_cuota, a.id_tipo_analitica, a.id_analitica,  "
               "a.id_cuenta_contable,  sum(if(a.debe_haber='D',a.importe,-a.importe)) as saldo  "
               "FROM asientos a join asientos b  on (a.apl_comprob=b.apl_comprob and "
               "a.apl_cuota=b.apl_cuota and  a.id_tipo_analitica=b.id_tipo_analitica and "
               "a.id_analitica=b.id_analitica  and a.id_cuenta_contable=b.id_cuenta_contable and "
               "b.apl_comprob=b.comprob_derivado  and b.apl_cuota=b.cuota) join comprobantes c  "
               "on (a.comprob_derivado=c.id_comprob)  WHERE ") +
           m.CondBooleana(QStringLiteral("a.depurado"), false) + sujetos +
           CondCuentas(desdeCuenta, hastaCuenta) + CondFecha(fecha) + QStringLiteral(" and ") +
           m.CondVigente(QStringLiteral("c")) +
           QStringLiteral(" GROUP BY a.apl_comprob, a.apl_cuota, a.id_tipo_analitica, "
                          "a.id_analitica, a.id_cuenta_contable  HAVING abs(round(saldo,2)) = "
                          "0.00 ORDER BY NULL");
}

bool TServicioDepuracion::DepurarGrupo(const QString &idDepuracion, const QString &tipo,
                                       const QDate &fecha, const QString &hastaCuenta,
                                       const QString &desdeCuenta, const QString &hastaAnalitica,
                                       const QString &desdeAnalitica, qint64 *lineas)
{
    const QString grupo =
        ConsultaGrupo(tipo, fecha, hastaCuenta, desdeCuenta, hastaAnalitica, desdeAnalitica);
    // The temporary table has a fixed name, so any table of that name left in the session is
    // dropped first.
    const QString tmp = QStringLiteral("DEPURACIONGRUPOTMP");
    qint64 marcadas = 0;
    // The group's items are read and marked in one unit: the read holds the lines it summed
    // until they are marked, so a line posted meanwhile by another workstation waits and is
    // never marked with a sum it did not join.
    try {
        m.EjecutarEnTransaccion([&] {
            marcadas = 0;
            m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tmp);
            try {
                // The zero-sum items of the group are stored in the temporary table. With MySQL,
                // LOCK IN SHARE MODE keeps the rows read locked until the transaction ends.
                m.Ejecutar(QStringLiteral("CREATE TEMPORARY TABLE ") + tmp +
                           QStringLiteral(" ENGINE=InnoDB ") + grupo +
                           QStringLiteral(" LOCK IN SHARE MODE"));
                // The hook is asked between reading and marking. A "stop" throws TGrupoDetenido,
                // which is caught below and turned into a false result, with nothing added to
                // lineas.
                if (m.AlContinuar) {
                    bool continuar = true;
                    m.AlContinuar(continuar);
                    if (!continuar)
                        throw TGrupoDetenido();
                }
                // The update joins every line of each stored item and filters again by unpurged,
                // date and valid voucher, so it marks the same lines the sum counted. The count it
                // returns is what goes into lineas.
                marcadas = m.EjecutarContando(
                    QStringLiteral("update asientos a join ") + tmp +
                    QStringLiteral(" g on (a.apl_comprob=g.apl_comprob and "
                                   "a.apl_cuota=g.apl_cuota and "
                                   "a.id_tipo_analitica=g.id_tipo_analitica and "
                                   "a.id_analitica=g.id_analitica and "
                                   "a.id_cuenta_contable=g.id_cuenta_contable) join comprobantes "
                                   "c on (a.comprob_derivado=c.id_comprob) set ") +
                    m.AsignacionBooleana(QStringLiteral("a.depurado"), true) +
                    QStringLiteral(", a.id_depuracion=%1 where ").arg(TNucleo::Q(idDepuracion)) +
                    m.CondBooleana(QStringLiteral("a.depurado"), false) + CondFecha(fecha) +
                    QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")));
            } catch (...) {
                // On any failure the temporary table is dropped before the exception leaves the
                // unit.
                m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tmp);
                throw;
            }
            m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tmp);
        });
    } catch (const TGrupoDetenido &) {
        return false;
    }
    // lineas accumulates across calls; a null pointer skips the count.
    if (lineas)
        *lineas += marcadas;
    return true;
}

// Unmarking the lines and deleting the purge row run in one unit.
void TServicioDepuracion::CancelarDepuracion(const QString &idDepuracion)
{
    m.EjecutarEnTransaccion([&] {
        m.Ejecutar(QStringLiteral("update asientos set ") +
                   m.AsignacionBooleana(QStringLiteral("depurado"), false) +
                   QStringLiteral(", id_depuracion=NULL  where id_depuracion=") +
                   TNucleo::Q(idDepuracion));
        m.Ejecutar(QStringLiteral("delete from depuraciones where id_depuracion=") +
                   TNucleo::Q(idDepuracion));
    });
}

PRecSet TServicioDepuracion::TotalesPorCuenta(const QString &cuenta, const QString &tipo,
                                              bool soloNoDepurados, const QDate &fecha,
                                              const QString &sujeto)
{
    // Each non-empty filter adds an equality; an empty one filters nothing.
    auto igual = [](const QString &campo, const QString &valor) {
        return valor.isEmpty() ? QString()
                               : QStringLiteral(" and %1 = %2").arg(campo, TNucleo::Q(valor));
    };
    // With soloNoDepurados false the condition is the constant 1, so every line matches. Each
    // account gives up to two rows: one sum for D and one for H.
    return m.Consultar(
        QStringLiteral("select id_cuenta_contable, sum(importe) as saldo, debe_haber from "
                       "asientos where ") +
        (soloNoDepurados ? m.CondBooleana(QStringLiteral("depurado"), false)
                         : QStringLiteral("1")) +
        igual(QStringLiteral("id_cuenta_contable"), cuenta) +
        igual(QStringLiteral("id_tipo_analitica"), tipo) +
        igual(QStringLiteral("id_analitica"), sujeto) +
        (fecha.isNull()
             ? QString()
             : QStringLiteral(" and f_aplicacion <= %1").arg(TNucleo::Q(m.FechaSQL(fecha)))) +
        QStringLiteral(" group by id_cuenta_contable,debe_haber order by id_cuenta_contable, "
                       "debe_haber"));
}

PRecSet TServicioDepuracion::TotalesPorCuentaAnalitica(const QString &tipo, const QString &sujeto)
{
    // Covers all lines of the subject, purged or not and at any date, grouped by account.
    return TotalesPorCuenta(QString(), tipo, false, QDate(), sujeto);
}

Currency TServicioDepuracion::SaldoCuentaAnalitica(const QString &cuenta, const QString &tipo,
                                                   const QDate &fecha, const QString &sujeto)
{
    // The sign comes from each row's side, never from its position: a subject with credits
    // only has a negative balance.
    Currency saldo;
    auto r = TotalesPorCuenta(cuenta, tipo, true, fecha, sujeto);
    for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
        // A sum that Currency::DesdeTexto rejects stops the calculation instead of counting as
        // zero.
        const auto importe = Currency::DesdeTexto(Valor(f, QStringLiteral("saldo")));
        if (!importe)
            throw EDepuracion(
                QStringLiteral("Saldo ilegible: %1").arg(Valor(f, QStringLiteral("saldo"))));
        // For example, rows D 150.00 and H 40.00 give 110.00, and a row H 40.00 alone gives
        // -40.00.
        if (Valor(f, QStringLiteral("debe_haber")) == QLatin1String("D"))
            saldo += *importe;
        else
            saldo -= *importe;
    }
    return saldo;
}

QString TServicioDepuracion::IniciarDepuracionConSaldo(const QString &idComprobante,
                                                       const QString &tipo, const QDate &fecha,
                                                       const QString &cuenta, const QString &sujeto)
{
    // The purge row stores the voucher, the subject as its lower subject bound and the account as
    // its lower account bound, with both upper bounds NULL.
    m.Ejecutar(QStringLiteral("insert into depuraciones (id_comprobante, fh_realizacion, fh_baja, "
                              "tipo_analitica,  desde_analitica, hasta_analitica, "
                              "desde_cta_contable,  hasta_cta_contable, hasta_fecha)  values "
                              "(%1,%2,NULL,%3,%4,NULL,%5,NULL,%6)")
                   .arg(TNucleo::Q(idComprobante),
                        TNucleo::Q(m.FechaHoraSQL(QDateTime::currentDateTime())), TNucleo::Q(tipo),
                        TNucleo::Q(sujeto), TNucleo::Q(cuenta), TNucleo::Q(m.FechaSQL(fecha))));
    return m.ConsultarValor(QStringLiteral("select last_insert_id()"));
}

void TServicioDepuracion::MarcarDepuradoConSaldo(const QString &idDepuracion, const QString &tipo,
                                                 const QDate &fecha, const QString &cuenta,
                                                 const QString &sujeto)
{
    // Exactly the lines the balance summed (plus the closing line): never another purge's.
    m.Ejecutar(QStringLiteral("update asientos set ") +
               m.AsignacionBooleana(QStringLiteral("depurado"), true) +
               QStringLiteral(", id_depuracion=%1 where id_tipo_analitica = %2 and "
                              "id_analitica=%3 and id_cuenta_contable = %4 and f_aplicacion <= "
                              "%5 and ")
                   .arg(TNucleo::Q(idDepuracion), TNucleo::Q(tipo), TNucleo::Q(sujeto),
                        TNucleo::Q(cuenta), TNucleo::Q(m.FechaSQL(fecha))) +
               m.CondBooleana(QStringLiteral("depurado"), false));
}

QString TServicioDepuracion::DepurarConSaldo(const QString &tipo, const QString &sujeto,
                                             const QString &cuenta, const QDate &hastaFecha,
                                             const QDate &fechaContable, Currency saldoVisto)
{
    // Every argument is required; a missing one fails before anything is written.
    if (tipo.isEmpty() || sujeto.isEmpty() || cuenta.isEmpty() || !hastaFecha.isValid() ||
        !fechaContable.isValid())
        throw EDepuracion(QStringLiteral("Faltan el tipo de analítica, la analítica, la cuenta "
                                         "contable o las fechas"));
    QString id;
    // The voucher, its two lines, the purge row and the marks are all written in one unit.
    m.EjecutarEnTransaccion([&] {
        const QString tipoComprob = m.Definicion(QStringLiteral("TCOM_DEPURCONSALDO"));
        const QString letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
        const QString alta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
        // The subject's lines are held while the balance is read again, so that what is closed
        // is what is marked, whatever another workstation posts meanwhile.
        m.Consultar(QStringLiteral("select 1 from asientos where id_tipo_analitica=%1 and "
                                   "id_analitica=%2 and id_cuenta_contable=%3 for update")
                        .arg(TNucleo::Q(tipo), TNucleo::Q(sujeto), TNucleo::Q(cuenta)));
        // The balance is computed again under the lock and must equal saldoVisto. A saldoVisto of
        // 110.00 against a current 120.00 refuses the purge.
        const Currency saldo = SaldoCuentaAnalitica(cuenta, tipo, hastaFecha, sujeto);
        if (saldo.EsCero())
            throw EDepuracion(QStringLiteral("El saldo de la analítica en la cuenta es cero: no "
                                             "hay nada que depurar"));
        if (saldo != saldoVisto)
            throw EDepuracion(QStringLiteral("El saldo cambió desde que se calculó (ahora es %1). "
                                             "Vuelva a calcularlo")
                                  .arg(FormatearImporte(true, saldo)));
        // The voucher and both lines carry the absolute amount; the side of each line carries the
        // sign.
        const Currency importe = saldo.Signo() < 0 ? -saldo : saldo;
        TDatosComprobante d;
        d.tipo = tipoComprob;
        d.letra = letra;
        d.sucursal = m.Sucursal();
        d.fechaContable = fechaContable;
        d.fechaEmision = hastaFecha;
        d.tipoAnalitica = tipo;
        d.idAnalitica = sujeto;
        d.importe = importe;
        d.tipoAlta = alta;
        id = m.AltaComprobante(d);
        // The purge row is created before the lines so that the marking at the end can store its
        // id.
        const QString purga = IniciarDepuracionConSaldo(id, tipo, hastaFecha, cuenta, sujeto);
        const bool deudor = saldo > Currency();
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.comprobDerivado = id;
        a.cuenta = cuenta;
        a.tipoAnalitica = tipo;
        a.idAnalitica = sujeto;
        a.importe = importe;
        a.aplComprob = id;
        // Closing line, purged with what it closes.
        a.nroPase = 1;
        a.cuota = 1;
        a.aplCuota = 1;
        a.fAplicacion = hastaFecha;
        // A debit balance of 110.00 is closed with a credit of 110.00 and reopened with a debit of
        // 110.00; a credit balance is handled the other way round.
        a.debeHaber = deudor ? QLatin1Char('H') : QLatin1Char('D');
        m.AltaAsiento(a);
        // Reopening line: an item of its own (instalment 2), so that the balance queries,
        // which join each item with its opening line, see it once.
        a.nroPase = 2;
        a.cuota = 2;
        a.aplCuota = 2;
        // The reopening line is dated the day after hastaFecha, so the marking below, which takes
        // f_aplicacion up to hastaFecha, purges the closing line but leaves the reopening line
        // open.
        a.fAplicacion = hastaFecha.addDays(1);
        a.debeHaber = deudor ? QLatin1Char('D') : QLatin1Char('H');
        m.AltaAsiento(a);
        // Marks every unpurged line of the subject and account up to hastaFecha, including the
        // closing line just posted.
        MarcarDepuradoConSaldo(purga, tipo, hastaFecha, cuenta, sujeto);
    });
    return id;
}

PRecSet TServicioDepuracion::ListarDepuraciones()
{
    // Lists newest first. The left join keeps purges without a voucher, whose voucher columns come
    // back null.
    return m.Consultar(QStringLiteral(
        "select d.*, c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal,  c.nro_comprob  from "
        "depuraciones d left join comprobantes c on (d.id_comprobante = c.id_comprob)  order by "
        "id_depuracion desc"));
}

void TServicioDepuracion::Restaurar(const QString &idDepuracion)
{
    m.EjecutarEnTransaccion([&] {
        // With MySQL, "for update" locks the purge row until the unit ends.
        auto d = m.Consultar(
            QStringLiteral("select * from depuraciones where id_depuracion=%1 for update")
                .arg(TNucleo::Q(idDepuracion)));
        // An unknown id gives no record set.
        if (!d)
            throw EDepuracion(QStringLiteral("La depuración %1 no existe").arg(idDepuracion));
        // A non-empty fh_baja marks a purge that has already been restored.
        if (!Valor(d.get(), QStringLiteral("fh_baja")).isEmpty())
            throw EDepuracion(
                QStringLiteral("La depuración %1 ya fue restaurada").arg(idDepuracion));
        const QString comprob = Valor(d.get(), QStringLiteral("id_comprobante"));
        // A purge without a voucher, such as a zero-balance purge, is undone by DeshacerDepuracion
        // alone.
        if (comprob.isEmpty()) {
            m.DeshacerDepuracion(idDepuracion);
            return;
        }
        // What was posted against the reopened balance would be left applied to nothing.
        auto aplican = m.ComprobantesQueAplican(comprob);
        // Any applying voucher blocks the restore, and the error message lists their numbers. An
        // empty nro_comprob is passed as -1.
        if (aplican) {
            QStringList numeros;
            for (const cRecSet *f = aplican.get(); f; f = f->Siguiente())
                numeros << m.TextoNumeroComprobante(
                    Valor(f, QStringLiteral("id_tipo_comprob")),
                    Valor(f, QStringLiteral("letra_comprob")), -1,
                    Valor(f, QStringLiteral("nro_comprob")).isEmpty()
                        ? -1
                        : Valor(f, QStringLiteral("nro_comprob")).toLongLong(),
                    Valor(f, QStringLiteral("nro_sucursal")));
            throw EDepuracion(QStringLiteral("Otros comprobantes aplican al saldo reabierto por la "
                                             "depuración y deben borrarse antes: %1")
                                  .arg(numeros.join(QStringLiteral(", "))));
        }
        if (!m.BajaComprobante(comprob))
            throw EDepuracion(QStringLiteral("El comprobante de la depuración no pudo darse de "
                                             "baja"));
        // After the voucher is dropped, success also requires that the purge's fh_baja is set;
        // otherwise the unit fails with the same message as a refused drop.
        if (!Valor(m.Consultar(QStringLiteral("select fh_baja from depuraciones where "
                                              "id_depuracion=%1")
                                   .arg(TNucleo::Q(idDepuracion)))
                       .get(),
                   QStringLiteral("fh_baja"))
                 .isEmpty())
            return;
        throw EDepuracion(QStringLiteral("El comprobante de la depuración no pudo darse de baja"));
    });
}

QString TServicioDepuracion::DescripcionPorCodigo(const QString &codigo, const QString &columna,
                                                  const QString &condicion, const QString &tabla)
{
    // tabla, columna and condicion are put into the query as given; only the code goes through
    // TNucleo::Q.
    return m.ConsultarValor(
        QStringLiteral("select descripcion from ") + tabla + QStringLiteral(" where ") + columna +
        QStringLiteral("=") + TNucleo::Q(codigo) +
        (condicion.isEmpty() ? QString() : QStringLiteral(" and ") + condicion));
}

// ---- the whole zero-balance purge ----

QString TDepuracionSaldoCero::RutaSecuencia() const
{
    // An empty m_carpeta means the current directory, so the file becomes secuencia2.txt there.
    return QDir(m_carpeta.isEmpty() ? QDir::currentPath() : m_carpeta)
        .filePath(QStringLiteral("secuencia2.txt"));
}

QString TDepuracionSaldoCero::Ejecutar(const TAvanceDepuracion &avance)
{
    // The results of the previous run are cleared first.
    m_lineas = 0;
    m_cancelada = false;
    CMutual &m = s.Mutual();
    // pedido is true once the caller's atomic flag is set; a null flag never asks to stop.
    auto pedido = [&] { return avance.cancelado && avance.cancelado->load(); };
    s.AsignarSujetosPorGrupo(m_p.sujetosPorGrupo);
    const QStringList b =
        s.LimitesGruposDepuracion(m_p.tipo, m_p.desdeAnalitica, m_p.fecha, m_p.hastaCuenta,
                                  m_p.desdeCuenta, m_p.hastaAnalitica);
    // An empty range writes nothing, registers no purge and returns an empty id.
    if (b.isEmpty())
        return QString();
    // n counts groups, which is one less than the limits. A single limit (inicio equal to fin)
    // gives n = 0.
    const int n = b.size() - 1;
    if (n > 0) {
        // The group list, for whoever follows a long purge; written before anything is marked,
        // so that a folder the program cannot write stops the purge before it starts.
        QSaveFile archivo(RutaSecuencia());
        // QSaveFile replaces the file only on commit, so a failed write leaves any earlier file as
        // it was. Each line reads "from-to".
        bool ok = archivo.open(QIODevice::WriteOnly | QIODevice::Text);
        for (int i = 0; ok && i < n; ++i)
            ok = archivo.write((b[i] + QLatin1Char('-') + b[i + 1] + QLatin1Char('\n')).toUtf8()) >
                 0;
        if (!ok || !archivo.commit())
            throw EEntradaSalida(
                QStringLiteral("No se pudo escribir el archivo %1: %2")
                    .arg(QDir::toNativeSeparators(RutaSecuencia()), archivo.errorString()));
    }
    // alIniciar receives the group count, which is 0 when only one subject is walked.
    if (avance.alIniciar)
        avance.alIniciar(n);
    const QString id = s.IniciarDepuracion(m_p.tipo, m_p.desdeAnalitica, m_p.hastaAnalitica,
                                           m_p.desdeCuenta, m_p.hastaCuenta, m_p.fecha);
    // An empty id or "0" is treated as a failed registration.
    if (id.isEmpty() || id == QLatin1String("0"))
        throw EDepuracion(QStringLiteral("No se pudo registrar la depuración"));
    // The hook captures pedido, a local of this call, by reference, so it must not outlive this
    // call.
    m.AlContinuar = [&](bool &continuar) { continuar = !pedido(); };
    // TLimpiar clears the hook on every exit, including exceptions.
    struct TLimpiar
    {
        CMutual &m;
        ~TLimpiar() { m.AlContinuar = nullptr; }
    } limpiar{m};
    try {
        // With one subject, b[0] is both bounds, reported as group 1 of 1.
        if (n == 0) {
            if (avance.alGrupo)
                avance.alGrupo(1, 1);
            s.DepurarGrupo(id, m_p.tipo, m_p.fecha, m_p.hastaCuenta, m_p.desdeCuenta, b[0], b[0],
                           &m_lineas);
        }
        // A stop request is checked before each group. A group stopped through AlContinuar returns
        // false and keeps nothing, and this check then ends the loop.
        for (int i = 0; i < n && !pedido(); ++i) {
            if (avance.alGrupo)
                avance.alGrupo(i + 1, n);
            // The boundary subject belongs to both adjacent groups, but its items marked by the
            // first group are no longer unpurged, so the second group does not take them again.
            s.DepurarGrupo(id, m_p.tipo, m_p.fecha, m_p.hastaCuenta, m_p.desdeCuenta, b[i + 1],
                           b[i], &m_lineas);
        }
    } catch (...) {
        // Asked to stop and then failed: what was marked goes too.
        if (pedido())
            s.CancelarDepuracion(id);
        // Without a stop request, a failure leaves the groups already marked under the purge.
        throw;
    }
    // A stop undoes every group marked so far together with the purge row. m_cancelada tells this
    // empty result apart from an empty range.
    if (pedido()) {
        s.CancelarDepuracion(id);
        m_cancelada = true;
        m_lineas = 0;
        return QString();
    }
    return id;
}
