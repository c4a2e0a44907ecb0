#pragma once
// Progress of a worker: legend, bar and, when the caller offers one, a cancel handler. The
// worker's message 1031 closes it with OK.

#include "ui/UDialogoTrabajo.h"

#include <QAction>
#include <functional>
#include <memory>

class QProgressBar;
namespace Ui {
class TfrmDialogoProgreso;
}

class TfrmDialogoProgreso : public TDialogoTrabajo
{
    Q_OBJECT
public:
    explicit TfrmDialogoProgreso(QWidget *padre = nullptr);
    ~TfrmDialogoProgreso() override;

    void AsignarLeyenda(const QString &texto);
    QProgressBar *Barra() const;
    // Without a handler the window cannot be cancelled nor closed by the user.
    void AsignarAlCancelar(std::function<void()> alCancelar);
    QAction *acCancelar;

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::TfrmDialogoProgreso> ui;
    std::function<void()> m_alCancelar;
};
