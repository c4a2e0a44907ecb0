/*
 * Read-only queries and small writes the treasury screens share, each built as SQL text with every
 * value passed through CMutual::Q and run through the CMutual instance held in m. The cheque-type
 * lookup goes through the instance's value cache, so repeated questions about one type reuse the
 * first answer.
 */
#include "treasury/UServicioTesoreria.h"

// An empty id leaves out the where clause, so every screen's rows come back, sorted by screen and
// then by means. The left join keeps means with no derived voucher, whose es_cheque column then
// has no value.
PRecSet TServicioTesoreria::FormasDeFormulario(const QString &idFormulario)
{
    QString sql = QStringLiteral(
        "select f.descripcion, ff.id_formulario, f.id_forma_cobropago, f.id_cuenta_contable, "
        "f.id_tipo_analitica, f.pide_analitica, ff.signo_importe, ff.tope_importe, "
        "f.comp_derivado, f.nro_derivado_nulo, ff.control_fecha, f.a_orden, t.es_cheque, "
        "ff.leyenda  from forma_cobropago f join formas_forms ff on "
        "(ff.id_forma=f.id_forma_cobropago) left join tipo_comprob t on "
        "(t.id_tipo_comprob=f.comp_derivado)");
    if (!idFormulario.isEmpty())
        sql += QStringLiteral(" where ff.id_formulario=") + CMutual::Q(idFormulario);
    return m.Consultar(sql + QStringLiteral(" order by ff.id_formulario, f.id_forma_cobropago"));
}

// The cache key is ESCHEQUE followed by the type, so each type is read once. Whatever es_cheque
// holds is reduced to "1" or "0" through EsVerdadero.
QString TServicioTesoreria::EsCheque(const QString &tipo)
{
    const QString v = m.ValorCacheado(
        QStringLiteral("ESCHEQUE") + tipo,
        QStringLiteral("select es_cheque from tipo_comprob where id_tipo_comprob=") +
            CMutual::Q(tipo));
    return m.EsVerdadero(v) ? QStringLiteral("1") : QStringLiteral("0");
}

QString TServicioTesoreria::ChequeraQueContiene(const QString &tipo, const QString &tipoAnalitica,
                                                const QString &idAnalitica, const QString &serie,
                                                const QString &numero)
{
    // %5 fills both bounds, so the number must lie between nro_desde and nro_hasta inclusive. When
    // ranges overlap, ordering by id_chequera with limit 1 returns the lowest id.
    return m.ConsultarValor(
        QStringLiteral("select id_chequera  from chequeras where id_tipo_comprob=%1 and "
                       "id_tipo_analitica=%2 and id_analitica=%3 and letra_serie=%4 and "
                       "nro_desde<=%5 and nro_hasta>=%5 order by id_chequera limit 1")
            .arg(CMutual::Q(tipo), CMutual::Q(tipoAnalitica), CMutual::Q(idAnalitica),
                 CMutual::Q(serie), CMutual::Q(numero)));
}

void TServicioTesoreria::MarcarChequesAMano(const QString &idChequera)
{
    m.Ejecutar(QStringLiteral("update chequeras set cheques_a_mano=1 where id_chequera=") +
               CMutual::Q(idChequera));
}

void TServicioTesoreria::RegistrarChequeEmitido(const QString &idCheque,
                                                const QString &tipoAnalitica,
                                                const QString &idAnalitica)
{
    m.Ejecutar(QStringLiteral("insert into cheques_emitidos_analiticas (id_comprob, "
                              "id_tipo_analitica, id_analitica) values (%1, %2, %3)")
                   .arg(CMutual::Q(idCheque), CMutual::Q(tipoAnalitica), CMutual::Q(idAnalitica)));
}
