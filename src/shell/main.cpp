// Orbelia: the program's entry.

#include "accounting/URegistroContabilidad.h"
#include "admin/URegistroAdmin.h"
#include "collections/URegistroCobranzas.h"
#include "core/UMutualMySQL.h"
#include "loans/URegistroPrestamos.h"
#include "members/URegistroReportesSocios.h"
#include "members/URegistroSocios.h"
#include "reports/URegistroSaldos.h"
#include "rules/URegistroReglas.h"
#include "shell/UAplicacion.h"
#include "shell/UArranque.h"
#include "tables/URegistroTablas.h"
#include "treasury/URegistroTesoreria.h"
#include "ui/UDialogosQt.h"
#include "ui/UImpresionQt.h"
#include "vouchers/URegistroRecibos.h"

#include <QLocale>

// Each business area makes its option forms known to the main window's categories here, with
// one call to its registration function, when the area joins the program.
static void RegistrarAreas()
{
    RegistrarSocios();
    RegistrarReportesSocios();
    RegistrarCobranzas();
    RegistrarReglas();
    RegistrarContabilidad();
    RegistrarSaldos();
    RegistrarTesoreria();
    RegistrarTablas();
    RegistrarPrestamos();
    RegistrarRecibos();
    RegistrarAdmin();
}

int main(int argc, char **argv)
{
    // Point as decimal separator and "dd/mm/yyyy" dates whatever the machine's locale.
    QLocale::setDefault(QLocale::c());
    TAplicacion app(argc, argv);
    app.setApplicationName(QStringLiteral("Orbelia"));
    TDialogosQt dialogos;
    Dialogos::Instalar(&dialogos);
    // Reports reach the default printer, the preview and PDF files through Qt and CUPS.
    TImpresionQt impresion;
    Informes::Instalar(&impresion);
    RegistrarFabricaMySQL();
    RegistrarAreas();
    return EjecutarOrbelia(app);
}
