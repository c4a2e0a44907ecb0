#pragma once
// The fixed-benefit month close of one employer: the benefits in force that still lack their
// amount for the period, and the closing voucher that charges each member's benefits to the
// member's loan account and credits the benefit's account (less the association's commission
// when an outside provider supplies it). Percentage-of-salary benefits are computed and counted
// here; the others were counted when their amount was entered.
//
// A benefit with a total of 0 or fewer instalments has no limit. The close reads the plans
// charged by the association ("M", "E", "T", "F"); external plans ("X") are posted from the
// employer's answer instead.

#include "accounting/UServicioContabilidad.h"
#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QString>

ORBELIA_EXCEPCION(ECierreMensualError, EContabilidadError);

// A benefit listed by the check: its plan, its member when the amount is per member, and the
// amount recorded (empty when there is none).
struct TPrestacionPendiente
{
    QString idPlan;
    QString idSocio;
    QString descripcion;
    QString importe;

    bool operator==(const TPrestacionPendiente &) const = default;
};

class TCierrePrestaciones
{
public:
    explicit TCierrePrestaciones(CMutual &mutual) : m(mutual) {}

    // Every employer (id_analitica, descripcion, nro_dependencia) by description.
    PRecSet ListarDependencias();
    // "apellido, nombre" of the member; empty when there is none.
    QString NombreSocio(const QString &idSocio);

    // Benefits in force of the employer (its analytic id) without an amount row for the period.
    QList<TPrestacionPendiente> ListarPrestacionesSinImporte(const QString &periodo,
                                                             const QString &idDependencia);
    // Benefits in force whose amount for the period is 0 or less.
    QList<TPrestacionPendiente> ListarPrestacionesImporteNulo(const QString &periodo,
                                                              const QString &idDependencia);
    // The rows the close charges at the recorded amount ("M", "E" and "T" plans).
    PRecSet ListarPrestacionesCierre(const QString &periodo, const QString &idDependencia);
    // The percentage-of-salary benefits ("F" plans), with the salary and the employer's limits.
    PRecSet ListarPrestacionesPorcentuales(const QString &periodo, const QString &idDependencia);
    // Raises the counter of the plan's assignments, of the member and voucher when given.
    bool SumarCuotaDescontada(const QString &idComprob, const QString &idSocio,
                              const QString &idPlan);

    enum class Verificacion { Permitido, YaRealizado, FaltanImportes };
    // Fills `pendientes` with both lists; the close is allowed only when both are empty.
    Verificacion Verificar(const QString &periodo, const QString &idDependencia,
                           QList<TPrestacionPendiente> &pendientes);

    // Posts the close as one unit and returns the closing voucher. A close already stored for
    // the period and employer (another workstation) raises ECierreMensualError and writes
    // nothing.
    QString Cerrar(const QString &periodo, const QString &idDependencia);

    // The amount charged by a percentage benefit: the salary's share within the limits; a
    // missing upper limit does not cap it.
    static Currency ImportePorcentual(Currency sueldo, const QString &porcentaje,
                                      const QString &limiteInferior, const QString &limiteSuperior);

private:
    QString DesdePrestacion(const QString &periodo, const QString &idDependencia,
                            bool antesDeSumar) const;

    CMutual &m;
};
