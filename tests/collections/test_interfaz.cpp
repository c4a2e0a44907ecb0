// The flat-file layer the channels' files are written and read with.
#include "collections/UInterfazArchivoPlano.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Leer(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void Escribir(const QString &ruta, const QByteArray &b)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

// Runs f and returns the message of an Exception it throws; "(sin error)" makes a missing throw
// show up as a readable mismatch.
QString Mensaje(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Mensaje();
    }
    return QStringLiteral("(sin error)");
}

} // namespace

TEST(InterfazArchivoPlano, CamposDeAnchoFijoEnLatin1ConCRLF)
{
    QTemporaryDir dir;
    // A folder that does not exist yet, written without a trailing separator.
    TInterfazArchivoPlano a(dir.filePath("envio/galicia"), "A.TXT");
    ASSERT_TRUE(a.Abrir(true, false));
    // Width 6 with the flag set pads on the right: "PEÑA" becomes "PE", byte D1, "A" and two
    // spaces.
    a.Escribir("PEÑA", 6, true);
    // With the flag clear the text is aligned right, so "12" in width 5 becomes three spaces then
    // "12".
    a.Escribir("12", 5, false);
    // A text longer than its width is cut to the width: "LARGO".
    a.Escribir("LARGO DE MAS", 5, true);
    // An empty text still fills its width with 3 spaces.
    a.Escribir("", 3, true);
    // 6 + 5 + 5 + 3 = 19 characters written on this line.
    EXPECT_EQ(a.Posicion(), 19);
    a.NuevaLinea();
    a.Escribir("Ñ", 1, true);
    // "€" has no ISO-8859-1 byte, so the write throws a message naming the file, and the expected
    // bytes show nothing of it reached the file.
    EXPECT_EQ(Mensaje([&] { a.Escribir("€", 1, true); }),
              "El texto \"€\" tiene caracteres que no se pueden escribir en el archivo A.TXT");
    a.Cerrar();
    EXPECT_FALSE(a.Abierto());
    // The last line has no CR LF after it because no NuevaLinea follows the "Ñ".
    EXPECT_EQ(Leer(dir.filePath("envio/galicia/A.TXT")), QByteArray("PE\xD1"
                                                                    "A     12LARGO   \r\n\xD1"));
}

TEST(InterfazArchivoPlano, LecturaEstrictaYTolerante)
{
    QTemporaryDir dir;
    // 6 + 2 + 2 + 2 + 2 = 14 bytes, the last line without a line end.
    Escribir(dir.filePath("R.TXT"), "ABCDEF\r\nXY\r\n\xE9Z");
    TInterfazArchivoPlano a(dir.path(), "R.TXT");
    ASSERT_TRUE(a.Abrir(false, false));
    EXPECT_EQ(a.Tamano(), 14);
    a.NuevaLinea();
    EXPECT_EQ(a.NumeroLinea(), 1);
    QString t = "previo";
    // Reads columns 1 to 4 and leaves the column at 5.
    a.Leer(t, 4);
    EXPECT_EQ(t, "ABCD");
    // Past the end of the line a strict read leaves the target and the column as they were.
    a.Leer(t, 3);
    EXPECT_EQ(t, "ABCD");
    EXPECT_EQ(a.Columna(), 5);
    // Reads the two characters left on the line, so columns 5 to 6.
    a.Leer(t, 2);
    EXPECT_EQ(t, "EF");
    a.NuevaLinea();
    EXPECT_EQ(a.Linea(), "XY");
    EXPECT_FALSE(a.FinDeArchivo());
    a.NuevaLinea();
    // The last line may lack its line end; its bytes are ISO-8859-1.
    EXPECT_EQ(a.Linea(), QString::fromUtf8("éZ"));
    // Reports column 1, the "é": a byte outside ASCII counts as not printable.
    EXPECT_EQ(a.PrimerCaracterNoImprimible(), 1);
    a.NuevaLinea();
    // Asking for a line past the last one sets the end of file.
    EXPECT_TRUE(a.FinDeArchivo());
    a.Cerrar();

    TInterfazArchivoPlano b(dir.path(), "R.TXT");
    // Opened tolerant: Saltear(4) moves to column 5, and the 5-wide read takes the "EF" the line
    // has yet moves the column to 10, by the width asked for.
    ASSERT_TRUE(b.Abrir(false, true));
    b.NuevaLinea();
    b.Saltear(4);
    b.Leer(t, 5);
    EXPECT_EQ(t, "EF") << "tolerant: what the line has";
    EXPECT_EQ(b.Columna(), 10);

    TInterfazArchivoPlano w(dir.path(), "W.TXT");
    ASSERT_TRUE(w.Abrir(true, false));
    try {
        // A file opened for writing refuses reads with EImposibleLeerArchivo.
        w.Leer(t, 1);
        FAIL();
    } catch (const EImposibleLeerArchivo &e) {
        EXPECT_EQ(e.Mensaje(), "El archivo no fue abierto en modo de lectura");
    }
    TInterfazArchivoPlano falta(dir.path(), "NO.TXT");
    // A missing file makes Abrir return false rather than throw, and the object stays closed.
    EXPECT_FALSE(falta.Abrir(false, false));
    EXPECT_FALSE(falta.Abierto());
}

TEST(InterfazArchivoPlano, FinesDeLineaQueNoSonCRLFSeRechazanConSuLinea)
{
    QTemporaryDir dir;
    const std::pair<QByteArray, QString> casos[] = {
        {"UNO\r\nDOS\nTRES\r\n", "La línea 2 del archivo X.TXT no termina con CR LF"},
        {"UNO\rDOS\rTRES\r",
         "La línea 1 del archivo X.TXT tiene un retorno de carro sin salto de línea (los fines "
         "de línea deben ser CR LF)"},
    };
    for (const auto &[bytes, mensaje] : casos) {
        Escribir(dir.filePath("X.TXT"), bytes);
        TInterfazArchivoPlano a(dir.path(), "X.TXT");
        ASSERT_TRUE(a.Abrir(false, false));
        EXPECT_EQ(Mensaje([&] {
                      a.NuevaLinea();
                      a.NuevaLinea();
                  }),
                  mensaje);
    }
}

TEST(InterfazArchivoPlano, AgregarArchivoUneLaMismaRutaQueAbrir)
{
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("sin/barra"); // no trailing separator
    TInterfazArchivoPlano cuerpo(carpeta, "F.TXT.tmp");
    ASSERT_TRUE(cuerpo.Abrir(true, true));
    cuerpo.Escribir("L1", 2, true);
    cuerpo.NuevaLinea();
    cuerpo.Escribir("L2", 2, true);
    cuerpo.Cerrar();

    TInterfazArchivoPlano final(carpeta, "F.TXT");
    ASSERT_TRUE(final.Abrir(true, true));
    final.Escribir("H", 1, true);
    final.NuevaLinea();
    // The temporary file ends without a line end, yet the expected bytes show a CR LF between its
    // L2 and the "T" written next.
    final.AgregarArchivo(carpeta, "F.TXT.tmp");
    final.Escribir("T", 1, true);
    final.Cerrar();
    EXPECT_EQ(Leer(QDir(carpeta).filePath("F.TXT")), QByteArray("H\r\nL1\r\nL2\r\nT"));

    // A folder written on Windows keeps its backslashes as separators.
    EXPECT_EQ(TInterfazArchivoPlano::UnirRuta("C:\\Orbelia\\Envio", "G.TXT"),
              "C:/Orbelia/Envio/G.TXT");
    // A trailing separator is not doubled, and an empty folder leaves the name alone.
    EXPECT_EQ(TInterfazArchivoPlano::UnirRuta("/srv/envio/", "G.TXT"), "/srv/envio/G.TXT");
    EXPECT_EQ(TInterfazArchivoPlano::UnirRuta("", "G.TXT"), "G.TXT");
}
