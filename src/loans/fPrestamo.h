#pragma once
// "Ordenes de Dinero": a loan to the active member. The plans the member may take, the amount
// and its instalment, the means that pay it out, the save and the print of the money order.
// The rules live in TOtorgamientoPrestamo; the form copies its fields in and shows them.

#include "loans/UOtorgamientoPrestamo.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmPrestamo;
}
class TframeFormaDeCobroPago;
class TfrmConfirmacionImpresion;
class TAsignarFormasCobroPago;

class TfrmPrestamo : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmPrestamo(QWidget *padre = nullptr);
    ~TfrmPrestamo() override;

    // Arguments: a non-empty first one offers only the special plans; the second is the
    // caption; "1" as the third lets the first instalment period be typed. EFormcalcular
    // "Debe seleccionar un Socio" without an active member.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TOtorgamientoPrestamo *Otorgamiento() const { return m_otorgamiento.get(); }

private:
    CMutual &Mutual() const;
    void Mostrar();
    void MostrarPlan();
    void ActualizarBotones();
    void ModoElegido();
    void FechaEditada();
    void PeriodoEditado();
    void AprobadoEditado();
    void PlanElegido();
    void ImporteEditado();
    void GrabarClick();
    void ImprimirClick();

    std::unique_ptr<Ui::TfrmPrestamo> ui;
    TframeFormaDeCobroPago *m_frame = nullptr;
    std::unique_ptr<TfrmConfirmacionImpresion> m_confirmacion;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TAsignarFormasCobroPago> m_formas;
    std::unique_ptr<TOtorgamientoPrestamo> m_otorgamiento;
    bool m_llenando = false;
};
