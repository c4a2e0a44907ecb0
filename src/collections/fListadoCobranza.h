#pragma once
// "Listado de Cobranza": the members of an employer that the checked conditions show for a
// period, read on a worker while a message window waits, then printed.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <QList>
#include <thread>

class QCheckBox;
class QComboBox;
class QPushButton;
class TEditPeriodo;

class TfrmListadoCobranza : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmListadoCobranza(QWidget *padre = nullptr);
    ~TfrmListadoCobranza() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // The bits of the checked boxes.
    unsigned Filtros() const;
    bool Ocupado() const { return m_ocupado; }

    QComboBox *cbDependencia = nullptr;
    TEditPeriodo *txtPeriodo = nullptr;
    QList<QCheckBox *> Casillas; // in the order of their bits: 1, 2, 4, ... 128
    QPushButton *btnGenerar = nullptr;

protected:
    bool event(QEvent *e) override;

private:
    CMutual &Mutual() const;
    void ActualizarAcciones();
    void CasillaSaldos(QCheckBox *marcada);
    void Generar();

    CMutual *m_mutual = nullptr;
    bool m_ocupado = false;
    std::thread m_hilo;
};
