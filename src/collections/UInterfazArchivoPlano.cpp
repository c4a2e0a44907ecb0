/*
 * Reads and writes a fixed-width text file through one QFile held open between Abrir and Cerrar;
 * Abrir sets whether the object writes or reads. Writing goes through EscribirBytes, which keeps
 * Posicion as the count of bytes written. Reading loads one line at a time into Linea with
 * NuevaLinea, then takes fields from it left to right with Leer and Saltear, which move Columna
 * and Posicion. Abrir loads no line, so NuevaLinea must run before the first Leer. LeerLineaDe
 * applies the line-end rules both to this file and to the files AgregarArchivo copies in.
 */
#include "collections/UInterfazArchivoPlano.h"

#include <QDir>
#include <QFileInfo>

TInterfazArchivoPlano::TInterfazArchivoPlano(const QString &ruta, const QString &nombreArchivo)
    : m_ruta(ruta), m_nombre(nombreArchivo)
{
}

TInterfazArchivoPlano::~TInterfazArchivoPlano() = default;

QString TInterfazArchivoPlano::UnirRuta(const QString &ruta, const QString &nombre)
{
    // With no folder the name is used as given, so a relative name resolves against the process's
    // current directory.
    if (ruta.isEmpty())
        return nombre;
    // Folders stored from a Windows workstation keep their backslashes.
    QString carpeta = ruta;
    carpeta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(carpeta).filePath(nombre);
}

bool TInterfazArchivoPlano::Abrir(bool escritura, bool tolerante)
{
    // State is reset before anything can fail, so a failed open leaves the object closed, with
    // Tamano and Posicion at zero and no line loaded.
    m_archivo.reset();
    m_abierto = false;
    m_tamano = 0;
    m_posicion = 0;
    m_tolerante = tolerante;
    m_linea.clear();
    m_columna = 1;
    m_numeroLinea = 0;
    const QString ruta = RutaCompleta();
    // The folder is created only when one is set, and a failure to create it fails the open, for
    // reading too.
    if (!m_ruta.isEmpty() && !QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return false;
    auto archivo = std::make_unique<QFile>(ruta);
    if (escritura) {
        if (!archivo->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    } else {
        const QFileInfo info(ruta);
        if (!info.isFile())
            return false;
        // Only reading sets the size, and it is taken before the file is opened; writing keeps
        // zero.
        m_tamano = info.size();
        if (!archivo->open(QIODevice::ReadOnly))
            return false;
    }
    // The members are set only once the open has succeeded; on an earlier return the new QFile is
    // discarded.
    m_archivo = std::move(archivo);
    m_escritura = escritura;
    m_abierto = true;
    return true;
}

void TInterfazArchivoPlano::EscribirBytes(const QByteArray &bytes)
{
    if (!m_abierto || !m_escritura)
        throw EInterfazArchivoPlano(
            QStringLiteral("El archivo %1 no fue abierto en modo de escritura").arg(m_nombre));
    // A short write counts as a failure, and Posicion advances only after a complete write.
    if (m_archivo->write(bytes) != bytes.size())
        throw EInterfazArchivoPlano(QStringLiteral("No se pudo escribir en el archivo %1. %2")
                                        .arg(m_nombre, m_archivo->errorString()));
    m_posicion += bytes.size();
}

void TInterfazArchivoPlano::Escribir(const QString &texto, int ancho, bool alinearIzquierda)
{
    // A zero or negative width writes nothing and raises nothing.
    if (ancho <= 0)
        return;
    // The text is cut first, then padded: "ABC" in width 5 gives "ABC  " left-aligned or "  ABC"
    // right-aligned, and "ABCDEFG" gives "ABCDE" either way.
    QString campo = texto.left(ancho);
    campo = alinearIzquierda ? campo.leftJustified(ancho, QLatin1Char(' '))
                             : campo.rightJustified(ancho, QLatin1Char(' '));
    // The check runs on the cut field, so characters beyond the width never raise; without it
    // toLatin1 would write a substitute byte in their place.
    for (const QChar c : campo)
        if (c.unicode() > 0xFF)
            throw EInterfazArchivoPlano(
                QStringLiteral("El texto \"%1\" tiene caracteres que no se pueden escribir en el "
                               "archivo %2")
                    .arg(texto, m_nombre));
    EscribirBytes(campo.toLatin1());
}

bool TInterfazArchivoPlano::LeerLineaDe(QFile &f, QString &linea, int numero,
                                        const QString &archivo)
{
    // readLine returns an empty array at the end of the file; an empty line still carries its line
    // end, so it is not taken for the end.
    QByteArray b = f.readLine();
    if (b.isEmpty()) {
        linea.clear();
        return false;
    }
    // A last line with no line end at all is accepted as it is; every other line must end in CR
    // LF.
    if (b.endsWith('\n')) {
        b.chop(1);
        if (!b.endsWith('\r'))
            throw EInterfazArchivoPlano(
                QStringLiteral("La línea %1 del archivo %2 no termina con CR LF")
                    .arg(QString::number(numero), archivo));
        b.chop(1);
    }
    // A CR still in the line after CR LF was removed is a bare CR.
    if (b.contains('\r'))
        throw EInterfazArchivoPlano(
            QStringLiteral("La línea %1 del archivo %2 tiene un retorno de carro sin salto de "
                           "línea (los fines de línea deben ser CR LF)")
                .arg(QString::number(numero), archivo));
    // With one byte per character, every byte maps to a character and back unchanged.
    linea = QString::fromLatin1(b);
    return true;
}

void TInterfazArchivoPlano::NuevaLinea()
{
    if (!m_abierto)
        throw EInterfazArchivoPlano(QStringLiteral("El archivo %1 no está abierto").arg(m_nombre));
    if (m_escritura) {
        EscribirBytes(QByteArrayLiteral("\r\n"));
        return;
    }
    // Each call counts two bytes for a line end. The line number advances even when the end is
    // reached, and Linea is then empty.
    m_posicion += 2;
    m_columna = 1;
    ++m_numeroLinea;
    // Its result is not used here; the end of the file shows through FinDeArchivo.
    LeerLineaDe(*m_archivo, m_linea, m_numeroLinea, m_nombre);
}

void TInterfazArchivoPlano::Leer(QString &texto, int ancho)
{
    if (!m_abierto || m_escritura)
        throw EImposibleLeerArchivo(QStringLiteral("El archivo no fue abierto en modo de lectura"));
    if (ancho <= 0)
        return;
    // Strict example: a line of 10 characters, at Columna 8, asked for 5 needs up to column 12, so
    // nothing is read and nothing moves. Tolerant, texto gets the last 3 characters, Columna moves
    // to 13 and Posicion moves by 5.
    if (m_linea.size() < m_columna + ancho - 1 && !m_tolerante)
        return;
    texto = m_linea.mid(m_columna - 1, ancho);
    m_columna += ancho;
    m_posicion += ancho;
}

void TInterfazArchivoPlano::Saltear(int ancho)
{
    // There is no bounds check; after skipping past the line end, strict Leer calls read nothing.
    m_columna += ancho;
    m_posicion += ancho;
}

bool TInterfazArchivoPlano::FinDeArchivo() const
{
    // Both conditions are needed: once the last line is read the file is at its end but Linea
    // still holds that line, so the end shows only after the next NuevaLinea empties it. A blank
    // last line therefore also reads as the end.
    return (!m_archivo || m_archivo->atEnd()) && m_linea.isEmpty();
}

// The bytes pass through Latin-1 unchanged. This file must be open for writing, since each line
// goes through EscribirBytes.
void TInterfazArchivoPlano::AgregarArchivo(const QString &ruta, const QString &nombre)
{
    QFile otro(UnirRuta(ruta, nombre));
    if (!otro.open(QIODevice::ReadOnly))
        throw EInterfazArchivoPlano(
            QStringLiteral("No se pudo abrir el archivo %1. %2").arg(nombre, otro.errorString()));
    QString linea;
    // In error messages, line numbers count from 1 within the other file.
    for (int n = 1; LeerLineaDe(otro, linea, n, nombre); ++n) {
        EscribirBytes(linea.toLatin1());
        EscribirBytes(QByteArrayLiteral("\r\n"));
    }
}

void TInterfazArchivoPlano::Cerrar()
{
    if (!m_abierto)
        return;
    // On a failed flush the file stays open and its state is kept, so Cerrar can be tried again.
    if (m_escritura && !m_archivo->flush())
        throw EInterfazArchivoPlano(QStringLiteral("No se pudo grabar el archivo %1. %2")
                                        .arg(m_nombre, m_archivo->errorString()));
    m_archivo->close();
    // An error after close is reported only when writing; a file opened for reading closes without
    // checks.
    if (m_escritura && m_archivo->error() != QFileDevice::NoError)
        throw EInterfazArchivoPlano(QStringLiteral("No se pudo cerrar el archivo %1. %2")
                                        .arg(m_nombre, m_archivo->errorString()));
    m_archivo.reset();
    m_abierto = false;
    m_tamano = 0;
    m_posicion = 0;
}

int TInterfazArchivoPlano::PrimerCaracterNoImprimible() const
{
    for (int i = 0; i < m_linea.size(); ++i) {
        const ushort c = m_linea.at(i).unicode();
        // Printable means 0x20 through 0x7E, so a tab or an accented Latin-1 letter counts as not
        // printable; "AB\tC" gives 3.
        if (c < 0x20 || c > 0x7E)
            return i + 1;
    }
    return 0;
}
