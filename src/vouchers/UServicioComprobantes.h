#pragma once
// The reads the printable vouchers make: everything a voucher's print record is loaded from.

#include "core/uMutual.h"

class TServicioComprobantes
{
public:
    explicit TServicioComprobantes(CMutual &mutual) : m(mutual) {}

    // Any voucher row by id, valid or not (the number of another voucher printed on this one).
    PRecSet Comprobante(const QString &id);
    PRecSet TipoAnalitica(const QString &tipo);
    QString DescripcionCuenta(const QString &cuenta);
    // socios with the employer's description (descri) and the document type's (tipodoc).
    PRecSet Socio(const QString &codigo);
    // A voucher's applications. Joined: the items a receipt or payment order settles; plain:
    // the instalments a cancellation receipt pays, with their voucher's observations.
    PRecSet Aplicaciones(const QString &id, bool unida);
    PRecSet TasasPrestamo(const QString &id);
    // The member's line of instalment 1 of the voucher.
    PRecSet PrimeraCuota(const QString &id, const QString &tipoAnalitica, const QString &socio);
    // The voucher's ledger lines, in their order.
    PRecSet Asientos(const QString &id);
    // The debit lines of the voucher on analytics of the type (a purchase order's instalments).
    PRecSet CuotasDebe(const QString &id, const QString &tipoAnalitica);
    // The supplier of a purchase order: the analytic of its plan.
    QString ProveedorDeOrden(const QString &id);
    // A fixed benefit: its assignment rows with the plan's description, its news, and its
    // amounts by period.
    PRecSet PlanesDeComprobante(const QString &id);
    PRecSet NovedadesDeComprobante(const QString &id);
    PRecSet ImportesPorPeriodo(const QString &id);
    QString ImporteDePeriodo(const QString &id, const QString &periodo);

private:
    CMutual &m;
};
