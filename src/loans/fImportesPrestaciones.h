#pragma once
// "Importes en Prestaciones Fijas": the amounts of the fixed benefits for a period, one per
// plan ("Por tabla") or one per member of a plan ("Manual"). The rules live in
// TImportesPrestaciones.

#include "loans/UPrestacionesFijas.h"
#include "ui/UNewForm.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmImportesPrestaciones : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmImportesPrestaciones(QWidget *padre = nullptr);
    ~TfrmImportesPrestaciones() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TImportesPrestaciones *Importes() const { return m_importes.get(); }

private:
    CMutual &Mutual() const;
    void IrAPeriodo(const TPeriodo &periodo);
    void Mostrar();
    void LeerTablas();
    bool Cambios() const;
    void PeriodoEditado();
    void PlanManualElegido();
    void GrabarClick();
    void CopiarClick();
    void ImprimirClick();

    CMutual *m_mutual = nullptr;
    std::unique_ptr<TImportesPrestaciones> m_importes;
    bool m_llenando = false;
    QStringList m_mostradoTabla, m_mostradoManual;

    QLineEdit *txtPeriodo;
    QPushButton *btnAnterior, *btnSiguiente;
    QTabWidget *pcImportes;
    QTableWidget *grdTabla, *grdManual;
    QComboBox *cmbPlanManual;
    QPushButton *btnGrabar, *btnCopiar, *btnImprimir, *btnSalir;
};
