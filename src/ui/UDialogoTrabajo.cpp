/*
 * Handles the end-of-work message. When the window is visible it closes as accepted at once;
 * otherwise the message is remembered and the window closes right after it is next shown.
 */
#include "ui/UDialogoTrabajo.h"

#include "ui/UMensajesVentana.h"

#include <QTimer>

bool TDialogoTrabajo::event(QEvent *e)
{
    if (e->type() == TMensajeVentana::Tipo(MensajesVentana::FinTrabajo)) {
        if (isVisible())
            Terminar();
        else
            m_finPendiente = true;
        return true;
    }
    return QDialog::event(e);
}

void TDialogoTrabajo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_finPendiente) {
        m_finPendiente = false;
        // Deferred to the next event-loop pass so the show finishes before done(). Visibility is
        // checked again because the window may have been hidden in between.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Terminar();
        });
    }
}

void TDialogoTrabajo::Terminar()
{
    // The flag is true only for the length of done(), so the overrides it triggers can tell this
    // close from the user's.
    m_cerrandoPorFin = true;
    done(QDialog::Accepted);
    m_cerrandoPorFin = false;
}
