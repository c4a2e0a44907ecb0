#pragma once
// An amount typed by the user, with an optional maximum, an allowed sign and a date.

#include "core/Currency.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmIngresoImporte;
}

class TfrmIngresoImporte : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIngresoImporte(QWidget *padre = nullptr);
    ~TfrmIngresoImporte() override;

    void AsignarLeyenda(const QString &texto);
    void AsignarImporte(Currency importe) { m_importe = importe; }
    // 0: no limit; otherwise the absolute value may not exceed the maximum's, in cents.
    void AsignarImporteMaximo(Currency maximo) { m_maximo = maximo; }
    // "P" only positive, "N" only negative, empty either.
    void AsignarSignoPermitido(const QString &signo) { m_signo = signo.toUpper(); }
    void AsignarPedirFecha(bool pedir, const QDate &fecha = QDate::currentDate());
    std::function<void(bool &aceptar, const QDate &fecha)> AlValidar;

    // The amount as typed.
    Currency Importe() const { return m_importe; }
    const QDate &Fecha() const { return m_fecha; }
    // Whether the amount fits the maximum and the allowed sign.
    bool ImporteValido(Currency importe) const;

    // EValida "Leyenda vacía" when no legend was given.
    int exec() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmIngresoImporte> ui;
    void Aceptar();
    Currency m_importe;
    Currency m_maximo;
    QString m_signo;
    bool m_pedirFecha = false;
    QDate m_fecha;
};
