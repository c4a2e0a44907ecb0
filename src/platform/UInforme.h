#pragma once
// Banded reports: a report is a set of bands (page header, title, group headers and footers,
// detail rows, summary, page footer) whose contents a callback places; the layout turns them
// into pages (UPaginas.h) and the output in use (USalidaInformes.h) prints, previews or saves
// them as PDF. Everything here is plain data: it runs without a graphical interface, so an
// area's logic unit builds its reports and a test compares TDocumento::Volcar() with a golden
// file.
//
// Positions are millimetres: x from the left margin, y from the band's top. A band grows with
// its contents; a text that wraps, a list or a region taller than its design height moves down
// what is placed after it and lies below it, and a hidden region moves it up. Place a band's
// contents from top to bottom.
//
// Example: a listing with a group per employer and "Hoja n de m" at the foot.
//
//   Informes::TInforme inf(QStringLiteral("Socios"), Informes::TPapel::A4());
//   inf.EncabezadoPagina(12, [&](Informes::TBanda &b, int, int) {
//       b.Texto(0, 0, b.Ancho(), QStringLiteral("LISTADO DE SOCIOS"), Informes::Arial(14, true),
//               Informes::Alineacion::Centro);
//       b.Linea(0, 10, b.Ancho(), 10);
//   });
//   inf.Grupo([&](int i) { return filas[i].dependencia; },
//             [&](Informes::TBanda &b, int i) { b.Texto(0, 1, 120, filas[i].dependencia,
//                                                       Informes::Arial(10, true)); },
//             [&](Informes::TBanda &b, int) { b.Texto(0, 1, 80, QStringLiteral("Total ...")); });
//   inf.Detalle(int(filas.size()), [&](Informes::TBanda &b, int i) {
//       b.Texto(0, 0, 20, filas[i].codigo);
//       b.TextoAjustado(22, 0, 100, filas[i].domicilio);       // several lines if it must
//       b.Texto(160, 0, 30, filas[i].importe, {}, Informes::Alineacion::Derecha);
//   });
//   inf.PiePagina(6, [](Informes::TBanda &b, int pagina, int paginas) {
//       b.Texto(0, 1, b.Ancho(), QStringLiteral("Hoja %1 de %2").arg(pagina).arg(paginas),
//               {}, Informes::Alineacion::Derecha);
//   });
//   inf.VistaPrevia(this);        // or inf.Imprimir(), or inf.GuardarPdf(ruta)

#include "platform/UPaginas.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace Informes {

class TBanda
{
public:
    explicit TBanda(double ancho);

    // Width of the band (the printable width, or a region's or list's width).
    double Ancho() const { return m_ancho; }

    // One line of text in a box of the width given, clipped to it; returns its height.
    double Texto(double x, double y, double ancho, const QString &texto, const TFuente &fuente = {},
                 Alineacion alineacion = Alineacion::Izquierda);
    // A text wrapped at the width given. Its design height is altoDiseno (one line when 0);
    // when it takes more, what lies below moves down. Returns the height it took.
    double TextoAjustado(double x, double y, double ancho, const QString &texto,
                         const TFuente &fuente = {}, Alineacion alineacion = Alineacion::Izquierda,
                         double altoDiseno = 0);
    void Linea(double x1, double y1, double x2, double y2, double grosor = 0.2);
    void Caja(double x, double y, double ancho, double alto, double grosor = 0.2);
    // Filled black, or with the grey level given (192: the silver of shaded rows). Place it
    // before what is drawn on it.
    void Relleno(double x, double y, double ancho, double alto, int gris = 0);
    void Imagen(double x, double y, double ancho, double alto, const QByteArray &datos);
    // Interleaved 2 of 5 as filled bars over the whole box (UCodigoBarras.h); raises
    // ECodigoBarras for a number with something other than digits.
    void CodigoBarras(double x, double y, double ancho, double alto, const QString &numero);

    // A region of design height alto at (x, y): its contents, placed by the callback relative to
    // (x, y), are drawn only when visible. Hidden, with colapsar, what lies below moves up by
    // its height; when its contents take more than alto, what lies below moves down.
    void Region(double x, double y, double ancho, double alto, bool visible,
                const std::function<void(TBanda &)> &contenido, bool colapsar = true);
    // A list inside the band (a sub-report): filas rows stacked from y, each placed by the
    // callback relative to its own top. altoDiseno is the room the design gives it: what lies
    // below moves by the difference.
    void Lista(double x, double y, double ancho, int filas,
               const std::function<void(TBanda &, int)> &fila, double altoDiseno = 0);

    // The band's least height (its design height); it grows with its contents.
    void Alto(double alto) { m_altoDiseno = alto; }
    // The band starts on a new page (a section, a copy of a voucher).
    void NuevaPagina() { m_nuevaPagina = true; }

    // What the layout reads.
    double AltoFinal() const;
    bool ComienzaPagina() const { return m_nuevaPagina; }
    const std::vector<TElemento> &Elementos() const { return m_elementos; }

private:
    // Where a design position ends up after what moved above it.
    double Y(double yDiseno) const;
    void Correr(double desdeYDiseno, double delta);
    void Incorporar(const TBanda &otra, double dx, double dy);
    void Agregar(TElemento e);

    double m_ancho;
    double m_altoDiseno = 0;
    double m_fondo = 0;
    bool m_nuevaPagina = false;
    std::vector<std::pair<double, double>> m_corrimientos; // design y from which, and by how much
    std::vector<TElemento> m_elementos;
};

class TInforme
{
public:
    using TBandaPagina = std::function<void(TBanda &, int pagina, int paginas)>;
    using TBandaFila = std::function<void(TBanda &, int fila)>;
    using TBandaSimple = std::function<void(TBanda &)>;
    using TClave = std::function<QString(int fila)>;

    explicit TInforme(QString titulo, TPapel papel = TPapel::A4(), TMargenes margenes = {});

    // Bands at the top and the foot of every page, of fixed height; the callbacks get the page
    // number and the page count (the layout runs them once the body is laid out).
    TInforme &EncabezadoPagina(double alto, TBandaPagina banda);
    TInforme &PiePagina(double alto, TBandaPagina banda);
    // Once, before the first detail row.
    TInforme &Titulo(TBandaSimple banda);
    // One band per row of the source, rows 0 to filas - 1. A row that does not fit in what is
    // left of the page starts the next one; a row taller than a whole page is cut between its
    // items.
    TInforme &Detalle(int filas, TBandaFila banda);
    // A group of rows with equal key: its header before the first row, its footer after the
    // last (which the callbacks get). Groups nest in the order they are given, outermost first.
    // A header is not left alone at the foot of a page.
    TInforme &Grupo(TClave clave, TBandaFila cabecera, TBandaFila pie = {});
    // Once, after the last row.
    TInforme &Resumen(TBandaSimple banda);

    // The pages of the report, in two passes: the body, then the page headers and footers
    // with the page count known.
    TDocumento Componer() const;

    // Through the output in use (USalidaInformes.h). Raise EImpresion when the report cannot
    // be printed; then nothing was printed.
    void Imprimir() const;
    void VistaPrevia(QWidget *padre = nullptr) const;
    void GuardarPdf(const QString &ruta) const;

private:
    struct TGrupo
    {
        TClave clave;
        TBandaFila cabecera;
        TBandaFila pie;
    };

    QString m_titulo;
    TPapel m_papel;
    TMargenes m_margenes;
    double m_altoEncabezado = 0;
    double m_altoPie = 0;
    TBandaPagina m_encabezado;
    TBandaPagina m_pie;
    TBandaSimple m_tituloBanda;
    int m_filas = 0;
    TBandaFila m_detalle;
    std::vector<TGrupo> m_grupos;
    TBandaSimple m_resumen;
};

} // namespace Informes
