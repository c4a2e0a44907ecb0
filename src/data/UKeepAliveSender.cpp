#include "data/UKeepAliveSender.h"

#include "data/uSQL.h"

#include <chrono>

TKeepAliveSender::TKeepAliveSender(PIBD bd, QString equipo, int intervaloMs)
    : m_bd(std::move(bd)), m_equipo(std::move(equipo))
{
    m_intervalo = intervaloMs < 100 ? 100 : intervaloMs;
    m_ticks = m_intervalo / 100;
    EnviarLatido();
}

TKeepAliveSender::~TKeepAliveSender()
{
    Terminate();
    WaitFor();
}

void TKeepAliveSender::Resume()
{
    if (!m_hilo.joinable() && !m_terminado)
        m_hilo = std::thread([this] { Ejecutar(); });
}

void TKeepAliveSender::WaitFor()
{
    if (m_hilo.joinable())
        m_hilo.join();
}

void TKeepAliveSender::Ejecutar()
{
    int cuenta = 0;
    while (!m_terminar) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (++cuenta >= m_ticks && !m_terminar) {
            EnviarLatido();
            cuenta = 0;
        }
    }
    m_terminado = true;
}

void TKeepAliveSender::EnviarLatido()
{
    // An upsert on the key, so that a row removed meanwhile is written again instead of an
    // UPDATE that matches nothing and looks like a beat: when it succeeds, the row holds NOW().
    const QString equipo = ComillasSQL(m_equipo);
    try {
        m_bd->Ejecutar(QStringLiteral("INSERT INTO latidos (equipo, ts) VALUES (") + equipo +
                       QStringLiteral(", NOW()) ON DUPLICATE KEY UPDATE ts=NOW()"));
        ++m_enviados;
    } catch (...) {
        // The heartbeat never reports failures to the user; it counts them and tries again.
        ++m_fallidos;
    }
}
