/*
 * Builds the continue-or-abort dialog: one untitled list column 440 wide, Continuar accepts and
 * Abortar rejects.
 */
#include "shell/fMensajeLista.h"

#include "shell/UListaReporte.h"

TfrmMensajeLista::TfrmMensajeLista(QWidget *padre) : QDialog(padre)
{
    setupUi(this);
    PrepararListaReporte(lv, {QString()}, {440}, false);
    connect(btnContinuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbortar, &QPushButton::clicked, this, &QDialog::reject);
}
