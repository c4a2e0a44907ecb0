#pragma once
// Progress of a worker: legend, bar and, when the caller offers one, a cancel handler. The
// worker's message 1031 closes it with OK.

#include "shell/UDialogoTrabajo.h"
#include "ui_fDialogoProgreso.h"

#include <QAction>
#include <functional>

class TfrmDialogoProgreso : public TDialogoTrabajo, protected Ui::TfrmDialogoProgreso
{
    Q_OBJECT
public:
    explicit TfrmDialogoProgreso(QWidget *padre = nullptr);

    void AsignarLeyenda(const QString &texto) { lblLeyenda->setText(texto); }
    QProgressBar *Barra() const { return BarraProgreso; }
    // Without a handler the window cannot be cancelled nor closed by the user.
    void AsignarAlCancelar(std::function<void()> alCancelar);
    QAction *acCancelar;

public slots:
    void reject() override;

private:
    std::function<void()> m_alCancelar;
};
