#pragma once
// The main window's own controller: switches categories and runs the chosen option.

#include "ui/UController.h"

#include <memory>

class QTreeWidget;
class QWidget;
class TCategory;
class TSession;

class TControladorMain : public TController
{
public:
    ~TControladorMain() override;
    // Frees the current category and shows the named one in lv.
    void MostrarCategoria(const QString &nombre, QTreeWidget *lv);
    // Runs the option selected in sender; nothing when none is selected.
    void EjecutarSeleccion(QTreeWidget *sender);
    void AsignarSesion(TSession *sesion) { m_sesion = sesion; }
    void AsignarVentana(QWidget *ventana) { m_ventana = ventana; }
    TCategory *Categoria() const { return m_categoria.get(); }

private:
    std::unique_ptr<TCategory> m_categoria;
    TSession *m_sesion = nullptr;
    QWidget *m_ventana = nullptr;
};

// Registers TControladorMain in the controller factory (done once by the main window).
void RegistrarControladorMain();
