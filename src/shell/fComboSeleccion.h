#pragma once
// A choice among the entries the caller puts in the combo box.

#include "ui_fComboSeleccion.h"

#include <QDialog>

class TfrmComboSeleccion : public QDialog, protected Ui::TfrmComboSeleccion
{
    Q_OBJECT
public:
    explicit TfrmComboSeleccion(QWidget *padre = nullptr);
    QComboBox *Combo() const { return combo; }
    void AsignarLeyenda(const QString &texto) { lblLeyenda->setText(texto); }
    int Indice() const { return combo->currentIndex(); }
    QString Seleccion() const { return combo->currentText(); }
};
