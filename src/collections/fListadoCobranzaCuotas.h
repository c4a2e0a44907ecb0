#pragma once
// "Listado de Cobranza de Cuotas": a plan's instalments of a period for the chosen employers,
// written as a workbook on a worker while a message window waits. Only employers whose
// collection of the period is closed are listed; the others are deselected with a warning.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <thread>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class TEditPeriodo;

class TfrmListadoCobranzaCuotas : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmListadoCobranzaCuotas(QWidget *padre = nullptr);
    ~TfrmListadoCobranzaCuotas() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // The ids of the selected employers, in the list's order.
    QStringList DependenciasElegidas() const;

    TEditPeriodo *txtPeriodo = nullptr;
    QTreeWidget *lvDependencias = nullptr;
    QComboBox *cbPlan = nullptr;
    QCheckBox *chDetallarCobranzaPorSocio = nullptr;
    QPushButton *btnGenerar = nullptr;

private:
    CMutual &Mutual() const;
    void ActualizarAcciones();
    void Generar();

    CMutual *m_mutual = nullptr;
    bool m_ocupado = false;
    std::thread m_hilo;
};
