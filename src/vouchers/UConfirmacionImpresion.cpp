/*
 * Prints once, then prints again each time reimprimir is set and returns true.
 */
#include "vouchers/UConfirmacionImpresion.h"

void ImprimirConfirmando(TComprobanteImprimible &comprobante,
                         const std::function<bool()> &reimprimir)
{
    do {
        comprobante.Imprimir();
    } while (reimprimir && reimprimir());
}
