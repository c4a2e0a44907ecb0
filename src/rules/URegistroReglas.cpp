#include "rules/URegistroReglas.h"

#include "rules/fReglasCobranza.h"
#include "ui/URegistroForms.h"

void RegistrarReglas()
{
    // The option passes its category's single empty argument; the editor needs none.
    TRegistroForms::Registrar(
        QStringLiteral("TfrmReglasCobranza"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmReglasCobranza(ventana); });
}
