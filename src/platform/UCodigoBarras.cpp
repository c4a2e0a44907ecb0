/*
 * Checks and pads a digit string, then has libzint encode it as Interleaved 2 of 5 and turns the
 * vector output into rectangles scaled to a box. BarrasInterleaved2de5 runs its input through
 * DigitosInterleaved2de5 first, so the encoder only ever sees an even count of digits.
 */
#include "platform/UCodigoBarras.h"

#include <memory>
#include <zint.h>

namespace Informes {

QString DigitosInterleaved2de5(const QString &numero)
{
    if (numero.isEmpty())
        throw ECodigoBarras(QStringLiteral("El código de barras no tiene dígitos"));
    for (QChar c : numero)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ECodigoBarras(
                QStringLiteral("El código de barras sólo admite dígitos: %1").arg(numero));
    // An odd length gets a leading zero: "123" becomes "0123", which encodes as the pairs 01 and
    // 23.
    return numero.size() % 2 ? QLatin1Char('0') + numero : numero;
}

std::vector<QRectF> BarrasInterleaved2de5(const QString &numero, double ancho, double alto)
{
    const QByteArray digitos = DigitosInterleaved2de5(numero).toLatin1();
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(),
                                                                     &ZBarcode_Delete);
    if (!simbolo)
        throw ECodigoBarras(QStringLiteral("No se pudo crear el código de barras"));
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 0;
    simbolo->output_options |= BARCODE_NO_QUIET_ZONES;
    const int r =
        ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(digitos.constData()),
                        int(digitos.size()));
    // A failed encode, a failed vector rendering or a symbol of no width all raise, with libzint's
    // errtxt as the cause.
    if (r >= ZINT_ERROR || ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR ||
        !simbolo->vector || simbolo->vector->width <= 0)
        throw ECodigoBarras(
            ConContexto(QStringLiteral("No se pudo generar el código de barras %1").arg(numero),
                        QString::fromLatin1(simbolo->errtxt)));
    // A linear code: every bar takes the whole height; only the horizontal scale matters.
    const double escala = ancho / simbolo->vector->width;
    std::vector<QRectF> barras;
    // Only x and width are scaled by escala; every bar starts at y 0 and is alto tall. With a
    // symbol 100 units wide and ancho 50, escala is 0.5, so a bar at x 10 and 2 wide becomes x 5
    // and 1 wide.
    for (auto *r = simbolo->vector->rectangles; r; r = r->next)
        barras.emplace_back(r->x * escala, 0, r->width * escala, alto);
    return barras;
}

} // namespace Informes
