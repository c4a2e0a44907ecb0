#pragma once
// The chart of accounts: each ledger account's accounting code, description, the analytic type
// its lines usually carry and how the purge treats it (the TDEP_… definitions).

#include "core/uMutual.h"

#include <QList>
#include <QString>
#include <optional>

ORBELIA_EXCEPCION(ECuentaModificada, EMutualError);

struct TCuentaContable
{
    QString id;
    QString codigoContable;
    QString descripcion;
    QString tipoAnaliticaDefault; // empty: none
    QString tipoDepuracion;

    bool operator==(const TCuentaContable &) const = default;
};

class TServicioCuentasContables
{
public:
    explicit TServicioCuentasContables(CMutual &mutual) : m(mutual) {}

    // Every account by id.
    QList<TCuentaContable> ListarCuentasContables();
    // Nothing when there is no such account.
    std::optional<TCuentaContable> BuscarCuentaContable(const QString &id);
    // The new account's id, from the accounts' sequence; the id of `c` is ignored.
    QString AltaCuentaContable(const TCuentaContable &c);
    // Changes the account to `c`. With `leida` (the account as it was read) the change is made
    // only while the stored row still equals it: ECuentaModificada, writing nothing, when another
    // workstation changed or removed it meanwhile.
    bool ModificarCuentaContable(const TCuentaContable &c,
                                 const std::optional<TCuentaContable> &leida = std::nullopt);
    void BajaCuentaContable(const QString &id);

private:
    CMutual &m;
};
