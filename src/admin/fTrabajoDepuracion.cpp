/*
 * The caller waits in a local event loop that the worker's end callback quits with a queued call,
 * so the wait also ends when the worker outlives the window.
 */
#include "admin/fTrabajoDepuracion.h"

#include "admin/UHilosDepuracion.h"
#include "ui/UDialogoTrabajo.h"
#include "ui/UMensajesVentana.h"
#include "ui/UNewForm.h"

#include <QEventLoop>
#include <QPointer>

void EjecutarTrabajoDepuracion(QWidget *pantalla, THiloDepuracion &hilo, TDialogoTrabajo &ventana)
{
    QEventLoop espera;
    std::atomic<bool> fin{false};
    // The QPointer lets the callback skip posting the end message once the window has been
    // destroyed.
    QPointer<TDialogoTrabajo> v(&ventana);
    hilo.AlTerminar = [&, v] {
        fin = true;
        if (v)
            PostearFinTrabajo(v.data());
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    };
    TNewForm::HabilitarControles(pantalla, false);
    hilo.Iniciar();
    ventana.exec();
    // fin is set by the worker before it posts the quit, so a worker that already ended needs no
    // second wait.
    if (!fin)
        espera.exec();
    hilo.Esperar();
    TNewForm::HabilitarControles(pantalla, true);
}
