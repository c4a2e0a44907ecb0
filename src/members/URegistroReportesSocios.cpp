/*
 * Registers the parametrised member report form under its class name, with a factory that creates
 * it as a child of the given window.
 */
#include "members/URegistroReportesSocios.h"

#include "members/fReporteParametrizadoSocios.h"
#include "ui/URegistroForms.h"

void RegistrarReportesSocios()
{
    TRegistroForms::Registrar(
        QStringLiteral("TfrmReporteParametrizadoSocios"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmReporteParametrizadoSocios(ventana); });
}
