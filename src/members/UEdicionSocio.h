#pragma once
// The rules of the member form "ABM de Socios", without widgets: the member being edited as the
// form shows it, the mode, the permissions, the validity of the keys, the other discounts and
// presented forms waiting to be saved, the approved amount, what the form enables and why, the
// field checks with their messages, and the save as one unit of work. The form copies its
// widgets into the unit and shows what the unit answers; nothing here shows anything.

#include "members/UServicioSocios.h"

#include <QHash>
#include <QList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

enum TPermisoABMSocios {
    pabmsSueldo,
    pabmsAprobado,
    pabmsNivel,
    pabmsCBUModificacion,
    pabmsCodigoCobranza,
    pabmsVerificarDatos,
    pabmsFechaBaja,
    pabmsObservaciones,
    pabmsFechaCertificacion
};

// The highest approved amount a user may give over a base amount: the base plus the user's
// allowed increase, to the cent (half away from zero), the increase taken as the decimal it
// was given as. The member form and the member frame of other forms both use it.
Currency LimiteAumentoAprobado(Currency base, const TSessionBase *sesion);
// The refusal of an amount above that limit.
QString MensajeAumentoNoAutorizado(const TSessionBase *sesion);

// A set of TPermisoABMSocios, bit n for the permission n; the full set is 511.
class TPermisosABMSocios
{
public:
    constexpr TPermisosABMSocios(unsigned bits = 0) : m_bits(bits & 511u) {}
    static constexpr TPermisosABMSocios Todos() { return TPermisosABMSocios(511u); }
    constexpr bool Tiene(TPermisoABMSocios p) const { return (m_bits >> p) & 1u; }
    constexpr unsigned Bits() const { return m_bits; }
    constexpr bool operator==(const TPermisosABMSocios &) const = default;

private:
    unsigned m_bits;
};

// Consulta: the active member has left; only the leaving date can be saved.
enum class TModoEdicion { Edicion, Nuevo, Consulta };

// The account types in the order the form lists them; each is stored as its definition's code.
enum class TTipoCuentaBanco { Ninguna, CajaAhorro, CuentaCorriente };

// The member as the form shows it: the text as typed where a field may hold something that is
// not yet a value (dates, amounts, levels), and the code of each list's choice, empty when
// nothing is chosen.
struct TCamposSocio
{
    QString apellido;
    QString nombre;
    QString idTipoDocumento;
    QString nroDocumento;
    QString fechaNacimiento; // "dd/mm/yyyy"; empty (or only the slashes): none
    QString sexo;            // "M", "F"
    QString domicilio;
    QString idLocalidad;
    QString codigoPostal;
    QString telefonoP;
    QString celular;
    QString email;
    QString idDependencia;
    QString legajo;
    QString lugarTrabajo;
    QString telefonoL;
    QString cuil;
    QString idTipoEmpleado;
    QString sueldoBruto;
    QString diaCobro;
    QString idTipoSocio;
    QString referencia;
    QString fechaCertificacion;
    TTipoCuentaBanco tipoCuentaBanco = TTipoCuentaBanco::Ninguna;
    QString cbu1;
    QString cbu2;
    bool cobraAdelanto = false;
    bool debitoAutorizado = false;
    QString nivel;
    QString nivelAnterior;
    QString aprobado; // as typed; the amount in force is TEdicionSocio::AprobadoIngresado
    QString fechaIngreso;
    QString fechaBaja;
    QString idMotivoAlta;
    // The list's first entry ("OK") is the empty code; nothing: no entry chosen.
    std::optional<QString> idEstado = QString();
    QString codigoCobranza;
    QString observaciones;
    bool verificarDatos = false;

    bool operator==(const TCamposSocio &) const = default;
};

// An entry of one of the form's lists.
struct TOpcionSocio
{
    QString codigo;
    QString descripcion;
};

// The lists the form offers, ordered by description. estados starts with "OK" (no state).
struct TListasSocio
{
    QList<TOpcionSocio> localidades;
    QList<TOpcionSocio> tiposDocumento;
    QList<TOpcionSocio> dependencias;
    QList<TOpcionSocio> tiposEmpleado;
    QList<TOpcionSocio> tiposSocio;
    QList<TOpcionSocio> motivosAlta;
    QList<TOpcionSocio> estados;
};

// What a pending row does when the member is saved.
enum class TEstadoPendiente {
    Ignorar,      // stored and unchanged: nothing
    Alta,         // inserted
    Modificacion, // stored: updated
    Baja,         // stored: deleted
    NoMostrar     // never stored, and not the member's: nothing
};

// A concept of the other discounts: every concept has a row, the member's or free.
struct TDescuentoPendiente
{
    QString concepto;
    QString texto;
    Currency importe;
    TEstadoPendiente estado = TEstadoPendiente::NoMostrar;

    // In the member's list; a removed or never stored row leaves its concept free.
    bool DelSocio() const
    {
        return estado != TEstadoPendiente::Baja && estado != TEstadoPendiente::NoMostrar;
    }
    bool operator==(const TDescuentoPendiente &) const = default;
};

// A form of the catalogue, in the presented or the not-presented list.
struct TFormularioPendiente
{
    QString id;
    QString texto;
    TEstadoPendiente estado = TEstadoPendiente::Ignorar; // Ignorar, Alta or Baja

    bool operator==(const TFormularioPendiente &) const = default;
};

// What the form enables. Everything but the leaving date waits outside consultation; the
// fields below it also need their permission.
struct THabilitacionSocio
{
    bool datos = false;              // the fields, the lists and their buttons
    bool sueldo = false;             // pabmsSueldo
    bool aprobado = false;           // pabmsAprobado
    bool nivel = false;              // pabmsNivel: the level and the previous level
    bool codigoCobranza = false;     // pabmsCodigoCobranza
    bool cbu = false;                // a new member's bank key, or pabmsCBUModificacion
    bool verificarDatos = false;     // pabmsVerificarDatos
    bool fechaBaja = false;          // pabmsFechaBaja, also in consultation
    bool observaciones = false;      // pabmsObservaciones
    bool fechaCertificacion = false; // pabmsFechaCertificacion
    bool cbuRequerida = false;       // an account type other than "Ninguna" needs the bank key
    bool nuevo = false;              // not while a new member is typed, nor in consultation
    bool cancelar = false;
    bool buscar = false;
    // In consultation the leaving-date permission; otherwise every required field, a valid
    // document and CUIL, and both bank-key blocks valid (or, without an account, both empty).
    bool grabar = false;

    bool operator==(const THabilitacionSocio &) const = default;
};

// The validity of the keys, as their checks (or the load of a stored member) left it.
struct TValidezSocio
{
    bool cuil = false;
    bool cbu1 = false;
    bool cbu2 = false;
    bool documento = true; // until its check finds what is not a digit or a point

    bool operator==(const TValidezSocio &) const = default;
};

// What a save did, for the form to tell.
struct TGrabacionSocio
{
    QString codigo; // the member saved
    QString aviso;  // information to show, if any
};

class TEdicionSocio
{
public:
    explicit TEdicionSocio(CMutual &mutual);
    ~TEdicionSocio();
    TEdicionSocio(const TEdicionSocio &) = delete;
    TEdicionSocio &operator=(const TEdicionSocio &) = delete;

    CMutual &Mutual() const { return m_mutual; }

    // ---- opening ----
    TPermisosABMSocios Permisos() const { return m_permisos; }
    void AsignarPermisos(TPermisosABMSocios permisos) { m_permisos = permisos; }
    TModoEdicion Modo() const { return m_modo; }
    bool ModoConsulta() const { return m_modo == TModoEdicion::Consulta; }
    bool ModoNuevo() const { return m_modo == TModoEdicion::Nuevo; }
    void AsignarModoConsulta(bool consulta);

    // Reads the parameters and the lists. A part that cannot be read is reported with what
    // could not be done ("No se pudieron buscar las localidades") and the rest is read.
    using TAlFallar = std::function<void(const QString &queNoSePudo, const std::exception &e)>;
    void CargarListas(const TAlFallar &alFallar);
    const TListasSocio &Listas() const { return m_listas; }

    // ---- the member ----
    // Loads the member with its discounts and forms; an empty code, or a member that does not
    // exist, gives an empty record. Returns the messages for stored codes the lists lack (their
    // choice is left empty). Raises on failure and then leaves everything as it was.
    QStringList Cargar(const QString &codigo);
    // An empty record for a new member (not in consultation). Raises as Cargar.
    void Nuevo();
    // The member shown; empty for a new record.
    const QString &Codigo() const { return m_codigo; }
    const TCamposSocio &Campos() const { return m_campos; }
    // What the form shows now. The validity flags change only through the checks below.
    void AsignarCampos(const TCamposSocio &campos) { m_campos = campos; }
    const TValidezSocio &Validez() const { return m_validez; }

    // ---- field checks, run when a field is left: the message to show, or nothing ----
    std::optional<QString> VerificarDocumento();
    // The CUIL's check digit; eleven zeros stand for an unknown CUIL and pass.
    std::optional<QString> VerificarCUIL();
    // Other members with the CUIL just checked; nothing when it is not a valid CUIL, is the
    // placeholder, or nobody else has it.
    PRecSet CUILDuplicados();
    // The user does not keep a duplicated CUIL: it is cleared.
    void RechazarCUIL();
    std::optional<QString> VerificarCBU1();
    std::optional<QString> VerificarCBU2();
    std::optional<QString> VerificarSueldo();
    // The typed approved amount against the calculated one plus the user's allowed increase;
    // a refused amount gives way to the one in force.
    std::optional<QString> VerificarAprobado();
    // The employer was chosen: a new member takes its initial level.
    void ElegirDependencia();
    // "La fecha %1 es inválida" for a date that does not exist (31/02/1990) or is typed by
    // halves; an empty date passes here (a required one is missing, see Faltantes).
    std::optional<QString> VerificarFechaNacimiento();
    std::optional<QString> VerificarFechaIngreso();
    std::optional<QString> VerificarFechaBaja();
    std::optional<QString> VerificarFechaCertificacion();

    // ---- amounts ----
    // The typed salary; nothing when it is not an amount.
    std::optional<Currency> Sueldo() const;
    Currency TotalDescuentos() const;
    // (salary x DESC_APORTES - other discounts) x the employer's approval share, rounded to
    // cents; 0 when not positive.
    Currency AprobadoCalculado() const;
    // The highest approved amount the user may give: the calculated one plus the user's
    // allowed increase, rounded to cents.
    Currency LimiteAprobado() const;
    Currency AprobadoIngresado() const { return m_aprobado; }
    // What the last change left for the user to read (the approved amount lowered to the
    // limit when the calculated amount changed); given once.
    std::optional<QString> TomarAviso();

    // ---- pending rows; false when the row is not one the change applies to ----
    const QList<TDescuentoPendiente> &Descuentos() const { return m_descuentos; }
    // A free concept becomes the member's with the amount (positive, kept in cents).
    bool AgregarDescuento(int indice, Currency importe);
    bool QuitarDescuento(int indice);
    bool ModificarDescuento(int indice, Currency importe);
    const QList<TFormularioPendiente> &FormulariosNoPresentados() const { return m_noPresentados; }
    const QList<TFormularioPendiente> &FormulariosPresentados() const { return m_presentados; }
    // Moves the form to the end of the other list.
    bool PresentarFormulario(int indice);
    bool RetirarFormulario(int indice);

    // ---- actions ----
    THabilitacionSocio Habilitacion() const;
    bool CamposRequeridos() const;
    // Why "Grabar" is not enabled, by the captions of the fields: a required one empty
    // ("Apellido"), or one whose value is not valid ("C.U.I.L. (inválido)"), in the order of
    // the form. Empty when only the mode or the permissions stand in the way.
    QStringList Faltantes() const;
    // What the form shows differs from the member as loaded (or from the empty record): a
    // field, the approved amount in force, a pending discount or form.
    bool HayCambios() const;
    // The record as socios stores it; EValida for a date or an amount that is not one.
    TDatosSocio Datos() const;
    // The first sentence of a failed save's message.
    QString QueNoSePudoGrabar() const;
    // Saves in one unit of work: the member (inserted or updated, with its audit copy), its
    // discounts and forms, the approved amount, and the debit registrations a changed bank key
    // or document invalidates; in consultation only the leaving date. A stored member is saved
    // only while its row is as it was loaded: otherwise ESocioModificado. The unit takes the
    // new code and the stored state only after the commit; on failure it raises and nothing is
    // written or changed. EValida when Habilitacion() does not allow saving.
    TGrabacionSocio Grabar();

private:
    struct TDependencia
    {
        Currency porcentAprob;
        QString nivelInicial;
    };
    TServicioSocios Servicio() const { return TServicioSocios(m_mutual); }
    static TCamposSocio CamposVacios();
    void RestablecerAprobado();
    // The approved amount lowered to the limit, when the calculated amount changed since the
    // approved amount was set and the amount in force is above the new limit.
    std::optional<Currency> AprobadoAjustado() const;
    static QString AvisoAprobadoReducido(Currency importe);
    // The calculated amount changed: an approved amount above the new limit is lowered to it.
    void AjustarAprobado();
    std::optional<QString> VerificarFecha(const QString &texto) const;
    bool Editable() const { return m_modo != TModoEdicion::Consulta; }
    void GrabarPendientes(TServicioSocios &s, const QString &codigo, Currency aprobado) const;
    void TomarGrabacion(const QString &codigo, std::unique_ptr<cSocio> imagen,
                        const QString &imagenFila);

    CMutual &m_mutual;
    TPermisosABMSocios m_permisos;
    TModoEdicion m_modo = TModoEdicion::Edicion;
    TListasSocio m_listas;
    QHash<QString, TDependencia> m_dependencias;
    QString m_descAportes; // the parameter as written, applied exactly

    QString m_codigo;
    TCamposSocio m_campos;
    TValidezSocio m_validez;
    Currency m_aprobado;
    Currency m_calculadoVigente; // the calculated amount m_aprobado was last set against
    std::optional<QString> m_aviso;
    // As loaded, to tell what changed.
    TCamposSocio m_camposCargados;
    Currency m_aprobadoCargado;
    // The stored columns as loaded, which a save requires unchanged (TServicioSocios::Imagen).
    QString m_imagenFila;
    std::unique_ptr<cSocio> m_imagenAnterior; // the stored member, to compare after a save
    QList<TDescuentoPendiente> m_descuentos;
    QList<TFormularioPendiente> m_noPresentados;
    QList<TFormularioPendiente> m_presentados;
};
