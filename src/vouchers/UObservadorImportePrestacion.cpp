/*
 * Keeps one watcher factory for the whole program; registering again replaces it, and an empty
 * factory makes Crear return nothing.
 */
#include "vouchers/UObservadorImportePrestacion.h"

namespace {

IObservadorImportePrestacion::TFabrica &Fabrica()
{
    static IObservadorImportePrestacion::TFabrica fabrica;
    return fabrica;
}

} // namespace

void IObservadorImportePrestacion::Registrar(TFabrica fabrica)
{
    Fabrica() = std::move(fabrica);
}

std::unique_ptr<IObservadorImportePrestacion>
IObservadorImportePrestacion::Crear(TComprobantePrestacionFija &comprobante)
{
    return Fabrica() ? Fabrica()(comprobante) : nullptr;
}
