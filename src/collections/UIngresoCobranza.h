#pragma once
// The intake of a collection's result, without widgets: the screen "Cobranzas" copies its
// fields in and shows what this answers, and its workers run the load and the posting.
//
// A channel's answer file is loaded by the channel's processor, one row per record; the same
// processor object posts it later, so that what it built while loading is reused. Without a
// file, amounts are typed by hand and posted through the manual processor. Rows marked "NO"
// are never posted; after a posting everything starts over, so nothing is posted twice.

#include "collections/UOrdenCobranza.h"
#include "collections/UProcesadorCobranzaManual.h"

#include <QDate>
#include <mutex>

// The user stopped a load.
ORBELIA_EXCEPCION(ECargaCancelada, EProcesadorCobranza);

// One row of the intake list.
struct TFilaCobranza
{
    QString idSocio;
    QString nombre;
    QString dependencia;
    QString medio; // loaded: the channel's analytic type; typed: the channel's description
    Currency esperado;
    Currency cobrado;
    QString observaciones;
    bool aplicar = true; // "SI": the row is posted
    TTipoCobranza tipo = tcNoProcesar;
    bool encontrado = true;

    // "TOTAL", "PARCIAL", "RECHAZADA" or nothing.
    QString Resultado() const;
    // The eight sub-items of the list.
    QStringList SubItems() const;
};

struct TCobranzaGenerada
{
    QString numero; // "%.3d" in the period
    QString observaciones;
    QDate fechaEmision;
    QDate fechaContable;
    QString idComprob;
    QString tipoAnalitica;
    QString idAnalitica;
};

class TIngresoCobranza
{
public:
    static const QString Titulo; // "Cobranzas"

    explicit TIngresoCobranza(CMutual &mutual);
    ~TIngresoCobranza();

    // The current month, no rows, no processor, manual mode off.
    void Preparar(const QDate &hoy);
    const TPeriodo &Periodo() const { return m_periodo; }
    bool PeriodoValido() const { return m_periodoValido; }
    // Takes the period when it is open (empty answer); otherwise answers why.
    QString CambiarPeriodo(const QString &periodo);

    void CargarMedios();
    void CargarCobranzasGeneradas();
    const QList<TMedioCobro> &Medios() const { return m_medios; }
    const QList<TCobranzaGenerada> &CobranzasGeneradas() const { return m_cobranzas; }

    // The channel chosen (its place in Medios; -1 none).
    void ElegirMedio(int medio) { m_medio = medio; }
    int Medio() const { return m_medio; }

    // ---- what may be done ----
    bool PuedeCargar() const;
    bool PuedeGrabar() const;
    bool MediosHabilitados() const;
    // A load waits to be posted.
    bool CargaPendiente() const;
    bool ModoManual() const { return m_manual; }
    TProcesadorCobranza *Procesador() const { return m_procesador.get(); }

    // ---- loading ----
    // Loads the chosen channel's answer through its processor; the rows read stay also when it
    // fails or is cancelled (ECargaCancelada), and then nothing can be posted. A processor name
    // that is not registered raises EProcesadorCobranzaFactory.
    void Cargar(const TAvanceCobranza &avance);
    const std::vector<TFilaCobranza> &Filas() const { return m_filas; }

    // ---- typing ----
    // Manual mode may start: a channel is chosen and no load waits to be posted.
    bool PuedeIngresarManual() const;
    void IniciarManual();
    void TerminarManual() { m_manual = false; }
    // Appends a typed row (its place); a member that already has one is refused with
    // EMutualError "Ya se indicó una cobranza para <name>".
    int AgregarManual(const QString &codigo, const QString &nombre, const QString &observaciones,
                      Currency esperado, Currency importe, TTipoCobranza resultado);
    void Quitar(int fila);
    // Marks whether a row is posted ("SI") or not ("NO").
    void MarcarAplicar(int fila, bool aplicar);

    // ---- posting ----
    // Posts the typed rows or the loaded answer, as one unit; then starts over as Preparar does.
    // A failure raises and posts nothing. salarioCambiado tells whether a payroll processor
    // changed a member's salary.
    void Grabar(const TAvanceCobranza &avance, bool *sueldoCambiado = nullptr);
    // The collection voucher of the last posting; empty before one.
    const QString &UltimaCobranza() const { return m_ultimaCobranza; }

private:
    void Configurar(TProcesadorCobranza &p, const TAvanceCobranza &avance);
    void Reiniciar();

    CMutual &m;
    TPeriodo m_periodo;
    bool m_periodoValido = false;
    QList<TMedioCobro> m_medios;
    QList<TCobranzaGenerada> m_cobranzas;
    int m_medio = -1;
    bool m_manual = false;
    std::unique_ptr<TProcesadorCobranza> m_procesador;
    QStringList m_archivos; // chosen while loading, reused when posting
    std::vector<TFilaCobranza> m_filas;
    bool m_informado = false; // the progress bar's range was given
    QString m_ultimaCobranza;
};
