#pragma once
// The password window: a user's first password, or the change of one's own.

#include "ui/UNewForm.h"
#include <memory>

namespace Ui {
class TfrmCambioPassword;
}

class TfrmCambioPassword : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmCambioPassword(QWidget *padre = nullptr);
    ~TfrmCambioPassword() override;

    // primeraVez: the user has no password yet, so none is asked for.
    void Configurar(const QString &usuario, bool primeraVez);
    // Change mode for the user named in the first argument.
    bool Preparar(const QStringList &argumentos) override;

    QString NuevaPassword() const;
    QString PasswordActual() const;
    bool PrimeraVez() const { return m_primeraVez; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmCambioPassword> ui;
    void btnAceptarClick();
    void ActualizarAceptar();
    bool m_primeraVez = false;
};
