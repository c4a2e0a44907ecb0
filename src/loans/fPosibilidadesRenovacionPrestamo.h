#pragma once
// "Posibilidades de Renovación de Préstamo": the active member's unpaid loan instalments with
// what cancelling them costs, and what each plan could lend after. The figures are
// TRenovacionPrestamo's; nothing is written.

#include "loans/URenovacionPrestamo.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmPosibilidadesRenovacionPrestamo;
}

class TfrmPosibilidadesRenovacionPrestamo : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmPosibilidadesRenovacionPrestamo(QWidget *padre = nullptr);
    ~TfrmPosibilidadesRenovacionPrestamo() override;

    // EFormcalcular "Debe seleccionar un Socio" without an active member.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

private:
    CMutual &Mutual() const;
    void Mostrar();
    void ModoElegido();
    void AprobadoEditado();

    std::unique_ptr<Ui::TfrmPosibilidadesRenovacionPrestamo> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TRenovacionPrestamo> m_renovacion;
    bool m_llenando = false;
};
