#pragma once
// Which amount a fixed-benefit voucher shows when it is printed again is asked in a dialog that
// lives with the loans' forms. They register how to watch a voucher's choice; a print run takes
// one watcher for the whole run and reads it after each print.

#include <functional>
#include <memory>

class TComprobantePrestacionFija;

class IObservadorImportePrestacion
{
public:
    using TFabrica = std::function<std::unique_ptr<IObservadorImportePrestacion>(
        TComprobantePrestacionFija &comprobante)>;

    virtual ~IObservadorImportePrestacion() = default;

    // Forgets the last choice; called before each print.
    virtual void Reiniciar() = 0;
    // The choice was asked since the last Reiniciar.
    virtual bool Consultado() const = 0;
    // The last choice asked was accepted.
    virtual bool Aceptado() const = 0;
    // The print was cancelled: only when the choice was asked and refused.
    bool Cancelado() const { return Consultado() && !Aceptado(); }

    // How the program watches a voucher's choice; an empty one removes it.
    static void Registrar(TFabrica fabrica);
    // The registered watcher installed on the voucher; nothing when none is registered (the
    // voucher then prints its original amount).
    static std::unique_ptr<IObservadorImportePrestacion>
    Crear(TComprobantePrestacionFija &comprobante);
};
