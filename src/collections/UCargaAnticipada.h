#pragma once
// The advance collection load: a member's pending order lines (credits of the member in the
// receivable-from-members account) settled before the channel's answer arrives. One voucher
// cancels the chosen lines, pairs each amount between the member's advance-load account and the
// channel's receivable under a new item, and applies the total to the member's loan debts.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QString>
#include <vector>

ORBELIA_EXCEPCION(ECargaAnticipadaError, EMutualError);

// One pending order line as the screen lists it.
struct TLineaCargaAnticipada
{
    QDate fecha;              // the line's debit date
    QString descripcionTipo;  // description of the channel's analytic type
    QString descripcionCanal; // the bank or employer
    Currency importe;         // what is loaded (at most the pending amount)
    Currency pendiente;       // the pending amount when listed
    QString tipoCanal;        // the channel's analytic type
    QString idCanal;          // the channel's analytic id
    QString comprobOrden;     // the order voucher
    int cuota = 0;            // the line's instalment
    QString periodo;          // the order voucher's period ("yyyymm")
};

class TCargaAnticipada
{
public:
    explicit TCargaAnticipada(CMutual &mutual);

    // The member's pending order lines, by debit date, voucher and instalment.
    std::vector<TLineaCargaAnticipada> LineasPendientes(const QString &socio);
    // The period the load is written in: the one of the last listed line's order.
    static QString PeriodoDe(const std::vector<TLineaCargaAnticipada> &lineas);

    // Only payroll lines take a lower amount; never more than pending, never zero.
    bool EsEditable(const TLineaCargaAnticipada &l) const;
    static bool ImporteValido(const TLineaCargaAnticipada &l, Currency importe);

    // Writes the load of the chosen lines in one unit of work and returns the voucher. The
    // pending amounts are read again inside it: when another workstation settled a line in the
    // meantime, ECargaAnticipadaError and nothing is written.
    QString Grabar(const QString &socio, const std::vector<TLineaCargaAnticipada> &elegidas,
                   const QString &periodo, const QDate &fecha);

private:
    CMutual &m;
    QString m_tipoDependencia;
};
