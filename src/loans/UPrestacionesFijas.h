#pragma once
// Fixed benefits: plans of type "P" assigned to a member and charged every month. The service
// holds the statements; TPrestacionesSocio is the assignments' form without widgets (adding,
// editing, withdrawing, and the save with its vouchers and the news for external benefits);
// TImportesPrestaciones records the amounts of each period ("Por tabla" one per plan, "Manual"
// one per member).
//
// In force in a period: started on or before the period's last day (February 29 in leap
// years), neither suspended nor replaced, and either ending in or after the period or open and
// with instalments left; a total of 0 or less has no limit.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "core/uPeriodo.h"
#include "platform/UInforme.h"

#include <QDate>
#include <QList>
#include <QString>

// Another workstation changed the assignment since it was read.
ORBELIA_EXCEPCION(EPrestacionModificada, EMutualError);

// The condition on planes_socio `ps` of an assignment in force in `periodo` ("yyyymm").
// `antesDeSumar`: the period's counter is not raised yet (the instalments left are compared
// with "<"); otherwise it already was ("<=").
QString CondPrestacionVigente(CMutual &mutual, const QString &periodo, bool antesDeSumar = true);

struct TPlanPrestacion
{
    QString idPlan;
    QString descripcion;
    int cuotas = 0;
    bool permiteMasDeUno = false;
    bool suspendido = false;
    QString obtencion; // M, T, X
};

// One assigned benefit as the form shows it.
struct TAsignacion
{
    QString descripcion;
    Currency importeInicial;
    QDate inicio;
    QDate fin;
    int cuotas = 0;
    int descontadas = 0;
    bool suspendido = false;
    bool baja = false;
    QString idComprob; // empty until saved
    QString idPlan;
    bool permiteMasDeUno = false;
    bool pendiente = false; // to be written
    QString obtencion;
};

class TServicioPrestaciones
{
public:
    explicit TServicioPrestaciones(CMutual &mutual) : m(mutual) {}

    QList<TAsignacion> ListarAsignadas(const QString &idSocio);
    QList<TPlanPrestacion> ListarOfrecidas();
    void InsertarAsignacion(const QString &idSocio, const TAsignacion &a,
                            const QString &comprobAnterior);
    // EPrestacionModificada when it was already replaced or is not there.
    void MarcarReemplazado(const QString &idComprob);
    void BorrarAsignacion(const QString &idComprob);
    void InsertarNovedad(const QString &idSocio, const QString &idPlan, QChar operacion,
                         const QString &idComprob, Currency importe, const QDate &fecha);
    // The voucher still has instalments on CC_DPRESTAMO no other voucher applies to.
    bool TieneCuotasSinAplicar(const QString &idComprob);
    bool ExisteCierreMensual(const QString &periodo);

    struct TImporte
    {
        QString idPlan;
        QString descripcion;
        QString idSocio;
        QString idComprob;
        QString importe; // empty: none recorded
    };
    QList<TImporte> ImportesPorTabla(const QString &periodo);
    QList<TPlanPrestacion> PlanesManuales();
    QList<TImporte> ImportesManuales(const QString &idPlan, const QString &periodo);
    // Records the plan's amount of the period; the first one of the period adds one deducted
    // instalment to the plan's assignments in force.
    void GrabarImporteTabla(const QString &idPlan, const QString &periodo, Currency importe);
    // Same for one member's assignment (voucher).
    void GrabarImporteManual(const QString &idPlan, const QString &idSocio,
                             const QString &idComprob, const QString &periodo, Currency importe);

private:
    CMutual &m;
};

class TPrestacionesSocio
{
public:
    TPrestacionesSocio(CMutual &mutual, QString idSocio);
    QString Titulo = QStringLiteral("Prestaciones Fijas");

    // Messages shown; false when they cannot be read.
    bool Cargar();
    const QList<TAsignacion> &Filas() const { return m_filas; }
    const QList<TPlanPrestacion> &Ofrecidas() const { return m_ofrecidas; }

    // ">>": message and false when the plan is suspended or already assigned and not allowed
    // twice.
    bool Agregar(int ofrecida);
    // "<<": a new row goes; a saved one is marked "Baja" (refused while its voucher has
    // instalments with balance); a marked one is unmarked.
    bool Quitar(int fila);
    // The dialog's "Aceptar": the row takes the values and is to be written when any changed.
    // Refusals shown: end before start, amount not above 0.
    bool Editar(int fila, const QDate &inicio, const QDate &fin, int cuotas, bool suspendido,
                Currency importe);

    // The member's available amount for the row's benefit between the dates: over the plan's
    // instalments, else the months from start to end, else the most instalments of any plan.
    Currency Disponible(int fila, const QDate &inicio, const QDate &fin);
    // The months that computation uses.
    int MesesDisponible(int fila, const QDate &inicio, const QDate &fin);

    // One unit of work. "Modificaciones grabadas", or "No se pudieron grabar las
    // modificaciones" and nothing written.
    bool Grabar();
    const QStringList &ComprobantesCreados() const { return m_creados; }
    // Rows added, removed, marked or edited since they were read or saved.
    bool HayCambios() const;

private:
    CMutual &m;
    TServicioPrestaciones m_servicio;
    QString m_socio;
    QList<TAsignacion> m_filas;
    QList<TAsignacion> m_leidas; // as read or last saved
    QList<TPlanPrestacion> m_ofrecidas;
    QStringList m_creados;
};

class TImportesPrestaciones
{
public:
    explicit TImportesPrestaciones(CMutual &mutual) : m(mutual), m_servicio(mutual) {}
    QString Titulo = QStringLiteral("Importes en Prestaciones Fijas");

    // Reads the period's amounts; read-only when its monthly close exists.
    bool FijarPeriodo(const TPeriodo &periodo);
    const TPeriodo &Periodo() const { return m_periodo; }
    bool SoloLectura() const { return m_soloLectura; }

    // ---- "Por tabla" ----
    QList<TServicioPrestaciones::TImporte> &PorTabla() { return m_tabla; }
    bool GrabarPorTabla();
    // The previous period's amounts into the list (not saved).
    bool CopiarImportes();

    // ---- "Manual" ----
    const QList<TPlanPrestacion> &PlanesManuales() const { return m_planesManuales; }
    bool ElegirPlanManual(int indice);
    QList<TServicioPrestaciones::TImporte> &Manual() { return m_manual; }
    bool GrabarManual();

    // The printouts of the amounts shown: by plan ("Prestación") or by member of the chosen
    // plan ("Socio").
    Informes::TInforme InformePorTabla() const;
    Informes::TInforme InformeManual() const;

private:
    CMutual &m;
    TServicioPrestaciones m_servicio;
    TPeriodo m_periodo;
    bool m_soloLectura = false;
    QList<TServicioPrestaciones::TImporte> m_tabla;
    QList<TPlanPrestacion> m_planesManuales;
    int m_planManual = -1;
    QList<TServicioPrestaciones::TImporte> m_manual;
};
