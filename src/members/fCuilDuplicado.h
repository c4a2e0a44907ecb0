#pragma once
// "CUIL Duplicado": the other members who have the CUIL just typed; "Continuar" keeps it.

#include "data/uRecSet.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCuilDuplicado;
}

class TfrmCuilDuplicado : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCuilDuplicado(QWidget *padre = nullptr);
    ~TfrmCuilDuplicado() override;
    // Rows of BuscarCUILDuplicado.
    void Mostrar(const QString &cuil, const cRecSet *socios);

private:
    std::unique_ptr<Ui::TfrmCuilDuplicado> ui;
};
