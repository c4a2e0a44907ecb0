#pragma once
// "Cancelación de Ordenes": the member's loans with untouched instalments, the instalments
// chosen for early cancellation and the means that pay them. The rules and the save are
// TPagoOrdenes'.

#include "loans/UPagoOrdenes.h"
#include "treasury/UAsignarFormasCobroPago.h"
#include "treasury/fBaseCheques.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TframeBusquedaSocio;
class TframeFormaDeCobroPago;
class TfrmConfirmacionImpresion;

class TfrmPagoOrdenes : public TfrmBaseCheques
{
    Q_OBJECT
public:
    explicit TfrmPagoOrdenes(QWidget *padre = nullptr);
    ~TfrmPagoOrdenes() override;
    bool Preparar(const QStringList &argumentos) override;
    TPagoOrdenes *Pago() const { return m_p.get(); }

private:
    void MostrarOrdenes();
    void MostrarDetalle();
    void ActualizarBotones();
    void VerificarFecha();
    void Grabar();
    void Imprimir();
    void Salir();
    void Reiniciar();
    void AsociarFormas();

    std::unique_ptr<TAsignarFormasCobroPagoOrdenes> m_formas;
    std::unique_ptr<TPagoOrdenes> m_p;
    std::unique_ptr<TfrmConfirmacionImpresion> m_confirmacion;
    bool m_cargando = false;
    bool m_continuar = false;
    TframeBusquedaSocio *frameBusquedaSocio;
    QLineEdit *txtFecha;
    QTreeWidget *lvOrdenes;
    QTreeWidget *lvDetalle;
    QLineEdit *txtTotal;
    QLineEdit *txtAPagar;
    TframeFormaDeCobroPago *formaCobroPago;
    QPushButton *btnGrabar;
    QPushButton *btnImprimir;
    QPushButton *btnSalir;
};
