#pragma once
// The dialog "Periodo": a new period of the selected year with its state, or the state of one.
// What it takes is checked by the caller's handler on "Aceptar"; after a refusal the dialog
// stays open.

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmPeriodo;
}

class TfrmPeriodo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPeriodo(QWidget *padre = nullptr);
    ~TfrmPeriodo() override;

    // A new period: no name, open.
    void PrepararAlta();
    // An existing period ("mm/yyyy"): only its state changes.
    void PrepararModificacion(const QString &nombre, bool cerrado);

    QString Nombre() const; // "mm/yyyy" as typed
    bool Cerrado() const;

    std::function<bool()> AlAceptar;
    QString TituloMensajes;

public slots:
    void AceptarClick();

private:
    void ActualizarAceptar();

    std::unique_ptr<Ui::TfrmPeriodo> ui;
};
