#pragma once
// The two printed balance reports, laid out from what the screens show: "RESUMEN DE SALDOS POR
// CUENTA" (letter paper), one line per ledger account and the total, and "DETALLE DE CUENTA
// CORRIENTE" (A4), one line per statement row. Both carry the association's heading with the
// installation's description, the page, date and time, and the analytic account.

#include "platform/UInforme.h"
#include "reports/UEstadoCuenta.h"
#include "reports/UServicioSaldos.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct TEncabezadoSaldos
{
    QString instalacion; // ORBELIA.INI [Contabilidad] Descripcion
    QDateTime momento;
    QString tipoAnalitica; // its description
    QString codigo;
    QString nombre;
};

Informes::TInforme InformeResumenSaldos(const TEncabezadoSaldos &e,
                                        const QList<TSaldoCuenta> &saldos);

struct TOpcionesDetalleImpreso
{
    QString cuenta;
    QString descripcionCuenta;
    bool depurado = false;     // purged lines included ("Todos")
    bool completo = false;     // the "&Completo" presentation
    bool noCancelados = false; // "No mostrar cancelados" in force
    bool viejo = false;        // the accumulated balance from 06/2004 on only
};

Informes::TInforme InformeDetalleCuenta(const TEncabezadoSaldos &e,
                                        const TOpcionesDetalleImpreso &o,
                                        const QList<TFilaEstado> &filas);
