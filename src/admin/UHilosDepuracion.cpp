/*
 * Runs each worker's Execute on its own thread, keeps anything it throws for Falla, then calls
 * AlTerminar; the destructor asks for a stop and waits for the thread.
 */
#include "admin/UHilosDepuracion.h"

THiloDepuracion::~THiloDepuracion()
{
    m_terminado = true;
    if (m_hilo.joinable())
        m_hilo.join();
}

void THiloDepuracion::Iniciar()
{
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

void THiloDepuracion::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
}

void TThreadDepuracion::Execute()
{
    TAvanceDepuracion avance;
    // Terminar reaches the purge through this pointer.
    avance.cancelado = &m_terminado;
    avance.alIniciar = AlIniciarGrupos;
    avance.alGrupo = AlGrupo;
    m_id = m_depuracion.Ejecutar(avance);
}
