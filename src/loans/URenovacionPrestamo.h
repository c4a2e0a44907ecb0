#pragma once
// What could be lent to a member who renews: the unpaid instalments of the member's money
// orders with what each would cost to cancel now (without its interest, with the employer's
// early-cancellation surcharge), and for each plan the largest new loan once those are paid
// and the values still to be handed over are discounted. Nothing is written.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "core/uPeriodo.h"
#include "members/USocio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

struct TCuotaRenovacion
{
    QDate fecha; // the loan's issue date
    QString plan;
    int cuota = 0;
    QDate vencimiento;
    Currency importe;  // unpaid balance
    Currency aPagar;   // what cancelling it costs now
    QString idComprob; // the loan
};

struct TPlanRenovacion
{
    QString plan;
    int cuotas = 0;
    Currency importeMaximo;
    Currency cuota;
};

class TRenovacionPrestamo
{
public:
    enum { ModoActual = 1, ModoSiguiente = 2 };

    TRenovacionPrestamo(CMutual &mutual, std::shared_ptr<cSocio> socio);

    QString Titulo = QStringLiteral("Posibilidades de Renovación de Préstamo");

    // The first instalment period of the mode, the debts and the plans; failures shown.
    void Calcular(int modo);
    int Modo() const { return m_modo; }
    bool TieneSocio() const { return m_socio != nullptr; }
    const TPeriodo &PrimerPeriodo() const { return m_primerPeriodo; }
    Currency Aprobado() const { return m_aprobado; }
    // Refused above the user's allowed increase over the member's approved amount.
    bool CambiarAprobado(const QString &texto);

    const QList<TCuotaRenovacion> &Cuotas() const { return m_cuotas; }
    const QList<TPlanRenovacion> &Planes() const { return m_planes; }
    Currency TotalAPagar() const;
    // The member's balance in the values-to-hand-over account (debit minus credit).
    Currency ValoresAEntregar() const { return m_aEntregar; }

private:
    void ListarCuotas();
    void ListarPlanes();

    CMutual &m;
    std::shared_ptr<cSocio> m_socio;
    int m_modo = ModoActual;
    TPeriodo m_primerPeriodo;
    Currency m_aprobado;
    Currency m_aEntregar;
    QList<TCuotaRenovacion> m_cuotas;
    QList<TPlanRenovacion> m_planes;
};
