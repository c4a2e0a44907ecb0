#pragma once
// The login window: checks the user against the session, makes a user without a password set
// one first, and collects the employers assigned to the user.

#include "data/InterfazBD.h"
#include "ui_fLogin.h"

#include <QDialog>
#include <QStringList>

class TSession;
class TfrmCambioPassword;

class TfrmLogin : public QDialog, protected Ui::TfrmLogin
{
    Q_OBJECT
public:
    TfrmLogin(TSession *sesion, PIBD bd, QWidget *padre = nullptr);
    ~TfrmLogin() override;

    TSession *getSession() const { return m_sesion; }
    int getDepsNum() const { return lbxDep->count(); }
    void getDeps(QStringList &deps) const;

public slots:
    // Leaving the user field for the password field.
    void txtUserExit();
    void btAcceptClick();
    void btCancelClick();

private:
    void CargarDependencias(const QString &codUsuario);
    void AlCambiarFoco(QWidget *anterior, QWidget *actual);

    TSession *m_sesion;
    PIBD m_bd;
    TfrmCambioPassword *m_frmPassword;
};
