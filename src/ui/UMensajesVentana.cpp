/*
 * Posts the end-of-work message to destino, with the id of the posting thread as its parameter.
 */
#include "ui/UMensajesVentana.h"

#include <QThread>

void PostearFinTrabajo(QObject *destino)
{
    PostearMensaje(destino, MensajesVentana::FinTrabajo,
                   reinterpret_cast<std::uintptr_t>(QThread::currentThreadId()));
}
