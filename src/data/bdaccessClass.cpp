#include "data/bdaccessClass.h"

#include "data/UCadenaConexion.h"

#include <QDate>
#include <QDateTime>
#include <cstring>
#include <mysql.h>

namespace {

const QString kSinConexion = QStringLiteral("No hay conexión con la Base de Datos");
const QString kErrConsulta = QStringLiteral("Error al realizar la consulta a la Base de Datos");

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

// Converts one field of a text-protocol row into the program's text form.
QString ConvertirValor(const MYSQL_FIELD &campo, const char *v, unsigned long n, bool fechaHora)
{
    if (!v)
        return QString();
    switch (campo.type) {
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return TextoDecimal(v, n);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: {
        QString s = QString::fromLatin1(v, int(n));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s;
    }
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

} // namespace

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
                        QStringLiteral("sin memoria para el cliente de MariaDB")));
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

void CBDAccess::Fallar(const QString &operacion, bool consulta)
{
    const unsigned codigo = mysql_errno(m_mysql);
    const QString msg = ConContexto(operacion, QString::fromUtf8(mysql_error(m_mysql)));
    if (consulta)
        throw EBDAccessErrorConsulta(msg, codigo);
    throw EBDAccessError(msg, codigo);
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
    const TDatosConexion d = LeerCadenaConexion(cadenaConexion);
    const QByteArray host =
        (d.servidor.isEmpty() ? QStringLiteral("localhost") : d.servidor).toUtf8();
    const QByteArray usuario = d.usuario.toUtf8();
    const QByteArray clave = d.clave.toUtf8();
    const QByteArray bd = d.bd.toUtf8();
    const unsigned puerto = d.puerto.toUInt();
    // A handle that failed to connect cannot be reused.
    if (!m_mysql)
        m_mysql = mysql_init(nullptr);
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned int espera = 10;
    mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &espera);
    if (!mysql_real_connect(m_mysql, host.constData(), usuario.constData(), clave.constData(),
                            bd.isEmpty() ? nullptr : bd.constData(), puerto, nullptr, 0)) {
        const unsigned codigo = mysql_errno(m_mysql);
        const QString msg =
            ConContexto(QStringLiteral("Error al abrir una conexión con la Base de Datos"),
                        QString::fromUtf8(mysql_error(m_mysql)));
        mysql_close(m_mysql);
        m_mysql = mysql_init(nullptr);
        throw EBDAccessError(msg, codigo);
    }
    m_conectado = true;
    return true;
}

bool CBDAccess::Desconectar()
{
    std::lock_guard lock(m_mutex);
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = mysql_init(nullptr);
    m_conectado = false;
    return true;
}

void CBDAccess::Correr(const QString &sql, const QString &operacion, bool consulta)
{
    const QByteArray texto = sql.toUtf8();
    if (mysql_real_query(m_mysql, texto.constData(), texto.size()) != 0)
        Fallar(operacion, consulta);
}

void CBDAccess::EjecutarDirecto(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    Correr(sql, QStringLiteral("Error al ejecutar un comando en la Base de Datos"), false);
    PResultado r(mysql_store_result(m_mysql));
}

std::unique_ptr<CFirstRecSet> CBDAccess::Consultar(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessErrorConsulta(kSinConexion);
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
        Fallar(QStringLiteral("Error al preparar el resultado de la consulta a la Base de Datos"),
               false);
    return cadena.Terminar();
}

bool CBDAccess::Ejecutar(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessError(kSinConexion);
    Correr(sql, kErrConsulta, false);
    PResultado r(mysql_store_result(m_mysql));
    return true;
}

qint64 CBDAccess::EjecutarYObtenerId(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessError(kSinConexion);
    Correr(sql, kErrConsulta, false);
    PResultado r(mysql_store_result(m_mysql));
    return qint64(mysql_insert_id(m_mysql));
}

qint64 CBDAccess::EjecutarContando(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessError(kSinConexion);
    Correr(sql, kErrConsulta, false);
    PResultado r(mysql_store_result(m_mysql));
    return qint64(mysql_affected_rows(m_mysql));
}

QString CBDAccess::ConsultarValor(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        throw EBDAccessErrorConsulta(kSinConexion);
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
}

int CBDAccess::IniciarTransaccion()
{
    std::lock_guard lock(m_mutex);
    Correr(QStringLiteral("START TRANSACTION"),
           QStringLiteral("Error al inciar la transacción con la Base de Datos"), false);
    return 1; // no nested transactions on this server
}

void CBDAccess::ConfirmarTransaccion()
{
    std::lock_guard lock(m_mutex);
    if (mysql_commit(m_mysql) != 0)
        Fallar(QStringLiteral("Error al confirmar la transacción con la Base de Datos"), false);
}

void CBDAccess::AnularTransaccion()
{
    std::lock_guard lock(m_mutex);
    if (mysql_rollback(m_mysql) != 0)
        Fallar(QStringLiteral("Error al anular la transacción con la Base de Datos"), false);
}

bool CBDAccess::EnTransaccion()
{
    std::lock_guard lock(m_mutex);
    if (!Abierta())
        return false;
    unsigned int estado = 0;
    mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &estado);
    return (estado & SERVER_STATUS_IN_TRANS) != 0;
}

unsigned long CBDAccess::IdConexion()
{
    std::lock_guard lock(m_mutex);
    return Abierta() ? mysql_thread_id(m_mysql) : 0;
}
