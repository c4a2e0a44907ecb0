#pragma once
// Window messages posted by workers to the window that waits for them. The numbers are those
// of the system: the first user message plus N.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdint>

namespace MensajesVentana {
constexpr int Usuario = QEvent::User;
// Ends the progress dialog and the message windows.
constexpr int FinTrabajo = 7;           // 1031
constexpr int FinListadoDeuda = 1;      // 1025
constexpr int FinListadoCobranza = 107; // 1131
} // namespace MensajesVentana

// A posted window message with its two parameters.
class TMensajeVentana : public QEvent
{
public:
    TMensajeVentana(int n, std::uintptr_t wParam, std::intptr_t lParam)
        : QEvent(QEvent::Type(QEvent::User + n)), WParam(wParam), LParam(lParam)
    {
    }
    static QEvent::Type Tipo(int n) { return QEvent::Type(QEvent::User + n); }
    std::uintptr_t WParam;
    std::intptr_t LParam;
};

// Safe from any thread: the event is queued and delivered on the receiver's thread.
inline void PostearMensaje(QObject *destino, int n, std::uintptr_t wParam = 0,
                           std::intptr_t lParam = 0)
{
    QCoreApplication::postEvent(destino, new TMensajeVentana(n, wParam, lParam));
}

// A worker's end: message 1031 with the worker's thread identifier.
void PostearFinTrabajo(QObject *destino);
