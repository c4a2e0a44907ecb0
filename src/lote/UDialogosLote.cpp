/*
 * Answers every dialog request of the program with no person present. Messages are written to the
 * error stream and kept in m_mensajes. Questions are answered from respuestaSi, or recorded as
 * unanswered when that is not set, and only the first unanswered question is kept. File requests
 * are served from archivosEntrada in order, and from carpetaSalida or the proposed folder.
 */
#include "lote/UDialogosLote.h"

#include <QDir>
#include <QFileInfo>

void TDialogosLote::Escribir(const QString &texto)
{
    // Each line is both kept for the JSON result and written, and Qt::endl flushes it.
    m_mensajes << texto;
    m_errores << texto << Qt::endl;
}

void TDialogosLote::NoRespondida(const QString &texto)
{
    // Only the first question is kept, so the report names the one that stopped the run rather
    // than the questions asked after it.
    if (m_pregunta.isEmpty())
        m_pregunta = texto;
}

Dialogos::Respuesta TDialogosLote::Mensaje(const QString &texto, const QString &titulo,
                                           Dialogos::Icono icono, Dialogos::Botones botones)
{
    // Windows break lines with "\r"; a terminal wants "\n".
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Boxes with only Ok are information, not questions, and never count as unanswered. For
    // example, an error icon with text x writes "Error: x" and also records x in
    // m_erroresMostrados; icons other than error or warning use the title as the prefix.
    if (botones == Dialogos::Botones::Ok) {
        const QString prefijo = icono == Dialogos::Icono::Error         ? QStringLiteral("Error")
                                : icono == Dialogos::Icono::Advertencia ? QStringLiteral("Aviso")
                                                                        : titulo;
        Escribir(QStringLiteral("%1: %2").arg(prefijo, t));
        if (icono == Dialogos::Icono::Error)
            m_erroresMostrados << t;
        return Dialogos::Respuesta::Ok;
    }
    if (respuestaSi) {
        Escribir(QStringLiteral("%1: %2 Sí (--si)").arg(titulo, t));
        // With --si, an Ok/Cancel box gets Ok and every other set of buttons gets Sí.
        return botones == Dialogos::Botones::OkCancelar ? Dialogos::Respuesta::Ok
                                                        : Dialogos::Respuesta::Si;
    }
    NoRespondida(t);
    // Without --si, Cancel is returned where the box offers it, and No otherwise.
    switch (botones) {
    case Dialogos::Botones::OkCancelar:
    case Dialogos::Botones::SiNoCancelar:
        return Dialogos::Respuesta::Cancelar;
    default:
        return Dialogos::Respuesta::No;
    }
}

QString TDialogosLote::AbrirArchivo(const QString &titulo, const QString &, const QString &)
{
    // Each call takes the next file. For example, with two files and three calls, the first two
    // calls get them, and the third writes the missing-file line and returns empty.
    if (m_siguienteEntrada >= archivosEntrada.size()) {
        Escribir(QStringLiteral("%1: falta indicar el archivo").arg(titulo));
        return QString();
    }
    return archivosEntrada[m_siguienteEntrada++];
}

QStringList TDialogosLote::AbrirArchivos(const QString &titulo, const QString &, const QString &)
{
    // Takes every remaining file at once and moves past the end, so a later AbrirArchivo finds
    // none.
    const QStringList resto = archivosEntrada.mid(m_siguienteEntrada);
    if (resto.isEmpty())
        Escribir(QStringLiteral("%1: falta indicar el archivo").arg(titulo));
    m_siguienteEntrada = int(archivosEntrada.size());
    return resto;
}

QString TDialogosLote::GuardarArchivo(const QString &titulo, const QString &carpeta,
                                      const QString &, const QString &nombre)
{
    if (nombre.isEmpty()) {
        Escribir(QStringLiteral("%1: no hay un nombre de archivo propuesto").arg(titulo));
        return QString();
    }
    // carpetaSalida takes precedence over the proposed folder; when both are empty, the bare
    // proposed name is returned.
    const QString destino = carpetaSalida.isEmpty() ? carpeta : carpetaSalida;
    return destino.isEmpty() ? nombre : QDir(destino).filePath(nombre);
}

QString TDialogosLote::ElegirCarpeta(const QString &titulo, const QString &carpeta)
{
    const QString destino = carpetaSalida.isEmpty() ? carpeta : carpetaSalida;
    if (destino.isEmpty())
        Escribir(QStringLiteral("%1: falta indicar la carpeta (--carpeta)").arg(titulo));
    return destino;
}

std::optional<QString> TDialogosLote::PedirTexto(const QString &titulo, const QString &etiqueta,
                                                 const QString &)
{
    // A text prompt is never answered: it is recorded as the unanswered question and nothing is
    // returned.
    NoRespondida(QStringLiteral("%1: %2").arg(titulo, etiqueta));
    return std::nullopt;
}
