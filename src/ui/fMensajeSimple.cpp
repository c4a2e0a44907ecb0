/*
 * Shows one message text, set through AsignarMensaje, in a TDialogoTrabajo dialog.
 */
#include "ui/fMensajeSimple.h"

#include "ui_fMensajeSimple.h"

TfrmMensajeSimple::TfrmMensajeSimple(QWidget *padre) : TDialogoTrabajo(padre)
{
    ui = std::make_unique<Ui::TfrmMensajeSimple>();
    ui->setupUi(this);
}

TfrmMensajeSimple::~TfrmMensajeSimple() = default;

void TfrmMensajeSimple::AsignarMensaje(const QString &texto)
{
    ui->lblMensaje->setText(texto);
}
