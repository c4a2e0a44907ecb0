/*
 * Builds and runs the SQL of the member reports through the service object m. The complete report
 * reads one row of a member joined to the descriptions of its codes. The paged listing needs a
 * fixed order of calls on one connection: PrepararListado recreates the three temporary tables and
 * numbers the chosen members, CalcularDeudas fills the two debt tables from those numbered
 * members, PaginaListado reads pages by number, and TerminarListado drops the tables. The two debt
 * statements are returned as text, so a caller can run them over any join that yields socios s.
 */
#include "members/UServicioReportesSocios.h"

namespace {

// TerminarListado drops exactly these names, and PrepararListado calls it before creating them, so
// a table added to the listing must also be listed here or it outlives the listing.
const QStringList kTablasListado = {QStringLiteral("SOCIOSREPORTETMP"),
                                    QStringLiteral("DEUDADEVENGADATMP"),
                                    QStringLiteral("DEUDACONTABLETMP")};

// The listed members joined with socios s.
const QString kUnionListado =
    QStringLiteral("SOCIOSREPORTETMP r join socios s on (s.id_analitica = r.id_analitica)");

} // namespace

// The code is quoted through m.Q. tipo_documento is an inner join, so a member whose document type
// has no row in it yields no row at all, while the other descriptions (locality, employer, kinds
// of employee and member, reason of joining) come back empty when their codes find no match.
PRecSet TServicioReportesSocios::ConsultarDatosReporteSocio(const QString &codigo)
{
    return m.Consultar(
        QStringLiteral(
            "select s.apellido, s.nombre, td.abreviatura as abrev_tdoc, s.nro_documento, "
            "s.fecha_nacimiento, s.sexo, s.domicilio, loc.descripcion as desc_localidad, "
            "s.codigo_postal, s.telefono_p, dep.descripcion as desc_dependencia, s.legajo, "
            "s.cuil, s.lugar_trabajo, s.telefono_l, temp.descripcion as desc_tipoemp, "
            "s.sueldobruto, s.dia_cobro, tsoc.descripcion as desc_tiposoc, s.referencia, "
            "s.tipo_cuenta_banco, s.debito_autorizado, s.cbu1, s.cbu2, s.cobra_adelanto, "
            "s.fecha_ingreso, s.fecha_baja, s.nivel, s.nivel_anterior, "
            "malt.descripcion as desc_motalta, s.aprobado "
            "from socios s join tipo_documento td on (s.id_tipo_documento = "
            "td.id_tipo_documento) "
            "left join localidades loc on (s.id_localidad = loc.id_localidad) "
            "left join dependen dep on (s.iddependencia = dep.id_analitica) "
            "left join tipo_empleado temp on (s.id_tipo_empleado = temp.id_tipo_empleado) "
            "left join tipo_socio tsoc on (s.id_tipo_socio = tsoc.id_tipo_socio) "
            "left join motivos_alta malt on (s.id_motivo_alta = malt.id_motivo_alta) "
            "where s.id_analitica = ") +
        m.Q(codigo));
}

// The accrued debt: the signed sum (debits positive) of the member's entries on the loan
// account whose item (the entry that opened it) falls due up to the cut date. An entry posted
// on its own voucher counts only while that voucher is neither annulled nor dropped; purged
// entries and those of collection closings (which only carry the same debt to the next month)
// do not count, nor do members who have left.
QString TServicioReportesSocios::SqlDeudaDevengada(const QString &unionSocios,
                                                   const QString &condicion, const QDate &corte)
{
    // Definitions read through m and quoted before being formatted in as %1, %2 and %3; the cut
    // date goes in as %4 through m.FechaSQL.
    const QString tipo = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    const QString cuenta = m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO")));
    const QString cierre = m.Q(m.Definicion(QStringLiteral("TCOM_CCOBRANZA")));
    // a is each entry on the loan account; e is the entry of the same item whose derived voucher
    // and instalment equal the applied ones, the one that opened it, and only e's application date
    // is compared with the cut. Example: an item opened by a debit of 1000 due in March and a
    // credit of 400 posted later sums 1000 - 400 = 600 at a cut at the end of March, and is left
    // out entirely at a cut in February. No having clause follows, so totals of zero or below are
    // kept. A non-empty condition is appended after the fixed filters with " and ".
    return QStringLiteral(
               "select a.id_analitica, sum(if(a.debe_haber = 'H', -a.importe, a.importe)) as "
               "importe from ") +
           unionSocios +
           QStringLiteral(" join asientos a on (a.id_tipo_analitica = %1 and a.id_analitica = "
                          "s.id_analitica and a.id_cuenta_contable = %2) "
                          "join comprobantes c on (c.id_comprob = a.comprob_derivado) "
                          "join asientos e on (e.id_tipo_analitica = a.id_tipo_analitica and "
                          "e.id_analitica = a.id_analitica and e.id_cuenta_contable = "
                          "a.id_cuenta_contable and e.apl_comprob = a.apl_comprob and "
                          "e.apl_cuota = a.apl_cuota and e.comprob_derivado = e.apl_comprob "
                          "and e.cuota = e.apl_cuota) "
                          "join comprobantes f on (f.id_comprob = a.apl_comprob) "
                          "where ((a.comprob_origen = a.comprob_derivado and c.anulado = 0 and "
                          "c.baja = 0) or a.comprob_origen <> a.comprob_derivado) "
                          "and c.id_tipo_comprob <> %3 and a.depurado = 0 "
                          "and s.fecha_baja is null and e.f_aplicacion <= %4")
               .arg(tipo, cuenta, cierre, m.Q(m.FechaSQL(corte))) +
           (condicion.isEmpty() ? QString() : QStringLiteral(" and ") + condicion) +
           QStringLiteral(" group by a.id_analitica");
}

// The book debt: the member's balance on the loan account of the vouchers with accounting
// date up to the cut date, neither annulled nor dropped, without purged entries; only
// balances in the association's favour (a credit is no debt), and none for members who left.
QString TServicioReportesSocios::SqlDeudaContable(const QString &unionSocios,
                                                  const QString &condicion, const QDate &corte)
{
    // Same two definitions as SqlDeudaDevengada; collection closings are not excluded here.
    const QString tipo = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    const QString cuenta = m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO")));
    // Debits add and credits subtract; the voucher that filters is the one the entry originated
    // from, by its accounting date. The inner join with dependen leaves out members whose employer
    // has no row. The having clause rounds to cents before comparing: a balance of 0.004 rounds to
    // 0.00 and is dropped, 12.50 stays, and any credit balance is dropped.
    return QStringLiteral("select s.id_analitica, sum(if(a.debe_haber = 'D', a.importe, "
                          "-a.importe)) as saldo from ") +
           unionSocios +
           QStringLiteral(" join asientos a on (a.id_tipo_analitica = %1 and a.id_analitica = "
                          "s.id_analitica and a.id_cuenta_contable = %2) "
                          "join comprobantes c on (a.comprob_origen = c.id_comprob) "
                          "join dependen d on (s.iddependencia = d.id_analitica) "
                          "where c.fecha_contable <= %3 and c.anulado = 0 and c.baja = 0 "
                          "and s.fecha_baja is null and a.depurado = 0")
               .arg(tipo, cuenta, m.Q(m.FechaSQL(corte))) +
           (condicion.isEmpty() ? QString() : QStringLiteral(" and ") + condicion) +
           QStringLiteral(" group by s.id_analitica having round(saldo, 2) > 0.00");
}

// Starts from fresh tables, so calling it again on the same connection discards the previous
// listing and its debts.
int TServicioReportesSocios::PrepararListado(const QString &dependencia, bool soloActivos)
{
    TerminarListado();
    // orden is the primary key, so PaginaListado reads each page as a range of that key; the
    // unique key keeps each member listed once.
    m.Ejecutar(QStringLiteral("create temporary table SOCIOSREPORTETMP (orden int not null "
                              "primary key, id_analitica varchar(8) not null, unique key "
                              "(id_analitica)) engine=InnoDB"));
    m.Ejecutar(QStringLiteral("create temporary table DEUDADEVENGADATMP (id_analitica "
                              "varchar(12) not null primary key, importe decimal(20,2) not "
                              "null) engine=InnoDB"));
    m.Ejecutar(QStringLiteral("create temporary table DEUDACONTABLETMP (id_analitica "
                              "varchar(12) not null primary key, saldo decimal(20,2) not null) "
                              "engine=InnoDB"));
    // row_number numbers from 1 in report order, and the code closes ties between equal names. The
    // constant "1 = 1" lets each optional filter be appended with " and ", whether or not the
    // other one is.
    QString sql = QStringLiteral(
        "insert into SOCIOSREPORTETMP (orden, id_analitica) "
        "select row_number() over (order by d.descripcion, s.apellido, s.nombre, "
        "s.id_analitica), s.id_analitica from dependen d join socios s on (s.iddependencia = "
        "d.id_analitica) where 1 = 1");
    // The employer is chosen by its description, not its code, so employers sharing a description
    // are listed together.
    if (!dependencia.isEmpty())
        sql += QStringLiteral(" and d.descripcion = ") + m.Q(dependencia);
    if (soloActivos)
        sql += QStringLiteral(" and s.fecha_baja is null");
    // The count of rows the insert reported, which is the highest orden; PaginaListado reads past
    // it to an empty page.
    return int(m.EjecutarContando(sql));
}

// Each statement yields one grouped row per member, which the primary key on id_analitica
// requires; the condition is empty because the join with SOCIOSREPORTETMP already limits them to
// the listed members. The tables start empty only after PrepararListado, so one call per listing
// is what the keys allow.
void TServicioReportesSocios::CalcularDeudas(const QDate &corte)
{
    m.Ejecutar(QStringLiteral("insert into DEUDADEVENGADATMP (id_analitica, importe) ") +
               SqlDeudaDevengada(kUnionListado, QString(), corte));
    m.Ejecutar(QStringLiteral("insert into DEUDACONTABLETMP (id_analitica, saldo) ") +
               SqlDeudaContable(kUnionListado, QString(), corte));
}

// Paging by key: desde is the last orden already read. Example: desde 0 and cantidad 500 give
// orden 1 to 500, the next call passes 500. Members without a row in either debt table still
// appear through the left joins, with those columns empty.
PRecSet TServicioReportesSocios::PaginaListado(int desde, int cantidad)
{
    return m.Consultar(
        QStringLiteral(
            "select r.orden, s.id_analitica, s.apellido, s.nombre, td.abreviatura as "
            "tipo_documento, s.nro_documento, s.fecha_nacimiento, s.sexo, s.domicilio, "
            "l.descripcion as localidad, s.codigo_postal, s.telefono_p, s.celular, s.email, "
            "d.descripcion as dependencia, s.legajo, s.lugar_trabajo, s.telefono_l, s.cuil, "
            "s.sueldobruto, s.referencia, s.fecha_certificacion, s.cbu1, s.cbu2, "
            "s.cobra_adelanto, s.fecha_ingreso, s.fecha_baja, s.observaciones, s.aprobado, "
            "s.codigo_cobranza, dv.importe as deuda_devengada, dc.saldo as deuda_contable "
            "from ") +
        kUnionListado +
        QStringLiteral(" join dependen d on (d.id_analitica = s.iddependencia) "
                       "left join localidades l on (l.id_localidad = s.id_localidad) "
                       "left join tipo_documento td on (td.id_tipo_documento = "
                       "s.id_tipo_documento) "
                       "left join DEUDADEVENGADATMP dv on (dv.id_analitica = s.id_analitica) "
                       "left join DEUDACONTABLETMP dc on (dc.id_analitica = s.id_analitica) "
                       "where r.orden > %1 order by r.orden limit %2")
            .arg(desde)
            .arg(cantidad));
}

// Each drop has its own try, so a failing drop does not stop the others and nothing leaves this
// noexcept function.
void TServicioReportesSocios::TerminarListado() noexcept
{
    for (const QString &tabla : kTablasListado) {
        try {
            m.Ejecutar(QStringLiteral("drop temporary table if exists ") + tabla);
        } catch (...) {
            // A lost connection took the temporary tables with it.
        }
    }
}
