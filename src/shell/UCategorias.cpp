/*
 * Defines the eight option tables and the category classes that pass them to TCategory, each
 * choosing how its options are keyed: only the members category keys them by form identifier, the
 * rest by caption. A table row gives the caption listed, the form identifier checked against the
 * user's enabled forms, the form class created through TRegistroForms and the opening flags built
 * from P and M. Three categories change the base behaviour: members hides options by the selected
 * member's state, tables supplies fixed arguments, and system handles its password change itself.
 * TCategoryFactory builds a category from its class-name text.
 */
#include "shell/UCategorias.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "shell/USession.h"
#include "shell/fCambioPassword.h"
#include "ui/UListaReporte.h"

#include <QTreeWidget>

namespace {
// P makes AbrirForm call the form's Preparar with the option's arguments before showing it.
constexpr int P = TFormArr::LlamarPreparar;
// M makes AbrirForm open the form with exec and return its result; without M the form is shown
// modeless and AbrirForm returns 0 at once.
constexpr int M = TFormArr::Modal;
// PM does both: Preparar, then a modal exec. Most rows use it; the search row uses M alone, and
// the two Saldos rows of treasury and suppliers use P alone.
constexpr int PM = P | M;
} // namespace

// ---- Socios ----

QList<TOpcion> TCategoriaSocio::Tabla()
{
    // Members rows are keyed by form identifier (porId is true in the constructor), so captions
    // may repeat: Ordenes de Dinero appears for 74 and 10, and ABM for 9, 60 and 61, each under
    // its own key. Rows with the same form class share one form instance. TfrmPrestamo serves 74,
    // 10 and 80, and TfrmRecibos serves 47, 65, 72 and 73; each opening reaches that same form
    // with the option's own arguments.
    return {
        {QStringLiteral("Búsqueda"), 11, QStringLiteral("Tfrmsearch"), M},
        {QStringLiteral("Posibilidades de Renovación de Préstamo"), 58,
         QStringLiteral("TfrmPosibilidadesRenovacionPrestamo"), PM},
        {QStringLiteral("Ordenes de Dinero"), 74, QStringLiteral("TfrmPrestamo"), PM},
        {QStringLiteral("Ordenes de Dinero"), 10, QStringLiteral("TfrmPrestamo"), PM},
        {QStringLiteral("Ordenes de Compra"), 13, QStringLiteral("TfrmOCompra"), PM},
        {QStringLiteral("Impresión de Comprobantes"), 16,
         QStringLiteral("TfrmImpresionComprobantes"), PM},
        {QStringLiteral("Entrega de Comprobantes"), 17, QStringLiteral("TfrmEntregaComprobantes"),
         PM},
        {QStringLiteral("Listado de Cobranza"), 66, QStringLiteral("TfrmListadoCobranza"), PM},
        {QStringLiteral("Saldos"), 12, QStringLiteral("TfrmSaldoAna"), PM},
        {QStringLiteral("Ordenes de Dinero Especiales"), 80, QStringLiteral("TfrmPrestamo"), PM},
        {QStringLiteral("Evolución de la Deuda"), 69, QStringLiteral("TfrmEvolucionDeuda"), PM},
        {QStringLiteral("Cancelación de Ordenes"), 15, QStringLiteral("TfrmPagoOrdenes"), PM},
        {QStringLiteral("Modificación de Intereses"), 62,
         QStringLiteral("TfrmModificacionIntereses"), PM},
        {QStringLiteral("Recibos"), 47, QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Bonificaciones"), 65, QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Carga Anticipada de Cobranza"), 64,
         QStringLiteral("TfrmCargaAnticipadaCobranza"), PM},
        {QStringLiteral("Anulación de Carga Anticipada de Cobranza"), 72,
         QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Reversiones Bancarias"), 73, QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Prestaciones Fijas"), 14, QStringLiteral("TfrmPrestFijasSocio"), PM},
        {QStringLiteral("ABM"), 9, QStringLiteral("TfrmABMSocios"), PM},
        {QStringLiteral("ABM"), 60, QStringLiteral("TfrmABMSocios"), PM},
        {QStringLiteral("ABM"), 61, QStringLiteral("TfrmABMSocios"), PM},
    };
}

// Builds one form per distinct class of Tabla(), parented to ventana, and registers each row under
// its identifier text; the row 74, for example, is stored under "74".
TCategoriaSocio::TCategoriaSocio(QWidget *ventana)
    : TCategory(QStringLiteral("SOCIOS"), Tabla(), true, ventana)
{
}

bool TCategoriaSocio::SoloSocioVigente(int idForm)
{
    // Returns false only for 11, 9, 60 and 61 (the search and the three ABM rows), which stay
    // listed whatever the member's state. Every other identifier counts as restricted, including
    // identifiers not in the table.
    return idForm != 11 && idForm != 9 && idForm != 60 && idForm != 61;
}

bool TCategoriaSocio::OpcionVisible(const TOpcion &opcion) const
{
    // Unrestricted rows skip the member check entirely.
    if (!SoloSocioVigente(opcion.IdForm))
        return true;
    CMutual *m = MutualActual();
    // With no current mutual the option is shown; otherwise it is shown only while SocioActivoDe
    // of that mutual does not report DeBaja. The list reflects the member's state as of the last
    // CargarOpciones or Refrescar.
    return !m || !SocioActivoDe(*m).DeBaja();
}

// ---- Cobranzas ----

QList<TOpcion> TCategoriaCobranzas::Tabla()
{
    // Keyed by caption (porId is false), so captions must stay unique within this table.
    // RegistrarForm stores each row at m_opciones[caption], and a repeated caption would replace
    // the earlier row's entry.
    return {
        {QStringLiteral("Recibos"), 0, QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Códigos para Envío de Información"), 67,
         QStringLiteral("TfrmCodigosEnvioInformacion"), PM},
        {QStringLiteral("Ordenes de Cobranza"), 23, QStringLiteral("TfrmOrdCobranza"), PM},
        {QStringLiteral("Cobranza"), 24, QStringLiteral("TfrmCobranza"), PM},
        {QStringLiteral("Saldos"), 25, QStringLiteral("TfrmSaldoAna"), PM},
        {QStringLiteral("Listado de Deudas"), 63, QStringLiteral("TfrmListadoDeudas"), PM},
        {QStringLiteral("Listado de Rechazos"), 76, QStringLiteral("TfrmListadoRechazos"), PM},
        {QStringLiteral("Reglas de Cobranza"), 53, QStringLiteral("TfrmReglasCobranza"), PM},
        {QStringLiteral("Listado de Cobranza de Cuotas"), 77,
         QStringLiteral("TfrmListadoCobranzaCuotas"), PM},
        {QStringLiteral("Cantidades de Registros"), 78, QStringLiteral("TfrmTotalesRegistros"), PM},
        {QStringLiteral("Reporte Parametrizado de Socios"), 83,
         QStringLiteral("TfrmReporteParametrizadoSocios"), PM},
    };
}

// The name COBRANZAS is the key passed to FormsHabilitados to fetch this user's enabled forms for
// the category.
TCategoriaCobranzas::TCategoriaCobranzas(QWidget *ventana)
    : TCategory(QStringLiteral("COBRANZAS"), Tabla(), false, ventana)
{
}

// ---- Tesorería ----

QList<TOpcion> TCategoriaTesoreria::Tabla()
{
    // Saldos (37) lacks M, so AbrirForm runs Preparar, then shows and raises the form modeless and
    // returns 0. TfrmRecibos also serves the members and collections tables, but sharing happens
    // only within one category, so this category builds its own instance.
    return {
        {QStringLiteral("Clasificación de Pagos a Socios"), 4,
         QStringLiteral("TfrmClasificacionPagos"), PM},
        {QStringLiteral("Emisión de Cheques"), 3, QStringLiteral("TfrmEmisionCheques"), PM},
        {QStringLiteral("Listado de Cheques Emitidos"), 59,
         QStringLiteral("TfrmListadoChequesEmitidos"), PM},
        {QStringLiteral("Ordenes de Pago"), 2, QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Ordenes de Pago de Gastos"), 8, QStringLiteral("TfrmOrdPagoGastos"), PM},
        {QStringLiteral("Saldos"), 37, QStringLiteral("TfrmSaldoAna"), P},
        {QStringLiteral("ABM de Códigos de Retorno"), 38, QStringLiteral("TfrmABMCodigosRetorno"),
         PM},
        {QStringLiteral("Anulación de Cheques"), 75, QStringLiteral("TfrmAnulacionCheques"), PM},
    };
}

// Caption-keyed like every category except members; TESORERIA selects its enabled forms.
TCategoriaTesoreria::TCategoriaTesoreria(QWidget *ventana)
    : TCategory(QStringLiteral("TESORERIA"), Tabla(), false, ventana)
{
}

// ---- Cierre ----

QList<TOpcion> TCategoriaCierre::Tabla()
{
    // Entrega de Comprobantes and Impresión de Comprobantes use the same classes as members rows
    // 17 and 16. Here they are checked against this category's enabled list by their own
    // identifiers, 20 and 54.
    return {
        {QStringLiteral("Listado de Prestaciones Descontadas"), 68,
         QStringLiteral("TfrmListadoPrestacionesDescontadas"), PM},
        {QStringLiteral("Importes en Prestaciones Fijas"), 18,
         QStringLiteral("TfrmImportesPrestaciones"), PM},
        {QStringLiteral("Cierre de Prestaciones Fijas"), 19, QStringLiteral("TfrmCierreMes"), PM},
        {QStringLiteral("Entrega de Comprobantes"), 20, QStringLiteral("TfrmEntregaComprobantes"),
         PM},
        {QStringLiteral("Cortes por Dependencia"), 21, QStringLiteral("TfrmCortesPorDependencia"),
         PM},
        {QStringLiteral("Impresión de Comprobantes"), 54,
         QStringLiteral("TfrmImpresionComprobantes"), PM},
        {QStringLiteral("Anulación y Baja de Comprobantes"), 22,
         QStringLiteral("TfrmAnulacionBajaComprob"), PM},
        {QStringLiteral("Exportación de Archivos"), 82, QStringLiteral("TfrmExportacionArchivos"),
         PM},
    };
}

TCategoriaCierre::TCategoriaCierre(QWidget *ventana)
    : TCategory(QStringLiteral("CIERRE"), Tabla(), false, ventana)
{
}

// ---- Contabilidad ----

QList<TOpcion> TCategoriaContabilidad::Tabla()
{
    // Anulación y Baja de Comprobantes reuses the closing table's class under identifier 27.
    // Within this table every class occurs once, so each row gets its own form.
    return {
        {QStringLiteral("Ejercicios y Períodos"), 26, QStringLiteral("TfrmEjerciciosPeriodos"), PM},
        {QStringLiteral("Anulación y Baja de Comprobantes"), 27,
         QStringLiteral("TfrmAnulacionBajaComprob"), PM},
        {QStringLiteral("ABM de Cuentas Contables"), 28, QStringLiteral("TfrmABMCuentasContables"),
         PM},
        {QStringLiteral("Saldo por Dependencia"), 79, QStringLiteral("TfrmSaldoPorDependencia"),
         PM},
        {QStringLiteral("Actividad por Dependencia"), 81,
         QStringLiteral("TfrmActividadPorDependencia"), PM},
    };
}

TCategoriaContabilidad::TCategoriaContabilidad(QWidget *ventana)
    : TCategory(QStringLiteral("CONTABILIDAD"), Tabla(), false, ventana)
{
}

// ---- Proveedores ----

QList<TOpcion> TCategoriaProveedores::Tabla()
{
    // Saldos (29) opens like the treasury one, with Preparar and a modeless show. Liquidación de
    // Proveedores opens TfrmRecibos under identifier 1.
    return {
        {QStringLiteral("Liquidación de Proveedores"), 1, QStringLiteral("TfrmRecibos"), PM},
        {QStringLiteral("Saldos"), 29, QStringLiteral("TfrmSaldoAna"), P},
        {QStringLiteral("ABM"), 41, QStringLiteral("TfrmABMProveedores"), PM},
        {QStringLiteral("Planes"), 42, QStringLiteral("TfrmABMPlanes"), PM},
    };
}

TCategoriaProveedores::TCategoriaProveedores(QWidget *ventana)
    : TCategory(QStringLiteral("PROVEEDORES"), Tabla(), false, ventana)
{
}

// ---- Tablas ----

QList<TOpcion> TCategoriaTablas::Tabla()
{
    // Every row here takes its arguments from the override below, never from a builder registered
    // in TRegistroForms.
    return {
        {QStringLiteral("ABM de Países, Provincias y Localidades"), 30,
         QStringLiteral("TfrmABMPaisesProvinciasLocalidades"), PM},
        {QStringLiteral("ABM de Tipos de Documento"), 31, QStringLiteral("TfrmABMTiposDocumento"),
         PM},
        {QStringLiteral("ABM de Conceptos de Descuento"), 32,
         QStringLiteral("TfrmABMConceptosDescuento"), PM},
        {QStringLiteral("ABM de Motivos de Alta"), 33, QStringLiteral("TfrmABMMotivosAlta"), PM},
        {QStringLiteral("ABM de Tipos de Socio"), 34, QStringLiteral("TfrmABMTiposSocio"), PM},
        {QStringLiteral("ABM de Estados de Socios"), 71, QStringLiteral("TfrmABMEstadosSocios"),
         PM},
        {QStringLiteral("ABM de Formularios"), 35, QStringLiteral("TfrmABMFormularios"), PM},
        {QStringLiteral("ABM de Tipos de Empleado"), 36, QStringLiteral("TfrmABMTiposEmpleado"),
         PM},
        {QStringLiteral("ABM de Bancos"), 39, QStringLiteral("TfrmABMBancos"), PM},
        {QStringLiteral("ABM de Dependencias"), 40, QStringLiteral("TfrmABMDependencias"), PM},
        {QStringLiteral("ABM de Dependencias por Lugar de Instalación"), 48,
         QStringLiteral("TfrmABMDependenciasPorLugarInstalacion"), PM},
        {QStringLiteral("ABM de Formas de Cobro/Pago"), 50,
         QStringLiteral("TfrmABMFormasCobroPago"), PM},
        {QStringLiteral("Formas de Cobro/Pago por Opción"), 51,
         QStringLiteral("TfrmFormasCobroPagoPorOpcion"), PM},
        {QStringLiteral("ABM de Chequeras"), 52, QStringLiteral("TfrmABMChequeras"), PM},
    };
}

TCategoriaTablas::TCategoriaTablas(QWidget *ventana)
    : TCategory(QStringLiteral("TABLAS"), Tabla(), false, ventana)
{
}

QStringList TCategoriaTablas::ArgumentosOpcion(const TOpcion &opcion)
{
    // Identifier 30, the countries, provinces and localities row, receives the text "0".
    if (opcion.IdForm == 30)
        return {QStringLiteral("0")};
    // Every other row receives one empty text, the same default the base uses when no builder is
    // registered.
    return {QString()};
}

// ---- Sistema ----

QList<TOpcion> TCategoriaSistema::Tabla()
{
    // The password row uses IdCambioPassword (46) so that EjecutarOpcion can single it out. Its
    // class is registered by the shell at static initialisation, so Crear finds it.
    return {
        {QStringLiteral("Parámetros"), 43, QStringLiteral("TfrmParametros"), PM},
        {QStringLiteral("Configuración"), 44, QStringLiteral("TfrmConfiguracion"), PM},
        {QStringLiteral("ABM de Usuarios"), 45, QStringLiteral("TfrmABMUsuarios"), PM},
        {QStringLiteral("ABM de Usuarios y Perfiles"), 70, QStringLiteral("TfrmUsuariosPerfiles"),
         PM},
        {QStringLiteral("ABM de Perfiles y Accesos"), 49, QStringLiteral("TfrmABMPerfilesAccesos"),
         PM},
        {QStringLiteral("Cambio de contraseña"), IdCambioPassword,
         QStringLiteral("TfrmCambioPassword"), PM},
        {QStringLiteral("Depuración"), 55, QStringLiteral("TfrmDepuracion"), PM},
        {QStringLiteral("Depuración con Saldo"), 56, QStringLiteral("TfrmDepuracionConSaldo"), PM},
        {QStringLiteral("Restauración"), 57, QStringLiteral("TfrmRestauracion"), PM},
    };
}

TCategoriaSistema::TCategoriaSistema(QWidget *ventana)
    : TCategory(QStringLiteral("SISTEMA"), Tabla(), false, ventana)
{
}

// Overrides the base so that the password change can act on what the user typed once the dialog
// closes.
void TCategoriaSistema::EjecutarOpcion(QTreeWidget *sender)
{
    QTreeWidgetItem *item = ItemSeleccionado(sender);
    // Nothing happens unless a selected item carries a form identifier.
    if (!item || !DatoItem(item).isValid())
        return;
    const TOpcion *op = OpcionDeId(DatoItem(item).toInt());
    // An identifier not in the table is ignored.
    if (!op)
        return;
    if (op->IdForm != IdCambioPassword) {
        // Other rows open with one empty text as argument, without consulting ArgumentosOpcion or
        // any registered builder.
        AbrirForm(ClaveDe(*op), {QString()});
        return;
    }
    // The session supplies both the user's short name and the change itself; without a session the
    // row does nothing.
    if (!m_sesion)
        return;
    // Taken before opening because it is the same instance AbrirForm shows, so after exec it still
    // holds the texts the user typed. The cast relies on the row's class being TfrmCambioPassword.
    auto *frm = static_cast<TfrmCambioPassword *>(Form(IdCambioPassword));
    // The form is prepared with the session's short name; any result other than Accepted leaves
    // the password untouched.
    if (AbrirForm(ClaveDe(*op), {m_sesion->NombreCorto()}) != QDialog::Accepted)
        return;
    try {
        const int r = m_sesion->CambiarMiPassword(frm->PasswordActual(), frm->NuevaPassword(),
                                                  frm->NuevaPassword());
        // Only the ActualIncorrecta status produces a message here; other results pass silently.
        if (r == TSession::ActualIncorrecta)
            MensajeError(QStringLiteral("La contraseña actual ingresada es incorrecta"),
                         op->Caption);
    } catch (const ESessionError &e) {
        // Session failures are shown under the option's caption instead of propagating to the
        // caller.
        MensajeError(e.Mensaje(), op->Caption);
    }
}

// ---- Factory ----

TCategory *TCategoryFactory::Create(const QString &nombre, QWidget *ventana)
{
    // Matches the exact text; the members name is TCategoriaSocios, while the class built is
    // TCategoriaSocio. The object is heap-allocated and owned by the caller.
    if (nombre == QLatin1String("TCategoriaSocios"))
        return new TCategoriaSocio(ventana);
    if (nombre == QLatin1String("TCategoriaCobranzas"))
        return new TCategoriaCobranzas(ventana);
    if (nombre == QLatin1String("TCategoriaTesoreria"))
        return new TCategoriaTesoreria(ventana);
    if (nombre == QLatin1String("TCategoriaCierre"))
        return new TCategoriaCierre(ventana);
    if (nombre == QLatin1String("TCategoriaContabilidad"))
        return new TCategoriaContabilidad(ventana);
    if (nombre == QLatin1String("TCategoriaProveedores"))
        return new TCategoriaProveedores(ventana);
    if (nombre == QLatin1String("TCategoriaTablas"))
        return new TCategoriaTablas(ventana);
    if (nombre == QLatin1String("TCategoriaSistema"))
        return new TCategoriaSistema(ventana);
    // Any other text, including an empty one, throws instead of returning null.
    throw ECategoryError(QStringLiteral("No existe la categoría ") + nombre);
}
