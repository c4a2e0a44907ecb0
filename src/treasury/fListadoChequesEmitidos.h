#pragma once
// "Listado de Cheques Emitidos": the date range and its kind, the output and the bank; the
// listing itself is TListadoChequesEmitidos'.

#include "treasury/fBaseCheques.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QPushButton;

class TfrmListadoChequesEmitidos : public TfrmBaseCheques
{
    Q_OBJECT
public:
    explicit TfrmListadoChequesEmitidos(QWidget *padre = nullptr);
    ~TfrmListadoChequesEmitidos() override;
    bool Preparar(const QStringList &argumentos) override;

private:
    void Generar();
    void ActualizarBotones();

    QDateEdit *dtpDesde;
    QDateEdit *dtpHasta;
    QButtonGroup *grpTipoFecha;
    QButtonGroup *grpSalida;
    QComboBox *cboBanco;
    QPushButton *btnGenerar;
    QPushButton *btnSalir;
};
