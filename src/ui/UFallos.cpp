/*
 * Shows an error box whose text joins the failed operation with the exception's message. The box
 * is captioned with the screen's title, or "Orbelia" when no screen is given.
 */
#include "ui/UFallos.h"

#include "core/uFunciones.h"

#include <QWidget>

void MostrarFallo(const QWidget *pantalla, const QString &queNoSePudo, const std::exception &e)
{
    MensajeError(ConContexto(queNoSePudo, MensajeDe(e)),
                 pantalla ? pantalla->windowTitle() : QStringLiteral("Orbelia"));
}
