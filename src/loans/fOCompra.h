#pragma once
// "Ordenes de Compra": a purchase in instalments of the active member. The rules live in
// TOrdenCompra (dates, mode and plans are the loan grant's); the form copies its fields in.

#include "loans/UOrdenCompra.h"
#include "ui/UNewForm.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TfrmConfirmacionImpresion;

class TfrmOCompra : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmOCompra(QWidget *padre = nullptr);
    ~TfrmOCompra() override;

    // EFormcalcular "Debe seleccionar un Socio" without an active member.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TOrdenCompra *Orden() const { return m_orden.get(); }

private:
    CMutual &Mutual() const;
    void Mostrar();
    void MostrarImportes();
    void ModoElegido();
    void FechaEditada();
    void AprobadoEditado();
    void PlanElegido();
    void CuotasEditadas();
    void ImporteEditado();
    void GrabarClick();
    void ImprimirClick();

    CMutual *m_mutual = nullptr;
    std::unique_ptr<TOrdenCompra> m_orden;
    std::unique_ptr<TfrmConfirmacionImpresion> m_confirmacion;
    bool m_llenando = false;
    bool m_grabada = false;

    QLineEdit *txtSocio, *txtFecha, *txtPrimerPeriodo, *txtAprobado, *txtCantidadCuotas,
        *txtDisponible, *txtImporte, *txtCuota, *txtGastosFijos, *txtGastosPorcentuales;
    QRadioButton *rbActual, *rbProximo;
    QTreeWidget *lvPlanes;
    QLabel *lblFinanciacion;
    QPushButton *btnGrabar, *btnImprimir, *btnSalir;
};
