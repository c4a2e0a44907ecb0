#pragma once
// The workers of the purge screens. Each runs on the service object's connection while its
// screen waits behind a modal window; the end is reported through AlTerminar, however the work
// ended, and Falla keeps whatever it raised (a service error or any other) for the screen to
// show.

#include "admin/UDepuracion.h"

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class THiloDepuracion
{
public:
    THiloDepuracion() = default;
    virtual ~THiloDepuracion();
    THiloDepuracion(const THiloDepuracion &) = delete;
    THiloDepuracion &operator=(const THiloDepuracion &) = delete;

    // Runs on the worker once the work ended.
    std::function<void()> AlTerminar;

    void Iniciar();
    // Asks the work to stop between groups.
    void Terminar() { m_terminado = true; }
    bool Terminado() const { return m_terminado; }
    void Esperar();
    std::exception_ptr Falla() const { return m_falla; }

protected:
    virtual void Execute() = 0;
    std::atomic<bool> m_terminado{false};

private:
    std::thread m_hilo;
    std::exception_ptr m_falla;
};

// The zero-balance purge, group by group; cancelled, it leaves no trace.
class TThreadDepuracion : public THiloDepuracion
{
public:
    TThreadDepuracion(CMutual &mutual, TDepuracionSaldoCero::TParametros p, QString carpeta)
        : m_depuracion(mutual, std::move(p))
    {
        m_depuracion.AsignarCarpeta(carpeta);
    }
    // Progress, set before Iniciar; runs on the worker.
    std::function<void(int n)> AlIniciarGrupos;
    std::function<void(int k, int n)> AlGrupo;

    QString IdDepuracion() const { return m_id; }
    const TDepuracionSaldoCero &Depuracion() const { return m_depuracion; }

protected:
    void Execute() override;

private:
    TDepuracionSaldoCero m_depuracion;
    QString m_id;
};

// The restore of one purge, as one unit.
class TThreadRestauracion : public THiloDepuracion
{
public:
    TThreadRestauracion(CMutual &mutual, QString idDepuracion)
        : m_servicio(mutual), m_id(std::move(idDepuracion))
    {
    }

protected:
    void Execute() override { m_servicio.Restaurar(m_id); }

private:
    TServicioDepuracion m_servicio;
    QString m_id;
};
