/*
 * Builds an employer's deduction order and reads the employer's answer. Sending: AbrirArchivoEnvio
 * loads the plans with pending news, lets the user name one news file per plan and the main file,
 * stores the chosen folder, and opens m_archivoEnvio through AbrirEnvio; ReiniciarArchivoEnvio
 * later reopens that same path without asking again. Receiving: AbrirArchivoRecepcion loads all
 * plans and the period's member orders, chooses the answer files (or reuses them while posting),
 * joins them and opens the joined file, and ClasificarRegistro then turns each line into a dues
 * collection, a plan deduction or a line not posted. Notices raised during the order are held in
 * m_avisos until GenerarOrdenCobranza knows the order was recorded. Lines not posted and load
 * errors are gathered only while loading, not while posting (EstadoGrabando).
 */
#include "collections/UProcesadorCobranzaDependencia.h"

#include "core/uFunciones.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>

namespace {

// Both choosers receive these as "filtro|mascara", joined in AsignarSelectorArchivos.
const QString kMascara = QStringLiteral("*.*");
const QString kFiltro = QStringLiteral("Todos los archivos (*.*)");

// Guards every read and write of g_listadoEnvio, which all processors in the process share.
std::mutex g_mutexListado;
TProcesadorCobranzaDependencia::TListadoEnvioNovedades g_listadoEnvio;

} // namespace

TProcesadorCobranzaDependencia::TProcesadorCobranzaDependencia() = default;
TProcesadorCobranzaDependencia::~TProcesadorCobranzaDependencia() = default;

QString TProcesadorCobranzaDependencia::ObtenerTipoAnalitica()
{
    // Cached after the first lookup; if the definition itself is empty it is looked up again on
    // every call.
    if (TipoAnaliticaDependencia.isEmpty())
        TipoAnaliticaDependencia = M().Definicion(QStringLiteral("TANA_DEPENDENCIA"));
    return TipoAnaliticaDependencia;
}

QString TProcesadorCobranzaDependencia::NombreArchivoPrestaciones()
{
    // Returning empty makes AbrirArchivoEnvio use the employer row's nom_arch_envio.
    return QString();
}

// ---- the order ----

bool TProcesadorCobranzaDependencia::GenerarOrdenCobranza(Currency importeTotal)
{
    // Drops notices left over from an earlier attempt so only this order's notices can be shown.
    m_avisos.clear();
    bool generada = false;
    try {
        generada = TProcesadorCobranza::GenerarOrdenCobranza(importeTotal);
    } catch (...) {
        // The order was not recorded: what the news said of it no longer holds.
        m_avisos.clear();
        // Boxes are never shown for an order that raised; the exception reaches the caller
        // unchanged.
        throw;
    }
    // The exchange leaves m_avisos empty before any box runs; when generation returns false the
    // notices are discarded without being shown.
    const QList<TAviso> avisos = std::exchange(m_avisos, {});
    if (generada)
        for (const TAviso &a : avisos) {
            if (a.error)
                MensajeError(a.texto, a.titulo);
            else
                MensajeAdvertencia(a.texto, a.titulo);
        }
    return generada;
}

// Only queues; nothing is shown until GenerarOrdenCobranza finishes with the order recorded.
void TProcesadorCobranzaDependencia::Avisar(const QString &texto, const QString &titulo, bool error)
{
    m_avisos.append({texto, titulo, error});
}

PRecSet TProcesadorCobranzaDependencia::FilaDependencia()
{
    auto fila = M().ObtenerAnalitica(ObtenerTipoAnalitica(), IdAnalitica);
    // LanzarError never returns, so callers always receive a non-null row.
    if (!fila)
        LanzarError(QStringLiteral("No se pudo obtener información sobre la analítica de cobro"));
    return fila;
}

PRecSet TProcesadorCobranzaDependencia::FilaSocio(const QString &idSocio)
{
    CMutual &m = M();
    // TipoAnaliticaSocio wins when set; otherwise the TANA_SOCIO definition is read on every call,
    // since it is not cached.
    const QString tipo = TipoAnaliticaSocio.isEmpty() ? m.Definicion(QStringLiteral("TANA_SOCIO"))
                                                      : TipoAnaliticaSocio;
    auto fila = m.ObtenerAnalitica(tipo, idSocio);
    if (!fila)
        LanzarError(QStringLiteral("No se encontraron los datos del socio con código ") + idSocio);
    return fila;
}

void TProcesadorCobranzaDependencia::CargarDescuentos(bool soloPendientes)
{
    Descuentos.clear();
    TServicioDependencias s = ServicioDep();
    const QString tipo = ObtenerTipoAnalitica();
    const QString periodo = Periodo.Texto();
    auto planes = s.ObtenerPlanesDependencia(tipo, IdAnalitica);
    // Maps each code to the first plan that used it. Duplicates are checked before the pending
    // filter, so two plans coded "A12" (say 7 and 9) raise even when neither has news.
    QHash<QString, QString> planDelCodigo;
    for (const cRecSet *x = planes.get(); x; x = x->Siguiente()) {
        TDescuento d;
        d.CodigoPrestacion = Valor(x, QStringLiteral("codigo_prestacion")).trimmed();
        d.IdPlan = Valor(x, QStringLiteral("idplan"));
        // A plan with no code never appears in the employer's files.
        if (d.CodigoPrestacion.isEmpty())
            continue;
        if (planDelCodigo.contains(d.CodigoPrestacion))
            LanzarError(
                QStringLiteral("Los planes %1 y %2 de la dependencia tienen el mismo "
                               "código de prestación %3")
                    .arg(planDelCodigo.value(d.CodigoPrestacion), d.IdPlan, d.CodigoPrestacion));
        planDelCodigo.insert(d.CodigoPrestacion, d.IdPlan);
        // While sending, a plan is skipped when an order of the period already carries its concept
        // or when it has no news for the period.
        if (soloPendientes &&
            (s.ExisteEnvioConcepto(d.CodigoPrestacion, tipo, periodo, IdAnalitica) ||
             !s.TieneNovedadesPlan(d.IdPlan, periodo, true)))
            continue;
        // The remaining fields are read only for plans that survive the filter.
        d.CuentaContable = Valor(x, QStringLiteral("id_cuenta_contable")).trimmed();
        d.ValorAlta = Valor(x, QStringLiteral("valor_alta"));
        d.ValorBaja = Valor(x, QStringLiteral("valor_baja"));
        const QString factor = Valor(x, QStringLiteral("factor_sueldo")).trimmed();
        // An empty factor leaves FactorSueldo as constructed; a non-numeric one raises instead of
        // being ignored.
        if (!factor.isEmpty()) {
            const auto f = Currency::DesdeTexto(factor);
            if (!f)
                LanzarError(QStringLiteral("El factor de sueldo \"%1\" del plan %2 no es un número")
                                .arg(factor, d.IdPlan));
            d.FactorSueldo = *f;
        }
        // Descuentos is a QMap, so later loops visit the plans in code order.
        Descuentos.insert(d.CodigoPrestacion, d);
    }
}

void TProcesadorCobranzaDependencia::CargarOrdenesSocios()
{
    // Cleared first so orders from an earlier load never mix with this period's.
    OrdenesSocios.clear();
    const auto filas =
        ServicioDep().ObtenerOrdenesSocios(ObtenerTipoAnalitica(), IdAnalitica, Periodo.Texto());
    for (const TOrdenSocioLeida &f : filas)
        OrdenesSocios.insert(f.idSocio,
                             {f.idSocio, f.legajo, f.descripcion, f.sueldoBruto, f.importe});
}

void TProcesadorCobranzaDependencia::AbrirEnvio()
{
    const TRutaSeparada r = SepararRuta(m_archivoEnvio);
    m_archivo = std::make_unique<TInterfazArchivoPlano>(r.Carpeta, r.Archivo);
    // The path is reported before the open is attempted, so it is recorded even when creation
    // fails.
    ArchivoEscrito(m_archivo->RutaCompleta());
    if (!m_archivo->Abrir(true, false))
        LanzarError(QStringLiteral("No se pudo crear el archivo %1").arg(m_archivoEnvio));
}

void TProcesadorCobranzaDependencia::AbrirArchivoEnvio()
{
    // ComoPropio re-raises file-layer errors as the processor's own error class.
    ComoPropio([&] {
        auto dep = FilaDependencia();
        CodigoPrestaciones = Valor(dep.get(), QStringLiteral("codigo_prestaciones")).trimmed();
        // A preset CarpetaEnvio overrides the row's path_envio, and then the choice is not stored
        // back (see below).
        const QString carpeta =
            CarpetaEnvio.isEmpty() ? Valor(dep.get(), QStringLiteral("path_envio")) : CarpetaEnvio;
        CargarDescuentos(true);
        // Plan files are asked for only when the subclass writes them and some plan has pending
        // news; with no chooser the plans cannot be named, so the step raises.
        if (EscribeArchivosNovedades() && !Descuentos.isEmpty()) {
            if (!OnBuscarArchivo) {
                Descuentos.clear();
                LanzarError(
                    QStringLiteral("No se pueden obtener los nombres de los archivos de envío"));
            }
            for (TDescuento &d : Descuentos) {
                // The proposal is the folder plus the subclass's name for the code; the chooser
                // may replace it in place.
                QString archivo = TInterfazArchivoPlano::UnirRuta(
                    carpeta, NombreArchivoConcepto(d.CodigoPrestacion));
                if (!OnBuscarArchivo(archivo, kMascara,
                                     QStringLiteral("Archivo de Interfaz para Descuento %1")
                                         .arg(d.CodigoPrestacion),
                                     kFiltro)) {
                    // Cancelling clears Descuentos so no plan keeps a half-chosen set of files.
                    Descuentos.clear();
                    LanzarError(QStringLiteral("Ejecución cancelada"));
                }
                d.Archivo = archivo;
            }
        }
        QString nombre = NombreArchivoPrestaciones();
        if (nombre.isEmpty())
            nombre = Valor(dep.get(), QStringLiteral("nom_arch_envio"));
        QString archivo = TInterfazArchivoPlano::UnirRuta(carpeta, nombre);
        // With a chooser the user can name the file even when the row gives none; without one, an
        // empty name raises.
        if (OnBuscarArchivo) {
            if (!OnBuscarArchivo(archivo, kMascara,
                                 QStringLiteral("Archivo de Interfaz para Prestaciones"),
                                 kFiltro)) {
                Descuentos.clear();
                LanzarError(QStringLiteral("Ejecución cancelada"));
            }
        } else if (nombre.isEmpty()) {
            LanzarError(
                QStringLiteral("No se indicó en la tabla un nombre de archivo para el envío"));
        }
        // Absolute paths are compared so "./x.txt" and "x.txt" are recognised as one file; a plan
        // file equal to the main file raises rather than writing both into it.
        const QString principal = QFileInfo(archivo).absoluteFilePath();
        for (const TDescuento &d : std::as_const(Descuentos))
            if (QFileInfo(d.Archivo).absoluteFilePath() == principal)
                LanzarError(QStringLiteral("El archivo de novedades del concepto %1 es el mismo "
                                           "que el de prestaciones: %2")
                                .arg(d.CodigoPrestacion, archivo));
        const TRutaSeparada r = SepararRuta(archivo);
        // Only a folder that came from the employer row is stored back with the chosen name.
        if (CarpetaEnvio.isEmpty())
            Servicio().GuardarArchivoEnvio(ObtenerTipoAnalitica(), IdAnalitica, r.Archivo,
                                           r.Carpeta);
        Observaciones =
            QStringLiteral("%1 %2").arg(QStringLiteral("Orden Cobranza"), NombreDependencia);
        // Kept so that a rerun of the unit reopens exactly this path.
        m_archivoEnvio = archivo;
        AbrirEnvio();
    });
}

void TProcesadorCobranzaDependencia::ReiniciarArchivoEnvio()
{
    // Drops the file and the notices from the failed attempt before writing the file again from
    // the start.
    m_archivo.reset();
    m_avisos.clear();
    AbrirEnvio();
}

void TProcesadorCobranzaDependencia::DescartarArchivoEnvio()
{
    m_archivo.reset();
}

bool TProcesadorCobranzaDependencia::EscribirArchivoNovedades(const QString &ruta,
                                                              const QStringList &lineas,
                                                              const QString &codigo)
{
    const TRutaSeparada r = SepararRuta(ruta);
    // Each news file gets its own file object; m_archivo stays on the main file.
    auto archivo = std::make_unique<TInterfazArchivoPlano>(r.Carpeta, r.Archivo);
    const QString completa = archivo->RutaCompleta();
    ArchivoEscrito(completa);
    try {
        // Only file-layer errors are caught here; any other exception leaves the function without
        // the cleanup below.
        if (!archivo->Abrir(true, false))
            throw EInterfazArchivoPlano(QStringLiteral("No se pudo crear el archivo %1").arg(ruta));
        for (const QString &l : lineas) {
            // Each line is written at its full length, followed by its own line end.
            archivo->Escribir(l, int(l.size()), true);
            archivo->NuevaLinea();
        }
        archivo->Cerrar();
        return true;
    } catch (const EInterfazArchivoPlano &e) {
        // The file object is released before the partial file is removed, and the failure is
        // queued as an error notice instead of raised.
        archivo.reset();
        QFile::remove(completa);
        Avisar(QStringLiteral("No se escribieron las novedades del concepto %1. %2")
                   .arg(codigo, e.Mensaje()),
               NombreDependencia, true);
        return false;
    }
}

QString TProcesadorCobranzaDependencia::CampoDerecha(const QString &texto, int ancho,
                                                     const QString &que)
{
    // Raises rather than truncates: "12345" in width 4 fails, while "12" in width 5 becomes "
    // 12".
    if (texto.size() > ancho)
        LanzarError(QStringLiteral("%1 \"%2\" no cabe en un campo de %3 caracteres del archivo "
                                   "de %4")
                        .arg(que, texto, QString::number(ancho), NombreDependencia));
    return texto.rightJustified(ancho, QLatin1Char(' '));
}

Currency TProcesadorCobranzaDependencia::SueldoPorFactor(Currency factor, Currency deducido)
{
    // Ten-thousandths times cents: exact, then to the cent half away from zero.
    const __int128 p = __int128(factor.Diezmilesimos()) * deducido.Centavos();
    // Division truncates toward zero, so adding or subtracting 5000 first rounds half away from
    // zero: 0.3333 × 0.05 gives 16665, then 21665 / 10000 = 2 cents; the example above gives
    // 125000 cents, 1250.00.
    const __int128 q = (p >= 0 ? p + 5000 : p - 5000) / 10000;
    return Currency::DesdeCentavos(static_cast<qint64>(q));
}

std::optional<Currency> TProcesadorCobranzaDependencia::LeerImporte(const QString &texto)
{
    // Up to 13 integer digits and one or two decimals: "1.5" and "0012" pass, while "1,50", "-3",
    // ".5" and "1." fail. Compiled once.
    static const QRegularExpression importe(QStringLiteral("^[0-9]{1,13}(\\.[0-9]{1,2})?$"));
    // Surrounding spaces are trimmed first, so space-padded fields are accepted.
    const QString t = texto.trimmed();
    if (!importe.match(t).hasMatch())
        return std::nullopt;
    return Currency::DesdeTexto(t);
}

// ---- the employer's answer ----

void TProcesadorCobranzaDependencia::CargarCobranza()
{
    // Both lists start empty on each load, so each load reports only its own lines and errors.
    m_noAplicados.clear();
    m_erroresMostrados.clear();
    TProcesadorCobranza::CargarCobranza();
    // Without a per-line callback, one warning lists every line not posted once the load ends.
    if (!OnRegistroNoAplicado && !m_noAplicados.isEmpty())
        MensajeAdvertencia(TextoNoAplicados(), NombreDependencia);
}

void TProcesadorCobranzaDependencia::AbrirArchivoRecepcion()
{
    ComoPropio([&] {
        auto dep = FilaDependencia();
        CargarDescuentos(false);
        CargarOrdenesSocios();
        CodigoPrestaciones = Valor(dep.get(), QStringLiteral("codigo_prestaciones")).trimmed();
        // Posting reads again what the load read, without asking.
        if (Estado() != EstadoGrabando || ArchivosRecepcion.isEmpty()) {
            const QString nombre = Valor(dep.get(), QStringLiteral("nom_arch_recepcion"));
            // An empty table name is allowed only when the user can pick the files.
            if (nombre.isEmpty() && !OnBuscarArchivos)
                LanzarError(QStringLiteral(
                    "No se indicó en la tabla un nombre de archivo para la recepción"));
            const QString propuesto = TInterfazArchivoPlano::UnirRuta(
                Valor(dep.get(), QStringLiteral("path_recepcion")), nombre);
            QStringList archivos;
            if (OnBuscarArchivos) {
                // The proposal only seeds the chooser, which replaces the whole list.
                archivos << propuesto;
                if (!OnBuscarArchivos(
                        archivos, kMascara,
                        QStringLiteral("Archivos de interfaz para %1").arg(NombreDependencia),
                        kFiltro))
                    LanzarError(QStringLiteral("Ejecución cancelada"));
            }
            // Without a chooser the proposed path is the only file.
            if (archivos.isEmpty()) {
                if (nombre.isEmpty())
                    LanzarError(QStringLiteral(
                        "No se indicó en la tabla un nombre de archivo para la recepción"));
                archivos << propuesto;
            }
            QHash<QString, QString> elegidos;
            for (const QString &a : std::as_const(archivos)) {
                // Duplicates are detected by absolute path, so picking the same file twice, even
                // under another relative name, raises.
                const QString clave = QFileInfo(a).absoluteFilePath();
                if (elegidos.contains(clave))
                    LanzarError(QStringLiteral("El archivo %1 se eligió más de una vez").arg(a));
                elegidos.insert(clave, a);
            }
            ArchivosRecepcion = archivos;
            // Only the first file's folder and name are stored as the employer's reception file.
            const TRutaSeparada r = SepararRuta(ArchivosRecepcion.first());
            Servicio().GuardarArchivoRecepcion(ObtenerTipoAnalitica(), IdAnalitica, r.Archivo,
                                               r.Carpeta);
        }
        // The files are joined again on every open, including while posting.
        ArchivoUnido = UnirArchivosRecepcion();
        AbrirArchivoUnido();
        Observaciones = QStringLiteral("%1 %2").arg(QStringLiteral("Cobranza"), NombreDependencia);
    });
}

void TProcesadorCobranzaDependencia::AbrirArchivoUnido()
{
    const TRutaSeparada r = SepararRuta(ArchivoUnido);
    m_archivo = std::make_unique<TInterfazArchivoPlano>(r.Carpeta, r.Archivo);
    if (!m_archivo->Abrir(false, true))
        LanzarError(QStringLiteral("No se pudo abrir el archivo %1").arg(ArchivoUnido));
    // Advances onto the first line, so the reader starts with a line already loaded.
    m_archivo->NuevaLinea();
}

void TProcesadorCobranzaDependencia::CerrarArchivoRecepcion()
{
    // A close error is shown, not raised, so the file object is still released and the joined file
    // can still be deleted.
    if (m_archivo) {
        try {
            m_archivo->Cerrar();
        } catch (const Exception &e) {
            MensajeError(e.Mensaje(), NombreDependencia);
        }
        m_archivo.reset();
    }
    // Subclasses that keep the joined file return false from BorraArchivoUnido.
    if (BorraArchivoUnido() && !ArchivoUnido.isEmpty())
        QFile::remove(ArchivoUnido);
}

qint64 TProcesadorCobranzaDependencia::TamanoArchivo()
{
    // Reports 0 while no file is open, so progress queries never touch a null file.
    return m_archivo ? m_archivo->Tamano() : 0;
}

qint64 TProcesadorCobranzaDependencia::PosicionArchivo()
{
    return m_archivo ? m_archivo->Posicion() : 0;
}

TRegistroNoAplicado TProcesadorCobranzaDependencia::Origen(int lineaUnida) const
{
    TRegistroNoAplicado o;
    if (lineaUnida >= 1 && lineaUnida <= m_origenes.size()) {
        o.archivo = m_origenes[lineaUnida - 1].first;
        o.linea = m_origenes[lineaUnida - 1].second;
    } else {
        o.archivo = ArchivoUnido;
        o.linea = lineaUnida;
    }
    return o;
}

void TProcesadorCobranzaDependencia::NoAplicado(const TRegistroNoAplicado &r)
{
    // The posting reads the same lines again; a line that carries no money carries nothing to
    // lose.
    if (Estado() == EstadoGrabando || r.importe.EsCero())
        return;
    // With a callback the line is still kept, so NoAplicados stays complete either way.
    m_noAplicados.append(r);
    if (OnRegistroNoAplicado)
        OnRegistroNoAplicado(r);
}

void TProcesadorCobranzaDependencia::ErrorAlCargar(const QString &texto)
{
    // Duplicate texts are dropped, so many lines with the same unknown code raise a single box.
    if (Estado() == EstadoGrabando || m_erroresMostrados.contains(texto))
        return;
    m_erroresMostrados.insert(texto);
    MensajeError(texto, NombreDependencia);
}

QString TProcesadorCobranzaDependencia::TextoNoAplicados() const
{
    QStringList l{QStringLiteral("Registros que no se aplicarán:")};
    for (const TRegistroNoAplicado &r : m_noAplicados)
        l << QStringLiteral("%1, línea %2: %3%4, %5. %6")
                 .arg(QFileInfo(r.archivo).fileName(), QString::number(r.linea), r.dato,
                      r.codigo.isEmpty() ? QString() : QStringLiteral(", código ") + r.codigo,
                      r.importe.Texto(2), r.motivo);
    return l.join(QLatin1Char('\n'));
}

QString TProcesadorCobranzaDependencia::SocioUnico(const TSociosEncontrados &e,
                                                   const TRegistroNoAplicado &origen)
{
    // Exactly one match is the member. With none, the reason depends on whether any left members
    // matched; with several, their ids are listed.
    if (e.ids.size() == 1)
        return e.ids.first();
    TRegistroNoAplicado o = origen;
    if (e.ids.isEmpty())
        o.motivo = e.deBaja > 0 ? QStringLiteral("El socio está dado de baja")
                                : QStringLiteral("No se encontró el socio");
    else
        o.motivo = QStringLiteral("Corresponde a más de un socio (%1)")
                       .arg(e.ids.join(QStringLiteral(", ")));
    NoAplicado(o);
    // Empty tells the caller that the line is already listed and must not be posted.
    return QString();
}

void TProcesadorCobranzaDependencia::RegistroDeCuota(TRegistroCobranza &r, Currency cobrado)
{
    if (cobrado.EsCero()) {
        // Nothing deducted: the order line stays open.
        r.tipo = tcNoProcesar;
        return;
    }
    const auto orden = OrdenesSocios.constFind(r.idSocio);
    r.importeCobrado = cobrado;
    // A member with no order line counts as fully collected; one ordered 1000 who had 600 deducted
    // becomes tcParcial with original 1000 and collected 600.
    r.importeOriginal = orden != OrdenesSocios.constEnd() ? orden->Importe : cobrado;
    r.tipo = r.importeOriginal != r.importeCobrado ? tcParcial : tcTotal;
    // Cleared so a dues line never carries a plan's account.
    r.codigo.clear();
}

bool TProcesadorCobranzaDependencia::RegistroDePlan(TRegistroCobranza &r, const TDescuento *plan,
                                                    const QString &codigo, Currency cobrado,
                                                    const TRegistroNoAplicado &origen)
{
    // Set first so every false return leaves the record unposted. A zero amount returns without
    // being listed, since NoAplicado would drop it anyway.
    r.tipo = tcNoProcesar;
    if (cobrado.EsCero())
        return false;
    TRegistroNoAplicado o = origen;
    o.codigo = codigo;
    o.importe = cobrado;
    if (!plan) {
        // The error box appears once per unknown code, but every line with that code is listed.
        ErrorAlCargar(QStringLiteral("No se encontró el concepto %1 en Planes").arg(codigo));
        o.motivo = QStringLiteral("No hay un plan de la dependencia con el código %1").arg(codigo);
        NoAplicado(o);
        return false;
    }
    if (plan->CuentaContable.isEmpty()) {
        o.motivo = QStringLiteral("El plan %1 (código %2) no tiene cuenta contable")
                       .arg(plan->IdPlan, plan->CodigoPrestacion);
        ErrorAlCargar(o.motivo);
        NoAplicado(o);
        return false;
    }
    r.tipo = tcDescuentos;
    r.codigo = plan->CuentaContable;
    // Plan lines are never partial: original and collected are the same amount.
    r.importeOriginal = r.importeCobrado = cobrado;
    // The deduction is a share of the salary: posting it records the salary it shows.
    if (Estado() == EstadoGrabando && !plan->FactorSueldo.EsCero()) {
        // OnAplicarSocio may veto a member; the salary is then neither stored nor reported.
        bool aplicar = true;
        if (OnAplicarSocio)
            OnAplicarSocio(r.idSocio, aplicar);
        if (aplicar) {
            const Currency sueldo = SueldoPorFactor(plan->FactorSueldo, cobrado);
            ServicioDep().ActualizarSueldoSocio(Periodo.Texto(), r.idSocio, sueldo, IdAnalitica,
                                                ObtenerTipoAnalitica());
            if (OnCambioSueldo)
                OnCambioSueldo(r.idSocio, sueldo);
        }
    }
    return true;
}

void TProcesadorCobranzaDependencia::ClasificarRegistro(TRegistroCobranza &r, const QString &codigo,
                                                        Currency cobrado,
                                                        const TRegistroNoAplicado &origen)
{
    // The dues code is checked first, so a plan sharing CodigoPrestaciones is treated as dues.
    if (codigo == CodigoPrestaciones) {
        RegistroDeCuota(r, cobrado);
        return;
    }
    const auto plan = Descuentos.constFind(codigo);
    // A code with no plan passes null, which lists the line as not posted.
    RegistroDePlan(r, plan != Descuentos.constEnd() ? &*plan : nullptr, codigo, cobrado, origen);
}

// ---- orders and commands ----

void TProcesadorCobranzaDependencia::AnularOrdenCobranza(const QString &idComprob)
{
    // Unmarking the news and annulling the order share one transaction, so one never happens
    // without the other.
    M().EjecutarEnTransaccion([&] {
        ServicioDep().DesmarcarNovedadesEnviadas(idComprob);
        TProcesadorCobranza::AnularOrdenCobranza(idComprob);
    });
}

QList<TComandoProcesadorCobranza> TProcesadorCobranzaDependencia::ObtenerComandos()
{
    auto comandos = TProcesadorCobranza::ObtenerComandos();
    if (OfreceListadoEnvio())
        comandos.append({ComandoListadoEnvio, QStringLiteral("Imprimir"),
                         QStringLiteral("Imprimir listado de envío")});
    return comandos;
}

void TProcesadorCobranzaDependencia::EjecutarComando(const TComandoProcesadorCobranza &comando,
                                                     const QStringList &parametros)
{
    // Every other command, or command 0 when the subclass does not offer the listing, goes to the
    // base class.
    if (comando.Id != ComandoListadoEnvio || !OfreceListadoEnvio()) {
        TProcesadorCobranza::EjecutarComando(comando, parametros);
        return;
    }
    // The first parameter is the order's comprobante id.
    if (parametros.isEmpty())
        LanzarError(QStringLiteral("No se indicó la orden de cobranza"));
    ImprimirListadoEnvioNovedades(parametros.first());
}

void TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(TListadoEnvioNovedades listado)
{
    std::lock_guard<std::mutex> cerrojo(g_mutexListado);
    g_listadoEnvio = std::move(listado);
}

void TProcesadorCobranzaDependencia::ImprimirListadoEnvioNovedades(const QString &idComprob)
{
    TListadoEnvioNovedades listado;
    {
        std::lock_guard<std::mutex> cerrojo(g_mutexListado);
        // The callable is copied under the lock and run outside it, so a long print never blocks a
        // registration.
        listado = g_listadoEnvio;
    }
    if (!listado)
        LanzarError(QStringLiteral("El listado de envío de novedades no está disponible"));
    CMutual &m = M();
    try {
        listado(m, IdAnalitica, ObtenerTipoAnalitica(), idComprob);
    } catch (const std::exception &e) {
        // Only std::exception is converted to the processor's error; anything else passes through.
        LanzarError(MensajeDe(e));
    }
}

// ---- file choosers ----

void AsignarSelectorArchivos(TProcesadorCobranza &procesador, bool envio)
{
    // When sending, a save dialog gets the folder and the file name separately; when receiving, an
    // open dialog gets the full path. An empty choice means cancel: false, with archivo unchanged.
    procesador.OnBuscarArchivo = [envio](QString &archivo, const QString &mascara,
                                         const QString &titulo, const QString &filtro) {
        const TRutaSeparada r = SepararRuta(archivo);
        const QString filtros = filtro + QLatin1Char('|') + mascara;
        const QString elegido =
            envio ? Dialogos::GuardarArchivo(titulo, r.Carpeta, filtros, r.Archivo)
                  : Dialogos::AbrirArchivo(titulo, archivo, filtros);
        if (elegido.isEmpty())
            return false;
        archivo = elegido;
        return true;
    };
    procesador.OnBuscarArchivos = [](QStringList &archivos, const QString &mascara,
                                     const QString &titulo, const QString &filtro) {
        // The dialog starts in the first proposed file's folder; an empty list starts it with no
        // folder.
        const QString carpeta =
            archivos.isEmpty() ? QString() : SepararRuta(archivos.first()).Carpeta;
        const QStringList elegidos =
            Dialogos::AbrirArchivos(titulo, carpeta, filtro + QLatin1Char('|') + mascara);
        if (elegidos.isEmpty())
            return false;
        archivos = elegidos;
        return true;
    };
}
