#pragma once
// "Emisión de Cheques": the unissued cheques of a bank chosen and printed on the forms of an
// active pre-printed checkbook, then confirmed. The run is TEmisionCheques'.

#include "treasury/UEmisionCheques.h"
#include "treasury/fBaseCheques.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TfrmEmisionCheques : public TfrmBaseCheques
{
    Q_OBJECT
public:
    explicit TfrmEmisionCheques(QWidget *padre = nullptr);
    ~TfrmEmisionCheques() override;
    bool Preparar(const QStringList &argumentos) override;
    TEmisionCheques *Emision() const { return m_e.get(); }

private:
    void BancoElegido();
    void ChequeraElegida();
    void Mostrar();
    void MostrarListas();
    void ActualizarBotones();
    void Imprimir();
    void Cancelar();
    QList<int> Seleccionados(QTreeWidget *l) const;

    std::unique_ptr<TEmisionCheques> m_e;
    bool m_cargando = false;
    QComboBox *cboBanco;
    QComboBox *cboDependencia;
    QComboBox *cboChequera;
    QLineEdit *txtNumero;
    QToolButton *btnNumeroMas;
    QToolButton *btnNumeroMenos;
    QComboBox *cboSecuencia;
    QTreeWidget *lvNoEmitidos;
    QTreeWidget *lvAEmitir;
    QPushButton *btnAgregar;
    QPushButton *btnQuitar;
    QLabel *lblTotal;
    QPushButton *btnImprimir;
    QPushButton *btnCancelar;
    QPushButton *btnSalir;
};
