#pragma once
// The active member as the main window shows it: the status-bar texts and the warnings shown
// when a member is chosen, and the refresh after the member form closes.

#include "members/UServicioSocios.h"

#include <QStringList>

class QWidget;

// Texts of status panels 1 to 5 for the member: code, name, gross salary, entry date, employer.
QStringList TextosEstadoSocio(const cSocio &socio, const QString &descripcionDependencia);

// The information boxes of a newly chosen member, in order: state, remarks, and, for a member
// who has not left, missing data and the retirement-age warning.
void MostrarAvisosSocio(TServicioSocios &servicio, const cSocio &socio);

// Makes the row's member active, writes the main window's status panels (labels
// "sbEstadoPanel1".."sbEstadoPanel5"; none when ventana is null) and shows the warnings.
void SeleccionarSocioActivo(TServicioSocios &servicio, const cRecSet *fila, QWidget *ventana);

// Re-reads the active member (after the member form closes); a failure is shown.
void RefrescarSocioActivo(TServicioSocios &servicio);
