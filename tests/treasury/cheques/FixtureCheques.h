#pragma once
// The treasury's cheques on a fresh installation: a bank with a pre-printed checkbook of two
// sequences, a member of an employer and a supplier, and the cheques a payment leaves waiting
// to be printed, created through the means' own posting.

#include "common/FixtureServicio.h"
#include "core/Currency.h"

#include <QDate>

class ChequesTest : public ServicioTest
{
protected:
    static void SetUpTestSuite();

    // A payment of the subject (a member unless told) settled by one cheque of the bank still
    // without number; returns the cheque voucher. The cheque's issue and deposit dates are the
    // dates given.
    QString Cheque(const QString &importe, const QString &aOrdenDe, const QDate &emision,
                   const QDate &deposito, const QString &tipoAnalitica = QStringLiteral("SOC"),
                   const QString &idAnalitica = QStringLiteral("00200001"));
    // The origin of a cheque.
    QString Origen(const QString &cheque);

    static const QString kBanco;
    static const QString kChequera;
};
