/*
 * Keeps the active member in a per-mutual state object that signals each change, builds the
 * status-panel texts for a member, and shows a newly chosen member's information boxes.
 * SeleccionarSocioActivo changes the service's active member and then shows its warnings;
 * RefrescarSocioActivo reads the active member again by code.
 */
#include "members/USocioActivo.h"

#include "core/uFunciones.h"

namespace {

// One information box with a single OK button.
void Informacion(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
}

} // namespace

void TSocioActivo::Asignar(std::shared_ptr<cSocio> socio)
{
    m_socio = std::move(socio);
    // Emitted on every assignment, even when the same member or null is assigned.
    emit Cambiado();
}

TSocioActivo &SocioActivoDe(CMutual &mutual)
{
    return mutual.Estado<TSocioActivo>();
}

QStringList TextosEstadoSocio(const cSocio &s, const QString &descripcionDependencia)
{
    QString nombre = s.nombre + QLatin1Char(' ') + s.apellido;
    // A member with a leaving date is shown with a "[Baja] " prefix before the name.
    if (s.DeBaja())
        nombre = QStringLiteral("[Baja] ") + nombre;
    return {s.codigo, nombre, QStringLiteral("Bruto: $") + FormatearImporte(true, s.sueldoBruto),
            QStringLiteral("Ingreso: ") + FechaATexto(s.fechaIngreso), descripcionDependencia};
}

void MostrarAvisosSocio(TServicioSocios &servicio, const cSocio &s)
{
    if (!s.estado.isEmpty())
        Informacion(servicio.DescripcionEstadoSocio(s.estado), QStringLiteral("Estado del socio"));
    if (!s.observaciones.trimmed().isEmpty())
        Informacion(s.observaciones, QStringLiteral("Observaciones del socio"));
    // A member who has left gets only the state and remarks boxes.
    if (s.DeBaja())
        return;
    if (s.FaltanDatos)
        Informacion(QStringLiteral("FALTAN DATOS. VERIFICAR EN ABM"), QStringLiteral("Verificar"));
    // Men from 65 and women from 60 get the warning; for example, "F" aged 62 takes the second
    // branch, and any other sexo value gets none.
    if (s.sexo == QLatin1String("M") && s.edad >= 65)
        Informacion(QStringLiteral("SOCIO EN EDAD JUBILATORIA (%1 años)").arg(s.edad),
                    QStringLiteral("Aviso"));
    else if (s.sexo == QLatin1String("F") && s.edad >= 60)
        Informacion(QStringLiteral("SOCIA EN EDAD JUBILATORIA (%1 años)").arg(s.edad),
                    QStringLiteral("Aviso"));
}

void SeleccionarSocioActivo(TServicioSocios &servicio, const cRecSet *fila)
{
    servicio.CambiarSocioActivo(fila);
    MostrarAvisosSocio(servicio, *servicio.SocioActivo());
}

void RefrescarSocioActivo(TServicioSocios &servicio)
{
    const auto activo = servicio.SocioActivo();
    if (!activo)
        return;
    try {
        auto fila = servicio.BuscarSocio(activo->codigo);
        // When the search returns nothing, the active member stays as it was.
        if (fila)
            servicio.CambiarSocioActivo(fila.get());
    } catch (const std::exception &e) {
        // The failure is reported and the active member is left unchanged.
        MensajeError(
            ConContexto(QStringLiteral("No se pudieron refrescar las propiedades del socio activo"),
                        MensajeDe(e)));
    }
}
