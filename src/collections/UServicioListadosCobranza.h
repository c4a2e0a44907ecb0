#pragma once
// The queries behind the collection listings and the screens that maintain the members'
// collection codes and ad hoc amounts.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QString>
#include <array>

class TServicioListadosCobranza
{
public:
    explicit TServicioListadosCobranza(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // The member lines of an order voucher, by surname and name.
    PRecSet LineasOrdenSocios(const QString &idComprob);
    // The rejected amounts of the employer's members in two periods, by member and period.
    PRecSet RechazosPeriodos(const QString &periodo1, const QString &periodo2,
                             const QString &idDependencia);
    // Filter bits of InformacionCobranza: which members the collection listing shows.
    enum TFiltroCobranza : unsigned {
        CobranzasNormales = 1,
        DebitosRechazados = 2,
        RechazadoMayorACobrado = 4,
        DebitoEnviadoMenorADeuda = 8,
        SaldoACobSociosUnicamente = 16,
        SaldoCargaAnticipadaUnicamente = 32,
        SaldoACobrarSociosYCargaAnticipada = 64,
        FaltaInformacionBanco = 128,
    };
    // Per active member of the employer, what the period's cycle left: the month's real debt,
    // what was sent, the balances of the order lines and of the advance loads, what was
    // collected and rejected; "*" in falta_info when the bank's answer fell short of what was
    // sent (with that bit). Only the members some set bit asks for, by name.
    PRecSet InformacionCobranza(const QString &idDependencia, const QString &periodo,
                                unsigned filtros);
    static QString CondicionFiltro(unsigned bit);

    // The instalments of the plan's vouchers due in the period of the employers' members, each
    // with what other vouchers applied to it (what a collection closing carried away is not
    // collected). Two equal instalments of a member stay two rows. No employers: all of them.
    PRecSet CobranzaCuotasPlan(const QString &idPlan, const QString &periodo,
                               const QStringList &dependencias);
    // Every plan, for the instalment listing's choice.
    PRecSet Planes();

    bool ExisteCierreCobranza(const QString &idDependencia, const QString &periodo);

    struct TRegistrosBanco
    {
        int enviados = 0;
        int aceptados = 0;
        int rechazados = 0;
    };
    TRegistrosBanco ContarRegistrosBanco(const QString &tipoAnalitica, const QString &idBanco,
                                         const QString &periodo);

    // The employer's active members with their code, ad hoc amounts and approved amount.
    PRecSet SociosCodigosEnvio(const QString &idDependencia);
    void GuardarCodigoCobranza(const QString &idSocio, const QString &codigo);
    QString CodigoCobranzaSocio(const QString &idSocio);
    // An amount of zero is kept as NULL. The member has one row at most: a second save
    // replaces it.
    void GuardarImportesAdHoc(const QString &idSocio, const std::array<Currency, 3> &importes);
    // All zero when the member has no row.
    std::array<Currency, 3> ImportesAdHoc(const QString &idSocio);
    void GuardarAprobado(const QString &idSocio, Currency importe);

private:
    CMutual &m;
};
