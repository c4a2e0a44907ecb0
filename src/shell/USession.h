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

class TKeepAliveSender;

ORBELIA_EXCEPCION(ESessionError, Exception);

// MD5 of the upper-case short name followed by the password, as 32 upper-case hex digits.
// Both are taken as single-byte (Latin-1) text, as passwords were always stored.
QString CalcularHashPassword(const QString &usuario, const QString &password);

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

    bool ComprobarLogin(const QString &usuario, const QString &password);
    bool Ingresar(const QString &usuario, const QString &password);
    int CambiarPassword(const QString &usuario, const QString &actual, const QString &nueva,
                        const QString &confirmacion);
    int CambiarMiPassword(const QString &actual, const QString &nueva, const QString &confirmacion);
    QString CodigoUsuario(const QString &usuario);
    bool PasswordEnBlanco(const QString &usuario);
    // Descriptions of the employers the user works with (dependen_usuarios).
    QStringList DependenciasDeUsuario(const QString &codUsuario);
    // Identifiers (as texts) of the forms of the category that the user's profiles enable.
    QStringList FormsHabilitados(const QString &categoria);

    const QString &BaseDeDatos() const { return m_baseDeDatos; }
    const QString &IDEquipo() const { return m_idEquipo; }
    QString IdentificadorEquipo() const override;
    const PIBD &BD() const { return m_bd; }
    // The heartbeat, or none when the settings do not ask for it.
    TKeepAliveSender *Latido() const { return m_latido.get(); }

private:
    std::unique_ptr<TKeepAliveSender> m_latido;
    QString m_baseDeDatos;
    PIBD m_bd;
    QString m_idEquipo;
};
