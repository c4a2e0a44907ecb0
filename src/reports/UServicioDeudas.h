#pragma once
// The statements behind the debt listings: the loan debt of an employer's members (whole and due
// up to a period) and the evolution of one member's loan debt from a date (its opening balance
// and its movements, as the statement types of tipo_comprob_estado_cuenta gather them). Every
// statement runs through the service object and every value enters through its quoting; the
// temporary tables are dropped when the operation ends, also after a failure.

#include "core/uMutual.h"

#include <QDate>
#include <QString>

class TServicioDeudas
{
public:
    explicit TServicioDeudas(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // Every member of the employer who has not left, with the loan debt (saldo_total) and the
    // part of it due up to the end of the period "yyyymm" (saldo_periodo): id_analitica,
    // descripcion, cuil, cbu1, cbu2, saldo_total, saldo_periodo, codigo_cobranza; by code.
    PRecSet ListarDeudasPorSocio(const QString &idDependencia, const QString &periodo);

    // The condition that is true for a text column beginning with any prefix listed in
    // ignorar_descripcion (whatever the voucher type that lists it); empty when none is listed.
    QString CondIgnorarObservaciones(const QString &campo);

    // The member's loan debt at the end of the date, without the ignored lines.
    Currency SaldoInicialEvolucion(const QString &idSocio, const QDate &fecha);

    // The member's loan debt movements from the date: id_comprob, fecha ("dd/mm/yyyy"),
    // id_tipo_comprob, letra_comprob, nro_sucursal, nro_comprob, observaciones, debe, haber,
    // importe_comprob, leyenda_saldo_debe, leyenda_saldo_haber; by date and voucher. With
    // limitarFechaFinal, only up to the server's date.
    PRecSet MovimientosEvolucion(const QString &idSocio, const QDate &desde,
                                 bool limitarFechaFinal = false);

    // The key LimitarFechaFinal of section EvolucionDeLaDeuda of the workstation's ORBELIA.INI.
    bool LimitarFechaFinal() const;

private:
    CMutual &m;
};
