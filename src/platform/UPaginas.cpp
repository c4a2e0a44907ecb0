/*
 * Builds the small values of the report page model and dumps a whole document as text. The font
 * methods return changed copies. The paper constructors fill in named sizes, and the orientation
 * decides which side is the sheet's width. The usable area is what is left inside the margins.
 * Volcar walks every page and every element in order and writes one line per element, with
 * millimetres fixed to two decimals, so two documents laid out the same way dump to the same text.
 * Images appear only as their byte count and a short hash.
 */
#include "platform/UPaginas.h"

#include <QCryptographicHash>
#include <QTextStream>

namespace Informes {

TFuente TFuente::Tamano(double p) const
{
    // Copies the whole font and changes only the size, so calls chain:
    // Arial(10).Tamano(12).Negrita() keeps the family and gives 12 points, bold.
    TFuente f = *this;
    f.puntos = p;
    return f;
}

TFuente TFuente::Negrita(bool si) const
{
    TFuente f = *this;
    f.negrita = si;
    return f;
}

TFuente TFuente::Cursiva(bool si) const
{
    TFuente f = *this;
    f.cursiva = si;
    return f;
}

TFuente Arial(double puntos, bool negrita, bool cursiva)
{
    return TFuente{QStringLiteral("Arial"), puntos, negrita, cursiva};
}

TPapel TPapel::A4(Orientacion o)
{
    return TPapel{QStringLiteral("A4"), 210, 297, o};
}

TPapel TPapel::Carta(Orientacion o)
{
    return TPapel{QStringLiteral("Carta"), 215.9, 279.4, o};
}

TPapel TPapel::Comprobante()
{
    // An empty name makes Volcar print "propio" for this size, as it does for Medida.
    return TPapel{QString(), 210, 175, Orientacion::Vertical};
}

TPapel TPapel::Medida(double ancho, double alto, Orientacion o)
{
    return TPapel{QString(), ancho, alto, o};
}

double TPapel::AnchoHoja() const
{
    // Apaisada swaps the sides: A4 apaisada is 297 wide and 210 high.
    return orientacion == Orientacion::Vertical ? ancho : alto;
}

double TPapel::AltoHoja() const
{
    return orientacion == Orientacion::Vertical ? alto : ancho;
}

double TDocumento::AnchoUtil() const
{
    // With A4 vertical and the default margins of 6.35, this is 210 - 6.35 - 6.35 = 197.30 mm.
    // Nothing checks the result, so margins wider than the sheet give a negative width.
    return papel.AnchoHoja() - margenes.izquierdo - margenes.derecho;
}

double TDocumento::AltoUtil() const
{
    return papel.AltoHoja() - margenes.superior - margenes.inferior;
}

namespace {

QString Mm(double v)
{
    QString s = QString::number(v, 'f', 2);
    // A tiny negative such as -0.001 rounds to "-0.00". It is written as "0.00" so the sign of a
    // zero never changes the dump.
    return s == QLatin1String("-0.00") ? QStringLiteral("0.00") : s;
}

QString Fuente(const TFuente &f)
{
    // The default number format drops trailing zeros: 10 points gives "Arial 10", and 10.5 gives
    // "Arial 10.5".
    QString s = f.familia + QLatin1Char(' ') + QString::number(f.puntos);
    if (f.negrita)
        s += QStringLiteral(" negrita");
    if (f.cursiva)
        s += QStringLiteral(" cursiva");
    return s;
}

QString Alin(Alineacion a)
{
    switch (a) {
    case Alineacion::Centro:
        return QStringLiteral("centro");
    case Alineacion::Derecha:
        return QStringLiteral("derecha");
    case Alineacion::Izquierda:
        break;
    }
    // Izquierda breaks out to this shared return, which also catches any value outside the three
    // named ones.
    return QStringLiteral("izquierda");
}

QString Rect(const QRectF &r)
{
    // The order is left, top, width, height: a rectangle from (10,20) to (60,25) dumps as "10.00
    // 20.00 50.00 5.00".
    return Mm(r.left()) + QLatin1Char(' ') + Mm(r.top()) + QLatin1Char(' ') + Mm(r.width()) +
           QLatin1Char(' ') + Mm(r.height());
}

} // namespace

QString TDocumento::Volcar() const
{
    QString salida;
    QTextStream s(&salida);
    s << "DOCUMENTO \"" << titulo << "\"\n";
    s << "PAPEL " << (papel.nombre.isEmpty() ? QStringLiteral("propio") : papel.nombre) << ' '
      << Mm(papel.ancho) << " x " << Mm(papel.alto) << ' '
      << (papel.orientacion == Orientacion::Vertical ? "vertical" : "apaisada") << '\n';
    s << "MARGENES " << Mm(margenes.izquierdo) << ' ' << Mm(margenes.superior) << ' '
      << Mm(margenes.derecho) << ' ' << Mm(margenes.inferior) << '\n';
    int n = 0;
    for (const TPagina &p : paginas) {
        // Pages are numbered from 1 over the total, as in "PAGINA 2/3".
        s << "PAGINA " << ++n << '/' << paginas.size() << '\n';
        for (const TElemento &e : p.elementos) {
            if (auto *t = std::get_if<TTexto>(&e)) {
                s << "  TEXTO " << Rect(t->caja) << ' ' << Fuente(t->fuente) << ' '
                  << Alin(t->alineacion) << " \"" << t->texto << "\"\n";
            } else if (auto *l = std::get_if<TLinea>(&e)) {
                s << "  LINEA " << Mm(l->desde.x()) << ' ' << Mm(l->desde.y()) << ' '
                  << Mm(l->hasta.x()) << ' ' << Mm(l->hasta.y()) << ' ' << Mm(l->grosor) << '\n';
            } else if (auto *c = std::get_if<TCaja>(&e)) {
                // Outlines carry their line thickness. Fills ignore grosor and show the grey level
                // only when it is not 0, so a black fill is just "RELLENO" and its rectangle.
                s << (c->relleno ? "  RELLENO " : "  CAJA ") << Rect(c->rect);
                if (!c->relleno)
                    s << ' ' << Mm(c->grosor);
                else if (c->gris != 0)
                    s << " gris " << c->gris;
                s << '\n';
            } else if (auto *i = std::get_if<TImagen>(&e)) {
                // Only the byte count and the first 12 hex digits of the SHA-1 are written, which
                // stands for the image bytes compactly in a golden file.
                s << "  IMAGEN " << Rect(i->caja) << ' ' << i->datos.size() << " bytes "
                  << QCryptographicHash::hash(i->datos, QCryptographicHash::Sha1).toHex().left(12)
                  << '\n';
            }
        }
    }
    return salida;
}

} // namespace Informes
