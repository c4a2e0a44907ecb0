#pragma once
// Service operations of loans that read the employer's row: its tentative dates and the first
// instalment period offered when a loan is granted.

#include "core/uMutual.h"
#include "core/uPeriodo.h"
#include "loans/UPrestamoSistFrances.h"

// The employer's tentative date of the given kind for a period. EMutualError with the
// message of the date code's failure ("No existe la fecha tentativa en la dependencia", …).
QDate FechaTentativaDependencia(CMutual &mutual, const QString &idDependencia,
                                const QString &periodo, TipoFechaTentativa tipo);

// First instalment period for a member's loan granted today (the server's date):
// desplazamiento PrimerPeriodoActual or PrimerPeriodoProximo.
TPeriodo PrimerPeriodoCuota(CMutual &mutual, const QString &idSocio, int desplazamiento);

// The loan screens' reads and writes: the plans a member may take, the employer's expenses,
// cuts and closings, the interest charged at a closing, and the rates of a granted loan.
class TServicioPrestamos
{
public:
    explicit TServicioPrestamos(CMutual &mutual) : m(mutual) {}

    // Plans of the type the member's level and the user's level reach, by description.
    PRecSet ListarPlanesTipo(const QString &tipo, const QString &idSocio);
    struct TGastos
    {
        Currency fijos;
        double porcentuales = 0;
    };
    TGastos GastosDependencia(const QString &idDependencia);
    // The employer collects only by receipt (and not by bank, when the bank is considered).
    bool CobraSoloPorRecibo(const QString &idDependencia, bool considerarBanco);
    // The cut date of the first instalment period's computation, moved desplazamiento months.
    QDate FechaCorte(int desplazamiento, const QString &idDependencia);
    struct TCorte
    {
        bool existe = false;
        QDate envio;
        QDate cierre;
        QString comprobCierre;
        QString periodo;
    };
    TCorte CorteDependencia(const QString &idDependencia, const QString &periodo);
    // The latest period sent to the employer ("yyyymm"); empty when none.
    QString UltimoCierreEnvio(const QString &idDependencia);
    // The latest collection closing of the employer (existe false when none).
    TCorte UltimoCierreCobranza(const QString &idDependencia);
    // Debits minus credits of the member's lines originated in or applied to the voucher.
    Currency InteresComputado(const QString &idSocio, const QString &idComprob);
    void GrabarTasasPrestamo(const QString &idComprob, const QString &tnav, Currency prestamo,
                             int cuotas, Currency gastosFijos, const QString &gastosPorcent);

private:
    CMutual &m;
};
