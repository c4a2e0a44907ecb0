/*
 * Writes Banco Credicoop debit orders as fixed-width lines of 147 characters and reads back the
 * bank's answer, which uses the same layout. Both directions share one TInterfazArchivoPlano held
 * in m_archivo. On the order side, AbrirArchivoEnvio resolves and opens the path, EscribirRegistro
 * checks each member and appends one line numbered by Secuencia, and CerrarArchivoEnvio closes the
 * file. On the answer side, AbrirArchivoRecepcion opens the file and LeerRegistro is then called
 * until it returns false; each call parses the current line into a TRegistroCobranza and moves on.
 * The answer repeats the order's columns, with record type "52" and a return code in the last
 * three.
 */
#include "collections/UProcesadorCobranzaBancoCredicoop.h"

#include "core/uFunciones.h"

namespace {

using ECredicoop = EProcesadorCobranzaBancoCredicoop;

// True only when t has exactly largo characters and every one is an ASCII digit, so an empty
// string, a space or a sign all fail; used for the 8-digit and 14-digit CBU blocks.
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

TProcesadorCobranzaBancoCredicoop::TProcesadorCobranzaBancoCredicoop() = default;
TProcesadorCobranzaBancoCredicoop::~TProcesadorCobranzaBancoCredicoop() = default;

QString TProcesadorCobranzaBancoCredicoop::ObtenerTipoAnalitica()
{
    return M().Definicion(QStringLiteral("TANA_BANCO"));
}

// ---- the order's file ----

void TProcesadorCobranzaBancoCredicoop::AbrirEnvio()
{
    const TRutaSeparada r = SepararRuta(m_archivoEnvio);
    m_archivo = std::make_unique<TInterfazArchivoPlano>(r.Carpeta, r.Archivo);
    ArchivoEscrito(m_archivo->RutaCompleta());
    if (!m_archivo->Abrir(true, false))
        throw ECredicoop(QStringLiteral("No se pudo crear el archivo %1").arg(m_archivoEnvio));
    // Each open, whether the first or a restart, numbers references from 1 again; EscribirRegistro
    // reads and advances this counter.
    Secuencia = 1;
}

void TProcesadorCobranzaBancoCredicoop::AbrirArchivoEnvio()
{
    CMutual &m = M();
    const QString tipoBanco = ObtenerTipoAnalitica();
    auto banco = m.ObtenerAnalitica(tipoBanco, IdAnalitica);
    if (!banco)
        throw ECredicoop(
            QStringLiteral("No se pudo obtener información sobre la analítica de cobro"));
    const QString nombre = Valor(banco.get(), QStringLiteral("nom_arch_envio"));
    QString archivo = TInterfazArchivoPlano::UnirRuta(
        CarpetaEnvio.isEmpty() ? Valor(banco.get(), QStringLiteral("path_envio")) : CarpetaEnvio,
        nombre);
    // Without a configured name the run can go on only when OnBuscarArchivo lets the user pick the
    // file; with neither, it stops here.
    if (nombre.isEmpty() && !OnBuscarArchivo)
        throw ECredicoop(
            QStringLiteral("No se indicó en la tabla un nombre de archivo para el envío"));
    // The picker starts from the configured path and may change it, and false means the user
    // cancelled. The choice is saved on the bank's record only when no CarpetaEnvio override was
    // given, so a one-off folder does not replace the stored one.
    if (OnBuscarArchivo) {
        if (!OnBuscarArchivo(archivo, QStringLiteral("*.*"),
                             QStringLiteral("Archivo de Interfaz para Credicoop"),
                             QStringLiteral("Todos los archivos (*.*)")))
            throw ECredicoop(QStringLiteral("Ejecución cancelada"));
        const TRutaSeparada r = SepararRuta(archivo);
        if (CarpetaEnvio.isEmpty())
            Servicio().GuardarArchivoEnvio(tipoBanco, IdAnalitica, r.Archivo, r.Carpeta);
    }
    // The CUIT goes in an 11-column field; a longer value is refused here instead of being handed
    // to the writer.
    m_cuit = m.Parametro(QStringLiteral("CUIT")).trimmed();
    if (m_cuit.size() > 11)
        throw ECredicoop(
            QStringLiteral("El CUIT de la mutual (%1) no cabe en el archivo de Credicoop")
                .arg(m_cuit));
    Observaciones = QStringLiteral("%1 Credicoop").arg(QStringLiteral("Orden Cobranza"));
    // Stored before AbrirEnvio, which takes the path from this member and not from a parameter.
    m_archivoEnvio = archivo;
    AbrirEnvio();
}

void TProcesadorCobranzaBancoCredicoop::ReiniciarArchivoEnvio()
{
    // Drops the open file and reopens the same m_archivoEnvio through AbrirEnvio, which also sets
    // Secuencia back to 1.
    m_archivo.reset();
    AbrirEnvio();
}

void TProcesadorCobranzaBancoCredicoop::DescartarArchivoEnvio()
{
    m_archivo.reset();
}

void TProcesadorCobranzaBancoCredicoop::EscribirRegistro(const QString &idSocio, const QDate &fecha,
                                                         Currency importe)
{
    ComoError<ECredicoop>([&] {
        if (!m_archivo || !m_archivo->Abierto())
            throw ECredicoop(QStringLiteral("No hay una interfaz creada"));
        // Checked before writing: at Secuencia 9999 the check still passes, the counter then
        // becomes 10000, and the next call throws.
        if (Secuencia > MaximoRegistros)
            throw ECredicoop(QStringLiteral("Un archivo de Credicoop admite hasta %1 débitos: la "
                                            "referencia de cada uno lleva cuatro dígitos de "
                                            "secuencia")
                                 .arg(MaximoRegistros));
        CMutual &m = M();
        // An empty TipoAnaliticaSocio falls back to the TANA_SOCIO definition.
        const QString tipoSocio = TipoAnaliticaSocio.isEmpty()
                                      ? m.Definicion(QStringLiteral("TANA_SOCIO"))
                                      : TipoAnaliticaSocio;
        auto socio = m.ObtenerAnalitica(tipoSocio, idSocio);
        if (!socio)
            throw ECredicoop(QStringLiteral("No se encontraron los datos del socio con código ") +
                             idSocio);
        const QString cbu1 = Valor(socio.get(), QStringLiteral("cbu1")).trimmed();
        const QString cbu2 = Valor(socio.get(), QStringLiteral("cbu2")).trimmed();
        // Both blocks are trimmed first, so surrounding spaces are accepted, but any inner
        // non-digit or a wrong length rejects the member.
        if (!SonDigitos(cbu1, 8) || !SonDigitos(cbu2, 14))
            throw ECredicoop(QStringLiteral("La CBU del socio %1 no es válida").arg(idSocio));
        // The reference takes characters 4 to 8 of the code.
        if (idSocio.size() < 8 || idSocio.size() > 22)
            throw ECredicoop(QStringLiteral("El código del socio %1 no tiene el largo que pide el "
                                            "archivo de Credicoop")
                                 .arg(idSocio));
        // The answer reads years 50 to 99 as 19yy.
        if (fecha.year() < 1950 || fecha.year() > 2049)
            throw ECredicoop(QStringLiteral("La fecha de débito %1 no se puede escribir en el "
                                            "archivo de Credicoop")
                                 .arg(FechaATexto(fecha)));
        // The amount is written in cents over 10 digits, and CampoNumerico gives no value when the
        // cents need more. For example 123456.78 is 12345678 cents and fits, while 100000000.00
        // would need 11 digits.
        const auto monto = CampoNumerico(importe.Centavos(), 10);
        if (!monto)
            throw ECredicoop(QStringLiteral("El importe %1 del socio %2 no cabe en el archivo de "
                                            "Credicoop (hasta 99999999.99)")
                                 .arg(importe.Texto(2), idSocio));
        // The reference is the period text, then characters 4 to 8 of the code, then the
        // four-digit sequence; code "ABC12345XYZ" at sequence 7 contributes "12345" and "0007".
        const QString referencia =
            Periodo.Texto() + idSocio.mid(3, 5) + *CampoNumerico(Secuencia, 4);
        TInterfazArchivoPlano &a = *m_archivo;
        // Fields in order: the CBU's first three digits, "51", the date, "51500", the member code
        // in 22, "P", both CBU blocks, the amount, the CUIT, "MUTUAL" in 10, the reference in 15,
        // then 40 blank columns, for 147 in all.
        a.Escribir(cbu1.left(3), 3, true);
        a.Escribir(QStringLiteral("51"), 2, true);
        // For example 2024-03-15 becomes "240315", and LeerRegistro turns 24 back into 2024.
        a.Escribir(fecha.toString(QStringLiteral("yyMMdd")), 6, true);
        a.Escribir(QStringLiteral("51500"), 5, true);
        a.Escribir(idSocio, 22, true);
        a.Escribir(QStringLiteral("P"), 1, true);
        a.Escribir(cbu1, 8, true);
        a.Escribir(cbu2, 14, true);
        a.Escribir(*monto, 10, true);
        a.Escribir(m_cuit, 11, true);
        a.Escribir(QStringLiteral("MUTUAL"), 10, true);
        a.Escribir(referencia, 15, true);
        a.Escribir(QString(), 15, true);
        a.Escribir(QString(), 22, true);
        a.Escribir(QString(), 3, true);
        // Advanced only after every check has passed, so a rejected member leaves no gap in the
        // sequence.
        ++Secuencia;
        a.NuevaLinea();
    });
}

void TProcesadorCobranzaBancoCredicoop::CerrarArchivoEnvio()
{
    // Closing when nothing is open returns quietly, as after DescartarArchivoEnvio or a second
    // close.
    if (!m_archivo)
        return;
    ComoError<ECredicoop>([&] { m_archivo->Cerrar(); });
    m_archivo.reset();
}

// ---- the bank's answer ----

void TProcesadorCobranzaBancoCredicoop::AbrirArchivoRecepcion()
{
    ComoError<ECredicoop>([&] {
        // While posting (EstadoGrabando), a path already chosen is read again without asking; in
        // every other case RutaArchivoRecepcion supplies it.
        if (Estado() != EstadoGrabando || m_archivoRecepcion.isEmpty())
            m_archivoRecepcion =
                RutaArchivoRecepcion(QStringLiteral("Archivo de Interfaz para Credicoop"),
                                     QStringLiteral("Ejecución cancelada"));
        Observaciones = QStringLiteral("%1 Credicoop").arg(QStringLiteral("Cobranza"));
        const TRutaSeparada r = SepararRuta(m_archivoRecepcion);
        m_archivo = std::make_unique<TInterfazArchivoPlano>(r.Carpeta, r.Archivo);
        if (!m_archivo->Abrir(false, false))
            throw ECredicoop(
                QStringLiteral("No se pudo abrir el archivo %1").arg(m_archivoRecepcion));
        // The file has no header, so NuevaLinea loads the first line and LeerRegistro parses it as
        // a debit.
        m_archivo->NuevaLinea();
    });
}

bool TProcesadorCobranzaBancoCredicoop::LeerRegistro(TRegistroCobranza &r)
{
    return ComoError<ECredicoop>([&] {
        if (!m_archivo || !m_archivo->Abierto())
            throw ECredicoop(QStringLiteral("No hay una interfaz creada"));
        TInterfazArchivoPlano &a = *m_archivo;
        if (a.FinDeArchivo())
            return false;
        // Taken before the line is consumed, so every error below names the line being parsed.
        const QString linea = QString::number(a.NumeroLinea());
        // Zero means a clean line; otherwise the value is the offending column, which goes into
        // the message.
        if (const int col = a.PrimerCaracterNoImprimible())
            throw ECredicoop(QStringLiteral("La línea %1 del archivo tiene un carácter que no es "
                                            "texto en la columna %2")
                                 .arg(linea, QString::number(col)));
        QString tipo;
        // Columns 1-3 are skipped and 4-5 hold the record type. The type is checked before the
        // length, so a line of another kind gets the type message.
        a.Saltear(3);
        a.Leer(tipo, 2);
        if (tipo != QLatin1String("52"))
            throw ECredicoop(
                QStringLiteral("El código de registro no corresponde al de recepción de cobranza"));
        if (a.Linea().size() != LargoRegistro)
            throw ECredicoop(QStringLiteral("La línea %1 del archivo no tiene el largo de un "
                                            "registro de Credicoop (%2 caracteres)")
                                 .arg(linea, QString::number(a.Linea().size())));
        // The reads follow the order layout: date in 6-11, member code in 17-38, amount in 62-71
        // after skipping "P" and the 22 CBU digits, and return code in 145-147.
        QString fecha, socio, importe, codigo;
        a.Leer(fecha, 6);
        a.Saltear(5);
        a.Leer(socio, 22);
        a.Saltear(23);
        a.Leer(importe, 10);
        a.Saltear(73);
        a.Leer(codigo, 3);
        if (!LeerDigitos(fecha))
            throw ECredicoop(QStringLiteral("La fecha de débito de la línea %1 no es válida: "
                                            "\"%2\"")
                                 .arg(linea, fecha));
        // Two-digit years 00-49 become 20yy and 50-99 become 19yy. "991231" gives 1999-12-31;
        // "240230" builds an invalid date, which is caught next.
        const int aa = fecha.left(2).toInt();
        r.fecha = QDate(aa < 50 ? 2000 + aa : 1900 + aa, fecha.mid(2, 2).toInt(),
                        fecha.mid(4, 2).toInt());
        if (!r.fecha.isValid())
            throw ECredicoop(QStringLiteral("La fecha de débito de la línea %1 no es válida: "
                                            "\"%2\"")
                                 .arg(linea, fecha));
        r.idSocio = socio.trimmed();
        if (r.idSocio.isEmpty())
            throw ECredicoop(
                QStringLiteral("La línea %1 del archivo no trae el código del socio").arg(linea));
        // LeerDigitos gives no value for text that is not digits, such as blanks; the same call is
        // used above to check the date field.
        const auto centavos = LeerDigitos(importe);
        if (!centavos)
            throw ECredicoop(QStringLiteral("El importe de la línea %1 no es válido: \"%2\"")
                                 .arg(linea, importe));
        r.importeOriginal = Currency::DesdeCentavos(*centavos);
        r.codigo = codigo.trimmed();
        // A blank return code means the debit was collected in full; the answer carries only one
        // amount, so the collected amount equals the ordered one. Any code marks a rejection with
        // an empty collected Currency.
        if (r.codigo.isEmpty()) {
            r.tipo = tcTotal;
            r.importeCobrado = r.importeOriginal;
        } else {
            r.tipo = tcRechazada;
            r.importeCobrado = Currency();
        }
        // Recorded before advancing, so the record points to its own line in the file.
        r.linea = a.NumeroLinea();
        a.NuevaLinea();
        return true;
    });
}

void TProcesadorCobranzaBancoCredicoop::CerrarArchivoRecepcion()
{
    if (!m_archivo)
        return;
    // For the answer, an Exception thrown by Cerrar is shown through MensajeError instead of
    // propagating, and the file is released either way.
    try {
        m_archivo->Cerrar();
    } catch (const Exception &e) {
        MensajeError(e.Mensaje());
    }
    m_archivo.reset();
}

qint64 TProcesadorCobranzaBancoCredicoop::TamanoArchivo()
{
    // m_archivo serves both directions, so these report whichever file is open, and 0 when none
    // is.
    return m_archivo ? m_archivo->Tamano() : 0;
}

qint64 TProcesadorCobranzaBancoCredicoop::PosicionArchivo()
{
    return m_archivo ? m_archivo->Posicion() : 0;
}
