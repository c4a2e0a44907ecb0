#pragma once
// "Cierre de Prestaciones Fijas": the month close of one employer's fixed benefits. The period
// must be open; "Verificar" lists the benefits still lacking their amount and allows the close
// only when there is none; "Grabar" posts it (TCierrePrestaciones); "Imprimir" previews the list.

#include "accounting/UCierrePrestaciones.h"
#include "core/uPeriodo.h"
#include "ui/UNewForm.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmCierreMes : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmCierreMes(QWidget *padre = nullptr);
    ~TfrmCierreMes() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    bool PeriodoAbierto() const { return m_abierto; }
    bool Verificado() const { return m_verificado; }
    bool CierreRealizado() const { return m_realizado; }
    QString Periodo() const { return m_periodo.Texto(); }
    // Chooses the period ("mm/yyyy" as typed) and checks it.
    void FijarPeriodo(const TPeriodo &periodo);

private:
    CMutual &Mutual() const;
    void VerificarPeriodo();
    void PeriodoEditado();
    void Habilitar();
    QString IdDependencia() const;
    void VerificarClick();
    void GrabarClick();
    // Previews the benefits listed by "Verificar".
    void ImprimirClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    CMutual *m_mutual = nullptr;
    TPeriodo m_periodo;
    bool m_abierto = false, m_verificado = false, m_realizado = false;

    QLineEdit *txtPeriodo;
    QPushButton *btnAnterior, *btnSiguiente;
    QComboBox *cmbDependencia;
    QTableWidget *grdPrestaciones;
    QPushButton *btnVerificar, *btnGrabar, *btnImprimir, *btnSalir;
};
