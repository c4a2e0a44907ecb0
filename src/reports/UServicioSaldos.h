#pragma once
// The balance enquiries' statements: the analytic types, the balance of one analytic account per
// ledger account, the lines of its current-account statement in one ledger account, and the
// voucher types whose instalment the old presentation shows. The open balances by application
// are the service object's ConsultarSaldos. Every statement runs through the service object, so
// a database failure follows its error convention.

#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

ORBELIA_EXCEPCION(EConsultarSaldosError, EMutualError);

struct TTipoAnalitica
{
    QString id;
    QString descripcion;
    QString tabla; // the table of its accounts

    bool operator==(const TTipoAnalitica &) const = default;
};

// Debits and credits of an analytic account in one ledger account.
struct TSaldoCuenta
{
    QString cuenta;
    QString descripcion;
    Currency debe;
    Currency haber;

    Currency Saldo() const { return debe - haber; }
};

// One line of a statement, as the query gives it and with its voucher numbers formatted.
struct TLineaEstado
{
    QDate fAplicacion;
    QDate fDeuda; // the application date of the debt the line applies to (its own for a debt)
    QString tipoComprob;
    QString idComprob;
    QString comprobante; // the formatted number, without print count
    QDate fechaContable;
    QDate fechaEmision;
    Currency importeComprob;
    QString observaciones; // the line's with the application shown, else the voucher's
    QString obsComprob;    // the voucher's
    QChar debeHaber = QLatin1Char('D');
    Currency importe;
    QString aplComprob;
    int aplCuota = 0;
    QString cuota;        // as stored (empty when none)
    bool esDeuda = false; // the line is the debt itself (applies to its own voucher and instalment)
    QString idDepuracion;
    QString aplicaA; // the applied voucher's number " / " instalment
    QString aplTipoComprob;

    // Debits positive, credits negative.
    Currency ImporteConSigno() const { return debeHaber == QLatin1Char('D') ? importe : -importe; }
};

struct TFiltroEstado
{
    QString tipoAnalitica;
    QString idAnalitica;
    QString cuenta;
    bool todos = false;             // purged lines too
    bool viejo = false;             // the old presentation: no balance adjustments
    bool mostrarAplicacion = false; // each debt followed by its payments, lines' observations
};

class TServicioSaldos
{
public:
    explicit TServicioSaldos(CMutual &mutual) : m(mutual) {}

    CMutual &Mutual() const { return m; }

    // Every analytic type but the one of definition TANA_CERO.
    QList<TTipoAnalitica> TiposAnalitica();
    // Debits and credits per ledger account of the analytic account, by account; optionally
    // of one account, of the lines applied up to a date, of the lines not purged.
    QList<TSaldoCuenta> ResumenCuentas(const QString &tipoAnalitica, const QString &idAnalitica,
                                       const QString &cuenta = QString(),
                                       const QDate &hasta = QDate(), bool sinDepurar = false);
    // The statement lines of the analytic account in the ledger account, in the order the
    // statement walks them.
    QList<TLineaEstado> LineasEstado(const TFiltroEstado &filtro);
    // The statement LineasEstado runs.
    QString SentenciaEstado(const TFiltroEstado &filtro);
    // The voucher types whose instalment the old presentation shows.
    QSet<QString> TiposComprobConCuota();

private:
    CMutual &m;
};
