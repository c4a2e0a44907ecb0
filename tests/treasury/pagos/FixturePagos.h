#pragma once
// Members with loans under the French system, items owed to members on the account of values
// to deliver, the means of the payment screens and a checkbook; the means' entry dialog is
// answered as a user would type it.
#include "common/FixtureServicio.h"
#include "core/Currency.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <QDate>
#include <deque>

class DialogosPago : public IDialogosFormas
{
public:
    TEleccionSaldos ElegirSaldos(const QString &, const QList<TRenglonFormaPago> &,
                                 QList<int> &) override
    {
        return TEleccionSaldos::IngresarAMano;
    }
    // The next (number, amount) typed; false when none is left or the dialog refuses it.
    bool PedirDatos(TDatosCobroPago &d) override;
    bool PedirCobranza(TDatosCobranza &) override { return false; }

    std::deque<std::pair<QString, QString>> intentos;
    QString analitica; // chosen in the dialog's search
    QString serie;
    int pedidos = 0;
};

class PagosTest : public ServicioTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A 12-instalment loan of 10000.00 at 60 % (instalment 1123.8999), the first instalment due
    // on `primera`; every instalment line of `cuota` unless told.
    QString Prestamo(const QString &socio, const QDate &primera, const QString &plan = "P12",
                     const QString &cuota = "1123.90");
    // A receipt that pays part of instalment k of a loan.
    void PagarCuota(const QString &prestamo, int k, const QString &importe);
    // An item owed to the member (credit) or owed by it (debit) on values to deliver.
    QString Item(const QString &socio, const QString &importe, bool credito = true);
    // Assigns the means of the controller by id with the amount typed.
    bool Asignar(TAsignarFormasCobroPago &f, const QString &forma, const QString &importe,
                 const QString &numero = QString());
    // "pase cuenta D|H importe apl_comprob apl_cuota detalle" of a voucher's lines.
    QStringList Lineas(const QString &id);
    QString Def(const char *d) { return mutual->Definicion(QString::fromLatin1(d)); }

    static constexpr const char *Socio = "00200001";        // employer with a 5 % surcharge
    static constexpr const char *SocioEnviado = "00200002"; // its employer's period was sent
    static constexpr const char *SocioB = "00200003";
    static constexpr const char *Banco = "00300001";

    DialogosPago dialogos;
};
