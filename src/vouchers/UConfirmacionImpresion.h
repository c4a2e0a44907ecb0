#pragma once
// The print-confirmation loop every printing caller uses: print the voucher, ask whether it
// printed well, and print it again (its count grows each time) while the user asks for it.

#include "vouchers/UComprobanteImprimible.h"

#include <functional>

// reimprimir asks the user after each print; true for "No, re-imprimir". A failing print
// raises to the caller, as Imprimir does.
void ImprimirConfirmando(TComprobanteImprimible &comprobante,
                         const std::function<bool()> &reimprimir);
