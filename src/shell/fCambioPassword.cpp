#include "shell/fCambioPassword.h"

TfrmCambioPassword::TfrmCambioPassword(QWidget *padre) : TNewForm(padre)
{
    setupUi(this);
    for (QLineEdit *campo : {txtPasswordActual, txtNuevaPass, txtNuevaPassCheck})
        connect(campo, &QLineEdit::textChanged, this, &TfrmCambioPassword::ActualizarAceptar);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ActualizarAceptar();
}

void TfrmCambioPassword::Configurar(const QString &usuario, bool primeraVez)
{
    m_primeraVez = primeraVez;
    lblNombreUsuario->setText(usuario);
    txtPasswordActual->setEnabled(!primeraVez);
    lblPasswordActual->setEnabled(!primeraVez);
    ActualizarAceptar();
}

bool TfrmCambioPassword::Preparar(const QStringList &argumentos)
{
    Configurar(argumentos.value(0), false);
    return true;
}

void TfrmCambioPassword::showEvent(QShowEvent *e)
{
    txtPasswordActual->clear();
    txtNuevaPass->clear();
    txtNuevaPassCheck->clear();
    (m_primeraVez ? txtNuevaPass : txtPasswordActual)->setFocus();
    TNewForm::showEvent(e);
}

void TfrmCambioPassword::ActualizarAceptar()
{
    const QString nueva = txtNuevaPass->text();
    btnAceptar->setEnabled(!nueva.isEmpty() && nueva == txtNuevaPassCheck->text() &&
                           (m_primeraVez || !txtPasswordActual->text().isEmpty()));
}
