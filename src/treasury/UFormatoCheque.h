#pragma once
// The print format of a cheque and the text of each cheque built from it.
//
// A stored format (`formato_cheque.cadena`) is written in a small language: "," and decimal
// digits is the byte with that code (modulo 256), ",," a literal comma, ";" separates literal
// runs, anything else is copied. The translated format holds placeholders ("%FEMILET1%",
// "%IMPNUM%", "%AORDENDE40-3%", "%IMPLET4030%", …) that each cheque fills in. The payee and the
// amount in words are laid over segments of fixed width (the layout groups); a text that does
// not fit its segments is reported, never cut: the cheque would be printed with a part of its
// amount missing.

#include "core/Currency.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// A format that cannot be used (a malformed placeholder or layout group).
ORBELIA_EXCEPCION(EFormatoCheque, Exception);
// A text that does not fit the segments of its placeholder.
ORBELIA_EXCEPCION(ETextoNoCabeEnCheque, EFormatoCheque);

// The stored format as bytes with its placeholders left in place. Characters outside
// ISO-8859-1 become '?'.
QByteArray TraducirFormatoCheque(const QString &cadena);

// One segment of a laid-out text: its width, the dashes added after the padding (the segment
// is then cut to the width plus these), and the extra line breaks after it.
struct TSegmentoCheque
{
    int ancho = 0;
    int guiones = 0;
    int saltos = 0;
    bool operator==(const TSegmentoCheque &) const = default;
};

// Reads the pairs between a placeholder's name and its closing "%" ("4030", "40-3", "30S1").
// At most five pairs; a "-" or "S" pair attaches to the pair before it and has no effect
// unless that one is a width. EFormatoCheque for an odd count, an unknown pair, a width of 0,
// a "-"/"S" pair first or more than five pairs.
std::vector<TSegmentoCheque> LeerGruposCheque(const QString &pares);

// Lays the text over the segments: LF CR between segments, a piece cut at the last blank at or
// before the width and padded with dashes (one more than the room left when the text ends in
// the segment), the extra dashes and line breaks. `cabe` tells whether the whole text found a
// place.
QString DisponerTextoCheque(const QString &texto, const std::vector<TSegmentoCheque> &segmentos,
                            bool *cabe = nullptr);

// What a cheque prints.
struct TDatosCheque
{
    QDate fechaEmision;  // the voucher's fecha_entrega
    QDate fechaDeposito; // the voucher's fecha_contable
    Currency importe;
    QString aOrdenDe;
};

// "%d de %s    %d" and its siblings, with the Spanish month name.
QString FechaEnLetras(const QDate &fecha, const QString &patron);
// The amount as the cheques print it: "1234,50".
QString ImporteNumericoCheque(Currency importe);

// The bytes of one cheque: the translated format with every placeholder (case-insensitive)
// replaced. The payee and the dates are encoded to ISO-8859-1 and then the payee's "Ñ" becomes
// the printer's 0xA5 (the other Spanish letters its PC code page). ETextoNoCabeEnCheque names the
// field that does not fit.
QByteArray ArmarCheque(const QByteArray &formato, const TDatosCheque &cheque);
