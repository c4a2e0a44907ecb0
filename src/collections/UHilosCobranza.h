#pragma once
// The workers of the collection screens. Each runs one step of a logic unit on the service
// object's connection while the screen waits behind its progress dialog: the connection
// serialises the statements, the dialog seam answers questions on the user-interface thread,
// and the end is reported through AlTerminar, which the screen turns into a message that is
// never lost. The cancel button calls Terminar; the step stops where it can.

#include "collections/UCierreCobranza.h"
#include "collections/UIngresoCobranza.h"
#include "collections/UOrdenCobranza.h"

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class THiloCobranza
{
public:
    THiloCobranza() = default;
    virtual ~THiloCobranza();
    THiloCobranza(const THiloCobranza &) = delete;
    THiloCobranza &operator=(const THiloCobranza &) = delete;

    // Progress reports, set before Iniciar; they run on the worker.
    TAvanceCobranza Avance;
    // Runs on the worker once the step ended, however it ended.
    std::function<void()> AlTerminar;

    void Iniciar();
    // Asks the step to stop.
    void Terminar() { m_terminado = true; }
    bool Terminado() const { return m_terminado; }
    // Waits for the worker; then Falla tells how the step ended.
    void Esperar();
    // What the step raised, or nothing.
    std::exception_ptr Falla() const { return m_falla; }
    // Raises what the step raised.
    void Relanzar() const;

protected:
    virtual void Execute() = 0;

private:
    std::thread m_hilo;
    std::atomic<bool> m_terminado{false};
    std::exception_ptr m_falla;
};

// Generation of the order's lines.
class TWorkerThread : public THiloCobranza
{
public:
    TWorkerThread(TOrdenCobranza &orden, int dependencia, QString idJuego)
        : m_orden(orden), m_dependencia(dependencia), m_idJuego(std::move(idJuego))
    {
    }
    // True when the lines were generated (not cancelled).
    bool Generado() const { return m_generado; }

protected:
    void Execute() override;

private:
    TOrdenCobranza &m_orden;
    int m_dependencia;
    QString m_idJuego;
    bool m_generado = false;
};

// Sending one channel's lines.
class TWorkerThreadEnvio : public THiloCobranza
{
public:
    TWorkerThreadEnvio(TOrdenCobranza &orden, int medio, int dependencia)
        : m_orden(orden), m_medio(medio), m_dependencia(dependencia)
    {
    }
    bool Enviado() const { return m_enviado; }

protected:
    void Execute() override;

private:
    TOrdenCobranza &m_orden;
    int m_medio;
    int m_dependencia;
    bool m_enviado = false;
};

// Loading a channel's answer.
class TThreadCargaCobranza : public THiloCobranza
{
public:
    explicit TThreadCargaCobranza(TIngresoCobranza &ingreso) : m_ingreso(ingreso) {}

protected:
    void Execute() override;

private:
    TIngresoCobranza &m_ingreso;
};

// Posting a loaded answer.
class TThreadGrabacionCobranza : public THiloCobranza
{
public:
    explicit TThreadGrabacionCobranza(TIngresoCobranza &ingreso) : m_ingreso(ingreso) {}
    bool SueldoCambiado() const { return m_sueldoCambiado; }

protected:
    void Execute() override;

private:
    TIngresoCobranza &m_ingreso;
    bool m_sueldoCambiado = false;
};

// The collection closing of an employer (operation Cerrar) or its undo (Deshacer). The closing's
// stages and its member lists are handed to the hooks, which run on the worker: the screen
// sets them to answer on the user-interface thread, and the worker waits for the answer.
class TThreadCierreCobranza : public THiloCobranza
{
public:
    enum TOperacion { Cerrar = 0, Deshacer = 1 };
    // fechaContable: null for the period's last day.
    TThreadCierreCobranza(CMutual &mutual, TOperacion operacion, QString idDependencia,
                          QString periodo, const QDate &fecha, const QDate &fechaContable = {})
        : m_mutual(mutual), m_operacion(operacion), m_idDependencia(std::move(idDependencia)),
          m_periodo(std::move(periodo)), m_fecha(fecha), m_fechaContable(fechaContable)
    {
    }
    std::function<void(int etapa)> OnEtapa;
    std::function<void(const QList<TSocioCierre> &socios, bool &abortar)> OnSociosCargaAnticipada;
    std::function<void(const QList<TSocioCierre> &socios, bool &abortar)> OnSociosACobrar;
    // Of the closing once ended (TCierreCobranza::Estado); Terminado for an undo that ended.
    int Estado() const { return m_estado; }

protected:
    void Execute() override;

private:
    CMutual &m_mutual;
    TOperacion m_operacion;
    QString m_idDependencia;
    QString m_periodo;
    QDate m_fecha;
    QDate m_fechaContable;
    std::atomic<int> m_estado{TCierreCobranza::Creado};
};
