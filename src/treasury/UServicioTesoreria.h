#pragma once
// The treasury's statements: the means a screen offers, the checkbooks cheques are written
// from, and the record of the cheques issued to a person.

#include "core/uMutual.h"

class TServicioTesoreria
{
public:
    explicit TServicioTesoreria(CMutual &mutual) : m(mutual) {}

    // The means of a screen (all of them for an empty id) with the screen's sign, limit, date
    // control and legend, and whether their derived voucher is a cheque.
    PRecSet FormasDeFormulario(const QString &idFormulario);
    // Whether a voucher type is a cheque type ("1"/"0"), cached.
    QString EsCheque(const QString &tipo);
    // The checkbook of the type, bank and series whose range holds the number; empty if none.
    QString ChequeraQueContiene(const QString &tipo, const QString &tipoAnalitica,
                                const QString &idAnalitica, const QString &serie,
                                const QString &numero);
    void MarcarChequesAMano(const QString &idChequera);
    void RegistrarChequeEmitido(const QString &idCheque, const QString &tipoAnalitica,
                                const QString &idAnalitica);

private:
    CMutual &m;
};
