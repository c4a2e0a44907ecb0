#pragma once
// The entry dialog of one assigned line: date, amount, payee, the derived voucher's number and
// series, and the analytic account searched with the generic search frame. Its rules are
// TDatosCobroPago's; the dialog copies the fields into it and back.

#include "treasury/UAsignarFormasCobroPago.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDatosCobroPago;
}
class TBuscarAnalitica;

ORBELIA_EXCEPCION(EfrmDatosCobroPagoError, Exception);

class TfrmDatosCobroPago : public QDialog
{
    Q_OBJECT
public:
    // mutual: the service object the analytic search reads (may be none when no search shows).
    explicit TfrmDatosCobroPago(CMutual *mutual, QWidget *padre = nullptr);
    ~TfrmDatosCobroPago() override;

    // Shows the dialog with the data given; on "Aceptar" the data hold what was accepted.
    bool Ejecutar(TDatosCobroPago &datos);
    TDatosCobroPago Datos;

private:
    void Mostrar();
    void Leer();
    void ActualizarAceptar();
    void Aceptar();

    std::unique_ptr<Ui::TfrmDatosCobroPago> ui;
    CMutual *m_mutual;
    std::unique_ptr<TBuscarAnalitica> m_buscar;
};
