/*
 * Wraps a generated form with a legend, a combo box and OK and Cancel. The caller fills the combo
 * through Combo() before exec and reads the choice afterwards by index or by text.
 */
#include "ui/fComboSeleccion.h"

#include "ui_fComboSeleccion.h"

TfrmComboSeleccion::TfrmComboSeleccion(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmComboSeleccion>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmComboSeleccion::~TfrmComboSeleccion() = default;

QComboBox *TfrmComboSeleccion::Combo() const
{
    return ui->combo;
}

void TfrmComboSeleccion::AsignarLeyenda(const QString &texto)
{
    ui->lblLeyenda->setText(texto);
}

int TfrmComboSeleccion::Indice() const
{
    // Returns -1 when the combo is empty or nothing is chosen; Seleccion then returns an empty
    // string.
    return ui->combo->currentIndex();
}

QString TfrmComboSeleccion::Seleccion() const
{
    return ui->combo->currentText();
}
