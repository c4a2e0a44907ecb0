#pragma once
// A member who may take loans: employers with and without expenses, one that collects only by
// receipt, plans of every kind, the periods of the coming months open, and the means of payment
// answered as a user would type them.
#include "common/FixtureServicio.h"
#include "core/uFunciones.h"
#include "loans/UOtorgamientoPrestamo.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <deque>

// The entry dialog of the means typed attempt after attempt (number, amount).
class DialogosFormasTipeados : public IDialogosFormas
{
public:
    TEleccionSaldos ElegirSaldos(const QString &, const QList<TRenglonFormaPago> &,
                                 QList<int> &) override
    {
        return TEleccionSaldos::IngresarAMano;
    }
    bool PedirDatos(TDatosCobroPago &d) override
    {
        while (!intentos.empty()) {
            const auto [numero, importe] = intentos.front();
            intentos.pop_front();
            d.numeroComprobante = numero;
            if (d.mostrarBusquedaAnalitica && d.idAnalitica.isEmpty()) {
                d.idAnalitica = analitica;
                d.descripcionAnalitica = analitica;
            }
            d.serieComprobante = serie;
            const QDate f = fecha.isValid() ? fecha : d.fecha;
            if (d.PuedeAceptar(importe) && d.Aceptar(FechaATexto(f), importe))
                return true;
        }
        return false;
    }
    bool PedirCobranza(TDatosCobranza &) override { return false; }

    std::deque<std::pair<QString, QString>> intentos;
    QString analitica;
    QString serie;
    QDate fecha; // the dialog's own when null
};

class PrestamosTest : public ServicioTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    // Every test starts from a member without loans.
    void TearDown() override;

    // The loan form's logic for the member, with its means bound and started.
    std::unique_ptr<TOtorgamientoPrestamo> Abrir(const QString &socio, bool especiales = false);
    int Plan(const TOtorgamientoPrestamo &o, const QString &id) const;
    // Assigns the means (by id) with the amount typed; the cheque's number when given.
    void Pagar(const QString &forma, const QString &importe, const QString &numero = QString());
    // The voucher's lines as "pase cuenta D|H importe cuota" texts.
    QStringList Lineas(const QString &id);

    static constexpr const char *Socio = "00200001";        // employer without expenses
    static constexpr const char *SocioGastos = "00200002";  // fixed 5.00 and 10 %
    static constexpr const char *SocioRecibo = "00200003";  // collected by receipt only
    static constexpr const char *SocioBanco = "00200004";   // same dates, collected by bank
    static constexpr const char *SocioSinCupo = "00200005"; // approved amount 0

    std::unique_ptr<TAsignarFormasCobroPagoPrestamo> formas;
    DialogosFormasTipeados dialogos;
};
