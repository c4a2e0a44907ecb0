#pragma once
// Controllers: small objects with logic shared by several screens, created by class name
// through TControllerFactory. The areas (and the main window) register the ones they implement.

#include "platform/Exception.h"

#include <QString>
#include <functional>
#include <memory>

ORBELIA_EXCEPCION(EControllerFactoryError, Exception);

class TController
{
public:
    virtual ~TController() = default;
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
