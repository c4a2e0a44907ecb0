/*
 * Builds the city government's payroll order and reads its answer. Registro assembles the
 * fixed-width record from the member's row. EscribirRegistro uses it for one line per member of
 * the main file, and CerrarArchivoEnvio uses it for the plans' news files after closing that file.
 * On reception, UnirArchivosRecepcion checks every received file and copies the accepted lines
 * into one joined file, recording each line's origin in m_origenes. LeerRegistro then reads the
 * joined file line by line and uses Origen to report problems against the received file and line.
 */
#include "collections/UProcesadorCobranzaGobiernoCiudad.h"

#include "core/uFunciones.h"

namespace {

using EGobierno = EProcesadorCobranzaGobiernoCiudad;

// The received fields (1-based columns).
struct TCamposRecibidos
{
    QString documento;     // 15-22
    QString tipoDocumento; // 23
    QString codigo;        // 67-69
    QString centavos;      // 70-76
};

// Cuts the fields by fixed position, so the line must hold at least 76 characters
// (UnirArchivosRecepcion enforces this) or the last fields come back short. The code is trimmed,
// so a blank code field becomes empty, and LeerRegistro reports that as a missing code.
TCamposRecibidos Campos(const QString &l)
{
    return {l.mid(14, 8), l.mid(22, 1), l.mid(66, 3).trimmed(), l.mid(69, 7)};
}

} // namespace

TProcesadorCobranzaGobiernoCiudad::TProcesadorCobranzaGobiernoCiudad()
{
    NombreDependencia = QStringLiteral("Gobierno de la Ciudad");
}

TProcesadorCobranzaGobiernoCiudad::~TProcesadorCobranzaGobiernoCiudad() = default;

// Every check in this file raises through here, and since it never returns, the first failing
// check ends the record.
void TProcesadorCobranzaGobiernoCiudad::LanzarError(const QString &mensaje)
{
    throw EGobierno(mensaje);
}

QString TProcesadorCobranzaGobiernoCiudad::NombreArchivoConcepto(const QString &codigo)
{
    // Month and day are zero-padded to two digits: code "123" on 5 March gives "N1230305".
    return QStringLiteral("N%1%2%3")
        .arg(codigo)
        .arg(Fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(Fecha.day(), 2, 10, QLatin1Char('0'));
}

QString TProcesadorCobranzaGobiernoCiudad::NombreArchivoPrestaciones()
{
    // Same pattern with the fixed code 604, so 14 November gives "N6041114".
    return QStringLiteral("N604%1%2")
        .arg(Fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(Fecha.day(), 2, 10, QLatin1Char('0'));
}

// ---- the order ----

QString TProcesadorCobranzaGobiernoCiudad::Registro(const QString &idSocio, const QString &codigo,
                                                    Currency importe)
{
    // Checks run in field order and each one raises, so a member with several bad values sees only
    // the first.
    auto socio = FilaSocio(idSocio);
    const QString cuil = SoloDigitos(Valor(socio.get(), QStringLiteral("cuil")));
    // The length is checked on the CUIL as SoloDigitos returns it, but the message quotes the
    // stored value so the user sees what to correct.
    if (cuil.size() != 11)
        LanzarError(QStringLiteral("El CUIL del socio %1 no tiene once dígitos: \"%2\"")
                        .arg(idSocio, Valor(socio.get(), QStringLiteral("cuil"))));
    const QString documento = Valor(socio.get(), QStringLiteral("nro_documento")).trimmed();
    const auto numero = LeerDigitos(documento);
    if (!numero)
        LanzarError(QStringLiteral("El documento del socio %1 no es un número: \"%2\"")
                        .arg(idSocio, documento));
    // CampoNumerico yields nothing when the number needs more than eight digits, for example
    // 123456789.
    const auto campoDocumento = CampoNumerico(*numero, 8);
    if (!campoDocumento)
        LanzarError(QStringLiteral("El documento %1 del socio %2 no cabe en los 8 dígitos del "
                                   "archivo del Gobierno de la Ciudad")
                        .arg(documento, idSocio));
    // The member's document type goes through the city's code table, and the result must be
    // exactly one character after trimming.
    const QString tipoDocumento =
        ServicioDep()
            .CodigoDocumentoGCBA(Valor(socio.get(), QStringLiteral("id_tipo_documento")))
            .trimmed();
    if (tipoDocumento.size() != 1)
        LanzarError(QStringLiteral("El tipo de documento del socio %1 no tiene un código de un "
                                   "carácter para el Gobierno de la Ciudad")
                        .arg(idSocio));
    // An all-blank code is refused here, and CampoDerecha then fits the code into three
    // characters.
    if (codigo.trimmed().isEmpty())
        LanzarError(QStringLiteral("No se indicó el código de prestaciones de la dependencia"));
    const QString campoCodigo = CampoDerecha(codigo, 3, QStringLiteral("El código"));
    // Seven digits of cents cap the amount at 99999.99: 100000.00 is 10000000 cents, eight digits,
    // and is refused.
    const auto centavos = CampoNumerico(importe.Centavos(), 7);
    if (!centavos)
        LanzarError(QStringLiteral("El importe %1 del socio %2 no cabe en los 7 dígitos del "
                                   "archivo del Gobierno de la Ciudad (hasta 99999.99)")
                        .arg(importe.Texto(2), idSocio));
    // The widths add up to LargoRegistro: 11 CUIL + 7 spaces + 8 document + 1 type + 2 zeros + 3
    // code + 7 cents = 39.
    return cuil + QString(7, QLatin1Char(' ')) + *campoDocumento + tipoDocumento +
           QStringLiteral("00") + campoCodigo + *centavos;
}

void TProcesadorCobranzaGobiernoCiudad::EscribirRegistro(const QString &idSocio, const QDate &,
                                                         Currency importe)
{
    ComoPropio([&] {
        // The main file must be open for writing. CerrarArchivoEnvio releases it, so a write after
        // the close raises.
        if (!m_archivo || !m_archivo->Abierto() || !m_archivo->ModoEscritura())
            LanzarError(QStringLiteral("No hay una interfaz creada"));
        // Every main record carries the dependency's CodigoPrestaciones, not a per-plan code.
        const QString registro = Registro(idSocio, CodigoPrestaciones, importe);
        m_archivo->Escribir(registro, LargoRegistro, true);
        m_archivo->NuevaLinea();
    });
}

void TProcesadorCobranzaGobiernoCiudad::CerrarArchivoEnvio()
{
    // Resetting m_archivo after the close makes a second call do nothing.
    if (!m_archivo)
        return;
    ComoPropio([&] { m_archivo->Cerrar(); });
    m_archivo.reset();
    TServicioDependencias s = ServicioDep();
    // Each plan is handled on its own: a failure in one plan does not stop the others, and its
    // news are not marked sent.
    for (const TDescuento &d : std::as_const(Descuentos)) {
        const QList<TNovedadPlan> novedades =
            s.ObtenerNovedadesPlan(d.IdPlan, Periodo.Texto(), true);
        QStringList lineas;
        // All of a plan's lines are built before anything is written, so one bad member drops that
        // plan's whole news file instead of leaving a partial one.
        try {
            for (const TNovedadPlan &n : novedades) {
                // A joining takes ValorAlta and a leaving takes ValorBaja. Any other operation
                // gets an empty value and so keeps the default amount.
                const QString &valor = n.operacion == QLatin1String("A")   ? d.ValorAlta
                                       : n.operacion == QLatin1String("B") ? d.ValorBaja
                                                                           : QString();
                Currency importe;
                if (!valor.trimmed().isEmpty()) {
                    // A value that is present must parse as an amount. A blank value leaves
                    // importe default-constructed.
                    const auto v = Currency::DesdeTexto(valor);
                    if (!v)
                        LanzarError(QStringLiteral("El valor \"%1\" del plan %2 no es un importe")
                                        .arg(valor, d.IdPlan));
                    importe = *v;
                }
                lineas << Registro(n.idSocio, d.CodigoPrestacion, importe);
            }
        } catch (const EProcesadorCobranza &e) {
            Avisar(QStringLiteral("No se escribieron las novedades del concepto %1. %2")
                       .arg(d.CodigoPrestacion, e.Mensaje()),
                   NombreDependencia, true);
            continue;
        }
        // When the file cannot be written, the plan's news stay unmarked and come back in the next
        // order.
        if (!EscribirArchivoNovedades(d.Archivo, lineas, d.CodigoPrestacion))
            continue;
        for (const TNovedadPlan &n : novedades)
            s.MarcarNovedadEnviada(n, IdComprobante());
    }
    // Only what this order wrote goes, and only if the order is recorded with it.
    s.EliminarNovedadesDependencia(IdAnalitica, IdComprobante());
}

// ---- the employer's answer ----

QString TProcesadorCobranzaGobiernoCiudad::UnirArchivosRecepcion()
{
    // Clearing m_origenes first keeps its entries aligned with the lines of the new joined file.
    m_origenes.clear();
    // At least one received file is required. The joined file goes into the first file's folder,
    // named by the period text followed by IdAnalitica.
    const TRutaSeparada primero = SepararRuta(ArchivosRecepcion.first());
    TInterfazArchivoPlano unido(primero.Carpeta, Periodo.Texto() + IdAnalitica);
    if (!unido.Abrir(true, false))
        LanzarError(QStringLiteral("No se pudo crear el archivo %1").arg(unido.RutaCompleta()));
    // The key is document type, number and code across all files, so a repeat in a later file is
    // caught too and the message names both places.
    QHash<QString, QPair<QString, int>> vistos;
    for (const QString &archivo : std::as_const(ArchivosRecepcion)) {
        const TRutaSeparada r = SepararRuta(archivo);
        TInterfazArchivoPlano a(r.Carpeta, r.Archivo);
        if (!a.Abrir(false, true))
            LanzarError(QStringLiteral("No se pudo abrir el archivo %1").arg(archivo));
        int registros = 0;
        for (a.NuevaLinea(); !a.FinDeArchivo(); a.NuevaLinea()) {
            // Only the first LargoRecibido characters count. The shortest accepted line is 76
            // characters, the end of the cents field.
            const QString linea = a.Linea().left(LargoRecibido);
            if (linea.trimmed().isEmpty())
                continue;
            const QString n = QString::number(a.NumeroLinea());
            if (linea.size() < 76)
                LanzarError(QStringLiteral("La línea %1 del archivo %2 es demasiado corta para "
                                           "un registro del Gobierno de la Ciudad (%3 "
                                           "caracteres)")
                                .arg(n, archivo, QString::number(linea.size())));
            const TCamposRecibidos c = Campos(linea);
            // Document and cents are checked here, so LeerRegistro only meets lines that already
            // passed. A blank code is let through and reported later for that line alone.
            if (!LeerDigitos(c.documento))
                LanzarError(QStringLiteral("El documento de la línea %1 del archivo %2 no es "
                                           "válido: \"%3\"")
                                .arg(n, archivo, c.documento));
            if (!LeerDigitos(c.centavos))
                LanzarError(QStringLiteral("El importe de la línea %1 del archivo %2 no es "
                                           "válido: \"%3\"")
                                .arg(n, archivo, c.centavos));
            const QString clave = c.tipoDocumento + c.documento + QLatin1Char('|') + c.codigo;
            const auto previo = vistos.constFind(clave);
            if (previo != vistos.constEnd())
                LanzarError(QStringLiteral("La línea %1 del archivo %2 repite el documento %3 y "
                                           "el código %4 de la línea %5 del archivo %6")
                                .arg(n, archivo, c.documento, c.codigo,
                                     QString::number(previo->second), previo->first));
            vistos.insert(clave, {archivo, a.NumeroLinea()});
            unido.Escribir(linea, int(linea.size()), true);
            unido.NuevaLinea();
            // There is one origin per written line, in the same order, which is what lets Origen
            // map a joined line back to its file and line.
            m_origenes.append({archivo, a.NumeroLinea()});
            ++registros;
        }
        a.Cerrar();
        if (registros == 0)
            LanzarError(QStringLiteral("El archivo %1 no tiene registros").arg(archivo));
    }
    unido.Cerrar();
    return unido.RutaCompleta();
}

bool TProcesadorCobranzaGobiernoCiudad::LeerRegistro(TRegistroCobranza &r)
{
    return ComoPropio([&] {
        // The joined file must be open for reading, the opposite mode from EscribirRegistro.
        if (!m_archivo || !m_archivo->Abierto() || m_archivo->ModoEscritura())
            LanzarError(QStringLiteral("No hay una interfaz creada"));
        TInterfazArchivoPlano &a = *m_archivo;
        // The answer carries no date, so every record gets a null date.
        r.fecha = QDate();
        if (a.FinDeArchivo())
            return false;
        const int n = a.NumeroLinea();
        const TCamposRecibidos c = Campos(a.Linea());
        // The reader moves to the next line before validating, so a raised error does not leave it
        // on the same line.
        a.NuevaLinea();
        r.linea = n;
        r.tipo = tcNoProcesar;
        const auto centavos = LeerDigitos(c.centavos);
        // o starts from the line's origin, so messages name the received file rather than the
        // joined one.
        TRegistroNoAplicado o = Origen(n);
        if (!centavos)
            LanzarError(QStringLiteral("El importe de la línea %1 del archivo %2 no es válido: "
                                       "\"%3\"")
                            .arg(QString::number(o.linea), o.archivo, c.centavos));
        const Currency cobrado = Currency::DesdeCentavos(*centavos);
        o.dato = QStringLiteral("documento %1 (tipo %2)").arg(c.documento, c.tipoDocumento);
        o.codigo = c.codigo;
        o.importe = cobrado;
        r.idSocio = SocioUnico(
            ServicioDep().BuscarSocioPorDocumentoGCBA(IdAnalitica, c.tipoDocumento, c.documento),
            o);
        // An empty id means SocioUnico found no single member, and the record goes back as
        // tcNoProcesar without being classified.
        if (r.idSocio.isEmpty())
            return true;
        if (c.codigo.isEmpty()) {
            o.motivo = QStringLiteral("La línea no trae el código del descuento");
            NoAplicado(o);
            return true;
        }
        ClasificarRegistro(r, c.codigo, cobrado, o);
        return true;
    });
}
