/*
 * Edits a copy of a TDatosCobranza. Ejecutar loads the title, the amount and the number (when it
 * is shown), runs the dialog modally, and writes the copy back only on accept. Aceptar gives the
 * typed texts to Datos.Aceptar, and the dialog stays open when it refuses them.
 */
#include "treasury/fDatosCobranza.h"

#include "ui_fDatosCobranza.h"

TfrmDatosCobranza::TfrmDatosCobranza(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmDatosCobranza>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmDatosCobranza::Aceptar);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The payee field is never shown in this dialog.
    ui->lblAOrdenDe->hide();
    ui->txtAOrdenDe->hide();
}

TfrmDatosCobranza::~TfrmDatosCobranza() = default;

bool TfrmDatosCobranza::Ejecutar(TDatosCobranza &datos)
{
    Datos = datos;
    setWindowTitle(Datos.titulo);
    ui->txtImporte->setText(Datos.importe.Texto(2));
    ui->txtNumero->setText(Datos.numero);
    ui->lblNumero->setVisible(Datos.mostrarNumero);
    ui->txtNumero->setVisible(Datos.mostrarNumero);
    ui->txtImporte->selectAll();
    ui->txtImporte->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    datos = Datos;
    return true;
}

void TfrmDatosCobranza::Aceptar()
{
    if (Datos.Aceptar(ui->txtImporte->text(), ui->txtNumero->text()))
        accept();
}
