#pragma once
// The password window: a user's first password, or the change of one's own.

#include "shell/UNewForm.h"
#include "ui_fCambioPassword.h"

class TfrmCambioPassword : public TNewForm, protected Ui::TfrmCambioPassword
{
    Q_OBJECT
public:
    explicit TfrmCambioPassword(QWidget *padre = nullptr);

    // primeraVez: the user has no password yet, so none is asked for.
    void Configurar(const QString &usuario, bool primeraVez);
    // Change mode for the user named in the first argument.
    bool Preparar(const QStringList &argumentos) override;

    QString NuevaPassword() const { return txtNuevaPass->text(); }
    QString PasswordActual() const { return txtPasswordActual->text(); }
    bool PrimeraVez() const { return m_primeraVez; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ActualizarAceptar();
    bool m_primeraVez = false;
};
