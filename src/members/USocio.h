#pragma once
// The member record: one row of socios as every member-related screen sees it, with the flags
// computed when it is loaded and the available-amount computation used when granting loans,
// purchase orders and fixed benefits.

#include "core/uMutual.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

ORBELIA_EXCEPCION(ESocioError, EMutualError);
ORBELIA_EXCEPCION(ESocioSaldoNegativo, ESocioError);

class cSocio
{
public:
    cSocio() = default;
    // Duplicates the record; member maintenance keeps a before-image with it.
    cSocio(const cSocio &) = default;
    cSocio &operator=(const cSocio &) = default;

    QString codigo;
    QString legajo;
    QString nombre;
    QString apellido;
    QString idAnalitica;
    QString dependencia;
    QString aOrdenDe;
    QString cuil;
    QString nroDocumento;
    QString abrevTipoDocumento;
    QString descripcion;
    QString estado;
    QString cbu1;
    QString cbu2;
    QString tipoDocumento;
    QString observaciones;
    QString sexo;
    QDate fechaIngreso;
    QDate fechaBaja;          // null: the member has not left
    QDate fechaCertificacion; // null: no certification
    Currency sueldoBruto;
    Currency aprobado;
    int nivel = 0;
    int edad = 0;
    bool FaltanDatos = false;

    bool DeBaja() const { return !fechaBaja.isNull(); }

    // Amount left after the heaviest month of the commitments the member already has in the
    // N periods from periodoInicio; ESocioSaldoNegativo when that month's total is negative.
    Currency CalcularDisponible(CMutual &mutual, const QString &periodoInicio, int cuotas,
                                const QStringList &excluidos, Currency importe, int &mesesAlPico,
                                QMap<QString, QString> &desglose) const;
    // The same without breakdown and without restricting the instalments to the loan account.
    Currency CalcularDisponibleSimple(CMutual &mutual, const QString &periodoInicio, int cuotas,
                                      const QStringList &excluidos, Currency importe) const;

private:
    Currency Disponible(CMutual &mutual, const QString &periodoInicio, int cuotas,
                        const QStringList &excluidos, Currency importe, bool conCuenta,
                        int *mesesAlPico, QMap<QString, QString> *desglose) const;
};
