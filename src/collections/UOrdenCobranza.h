#pragma once
// The monthly collection order of one employer's members, without widgets: the screen
// "Ordenes de Cobranza" copies its fields in and shows what this answers, and the workers run
// its generation and its sending.
//
// Generation runs the collection rules over every member of the employer who owes money and
// proposes, per member, how much to ask through which channel and on which date. Sending hands
// the proposed lines of one channel to the channel's processor, which records the order voucher
// and writes the channel's file as one unit.

#include "collections/UProcesadorCobranza.h"
#include "collections/UServicioOrdenesCobranza.h"
#include "core/Currency.h"
#include "core/uPeriodo.h"
#include "rules/UServicioReglas.h"

#include <QDate>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

struct TDependenciaOrden
{
    QString id;
    QString descripcion;
    QString nroDependencia;
    QDate fDepositoSueldo;
};

// A bank or employer that collects through a processor.
struct TMedioCobro
{
    QString descripcion;
    QString tipoAnalitica;
    QString idAnalitica;
    QString rutaEnvio, nombreEnvio;
    QString rutaRecepcion, nombreRecepcion;
    QString procesador;
    // Type and id joined by "|", as the proposed lines name their channel.
    QString Clave() const { return tipoAnalitica + QLatin1Char('|') + idAnalitica; }
};

// An order voucher already generated in the period ("D" line).
struct TOrdenGenerada
{
    QString numero; // its place in the period, "%.3d"
    QString observaciones;
    QDate fechaEmision;
    QString idComprob;
    QString cuota;
    QString tipoAnalitica;
    QString idAnalitica;
    QString cuenta;
};

// One proposed line of the order.
struct TLineaOrdenCobranza
{
    QString idSocio;
    QString descripcion;
    QString dependencia; // the member's employer; empty when no rule applied
    Currency deuda;      // the member's total debt
    Currency aCobrar;    // what all the member's lines ask
    int posicion = 0;    // of this line among the member's (0/0 when no rule applied)
    int cantidad = 0;
    QString medio; // the channel's description
    Currency importe;
    QDate fecha;
    QString estadoCbu;                  // "OK" or "Error - <key>"; empty when no rule applied
    QString nord;                       // the order it went in, when sent
    QString tipoAnalitica, idAnalitica; // the channel
    bool conRegla = false;

    QString Canal() const
    {
        return conRegla ? tipoAnalitica + QLatin1Char('|') + idAnalitica : QString();
    }
    // The fifteen sub-items the order list keeps.
    QStringList SubItems() const;
};

// How a worker reports its progress and learns it was cancelled. Every member is optional.
struct TAvanceCobranza
{
    std::function<void(const QString &titulo, const QString &leyenda)> alLeyenda;
    std::function<void(qint64 minimo, qint64 maximo)> alRango;
    std::function<void(qint64 posicion, const QString &texto)> alProgreso;
    const std::atomic<bool> *cancelado = nullptr;
    bool Cancelado() const { return cancelado && cancelado->load(); }
};

class TOrdenCobranza
{
public:
    explicit TOrdenCobranza(CMutual &mutual);

    // ---- the period and the date ----
    // The current month and today; lists and lines emptied.
    void Preparar(const QDate &hoy);
    const TPeriodo &Periodo() const { return m_periodo; }
    const QDate &Fecha() const { return m_fecha; }
    bool PeriodoValido() const { return m_periodoValido; }
    bool FechaValida() const { return m_fechaValida; }
    // Empty when the period ("yyyymm") is open; otherwise why not. A failing query raises.
    QString EstadoPeriodo(const QString &periodo);
    // Takes the period when it is open and answers empty; otherwise keeps the previous one and
    // answers why. The lines are emptied either way when it changes.
    QString CambiarPeriodo(const QString &periodo);
    // Takes the order date (its period open, the order's period or the next): empty; otherwise
    // why not, and the date is marked invalid.
    QString CambiarFecha(const QDate &fecha);
    // Why a salary deposit date is not accepted for the order; empty when it is.
    QString ValidarFechaDeposito(const QDate &deposito) const;
    // Empty when the order date and the deposit dates of the employers fit.
    bool FechasDepositoValidas(const QList<int> &dependencias) const;

    // ---- lists ----
    void CargarDependencias();
    // Why an employer is not among Dependencias for the period: its send closing is missing,
    // its collection is closed, or its fixed-benefit month close is missing.
    QString MotivoDependenciaNoOfrecida(const QString &idDependencia,
                                        const QString &descripcion) const;
    void CargarMedios();
    void CargarOrdenesGeneradas();
    void CargarJuegosReglas();
    const QList<TDependenciaOrden> &Dependencias() const { return m_dependencias; }
    const QList<TMedioCobro> &Medios() const { return m_medios; }
    const QList<TOrdenGenerada> &OrdenesGeneradas() const { return m_ordenes; }
    const QList<TFilaJuegoReglas> &JuegosReglas() const { return m_juegos; }
    // The active rule set's place in JuegosReglas, -1 when none.
    int JuegoActivo() const;
    void ActualizarFechaDeposito(int dependencia, const QDate &fecha);

    // ---- generation ----
    // Runs the rules over the debtors of the employer. False when cancelled: the previous lines
    // stay. The employer's place in Dependencias, the rule set's id.
    bool Generar(int dependencia, const QString &idJuego, const TAvanceCobranza &avance);
    bool Generado() const { return m_generado; }
    const std::vector<TLineaOrdenCobranza> &Lineas() const { return m_lineas; }
    // "<id> - <description>" of the members whose bank key is wrong, sorted, without repeats.
    const QStringList &ProblemasCbu() const { return m_problemasCbu; }
    void LimpiarLineas();

    // ---- the filter ----
    // Keeps the lines of the employers and channels given (their places; none: all).
    void Filtrar(const QList<int> &dependencias, const QList<int> &medios);
    // The lines that pass the filter, as places in Lineas.
    const std::vector<size_t> &Visibles() const { return m_visibles; }
    bool FiltroVigente() const { return m_filtroVigente; }
    void FiltroVencido() { m_filtroVigente = false; }

    // ---- sending ----
    // Whether the visible line goes to the channel: not yet in an order, and with a good bank
    // key when the channel is a bank.
    bool SeEnvia(const TLineaOrdenCobranza &linea, const QString &tipoCanal) const;
    // The sum of the visible lines that go to the channel.
    Currency TotalEnvio(const QString &tipoCanal) const;
    // Some visible line of the channel (its place) is still to be sent.
    bool HayParaEnviar(int medio) const;
    // Hands the visible lines of the channel to its processor (the channel's and the employer's
    // places). False when cancelled or when the user does not go on. A processor name that is
    // not registered raises EProcesadorCobranzaFactory; the processor's own failures raise.
    bool Enviar(int medio, int dependencia, const TAvanceCobranza &avance);
    // The folder the next sends write their files to instead of the channel's own (empty: the
    // channel's row says where).
    void AsignarCarpetaEnvio(const QString &carpeta) { m_carpetaEnvio = carpeta; }
    // The last order recorded by Enviar: its voucher, its place in the period, the files it
    // wrote, how many lines it took and their total.
    struct TEnvioRealizado
    {
        QString idComprob;
        QString numero;
        QStringList archivos;
        int lineas = 0;
        Currency total;
    };
    const TEnvioRealizado &UltimoEnvio() const { return m_ultimoEnvio; }

    // ---- generated orders ----
    // The processor of the order's channel, set up to run its commands.
    std::unique_ptr<TProcesadorCobranza> ProcesadorDeOrden(const TOrdenGenerada &orden);

    // Writes the visible lines to a text file: the member and sub-items 0 to 9, each followed by
    // a tab. False when the file cannot be written.
    bool EnviarAArchivo(const QString &ruta) const;

private:
    TServicioOrdenesCobranza Servicio() const { return TServicioOrdenesCobranza(m); }

    CMutual &m;
    TPeriodo m_periodo;
    QDate m_fecha;
    bool m_periodoValido = false;
    bool m_fechaValida = false;
    bool m_generado = false;
    bool m_filtroVigente = false;
    QList<TDependenciaOrden> m_dependencias;
    QList<TMedioCobro> m_medios;
    QList<TOrdenGenerada> m_ordenes;
    QList<TFilaJuegoReglas> m_juegos;
    std::vector<TLineaOrdenCobranza> m_lineas;
    std::vector<size_t> m_visibles;
    QStringList m_problemasCbu;
    QString m_carpetaEnvio;
    TEnvioRealizado m_ultimoEnvio;
};

// The channels of ListarMediosCobranza.
QList<TMedioCobro> LeerMediosCobranza(CMutual &mutual);

// The file choosers' filter of a processor's: filtro + "|" + mascara, or filtro alone when it
// already names the mask ("Todos los archivos (*.*)").
QString FiltroArchivos(const QString &filtro, const QString &mascara);
