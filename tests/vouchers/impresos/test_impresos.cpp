// The printed vouchers painted for real: each kind saved as PDF and read back with
// poppler-utils (texts, their places, pages and paper), and a receipt printed on the default
// printer of the private CUPS server. With ORBELIA_PAGINAS set to a folder, one image per
// design is left there (pdftoppm) to look at.
#include "../FixtureComprobantes.h"
#include "common/Pantallas.h"
#include "ui/UImpresionQt.h"
#include "vouchers/UComprobanteImprimible.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The socket of the private print server, under the source tree.
const QString SocketCups = QStringLiteral(ORBELIA_SOURCE_DIR "/var/cups/cups.sock");
// Initialised before any test runs, so CUPS_SERVER is set before the first print. The true value
// exists only for that side effect.
const bool CupsPrivado = [] {
    qputenv("CUPS_SERVER", SocketCups.toLocal8Bit());
    return true;
}();

// There are 72 points per inch and 25.4 mm per inch, so 1 mm ≈ 2.835 pt. For example, 210 mm ≈
// 595.3 pt.
constexpr double PtPorMm = 72.0 / 25.4;

// Waits up to 60 s. On a timeout or a nonzero exit it records a non-fatal failure with the tool's
// stderr and returns an empty string. The test goes on, and its text checks then fail.
QString Programa(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString()
                      << " falló: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page in the order it was drawn, its runs of blanks and line ends made single
// blanks.
QString TextoDePagina(const QString &pdf, int pagina)
{
    // -f and -l with the same number restrict the output to one page, and "-" sends it to stdout.
    // simplified() collapses the blanks.
    return Programa("pdftotext",
                    {"-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"})
        .simplified();
}

// The page count and the page size in points, as pdfinfo reports them.
struct TInfoPdf
{
    int paginas = 0;
    double ancho = 0;
    double alto = 0;
};

TInfoPdf InfoDelPdf(const QString &pdf)
{
    const QString salida = Programa("pdfinfo", {pdf});
    TInfoPdf info;
    // pdfinfo prints, for example, "Page size: 595.276 x 496.063 pts". If the pattern misses, the
    // captures are empty and the sizes stay 0, as does the page count.
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(salida);
    info.ancho = m.captured(1).toDouble();
    info.alto = m.captured(2).toDouble();
    info.paginas = QRegularExpression(R"(Pages:\s+(\d+))").match(salida).captured(1).toInt();
    return info;
}

// The box of the first word of the page equal to texto, in millimetres from the paper's corner.
QRectF Palabra(const QString &pdf, int pagina, const QString &texto)
{
    // With -bbox, pdftotext writes XHTML where each word element carries xMin, yMin, xMax and yMax
    // in points, measured from the top-left corner.
    const QString html = Programa("pdftotext", {"-bbox", "-f", QString::number(pagina), "-l",
                                                QString::number(pagina), pdf, "-"});
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("word")) {
            // The attributes are read before readElementText, which moves the reader past the
            // element.
            const auto a = xml.attributes();
            // Points are divided into millimetres; for example, xMin 368.5 pt gives 130 mm.
            const QRectF caja(
                QPointF(a.value("xMin").toDouble() / PtPorMm, a.value("yMin").toDouble() / PtPorMm),
                QPointF(a.value("xMax").toDouble() / PtPorMm,
                        a.value("yMax").toDouble() / PtPorMm));
            if (xml.readElementText() == texto)
                return caja;
        }
    }
    // A null rectangle when the word is absent. Its zero coordinates then miss the expected
    // places, so the test fails.
    return QRectF();
}

// PDFs are written into the fixture's folder. Images are written only when ORBELIA_PAGINAS is set.
class ImpresosTest : public ComprobantesTest
{
protected:
    // The voucher saved as PDF in the test's folder; its path.
    QString Pdf(TComprobanteImprimible &v, const QString &nombre)
    {
        // The Qt output is installed before saving, and both objects end with this call.
        TImpresionQt qt;
        Informes::TSalidaInstalada instalada(qt);
        const QString ruta = carpeta.filePath(nombre + ".pdf");
        v.GuardarPdf(ruta);
        return ruta;
    }

    // One page as an image in ORBELIA_PAGINAS, named after its design.
    static void Imagen(const QString &pdf, int pagina, const QString &diseno)
    {
        // Without the variable no image is made.
        const QString destino = qEnvironmentVariable("ORBELIA_PAGINAS");
        if (destino.isEmpty())
            return;
        QDir().mkpath(destino);
        // At 100 dpi with -singlefile, pdftoppm writes one PNG named after the design.
        Programa("pdftoppm", {"-png", "-r", "100", "-singlefile", "-f", QString::number(pagina),
                              "-l", QString::number(pagina), pdf, QDir(destino).filePath(diseno)});
    }

    // The vouchers' paper is 210 × 175 mm, that is about 595.3 × 496.1 pt, within 1 pt.
    static void PapelDeComprobante(const QString &pdf, int paginas)
    {
        const TInfoPdf info = InfoDelPdf(pdf);
        EXPECT_EQ(info.paginas, paginas) << pdf.toStdString();
        EXPECT_NEAR(info.ancho, 210 * PtPorMm, 1);
        EXPECT_NEAR(info.alto, 175 * PtPorMm, 1);
    }
};

TEST_F(ImpresosTest, ReciboEnPdf)
{
    TComprobanteReciboGeneral r(*mutual, Recibo);
    const QString pdf = Pdf(r, "recibo");
    PapelDeComprobante(pdf, 3);
    // The number ends with the next print count in two digits; a count of 0 gives "/01". Saving a
    // PDF does not change the count, so the second PDF shows the same suffix.
    const QString numero = QStringLiteral("REC X 0001-00000042/%1")
                               .arg(Impreso(Recibo).toInt() + 1, 2, 10, QLatin1Char('0'));
    // Copy name and recipient for pages 1 to 3, in that order.
    const char *copias[][2] = {{"ORIGINAL", "PARA EL SOCIO"},
                               {"DUPLICADO", "PARA ORBELIA"},
                               {"TRIPLICADO", "CARPETA SOCIO"}};
    for (int p = 1; p <= 3; ++p) {
        const QString t = TextoDePagina(pdf, p);
        EXPECT_TRUE(t.contains(numero)) << t.toStdString();
        EXPECT_TRUE(t.contains(copias[p - 1][0]));
        EXPECT_TRUE(t.contains(copias[p - 1][1]));
        EXPECT_TRUE(t.contains("$ 1234.50"));
        EXPECT_TRUE(t.contains("(Pesos UN MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100)"));
        EXPECT_TRUE(t.contains("Pago a cuenta Cuota 1"));
        EXPECT_TRUE(t.contains("OD S 0001-00000007"));
    }
    // The title centred at the top, the number at the right, the copy at the foot.
    const QRectF titulo = Palabra(pdf, 1, "RECIBO");
    // The title's centre is expected at 8 mm margin plus half of 195.65 mm, about 105.8 mm, and
    // its top near 9.35 mm.
    EXPECT_NEAR(titulo.center().x(), 8 + 195.65 / 2, 2);
    EXPECT_NEAR(titulo.top(), 6.35 + 3, 1.5);
    // The number's left edge is expected at 130 mm, and the duplicate's label on page 2 at 158.35
    // mm from the top.
    EXPECT_NEAR(Palabra(pdf, 1, "Número:").left(), 8 + 122, 0.8);
    EXPECT_NEAR(Palabra(pdf, 2, "DUPLICADO").top(), 6.35 + 152, 1.5);
    Imagen(pdf, 1, "ppReciboGeneral");
    // Saving a PDF counts no print.
    EXPECT_EQ(TextoDePagina(Pdf(r, "otra"), 1).contains(numero), true);
}

TEST_F(ImpresosTest, CadaDisenoEnPdf)
{
    // Each case owns its voucher and lists the pages to check, each with the design name used for
    // its image.
    struct Caso
    {
        std::unique_ptr<TComprobanteImprimible> v;
        QString nombre;
        int paginas;
        // Page, design name and texts that page shows.
        QList<std::tuple<int, QString, QStringList>> disenos;
    };
    std::vector<Caso> casos;
    casos.push_back({std::make_unique<TComprobanteReciboCancelacion>(*mutual, Cancelacion),
                     "cancelacion",
                     3,
                     {{1,
                       "ppReciboCancelacion",
                       {"PRESTACIONES CANCELADAS", "Préstamo 6 cuotas", "04/2026", "100.00",
                        "84.00", "(Pesos OCHENTA Y CUATRO)", "PARA EL SOCIO"}}}});
    casos.push_back({std::make_unique<TComprobanteOrdenPago>(*mutual, OrdenPago),
                     "orden_pago",
                     3,
                     {{1,
                       "ppOrdenPago",
                       {"ORDEN DE PAGO", "LIBRERIA CENTRAL", "Pesos CINCUENTA", "Proveedores",
                        "Total: $ 50.00"}}}});
    casos.push_back({std::make_unique<TComprobanteReversionBancaria>(*mutual, Reversion),
                     "reversion",
                     3,
                     {{1,
                       "ppReversionBancaria",
                       {"NOTA DE DEBITO", "BANCO DEL SUR", "Pesos SETENTA Y CINCO CON 10/100",
                        "Débito rechazado"}}}});
    // Two designs share one PDF, so each tuple's texts are searched only on its own page.
    casos.push_back({std::make_unique<TComprobanteOrdenDinero>(*mutual, Prestamo4),
                     "orden_dinero",
                     2,
                     {{1,
                       "ppComprobanteDeCaja",
                       {"COMPROBANTE DE CAJA", "15/10/2004", "Recibí de ORBELIA la suma de",
                        "$ 400.00", "(Pesos CUATROCIENTOS)", "DETALLE", "Gastos de otorgamiento",
                        "$ 20.00", "Firma y Aclaración de Recepción del Dinero"}},
                      {2,
                       "ppAutorizacionDeDescuento",
                       {"AUTORIZACION DE DESCUENTO", "Dto/Ley 5965/63",
                        "4 cuotas de $ 100.00 (4 cuotas de Pesos CIEN cada una)",
                        "Noviembre / 2004", "Febrero / 2005", "Total otorgado:", "$ 400.00"}}}});
    casos.push_back({std::make_unique<TComprobanteOrdenCompra>(*mutual, OrdenCompra),
                     "orden_compra",
                     2,
                     {{1,
                       "ppOrdenDeCompra",
                       {"ORDEN DE COMPRA PARA EL COMERCIO", "3 cuotas de $ 50.00",
                        "(3 cuotas de CINCUENTA cada una)", "Mayo/2026", "LIBRERIA CENTRAL"}},
                      {2,
                       "ppAutorizacionDeDescuentoOrdenDeCompra",
                       {"AUTORIZACION DE DESCUENTO", "Mayo / 2026", "Julio / 2026",
                        "Documento: Documento Nacional de Identidad 22333444"}}}});
    casos.push_back({std::make_unique<TComprobantePrestacionFija>(*mutual, Prestacion),
                     "prestacion_fija",
                     1,
                     {{1,
                       "ppAutorizacionDeDescuentoPrestacionFija",
                       {"AUTORIZACION DE DESCUENTO", "$ 150.00", "(Pesos CIENTO CINCUENTA)",
                        "hasta el", "31/12/2026", "por un plazo de", "2 meses",
                        "Reemplaza a: PF S 0001-00000003", "Seguro de sepelio"}}}});
    for (Caso &c : casos) {
        // The case name is added to every failure inside the loop.
        SCOPED_TRACE(c.nombre.toStdString());
        const QString pdf = Pdf(*c.v, c.nombre);
        PapelDeComprobante(pdf, c.paginas);
        for (const auto &[pagina, diseno, textos] : c.disenos) {
            const QString t = TextoDePagina(pdf, pagina);
            for (const QString &x : textos)
                EXPECT_TRUE(t.contains(x))
                    << diseno.toStdString() << ": " << x.toStdString() << "\n"
                    << t.toStdString();
            // These headings appear on every checked page, whatever the design.
            EXPECT_TRUE(t.contains("ASOCIACIÓN MUTUAL ORBELIA")) << diseno.toStdString();
            EXPECT_TRUE(t.contains("Mat. INAES")) << diseno.toStdString();
            Imagen(pdf, pagina, diseno);
        }
    }
}

// The preview shows the receipt's three copies and counts nothing.
TEST_F(ImpresosTest, VistaPreviaDelRecibo)
{
    TImpresionQt qt;
    Informes::TSalidaInstalada instalada(qt);
    const QString antes = Impreso(Recibo);
    int paginas = -1;
    // The page count comes from the preview widget inside the dialog. It is -2 if no widget is
    // found and stays -1 if the dialog never opens. Closing the dialog lets VistaPrevia return.
    AlAbrirseModal([&](QWidget *d) {
        auto *vista = d->findChild<QPrintPreviewWidget *>();
        paginas = vista ? vista->pageCount() : -2;
        d->close();
    });
    TComprobanteReciboGeneral r(*mutual, Recibo);
    r.VistaPrevia();
    EXPECT_EQ(paginas, 3);
    // Previewing leaves the print count unchanged.
    EXPECT_EQ(Impreso(Recibo), antes);
}

// A receipt printed on the default printer, without a dialog: the job reaches the queue with
// the three copies on the vouchers' paper, and the print is counted.
TEST_F(ImpresosTest, ReciboEnLaImpresoraPredeterminada)
{
    // GTEST_FAIL ends the test here when the server's socket is missing.
    if (!QFile::exists(SocketCups))
        GTEST_FAIL() << "falta el servidor CUPS privado: scripts/cups start";
    const QString ruta = QStringLiteral(ORBELIA_SOURCE_DIR "/var/cups/pdf/Recibo.pdf");
    // An old file is removed first, so it cannot satisfy the wait below.
    QFile::remove(ruta);
    const int antes = Impreso(ReciboCien).toInt();
    TImpresionQt qt;
    Informes::TSalidaInstalada instalada(qt);
    TComprobanteReciboGeneral r(*mutual, ReciboCien);
    r.Imprimir();
    // The count rises as soon as Imprimir returns, before the job file appears.
    EXPECT_EQ(Impreso(ReciboCien).toInt(), antes + 1);
    QElapsedTimer reloj;
    reloj.start();
    // The queue works on its own, so the file is polled every 100 ms for up to 60 s.
    while (!QFile::exists(ruta) && reloj.elapsed() < 60000)
        QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(ruta)) << "el trabajo no llegó a la cola";
    PapelDeComprobante(ruta, 3);
    // The last copy carries the count before printing plus one; a count of 0 gives "/01".
    EXPECT_TRUE(TextoDePagina(ruta, 3).contains(
        QStringLiteral("REC X 0001-00000043/%1").arg(antes + 1, 2, 10, QLatin1Char('0'))));
    EXPECT_TRUE(TextoDePagina(ruta, 1).contains("(Pesos CIEN)"));
    QFile::remove(ruta);
}

} // namespace
