/*
 * Runs the password window, keeping Accept enabled only while the three fields make a possible
 * change and refusing a click while the new password has characters that cannot be stored.
 * Configurar sets the mode before the window is shown, and showEvent clears every field on each
 * show, so nothing typed survives between uses. After exec returns Accepted, the caller reads
 * NuevaPassword and PasswordActual and makes the change itself.
 */
#include "shell/fCambioPassword.h"

#include "ui_fCambioPassword.h"

#include "core/uFunciones.h"
#include "shell/USession.h"

TfrmCambioPassword::TfrmCambioPassword(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmCambioPassword>();
    ui->setupUi(this);
    for (QLineEdit *campo : {ui->txtPasswordActual, ui->txtNuevaPass, ui->txtNuevaPassCheck})
        connect(campo, &QLineEdit::textChanged, this, &TfrmCambioPassword::ActualizarAceptar);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmCambioPassword::btnAceptarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // With all the fields empty, this leaves the button disabled.
    ActualizarAceptar();
}

void TfrmCambioPassword::Configurar(const QString &usuario, bool primeraVez)
{
    m_primeraVez = primeraVez;
    ui->lblNombreUsuario->setText(usuario);
    // In first-time mode the current-password field is disabled and is not required by
    // ActualizarAceptar.
    ui->txtPasswordActual->setEnabled(!primeraVez);
    ui->lblPasswordActual->setEnabled(!primeraVez);
    ActualizarAceptar();
}

bool TfrmCambioPassword::Preparar(const QStringList &argumentos)
{
    // A missing first argument gives an empty user name, because value(0) returns an empty string.
    Configurar(argumentos.value(0), false);
    return true;
}

void TfrmCambioPassword::showEvent(QShowEvent *e)
{
    ui->txtPasswordActual->clear();
    ui->txtNuevaPass->clear();
    ui->txtNuevaPassCheck->clear();
    (m_primeraVez ? ui->txtNuevaPass : ui->txtPasswordActual)->setFocus();
    TNewForm::showEvent(e);
}

void TfrmCambioPassword::btnAceptarClick()
{
    // A password that cannot be stored is told here, while what was typed is still there.
    try {
        VerificarCaracteresPassword(ui->txtNuevaPass->text());
    } catch (const ESessionError &e) {
        MensajeError(e.Mensaje(), windowTitle());
        ui->txtNuevaPass->setFocus();
        ui->txtNuevaPass->selectAll();
        return;
    }
    // Only the characters are checked here, and whether the current password is right is left to
    // the caller.
    accept();
}

void TfrmCambioPassword::ActualizarAceptar()
{
    const QString nueva = ui->txtNuevaPass->text();
    // For example, with new "abc", confirmation "abc" and an empty current field, the button is
    // enabled only in first-time mode.
    ui->btnAceptar->setEnabled(!nueva.isEmpty() && nueva == ui->txtNuevaPassCheck->text() &&
                               (m_primeraVez || !ui->txtPasswordActual->text().isEmpty()));
}

TfrmCambioPassword::~TfrmCambioPassword() = default;

QString TfrmCambioPassword::NuevaPassword() const
{
    return ui->txtNuevaPass->text();
}

QString TfrmCambioPassword::PasswordActual() const
{
    return ui->txtPasswordActual->text();
}
