/*
 * Reads and edits INI settings by loading the whole file as a list of lines on every call. It
 * finds a section's line range and its key lines by matching text without regard to case. Leer
 * works out the encoding (UTF-16 with byte-order mark, UTF-8, or Latin-1 when UTF-8 fails) and the
 * line end, and hands them in a TFormato to Escribir, which saves in the same form. Only the path
 * is kept between calls, so each read sees the file as it is on disk and each change is one read,
 * edit and save.
 */
#include "platform/UIni.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Gives the name between the brackets with inner blanks trimmed ("[ Datos ]" gives "Datos"); any
// other line gives an empty string.
QString NombreSeccion(const QString &linea)
{
    const QString t = linea.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool EsCabecera(const QString &linea)
{
    const QString t = linea.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

// Blank lines count as comments, so they are never taken for keys.
bool EsComentario(const QString &linea)
{
    const QString t = linea.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

} // namespace

TIniFile::TIniFile(QString ruta) : m_ruta(std::move(ruta)) {}

// The file is only opened, not read.
bool TIniFile::Legible() const
{
    QFile f(m_ruta);
    return f.open(QIODevice::ReadOnly);
}

// A file that cannot be opened gives no lines and the default format (UTF-8 without a mark, CR
// LF), which a first write then uses.
std::vector<QString> TIniFile::Leer(TFormato *formato) const
{
    std::vector<QString> lineas;
    TFormato leido;
    QFile f(m_ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (formato)
            *formato = leido;
        return lineas;
    }
    const QByteArray bytes = f.readAll();
    QString texto;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Notepad's "Unicode": UTF-16 with its byte-order mark.
        leido.utf16 = true;
        leido.bigEndian = bytes.startsWith("\xFE\xFF");
        QStringDecoder utf16(leido.bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        texto = utf16.decode(bytes.mid(2));
    } else {
        // Files written on Windows may be in the ANSI code page: fall back to Latin-1.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Any invalid UTF-8 makes the whole file be read as Latin-1, not only the bad bytes.
        texto = utf8.decode(bytes);
        if (utf8.hasError())
            texto = QString::fromLatin1(bytes);
    }
    // Drops a leading U+FEFF so that a section header on the first line still starts with '['.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // CR LF, LF or a lone CR (old Mac editors) all end a line; the first one found is the
    // file's own, kept when it is written again.
    const qsizetype nl = texto.indexOf(QLatin1Char('\n'));
    const qsizetype cr = texto.indexOf(QLatin1Char('\r'));
    // "a\r\nb" has cr 1 and nl 2, giving CR LF; "a\rb\n" gives CR because its first CR is not
    // followed by LF. A file with no break keeps the default CR LF.
    if (cr >= 0 && (nl < 0 || cr < nl))
        leido.finDeLinea = cr + 1 == nl ? QStringLiteral("\r\n") : QStringLiteral("\r");
    else if (nl >= 0)
        leido.finDeLinea = QStringLiteral("\n");
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList partes = texto.split(QLatin1Char('\n'));
    for (const QString &p : partes)
        lineas.push_back(p);
    // A final line end leaves one empty element after split; dropping it lets Escribir, which ends
    // every line, write the file back as it was. An empty file gives no lines.
    if (!lineas.empty() && lineas.back().isEmpty())
        lineas.pop_back();
    if (formato)
        *formato = leido;
    return lineas;
}

void TIniFile::Escribir(const std::vector<QString> &lineas, const TFormato &formato) const
{
    QString texto;
    for (const QString &l : lineas)
        texto += l + formato.finDeLinea;
    QByteArray bytes;
    if (formato.utf16) {
        QStringEncoder utf16(formato.bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                             QStringEncoder::Flag::WriteBom);
        bytes = utf16.encode(texto);
    } else {
        bytes = texto.toUtf8();
    }
    // QSaveFile replaces the target only on commit, so on any failure the old file stays as it was
    // when the exception is raised.
    QSaveFile f(m_ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EIniError(QStringLiteral("No se pudo grabar el archivo de configuración %1. %2")
                            .arg(m_ruta, f.errorString()));
}

void TIniFile::Verificar(const QString &seccion, const QString &clave, const QString &valor)
{
    // The message names the key whichever of the three holds the break.
    for (const QString *t : {&seccion, &clave, &valor})
        if (t->contains(QLatin1Char('\n')) || t->contains(QLatin1Char('\r')))
            throw EIniError(
                QStringLiteral("El valor de %1 no puede tener saltos de línea").arg(clave));
}

// cabecera is the first header matching seccion without regard to case, fin the next header or the
// line count; both stay -1 when none matches. For [A], x=1, [B], y=2, section "b" gives 2 and 4.
void TIniFile::UbicarSeccion(const std::vector<QString> &lineas, const QString &seccion,
                             int &cabecera, int &fin)
{
    cabecera = -1;
    fin = -1;
    for (int i = 0; i < int(lineas.size()); ++i) {
        if (!EsCabecera(lineas[i]))
            continue;
        if (cabecera >= 0) {
            fin = i;
            return;
        }
        if (NombreSeccion(lineas[i]).compare(seccion, Qt::CaseInsensitive) == 0)
            cabecera = i;
    }
    if (cabecera >= 0)
        fin = int(lineas.size());
}

// Splits at the first '=', so "Ruta = a=b" has key "Ruta" and value "a=b".
bool TIniFile::EsClave(const QString &linea, const QString &clave, QString *valor)
{
    if (EsComentario(linea) || EsCabecera(linea))
        return false;
    const int igual = linea.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    if (linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) != 0)
        return false;
    if (valor)
        *valor = linea.mid(igual + 1).trimmed();
    return true;
}

QString TIniFile::ReadString(const QString &seccion, const QString &clave,
                             const QString &porDefecto) const
{
    const auto lineas = Leer();
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    if (cab < 0)
        return porDefecto;
    QString valor;
    // The first line with the key wins; an empty value is returned as empty, not as porDefecto.
    for (int i = cab + 1; i < fin; ++i)
        if (EsClave(lineas[i], clave, &valor))
            return valor;
    return porDefecto;
}

int TIniFile::ReadInteger(const QString &seccion, const QString &clave, int porDefecto) const
{
    bool ok = false;
    // toInt parses base 10, so an absent key, an empty value or text such as "0x10" gives
    // porDefecto.
    const int v = ReadString(seccion, clave).toInt(&ok);
    return ok ? v : porDefecto;
}

bool TIniFile::SectionExists(const QString &seccion) const
{
    const auto lineas = Leer();
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    return cab >= 0;
}

bool TIniFile::ValueExists(const QString &seccion, const QString &clave) const
{
    const auto lineas = Leer();
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    for (int i = cab + 1; cab >= 0 && i < fin; ++i)
        if (EsClave(lineas[i], clave))
            return true;
    return false;
}

QStringList TIniFile::ReadSection(const QString &seccion) const
{
    QStringList claves;
    const auto lineas = Leer();
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    for (int i = cab + 1; cab >= 0 && i < fin; ++i) {
        const QString &l = lineas[i];
        const int igual = l.indexOf(QLatin1Char('='));
        if (!EsComentario(l) && igual >= 0)
            claves << l.left(igual).trimmed();
    }
    return claves;
}

QStringList TIniFile::ReadSections() const
{
    QStringList secciones;
    // Names come in file order; a section written twice appears twice.
    for (const QString &l : Leer())
        if (EsCabecera(l))
            secciones << NombreSeccion(l);
    return secciones;
}

void TIniFile::WriteString(const QString &seccion, const QString &clave, const QString &valor)
{
    Verificar(seccion, clave, valor);
    TFormato formato;
    auto lineas = Leer(&formato);
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    const QString nueva = clave + QLatin1Char('=') + valor;
    if (cab < 0) {
        // A new section goes at the end after one blank line, unless the file is empty or already
        // ends in a blank line. Its name is written as given.
        if (!lineas.empty() && !lineas.back().trimmed().isEmpty())
            lineas.emplace_back();
        lineas.push_back(QLatin1Char('[') + seccion + QLatin1Char(']'));
        lineas.push_back(nueva);
    } else {
        bool hecho = false;
        // Only the first line with the key is rewritten, and blanks around its '=' are dropped.
        for (int i = cab + 1; i < fin && !hecho; ++i) {
            if (EsClave(lineas[i], clave)) {
                // Keep the key as it is spelled in the file.
                const int igual = lineas[i].indexOf(QLatin1Char('='));
                lineas[i] = lineas[i].left(igual).trimmed() + QLatin1Char('=') + valor;
                hecho = true;
            }
        }
        if (!hecho) {
            // After the section's last non-blank line.
            int pos = fin;
            // For [A], x=1, blank, [B], fin is 3 and pos stops at 2, so the key follows x=1 and
            // the blank stays before [B]. The pos - 1 > cab test keeps a body that is all blank
            // from inserting before its header.
            while (pos - 1 > cab && lineas[pos - 1].trimmed().isEmpty())
                --pos;
            lineas.insert(lineas.begin() + pos, nueva);
        }
    }
    Escribir(lineas, formato);
}

void TIniFile::WriteInteger(const QString &seccion, const QString &clave, int valor)
{
    WriteString(seccion, clave, QString::number(valor));
}

// Removes only the first line with the key; nothing is written when the key or the section is
// absent.
void TIniFile::DeleteKey(const QString &seccion, const QString &clave)
{
    TFormato formato;
    auto lineas = Leer(&formato);
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    for (int i = cab + 1; cab >= 0 && i < fin; ++i) {
        if (EsClave(lineas[i], clave)) {
            lineas.erase(lineas.begin() + i);
            Escribir(lineas, formato);
            return;
        }
    }
}

void TIniFile::EraseSection(const QString &seccion)
{
    TFormato formato;
    auto lineas = Leer(&formato);
    int cab, fin;
    UbicarSeccion(lineas, seccion, cab, fin);
    if (cab < 0)
        return;
    // Erases from the header to the line before the next header, so blank lines and comments there
    // go with it.
    lineas.erase(lineas.begin() + cab, lineas.begin() + fin);
    Escribir(lineas, formato);
}
