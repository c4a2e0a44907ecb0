#pragma once
// "Modificación de Intereses": the interest charged to the active member at the employer's
// last collection closing, lowered to a new value. The rules live in TModificacionIntereses.

#include "loans/UModificacionIntereses.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmModificacionIntereses;
}

class TfrmModificacionIntereses : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmModificacionIntereses(QWidget *padre = nullptr);
    ~TfrmModificacionIntereses() override;

    // EFormcalcular without an active member or without a closing to modify.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TModificacionIntereses *Modificacion() const { return m_modificacion.get(); }

private:
    CMutual &Mutual() const;
    void GrabarClick();

    std::unique_ptr<Ui::TfrmModificacionIntereses> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TModificacionIntereses> m_modificacion;
};
