/*
 * Reads an employer's row to turn its date codes into tentative dates and first instalment
 * periods, and runs the loan screens' queries on plans, expenses, cuts, closings, interest and
 * rates. The two free functions look up a date code with ConsultarValor and pass it to the date
 * routines. They turn EFechaTentativa into EMutualError, so callers catch a single exception type.
 * Each TServicioPrestamos method is one query or one insert over the held CMutual, and nothing is
 * kept between calls.
 */
#include "loans/UServicioPrestamos.h"

QDate FechaTentativaDependencia(CMutual &mutual, const QString &idDependencia,
                                const QString &periodo, TipoFechaTentativa tipo)
{
    // The column read depends on the kind of date asked for; the code stored there is then
    // resolved against the period given as text.
    const QString codigo =
        mutual.ConsultarValor(QStringLiteral("select ") + ColumnaFechaTentativa(tipo) +
                              QStringLiteral(" from dependen where "
                                             "id_analitica=") +
                              TNucleo::Q(idDependencia));
    TPeriodo p;
    p.AsignarTexto(periodo);
    try {
        return FechaTentativa(codigo, p);
    } catch (const EFechaTentativa &e) {
        throw EMutualError(e.Mensaje());
    }
}

TPeriodo PrimerPeriodoCuota(CMutual &mutual, const QString &idSocio, int desplazamiento)
{
    // Today comes from the server, not the workstation, so the result doesn't depend on the local
    // clock.
    const QDate hoy = mutual.FechaServidor();
    // Two lookups in a row: the member's employer first, then that employer's cut-date code, which
    // PrimerPeriodo combines with today and the displacement.
    const QString dependencia = mutual.ConsultarValor(
        QStringLiteral("select iddependencia from socios where id_analitica=") +
        TNucleo::Q(idSocio));
    const QString codigo = mutual.ConsultarValor(
        QStringLiteral("select f_tent_corte from dependen where id_analitica=") +
        TNucleo::Q(dependencia));
    try {
        return PrimerPeriodo(hoy, codigo, desplazamiento);
    } catch (const EFechaTentativa &e) {
        throw EMutualError(e.Mensaje());
    }
}

PRecSet TServicioPrestamos::ListarPlanesTipo(const QString &tipo, const QString &idSocio)
{
    // Without a session the user level is 0, so only plans whose nivel_usuario is 0 or less are
    // listed.
    const int nivelUsuario = m.Sesion() ? m.Sesion()->Nivel() : 0;
    return m.Consultar(
        QStringLiteral("select p.* from planes p, socios s where p.nivel <= "
                       "s.nivel and p.tipo=%1 and s.id_analitica=%2 and "
                       "p.nivel_usuario <= %3 order by p.descripcion")
            .arg(CMutual::Q(tipo), CMutual::Q(idSocio), QString::number(nivelUsuario)));
}

TServicioPrestamos::TGastos TServicioPrestamos::GastosDependencia(const QString &idDependencia)
{
    TGastos g;
    auto r = m.Consultar(
        QStringLiteral("select gastos_fijos, gastos_porcent from dependen where id_analitica=") +
        CMutual::Q(idDependencia));
    if (r) {
        g.fijos =
            Currency::DesdeTexto(r->Valor(QStringLiteral("gastos_fijos"))).value_or(Currency());
        g.porcentuales = r->Valor(QStringLiteral("gastos_porcent")).toDouble();
    }
    return g;
}

bool TServicioPrestamos::CobraSoloPorRecibo(const QString &idDependencia, bool considerarBanco)
{
    auto r = m.Consultar(QStringLiteral("select cobro_por_recibo, cobro_por_banco from dependen "
                                        "where id_analitica=") +
                         CMutual::Q(idDependencia));
    if (!r)
        return false;
    const bool recibo = m.EsVerdadero(r->Valor(QStringLiteral("cobro_por_recibo")));
    const bool banco = m.EsVerdadero(r->Valor(QStringLiteral("cobro_por_banco")));
    // Receipt only gives true; receipt and bank give true only when considerarBanco is false; no
    // receipt always gives false.
    return recibo && !(banco && considerarBanco);
}

QDate TServicioPrestamos::FechaCorte(int desplazamiento, const QString &idDependencia)
{
    const QDate hoy = m.FechaServidor();
    QDate corte = FechaTentativaDependencia(m, idDependencia, TPeriodo(hoy).Texto(),
                                            TipoFechaTentativa::Corte);
    // Example: today the 20th and a cut on the 15th moves to next month's 15th before
    // desplazamiento more months are added; today the 10th keeps this month's 15th.
    if (corte.day() < hoy.day())
        corte = corte.addMonths(1);
    return corte.addMonths(desplazamiento);
}

namespace {
// Fills a TCorte from the row the query returns; with no row, existe stays false, the dates stay
// null and the texts empty.
TServicioPrestamos::TCorte LeerCorte(CMutual &m, const QString &sql)
{
    TServicioPrestamos::TCorte c;
    auto r = m.Consultar(sql);
    if (!r)
        return c;
    c.existe = true;
    c.periodo = r->Valor(QStringLiteral("periodo"));
    c.envio = m.TextoAFecha(r->Valor(QStringLiteral("envio_info")));
    c.cierre = m.TextoAFecha(r->Valor(QStringLiteral("cierre_cob")));
    c.comprobCierre = r->Valor(QStringLiteral("comprob_cierre"));
    return c;
}
} // namespace

TServicioPrestamos::TCorte TServicioPrestamos::CorteDependencia(const QString &idDependencia,
                                                                const QString &periodo)
{
    return LeerCorte(m, QStringLiteral("select periodo, envio_info, cierre_cob, comprob_cierre "
                                       "from cortes_dependencias where id_dependen=%1 and "
                                       "periodo=%2")
                            .arg(CMutual::Q(idDependencia), CMutual::Q(periodo)));
}

QString TServicioPrestamos::UltimoCierreEnvio(const QString &idDependencia)
{
    // Only periods with a send date count, and max over the "yyyymm" texts picks the latest one.
    return m.ConsultarValor(QStringLiteral("select max(periodo) from cortes_dependencias where "
                                           "id_dependen=%1 and envio_info is not null")
                                .arg(CMutual::Q(idDependencia)));
}

TServicioPrestamos::TCorte TServicioPrestamos::UltimoCierreCobranza(const QString &idDependencia)
{
    // Newest period that has a collection closing, one row at most because of the limit.
    return LeerCorte(m, QStringLiteral("select periodo, envio_info, cierre_cob, comprob_cierre "
                                       "from cortes_dependencias where id_dependen=%1 and "
                                       "cierre_cob is not null order by periodo desc limit 1")
                            .arg(CMutual::Q(idDependencia)));
}

Currency TServicioPrestamos::InteresComputado(const QString &idSocio, const QString &idComprob)
{
    // Debit lines add and credit lines subtract, over the member's lines whose origin or
    // application is the voucher, with the member analytic type taken from the TANA_SOCIO
    // definition.
    const QString v = m.ConsultarValor(
        QStringLiteral("select sum(case when debe_haber='D' then importe else -importe end) from "
                       "asientos where (comprob_origen=%1 or apl_comprob=%1) and "
                       "id_tipo_analitica=%2 and id_analitica=%3")
            .arg(CMutual::Q(idComprob), CMutual::Q(m.Definicion(QStringLiteral("TANA_SOCIO"))),
                 CMutual::Q(idSocio)));
    // Text that doesn't parse as an amount gives zero.
    return Currency::DesdeTexto(v).value_or(Currency());
}

void TServicioPrestamos::GrabarTasasPrestamo(const QString &idComprob, const QString &tnav,
                                             Currency prestamo, int cuotas, Currency gastosFijos,
                                             const QString &gastosPorcent)
{
    // Positional insert, so the values must follow the table's column order; amounts are written
    // with two decimals and the instalment count unquoted as a number.
    m.Ejecutar(QStringLiteral("insert into tasas_prestamo values(%1, %2, %3, %4, %5, %6)")
                   .arg(CMutual::Q(idComprob), CMutual::Q(tnav), CMutual::Q(prestamo.Texto(2)),
                        QString::number(cuotas), CMutual::Q(gastosFijos.Texto(2)),
                        CMutual::Q(gastosPorcent)));
}
