// Reports painted on a PDF file, in the preview and on the default printer of the private
// CUPS server, read back with poppler-utils: texts, their places, pages and paper.
#include "common/DialogosGuionados.h"
#include "platform/UInforme.h"
#include "platform/UMedidaTexto.h"
#include "ui/UImpresionQt.h"
#include "ui/UPintorInformes.h"
#include "ui/UVistaPrevia.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace Informes;

namespace {

// Every print of this program goes to the tree's private CUPS server, never to the machine's.
const QString SocketCups = QStringLiteral(ORBELIA_SOURCE_DIR "/var/cups/cups.sock");
const bool CupsPrivado = [] {
    qputenv("CUPS_SERVER", SocketCups.toLocal8Bit());
    return true;
}();

constexpr double PtPorMm = 72.0 / 25.4;

QString Ejecutar(const QString &programa, const QStringList &argumentos)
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

QString TextoDelPdf(const QString &pdf)
{
    return Ejecutar("pdftotext", {"-layout", pdf, "-"});
}

// pdfinfo's "Pages" and "Page size" (in points).
struct TInfoPdf
{
    int paginas = 0;
    double ancho = 0;
    double alto = 0;
    QString titulo;
};

TInfoPdf InfoDelPdf(const QString &pdf)
{
    TInfoPdf info;
    const QString salida = Ejecutar("pdfinfo", {pdf});
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(salida);
    info.ancho = m.captured(1).toDouble();
    info.alto = m.captured(2).toDouble();
    info.paginas = QRegularExpression(R"(Pages:\s+(\d+))").match(salida).captured(1).toInt();
    info.titulo = QRegularExpression(R"(Title:\s+(.*)\n)").match(salida).captured(1).trimmed();
    return info;
}

// The words of one page with their boxes in millimetres from the paper's corner.
struct TPalabra
{
    QString texto;
    QRectF caja;
};

std::vector<TPalabra> PalabrasDeLaPagina(const QString &pdf, int pagina)
{
    const QString html = Ejecutar("pdftotext", {"-bbox", "-f", QString::number(pagina), "-l",
                                                QString::number(pagina), pdf, "-"});
    std::vector<TPalabra> palabras;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x0 = a.value("xMin").toDouble() / PtPorMm;
            const double y0 = a.value("yMin").toDouble() / PtPorMm;
            const double x1 = a.value("xMax").toDouble() / PtPorMm;
            const double y1 = a.value("yMax").toDouble() / PtPorMm;
            palabras.push_back({xml.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
    }
    return palabras;
}

const TPalabra *Palabra(const std::vector<TPalabra> &palabras, const QString &texto)
{
    for (const TPalabra &p : palabras)
        if (p.texto == texto)
            return &p;
    return nullptr;
}

// A receipt-like page on the vouchers' paper: centred title, texts at the places the layout
// gives, an amount right-aligned in its box, a box and a bar code, and a second copy.
TInforme Recibo(const QString &titulo)
{
    TInforme inf(titulo, TPapel::Comprobante(), TMargenes{8, 6.35, 6.35, 3});
    inf.Detalle(2, [](TBanda &b, int copia) {
        if (copia > 0)
            b.NuevaPagina();
        b.Texto(0, 3, b.Ancho(), "RECIBO", Arial(16, true), Alineacion::Centro);
        b.Texto(122, 13.5, 50, "Fecha: 05/03/2012", Arial(12));
        b.Texto(0, 37.5, 150, "Recibimos de PÉREZ, JUAN ÑANDÚ", Arial(12));
        b.Texto(20, 50, 35, "$ 1500.50", Arial(12, true), Alineacion::Derecha);
        b.Caja(0, 111, 90, 41);
        b.CodigoBarras(134, 144.5, 47, 12, "0001000123");
        b.Texto(0, 152, 50, copia == 0 ? "ORIGINAL" : "DUPLICADO", Arial(12));
    });
    return inf;
}

QString NombreUnico(const QString &base)
{
    return QStringLiteral("%1-%2-%3")
        .arg(base)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

TEST(InformesPdf, TextosEnSuLugarYPapelDelComprobante)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibo.pdf");
    const TDocumento doc = Recibo("Recibo").Componer();
    EscribirPdf(doc, pdf);

    const TInfoPdf info = InfoDelPdf(pdf);
    EXPECT_EQ(info.paginas, 2);
    EXPECT_NEAR(info.ancho, 210 * PtPorMm, 0.5);
    EXPECT_NEAR(info.alto, 175 * PtPorMm, 0.5);
    EXPECT_EQ(info.titulo, "Recibo");

    const QString texto = TextoDelPdf(pdf);
    EXPECT_TRUE(texto.contains("Recibimos de PÉREZ, JUAN ÑANDÚ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("ORIGINAL"));
    EXPECT_TRUE(texto.contains("DUPLICADO"));
    EXPECT_LT(texto.indexOf("ORIGINAL"), texto.indexOf("\f")) << "una copia por hoja";

    // Places in millimetres from the paper's corner: margins 8 (left) and 6.35 (top).
    const auto palabras = PalabrasDeLaPagina(pdf, 1);
    const double tolerancia = 0.8;
    const TPalabra *fecha = Palabra(palabras, "Fecha:");
    ASSERT_NE(fecha, nullptr);
    EXPECT_NEAR(fecha->caja.left(), 8 + 122, tolerancia);
    EXPECT_NEAR(fecha->caja.top(), 6.35 + 13.5, tolerancia);
    // Centred title: its middle in the middle of the printable width.
    const TPalabra *recibo = Palabra(palabras, "RECIBO");
    ASSERT_NE(recibo, nullptr);
    EXPECT_NEAR(recibo->caja.center().x(), 8 + doc.AnchoUtil() / 2, tolerancia);
    EXPECT_NEAR(recibo->caja.top(), 6.35 + 3, tolerancia);
    // Right-aligned amount: it ends at the box's right edge, and starts where the layout's
    // measure says, so the font drawn has the widths the layout used.
    const TPalabra *importe = Palabra(palabras, "1500.50");
    ASSERT_NE(importe, nullptr);
    EXPECT_NEAR(importe->caja.right(), 8 + 20 + 35, tolerancia);
    const TPalabra *pesos = Palabra(palabras, "$");
    ASSERT_NE(pesos, nullptr);
    EXPECT_NEAR(pesos->caja.left(), 8 + 55 - AnchoTexto("$ 1500.50", Arial(12, true)), tolerancia);
    EXPECT_EQ(Palabra(palabras, "DUPLICADO"), nullptr);

    const QString fuentes = Ejecutar("pdffonts", {pdf});
    EXPECT_TRUE(fuentes.contains("LiberationSans-Bold")) << fuentes.toStdString();
}

TEST(InformesPdf, OrientacionYPapeles)
{
    struct Caso
    {
        TPapel papel;
        double ancho;
        double alto;
    };
    const std::vector<Caso> casos = {
        {TPapel::A4(), 210, 297},
        {TPapel::A4(Orientacion::Apaisada), 297, 210},
        {TPapel::Carta(), 215.9, 279.4},
        {TPapel::Medida(100, 50), 100, 50},
    };
    QTemporaryDir dir;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ancho);
        TInforme inf("papel", c.papel);
        inf.Detalle(1, [](TBanda &b, int) { b.Texto(0, 0, b.Ancho(), "esquina"); });
        const QString pdf = dir.filePath("papel.pdf");
        inf.Componer();
        EscribirPdf(inf.Componer(), pdf);
        const TInfoPdf info = InfoDelPdf(pdf);
        EXPECT_NEAR(info.ancho, c.ancho * PtPorMm, 0.5);
        EXPECT_NEAR(info.alto, c.alto * PtPorMm, 0.5);
        const auto palabras = PalabrasDeLaPagina(pdf, 1);
        ASSERT_EQ(palabras.size(), 1u);
        EXPECT_NEAR(palabras[0].caja.left(), 6.35, 0.8);
        EXPECT_NEAR(palabras[0].caja.top(), 6.35, 0.8);
    }
}

TEST(InformesPdf, ImagenEnSuCaja)
{
    // A 40 x 20 image in a 30 x 30 mm box: scaled to 30 x 15 mm and centred vertically.
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    TInforme inf("imagen", TPapel::A4());
    inf.Detalle(1, [&](TBanda &b, int) {
        b.Imagen(10, 20, 30, 30, png);
        b.Texto(10, 50, 30, "debajo");
    });
    QTemporaryDir dir;
    const QString pdf = dir.filePath("imagen.pdf");
    EscribirPdf(inf.Componer(), pdf);
    const QString lista = Ejecutar("pdfimages", {"-list", pdf});
    const QStringList lineas = lista.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3) << lista.toStdString(); // two heading lines and the image
    const QStringList campos = lineas[2].simplified().split(' ');
    EXPECT_EQ(campos.value(3), "40");
    EXPECT_EQ(campos.value(4), "20");
    // Its resolution tells the size drawn: 40 px over 30 mm.
    EXPECT_NEAR(campos.value(12).toDouble(), 40 / (30 / 25.4), 2);
}

TEST(InformesPdf, ArchivoQueNoSePuedeEscribir)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("no-existe/recibo.pdf");
    try {
        EscribirPdf(Recibo("Recibo").Componer(), ruta);
        ADD_FAILURE() << "debía fallar";
    } catch (const EImpresion &e) {
        EXPECT_EQ(e.Mensaje(), "No se pudo escribir el archivo " + ruta);
    }
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST(InformesVistaPrevia, PaginasYGuardarComoPdf)
{
    QTemporaryDir dir;
    Guion().Limpiar();
    Guion().archivos.push_back(dir.filePath("copia")); // without the extension
    TVistaPrevia vista(Recibo("Recibo de prueba").Componer());
    vista.show();
    auto *hoja = vista.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(hoja, nullptr);
    hoja->updatePreview();
    EXPECT_EQ(hoja->pageCount(), 2);
    EXPECT_EQ(vista.windowTitle(), "Recibo de prueba");
    ASSERT_NE(vista.actGuardarPdf, nullptr);
    vista.actGuardarPdf->trigger();
    const QString pdf = dir.filePath("copia.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(TextoDelPdf(pdf).contains("DUPLICADO"));
    EXPECT_TRUE(Guion().mensajes.empty());
    vista.close();
}

// The default printer of the private CUPS server keeps each job's PDF under its title.
class InformesImpresora : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(SocketCups))
            GTEST_FAIL() << "falta el servidor CUPS privado: scripts/cups start";
    }

    // Waits for the job's file (CUPS passes it to the queue's backend in the background).
    static QString Esperar(const QString &titulo)
    {
        const QString ruta = QStringLiteral(ORBELIA_SOURCE_DIR "/var/cups/pdf/") + titulo + ".pdf";
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(ruta) && reloj.elapsed() < 60000)
            QThread::msleep(100);
        return QFile::exists(ruta) ? ruta : QString();
    }
};

TEST_F(InformesImpresora, ImprimeEnLaPredeterminadaSinDialogo)
{
    const QString titulo = NombreUnico("recibo");
    TImpresionQt impresion;
    TSalidaInstalada instalada(impresion);
    Recibo(titulo).Imprimir();

    const QString pdf = Esperar(titulo);
    ASSERT_FALSE(pdf.isEmpty()) << "el trabajo no llegó a la cola";
    const TInfoPdf info = InfoDelPdf(pdf);
    EXPECT_EQ(info.paginas, 2);
    EXPECT_NEAR(info.ancho, 210 * PtPorMm, 1);
    EXPECT_NEAR(info.alto, 175 * PtPorMm, 1);
    const QString texto = TextoDelPdf(pdf);
    EXPECT_TRUE(texto.contains("Recibimos de PÉREZ, JUAN ÑANDÚ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("DUPLICADO"));
    const auto palabras = PalabrasDeLaPagina(pdf, 1);
    const TPalabra *fecha = Palabra(palabras, "Fecha:");
    ASSERT_NE(fecha, nullptr);
    EXPECT_NEAR(fecha->caja.left(), 8 + 122, 0.8);
    EXPECT_NEAR(fecha->caja.top(), 6.35 + 13.5, 0.8);
    QFile::remove(pdf);
}

TEST_F(InformesImpresora, SinImpresoraNoSeImprime)
{
    const TDocumento doc = Recibo("sin impresora").Componer();
    struct Caso
    {
        QString impresora;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"", "No hay una impresora predeterminada"},
        {"NoExiste", "No se pudo iniciar la impresión en NoExiste. "},
        // A queue that rejects jobs: the refusal is the caller's error, not a lost job.
        {"OrbeliaPDF", "No se pudo iniciar la impresión en OrbeliaPDF. "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impresora.toStdString());
        // The queue accepts jobs again however the case ends.
        struct TRechazo
        {
            bool activo;
            explicit TRechazo(bool a) : activo(a)
            {
                if (activo)
                    Ejecutar("cupsreject", {"OrbeliaPDF"});
            }
            ~TRechazo()
            {
                if (activo)
                    Ejecutar("cupsaccept", {"OrbeliaPDF"});
            }
        } rechazo(c.impresora == "OrbeliaPDF");
        try {
            ImprimirEn(doc, c.impresora);
            ADD_FAILURE() << "debía fallar";
        } catch (const EImpresion &e) {
            EXPECT_TRUE(e.Mensaje().startsWith(c.mensaje)) << e.Mensaje().toStdString();
            if (c.mensaje.endsWith(". "))
                EXPECT_GT(e.Mensaje().size(), c.mensaje.size()) << "con la razón del servidor";
        }
    }
}
