#pragma once
// The dialog "Ejercicio": a new fiscal year (name and range) or a new name for one. What it
// takes is checked by the caller's handler on "Aceptar"; a refusal (EValida) is shown and the
// dialog stays open.

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmAMEjercicio;
}

class TfrmAMEjercicio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAMEjercicio(QWidget *padre = nullptr);
    ~TfrmAMEjercicio() override;

    // A new year: no name; the range given ("mm/yyyy"), both ends editable.
    void PrepararAlta(const QString &desde, const QString &hasta);
    // An existing year: its name to change; the range shown and not editable.
    void PrepararModificacion(const QString &nombre, const QString &desde, const QString &hasta);

    QString Nombre() const;
    QString Desde() const; // "mm/yyyy"
    QString Hasta() const;

    // Takes the dialog's values, or tells why not and answers false (the dialog stays open).
    std::function<bool()> AlAceptar;
    // The caption of the messages (the screen's).
    QString TituloMensajes;

public slots:
    void AceptarClick();

private:
    void ActualizarAceptar();
    void PeriodoCambiado(const QString &nuevo, const QString &anterior, bool esDesde);
    void PeriodoInvalido(const QString &motivo, bool esDesde);

    std::unique_ptr<Ui::TfrmAMEjercicio> ui;
};
