/*
 * Shows a legend, a list the caller fills through Lista, and a question under it; Continuar
 * accepts and Abortar rejects, so the result of exec is the user's answer.
 */
#include "ui/fMensajeLista.h"

#include "ui_fMensajeLista.h"

#include "ui/UListaReporte.h"

TfrmMensajeLista::TfrmMensajeLista(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmMensajeLista>();
    ui->setupUi(this);
    // A single column with empty header text.
    PrepararListaReporte(ui->lv, {QString()}, {440}, false);
    connect(ui->btnContinuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnAbortar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmMensajeLista::~TfrmMensajeLista() = default;

QTreeWidget *TfrmMensajeLista::Lista() const
{
    return ui->lv;
}

void TfrmMensajeLista::AsignarLeyenda(const QString &texto)
{
    ui->lblLeyenda->setText(texto);
}

void TfrmMensajeLista::AsignarPregunta(const QString &texto)
{
    ui->lblPregunta->setText(texto);
}
