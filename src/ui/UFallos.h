#pragma once
// How a screen tells the user that an operation failed: "No se pudo …. <reason>" in an error
// box captioned with the screen's title. Every screen shows its failures through here.

#include "platform/Exception.h"

#include <QString>

class QWidget;

// queNoSePudo is the whole first sentence ("No se pudo modificar el registro"); the reason is
// the exception's text (Exception::Mensaje, or what() of any other std::exception).
void MostrarFallo(const QWidget *pantalla, const QString &queNoSePudo, const std::exception &e);
