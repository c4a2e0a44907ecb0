#pragma once
// "Saldo por Dependencia": the loan debt at a date of the members of the chosen employers.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

// Fills an employers' list ("Código", "Nombre"); a failure is shown with the screen's caption
// and leaves the list empty.
void CargarListaDependencias(QTreeWidget *lista, CMutual &mutual, const QWidget *pantalla);
// The codes of the selected employers, in list order.
QStringList DependenciasElegidas(const QTreeWidget *lista);

class TfrmSaldoPorDependencia : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmSaldoPorDependencia(QWidget *padre = nullptr);
    ~TfrmSaldoPorDependencia() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    QDateEdit *dtpFecha = nullptr;
    QTreeWidget *lvDependencias = nullptr;
    QLabel *lblImporte = nullptr;
    QPushButton *btnConsultar = nullptr;

private:
    CMutual &Mutual() const;
    void Consultar();

    CMutual *m_mutual = nullptr;
};
