#pragma once
// Text measurement for the layout, without a font system: the advance widths of Arial (the
// reports' font, the same as Liberation Sans, which stands in for it on Linux) and of a fixed
// pitch font, kept as tables. The layout therefore gives the same pages on every machine and in
// programs without a graphical interface, and the painter draws with a font of those metrics.

#include "platform/UPaginas.h"

#include <QStringList>

namespace Informes {

// Millimetres per point.
constexpr double MmPorPunto = 25.4 / 72.0;

// Width of the text on one line, in millimetres.
double AnchoTexto(const QString &texto, const TFuente &fuente);
// Distance from one line to the next, in millimetres.
double AltoLinea(const TFuente &fuente);
// The lines of a text wrapped at the width given: breaks at blanks, keeps the text's own line
// breaks and cuts a word longer than the width where it overflows.
QStringList PartirEnLineas(const QString &texto, const TFuente &fuente, double ancho);

} // namespace Informes
