/*
 * Exceptions escaping any event handler are routed through notify to ManejarExcepcion, which shows
 * an EValorInvalido as an error box and drops everything else; the event then counts as not
 * handled.
 */
#include "shell/UAplicacion.h"

#include "core/uFunciones.h"

TAplicacion::TAplicacion(int &argc, char **argv) : QApplication(argc, argv) {}

void TAplicacion::ManejarExcepcion(std::exception_ptr ex)
{
    try {
        std::rethrow_exception(ex);
    } catch (const EValorInvalido &) {
        MensajeError(
            QStringLiteral("Ha ingresado un valor inválido\rPresione Escape para cancelar"),
            QStringLiteral("Orbelia"));
    } catch (...) {
    }
}

bool TAplicacion::notify(QObject *receptor, QEvent *e)
{
    try {
        return QApplication::notify(receptor, e);
    } catch (...) {
        // The catch-all keeps the event loop alive after any exception; `ManejarExcepcion` decides
        // whether the user sees anything.
        ManejarExcepcion(std::current_exception());
        return false;
    }
}
