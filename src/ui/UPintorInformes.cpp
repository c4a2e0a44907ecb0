/*
 * Turns a TDocumento into painted pages. DisenoDePagina gives the paper with zero margins, and
 * PintarPagina maps each element from millimetres inside the document's margins to device units.
 * The printer, preview and PDF paths all call PintarPagina page by page on one painter begun on
 * their device. Printing by name renders a temporary PDF and submits it to CUPS, so a job the
 * server refuses comes back as EImpresion. Each failing step raises EImpresion naming the printer
 * or file.
 */
#include "ui/UPintorInformes.h"

#include "platform/USalidaInformes.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cups/cups.h>

namespace Informes {

namespace {

QPageSize TamanoDePapel(const TPapel &papel)
{
    // The two named papers map to standard sizes. Any other name is read as a custom size in
    // millimetres, with ExactMatch so Qt keeps the exact dimensions instead of snapping to a
    // nearby standard size.
    if (papel.nombre == QLatin1String("A4"))
        return QPageSize(QPageSize::A4);
    if (papel.nombre == QLatin1String("Carta"))
        return QPageSize(QPageSize::Letter);
    return QPageSize(QSizeF(papel.ancho, papel.alto), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

// The paper as CUPS names it: "A4", "Letter" or "Custom.210x175mm".
QByteArray MedioCups(const TPapel &papel)
{
    if (papel.nombre == QLatin1String("A4"))
        return "A4";
    if (papel.nombre == QLatin1String("Carta"))
        return "Letter";
    return QStringLiteral("Custom.%1x%2mm").arg(papel.ancho).arg(papel.alto).toLatin1();
}

Qt::Alignment Alinear(Alineacion a)
{
    // Izquierda, and any value outside the enum, fall through to left alignment.
    switch (a) {
    case Alineacion::Centro:
        return Qt::AlignHCenter;
    case Alineacion::Derecha:
        return Qt::AlignRight;
    case Alineacion::Izquierda:
        break;
    }
    return Qt::AlignLeft;
}

QFont Fuente(const TFuente &f)
{
    QFont fuente(f.familia);
    fuente.setPointSizeF(f.puntos);
    fuente.setBold(f.negrita);
    fuente.setItalic(f.cursiva);
    fuente.setKerning(false);
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

} // namespace

QPageLayout DisenoDePagina(const TDocumento &documento)
{
    // The margins are zero because PintarPagina adds documento.margenes to every coordinate
    // itself.
    return QPageLayout(TamanoDePapel(documento.papel),
                       documento.papel.orientacion == Orientacion::Apaisada ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PintarPagina(QPainter &pintor, const TDocumento &documento, int pagina)
{
    QPaintDevice *dispositivo = pintor.device();
    // Device units per millimetre; fonts are given in points, which the device resolves.
    const double kx = dispositivo->logicalDpiX() / 25.4;
    const double ky = dispositivo->logicalDpiY() / 25.4;
    // Element coordinates are millimetres measured from the top-left margin. At 300 dpi, kx is
    // about 11.81, so with a 10 mm left margin a point at x = 5 mm lands at 15 × 11.81 ≈ 177
    // device units.
    const double x0 = documento.margenes.izquierdo;
    const double y0 = documento.margenes.superior;
    const auto punto = [&](QPointF p) { return QPointF((x0 + p.x()) * kx, (y0 + p.y()) * ky); };
    // Only the corner is shifted by the margins; width and height are only scaled.
    const auto rect = [&](const QRectF &r) {
        return QRectF(punto(r.topLeft()), QSizeF(r.width() * kx, r.height() * ky));
    };
    // save and restore keep the font, pen, brush and render hints set below from staying on the
    // caller's painter.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // Elements are drawn in list order, so later ones paint over earlier ones.
    for (const TElemento &e : documento.paginas.at(pagina).elementos) {
        if (auto *t = std::get_if<TTexto>(&e)) {
            pintor.setFont(Fuente(t->fuente));
            pintor.setPen(QPen(Qt::black));
            pintor.drawText(rect(t->caja),
                            int(Alinear(t->alineacion) | Qt::AlignTop | Qt::TextSingleLine),
                            t->texto);
        } else if (auto *l = std::get_if<TLinea>(&e)) {
            // The thickness is in millimetres and scaled by the horizontal factor only. FlatCap
            // stops the line at its end points instead of extending it by half its width.
            pintor.setPen(QPen(Qt::black, l->grosor * kx, Qt::SolidLine, Qt::FlatCap));
            pintor.drawLine(punto(l->desde), punto(l->hasta));
        } else if (auto *c = std::get_if<TCaja>(&e)) {
            if (c->relleno) {
                // A filled box uses gris for all three channels (0 black to 255 white) and gets no
                // border; an unfilled box draws only its border.
                pintor.fillRect(rect(c->rect), QColor(c->gris, c->gris, c->gris));
            } else {
                pintor.setPen(QPen(Qt::black, c->grosor * kx));
                pintor.setBrush(Qt::NoBrush);
                pintor.drawRect(rect(c->rect));
            }
        } else if (auto *i = std::get_if<TImagen>(&e)) {
            // Image data that does not decode is skipped, and the rest of the page is still drawn.
            const QImage imagen = QImage::fromData(i->datos);
            if (imagen.isNull())
                continue;
            const QRectF caja = rect(i->caja);
            QSizeF medida = imagen.size();
            // For example, a 200×100 image in a 100×100 box scales to 100×50 and is centred with
            // 25 units above and below.
            medida.scale(caja.size(), Qt::KeepAspectRatio);
            const QRectF destino(caja.left() + (caja.width() - medida.width()) / 2,
                                 caja.top() + (caja.height() - medida.height()) / 2, medida.width(),
                                 medida.height());
            pintor.drawImage(destino, imagen);
        }
    }
    pintor.restore();
}

void PintarEnImpresora(QPrinter &impresora, const TDocumento &documento)
{
    const QString nombre = impresora.printerName();
    const auto fallo = [&] {
        return EImpresion(QStringLiteral("No se pudo iniciar la impresión en %1").arg(nombre));
    };
    impresora.setDocName(documento.titulo);
    // Full-page mode puts the device origin at the paper corner, which PintarPagina expects.
    impresora.setFullPage(true);
    // A printer that does not know the paper still prints on what it has.
    impresora.setPageLayout(DisenoDePagina(documento));
    QPainter pintor;
    if (!pintor.begin(&impresora))
        throw fallo();
    for (int p = 0; p < int(documento.paginas.size()); ++p) {
        // Every page after the first needs newPage; if it fails, the job is aborted before the
        // exception is raised.
        if (p > 0 && !impresora.newPage()) {
            impresora.abort();
            throw fallo();
        }
        PintarPagina(pintor, documento, p);
    }
    // The printer state is checked as well as end()'s result, so a job the printer marked as Error
    // or Aborted is also reported.
    if (!pintor.end() || impresora.printerState() == QPrinter::Error ||
        impresora.printerState() == QPrinter::Aborted)
        throw fallo();
}

void ImprimirEnPredeterminada(const TDocumento &documento)
{
    QString nombre;
    // Asks the current CUPS server for its default destination. With none, nombre stays empty and
    // ImprimirEn reports the missing default printer.
    if (cups_dest_t *destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        nombre = QString::fromUtf8(destino->name);
        // The name is copied into a QString before the destination is freed.
        cupsFreeDests(1, destino);
    }
    ImprimirEn(documento, nombre);
}

void ImprimirEn(const TDocumento &documento, const QString &impresora)
{
    if (impresora.isEmpty())
        throw EImpresion(QStringLiteral("No hay una impresora predeterminada"));
    // The job goes to CUPS as a PDF of the pages, as QPrinter would send it; submitted here,
    // the server's refusal (a printer that does not exist or rejects jobs) reaches the caller,
    // which QPrinter would only have written to the log.
    QTemporaryDir carpeta;
    // The folder and the PDF in it are removed when carpeta leaves scope, which is after
    // cupsPrintFile2 has returned.
    if (!carpeta.isValid())
        throw EImpresion(QStringLiteral("No se pudo iniciar la impresión en %1").arg(impresora));
    const QString pdf = carpeta.filePath(QStringLiteral("trabajo.pdf"));
    EscribirPdf(documento, pdf);
    cups_option_t *opciones = nullptr;
    // cupsAddOption allocates the option array and returns its count (1 here); cupsFreeOptions
    // releases both once the job is sent.
    int n = cupsAddOption("media", MedioCups(documento.papel).constData(), 0, &opciones);
    const int trabajo = cupsPrintFile2(CUPS_HTTP_DEFAULT, impresora.toUtf8().constData(),
                                       QFile::encodeName(pdf).constData(),
                                       documento.titulo.toUtf8().constData(), n, opciones);
    cupsFreeOptions(n, opciones);
    // cupsPrintFile2 returns job id 0 on failure, and cupsLastErrorString supplies the server's
    // reason, which is appended to the message.
    if (trabajo == 0)
        throw EImpresion(
            ConContexto(QStringLiteral("No se pudo iniciar la impresión en %1").arg(impresora),
                        QString::fromUtf8(cupsLastErrorString())));
}

void EscribirPdf(const TDocumento &documento, const QString &ruta)
{
    const auto fallo = [&] {
        return EImpresion(QStringLiteral("No se pudo escribir el archivo %1").arg(ruta));
    };
    // QSaveFile writes to a temporary file and replaces ruta only on commit, so a failure leaves
    // any existing file untouched.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        throw fallo();
    {
        // The writer and the painter live in this block, so the PDF is finished into archivo
        // before commit.
        QPdfWriter pdf(&archivo);
        pdf.setTitle(documento.titulo);
        pdf.setCreator(QStringLiteral("Orbelia"));
        pdf.setPageLayout(DisenoDePagina(documento));
        QPainter pintor;
        if (!pintor.begin(&pdf))
            throw fallo();
        for (int p = 0; p < int(documento.paginas.size()); ++p) {
            if (p > 0)
                pdf.newPage();
            PintarPagina(pintor, documento, p);
        }
        if (!pintor.end())
            throw fallo();
    }
    if (!archivo.commit())
        throw fallo();
}

} // namespace Informes
