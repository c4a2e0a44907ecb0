/*
 * Runs the login in two steps. Leaving the user field for the password field checks the user,
 * makes a user without a password set one first, and lists the user's employers. Accept logs in
 * through the session and reloads the employers of the user actually logged in. The focus hook is
 * the application-wide focusChanged signal, which the destructor disconnects. Errors from the
 * session arrive as Exception and are shown without closing the window, and after exec the caller
 * reads the employers through getDeps and getDepsNum.
 */
#include "shell/fLogin.h"

#include "ui_fLogin.h"

#include "core/uFunciones.h"
#include "shell/USession.h"
#include "shell/fCambioPassword.h"

#include <QApplication>

TfrmLogin::TfrmLogin(TSession *sesion, PIBD bd, QWidget *padre)
    : QDialog(padre), m_sesion(sesion), m_bd(std::move(bd)),
      m_frmPassword(new TfrmCambioPassword(this))
{
    ui = std::make_unique<Ui::TfrmLogin>();
    ui->setupUi(this);
    // The list stays hidden and only holds the employers for getDeps.
    ui->lbxDep->hide();
    connect(ui->btAccept, &QPushButton::clicked, this, &TfrmLogin::btAcceptClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &TfrmLogin::btCancelClick);
    connect(qApp, &QApplication::focusChanged, this, &TfrmLogin::AlCambiarFoco);
}

TfrmLogin::~TfrmLogin()
{
    // QDialog's destructor hides the window, which moves the focus: by then this is no longer a
    // TfrmLogin, so the application must not call back into it.
    disconnect(qApp, nullptr, this, nullptr);
}

void TfrmLogin::getDeps(QStringList &deps) const
{
    // The caller's list is emptied first, so anything it held before is dropped.
    deps.clear();
    for (int i = 0; i < ui->lbxDep->count(); ++i)
        deps << ui->lbxDep->item(i)->text();
}

void TfrmLogin::AlCambiarFoco(QWidget *anterior, QWidget *actual)
{
    // Only a move from the user field straight to the password field triggers the check, and a
    // click anywhere else does not.
    if (anterior == ui->txtUser && actual == ui->txtPasswd)
        txtUserExit();
}

QString TfrmLogin::UsuarioEscrito() const
{
    // For example, " ana " becomes "ANA".
    return ui->txtUser->text().trimmed().toUpper();
}

void TfrmLogin::txtUserExit()
{
    const QString usuario = UsuarioEscrito();
    // Cleared first, so a failed check leaves no employers from the previous name.
    ui->lbxDep->clear();
    try {
        const QString cod = m_sesion->CodigoUsuario(usuario);
        if (cod.isEmpty()) {
            MensajeError(QStringLiteral("El usuario '%1' no existe").arg(usuario), windowTitle());
            ui->txtUser->clear();
            ui->txtUser->setFocus();
            return;
        }
        // With the database disconnected, the check stops after the lookup, without the password
        // test or the employers.
        if (!m_bd->EstaConectado())
            return;
        if (m_sesion->PasswordEnBlanco(usuario)) {
            MensajeAdvertencia(QStringLiteral("Debe actualizar su contraseña para poder ingresar"),
                               windowTitle());
            // The user as stored: the name typed found him through the database's comparison
            // ("ádmin " is ADMIN).
            const QString nombre = m_sesion->NombreCortoDeUsuario(usuario);
            m_frmPassword->Configurar(nombre, true);
            if (m_frmPassword->exec() == QDialog::Accepted) {
                const QString nueva = m_frmPassword->NuevaPassword();
                // Passes no current password and the new one as its own confirmation, and anything
                // other than CambioHecho (0) is reported.
                if (m_sesion->CambiarPassword(nombre, QString(), nueva, nueva) != 0)
                    MensajeError(QStringLiteral("No se pudo actualizar la contraseña"),
                                 windowTitle());
            } else {
                MensajeError(QStringLiteral("Debe actualizar su contraseña para poder ingresar"),
                             windowTitle());
            }
            // Returns to the user field, so leaving it again repeats the check and then finds the
            // password set.
            activateWindow();
            ui->txtUser->setFocus();
            return;
        }
        CargarDependencias(cod);
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), windowTitle());
    }
}

void TfrmLogin::CargarDependencias(const QString &codUsuario)
{
    ui->lbxDep->clear();
    ui->lbxDep->addItems(m_sesion->DependenciasDeUsuario(codUsuario));
}

void TfrmLogin::btAcceptClick()
{
    try {
        if (!m_sesion->Ingresar(UsuarioEscrito(), ui->txtPasswd->text())) {
            MensajeError(QStringLiteral("Contraseña inválida"), windowTitle());
            return;
        }
        // The employers of the user who did log in, whatever name the field held when it was
        // left last.
        CargarDependencias(m_sesion->CodUsuario());
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), windowTitle());
        return;
    }
    // Closes only when the session reports the user as logged in, even after Ingresar returned
    // true.
    if (m_sesion->Logueado())
        accept();
}

void TfrmLogin::btCancelClick()
{
    reject();
}

int TfrmLogin::getDepsNum() const
{
    return ui->lbxDep->count();
}
