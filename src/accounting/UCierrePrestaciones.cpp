/*
 * Performs the monthly close of fixed benefits for one employer and period. CondVigenteCierre and
 * DesdePrestacion choose the benefits of active members that are in force, and CondFilaImporte
 * matches each benefit to its amount row in planes_periodo. Verificar reports a close that already
 * exists, or benefits whose amount is missing or not positive. Cerrar, in one transaction, locks
 * the employer, repeats the existence check and creates a single close voucher. It then posts a
 * debit to the member and credits to the plan (and commission) for each amount-based benefit (M,
 * E, T) and each percentage benefit (F with tipo P), raising only the latter's instalment counter.
 */
#include "accounting/UCierrePrestaciones.h"

#include "core/uPeriodo.h"
#include "data/uRecSet.h"
#include "loans/UPrestacionesFijas.h"

namespace {

const QString Sep = QStringLiteral(", ");

// One entry per row, in record-set order: plan, member, description and amount. A null record set
// gives an empty list.
QList<TPrestacionPendiente> Pendientes(const PRecSet &filas)
{
    QList<TPrestacionPendiente> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << TPrestacionPendiente{
            f->Valor(QStringLiteral("id_plan")), f->Valor(QStringLiteral("id_socio")),
            f->Valor(QStringLiteral("descripcion")), f->Valor(QStringLiteral("importe"))};
    return r;
}

// Text that does not parse as money yields a zero Currency.
Currency Importe(const QString &texto)
{
    return Currency::DesdeTexto(texto).value_or(Currency());
}

} // namespace

// In force for the close: started by the period's end, not ended before its start, neither
// suspended nor replaced, and within its instalments (none when the total is 0 or less). An end
// date does not lift the limit: a benefit of n instalments is charged n times.
static QString CondVigenteCierre(CMutual &m, const QString &periodo, bool antesDeSumar)
{
    // antesDeSumar picks the comparison. With cuotas_total = 3 and "<", counters 0, 1 and 2
    // qualify, for benefits whose counter the close raises afterwards. With "<=", counters 1 to 3
    // qualify, for benefits whose counter was already raised. Either way the benefit is charged 3
    // times.
    return QStringLiteral(" (") + m.CondPeriodoHasta(QStringLiteral("ps.fecha_inicio"), periodo) +
           QStringLiteral(" and ps.suspendido = 0 and ps.reemplazado = 0 and (ps.fecha_fin is "
                          "null or ") +
           m.CondPeriodoDesde(QStringLiteral("ps.fecha_fin"), periodo) +
           QStringLiteral(") and (ifnull(ps.cuotas_total, 0) <= 0 or ps.cuotas_descontadas ") +
           (antesDeSumar ? QStringLiteral("<") : QStringLiteral("<=")) +
           QStringLiteral(" ps.cuotas_total)) ");
}

QString TCierrePrestaciones::DesdePrestacion(const QString &periodo, const QString &idDependencia,
                                             bool antesDeSumar) const
{
    // Only members without a leaving date and belonging to the given employer.
    // ListarPrestacionesPorcentuales inserts a join before every " where " in this text, so its
    // shape matters there.
    return QStringLiteral(" from planes_socio ps join planes p on (p.idplan = ps.id_plan) join "
                          "socios s on (s.id_analitica = ps.id_socio) ") +
           QStringLiteral(" where s.fecha_baja is null and s.iddependencia = ") +
           m.Q(idDependencia) + QStringLiteral(" and ") +
           CondVigenteCierre(m, periodo, antesDeSumar);
}

// The member's amount row for "M" and "E" plans, the plan's own for "T" plans.
static QString CondFilaImporte(CMutual &m, const QString &periodo)
{
    // M and E rows belong to the member and have either no voucher or the benefit's own voucher. A
    // T row is plan-wide, with a null member.
    return QStringLiteral("pp.id_plan = ps.id_plan and pp.periodo = ") + m.Q(periodo) +
           QStringLiteral(" and ((p.obtencion_descuento in ('M', 'E') and pp.id_socio = "
                          "ps.id_socio and (pp.id_comprob is null or pp.id_comprob = "
                          "ps.id_comprob)) or (p.obtencion_descuento = 'T' and pp.id_socio is "
                          "null))");
}

PRecSet TCierrePrestaciones::ListarDependencias()
{
    return m.Consultar(QStringLiteral("select id_analitica, descripcion, nro_dependencia from "
                                      "dependen order by descripcion"));
}

// An empty id returns an empty name without querying. Otherwise the name is formatted "SURNAME,
// NAME".
QString TCierrePrestaciones::NombreSocio(const QString &idSocio)
{
    if (idSocio.isEmpty())
        return QString();
    return m.ConsultarValor(QStringLiteral("select concat(apellido, ', ', nombre) from socios "
                                           "where id_analitica = ") +
                            m.Q(idSocio));
}

// T plans report a null member, so distinct collapses them to one row per plan. The counter is not
// raised yet, so "<" applies.
QList<TPrestacionPendiente>
TCierrePrestaciones::ListarPrestacionesSinImporte(const QString &periodo,
                                                  const QString &idDependencia)
{
    // Without an amount row the period's counter was not raised yet.
    return Pendientes(m.Consultar(
        QStringLiteral("select distinct ps.id_plan, if(p.obtencion_descuento = 'T', null, "
                       "ps.id_socio) as id_socio, p.descripcion, null as importe") +
        DesdePrestacion(periodo, idDependencia, true) +
        QStringLiteral(" and p.obtencion_descuento in ('M', 'E', 'T') and not exists (select 1 "
                       "from planes_periodo pp where ") +
        CondFilaImporte(m, periodo) + QStringLiteral(") order by p.descripcion, id_socio")));
}

// Rows that exist but whose amount is null, zero or negative. The counter was raised with the
// amount, so "<=" applies.
QList<TPrestacionPendiente>
TCierrePrestaciones::ListarPrestacionesImporteNulo(const QString &periodo,
                                                   const QString &idDependencia)
{
    return Pendientes(m.Consultar(
        QStringLiteral("select distinct ps.id_plan, if(p.obtencion_descuento = 'T', null, "
                       "ps.id_socio) as id_socio, p.descripcion, pp.importe") +
        QStringLiteral(" from planes_socio ps join planes p on (p.idplan = ps.id_plan) join "
                       "socios s on (s.id_analitica = ps.id_socio) join planes_periodo pp on (") +
        CondFilaImporte(m, periodo) +
        QStringLiteral(") where s.fecha_baja is null and s.iddependencia = ") + m.Q(idDependencia) +
        QStringLiteral(" and ") + CondVigenteCierre(m, periodo, false) +
        QStringLiteral(" and p.obtencion_descuento in ('M', 'E', 'T') and ifnull(pp.importe, 0) "
                       "<= 0 order by p.descripcion, id_socio")));
}

// Ordered by member, plan and voucher, which fixes the order, and so the numbering, of the posted
// lines.
PRecSet TCierrePrestaciones::ListarPrestacionesCierre(const QString &periodo,
                                                      const QString &idDependencia)
{
    // Their counter was raised when the amount was entered.
    return m.Consultar(
        QStringLiteral("select pp.importe, ps.id_socio, ps.id_comprob, ps.cuotas_descontadas, "
                       "p.id_tipo_analitica, p.id_analitica, p.id_cuenta_contable, p.tnav, "
                       "p.obtencion_descuento, p.idplan, p.descripcion from planes_socio ps join "
                       "planes p on (p.idplan = ps.id_plan) join socios s on (s.id_analitica = "
                       "ps.id_socio) join planes_periodo pp on (") +
        CondFilaImporte(m, periodo) +
        QStringLiteral(") where s.fecha_baja is null and s.iddependencia = ") + m.Q(idDependencia) +
        QStringLiteral(" and ") + CondVigenteCierre(m, periodo, false) +
        QStringLiteral(" and p.obtencion_descuento in ('M', 'E', 'T') order by ps.id_socio, "
                       "p.idplan, ps.id_comprob"));
}

// Percentage plans read salary, percentage and limits from the employer, joined in by rewriting
// the WHERE of DesdePrestacion.
PRecSet TCierrePrestaciones::ListarPrestacionesPorcentuales(const QString &periodo,
                                                            const QString &idDependencia)
{
    // The close raises their counter itself.
    return m.Consultar(
        QStringLiteral("select ps.*, p.*, s.sueldobruto, d.lim_inf_descuento, "
                       "d.lim_sup_descuento, d.porcent_descuento") +
        DesdePrestacion(periodo, idDependencia, true)
            .replace(QStringLiteral(" where "),
                     QStringLiteral(" join dependen d on (d.id_analitica = "
                                    "s.iddependencia) where ")) +
        QStringLiteral(" and p.obtencion_descuento = 'F' and p.tipo = 'P' order by ps.id_socio, "
                       "p.idplan, ps.id_comprob"));
}

// An empty member or voucher id drops that filter, so the update then raises every matching row of
// the plan.
bool TCierrePrestaciones::SumarCuotaDescontada(const QString &idComprob, const QString &idSocio,
                                               const QString &idPlan)
{
    QString sql = QStringLiteral("update planes_socio set cuotas_descontadas = "
                                 "cuotas_descontadas + 1 where id_plan = ") +
                  m.Q(idPlan);
    if (!idSocio.isEmpty())
        sql += QStringLiteral(" and id_socio = ") + m.Q(idSocio);
    if (!idComprob.isEmpty())
        sql += QStringLiteral(" and id_comprob = ") + m.Q(idComprob);
    return m.Ejecutar(sql);
}

// The list is cleared first and stays empty when the close already exists. Otherwise it holds the
// missing-amount rows followed by the null-amount rows.
TCierrePrestaciones::Verificacion
TCierrePrestaciones::Verificar(const QString &periodo, const QString &idDependencia,
                               QList<TPrestacionPendiente> &pendientes)
{
    pendientes.clear();
    const QString nro = m.ConsultarValor(
        QStringLiteral("select nro_dependencia from dependen where id_analitica = ") +
        m.Q(idDependencia));
    if (TServicioContabilidad(m).ExisteCierrePrestaciones(periodo, nro))
        return Verificacion::YaRealizado;
    pendientes = ListarPrestacionesSinImporte(periodo, idDependencia);
    pendientes += ListarPrestacionesImporteNulo(periodo, idDependencia);
    return pendientes.isEmpty() ? Verificacion::Permitido : Verificacion::FaltanImportes;
}

// For example, a salary of 1000.00 is 10 000 000 ten-thousandths and "0.05" is 500, which gives 5
// 000 000 000. Dividing by 10 000 truncates to 500 000 ten-thousandths, which is 50.00. The
// 128-bit product avoids 64-bit overflow. The lower limit wins when both limits apply, and the
// upper limit is skipped when blank.
Currency TCierrePrestaciones::ImportePorcentual(Currency sueldo, const QString &porcentaje,
                                                const QString &limiteInferior,
                                                const QString &limiteSuperior)
{
    // Both in ten-thousandths: the product is exact, rounded once to the cent.
    const __int128 producto =
        static_cast<__int128>(sueldo.Diezmilesimos()) * Importe(porcentaje).Diezmilesimos();
    Currency v =
        Currency::DesdeDiezmilesimos(static_cast<int64_t>(producto / 10000)).RedondeadoACentavos();
    const Currency inferior = Importe(limiteInferior);
    if (v < inferior)
        v = inferior;
    else if (!limiteSuperior.trimmed().isEmpty() && v > Importe(limiteSuperior))
        v = Importe(limiteSuperior);
    return v;
}

// The employer row is locked with FOR UPDATE until the transaction ends. The voucher id is
// assigned inside the transaction and returned; a failure propagates as an exception instead.
QString TCierrePrestaciones::Cerrar(const QString &periodo, const QString &idDependencia)
{
    QString idCierre;
    m.EjecutarEnTransaccion([&] {
        auto dep =
            m.Consultar(QStringLiteral("select nro_dependencia, descripcion from dependen where "
                                       "id_analitica = ") +
                        m.Q(idDependencia) + QStringLiteral(" for update"));
        if (!dep)
            throw ECierreMensualError(QStringLiteral("No se encuentra la dependencia"));
        const QString nro = dep->Valor(QStringLiteral("nro_dependencia"));
        // Checked again under the employer's lock: two workstations cannot both charge.
        if (TServicioContabilidad(m).ExisteCierrePrestaciones(periodo, nro))
            throw ECierreMensualError(
                QStringLiteral("Cierre de prestaciones fijas ya realizado para este período"));

        const QString cuentaSocio = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
        const QString cuentaComision = m.Definicion(QStringLiteral("CC_COMCOB"));
        const QString anaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
        const QString mesAnio = PeriodoAMesAnio(periodo);
        // Day 28 exists in every month, so "200403" gives 2004-03-28 as the accounting date.
        const QDate d(periodo.left(4).toInt(), periodo.mid(4, 2).toInt(), 28);

        TDatosComprobante c;
        c.tipo = m.Definicion(QStringLiteral("TCOM_CMENSUAL"));
        c.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
        c.sucursal = nro;
        c.fechaEmision = m.FechaServidor();
        c.fechaContable = d;
        c.tipoAnalitica = m.Definicion(QStringLiteral("TANA_DEPENDENCIA"));
        c.idAnalitica = idDependencia;
        c.importe = Currency();
        c.observaciones = QStringLiteral("Cierre Prest. Fijas %1 %2")
                              .arg(mesAnio, dep->Valor(QStringLiteral("descripcion")));
        c.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
        idCierre = m.AltaComprobante(c);

        // A single counter numbers all lines of the voucher 1..n in posting order, across both
        // loops.
        int pase = 0;
        // The derived and applied voucher are the benefit's own id_comprob, and the instalment
        // number fills both cuota and aplCuota.
        auto linea = [&](const cRecSet *f, int cuota, const QString &cuenta, const QString &tipo,
                         const QString &analitica, QChar dh, Currency importe) {
            TDatosAsiento a;
            a.comprobOrigen = idCierre;
            a.nroPase = ++pase;
            a.comprobDerivado = f->Valor(QStringLiteral("id_comprob"));
            a.aplComprob = a.comprobDerivado;
            a.cuota = cuota;
            a.aplCuota = cuota;
            a.fAplicacion = d;
            a.cuenta = cuenta;
            a.tipoAnalitica = tipo;
            a.idAnalitica = analitica;
            a.debeHaber = dh;
            a.importe = importe;
            a.observaciones = QStringLiteral("Descuento %1 %2")
                                  .arg(f->Valor(QStringLiteral("descripcion")), mesAnio);
            m.AltaAsiento(a);
        };

        const auto fijas = ListarPrestacionesCierre(periodo, idDependencia);
        for (const cRecSet *f = fijas.get(); f; f = f->Siguiente()) {
            const Currency importe = Importe(f->Valor(QStringLiteral("importe")));
            // Fixed benefits use the counter as stored, since it was raised when the amount was
            // entered; percentage benefits below use counter + 1.
            const int cuota = f->Valor(QStringLiteral("cuotas_descontadas")).toInt();
            const QString cuentaPlan = f->Valor(QStringLiteral("id_cuenta_contable"));
            const QString tipoPlan = f->Valor(QStringLiteral("id_tipo_analitica"));
            const QString anaPlan = f->Valor(QStringLiteral("id_analitica"));
            linea(f, cuota, cuentaSocio, anaSocio, f->Valor(QStringLiteral("id_socio")),
                  QLatin1Char('D'), importe);
            // Without an analytic type the whole amount is credited once to the plan account.
            if (tipoPlan.isEmpty()) {
                linea(f, cuota, cuentaPlan, QString(), QString(), QLatin1Char('H'), importe);
                continue;
            }
            // The provider gets the amount less the association's commission.
            const long double tnav = f->Valor(QStringLiteral("tnav")).toDouble();
            // For importe 100.00 and tnav 0.035, neto is 96.50 and comision 3.50. Deriving the
            // commission by subtraction makes the two credits add up exactly to the debit.
            const Currency neto = (importe * (1.0L - tnav)).RedondeadoACentavos();
            const Currency comision = importe - neto;
            linea(f, cuota, cuentaPlan, tipoPlan, anaPlan, QLatin1Char('H'), neto);
            if (comision > Currency::DesdeCentavos(0))
                linea(f, cuota, cuentaComision, tipoPlan, anaPlan, QLatin1Char('H'), comision);
        }

        const auto porcentuales = ListarPrestacionesPorcentuales(periodo, idDependencia);
        for (const cRecSet *f = porcentuales.get(); f; f = f->Siguiente()) {
            const Currency v = ImportePorcentual(Importe(f->Valor(QStringLiteral("sueldobruto"))),
                                                 f->Valor(QStringLiteral("porcent_descuento")),
                                                 f->Valor(QStringLiteral("lim_inf_descuento")),
                                                 f->Valor(QStringLiteral("lim_sup_descuento")));
            const int cuota = f->Valor(QStringLiteral("cuotas_descontadas")).toInt() + 1;
            linea(f, cuota, cuentaSocio, anaSocio, f->Valor(QStringLiteral("id_socio")),
                  QLatin1Char('D'), v);
            linea(f, cuota, f->Valor(QStringLiteral("id_cuenta_contable")),
                  f->Valor(QStringLiteral("id_tipo_analitica")),
                  f->Valor(QStringLiteral("id_analitica")), QLatin1Char('H'), v);
            // Raised after posting, so the next close sees one more instalment charged for this
            // member, plan and voucher.
            SumarCuotaDescontada(f->Valor(QStringLiteral("id_comprob")),
                                 f->Valor(QStringLiteral("id_socio")),
                                 f->Valor(QStringLiteral("id_plan")));
        }
    });
    return idCierre;
}
