// INI files with Windows profile semantics.
#include "platform/UIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the file's raw bytes, with no decoding, so the tests can compare the exact encoding and
// line endings that TIniFile wrote.
QByteArray Leer(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Writes the bytes exactly as given, so each test decides the encoding and line endings that
// TIniFile finds when it opens the file.
void Escribir(const QString &ruta, const QByteArray &b)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

} // namespace

TEST(Ini, SeccionesYClavesSinDistinguirMayusculas)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("sesion.ini");
    Escribir(ruta, "; comentario\r\n[BD]\r\nBD=orbelia\r\nServidor = 10.0.0.1 \r\n"
                   "IDEquipo=Caja 1;2\r\n\r\n[Otra]\r\nBD=no\r\n");
    TIniFile ini(ruta);
    EXPECT_EQ(ini.ReadString("bd", "bd"), "orbelia");
    EXPECT_EQ(ini.ReadString("BD", "SERVIDOR"), "10.0.0.1");
    EXPECT_EQ(ini.ReadString("BD", "IDEquipo"), "Caja 1;2") << "el valor queda como está";
    EXPECT_EQ(ini.ReadString("BD", "Port", "3306"), "3306");
    EXPECT_EQ(ini.ReadString("Falta", "BD", "x"), "x");
    // "Caja 1;2" is not a number, so ReadInteger returns the default 7 instead of a partial parse.
    EXPECT_EQ(ini.ReadInteger("BD", "IDEquipo", 7), 7);
    EXPECT_TRUE(ini.SectionExists("otra"));
    EXPECT_TRUE(ini.ValueExists("bd", "servidor"));
    EXPECT_EQ(ini.ReadSection("BD"), QStringList({"BD", "Servidor", "IDEquipo"}));
    EXPECT_EQ(TIniFile(dir.filePath("no-existe.ini")).ReadString("BD", "BD", "d"), "d");
}

TEST(Ini, EscribirUnaClaveConservaElResto)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ORBELIA.INI");
    Escribir(ruta, "[Contabilidad]\r\nSucursal=1\r\n; nota\r\nDescripcion=Central\r\n\r\n"
                   "[Cobranza]\r\nDiaMinimoAlerta=5\r\n");
    // Writing changes only what it must. The comment and the blank line survive, along with the
    // section and key spellings already in the file. A new key goes at the end of its section, and
    // a new section goes at the end of the file after a blank line, all with the file's CRLF
    // endings.
    TIniFile ini(ruta);
    ini.WriteString("CONTABILIDAD", "descripcion", "Sede Ñuñoa");
    ini.WriteString("Cobranza", "Nueva", "x");
    ini.WriteString("OrdenesDeCobranza", "ArchivoLog", "C:\\log.txt");
    EXPECT_EQ(QString::fromUtf8(Leer(ruta)),
              "[Contabilidad]\r\nSucursal=1\r\n; nota\r\nDescripcion=Sede Ñuñoa\r\n\r\n"
              "[Cobranza]\r\nDiaMinimoAlerta=5\r\nNueva=x\r\n\r\n[OrdenesDeCobranza]\r\n"
              "ArchivoLog=C:\\log.txt\r\n");
    // Deleting and erasing are also done with names in a different case from the file's.
    ini.DeleteKey("cobranza", "nueva");
    ini.EraseSection("OrdenesDeCobranza");
    EXPECT_EQ(ini.ReadSections(), QStringList({"Contabilidad", "Cobranza"}));
    EXPECT_EQ(ini.ReadString("Cobranza", "Nueva", "-"), "-");
}

TEST(Ini, ArchivoEnLatin1SeLeeIgual)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("viejo.ini");
    // "ñ" is stored as a single Latin-1 byte, which is not valid UTF-8, yet it still reads back as
    // the same text.
    Escribir(ruta, QString("[Contabilidad]\nDescripcion=Peñarol\n").toLatin1());
    EXPECT_EQ(TIniFile(ruta).ReadString("Contabilidad", "Descripcion"), "Peñarol");
}

TEST(Ini, ArchivosUtf16YConRetornoSoloSeLeenYSeGrabanEnSuFormato)
{
    QTemporaryDir dir;
    struct Caso
    {
        const char *nombre;
        QByteArray bytes;
        QByteArray inicio; // what the rewritten file must start with
    };
    // Builds UTF-16LE bytes: the BOM FF FE, then each character as its low byte followed by its
    // high byte. Every character here fits in one code unit.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("[BD]\r\nBD=orbeliá\r\n"))
        utf16le += char(c.unicode() & 0xFF), utf16le += char(c.unicode() >> 8);
    // After the rewrite, the UTF-16 file still starts with its BOM and a two-byte '['. In the
    // CR-only and LF-only files, the new key follows the last key of its section with that same
    // terminator.
    const Caso casos[] = {
        {"utf16.ini", utf16le, QByteArray("\xFF\xFE[\0", 4)},
        {"cr.ini", "[BD]\rBD=orbeliá\r", "[BD]\rBD=orbeliá\rServidor=x\r"},
        {"lf.ini", "[BD]\nBD=orbeliá\n", "[BD]\nBD=orbeliá\nServidor=x\n"},
    };
    for (const Caso &c : casos) {
        const QString ruta = dir.filePath(c.nombre);
        Escribir(ruta, c.bytes);
        TIniFile ini(ruta);
        EXPECT_EQ(ini.ReadString("BD", "BD"), "orbeliá") << c.nombre;
        ini.WriteString("BD", "Servidor", "x");
        EXPECT_EQ(ini.ReadString("BD", "Servidor"), "x") << c.nombre;
        EXPECT_EQ(ini.ReadString("BD", "BD"), "orbeliá") << c.nombre;
        EXPECT_TRUE(Leer(ruta).startsWith(c.inicio)) << c.nombre;
    }
}

TEST(Ini, UnSaltoDeLineaEnUnValorNoAgregaLineasAlArchivo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ORBELIA.INI");
    Escribir(ruta, "[Contabilidad]\r\nSucursal=0001\r\n");
    TIniFile ini(ruta);
    // A line break in a value or a section name would add lines to the file, for example a fake
    // [BD] section. So each one throws EIniError, and the file stays byte for byte as it was.
    for (const char *valor : {"Mutual\r\n[BD]\r\nServidor=otro", "a\nb", "a\rb"})
        EXPECT_THROW(ini.WriteString("Contabilidad", "Descripcion", valor), EIniError) << valor;
    EXPECT_THROW(ini.WriteString("Contabilidad\n[BD]", "Descripcion", "x"), EIniError);
    EXPECT_EQ(Leer(ruta), QByteArray("[Contabilidad]\r\nSucursal=0001\r\n"));
    EXPECT_FALSE(ini.SectionExists("BD"));
}

TEST(Ini, UnArchivoQueNoSePuedeGrabarEsUnError)
{
    QTemporaryDir dir;
    // A folder that does not exist: the file cannot be created.
    TIniFile ini(dir.filePath("no-existe/ORBELIA.INI"));
    // Legible is false when the path cannot be reached. Writes then throw rather than losing the
    // value without a sign.
    EXPECT_FALSE(ini.Legible());
    EXPECT_THROW(ini.WriteString("Contabilidad", "Sucursal", "0001"), EIniError);
    EXPECT_THROW(ini.WriteInteger("Contabilidad", "Sucursal", 1), EIniError);
}
