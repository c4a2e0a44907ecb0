#pragma once
// "ABM de Cuentas Contables": the chart of accounts listed by id, one account shown and changed,
// or a new one added. Each save is written at once.

#include "accounting/UCuentasContables.h"
#include "ui/UNewForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmABMCuentasContables : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmABMCuentasContables(QWidget *padre = nullptr);
    ~TfrmABMCuentasContables() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    bool ModoNuevo() const { return m_nuevo; }

    void Nuevo();
    void Grabar();
    void Cancelar();

private:
    CMutual &Mutual() const;
    void Seleccionada();
    void Mostrar(const std::optional<TCuentaContable> &c);
    void Habilitar();

    CMutual *m_mutual = nullptr;
    bool m_nuevo = false;
    bool m_llenando = false;
    // The account shown, as it was read: a change is saved only while it is still so.
    std::optional<TCuentaContable> m_leida;
    QStringList m_depuraciones; // values of TDEP_NINGUNA, TDEP_SALDOCERO, TDEP_SALDODISTCERO

    QTableWidget *lvCuentas;
    QLineEdit *txtCodigo, *txtCodigoContable, *txtDescripcion;
    QComboBox *cmbAnalitica, *cmbDepuracion;
    QLabel *lblNuevo;
    QPushButton *btnNuevo, *btnGrabar, *btnCancelar, *btnSalir;
};
