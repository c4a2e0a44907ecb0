#include "data/UKeepAliveSender.h"

#include "data/uSQL.h"

#include <chrono>

TKeepAliveSender::TKeepAliveSender(PIBD bd, QString equipo, int intervaloMs)
    : m_bd(std::move(bd)), m_equipo(std::move(equipo))
{
    m_intervalo = intervaloMs < 100 ? 100 : intervaloMs;
    m_ticks = m_intervalo / 100;
    try {
        if (m_bd->ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM latidos WHERE equipo=") +
                                 ComillasSQL(m_equipo)) == QLatin1String("0"))
            m_bd->EjecutarDirecto(QStringLiteral("INSERT INTO latidos (equipo) VALUES (") +
                                  ComillasSQL(m_equipo) + QLatin1Char(')'));
    } catch (...) {
        // The heartbeat never reports failures.
    }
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
            try {
                EnviarLatido();
            } catch (...) {
                break; // connection lost: stop without a word
            }
            cuenta = 0;
        }
    }
    m_terminado = true;
}

void TKeepAliveSender::EnviarLatido()
{
    m_bd->EjecutarDirecto(QStringLiteral("UPDATE latidos SET ts=NOW() WHERE equipo=") +
                          ComillasSQL(m_equipo));
    ++m_enviados;
}
