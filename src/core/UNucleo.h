#pragma once
// The generic core of the one service object through which every screen reaches the database:
// identifiers, voucher numbering, vouchers and ledger lines, definitions, configuration and
// analytic subjects. The database dialect is left to a subclass (TMutualMySQL).
// Every value that enters a statement goes through the data layer's quoting helper.

#include "core/Currency.h"
#include "core/USessionBase.h"
#include "core/uTipos.h"
#include "data/InterfazBD.h"
#include "data/UCache.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

ORBELIA_EXCEPCION(ENucleoError, Exception);

using PRecSet = std::unique_ptr<CFirstRecSet>;

// State an area keeps for the service object (the active member, a registry): created on first
// use and owned by the service object, which knows nothing of what it holds.
class IEstadoArea
{
public:
    virtual ~IEstadoArea() = default;
};

struct TConfiguracion
{
    QString idlugar;
    QString ultimouser;
    QString Sucursal;
    QString Descripcion;
};

// A new voucher. Fields left empty take the defaults of AltaComprobante.
struct TDatosComprobante
{
    QString tipo;
    QString letra;
    QString sucursal;
    QDate fechaContable;
    QDate fechaEmision;
    QString tipoAnalitica;
    QString idAnalitica;
    Currency importe;
    QString observaciones;
    QString tipoAlta;
    QString comprobOrigen; // empty: the voucher is its own origin
    QString idPlan;
    QString numeroExterno; // used when the type has no numbering of its own
    QDate fechaEntrega;    // null: not delivered
    QString periodo;       // empty: the period of the accounting date
};

// A new ledger line.
struct TDatosAsiento
{
    QString comprobOrigen;
    int nroPase = 0;
    QString comprobDerivado;
    int cuota = 0;
    QDate fAplicacion;
    QString cuenta;
    QString tipoAnalitica;
    QString idAnalitica;
    QChar debeHaber = QLatin1Char('D');
    Currency importe;
    QString aplComprob;
    int aplCuota = 0;
    QString observaciones;
    QString detalleImpresion;
};

// Filters of ConsultarSaldos; an empty field does not filter.
struct TFiltroSaldos
{
    QString tipoAnalitica;
    QString idAnalitica;
    QString cuenta;
    QString tipoAnaliticaComprob;
    QString idAnaliticaComprob;
    QString tipoComprob;
    QStringList tiposComprob;
    QStringList excluir;
    QString aplComprob;
    QString aplCuota;
    QString periodo;
    bool hastaPeriodo = false; // set: items opened up to the end of the period
    QString periodoDesde;
    QString periodoHasta;
    QDate fechaEmisionDesde;
    QString orden;
};

class TNucleo
{
public:
    TNucleo();
    virtual ~TNucleo();
    TNucleo(const TNucleo &) = delete;
    TNucleo &operator=(const TNucleo &) = delete;

    void AsignarBD(PIBD bd)
    {
        m_bd = std::move(bd);
        m_esCluster.reset();
        m_idLugar.clear();
    }
    const PIBD &BD() const { return m_bd; }
    void AsignarSesion(TSessionBase *sesion) { m_sesion = sesion; }
    TSessionBase *Sesion() const { return m_sesion; }
    // The folder of ORBELIA.INI: the folder the program was started in, unless set.
    void AsignarCarpetaConfiguracion(const QString &carpeta) { m_carpetaConfig = carpeta; }
    QString RutaOrbeliaIni() const;

    // Set only while a purge runs: asked between groups whether to go on.
    std::function<void(bool &continuar)> AlContinuar;

    // ---- dialect ----
    virtual QString CondPeriodoHasta(const QString &campo, const QString &periodo) const = 0;
    virtual QString CondPeriodoDesde(const QString &campo, const QString &periodo) const = 0;
    virtual QString CondEnPeriodo(const QString &campo, const QString &periodo) const = 0;
    virtual QString CondFueraDePeriodo(const QString &campo, const QString &periodo) const = 0;
    virtual QString CondAntesDePeriodo(const QString &campo, const QString &periodo) const = 0;
    virtual QString SiNulo(const QString &expresion, const QString &valor) const = 0;
    virtual QString FechaHoraSQL(const QDateTime &fh) const = 0;
    virtual QString CondFechaHasta(const QString &campo, const QDate &fecha) const = 0;
    virtual QString CondFechaDesde(const QString &campo, const QDate &fecha) const = 0;
    virtual QString CondEntreFechas(const QString &campo, const QDate &desde,
                                    const QDate &hasta) const = 0;
    // Translates a database failure into the service object's errors by the server's error
    // number. Always raises.
    [[noreturn]] virtual void ManejarErrorBD(const EBDAccessError &e) = 0;
    virtual qint64 SiguienteValor(const QString &secuencia) = 0;
    virtual QString CondBooleana(const QString &campo, bool valor) const = 0;
    virtual QString BooleanoSQL(bool valor) const = 0;
    virtual QString FechaSQL(const QDate &fecha) const = 0;
    virtual bool EsVerdadero(const QString &texto) const = 0;
    virtual QString AsignacionBooleana(const QString &campo, bool valor) const = 0;
    virtual QDate TextoAFecha(const QString &texto) const = 0;
    virtual QString PeriodoDeFecha(const QString &texto) const = 0;
    virtual QDate FechaServidor() = 0;

    // ---- units of work ----
    // Runs a save as one unit of work. The outermost call opens the transaction and commits it;
    // a call inside an open unit runs inside a savepoint of it. When the server gives up on a
    // deadlock or a lock wait, the whole unit is rolled back and run again, a few times, before
    // the failure is raised: the work must not change what a screen shows until it returns.
    void EjecutarEnTransaccion(const std::function<void()> &trabajo);
    // A deadlock is tried again while the unit has been failing for less than kPlazoReintentos
    // and at most kIntentosUnidad times. On a cluster a deadlock is also what a commit gets when
    // another node changed the same rows first: it comes at once, and an office that saves
    // without pause can beat the same unit several times in a row, so the bound is mainly one of
    // time. A lock wait has already waited its whole timeout: kIntentosTrasEspera tries.
    static constexpr int kIntentosUnidad = 60;
    static constexpr std::chrono::milliseconds kPlazoReintentos{20000};
    static constexpr int kIntentosTrasEspera = 4;
    // The pause before a new try doubles from kPausaInicial up to kPausaMaxima; a random part
    // of it keeps two offices that failed together from trying again together.
    static constexpr std::chrono::milliseconds kPausaInicial{10};
    static constexpr std::chrono::milliseconds kPausaMaxima{320};
    // What concurrent offices have cost this object so far.
    struct TReintentos
    {
        int unidades = 0;    // units that needed more than one try
        int reintentos = 0;  // tries after the first, all units together
        int maxIntentos = 0; // most tries one unit needed (its failed ones included)
    };
    const TReintentos &Reintentos() const { return m_reintentos; }
    // The time bound of this object's deadlock retries (kPlazoReintentos unless told): a batch
    // that nobody waits for may keep trying longer.
    void AsignarPlazoReintentos(std::chrono::milliseconds plazo) { m_plazoReintentos = plazo; }
    // Open transaction guards of this object (0: none).
    int NivelTransaccion() const { return m_nivelTransaccion; }

    // ---- business (CMutual) ----
    // Plain transaction steps, used by the TTransaccion guard; the guard keeps the nesting.
    virtual void IniciarTransaccion() = 0;
    virtual void ConfirmarTransaccion() = 0;
    virtual void AnularTransaccion() = 0;
    virtual bool EnTransaccion() = 0;
    virtual QString Sucursal() = 0;

    // ---- fiscal years and periods ----
    PRecSet ListarEstadosEjercicio();
    PRecSet ListarEjercicios();
    PRecSet ListarPeriodos();
    bool ExisteEjercicio(const QString &nombre);
    PRecSet ListarPeriodosEjercicio(const QString &nombre);
    bool BorrarPeriodosEjercicio(const QString &nombre);
    bool AltaEjercicio(const QString &nombre, const QString &desde, const QString &hasta,
                       const QString &estado);
    bool ModificarEjercicio(const QString &nombre, const QString &desde, const QString &hasta,
                            const QString &estado);
    bool BorrarEjercicio(const QString &nombre);
    bool AltaPeriodo(const QString &periodo, const QString &estado, const QString &ejercicio);
    bool ModificarPeriodo(const QString &periodo, const QString &estado, const QString &ejercicio);
    bool BorrarPeriodo(const QString &periodo);
    bool ExistePeriodo(const QString &periodo);
    enum { PeriodoInexistente = 0, PeriodoAbierto = 1, PeriodoCerrado = 2 };
    int EstadoPeriodo(const QString &periodo);
    QString DescripcionEstadoEjercicio(const QString &estado);

    // ---- vouchers and ledger ----
    PRecSet ConsultarSaldos(const TFiltroSaldos &filtro);
    PRecSet BuscarComprobanteVigente(const QString &id);
    PRecSet ListarComprobantesOrigen();
    // The installation's code for a symbolic id; EValidaDefinicion when required and missing.
    QString Definicion(const QString &id, bool requerido = true);
    PRecSet ListarComprobantesBaja(const QString &tipo = QString());
    PRecSet ListarComprobantesPeriodosAbiertos(const QString &tipo = QString());
    PRecSet ComprobantesQueAplican(const QString &id);
    PRecSet ComprobantesPosteriores(const QString &id);
    // Archives and deletes a valid voucher (or annuls a purge with balance) as one unit; false
    // when it is not there any more (another workstation dropped it) or a step declined.
    virtual bool BajaComprobante(const QString &id);
    // Inside an open unit: the valid voucher's type, its row locked until the unit ends; empty
    // when there is no such voucher.
    QString BloquearComprobanteVigente(const QString &id);
    PRecSet AsientosDeComprobante(const QString &id);
    PRecSet ComprobantesDerivados(const QString &id);
    PRecSet DerivadosAplicados(const QString &id);
    QString CondVigente(const QString &prefijo = QString()) const;
    QString AOrdenDe(const QString &tipoAnalitica, const QString &idAnalitica);
    QString TablaAnalitica(const QString &tipoAnalitica);
    bool CambiarNumeroComprobante(const QString &id, qint64 numero);
    bool CambiarObservacionesComprobante(const QString &id, const QString &texto);

    QString AltaComprobante(const TDatosComprobante &d);
    QString AltaAsiento(const TDatosAsiento &d);
    int SecuenciaAplicacion(const QString &aplComprob, int aplCuota);
    // Inside an open unit: locks the vouchers of the given items (voucher, instalment) and reads
    // their next application sequences in a few statements, so that lines applied to them later
    // in the unit do not ask the server one item at a time. For postings over many items.
    void ReservarSecuenciasAplicacion(const QList<QPair<QString, int>> &items);

    // While one is alive inside a unit, the ledger lines AltaAsiento writes go to the server in
    // multi-row statements, for postings of thousands of lines. Pending lines are sent before
    // anything else this object sends (reads see them) and before the unit commits; a unit or
    // savepoint undone forgets them. A failure of the insert surfaces at that moment, inside
    // the same unit, with AltaAsiento's own message.
    class TAsientosAgrupados
    {
    public:
        explicit TAsientosAgrupados(TNucleo &nucleo) : m_nucleo(nucleo)
        {
            ++m_nucleo.m_agruparAsientos;
        }
        ~TAsientosAgrupados() { --m_nucleo.m_agruparAsientos; }
        TAsientosAgrupados(const TAsientosAgrupados &) = delete;
        TAsientosAgrupados &operator=(const TAsientosAgrupados &) = delete;

    private:
        TNucleo &m_nucleo;
    };
    void EnviarAsientosPendientes();
    bool EsNumeracionPropia(const QString &tipo);
    qint64 ProximoNumero(const QString &tipo, const QString &letra, const QString &sucursal);
    bool ExisteComprobante(const QString &tipo, const QString &letra, const QString &sucursal,
                           qint64 numero);

    // The place code that starts this workstation's identifiers: its server's own in a cluster
    // (lugares_nodo), the association's (configuracion) otherwise.
    QString IdLugar();
    // Whether the server is a node of a Galera cluster (asked once per connection).
    bool EsCluster();
    enum TipoId { Id3 = 0, Id5 = 1, Id9 = 2 };
    QString FormatearId(int tipo, qint64 numero);
    static QString ValorONulo(const QString &texto);

    bool MarcarImpreso(const QString &id);
    bool MarcarAnulado(const QString &id);
    bool MarcarBaja(const QString &id);
    bool CambiarLetraComprobante(const QString &id, const QString &letra);
    bool ActualizarImporteComprobante(const QString &id, Currency importe);
    bool QuitarNumeroComprobante(const QString &id);
    bool ActualizarFechaUltimaImpresion(const QString &id, const QDate &fecha);

    PRecSet BuscarComprobante(const QString &id);
    PRecSet BuscarComprobantePorNumero(const QString &tipo, const QString &numero);
    bool ExisteNumeroComprobante(const QString &tipo, const QString &numero, const QString &letra);
    QString NumeroComprobante(const QString &id);
    // "REC X 0001-00000042/03"; numero < 0: no number yet; cuota < 0: no instalment.
    QString TextoNumeroComprobante(const QString &tipo, const QString &letra, int cuota,
                                   qint64 numero, const QString &sucursal);
    QString AbreviaturaComprobante(const QString &tipo);

    PRecSet ObtenerAnalitica(const QString &tipoAnalitica, const QString &id);
    QString DescripcionAnalitica(const QString &tipoAnalitica, const QString &id);

    TConfiguracion LeerConfiguracion();
    bool GuardarConfiguracion(const QString &idlugar, const QString &descripcion,
                              const QString &sucursal);
    QString DescripcionCliente();

    // ---- purge undo, used by the voucher drop ----
    bool DeshacerDepuracion(const QString &idDepuracion);
    PRecSet DepuracionDeComprobante(const QString &id);
    PRecSet DepuracionesDeComprobante(const QString &id);

    // The area's state of type T (derived from IEstadoArea), created on first use.
    template <class T> T &Estado()
    {
        auto &p = m_estados[std::type_index(typeid(T))];
        if (!p)
            p = std::make_unique<T>();
        return static_cast<T &>(*p);
    }

    // Lookup cache, for area operations that keep their own keyed values.
    TCache &CacheBusquedas() { return m_cache; }

    // For the area logic units that build their own statements: a database failure is raised
    // through ManejarErrorBD.
    PRecSet Consultar(const QString &sql);
    QString ConsultarValor(const QString &sql);
    // True, or raises: a statement that changes no row has still succeeded.
    bool Ejecutar(const QString &sql);
    // The number of rows the statement changed.
    qint64 EjecutarContando(const QString &sql);
    // Cached read-through of a single value.
    QString ValorCacheado(const QString &clave, const QString &sql);
    static QString Q(const QString &valor); // quoted literal

    // Raises a failure of the data layer through ManejarErrorBD, noting first whether it asks
    // for the unit of work to be run again. For area units that call the data layer directly.
    [[noreturn]] void FallaBD(const EBDAccessError &e);

protected:
    friend class TTransaccion;
    // What a transaction left in the caches goes when it is rolled back.
    void OlvidarTransaccion();
    // A savepoint step of the data layer, its failure raised through FallaBD.
    void PuntoGuardado(void (IBD::*paso)(const QString &), const QString &nombre);

    PIBD m_bd;
    int m_nivelTransaccion = 0;
    int m_puntosGuardado = 0;
    bool m_reintentarUnidad = false;
    bool m_fallaPorEspera = false;
    TReintentos m_reintentos;
    std::chrono::milliseconds m_plazoReintentos = kPlazoReintentos;
    TSessionBase *m_sesion = nullptr;
    TCache m_cache;
    TCache m_cacheSecuencias;
    QSet<QString> m_comprobantesNuevos; // created by this object since the cache was last emptied
    // Next sequences read in bulk by ReservarSecuenciasAplicacion; unlike the cache above they
    // are never emptied for size inside the unit, or the bulk read would have been for nothing.
    QHash<QString, int> m_secuenciasReservadas;
    int m_agruparAsientos = 0;
    QStringList m_asientosPendientes; // value rows of lines not sent yet
    QString m_idLugar;
    std::optional<bool> m_esCluster;
    void TerminarFragmentos() noexcept;
    QString m_carpetaConfig;
    std::map<std::type_index, std::unique_ptr<IEstadoArea>> m_estados;

    // The core steps of the drop, inside the caller's unit.
    bool BajaComprobanteEnUnidad(const QString &id);

private:
    bool ArchivarYBorrar(const QString &id);
};

// A transaction of the service object that is rolled back unless confirmed. Guards nest: the
// outermost one opens and ends the transaction, an inner one works on a savepoint of it, so an
// inner failure undoes only its own part (a START TRANSACTION inside an open transaction would
// silently commit it).
class TTransaccion
{
public:
    explicit TTransaccion(TNucleo &nucleo);
    ~TTransaccion();
    TTransaccion(const TTransaccion &) = delete;
    TTransaccion &operator=(const TTransaccion &) = delete;
    void Confirmar();

private:
    TNucleo &m_nucleo;
    QString m_puntoGuardado; // empty for the outermost guard
    bool m_terminada = false;
};

// The single service object of a run, handed out by the registered factory.
class TNucleoFactory
{
public:
    virtual ~TNucleoFactory() = default;
    virtual TNucleo *Crear(const QString &identificador) = 0;

    // Registers the factory (replacing and freeing any earlier one).
    static void Registrar(std::unique_ptr<TNucleoFactory> fabrica);
    // The service object for the identifier, or nothing.
    static TNucleo *Create(const QString &identificador);
    static void Liberar();
};
