#pragma once
// A choice among the entries the caller puts in the combo box.

#include <QDialog>
#include <memory>

class QComboBox;
namespace Ui {
class TfrmComboSeleccion;
}

class TfrmComboSeleccion : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmComboSeleccion(QWidget *padre = nullptr);
    ~TfrmComboSeleccion() override;
    QComboBox *Combo() const;
    void AsignarLeyenda(const QString &texto);
    int Indice() const;
    QString Seleccion() const;

private:
    std::unique_ptr<Ui::TfrmComboSeleccion> ui;
};
