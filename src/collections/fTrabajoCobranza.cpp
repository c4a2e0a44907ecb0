#include "collections/fTrabajoCobranza.h"

#include "ui/UDialogoTrabajo.h"
#include "ui/UMensajesVentana.h"
#include "ui/UNewForm.h"
#include "ui/fDialogoProgreso.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>

void EjecutarTrabajoCobranza(QWidget *pantalla, THiloCobranza &hilo, const QString &titulo,
                             const QString &leyenda, bool cancelable)
{
    TfrmDialogoProgreso dialogo(pantalla);
    dialogo.setWindowTitle(titulo);
    dialogo.AsignarLeyenda(leyenda);
    dialogo.Barra()->setRange(0, 0);
    if (cancelable)
        dialogo.AsignarAlCancelar([&hilo, &dialogo] {
            hilo.Terminar();
            dialogo.acCancelar->setEnabled(false);
        });
    QPointer<TfrmDialogoProgreso> d(&dialogo);
    // Reports go to the dialog on the user-interface thread; a report that arrives after the
    // dialog is gone is dropped.
    hilo.Avance.alLeyenda = [d](const QString &t, const QString &l) {
        if (!d)
            return;
        QMetaObject::invokeMethod(
            d.data(),
            [d, t, l] {
                if (d) {
                    d->setWindowTitle(t);
                    d->AsignarLeyenda(l);
                }
            },
            Qt::QueuedConnection);
    };
    hilo.Avance.alRango = [d](qint64 minimo, qint64 maximo) {
        if (!d)
            return;
        QMetaObject::invokeMethod(
            d.data(),
            [d, minimo, maximo] {
                if (d)
                    d->Barra()->setRange(int(minimo), int(std::max(minimo, maximo)));
            },
            Qt::QueuedConnection);
    };
    hilo.Avance.alProgreso = [d](qint64 posicion, const QString &texto) {
        if (!d)
            return;
        QMetaObject::invokeMethod(
            d.data(),
            [d, posicion, texto] {
                if (d) {
                    d->Barra()->setValue(int(posicion));
                    d->AsignarLeyenda(texto);
                }
            },
            Qt::QueuedConnection);
    };
    QEventLoop espera;
    std::atomic<bool> fin{false};
    hilo.AlTerminar = [&] {
        fin = true;
        PostearFinTrabajo(&dialogo);
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    };
    TNewForm::HabilitarControles(pantalla, false);
    hilo.Iniciar();
    dialogo.exec();
    // Closed by the user, the dialog asked the worker to stop: it may still be answering a
    // question or rolling back, which needs this thread's events.
    if (!fin)
        espera.exec();
    hilo.Esperar();
    TNewForm::HabilitarControles(pantalla, true);
}

void EjecutarTrabajoCobranza(QWidget *pantalla, THiloCobranza &hilo, TDialogoTrabajo &ventana)
{
    QEventLoop espera;
    std::atomic<bool> fin{false};
    hilo.AlTerminar = [&] {
        fin = true;
        PostearFinTrabajo(&ventana);
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    };
    TNewForm::HabilitarControles(pantalla, false);
    hilo.Iniciar();
    ventana.exec();
    // The window closes only when the worker posts its end; a worker still running here (the
    // window closed some other way) may be waiting for this thread.
    if (!fin)
        espera.exec();
    hilo.Esperar();
    TNewForm::HabilitarControles(pantalla, true);
}
