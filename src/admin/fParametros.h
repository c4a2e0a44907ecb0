/*
 * Declares the parameter form, which owns its TEdicionParametros through a unique_ptr created in
 * Preparar. It also holds raw pointers to the list, the two fields and the save button; these stay
 * null until the constructor sets them.
 */
#pragma once
// The installation's parameters (definitions of tipo 17): the value of the one selected.

#include "admin/UEdicionAdmin.h"
#include "admin/fBaseAdmin.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmParametros : public TfrmBaseAdmin
{
    Q_OBJECT
public:
    explicit TfrmParametros(QWidget *padre = nullptr);
    ~TfrmParametros() override;
    bool Preparar(const QStringList &argumentos) override;

public slots:
    void GrabarClick();
    void CancelarClick();

private:
    void LlenarLista();
    void Mostrar(const std::function<TDatosParametro()> &leer);
    void ActualizarAcciones();

    std::unique_ptr<TEdicionParametros> m_edicion;
    QTreeWidget *m_lista = nullptr;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_valor = nullptr;
    QPushButton *m_btnGrabar = nullptr;
};
