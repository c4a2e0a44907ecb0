#pragma once
// "Orden de Pago de Gastos": the analytic subject and the amount of one expense line.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TBuscarAnalitica;
class TframeBusquedaGenerica;

class TfrmBusquedaAnaliticaGastos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBusquedaAnaliticaGastos(CMutual &mutual, QWidget *padre = nullptr);
    ~TfrmBusquedaAnaliticaGastos() override;

    QString Tipo;
    QString ID;
    QString Descripcion;
    QString DescripcionTipo;
    Currency Importe;
    QString Signo; // "", "P" or "N"

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ElegirTipo();
    void Seleccionar();

    CMutual &m;
    std::unique_ptr<TBuscarAnalitica> m_buscar;
    QComboBox *cboTipo;
    TframeBusquedaGenerica *frmBusqueda;
    QLineEdit *txtImporte;
    QPushButton *btnSeleccionar;
    QPushButton *btnCancelar;
};
