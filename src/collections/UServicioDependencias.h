#pragma once
// The operations of the service object that the payroll-deduction processors need: the
// employer's benefit plans and their news (members joining or leaving a plan), what the
// collection order asked of each member, finding the member of a line the employer sent back,
// and the gross salary a plan deduction reveals. Every statement runs through the service
// object, so a database failure follows its error convention; every value enters through its
// quoting.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QStringList>

// One row of novedades_prestaciones.
struct TNovedadPlan
{
    QString idSocio;
    QString idPlan;
    QString operacion; // "A" joins, "B" leaves
    QString idComprob; // the voucher that caused it (may be empty)
    QDate fechaInicio;
    QString idComprobEnvio; // the order that sent it; empty while not sent
};

// What one order line of the period asked of a member (all the member's lines added up).
struct TOrdenSocioLeida
{
    QString idSocio;
    QString legajo;
    QString descripcion;
    Currency sueldoBruto;
    Currency importe;
};

// The members of the employer that a received line may be: every match, so that a line that
// fits two members is never given to the first of them.
struct TSociosEncontrados
{
    QStringList ids; // in code order
    int deBaja = 0;  // members that matched but have left (only when active ones are asked for)
};

class TServicioDependencias
{
public:
    explicit TServicioDependencias(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // ---- plans and their news ----
    // The plans of the employer, by code.
    PRecSet ObtenerPlanesDependencia(const QString &tipoAnalitica, const QString &idAnalitica);
    // A valid order of the employer in the period mentions the code in its observations.
    bool ExisteEnvioConcepto(const QString &codigo, const QString &tipoAnalitica,
                             const QString &periodo, const QString &idAnalitica);
    // The plan has news starting up to the end of the period (all its news when no period is
    // given); soloNoEnviadas leaves out the news an order already sent.
    bool TieneNovedadesPlan(const QString &idPlan, const QString &periodo = QString(),
                            bool soloNoEnviadas = false);
    // The same news, by member.
    QList<TNovedadPlan> ObtenerNovedadesPlan(const QString &idPlan, const QString &periodo,
                                             bool soloNoEnviadas = false);
    // The news (id_comprob, member, plan, and when given its operation and start) not sent yet
    // is sent by the order idComprobEnvio. The rows have no key of their own: a member may have
    // several news of one plan, and only the one written may be marked.
    void MarcarNovedadEnviada(const QString &idComprob, const QString &idSocio,
                              const QString &idComprobEnvio, const QString &idPlan,
                              const QString &operacion = QString(),
                              const QDate &fechaInicio = QDate());
    void MarcarNovedadEnviada(const TNovedadPlan &novedad, const QString &idComprobEnvio);
    // The news the order sent are pending again (the order was annulled).
    void DesmarcarNovedadesEnviadas(const QString &idComprobEnvio);
    // Deletes the news of the employer's plans that the order sent: the rest (those of other
    // employers, those not in the order's file) stay. The number of rows deleted.
    qint64 EliminarNovedadesDependencia(const QString &idDependencia,
                                        const QString &idComprobEnvio);

    // ---- the order and the employer ----
    // What the employer's valid orders of the period asked of each member, in code order.
    QList<TOrdenSocioLeida> ObtenerOrdenesSocios(const QString &tipoAnalitica,
                                                 const QString &idAnalitica,
                                                 const QString &periodo);
    // The salary deposit date of the employer; null when it has none.
    QDate FechaDepositoSueldo(const QString &idDependencia);

    // ---- the member of a received line ----
    // Members of the employer whose file number is the one read (both padded to seven digits)
    // or, when the line carries no more digits than the employer's file keeps (digitosArchivo),
    // ends with them; and whose surname contains the one read, both upper-cased and without
    // accents.
    TSociosEncontrados BuscarSocioPorLegajoApellido(const QString &idDependencia,
                                                    const QString &legajo, const QString &apellido,
                                                    int digitosArchivo = 5);
    // Members of the employer with that document code of the city government and that document
    // number, read zero-padded to eight digits as it is sent.
    TSociosEncontrados BuscarSocioPorDocumentoGCBA(const QString &idDependencia,
                                                   const QString &codigoDocumento,
                                                   const QString &nroDocumento);
    // Members of the employer that have not left whose file number is the one read (both padded
    // to six digits) or, when the line carries no more digits than the employer's file keeps,
    // ends with them; deBaja counts those that matched but have left.
    TSociosEncontrados BuscarSocioActivoPorLegajo(const QString &idDependencia,
                                                  const QString &legajo, int digitosArchivo = 4);
    // The city government's code of a document type (kept by the service object).
    QString CodigoDocumentoGCBA(const QString &idTipoDocumento);

    // Stores the member's new gross salary with its change record (member service).
    void ActualizarSueldoSocio(const QString &periodo, const QString &idSocio, Currency sueldo,
                               const QString &idAnalitica, const QString &tipoAnalitica);

    // Upper case without accents or diaeresis ("Ñ" is "N"), as received surnames are compared.
    static QString Plegar(const QString &texto);

private:
    struct TCandidato
    {
        QString id;
        QString apellido;
        bool deBaja = false;
    };
    QList<TCandidato> CandidatosPorLegajo(const QString &idDependencia, const QString &legajo,
                                          int ancho, int digitosArchivo);

    CMutual &m;
};
