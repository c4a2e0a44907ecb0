#include "data/bdaccessClass.h"

#include "data/UCadenaConexion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <errmsg.h>
#include <mysql.h>

namespace {

const QString kSinConexion = QStringLiteral("No hay conexión con la Base de Datos");
const QString kErrConsulta = QStringLiteral("Error al realizar la consulta a la Base de Datos");
const QString kErrAbrir = QStringLiteral("Error al abrir una conexión con la Base de Datos");
const QString kErrResultado =
    QStringLiteral("Error al preparar el resultado de la consulta a la Base de Datos");
const QString kErrDirecto = QStringLiteral("Error al ejecutar un comando en la Base de Datos");
const QString kErrIniciar = QStringLiteral("Error al inciar la transacción con la Base de Datos");
const QString kErrConfirmar =
    QStringLiteral("Error al confirmar la transacción con la Base de Datos");
const QString kErrAnular = QStringLiteral("Error al anular la transacción con la Base de Datos");

struct ResultadoLiberado
{
    void operator()(MYSQL_RES *r) const
    {
        if (r)
            mysql_free_result(r);
    }
};
using PResultado = std::unique_ptr<MYSQL_RES, ResultadoLiberado>;

bool EsFecha(enum_field_types t)
{
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE;
}

bool EsFechaHora(enum_field_types t)
{
    return t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP || t == MYSQL_TYPE_DATETIME2 ||
           t == MYSQL_TYPE_TIMESTAMP2;
}

// "yyyy-mm-dd[ hh:mm:ss[.ffffff]]" as the server writes it, rearranged as "dd/mm/yyyy" by
// hand: results of a year of ledger hold many dates and a locale-aware formatter is slow.
QString TextoFecha(const char *v, unsigned long n, bool conHora)
{
    if (n < 10 || std::memcmp(v, "0000-00-00", 10) == 0)
        return QString(); // the zero date reads as no date
    char b[20] = {v[8], v[9], '/', v[5], v[6], '/', v[0], v[1], v[2], v[3]};
    int largo = 10;
    if (conHora && n >= 19 && std::memcmp(v + 11, "00:00:00", 8) != 0) {
        b[10] = ' ';
        std::memcpy(b + 11, v + 11, 8);
        largo = 19;
    }
    return QString::fromLatin1(b, largo);
}

// Fixed-point values keep at least two decimals ("5.00"); further decimals that are not zero
// are kept, so that rates stored with more places are not cut.
QString TextoDecimal(const char *v, unsigned long n)
{
    char b[80];
    if (n + 3 > sizeof b)
        return QString::fromLatin1(v, int(n));
    std::memcpy(b, v, n);
    int largo = int(n);
    const char *p = static_cast<const char *>(std::memchr(b, '.', n));
    if (!p) {
        std::memcpy(b + largo, ".00", 3);
        return QString::fromLatin1(b, largo + 3);
    }
    const int punto = int(p - b);
    while (largo - punto - 1 < 2)
        b[largo++] = '0';
    while (largo - punto - 1 > 2 && b[largo - 1] == '0')
        --largo;
    return QString::fromLatin1(b, largo);
}

// Floating point in its shortest form that reads back as the same value, cut to 15
// significant digits (what a double holds exactly in decimal: 0.1 + 0.2 reads "0.3"). Whole
// numbers of up to 15 digits are written out ("100", not "1e+02"); larger or smaller ones as
// printf's %g does ("1e+20", "0.0001", "1e-05").
QString TextoReal(const char *v, unsigned long n)
{
    double d = 0;
    const auto leido = std::from_chars(v, v + n, d);
    if (leido.ec != std::errc() || leido.ptr != v + n || !std::isfinite(d)) {
        QString s = QString::fromLatin1(v, int(n)); // kept as the server wrote it
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s;
    }
    if (d == 0)
        d = 0; // no "-0"
    char b[64];
    const auto corto = std::to_chars(b, b + sizeof b, d, std::chars_format::scientific);
    int digitos = 0;
    const char *e = b;
    for (; e < corto.ptr && *e != 'e'; ++e)
        if (*e >= '0' && *e <= '9')
            ++digitos;
    int exponente = 0;
    if (e + 2 < corto.ptr) {
        std::from_chars(e + 2, corto.ptr, exponente);
        if (e[1] == '-')
            exponente = -exponente;
    }
    const int precision = std::max({1, std::min(digitos, 15), std::min(exponente + 1, 15)});
    const auto r = std::to_chars(b, b + sizeof b, d, std::chars_format::general, precision);
    return QString::fromLatin1(b, int(r.ptr - b));
}

// Converts one field of a text-protocol row into the program's text form.
QString ConvertirValor(const MYSQL_FIELD &campo, const char *v, unsigned long n, bool fechaHora)
{
    if (!v)
        return QString();
    switch (campo.type) {
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        if (campo.decimals == 0)
            return QString::fromLatin1(v, int(n)); // a whole number reads as one: "5"
        return TextoDecimal(v, n);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return TextoReal(v, n);
    default:
        break;
    }
    if (EsFecha(campo.type))
        return TextoFecha(v, n, false);
    if (EsFechaHora(campo.type))
        return TextoFecha(v, n, fechaHora);
    if (campo.charsetnr == 63 && campo.type != MYSQL_TYPE_TIME) // binary data
        return QString::fromLatin1(v, int(n));
    return QString::fromUtf8(v, int(n));
}

bool EsConexionPerdida(unsigned codigo)
{
    // 1927: the server ended the connection (KILL) while running the statement.
    return codigo == CR_SERVER_GONE_ERROR || codigo == CR_SERVER_LOST || codigo == 1927;
}

// Savepoint names come from code; anything else is refused rather than quoted.
bool NombreValido(const QString &nombre)
{
    if (nombre.isEmpty() || nombre.size() > 64 || nombre[0].isDigit())
        return false;
    for (const QChar c : nombre)
        if (!(c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetterOrNumber())))
            return false;
    return true;
}

} // namespace

const char *const CBDAccess::kModoSQL =
    "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION";

PIBD GetClass()
{
    return std::make_shared<CBDAccess>();
}

CBDAccess::CBDAccess()
{
    m_mysql = mysql_init(nullptr);
    if (!m_mysql)
        throw EBDAccessError(
            ConContexto(QStringLiteral("Error al crear la interfaz con la Base de Datos"),
                        QStringLiteral("sin memoria para el cliente de MariaDB")),
            CR_OUT_OF_MEMORY);
}

CBDAccess::~CBDAccess()
{
    std::lock_guard lock(m_mutex);
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = nullptr;
}

bool CBDAccess::Abierta() const
{
    return m_conectado && m_mysql;
}

bool CBDAccess::TransaccionAbierta() const
{
    if (m_enTransaccion)
        return true;
    // One opened by a statement of its own (START TRANSACTION) also counts;
    // the status is the one the server sent with its last answer, no round trip.
    if (!Abierta() || m_rota)
        return false;
    unsigned int estado = 0;
    mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &estado);
    return (estado & SERVER_STATUS_IN_TRANS) != 0;
}

void CBDAccess::Perdida(unsigned codigo, const char *razon)
{
    m_rota = true;
    m_codigoPerdida = codigo;
    m_razonPerdida = QString::fromUtf8(razon);
    m_enTransaccion = false; // the server drops a transaction with its connection
}

void CBDAccess::Fallar(const QString &operacion, bool consulta)
{
    const unsigned codigo = mysql_errno(m_mysql);
    const char *razon = mysql_error(m_mysql);
    if (EsConexionPerdida(codigo))
        Perdida(codigo, razon);
    const QString msg = ConContexto(operacion, QString::fromUtf8(razon));
    if (consulta)
        throw EBDAccessErrorConsulta(msg, codigo);
    throw EBDAccessError(msg, codigo);
}

void CBDAccess::Abrir()
{
    const TDatosConexion d = LeerCadenaConexion(m_cadena);
    unsigned puerto = 0;
    if (!d.puerto.isEmpty()) {
        bool ok = false;
        puerto = d.puerto.toUInt(&ok);
        if (!ok || puerto == 0 || puerto > 65535)
            throw EBDAccessError(
                ConContexto(kErrAbrir,
                            QStringLiteral("El puerto \"%1\" no es válido").arg(d.puerto)),
                CR_CONNECTION_ERROR); // what the client answers when it cannot connect
    }
    const QByteArray host =
        (d.servidor.isEmpty() ? QStringLiteral("localhost") : d.servidor).toUtf8();
    const QByteArray usuario = d.usuario.toUtf8();
    const QByteArray clave = d.clave.toUtf8();
    const QByteArray bd = d.bd.toUtf8();
    // A handle that failed or lost its connection cannot be reused.
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = mysql_init(nullptr);
    if (!m_mysql)
        throw EBDAccessError(
            ConContexto(kErrAbrir, QStringLiteral("sin memoria para el cliente de MariaDB")),
            CR_OUT_OF_MEMORY);
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const unsigned int espera = m_tiempoEspera;
    const unsigned int esperaConexion = std::min(10u, espera);
    mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &esperaConexion);
    mysql_options(m_mysql, MYSQL_OPT_READ_TIMEOUT, &espera);
    mysql_options(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &espera);
    my_bool sinReconexion = 0; // the layer opens it again itself, with its session settings
    mysql_options(m_mysql, MYSQL_OPT_RECONNECT, &sinReconexion);
    if (puerto != 0) {
        // Without this the client takes "localhost" as the default socket and ignores the port.
        const unsigned int protocolo = MYSQL_PROTOCOL_TCP;
        mysql_options(m_mysql, MYSQL_OPT_PROTOCOL, &protocolo);
    }
    const QByteArray sesion = QByteArrayLiteral("SET NAMES utf8mb4, SESSION sql_mode='") +
                              kModoSQL + QByteArrayLiteral("'");
    if (!mysql_real_connect(m_mysql, host.constData(), usuario.constData(), clave.constData(),
                            bd.isEmpty() ? nullptr : bd.constData(), puerto, nullptr, 0) ||
        mysql_real_query(m_mysql, sesion.constData(), sesion.size()) != 0) {
        const unsigned codigo = mysql_errno(m_mysql);
        const QString msg = ConContexto(kErrAbrir, QString::fromUtf8(mysql_error(m_mysql)));
        mysql_close(m_mysql);
        m_mysql = mysql_init(nullptr);
        throw EBDAccessError(msg, codigo);
    }
}

bool CBDAccess::Reabrir()
{
    try {
        Abrir();
    } catch (const EBDAccessError &) {
        return false; // still lost: the next operation tries again
    }
    m_rota = false;
    return true;
}

template <class F> auto CBDAccess::Operar(bool repetible, F &&f) -> decltype(f())
{
    bool reabierta = false;
    if (m_conectado && m_rota) {
        Abrir();
        m_rota = false;
        reabierta = true;
    }
    const bool enTransaccion = TransaccionAbierta();
    const auto inicio = std::chrono::steady_clock::now();
    try {
        return f();
    } catch (const EBDAccessError &) {
        if (!m_rota || !m_conectado || enTransaccion || reabierta)
            throw;
        // A timed-out server is most likely still hung: answer now, open it again next time.
        const auto transcurrido = std::chrono::steady_clock::now() - inicio;
        if (transcurrido >= std::chrono::seconds(m_tiempoEspera) - std::chrono::milliseconds(50))
            throw;
        if (!Reabrir() || !repetible)
            throw; // the original error; a write may have been executed before the loss
    }
    return f();
}

bool CBDAccess::EstaConectado()
{
    std::lock_guard lock(m_mutex);
    return m_conectado;
}

bool CBDAccess::Conectar(const QString &cadenaConexion)
{
    std::lock_guard lock(m_mutex);
    if (m_conectado)
        return false;
    m_cadena = cadenaConexion;
    try {
        Abrir();
    } catch (...) {
        m_cadena.clear();
        throw;
    }
    m_conectado = true;
    m_rota = false;
    m_enTransaccion = false;
    return true;
}

bool CBDAccess::Desconectar()
{
    std::lock_guard lock(m_mutex);
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = mysql_init(nullptr);
    m_conectado = false;
    m_rota = false;
    m_enTransaccion = false;
    m_cadena.clear();
    return true;
}

void CBDAccess::AsignarTiempoEspera(unsigned segundos)
{
    std::lock_guard lock(m_mutex);
    m_tiempoEspera = segundos == 0 ? 120 : segundos;
}

void CBDAccess::Correr(const QString &sql, const QString &operacion, bool consulta)
{
    const QByteArray texto = sql.toUtf8();
    if (mysql_real_query(m_mysql, texto.constData(), texto.size()) != 0)
        Fallar(operacion, consulta);
}

// A statement whose result, if any, is read and discarded.
void CBDAccess::Sentencia(const QString &sql, const QString &operacion)
{
    Correr(sql, operacion, false);
    PResultado r(mysql_store_result(m_mysql));
    if (!r && mysql_field_count(m_mysql) != 0)
        Fallar(operacion, false);
}

void CBDAccess::EjecutarDirecto(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    Operar(false, [&] { Sentencia(sql, kErrDirecto); });
}

std::unique_ptr<CFirstRecSet> CBDAccess::Consultar(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessErrorConsulta(kSinConexion, CR_SERVER_GONE_ERROR);
    return Operar(true, [&]() -> std::unique_ptr<CFirstRecSet> {
        Correr(sql, kErrConsulta, true);
        // Rows are converted while the server is still sending them.
        PResultado res(mysql_use_result(m_mysql));
        if (!res) {
            if (mysql_field_count(m_mysql) != 0)
                Fallar(kErrConsulta, true);
            return nullptr; // a statement without a result set
        }
        const unsigned ncol = mysql_num_fields(res.get());
        const MYSQL_FIELD *campos = mysql_fetch_fields(res.get());
        QStringList nombres;
        nombres.reserve(int(ncol));
        for (unsigned i = 0; i < ncol; ++i)
            nombres << QString::fromUtf8(campos[i].name, int(campos[i].name_length));
        TConstructorCadena cadena(nombres);
        bool primera = true;
        while (MYSQL_ROW fila = mysql_fetch_row(res.get())) {
            const unsigned long *largos = mysql_fetch_lengths(res.get());
            QVector<QString> valores;
            valores.resize(qsizetype(ncol));
            for (unsigned i = 0; i < ncol; ++i)
                valores[int(i)] = ConvertirValor(campos[i], fila[i], largos[i], primera);
            cadena.Agregar(std::move(valores));
            primera = false;
        }
        if (mysql_errno(m_mysql) != 0)
            Fallar(kErrResultado, false);
        return cadena.Terminar();
    });
}

bool CBDAccess::Ejecutar(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessError(kSinConexion, CR_SERVER_GONE_ERROR);
    Operar(false, [&] { Sentencia(sql, kErrConsulta); });
    return true;
}

qint64 CBDAccess::EjecutarYObtenerId(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessError(kSinConexion, CR_SERVER_GONE_ERROR);
    return Operar(false, [&] {
        Sentencia(sql, kErrConsulta);
        return qint64(mysql_insert_id(m_mysql));
    });
}

qint64 CBDAccess::EjecutarContando(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessError(kSinConexion, CR_SERVER_GONE_ERROR);
    return Operar(false, [&] {
        Sentencia(sql, kErrConsulta);
        return qint64(mysql_affected_rows(m_mysql));
    });
}

QString CBDAccess::ConsultarValor(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessErrorConsulta(kSinConexion, CR_SERVER_GONE_ERROR);
    return Operar(true, [&] {
        Correr(sql, kErrConsulta, true);
        PResultado res(mysql_store_result(m_mysql));
        if (!res) {
            if (mysql_field_count(m_mysql) != 0)
                Fallar(kErrConsulta, true);
            return QString();
        }
        MYSQL_ROW fila = mysql_fetch_row(res.get());
        if (!fila || mysql_num_fields(res.get()) == 0)
            return QString();
        const unsigned long *largos = mysql_fetch_lengths(res.get());
        const MYSQL_FIELD *campo = mysql_fetch_field_direct(res.get(), 0);
        return ConvertirValor(*campo, fila[0], largos[0], false);
    });
}

int CBDAccess::IniciarTransaccion()
{
    std::lock_guard lock(m_mutex);
    if (TransaccionAbierta())
        throw EBDAccessError(ConContexto(kErrIniciar, QStringLiteral("Ya hay una transacción "
                                                                     "abierta en la conexión")));
    // Starting one changes nothing yet, so it may be run again on a reopened connection.
    Operar(true, [&] { Sentencia(QStringLiteral("START TRANSACTION"), kErrIniciar); });
    m_enTransaccion = true;
    return 1; // nesting goes through savepoints
}

void CBDAccess::ConfirmarTransaccion()
{
    std::lock_guard lock(m_mutex);
    m_enTransaccion = false;
    // Never reopen to commit: a new connection would commit nothing and report success.
    if (m_conectado && m_rota)
        throw EBDAccessError(ConContexto(kErrConfirmar, m_razonPerdida), m_codigoPerdida);
    if (mysql_commit(m_mysql) != 0)
        Fallar(kErrConfirmar, false);
}

void CBDAccess::AnularTransaccion()
{
    std::lock_guard lock(m_mutex);
    m_enTransaccion = false;
    if (m_conectado && m_rota)
        return; // the server already dropped it with the lost connection
    if (mysql_rollback(m_mysql) != 0)
        Fallar(kErrAnular, false);
}

bool CBDAccess::EnTransaccion()
{
    std::lock_guard lock(m_mutex);
    return TransaccionAbierta();
}

void CBDAccess::PuntoGuardado(const QString &orden, const QString &nombre, const QString &operacion)
{
    std::lock_guard lock(m_mutex);
    if (!NombreValido(nombre))
        throw EBDAccessError(ConContexto(
            operacion,
            QStringLiteral("El nombre \"%1\" no es válido para un punto de guardado").arg(nombre)));
    if (!TransaccionAbierta())
        throw EBDAccessError(
            ConContexto(operacion, QStringLiteral("No hay una transacción abierta")));
    Operar(false,
           [&] { Sentencia(orden + QStringLiteral(" `") + nombre + QLatin1Char('`'), operacion); });
}

void CBDAccess::CrearPuntoGuardado(const QString &nombre)
{
    PuntoGuardado(QStringLiteral("SAVEPOINT"), nombre,
                  QStringLiteral("Error al crear un punto de guardado en la Base de Datos"));
}

void CBDAccess::VolverAPuntoGuardado(const QString &nombre)
{
    PuntoGuardado(QStringLiteral("ROLLBACK TO SAVEPOINT"), nombre,
                  QStringLiteral("Error al volver a un punto de guardado en la Base de Datos"));
}

void CBDAccess::LiberarPuntoGuardado(const QString &nombre)
{
    PuntoGuardado(QStringLiteral("RELEASE SAVEPOINT"), nombre,
                  QStringLiteral("Error al liberar un punto de guardado en la Base de Datos"));
}

unsigned long CBDAccess::IdConexion()
{
    std::lock_guard lock(m_mutex);
    return Abierta() && !m_rota ? mysql_thread_id(m_mysql) : 0;
}
