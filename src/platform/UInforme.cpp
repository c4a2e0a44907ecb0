/*
 * Builds report pages from bands. A TBanda gathers drawn items and shifts later design y values
 * down or up when wrapped text, regions or lists take more or less room than designed. TInforme
 * keeps band callbacks set through chaining setters. Componer runs them in two passes: first
 * TCompaginador lays out the title, group headers and footers, detail rows and summary into page
 * bodies that sit between the header and footer heights. Then each page gets its header and
 * footer, which receive the page number and the page count. Imprimir, VistaPrevia and GuardarPdf
 * each compose the document again and pass it to Salida().
 */
#include "platform/UInforme.h"

#include "platform/UCodigoBarras.h"
#include "platform/UMedidaTexto.h"
#include "platform/USalidaInformes.h"

#include <algorithm>

namespace Informes {

namespace {

// Slack for comparing positions, so that an item ending exactly at a limit is not pushed past it
// by rounding.
constexpr double Tolerancia = 1e-6;

// For a line this is the smaller y of its two ends. The last branch assumes TImagen, so std::get
// throws for any other kind; a new element kind has to be handled here, in Abajo and in
// Trasladado.
double Arriba(const TElemento &e)
{
    if (auto *t = std::get_if<TTexto>(&e))
        return t->caja.top();
    if (auto *l = std::get_if<TLinea>(&e))
        return std::min(l->desde.y(), l->hasta.y());
    if (auto *c = std::get_if<TCaja>(&e))
        return c->rect.top();
    return std::get<TImagen>(e).caja.top();
}

double Abajo(const TElemento &e)
{
    if (auto *t = std::get_if<TTexto>(&e))
        return t->caja.bottom();
    if (auto *l = std::get_if<TLinea>(&e))
        return std::max(l->desde.y(), l->hasta.y());
    if (auto *c = std::get_if<TCaja>(&e))
        return c->rect.bottom();
    return std::get<TImagen>(e).caja.bottom();
}

// Works on its own copy of the element and returns it shifted by (dx, dy); for a line, both ends
// move.
TElemento Trasladado(TElemento e, double dx, double dy)
{
    std::visit(
        [&](auto &x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, TTexto>)
                x.caja.translate(dx, dy);
            else if constexpr (std::is_same_v<T, TLinea>) {
                x.desde += QPointF(dx, dy);
                x.hasta += QPointF(dx, dy);
            } else if constexpr (std::is_same_v<T, TCaja>)
                x.rect.translate(dx, dy);
            else
                x.caja.translate(dx, dy);
        },
        e);
    return e;
}

} // namespace

// ---- TBanda ----

TBanda::TBanda(double ancho) : m_ancho(ancho) {}

// Maps a design y to its placed y by adding every shift that starts at or above it. With shifts
// (20, +12) and (50, -8): y 10 stays 10, y 30 becomes 42 and y 60 becomes 64.
double TBanda::Y(double yDiseno) const
{
    double y = yDiseno;
    for (const auto &[desde, delta] : m_corrimientos)
        if (desde <= yDiseno + Tolerancia)
            y += delta;
    return y;
}

// Zero shifts are dropped. Shifts only accumulate and are never removed, so later items see every
// earlier growth.
void TBanda::Correr(double desdeYDiseno, double delta)
{
    if (delta != 0)
        m_corrimientos.emplace_back(desdeYDiseno, delta);
}

void TBanda::Agregar(TElemento e)
{
    // m_fondo tracks the lowest placed item, which AltoFinal compares with the designed height.
    m_fondo = std::max(m_fondo, Abajo(e));
    m_elementos.push_back(std::move(e));
}

// Items are copied and moved by (dx, dy). The other band's shifts are not carried over, because
// its items already hold placed y values.
void TBanda::Incorporar(const TBanda &otra, double dx, double dy)
{
    for (const TElemento &e : otra.m_elementos)
        Agregar(Trasladado(e, dx, dy));
}

// For a designed height of 30 with a +12 shift from y 20, the band is at least 42 tall even if no
// item reaches that low.
double TBanda::AltoFinal() const
{
    return std::max(m_fondo, Y(m_altoDiseno));
}

double TBanda::Texto(double x, double y, double ancho, const QString &texto, const TFuente &fuente,
                     Alineacion alineacion)
{
    const double alto = AltoLinea(fuente);
    Agregar(TTexto{QRectF(x, Y(y), ancho, alto), texto, fuente, alineacion});
    return alto;
}

double TBanda::TextoAjustado(double x, double y, double ancho, const QString &texto,
                             const TFuente &fuente, Alineacion alineacion, double altoDiseno)
{
    const double alto = AltoLinea(fuente);
    const QStringList lineas = PartirEnLineas(texto, fuente, ancho);
    const double y0 = Y(y);
    for (int i = 0; i < lineas.size(); ++i)
        Agregar(TTexto{QRectF(x, y0 + i * alto, ancho, alto), lineas[i], fuente, alineacion});
    const double total = alto * lineas.size();
    // An altoDiseno of zero or less means the design allowed one line.
    const double diseno = altoDiseno > 0 ? altoDiseno : alto;
    if (total > diseno)
        Correr(y + diseno, total - diseno);
    return total;
}

void TBanda::Linea(double x1, double y1, double x2, double y2, double grosor)
{
    Agregar(TLinea{QPointF(x1, Y(y1)), QPointF(x2, Y(y2)), grosor});
}

void TBanda::Caja(double x, double y, double ancho, double alto, double grosor)
{
    const double arriba = Y(y);
    // The box takes the larger of its designed height and the placed distance from top to bottom.
    // It grows with content stretched inside it, but a negative shift never makes it shorter than
    // designed.
    Agregar(TCaja{QRectF(x, arriba, ancho, std::max(alto, Y(y + alto) - arriba)), grosor, false});
}

void TBanda::Relleno(double x, double y, double ancho, double alto, int gris)
{
    const double arriba = Y(y);
    // Same rule as Caja for the height; the grey level is clamped to 0..255.
    Agregar(TCaja{QRectF(x, arriba, ancho, std::max(alto, Y(y + alto) - arriba)), 0, true,
                  std::clamp(gris, 0, 255)});
}

void TBanda::Imagen(double x, double y, double ancho, double alto, const QByteArray &datos)
{
    // An image keeps its designed height; only its top follows the shifts.
    Agregar(TImagen{QRectF(x, Y(y), ancho, alto), datos});
}

void TBanda::CodigoBarras(double x, double y, double ancho, double alto, const QString &numero)
{
    const double arriba = Y(y);
    // Each bar becomes a filled box, moved right by x and down to the placed top.
    for (const QRectF &barra : BarrasInterleaved2de5(numero, ancho, alto))
        Agregar(TCaja{barra.translated(x, arriba), 0, true});
}

void TBanda::Region(double x, double y, double ancho, double alto, bool visible,
                    const std::function<void(TBanda &)> &contenido, bool colapsar)
{
    // A hidden region draws nothing. With colapsar, what lies below moves up by its height;
    // otherwise its space stays blank.
    if (!visible) {
        if (colapsar)
            Correr(y + alto, -alto);
        return;
    }
    // The content is drawn into a fresh band of the region's width, in coordinates local to the
    // region, and then copied in at x and the placed y.
    TBanda region(ancho);
    region.Alto(alto);
    contenido(region);
    Incorporar(region, x, Y(y));
    const double final = region.AltoFinal();
    // Only growth is passed on: with alto 20 and content ending at 35, everything below y + 20
    // moves down by 15. Shorter content leaves a gap.
    if (final > alto)
        Correr(y + alto, final - alto);
}

void TBanda::Lista(double x, double y, double ancho, int filas,
                   const std::function<void(TBanda &, int)> &fila, double altoDiseno)
{
    const double y0 = Y(y);
    double total = 0;
    // Each row is a fresh band, stacked right under the previous one at its final height. With 4
    // rows 6 high against altoDiseno 18, what follows moves down by 6.
    for (int i = 0; i < filas; ++i) {
        TBanda renglon(ancho);
        fila(renglon, i);
        Incorporar(renglon, x, y0 + total);
        total += renglon.AltoFinal();
    }
    if (total > altoDiseno)
        Correr(y + altoDiseno, total - altoDiseno);
}

// ---- TInforme ----

TInforme::TInforme(QString titulo, TPapel papel, TMargenes margenes)
    : m_titulo(std::move(titulo)), m_papel(std::move(papel)), m_margenes(margenes)
{
}

// Each setter replaces what it sets and returns *this for chaining; only Grupo adds rather than
// replaces.
TInforme &TInforme::EncabezadoPagina(double alto, TBandaPagina banda)
{
    m_altoEncabezado = alto;
    m_encabezado = std::move(banda);
    return *this;
}

TInforme &TInforme::PiePagina(double alto, TBandaPagina banda)
{
    m_altoPie = alto;
    m_pie = std::move(banda);
    return *this;
}

TInforme &TInforme::Titulo(TBandaSimple banda)
{
    m_tituloBanda = std::move(banda);
    return *this;
}

TInforme &TInforme::Detalle(int filas, TBandaFila banda)
{
    m_filas = filas;
    m_detalle = std::move(banda);
    return *this;
}

TInforme &TInforme::Grupo(TClave clave, TBandaFila cabecera, TBandaFila pie)
{
    // Groups nest in the order they are added, the first one outermost.
    m_grupos.push_back(TGrupo{std::move(clave), std::move(cabecera), std::move(pie)});
    return *this;
}

TInforme &TInforme::Resumen(TBandaSimple banda)
{
    m_resumen = std::move(banda);
    return *this;
}

namespace {

// The body of the pages, filled band after band.
class TCompaginador
{
public:
    // inicio and fin are the top and bottom of the page body; the first page is opened at once.
    TCompaginador(double inicio, double fin) : m_inicio(inicio), m_fin(fin) { NuevaPagina(); }

    // Places the bands given, keeping them on one page when they fit in one.
    void Colocar(const std::vector<TBanda> &bandas)
    {
        double juntas = 0;
        for (const TBanda &b : bandas)
            juntas += b.AltoFinal();
        // A band that starts a page takes the bands kept with it to the new page too.
        const bool nueva = std::any_of(bandas.begin(), bandas.end(),
                                       [](const TBanda &b) { return b.ComienzaPagina(); });
        // A new page is started only when this page already holds body: when a band asks to start
        // one, or when the kept-together bands overflow here yet fit on an empty page. Bands
        // taller than a page stay here for ColocarUna to split.
        if (m_conCuerpo && (nueva || (m_cursor + juntas > m_fin + Tolerancia &&
                                      juntas <= m_fin - m_inicio + Tolerancia)))
            NuevaPagina();
        for (const TBanda &b : bandas)
            ColocarUna(b);
    }

    std::vector<std::vector<TElemento>> paginas;

private:
    void NuevaPagina()
    {
        paginas.emplace_back();
        m_cursor = m_inicio;
        m_conCuerpo = false;
    }

    void ColocarUna(const TBanda &b)
    {
        const double alto = b.AltoFinal();
        // An empty band of no height takes no space and cannot push a page break.
        if (b.Elementos().empty() && alto <= Tolerancia)
            return;
        if (m_conCuerpo && m_cursor + alto > m_fin + Tolerancia)
            NuevaPagina();
        if (m_cursor + alto <= m_fin + Tolerancia) {
            for (const TElemento &e : b.Elementos())
                paginas.back().push_back(Trasladado(e, 0, m_cursor));
            m_cursor += alto;
            m_conCuerpo = true;
            return;
        }
        // Taller than a page: cut between its items, each piece on a page of its own.
        std::vector<TElemento> quedan = b.Elementos();
        double desde = 0; // the band's y at the top of this page's piece
        while (!quedan.empty()) {
            const double limite = desde + (m_fin - m_cursor);
            std::vector<TElemento> siguen;
            bool alguno = false;
            for (TElemento &e : quedan) {
                if (Abajo(e) <= limite + Tolerancia) {
                    paginas.back().push_back(Trasladado(e, 0, m_cursor - desde));
                    alguno = true;
                } else {
                    siguen.push_back(std::move(e));
                }
            }
            // Keeps the loop from running forever: on a page with no body yet where nothing fits,
            // the topmost item is placed anyway and overflows the page.
            if (!alguno && !m_conCuerpo) {
                // An item taller than the page goes where it starts, cut by the paper.
                auto primero = std::min_element(
                    siguen.begin(), siguen.end(),
                    [](const TElemento &a, const TElemento &c) { return Arriba(a) < Arriba(c); });
                paginas.back().push_back(Trasladado(*primero, 0, m_cursor - desde));
                siguen.erase(primero);
            }
            m_conCuerpo = true;
            quedan = std::move(siguen);
            if (quedan.empty()) {
                // The cursor ends after what is left of the band below this piece's top, capped at
                // the body's end.
                m_cursor = std::min(m_fin, m_cursor + alto - desde);
                break;
            }
            NuevaPagina();
            // The next piece starts at the topmost remaining item, so blank space above it is not
            // carried onto the new page.
            desde = Arriba(*std::min_element(
                quedan.begin(), quedan.end(),
                [](const TElemento &a, const TElemento &c) { return Arriba(a) < Arriba(c); }));
        }
    }

    double m_inicio;
    double m_fin;
    double m_cursor = 0;
    bool m_conCuerpo = false;
};

} // namespace

TDocumento TInforme::Componer() const
{
    TDocumento doc;
    doc.titulo = m_titulo;
    doc.papel = m_papel;
    doc.margenes = m_margenes;
    const double ancho = doc.AnchoUtil();
    const double alto = doc.AltoUtil();

    // First pass: the body.
    TCompaginador cuerpo(m_altoEncabezado, alto - m_altoPie);
    // Builds a fresh band of the usable width and fills it through the callback with the arguments
    // given.
    const auto banda = [&](const auto &llenar, auto... argumentos) {
        TBanda b(ancho);
        llenar(b, argumentos...);
        return b;
    };
    if (m_tituloBanda)
        cuerpo.Colocar({banda(m_tituloBanda)});
    const int niveles = int(m_grupos.size());
    std::vector<QString> claves(niveles);
    for (int fila = 0; fila < m_filas; ++fila) {
        // The outermost group whose key changed; every group inside it changes too.
        int cambio = niveles;
        for (int g = 0; g < niveles; ++g) {
            const QString clave = m_grupos[g].clave(fila);
            if (cambio == niveles && (fila == 0 || clave != claves[g]))
                cambio = g;
            // Keys are stored for every level even after the change is found, so the next row
            // compares against current values.
            claves[g] = clave;
        }
        // Footers close from the innermost group outward and receive the previous row, the last
        // row of their group.
        if (fila > 0)
            for (int g = niveles - 1; g >= cambio; --g)
                if (m_grupos[g].pie)
                    cuerpo.Colocar({banda(m_grupos[g].pie, fila - 1)});
        std::vector<TBanda> juntas;
        for (int g = cambio; g < niveles; ++g)
            if (m_grupos[g].cabecera)
                juntas.push_back(banda(m_grupos[g].cabecera, fila));
        // Headers and their first detail row go to Colocar together, so a header is not left alone
        // at a page's foot.
        juntas.push_back(banda(m_detalle, fila));
        cuerpo.Colocar(juntas);
    }
    // After the last row every footer is closed, innermost first.
    if (m_filas > 0)
        for (int g = niveles - 1; g >= 0; --g)
            if (m_grupos[g].pie)
                cuerpo.Colocar({banda(m_grupos[g].pie, m_filas - 1)});
    if (m_resumen)
        cuerpo.Colocar({banda(m_resumen)});

    // Second pass: page headers and footers, which may show the page count.
    const int paginas = int(cuerpo.paginas.size());
    for (int p = 0; p < paginas; ++p) {
        TPagina pagina;
        if (m_encabezado) {
            const TBanda encabezado = banda(m_encabezado, p + 1, paginas);
            for (const TElemento &e : encabezado.Elementos())
                pagina.elementos.push_back(e);
        }
        for (TElemento &e : cuerpo.paginas[p])
            pagina.elementos.push_back(std::move(e));
        if (m_pie) {
            const TBanda pie = banda(m_pie, p + 1, paginas);
            // Headers keep their own coordinates at the top of the usable area; footers are moved
            // down to alto - m_altoPie.
            for (const TElemento &e : pie.Elementos())
                pagina.elementos.push_back(Trasladado(e, 0, alto - m_altoPie));
        }
        doc.paginas.push_back(std::move(pagina));
    }
    return doc;
}

void TInforme::Imprimir() const
{
    Salida().Imprimir(Componer());
}

void TInforme::VistaPrevia(QWidget *padre) const
{
    Salida().VistaPrevia(Componer(), padre);
}

void TInforme::GuardarPdf(const QString &ruta) const
{
    Salida().GuardarPdf(Componer(), ruta);
}

} // namespace Informes
