#pragma once
// The printable vouchers' database fixture: one voucher of each kind, with the ledger lines
// and rows their print reads, written straight into a fresh installation database. Every
// voucher balances. The member type is described "Socio", as the copies name it.

#include "common/FixtureServicio.h"
#include "platform/USalidaInformes.h"

#include <QList>
#include <QStringList>

class ComprobantesTest : public ServicioTest
{
protected:
    static void SetUpTestSuite();

    // A voucher row; nro < 0 leaves the number empty.
    static void Comprobante(const QString &id, const QString &tipo, const QString &letra,
                            qint64 nro, const QString &tipoAna, const QString &ana,
                            const QString &importe, const QString &obs = QString(),
                            const QString &plan = QString(), const QString &fecha = "2026-03-05");
    struct Linea
    {
        int pase;
        QString cuenta;
        QString tipoAna;
        QString ana;
        char dh;
        QString importe;
        QString apl; // empty: the voucher itself
        int cuota = 1;
        QString fecha = QStringLiteral("2026-03-05");
        QString obs;
    };
    static void Lineas(const QString &origen, const QList<Linea> &lineas);

    // The texts of a page, in the order they were placed.
    static QStringList Textos(const Informes::TDocumento &d, int pagina);
    // All texts of every page joined by " | ".
    static QString Todo(const Informes::TDocumento &d);
    QString Impreso(const QString &id)
    {
        return Valor1("select impreso from comprobantes where id_comprob='" + id + "'");
    }

    // The vouchers of the fixture.
    static constexpr const char *Socio = "00400001";
    static constexpr const char *SocioRaro = "00400002"; // file number and CUIL not printable
    static constexpr const char *Recibo = "001900000042";
    static constexpr const char *ReciboCien = "001900000043";
    static constexpr const char *ReciboAnulado = "001900000044";
    static constexpr const char *Prestamo12 = "001200000012";
    static constexpr const char *Prestamo4 = "001200000004";
    static constexpr const char *Cancelacion = "001300000005";
    static constexpr const char *CancelacionSinSocio = "001300000006";
    static constexpr const char *Prestacion = "001400000001";
    static constexpr const char *PrestacionRara = "001400000002";
    static constexpr const char *OrdenPago = "001500000009";
    static constexpr const char *Reversion = "001600000011";
    static constexpr const char *OrdenCompra = "001700000021";

    Informes::TSalidaMemoria salida;
};
