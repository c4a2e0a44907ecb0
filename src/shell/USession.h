#pragma once
// The logged-in user. The session opens the main connection from the workstation's settings
// (sesion.ini), starts the heartbeat when asked to, checks users and passwords and tells which
// options the user's profiles enable.

#include "core/USessionBase.h"
#include "data/InterfazBD.h"
#include "platform/Exception.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TKeepAliveSender;

ORBELIA_EXCEPCION(ESessionError, Exception);

// Passwords are Latin-1 text, as they were always stored: the characters of a password outside
// it (each once, in the order typed), after composing accents typed apart ("n" + "~" is "ñ").
QString CaracteresNoAdmitidosEnPassword(const QString &password);
// ESessionError with the message the user sees when the password has such characters.
void VerificarCaracteresPassword(const QString &password);

// The old stored form: MD5 of the upper-case short name followed by the password, as 32
// upper-case hex digits, both as single-byte (Latin-1) text. Still read, never written.
// ESessionError for a password with characters outside Latin-1.
QString CalcularHashPassword(const QString &usuario, const QString &password);
// The stored form of new and changed passwords: Argon2id with a random salt, in the PHC text
// "$argon2id$v=19$m=…,t=…,p=…$salt$hash" (parameters and salt travel with the hash).
// ESessionError for a password with characters outside Latin-1.
QString CalcularHashPasswordArgon2(const QString &password);
// Whether password is the one a stored text holds, in either form; nombreCorto is the stored
// short name (the old form hashed it). False for an empty or unknown stored text.
bool PasswordCoincide(const QString &guardada, const QString &nombreCorto, const QString &password);
// Whether a stored text is not in the current form (the old MD5, or Argon2id with other
// parameters), so that the next successful login rewrites it.
bool PasswordDebeActualizarse(const QString &guardada);

class TSession : public TSessionBase
{
public:
    enum ResultadoCambio { CambioHecho = 0, ConfirmacionDistinta = 3, ActualIncorrecta = 4 };

    // Connects bd (unless it is already connected) with the settings of rutaIni; by default
    // sesion.ini of the current folder. ESessionError when the database cannot be reached.
    explicit TSession(PIBD bd, const QString &rutaIni = QString());
    ~TSession() override;
    TSession(const TSession &) = delete;
    TSession &operator=(const TSession &) = delete;

    // The user is found by his short name as the database compares it (case and accents
    // aside, blanks around it trimmed); the password is checked against the stored row.
    // An empty password passes only for a user without one. ESessionError when the password
    // has characters no stored password can hold.
    bool ComprobarLogin(const QString &usuario, const QString &password);
    // Logs the user in; a password stored in an older form is stored again in the current one.
    bool Ingresar(const QString &usuario, const QString &password);
    // Stores the new password (Argon2id) when the current one is right (none for a user without
    // a password) and the confirmation matches. ESessionError for an empty new password or one
    // with characters that cannot be used.
    int CambiarPassword(const QString &usuario, const QString &actual, const QString &nueva,
                        const QString &confirmacion);
    int CambiarMiPassword(const QString &actual, const QString &nueva, const QString &confirmacion);
    // Leaves the user without a password (NULL): the next login makes him set a new one.
    void BorrarPassword(const QString &usuario);
    QString CodigoUsuario(const QString &usuario);
    // The short name as stored for the name typed, or empty when there is no such user.
    QString NombreCortoDeUsuario(const QString &usuario);
    bool PasswordEnBlanco(const QString &usuario);
    // Descriptions of the employers the user works with (dependen_usuarios).
    QStringList DependenciasDeUsuario(const QString &codUsuario);
    // Identifiers (as texts) of the forms of the category that the user's profiles enable.
    QStringList FormsHabilitados(const QString &categoria);
    // Whether the user's profiles enable the option whose form is of that class (an option's
    // form name is the class, or the class and ".<n>" for one of its variants).
    bool FormHabilitado(const QString &clase);

    const QString &BaseDeDatos() const { return m_baseDeDatos; }
    const QString &IDEquipo() const { return m_idEquipo; }
    QString IdentificadorEquipo() const override;
    const PIBD &BD() const { return m_bd; }
    // The heartbeat, or none when the settings do not ask for it.
    TKeepAliveSender *Latido() const { return m_latido.get(); }

private:
    struct TFilaUsuario
    {
        QString codUsuario, nombreCorto, nivel, plus;
        QString pass;
        bool sinPassword = true;
    };
    // The user's row for the name typed; none when there is no such user.
    std::optional<TFilaUsuario> BuscarUsuario(const QString &usuario);
    // The row when password is its password (none typed for a user without one).
    std::optional<TFilaUsuario> UsuarioConPassword(const QString &usuario, const QString &password);

    std::unique_ptr<TKeepAliveSender> m_latido;
    QString m_baseDeDatos;
    PIBD m_bd;
    QString m_idEquipo;
};
