/*
 * Serves the employer side of collections: lists an employer's plans and their pending news, marks
 * news with the voucher that sent them and can undo that, reads what an order voucher charged each
 * member, and matches a line of a received employer file to members by file number, surname or
 * document. Every statement goes through the CMutual object m, with each value passed through m.Q.
 * The three file-number searches all go through CandidatosPorLegajo, with width 7 or 6, and then
 * filter its candidates. The voucher that MarcarNovedadEnviada writes is the key that
 * DesmarcarNovedadesEnviadas and EliminarNovedadesDependencia later use to find those news again.
 */
#include "collections/UServicioDependencias.h"

#include "core/uFunciones.h"
#include "members/UServicioSocios.h"

namespace {

// True only for a non-empty text made wholly of the ASCII digits 0 to 9, so signs, spaces and
// other digit scripts are rejected.
bool SoloDigitosNoVacio(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Strips leading zeros but always keeps the last character, so "0123" gives "123" and "000" gives
// "0" rather than an empty text.
QString SinCerosIzquierda(const QString &t)
{
    int i = 0;
    while (i < t.size() - 1 && t[i] == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

// LIKE's own wildcards in a text searched literally.
QString EscaparComodines(const QString &t)
{
    // Puts a backslash before each %, _ and backslash, so "10%" becomes "10\%" and LIKE matches
    // the percent sign literally.
    QString r;
    for (const QChar c : t) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// An empty column gives a default Currency; a non-empty text that Currency::DesdeTexto cannot
// parse throws EMutualError naming the value and column, so a bad row stops the read instead of
// becoming zero.
Currency ImporteDe(const cRecSet *fila, const QString &columna)
{
    const QString t = Valor(fila, columna);
    if (t.isEmpty())
        return Currency();
    const auto v = Currency::DesdeTexto(t);
    if (!v)
        throw EMutualError(
            QStringLiteral("El valor \"%1\" de %2 no es un importe").arg(t, columna));
    return *v;
}

} // namespace

// ---- plans and their news ----

PRecSet TServicioDependencias::ObtenerPlanesDependencia(const QString &tipoAnalitica,
                                                        const QString &idAnalitica)
{
    // Sorted by service code and then plan id, so the plans of one service come together.
    return m.Consultar(QStringLiteral("select * from planes where id_tipo_analitica=%1 and "
                                      "id_analitica=%2 order by codigo_prestacion, idplan")
                           .arg(m.Q(tipoAnalitica), m.Q(idAnalitica)));
}

// Tells whether a valid order voucher of that channel in the period already mentions the code in
// its observations. An empty code returns false without a query, because it would become '%%' and
// match any voucher.
bool TServicioDependencias::ExisteEnvioConcepto(const QString &codigo, const QString &tipoAnalitica,
                                                const QString &periodo, const QString &idAnalitica)
{
    if (codigo.isEmpty())
        return false;
    return m.ConsultarValor(
                QStringLiteral("select count(*) from comprobantes c where c.id_tipo_analitica="
                               "%1 and c.id_analitica=%2 and c.id_tipo_comprob=%3 and ")
                    .arg(m.Q(tipoAnalitica), m.Q(idAnalitica),
                         m.Q(m.Definicion(QStringLiteral("TCOM_OCOBRANZA")))) +
                m.CondEnPeriodo(QStringLiteral("c.fecha_contable"), periodo) +
                QStringLiteral(" and c.observaciones like ") +
                m.Q(QLatin1Char('%') + EscaparComodines(codigo) + QLatin1Char('%')) +
                QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")))
               .toLongLong() != 0;
}

namespace {

// Builds the WHERE clause shared by TieneNovedadesPlan and ObtenerNovedadesPlan, so the count and
// the list always cover the same news. An empty period adds no date filter. A news counts as not
// sent when id_comprob_envio is NULL or an empty text.
QString CondNovedades(CMutual &m, const QString &idPlan, const QString &periodo,
                      bool soloNoEnviadas)
{
    QString w = QStringLiteral(" where id_plan=") + m.Q(idPlan);
    if (!periodo.isEmpty())
        w += QStringLiteral(" and ") + m.CondPeriodoHasta(QStringLiteral("fecha_inicio"), periodo);
    if (soloNoEnviadas)
        w += QStringLiteral(" and (id_comprob_envio is null or id_comprob_envio='')");
    return w;
}

} // namespace

// A count instead of a list, for callers that only need to know whether there is anything to send.
bool TServicioDependencias::TieneNovedadesPlan(const QString &idPlan, const QString &periodo,
                                               bool soloNoEnviadas)
{
    return m.ConsultarValor(QStringLiteral("select count(*) from novedades_prestaciones") +
                            CondNovedades(m, idPlan, periodo, soloNoEnviadas))
               .toLongLong() != 0;
}

QList<TNovedadPlan> TServicioDependencias::ObtenerNovedadesPlan(const QString &idPlan,
                                                                const QString &periodo,
                                                                bool soloNoEnviadas)
{
    // Sorted by member, start date and operation, so each member's news arrive together and in
    // order.
    auto r = m.Consultar(QStringLiteral("select id_socio, id_plan, operacion, id_comprob, "
                                        "fecha_inicio, id_comprob_envio from "
                                        "novedades_prestaciones") +
                         CondNovedades(m, idPlan, periodo, soloNoEnviadas) +
                         QStringLiteral(" order by id_socio, fecha_inicio, operacion"));
    QList<TNovedadPlan> l;
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        l.append({Valor(x, QStringLiteral("id_socio")), Valor(x, QStringLiteral("id_plan")),
                  Valor(x, QStringLiteral("operacion")), Valor(x, QStringLiteral("id_comprob")),
                  CadenaAFecha(Valor(x, QStringLiteral("fecha_inicio"))),
                  Valor(x, QStringLiteral("id_comprob_envio"))});
    return l;
}

// Only news not yet sent are updated, so news already sent under another voucher keep that
// voucher. An empty operation or an invalid date adds no filter, and then every pending news of
// the member in the plan under that voucher is marked.
void TServicioDependencias::MarcarNovedadEnviada(const QString &idComprob, const QString &idSocio,
                                                 const QString &idComprobEnvio,
                                                 const QString &idPlan, const QString &operacion,
                                                 const QDate &fechaInicio)
{
    // News of no voucher have a NULL id_comprob: compared null-safe.
    QString sql =
        QStringLiteral("update novedades_prestaciones set id_comprob_envio=%1 where "
                       "id_comprob <=> %2 and id_socio=%3 and id_plan=%4 and "
                       "(id_comprob_envio is null or id_comprob_envio='')")
            .arg(m.Q(idComprobEnvio), idComprob.isEmpty() ? QStringLiteral("NULL") : m.Q(idComprob),
                 m.Q(idSocio), m.Q(idPlan));
    if (!operacion.isEmpty())
        sql += QStringLiteral(" and operacion=") + m.Q(operacion);
    if (fechaInicio.isValid())
        sql += QStringLiteral(" and fecha_inicio='") + m.FechaSQL(fechaInicio) + QLatin1Char('\'');
    m.Ejecutar(sql);
}

// Passes the news' own key fields, so the row read by ObtenerNovedadesPlan is the one that gets
// marked.
void TServicioDependencias::MarcarNovedadEnviada(const TNovedadPlan &n,
                                                 const QString &idComprobEnvio)
{
    MarcarNovedadEnviada(n.idComprob, n.idSocio, idComprobEnvio, n.idPlan, n.operacion,
                         n.fechaInicio);
}

// Reverses MarcarNovedadEnviada for everything sent under that voucher; those news then count as
// not sent again for soloNoEnviadas.
void TServicioDependencias::DesmarcarNovedadesEnviadas(const QString &idComprobEnvio)
{
    m.Ejecutar(QStringLiteral("update novedades_prestaciones set id_comprob_envio=NULL where "
                              "id_comprob_envio=") +
               m.Q(idComprobEnvio));
}

// Deletes only news whose plan belongs to that employer (the TANA_DEPENDENCIA analytic type) and
// that were sent under that voucher; returns how many rows were deleted.
qint64 TServicioDependencias::EliminarNovedadesDependencia(const QString &idDependencia,
                                                           const QString &idComprobEnvio)
{
    return m.EjecutarContando(
        QStringLiteral("delete n from novedades_prestaciones n join planes p on "
                       "(p.idplan=n.id_plan) where p.id_tipo_analitica=%1 and p.id_analitica=%2 "
                       "and n.id_comprob_envio=%3")
            .arg(m.Q(m.Definicion(QStringLiteral("TANA_DEPENDENCIA"))), m.Q(idDependencia),
                 m.Q(idComprobEnvio)));
}

// ---- the order and the employer ----

QList<TOrdenSocioLeida> TServicioDependencias::ObtenerOrdenesSocios(const QString &tipoAnalitica,
                                                                    const QString &idAnalitica,
                                                                    const QString &periodo)
{
    // Only the order vouchers' own lines: the collection vouchers of the same employer and
    // period also write to the members' receivable.
    auto r = m.Consultar(
        QStringLiteral("select s.id_analitica, s.legajo, s.descripcion, s.sueldobruto, "
                       "sum(a.importe) as importe from comprobantes c join asientos a on "
                       "(a.comprob_derivado=c.id_comprob) join socios s on "
                       "(s.id_analitica=a.id_analitica) where c.id_tipo_analitica=%1 and "
                       "c.id_analitica=%2 and c.periodo=%3 and c.id_tipo_comprob=%4 and "
                       "a.id_tipo_analitica=%5 and a.id_cuenta_contable=%6 and "
                       "a.debe_haber='H' and ")
            .arg(m.Q(tipoAnalitica), m.Q(idAnalitica), m.Q(periodo),
                 m.Q(m.Definicion(QStringLiteral("TCOM_OCOBRANZA"))),
                 m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))),
                 m.Q(m.Definicion(QStringLiteral("CC_ACOBSOCIOS")))) +
        m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(" group by s.id_analitica, s.legajo, s.descripcion, s.sueldobruto order "
                       "by s.id_analitica"));
    // ImporteDe throws on a salary or a sum that is not an amount, so one bad member row fails the
    // whole list.
    QList<TOrdenSocioLeida> l;
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        l.append({Valor(x, QStringLiteral("id_analitica")), Valor(x, QStringLiteral("legajo")),
                  Valor(x, QStringLiteral("descripcion")),
                  ImporteDe(x, QStringLiteral("sueldobruto")),
                  ImporteDe(x, QStringLiteral("importe"))});
    return l;
}

QDate TServicioDependencias::FechaDepositoSueldo(const QString &idDependencia)
{
    // The employer's salary deposit date, read as text and turned into a date by CadenaAFecha.
    return CadenaAFecha(m.ConsultarValor(
        QStringLiteral("select f_deposito_sueldo from dependen where id_analitica=") +
        m.Q(idDependencia)));
}

// ---- the member of a received line ----

QList<TServicioDependencias::TCandidato>
TServicioDependencias::CandidatosPorLegajo(const QString &idDependencia, const QString &legajo,
                                           int ancho, int digitosArchivo)
{
    // Returns no candidates for a number that is empty or not all digits once trimmed, so a
    // surname in the number column matches nobody.
    const QString leido = legajo.trimmed();
    if (!SoloDigitosNoVacio(leido))
        return {};
    const QString numero = SinCerosIzquierda(leido);
    QStringList condiciones;
    // First condition: a stored number of at most ancho characters that, left-padded with zeros,
    // equals the read number padded the same way. With ancho 7, "00123" gives "0000123", which
    // matches stored "123", "0123" and "0000123".
    if (numero.size() <= ancho)
        condiciones << QStringLiteral("(char_length(legajo) <= %1 and lpad(legajo, %1, '0') = %2)")
                           .arg(QString::number(ancho),
                                m.Q(numero.rightJustified(ancho, QLatin1Char('0'))));
    // The employer's file kept only the last digits: every member ending with them is a match.
    if (leido.size() <= digitosArchivo)
        condiciones << QStringLiteral("right(concat(repeat('0', %1), legajo), %1) = %2")
                           .arg(QString::number(digitosArchivo),
                                m.Q(leido.rightJustified(digitosArchivo, QLatin1Char('0'))));
    // A read number longer than both widths gives neither condition, and no query is run.
    if (condiciones.isEmpty())
        return {};
    auto r = m.Consultar(QStringLiteral("select id_analitica, apellido, fecha_baja from socios "
                                        "where iddependencia=%1 and (%2) order by id_analitica")
                             .arg(m.Q(idDependencia), condiciones.join(QStringLiteral(" or "))));
    // A member counts as deregistered when fecha_baja is not empty.
    QList<TCandidato> l;
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        l.append({Valor(x, QStringLiteral("id_analitica")), Valor(x, QStringLiteral("apellido")),
                  !Valor(x, QStringLiteral("fecha_baja")).isEmpty()});
    return l;
}

TSociosEncontrados TServicioDependencias::BuscarSocioPorLegajoApellido(const QString &idDependencia,
                                                                       const QString &legajo,
                                                                       const QString &apellido,
                                                                       int digitosArchivo)
{
    TSociosEncontrados e;
    // Both sides are folded, so "Pérez" matches a candidate whose surname is "GOMEZ PEREZ". An
    // empty surname returns no match, because every surname would contain it.
    const QString buscado = Plegar(apellido.trimmed());
    if (buscado.isEmpty())
        return e;
    for (const TCandidato &c : CandidatosPorLegajo(idDependencia, legajo, 7, digitosArchivo))
        if (Plegar(c.apellido).contains(buscado))
            e.ids << c.id;
    return e;
}

TSociosEncontrados TServicioDependencias::BuscarSocioPorDocumentoGCBA(
    const QString &idDependencia, const QString &codigoDocumento, const QString &nroDocumento)
{
    TSociosEncontrados e;
    const QString leido = nroDocumento.trimmed();
    // Both the number and the document code are required; either one missing returns an empty
    // result without a query.
    if (!SoloDigitosNoVacio(leido) || codigoDocumento.trimmed().isEmpty())
        return e;
    // Stored as typed ("1234567") or already padded ("01234567"): both forms use the index.
    const QString numero = SinCerosIzquierda(leido);
    // The form with no leading zeros and each zero-padded form up to 8 digits go into one IN list:
    // "123" gives "123", "0123" and so on up to "00000123". A number of 8 or more digits keeps
    // only its zero-stripped form.
    QStringList formas{m.Q(numero)};
    for (int ancho = numero.size() + 1; ancho <= 8; ++ancho)
        formas << m.Q(numero.rightJustified(ancho, QLatin1Char('0')));
    auto r = m.Consultar(QStringLiteral("select s.id_analitica from socios s join tipo_documento "
                                        "t on (t.id_tipo_documento=s.id_tipo_documento) where "
                                        "s.iddependencia=%1 and t.codigo_gobierno_ciudad=%2 and "
                                        "s.nro_documento in (%3) order by s.id_analitica")
                             .arg(m.Q(idDependencia), m.Q(codigoDocumento.trimmed()),
                                  formas.join(QLatin1Char(','))));
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        e.ids << Valor(x, QStringLiteral("id_analitica"));
    return e;
}

TSociosEncontrados TServicioDependencias::BuscarSocioActivoPorLegajo(const QString &idDependencia,
                                                                     const QString &legajo,
                                                                     int digitosArchivo)
{
    TSociosEncontrados e;
    // Uses width 6. Deregistered candidates are only counted, so the caller can tell "no member"
    // from "only deregistered members".
    for (const TCandidato &c : CandidatosPorLegajo(idDependencia, legajo, 6, digitosArchivo)) {
        if (c.deBaja)
            ++e.deBaja;
        else
            e.ids << c.id;
    }
    return e;
}

QString TServicioDependencias::CodigoDocumentoGCBA(const QString &idTipoDocumento)
{
    // The value is read through the service object's cache under a key prefixed "GCBADOC|" plus
    // the document type id, so each type has its own entry.
    return m.ValorCacheado(QStringLiteral("GCBADOC|") + idTipoDocumento,
                           QStringLiteral("select codigo_gobierno_ciudad from tipo_documento "
                                          "where id_tipo_documento=") +
                               m.Q(idTipoDocumento));
}

void TServicioDependencias::ActualizarSueldoSocio(const QString &periodo, const QString &idSocio,
                                                  Currency sueldo, const QString &idAnalitica,
                                                  const QString &tipoAnalitica)
{
    // The amount goes to the member service as text with two decimals, through a service built on
    // this same CMutual object.
    TServicioSocios(m).ActualizarSueldoSocio(periodo, idSocio, sueldo.Texto(2), idAnalitica,
                                             tipoAnalitica);
}

QString TServicioDependencias::Plegar(const QString &texto)
{
    // Decomposition form D splits an accented letter into its base letter and a combining mark, so
    // removing the marks below turns "Muñoz" into "Munoz" and then "MUNOZ".
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing &&
            c.category() != QChar::Mark_SpacingCombining && c.category() != QChar::Mark_Enclosing)
            r += c;
    return r.toUpper();
}
