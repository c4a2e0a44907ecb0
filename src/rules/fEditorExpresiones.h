#pragma once
// "Editor de Expresiones": builds the text of a condition side or an assignment formula from
// components (criteria by description, operands in use) and typed literals.

#include "rules/UEditorExpresiones.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmEditorExpresiones;
}

class TfrmEditorExpresiones : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorExpresiones(QWidget *padre = nullptr);
    ~TfrmEditorExpresiones() override;

    // The types offered (value-type codes), every component and the expression so far.
    void Preparar(const QStringList &tipos, const QList<EdicionReglas::TToken> &tokens,
                  const QString &inicial);
    // The accepted expression (display form) and its value type.
    QString Expresion() const;
    QString Tipo() const;

private:
    void MostrarComponentes();
    void MostrarExpresion();

    std::unique_ptr<Ui::TfrmEditorExpresiones> ui;
    std::unique_ptr<TEditorExpresiones> m_editor;
};
