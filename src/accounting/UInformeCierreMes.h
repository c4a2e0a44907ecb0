#pragma once
// "PRESTACIONES SIN IMPORTE ASIGNADO DEL PERIODO mm/yyyy": the benefits that hold back a
// month close, as the month-close screen lists them, on Letter paper.

#include "platform/UInforme.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One row of the list: the benefit and its member ("apellido, nombre", empty for a plan's own
// amount).
struct TFilaPrestacionNoAsignada
{
    QString prestacion;
    QString socio;
};

struct TEncabezadoPrestacionesNoAsignadas
{
    QString periodo;     // "mm/yyyy"
    QString instalacion; // DescripcionCliente
    QDateTime momento;
};

Informes::TInforme InformePrestacionesNoAsignadas(const TEncabezadoPrestacionesNoAsignadas &e,
                                                  const QList<TFilaPrestacionNoAsignada> &filas);
