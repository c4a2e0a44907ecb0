#pragma once
// The collection processors by the name stored in the employer's or bank's row
// (dependen.procesador_cobranza, bancos.procesador_cobranza). Each processor registers its
// factory here; the voucher drop reaches them through the service object's interface for
// annulling collection orders, which this registry installs.

#include "core/uMutual.h"

#include <functional>
#include <map>
#include <memory>

// What the registry asks of a processor when a collection order is dropped.
class IAnuladorOrdenCobranza
{
public:
    virtual ~IAnuladorOrdenCobranza() = default;
    // True when the order was annulled and the drop may go on.
    virtual bool AnularOrden(CMutual &mutual, const QString &idComprob) = 0;
};

class TRegistroProcesadores
{
public:
    using Fabrica = std::function<std::unique_ptr<IAnuladorOrdenCobranza>()>;
    // Registers (or replaces) the processor of that name.
    static void Registrar(const QString &nombre, Fabrica fabrica);
    // Nothing when no processor has that name.
    static std::unique_ptr<IAnuladorOrdenCobranza> Crear(const QString &nombre);

private:
    static std::map<QString, Fabrica> &Tabla();
};
