#pragma once
// "Saldos existentes": the person's open balances a means may take; the user picks some, or
// goes on to type a line by hand.

#include "treasury/UAsignarFormasCobroPago.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmSaldosExistentes;
}

class TfrmSaldosExistentes : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSaldosExistentes(QWidget *padre = nullptr);
    ~TfrmSaldosExistentes() override;

    IDialogosFormas::TEleccionSaldos
    Elegir(const QString &leyenda, const QList<TRenglonFormaPago> &saldos, QList<int> &elegidos);

private:
    std::unique_ptr<Ui::TfrmSaldosExistentes> ui;
    IDialogosFormas::TEleccionSaldos m_eleccion = IDialogosFormas::TEleccionSaldos::Cancelar;
};
