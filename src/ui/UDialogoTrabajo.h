#pragma once
// A modal window that a worker closes by posting message 1031 when it finishes. The message
// is never lost: one that arrives before the window is shown closes it as soon as it shows.

#include <QDialog>

class TDialogoTrabajo : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Whether a 1031 arrived while the window was not showing and is still to be honoured.
    bool FinPendiente() const { return m_finPendiente; }

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // True while closing because the worker ended (the user's closing rules do not apply).
    bool CerrandoPorFin() const { return m_cerrandoPorFin; }

private:
    void Terminar();
    bool m_finPendiente = false;
    bool m_cerrandoPorFin = false;
};
