/*
 * Runs the accounting core's database work through one connection, m_bd. Every statement goes
 * through Consultar, ConsultarValor, Ejecutar or EjecutarContando, or through PasoBD around a
 * direct m_bd call; pending ledger lines are sent first, and a database error becomes an
 * ENucleoError through FallaBD. TTransaccion nests work: the outermost guard opens a real
 * transaction and inner ones use savepoints. EjecutarEnTransaccion runs a whole unit again after a
 * deadlock or a lock wait timeout. The per-transaction state is the sequence cache, the new
 * vouchers, the reserved sequences and the queued lines, and OlvidarTransaccion clears it on
 * commit or rollback. On top sit fiscal years and periods, definitions, voucher numbering, voucher
 * and ledger inserts, balances, drops, configuration and the registered factory.
 */
#include "core/UNucleo.h"

#include "core/uFunciones.h"
#include "data/uSQL.h"
#include "platform/UIni.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <thread>

TNucleo::TNucleo() = default;
TNucleo::~TNucleo() = default;

// Quotes a value as an SQL literal through ComillasSQL. Every text value this file puts into a
// statement goes through here, including numbers that are held as text.
QString TNucleo::Q(const QString &valor)
{
    return ComillasSQL(valor);
}

// Builds the path of ORBELIA.INI inside m_carpetaConfig, or inside the process's current directory
// when no folder is configured.
QString TNucleo::RutaOrbeliaIni() const
{
    const QString carpeta = m_carpetaConfig.isEmpty() ? QDir::currentPath() : m_carpetaConfig;
    return QDir(carpeta).filePath(QStringLiteral("ORBELIA.INI"));
}

// Never returns normally. The retry flags are set before ManejarErrorBD runs, so they stay set
// whatever that call throws. If it returns, an ENucleoError is thrown that carries the server's
// message as context. Only codes 1213 and 1205 make the unit retryable.
void TNucleo::FallaBD(const EBDAccessError &e)
{
    // 1213: the server chose this transaction as a deadlock victim and rolled it back; 1205: a
    // lock wait timed out. Either way the unit can succeed when it runs again.
    if (e.Codigo() == 1213 || e.Codigo() == 1205) {
        m_reintentarUnidad = true;
        // A lock wait timeout is recorded apart from a deadlock because EjecutarEnTransaccion
        // gives it its own limit, kIntentosTrasEspera.
        m_fallaPorEspera = e.Codigo() == 1205;
    }
    ManejarErrorBD(e);
    throw ENucleoError(ConContexto(QStringLiteral("Error de Base de Datos"), e.Mensaje()));
}

// Queued ledger lines are sent first so that the query sees them. The catch needs no return after
// it because FallaBD always throws.
PRecSet TNucleo::Consultar(const QString &sql)
{
    EnviarAsientosPendientes();
    try {
        return m_bd->Consultar(sql);
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

// Same path as Consultar, returning the first value of the result as text.
QString TNucleo::ConsultarValor(const QString &sql)
{
    EnviarAsientosPendientes();
    try {
        return m_bd->ConsultarValor(sql);
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

// Returns true whenever the statement ran. A failure throws through FallaBD rather than returning
// false.
bool TNucleo::Ejecutar(const QString &sql)
{
    EnviarAsientosPendientes();
    try {
        m_bd->Ejecutar(sql);
        return true;
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

// Returns the number of rows the statement affected, as m_bd reports it, after sending the queued
// lines.
qint64 TNucleo::EjecutarContando(const QString &sql)
{
    EnviarAsientosPendientes();
    try {
        return m_bd->EjecutarContando(sql);
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

// ---- transaction guard ----

TTransaccion::TTransaccion(TNucleo &nucleo) : m_nucleo(nucleo)
{
    // Only the outermost guard starts a real transaction. Deeper guards take a savepoint, so that
    // their rollback undoes only their own part.
    if (m_nucleo.m_nivelTransaccion == 0) {
        m_nucleo.IniciarTransaccion();
    } else {
        // Lines pending before the savepoint are not undone with it.
        m_nucleo.EnviarAsientosPendientes();
        // The counter is incremented before the name is built, so the first savepoint is orbelia_1
        // and the next orbelia_2. The counter is not reset here, so the name of every savepoint
        // still open is distinct.
        m_puntoGuardado = QStringLiteral("orbelia_%1").arg(++m_nucleo.m_puntosGuardado);
        m_nucleo.PuntoGuardado(&IBD::CrearPuntoGuardado, m_puntoGuardado);
    }
    // The level rises only after the transaction or savepoint exists. If either step throws, the
    // constructor fails and the level is left unchanged.
    ++m_nucleo.m_nivelTransaccion;
}

// Calling this a second time does nothing. At the outermost level it sends the queued lines,
// commits and clears the transaction's state. An inner guard only releases its savepoint, which
// leaves its work inside the enclosing transaction.
void TTransaccion::Confirmar()
{
    if (m_terminada)
        return;
    if (m_puntoGuardado.isEmpty()) {
        m_nucleo.EnviarAsientosPendientes();
        m_nucleo.ConfirmarTransaccion();
        // The item locks ended with the transaction: the next one reads the numbers afresh.
        m_nucleo.OlvidarTransaccion();
    } else
        m_nucleo.PuntoGuardado(&IBD::LiberarPuntoGuardado, m_puntoGuardado);
    m_terminada = true;
    --m_nucleo.m_nivelTransaccion;
}

// Runs only for a guard that was not confirmed, including one unwound by an exception. The level
// drops before the rollback is tried. OlvidarTransaccion runs here at every level, so rolling back
// an inner savepoint also empties the caches and queued lines of the enclosing transaction.
TTransaccion::~TTransaccion()
{
    if (m_terminada)
        return;
    --m_nucleo.m_nivelTransaccion;
    try {
        if (m_puntoGuardado.isEmpty()) {
            m_nucleo.AnularTransaccion();
        } else {
            // Rolling back to a savepoint leaves it in place, so it is released afterwards to drop
            // it.
            m_nucleo.PuntoGuardado(&IBD::VolverAPuntoGuardado, m_puntoGuardado);
            m_nucleo.PuntoGuardado(&IBD::LiberarPuntoGuardado, m_puntoGuardado);
        }
    } catch (const std::exception &) {
        // The failure that brought us here is the one to report; after a deadlock the server
        // has already rolled back and the savepoint is gone.
    }
    m_nucleo.OlvidarTransaccion();
}

// Calls the given IBD savepoint member (create, release or roll back) on m_bd with the name, and
// sends any database error through FallaBD.
void TNucleo::PuntoGuardado(void (IBD::*paso)(const QString &), const QString &nombre)
{
    try {
        ((*m_bd).*paso)(nombre);
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

// ---- units of work ----

void TNucleo::OlvidarTransaccion()
{
    // Application sequences handed out inside rolled-back work were never written, and those of
    // committed work may be followed by other workstations' lines once the item is unlocked.
    m_cacheSecuencias.Limpiar();
    // Queued lines are dropped as well. On commit they were sent just before; after a rollback
    // they belong to work that is being undone and must not go out with the next statement.
    m_comprobantesNuevos.clear();
    m_secuenciasReservadas.clear();
    m_asientosPendientes.clear();
}

// Runs trabajo as one unit that commits at the end, running it again when FallaBD marked the
// failure as retryable.
void TNucleo::EjecutarEnTransaccion(const std::function<void()> &trabajo)
{
    // When already inside a transaction, the work gets a savepoint and no retry. An exception
    // passes to the enclosing unit after the guard's destructor has rolled back to the savepoint.
    if (m_nivelTransaccion > 0) {
        // Part of an enclosing unit: that unit decides whether the whole runs again.
        TTransaccion parte(*this);
        trabajo();
        parte.Confirmar();
        return;
    }
    using Reloj = std::chrono::steady_clock;
    const Reloj::time_point inicio = Reloj::now();
    // The pause starts at kPausaInicial and doubles after each retry, up to kPausaMaxima.
    auto pausa = kPausaInicial;
    for (int intento = 1;; ++intento) {
        // The flags are cleared on every try because FallaBD only ever sets them.
        m_reintentarUnidad = false;
        m_fallaPorEspera = false;
        try {
            TTransaccion unidad(*this);
            trabajo();
            unidad.Confirmar();
            // m_reintentos.unidades counts the units that needed more than one try. maxIntentos
            // keeps the highest try count seen, whether the unit succeeded or failed.
            if (intento > 1)
                ++m_reintentos.unidades;
            m_reintentos.maxIntentos = std::max(m_reintentos.maxIntentos, intento);
            return;
        } catch (const std::exception &) {
            // By the time this runs, the unit's guard has already rolled back. A lock wait timeout
            // stops after kIntentosTrasEspera tries. A deadlock stops after kIntentosUnidad tries,
            // or when the time spent so far plus the next pause would go past m_plazoReintentos.
            const bool agotado = m_fallaPorEspera
                                     ? intento >= kIntentosTrasEspera
                                     : intento >= kIntentosUnidad ||
                                           Reloj::now() - inicio + pausa > m_plazoReintentos;
            // Any exception that FallaBD did not mark as retryable is rethrown at once, as is a
            // retryable one whose limit is reached.
            if (!m_reintentarUnidad || agotado) {
                m_reintentos.maxIntentos = std::max(m_reintentos.maxIntentos, intento);
                throw;
            }
        }
        ++m_reintentos.reintentos;
        // Between half the pause and the whole of it: the other office has finished its save
        // by then, and two that failed together do not try again at the same moment.
        const auto mitad = pausa.count() / 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(
            mitad + QRandomGenerator::global()->bounded(static_cast<qint64>(mitad + 1))));
        // Doubling continues from the capped value: once kPausaMaxima is reached, every later
        // pause draws from that same range.
        pausa = std::min(pausa * 2, kPausaMaxima);
    }
}

// Looks the key up in m_cache and, on ECacheMiss, runs the query once and stores what it returned.
// An empty result is stored too, so a missing row is not queried again. Callers prefix the key by
// kind, as TCOMPROP, TABANA and ABREVCOMP do.
QString TNucleo::ValorCacheado(const QString &clave, const QString &sql)
{
    try {
        return m_cache.Obtener(clave);
    } catch (const ECacheMiss &) {
        const QString v = ConsultarValor(sql);
        m_cache.Guardar(clave, v);
        return v;
    }
}

// ---- fiscal years and periods ----

PRecSet TNucleo::ListarEstadosEjercicio()
{
    return Consultar(QStringLiteral("select *  from estados_ejercicio"));
}

PRecSet TNucleo::ListarEjercicios()
{
    // Each fiscal year comes with its state's description and cierre flag, ordered by its first
    // period.
    return Consultar(QStringLiteral(
        "select e.*, ee.descripcion as estado_descripcion, ee.cierre  from ejercicios e join "
        "estados_ejercicio ee on (estado = id_estado_ejercicio)  order by periodo_desde"));
}

PRecSet TNucleo::ListarPeriodos()
{
    return Consultar(QStringLiteral("select *  from periodos order by periodo"));
}

// count(*) arrives as text. An empty or "0" answer means the year does not exist.
bool TNucleo::ExisteEjercicio(const QString &nombre)
{
    const QString n = ConsultarValor(
        QStringLiteral("select count(*)  from ejercicios where ejercicio=") + Q(nombre));
    return !n.isEmpty() && n != QLatin1String("0");
}

PRecSet TNucleo::ListarPeriodosEjercicio(const QString &nombre)
{
    return Consultar(QStringLiteral("select *  from periodos where ejercicio=") + Q(nombre) +
                     QStringLiteral(" order by periodo"));
}

// Removes every period of the year in one statement.
bool TNucleo::BorrarPeriodosEjercicio(const QString &nombre)
{
    return Ejecutar(QStringLiteral("delete from periodos where ejercicio=") + Q(nombre));
}

bool TNucleo::AltaEjercicio(const QString &nombre, const QString &desde, const QString &hasta,
                            const QString &estado)
{
    return Ejecutar(QStringLiteral("insert into ejercicios (ejercicio,periodo_desde,periodo_hasta,"
                                   "estado) VALUES  (%1,%2,%3,%4)")
                        .arg(Q(nombre), Q(desde), Q(hasta), Q(estado)));
}

bool TNucleo::ModificarEjercicio(const QString &nombre, const QString &desde, const QString &hasta,
                                 const QString &estado)
{
    // The year's name comes last in the arg list because it fills the where clause.
    return Ejecutar(QStringLiteral("update ejercicios set periodo_desde=%1, periodo_hasta=%2, "
                                   "estado=%3 where ejercicio=%4")
                        .arg(Q(desde), Q(hasta), Q(estado), Q(nombre)));
}

bool TNucleo::BorrarEjercicio(const QString &nombre)
{
    return Ejecutar(QStringLiteral("delete from ejercicios where ejercicio=") + Q(nombre));
}

bool TNucleo::AltaPeriodo(const QString &periodo, const QString &estado, const QString &ejercicio)
{
    return Ejecutar(
        QStringLiteral("insert into periodos (periodo,estado,ejercicio) VALUES  (%1,%2,%3)")
            .arg(Q(periodo), Q(estado), Q(ejercicio)));
}

bool TNucleo::ModificarPeriodo(const QString &periodo, const QString &estado,
                               const QString &ejercicio)
{
    return Ejecutar(QStringLiteral("update periodos set estado=%1, ejercicio=%2 where periodo=%3")
                        .arg(Q(estado), Q(ejercicio), Q(periodo)));
}

bool TNucleo::BorrarPeriodo(const QString &periodo)
{
    return Ejecutar(QStringLiteral("delete from periodos where periodo=") + Q(periodo));
}

bool TNucleo::ExistePeriodo(const QString &periodo)
{
    const QString n = ConsultarValor(
        QStringLiteral("select count(*)  from periodos where periodo=") + Q(periodo));
    return !n.isEmpty() && n != QLatin1String("0");
}

// A null record set means there is no such period. A state of "C" means closed, and any other
// state value is taken as open.
int TNucleo::EstadoPeriodo(const QString &periodo)
{
    auto r = Consultar(QStringLiteral("select estado from periodos where periodo=") + Q(periodo));
    if (!r)
        return PeriodoInexistente;
    return Valor(r.get(), QStringLiteral("estado")) == QLatin1String("C") ? PeriodoCerrado
                                                                          : PeriodoAbierto;
}

QString TNucleo::DescripcionEstadoEjercicio(const QString &estado)
{
    return ConsultarValor(
        QStringLiteral("select descripcion from estados_ejercicio where id_estado_ejercicio=") +
        Q(estado));
}

// ---- definitions ----

QString TNucleo::Definicion(const QString &id, bool requerido)
{
    // A definition is cached under "DEF" followed by its id.
    const QString clave = QStringLiteral("DEF") + id;
    try {
        return m_cache.Obtener(clave);
    } catch (const ECacheMiss &) {
    }
    const QString v = ConsultarValor(
        QStringLiteral("select variable from definiciones where id_definicion=") + Q(id));
    // A required definition that is missing throws before anything is cached, so the next call
    // asks the server again. An optional one that is missing is cached as empty.
    if (requerido && v.isEmpty())
        throw EValidaDefinicion(QStringLiteral("La definicion de %1 no se encuentra. Debe "
                                               "configurar los parametros requeridos")
                                    .arg(id));
    m_cache.Guardar(clave, v);
    return v;
}

// ---- identifiers ----

QString TNucleo::IdLugar()
{
    // In a cluster each office's server may have a code of its own; a server without one, and a
    // single server, number with the association's.
    if (m_idLugar.isEmpty())
        m_idLugar = ConsultarValor(QStringLiteral(
            "select coalesce((select idlugar from lugares_nodo where nodo=@@wsrep_node_name and "
            "@@wsrep_on=1), (select idlugar from configuracion limit 1))"));
    return m_idLugar;
}

// Puts the place code in front of the number, zero-padded to 3 digits for Id3, 5 for Id5 and 9 for
// any other type. For example, place "01", type Id5 and number 42 give "0100042".
QString TNucleo::FormatearId(int tipo, qint64 numero)
{
    const int ancho = tipo == Id3 ? 3 : tipo == Id5 ? 5 : 9;
    return IdLugar() + QStringLiteral("%1").arg(numero, ancho, 10, QLatin1Char('0'));
}

QString TNucleo::ValorONulo(const QString &texto)
{
    // Delegates to the global ValorONulo of the same name.
    return ::ValorONulo(texto);
}

// ---- numbering ----

bool TNucleo::EsNumeracionPropia(const QString &tipo)
{
    // Cached per voucher type. The text of the type's propio column is read through EsVerdadero.
    return EsVerdadero(ValorCacheado(
        QStringLiteral("TCOMPROP") + tipo,
        QStringLiteral("select propio from tipo_comprob where id_tipo_comprob = ") + Q(tipo)));
}

// Returns the number taken. A new counter row stores 2 and LAST_INSERT_ID(2), so the result is 2 −
// 1 = 1. An existing row holding 7 becomes 8 and LAST_INSERT_ID becomes 8, so the result is 7.
// EjecutarYObtenerId returns that LAST_INSERT_ID.
qint64 TNucleo::ProximoNumero(const QString &tipo, const QString &letra, const QString &sucursal)
{
    // One statement takes the number and leaves the counter row locked until the caller's
    // transaction ends. It also creates the row of a first voucher: two workstations that
    // both number the first voucher of a type at once are serialised by the key instead of
    // colliding.
    try {
        // The insert below goes straight to m_bd, so the queued lines are sent here, before the
        // counter row is locked.
        EnviarAsientosPendientes();
        // On a cluster the taken counter goes to every node at once, as a fragment of the
        // transaction: from then on another office that numbers the same vouchers waits for this
        // one to end, as on one server. Sent only at the commit, the counter would lose to an
        // office that saves without pause every time, and the unit would run out of tries.
        const bool fragmento = EnTransaccion() && EsCluster();
        // The session is switched to one-statement fragments only for this insert and set back to
        // fragment size 0 right after it. Outside a transaction or a cluster, nothing is changed.
        if (fragmento)
            m_bd->Ejecutar(QStringLiteral("set session wsrep_trx_fragment_unit='statements', "
                                          "wsrep_trx_fragment_size=1"));
        qint64 siguiente = 0;
        try {
            siguiente = m_bd->EjecutarYObtenerId(
                QStringLiteral("insert into numeros_comprobantes (id_tipo_comprob,letra,"
                               "nro_sucursal,prox_nro) values (%1,%2,%3,LAST_INSERT_ID(2)) on "
                               "duplicate key update prox_nro=LAST_INSERT_ID(prox_nro+1)")
                    .arg(Q(tipo), Q(letra), Q(sucursal)));
        } catch (const EBDAccessError &) {
            // On failure the fragment setting is turned off before rethrowing. The outer catch
            // then hands the error to FallaBD.
            if (fragmento)
                TerminarFragmentos();
            throw;
        }
        if (fragmento)
            m_bd->Ejecutar(QStringLiteral("set session wsrep_trx_fragment_size=0"));
        return siguiente - 1;
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

bool TNucleo::EsCluster()
{
    // Asked once per object and kept in the optional m_esCluster. wsrep_on equal to 1 means
    // replication is on. The query goes straight to m_bd, so any error from it reaches the caller
    // unchanged.
    if (!m_esCluster)
        m_esCluster = m_bd->ConsultarValor(QStringLiteral("select @@wsrep_on")) == u"1";
    return *m_esCluster;
}

void TNucleo::TerminarFragmentos() noexcept
{
    // The rest of a failed unit is not sent statement by statement; the connection may be gone,
    // and the unit's own failure is the one to report.
    try {
        // Errors here are swallowed, which the noexcept requires, so the original failure is the
        // one that propagates.
        m_bd->Ejecutar(QStringLiteral("set session wsrep_trx_fragment_size=0"));
    } catch (const std::exception &) {
    }
}

bool TNucleo::ExisteComprobante(const QString &tipo, const QString &letra, const QString &sucursal,
                                qint64 numero)
{
    // Counts only valid vouchers, neither annulled nor dropped, that have the full number: type,
    // letter, branch and number.
    const QString n = ConsultarValor(
        QStringLiteral("select count(*) from comprobantes where id_tipo_comprob=%1 and "
                       "letra_comprob=%2 and nro_sucursal=%3 and nro_comprob=%4 and ")
            .arg(Q(tipo), Q(letra), Q(sucursal), QString::number(numero)) +
        CondVigente());
    return n.toLongLong() > 0;
}

// ---- vouchers and ledger lines ----

// Runs a step of a voucher or ledger insert: any failure becomes the operation's own failure
// text followed by the reason ("Error de Base de Datos" and the server's words on a second line).
template <class F> static auto PasoBD(TNucleo &n, const QString &fallo, F f) -> decltype(f())
{
    // The inner catch turns a database error into an ENucleoError through FallaBD, which keeps the
    // retry flags. The outer catch wraps every ENucleoError, including those thrown by f itself
    // (for example from Consultar), with the operation's own text. The return type is that of f.
    try {
        try {
            return f();
        } catch (const EBDAccessError &e) {
            n.FallaBD(e);
        }
    } catch (const ENucleoError &e) {
        throw ENucleoError(ConContexto(fallo, e.Mensaje()));
    }
}

QString TNucleo::AltaComprobante(const TDatosComprobante &d)
{
    const QString fallo = QStringLiteral("No se pudo generar el comprobante");
    QString numero;
    // With own numbering the insert itself checks that no valid voucher has the number yet
    // (a counter out of step with the vouchers), saving a round trip per voucher.
    QString sinRepetir;
    // With own numbering the number comes from the counter row, which stays locked until the
    // transaction ends. A negative number is refused.
    if (PasoBD(*this, fallo, [&] { return EsNumeracionPropia(d.tipo); })) {
        const qint64 n =
            PasoBD(*this, fallo, [&] { return ProximoNumero(d.tipo, d.letra, d.sucursal); });
        if (n < 0)
            throw ENucleoError(fallo);
        numero = QString::number(n);
        // With sinRepetir, the statement becomes insert ... select ... from dual where not exists
        // (...). A valid voucher that already has the number makes it insert zero rows, which is
        // reported below as a duplicate.
        sinRepetir = QStringLiteral(" from dual where not exists (select 1 from comprobantes "
                                    "where id_tipo_comprob=%1 and letra_comprob=%2 and "
                                    "nro_sucursal=%3 and nro_comprob=%4 and ")
                         .arg(Q(d.tipo), Q(d.letra), Q(d.sucursal), numero) +
                     CondVigente() + QLatin1Char(')');
    } else {
        // Numbering that is not the application's own uses the caller's number, or NULL when none
        // is given. sinRepetir stays empty, so the select has no from clause and inserts one row.
        numero = d.numeroExterno.isEmpty() ? QStringLiteral("NULL") : Q(d.numeroExterno);
    }
    const QString id = PasoBD(*this, fallo, [&] {
        // The voucher's id is the place code followed by the nine-digit value of the
        // NucleoSeqIDComprobante sequence.
        return FormatearId(Id9, SiguienteValor(QStringLiteral("NucleoSeqIDComprobante")));
    });
    // A voucher with no origin is its own origin. ArchivarYBorrar relies on this when it excludes
    // the voucher from its derived ones.
    const QString origen = d.comprobOrigen.isEmpty() ? id : d.comprobOrigen;
    auto fecha = [&](const QDate &f) {
        return f.isNull() ? QStringLiteral("NULL") : Q(FechaSQL(f));
    };
    // The period comes from the accounting date when the caller gives none. A null date becomes
    // NULL in the insert.
    const QString periodo =
        d.periodo.isEmpty() ? PeriodoDeFecha(FechaSQL(d.fechaContable)) : d.periodo;
    // Without a session, the user and the workstation go in as quoted empty strings.
    const QString usuario = m_sesion ? m_sesion->CodUsuario() : QString();
    const QString equipo = m_sesion ? m_sesion->IdentificadorEquipo() : QString();
    // ts and ts_alta take the server's time of the insert.
    const QString sql =
        QStringLiteral("insert into comprobantes (id_tipo_comprob,letra_comprob, nro_sucursal, "
                       "nro_Comprob, fecha_contable,  fecha_emision, id_tipo_analitica, "
                       "id_analitica, importe,  observaciones, id_plan, impreso, anulado, "
                       "id_comprob, fecha_entrega,  tipo_alta,id_comprob_origen,baja,"
                       "id_usuario,ts,ts_alta,periodo,equipo) select ") +
        QStringList{Q(d.tipo),
                    Q(d.letra),
                    Q(d.sucursal),
                    numero,
                    fecha(d.fechaContable),
                    fecha(d.fechaEmision),
                    Q(d.tipoAnalitica),
                    Q(d.idAnalitica),
                    Q(d.importe.Texto(2)),
                    Q(d.observaciones),
                    Q(d.idPlan),
                    QStringLiteral("0"),
                    QStringLiteral("0"),
                    Q(id),
                    fecha(d.fechaEntrega),
                    Q(d.tipoAlta),
                    Q(origen),
                    BooleanoSQL(false),
                    Q(usuario),
                    QStringLiteral("NOW()"),
                    QStringLiteral("NOW()"),
                    Q(periodo),
                    Q(equipo)}
            .join(QLatin1Char(',')) +
        sinRepetir;
    // The insert below goes to m_bd directly, so the queued lines are sent here.
    EnviarAsientosPendientes();
    // Any count other than one row is reported as the voucher already existing. With sinRepetir
    // this is the duplicate number case.
    if (PasoBD(*this, fallo, [&] { return m_bd->EjecutarContando(sql); }) != 1)
        throw ENucleoError(QStringLiteral("El comprobante ya existe en la Base de Datos"));
    // Unseen by other workstations only until its transaction commits; one saved outside a
    // transaction is visible at once, and its items numbered like any other.
    if (m_nivelTransaccion > 0)
        m_comprobantesNuevos.insert(id);
    return id;
}

QString TNucleo::AltaAsiento(const TDatosAsiento &d)
{
    const QString fallo = QStringLiteral("No se pudo generar el asiento");
    // The application sequence is fixed now, while the line is queued, and it can lock the item's
    // voucher row on the server.
    const int sec =
        PasoBD(*this, fallo, [&] { return SecuenciaAplicacion(d.aplComprob, d.aplCuota); });
    const QString fila = QLatin1Char('(') +
                         QStringList{Q(d.comprobOrigen),
                                     Q(QString::number(d.nroPase)),
                                     Q(d.comprobDerivado),
                                     Q(QString::number(d.cuota)),
                                     Q(FechaSQL(d.fAplicacion)),
                                     Q(d.cuenta),
                                     Q(d.tipoAnalitica),
                                     Q(d.idAnalitica),
                                     Q(QString(d.debeHaber)),
                                     Q(d.importe.Texto(2)),
                                     Q(d.aplComprob),
                                     Q(QString::number(d.aplCuota)),
                                     QString::number(sec),
                                     Q(d.detalleImpresion),
                                     Q(d.observaciones)}
                             .join(QLatin1Char(',')) +
                         QLatin1Char(')');
    // The line is queued as a ready values tuple and only sent with a later statement.
    m_asientosPendientes << fila;
    constexpr int kAsientosPorSentencia = 400;
    // It is sent at once when grouping is off, outside a transaction, or when 400 lines are
    // queued. Otherwise it waits for the next statement through this object, a savepoint or the
    // commit.
    if (m_agruparAsientos < 1 || m_nivelTransaccion < 1 ||
        m_asientosPendientes.size() >= kAsientosPorSentencia)
        EnviarAsientosPendientes();
    // Returns the origin voucher's id, not an id of the line.
    return d.comprobOrigen;
}

void TNucleo::EnviarAsientosPendientes()
{
    if (m_asientosPendientes.isEmpty())
        return;
    // All queued lines go out in one multi-row insert.
    const QString sql =
        QStringLiteral("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
                       "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, "
                       "debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, "
                       "detalle_impresion, observaciones) values ") +
        m_asientosPendientes.join(QLatin1Char(','));
    // Taken out first: a failure does not leave them to be sent again with the next statement.
    m_asientosPendientes.clear();
    // A failure is wrapped with the ledger line's failure text, the same one AltaAsiento uses.
    PasoBD(*this, QStringLiteral("No se pudo generar el asiento"),
           [&] { return m_bd->Ejecutar(sql); });
}

// Returns the next sec_aplicacion of one item (voucher and instalment). Inside a transaction it
// tries the reserved map first, then the cache, then the server. Outside a transaction it always
// asks the server and keeps nothing.
int TNucleo::SecuenciaAplicacion(const QString &aplComprob, int aplCuota)
{
    const QString clave = aplComprob + QLatin1Char('|') + QString::number(aplCuota);
    // The cache holds only what this transaction numbered while it holds the item's lock.
    const bool enTransaccion = m_nivelTransaccion > 0;
    if (enTransaccion) {
        const auto reservada = m_secuenciasReservadas.find(clave);
        if (reservada != m_secuenciasReservadas.end())
            return reservada.value()++;
        try {
            // The cache holds the next value to hand out: a stored 4 returns 4 and stores 5.
            const int valor = m_cacheSecuencias.Obtener(clave).toInt();
            m_cacheSecuencias.Guardar(clave, QString::number(valor + 1));
            return valor;
        } catch (const ECacheMiss &) {
        }
    }
    int valor = 1;
    // A voucher this object created in this transaction is seen by no other workstation, and its
    // lines all passed through here: its items start at 1 without asking the server.
    if (!enTransaccion || !m_comprobantesNuevos.contains(aplComprob)) {
        // The item's voucher row is locked until commit, so that lines applied to one item from
        // several workstations are numbered one after the other (max + 1 of what is committed).
        ConsultarValor(QStringLiteral("select id_comprob from comprobantes where id_comprob=%1 "
                                      "for update")
                           .arg(Q(aplComprob)));
        // ConsultarValor sends the queued lines first, so the maximum includes this transaction's
        // own lines that have not been sent yet. When the item has no lines, max is NULL and the
        // text comes back empty, which gives 1. For example, a maximum of 3 gives 4, and the cache
        // then holds 5.
        const QString v =
            ConsultarValor(QStringLiteral("select max(sec_aplicacion)+1 from asientos where "
                                          "apl_comprob=%1 and apl_cuota=%2 lock in share mode")
                               .arg(Q(aplComprob), QString::number(aplCuota)));
        valor = v.isEmpty() ? 1 : v.toInt();
    }
    if (enTransaccion) {
        // When the cache holds more than 150 items it is emptied. Later lines of those items ask
        // the server again, whose answer already counts what was sent.
        if (m_cacheSecuencias.Cantidad() > 150)
            m_cacheSecuencias.Limpiar();
        m_cacheSecuencias.Guardar(clave, QString::number(valor + 1));
    }
    return valor;
}

// Fixes, in a few statements, the next sequence of many items before their lines are added,
// instead of one locking round trip per item in SecuenciaAplicacion. It throws when called outside
// a transaction.
void TNucleo::ReservarSecuenciasAplicacion(const QList<QPair<QString, int>> &items)
{
    if (m_nivelTransaccion < 1)
        throw ENucleoError(
            QStringLiteral("Las secuencias de aplicación se reservan dentro de una transacción"));
    // What is already numbered in this unit (cached or reserved) keeps its count.
    QMap<QString, QSet<int>> pendientes; // ordered: the vouchers are locked in id order
    for (const auto &[comprob, cuota] : items) {
        const QString clave = comprob + QLatin1Char('|') + QString::number(cuota);
        // Items already reserved or cached keep their running count. Items of a voucher made in
        // this transaction start at 1 in SecuenciaAplicacion without asking.
        if (m_secuenciasReservadas.contains(clave) || m_comprobantesNuevos.contains(comprob))
            continue;
        try {
            m_cacheSecuencias.Obtener(clave);
            continue;
        } catch (const ECacheMiss &) {
        }
        // The QSet merges items that appear more than once in the input.
        pendientes[comprob].insert(cuota);
    }
    // In voucher order, so that vouchers are locked in the same order by every workstation.
    QList<QPair<QString, int>> lista;
    for (auto it = pendientes.cbegin(); it != pendientes.cend(); ++it) {
        QList<int> cuotas(it.value().cbegin(), it.value().cend());
        std::sort(cuotas.begin(), cuotas.end());
        for (int cuota : std::as_const(cuotas))
            lista.append({it.key(), cuota});
    }
    constexpr int kPorSentencia = 1000;
    // The list is sent in batches of at most 1000 items, each batch with its own lock query and
    // maximum query.
    for (qsizetype i = 0; i < lista.size(); i += kPorSentencia) {
        QStringList comprobantes, pares;
        for (const auto &[comprob, cuota] : lista.mid(i, kPorSentencia)) {
            // The list is grouped by voucher, so comparing with the last entry is enough to keep
            // each voucher once in the in list.
            if (comprobantes.isEmpty() || comprobantes.last() != Q(comprob))
                comprobantes << Q(comprob);
            pares << QLatin1Char('(') + Q(comprob) + QLatin1Char(',') + QString::number(cuota) +
                         QLatin1Char(')');
        }
        // The same locks SecuenciaAplicacion takes one item at a time.
        Consultar(QStringLiteral("select id_comprob from comprobantes where id_comprob in (%1) "
                                 "order by id_comprob for update")
                      .arg(comprobantes.join(QLatin1Char(','))));
        auto maximos = Consultar(
            QStringLiteral("select apl_comprob, apl_cuota, max(sec_aplicacion)+1 as siguiente "
                           "from asientos where (apl_comprob, apl_cuota) in (%1) group by "
                           "apl_comprob, apl_cuota lock in share mode")
                .arg(pares.join(QLatin1Char(','))));
        QHash<QString, int> siguientes;
        for (const cRecSet *f = maximos.get(); f; f = f->Siguiente())
            siguientes.insert(f->Valor(QStringLiteral("apl_comprob")) + QLatin1Char('|') +
                                  f->Valor(QStringLiteral("apl_cuota")),
                              f->Valor(QStringLiteral("siguiente")).toInt());
        for (const auto &[comprob, cuota] : lista.mid(i, kPorSentencia)) {
            const QString clave = comprob + QLatin1Char('|') + QString::number(cuota);
            // Items with no lines are absent from the result and get 1. The max with 1 also keeps
            // a stored value of at least 1.
            m_secuenciasReservadas.insert(clave, std::max(1, siguientes.value(clave, 1)));
        }
    }
}

QString TNucleo::CondVigente(const QString &prefijo) const
{
    // A prefix gains a trailing dot when it lacks one, so "c" and "c." both give "c.anulado". An
    // empty prefix leaves the column names bare.
    QString p = prefijo;
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('.')))
        p += QLatin1Char('.');
    return QStringLiteral(" (") + CondBooleana(p + QStringLiteral("anulado"), false) +
           QStringLiteral(" and ") + CondBooleana(p + QStringLiteral("baja"), false) +
           QStringLiteral(") ");
}

PRecSet TNucleo::ConsultarSaldos(const TFiltroSaldos &f)
{
    // Sums the signed amounts of unpurged lines per item, analytic and account, with debits
    // positive. It joins the line that opened each item (b, whose item is its own voucher and
    // instalment) and that voucher (c).
    QString sql = QStringLiteral(
        " SELECT a.id_tipo_analitica, a.id_analitica as id_analitica_1,  a.id_cuenta_contable,  "
        "sum(if(a.debe_haber='D',a.importe,-a.importe)) as saldo,  a.apl_comprob, a.apl_cuota, "
        "a.f_aplicacion, b.observaciones,  c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal, "
        "c.nro_comprob,  c.observaciones as obs_comprob  FROM asientos a join asientos b  on "
        "(a.apl_comprob=b.apl_comprob and a.apl_cuota=b.apl_cuota and  "
        "a.id_tipo_analitica=b.id_tipo_analitica and a.id_analitica=b.id_analitica  and "
        "a.id_cuenta_contable=b.id_cuenta_contable and b.apl_comprob=b.comprob_derivado  and "
        "b.apl_cuota=b.cuota) join comprobantes c  on (b.comprob_derivado=c.id_comprob)  WHERE ");
    QStringList partes;
    partes << CondBooleana(QStringLiteral("a.depurado"), false);
    // hastaPeriodo chooses between everything up to the period and only that period.
    if (!f.periodo.isEmpty())
        partes << QStringLiteral(" AND ") +
                      (f.hastaPeriodo
                           ? CondPeriodoHasta(QStringLiteral("b.f_aplicacion"), f.periodo)
                           : CondEnPeriodo(QStringLiteral("b.f_aplicacion"), f.periodo));
    // Adds an equality only for a filter value that is not empty, so an empty field does not
    // filter.
    auto igual = [&](const QString &campo, const QString &valor, const QString &y) {
        if (!valor.isEmpty())
            partes << y + QStringLiteral(" (") + campo + QStringLiteral(" = ") + Q(valor) +
                          QStringLiteral(") ");
    };
    igual(QStringLiteral("a.id_tipo_analitica"), f.tipoAnalitica, QStringLiteral(" AND"));
    igual(QStringLiteral("a.id_analitica"), f.idAnalitica, QStringLiteral(" AND"));
    igual(QStringLiteral("a.id_cuenta_contable"), f.cuenta, QStringLiteral(" AND"));
    igual(QStringLiteral("c.id_tipo_analitica"), f.tipoAnaliticaComprob, QStringLiteral(" AND"));
    igual(QStringLiteral("c.id_analitica"), f.idAnaliticaComprob, QStringLiteral(" AND"));
    // "1" and "and 1" stand in for an absent filter, so the chain of ANDs stays valid either way.
    partes << QStringLiteral(" and ") + (f.tipoComprob.isEmpty()
                                             ? QStringLiteral("1")
                                             : QStringLiteral(" (c.id_tipo_comprob = ") +
                                                   Q(f.tipoComprob) + QStringLiteral(") "));
    partes << QStringLiteral(" and ") + CondVigente(QStringLiteral("c"));
    if (f.excluir.isEmpty()) {
        partes << QStringLiteral("and 1");
    } else {
        // Each excluded id adds "(c.id_comprob <> id) and", and the chain is closed with 1. Two
        // ids X and Y give " and ((c.id_comprob <> X) and (c.id_comprob <> Y) and 1) ", with the
        // ids quoted.
        QString ex = QStringLiteral(" and (");
        for (const QString &id : f.excluir)
            ex += QStringLiteral("(c.id_comprob <> ") + Q(id) + QStringLiteral(") and ");
        partes << ex + QStringLiteral("1) ");
    }
    igual(QStringLiteral("b.apl_comprob"), f.aplComprob, QStringLiteral(" and"));
    igual(QStringLiteral("b.apl_cuota"), f.aplCuota, QStringLiteral(" and"));
    if (!f.periodoDesde.isEmpty())
        partes << QStringLiteral(" and (") +
                      CondPeriodoDesde(QStringLiteral("b.f_aplicacion"), f.periodoDesde) +
                      QStringLiteral(") ");
    if (!f.periodoHasta.isEmpty())
        partes << QStringLiteral(" and (") +
                      CondPeriodoHasta(QStringLiteral("b.f_aplicacion"), f.periodoHasta) +
                      QStringLiteral(") ");
    if (!f.tiposComprob.isEmpty()) {
        // Each type adds an "or" clause, and the trailing 0 closes the last one, so the group is
        // true only when some type matches.
        QString t = QStringLiteral(" and (");
        for (const QString &tipo : f.tiposComprob)
            t += QStringLiteral(" (c.id_tipo_comprob=") + Q(tipo) + QStringLiteral(") or ");
        partes << t + QStringLiteral(" 0)");
    }
    if (!f.fechaEmisionDesde.isNull())
        partes << QStringLiteral(" and ") +
                      CondFechaDesde(QStringLiteral("c.fecha_emision"), f.fechaEmisionDesde);
    sql += partes.join(QLatin1Char(' '));
    // HAVING drops items whose balance rounds to zero at two decimals. A caller's orden replaces
    // the default ordering as given.
    sql += QStringLiteral(" GROUP BY a.id_tipo_analitica, a.id_analitica,  a.id_cuenta_contable, "
                          "a.apl_comprob, a.apl_cuota, b.observaciones  HAVING round(saldo,2) <> 0"
                          " ORDER BY ") +
           (f.orden.isEmpty()
                ? QStringLiteral("a.f_aplicacion asc, a.apl_comprob asc, a.apl_cuota asc")
                : f.orden);
    return Consultar(sql);
}

PRecSet TNucleo::BuscarComprobanteVigente(const QString &id)
{
    return Consultar(QStringLiteral("select *  from comprobantes where id_comprob=") + Q(id) +
                     QStringLiteral(" and ") + CondVigente());
}

PRecSet TNucleo::BuscarComprobante(const QString &id)
{
    // Returns only a valid voucher, the same as BuscarComprobanteVigente.
    return BuscarComprobanteVigente(id);
}

PRecSet TNucleo::ListarComprobantesOrigen()
{
    return Consultar(QStringLiteral("select *  from comprobantes where tipo_alta=") +
                     Q(Definicion(QStringLiteral("TALTA_ORIGEN"))) + QStringLiteral(" and ") +
                     CondVigente());
}

// Valid vouchers of a type, or of every type that admits the drop, joined as the caller says,
// in the order the drop screens list them.
static QString ComprobantesParaBaja(TNucleo &n, const QString &union_, const QString &tipo)
{
    // union_ is put between the joins and the where clause, which lets a caller add a join.
    QString sql = QStringLiteral("select c.*  from comprobantes c join tipo_comprob t on "
                                 "(t.id_tipo_comprob=c.id_tipo_comprob) ") +
                  union_ + QStringLiteral(" where ") + n.CondVigente(QStringLiteral("c"));
    // Without a type, it lists every type whose tipo_baja is null or differs from the TBAJA_NO
    // definition.
    if (!tipo.isEmpty())
        sql += QStringLiteral(" and c.id_tipo_comprob=") + TNucleo::Q(tipo);
    else
        sql += QStringLiteral(" and (t.tipo_baja is null or t.tipo_baja<>") +
               TNucleo::Q(n.Definicion(QStringLiteral("TBAJA_NO"))) + QStringLiteral(")");
    return sql + QStringLiteral(
                     " order by c.fecha_emision, c.nro_sucursal, c.letra_comprob, c.nro_comprob");
}

PRecSet TNucleo::ListarComprobantesBaja(const QString &tipo)
{
    return Consultar(ComprobantesParaBaja(*this, QString(), tipo));
}

PRecSet TNucleo::ListarComprobantesPeriodosAbiertos(const QString &tipo)
{
    // Keeps only vouchers whose accounting date falls in an open period, matched by year and
    // month, for example 202403.
    return Consultar(ComprobantesParaBaja(
        *this,
        QStringLiteral("join periodos p on (p.periodo=date_format(c.fecha_contable,'%Y%m') and "
                       "p.estado='A')"),
        tipo));
}

PRecSet TNucleo::ComprobantesQueAplican(const QString &id)
{
    // Valid vouchers with lines applied to this voucher, leaving out the voucher itself.
    return Consultar(QStringLiteral("select distinct c.*  from asientos a join comprobantes c on "
                                    "(c.id_comprob=a.comprob_origen) where a.apl_comprob=%1 and "
                                    "a.comprob_origen<>%1 and ")
                         .arg(Q(id)) +
                     CondVigente(QStringLiteral("c")));
}

PRecSet TNucleo::ComprobantesPosteriores(const QString &id)
{
    // Valid vouchers with lines on one of this voucher's items and a higher sequence than this
    // voucher's line there, that is, applied after it.
    return Consultar(
        QStringLiteral("select distinct c.*  from asientos a join asientos p on "
                       "(p.apl_comprob=a.apl_comprob and p.apl_cuota=a.apl_cuota and "
                       "p.sec_aplicacion>a.sec_aplicacion and p.comprob_origen<>a.comprob_origen) "
                       "join comprobantes c on (c.id_comprob=p.comprob_origen) where "
                       "a.comprob_origen=%1 and ")
            .arg(Q(id)) +
        CondVigente(QStringLiteral("c")));
}

PRecSet TNucleo::AsientosDeComprobante(const QString &id)
{
    return Consultar(QStringLiteral("select *  from asientos where comprob_origen=") + Q(id));
}

PRecSet TNucleo::ComprobantesDerivados(const QString &id)
{
    // Derived vouchers of this origin, in any state.
    return Consultar(QStringLiteral("select *  from comprobantes where tipo_alta=") +
                     Q(Definicion(QStringLiteral("TALTA_DERIVADO"))) +
                     QStringLiteral(" and id_comprob_origen=") + Q(id));
}

PRecSet TNucleo::DerivadosAplicados(const QString &id)
{
    // Derived vouchers of other origins that this voucher's lines apply to.
    return Consultar(QStringLiteral("select distinct c.*  from asientos a join comprobantes c on "
                                    "(c.id_comprob=a.apl_comprob) where a.comprob_origen=%1 and "
                                    "c.tipo_alta=%2 and c.id_comprob_origen<>%1 and ")
                         .arg(Q(id), Q(Definicion(QStringLiteral("TALTA_DERIVADO")))) +
                     CondVigente(QStringLiteral("c")));
}

// Archives the voucher's derived vouchers and deletes them, reopens purged items it touched,
// deletes its lines, then archives and deletes the voucher itself. The last two steps must each
// affect exactly one row. archivo has no where clause, and each use adds one.
bool TNucleo::ArchivarYBorrar(const QString &id)
{
    const QString usuario = m_sesion ? m_sesion->CodUsuario() : QString();
    const QString archivo = QStringLiteral(" insert into bajas_comprobantes select c.*, %1 as "
                                           "id_usuario_baja, NOW()  as ts_baja  from "
                                           "comprobantes c ")
                                .arg(Q(usuario));
    const QString derivado = Q(Definicion(QStringLiteral("TALTA_DERIVADO")));
    // id_comprob<>id keeps the voucher out of its own derived set, since a voucher with no origin
    // is its own origin.
    if (!Ejecutar(archivo + QStringLiteral(" where c.tipo_alta=%1 and c.id_comprob_origen=%2 and "
                                           "c.id_comprob<>%2")
                                .arg(derivado, Q(id))))
        return false;
    if (!Ejecutar(QStringLiteral("delete from comprobantes where tipo_alta=%1 and "
                                 "id_comprob_origen=%2 and id_comprob<>%2")
                      .arg(derivado, Q(id))))
        return false;
    // Items this voucher touched that were purged become open again.
    QSet<QString> vistos;
    auto asientos = AsientosDeComprobante(id);
    for (const cRecSet *r = asientos.get(); r; r = r->Siguiente()) {
        const QString apl = Valor(r, QStringLiteral("apl_comprob"));
        const QString cuota = Valor(r, QStringLiteral("apl_cuota"));
        const QString clave = apl + QLatin1Char('|') + cuota;
        if (vistos.contains(clave))
            continue;
        vistos.insert(clave);
        if (!Ejecutar(QStringLiteral("update asientos set ") +
                      AsignacionBooleana(QStringLiteral("depurado"), false) +
                      QStringLiteral(", id_depuracion=NULL  where apl_comprob=%1 and apl_cuota=%2")
                          .arg(Q(apl), Q(cuota))))
            return false;
    }
    if (!Ejecutar(QStringLiteral("delete from asientos where comprob_origen=") + Q(id)))
        return false;
    if (EjecutarContando(archivo + QStringLiteral(" where c.id_comprob=") + Q(id)) != 1)
        return false;
    return EjecutarContando(QStringLiteral("delete from comprobantes where id_comprob=") + Q(id)) ==
           1;
}

namespace {
// Ends a drop unit without doing anything: the voucher is gone or a step declined.
struct TBajaDetenida
{
};
} // namespace

// Locks the voucher row until the transaction ends and returns its type. The result is empty when
// the voucher is missing or not valid.
QString TNucleo::BloquearComprobanteVigente(const QString &id)
{
    return ConsultarValor(QStringLiteral("select id_tipo_comprob from comprobantes where "
                                         "id_comprob=%1 and %2 for update")
                              .arg(Q(id), CondVigente()));
}

// Returns false when the voucher was not valid or a step declined, with the unit rolled back. When
// a caller's transaction is open, this runs inside a savepoint of it.
bool TNucleo::BajaComprobante(const QString &id)
{
    // One unit, opened here when the caller has none: two workstations dropping the same
    // voucher take its row in turn, and the second finds nothing left to drop.
    try {
        EjecutarEnTransaccion([&] {
            if (!BajaComprobanteEnUnidad(id))
                throw TBajaDetenida();
        });
    } catch (const TBajaDetenida &) {
        return false;
    }
    return true;
}

bool TNucleo::BajaComprobanteEnUnidad(const QString &id)
{
    const QString tipo = BloquearComprobanteVigente(id);
    if (tipo.isEmpty())
        return false;
    // Only a voucher of the TCOM_DEPURCONSALDO type stays in the table. Every other type is
    // archived and deleted.
    if (tipo != Definicion(QStringLiteral("TCOM_DEPURCONSALDO")))
        return ArchivarYBorrar(id);
    // A purge with balance stays, annulled; its purge is undone and its lines removed.
    if (EjecutarContando(QStringLiteral("update comprobantes set anulado=1 where id_comprob=") +
                         Q(id)) != 1)
        return false;
    auto dep = DepuracionDeComprobante(id);
    // With no purge record, the annulment alone is the drop, and the lines stay.
    if (!dep)
        return true;
    // Only the first purge record is undone.
    if (!DeshacerDepuracion(Valor(dep.get(), QStringLiteral("id_depuracion"))))
        return false;
    return Ejecutar(QStringLiteral("delete from asientos where comprob_origen=") + Q(id));
}

QString TNucleo::AOrdenDe(const QString &tipoAnalitica, const QString &idAnalitica)
{
    // The analytic's table name is read from tipo_analitica. An unknown type gives an empty string
    // without querying.
    const QString tabla = TablaAnalitica(tipoAnalitica);
    if (tabla.isEmpty())
        return QString();
    return ConsultarValor(QStringLiteral("select a_orden_de  from ") + tabla +
                          QStringLiteral(" where id_analitica=") + Q(idAnalitica));
}

QString TNucleo::TablaAnalitica(const QString &tipoAnalitica)
{
    return ValorCacheado(
        QStringLiteral("TABANA") + tipoAnalitica,
        QStringLiteral("select nombre_tabla from tipo_analitica where id_tipo_analitica=") +
            Q(tipoAnalitica));
}

bool TNucleo::CambiarNumeroComprobante(const QString &id, qint64 numero)
{
    // Changes only a valid voucher. Ejecutar still returns true when no row matched.
    return Ejecutar(QStringLiteral("update comprobantes set nro_comprob = %1 where id_comprob = %2 "
                                   "and ")
                        .arg(QString::number(numero), Q(id)) +
                    CondVigente());
}

bool TNucleo::CambiarObservacionesComprobante(const QString &id, const QString &texto)
{
    return Ejecutar(QStringLiteral("update comprobantes set observaciones = %1 where id_comprob = "
                                   "%2 and ")
                        .arg(Q(texto), Q(id)) +
                    CondVigente());
}

bool TNucleo::MarcarImpreso(const QString &id)
{
    // impreso counts how many times the voucher was printed.
    return Ejecutar(QStringLiteral("update comprobantes set impreso = impreso + 1  where "
                                   "id_comprob=") +
                    Q(id));
}

bool TNucleo::MarcarAnulado(const QString &id)
{
    return Ejecutar(QStringLiteral("update comprobantes set anulado=1 where id_comprob=") + Q(id));
}

bool TNucleo::MarcarBaja(const QString &id)
{
    return Ejecutar(QStringLiteral("update comprobantes set baja=1 where id_comprob=") + Q(id));
}

bool TNucleo::CambiarLetraComprobante(const QString &id, const QString &letra)
{
    return Ejecutar(QStringLiteral("update comprobantes set letra_comprob=%1 where id_comprob=%2")
                        .arg(Q(letra), Q(id)));
}

bool TNucleo::ActualizarImporteComprobante(const QString &id, Currency importe)
{
    // The amount goes in unquoted, as a number with two decimals.
    return Ejecutar(QStringLiteral("update comprobantes set importe=%1 where id_comprob=%2")
                        .arg(importe.Texto(2), Q(id)));
}

bool TNucleo::QuitarNumeroComprobante(const QString &id)
{
    // Removing the number also resets the print count to 0.
    return Ejecutar(QStringLiteral("update comprobantes set nro_comprob=NULL, impreso=0 where "
                                   "id_comprob=") +
                    Q(id));
}

bool TNucleo::ActualizarFechaUltimaImpresion(const QString &id, const QDate &fecha)
{
    return Ejecutar(
        QStringLiteral("update comprobantes set fecha_ultima_impresion=%1 where id_comprob=%2")
            .arg(Q(FechaSQL(fecha)), Q(id)));
}

PRecSet TNucleo::BuscarComprobantePorNumero(const QString &tipo, const QString &numero)
{
    // Matches any letter and any state.
    return Consultar(
        QStringLiteral("select *  from comprobantes where id_tipo_comprob=%1 and nro_comprob=%2")
            .arg(Q(tipo), Q(numero)));
}

bool TNucleo::ExisteNumeroComprobante(const QString &tipo, const QString &numero,
                                      const QString &letra)
{
    // Counts vouchers in any state, annulled and dropped included.
    const QString n = ConsultarValor(QStringLiteral("select count(*)  from comprobantes where "
                                                    "id_tipo_comprob=%1 and nro_comprob=%2 and "
                                                    "letra_comprob=%3")
                                         .arg(Q(tipo), Q(numero), Q(letra)));
    return n.toLongLong() > 0;
}

QString TNucleo::NumeroComprobante(const QString &id)
{
    return ConsultarValor(
        QStringLiteral("select nro_comprob  from comprobantes where id_comprob=") + Q(id) +
        QStringLiteral(" and ") + CondVigente());
}

QString TNucleo::TextoNumeroComprobante(const QString &tipo, const QString &letra, int cuota,
                                        qint64 numero, const QString &sucursal)
{
    // For example, abbreviation "FAC", letter A, branch 0001, number 123 and instalment 2 give
    // "FAC A 0001-00000123/02". A negative number prints "  ----", and a negative instalment adds
    // no suffix.
    QString t = AbreviaturaComprobante(tipo) + QLatin1Char(' ') + letra + QLatin1Char(' ') +
                sucursal + QLatin1Char('-') +
                (numero < 0 ? QStringLiteral("  ----")
                            : QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')));
    if (cuota >= 0)
        t += QLatin1Char('/') + QStringLiteral("%1").arg(cuota, 2, 10, QLatin1Char('0'));
    return t;
}

QString TNucleo::AbreviaturaComprobante(const QString &tipo)
{
    // Cached per type under ABREVCOMP.
    return ValorCacheado(
        QStringLiteral("ABREVCOMP") + tipo,
        QStringLiteral("select abreviatura from tipo_comprob where id_tipo_comprob=") + Q(tipo));
}

PRecSet TNucleo::ObtenerAnalitica(const QString &tipoAnalitica, const QString &id)
{
    const QString tabla = TablaAnalitica(tipoAnalitica);
    // Returns a null record set when the type has no table.
    if (tabla.isEmpty())
        return nullptr;
    return Consultar(QStringLiteral("select *  from ") + tabla +
                     QStringLiteral(" where id_analitica=") + Q(id));
}

QString TNucleo::DescripcionAnalitica(const QString &tipoAnalitica, const QString &id)
{
    const QString tabla = TablaAnalitica(tipoAnalitica);
    if (tabla.isEmpty())
        return QString();
    return ConsultarValor(QStringLiteral("select descripcion  from ") + tabla +
                          QStringLiteral(" where id_analitica=") + Q(id));
}

// ---- configuration ----

TConfiguracion TNucleo::LeerConfiguracion()
{
    TConfiguracion c;
    // The place code and last user come from the record set's current row. The branch and
    // description come from the workstation's ORBELIA.INI.
    if (auto r = Consultar(QStringLiteral("select *  from configuracion"))) {
        c.idlugar = Valor(r.get(), QStringLiteral("idlugar"));
        c.ultimouser = Valor(r.get(), QStringLiteral("ultimouser"));
    }
    TIniFile ini(RutaOrbeliaIni());
    c.Sucursal = ini.ReadString(QStringLiteral("Contabilidad"), QStringLiteral("Sucursal"));
    c.Descripcion = ini.ReadString(QStringLiteral("Contabilidad"), QStringLiteral("Descripcion"));
    return c;
}

bool TNucleo::GuardarConfiguracion(const QString &idlugar, const QString &descripcion,
                                   const QString &sucursal)
{
    // The workstation's file first: a value it refuses, or a file it cannot write, leaves the
    // database as it was. EIniError says why.
    TIniFile ini(RutaOrbeliaIni());
    ini.WriteString(QStringLiteral("Contabilidad"), QStringLiteral("Sucursal"), sucursal);
    ini.WriteString(QStringLiteral("Contabilidad"), QStringLiteral("Descripcion"), descripcion);
    // The cached description is dropped so that DescripcionCliente reads the file again.
    m_cache.Borrar(QStringLiteral("DESCLI"));
    Ejecutar(QStringLiteral("update configuracion set idlugar=") + Q(idlugar));
    // The place code is cleared so that IdLugar asks the server again.
    m_idLugar.clear();
    // Returns true on every path. Failures throw instead.
    return true;
}

QString TNucleo::DescripcionCliente()
{
    try {
        // Cached under DESCLI until GuardarConfiguracion drops it.
        return m_cache.Obtener(QStringLiteral("DESCLI"));
    } catch (const ECacheMiss &) {
        const QString d =
            TIniFile(RutaOrbeliaIni())
                .ReadString(QStringLiteral("Contabilidad"), QStringLiteral("Descripcion"));
        m_cache.Guardar(QStringLiteral("DESCLI"), d);
        return d;
    }
}

// ---- purge undo ----

bool TNucleo::DeshacerDepuracion(const QString &idDepuracion)
{
    // Reopens every line of the purge, then stamps the purge as undone with the workstation's
    // current time.
    if (!Ejecutar(QStringLiteral("update asientos set ") +
                  AsignacionBooleana(QStringLiteral("depurado"), false) +
                  QStringLiteral(",  id_depuracion=NULL  where id_depuracion=") + Q(idDepuracion)))
        return false;
    return Ejecutar(QStringLiteral("update depuraciones set fh_baja=%1 where id_depuracion=%2")
                        .arg(Q(FechaHoraSQL(QDateTime::currentDateTime())), Q(idDepuracion)));
}

PRecSet TNucleo::DepuracionDeComprobante(const QString &id)
{
    // Purge records tied to this voucher as its own purge.
    return Consultar(QStringLiteral("select * from depuraciones where id_comprobante=") + Q(id));
}

PRecSet TNucleo::DepuracionesDeComprobante(const QString &id)
{
    // Distinct purges that include any of this voucher's lines.
    return Consultar(QStringLiteral("select distinct d.id_depuracion from depuraciones d join "
                                    "asientos a on (a.id_depuracion=d.id_depuracion)  where "
                                    "a.comprob_origen=") +
                     Q(id));
}

// ---- factory ----

namespace {
std::unique_ptr<TNucleoFactory> &FabricaRegistrada()
{
    // A function-local static holds the single registered factory from first use until Liberar
    // resets it.
    static std::unique_ptr<TNucleoFactory> f;
    return f;
}
} // namespace

void TNucleoFactory::Registrar(std::unique_ptr<TNucleoFactory> fabrica)
{
    // A new registration replaces the previous factory and destroys it.
    FabricaRegistrada() = std::move(fabrica);
}

TNucleo *TNucleoFactory::Create(const QString &identificador)
{
    auto &f = FabricaRegistrada();
    // Returns nullptr when no factory is registered.
    return f ? f->Crear(identificador) : nullptr;
}

void TNucleoFactory::Liberar()
{
    FabricaRegistrada().reset();
}
