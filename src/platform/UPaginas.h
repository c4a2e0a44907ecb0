#pragma once
// The pages of a report as plain data: positioned texts, lines, boxes and images in
// millimetres, from the top-left corner of the printable area (inside the margins). The layout
// (UInforme.h) builds them; the painter draws them on a printer, a preview or a PDF; a test
// dumps them as text (Volcar) and compares them with a golden file.

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

namespace Informes {

enum class Alineacion { Izquierda, Centro, Derecha };

struct TFuente
{
    QString familia = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;

    TFuente Tamano(double p) const;
    TFuente Negrita(bool si = true) const;
    TFuente Cursiva(bool si = true) const;
    bool operator==(const TFuente &) const = default;
};

// Arial of the size given: the reports' own font.
TFuente Arial(double puntos, bool negrita = false, bool cursiva = false);

// One line of text, drawn inside its box (which also clips it); word wrapping was resolved by
// the layout, which makes one item per line.
struct TTexto
{
    QRectF caja;
    QString texto;
    TFuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
};

struct TLinea
{
    QPointF desde;
    QPointF hasta;
    double grosor = 0.2;
};

// A rectangle's outline, or a filled rectangle (bar-code bars, thick rules: black; the shaded
// rows of a listing: a grey level).
struct TCaja
{
    QRectF rect;
    double grosor = 0.2;
    bool relleno = false;
    int gris = 0; // of the fill, 0 (black) to 255 (white)
};

// An image (PNG or JPEG bytes) scaled into its box, keeping its proportions.
struct TImagen
{
    QRectF caja;
    QByteArray datos;
};

using TElemento = std::variant<TTexto, TLinea, TCaja, TImagen>;

struct TPagina
{
    std::vector<TElemento> elementos;
};

enum class Orientacion { Vertical, Apaisada };

struct TPapel
{
    QString nombre; // "A4", "Carta", or empty for a size of the report's own
    double ancho = 210;
    double alto = 297;
    Orientacion orientacion = Orientacion::Vertical;

    static TPapel A4(Orientacion o = Orientacion::Vertical);
    static TPapel Carta(Orientacion o = Orientacion::Vertical);
    // The vouchers' paper: 210 mm wide, 175 mm high.
    static TPapel Comprobante();
    static TPapel Medida(double ancho, double alto, Orientacion o = Orientacion::Vertical);

    // The page as it is drawn, after the orientation.
    double AnchoHoja() const;
    double AltoHoja() const;
};

struct TMargenes
{
    double izquierdo = 6.35;
    double superior = 6.35;
    double derecho = 6.35;
    double inferior = 6.35;
};

struct TDocumento
{
    QString titulo; // the print job's and the PDF's title
    TPapel papel;
    TMargenes margenes;
    std::vector<TPagina> paginas;

    double AnchoUtil() const;
    double AltoUtil() const;
    // One line per item, millimetres with two decimals; the golden files of the tests.
    QString Volcar() const;
};

} // namespace Informes
