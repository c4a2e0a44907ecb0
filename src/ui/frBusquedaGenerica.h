#pragma once
// A search field, criterion and result list whose searching and selecting are left to a
// controller (the balance enquiries' subject search).

#include "ui/UController.h"

#include <QButtonGroup>
#include <QWidget>
#include <memory>

class QTreeWidgetItem;
class QTreeWidget;
namespace Ui {
class TframeBusquedaGenerica;
}

class TframeBusquedaGenerica;

class TControladorBusqueda : public TController
{
public:
    virtual void Buscar(TframeBusquedaGenerica &frame) = 0;
    virtual void Seleccionar(QTreeWidgetItem *item, bool seleccionado) = 0;
};

class TframeBusquedaGenerica : public QWidget
{
    Q_OBJECT
public:
    enum Criterio { PorNombre = 0, PorCodigo = 1 };
    explicit TframeBusquedaGenerica(QWidget *padre = nullptr);
    ~TframeBusquedaGenerica() override;

    // Not owned.
    void AsignarControlador(TControladorBusqueda *controlador) { m_controlador = controlador; }
    QString Texto() const;
    int CriterioElegido() const { return m_criterio.checkedId(); }
    QTreeWidget *Lista() const;

public slots:
    void sbSearchClick();

protected:
    // Enter in the field searches and goes no further: the form around the frame must not take
    // it for its default button.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::unique_ptr<Ui::TframeBusquedaGenerica> ui;
    QButtonGroup m_criterio;
    TControladorBusqueda *m_controlador = nullptr;
};
