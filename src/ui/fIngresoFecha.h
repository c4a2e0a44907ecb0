#pragma once
// A date typed in a "dd/mm/yyyy" mask; the blank mask is the empty date.

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmIngresoFecha;
}

class TfrmIngresoFecha : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIngresoFecha(QWidget *padre = nullptr);
    ~TfrmIngresoFecha() override;
    void AsignarLeyenda(const QString &texto);
    void AsignarFecha(const QDate &fecha);
    const QDate &Fecha() const { return m_fecha; }
    // Decides whether the date typed is accepted.
    std::function<void(bool &aceptar, const QDate &fecha)> AlValidar;

private:
    std::unique_ptr<Ui::TfrmIngresoFecha> ui;
    void Aceptar();
    QDate m_fecha;
};
