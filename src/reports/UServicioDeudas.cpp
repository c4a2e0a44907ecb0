/*
 * Database queries behind the debt listing and the debt evolution. ListarDeudasPorSocio fills
 * temporary tables with an employer's active members, each one's whole balance on the loan account
 * and the part due up to the period, and returns one row per member. SaldoInicialEvolucion and
 * MovimientosEvolucion give a member's opening balance and movements for the evolution report;
 * both leave out lines whose observations start with a prefix from CondIgnorarObservaciones.
 * TTablasTemporales drops the tables on entry and on every exit, so callers walk the returned rows
 * after those tables are gone.
 */
#include "reports/UServicioDeudas.h"

#include "collections/UServicioOrdenesCobranza.h"
#include "core/uFunciones.h"
#include "platform/UIni.h"

#include <QHash>

namespace {

// Drops the operation's temporary tables before and after it, also when a step fails: a later
// run on the same connection needs them absent.
class TTablasTemporales
{
public:
    // Dropping first clears tables left on the same connection by an earlier run, which would make
    // the CREATE fail. A failure here propagates before any step runs.
    TTablasTemporales(CMutual &m, QStringList nombres) : m_m(m), m_nombres(std::move(nombres))
    {
        Borrar();
    }
    // Runs on normal return and during unwinding alike.
    ~TTablasTemporales()
    {
        try {
            Borrar();
        } catch (...) {
            // The failure that left the scope is the one to report.
        }
    }
    // Not copyable, so a single owner drops the tables.
    TTablasTemporales(const TTablasTemporales &) = delete;
    TTablasTemporales &operator=(const TTablasTemporales &) = delete;

private:
    // IF EXISTS turns an absent table into a no-op. A failing drop stops the loop and leaves the
    // later names in place.
    void Borrar()
    {
        for (const QString &n : m_nombres)
            m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + n);
    }
    CMutual &m_m;
    QStringList m_nombres;
};

Currency ImporteDe(const cRecSet *r, const QString &columna)
{
    const QString texto = Valor(r, columna);
    if (texto.isEmpty())
        return {};
    const auto v = Currency::DesdeTexto(texto);
    if (!v)
        throw EMutualError(QStringLiteral("Importe inválido en %1: '%2'").arg(columna, texto));
    return *v;
}

// Rows per multi-row insert: a few hundred members per statement keep an employer of tens of
// thousands of members to a few hundred round trips.
constexpr int kFilasPorInsercion = 500;

} // namespace

// Steps: first the employer's members with no leaving date, both amounts at zero; then each one's
// signed total on the loan account from non-purged lines of valid vouchers; then the due part from
// the collection-order service. The totals and due parts are written into the first table, and
// members with no lines or dues keep zero.
PRecSet TServicioDeudas::ListarDeudasPorSocio(const QString &idDependencia, const QString &periodo)
{
    const QString tanaSocio = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    // The account stays unquoted here because the collection filter takes it raw; the SQL quotes
    // it where it is used.
    const QString cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    const QString dependencia = m.Q(idDependencia);

    TTablasTemporales tablas(m, {QStringLiteral("DEUDSOCTMP"), QStringLiteral("DEUDSOCTMP2"),
                                 QStringLiteral("DEUDSOCTMP3")});
    // The amounts are typed DECIMAL(12,2) from the start: a literal 0.00 would make a
    // DECIMAL(3,2) column that cannot hold a debt.
    m.Ejecutar(QStringLiteral("create temporary table DEUDSOCTMP (primary key (id_analitica)) "
                              "ENGINE=InnoDB select s.id_analitica, s.descripcion, s.cuil, "
                              "s.cbu1, s.cbu2, CAST(0 AS DECIMAL(12,2)) as saldo_total, "
                              "CAST(0 AS DECIMAL(12,2)) as saldo_periodo, s.codigo_cobranza "
                              "from socios s where s.iddependencia=") +
               dependencia + QStringLiteral(" and (s.fecha_baja is null)"));
    m.Ejecutar(QStringLiteral("create temporary table DEUDSOCTMP2 (primary key (id_analitica)) "
                              "ENGINE=InnoDB select a.id_analitica, "
                              "sum(if(a.debe_haber='D',a.importe,-a.importe)) as saldo_total "
                              "from asientos a join comprobantes c on "
                              "(a.comprob_origen=c.id_comprob) join socios s on "
                              "(a.id_analitica=s.id_analitica) where a.id_tipo_analitica=") +
               tanaSocio + QStringLiteral(" and s.iddependencia=") + dependencia +
               QStringLiteral(" and ") + m.CondBooleana(QStringLiteral("a.depurado"), false) +
               QStringLiteral(" and a.id_cuenta_contable=") + m.Q(cuenta) +
               QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")) +
               QStringLiteral(" group by a.id_analitica"));
    // Members absent from DEUDSOCTMP2 keep their zero saldo_total.
    m.Ejecutar(QStringLiteral("update DEUDSOCTMP, DEUDSOCTMP2 set "
                              "DEUDSOCTMP.saldo_total=DEUDSOCTMP2.saldo_total where "
                              "DEUDSOCTMP.id_analitica=DEUDSOCTMP2.id_analitica"));

    // The part due up to the end of the period: the open items of the members, summed per
    // member and written back in one update.
    TFiltroDeudasDependencia filtro;
    filtro.idDependencia = idDependencia;
    filtro.periodo = periodo;
    filtro.comparacion = csDistintoDeCero;
    filtro.porSocio = true;
    filtro.cuenta = cuenta;
    filtro.hastaFinPeriodo = true;
    auto deudas = TServicioOrdenesCobranza(m).DeudasDependencia(filtro);
    QList<QPair<QString, Currency>> sumas;
    // Sums consecutive rows of the same member into one entry, so it relies on DeudasDependencia
    // returning each member's rows together. A member seen in two separate runs would give two
    // entries with the same key for the primary key of DEUDSOCTMP3.
    for (const cRecSet *r = deudas.get(); r; r = r->Siguiente()) {
        const QString &socio = Valor(r, QStringLiteral("id_analitica"));
        if (sumas.isEmpty() || sumas.last().first != socio)
            sumas.append({socio, Currency()});
        sumas.last().second += ImporteDe(r, QStringLiteral("saldo"));
    }
    // Releases the result before further statements run on the connection.
    deudas.reset();
    m.Ejecutar(QStringLiteral("create temporary table DEUDSOCTMP3 (id_analitica varchar(8) not "
                              "null primary key, saldo_periodo decimal(12,2) not null) "
                              "ENGINE=InnoDB"));
    // Example: 1234 members make three inserts of 500, 500 and 234 rows; no members make no
    // insert, and every saldo_periodo stays zero.
    for (int i = 0; i < sumas.size(); i += kFilasPorInsercion) {
        QString sql =
            QStringLiteral("insert into DEUDSOCTMP3 (id_analitica, saldo_periodo) values ");
        for (int j = i; j < std::min<int>(i + kFilasPorInsercion, sumas.size()); ++j) {
            if (j > i)
                sql += QLatin1Char(',');
            // The amount text enters the statement unquoted, as a numeric literal.
            sql += QLatin1Char('(') + m.Q(sumas[j].first) + QLatin1Char(',') +
                   FormatearImporte(true, sumas[j].second) + QLatin1Char(')');
        }
        m.Ejecutar(sql);
    }
    m.Ejecutar(QStringLiteral("update DEUDSOCTMP, DEUDSOCTMP3 set "
                              "DEUDSOCTMP.saldo_periodo=DEUDSOCTMP3.saldo_periodo where "
                              "DEUDSOCTMP.id_analitica=DEUDSOCTMP3.id_analitica"));
    // Columns id_analitica, descripcion, cuil, cbu1, cbu2, saldo_total, saldo_periodo and
    // codigo_cobranza, which TListadoDeudas::Generar reads by name, ordered by member code.
    return m.Consultar(QStringLiteral("select * from DEUDSOCTMP order by id_analitica"));
}

// Builds an SQL condition that is true when campo starts with any prefix listed in
// ignorar_descripcion, with each row's text split on ';'. Example: a row "ANUL;REV" adds an OR of
// campo like ANUL% and campo like REV%, each pattern quoted by m.Q. The prefixes of every type
// join one OR, and a line's own type does not enter the condition. Rows that all split to nothing
// leave " (0 )", which ignores nothing.
QString TServicioDeudas::CondIgnorarObservaciones(const QString &campo)
{
    auto filas = m.Consultar(QStringLiteral("select id_tipo_comprob, ignorar_descripcion from "
                                            "tipo_comprob_estado_cuenta where "
                                            "ignorar_descripcion is not null"));
    // An empty string when no recordset comes back; the callers take that as nothing to ignore.
    if (!filas)
        return {};
    QString cond = QStringLiteral(" (0 ");
    for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
        // An empty piece (";;" or a trailing ";") would match every line: it is no prefix.
        const QStringList piezas = Valor(r, QStringLiteral("ignorar_descripcion"))
                                       .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (piezas.isEmpty())
            continue;
        cond += QStringLiteral(" or (0 ");
        for (const QString &p : piezas)
            cond += QStringLiteral(" or (") + campo + QStringLiteral(" like ") +
                    m.Q(p + QLatin1Char('%')) + QStringLiteral(") ");
        cond += QStringLiteral(") ");
    }
    cond += QLatin1Char(')');
    return cond;
}

// Signed balance up to fecha, with debits positive and credits negative, in two parts by the
// type's acumular flag. Non-accumulating types are dated by the line's application date and
// filtered on the line's observations. Accumulating types are dated by the voucher's accounting
// date and filtered on the voucher's observations.
Currency TServicioDeudas::SaldoInicialEvolucion(const QString &idSocio, const QDate &fecha)
{
    const QString tanaSocio = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    const QString cuenta = m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO")));
    QString ignorar = CondIgnorarObservaciones(QStringLiteral("a.observaciones"));
    QString ignorarComprob = CondIgnorarObservaciones(QStringLiteral("c.observaciones"));
    // Both conditions come from the same query, so they are empty together. "0" then makes "not 0"
    // true, which ignores nothing.
    if (ignorar.isEmpty())
        ignorar = ignorarComprob = QStringLiteral("0");

    // Grouped by account and side. With one account filtered, this gives at most two rows: D is
    // added and H is subtracted.
    const auto parcial = [&](bool acumular, const QString &campoFecha, const QString &ign) {
        // A line posted by another voucher counts whatever became of the voucher it applies
        // to; a line posted on its own voucher only while that voucher is valid, as the
        // balance enquiry counts it.
        auto filas = m.Consultar(
            QStringLiteral("select id_cuenta_contable, sum(a.importe) as saldo, debe_haber from "
                           "asientos a join comprobantes c on (a.comprob_derivado=c.id_comprob) "
                           "join tipo_comprob_estado_cuenta tcec on "
                           "(c.id_tipo_comprob=tcec.id_tipo_comprob) where "
                           "a.id_tipo_analitica=") +
            tanaSocio + QStringLiteral(" and a.id_analitica=") + m.Q(idSocio) +
            QStringLiteral(" and a.id_cuenta_contable=") + cuenta + QStringLiteral(" and ") +
            campoFecha + QStringLiteral(" <= '") + m.FechaSQL(fecha) +
            QStringLiteral("' and (a.comprob_origen<>a.comprob_derivado or ") +
            m.CondVigente(QStringLiteral("c")) + QStringLiteral(") and ") +
            m.CondBooleana(QStringLiteral("tcec.acumular"), acumular) +
            QStringLiteral(" and (not ") + ign +
            QStringLiteral(") group by id_cuenta_contable, debe_haber order by "
                           "id_cuenta_contable, debe_haber"));
        Currency saldo;
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
            const Currency v = ImporteDe(r, QStringLiteral("saldo"));
            saldo += Valor(r, QStringLiteral("debe_haber")) == QLatin1String("D") ? v : -v;
        }
        return saldo;
    };
    return parcial(false, QStringLiteral("a.f_aplicacion"), ignorar) +
           parcial(true, QStringLiteral("c.fecha_contable"), ignorarComprob);
}

// An absent key reads 0, which leaves the final date unlimited.
bool TServicioDeudas::LimitarFechaFinal() const
{
    return TIniFile(m.RutaOrbeliaIni())
               .ReadInteger(QStringLiteral("EvolucionDeLaDeuda"),
                            QStringLiteral("LimitarFechaFinal"), 0) != 0;
}

// Fills EVDEUDTMP and returns its rows by date and then voucher, the order ArmarItems needs for
// its month breaks.
PRecSet TServicioDeudas::MovimientosEvolucion(const QString &idSocio, const QDate &desde,
                                              bool limitarFechaFinal)
{
    const QString tanaSocio = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    const QString cuenta = m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO")));
    // With the limit, movements stop at the server's date; without it, the null hasta is never
    // used.
    const QDate hasta = limitarFechaFinal ? m.FechaServidor() : QDate();
    const auto condFecha = [&](const QString &campo) {
        return limitarFechaFinal ? m.CondEntreFechas(campo, desde, hasta)
                                 : m.CondFechaDesde(campo, desde);
    };
    // Lines posted by another voucher count whatever that voucher's state; lines posted on their
    // own voucher count only while it is valid.
    const QString vigente = QStringLiteral(" (a.comprob_origen<>a.comprob_derivado or ") +
                            m.CondVigente(QStringLiteral("c")) + QStringLiteral(") ");

    // The first statement takes the accumulating types. It gives one row per voucher, dated by its
    // accounting date, with debits and credits summed, the voucher amount only where the type
    // shows it, and the type's legends.
    TTablasTemporales tabla(m, {QStringLiteral("EVDEUDTMP")});
    // The amounts are numeric columns from the first statement; the lines of the other types
    // enter with 0 where they have no amount.
    m.Ejecutar(
        QStringLiteral(
            "CREATE TEMPORARY TABLE EVDEUDTMP ENGINE=InnoDB SELECT c.id_comprob, "
            "c.fecha_contable as fecha, c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal, "
            "c.nro_comprob, c.observaciones, CAST(SUM(IF(a.debe_haber='D', a.importe, 0)) AS "
            "DECIMAL(14,2)) AS debe, CAST(SUM(IF(a.debe_haber='H', a.importe, 0)) AS "
            "DECIMAL(14,2)) AS haber, CAST(IF(") +
        m.CondBooleana(QStringLiteral("tcec.mostrar_importe_comprob"), true) +
        QStringLiteral(", c.importe, 0) AS DECIMAL(14,2)) AS importe_comprob, "
                       "tcec.leyenda_saldo_debe, tcec.leyenda_saldo_haber FROM comprobantes c "
                       "JOIN asientos a ON (a.comprob_derivado=c.id_comprob) JOIN "
                       "tipo_comprob_estado_cuenta tcec ON "
                       "(c.id_tipo_comprob=tcec.id_tipo_comprob) WHERE ") +
        m.CondBooleana(QStringLiteral("tcec.acumular"), true) +
        QStringLiteral(" AND a.id_tipo_analitica=") + tanaSocio +
        QStringLiteral(" AND a.id_analitica=") + m.Q(idSocio) +
        QStringLiteral(" AND a.id_cuenta_contable=") + cuenta +
        QStringLiteral(" AND ((a.comprob_derivado=a.apl_comprob) OR ((a.comprob_derivado<>"
                       "a.apl_comprob) AND (a.comprob_origen=a.comprob_derivado))) AND ") +
        vigente + QStringLiteral(" AND ") + condFecha(QStringLiteral("c.fecha_contable")) +
        QStringLiteral(" GROUP BY c.fecha_contable, c.id_tipo_comprob, c.letra_comprob, "
                       "c.nro_sucursal, c.nro_comprob, c.observaciones, importe_comprob"));
    // Non-accumulating types add one row per line, dated by the application date, with the line's
    // observations and no legends. Types flagged no_mostrar_aplicado contribute only lines whose
    // derived voucher is the one they apply to. The SELECT fills the columns by position, so its
    // order must match the table created above.
    m.Ejecutar(QStringLiteral("INSERT INTO EVDEUDTMP SELECT c.id_comprob, a.f_aplicacion, "
                              "c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal, "
                              "c.nro_comprob, a.observaciones, IF(a.debe_haber='D', a.importe, "
                              "0) AS debe, IF(a.debe_haber='H', a.importe, 0) AS haber, 0 AS "
                              "importe_comprob, NULL as leyenda_saldo_debe, NULL as "
                              "leyenda_saldo_haber FROM comprobantes c JOIN asientos a ON "
                              "(a.comprob_derivado=c.id_comprob) JOIN "
                              "tipo_comprob_estado_cuenta tcec ON "
                              "(c.id_tipo_comprob=tcec.id_tipo_comprob) WHERE ") +
               m.CondBooleana(QStringLiteral("tcec.acumular"), false) + QStringLiteral(" AND ((") +
               m.CondBooleana(QStringLiteral("tcec.no_mostrar_aplicado"), true) +
               QStringLiteral(" AND a.comprob_derivado=a.apl_comprob) OR (") +
               m.CondBooleana(QStringLiteral("tcec.no_mostrar_aplicado"), false) +
               QStringLiteral(")) AND a.id_tipo_analitica=") + tanaSocio +
               QStringLiteral(" AND a.id_analitica=") + m.Q(idSocio) +
               QStringLiteral(" AND a.id_cuenta_contable=") + cuenta + QStringLiteral(" AND ") +
               vigente + QStringLiteral(" AND ") + condFecha(QStringLiteral("a.f_aplicacion")));
    // The field is unqualified because in EVDEUDTMP observaciones holds the voucher's text for the
    // first kind of row and the line's text for the second.
    const QString ignorar = CondIgnorarObservaciones(QStringLiteral("observaciones"));
    if (!ignorar.isEmpty())
        m.Ejecutar(QStringLiteral("delete from EVDEUDTMP where ") + ignorar);
    return m.Consultar(QStringLiteral("select * from EVDEUDTMP order by fecha, id_comprob"));
}
