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
