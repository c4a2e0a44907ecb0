/*
 * Asks the user for one line of text; the caller sets the legend and initial text, then reads
 * Texto after acceptance.
 */
#include "ui/fIngresoString.h"

#include "ui_fIngresoString.h"

TfrmIngresoString::TfrmIngresoString(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmIngresoString>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, [this] {
        // Copied only on Aceptar, so cancelling leaves Texto unchanged.
        m_texto = ui->txtString->text();
        accept();
    });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmIngresoString::~TfrmIngresoString() = default;

void TfrmIngresoString::AsignarLeyenda(const QString &texto)
{
    ui->lblLeyenda->setText(texto);
}

void TfrmIngresoString::AsignarTexto(const QString &texto)
{
    ui->txtString->setText(texto);
}
