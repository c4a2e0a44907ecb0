#pragma once
// "Exportación de Archivos": the fixed-layout text file of a month for Garrahan (what its
// members paid) or Legislatura (what its members owe, split between salary and debit).

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmExportacionArchivos : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmExportacionArchivos(QWidget *padre = nullptr);
    ~TfrmExportacionArchivos() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    QRadioButton *rbGarrahan = nullptr;
    QRadioButton *rbLegislatura = nullptr;
    QLineEdit *txtFechaLimite = nullptr;
    QPushButton *btnExportar = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    CMutual &Mutual() const;
    void Exportar();

    CMutual *m_mutual = nullptr;
};
