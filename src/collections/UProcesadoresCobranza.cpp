/*
 * Keeps a name-to-factory table of collection processors. When an order is dropped, the table
 * turns the order's channel name into a new processor that annuls it. Registering any processor
 * also installs that lookup as the service's annulment hook.
 */
#include "collections/UProcesadoresCobranza.h"

namespace {

// The drop of a collection order goes to the processor the order's channel names.
class TAnulacionPorRegistro : public IAnulacionOrdenesCobranza
{
public:
    bool AnularOrden(CMutual &mutual, const QString &procesador, const QString &idComprob) override
    {
        // A new processor is built for each drop and destroyed when this call returns.
        auto p = TRegistroProcesadores::Crear(procesador);
        if (!p)
            throw EMutualBajaComprobanteError(
                QStringLiteral("No se conoce el procesador de cobranza '%1'").arg(procesador));
        return p->AnularOrden(mutual, idComprob);
    }
};

} // namespace

std::map<QString, TRegistroProcesadores::Fabrica> &TRegistroProcesadores::Tabla()
{
    // A function-local static is built on first use, so the table exists whenever the first
    // registration runs, whatever order the other files start in.
    static std::map<QString, Fabrica> tabla;
    return tabla;
}

void TRegistroProcesadores::Registrar(const QString &nombre, Fabrica fabrica)
{
    static TAnulacionPorRegistro anulacion;
    IAnulacionOrdenesCobranza::Instalar(&anulacion);
    // A name already present is overwritten, so the last registration wins.
    Tabla()[nombre] = std::move(fabrica);
}

std::unique_ptr<IAnuladorOrdenCobranza> TRegistroProcesadores::Crear(const QString &nombre)
{
    auto it = Tabla().find(nombre);
    if (it == Tabla().end())
        return nullptr;
    return it->second();
}
