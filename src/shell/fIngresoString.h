/*
 * A prompt whose legend and starting text are set before exec, with Texto read after an accepted
 * exec.
 */
#pragma once
// A text typed by the user.

#include "ui_fIngresoString.h"

#include <QDialog>

class TfrmIngresoString : public QDialog, protected Ui::TfrmIngresoString
{
    Q_OBJECT
public:
    explicit TfrmIngresoString(QWidget *padre = nullptr);
    void AsignarLeyenda(const QString &texto) { lblLeyenda->setText(texto); }
    // Fills only the field, and Texto() keeps its old value until Accept copies the field.
    void AsignarTexto(const QString &texto) { txtString->setText(texto); }
    const QString &Texto() const { return m_texto; }

private:
    QString m_texto;
};
