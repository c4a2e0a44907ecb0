#pragma once
// A bold message shown while a long operation runs; message 1031 closes it with OK.

#include "ui/UDialogoTrabajo.h"
#include <memory>

namespace Ui {
class TfrmMensajeSimple;
}

class TfrmMensajeSimple : public TDialogoTrabajo
{
    Q_OBJECT
public:
    explicit TfrmMensajeSimple(QWidget *padre = nullptr);
    ~TfrmMensajeSimple() override;
    void AsignarMensaje(const QString &texto);

private:
    std::unique_ptr<Ui::TfrmMensajeSimple> ui;
};
