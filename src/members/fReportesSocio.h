#pragma once
// The member reports as the screens start them.

#include "core/uMutual.h"

#include <QString>

class QWidget;

// "Imprimir" of the member form: the complete report of the member with that code in the
// preview, from which the user prints it or saves it as PDF. A failure is shown on the screen
// ("No se pudo imprimir el reporte del socio. <reason>").
void ImprimirReporteCompletoSocio(QWidget *pantalla, CMutual &mutual, const QString &codigo);
