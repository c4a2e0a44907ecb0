#pragma once
// Collection processors. A channel (a bank that debits accounts, an employer that deducts from
// the payroll) names in its row the processor that knows its files. The base class owns the
// three algorithms and everything about vouchers and ledger lines: generating the order with
// its file, loading the channel's answer, posting the collection; a derived class only opens
// and closes its files, reads and writes records, and says which analytic type the channel
// is. Processors are created by name through the registry of factories.
//
// Every save is one unit of work that may be run again after a deadlock, so the lines a caller
// hands over are kept and replayed, and the files start over with the unit. Money is kept in
// exact cents throughout. A processor is used by one thread at a time; its events run on that
// thread (a screen's handlers reach the user through the thread-aware dialog seam).

#include "collections/UServicioCobranzas.h"
#include "core/Currency.h"
#include "core/uMutual.h"
#include "core/uPeriodo.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

ORBELIA_EXCEPCION(EProcesadorCobranza, EMutualError);
ORBELIA_EXCEPCION(EProcesadorCobranzaFactory, EMutualError);

// The outcome of one result record.
enum TTipoCobranza {
    tcTotal,      // the ordered amount was collected (or an amount with no order to compare)
    tcParcial,    // less (or other) than the ordered amount was collected
    tcRechazada,  // rejected: nothing collected
    tcDescuentos, // a deduction for a plan's concept, posted to the plan's account
    tcNoProcesar  // ignored (zero amount)
};

// The names a bank's or an employer's row may give in procesador_cobranza.
inline const QString PROCESADOR_COBRANZA_GALICIA = QStringLiteral("PROCESADOR_COBRANZA_GALICIA");
inline const QString PROCESADOR_COBRANZA_CREDICOOP =
    QStringLiteral("PROCESADOR_COBRANZA_CREDICOOP");
inline const QString PROCESADOR_COBRANZA_LEGISLATURA =
    QStringLiteral("PROCESADOR_COBRANZA_LEGISLATURA");
inline const QString PROCESADOR_COBRANZA_GOBIERNO_CIUDAD =
    QStringLiteral("PROCESADOR_COBRANZA_GOBIERNO_CIUDAD");
inline const QString PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN =
    QStringLiteral("PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN");

// One record of a channel's answer. A processor fills a fresh one for every record, so nothing
// of the previous member can be carried into the next.
struct TRegistroCobranza
{
    QString idSocio;
    TTipoCobranza tipo = tcNoProcesar;
    Currency importeOriginal; // what was ordered
    Currency importeCobrado;  // what was collected
    QString codigo;           // the channel's return code; for tcDescuentos, the plan's account
    QDate fecha;              // the debit date; null when the channel gives none
    int linea = 0;            // the line of the file it came from

    bool operator==(const TRegistroCobranza &) const = default;
};

// A command a processor offers for a generated order.
struct TComandoProcesadorCobranza
{
    int Id = 0;
    QString Nombre;      // menu caption
    QString Descripcion; // hint
};

class TProcesadorCobranza
{
public:
    enum : quint8 {
        EstadoInicial = 0,   // nothing loaded (also while loading)
        EstadoTerminado = 1, // a load failed or was cancelled, or a posting ended
        EstadoCargado = 2,   // loaded, ready to post
        EstadoGrabando = 3   // posting
    };
    static constexpr int ComandoListadoControl = 100;

    TProcesadorCobranza();
    virtual ~TProcesadorCobranza();
    TProcesadorCobranza(const TProcesadorCobranza &) = delete;
    TProcesadorCobranza &operator=(const TProcesadorCobranza &) = delete;

    CMutual *Mutual() const { return m_mutual; }
    // Also takes the loan-debt account when it is still empty.
    void AsignarMutual(CMutual *mutual);

    QDate Fecha;      // the order date, or the date of loading and posting
    TPeriodo Periodo; // the collection period
    QString Observaciones;
    QString IdAnalitica; // the channel (bank or employer)
    QString TipoAnaliticaSocio;
    QString CuentaDeudaPrestamo;
    QString CuentaCargaAnticipada;
    QString CuentaACobrarSocios;
    // When set, the order's files are written to this folder instead of the one the channel's
    // row names (a batch run that writes elsewhere); the row is left as it is.
    QString CarpetaEnvio;
    // The last voucher created: the order after generating, the collection after posting.
    const QString &IdComprobante() const { return m_idComprobante; }
    quint8 Estado() const { return m_estado; }
    // The files the last order wrote (kept when it was recorded).
    const QStringList &ArchivosEscritos() const { return m_archivosEscritos; }

    // ---- events ----
    // archivo comes with the proposed path and leaves with the chosen one; false: cancelled.
    std::function<bool(QString &archivo, const QString &mascara, const QString &titulo,
                       const QString &filtro)>
        OnBuscarArchivo;
    std::function<bool(QStringList &archivos, const QString &mascara, const QString &titulo,
                       const QString &filtro)>
        OnBuscarArchivos;
    // The next line of the order being generated; fin: no more lines; cancelar: abandon it.
    std::function<void(QString &idSocio, int &cuota, Currency &importe, QDate &fecha, bool &fin,
                       bool &cancelar)>
        OnCambioSocio;
    // One record loaded (not called for tcNoProcesar).
    std::function<void(const QString &idSocio, const QString &tipoAnalitica, TTipoCobranza tipo,
                       Currency importeCobrado, Currency importeOriginal, const QString &codigo)>
        OnRegistroLeido;
    // Whether the member's record is posted; every record is when unassigned.
    std::function<void(const QString &idSocio, bool &aplicar)> OnAplicarSocio;
    std::function<void(const QString &idSocio, Currency nuevoSueldo)> OnCambioSueldo;
    std::function<void(QStringList &dependencias)> OnObtenerDependencias;
    // An order of this channel, employer and period already exists: cancelar to stop.
    std::function<void(const QString &tipoAnalitica, const QString &idAnalitica, bool &cancelar,
                       const QString &periodo, const QString &idDependencia)>
        OnEnvioRealizado;
    // The first record debited before the minimum alert date of the period.
    std::function<void(bool &cancelar, const QDate &fechaMinima, const QDate &fechaDebito)>
        OnFechaDebitoAnteriorAMinima;

    // ---- what each channel does ----
    virtual QString ObtenerTipoAnalitica() = 0;
    virtual void AbrirArchivoEnvio() = 0;
    // Finishes and closes the outgoing files. It runs inside the order's unit of work, before
    // the commit: a file that cannot be finished takes the order back with it.
    virtual void CerrarArchivoEnvio() = 0;
    virtual void AbrirArchivoRecepcion() = 0;
    virtual void CerrarArchivoRecepcion() = 0;
    // The next record into a record the caller has just emptied; false at the end. A record
    // that cannot be read raises with its line: a bad answer file posts nothing.
    virtual bool LeerRegistro(TRegistroCobranza &registro) = 0;
    virtual void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) = 0;
    virtual qint64 TamanoArchivo() = 0;
    virtual qint64 PosicionArchivo() = 0;

    // ---- the algorithms ----
    // Records the order voucher with one line per member and writes the channel's file, as one
    // unit. False when cancelled (nothing recorded, no file left); a failure raises after
    // rolling back and deleting the files this run wrote. The order's total must be the sum of
    // its lines, in cents.
    virtual bool GenerarOrdenCobranza(Currency importeTotal);
    // Reads the channel's answer, reporting each record. Estado 2 when it was read whole.
    virtual void CargarCobranza();
    // Marks the order annulled (the voucher drop calls it); derived classes also undo their
    // own tables.
    virtual void AnularOrdenCobranza(const QString &idComprob);
    virtual QList<TComandoProcesadorCobranza> ObtenerComandos();
    // parametros[0] is the order's id_comprob.
    virtual void EjecutarComando(const TComandoProcesadorCobranza &comando,
                                 const QStringList &parametros);
    virtual void ImprimirListadoControlEnvio(const QString &idComprob);

    // Reads the answer again and posts it as one unit: the collection voucher, the rejected
    // collection voucher when something was rejected, and their lines. confirmar false does
    // nothing. Refused after a failed or cancelled load, when the file no longer holds what was
    // loaded, and when no record is posted.
    void GrabarCobranza(bool confirmar);

    // ---- steps of the posting ----
    // The member's open order lines of this channel in the period of the date.
    PRecSet BuscarCuotasOrden(const QString &idSocio, const QDate &fecha);
    // An advance load of exactly this amount absorbs the collection (one line on the collection
    // voucher): true. Only while posting.
    bool AplicarCargaAnticipada(const QString &idSocio, Currency importe);
    // Applies the amount to the member's loan debts up to the end of the period, oldest first;
    // what remains is a "Saldo a favor" credit. Only while posting.
    void ImputarDeudas(const QString &idSocio, Currency importe);

    // Day DiaMinimoAlerta ([Cobranza] of ORBELIA.INI, 25 when absent) of the period's month;
    // a day the month does not have is its last day.
    QDate FechaMinimaAlerta() const;

    // The send control listing, which the collection listings provide.
    using TListadoControlEnvio =
        std::function<void(CMutual &mutual, const QString &idAnalitica,
                           const QString &tipoAnalitica, const QString &idComprob)>;
    static void RegistrarListadoControlEnvio(TListadoControlEnvio listado);

    // ---- fixed-width fields of the channels' files ----
    // Zero-padded digits of a whole number in a field of ancho digits; nothing when it is
    // negative or does not fit (fixed-width fields never lose digits).
    static std::optional<QString> CampoNumerico(qint64 valor, int ancho);
    // The digits as a number; nothing unless the text is only digits (one to eighteen).
    static std::optional<qint64> LeerDigitos(const QString &texto);

protected:
    CMutual &M() const;
    TServicioCobranzas Servicio() const { return TServicioCobranzas(M()); }
    // Starts the outgoing files again, empty, under the same names and without asking anything:
    // the order's unit of work is running again after a deadlock.
    virtual void ReiniciarArchivoEnvio() = 0;
    // Closes the outgoing files without finishing them: the order was not recorded.
    virtual void DescartarArchivoEnvio() = 0;
    // A file this generation wrote; removed when the order is not recorded.
    void ArchivoEscrito(const QString &ruta);

    // The path of the channel's answer file as its row names it; with OnBuscarArchivo the user
    // chooses it (starting there) and the choice is stored in the row. EProcesadorCobranza when
    // the row names none and nobody chooses, or the user cancels (textoCancelado).
    QString RutaArchivoRecepcion(const QString &titulo, const QString &textoCancelado);

    // Raises errors of the file layer and of the base as the processor's own class.
    template <class E, class F> static auto ComoError(F &&f) -> decltype(f());

    QString m_tipoCanal; // ObtenerTipoAnalitica, taken when an algorithm starts

private:
    struct TGrabacion;
    void Grabar(bool verificar);
    void Linea(const QString &cuenta, const QString &tipoAnalitica, const QString &idAnalitica,
               QChar debeHaber, qint64 centavos, const QString &aplComprob, int aplCuota, int cuota,
               const QString &comprobDerivado, const QString &observaciones);
    void BorrarArchivosEscritos();
    void ComprobarPeriodo() const;
    void ComprobarFecha() const;

    CMutual *m_mutual = nullptr;
    QString m_idComprobante;
    quint8 m_estado = EstadoInicial;
    QStringList m_archivosEscritos;
    // What the load read, compared with what the posting reads again.
    std::vector<TRegistroCobranza> m_cargados;
    TGrabacion *m_grabacion = nullptr; // only while posting
};

template <class E, class F> auto TProcesadorCobranza::ComoError(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const E &) {
        throw;
    } catch (const EProcesadorCobranza &e) {
        throw E(e.Mensaje());
    } catch (const Exception &e) {
        // The file layer's errors; the service object's pass through unchanged.
        if (dynamic_cast<const ENucleoError *>(&e) || dynamic_cast<const EValida *>(&e))
            throw;
        throw E(e.Mensaje());
    }
}

// The registry of processors by name. It holds the area's processors from its first use; the
// processors of other units register theirs at start-up.
class TProcesadorCobranzaFactory
{
public:
    virtual ~TProcesadorCobranzaFactory();
    // A new processor of the factory's class (nothing in the base).
    virtual std::unique_ptr<TProcesadorCobranza> CrearInstancia() const;

    // Registers (or replaces) the factory of that name.
    static void Registrar(const QString &nombre,
                          std::unique_ptr<TProcesadorCobranzaFactory> fabrica);
    static void Desregistrar(const QString &nombre);
    // EProcesadorCobranzaFactory "No se encuentra la factory del procesador de cobranza <name>".
    static std::unique_ptr<TProcesadorCobranza> CrearProcesador(const QString &nombre);
    // The registered names, in order (the maintenance screens offer them).
    static QStringList Nombres();
};

template <class T> class TFabricaProcesadorCobranza : public TProcesadorCobranzaFactory
{
public:
    std::unique_ptr<TProcesadorCobranza> CrearInstancia() const override
    {
        return std::make_unique<T>();
    }
};

// Fills the registry with the area's processors and installs the voucher drop's way of annulling
// a collection order through them. Called once at start-up; calling it again does nothing.
void RegistrarProcesadoresCobranza();
