#pragma once
// Controllers: small objects with logic shared by several screens, created by class name
// through TControllerFactory. The main window's own controller switches categories.

#include "platform/Exception.h"

#include <QString>
#include <functional>
#include <memory>

class QTreeWidget;
class QWidget;
class TCategory;
class TSession;

ORBELIA_EXCEPCION(EControllerFactoryError, Exception);

class TController
{
public:
    virtual ~TController() = default;
};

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

class TControllerFactory
{
public:
    using Fabrica = std::function<TController *()>;
    // A new controller (owned by the caller); EControllerFactoryError "No existe el
    // controlador %s" for any other name, or for one whose area is not part of this program.
    static TController *Create(const QString &nombre);
    // Areas register the controllers they implement under one of the known names.
    static void Registrar(const QString &nombre, Fabrica fabrica);
    static bool EsNombreConocido(const QString &nombre);
};
