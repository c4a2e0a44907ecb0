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
class TframeBusquedaSocio;

class TfrmPosibilidadesRenovacionPrestamo : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmPosibilidadesRenovacionPrestamo(QWidget *padre = nullptr);
    ~TfrmPosibilidadesRenovacionPrestamo() override;

    // Starts with the active member, if any; another member is chosen with the search frame.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

private:
    CMutual &Mutual() const;
    void Mostrar();
    void ModoElegido();
    void AprobadoEditado();
    void SocioElegido();

    std::unique_ptr<Ui::TfrmPosibilidadesRenovacionPrestamo> ui;
    TframeBusquedaSocio *m_socio = nullptr;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TRenovacionPrestamo> m_renovacion;
    bool m_llenando = false;
};
