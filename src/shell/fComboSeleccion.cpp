/*
 * Connects the two buttons to accept and reject, while the caller fills the combo and reads Indice
 * or Seleccion after exec.
 */
#include "shell/fComboSeleccion.h"

TfrmComboSeleccion::TfrmComboSeleccion(QWidget *padre) : QDialog(padre)
{
    setupUi(this);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
