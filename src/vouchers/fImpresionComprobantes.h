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
    // "Buscar": the member search for the members' type, the generic one for the others.
    void BuscarClick();
    // Reminds that a member chosen here did not become the active member, then closes.
    void SalirClick();

protected:
    // Closing hides the screen and empties its list.
    void hideEvent(QHideEvent *e) override;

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
    QPushButton *btnBuscar, *btnBuscarComprobantes, *btnImprimir, *btnSalir;
};
