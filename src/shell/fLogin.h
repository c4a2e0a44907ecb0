#pragma once
// The login window: checks the user against the session, makes a user without a password set
// one first, and collects the employers assigned to the user.

#include "data/InterfazBD.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class TSession;
class TfrmCambioPassword;

namespace Ui {
class TfrmLogin;
}

class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    TfrmLogin(TSession *sesion, PIBD bd, QWidget *padre = nullptr);
    ~TfrmLogin() override;

    TSession *getSession() const { return m_sesion; }
    int getDepsNum() const;
    void getDeps(QStringList &deps) const;

public slots:
    // Leaving the user field for the password field.
    void txtUserExit();
    void btAcceptClick();
    void btCancelClick();

private:
    std::unique_ptr<Ui::TfrmLogin> ui;
    // The user field without the blanks around it, in upper case.
    QString UsuarioEscrito() const;
    void CargarDependencias(const QString &codUsuario);
    void AlCambiarFoco(QWidget *anterior, QWidget *actual);

    TSession *m_sesion;
    PIBD m_bd;
    TfrmCambioPassword *m_frmPassword;
};
