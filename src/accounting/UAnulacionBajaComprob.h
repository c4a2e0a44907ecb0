#pragma once
// The drop of a voucher that must not stand: which vouchers may be dropped, the checks that
// refuse a drop while other vouchers depend on it (in a fixed order, the first that finds
// something decides), and the drop itself, which repeats the checks inside its unit so that
// what another workstation did meanwhile is not dropped over.

#include "core/uMutual.h"

#include <QList>
#include <QPair>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

ORBELIA_EXCEPCION(EAnulacionBajaComprob, EMutualError);

// One voucher of the lists.
struct TComprobanteBaja
{
    QString id, numero, fechaEmision, observaciones, tipoAnalitica, idAnalitica, tipoAlta;
    QString estadoPeriodo; // "ABIERTO", "CERRADO" or "NO EXISTE"
};

// What the checks found.
struct TVerificacionBaja
{
    enum class Resultado { DebenBorrarseAntes, DerivadosNoOriginados, Depuraciones, Permitida };
    Resultado resultado = Resultado::Permitida;
    QString leyenda;               // above the lower list; empty: none
    QList<TComprobanteBaja> lista; // the vouchers named by the legend
    QString mensaje;               // the error box of the purges
};

class TAnulacionBajaComprob
{
public:
    explicit TAnulacionBajaComprob(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    static QString Cualquiera() { return QStringLiteral("CUALQ"); }

    // Reads the origin kinds; raises when a definition is missing.
    void Preparar();
    // Key and text of the type list: "[Cualquier tipo]" first, then every type that admits
    // the drop, by description.
    QList<QPair<QString, QString>> ListarTiposComprobanteBaja();
    // The vouchers of the type (CUALQ: any droppable type), of open periods or all; each row
    // goes to alFila as it is read. Stops early when cancelado turns true. Returns the rows.
    int Buscar(const QString &tipo, bool todos,
               const std::function<void(const TComprobanteBaja &)> &alFila,
               const std::atomic<bool> *cancelado = nullptr);
    // An origin voucher of an open period.
    bool Borrable(const TComprobanteBaja &c) const;
    TVerificacionBaja Verificar(const QString &id);
    // Drops the voucher and its derived vouchers as one unit, after the same checks (raises
    // EAnulacionBajaComprob with the reason when one refuses). False when the drop declined
    // (a question answered "No", or the voucher is gone): nothing changed.
    bool Confirmar(const QString &id);

    // A search on its own thread; the rows go to AlFila on that thread, AlTerminar runs
    // there once it ended, however it ended.
    class TWorkerThread
    {
    public:
        TWorkerThread(TAnulacionBajaComprob &unidad, QString tipo, bool todos)
            : m_unidad(unidad), m_tipo(std::move(tipo)), m_todos(todos)
        {
        }
        ~TWorkerThread();
        TWorkerThread(const TWorkerThread &) = delete;
        TWorkerThread &operator=(const TWorkerThread &) = delete;
        std::function<void(const TComprobanteBaja &)> AlFila;
        std::function<void()> AlTerminar;
        void Iniciar();
        void Terminar() { m_terminado = true; }
        void Esperar();
        int Filas() const { return m_filas; }
        std::exception_ptr Falla() const { return m_falla; }

    private:
        TAnulacionBajaComprob &m_unidad;
        QString m_tipo;
        bool m_todos;
        std::atomic<bool> m_terminado{false};
        int m_filas = 0;
        std::exception_ptr m_falla;
        std::thread m_hilo;
    };

private:
    TComprobanteBaja Fila(const cRecSet *r);
    QString EstadoPeriodo(const QString &fechaContable);
    CMutual &m;
    QString m_origen, m_derivado;
    QHash<QString, QString> m_estados;
};
