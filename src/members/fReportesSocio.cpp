/*
 * Loads one member's complete report under a wait cursor, then opens its preview; any failure is
 * shown on the given screen.
 */
#include "members/fReportesSocio.h"

#include "members/UReporteSocio.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"

void ImprimirReporteCompletoSocio(QWidget *pantalla, CMutual &mutual, const QString &codigo)
{
    try {
        TReporteCompletoSocio reporte(mutual, codigo);
        {
            TCursorEspera espera;
            reporte.Cargar();
        }
        reporte.Informe().VistaPrevia(pantalla);
    } catch (const std::exception &e) {
        MostrarFallo(pantalla, QStringLiteral("No se pudo imprimir el reporte del socio"), e);
    }
}
