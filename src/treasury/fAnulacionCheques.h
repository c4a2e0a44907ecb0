#pragma once
// "Anulación de Cheques": open cheques of a bank chosen for annulment and where the money goes.
// The rules and the save are TAnulacionCheques'.

#include "treasury/UAnulacionCheques.h"
#include "treasury/fBaseCheques.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TframeFormaDeCobroPago;

class TfrmAnulacionCheques : public TfrmBaseCheques
{
    Q_OBJECT
public:
    explicit TfrmAnulacionCheques(QWidget *padre = nullptr);
    ~TfrmAnulacionCheques() override;
    bool Preparar(const QStringList &argumentos) override;
    TAnulacionCheques *Anulacion() const { return m_a.get(); }

private:
    void Mostrar();
    void MostrarListas();
    void ActualizarBotones();
    void VerificarFecha();

    std::unique_ptr<TAnulacionCheques> m_a;
    bool m_cargando = false;
    QLineEdit *txtFecha;
    QComboBox *cboBanco;
    QDateEdit *dtpDesde;
    QPushButton *btnBuscar;
    QTreeWidget *lvCheques;
    QTreeWidget *lvAAnular;
    QPushButton *btnAgregar;
    QPushButton *btnQuitar;
    TframeFormaDeCobroPago *frameFormaAnulacion;
    QLineEdit *txtObservaciones;
    QPushButton *btnGrabar;
    QPushButton *btnSalir;
};
