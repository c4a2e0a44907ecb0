#pragma once
// The balance enquiries' database fixture: members and balanced vouchers whose lines fall on a
// member's ledger accounts. Each helper makes new members, so the tests of one database do not
// see each other's lines.

#include "common/FixtureServicio.h"

#include <QDate>

class SaldosTest : public ServicioTest
{
protected:
    void SetUp() override;

    // A new member (code, file number) named "APELLIDO, NOMBRE".
    QString Socio(const QString &apellido, const QString &nombre);
    QString Legajo(const QString &socio)
    {
        return Valor1("select legajo from socios where "
                      "id_analitica='" +
                      socio + "'");
    }

    // A voucher of the type (a definition) on the member with one line per (account, side,
    // cents, applied voucher, applied instalment) on the member, all dated fecha; the
    // counterpart goes to the cash account without analytic. An empty applied voucher applies
    // the line to the voucher itself, instalment = the line's.
    struct Linea
    {
        QString cuenta; // a definition (CC_…) or an account id
        char dh;
        qint64 centavos;
        QString aplica; // applied voucher; empty: itself
        int cuota = 1;
        QString observaciones;
    };
    QString Comprobante(const QString &defTipo, const QString &socio, const QDate &fecha,
                        const QList<Linea> &lineas, const QString &observaciones = QString());
    // A loan debt of one instalment in CC_DPRESTAMO, and a receipt paying part of an item.
    QString Deuda(const QString &socio, qint64 centavos, const QDate &fecha,
                  const QString &observaciones = QStringLiteral("Préstamo"));
    QString Pago(const QString &socio, const QString &deuda, qint64 centavos, const QDate &fecha,
                 const QString &observaciones = QStringLiteral("Pago"));

    QString Def(const QString &id) { return mutual->Definicion(id); }
};
