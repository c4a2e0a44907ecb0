/*
 * Builds two printed balance reports, a summary of balances by account and the detail of one
 * current account. Both share the heading drawn by Encabezado. Each function fills a TInforme with
 * a page heading band and a detail band drawn once per row; the summary also adds a closing total
 * band. The lambdas capture the header, the options and the rows by value.
 */
#include "reports/UInformesSaldos.h"

#include "core/uFunciones.h"

#include <vector>

using namespace Informes;

namespace {

const TFuente kEtiqueta = Arial(9, true);
const TFuente kValor = Arial(9);
const TFuente kColumna = Arial(8, true);
const TFuente kFila = Arial(8);

// The association's heading; the title under it; the analytic account. Leaves the rest of the
// band (from y = 30) to the caller.
void Encabezado(TBanda &b, int pagina, const QString &titulo, const TEncabezadoSaldos &e)
{
    // The right-hand block starts 48 from the right edge and holds a 14-wide label plus a 33-wide
    // value at x + 15, so it ends at the band's width (15 + 33 = 48).
    const double x = b.Ancho() - 48;
    b.Texto(0, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
    if (!e.instalacion.isEmpty())
        b.Texto(0, 8.5, 120, QStringLiteral("(%1)").arg(e.instalacion), Arial(10, false, true));
    const QStringList etiquetas = {QStringLiteral("Hoja:"), QStringLiteral("Fecha:"),
                                   QStringLiteral("Hora:")};
    const QStringList valores = {QString::number(pagina),
                                 e.momento.toString(QStringLiteral("dd/MM/yyyy")),
                                 e.momento.toString(QStringLiteral("HH:mm:ss"))};
    // The lines for page, date and time sit 4.5 apart, at y = 0, 4.5 and 9.
    for (int i = 0; i < 3; ++i) {
        b.Texto(x, i * 4.5, 14, etiquetas[i], kEtiqueta);
        b.Texto(x + 15, i * 4.5, 33, valores[i], kValor);
    }
    b.Texto(0, 14, b.Ancho(), titulo, Arial(14, true), Alineacion::Centro);
    b.Texto(0, 21, 32, QStringLiteral("Tipo de Analítica:"), kEtiqueta);
    b.Texto(33, 21, 80, e.tipoAnalitica, kValor);
    b.Texto(0, 25.5, 32, QStringLiteral("Analítica:"), kEtiqueta);
    // The analytic code is padded with '0' to eight characters.
    b.Texto(33, 25.5, 18, Rellenar(e.codigo, 8, QLatin1Char('0'), true), kValor);
    b.Texto(52, 25.5, 110, e.nombre, kValor);
}

// A check box with its label.
void Marca(TBanda &b, double x, double y, const QString &etiqueta, bool marcada)
{
    b.Caja(x, y + 0.6, 2.8, 2.8);
    if (marcada)
        b.Texto(x, y, 2.8, QStringLiteral("X"), Arial(7, true), Alineacion::Centro);
    b.Texto(x + 4, y, 45, etiqueta, kValor);
}

} // namespace

TInforme InformeResumenSaldos(const TEncabezadoSaldos &e, const QList<TSaldoCuenta> &saldos)
{
    TInforme inf(QStringLiteral("Resumen de saldos por cuenta"), TPapel::Carta());
    // A height of 38 fits the shared heading plus the column titles at 32.5, which sit between the
    // rules at 31 and 37.
    inf.EncabezadoPagina(38, [e](TBanda &b, int pagina, int) {
        Encabezado(b, pagina, QStringLiteral("RESUMEN DE SALDOS POR CUENTA"), e);
        b.Linea(0, 31, b.Ancho(), 31, 0.3);
        b.Texto(0, 32.5, 20, QStringLiteral("Cuenta"), kColumna);
        b.Texto(22, 32.5, 120, QStringLiteral("Descripción"), kColumna);
        b.Texto(b.Ancho() - 35, 32.5, 35, QStringLiteral("Importe"), kColumna, Alineacion::Derecha);
        b.Linea(0, 37, b.Ancho(), 37, 0.3);
    });
    // Each account takes a 4.5-high row, and its Saldo() is printed with two decimals.
    inf.Detalle(int(saldos.size()), [saldos](TBanda &b, int i) {
        const TSaldoCuenta &s = saldos[i];
        b.Texto(0, 0.5, 20, Rellenar(s.cuenta, 8, QLatin1Char('0'), true), kFila);
        b.Texto(22, 0.5, 130, s.descripcion, kFila);
        b.Texto(b.Ancho() - 35, 0.5, 35, s.Saldo().Texto(2), kFila, Alineacion::Derecha);
        b.Alto(4.5);
    });
    // The total is summed before the bands are set, so the summary lambda captures a single value.
    Currency total;
    for (const TSaldoCuenta &s : saldos)
        total += s.Saldo();
    inf.Resumen([total](TBanda &b) {
        b.Linea(b.Ancho() - 35, 0.5, b.Ancho(), 0.5);
        b.Texto(b.Ancho() - 80, 1.5, 40, QStringLiteral("Total"), kColumna, Alineacion::Derecha);
        b.Texto(b.Ancho() - 35, 1.5, 35, total.Texto(2), kColumna, Alineacion::Derecha);
        b.Alto(6);
    });
    return inf;
}

TInforme InformeDetalleCuenta(const TEncabezadoSaldos &e, const TOpcionesDetalleImpreso &o,
                              const QList<TFilaEstado> &filas)
{
    // Columns: x, width, title, right-aligned.
    struct TColumna
    {
        double x, ancho;
        const char *titulo;
        bool derecha;
    };
    static const TColumna columnas[] = {
        {0, 17, "Fecha", false},      {18, 36, "Comprobante", false}, {55, 52, "Concepto", false},
        {108, 9, "Cuota", true},      {118, 19, "Debe", true},        {138, 19, "Haber", true},
        {158, 19, "Saldo Mes", true}, {178, 19.3, "Acumulado", true},
    };
    // In the old presentation the accumulated balance is printed from 06/2004 on.
    std::vector<bool> acumulado(filas.size());
    // desdeCorte latches: once a row of period 200406 or later is seen, every following row
    // counts, even one with an earlier period. For periods 200405, 200407 and 200312 it reads
    // false, true, true.
    bool desdeCorte = false;
    for (int i = 0; i < filas.size(); ++i) {
        desdeCorte = desdeCorte || filas[i].periodo >= 200406;
        // In the old presentation, separator rows never show the accumulated balance; otherwise
        // the row's own muestraAcumulado flag decides.
        acumulado[i] = o.viejo ? desdeCorte && filas[i].tipo != TTipoFilaEstado::Separador
                               : filas[i].muestraAcumulado;
    }
    TInforme inf(QStringLiteral("Detalle de cuenta corriente"), TPapel::A4());
    // The taller heading (44) adds the account line at y = 30 and the column titles between the
    // rules at 37 and 43. The option box runs from 19.5 to 35 and holds three marks 4.7 apart.
    inf.EncabezadoPagina(44, [e, o](TBanda &b, int pagina, int) {
        Encabezado(b, pagina, QStringLiteral("DETALLE DE CUENTA CORRIENTE"), e);
        b.Texto(0, 30, 32, QStringLiteral("Cuenta:"), kEtiqueta);
        b.Texto(33, 30, 18, Rellenar(o.cuenta, 8, QLatin1Char('0'), true), kValor);
        b.Texto(52, 30, 80, o.descripcionCuenta, kValor);
        const double x = b.Ancho() - 50;
        b.Caja(x, 19.5, 50, 15.5);
        Marca(b, x + 2, 20.5, QStringLiteral("Depurado"), o.depurado);
        Marca(b, x + 2, 25.2, QStringLiteral("Completo"), o.completo);
        Marca(b, x + 2, 29.9, QStringLiteral("No muestra cancelados"), o.noCancelados);
        b.Linea(0, 37, b.Ancho(), 37, 0.3);
        for (const TColumna &c : columnas)
            b.Texto(c.x, 38.5, c.ancho, QString::fromUtf8(c.titulo), kColumna,
                    c.derecha ? Alineacion::Derecha : Alineacion::Izquierda);
        b.Linea(0, 43, b.Ancho(), 43, 0.3);
    });
    inf.Detalle(int(filas.size()), [filas, acumulado](TBanda &b, int i) {
        // Index 7 is overwritten and indexes 0 to 7 are read, so Columnas() must return at least
        // eight values.
        QStringList v = filas[i].Columnas();
        v[7] = acumulado[i] ? filas[i].acumulado.Texto(2) : QString();
        // Empty values are skipped, so blank cells draw nothing.
        for (int c = 0; c < 8; ++c)
            if (!v[c].isEmpty())
                b.Texto(columnas[c].x, 0.3, columnas[c].ancho, v[c], Arial(7),
                        columnas[c].derecha ? Alineacion::Derecha : Alineacion::Izquierda);
        // Separator rows take 2 of height and every other row takes 3.8.
        b.Alto(filas[i].tipo == TTipoFilaEstado::Separador ? 2 : 3.8);
    });
    return inf;
}
