/*
 * Keeps a registry of controller factories keyed by class name. Create builds a controller only
 * when the name is in the fixed list of known names and an area has registered a factory for it. A
 * factory registered under a name outside the list is stored but never used.
 */
#include "ui/UController.h"

#include <QHash>
#include <QTreeWidget>

namespace {

QHash<QString, TControllerFactory::Fabrica> &Fabricas()
{
    // As a function-local static, the map exists before the first Registrar, whatever order the
    // areas' static initialisers run in.
    static QHash<QString, TControllerFactory::Fabrica> f;
    return f;
}

const QStringList &NombresConocidos()
{
    static const QStringList n{QStringLiteral("TConsultarSaldosSocio"),
                               QStringLiteral("TConsultarSaldosCobranza"),
                               QStringLiteral("TConsultarSaldosTesoreria"),
                               QStringLiteral("TControladorMain"),
                               QStringLiteral("TConsultarSaldosProveedores"),
                               QStringLiteral("TAsignarFormasCobroPagoPrestamo"),
                               QStringLiteral("TAsignarFormasCobroPagoOrdenes"),
                               QStringLiteral("TAsignarFormasCobroPagoGastos"),
                               QStringLiteral("TAsignarFormasAnulacionCheques")};
    return n;
}

} // namespace

bool TControllerFactory::EsNombreConocido(const QString &nombre)
{
    return NombresConocidos().contains(nombre);
}

void TControllerFactory::Registrar(const QString &nombre, Fabrica fabrica)
{
    // Registering a name again replaces the earlier factory.
    Fabricas().insert(nombre, std::move(fabrica));
}

TController *TControllerFactory::Create(const QString &nombre)
{
    auto it = Fabricas().constFind(nombre);
    // An unknown name and a known but unregistered one fail with the same error.
    if (!EsNombreConocido(nombre) || it == Fabricas().constEnd())
        throw EControllerFactoryError(QStringLiteral("No existe el controlador %1").arg(nombre));
    return (*it)();
}
