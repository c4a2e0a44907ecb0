#pragma once
// A list with a question under it: "Continuar" (OK) or "Abortar" (Cancel).

#include "ui_fMensajeLista.h"

#include <QDialog>

class TfrmMensajeLista : public QDialog, protected Ui::TfrmMensajeLista
{
    Q_OBJECT
public:
    explicit TfrmMensajeLista(QWidget *padre = nullptr);
    QTreeWidget *Lista() const { return lv; }
    void AsignarLeyenda(const QString &texto) { lblLeyenda->setText(texto); }
    void AsignarPregunta(const QString &texto) { lblPregunta->setText(texto); }
};
