/*
 * Registers four forms of the accounting area with TRegistroForms, each under its class name as a
 * string, together with a factory that builds the form.
 */
#include "accounting/URegistroContabilidad.h"

#include "accounting/fABMCuentasContables.h"
#include "accounting/fAnulacionBajaComprob.h"
#include "accounting/fCierreMes.h"
#include "accounting/fEjerciciosPeriodos.h"
#include "ui/URegistroForms.h"

// Each factory passes the window it receives to the form's constructor and returns the new form.
// The string must match the name under which the form is requested.
void RegistrarContabilidad()
{
    TRegistroForms::Registrar(
        QStringLiteral("TfrmEjerciciosPeriodos"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmEjerciciosPeriodos(ventana); });
    TRegistroForms::Registrar(QStringLiteral("TfrmCierreMes"), [](QWidget *ventana) -> TNewForm * {
        return new TfrmCierreMes(ventana);
    });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmABMCuentasContables"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmABMCuentasContables(ventana); });
    TRegistroForms::Registrar(
        QStringLiteral("TfrmAnulacionBajaComprob"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmAnulacionBajaComprob(ventana); });
}
