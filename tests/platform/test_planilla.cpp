// Workbooks written through libxlsxwriter and read back from the file (a zip of XML): sheets,
// cells and their formats, the two writing modes, and a file written whole or not at all.
#include "common/LectorPlanilla.h"
#include "platform/UDialogos.h"
#include "platform/UPlanilla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Reads xl/workbook.xml out of the saved file and collects the name attribute of each sheet
// element in document order, which is the order of the tabs.
QStringList NombresDeHojas(const QString &xlsx)
{
    QStringList nombres;
    QXmlStreamReader x(ParteDePlanilla(xlsx, "xl/workbook.xml"));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
            nombres << x.attributes().value("name").toString();
    return nombres;
}

// Excel's date serial counts days from 1899-12-30. For example, 1899-12-31 gives "1".
QString Serie(const QDate &d)
{
    return QString::number(QDate(1899, 12, 30).daysTo(d));
}

} // namespace

TEST(Planilla, CeldasYFormatosLeidosDelArchivo)
{
    // Both writing modes must produce the same cells. Rows and columns start at 1, so (1, 1) is A1
    // and (5, 4) is D5.
    for (TLibroXlsx::TModo modo : {TLibroXlsx::Libre, TLibroXlsx::FilasEnOrden}) {
        SCOPED_TRACE(modo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("socios.xlsx");
        {
            TLibroXlsx libro(ruta, modo);
            THojaXlsx &h = libro.Hoja("Hoja1");
            libro.Hoja("Hoja2");
            libro.Hoja("Hoja3");
            // Asking again for a sheet with a differently cased name returns the same object, not
            // a new sheet.
            EXPECT_EQ(&libro.Hoja("HOJA1"), &h);
            h.Texto(1, 1, "DEPENDENCIA: TODAS", TFormatoCelda::Negrita());
            h.Texto(2, 1, "DEUDA A Febrero/2012");
            h.Texto(4, 1, "APELLIDO", TFormatoCelda().ConNegrita().ConCursiva());
            h.Texto(4, 2, "FECHA NACIMIENTO");
            h.Texto(5, 1, "ÑÚÑEZ");
            h.Fecha(5, 2, QDate(2012, 2, 29));
            h.Numero(5, 3, 500);
            // Centavos stores the amount divided by 100 with the "0.00" format: 150050 reads back
            // as 1500.5, and 10 reads back as 0.1.
            h.Centavos(5, 4, 150050);
            h.Centavos(5, 5, 10);
            // An invalid date still leaves a cell with the date format but with no value, as B6
            // shows.
            h.Fecha(6, 2, QDate());
            h.Texto(6, 3, "");
            h.AnchoColumna(1, 30);
            libro.Guardar();
        }
        ASSERT_TRUE(QFile::exists(ruta));
        EXPECT_EQ(NombresDeHojas(ruta), QStringList({"Hoja1", "Hoja2", "Hoja3"}));
        auto celdas = LeerHoja(ruta, 1);
        struct Esperada
        {
            QString ref, valor;
            bool texto, negrita, cursiva;
            QString formato;
        };
        const std::vector<Esperada> esperadas = {
            {"A1", "DEPENDENCIA: TODAS", true, true, false, ""},
            {"A2", "DEUDA A Febrero/2012", true, false, false, ""},
            {"A4", "APELLIDO", true, true, true, ""},
            {"B4", "FECHA NACIMIENTO", true, false, false, ""},
            {"A5", "ÑÚÑEZ", true, false, false, ""},
            {"B5", Serie(QDate(2012, 2, 29)), false, false, false, "dd/mm/yyyy"},
            {"C5", "500", false, false, false, ""},
            {"D5", "1500.5", false, false, false, "0.00"},
            {"E5", "0.1", false, false, false, "0.00"},
            {"B6", "", false, false, false, "dd/mm/yyyy"},
        };
        for (const Esperada &e : esperadas) {
            SCOPED_TRACE(e.ref.toStdString());
            ASSERT_TRUE(celdas.count(e.ref));
            const TCeldaLeida &c = celdas[e.ref];
            EXPECT_EQ(c.valor, e.valor);
            EXPECT_EQ(c.esTexto, e.texto);
            EXPECT_EQ(c.negrita, e.negrita);
            EXPECT_EQ(c.cursiva, e.cursiva);
            EXPECT_EQ(c.formato, e.formato);
        }
        EXPECT_EQ(celdas.count("A3"), 0u) << "la fila vacía queda vacía";
        EXPECT_EQ(celdas.count("C6"), 0u) << "un texto vacío sin formato es una celda vacía";
        const QByteArray hoja = ParteDePlanilla(ruta, "xl/worksheets/sheet1.xml");
        // Only the prefix "30." is checked, so any fractional part that the library adds to the
        // width passes.
        EXPECT_TRUE(hoja.contains(R"(<col min="1" max="1" width="30.)")) << hoja.toStdString();
        // Hidden files are listed too, so a temporary file left behind by Guardar would make this
        // fail.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList("socios.xlsx"))
            << "no queda el archivo temporal";
    }
}

// In FilasEnOrden mode, a later column in the current row is accepted (3,2 after 3,1). A row
// already left behind throws EPlanilla, and the message names the cell and the sheet. Row 0 and
// column 0 are refused as well.
TEST(Planilla, FilasEnOrdenNoVuelveAtras)
{
    QTemporaryDir dir;
    TLibroXlsx libro(dir.filePath("orden.xlsx"), TLibroXlsx::FilasEnOrden);
    THojaXlsx &h = libro.Hoja("Hoja1");
    h.Texto(1, 1, "uno");
    h.Texto(3, 1, "tres");
    h.Texto(3, 2, "tres b");
    try {
        h.Texto(2, 1, "dos");
        ADD_FAILURE() << "una fila ya dejada atrás no se escribe";
    } catch (const EPlanilla &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("No se pudo escribir la celda A2 de la hoja Hoja1. "))
            << e.Mensaje().toStdString();
    }
    EXPECT_THROW(h.Numero(0, 1, 1), EPlanilla);
    EXPECT_THROW(h.Texto(4, 0, "x"), EPlanilla);
}

// A workbook destroyed without Guardar leaves no file. Once Guardar has run, saving again or
// adding a sheet throws EPlanilla.
TEST(Planilla, ElArchivoSeEscribeEnteroONoSeEscribe)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("listado.xlsx");
    // Not saved: nothing is left.
    {
        TLibroXlsx libro(ruta);
        libro.Hoja("Hoja1").Texto(1, 1, "x");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Saved over an older file: the new one replaces it.
    {
        QFile viejo(ruta);
        viejo.open(QIODevice::WriteOnly);
        viejo.write("viejo");
    }
    {
        TLibroXlsx libro(ruta);
        libro.Hoja("Hoja1").Texto(1, 1, "nuevo");
        libro.Guardar();
        EXPECT_THROW(libro.Guardar(), EPlanilla);
        EXPECT_THROW(libro.Hoja("Otra"), EPlanilla);
    }
    EXPECT_EQ(LeerHoja(ruta, 1)["A1"].valor, "nuevo");

    // A folder that does not exist, a sheet name Excel refuses.
    const QString malo = dir.filePath("no-existe/x.xlsx");
    // The constructor itself throws when the folder is missing, and the message gives the full
    // path.
    try {
        TLibroXlsx libro(malo);
        ADD_FAILURE() << "debía fallar";
    } catch (const EPlanilla &e) {
        EXPECT_EQ(e.Mensaje(), "No se pudo crear el archivo " + malo);
    }
    TLibroXlsx libro(dir.filePath("hojas.xlsx"));
    // Excel refuses sheet names with brackets or a slash, and names longer than 31 characters.
    // Each of these throws.
    for (const QString &nombre : {QString("Hoja[1]"), QString("a/b"), QString(32, 'x')})
        EXPECT_THROW(libro.Hoja(nombre), EPlanilla) << nombre.toStdString();
}

namespace {

// A scripted dialog: a save request records its filter and title and returns the preset respuesta.
// Every other dialog answers Ok or empty.
class TGuardarGuionado : public Dialogos::IDialogos
{
public:
    Dialogos::Respuesta Mensaje(const QString &, const QString &, Dialogos::Icono,
                                Dialogos::Botones) override
    {
        return Dialogos::Respuesta::Ok;
    }
    QString AbrirArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QString GuardarArchivo(const QString &titulo, const QString &, const QString &f,
                           const QString &) override
    {
        filtro = f;
        tituloPedido = titulo;
        return respuesta;
    }
    QString ElegirCarpeta(const QString &, const QString &) override { return {}; }
    std::optional<QString> PedirTexto(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString respuesta, filtro, tituloPedido;
};

} // namespace

TEST(Planilla, DialogoDeGuardarOfreceXlsx)
{
    TGuardarGuionado guion;
    // Instalar returns the dialog that was installed before. EXPECT failures do not leave the test
    // early, so the restore at the end is always reached.
    Dialogos::IDialogos *anterior = Dialogos::Instalar(&guion);
    struct Caso
    {
        QString respuesta, ruta;
    };
    // ".xlsx" is appended unless the name already ends with it in any case, so "socios.xls"
    // becomes "socios.xls.xlsx". An empty answer, a cancel, stays empty.
    for (const Caso &c : std::vector<Caso>{{"/tmp/socios", "/tmp/socios.xlsx"},
                                           {"/tmp/socios.xlsx", "/tmp/socios.xlsx"},
                                           {"/tmp/SOCIOS.XLSX", "/tmp/SOCIOS.XLSX"},
                                           {"/tmp/socios.xls", "/tmp/socios.xls.xlsx"},
                                           {"", ""}}) {
        guion.respuesta = c.respuesta;
        EXPECT_EQ(ElegirArchivoXlsx("Reporte Parametrizado de Socios"), c.ruta);
        EXPECT_EQ(guion.filtro, "Excel (*.xlsx)");
        EXPECT_EQ(guion.tituloPedido, "Reporte Parametrizado de Socios");
    }
    Dialogos::Instalar(anterior);
}
