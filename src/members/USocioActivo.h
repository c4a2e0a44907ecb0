#pragma once
// The active member: the member every member-related screen works on, kept by the members area
// for the service object. Whoever shows it (the main window's status bar, the options of the
// members category) listens to Cambiado instead of being told by the screens.

#include "members/UServicioSocios.h"

#include <QObject>
#include <QStringList>
#include <memory>

class TSocioActivo : public QObject, public IEstadoArea
{
    Q_OBJECT
public:
    // Nothing until a member is chosen.
    std::shared_ptr<cSocio> Socio() const { return m_socio; }
    void Asignar(std::shared_ptr<cSocio> socio);
    // Whether the active member (if any) has a leaving date.
    bool DeBaja() const { return m_socio && m_socio->DeBaja(); }

signals:
    void Cambiado();

private:
    std::shared_ptr<cSocio> m_socio;
};

// The active member of the service object.
TSocioActivo &SocioActivoDe(CMutual &mutual);

// Texts of status panels 1 to 5 for the member: code, name, gross salary, entry date, employer.
QStringList TextosEstadoSocio(const cSocio &socio, const QString &descripcionDependencia);

// The information boxes of a newly chosen member, in order: state, remarks, and, for a member
// who has not left, missing data and the retirement-age warning.
void MostrarAvisosSocio(TServicioSocios &servicio, const cSocio &socio);

// Makes the row's member active and shows the warnings.
void SeleccionarSocioActivo(TServicioSocios &servicio, const cRecSet *fila);

// Re-reads the active member (after the member form closes); a failure is shown.
void RefrescarSocioActivo(TServicioSocios &servicio);
