#pragma once
// Granting a loan (money order) to the active member, without widgets: the plans the member may
// take with the largest amount each allows (the member's capacity times the plan's induction),
// the instalment of the amount chosen, the dates and the mode (current or next cut), and the
// posting of the voucher: its instalments, the rounding, the payout through the means of
// payment, the interest and expenses earned, and the loan's rates. The screen copies its fields
// in and shows what this returns; messages go through the dialog seam, captioned with Titulo.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "core/uPeriodo.h"
#include "loans/UPrestamoSistFrances.h"
#include "loans/UServicioPrestamos.h"
#include "members/USocio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TAsignarFormasCobroPagoPrestamo;

// A failure of the form's own rules: the save shows its text as it is.
ORBELIA_EXCEPCION(EOtorgamientoPrestamo, Exception);

// A plan as the list "Planes Disponibles" shows it.
struct TPlanOfrecido
{
    QString idPlan;
    QString descripcion;
    int cuotas = 0;
    QString tnav;    // as stored; "0.00" for plans without interest and expenses
    double tasa = 0; // tnav as a number
    bool sinGastosIntereses = false;
    Currency maximo; // V, the largest amount
    Currency cuota;  // T, the largest instalment
    // Purchase orders: who finances the instalments and who receives the money.
    bool proveedorFinancia = false;
    QString tnavPlan; // as stored even when the plan ignores interest: the supplier's commission
    QString tipoAnaliticaProveedor;
    QString idAnaliticaProveedor;
    QString cuentaContable;
};

// Available amounts already computed for a listing: one computed over `ventana` months whose
// heaviest month is `mesesAlPico` months after the first serves a plan of m instalments only
// when the window is at least m long and the peak falls within those m months.
class TMemoDisponible
{
public:
    std::optional<Currency> Buscar(int cuotas) const;
    void Guardar(int ventana, int mesesAlPico, Currency disponible);
    void Limpiar() { m_valores.clear(); }

private:
    struct TValor
    {
        int ventana;
        int mesesAlPico;
        Currency disponible;
    };
    QList<TValor> m_valores;
};

class TOtorgamientoPrestamo
{
public:
    enum { ModoActual = 1, ModoProximo = 2 };

    TOtorgamientoPrestamo(CMutual &mutual, std::shared_ptr<cSocio> socio);
    ~TOtorgamientoPrestamo();

    QString Titulo = QStringLiteral("Ordenes de Dinero");
    bool Especiales = false;                // only the special plans (money orders)
    QString TipoPlan = QStringLiteral("D"); // "C": the purchase orders' plans
    bool PrimerPeriodoEditable = false;
    // The means of payment (not owned); the screen binds it to its frame.
    TAsignarFormasCobroPagoPrestamo *Formas = nullptr;

    // Reads the employer's expenses and cut dates and starts in "Actual". Messages shown;
    // false when the form cannot be used (no member).
    bool Iniciar();

    const cSocio &Socio() const { return *m_socio; }
    const TServicioPrestamos::TGastos &Gastos() const { return m_gastos; }
    QString NombreSocio() const;

    // ---- dates and mode ----
    int Modo() const { return m_modo; }
    // "Actual" or "Próximo": the loan date, the first instalment period and the means' list.
    void FijarModo(int modo);
    bool ProximoHabilitado() const { return m_proximoHabilitado; }
    QDate FechaPrestamo() const { return m_fecha; }
    // A typed loan date; an unreadable one is refused with its message ("La fecha %s es
    // inválida") and the previous date stays.
    bool CambiarFecha(const QString &texto);
    bool PeriodoAbierto() const { return m_periodoAbierto; }
    const TPeriodo &PrimerPeriodo() const { return m_primerPeriodo; }
    // A typed first instalment period ("mm/yyyy"); refused (message, previous kept) when it is
    // not a period or not after the employer's last send closing.
    bool CambiarPrimerPeriodo(const QString &texto);
    QDate CorteActual() const { return m_corteActual; }
    QDate CorteProximo() const { return m_corteProximo; }

    // ---- approved amount ----
    Currency Aprobado() const { return m_aprobado; }
    // Refused above the user's allowed increase over the member's approved amount.
    bool CambiarAprobado(const QString &texto);

    // ---- plans and amount ----
    const QList<TPlanOfrecido> &Planes() const { return m_planes; }
    void ListarPlanes();
    int PlanSeleccionado() const { return m_plan; }
    void SeleccionarPlan(int indice);
    // What the amount field shows for an amount: the instalment of the selected plan, as it is
    // charged and posted (two decimals, half away from zero on the exact value).
    Currency CuotaDe(Currency importe) const;
    // "A Otorgar": empty is 0; above "Disponible" refused ("El prestamo debe ser menor al
    // disponible"); unreadable: "El importe ingresado es inválido". An accepted amount becomes
    // the total the means of payment hand over.
    bool FijarImporte(const QString &texto);
    Currency Importe() const { return m_importe; }
    Currency Cuota() const { return m_cuota; }
    bool ImporteAceptado() const { return m_importeAceptado; }
    bool PuedeGrabar() const;

    // ---- saving ----
    // One unit of work; "Orden grabada" and true, or the failure shown and false (nothing
    // written).
    bool Grabar();
    QString UltimoComprobante() const { return m_ultimo; }
    // Back to a new loan of the same member.
    void Reiniciar();

private:
    TPrestamoSistFrances Calculadora(const TPlanOfrecido &plan) const;
    // The posting itself, inside the save's unit of work; the new voucher.
    QString Publicar();
    void VerificarPeriodoFecha();
    Currency DisponiblePara(int cuotas);

    CMutual &m;
    TServicioPrestamos m_servicio;
    std::shared_ptr<cSocio> m_socio;
    TServicioPrestamos::TGastos m_gastos;
    Currency m_aprobado;
    QDate m_fecha;
    TPeriodo m_primerPeriodo;
    QDate m_corteActual;
    QDate m_corteProximo;
    int m_modo = ModoActual;
    bool m_proximoHabilitado = false;
    bool m_periodoAbierto = false;
    QList<TPlanOfrecido> m_planes;
    int m_plan = -1;
    Currency m_importe;
    Currency m_cuota;
    bool m_importeAceptado = false;
    QString m_ultimo;
    TMemoDisponible m_memo;
};
