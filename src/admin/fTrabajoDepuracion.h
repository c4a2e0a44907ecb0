#pragma once
// Runs a purge worker behind a window that its end closes (message 1031): the screen is
// disabled meanwhile, and the wait ends when the worker does, also when it ends before the
// window shows or after the user closed it. The worker has ended on return.

class QWidget;
class TDialogoTrabajo;
class THiloDepuracion;

void EjecutarTrabajoDepuracion(QWidget *pantalla, THiloDepuracion &hilo, TDialogoTrabajo &ventana);
