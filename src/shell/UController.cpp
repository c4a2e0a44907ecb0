/*
 * Builds controllers by class name from factories that each area registers, but only for names on
 * a fixed list. TControladorMain is built directly, with no registration needed.
 */
#include "shell/UController.h"

#include "shell/UCategorias.h"

#include <QHash>
#include <QTreeWidget>

namespace {

// A function-local static is built on first use, so Registrar works whenever it is called, even
// from other static initializers.
QHash<QString, TControllerFactory::Fabrica> &Fabricas()
{
    static QHash<QString, TControllerFactory::Fabrica> f;
    return f;
}

// These are the names Create accepts. A factory registered under any other name is stored but is
// never used.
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
    if (!m_categoria || sender->selectedItems().isEmpty())
        return;
    m_categoria->EjecutarOpcion(sender);
}

bool TControllerFactory::EsNombreConocido(const QString &nombre)
{
    return NombresConocidos().contains(nombre);
}

void TControllerFactory::Registrar(const QString &nombre, Fabrica fabrica)
{
    // Inserting a second factory under the same name replaces the first.
    Fabricas().insert(nombre, std::move(fabrica));
}

TController *TControllerFactory::Create(const QString &nombre)
{
    // The main controller bypasses both the list and the registry.
    if (nombre == QLatin1String("TControladorMain"))
        return new TControladorMain;
    auto it = Fabricas().constFind(nombre);
    // Create throws both for an unknown name and for a listed name that nobody registered. For
    // example, "TAsignarFormasCobroPagoGastos" fails before its area calls Registrar.
    if (!EsNombreConocido(nombre) || it == Fabricas().constEnd())
        throw EControllerFactoryError(QStringLiteral("No existe el controlador %1").arg(nombre));
    return (*it)();
}
