/*
 * Copies the field into m_texto only on Accept, so a cancelled dialog leaves Texto() with its
 * previous value.
 */
#include "shell/fIngresoString.h"

TfrmIngresoString::TfrmIngresoString(QWidget *padre) : QDialog(padre)
{
    setupUi(this);
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        m_texto = txtString->text();
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
