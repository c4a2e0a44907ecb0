#pragma once
// "Impresión de Comprobantes": stored vouchers of one printable type found by emission date,
// analytic subject and times printed, printed again through their printable kind with the
// print confirmation after each print. A printed row leaves the list.

#include "ui/UNewForm.h"
#include "vouchers/UImpresionComprobantes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TfrmImpresionComprobantes : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmImpresionComprobantes(QWidget *padre = nullptr);
    ~TfrmImpresionComprobantes() override;

    // None, or an analytic type and a code (possibly empty).
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // The ids of the listed rows, in order.
    QStringList Listados() const;

    void BuscarComprobantes();
    void Imprimir();
    void Detalles();
    void BuscarAnalitica();

private:
    CMutual &Mutual() const;
    void Habilitar();
    QString TipoAnalitica() const;

    CMutual *m_mutual = nullptr;

    QComboBox *cmbTipoComprobante, *cmbRegla, *cmbTipoAnalitica;
    QCheckBox *chkFecha, *chkTipoAnalitica, *chkAnalitica, *chkImpreso;
    QLineEdit *txtFecha, *txtAnalitica, *txtDescripcion;
    QSpinBox *spnImpreso;
    QLabel *lblVeces;
    QTableWidget *lvComprobantes;
    QPushButton *btnBuscarComprobantes, *btnImprimir, *btnSalir;
};
