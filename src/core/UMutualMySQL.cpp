/*
 * Supplies the MySQL-dialect parts of the service object: SQL condition fragments over periods and
 * dates, boolean and date literals, the mapping of server error codes to the program's exception
 * types, and identifiers drawn from database sequences. A period is a text of four year digits
 * followed by two month digits, and it becomes a whole-month date range. A factory answers to
 * either of two identifiers. It creates one TMutualMySQL on the first request and returns that
 * same object afterwards. MutualActual and MutualAsignadaOActual hand that object to the screens.
 */
#include "core/UMutualMySQL.h"

#include "core/uFunciones.h"

#include <QHash>

const char *const ID_NUCLEO_1 = "{7F594E34-1FA5-480C-BE37-DAA9EB3817C1}";
const char *const ID_NUCLEO_2 = "{D788BE24-7479-44C6-8719-CD3B394ED504}";

namespace {

QString Anio(const QString &periodo)
{
    return periodo.left(4);
}
QString Mes(const QString &periodo)
{
    return periodo.mid(4, 2);
}

// Gives the month's last day as text, so a period's upper bound is exact for months of 28, 29, 30
// or 31 days. A period that is not a valid year and month falls back to "31".
QString UltimoDia(const QString &periodo)
{
    const QDate d(Anio(periodo).toInt(), Mes(periodo).toInt(), 1);
    return QString::number(d.isValid() ? d.daysInMonth() : 31);
}

} // namespace

// Compares inclusively against a quoted 'yyyy-mm-dd' text of the period's last day.
QString TMutualMySQL::CondPeriodoHasta(const QString &campo, const QString &periodo) const
{
    return QStringLiteral(" (") + campo + QStringLiteral(" <= '") + Anio(periodo) +
           QLatin1Char('-') + Mes(periodo) + QLatin1Char('-') + UltimoDia(periodo) +
           QStringLiteral("') ");
}

QString TMutualMySQL::CondPeriodoDesde(const QString &campo, const QString &periodo) const
{
    return QStringLiteral(" (") + campo + QStringLiteral(" >= '") + Anio(periodo) +
           QLatin1Char('-') + Mes(periodo) + QStringLiteral("-01") + QStringLiteral("') ");
}

// Both bounds are wrapped in parentheses, so the fragment keeps its meaning when it is joined with
// and or or.
QString TMutualMySQL::CondEnPeriodo(const QString &campo, const QString &periodo) const
{
    return QStringLiteral(" (") + CondPeriodoHasta(campo, periodo) + QStringLiteral(" and ") +
           CondPeriodoDesde(campo, periodo) + QStringLiteral(") ");
}

// Under SQL's three-valued logic, a null field makes both the inner condition and its negation
// unknown. Such a row is therefore neither inside nor outside the period.
QString TMutualMySQL::CondFueraDePeriodo(const QString &campo, const QString &periodo) const
{
    return QStringLiteral(" (not ") + CondEnPeriodo(campo, periodo) + QStringLiteral(") ");
}

// Strictly before the period's first day; for non-null values this is the complement of
// CondPeriodoDesde.
QString TMutualMySQL::CondAntesDePeriodo(const QString &campo, const QString &periodo) const
{
    return QStringLiteral(" (") + campo + QStringLiteral(" < '") + Anio(periodo) +
           QLatin1Char('-') + Mes(periodo) + QLatin1Char('-') + QStringLiteral("01') ");
}

// IFNULL is MySQL's two-argument null fallback.
QString TMutualMySQL::SiNulo(const QString &expresion, const QString &valor) const
{
    return QStringLiteral(" IFNULL(") + expresion + QLatin1Char(',') + valor + QStringLiteral(") ");
}

QString TMutualMySQL::FechaHoraSQL(const QDateTime &fh) const
{
    // Fourteen digits with no separators, the compact form MySQL reads as a datetime literal.
    return fh.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString TMutualMySQL::CondFechaHasta(const QString &campo, const QDate &fecha) const
{
    return QStringLiteral(" ( ") + campo + QStringLiteral(" <= '") + FechaSQL(fecha) +
           QStringLiteral("' ) ");
}

QString TMutualMySQL::CondFechaDesde(const QString &campo, const QDate &fecha) const
{
    return QStringLiteral(" ( ") + campo + QStringLiteral(" >= '") + FechaSQL(fecha) +
           QStringLiteral("' ) ");
}

QString TMutualMySQL::CondEntreFechas(const QString &campo, const QDate &desde,
                                      const QDate &hasta) const
{
    return QStringLiteral(" ( ") + CondFechaDesde(campo, desde) + QStringLiteral(" AND ") +
           CondFechaHasta(campo, hasta) + QStringLiteral(" ) ");
}

// Always throws. Each code picks an exception type that callers can catch separately: a duplicate
// key, a lock wait or deadlock, or a lost connection. Every other code becomes the generic
// database error.
void TMutualMySQL::ManejarErrorBD(const EBDAccessError &e)
{
    // The generic text is followed by the server's own words, so that whoever supports the user
    // can tell a lock wait from a full disk from a too-long text.
    const QString detalle =
        QStringLiteral("Error de Base de Datos") + QLatin1Char('\n') + e.Mensaje();
    switch (e.Codigo()) {
    case 1062: // ER_DUP_ENTRY
        // Unlike the other cases, the duplicate-key exception carries only a fixed text, without
        // the server's message.
        throw EMutualMySQLClaveDuplicada(QStringLiteral("Clave duplicada"));
    case 1205: // ER_LOCK_WAIT_TIMEOUT
    case 1213: // ER_LOCK_DEADLOCK
        throw EMutualBloqueo(detalle);
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
        throw EMutualConexionPerdida(detalle);
    default:
        throw EMutualMySQLError(detalle);
    }
}

// An unknown name yields the empty QString that QHash::value returns by default. SiguienteValor
// turns that into an exception.
QString TMutualMySQL::TablaSecuencia(const QString &secuencia)
{
    // Built once, on the first call, and shared by every later lookup.
    static const QHash<QString, QString> tabla = {
        {QStringLiteral("NucleoSeqIDComprobante"), QStringLiteral("seq_id_comprobante")},
        {QStringLiteral("NucleoSeqIDCuentaContable"), QStringLiteral("seq_id_cuenta_contable")},
        {QStringLiteral("NucleoSeqIDPais"), QStringLiteral("seq_id_pais")},
        {QStringLiteral("NucleoSeqIDProvincia"), QStringLiteral("seq_id_provincia")},
        {QStringLiteral("NucleoSeqIDLocalidad"), QStringLiteral("seq_id_localidad")},
        {QStringLiteral("NucleoSeqIDTipoDocumento"), QStringLiteral("seq_id_tipo_documento")},
        {QStringLiteral("MutualSeqIDConceptoDescuento"),
         QStringLiteral("seq_id_conceptos_descuento")},
        {QStringLiteral("MutualSeqIDSocios"), QStringLiteral("seq_id_socios")},
        {QStringLiteral("MutualSeqIDMotivosAlta"), QStringLiteral("seq_id_motivos_alta")},
        {QStringLiteral("MutualSeqIDTipoSocio"), QStringLiteral("seq_id_tipo_socio")},
        {QStringLiteral("MutualSeqIDFormularios"), QStringLiteral("seq_id_formularios")},
        {QStringLiteral("MutualSeqIDTipoEmpleado"), QStringLiteral("seq_id_tipo_empleado")},
        {QStringLiteral("MutualSeqIDBancos"), QStringLiteral("seq_id_bancos")},
        {QStringLiteral("MutualSeqIDDependen"), QStringLiteral("seq_id_dependen")},
        {QStringLiteral("MutualSeqIDProveedores"), QStringLiteral("seq_id_proveedores")},
        {QStringLiteral("MutualSeqIDPlanes"), QStringLiteral("seq_id_planes")},
        {QStringLiteral("MutualSeqIDUsuarios"), QStringLiteral("seq_id_usuarios")},
        {QStringLiteral("NucleoSeqIDPerfil"), QStringLiteral("seq_id_perfiles")},
        {QStringLiteral("NucleoSeqIDFormaCobroPago"), QStringLiteral("seq_id_formas_cobropago")},
        {QStringLiteral("NucleoSeqIDChequeras"), QStringLiteral("seq_id_chequeras")},
        {QStringLiteral("MutualSeqIDResultadosCobranza"),
         QStringLiteral("seq_id_resultados_cobranza")},
        {QStringLiteral("NucleoSeqIDReglas"), QStringLiteral("seq_id_reglas")},
        {QStringLiteral("NucleoSeqIDJuegosReglas"), QStringLiteral("seq_id_juegos_reglas")},
        {QStringLiteral("MutualSeqIDEstadosSocios"), QStringLiteral("seq_id_estados_socios")},
    };
    return tabla.value(secuencia);
}

qint64 TMutualMySQL::SiguienteValor(const QString &secuencia)
{
    const QString tabla = TablaSecuencia(secuencia);
    if (tabla.isEmpty())
        throw EMutualMySQLError(QStringLiteral("No se conoce la secuencia ") + secuencia);
    // A MariaDB sequence: no row stays locked until the transaction ends, so a long save on one
    // workstation never holds up the identifiers of the others. A rolled-back value is skipped.
    bool ok = false;
    // A non-numeric or empty answer leaves ok false. It is then reported as a failure instead of
    // being returned as 0.
    const qint64 v =
        ConsultarValor(QStringLiteral("select next value for ") + tabla).toLongLong(&ok);
    if (!ok)
        throw EMutualMySQLError(QStringLiteral("No se pudo obtener un valor de la secuencia ") +
                                secuencia);
    return v;
}

QString TMutualMySQL::CondBooleana(const QString &campo, bool valor) const
{
    // Booleans are stored as the numbers 1 and 0, so a condition reads as (campo=1).
    return QLatin1Char('(') + campo + QLatin1Char('=') + BooleanoSQL(valor) + QLatin1Char(')');
}

QString TMutualMySQL::BooleanoSQL(bool valor) const
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

QString TMutualMySQL::FechaSQL(const QDate &fecha) const
{
    return fecha.toString(QStringLiteral("yyyy-MM-dd"));
}

bool TMutualMySQL::EsVerdadero(const QString &texto) const
{
    // Only the exact text "1" counts as true; "true", "0" and an empty text are all false.
    return texto == QLatin1String("1");
}

QString TMutualMySQL::AsignacionBooleana(const QString &campo, bool valor) const
{
    return campo + QLatin1Char('=') + BooleanoSQL(valor);
}

QDate TMutualMySQL::TextoAFecha(const QString &texto) const
{
    return CadenaAFecha(texto);
}

QString TMutualMySQL::PeriodoDeFecha(const QString &texto) const
{
    // A separator in the third character marks day-first text, either dd/mm/yyyy or dd-mm-yyyy;
    // anything else is taken as year-first. Both forms give yyyymm, the period form the conditions
    // above expect.
    if (texto.size() >= 3 && (texto[2] == QLatin1Char('/') || texto[2] == QLatin1Char('-')))
        return texto.mid(6, 4) + texto.mid(3, 2); // dd/mm/yyyy
    return texto.left(4) + texto.mid(5, 2);       // yyyy-mm-dd
}

QDate TMutualMySQL::FechaServidor()
{
    try {
        // Asks the server for its own clock, so the date does not depend on the workstation's
        // clock.
        return TextoAFecha(m_bd->ConsultarValor(QStringLiteral("SELECT NOW()")));
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

// ---- factory ----

namespace {

class TFabricaMySQL : public TNucleoFactory
{
public:
    TNucleo *Crear(const QString &identificador) override
    {
        // Any identifier other than the two known ones gets nullptr.
        if (identificador != QLatin1String(ID_NUCLEO_1) &&
            identificador != QLatin1String(ID_NUCLEO_2))
            return nullptr;
        // Created on the first request and owned by the factory. Both identifiers share this
        // single instance.
        if (!m_instancia)
            m_instancia = std::make_unique<TMutualMySQL>();
        return m_instancia.get();
    }

private:
    std::unique_ptr<TMutualMySQL> m_instancia;
};

} // namespace

void RegistrarFabricaMySQL()
{
    TNucleoFactory::Registrar(std::make_unique<TFabricaMySQL>());
}

CMutual *MutualActual()
{
    // dynamic_cast gives nullptr when the factory returns nothing, or returns an object that is
    // not a CMutual.
    return dynamic_cast<CMutual *>(TNucleoFactory::Create(QLatin1String(ID_NUCLEO_1)));
}

CMutual &MutualAsignadaOActual(CMutual *asignada)
{
    // An assigned object takes precedence; without one, the current object is looked up. Having
    // neither throws rather than producing a null reference.
    CMutual *m = asignada ? asignada : MutualActual();
    if (!m)
        throw EMutualError(QStringLiteral("No hay conexión con la base de datos"));
    return *m;
}
