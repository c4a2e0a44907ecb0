#pragma once
// The month-end marks of an employer (cortes_dependencias: the send closing and the collection
// closing of each period), the send closing itself, the undo of both closings, the per-member
// collection totals of a period and the enabling of the employer that the closings switch.
// Every change is one unit of work that first locks the employer's row, so that two
// workstations closing the same employer run one after the other and the second sees what the
// first did.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <functional>

class TServicioCierres
{
public:
    explicit TServicioCierres(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // ---- the marks ----
    bool ExisteCorteDependencia(const QString &idDependencia, const QString &periodo);
    // The period's row, or nothing; locked until the unit ends when asked.
    PRecSet CorteDependencia(const QString &idDependencia, const QString &periodo,
                             bool bloquear = false);
    // The last period with both closings, and the last with the send closing only; empty
    // when none.
    QString UltimoPeriodoCerrado(const QString &idDependencia);
    QString UltimoEnvioSinCierre(const QString &idDependencia);
    PRecSet ListarDependencias();
    // The period the closings screen offers for the employer when today is in the month given
    // ("yyyymm"): the month after the last closed one (never before this month), else the
    // last send closing still open, else this month.
    QString PeriodoPropuesto(const QString &idDependencia, const QString &actual);
    // Empty when the closings may use the period ("yyyymm"): it is open; otherwise why not.
    QString MotivoPeriodoNoValido(const QString &periodo);
    // Inside a unit: the employer's row locked until it ends (EMutualCierreError when there is
    // no such employer). Every closing and undo of the employer takes it first.
    void BloquearDependencia(const QString &idDependencia);

    // ---- the employer's switch ----
    void DeshabilitarDependencia(const QString &idDependencia, const QString &periodo);
    void HabilitarDependencia(const QString &idDependencia);
    void RehabilitarDependencia(const QString &idDependencia, const QString &periodo);
    bool DependenciaDeshabilitadaEnPeriodo(const QString &idDependencia, const QString &periodo);
    // The debt under which a member's debt is not carried with a charge; -1.00 when not set.
    Currency ImporteMinimoDependencia(const QString &idDependencia);
    // The carried debt above which a member loses the level; 0 when not set.
    Currency MinimoAnulacionNivel(const QString &idDependencia);
    void LimpiarNivelAntesCierre(const QString &idDependencia);
    // The members lose their level, kept in nivel_anterior and nivel_antes_cierre for the undo;
    // a few statements for any number of members.
    void QuitarNivelSocios(const QStringList &socios);

    // ---- the collection closing ----
    // Records the closing's date and voucher on the period's row (inserting it when missing)
    // and enables the employer when the send closing of this period disabled it.
    void RegistrarCierreCobranza(const QString &idDependencia, const QString &periodo,
                                 const QDate &fecha, const QString &idComprob);
    // Drops the closing voucher (its derived vouchers and lines go with it, the members' levels
    // and the period's collection totals are given back) and clears the marks. Refused when
    // the next period's collection is closed.
    void DeshacerCierreCobranza(const QString &idDependencia, const QString &periodo);
    // Per member of the employer, the period's collected, smallest rejected and reverted
    // amounts into importes_cobranzas. False when the last step did not run.
    bool CalcularImportesCobranzas(const QString &periodo, const QString &idDependencia);
    // Applies each credit of the employer's members in the loan-debt account to the member's
    // open debts, oldest first, with lines of the voucher (numbered from contador on).
    // Reads every member's items in one statement.
    void AplicarSaldosAFavorDependencia(const QString &idDependencia, const QString &periodo,
                                        int &contador, const QDate &fecha,
                                        const QString &idComprob);
    // One credit of the member (its item and the amount, positive) applied to the member's
    // open debts up to the end of the period, oldest first; the amount applied.
    Currency AplicarSaldoAFavorSocio(const QString &socio, const QString &periodo,
                                     const QString &aplComprob, int aplCuota, Currency importe,
                                     int &contador, const QDate &fecha, const QString &idComprob);

    // ---- the send closing ----
    // Asked when the previous period's collection closing is missing: true to go on. Without
    // one, the user is asked.
    using TConfirmacion = std::function<bool(const QString &texto, const QString &titulo)>;
    // False when the confirmation was declined (nothing written).
    bool CierreEnvioInformacion(const QString &idDependencia, const QString &periodo,
                                const QDate &fecha, const TConfirmacion &confirmar = {});
    void DeshacerCierreEnvio(const QString &idDependencia, const QString &periodo);

    // The period before or after "yyyymm".
    static QString PeriodoAnterior(const QString &periodo);
    static QString PeriodoSiguiente(const QString &periodo);

private:
    CMutual &m;
};
