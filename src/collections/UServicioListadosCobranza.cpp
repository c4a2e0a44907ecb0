/*
 * Builds the SQL behind the collection listings and the member-code screens, running every
 * statement through the service object with each value quoted by it and each voucher type, account
 * or analytic type looked up by definition name. Most methods are a single query returning a
 * record set or a single value. InformacionCobranza works in stages: it reads the employer's cut
 * for the send date, creates two temporary tables held by a scope guard, seeds one zeroed row per
 * active member, fills one amount column at a time through the partial table, and then selects the
 * members that the requested filter bits match. Ad hoc amounts are saved with zero as NULL and
 * read back with NULL as zero.
 */
#include "collections/UServicioListadosCobranza.h"

#include "collections/UServicioCierres.h"
#include "loans/UServicioPrestamos.h"

namespace {

// Reads a money column of the current row. An empty value gives a default-constructed amount. Text
// that Currency::DesdeTexto cannot parse throws EMutualError naming the column and the text, so a
// bad stored value is reported and never read as zero.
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

// Gives the SQL literal for an ad hoc amount. A zero amount becomes the unquoted keyword NULL and
// any other amount its text with two decimals, so the result is pasted into the statement without
// quoting.
QString ImporteONulo(Currency importe)
{
    return importe == Currency() ? QStringLiteral("NULL") : importe.Texto(2);
}

// Drops the listing's temporary tables when the scope is left, also after a failure.
class TTablasTemporales
{
public:
    // Drops the named tables before the caller creates them, so tables left on the connection by
    // an earlier run cannot make CREATE TEMPORARY TABLE fail.
    TTablasTemporales(CMutual &m, QStringList nombres) : m_m(m), m_nombres(std::move(nombres))
    {
        Borrar();
    }
    // Drops the tables again when the scope ends. Any exception from the drop is swallowed,
    // because throwing from a destructor while another exception is unwinding would terminate the
    // program.
    ~TTablasTemporales()
    {
        try {
            Borrar();
        } catch (...) {
            // The failure that left the scope is the one to report.
        }
    }
    // Copying is disabled because each copy would drop the same tables when it is destroyed.
    TTablasTemporales(const TTablasTemporales &) = delete;
    TTablasTemporales &operator=(const TTablasTemporales &) = delete;

private:
    // IF EXISTS lets the first drop, and a drop after a failed CREATE, pass without error.
    void Borrar()
    {
        for (const QString &n : m_nombres)
            m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + n);
    }
    CMutual &m_m;
    QStringList m_nombres;
};

} // namespace

// Selects the order's lines whose origin voucher is idComprob, with the member analytic type and
// the members-to-collect account, joined to the member for file number and name.
PRecSet TServicioListadosCobranza::LineasOrdenSocios(const QString &idComprob)
{
    return m.Consultar(
        QStringLiteral("select s.id_analitica, s.legajo, s.apellido, s.nombre, a.importe  from "
                       "asientos a join socios s  on (a.id_analitica=s.id_analitica)  where "
                       "a.comprob_origen=") +
        m.Q(idComprob) + QStringLiteral(" and  a.id_tipo_analitica=") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) +
        QStringLiteral(" and  a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_ACOBSOCIOS"))) +
        // A member's lines together and in the order's own order: the running total is per
        // member, and two members may share a name.
        QStringLiteral(" order by apellido, nombre, s.id_analitica, a.cuota, a.apl_cuota"));
}

// Takes the ledger lines whose derived voucher is a collection rejection of either period and
// belongs to the employer's members. Debits are positive and credits negative, so a line and its
// reversal add up to zero.
PRecSet TServicioListadosCobranza::RechazosPeriodos(const QString &periodo1,
                                                    const QString &periodo2,
                                                    const QString &idDependencia)
{
    return m.Consultar(
        QStringLiteral("select a.id_analitica, s.descripcion, c.periodo, "
                       "if(a.debe_haber='D',a.importe, -a.importe) as importe, a.observaciones  "
                       "from socios s join asientos a on  (a.id_analitica=s.id_analitica) join "
                       "comprobantes c on  (a.comprob_derivado=c.id_comprob)  where "
                       "c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_COBRECH"))) + QStringLiteral(" and (c.periodo=") +
        m.Q(periodo1) + QStringLiteral(" or c.periodo=") + m.Q(periodo2) +
        QStringLiteral(") and s.iddependencia=") + m.Q(idDependencia) +
        QStringLiteral(" order by id_analitica, s.descripcion, c.periodo "));
}

// Line a is the instalment itself (its derived voucher and instalment are the ones it applies to),
// and b is every other line of the same member and account applied to that instalment. Because b
// is an inner join, an instalment with nothing applied to it gives no row.
PRecSet TServicioListadosCobranza::CobranzaCuotasPlan(const QString &idPlan, const QString &periodo,
                                                      const QStringList &dependencias)
{
    // With employers given, the condition becomes " and (0 or (dep=x) or (dep=y))". The leading 0
    // lets every employer be appended with "or", and an empty list adds no condition at all.
    QString lista;
    if (!dependencias.isEmpty()) {
        lista = QStringLiteral(" and (0 ");
        for (const QString &d : dependencias)
            lista += QStringLiteral(" or (dep.id_analitica=") + m.Q(d) + QStringLiteral(") ");
        lista += QStringLiteral(") ");
    }
    // Lines coming from a collection closing voucher add 0.00 to cobrado, so what a closing
    // carried away does not count as collected.
    return m.Consultar(
        QStringLiteral("select s.id_analitica as id_socio, s.descripcion as desc_socio, "
                       "a.importe,  dep.id_analitica as id_dependencia, dep.descripcion as "
                       "desc_dependencia,  sum(if(d.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_CCOBRANZA"))) +
        QStringLiteral(", 0.00,b.importe)) as cobrado from asientos a join comprobantes c on "
                       "(a.comprob_derivado=c.id_comprob) join asientos b on "
                       "(b.apl_comprob=a.comprob_derivado  and b.apl_cuota=a.cuota and "
                       "b.comprob_derivado <> a.comprob_derivado and  "
                       "a.comprob_derivado=a.apl_comprob and a.apl_cuota=a.cuota and  "
                       "a.id_tipo_analitica=b.id_tipo_analitica and "
                       "a.id_analitica=b.id_analitica  and "
                       "a.id_cuenta_contable=b.id_cuenta_contable)  join comprobantes d on "
                       "(b.comprob_derivado=d.id_comprob)  join socios s on "
                       "(a.id_analitica=s.id_analitica)  join dependen dep on "
                       "(s.iddependencia=dep.id_analitica)  where c.id_plan=") +
        m.Q(idPlan) + QStringLiteral(" and ") +
        m.CondEnPeriodo(QStringLiteral("a.f_aplicacion"), periodo) +
        QStringLiteral(" and a.id_tipo_analitica=") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) + QStringLiteral(" ") + lista +
        QStringLiteral(" and a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO"))) +
        // Each instalment is its own group: a member's two equal instalments are two rows.
        QStringLiteral(" group by s.id_analitica, s.descripcion, a.importe, dep.id_analitica, "
                       "dep.descripcion, a.comprob_derivado, a.cuota  order by dep.id_analitica, "
                       "s.id_analitica, a.comprob_derivado, a.cuota"));
}

PRecSet TServicioListadosCobranza::Planes()
{
    return m.Consultar(
        QStringLiteral("select idplan, descripcion, tipo, obtencion_descuento  from planes "
                       "order by descripcion"));
}

// True only when the query returns "1": a cut row of the employer and period whose closing voucher
// is set. No row, or a row without a closing voucher, gives false.
bool TServicioListadosCobranza::ExisteCierreCobranza(const QString &idDependencia,
                                                     const QString &periodo)
{
    return m.ConsultarValor(QStringLiteral("select 1 from cortes_dependencias where id_dependen=") +
                            m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo) +
                            QStringLiteral(" and comprob_cierre is not null")) ==
           QStringLiteral("1");
}

// Counts ledger lines of the bank's channel in the period. Sent lines are those on the
// members-to-collect account of a valid order voucher. Accepted and rejected lines join both the
// derived voucher c and the origin voucher d.
TServicioListadosCobranza::TRegistrosBanco
TServicioListadosCobranza::ContarRegistrosBanco(const QString &tipoAnalitica,
                                                const QString &idBanco, const QString &periodo)
{
    const QString orden = m.Definicion(QStringLiteral("TCOM_OCOBRANZA"));
    const QString cobranza = m.Definicion(QStringLiteral("TCOM_COBRANZA"));
    const QString rechazo = m.Definicion(QStringLiteral("TCOM_COBRECH"));
    const QString aCobrar = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    const QString carga = m.Definicion(QStringLiteral("CC_CARGANTCOB"));
    // Both the channel and the period are tested on the derived voucher c.
    const QString canal = QStringLiteral(" and c.id_tipo_analitica=") + m.Q(tipoAnalitica) +
                          QStringLiteral(" and c.id_analitica=") + m.Q(idBanco);
    TRegistrosBanco r;
    r.enviados =
        m.ConsultarValor(QStringLiteral("select count(*)  from asientos a join comprobantes c  on "
                                        "(a.comprob_derivado=c.id_comprob)  where c.periodo=") +
                         m.Q(periodo) + QStringLiteral(" and c.id_tipo_comprob=") + m.Q(orden) +
                         canal + QStringLiteral(" and  a.id_cuenta_contable=") + m.Q(aCobrar) +
                         QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")))
            .toInt();
    // Left open after "c.id_tipo_comprob=" so each count appends its own voucher type before the
    // channel.
    const QString unidos =
        QStringLiteral("select count(*)  from asientos a join comprobantes c  on "
                       "(a.comprob_derivado=c.id_comprob) join comprobantes d  on "
                       "(a.comprob_origen=d.id_comprob)  where c.periodo=") +
        m.Q(periodo) + QStringLiteral(" and c.id_tipo_comprob=");
    // Every accepted or rejected line must come from a collection voucher, and both vouchers must
    // be valid.
    const QString vigentes = QStringLiteral(" and (d.id_tipo_comprob=") + m.Q(cobranza) +
                             QStringLiteral(") and ") + m.CondVigente(QStringLiteral("c")) +
                             QStringLiteral(" and ") + m.CondVigente(QStringLiteral("d"));
    // Accepted lines are those of collection vouchers on either the members-to-collect account or
    // the advance-load account.
    r.aceptados = m.ConsultarValor(unidos + m.Q(cobranza) + canal +
                                   QStringLiteral(" and  (a.id_cuenta_contable=") + m.Q(aCobrar) +
                                   QStringLiteral(" or  a.id_cuenta_contable=") + m.Q(carga) +
                                   QStringLiteral(")") + vigentes)
                      .toInt();
    // Rejected lines are counted on the members-to-collect account only.
    r.rechazados =
        m.ConsultarValor(unidos + m.Q(rechazo) + canal +
                         QStringLiteral(" and  a.id_cuenta_contable=") + m.Q(aCobrar) + vigentes)
            .toInt();
    return r;
}

// The left join keeps members that have no ad hoc row; SiNulo turns their missing amounts into
// 0.00.
PRecSet TServicioListadosCobranza::SociosCodigosEnvio(const QString &idDependencia)
{
    return m.Consultar(
        QStringLiteral("select s.id_analitica, s.descripcion, s.codigo_cobranza, ") +
        m.SiNulo(QStringLiteral("iad.importe1"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe1, ") +
        m.SiNulo(QStringLiteral("iad.importe2"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe2, ") +
        m.SiNulo(QStringLiteral("iad.importe3"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe3,  s.aprobado  from socios s left join importes_ad_hoc iad "
                       "on  (s.id_analitica=iad.id_socio)  where iddependencia=") +
        m.Q(idDependencia) + QStringLiteral(" and fecha_baja is null  order by s.descripcion"));
}

// The code goes through ValorONulo instead of Q, unlike the member id.
void TServicioListadosCobranza::GuardarCodigoCobranza(const QString &idSocio, const QString &codigo)
{
    m.Ejecutar(QStringLiteral("update socios set codigo_cobranza=") + m.ValorONulo(codigo) +
               QStringLiteral(" where id_analitica=") + m.Q(idSocio));
}

QString TServicioListadosCobranza::CodigoCobranzaSocio(const QString &idSocio)
{
    return m.ConsultarValor(QStringLiteral("select codigo_cobranza  from socios where "
                                           "id_analitica=") +
                            m.Q(idSocio));
}

// Each amount becomes NULL or two-decimal text once and is used twice, in the insert values and in
// the update branch.
void TServicioListadosCobranza::GuardarImportesAdHoc(const QString &idSocio,
                                                     const std::array<Currency, 3> &importes)
{
    const QString i1 = ImporteONulo(importes[0]);
    const QString i2 = ImporteONulo(importes[1]);
    const QString i3 = ImporteONulo(importes[2]);
    // The member's row is keyed: an existing one is replaced, never doubled.
    m.Ejecutar(QStringLiteral("insert into importes_ad_hoc (id_socio,importe1,importe2,importe3)  "
                              "values (") +
               m.Q(idSocio) + QLatin1Char(',') + i1 + QLatin1Char(',') + i2 + QLatin1Char(',') +
               i3 + QStringLiteral(") on duplicate key update importe1 = ") + i1 +
               QStringLiteral(", importe2 = ") + i2 + QStringLiteral(", importe3 = ") + i3);
}

// SiNulo returns 0.00 for amounts that were saved as NULL, so a saved zero reads back as zero.
std::array<Currency, 3> TServicioListadosCobranza::ImportesAdHoc(const QString &idSocio)
{
    auto r = m.Consultar(
        QStringLiteral("select ") + m.SiNulo(QStringLiteral("importe1"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe1, ") +
        m.SiNulo(QStringLiteral("importe2"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe2, ") +
        m.SiNulo(QStringLiteral("importe3"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe3  from importes_ad_hoc where id_socio=") + m.Q(idSocio));
    // No record set means no row for the member, so all three amounts are default-constructed.
    if (!r)
        return {};
    return {ImporteDe(r.get(), QStringLiteral("importe1")),
            ImporteDe(r.get(), QStringLiteral("importe2")),
            ImporteDe(r.get(), QStringLiteral("importe3"))};
}

// The amount is written unquoted with two decimals, and zero is stored as 0.00 rather than NULL.
void TServicioListadosCobranza::GuardarAprobado(const QString &idSocio, Currency importe)
{
    m.Ejecutar(QStringLiteral("update socios set aprobado = ") + importe.Texto(2) +
               QStringLiteral(" where id_analitica=") + m.Q(idSocio));
}

// Maps a single filter bit to a predicate over the info_cobranza columns, comparing most values
// rounded to two decimals. Any other value, including a combination of bits such as 3, falls to
// "0" and matches nothing.
QString TServicioListadosCobranza::CondicionFiltro(unsigned bit)
{
    switch (bit) {
    // Matches when the amount sent covers the debt, something was collected, and collected is at
    // least rejected. Example: debt 100, sent 100, collected 100, rejected 0.
    case CobranzasNormales:
        return QStringLiteral("((round(envio_real_cobranza,2) >= round(deuda_real_mes,2)) and "
                              "(round(total_cobrado,2) > 0.00) and (round(total_cobrado,2) >= "
                              "round(total_rechazado,2)))");
    // Matches when something was sent, nothing was collected, and everything sent was rejected.
    // Example: sent 100, collected 0, rejected 100.
    case DebitosRechazados:
        return QStringLiteral("((round(envio_real_cobranza,2) > 0.00) and (round(total_cobrado,2) "
                              "= 0.00) and (round(total_rechazado,2) = "
                              "(round(envio_real_cobranza,2))))");
    case RechazadoMayorACobrado:
        return QStringLiteral("((envio_real_cobranza >= deuda_real_mes) and "
                              "(round(total_cobrado,2) > 0.00) and (round(total_cobrado,2) < "
                              "round(total_rechazado,2)))");
    // Matches when less was sent than the month's real debt. Example: debt 120, sent 100.
    case DebitoEnviadoMenorADeuda:
        return QStringLiteral("((round(envio_real_cobranza,2) < round(deuda_real_mes,2)))");
    // The three balance filters split on which of the two balances is nonzero; the last one
    // accepts either.
    case SaldoACobSociosUnicamente:
        return QStringLiteral("((round(saldo_a_cobrar_socios,2) <> 0.00) and "
                              "(round(saldo_carga_anticipada,2) = 0.00))");
    case SaldoCargaAnticipadaUnicamente:
        return QStringLiteral("((round(saldo_a_cobrar_socios,2) = 0.00) and "
                              "(round(saldo_carga_anticipada,2) <> 0.00))");
    case SaldoACobrarSociosYCargaAnticipada:
        return QStringLiteral("((round(saldo_a_cobrar_socios,2) <> 0.00) or "
                              "(round(saldo_carga_anticipada,2) <> 0.00))");
    // Matches when the bank answered less than was sent. Example: sent 100, collected 60 and
    // rejected 20 make 80 < 100.
    case FaltaInformacionBanco:
        return QStringLiteral("(round(round(total_cobrado,2) + round(total_rechazado,2),2) <  "
                              "round(envio_real_cobranza,2))");
    default:
        return QStringLiteral("0");
    }
}

// Values read for a member from the debt, order, collection and rejection lines feed the columns
// that CondicionFiltro tests.
PRecSet TServicioListadosCobranza::InformacionCobranza(const QString &idDependencia,
                                                       const QString &periodo, unsigned filtros)
{
    const QString tipoSocio = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    const QString deuda = m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO")));
    const QString orden = m.Q(m.Definicion(QStringLiteral("TCOM_OCOBRANZA")));
    const QString aCobrar = m.Q(m.Definicion(QStringLiteral("CC_ACOBSOCIOS")));
    const QString carga = m.Q(m.Definicion(QStringLiteral("CC_CARGANTCOB")));
    const QString cobranza = m.Q(m.Definicion(QStringLiteral("TCOM_COBRANZA")));
    const QString rechazo = m.Q(m.Definicion(QStringLiteral("TCOM_COBRECH")));
    const QString cierre = m.Q(m.Definicion(QStringLiteral("TCOM_CCOBRANZA")));
    const QString tipoCarga = m.Q(m.Definicion(QStringLiteral("TCOM_CARGANTCOB")));

    // Throws before any table is created when the employer has no cut for the period.
    QDate envio;
    {
        auto corte = TServicioCierres(m).CorteDependencia(idDependencia, periodo);
        if (!corte)
            throw EMutualError(
                QStringLiteral("La dependencia no está en condiciones para generar el detalle"));
        const QString texto = Valor(corte.get(), QStringLiteral("envio_info"));
        // The cut's own envio_info wins; without it the employer's tentative send date is used.
        envio = texto.isEmpty() ? FechaTentativaDependencia(m, idDependencia, periodo,
                                                            TipoFechaTentativa::Envio)
                                : m.TextoAFecha(texto);
    }

    // The guard is built before the CREATE statements so the tables are dropped on every exit
    // path, including a throw from a later statement.
    TTablasTemporales temporales(
        m, {QStringLiteral("info_cobranza"), QStringLiteral("info_cobranza_parciales")});
    m.Ejecutar(QStringLiteral(
        "CREATE TEMPORARY TABLE info_cobranza( id_socio varchar( 8 ) NOT NULL PRIMARY KEY , "
        "deuda_real_mes decimal( 12, 2 ) NOT NULL default 0.00, envio_real_cobranza decimal( 12, "
        "2 ) NOT NULL default 0.00, saldo_a_cobrar_socios decimal( 12, 2 ) NOT NULL default "
        "0.00, saldo_carga_anticipada decimal( 12, 2 ) NOT NULL default 0.00, total_cobrado "
        "decimal( 12, 2 ) NOT NULL default 0.00, total_rechazado decimal( 12, 2 ) NOT NULL "
        "default 0.00, falta_info char(1) NULL default NULL ) ENGINE=InnoDB"));
    m.Ejecutar(QStringLiteral("CREATE TEMPORARY TABLE info_cobranza_parciales ( id_socio "
                              "varchar(8) NOT NULL PRIMARY KEY, importe decimal(12,2) NOT NULL "
                              "default 0.00 ) ENGINE=InnoDB"));
    // Seeds one zeroed row per member of the employer with no leave date. Only these members can
    // get amounts, and a member with no lines keeps 0.00.
    m.Ejecutar(QStringLiteral("insert into info_cobranza select "
                              "id_analitica,0.00,0.00,0.00,0.00,0.00,0.00,NULL from socios where "
                              "(iddependencia=") +
               m.Q(idDependencia) + QStringLiteral(") and (fecha_baja is null)"));

    // Joining info_cobranza limits every column to the seeded members and to the member analytic
    // type.
    const QString desde = QStringLiteral(" from asientos a join info_cobranza ic on "
                                         "(ic.id_socio=a.id_analitica and a.id_tipo_analitica=") +
                          tipoSocio + QStringLiteral(") ");
    const QString noDepurado = m.CondBooleana(QStringLiteral("a.depurado"), false);
    const QString dMenosH = QStringLiteral("sum(if(a.debe_haber='D',a.importe,-a.importe))");
    // Fills one column: sums per member go into the partial table, are copied into the column, and
    // the partial table is truncated. The partial table's primary key holds one sum per member,
    // and the truncate empties it for the next column.
    auto columna = [&](const QString &nombre, const QString &suma, const QString &resto) {
        m.Ejecutar(QStringLiteral("insert into info_cobranza_parciales select ic.id_socio, ") +
                   suma + desde + resto + QStringLiteral(" group by ic.id_socio"));
        m.Ejecutar(QStringLiteral("update info_cobranza ic, info_cobranza_parciales icp set ic.") +
                   nombre + QStringLiteral("=icp.importe where (ic.id_socio=icp.id_socio)"));
        m.Ejecutar(QStringLiteral("truncate info_cobranza_parciales"));
    };
    // The real debt sums debt-account lines whose instalment b (the line with
    // b.apl_comprob=b.comprob_derivado) is applied up to the end of the period and is not purged.
    // Debits always count, while credits count only when applied before the send date.
    columna(QStringLiteral("deuda_real_mes"), dMenosH,
            QStringLiteral("left join asientos b on (a.apl_comprob=b.comprob_derivado and "
                           "a.apl_cuota=b.cuota and a.id_tipo_analitica=b.id_tipo_analitica and "
                           "a.id_analitica=b.id_analitica and "
                           "a.id_cuenta_contable=b.id_cuenta_contable)  where "
                           "a.id_cuenta_contable=") +
                deuda + QStringLiteral(" and ") +
                m.CondPeriodoHasta(QStringLiteral("b.f_aplicacion"), periodo) +
                QStringLiteral(" and ") + noDepurado + QStringLiteral(" and ") +
                m.CondBooleana(QStringLiteral("b.depurado"), false) +
                QStringLiteral(" and (a.debe_haber='D' or a.f_aplicacion < ") +
                m.Q(m.FechaSQL(envio)) +
                QStringLiteral(") and b.apl_comprob=b.comprob_derivado and b.apl_cuota=b.cuota"));
    // What was sent is the credits on the members-to-collect account of the period's order
    // vouchers.
    columna(QStringLiteral("envio_real_cobranza"), QStringLiteral("sum(a.importe)"),
            QStringLiteral("join comprobantes c on (a.comprob_origen=c.id_comprob) where "
                           "c.id_tipo_comprob=") +
                orden + QStringLiteral(" and c.periodo=") + m.Q(periodo) +
                QStringLiteral(" and a.id_cuenta_contable=") + aCobrar + QStringLiteral(" and ") +
                noDepurado + QStringLiteral(" and a.debe_haber='H'"));
    // The members-to-collect balance (debits minus credits) of the period's order, collection and
    // advance-load vouchers.
    columna(QStringLiteral("saldo_a_cobrar_socios"), dMenosH,
            QStringLiteral("join comprobantes c on (a.comprob_origen=c.id_comprob) where "
                           "a.id_cuenta_contable=") +
                aCobrar + QStringLiteral(" and ") + noDepurado +
                QStringLiteral(" and c.id_tipo_comprob in (") + orden + QLatin1Char(',') +
                cobranza + QLatin1Char(',') + tipoCarga + QStringLiteral(") and c.periodo=") +
                m.Q(periodo));
    // This period's closing does not count.
    columna(QStringLiteral("saldo_carga_anticipada"), dMenosH,
            QStringLiteral("join comprobantes c on (a.comprob_origen=c.id_comprob) where "
                           "a.id_cuenta_contable=") +
                carga + QStringLiteral(" and ") + noDepurado +
                QStringLiteral(" and (c.id_tipo_comprob<>") + cierre + QStringLiteral(" or ") +
                m.CondFueraDePeriodo(QStringLiteral("c.fecha_contable"), periodo) +
                QStringLiteral(")"));
    // What was collected is the lines on either account whose derived voucher is a collection with
    // its accounting date in the period.
    columna(QStringLiteral("total_cobrado"), QStringLiteral("sum(a.importe)"),
            QStringLiteral("join comprobantes c on (a.comprob_derivado=c.id_comprob) where "
                           "c.id_tipo_comprob=") +
                cobranza + QStringLiteral(" and ") +
                m.CondEnPeriodo(QStringLiteral("c.fecha_contable"), periodo) +
                QStringLiteral(" and a.id_cuenta_contable in (") + aCobrar + QLatin1Char(',') +
                carga + QStringLiteral(") and ") + noDepurado);
    // What was rejected is the debits minus credits of lines whose derived voucher is a rejection
    // or a closing of the period.
    columna(QStringLiteral("total_rechazado"), dMenosH,
            QStringLiteral("join comprobantes c on (a.comprob_derivado=c.id_comprob) where "
                           "c.id_tipo_comprob in (") +
                rechazo + QLatin1Char(',') + cierre + QStringLiteral(") and c.periodo=") +
                m.Q(periodo) + QStringLiteral(" and a.id_cuenta_contable in (") + aCobrar +
                QLatin1Char(',') + carga + QStringLiteral(") and ") + noDepurado);

    // falta_info is marked only when its bit is requested; otherwise the condition "0" updates no
    // row.
    m.Ejecutar(QStringLiteral("update info_cobranza set falta_info='*' where ") +
               ((filtros & FaltaInformacionBanco) ? CondicionFiltro(FaltaInformacionBanco)
                                                  : QStringLiteral("0")));
    // Each unset bit adds "0", so no bits gives "0 or 0 or …" and no rows. Because the bits are
    // joined with "or", their order in the list does not change which members are selected.
    QStringList condiciones;
    for (unsigned bit : {1u, 2u, 4u, 8u, 128u, 16u, 32u, 64u})
        condiciones << ((filtros & bit) ? CondicionFiltro(bit) : QStringLiteral("0"));
    return m.Consultar(QStringLiteral("select s.descripcion, ic.* from socios s join "
                                      "info_cobranza ic  on (s.id_analitica=ic.id_socio)  where "
                                      "0 or ") +
                       condiciones.join(QStringLiteral(" or ")) +
                       QStringLiteral(" order by s.descripcion asc"));
}
