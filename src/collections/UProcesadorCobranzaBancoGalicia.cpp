/*
 * Writes Banco Galicia debit orders framed by a header and a trailer, and reads back the bank's
 * answer, checking it against its header. The control lines carry the number and total of debits,
 * which are known only at the end. So EscribirRegistro appends records to a ".tmp" work file while
 * adding to CantidadRegistros and Total, and CerrarArchivoEnvio then writes the final file as
 * header, the work file's contents and trailer. Reading takes the announced count from the
 * answer's header, and LeerRegistro then parses one "0370" line per call until the "9999" trailer.
 * Each debit also records the member's debit enrollment, which cancelling the order removes and
 * member data changes invalidate.
 */
#include "collections/UProcesadorCobranzaBancoGalicia.h"

#include "core/uFunciones.h"

namespace {

using EGalicia = EProcesadorCobranzaBancoGalicia;

// Zero-padded cents of an amount in a field of ancho digits; never cut.
QString Centavos(Currency importe, int ancho)
{
    // For example 1234.56 is 123456 cents, which becomes "00000000123456" in a 14-digit field; an
    // amount with too many digits throws instead of being cut.
    const auto campo = TProcesadorCobranza::CampoNumerico(importe.Centavos(), ancho);
    if (!campo)
        throw EGalicia(QStringLiteral("El importe %1 no cabe en un campo de %2 dígitos del archivo "
                                      "de Galicia")
                           .arg(importe.Texto(2), QString::number(ancho)));
    return *campo;
}

// True only for exactly largo ASCII digits, so empty or spaced text fails.
bool SonDigitos(const QString &t, int largo)
{
    if (t.size() != largo)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TProcesadorCobranzaBancoGalicia::TProcesadorCobranzaBancoGalicia() = default;
TProcesadorCobranzaBancoGalicia::~TProcesadorCobranzaBancoGalicia() = default;

QString TProcesadorCobranzaBancoGalicia::ObtenerTipoAnalitica()
{
    return M().Definicion(QStringLiteral("TANA_BANCO"));
}

// ---- the order's file ----

void TProcesadorCobranzaBancoGalicia::AbrirTemporal()
{
    // The work file sits beside the final one with ".tmp" appended to its name, and
    // CerrarArchivoEnvio reads it back by the same folder and name.
    m_archivo = std::make_unique<TInterfazArchivoPlano>(RutaEnvio, NombreArchivoEnvio +
                                                                       QStringLiteral(".tmp"));
    ArchivoEscrito(m_archivo->RutaCompleta());
    if (!m_archivo->Abrir(true, true))
        throw EGalicia(
            QStringLiteral("No se pudo crear el archivo %1").arg(m_archivo->RutaCompleta()));
    // Zeroed on every open, first or restarted, because the header and trailer are built from
    // these two values.
    CantidadRegistros = 0;
    Total = Currency();
}

void TProcesadorCobranzaBancoGalicia::AbrirArchivoEnvio()
{
    CMutual &m = M();
    auto banco = m.ObtenerAnalitica(ObtenerTipoAnalitica(), IdAnalitica);
    if (!banco)
        throw EGalicia(
            QStringLiteral("No se pudo obtener información sobre la analítica de cobro"));
    Observaciones = QStringLiteral("%1 Galicia").arg(QStringLiteral("Orden Cobranza"));
    // The server date is taken once, when the order opens, and goes into both the header and the
    // trailer.
    FechaArchivo = m.FechaServidor();
    RutaEnvio =
        CarpetaEnvio.isEmpty() ? Valor(banco.get(), QStringLiteral("path_envio")) : CarpetaEnvio;
    NombreArchivoEnvio = Valor(banco.get(), QStringLiteral("nom_arch_envio"));
    // There is no file picker here, so a configured name is required.
    if (NombreArchivoEnvio.isEmpty())
        throw EGalicia(
            QStringLiteral("No se indicó en la tabla un nombre de archivo para el envío"));
    AbrirTemporal();
}

void TProcesadorCobranzaBancoGalicia::ReiniciarArchivoEnvio()
{
    m_archivo.reset();
    AbrirTemporal();
}

void TProcesadorCobranzaBancoGalicia::DescartarArchivoEnvio()
{
    m_archivo.reset();
}

void TProcesadorCobranzaBancoGalicia::EscribirRegistro(const QString &idSocio, const QDate &fecha,
                                                       Currency importe)
{
    ComoError<EGalicia>([&] {
        if (!m_archivo || !m_archivo->Abierto())
            throw EGalicia(QStringLiteral("No hay una interfaz creada"));
        CMutual &m = M();
        const QString tipoSocio = TipoAnaliticaSocio.isEmpty()
                                      ? m.Definicion(QStringLiteral("TANA_SOCIO"))
                                      : TipoAnaliticaSocio;
        auto socio = m.ObtenerAnalitica(tipoSocio, idSocio);
        if (!socio)
            throw EGalicia(QStringLiteral("No se encontraron los datos del socio con código ") +
                           idSocio);
        const QString cbu1 = Valor(socio.get(), QStringLiteral("cbu1")).trimmed();
        const QString cbu2 = Valor(socio.get(), QStringLiteral("cbu2")).trimmed();
        if (!SonDigitos(cbu1, 8) || !SonDigitos(cbu2, 14))
            throw EGalicia(QStringLiteral("La CBU del socio %1 no es válida").arg(idSocio));
        // No lower bound applies to the code's length; only a code longer than its 22-column field
        // is refused.
        if (idSocio.size() > 22)
            throw EGalicia(
                QStringLiteral("El código del socio %1 no cabe en el archivo").arg(idSocio));
        const QString monto = Centavos(importe, 14);
        const QString tipoBanco = ObtenerTipoAnalitica();
        TServicioCobranzas s(m);
        // An enrollment is added only when none exists for this member and bank account, so
        // running again adds no duplicate. IdComprobante ties it to this order, which
        // AnularOrdenCobranza relies on.
        if (!s.ExisteAltaDebito(tipoBanco, IdAnalitica, idSocio))
            s.RegistrarAltaDebito(tipoBanco, IdAnalitica, QString(), IdComprobante(), idSocio);
        Total += importe;
        ++CantidadRegistros;
        // A line break goes before every record except the first, so the work file's last record
        // has no line end after it.
        if (CantidadRegistros > 1)
            m_archivo->NuevaLinea();
        TInterfazArchivoPlano &a = *m_archivo;
        // A 350-column record: "0370", the member code in 22 columns, and a 26-digit account made
        // of "0", cbu1, "000" and cbu2. Then "PRESTACIONES" in 15, the date as yyyyMMdd, the
        // amount in 14 digits of cents, four zero-filled fields, "0" and 216 blanks.
        a.Escribir(QStringLiteral("0370"), 4, true);
        a.Escribir(idSocio, 22, true);
        a.Escribir(QStringLiteral("0") + cbu1 + QStringLiteral("000") + cbu2, 26, true);
        a.Escribir(QStringLiteral("PRESTACIONES"), 15, true);
        a.Escribir(fecha.toString(QStringLiteral("yyyyMMdd")), 8, true);
        a.Escribir(monto, 14, true);
        a.Escribir(QStringLiteral("00000000"), 8, true);
        a.Escribir(QStringLiteral("00000000000000"), 14, true);
        a.Escribir(QStringLiteral("00000000"), 8, true);
        a.Escribir(QStringLiteral("00000000000000"), 14, true);
        a.Escribir(QStringLiteral("0"), 1, true);
        a.Escribir(QString(), 216, true);
    });
}

void TProcesadorCobranzaBancoGalicia::EscribirControl(TInterfazArchivoPlano &a, const QString &tipo,
                                                      const QString &letra)
{
    // The count must fit 7 digits. It is checked before anything is written, so a failure leaves
    // no partial control line.
    const auto cantidad = CampoNumerico(CantidadRegistros, 7);
    if (!cantidad)
        throw EGalicia(QStringLiteral("La cantidad de débitos (%1) no cabe en el archivo de "
                                      "Galicia")
                           .arg(CantidadRegistros));
    // Header "0000" and trailer "9999" share this 350-column line: "1070", "C", the file date, the
    // send letter, "EMPRESA", the total in cents over 14 digits (columns 26-39) and the count over
    // 7 (columns 40-46), then 304 blanks.
    a.Escribir(tipo, 4, true);
    a.Escribir(QStringLiteral("1070"), 4, true);
    a.Escribir(QStringLiteral("C"), 1, true);
    a.Escribir(FechaArchivo.toString(QStringLiteral("yyyyMMdd")), 8, true);
    a.Escribir(letra, 1, true);
    a.Escribir(QStringLiteral("EMPRESA"), 7, true);
    a.Escribir(Centavos(Total, 14), 14, true);
    a.Escribir(*cantidad, 7, true);
    a.Escribir(QString(), 304, true);
}

void TProcesadorCobranzaBancoGalicia::CerrarArchivoEnvio()
{
    if (!m_archivo)
        return;
    ComoError<EGalicia>([&] {
        // The work file is closed and released before AgregarArchivo reads it back into the final
        // file.
        m_archivo->Cerrar();
        m_archivo.reset();
        // The work file and the final one go through the same path join.
        TInterfazArchivoPlano final(RutaEnvio, NombreArchivoEnvio);
        ArchivoEscrito(final.RutaCompleta());
        if (!final.Abrir(true, true))
            throw EGalicia(
                QStringLiteral("No se pudo crear el archivo %1").arg(final.RutaCompleta()));
        // Computed once, so the header and the trailer carry the same letter.
        const QString letra = LetraEnvio();
        EscribirControl(final, QStringLiteral("0000"), letra);
        final.NuevaLinea();
        // After the header's line end, the work file's records are copied in, and the trailer
        // follows them.
        final.AgregarArchivo(RutaEnvio, NombreArchivoEnvio + QStringLiteral(".tmp"));
        EscribirControl(final, QStringLiteral("9999"), letra);
        final.Cerrar();
    });
}

QString TProcesadorCobranzaBancoGalicia::LetraEnvio()
{
    // n is the number of orders counted for this bank account and period, and the letter is
    // character 64+n. So n=1 gives "A", n=3 gives "C" and n=26 gives "Z"; 0 or more than 26
    // throws.
    const int n =
        Servicio().ContarOrdenesPeriodo(ObtenerTipoAnalitica(), IdAnalitica, Periodo.Texto());
    if (n < 1 || n > 26)
        throw EGalicia(QStringLiteral("No hay letra de envío para la orden número %1 del período "
                                      "(de la A a la Z)")
                           .arg(n));
    return QString(QChar(64 + n));
}

// ---- the bank's answer ----

void TProcesadorCobranzaBancoGalicia::AbrirArchivoRecepcion()
{
    ComoError<EGalicia>([&] {
        // While posting (EstadoGrabando), a path already chosen is reused; otherwise
        // RutaArchivoRecepcion supplies it.
        if (Estado() != EstadoGrabando || m_archivoRecepcion.isEmpty())
            m_archivoRecepcion =
                RutaArchivoRecepcion(QStringLiteral("Archivo de Interfaz para Galicia"),
                                     QStringLiteral("No se indicó la ubicación del archivo"));
        const TRutaSeparada r = SepararRuta(m_archivoRecepcion);
        m_archivo = std::make_unique<TInterfazArchivoPlano>(r.Carpeta, r.Archivo);
        if (!m_archivo->Abrir(false, false))
            throw EGalicia(
                QStringLiteral("No se pudo abrir el archivo %1").arg(m_archivoRecepcion));
        m_archivo->NuevaLinea();
        QString tipo;
        m_archivo->Leer(tipo, 4);
        if (tipo != QLatin1String("0000"))
            throw EGalicia(QStringLiteral("No se encuentra el encabezado del archivo de interfaz"));
        QString cantidad;
        // Skips columns 5-39 and reads the announced count from columns 40-46. Blank or non-digit
        // text stores -1, which turns off both count checks in LeerRegistro.
        m_archivo->Saltear(35);
        m_archivo->Leer(cantidad, 7);
        const auto n = LeerDigitos(cantidad);
        // CantidadRegistros is shared with sending: there it counts the records written, here it
        // holds the count the answer announces.
        CantidadRegistros = n ? int(*n) : -1;
        m_archivo->NuevaLinea();
        // Reset on each open, so reading the same answer a second time starts clean.
        RegistrosLeidos = 0;
        m_finLeido = false;
        Observaciones = QStringLiteral("%1 Galicia").arg(QStringLiteral("Cobranza"));
    });
}

bool TProcesadorCobranzaBancoGalicia::LeerRegistro(TRegistroCobranza &r)
{
    return ComoError<EGalicia>([&] {
        if (!m_archivo || !m_archivo->Abierto())
            throw EGalicia(QStringLiteral("No hay una interfaz creada"));
        // Once the trailer has been read, later calls return false without touching the file.
        if (m_finLeido)
            return false;
        TInterfazArchivoPlano &a = *m_archivo;
        const QString linea = QString::number(a.NumeroLinea());
        // Reaching the end before "9999" is an error, and the message names the last line actually
        // present.
        if (a.FinDeArchivo())
            throw EGalicia(QStringLiteral("Al archivo de interfaz le falta el registro final "
                                          "(9999): termina en la línea %1")
                               .arg(a.NumeroLinea() - 1));
        if (const int col = a.PrimerCaracterNoImprimible())
            throw EGalicia(QStringLiteral("La línea %1 del archivo tiene un carácter que no es "
                                          "texto en la columna %2")
                               .arg(linea, QString::number(col)));
        QString tipo;
        a.Leer(tipo, 4);
        if (tipo == QLatin1String("9999")) {
            // At the trailer, the records parsed must match the header's count; for example 120
            // announced and 119 read throws. After the trailer, nothing else may follow.
            if (CantidadRegistros >= 0 && RegistrosLeidos != CantidadRegistros)
                throw EGalicia(QStringLiteral("El encabezado del archivo anuncia %1 registros y "
                                              "el archivo trae %2")
                                   .arg(CantidadRegistros)
                                   .arg(RegistrosLeidos));
            m_finLeido = true;
            a.NuevaLinea();
            if (!a.FinDeArchivo())
                throw EGalicia(QStringLiteral("El archivo sigue después del registro final "
                                              "(línea %1)")
                                   .arg(a.NumeroLinea()));
            return false;
        }
        // Checked before parsing, so the first surplus record is reported at its own line.
        if (CantidadRegistros >= 0 && RegistrosLeidos >= CantidadRegistros)
            throw EGalicia(QStringLiteral("El archivo trae más registros que los %1 que anuncia "
                                          "su encabezado (línea %2)")
                               .arg(QString::number(CantidadRegistros), linea));
        if (tipo != QLatin1String("0370"))
            throw EGalicia(QStringLiteral("La línea %1 del archivo no es un registro de débito "
                                          "(tipo \"%2\")")
                               .arg(linea, tipo));
        // The fields read end in column 316; what follows is blank.
        if (a.Linea().size() < 316 || a.Linea().size() > LargoRegistro)
            throw EGalicia(QStringLiteral("La línea %1 del archivo no tiene el largo de un "
                                          "registro de Galicia (%2 caracteres)")
                               .arg(linea, QString::number(a.Linea().size())));
        // Fields read: member code in 5-26, date in 68-75, ordered amount in 76-89, return code in
        // 135-137 and debited amount in 303-316; the skips pass over the columns between them.
        QString socio, fecha, ordenado, codigo, debitado;
        a.Leer(socio, 22);
        a.Saltear(41);
        a.Leer(fecha, 8);
        a.Leer(ordenado, 14);
        a.Saltear(45);
        a.Leer(codigo, 3);
        a.Saltear(165);
        a.Leer(debitado, 14);
        r.idSocio = socio.trimmed();
        if (r.idSocio.isEmpty())
            throw EGalicia(
                QStringLiteral("La línea %1 del archivo no trae el código del socio").arg(linea));
        r.fecha = QDate::fromString(fecha, QStringLiteral("yyyyMMdd"));
        // Both tests must pass: the field must be all digits and must form a real date. "20240315"
        // passes, while "20240230" fails.
        if (!LeerDigitos(fecha) || !r.fecha.isValid())
            throw EGalicia(QStringLiteral("La fecha de débito de la línea %1 no es válida: \"%2\"")
                               .arg(linea, fecha));
        const auto centavosOrdenados = LeerDigitos(ordenado);
        if (!centavosOrdenados)
            throw EGalicia(QStringLiteral("El importe ordenado de la línea %1 no es válido: "
                                          "\"%2\"")
                               .arg(linea, ordenado));
        const auto centavosDebitados = LeerDigitos(debitado);
        if (!centavosDebitados)
            throw EGalicia(QStringLiteral("El importe debitado de la línea %1 no es válido: "
                                          "\"%2\"")
                               .arg(linea, debitado));
        r.codigo = codigo.trimmed();
        // An empty code counts as collected in full and any code as a rejection. In both cases the
        // collected amount is the debited field, not forced to zero.
        r.tipo = r.codigo.isEmpty() ? tcTotal : tcRechazada;
        r.importeOriginal = Currency::DesdeCentavos(*centavosOrdenados);
        r.importeCobrado = Currency::DesdeCentavos(*centavosDebitados);
        // Recorded before advancing, so the record points to its own line.
        r.linea = a.NumeroLinea();
        a.NuevaLinea();
        ++RegistrosLeidos;
        return true;
    });
}

void TProcesadorCobranzaBancoGalicia::CerrarArchivoRecepcion()
{
    if (!m_archivo)
        return;
    // An Exception thrown by Cerrar is shown through MensajeError instead of propagating, and the
    // file is released either way.
    try {
        m_archivo->Cerrar();
    } catch (const Exception &e) {
        MensajeError(e.Mensaje());
    }
    m_archivo.reset();
}

qint64 TProcesadorCobranzaBancoGalicia::TamanoArchivo()
{
    // Returns 0 when no file is open in either direction.
    return m_archivo ? m_archivo->Tamano() : 0;
}

qint64 TProcesadorCobranzaBancoGalicia::PosicionArchivo()
{
    return m_archivo ? m_archivo->Posicion() : 0;
}

// ---- orders and members ----

void TProcesadorCobranzaBancoGalicia::AnularOrdenCobranza(const QString &idComprob)
{
    // The base cancellation and the removal of enrollments run in one EjecutarEnTransaccion call.
    // The enrollments removed are those tied to idComprob, which EscribirRegistro registered with
    // IdComprobante().
    M().EjecutarEnTransaccion([&] {
        TProcesadorCobranza::AnularOrdenCobranza(idComprob);
        Servicio().EliminarAltasDebito(idComprob);
    });
}

void TProcesadorCobranzaBancoGalicia::ActualizarAltasDebito(const cSocio &anterior,
                                                            const cSocio &nuevo)
{
    // Only a change to a CBU block or to the document type or number invalidates the member's
    // enrollments for the bank type; other edits leave them in place.
    if (anterior.cbu1 != nuevo.cbu1 || anterior.cbu2 != nuevo.cbu2 ||
        anterior.tipoDocumento != nuevo.tipoDocumento ||
        anterior.nroDocumento != nuevo.nroDocumento)
        Servicio().InvalidarAltasDebito(nuevo.codigo, M().Definicion(QStringLiteral("TANA_BANCO")));
}
