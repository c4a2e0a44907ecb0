/*
 * Runs the program from start to exit: a single-instance check, then a splash while the database
 * object and session are built and the schema version is checked, then the login dialog, and
 * finally the main window with its run-long forms until the event loop ends. Only run-long
 * factories registered before login succeeds are used, and they are created in ORDEN_PERMANENTES
 * order as children of the main window. Teardown releases the main window, then the session, and
 * then disconnects the database.
 */
#include "shell/UArranque.h"

#include "core/UVersionEsquema.h"
#include "core/uFunciones.h"
#include "data/bdaccessClass.h"
#include "platform/UDialogos.h"
#include "shell/UAplicacion.h"
#include "shell/UInstanciaUnica.h"
#include "shell/USession.h"
#include "shell/fLogin.h"
#include "shell/fMain.h"
#include "shell/fSplash.h"

#include <QHash>
#include <memory>

namespace {

QHash<QString, std::function<QWidget *(QWidget *)>> &Permanentes()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers find it ready whatever the initialisation order.
    static QHash<QString, std::function<QWidget *(QWidget *)>> p;
    return p;
}

// Creation order of the run-long forms. A class with no registered factory is skipped, and a
// registered class missing from this list is never created.
const QStringList ORDEN_PERMANENTES{QStringLiteral("TfrmComprobantesOrdenes"),
                                    QStringLiteral("TfrmPipelines"),
                                    QStringLiteral("TfrmComprobantesRecibos"),
                                    QStringLiteral("TfrmReportesImportesPrestaciones"),
                                    QStringLiteral("TfrmReportesSocio"),
                                    QStringLiteral("TfrmComprobantesOrdenPago"),
                                    QStringLiteral("TfrmListados")};

const QString ORBELIA = QStringLiteral("Orbelia");

} // namespace

void RegistrarFormPermanente(const QString &clase, std::function<QWidget *(QWidget *)> fabrica)
{
    // Registering the same class again replaces its earlier factory.
    Permanentes().insert(clase, std::move(fabrica));
}

int EjecutarOrbelia(QApplication &app)
{
    TInstanciaUnica instancia;
    if (!instancia.Adquirir()) {
        // The running instance comes to the front, or the user learns why nothing opens.
        if (instancia.UltimoResultado() == TInstanciaUnica::OtraActivada)
            Dialogos::Mensaje(instancia.Motivo(), ORBELIA, Dialogos::Icono::Informacion,
                              Dialogos::Botones::Ok);
        else
            MensajeError(instancia.Motivo(), ORBELIA);
        // The exit code is 0 both when another instance was brought forward and when acquisition
        // failed.
        return 0;
    }
    int resultado = 0;
    try {
        auto splash = std::make_unique<TfrmSplash>();
        splash->MostrarPintada();

        PIBD bd = std::make_shared<CBDAccess>();
        std::unique_ptr<TSession> sesion;
        try {
            // Both steps share one handler block. A session failure leaves sesion empty, so the
            // login below is skipped and only the message is shown.
            sesion = std::make_unique<TSession>(bd);
            VerificarVersionEsquema(*bd);
        } catch (const ESessionError &e) {
            splash.reset();
            MensajeError(e.Mensaje(), ORBELIA);
        } catch (const EVersionEsquema &e) {
            sesion.reset(); // no login on a schema of another version
            splash.reset();
            MensajeError(e.Mensaje(), ORBELIA);
        }
        // A session remains only when both steps succeeded; otherwise the run ends with exit code
        // 0 after disconnecting.
        if (sesion) {
            splash.reset();
            TfrmLogin login(sesion.get(), bd);
            if (login.exec() == QDialog::Accepted) {
                // The title is set only when the application object really is a TAplicacion.
                if (auto *aplicacion = dynamic_cast<TAplicacion *>(&app))
                    aplicacion->AsignarTitulo(QStringLiteral("Orbelia - Sistema de gestión"));
                auto principal = std::make_unique<TfrmMain>();
                instancia.AsignarVentana(principal.get());
                QList<QWidget *> permanentes;
                // Each run-long form gets the main window as parent, so the main window owns it;
                // the local list only collects the pointers.
                for (const QString &clase : ORDEN_PERMANENTES)
                    if (auto f = Permanentes().value(clase))
                        permanentes << f(principal.get());
                principal->AsignarBD(bd);
                // Dependencies are assigned to the session only when the login reports at least
                // one.
                if (login.getDepsNum() > 0) {
                    QStringList deps;
                    login.getDeps(deps);
                    sesion->AsignarDependencias(deps);
                }
                principal->AsignarSesion(sesion.get());
                principal->showMaximized();
                // The process exit code is the event loop's; it stays 0 when login is cancelled or
                // an earlier step fails.
                resultado = app.exec();
                principal.reset(); // the run-long forms are its children
            }
            sesion.reset();
        }
        // Reached after a cancelled login or a failed session as well, but not when an exception
        // escapes to the handlers below.
        bd->Desconectar();
    } catch (const EBDAccessError &e) {
        MensajeError(ConContexto(QStringLiteral("Error de Base de Datos"), e.Mensaje()), ORBELIA);
    } catch (const ESessionError &) {
        MensajeError(QStringLiteral("No se pudo iniciar la sesión"), ORBELIA);
    } catch (const std::exception &e) {
        MensajeError(MensajeDe(e), ORBELIA);
    }
    return resultado;
}
