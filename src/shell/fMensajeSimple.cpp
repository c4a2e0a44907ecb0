/*
 * Builds the message's widgets on top of the behaviour of TDialogoTrabajo.
 */
#include "shell/fMensajeSimple.h"

TfrmMensajeSimple::TfrmMensajeSimple(QWidget *padre) : TDialogoTrabajo(padre)
{
    setupUi(this);
}
