/*
 * Lets the main window swap the category shown in its tree list and run the option picked there.
 * The category object is owned here, and it gets the window, session and list before it is
 * refreshed and activated.
 */
#include "shell/UControladorMain.h"

#include "shell/UCategorias.h"

#include <QTreeWidget>

TControladorMain::~TControladorMain() = default;

void TControladorMain::MostrarCategoria(const QString &nombre, QTreeWidget *lv)
{
    m_categoria.reset();
    lv->clear();
    m_categoria.reset(TCategoryFactory::Create(nombre, m_ventana));
    m_categoria->AsignarVentana(m_ventana);
    m_categoria->AsignarSesion(m_sesion);
    m_categoria->AsignarLista(lv);
    m_categoria->Refrescar();
    m_categoria->AlActivar();
}

void TControladorMain::EjecutarSeleccion(QTreeWidget *sender)
{
    // This is also a no-op before the first MostrarCategoria call, while no category exists yet.
    if (!m_categoria || sender->selectedItems().isEmpty())
        return;
    m_categoria->EjecutarOpcion(sender);
}

void RegistrarControladorMain()
{
    TControllerFactory::Registrar(QStringLiteral("TControladorMain"),
                                  [] { return new TControladorMain; });
}
