#pragma once
// The collection closing of an employer for a period: per member the period's collected,
// rejected and reverted totals; what is pending of the period's orders reversed (with a
// rejected-collection voucher per order); credits applied to debts; every member's remaining
// loan debt carried into the next month as one new item plus a debt charge; members whose
// carried debt passes the employer's limit demoted; the employer enabled again. All of it is
// one unit of work: it ends committed (Estado 3) or rolled back (Estado 2).

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <functional>

ORBELIA_EXCEPCION(ECierreCobranza, EMutualError);

// A member shown to the user by the closing's lists.
struct TSocioCierre
{
    QString codigo;
    QString nombre;
    bool operator==(const TSocioCierre &) const = default;
};

class TCierreCobranza
{
public:
    enum { Creado = 0, Ejecutando = 1, Anulado = 2, Terminado = 3 };

    // An empty fechaContable is the period's last day from the days-of-month table (February
    // is always the 28th).
    TCierreCobranza(CMutual &mutual, const QString &idDependencia, const QString &periodo,
                    const QDate &fecha, const QDate &fechaContable = QDate());

    // Members with an advance-load balance, and members with a pending order balance: set
    // abortar to stop (everything is rolled back). Called inside the unit, on the caller's
    // thread.
    std::function<void(const QList<TSocioCierre> &socios, bool &abortar)> OnSociosCargaAnticipada;
    std::function<void(const QList<TSocioCierre> &socios, bool &abortar)> OnSociosACobrar;
    // A stage 0-8 starts.
    std::function<void(int etapa)> OnEtapa;

    // Runs once. ECierreCobranza when the period's send closing is missing or its collection
    // is already closed; any failure rolls back and goes on to the caller.
    void EjecutarCierre();

    int Estado() const { return m_estado; }
    QString IdDependencia() const { return m_idDependencia; }
    QString Periodo() const { return m_periodo; }
    QDate Fecha() const { return m_fecha; }
    QDate FechaContable() const { return m_fechaContable; }
    QString Observaciones() const { return m_observaciones; }
    // The closing voucher once committed.
    QString Comprobante() const { return m_comprob; }

    // The steps, inside the closing's unit.
    void AplicarSaldosAFavor();
    // One credit of the member applied to its debts with lines of the closing voucher.
    Currency AplicarSaldoAFavorSocio(const QString &socio, const QString &aplComprob, int aplCuota,
                                     Currency importe);
    void GenerarInformacionCobranzas();

private:
    void Etapa(int n);
    QList<TSocioCierre> SociosDe(const cRecSet *filas);
    void Ejecutar(bool &abortado);
    void LineaNueva(TDatosAsiento &a);

    CMutual &m;
    QString m_idDependencia;
    QString m_periodo;
    QDate m_fecha;
    QDate m_fechaContable;
    QDate m_d28; // the 28th of the period's month
    QDate m_d01; // the 1st of the next month
    int m_estado = Creado;
    QString m_observaciones;
    QString m_comprob;
    int m_contador = 0;

    QString CuentaDeudaPrestamo;
    QString CuentaCargaAnticipada;
    QString CuentaACobrarSocios;
    QString CuentaACobrarBancoDependencia;
    QString TipoComprobanteCargaAnticipada;
    QString TipoComprobanteRechazo;
    QString TipoComprobanteOrden;
    QString TipoAnaliticaSocio;
    const QString TextoSaldoAFavor = QStringLiteral("Saldo a favor");
    const QString TextoAplicacionSaldoAFavor = QStringLiteral("Aplicación de saldo a favor");
};
