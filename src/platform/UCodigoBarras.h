#pragma once
// Interleaved 2 of 5 bar codes (the vouchers' identifier), encoded by libzint and returned as
// bars to draw as filled rectangles in the page model.

#include "platform/Exception.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace Informes {

ORBELIA_EXCEPCION(ECodigoBarras, Exception);

// The digits the bar code carries: the number itself, with a leading 0 when its length is odd
// (the symbology encodes digits in pairs). Raises ECodigoBarras for an empty number or one
// with something other than digits.
QString DigitosInterleaved2de5(const QString &numero);

// The bars of the number, scaled to fill a box ancho x alto whose corner is (0, 0), without
// quiet zones or printed digits.
std::vector<QRectF> BarrasInterleaved2de5(const QString &numero, double ancho, double alto);

} // namespace Informes
