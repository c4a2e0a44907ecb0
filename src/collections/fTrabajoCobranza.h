#pragma once
// Runs a collection worker behind the progress dialog: the screen is disabled meanwhile, the
// dialog's cancel asks the worker to stop, the bar and the legend follow what the worker
// reports, and the wait ends when the worker does, even when it ends before the dialog shows
// or after the user closed it.

#include "collections/UHilosCobranza.h"

class QWidget;
class TDialogoTrabajo;

// titulo: the dialog's caption until the worker gives one; without cancelable the dialog offers
// no cancel (a posting is not stopped halfway). The worker has ended on return.
void EjecutarTrabajoCobranza(QWidget *pantalla, THiloCobranza &hilo, const QString &titulo,
                             const QString &leyenda, bool cancelable = true);

// The same behind a window of the caller's that message 1031 closes (a progress dialog of its
// own, a message window); the window offers no cancel. The worker has ended on return.
void EjecutarTrabajoCobranza(QWidget *pantalla, THiloCobranza &hilo, TDialogoTrabajo &ventana);
