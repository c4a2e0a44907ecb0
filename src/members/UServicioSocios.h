#pragma once
// The member operations of the service object: searches, insert and update with their audit
// copy, leaving date, levels and certifications, approved amount, salary changes, other
// discounts, presented forms, commitments per period, and the lists the member form shows.
// Every statement runs through the service object, so a database failure follows its error
// convention.

#include "core/uMutual.h"
#include "members/USocio.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>

// A member edited by two workstations: the second save finds the row changed.
ORBELIA_EXCEPCION(ESocioModificado, ESocioError);

// Everything the member form writes to socios.
struct TDatosSocio
{
    QString apellido;
    QString nombre;
    QString idTipoDocumento;
    QString nroDocumento;
    QDate fechaNacimiento;
    QString sexo;
    QString domicilio;
    QString idLocalidad;
    QString codigoPostal;
    QString telefonoP;
    QString idDependencia;
    QString legajo;
    QString telefonoL;
    QString idTipoEmpleado;
    QString cuil;
    Currency sueldoBruto;
    QString diaCobro;
    QString tipoCuentaBanco;
    QString cbu1;
    QString cbu2;
    bool cobraAdelanto = false;
    int nivel = 0;
    QString nivelAnterior;
    Currency aprobado;
    bool debitoAutorizado = false;
    QString lugarTrabajo;
    QString idTipoSocio;
    QString referencia;
    QDate fechaIngreso;
    QDate fechaBaja;
    QString idMotivoAlta;
    QString idEstado;
    QString codigoCobranza;
    bool verificarDatos = false;
    QString observaciones;
    QDate fechaCertificacion;
    QString celular;
    QString email;

    // "Apellido, Nombre": the display name and the pay-to name.
    QString Descripcion() const { return apellido + QStringLiteral(", ") + nombre; }
};

class TServicioSocios
{
public:
    explicit TServicioSocios(CMutual &mutual) : m(mutual) {}

    CMutual &Mutual() const { return m; }

    // ---- searches ----
    PRecSet BuscarSocio(const QString &codigo);
    // BuscarSocio plus the column "imagen": the image of the columns the member form writes,
    // read in the same statement as the values it shows.
    PRecSet BuscarSocioParaEditar(const QString &codigo);
    PRecSet BuscarSociosPorNombre(const QString &texto);
    PRecSet BuscarSociosPorLegajo(const QString &texto);
    // The rebuilt name pattern: "perez ju" -> "perez% ju%"; a typed % or _ matches itself.
    // Case is left to the column's collation.
    static QString PatronNombre(const QString &texto);

    // ---- the record ----
    // BuscarSocio then LlenarSocio; nothing when the member does not exist (a failure raises).
    std::unique_ptr<cSocio> CargarSocio(const QString &codigo);
    // Fills the record from a row of BuscarSocio; withdraws an expired certified level.
    void LlenarSocio(cSocio &socio, const cRecSet *fila);
    // The active member (nothing until one is chosen).
    std::shared_ptr<cSocio> SocioActivo() const;
    // Replaces the active member with one filled from the row.
    void CambiarSocioActivo(const cRecSet *fila);

    // ---- insert and update ----
    // The new member's code.
    QString AltaSocio(const TDatosSocio &d);
    void ModificarSocio(const QString &codigo, const TDatosSocio &d);
    // The image of the columns the member form writes (every value quoted, NULL as NULL), as
    // BuscarSocioParaEditar gives it; empty when the member does not exist. Read inside a
    // transaction with bloquear, the row stays locked until it ends.
    QString ImagenSocio(const QString &codigo, bool bloquear = false);
    // Locks the member's row and raises ESocioModificado ("El socio fue modificado por otro
    // usuario mientras lo editaba. Vuelva a cargarlo.") when its image is not the one loaded.
    // Must run inside the transaction of the save it guards.
    void VerificarSinCambios(const QString &codigo, const QString &imagen);
    // A null date clears the leaving date.
    void ActualizarFechaBaja(const QString &codigo, const QDate &fecha);
    void CambiarNivelSocio(const QString &codigo, int nivel, bool guardarParaCierre);
    void ActualizarAprobado(const QString &codigo, Currency importe);
    PRecSet BuscarCUILDuplicado(const QString &cuil, const QString &excluir);
    void ActualizarSueldoSocio(const QString &periodo, const QString &codigo,
                               const QString &nuevoSueldo, const QString &idAnaliticaDep,
                               const QString &tipoAnaliticaDep);

    // ---- employers, states, parameters ----
    bool UtilizaCertificaciones(const QString &dependencia);
    QString PorcentajeAprobacion(const QString &dependencia);
    QString DescripcionDependencia(const QString &dependencia);
    QString DescripcionEstadoSocio(const QString &estado);
    QString Parametro(const QString &nombre) { return m.Parametro(nombre); }

    // ---- other discounts ----
    PRecSet ListarConceptosDescuento();
    PRecSet ListarDescuentosSocio(const QString &codigo);
    void AltaDescuentoSocio(const QString &codigo, const QString &concepto, Currency importe);
    void ModificarDescuentoSocio(const QString &codigo, const QString &concepto, Currency importe);
    void BajaDescuentoSocio(const QString &codigo, const QString &concepto);

    // ---- presented forms ----
    PRecSet ListarFormulariosNoPresentados(const QString &codigo);
    PRecSet ListarFormulariosPresentados(const QString &codigo);
    void BajaFormularioSocio(const QString &codigo, const QString &formulario);
    void AltaFormularioSocio(const QString &codigo, const QString &formulario);

    // ---- commitments ----
    // The period of the N from inicio with the largest commitment (earliest on ties); empty
    // when there is none.
    QString PeriodoMayorCompromiso(const QString &codigo, const QString &inicio,
                                   const QStringList &excluidos, int periodos);
    PRecSet CompromisosFijosPeriodo(const QString &codigo, const QString &periodo);
    PRecSet CuotasPendientesPeriodo(const QString &tipoAnalitica, const QString &codigo,
                                    const QStringList &excluidos, const QString &cuenta,
                                    const QString &periodo);

    // ---- debit registrations ----
    // Marks the member's registrations with the banks of that analytic type as no longer
    // valid (only with one bank when idAnalitica is given); the registrations changed.
    qint64 InvalidarAltasDebito(const QString &codigo, const QString &tipoAnalitica,
                                const QString &idAnalitica = QString());
    // Changed bank key or document: the banks must register the member again. The collections
    // area installs its bank processor's rule; until it does, every bank's registration goes.
    void ActualizarAltasDebito(const cSocio &anterior, const cSocio &nuevo);
    using TActualizacionAltasDebito =
        std::function<void(CMutual &mutual, const cSocio &anterior, const cSocio &nuevo)>;
    static void InstalarActualizacionAltasDebito(TActualizacionAltasDebito actualizacion);
    static bool ActualizacionAltasDebitoInstalada();

    // ---- lists of the member form ----
    PRecSet ListarLocalidades();
    PRecSet ListarTiposDocumento();
    PRecSet ListarDependencias();
    PRecSet ListarTiposEmpleado();
    PRecSet ListarTiposSocio();
    PRecSet ListarMotivosAlta();
    PRecSet ListarEstadosSocios();

private:
    // Column and value of every column the form writes, in the order of the insert; the
    // columns only an insert writes (as NULL) carry an empty value.
    QList<QPair<QString, QString>> Valores(const TDatosSocio &d) const;
    // The expression of ImagenSocio over socios s.
    QString ExpresionImagen() const;
    void AltaAuditoria(const QString &codigo, QChar operacion);
    QString CondExcluidos(const QString &campo, const QStringList &excluidos) const;

    CMutual &m;
};
