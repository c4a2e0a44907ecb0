#pragma once
// A bold message shown while a long operation runs; message 1031 closes it with OK.

#include "shell/UDialogoTrabajo.h"
#include "ui_fMensajeSimple.h"

class TfrmMensajeSimple : public TDialogoTrabajo, protected Ui::TfrmMensajeSimple
{
    Q_OBJECT
public:
    explicit TfrmMensajeSimple(QWidget *padre = nullptr);
    void AsignarMensaje(const QString &texto) { lblMensaje->setText(texto); }
};
