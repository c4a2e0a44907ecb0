/*
 * Builds SQL text for the collection-order service and runs it through the shared CMutual. It
 * covers which employers can get an order, the collecting channels, the order and collection
 * vouchers already generated, and the open debts of members. Voucher and analytic types come from
 * Definicion, every literal value passes through Q, and period limits come from CondEnPeriodo or
 * CondPeriodoHasta. DeudasDependencia is the only method that needs two steps: it fills the
 * temporary table DEUDEPTMP and then joins it for its result, while TTablaTemporal drops that
 * table before the fill and when the method is left.
 */
#include "collections/UServicioOrdenesCobranza.h"

#include "core/uFunciones.h"

#include <algorithm>

namespace {

// Drops a temporary table when the scope is left, also after a failure. A plain DROP TABLE
// would commit the caller's unit of work.
class TTablaTemporal
{
public:
    // The drop in the constructor clears a leftover table of the same name on this connection, so
    // the CREATE that follows does not meet an old one. If this drop throws, the object is never
    // constructed and its destructor will not run.
    TTablaTemporal(CMutual &m, QString nombre) : m_m(m), m_nombre(std::move(nombre)) { Borrar(); }
    ~TTablaTemporal()
    {
        // A destructor that throws during unwinding ends the program, so any failure of the final
        // drop is swallowed here.
        try {
            Borrar();
        } catch (...) {
            // The failure that left the scope is the one to report.
        }
    }
    // Copying is deleted so that exactly one object owns the drop of the table.
    TTablaTemporal(const TTablaTemporal &) = delete;
    TTablaTemporal &operator=(const TTablaTemporal &) = delete;
    void Borrar() { m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_nombre); }

private:
    CMutual &m_m;
    QString m_nombre;
};

} // namespace

// The distinct collapses the duplicate employer rows that appear when cortes_dependencias holds
// more than one open row for the same employer and period. The exists test only checks that a row
// is there, so it never multiplies rows.
PRecSet TServicioOrdenesCobranza::ListarDependenciasOrden(const QString &periodo)
{
    // The month close is found by its accounting date, as the send closing finds it: it is run
    // on any day, maybe in another month, but always dated in the period it closes.
    return m.Consultar(
        QStringLiteral("select distinct d.* from dependen d join cortes_dependencias cd on "
                       "(d.id_analitica=cd.id_dependen) where cd.cierre_cob is null and "
                       "cd.periodo=") +
        m.Q(periodo) + QStringLiteral(" and ") +
        m.CondEnPeriodo(QStringLiteral("cd.envio_info"), periodo) +
        QStringLiteral(" and exists (select 1 from comprobantes c where c.nro_sucursal="
                       "d.nro_dependencia and c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_CMENSUAL"))) +
        QStringLiteral(" and c.letra_comprob=") +
        m.Q(m.Definicion(QStringLiteral("LCOM_SINLETRA"))) + QStringLiteral(" and ") +
        m.CondEnPeriodo(QStringLiteral("c.fecha_contable"), periodo) + QStringLiteral(" and ") +
        m.CondVigente(QStringLiteral("c")) + QStringLiteral(") order by d.descripcion"));
}

PRecSet TServicioOrdenesCobranza::ListarMediosCobranza()
{
    // Both branches of the UNION share this list, so their columns match in number and order. The
    // first column is a quoted constant holding the analytic type of the table the row came from.
    const QString columnas =
        QStringLiteral(" as id_tipo_analitica, id_analitica, descripcion, path_envio, "
                       "path_recepcion, nom_arch_envio, nom_arch_recepcion, procesador_cobranza ");
    // Rows whose processor is null or empty are left out through ifnull. The final order by 3, 1,
    // 2 sorts by descripcion, then analytic type, then id.
    return m.Consultar(QStringLiteral("select ") + m.Q(m.Definicion(QStringLiteral("TANA_BANCO"))) +
                       columnas + QStringLiteral("from bancos where ") +
                       m.CondBooleana(QStringLiteral("gestiona_cobranza"), true) +
                       QStringLiteral(" and ifnull(procesador_cobranza,'')<>'' union select ") +
                       m.Q(m.Definicion(QStringLiteral("TANA_DEPENDENCIA"))) + columnas +
                       QStringLiteral("from dependen where ") +
                       m.CondBooleana(QStringLiteral("cobro_por_recibo"), true) +
                       QStringLiteral(" and ifnull(procesador_cobranza,'')<>'' order by 3, 1, 2"));
}

PRecSet TServicioOrdenesCobranza::ListarOrdenesGeneradas(const QString &periodo)
{
    // Each debit line is joined to the voucher that generated it through comprob_origen. Rows are
    // ordered by creation timestamp and then voucher id, so they come out in the order the
    // vouchers were generated.
    return m.Consultar(
        QStringLiteral("select c.observaciones, c.fecha_emision, c.id_comprob, a.cuota, "
                       "a.id_tipo_analitica, a.id_analitica, a.id_cuenta_contable from asientos "
                       "a join comprobantes c on (a.comprob_origen=c.id_comprob) where "
                       "c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_OCOBRANZA"))) +
        QStringLiteral(" and a.debe_haber='D' and ") + m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(" and c.periodo=") + m.Q(periodo) +
        QStringLiteral(" order by c.ts_alta, c.id_comprob"));
}

PRecSet TServicioOrdenesCobranza::ListarCobranzasGeneradas(const QString &periodo)
{
    // Rows use the same creation order as ListarOrdenesGeneradas: ts_alta first, then id_comprob
    // as the tie-break.
    return m.Consultar(
        QStringLiteral("select c.observaciones, c.fecha_contable, c.id_comprob, "
                       "c.id_tipo_analitica, c.id_analitica, c.fecha_emision from comprobantes "
                       "c where ") +
        m.CondVigente(QStringLiteral("c")) + QStringLiteral(" and c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_COBRANZA"))) + QStringLiteral(" and c.periodo=") +
        m.Q(periodo) + QStringLiteral(" order by c.ts_alta, c.id_comprob"));
}

void TServicioOrdenesCobranza::ActualizarFechaDepositoSueldo(const QString &idDependencia,
                                                             const QDate &fecha)
{
    // The date is formatted by FechaSQL and then quoted. The single update runs inside
    // EjecutarEnTransaccion.
    m.EjecutarEnTransaccion([&] {
        m.Ejecutar(QStringLiteral("update dependen set f_deposito_sueldo=") +
                   m.Q(m.FechaSQL(fecha)) + QStringLiteral(" where id_analitica=") +
                   m.Q(idDependencia));
    });
}

PRecSet TServicioOrdenesCobranza::DeudasDependencia(const TFiltroDeudasDependencia &f)
{
    // These strings are indexed by TComparacionSaldo, and the clamp below maps any value outside
    // 0..2 to the nearest end (5 gives "<>", -1 gives "<"). The HAVING clause compares the balance
    // after rounding to cents. For example, lines of D 100.00 and H 100.004 give a saldo of
    // -0.004, which rounds to 0, so that item is dropped under csDistintoDeCero.
    static const char *const kComparaciones[] = {"<", ">", "<>"};
    // Only member lines are grouped, because a.id_tipo_analitica is tied to this type.
    const QString tanaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    // Each non-empty filter adds one extra AND condition. For the period, an empty value becomes
    // the always-true "1"; otherwise hastaFinPeriodo chooses between every item opened up to the
    // end of the period and only the items opened within it, both judged on the opening line's
    // f_aplicacion.
    QString filtros;
    if (!f.idDependencia.isEmpty())
        filtros += QStringLiteral(" and s.iddependencia=") + m.Q(f.idDependencia);
    if (!f.cuenta.isEmpty())
        filtros += QStringLiteral(" and a.id_cuenta_contable=") + m.Q(f.cuenta);
    if (!f.tipoComprob.isEmpty())
        filtros += QStringLiteral(" and c.id_tipo_comprob=") + m.Q(f.tipoComprob);

    // The guard is created before the CREATE, so the table is also dropped when the CREATE or the
    // final Consultar throws. In the CREATE, alias b is the line that opened the item: its own
    // voucher and installment are the ones it applies to. The saldo adds debit lines and subtracts
    // credit lines.
    TTablaTemporal tabla(m, QStringLiteral("DEUDEPTMP"));
    // Each item of a member: the lines that apply to it, and the line that opened it (whose date
    // and voucher are the item's).
    m.Ejecutar(
        QStringLiteral("CREATE TEMPORARY TABLE DEUDEPTMP ENGINE=InnoDB select a.id_tipo_analitica, "
                       "a.id_analitica, a.id_cuenta_contable, max(b.importe) as importe, "
                       "sum(if(a.debe_haber='D',a.importe,-a.importe)) as saldo, a.apl_comprob, "
                       "a.apl_cuota, max(b.f_aplicacion) as f_aplicacion from asientos a join "
                       "asientos b on (b.comprob_derivado=a.apl_comprob and b.cuota=a.apl_cuota "
                       "and b.apl_comprob=b.comprob_derivado and b.apl_cuota=b.cuota and "
                       "b.id_tipo_analitica=a.id_tipo_analitica and b.id_analitica=a.id_analitica "
                       "and b.id_cuenta_contable=a.id_cuenta_contable) join comprobantes c on "
                       "(c.id_comprob=a.apl_comprob) join socios s on "
                       "(s.id_analitica=a.id_analitica) where ") +
        m.CondBooleana(QStringLiteral("a.depurado"), false) + QStringLiteral(" and ") +
        (f.periodo.isEmpty() ? QStringLiteral("1")
         : f.hastaFinPeriodo ? m.CondPeriodoHasta(QStringLiteral("b.f_aplicacion"), f.periodo)
                             : m.CondEnPeriodo(QStringLiteral("b.f_aplicacion"), f.periodo)) +
        QStringLiteral(" and a.id_tipo_analitica=") + m.Q(tanaSocio) + filtros +
        QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(" group by a.id_tipo_analitica, a.id_analitica, a.id_cuenta_contable, "
                       "a.apl_comprob, a.apl_cuota having round(saldo,2) ") +
        QLatin1String(kComparaciones[std::clamp(int(f.comparacion), 0, 2)]) +
        QStringLiteral(" 0.0"));
    // The left join keeps members whose employer row is missing; for them f_deposito_sueldo comes
    // back null. porSocio puts either the member or the date first in the ordering, and both
    // orderings end with voucher and installment.
    return m.Consultar(
        QStringLiteral("select d.id_analitica, d.saldo, d.apl_comprob, d.apl_cuota, "
                       "d.f_aplicacion, s.descripcion, s.iddependencia, s.cbu1, s.cbu2, "
                       "dep.f_deposito_sueldo, c.id_tipo_comprob from DEUDEPTMP d join socios s "
                       "on (s.id_analitica=d.id_analitica) join comprobantes c on "
                       "(c.id_comprob=d.apl_comprob) left join dependen dep on "
                       "(dep.id_analitica=s.iddependencia) order by ") +
        (f.porSocio
             ? QStringLiteral("d.id_analitica, d.f_aplicacion, d.apl_comprob, d.apl_cuota")
             : QStringLiteral("d.f_aplicacion, d.id_analitica, d.apl_comprob, d.apl_cuota")));
}

QString TServicioOrdenesCobranza::ProcesadorCobranzaAnalitica(const QString &tipoAnalitica,
                                                              const QString &idAnalitica)
{
    // The table comes from the system's catalogue of analytic types, never from input.
    const QString tabla = m.TablaAnalitica(tipoAnalitica);
    // A type with no known table raises EMutualError naming that type, before any query is run.
    if (tabla.isEmpty())
        throw EMutualError(
            QStringLiteral("No se conoce la tabla de la analítica %1").arg(tipoAnalitica));
    return m.ConsultarValor(QStringLiteral("select procesador_cobranza from ") + tabla +
                            QStringLiteral(" where id_analitica=") + m.Q(idAnalitica));
}
