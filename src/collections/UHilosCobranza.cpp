/*
 * Runs each collection step on its own std::thread. Iniciar points the progress's cancel flag at
 * m_terminado, calls the subclass's Execute, stores any exception for Falla and Relanzar, then
 * calls AlTerminar on the worker. The destructor raises the flag and joins, so destroying a
 * running worker waits for its step to return. The closing worker passes its hooks to a
 * TCierreCobranza and records the closing's state even when the closing fails.
 */
#include "collections/UHilosCobranza.h"

#include "collections/UServicioCierres.h"

THiloCobranza::~THiloCobranza()
{
    m_terminado = true;
    if (m_hilo.joinable())
        m_hilo.join();
}

void THiloCobranza::Iniciar()
{
    // Cancellation is read through this pointer, so Terminar reaches the step while it runs.
    Avance.cancelado = &m_terminado;
    m_hilo = std::thread([this] {
        try {
            Execute();
        } catch (...) {
            m_falla = std::current_exception();
        }
        if (AlTerminar)
            AlTerminar();
    });
}

void THiloCobranza::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
}

void THiloCobranza::Relanzar() const
{
    if (m_falla)
        std::rethrow_exception(m_falla);
}

void TWorkerThread::Execute()
{
    m_generado = m_orden.Generar(m_dependencia, m_idJuego, Avance);
}

void TWorkerThreadEnvio::Execute()
{
    m_enviado = m_orden.Enviar(m_medio, m_dependencia, Avance);
}

void TThreadCargaCobranza::Execute()
{
    m_ingreso.Cargar(Avance);
}

void TThreadGrabacionCobranza::Execute()
{
    m_ingreso.Grabar(Avance, &m_sueldoCambiado);
}

void TThreadCierreCobranza::Execute()
{
    if (m_operacion == Deshacer) {
        TServicioCierres(m_mutual).DeshacerCierreCobranza(m_idDependencia, m_periodo);
        m_estado = TCierreCobranza::Terminado;
        return;
    }
    TCierreCobranza cierre(m_mutual, m_idDependencia, m_periodo, m_fecha, m_fechaContable);
    cierre.OnEtapa = OnEtapa;
    cierre.OnSociosCargaAnticipada = OnSociosCargaAnticipada;
    cierre.OnSociosACobrar = OnSociosACobrar;
    try {
        cierre.EjecutarCierre();
    } catch (...) {
        // The state is taken before rethrowing, so Estado reports how the closing ended even on
        // failure.
        m_estado = cierre.Estado();
        throw;
    }
    m_estado = cierre.Estado();
}
