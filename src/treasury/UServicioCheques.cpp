/*
 * SQL access for cheques, checkbooks and their print-format sequences. Statements are built as
 * text, with strings quoted through CMutual::Q and numbers through QString::number. Reads return
 * PRecSet record chains that callers test for null before walking them with Siguiente. Writes go
 * through Ejecutar, and only BorrarChequera opens a transaction itself. Cheque numbering works on
 * comprobantes rows of the TanaBanco analytic type: ChequesNoEmitidos lists the unnumbered ones,
 * CantidadNumerados counts a number range, BloquearChequeSinNumero locks one row, and
 * AvanzarChequera moves a checkbook's next number. ListarChequesEmitidos and
 * ComprobantesAplicadosPor feed the issued-cheques listing.
 */
#include "treasury/UServicioCheques.h"

namespace {

// Shorthand for CMutual::Q, used for every string value placed in the SQL.
QString Q(const QString &v)
{
    return CMutual::Q(v);
}

// Numbers are placed as plain digits, unquoted.
QString N(qint64 v)
{
    return QString::number(v);
}

} // namespace

PRecSet TServicioCheques::ListarChequeras()
{
    // The left join keeps checkbooks whose voucher type has no row, with an empty description.
    return m.Consultar(QStringLiteral(
        "select c.*, t.descripcion as desc_tipo_comprob  from chequeras c left join tipo_comprob "
        "t on (t.id_tipo_comprob=c.id_tipo_comprob) order by c.id_chequera"));
}

std::optional<TChequera> TServicioCheques::LeerChequera(const QString &id)
{
    auto r = m.Consultar(QStringLiteral("select * from chequeras where id_chequera=") + Q(id));
    // No row for the id gives nullopt rather than an empty TChequera.
    if (!r)
        return std::nullopt;
    TChequera c;
    c.id = r->Valor(QStringLiteral("id_chequera"));
    c.tipoAnalitica = r->Valor(QStringLiteral("id_tipo_analitica"));
    c.idAnalitica = r->Valor(QStringLiteral("id_analitica"));
    c.tipoComprob = r->Valor(QStringLiteral("id_tipo_comprob"));
    c.nroChequera = r->Valor(QStringLiteral("nro_chequera"));
    c.tipo = r->Valor(QStringLiteral("tipo"));
    c.letraSerie = r->Valor(QStringLiteral("letra_serie"));
    // Numeric columns go through toLongLong and toInt, so an empty or non-numeric value becomes 0.
    c.desde = r->Valor(QStringLiteral("nro_desde")).toLongLong();
    c.hasta = r->Valor(QStringLiteral("nro_hasta")).toLongLong();
    // Boolean columns are read through EsVerdadero, so their storage form stays inside CMutual.
    c.activa = m.EsVerdadero(r->Valor(QStringLiteral("activa")));
    c.proximo = r->Valor(QStringLiteral("prox_nro")).toLongLong();
    c.proxSec = r->Valor(QStringLiteral("prox_sec")).toInt();
    c.chequesAMano = m.EsVerdadero(r->Valor(QStringLiteral("cheques_a_mano")));
    return c;
}

PRecSet TServicioCheques::ListarTiposCheque()
{
    // CondBooleana writes the es_cheque test in the database's boolean form.
    return m.Consultar(QStringLiteral("select * from tipo_comprob where ") +
                       m.CondBooleana(QStringLiteral("es_cheque"), true) +
                       QStringLiteral(" order by id_tipo_comprob"));
}

QString TServicioCheques::AltaChequera(const TChequera &c)
{
    // The new id comes from the NucleoSeqIDChequeras sequence, formatted as Id5.
    const QString id =
        m.FormatearId(TNucleo::Id5, m.SiguienteValor(QStringLiteral("NucleoSeqIDChequeras")));
    // A multi-argument arg takes at most nine values, so %10 to %12 are filled by a second call.
    // cheques_a_mano is always inserted as 0, whatever the struct holds.
    m.Ejecutar(QStringLiteral("insert into chequeras (id_chequera, id_tipo_analitica, "
                              "id_analitica, id_tipo_comprob, nro_chequera, tipo, letra_serie, "
                              "nro_desde, nro_hasta, activa, prox_nro, prox_sec, cheques_a_mano) "
                              "values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, 0)")
                   .arg(Q(id), Q(c.tipoAnalitica), Q(c.idAnalitica), Q(c.tipoComprob),
                        Q(c.nroChequera), Q(c.tipo), Q(c.letraSerie), N(c.desde), N(c.hasta))
                   .arg(m.BooleanoSQL(c.activa), N(c.proximo), N(c.proxSec)));
    return id;
}

void TServicioCheques::ModificarChequera(const TChequera &c)
{
    // %1, the id, fills the where clause. cheques_a_mano is not part of this update.
    m.Ejecutar(QStringLiteral("update chequeras set id_tipo_analitica=%2, id_analitica=%3, "
                              "id_tipo_comprob=%4, nro_chequera=%5, tipo=%6, letra_serie=%7, "
                              "nro_desde=%8, nro_hasta=%9, activa=%10, prox_nro=%11, prox_sec=%12 "
                              "where id_chequera=%1")
                   .arg(Q(c.id), Q(c.tipoAnalitica), Q(c.idAnalitica), Q(c.tipoComprob),
                        Q(c.nroChequera), Q(c.tipo), Q(c.letraSerie), N(c.desde), N(c.hasta))
                   .arg(m.BooleanoSQL(c.activa), N(c.proximo), N(c.proxSec)));
}

void TServicioCheques::BorrarChequera(const QString &id)
{
    // The sequences are deleted before the checkbook, inside one transaction, so a failure leaves
    // both tables as they were.
    m.EjecutarEnTransaccion([&] {
        m.Ejecutar(QStringLiteral("delete from secuencia_chequera where id_chequera=") + Q(id));
        m.Ejecutar(QStringLiteral("delete from chequeras where id_chequera=") + Q(id));
    });
}

PRecSet TServicioCheques::ListarFormatos()
{
    return m.Consultar(
        QStringLiteral("select id_formato, descripcion from formato_cheque order by id_formato"));
}

PRecSet TServicioCheques::SecuenciasDeChequera(const QString &id)
{
    // The left join keeps sequences whose format has no row.
    return m.Consultar(QStringLiteral("select s.secuencia, s.id_formato, f.descripcion, f.cadena  "
                                      "from secuencia_chequera s left join formato_cheque f on "
                                      "(f.id_formato=s.id_formato) where s.id_chequera=%1 order "
                                      "by s.secuencia")
                           .arg(Q(id)));
}

void TServicioCheques::AltaSecuencia(const QString &chequera, int secuencia, const QString &formato)
{
    m.Ejecutar(QStringLiteral("insert into secuencia_chequera (id_chequera, secuencia, "
                              "id_formato) values (%1, %2, %3)")
                   .arg(Q(chequera), N(secuencia), Q(formato)));
}

void TServicioCheques::ModificarSecuencia(const QString &chequera, int secuencia,
                                          const QString &formato)
{
    // A sequence is keyed by checkbook and sequence number, and only its format changes.
    m.Ejecutar(QStringLiteral("update secuencia_chequera set id_formato=%3 where id_chequera=%1 "
                              "and secuencia=%2")
                   .arg(Q(chequera), N(secuencia), Q(formato)));
}

void TServicioCheques::BorrarSecuencia(const QString &chequera, int secuencia)
{
    m.Ejecutar(QStringLiteral("delete from secuencia_chequera where id_chequera=%1 and "
                              "secuencia=%2")
                   .arg(Q(chequera), N(secuencia)));
}

PRecSet TServicioCheques::ChequesDeChequera(const TChequera &c)
{
    // A checkbook's cheques are the current vouchers with its type, bank analytic and letter whose
    // number lies in its range.
    return m.Consultar(
        QStringLiteral("select * from comprobantes where id_tipo_comprob=%1 and "
                       "id_tipo_analitica=%2 and id_analitica=%3 and letra_comprob=%4 and "
                       "nro_comprob between %5 and %6 and %7 order by letra_comprob, "
                       "nro_sucursal, nro_comprob")
            .arg(Q(c.tipoComprob), Q(c.tipoAnalitica), Q(c.idAnalitica), Q(c.letraSerie),
                 N(c.desde), N(c.hasta), m.CondVigente()));
}

void TServicioCheques::QuitarNumero(const QString &idComprob)
{
    m.QuitarNumeroComprobante(idComprob);
}

PRecSet TServicioCheques::ListarBancos()
{
    return m.Consultar(QStringLiteral("select * from bancos order by descripcion"));
}

PRecSet TServicioCheques::ListarDependencias()
{
    return m.Consultar(QStringLiteral("select * from dependen order by descripcion"));
}

PRecSet TServicioCheques::ChequerasActivas(const QString &banco, const QString &tipo)
{
    // Only checkbooks with numbers left qualify: a range of 1 to 50 with prox_nro at 51 is
    // excluded.
    return m.Consultar(
        QStringLiteral("select c.*, t.descripcion as desc_tipo_comprob  from chequeras c join "
                       "tipo_comprob t on (t.id_tipo_comprob=c.id_tipo_comprob) where "
                       "c.id_tipo_analitica=%1 and c.id_analitica=%2 and c.tipo=%3 and %4 and "
                       "c.prox_nro<=c.nro_hasta order by c.id_chequera")
            .arg(Q(TanaBanco()), Q(banco), Q(tipo),
                 m.CondBooleana(QStringLiteral("c.activa"), true)));
}

PRecSet TServicioCheques::ChequesNoEmitidos(const QString &banco, const QString &dependencia)
{
    QString sql = QStringLiteral("select c.*  from comprobantes c join tipo_comprob t on "
                                 "(t.id_tipo_comprob=c.id_tipo_comprob) ");
    // With an employer given, the inner joins keep only cheques whose destination is a member of
    // that employer.
    if (!dependencia.isEmpty())
        sql += QStringLiteral("join cheques_emitidos_analiticas a on (a.id_comprob=c.id_comprob) "
                              "join socios s on (a.id_tipo_analitica=%1 and "
                              "s.id_analitica=a.id_analitica and s.iddependencia=%2) ")
                   .arg(Q(m.Definicion(QStringLiteral("TANA_SOCIO"))), Q(dependencia));
    // Unnumbered, current cheque vouchers of the bank, ordered by delivery date and then id.
    sql += QStringLiteral("where %1 and c.id_tipo_analitica=%2 and c.id_analitica=%3 and "
                          "c.nro_comprob is null and %4 order by c.fecha_entrega, c.id_comprob")
               .arg(m.CondBooleana(QStringLiteral("t.es_cheque"), true), Q(TanaBanco()), Q(banco),
                    m.CondVigente(QStringLiteral("c.")));
    return m.Consultar(sql);
}

int TServicioCheques::CantidadNumerados(const QString &banco, const QString &letra, qint64 desde,
                                        qint64 hasta, const QString &excepto)
{
    // Counts vouchers of the bank and letter already numbered within the range. excepto leaves one
    // voucher out, so a cheque can check a range without counting itself.
    QString sql = QStringLiteral("select count(*) from comprobantes where id_tipo_analitica=%1 "
                                 "and id_analitica=%2 and letra_comprob=%3 and nro_comprob "
                                 "between %4 and %5")
                      .arg(Q(TanaBanco()), Q(banco), Q(letra), N(desde), N(hasta));
    if (!excepto.isEmpty())
        sql += QStringLiteral(" and id_comprob<>") + Q(excepto);
    // The count arrives as text and is converted with toInt.
    return m.ConsultarValor(sql).toInt();
}

bool TServicioCheques::BloquearChequeSinNumero(const QString &idComprob)
{
    // The row lock ("for update") lasts until the caller's transaction ends, so the check runs
    // inside one.
    auto r = m.Consultar(QStringLiteral("select nro_comprob from comprobantes where "
                                        "id_comprob=%1 and %2 for update")
                             .arg(Q(idComprob), m.CondVigente()));
    // True only when the voucher exists, is current and still has no number.
    return r && r->Valor(QStringLiteral("nro_comprob")).isEmpty();
}

void TServicioCheques::AvanzarChequera(const QString &id, qint64 proxNro, int proxSec)
{
    // Moving the next number also clears cheques_a_mano.
    m.Ejecutar(QStringLiteral("update chequeras set prox_nro=%2, prox_sec=%3, cheques_a_mano=0 "
                              "where id_chequera=%1")
                   .arg(Q(id), N(proxNro), N(proxSec)));
}

PRecSet TServicioCheques::ListarChequesEmitidos(int tipoFecha, const QString &banco,
                                                const QDate &desde, const QDate &hasta)
{
    // 1 selects the emission date and 2 the delivery date, and any other value selects the last
    // print date, matching the listing's TTipoFecha values.
    const QString campo = tipoFecha == 1   ? QStringLiteral("c.fecha_emision")
                          : tipoFecha == 2 ? QStringLiteral("c.fecha_entrega")
                                           : QStringLiteral("c.fecha_ultima_impresion");
    // The inner join on d drops cheques with no origin voucher, and both c and d must be current.
    // The left join keeps cheques with no destination analytic, whose type columns come back
    // empty.
    QString sql =
        QStringLiteral(
            "select d.id_comprob, c.id_comprob as id_cheque, c.observaciones as a_orden_de, "
            "c.letra_comprob, c.nro_comprob, d.id_tipo_comprob as tipo_comprob_orig, "
            "d.letra_comprob as letra_comprob_orig, d.nro_sucursal as sucursal_comprob_orig, "
            "d.nro_comprob as nro_comprob_orig, c.importe, b.descripcion as banco, "
            "c.fecha_emision, "
            "c.fecha_entrega, c.fecha_ultima_impresion, ca.id_tipo_analitica as "
            "tipo_analitica_destinatario, ca.id_analitica as analitica_destinatario  from "
            "comprobantes c join tipo_comprob tc on (tc.id_tipo_comprob=c.id_tipo_comprob and %1) "
            "join bancos b on (b.id_analitica=c.id_analitica) join comprobantes d on "
            "(c.id_comprob_origen=d.id_comprob) left join cheques_emitidos_analiticas ca on "
            "(ca.id_comprob=c.id_comprob) where %2 and c.nro_comprob is not null and %3 and %4")
            .arg(m.CondBooleana(QStringLiteral("tc.es_cheque"), true),
                 m.CondEntreFechas(campo, desde, hasta), m.CondVigente(QStringLiteral("c.")),
                 m.CondVigente(QStringLiteral("d.")));
    // An empty bank lists every bank.
    if (!banco.isEmpty())
        sql += QStringLiteral(" and c.id_analitica=") + Q(banco);
    // Rows are ordered by bank name, then letter, then number.
    return m.Consultar(sql +
                       QStringLiteral(" order by b.descripcion, c.letra_comprob, c.nro_comprob"));
}

PRecSet TServicioCheques::ComprobantesAplicadosPor(const QString &id, const QString &excluido)
{
    // debe_haber is part of the distinct row, so a voucher applied both in debe and haber appears
    // twice, once for each side.
    return m.Consultar(
        QStringLiteral("select distinct c.id_comprob, c.id_tipo_comprob, c.letra_comprob, "
                       "c.nro_sucursal, c.nro_comprob, c.importe, c.id_tipo_analitica, "
                       "c.id_analitica, a.debe_haber  from asientos a join comprobantes c on "
                       "(a.apl_comprob=c.id_comprob) where a.comprob_origen=%1 and "
                       "c.id_comprob<>%2 order by c.id_comprob")
            .arg(Q(id), Q(excluido)));
}
