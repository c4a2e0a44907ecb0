#include "shell/USession.h"

#include "core/uFunciones.h"
#include "data/UCadenaConexion.h"
#include "data/UKeepAliveSender.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"
#include "platform/UIni.h"

#include <QDir>
#include <openssl/evp.h>

namespace {
const QString ERROR_BD = QStringLiteral("Error en la Base de Datos");
}

QString CalcularHashPassword(const QString &usuario, const QString &password)
{
    const QByteArray datos = (usuario.toUpper() + password).toLatin1();
    unsigned char digesto[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (EVP_Digest(datos.constData(), size_t(datos.size()), digesto, &largo, EVP_md5(), nullptr) !=
        1)
        throw ESessionError(QStringLiteral("No se pudo calcular el resumen de la contraseña"));
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digesto), int(largo)).toHex().toUpper());
}

TSession::TSession(PIBD bd, const QString &rutaIni) : m_bd(std::move(bd))
{
    m_nivel = 255;
    m_nombreCorto.clear();
    m_logueado = false;
    const QString ruta =
        rutaIni.isEmpty() ? QDir::current().filePath(QStringLiteral("sesion.ini")) : rutaIni;
    TIniFile ini(ruta);
    const QString sec = QStringLiteral("BD");
    m_baseDeDatos = ini.ReadString(sec, QStringLiteral("BD"));
    m_idEquipo = ini.ReadString(sec, QStringLiteral("IDEquipo"));
    m_identificadorEquipo = NombreEquipo() + QLatin1Char('-') + m_idEquipo;
    if (m_bd->EstaConectado())
        return;
    const QString cadena =
        ArmarCadenaConexion(m_baseDeDatos, ini.ReadString(sec, QStringLiteral("DS")),
                            ini.ReadString(sec, QStringLiteral("Servidor")),
                            ini.ReadString(sec, QStringLiteral("Port")));
    // Seconds a statement may wait for the server before the program reports it as hung.
    const int espera = ini.ReadInteger(sec, QStringLiteral("TiempoEspera"), 120);
    try {
        if (espera > 0)
            m_bd->AsignarTiempoEspera(unsigned(espera));
        m_bd->Conectar(cadena);
        if (ini.ReadInteger(sec, QStringLiteral("KeepAlive"), 0) != 0) {
            PIBD segunda = std::make_shared<CBDAccess>();
            if (espera > 0)
                segunda->AsignarTiempoEspera(unsigned(espera));
            segunda->Conectar(cadena);
            m_latido = std::make_unique<TKeepAliveSender>(
                segunda, IdentificadorEquipo(),
                ini.ReadInteger(sec, QStringLiteral("IntervaloKA"), 1000));
            m_latido->Resume();
        }
    } catch (const EBDAccessError &e) {
        throw ESessionError(
            QStringLiteral("Imposible conectarse a la base de datos. Razón: %1").arg(e.Mensaje()));
    }
}

TSession::~TSession()
{
    if (m_latido)
        m_latido->Terminate();
    m_latido.reset();
}

QString TSession::IdentificadorEquipo() const
{
    return m_identificadorEquipo;
}

bool TSession::ComprobarLogin(const QString &usuario, const QString &password)
{
    if (usuario.isEmpty())
        return false;
    QString sql =
        QStringLiteral("select * from usuarios where nombrecorto=") + ComillasSQL(usuario);
    if (password.isEmpty())
        sql += QStringLiteral(" and pass is null");
    else
        sql += QStringLiteral(" and pass=") + ComillasSQL(CalcularHashPassword(usuario, password));
    try {
        return m_bd->Consultar(sql) != nullptr;
    } catch (const EBDAccessError &) {
        throw ESessionError(ConContexto(QStringLiteral("No se pudo comprobar el Login"), ERROR_BD));
    }
}

bool TSession::Ingresar(const QString &usuario, const QString &password)
{
    if (!ComprobarLogin(usuario, password))
        return false;
    // A user without a password who typed none passed the check above; no row here keeps him out.
    const QString sql =
        QStringLiteral("select coduser,nombrecorto,nivel,plus_porcentaje from usuarios "
                       "where nombrecorto=") +
        ComillasSQL(usuario) + QStringLiteral(" and pass=") +
        ComillasSQL(CalcularHashPassword(usuario, password));
    try {
        auto rs = m_bd->Consultar(sql);
        if (!rs)
            return false;
        m_codUsuario = rs->Valor(QStringLiteral("coduser"));
        m_nivel = rs->Valor(QStringLiteral("nivel")).toInt();
        m_logueado = true;
        m_nombreCorto = rs->Valor(QStringLiteral("nombrecorto"));
        const QString plus = rs->Valor(QStringLiteral("plus_porcentaje"));
        m_plus = plus.isEmpty() ? 0.0 : TextoANumero(plus);
        return true;
    } catch (const EBDAccessError &) {
        throw ESessionError(
            ConContexto(QStringLiteral("No se pudo ingresar al sistema"), ERROR_BD));
    }
}

int TSession::CambiarPassword(const QString &usuario, const QString &actual, const QString &nueva,
                              const QString &confirmacion)
{
    if (!ComprobarLogin(usuario, actual))
        return ActualIncorrecta;
    if (nueva != confirmacion)
        return ConfirmacionDistinta;
    try {
        m_bd->Ejecutar(QStringLiteral("update usuarios set pass=") +
                       ComillasSQL(CalcularHashPassword(usuario, nueva)) +
                       QStringLiteral(" where nombrecorto=") + ComillasSQL(usuario));
    } catch (const EBDAccessError &) {
        throw ESessionError(
            ConContexto(QStringLiteral("No se pudo cambiar la contraseña"), ERROR_BD));
    }
    return CambioHecho;
}

int TSession::CambiarMiPassword(const QString &actual, const QString &nueva,
                                const QString &confirmacion)
{
    return CambiarPassword(m_nombreCorto, actual, nueva, confirmacion);
}

QString TSession::CodigoUsuario(const QString &usuario)
{
    auto rs = m_bd->Consultar(QStringLiteral("select * from usuarios where NombreCorto=") +
                              ComillasSQL(usuario.toUpper()));
    return rs ? rs->Valor(QStringLiteral("coduser")) : QString();
}

bool TSession::PasswordEnBlanco(const QString &usuario)
{
    try {
        return m_bd->Consultar(
                   QStringLiteral("select '1' as resultado  from usuarios  where nombrecorto=") +
                   ComillasSQL(usuario) + QStringLiteral(" and pass is null")) != nullptr;
    } catch (const EBDAccessError &e) {
        throw ESessionError(QStringLiteral("%1.%2").arg(
            QStringLiteral("No se pudo verificar si la contraseña está en blanco"), e.Mensaje()));
    }
}

QStringList TSession::FormsHabilitados(const QString &categoria)
{
    QStringList ids;
    try {
        auto rs = m_bd->Consultar(
            QStringLiteral(
                "select distinct id  from forms join perfiles_forms on (id=id_form) join  "
                "usuarios_perfiles using (id_perfil)  where id_usuario=") +
            ComillasSQL(m_codUsuario) + QStringLiteral(" and categoria=") + ComillasSQL(categoria));
        for (const cRecSet *r = rs.get(); r; r = r->Siguiente())
            ids << r->Valor(QStringLiteral("id"));
    } catch (const EBDAccessError &e) {
        throw ESessionError(QStringLiteral("%1.%2").arg(
            QStringLiteral("No se pudieron buscar los forms habilitados"), e.Mensaje()));
    }
    return ids;
}

QStringList TSession::DependenciasDeUsuario(const QString &codUsuario)
{
    auto rs = m_bd->Consultar(
        QStringLiteral("select m.descripcion from dependen m inner join dependen_usuarios d on "
                       "d.iddependen=m.id_analitica where d.idusuario=") +
        ComillasSQL(codUsuario));
    QStringList r;
    for (const cRecSet *f = rs.get(); f; f = f->Siguiente())
        r << f->Valor(QStringLiteral("descripcion"));
    return r;
}
