#pragma once
// The heartbeat: keeps the workstation's row of `latidos` up to date over its own connection.
// Sleeps in 100 ms ticks, so a stop request takes effect within 100 ms. Each beat writes the row
// (creating it again if it was removed) and counts only when the server took it; a failed beat
// is counted as such and the next one is tried at the next interval, on a connection the
// database layer opens again.

#include "data/InterfazBD.h"

#include <QString>
#include <atomic>
#include <thread>

class TKeepAliveSender
{
public:
    // bd: a connected object that the heartbeat owns from now on. The first beat is written here.
    TKeepAliveSender(PIBD bd, QString equipo, int intervaloMs);
    ~TKeepAliveSender(); // asks the thread to stop and waits for it
    TKeepAliveSender(const TKeepAliveSender &) = delete;
    TKeepAliveSender &operator=(const TKeepAliveSender &) = delete;

    void Resume();
    void Terminate() { m_terminar = true; }
    void WaitFor();
    bool Terminado() const { return m_terminado; }

    int Intervalo() const { return m_intervalo; }
    int Ticks() const { return m_ticks; }
    const QString &Equipo() const { return m_equipo; }
    int LatidosEnviados() const { return m_enviados; }
    int LatidosFallidos() const { return m_fallidos; }

private:
    void Ejecutar();
    void EnviarLatido();

    PIBD m_bd;
    QString m_equipo;
    int m_intervalo;
    int m_ticks;
    std::atomic<bool> m_terminar{false};
    std::atomic<bool> m_terminado{false};
    std::atomic<int> m_enviados{0};
    std::atomic<int> m_fallidos{0};
    std::thread m_hilo;
};
