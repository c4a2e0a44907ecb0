/*
 * Forwards each report output to the Informes functions. Printing and PDF writing show the wait
 * cursor while they run; the preview does not.
 */
#include "ui/UImpresionQt.h"

#include "ui/UCursorEspera.h"
#include "ui/UPintorInformes.h"
#include "ui/UVistaPrevia.h"

void TImpresionQt::Imprimir(const Informes::TDocumento &documento)
{
    // The cursor is restored when the call returns or throws.
    TCursorEspera espera;
    Informes::ImprimirEnPredeterminada(documento);
}

void TImpresionQt::VistaPrevia(const Informes::TDocumento &documento, QWidget *padre)
{
    Informes::MostrarVistaPrevia(documento, padre);
}

void TImpresionQt::GuardarPdf(const Informes::TDocumento &documento, const QString &ruta)
{
    TCursorEspera espera;
    Informes::EscribirPdf(documento, ruta);
}
