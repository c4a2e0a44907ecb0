#pragma once
// Shows the active member on loan and purchase-order forms and lets the user adjust the
// approved amount those forms use, within the user's allowed increase.

#include "core/uMutual.h"
#include "ui_frDatosSocio.h"

#include <QWidget>
#include <functional>

class TframeDatosSocio : public QWidget, protected Ui::TframeDatosSocio
{
    Q_OBJECT
public:
    explicit TframeDatosSocio(QWidget *padre = nullptr);

    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // Shows the active member again, with its approved amount.
    void Mostrar();

    QString apellido() const { return lblApellido->text(); }
    QString nombre() const { return lblNombre->text(); }
    double aprobado() const { return m_aprobado.ADouble(); }
    Currency Aprobado() const { return m_aprobado; }

    std::function<void()> OnAprobadoChange;

private:
    CMutual &Mutual() const;
    QString Titulo() const;
    void AprobadoIngresado();

    CMutual *m_mutual = nullptr;
    Currency m_aprobado;      // the value in use
    Currency m_aprobadoSocio; // the member's own approved amount
};
