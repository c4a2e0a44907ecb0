#pragma once
// "CUIL Duplicado": the other members who have the CUIL just typed; "Continuar" keeps it.

#include "data/uRecSet.h"
#include "ui_fCuilDuplicado.h"

#include <QDialog>

class TfrmCuilDuplicado : public QDialog, protected Ui::TfrmCuilDuplicado
{
    Q_OBJECT
public:
    explicit TfrmCuilDuplicado(QWidget *padre = nullptr);
    // Rows of BuscarCUILDuplicado.
    void Mostrar(const QString &cuil, const cRecSet *socios);
};
