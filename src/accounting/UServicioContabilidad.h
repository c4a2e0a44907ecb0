#pragma once
// The accounting calendar as the area reads and writes it: fiscal years and periods as typed
// rows over the service object's own operations (listings, inserts, the removal of a year's
// periods), and the changes that must find the stored row as it was read. Such a change reads
// the row under its lock first: a row another workstation changed or removed raises
// EEjercicioModificado and nothing is written.

#include "core/uMutual.h"

#include <QList>
#include <QString>

ORBELIA_EXCEPCION(EContabilidadError, EMutualError);
ORBELIA_EXCEPCION(EEjercicioModificado, EContabilidadError);

// A fiscal year as stored; periods as "yyyymm".
struct TEjercicio
{
    QString nombre;
    QString desde;
    QString hasta;
    QString estado; // a code of estados_ejercicio
    QString estadoDescripcion;
    bool cierre = false;

    bool operator==(const TEjercicio &) const = default;
};

// A period of account as stored: "yyyymm", "A" open or "C" closed, and its year.
struct TPeriodoContable
{
    QString periodo;
    QString estado;
    QString ejercicio;

    bool Cerrado() const { return estado == QLatin1String("C"); }
    bool operator==(const TPeriodoContable &) const = default;
};

class TServicioContabilidad
{
public:
    explicit TServicioContabilidad(CMutual &mutual) : m(mutual) {}

    CMutual &Mutual() const { return m; }

    // Every year with its state, by its first period.
    QList<TEjercicio> Ejercicios();
    // The year's periods in order.
    QList<TPeriodoContable> PeriodosEjercicio(const QString &ejercicio);
    // The state of a new year (definition ESTEJ_ABIERTO) and its description.
    QString EstadoEjercicioNuevo();
    QString DescripcionEstado(const QString &estado);

    // A new key already stored raises EMutualClaveDuplicada.
    void AltaEjercicio(const TEjercicio &ejercicio);
    // The year as it was read takes the new name, range and state; its stored periods follow
    // a new name.
    void ModificarEjercicio(const TEjercicio &leido, const TEjercicio &nuevo);
    // The year as it was read, with the periods it still has: refused with "No se puede
    // eliminar un ejercicio con periodos cerrados" when one of them is closed.
    void BorrarEjercicio(const TEjercicio &leido);

    void AltaPeriodo(const TPeriodoContable &periodo);
    void ModificarPeriodo(const TPeriodoContable &leido, const TPeriodoContable &nuevo);
    void BorrarPeriodo(const TPeriodoContable &leido);

    // The fixed-benefit month close of the employer (by its number, the close's branch) is
    // done for the period: a valid close voucher dated in the period exists.
    bool ExisteCierrePrestaciones(const QString &periodo, const QString &nroDependencia);

private:
    // Locks the stored year and checks it is still as read.
    void VerificarEjercicio(const TEjercicio &leido);
    void VerificarPeriodo(const TPeriodoContable &leido);

    CMutual &m;
};
