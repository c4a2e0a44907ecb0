#pragma once
// A list with a question under it: "Continuar" (OK) or "Abortar" (Cancel).

#include <QDialog>
#include <memory>

class QTreeWidget;
namespace Ui {
class TfrmMensajeLista;
}

class TfrmMensajeLista : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMensajeLista(QWidget *padre = nullptr);
    ~TfrmMensajeLista() override;
    QTreeWidget *Lista() const;
    void AsignarLeyenda(const QString &texto);
    void AsignarPregunta(const QString &texto);

private:
    std::unique_ptr<Ui::TfrmMensajeLista> ui;
};
