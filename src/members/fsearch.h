#pragma once
// The member search "Búsqueda Socio": by name words, file number or code. A user may choose only
// members of the employers assigned to him and, where allowed, members who have left.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <functional>
#include <memory>

namespace Ui {
class Tfrmsearch;
}

class Tfrmsearch : public TNewForm
{
    Q_OBJECT
public:
    // Item icons of the result list.
    enum { IconoAjeno = 0, IconoElegible = 1, IconoBaja = 2 };

    explicit Tfrmsearch(QWidget *padre = nullptr);
    ~Tfrmsearch() override;

    bool Preparar(const QStringList &argumentos) override;
    // The service object searched (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // Receives the chosen member's row; an EMutualError keeps the dialog open.
    std::function<void(const cRecSet *fila)> AlSeleccionar;
    bool PermitirBajas = false;

public slots:
    void sbSearchClick();
    void Seleccionar();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::unique_ptr<Ui::Tfrmsearch> ui;
    CMutual &Mutual() const;
    void ActualizarBoton();

    CMutual *m_mutual = nullptr;
    PRecSet m_resultados;
};
