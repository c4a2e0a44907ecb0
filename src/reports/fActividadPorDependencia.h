#pragma once
// "Actividad por Dependencia": what was charged to, or credited to, the members of the chosen
// employers between two dates, written to a workbook by a worker while a message waits.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <thread>

class QDateEdit;
class QPushButton;
class QTreeWidget;

class TfrmActividadPorDependencia : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmActividadPorDependencia(QWidget *padre = nullptr);
    ~TfrmActividadPorDependencia() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    QDateEdit *dtpDesde = nullptr;
    QDateEdit *dtpHasta = nullptr;
    QTreeWidget *lvDependencias = nullptr;
    QPushButton *btnCargos = nullptr;
    QPushButton *btnCreditos = nullptr;

private:
    CMutual &Mutual() const;
    void Generar(int tipo);

    CMutual *m_mutual = nullptr;
    std::thread m_hilo;
};
