#pragma once
// A date typed in a "dd/mm/yyyy" mask; the blank mask is the empty date.

#include "ui_fIngresoFecha.h"

#include <QDate>
#include <QDialog>
#include <functional>

class TfrmIngresoFecha : public QDialog, protected Ui::TfrmIngresoFecha
{
    Q_OBJECT
public:
    explicit TfrmIngresoFecha(QWidget *padre = nullptr);
    void AsignarLeyenda(const QString &texto) { lblLeyenda->setText(texto); }
    void AsignarFecha(const QDate &fecha);
    const QDate &Fecha() const { return m_fecha; }
    // Decides whether the date typed is accepted.
    std::function<void(bool &aceptar, const QDate &fecha)> AlValidar;

private:
    void Aceptar();
    QDate m_fecha;
};
