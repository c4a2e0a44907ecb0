#pragma once
// "Listado de Prestaciones Descontadas": the amounts of the chosen manually priced fixed
// benefits per member in a period, for one employer or all, previewed for printing.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class TEditPeriodo;

class TfrmListadoPrestacionesDescontadas : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmListadoPrestacionesDescontadas(QWidget *padre = nullptr);
    ~TfrmListadoPrestacionesDescontadas() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    TEditPeriodo *txtPeriodo = nullptr;
    QComboBox *cbDependencia = nullptr;
    QTreeWidget *lvPrestaciones = nullptr;
    QPushButton *btnGenerar = nullptr;

private:
    CMutual &Mutual() const;
    void ActualizarAcciones();
    void Generar();

    CMutual *m_mutual = nullptr;
};
