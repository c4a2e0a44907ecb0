/*
 * Builds the Letter-size list of benefits with no assigned amount. A 36-high page header holds the
 * installation, the page number with the date and time of e.momento, the title with the period,
 * and the column captions between two rules. It is followed by one 5-high detail band for each row
 * in filas.
 */
#include "accounting/UInformeCierreMes.h"

using namespace Informes;

Informes::TInforme InformePrestacionesNoAsignadas(const TEncabezadoPrestacionesNoAsignadas &e,
                                                  const QList<TFilaPrestacionNoAsignada> &filas)
{
    TInforme inf(QStringLiteral("Prestaciones sin importe asignado"), TPapel::Carta());
    // The lambda captures e by value, so the header still has its period, installation and moment
    // when the report draws it after this function has returned.
    inf.EncabezadoPagina(36, [e](TBanda &b, int pagina, int) {
        b.Texto(0, 0, 120, QStringLiteral("ORBELIA"), Arial(18, true));
        b.Texto(0, 8.5, 140, QStringLiteral("(%1)").arg(e.instalacion), Arial(10, false, true));
        const QStringList etiquetas = {QStringLiteral("Hoja:"), QStringLiteral("Fecha:"),
                                       QStringLiteral("Hora:")};
        const QStringList valores = {QString::number(pagina),
                                     e.momento.toString(QStringLiteral("dd/MM/yyyy")),
                                     e.momento.toString(QStringLiteral("HH:mm:ss"))};
        // Three label and value pairs are stacked 4.5 apart at the right edge: Hoja at 0, Fecha at
        // 4.5 and Hora at 9.
        for (int i = 0; i < 3; ++i) {
            b.Texto(153.2, i * 4.5, 14, etiquetas[i], Arial(9, true));
            b.Texto(168.2, i * 4.5, 33, valores[i], Arial(9));
        }
        b.Texto(0, 17, b.Ancho(),
                QStringLiteral("PRESTACIONES SIN IMPORTE ASIGNADO DEL PERIODO %1").arg(e.periodo),
                Arial(14, true), Alineacion::Centro);
        // The column captions sit between the rules at 28 and 34.5, inside the 36 reserved for the
        // page header.
        b.Linea(0, 28, b.Ancho(), 28, 0.3);
        b.Texto(1.1, 29.5, 90, QStringLiteral("Prestacion"), Arial(10, true));
        b.Texto(95.8, 29.5, 100, QStringLiteral("Socio"), Arial(10, true));
        b.Linea(0, 34.5, b.Ancho(), 34.5, 0.3);
    });
    // filas is captured by value for the same reason as e. Each call draws row i in the two
    // columns of the header and sets the band's height to 5.
    inf.Detalle(int(filas.size()), [filas](TBanda &b, int i) {
        b.Texto(1.1, 0.5, 92, filas[i].prestacion, Arial(10));
        b.Texto(95.8, 0.5, 100, filas[i].socio, Arial(10));
        b.Alto(5);
    });
    return inf;
}
