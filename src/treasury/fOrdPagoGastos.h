#pragma once
// "Ordenes de Pago de Gastos": ledger accounts and amounts of an expense order and the means
// that pay it. The rules and the save are TOrdPagoGastos'.

#include "treasury/UAsignarFormasCobroPago.h"
#include "treasury/UOrdPagoGastos.h"
#include "treasury/fBaseCheques.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TframeFormaDeCobroPago;

class TfrmOrdPagoGastos : public TfrmBaseCheques
{
    Q_OBJECT
public:
    explicit TfrmOrdPagoGastos(QWidget *padre = nullptr);
    ~TfrmOrdPagoGastos() override;
    bool Preparar(const QStringList &argumentos) override;
    TOrdPagoGastos *Orden() const { return m_o.get(); }

private:
    void MostrarLineas();
    void ActualizarBotones();
    void VerificarFecha();
    void Agregar();

    std::unique_ptr<TAsignarFormasCobroPagoGastos> m_formas;
    std::unique_ptr<TOrdPagoGastos> m_o;
    QLineEdit *txtFecha;
    QLineEdit *txtNroComprobante;
    QTreeWidget *lvCuentas;
    QTreeWidget *lvOrden;
    QPushButton *btnAgregar;
    QPushButton *btnQuitar;
    TframeFormaDeCobroPago *formaCobroPago;
    QPushButton *btnGrabar;
    QPushButton *btnSalir;
};
