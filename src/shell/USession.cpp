/*
 * Turns the workstation's settings into a database session and handles users' passwords and
 * permissions. The constructor reads sesion.ini, connects unless the given connection already is
 * connected, and may start a heartbeat on a second connection. Logins go through BuscarUsuario and
 * UsuarioConPassword, which compare the typed password with the stored text. That text is either
 * an Argon2id encoded text or a legacy upper-case MD5 hex of user plus password. Ingresar must
 * succeed before FormsHabilitados and FormHabilitado, which filter by the user code it stores.
 * Ingresar also rewrites stored texts that are not in the current Argon2id form.
 */
#include "shell/USession.h"

#include "core/uFunciones.h"
#include "data/UCadenaConexion.h"
#include "data/UKeepAliveSender.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"
#include "platform/UIni.h"

#include <QDir>
#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
// This is the context added when a database failure is reported to the caller as ESessionError, so
// the database's own message is not shown.
const QString ERROR_BD = QStringLiteral("Error en la Base de Datos");

// Argon2id's cost: OWASP's minimum for Argon2id (19 MiB, two passes, one lane). A login takes
// some tens of milliseconds with it; raising it later only makes the next logins rewrite the
// stored texts (PasswordDebeActualizarse).
constexpr uint32_t ARGON2_MEMORIA_KIB = 19456;
constexpr uint32_t ARGON2_PASADAS = 2;
constexpr uint32_t ARGON2_CARRILES = 1;
// The salt length and the hash length both go into the encoded text, so verifying needs neither of
// them here.
constexpr size_t ARGON2_LARGO_SAL = 16;
constexpr size_t ARGON2_LARGO_HASH = 32;
// A stored text starting with this prefix is verified as Argon2id. Anything else is compared as
// MD5 only when it is exactly 32 hex digits.
const QString PREFIJO_ARGON2ID = QStringLiteral("$argon2id$");

// The full parameter prefix, for example "$argon2id$v=<library version>$m=19456,t=2,p=1$". A
// stored text with any other prefix, whether MD5 or an older cost, is rewritten on the next login.
QString PrefijoArgon2Actual()
{
    return QStringLiteral("$argon2id$v=%1$m=%2,t=%3,p=%4$")
        .arg(int(ARGON2_VERSION_NUMBER))
        .arg(ARGON2_MEMORIA_KIB)
        .arg(ARGON2_PASADAS)
        .arg(ARGON2_CARRILES);
}

// Accents typed apart are composed, so that the same password typed on another keyboard or
// desktop gives the same text.
QString Normalizada(const QString &password)
{
    return password.normalized(QString::NormalizationForm_C);
}

// Accepts exactly 32 digits or letters A–F in either case. "abc" fails on its size, and a 'g'
// anywhere fails on its character.
bool EsMd5Hex(const QString &texto)
{
    if (texto.size() != 32)
        return false;
    for (QChar c : texto)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return false;
    return true;
}

} // namespace

// Lists each code point above 0xFF once, in the order first seen, after composing. For example,
// "e" plus a combining acute becomes é (0xE9) and passes, while € (0x20AC) is listed.
QString CaracteresNoAdmitidosEnPassword(const QString &password)
{
    QList<char32_t> vistos;
    for (char32_t c : Normalizada(password).toUcs4())
        if (c > 0xFF && !vistos.contains(c))
            vistos << c;
    return QString::fromUcs4(vistos.constData(), vistos.size());
}

void VerificarCaracteresPassword(const QString &password)
{
    // The message names no character: it would show the password on the screen.
    if (!CaracteresNoAdmitidosEnPassword(password).isEmpty())
        throw ESessionError(QStringLiteral(
            "La contraseña tiene caracteres que no se pueden usar, como letras de otros "
            "alfabetos o el signo €. Use letras del alfabeto latino (también con "
            "acento o ñ), números y signos."));
}

QString CalcularHashPassword(const QString &usuario, const QString &password)
{
    VerificarCaracteresPassword(password);
    // toLatin1 loses nothing here because the check above rejected every character beyond 0xFF.
    // Only the user is upper-cased, so "ana" with "Clave" hashes "ANAClave".
    const QByteArray datos = (usuario.toUpper() + Normalizada(password)).toLatin1();
    unsigned char digesto[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    // MD5 gives 16 bytes, which become 32 upper-case hex digits. That is the form EsMd5Hex and
    // PasswordCoincide expect.
    if (EVP_Digest(datos.constData(), size_t(datos.size()), digesto, &largo, EVP_md5(), nullptr) !=
        1)
        throw ESessionError(QStringLiteral("No se pudo calcular el resumen de la contraseña"));
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digesto), int(largo)).toHex().toUpper());
}

QString CalcularHashPasswordArgon2(const QString &password)
{
    VerificarCaracteresPassword(password);
    // UTF-8, so that allowing more characters some day leaves every stored text valid.
    const QByteArray clave = Normalizada(password).toUtf8();
    unsigned char sal[ARGON2_LARGO_SAL];
    // A fresh random salt on each call means the same password gives a different text each time.
    // The verifier reads the salt back out of the text.
    if (RAND_bytes(sal, int(sizeof sal)) != 1)
        throw ESessionError(QStringLiteral("No se pudo calcular el resumen de la contraseña"));
    const size_t largo = argon2_encodedlen(ARGON2_PASADAS, ARGON2_MEMORIA_KIB, ARGON2_CARRILES,
                                           ARGON2_LARGO_SAL, ARGON2_LARGO_HASH, Argon2_id);
    // The buffer is sized by the library for the encoded text with these exact parameters.
    QByteArray texto(qsizetype(largo), '\0');
    const int r = argon2id_hash_encoded(ARGON2_PASADAS, ARGON2_MEMORIA_KIB, ARGON2_CARRILES,
                                        clave.constData(), size_t(clave.size()), sal, sizeof sal,
                                        ARGON2_LARGO_HASH, texto.data(), largo);
    if (r != ARGON2_OK)
        throw ESessionError(ConContexto(QStringLiteral("No se pudo calcular el resumen de la "
                                                       "contraseña"),
                                        QString::fromLatin1(argon2_error_message(r))));
    return QString::fromLatin1(texto.constData()); // the text ends at its NUL
}

bool PasswordCoincide(const QString &guardada, const QString &nombreCorto, const QString &password)
{
    VerificarCaracteresPassword(password);
    // The library takes the cost and the salt from the stored text itself, so texts with older
    // parameters still verify.
    if (guardada.startsWith(PREFIJO_ARGON2ID)) {
        const QByteArray texto = guardada.toLatin1();
        const QByteArray clave = Normalizada(password).toUtf8();
        return argon2id_verify(texto.constData(), clave.constData(), size_t(clave.size())) ==
               ARGON2_OK;
    }
    // A NULL or empty stored text, or any other form, never matches.
    if (!EsMd5Hex(guardada))
        return false;
    const QByteArray calculado = CalcularHashPassword(nombreCorto, password).toLatin1();
    // The stored hex is upper-cased so that a lower-case MD5 still matches. Both texts are 32
    // bytes here, so the comparison covers all of each.
    const QByteArray leido = guardada.toUpper().toLatin1();
    return CRYPTO_memcmp(calculado.constData(), leido.constData(), size_t(leido.size())) == 0;
}

bool PasswordDebeActualizarse(const QString &guardada)
{
    // This is true for MD5 texts and for Argon2id texts with any other version or cost.
    return !guardada.startsWith(PrefijoArgon2Actual());
}

TSession::TSession(PIBD bd, const QString &rutaIni) : m_bd(std::move(bd))
{
    // Level 255 and an empty user mark the session before Ingresar.
    m_nivel = 255;
    m_nombreCorto.clear();
    m_logueado = false;
    const QString ruta =
        rutaIni.isEmpty() ? QDir::current().filePath(QStringLiteral("sesion.ini")) : rutaIni;
    // An unreadable file is tolerated only when the connection passed in is already connected.
    TIniFile ini(ruta);
    // Without its settings file the workstation has no database to go to: say so, instead of
    // trying whatever a connection without a server or port would reach.
    if (!m_bd->EstaConectado() && !ini.Legible())
        throw ESessionError(
            QStringLiteral("Imposible conectarse a la base de datos. Razón: no se puede leer el "
                           "archivo de configuración %1")
                .arg(QDir::toNativeSeparators(ruta)));
    const QString sec = QStringLiteral("BD");
    m_baseDeDatos = ini.ReadString(sec, QStringLiteral("BD"));
    m_idEquipo = ini.ReadString(sec, QStringLiteral("IDEquipo"));
    // For example, machine "CAJA1" with IDEquipo "7" gives "CAJA1-7". This identifier must be set
    // before the heartbeat sender below reads it.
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
        // Zero or a negative value leaves the connection's own timeout in place.
        if (espera > 0)
            m_bd->AsignarTiempoEspera(unsigned(espera));
        m_bd->Conectar(cadena);
        // The heartbeat runs on its own connection with the same connection text, so it never
        // shares the main one. IntervaloKA defaults to 1000.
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
        // A failure on either connection surfaces as ESessionError with the database's reason.
        throw ESessionError(
            QStringLiteral("Imposible conectarse a la base de datos. Razón: %1").arg(e.Mensaje()));
    }
}

TSession::~TSession()
{
    // The sender is terminated before the unique_ptr destroys it.
    if (m_latido)
        m_latido->Terminate();
    m_latido.reset();
}

QString TSession::IdentificadorEquipo() const
{
    return m_identificadorEquipo;
}

std::optional<TSession::TFilaUsuario> TSession::BuscarUsuario(const QString &usuario)
{
    const QString nombre = usuario.trimmed();
    // A blank or all-space name returns nullopt without a query. Other names are matched exactly
    // as trimmed, with no change of case.
    if (nombre.isEmpty())
        return std::nullopt;
    auto rs = m_bd->Consultar(QStringLiteral("select coduser,nombrecorto,nivel,plus_porcentaje,"
                                             "pass,pass is null as sin_pass from usuarios "
                                             "where nombrecorto=") +
                              ComillasSQL(nombre));
    if (!rs)
        return std::nullopt;
    TFilaUsuario f;
    f.codUsuario = rs->Valor(QStringLiteral("coduser"));
    f.nombreCorto = rs->Valor(QStringLiteral("nombrecorto"));
    f.nivel = rs->Valor(QStringLiteral("nivel"));
    f.plus = rs->Valor(QStringLiteral("plus_porcentaje"));
    f.pass = rs->Valor(QStringLiteral("pass"));
    // "pass is null" tells a NULL password apart from an empty string. The database's boolean is
    // read as text and compared with "1".
    f.sinPassword = rs->Valor(QStringLiteral("sin_pass")) == QLatin1String("1");
    return f;
}

std::optional<TSession::TFilaUsuario> TSession::UsuarioConPassword(const QString &usuario,
                                                                   const QString &password)
{
    // A bad character throws before any query, so the message is the same whether or not the user
    // exists.
    VerificarCaracteresPassword(password);
    std::optional<TFilaUsuario> fila;
    try {
        fila = BuscarUsuario(usuario);
    } catch (const EBDAccessError &) {
        throw ESessionError(ConContexto(QStringLiteral("No se pudo comprobar el Login"), ERROR_BD));
    }
    if (!fila)
        return std::nullopt;
    // An empty password matches only a row whose pass is NULL. A non-empty password never matches
    // such a row and must match the stored text.
    if (password.isEmpty()
            ? fila->sinPassword
            : !fila->sinPassword && PasswordCoincide(fila->pass, fila->nombreCorto, password))
        return fila;
    return std::nullopt;
}

bool TSession::ComprobarLogin(const QString &usuario, const QString &password)
{
    return UsuarioConPassword(usuario, password).has_value();
}

bool TSession::Ingresar(const QString &usuario, const QString &password)
{
    // A user without a password never logs in with none: he sets one first.
    if (password.isEmpty())
        return false;
    const auto fila = UsuarioConPassword(usuario, password);
    if (!fila)
        return false;
    try {
        // The stored text moves to the current form; a row changed meanwhile keeps its change.
        if (PasswordDebeActualizarse(fila->pass))
            m_bd->EjecutarContando(QStringLiteral("update usuarios set pass=") +
                                   ComillasSQL(CalcularHashPasswordArgon2(password)) +
                                   QStringLiteral(" where coduser=") +
                                   ComillasSQL(fila->codUsuario) + QStringLiteral(" and pass=") +
                                   ComillasSQL(fila->pass));
    } catch (const EBDAccessError &) {
        throw ESessionError(
            ConContexto(QStringLiteral("No se pudo ingresar al sistema"), ERROR_BD));
    }
    m_codUsuario = fila->codUsuario;
    // A non-numeric level becomes 0, and an empty percentage becomes 0.0.
    m_nivel = fila->nivel.toInt();
    m_logueado = true;
    m_nombreCorto = fila->nombreCorto;
    m_plus = fila->plus.isEmpty() ? 0.0 : TextoANumero(fila->plus);
    return true;
}

int TSession::CambiarPassword(const QString &usuario, const QString &actual, const QString &nueva,
                              const QString &confirmacion)
{
    // The current password is checked first, so a wrong one returns ActualIncorrecta even when the
    // confirmation also differs. An empty current password works only for a user without one.
    const auto fila = UsuarioConPassword(usuario, actual);
    if (!fila)
        return ActualIncorrecta;
    if (nueva != confirmacion)
        return ConfirmacionDistinta;
    // A blank new password throws instead of returning a code.
    if (nueva.isEmpty())
        throw ESessionError(QStringLiteral("La contraseña nueva no puede quedar en blanco"));
    const QString hash = CalcularHashPasswordArgon2(nueva);
    qint64 filas = 0;
    try {
        // Only over the password just checked: one changed meanwhile at another workstation
        // is no longer the current one typed here.
        filas = m_bd->EjecutarContando(
            QStringLiteral("update usuarios set pass=") + ComillasSQL(hash) +
            QStringLiteral(" where coduser=") + ComillasSQL(fila->codUsuario) +
            (fila->sinPassword ? QStringLiteral(" and pass is null")
                               : QStringLiteral(" and pass=") + ComillasSQL(fila->pass)));
    } catch (const EBDAccessError &) {
        throw ESessionError(
            ConContexto(QStringLiteral("No se pudo cambiar la contraseña"), ERROR_BD));
    }
    // Zero rows means the stored password changed after the check, and that is reported the same
    // way as a wrong current password.
    return filas == 1 ? CambioHecho : ActualIncorrecta;
}

int TSession::CambiarMiPassword(const QString &actual, const QString &nueva,
                                const QString &confirmacion)
{
    return CambiarPassword(m_nombreCorto, actual, nueva, confirmacion);
}

// This checks no current password and clears it for any existing user. After that, the user can
// enter only by setting a new one.
void TSession::BorrarPassword(const QString &usuario)
{
    try {
        const auto fila = BuscarUsuario(usuario);
        if (!fila)
            throw ESessionError(
                QStringLiteral("El usuario '%1' no existe").arg(usuario.trimmed().toUpper()));
        // The user code comes from the row found, not from the name typed.
        m_bd->EjecutarContando(QStringLiteral("update usuarios set pass=NULL where coduser=") +
                               ComillasSQL(fila->codUsuario));
    } catch (const EBDAccessError &) {
        throw ESessionError(
            ConContexto(QStringLiteral("No se pudo borrar la contraseña"), ERROR_BD));
    }
}

QString TSession::CodigoUsuario(const QString &usuario)
{
    const auto fila = BuscarUsuario(usuario);
    // This returns empty when the user is not found. Database errors reach the caller unwrapped.
    return fila ? fila->codUsuario : QString();
}

QString TSession::NombreCortoDeUsuario(const QString &usuario)
{
    const auto fila = BuscarUsuario(usuario);
    return fila ? fila->nombreCorto : QString();
}

bool TSession::PasswordEnBlanco(const QString &usuario)
{
    try {
        const auto fila = BuscarUsuario(usuario);
        return fila && fila->sinPassword;
    } catch (const EBDAccessError &e) {
        throw ESessionError(QStringLiteral("%1.%2").arg(
            QStringLiteral("No se pudo verificar si la contraseña está en blanco"), e.Mensaje()));
    }
}

QStringList TSession::FormsHabilitados(const QString &categoria)
{
    QStringList ids;
    try {
        // Before Ingresar the user code is empty, and the query filters by it as given. Distinct
        // ids are collected from any profile of the user.
        auto rs = m_bd->Consultar(
            QStringLiteral(
                "select distinct id  from forms join perfiles_forms on (id=id_form) join  "
                "usuarios_perfiles using (id_perfil)  where id_usuario=") +
            ComillasSQL(m_codUsuario) + QStringLiteral(" and categoria=") + ComillasSQL(categoria));
        // Walks the result set row by row until Siguiente returns null. An empty result gives an
        // empty list.
        for (const cRecSet *r = rs.get(); r; r = r->Siguiente())
            ids << r->Valor(QStringLiteral("id"));
    } catch (const EBDAccessError &e) {
        throw ESessionError(QStringLiteral("%1.%2").arg(
            QStringLiteral("No se pudieron buscar los forms habilitados"), e.Mensaje()));
    }
    return ids;
}

bool TSession::FormHabilitado(const QString &clase)
{
    try {
        // Matches the class name exactly or followed by a dot. For example, "TFacturas" counts
        // "TFacturas" and "TFacturas.Alta" but not "TFacturasX". Only forms with a category count.
        return m_bd->ConsultarValor(
                       QStringLiteral("select count(*) from forms join perfiles_forms on "
                                      "(id=id_form) join usuarios_perfiles using (id_perfil) "
                                      "where id_usuario=") +
                       ComillasSQL(m_codUsuario) +
                       QStringLiteral(" and categoria is not null and (nombre=") +
                       ComillasSQL(clase) + QStringLiteral(" or nombre like ") +
                       ComillasSQL(clase + QStringLiteral(".%")) + QStringLiteral(")"))
                   .toInt() > 0;
    } catch (const EBDAccessError &e) {
        throw ESessionError(QStringLiteral("%1.%2").arg(
            QStringLiteral("No se pudieron buscar los forms habilitados"), e.Mensaje()));
    }
}

QStringList TSession::DependenciasDeUsuario(const QString &codUsuario)
{
    // Database errors are not wrapped here, and a user with no links gets an empty list.
    auto rs = m_bd->Consultar(
        QStringLiteral("select m.descripcion from dependen m inner join dependen_usuarios d on "
                       "d.iddependen=m.id_analitica where d.idusuario=") +
        ComillasSQL(codUsuario));
    QStringList r;
    for (const cRecSet *f = rs.get(); f; f = f->Siguiente())
        r << f->Valor(QStringLiteral("descripcion"));
    return r;
}
