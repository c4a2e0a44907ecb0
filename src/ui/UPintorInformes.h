#pragma once
// Paints report pages (platform/UPaginas.h) with QPainter: on a printer, in the preview, in a
// PDF file. Texts are drawn with kerning off and unhinted, so that they take the widths the
// layout measured.

#include "platform/UPaginas.h"

#include <QPageLayout>

class QPainter;
class QPrinter;

namespace Informes {

// Paper, orientation and no margins of its own: the pages carry their margins.
QPageLayout DisenoDePagina(const TDocumento &documento);
// One page on a painter already begun on its device, with the device's origin at the corner
// of the paper.
void PintarPagina(QPainter &pintor, const TDocumento &documento, int pagina);
// Every page on a printer (a real one, or the preview's); raises EImpresion when the printer
// does not start or fails.
void PintarEnImpresora(QPrinter &impresora, const TDocumento &documento);

// To the default printer, without a dialog: a job of the CUPS server in use. Raises
// EImpresion: "No hay una impresora predeterminada", or "No se pudo iniciar la impresión en
// <impresora>. <reason>" when the server refuses the job; then nothing was printed.
void ImprimirEnPredeterminada(const TDocumento &documento);
// To the printer of that name; an empty name is the missing default printer.
void ImprimirEn(const TDocumento &documento, const QString &impresora);
// A PDF file, written whole or not at all. Raises EImpresion.
void EscribirPdf(const TDocumento &documento, const QString &ruta);

} // namespace Informes
