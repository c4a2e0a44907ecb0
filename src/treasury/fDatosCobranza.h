#pragma once
// The amount editor of an assigned line ("Cobranza"): its amount, and its number when it has
// one. Its rules are TDatosCobranza's.

#include "treasury/UAsignarFormasCobroPago.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDatosCobranza;
}

class TfrmDatosCobranza : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDatosCobranza(QWidget *padre = nullptr);
    ~TfrmDatosCobranza() override;

    bool Ejecutar(TDatosCobranza &datos);
    TDatosCobranza Datos;

private:
    void Aceptar();
    std::unique_ptr<Ui::TfrmDatosCobranza> ui;
};
