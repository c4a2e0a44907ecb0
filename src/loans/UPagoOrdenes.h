#pragma once
// Early cancellation of a member's money orders: the loans that still have instalments nobody
// paid, the cancellation amount of each instalment (its interest left out, the employer's
// surcharge added) and the cancellation voucher, paid through the means of collection. Every
// figure is in cents as the screen shows it, so the voucher balances line by line with what the
// means cover.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "loans/UPrestamoSistFrances.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class TAsignarFormasCobroPago;
class cSocio;

ORBELIA_EXCEPCION(EPagoOrdenes, EMutualError);

class TServicioPagoOrdenes
{
public:
    explicit TServicioPagoOrdenes(CMutual &mutual) : m(mutual) {}

    // The member's loan instalments that received no payment at all (with a period, only those
    // applied in it): first the loans, one row each with saldo_total, then the instalments.
    // The work table lives only during the call.
    std::pair<PRecSet, PRecSet> ListarOrdenesCancelables(const QString &socio,
                                                         const QString &periodo = QString());
    // `vgac` of the member's employer, a fraction; 0 when it has none.
    double TasaGastosCancelacion(const QString &socio);
    // The last period whose information was sent to the employer; empty if none.
    QString UltimoPeriodoEnviado(const QString &dependencia);
    QString TextoNumeroDeComprobante(const QString &id);

private:
    CMutual &m;
};

// The parts of one instalment's cancellation, in cents.
struct TCancelacionCuota
{
    Currency interes;    // I = Q - A
    Currency gastos;     // E = C - Q
    Currency aCancelar;  // V = (A + E) * (1 + r), or the balance when that is less
    Currency recargo;    // s = (A + E) * r
    Currency diferencia; // d = V + I - (S + s): the cents the rounding leaves
};
TCancelacionCuota CalcularCancelacion(const TPrestamoSistFrances &prestamo, int cuota,
                                      Currency saldo, double tasaRecargo);

// A row of "Ordenes".
struct TOrdenCancelable
{
    QString idComprob;
    QString numero; // without print count
    QDate fechaEmision;
    QString descripcion;
    Currency importe;
    int cuotas = 0;
    Currency saldo; // every unpaid instalment, the hidden ones included
    int ofrecidas = 0;
    bool seleccionada = false;
};

// A row of the hidden instalment list and of "Detalle".
struct TCuotaCancelable
{
    QString idComprob;
    int cuota = 0;
    Currency saldo;
    QDate vencimiento;
    TCancelacionCuota c;
    bool seleccionada = false;
};

class TPagoOrdenes
{
public:
    explicit TPagoOrdenes(CMutual &mutual);

    QString Titulo = QStringLiteral("Cancelación de Ordenes");
    static constexpr int kMaximoCuotas = 5;

    // The means controller (not owned); its total follows "A Pagar".
    TAsignarFormasCobroPago *Formas = nullptr;

    // Starts over for the member: its surcharge rate, today's date and its period, its loans.
    // A failure of the service is shown; the screen still opens.
    void Preparar(std::shared_ptr<cSocio> socio);
    // Another member of the frame.
    void CambiarSocio(const QString &codigo);
    // The date check; false when the text is not a date (the previous one stays).
    bool CambiarFecha(const QString &texto);
    QDate Fecha() const { return m_fecha; }
    bool PeriodoAbierto() const { return m_periodoAbierto; }
    const cSocio *Socio() const { return m_socio.get(); }
    // The employer's surcharge rate; 0 until read with the loans.
    double TasaRecargo() const { return m_tasa.value_or(0.0); }

    // Reads the loans again: lists and totals start empty.
    void CargarOrdenes();

    const QList<TOrdenCancelable> &Ordenes() const { return m_ordenes; }
    const QList<TCuotaCancelable> &Cuotas() const { return m_cuotas; }
    // "Detalle": indexes into Cuotas(), in the order the loans were selected.
    const QList<int> &Detalle() const { return m_detalle; }

    void SeleccionarOrden(int orden, bool seleccionada);
    // false when refused: a sixth instalment.
    bool SeleccionarCuota(int detalle, bool seleccionada);

    Currency Total() const { return m_total; }
    Currency APagar() const { return m_aPagar; }
    bool PuedeGrabar() const;
    // Posts the voucher in one unit; true and "Pago grabado" when saved.
    bool Grabar();
    QString Grabado() const { return m_grabado; }
    // "Continuar", or after printing: forget the voucher and start the lists again.
    void Reiniciar();

private:
    void Totalizar();
    void VerificarPeriodo();
    QString GrabarComprobante();

    CMutual &m;
    TServicioPagoOrdenes s;
    std::shared_ptr<cSocio> m_socio;
    std::optional<double> m_tasa;
    QDate m_fecha;
    QString m_fechaVista;
    bool m_periodoAbierto = false;
    TPrestamoSistFrances m_calculo;
    QList<TOrdenCancelable> m_ordenes;
    QList<TCuotaCancelable> m_cuotas;
    QList<int> m_detalle;
    Currency m_total;
    Currency m_aPagar;
    QString m_grabado;
};
