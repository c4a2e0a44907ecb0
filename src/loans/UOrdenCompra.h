#pragma once
// A purchase order of the active member, without widgets. Dates, mode, approved amount and the
// plans offered (type "C") are the loan grant's own (TOtorgamientoPrestamo); this adds the
// number of instalments, the available amount of each way of financing and the posting of the
// order voucher:
// - financed by the association, a French-system loan whose principal is owed to the supplier;
// - financed by the supplier, the member's instalments passed on to the supplier less the
//   plan's commission.

#include "loans/UOtorgamientoPrestamo.h"

ORBELIA_EXCEPCION(EOrdenCompra, Exception);

// One ledger line of an order before it is written.
struct TLineaOrdenCompra
{
    QString cuenta; // definition: CC_DPRESTAMO, CC_VENTREGAR, CC_REDONDEO, CC_COMCOB
    QChar lado;
    Currency importe;
    int cuota = 1;
    bool delSocio = false;
    bool delProveedor = false;
};

// The lines of a supplier-financed order of `importe` in `cuotas` instalments with commission
// `comision` (a fraction): per instalment the member's debit and the supplier's credit, then
// the rounding and the commission. They balance.
QList<TLineaOrdenCompra> LineasOrdenProveedor(Currency importe, int cuotas, Currency comision);
// "Disponible" of an order the association finances: the principal parts of the largest
// instalment over n instalments.
Currency DisponibleOrdenMutual(double tna, const TServicioPrestamos::TGastos &gastos, int cuotas,
                               Currency cuotaMaxima);

class TOrdenCompra
{
public:
    TOrdenCompra(CMutual &mutual, std::shared_ptr<cSocio> socio);

    // The dates, the mode, the approved amount and the plans.
    TOtorgamientoPrestamo &Otorgamiento() { return m_otorgamiento; }
    bool Iniciar();

    void SeleccionarPlan(int indice);
    const TPlanOfrecido *Plan() const;
    // "Cantidad de Cuotas": a plan first ("Debe seleccionar un item de la lista"); from 1 to
    // the plan's instalments ("La cantidad de cuotas seleccionada debe ser válida y menor al
    // maximo"). Computes "Disponible" and takes it as the amount.
    bool FijarCuotas(const QString &texto);
    int Cuotas() const { return m_cuotas; }
    Currency Disponible() const { return m_disponible; }
    // "Prestamo": above "Disponible" refused ("El prestamo debe ser menor al disponible");
    // unreadable: "El importe ingresado es inválido".
    bool FijarImporte(const QString &texto);
    Currency Importe() const { return m_importe; }
    Currency Cuota() const { return m_cuota; }
    bool PuedeGrabar() const;

    // One unit of work; "Orden grabada" and true, or the failure shown and false.
    bool Grabar();
    QString UltimoComprobante() const { return m_ultimo; }
    void Reiniciar();

private:
    QString Publicar();
    TPrestamoSistFrances Calculadora(const TPlanOfrecido &p, int cuotas) const;

    CMutual &m;
    TOtorgamientoPrestamo m_otorgamiento;
    TServicioPrestamos m_servicio;
    int m_cuotas = 0;
    Currency m_disponible;
    Currency m_importe;
    Currency m_cuota;
    bool m_importeAceptado = false;
    QString m_ultimo;
};
