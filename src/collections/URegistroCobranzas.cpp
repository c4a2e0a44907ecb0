#include "collections/URegistroCobranzas.h"

#include "collections/UProcesadorCobranza.h"
#include "collections/fABMCodigosRetorno.h"
#include "ui/URegistroForms.h"

void RegistrarCobranzas()
{
    RegistrarProcesadoresCobranza();
    TRegistroForms::Registrar(
        QStringLiteral("TfrmABMCodigosRetorno"),
        [](QWidget *ventana) -> TNewForm * { return new TfrmABMCodigosRetorno(ventana); });
}
