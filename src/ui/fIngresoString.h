/*
 * Declares the one-line text input dialog; Texto holds what the edit contained when Aceptar was
 * pressed and is otherwise left as before.
 */
#pragma once
// A text typed by the user.

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmIngresoString;
}

class TfrmIngresoString : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIngresoString(QWidget *padre = nullptr);
    ~TfrmIngresoString() override;
    void AsignarLeyenda(const QString &texto);
    void AsignarTexto(const QString &texto);
    const QString &Texto() const { return m_texto; }

private:
    std::unique_ptr<Ui::TfrmIngresoString> ui;
    QString m_texto;
};
