/*
 * Declares the member payment classification form, which is also its model's dialog provider. Of
 * the three requests the model can make, only the payment data request opens a dialog. The balance
 * choice always answers Cancelar, and the collection request always answers false.
 */
#pragma once
// "Clasificación de Pagos a Socios": what is owed to each member and how each is paid. The
// rules and the save are TClasificacionPagos'.

#include "treasury/UClasificacionPagos.h"
#include "treasury/fBaseCheques.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmClasificacionPagos : public TfrmBaseCheques, public IDialogosFormas
{
    Q_OBJECT
public:
    explicit TfrmClasificacionPagos(QWidget *padre = nullptr);
    ~TfrmClasificacionPagos() override;
    bool Preparar(const QStringList &argumentos) override;
    TClasificacionPagos *Clasificacion() const { return m_c.get(); }

    TEleccionSaldos ElegirSaldos(const QString &, const QList<TRenglonFormaPago> &,
                                 QList<int> &) override
    {
        return TEleccionSaldos::Cancelar;
    }
    bool PedirDatos(TDatosCobroPago &datos) override;
    bool PedirCobranza(TDatosCobranza &) override { return false; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Mostrar();
    void MostrarDeudas();
    void MostrarFormas();
    void MostrarClasificacion();
    void ActualizarBotones();
    void VerificarFecha();
    void ElegirAnalitica();
    int DeudaElegida() const;
    int FormaElegida() const;

    // Owned model. It stays null until Preparar creates it, and every handler checks it.
    std::unique_ptr<TClasificacionPagos> m_c;
    // Set only while Mostrar writes the date into txtFecha.
    bool m_cargando = false;
    QLineEdit *txtFecha;
    QTreeWidget *lvDeudas;
    QTreeWidget *lvFormasPago;
    QTreeWidget *lvClasificacion;
    QPushButton *btnAgregar;
    QPushButton *btnQuitar;
    QPushButton *btnGrabar;
    QPushButton *btnSalir;
};
