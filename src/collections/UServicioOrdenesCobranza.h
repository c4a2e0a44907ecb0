#pragma once
// The operations of the monthly collection order and of the intake of its results: which
// employers may be ordered in a period, the channels that collect, the orders and collections
// already generated, and the debts of an employer's members (DEUDEPTMP, which the closing and
// the debt listings read as well). Every statement runs through the service object and every
// value enters through its quoting.

#include "core/uMutual.h"

#include <QDate>

// How DeudasDependencia keeps an item by its balance rounded to cents.
enum TComparacionSaldo { csMenorQueCero = 0, csMayorQueCero = 1, csDistintoDeCero = 2 };

// Which debts DeudasDependencia lists; empty texts do not filter.
struct TFiltroDeudasDependencia
{
    QString idDependencia;
    QString periodo; // "yyyymm"; empty: no date limit
    TComparacionSaldo comparacion = csDistintoDeCero;
    bool porSocio = true; // ordered by member, then date; otherwise by date, then member
    QString tipoComprob;  // of the voucher that opened the item
    QString cuenta;
    bool hastaFinPeriodo = true; // clear: only items opened within the period
};

class TServicioOrdenesCobranza
{
public:
    explicit TServicioOrdenesCobranza(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // Employers whose send closing of the period exists, whose collection is not closed and
    // whose fixed-benefit month close (by its accounting date) exists for the period.
    PRecSet ListarDependenciasOrden(const QString &periodo);
    // Banks and employers that collect through a processor: id_tipo_analitica, id_analitica,
    // descripcion, path_envio, path_recepcion, nom_arch_envio, nom_arch_recepcion,
    // procesador_cobranza.
    PRecSet ListarMediosCobranza();
    // The "D" line of every valid order voucher of the period, with the voucher's data.
    PRecSet ListarOrdenesGeneradas(const QString &periodo);
    // The valid collection vouchers of the period.
    PRecSet ListarCobranzasGeneradas(const QString &periodo);
    void ActualizarFechaDepositoSueldo(const QString &idDependencia, const QDate &fecha);
    // Per open item of the members: id_analitica, saldo, apl_comprob, apl_cuota, descripcion,
    // iddependencia, cbu1, cbu2, f_deposito_sueldo (of the member's employer), id_tipo_comprob
    // (of the item's voucher), f_aplicacion.
    PRecSet DeudasDependencia(const TFiltroDeudasDependencia &filtro);
    // The processor named in the channel's row; empty when none.
    QString ProcesadorCobranzaAnalitica(const QString &tipoAnalitica, const QString &idAnalitica);

private:
    CMutual &m;
};
