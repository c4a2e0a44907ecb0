#pragma once
// "Cantidades de Registros": how many order lines a bank was sent in a period, and how many of
// them it debited and rejected.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class TEditPeriodo;

class TfrmTotalesRegistros : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmTotalesRegistros(QWidget *padre = nullptr);
    ~TfrmTotalesRegistros() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    QComboBox *cbBanco = nullptr;
    TEditPeriodo *txtPeriodo = nullptr;
    QPushButton *btnCalcular = nullptr;
    QLabel *lblEnviados = nullptr;
    QLabel *lblAceptados = nullptr;
    QLabel *lblRechazados = nullptr;

private:
    CMutual &Mutual() const;
    void Calcular();
    void Limpiar();
    void ActualizarAcciones();

    CMutual *m_mutual = nullptr;
};
