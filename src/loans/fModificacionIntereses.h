#pragma once
// "Modificación de Intereses": the interest charged to the active member at the employer's
// last collection closing, lowered to a new value. The rules live in TModificacionIntereses.

#include "loans/UModificacionIntereses.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmModificacionIntereses;
}
class TframeBusquedaSocio;

class TfrmModificacionIntereses : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmModificacionIntereses(QWidget *padre = nullptr);
    ~TfrmModificacionIntereses() override;

    // Starts with the active member, if any; another member is chosen with the search frame.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TModificacionIntereses *Modificacion() const { return m_modificacion.get(); }

private:
    CMutual &Mutual() const;
    void GrabarClick();
    void SocioElegido();

    std::unique_ptr<Ui::TfrmModificacionIntereses> ui;
    TframeBusquedaSocio *m_socio = nullptr;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TModificacionIntereses> m_modificacion;
};
