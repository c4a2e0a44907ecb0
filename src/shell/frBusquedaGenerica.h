#pragma once
// A search field, criterion and result list whose searching and selecting are left to a
// controller (the balance enquiries' subject search).

#include "shell/UController.h"
#include "ui_frBusquedaGenerica.h"

#include <QButtonGroup>
#include <QWidget>

class TframeBusquedaGenerica;

class TControladorBusqueda : public TController
{
public:
    virtual void Buscar(TframeBusquedaGenerica &frame) = 0;
    virtual void Seleccionar(QTreeWidgetItem *item, bool seleccionado) = 0;
};

class TframeBusquedaGenerica : public QWidget, protected Ui::TframeBusquedaGenerica
{
    Q_OBJECT
public:
    enum Criterio { PorNombre = 0, PorCodigo = 1 };
    explicit TframeBusquedaGenerica(QWidget *padre = nullptr);

    // Not owned.
    void AsignarControlador(TControladorBusqueda *controlador) { m_controlador = controlador; }
    QString Texto() const { return txtSearch->text(); }
    int CriterioElegido() const { return m_criterio.checkedId(); }
    QTreeWidget *Lista() const { return lvSearch; }

public slots:
    void sbSearchClick();

private:
    QButtonGroup m_criterio;
    TControladorBusqueda *m_controlador = nullptr;
};
