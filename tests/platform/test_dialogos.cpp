// The dialog seam called from a worker runs on the user-interface thread.
#include "common/DialogosGuionados.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Records which thread shows the dialog, then hands the call to the scripted base, which supplies
// the answer queued in respuestas and logs the message.
class Espia : public DialogosGuionados
{
public:
    Dialogos::Respuesta Mensaje(const QString &t, const QString &c, Dialogos::Icono i,
                                Dialogos::Botones b) override
    {
        hilo = QThread::currentThread();
        return DialogosGuionados::Mensaje(t, c, i, b);
    }
    QThread *hilo = nullptr;
};

} // namespace

TEST(Dialogos, DesdeUnTrabajadorSeMuestraEnElHiloPrincipalYEspera)
{
    Espia espia;
    // Instalar returns the previous implementation; it is put back at 540 so later tests do not
    // see the spy.
    auto *anterior = Dialogos::Instalar(&espia);
    espia.respuestas.push_back(Dialogos::Respuesta::Si);
    // Starts as Cancelar so that a call that never comes back fails the check at 541 instead of
    // passing by chance.
    Dialogos::Respuesta r = Dialogos::Respuesta::Cancelar;
    // The main thread must run an event loop for a call sent from the worker to reach it; the
    // worker stays blocked until the answer returns.
    QEventLoop bucle;
    std::thread trabajador([&] {
        r = Dialogos::Mensaje("¿Continuar?", "Orbelia", Dialogos::Icono::Pregunta,
                              Dialogos::Botones::SiNoCancelar);
        // Queued so that quit runs on the loop's own thread once the worker has its answer.
        QMetaObject::invokeMethod(&bucle, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Bounds the wait to 5 s if the call never reaches the main thread, so the test fails instead
    // of hanging.
    QTimer::singleShot(5000, &bucle, &QEventLoop::quit);
    bucle.exec();
    trabajador.join();
    Dialogos::Instalar(anterior);
    EXPECT_EQ(r, Dialogos::Respuesta::Si);
    EXPECT_EQ(espia.hilo, QCoreApplication::instance()->thread());
    ASSERT_EQ(espia.mensajes.size(), 1u);
    EXPECT_EQ(espia.mensajes[0].titulo, "Orbelia");
}
