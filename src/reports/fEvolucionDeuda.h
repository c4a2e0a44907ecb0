#pragma once
// "Evolución de la Deuda": how the active member's loan debt evolved from a date, previewed
// for printing or written to a workbook.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QDateEdit;
class QPushButton;
class QRadioButton;

class TfrmEvolucionDeuda : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmEvolucionDeuda(QWidget *padre = nullptr);
    ~TfrmEvolucionDeuda() override;

    // EFormcalcular "Debe seleccionar un socio" without an active member.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    QDateEdit *dtpDesde = nullptr;
    QRadioButton *rbImpresora = nullptr;
    QRadioButton *rbArchivo = nullptr;
    QPushButton *btnGenerar = nullptr;

private:
    CMutual &Mutual() const;
    void Generar();

    CMutual *m_mutual = nullptr;
};
