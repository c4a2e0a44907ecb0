// The fixed designs of the printed vouchers on the 210 x 175 mm paper. Each one asks the voucher
// for its fields by pipeline and name; positions are millimetres from the top-left corner of the
// printable area, data fields bold.
#include "vouchers/UComprobanteImprimible.h"

#include "platform/UCodigoBarras.h"
#include "platform/UMedidaTexto.h"

using namespace Informes;

namespace {

// The association's own texts in the heading of every design.
const QString kNombreMutual = QStringLiteral("ASOCIACIÓN MUTUAL ORBELIA DE AYUDA RECÍPROCA");
const QString kMatricula = QStringLiteral("Mat. INAES 3217");

// The receipts, payment orders, reversals, the purchase order and the fixed benefit use these
// margins. kMargenesSinPie differs only in its last value, 0 instead of 3, and serves both loan
// pages and the purchase-order authorization.
const TMargenes kMargenes{8, 6.35, 6.35, 3};
const TMargenes kMargenesSinPie{8, 6.35, 6.35, 0};

// A field source: the voucher's answer for a field of one pipeline.
struct TCampos
{
    // Held by reference: the designs copy TCampos into the band lambdas that each TInforme keeps,
    // so the voucher must outlive the reports built from it.
    const TComprobanteImprimible &v;
    QString pipeline;
    QString operator()(const char *campo, int indice = 0) const
    {
        // The name is passed as Latin-1. Campo answers empty for an unknown name, so a misspelt
        // name prints a blank instead of failing. A caller that omits indice reads record 0.
        return v.Campo(pipeline, QString::fromLatin1(campo), indice);
    }
    // The date printed as "Fecha:" where the design shows the day of the print.
    QString Hoy() const { return v.FechaImpresion.toString(QStringLiteral("dd/MM/yyyy")); }
};

Informes::TFuente Dato(double puntos)
{
    // Fields drawn through Dato are bold Arial; each design chooses the size.
    return Arial(puntos, true);
}

// The association's name and registration in their 45 mm column, the title, the date and the
// number at the right.
void Encabezado(TBanda &b, const QString &titulo, double yTitulo, const QString &fecha,
                const QString &etiquetaNumero, const QString &numero, double xDerecha,
                double puntos, double tamNumero)
{
    // The association's name wraps inside the 45 mm column at the left, and the registration sits
    // under it at 10.5 mm.
    b.TextoAjustado(0, 0, 45, kNombreMutual, Arial(8), Alineacion::Centro, 10);
    // The title test below compares the title's width with twice the gap between the band's centre
    // and xDerecha, because a centred title spreads equally to each side. For example, with
    // xDerecha 122 on a band 195.6 mm wide the limit is 2 × (122 − 97.8) = 48.4 mm. A wrapped
    // title runs from 47 mm to 2 mm short of xDerecha.
    b.Texto(0, 10.5, 45, kMatricula, Arial(8), Alineacion::Centro);
    // A title too long for the width between the heading and the date goes on two lines there.
    if (yTitulo + AltoLinea(Arial(16, true)) > 13.5 &&
        AnchoTexto(titulo, Arial(16, true)) > 2 * (xDerecha - b.Ancho() / 2))
        b.TextoAjustado(47, yTitulo, xDerecha - 49, titulo, Arial(16, true), Alineacion::Centro,
                        13);
    else
        b.Texto(0, yTitulo, b.Ancho(), titulo, Arial(16, true), Alineacion::Centro);
    // Room for the longest label, "Orden Nro.:".
    const double etiqueta =
        std::max(puntos >= 12 ? 19.0 : 16.0, (puntos >= 12 ? 2.0 : 1.75) * etiquetaNumero.size());
    // Worked values of etiqueta: at 12 pt "Orden Nro.:" (11 characters) gets max(19, 22) = 22 mm
    // and "Número:" gets 19. At 10 pt "Número.:" gets max(16, 14) = 16. The date and the number
    // both start at xDerecha + etiqueta, so the two values line up.
    b.Texto(xDerecha, 13.5, etiqueta, QStringLiteral("Fecha:"), Arial(puntos));
    b.Texto(xDerecha + etiqueta, 13.5, 40, fecha, Dato(puntos));
    b.Texto(xDerecha, 19, etiqueta, etiquetaNumero, Arial(puntos));
    // The number uses tamNumero rather than puntos, so the 10 pt authorization pages still print
    // the order number at 12 pt. Its width runs to the band's right edge.
    b.Texto(xDerecha + etiqueta, 19, b.Ancho() - xDerecha - etiqueta, numero, Dato(tamNumero));
}

// A label and its field on one line; returns the x after the field.
double Par(TBanda &b, double x, double y, double anchoEtiqueta, const QString &etiqueta,
           double anchoValor, const QString &valor, double puntos)
{
    // Callers chain pairs by passing the returned x back in with a small gap, as LineaSocio does.
    b.Texto(x, y, anchoEtiqueta, etiqueta, Arial(puntos));
    b.Texto(x + anchoEtiqueta, y, anchoValor, valor, Dato(puntos));
    return x + anchoEtiqueta + anchoValor;
}

// The signature box with its caption below, and the "Controles ORBELIA" box with three cells.
void Firma(TBanda &b, double y, const QString &leyenda, double puntos = 12, double x = 0,
           double alto = 35)
{
    // The box is 90 mm wide at every call. Its caption is centred under it, 0.5 mm below the
    // bottom edge.
    b.Caja(x, y, 90, alto);
    b.Texto(x, y + alto + 0.5, 90, leyenda, Arial(puntos), Alineacion::Centro);
}

void Controles(TBanda &b, double x, double y)
{
    // The 60 x 16 box keeps its top 5 mm for the caption. The three 20 x 11 cells fill the rest
    // exactly (3 × 20 = 60, 5 + 11 = 16).
    b.Caja(x, y, 60, 16);
    b.Texto(x, y + 0.5, 60, QStringLiteral("Controles ORBELIA"), Arial(8), Alineacion::Centro);
    for (int i = 0; i < 3; ++i)
        b.Caja(x + i * 20, y + 5, 20, 11);
}

void CodigoDeBarras(TBanda &b, double x, double y, const QString &id, double alto = 27)
{
    try {
        // The bar code is 47 mm wide at every call. Only ECodigoBarras is caught here; any other
        // exception propagates.
        b.CodigoBarras(x, y, 47, alto, id);
    } catch (const ECodigoBarras &) {
        // An identifier without digits has no bar code; the voucher still prints.
    }
}

// The paragraph of a loan's discount authorization.
const QString kAutorizaPrestamo = QStringLiteral(
    "Autoriza por la presente a que ORBELIA descuente de mi recibo de haberes y/o Caja de Ahorro "
    "las cuotas que a continuación se detallan. De no poder realizarse el descuento pagaré a la "
    "vista de ORBELIA o a su orden sin protesto las cuotas detalladas por igual valor a mi entera "
    "satisfacción. Dejo expresamente aclarado en mi carácter de librador que el plazo de "
    "presentación se amplía hasta tres años a contar de la fecha de libramiento del presente, "
    "conforme a lo dispuesto por el Dto/Ley 5965/63, art. 36 y cc. Pagadero en Buenos Aires.");

// The instalment line: "12 cuotas de $ 100.00 (12 cuotas de Pesos CIEN cada una)".
void LineaCuotas(TBanda &b, double y, const TCampos &f, double puntos)
{
    // The only literals added are " cuotas de " and a space. Any parentheses or words, as in the
    // example above, must come from the CantCuotas and ImporteLetrasCuota fields themselves.
    const QString texto = f("CantCuotasNumero") + QStringLiteral(" cuotas de ") +
                          f("ImporteNumerosCuota") + QLatin1Char(' ') + f("CantCuotas") +
                          QStringLiteral(" cuotas de ") + f("ImporteLetrasCuota");
    b.TextoAjustado(0, y, b.Ancho(), texto, Dato(puntos));
}

// The months sub-report, "Mes / Año" per instalment, in columns of six lines beside each other
// so that a long loan keeps to the room the design gives it.
void Meses(TBanda &b, double y, const TComprobanteImprimible &v)
{
    const TCampos meses{v, QStringLiteral("jitPipelineMeses")};
    const int n = v.Registros(meses.pipeline);
    const int columnas = 4;
    // filas is ceil(n / 4) but never less than 6, so at most four columns are used. Twelve
    // instalments give 6 rows, with items 0–5 at x 10 and items 6–11 at x 55. Thirty give 8 rows,
    // in columns at x 10, 55, 100 and 145. Beyond 24 instalments each extra row adds 4.2 mm
    // downwards.
    const int filas = std::max(6, (n + columnas - 1) / columnas);
    for (int i = 0; i < n; ++i) {
        const double x = 10 + (i / filas) * 45;
        const double yi = y + (i % filas) * 4.2;
        // The month is right-aligned in 22 mm so that the slash at +22.5 lines up down each
        // column; the year follows at +25.5.
        b.Texto(x, yi, 22, meses("Mes", i), Arial(10, true, true), Alineacion::Derecha);
        b.Texto(x + 22.5, yi, 3, QStringLiteral("/"), Arial(10));
        b.Texto(x + 25.5, yi, 15, meses("Anio", i), Arial(10));
    }
}

// The member's line of the orders: number, file number and CUIL or document.
void LineaSocio(TBanda &b, double y, const TCampos &f, bool conCuil, double puntos, int indice = 0)
{
    // k scales each label and value width with the font size, except the 40 mm CUIL value. At 10
    // pt the first two pairs end at 43 and 85 mm and the third starts at 87. At 12 pt the first
    // pair takes 30 + 21.6 mm.
    const double k = puntos / 10;
    double x = Par(b, 0, y, 25 * k, QStringLiteral("Nro. de Socio: "), 18 * k,
                   f("NroSocio", indice), puntos);
    x = Par(b, x + 2, y, 24 * k, QStringLiteral("Legajo/Ficha:"), 16 * k, f("LegajoSocio", indice),
            puntos);
    // Without CUIL, the document value stretches from the end of its label to the band's right
    // edge.
    if (conCuil)
        Par(b, x + 2, y, 10 * k, QStringLiteral("CUIL:"), 40, f("CUILSocio", indice), puntos);
    else
        Par(b, x + 2, y, 20 * k, QStringLiteral("Documento:"), b.Ancho() - x - 2 - 20 * k,
            f("DocumentoSocio", indice), puntos);
}

} // namespace

// ---- receipts ----

std::vector<TInforme> TComprobanteReciboGeneral::Reportes() const
{
    // One page per record of the receipt pipeline, that is, one per copy. Every copy repeats the
    // same applications list; its count is taken once here and its rows are read by the list index
    // k, never by i.
    TInforme inf(QStringLiteral("Recibo"), TPapel::Comprobante(), kMargenes);
    const TCampos f{*this, QStringLiteral("jitPipelineReciboGeneral")};
    const TCampos apl{*this, QStringLiteral("jitPipelineAplicacionGeneral")};
    const int aplicaciones = Registros(apl.pipeline);
    inf.Detalle(Registros(f.pipeline), [f, apl, aplicaciones](TBanda &b, int i) {
        // Every record after the first starts a new page, so each copy fills its own sheet.
        if (i > 0)
            b.NuevaPagina();
        b.Alto(164);
        Encabezado(b, QStringLiteral("RECIBO"), 3, f.Hoy(), QStringLiteral("Número:"),
                   f("NroRecibo", i), 122, 12, 12);
        Par(b, 0, 37.5, 30, QStringLiteral("Recibimos de"), 160, f("Descripcion", i), 12);
        double x = 0;
        // The analytic type and number print without labels, side by side, before the CUIT/CUIL
        // pair at 70 mm.
        b.Texto(x, 43.5, 30, f("DescripcionTipoAnalitica", i), Dato(12));
        b.Texto(x + 31, 43.5, 30, f("NroAnalitica", i), Dato(12));
        Par(b, 70, 43.5, 28, QStringLiteral("CUIT/CUIL:"), 45, f("CUILCUIT", i), 12);
        b.Texto(0, 50, 25, QStringLiteral("la suma de"), Arial(12));
        // The amount in figures is right-aligned to end at 60 mm, and the amount in words wraps
        // from 62 mm to the right edge.
        b.Texto(25, 50, 35, f("ImpNros", i), Dato(12), Alineacion::Derecha);
        b.TextoAjustado(62, 50, b.Ancho() - 62, f("ImpLetras", i), Dato(12));
        // Always shown here; the loan design passes its detail flag in this position. Lines at 0,
        // 6, 12 and 49 mm frame the title, the column heads and the list.
        b.Region(0, 58.5, b.Ancho(), 50, true, [&](TBanda &r) {
            r.Linea(0, 0, r.Ancho(), 0);
            r.Texto(0, 0.5, r.Ancho(), QStringLiteral("APLICACION"), Arial(12, true),
                    Alineacion::Centro);
            r.Linea(0, 6, r.Ancho(), 6);
            const struct
            {
                double x, ancho;
                const char *texto;
            } cabezas[] = {{0, 85, "Concepto"},
                           {87, 17, "Mes/Año"},
                           {104, 12, "Cuota"},
                           {116, 60, "Documento"},
                           {170, 25.6, "Importe"}};
            // Only the Importe head, at 170 mm or more, is right-aligned, to match the
            // right-aligned amounts below it.
            for (const auto &c : cabezas)
                r.Texto(c.x, 6.5, c.ancho, QString::fromUtf8(c.texto), Arial(12),
                        c.x >= 170 ? Alineacion::Derecha : Alineacion::Izquierda);
            r.Linea(0, 12, r.Ancho(), 12);
            // The list gets 36 mm starting at 12.5 mm. At 6 mm a row, that leaves room for six
            // applications before the closing line at 49.
            r.Lista(
                0, 12.5, r.Ancho(), aplicaciones,
                [&](TBanda &l, int k) {
                    l.Texto(0, 0, 86, apl("Nombre", k), Dato(12));
                    l.Texto(87, 0, 17, apl("MesAnio", k), Dato(12));
                    l.Texto(104, 0, 10, apl("Cuota", k), Dato(12), Alineacion::Derecha);
                    l.Texto(116, 0, 54, apl("Documento", k), Dato(12));
                    l.Texto(170, 0, 25.6, apl("Importe", k), Dato(12), Alineacion::Derecha);
                    l.Alto(6);
                },
                36);
            r.Linea(0, 49, r.Ancho(), 49);
        });
        // The signature box spans 111 to 146 mm. The controls box beside it, at 135 mm across and
        // 133 down, ends at 149, above the copy line at 152.
        Firma(b, 111, QStringLiteral("Firma y Sello por ORBELIA"));
        Controles(b, 135, 133);
        b.Texto(0, 152, 27, f("Copia", i), Dato(12));
        b.Texto(27.5, 152, 90, f("ReceptorCopia", i), Dato(12));
        b.Texto(140, 152, 55.6, f("IDUsuario", i), Dato(12), Alineacion::Derecha);
    });
    return {inf};
}

// Same frame as the general receipt, with a 160 mm band. The member's number, file number and CUIL
// replace the analytic line, and the list shows the cancelled benefits.
std::vector<TInforme> TComprobanteReciboCancelacion::Reportes() const
{
    TInforme inf(QStringLiteral("Recibo"), TPapel::Comprobante(), kMargenes);
    const TCampos f{*this, QStringLiteral("jitPipelineReciboCancelacion")};
    const TCampos apl{*this, QStringLiteral("jitPipelineAplicacionCancelacion")};
    const int grupos = Registros(apl.pipeline);
    inf.Detalle(Registros(f.pipeline), [f, apl, grupos](TBanda &b, int i) {
        if (i > 0)
            b.NuevaPagina();
        b.Alto(160);
        Encabezado(b, QStringLiteral("RECIBO"), 3, f.Hoy(), QStringLiteral("Número:"),
                   f("NroRecibo", i), 122, 12, 12);
        Par(b, 0, 37.5, 30, QStringLiteral("Recibimos de"), 160, f("Descripcion", i), 12);
        // Fixed widths here rather than LineaSocio: the pairs end at 54 and 115 mm, and the CUIL
        // pair starts at 117.
        double x = Par(b, 0, 43, 32, QStringLiteral("Nro. de Socio: "), 22, f("NroSocio", i), 12);
        x = Par(b, x + 2, 43, 29, QStringLiteral("Legajo/Ficha:"), 30, f("Legajo", i), 12);
        Par(b, x + 2, 43, 13, QStringLiteral("CUIL:"), 40, f("CUIL", i), 12);
        b.Texto(0, 50, 25, QStringLiteral("la suma de"), Arial(12));
        b.Texto(25, 50, 35, f("ImpNros", i), Dato(12), Alineacion::Derecha);
        b.TextoAjustado(62, 50, b.Ancho() - 62, f("ImpLetras", i), Dato(12));
        b.Texto(0, 57.5, b.Ancho(),
                QStringLiteral("En concepto de Pago de las prestaciones que se detallan a "
                               "continuación"),
                Arial(12));
        // The region runs from 63 to 108 mm, just above the signature box at 112.
        b.Region(0, 63, b.Ancho(), 45, true, [&](TBanda &r) {
            r.Texto(0, 0, r.Ancho(), QStringLiteral("PRESTACIONES CANCELADAS"), Arial(14, true),
                    Alineacion::Centro);
            r.Linea(0, 6.5, r.Ancho(), 6.5);
            const struct
            {
                double x, ancho;
                const char *texto;
                bool derecha;
            } cabezas[] = {
                {0, 74, "Nombre Prestación", false}, {75, 15, "Mes/Año", false},
                {90.5, 11, "Cuota", false},          {102, 40, "Orden", false},
                {144, 22, "Valor Original", false},  {166, 29.6, "Valor Cancelatorio", false}};
            // All heads are left-aligned at 10 pt. Below them, the cuota and the two values are
            // right-aligned within narrower widths than their heads.
            for (const auto &c : cabezas)
                r.Texto(c.x, 7, c.ancho, QString::fromUtf8(c.texto), Arial(10));
            r.Linea(0, 11.5, r.Ancho(), 11.5);
            // 33 mm at 5 mm a row holds six cancelled instalments.
            r.Lista(
                0, 12, r.Ancho(), grupos,
                [&](TBanda &l, int k) {
                    l.Texto(0, 0, 74, apl("Prestacion", k), Dato(10));
                    l.Texto(75, 0, 15, apl("MesAnio", k), Dato(10));
                    l.Texto(90.5, 0, 8, apl("Cuota", k), Dato(10), Alineacion::Derecha);
                    l.Texto(102, 0, 40, apl("Orden", k), Dato(10));
                    l.Texto(144, 0, 20, apl("ValorOriginal", k), Dato(10), Alineacion::Derecha);
                    l.Texto(166, 0, 25, apl("ValorCancelatorio", k), Dato(10), Alineacion::Derecha);
                    l.Alto(5);
                },
                33);
        });
        Firma(b, 112, QStringLiteral("Firma y Sello por ORBELIA"));
        Controles(b, 135, 136.5);
        b.Texto(0, 157, 27, f("Copia", i), Dato(12));
        b.Texto(27.5, 157, 90, f("Receptor", i), Dato(12));
        b.Texto(140, 157, 55.6, f("IDUsuario", i), Dato(12), Alineacion::Derecha);
    });
    return {inf};
}

// ---- payment orders and bank reversals ----

std::vector<TInforme> TComprobanteOrdenPago::Reportes() const
{
    // One page per record of the payment-order pipeline. The layout has no list, only a single
    // concept row.
    TInforme inf(QStringLiteral("Orden de Pago"), TPapel::Comprobante(), kMargenes);
    const TCampos f{*this, QStringLiteral("jitPipelineOrdenPago")};
    inf.Detalle(Registros(f.pipeline), [f](TBanda &b, int i) {
        if (i > 0)
            b.NuevaPagina();
        b.Alto(164);
        // With 10 pt labels, "Número.:" gets the 16 mm minimum, so the heading's date and number
        // start at 152 mm.
        Encabezado(b, QStringLiteral("ORDEN DE PAGO"), 3, f.Hoy(), QStringLiteral("Número.:"),
                   f("NroOrdenPago", i), 136, 10, 10);
        // The name and address print at 14 pt; the rest of the body is at 10.
        Par(b, 0, 37, 26, QStringLiteral("Señor/es:"), 166, f("Descripcion", i), 14);
        Par(b, 0, 44, 26, QStringLiteral("Domicilio:"), 166, f("Domicilio", i), 14);
        Par(b, 0, 52, 22, QStringLiteral("CUIT/CUIL:"), 60, f("CUILCUIT", i), 10);
        b.Texto(0, 58, 58, QStringLiteral("Recibimos de ORBELIA la suma de "), Arial(10));
        b.TextoAjustado(58, 58, b.Ancho() - 58, f("ImpLetras", i), Dato(10));
        b.Texto(0, 67.5, 80, QStringLiteral("EN CONCEPTO DE"), Arial(14, true));
        b.Texto(0, 75, 60, QStringLiteral("Concepto"), Arial(10));
        b.Texto(66, 75, 40, QStringLiteral("Analítica"), Arial(10));
        b.Texto(175, 75, 20.6, QStringLiteral("Importe"), Arial(10), Alineacion::Derecha);
        b.Linea(0, 80, b.Ancho(), 80);
        // The single concept row repeats the recipient's description and the amount in figures.
        // The amount prints again as the total at 117.5 mm.
        b.Texto(0, 81, 16, QStringLiteral("Pago de"), Arial(10));
        b.Texto(16.4, 81, 49, f("CuentaContable", i), Dato(10));
        b.Texto(66, 81, 22, f("DescripcionTipoAnalitica", i), Dato(10));
        b.Texto(89, 81, 16, f("NroAnalitica", i), Dato(10));
        b.Texto(106, 81, 70, f("Descripcion", i), Dato(10));
        b.Texto(170, 81, 25.6, f("ImpNros", i), Dato(10), Alineacion::Derecha);
        b.Texto(0, 93, 28, QStringLiteral("Observaciones:"), Arial(10));
        b.TextoAjustado(28, 93, b.Ancho() - 28, f("Observaciones", i), Dato(10));
        b.Texto(130, 117.5, 20, QStringLiteral("Total:"), Arial(14, true));
        b.Texto(150, 117.5, 45.6, f("ImpNros", i), Dato(14), Alineacion::Derecha);
        // The signature and clarification are ruled lines from 20 to 100 mm, not the Firma box.
        b.Texto(0, 135, 20, QStringLiteral("Firma:"), Arial(10));
        b.Linea(20, 139, 100, 139);
        b.Texto(0, 141, 20, QStringLiteral("Aclaración:"), Arial(10));
        b.Linea(20, 145, 100, 145);
        b.Texto(0, 159, 40, f("Copia", i), Dato(10));
        b.Texto(140, 159, 55.6, f("IDUsuario", i), Dato(10), Alineacion::Derecha);
    });
    return {inf};
}

// Follows the payment order's layout but reads its own pipeline and number field. A Código line
// with the analytic number replaces the concept row, and there are no signature lines.
std::vector<TInforme> TComprobanteReversionBancaria::Reportes() const
{
    TInforme inf(QStringLiteral("Reversión Bancaria"), TPapel::Comprobante(), kMargenes);
    const TCampos f{*this, QStringLiteral("jitPipelineReversionBancaria")};
    inf.Detalle(Registros(f.pipeline), [f](TBanda &b, int i) {
        if (i > 0)
            b.NuevaPagina();
        b.Alto(164);
        Encabezado(b, QStringLiteral("NOTA DE DEBITO"), 3, f.Hoy(), QStringLiteral("Número.:"),
                   f("NroReversionBancaria", i), 136, 10, 10);
        Par(b, 0, 37, 26, QStringLiteral("Señor/es:"), 166, f("Descripcion", i), 14);
        Par(b, 0, 44, 26, QStringLiteral("Domicilio:"), 166, f("Domicilio", i), 14);
        Par(b, 0, 52, 22, QStringLiteral("CUIT/CUIL:"), 60, f("CUILCUIT", i), 10);
        Par(b, 0, 59, 22, QStringLiteral("Código:"), 40, f("NroAnalitica", i), 10);
        b.Texto(0, 65.5, 58, QStringLiteral("Su orden de Reversión Bancaria:"), Arial(10));
        b.TextoAjustado(58, 65.5, b.Ancho() - 58, f("ImpLetras", i), Dato(10));
        b.Texto(0, 77.5, 28, QStringLiteral("Observaciones:"), Arial(10));
        b.TextoAjustado(28, 77.5, b.Ancho() - 28, f("Observaciones", i), Dato(10));
        b.Texto(130, 117.5, 20, QStringLiteral("Total:"), Arial(14, true));
        b.Texto(150, 117.5, 45.6, f("ImpNros", i), Dato(14), Alineacion::Derecha);
        b.Texto(0, 159, 40, f("Copia", i), Dato(10));
        b.Texto(140, 159, 55.6, f("IDUsuario", i), Dato(10), Alineacion::Derecha);
    });
    return {inf};
}

// ---- loan money orders ----

std::vector<TInforme> TComprobanteOrdenDinero::Reportes() const
{
    const TCampos f{*this, QStringLiteral("jitPipelinePrestamo")};
    const TCampos det{*this, QStringLiteral("jitPipelineDetalleValores")};
    // Read from the data loaded when Reportes runs: with nothing loaded, the detail regions stay
    // hidden on both pages.
    const bool detalle = m_datos && m_datos->MostrarDetalle;
    const int valores = Registros(det.pipeline);
    // Both pages use this list but place it differently. The cash voucher gives it 32.5 mm (seven
    // rows of 4.5 mm) with amounts at 118 mm. The authorization gives it 15 mm (three rows) with
    // amounts at 65 mm.
    const auto listaValores = [det, valores](TBanda &r, double y, double xImporte, double alto) {
        r.Lista(
            0, y, r.Ancho(), valores,
            [&](TBanda &l, int k) {
                l.Texto(0, 0, 117, det("Concepto", k), Dato(10));
                l.Texto(xImporte, 0, 35, det("Importe", k), Dato(10), Alineacion::Derecha);
                l.Alto(4.5);
            },
            alto);
    };

    TInforme caja(QStringLiteral("Comprobante de Caja"), TPapel::Comprobante(), kMargenesSinPie);
    // Each band ignores its index, so every field on both loan pages is read from record 0.
    caja.Detalle(Registros(f.pipeline), [=](TBanda &b, int) {
        b.Alto(165);
        // The loan pages show the FechaEmision field as their date, not FechaImpresion.
        Encabezado(b, QStringLiteral("COMPROBANTE DE CAJA"), 3, f("FechaEmision"),
                   QStringLiteral("Orden Nro.:"), f("Orden"), 122, 12, 12);
        Par(b, 0, 37.5, 38, QStringLiteral("El que suscribe,"), 150, f("DescripcionSocio"), 12);
        LineaSocio(b, 43, f, true, 12);
        Par(b, 0, 48.7, 30, QStringLiteral("Dependencia: "), 160, f("DependenciaSocio"), 12);
        b.Texto(0, 62.4, 65, QStringLiteral("Recibí de ORBELIA la suma de"), Arial(12));
        b.Texto(65, 62.4, 35, f("ImporteNumeros"), Dato(12), Alineacion::Derecha);
        b.TextoAjustado(102, 62.4, b.Ancho() - 102, f("ImporteLetras"), Dato(12));
        Par(b, 0, 67.7, 35, QStringLiteral("en concepto de "), 155, f("DescripcionPlan"), 12);
        // Hidden unless the loaded loan has MostrarDetalle. When shown, it takes 76 to 114 mm,
        // above the signature at 117.
        b.Region(0, 76, b.Ancho(), 38, detalle, [&](TBanda &r) {
            r.Linea(0, 0, r.Ancho(), 0);
            r.Texto(0, 0.5, r.Ancho(), QStringLiteral("DETALLE"), Arial(10, true),
                    Alineacion::Centro);
            r.Linea(0, 5, r.Ancho(), 5);
            listaValores(r, 5.5, 118, 32.5);
        });
        // Beside the signature, the controls run from 117 to 133 mm. The 24 mm bar code runs from
        // 134 to 158, just above the user at 160.
        Firma(b, 117, QStringLiteral("Firma y Aclaración de Recepción del Dinero"), 10);
        Controles(b, 134, 117);
        CodigoDeBarras(b, 144.5, 134, f("IdComprobante"), 24);
        b.Texto(0, 160, 60, f("IDUsuario"), Dato(10));
    });

    TInforme autorizacion(QStringLiteral("Autorización de Descuento"), TPapel::Comprobante(),
                          kMargenesSinPie);
    // Captures this as well, because Meses asks the voucher itself for the months pipeline.
    autorizacion.Detalle(Registros(f.pipeline), [=, this](TBanda &b, int) {
        b.Alto(165);
        Encabezado(b, QStringLiteral("AUTORIZACION DE DESCUENTO"), 3, f("FechaEmision"),
                   QStringLiteral("Orden Nro.:"), f("Orden"), 122, 10, 12);
        Par(b, 0, 32, 34, QStringLiteral("El que suscribe,"), 150, f("DescripcionSocio"), 10);
        LineaSocio(b, 37.5, f, true, 10);
        Par(b, 0, 43, 27, QStringLiteral("Dependencia: "), 160, f("DependenciaSocio"), 10);
        b.TextoAjustado(0, 49.7, b.Ancho(), kAutorizaPrestamo, Arial(9), Alineacion::Izquierda, 30);
        LineaCuotas(b, 80.7, f, 10);
        b.Texto(0, 86.5, b.Ancho(),
                QStringLiteral("Cada una de las cuales operará su vencimiento el último día de "
                               "los siguientes meses:"),
                Arial(10));
        // The months start at 92 mm. Six rows of 4.2 mm reach 117.2, before the detail region at
        // 122.
        Meses(b, 92, *this);
        // What was kept from the amount, beside the signature, and the total granted.
        b.Region(0, 122, 100, 15, detalle, [&](TBanda &r) { listaValores(r, 0, 65, 15); });
        b.Texto(0, 138, 32, QStringLiteral("Total otorgado:"), Arial(10));
        b.Texto(32, 138, 35, f("ImporteNumeros"), Dato(10));
        // A smaller box, 22 mm tall at x 103. It sits beside the 100 mm wide detail region instead
        // of under it.
        Firma(b, 118, QStringLiteral("Firma y Aclaración de Autorización de Descuento"), 9, 103,
              22);
        // The controls are at the left margin and the 13 mm bar code at the right, both starting
        // at 146 mm.
        Controles(b, 0, 146);
        CodigoDeBarras(b, 144.5, 146, f("IdComprobante"), 13);
        b.Texto(65, 159, 60, f("IDUsuario"), Dato(10));
    });
    // Print order: the cash voucher first, then the authorization.
    return {caja, autorizacion};
}

// ---- purchase orders ----

std::vector<TInforme> TComprobanteOrdenCompra::Reportes() const
{
    // Both purchase-order pages read record 0 only and take their date from FechaImpresion, unlike
    // the loan pages.
    const TCampos f{*this, QStringLiteral("jitPipelineOrdenCompra")};
    TInforme orden(QStringLiteral("Orden de Compra"), TPapel::Comprobante(), kMargenes);
    orden.Detalle(Registros(f.pipeline), [=](TBanda &b, int) {
        b.Alto(160);
        // The title starts at 8.5 mm, lower than the 3 mm of the other designs. Encabezado's
        // two-line test decides whether it wraps between the heading column and the date.
        Encabezado(b, QStringLiteral("ORDEN DE COMPRA PARA EL COMERCIO"), 8.5, f.Hoy(),
                   QStringLiteral("Orden Nro.:"), f("Orden"), 122, 10, 12);
        b.Texto(0, 37, 38, QStringLiteral("ORBELIA autoriza a"), Arial(10));
        b.Texto(38, 37, 150, f("DescripcionSocio"), Dato(14));
        // The member's line shows the document instead of the CUIL; this record carries
        // DocumentoSocio and no CUIL.
        LineaSocio(b, 43, f, false, 10);
        b.Texto(0, 49.5, 80, QStringLiteral("a realizar una compra por un valor total de"),
                Arial(10));
        // The figures print at 14 pt on the lead text's line. The same count and amount in words
        // wrap on the next line.
        b.Texto(80, 49.5, 115,
                f("CantCuotasNumero") + QStringLiteral(" cuotas de ") + f("ImporteNumerosCuota"),
                Dato(14));
        b.TextoAjustado(0, 55.8, b.Ancho(),
                        f("CantCuotas") + QStringLiteral(" cuotas de ") + f("ImporteLetrasCuota"),
                        Dato(10));
        b.TextoAjustado(0, 63, b.Ancho(),
                        QStringLiteral("La primera de las cuales vencerá con mis haberes de ") +
                            f("VencimientoPrimerCuota") +
                            QStringLiteral(" y las demás en forma correlativa,"),
                        Arial(10));
        Par(b, 0, 68, 42, QStringLiteral("para ser utilizada en "), 150, f("DescripcionProveedor"),
            10);
        // Two ruled signature lines, 0–80 and 105–185 mm, replace the Firma box. This page has no
        // controls box.
        b.Linea(0, 120, 80, 120);
        b.Texto(0, 121, 80, QStringLiteral("Firma y Aclaración del Socio"), Arial(10),
                Alineacion::Centro);
        b.Linea(105, 120, 185, 120);
        b.Texto(105, 121, 80, QStringLiteral("Autorización ORBELIA"), Arial(10),
                Alineacion::Centro);
        // The bar code uses its default 27 mm height and spans 129 to 156 mm.
        CodigoDeBarras(b, 148, 129, f("IdComprobante"));
        b.Texto(0, 128, 60, f("IDUsuario"), Dato(10));
    });

    TInforme autorizacion(QStringLiteral("Autorización de Descuento"), TPapel::Comprobante(),
                          kMargenesSinPie);
    // Captures this for Meses, as in the loan authorization.
    autorizacion.Detalle(Registros(f.pipeline), [=, this](TBanda &b, int) {
        b.Alto(165);
        Encabezado(b, QStringLiteral("AUTORIZACION DE DESCUENTO"), 3, f.Hoy(),
                   QStringLiteral("Orden Nro.:"), f("Orden"), 122, 10, 12);
        Par(b, 0, 32, 34, QStringLiteral("El que suscribe,"), 150, f("DescripcionSocio"), 10);
        LineaSocio(b, 37.5, f, false, 10);
        b.TextoAjustado(0, 45, b.Ancho(),
                        QStringLiteral("Autoriza por la presente a que ORBELIA descuente de mi "
                                       "recibo de haberes y/o Caja de Ahorro la cantidad de"),
                        Arial(10), Alineacion::Izquierda, 10);
        LineaCuotas(b, 56.4, f, 10);
        b.Texto(0, 64.3, b.Ancho(),
                QStringLiteral("Cada una de las cuales operará su vencimiento con los haberes "
                               "de los siguientes meses:"),
                Arial(10));
        // The months start at 70.6 mm. Six rows reach 95.8 mm, before the signature box at 100.
        Meses(b, 70.6, *this);
        Firma(b, 100, QStringLiteral("Firma y Aclaración de Autorización de Descuento"), 10);
        // The controls sit beside the signature at 135 mm across, from 100 to 116 mm down, with
        // the bar code below them from 120.
        Controles(b, 135, 100);
        CodigoDeBarras(b, 144.5, 120, f("IdComprobante"));
        b.Texto(0, 150, 60, f("IDUsuario"), Dato(10));
    });
    return {orden, autorizacion};
}

// ---- fixed benefits ----

std::vector<TInforme> TComprobantePrestacionFija::Reportes() const
{
    // One page per record. Each page is read both through Campo with index i and straight from
    // m_paginas[i], so the pipeline's count must not exceed m_paginas.size() while the data are
    // loaded.
    const TCampos f{*this, QStringLiteral("jitPipelinePrestacionesFijas")};
    TInforme inf(QStringLiteral("Autorización de Descuento"), TPapel::Comprobante(), kMargenes);
    inf.Detalle(Registros(f.pipeline), [f, this](TBanda &b, int i) {
        if (i > 0)
            b.NuevaPagina();
        b.Alto(160);
        // The raw page data decide which optional lines appear; the printed texts still come
        // through Campo.
        const TDatosImpresionPrestacionFija &p = m_paginas[i];
        Encabezado(b, QStringLiteral("AUTORIZACION DE DESCUENTO"), 3, f.Hoy(),
                   QStringLiteral("Orden Nro.:"), f("Orden", i), 122, 10, 12);
        Par(b, 0, 37, 34, QStringLiteral("El que suscribe,"), 150, f("DescripcionSocio", i), 10);
        LineaSocio(b, 43, f, true, 10, i);
        b.Texto(0, 49.7, b.Ancho(),
                QStringLiteral("Autoriza por la presente a que ORBELIA descuente de mi recibo de "
                               "haberes y/o Caja de Ahorro la cantidad de:"),
                Arial(10));
        b.Texto(0, 56.6, 45, f("ImporteNumeros", i), Dato(14));
        b.TextoAjustado(47, 57.3, b.Ancho() - 47, f("ImporteLetras", i), Dato(10));
        Par(b, 0, 65.4, 19.5, QStringLiteral("a partir del "), 18, f("FechaInicio", i), 10);
        // The end date, when there is one, and then the term after it; without end date the
        // term takes its place.
        const bool fin = !p.FechaFin.isEmpty();
        // The end-date pair spans 37.5 + 14.5 + 18 = 70 mm, so a term placed after it starts at
        // 70.379.
        if (fin)
            Par(b, 37.5, 65.4, 14.5, QStringLiteral("hasta el"), 18, f("FechaFin", i), 10);
        // A CantCuotas of 0 leaves out the term line, with or without an end date.
        if (p.CantCuotas != 0)
            Par(b, fin ? 70.379 : 37.5, 65.4, 28, QStringLiteral("por un plazo de"), 30,
                f("CantCuotas", i), 10);
        Par(b, 0, 72, 30, QStringLiteral("en concepto de"), 160, f("DescripcionPlan", i), 10);
        // The "Reemplaza a" line appears only when the page carries a previous order.
        if (!p.OrdenAnterior.isEmpty())
            Par(b, 0, 80.7, 25, QStringLiteral("Reemplaza a:"), 80, f("OrdenAnterior", i), 10);
        // The signature starts at 93.7 mm. The controls beside it end at 109.7, and the bar code
        // starts 2 mm lower, at 111.7.
        Firma(b, 93.7, QStringLiteral("Firma y Aclaración de Autorización de Descuento"), 10);
        Controles(b, 134, 93.7);
        CodigoDeBarras(b, 144.5, 111.7, f("IdComprobante", i));
        // The user is right-aligned to the band's edge at 141 mm, below the 27 mm bar code, which
        // ends at 138.7.
        b.Texto(140, 141, 55.6, f("IDUsuario", i), Dato(10), Alineacion::Derecha);
    });
    return {inf};
}
