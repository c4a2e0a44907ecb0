#pragma once
// Shows the active member on loan and purchase-order forms and lets the user adjust the
// approved amount those forms use, within the user's allowed increase.

#include "core/uMutual.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TframeDatosSocio;
}

class TframeDatosSocio : public QWidget
{
    Q_OBJECT
public:
    explicit TframeDatosSocio(QWidget *padre = nullptr);
    ~TframeDatosSocio() override;

    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // Shows the active member again, with its approved amount.
    void Mostrar();

    QString apellido() const;
    QString nombre() const;
    double aprobado() const { return m_aprobado.ADouble(); }
    Currency Aprobado() const { return m_aprobado; }

    std::function<void()> OnAprobadoChange;

private:
    std::unique_ptr<Ui::TframeDatosSocio> ui;
    CMutual &Mutual() const;
    QString Titulo() const;
    void AprobadoIngresado();

    CMutual *m_mutual = nullptr;
    Currency m_aprobado;      // the value in use
    Currency m_aprobadoSocio; // the member's own approved amount
};
