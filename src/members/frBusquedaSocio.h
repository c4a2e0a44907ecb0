#pragma once
// Picks a member on another form: a code typed (or found with "Buscar") loads the member.

#include "core/uMutual.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TframeBusquedaSocio;
}

class TframeBusquedaSocio : public QWidget
{
    Q_OBJECT
public:
    explicit TframeBusquedaSocio(QWidget *padre = nullptr);
    ~TframeBusquedaSocio() override;

    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    const QString &CodigoSocio() const { return m_codigo; }
    // Loads the member; an empty code clears both fields. Fires OnSocioChange when it succeeds.
    void AsignarCodigoSocio(const QString &codigo);
    QString NombreSocio() const;

    std::function<void()> OnSocioChange;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::unique_ptr<Ui::TframeBusquedaSocio> ui;
    CMutual &Mutual() const;
    QString Titulo() const;
    void CodigoIngresado();
    void Buscar();

    CMutual *m_mutual = nullptr;
    QString m_codigo;
};
