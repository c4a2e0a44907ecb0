/*
 * Turns a member's loan-account history into display lines. ArmarItems asks TServicioDeudas for
 * the balance up to the day before the start date and for the movements from that date, formats
 * every amount as text and adds empty items as separators. Generar asks for the file name first
 * when the output is a workbook, then builds the items. It then either writes them with
 * GuardarPlanilla, which parses the amount texts back into numbers, or previews Informe. Both
 * outputs read m_items, so ArmarItems must run before them.
 */
#include "reports/UReporteEvolucionDeuda.h"

#include "core/uFunciones.h"
#include "platform/UPlanilla.h"
#include "reports/UServicioDeudas.h"

#include <QDateTime>

using namespace Informes;

namespace {

// Throughout ArmarItems, amounts of up to one cent are treated as nothing.
const Currency kCentavo = Currency::DesdeCentavos(1);
const TFuente kColumna = Arial(10, true);
const TFuente kFila = Arial(9);

Currency ImporteDe(const cRecSet *r, const QString &columna)
{
    const QString texto = Valor(r, columna);
    if (texto.isEmpty())
        return {};
    const auto v = Currency::DesdeTexto(texto);
    if (!v)
        throw EMutualError(QStringLiteral("Importe inválido en %1: '%2'").arg(columna, texto));
    return *v;
}

// Every amount in the items goes through this one format, which GuardarPlanilla reads back with
// Currency::DesdeTexto.
QString Importe(Currency c)
{
    return FormatearImporte(true, c);
}

} // namespace

// True for the blank after the opening balance and for each month break. The opening item always
// has ACUMULADO set, so it is never a separator.
bool TItemReporte::EsSeparador() const
{
    return FECHA.isEmpty() && COMPROBANTE.isEmpty() && CONCEPTO.isEmpty() && DEBE.isEmpty() &&
           HABER.isEmpty() && ACUMULADO.isEmpty() && IMPORTECOMPROBANTE.isEmpty();
}

// The comparison is case-insensitive: "debe" and "Debe" both read DEBE.
QString TItemReporte::Campo(const QString &nombre) const
{
    const QString n = nombre.toUpper();
    if (n == QLatin1String("FECHA"))
        return FECHA;
    if (n == QLatin1String("COMPROBANTE"))
        return COMPROBANTE;
    if (n == QLatin1String("CONCEPTO"))
        return CONCEPTO;
    if (n == QLatin1String("DEBE"))
        return DEBE;
    if (n == QLatin1String("HABER"))
        return HABER;
    if (n == QLatin1String("ACUMULADO"))
        return ACUMULADO;
    if (n == QLatin1String("IMPORTECOMPROBANTE"))
        return IMPORTECOMPROBANTE;
    return {};
}

TReporteEvolucionDeuda::TReporteEvolucionDeuda(CMutual &mutual, QString codigoSocio,
                                               QString nombreSocio, const QDate &desde, int salida)
    : m(mutual), m_codigo(std::move(codigoSocio)), m_nombre(std::move(nombreSocio)), m_desde(desde),
      m_salida(salida)
{
}

// Any value of m_salida other than Archivo goes to the preview. For Archivo, a missing handler or
// a blank name raises before any query runs.
void TReporteEvolucionDeuda::Generar(QWidget *padre)
{
    QString ruta;
    if (m_salida == Archivo) {
        // The name first: nothing is read when the user does not want the file.
        if (!OnBuscarArchivo)
            throw EReporteEvolucionDeuda(
                QStringLiteral("No se indicó un manejador para el evento OnBuscarArchivo"));
        ruta = OnBuscarArchivo();
        if (ruta.trimmed().isEmpty())
            throw EReporteEvolucionDeuda(QStringLiteral("No se indicó un nombre de archivo"));
    }
    ArmarItems();
    if (m_salida == Archivo)
        GuardarPlanilla(ruta);
    else
        Informe().VistaPrevia(padre);
}

// m_items is cleared first, so repeated calls rebuild the items rather than append to them.
void TReporteEvolucionDeuda::ArmarItems()
{
    m_items.clear();
    TServicioDeudas s(m);
    // The opening balance runs up to the day before m_desde, so the movements from m_desde on are
    // not counted twice.
    const QDate anterior = m_desde.addDays(-1);
    const Currency inicial = s.SaldoInicialEvolucion(m_codigo, anterior);
    TItemReporte primero;
    primero.FECHA = FechaATexto(anterior);
    primero.CONCEPTO = QStringLiteral("Saldo inicial");
    // A zero or positive balance shows under DEBE. A negative one beyond a cent shows under HABER
    // as its magnitude. One negative by a cent or less shows in neither. ACUMULADO always carries
    // the signed value.
    if (inicial >= Currency())
        primero.DEBE = Importe(inicial);
    else if (-inicial > kCentavo)
        primero.HABER = Importe(-inicial);
    primero.ACUMULADO = Importe(inicial);
    m_items.push_back(primero);
    // Blank line between the opening balance and the first movement.
    m_items.emplace_back();

    auto filas = s.MovimientosEvolucion(m_codigo, m_desde, s.LimitarFechaFinal());
    Currency saldo = inicial;
    QString mes;
    for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
        const QString fecha = FechaATexto(m.TextoAFecha(Valor(r, QStringLiteral("fecha"))));
        // Characters 3 to 9 of "dd/mm/yyyy" are the "mm/yyyy" part, the key that tells months
        // apart.
        const QString clave = fecha.mid(3, 7);
        // The first row only sets the month; each later change of month adds a blank item before
        // the row. The rows come ordered by date, so each month forms one block.
        if (r == filas.get())
            mes = clave;
        else if (clave != mes) {
            m_items.emplace_back();
            mes = clave;
        }
        const Currency d = ImporteDe(r, QStringLiteral("debe"));
        const Currency h = ImporteDe(r, QStringLiteral("haber"));
        const QString obs = Valor(r, QStringLiteral("observaciones"));
        QString leyendaDebe = Valor(r, QStringLiteral("leyenda_saldo_debe"));
        QString leyendaHaber = Valor(r, QStringLiteral("leyenda_saldo_haber"));
        // Types without legends fall back to the observations; the per-line rows of the service
        // never carry legends.
        if (leyendaDebe.isEmpty())
            leyendaDebe = obs;
        if (leyendaHaber.isEmpty())
            leyendaHaber = obs;

        TItemReporte it;
        it.FECHA = fecha;
        const QString nro = Valor(r, QStringLiteral("nro_comprob"));
        it.COMPROBANTE = m.TextoNumeroComprobante(
            Valor(r, QStringLiteral("id_tipo_comprob")), Valor(r, QStringLiteral("letra_comprob")),
            -1, nro.isEmpty() ? -1 : nro.toLongLong(), Valor(r, QStringLiteral("nro_sucursal")));
        // When at least one side is a cent or less, each side of a cent or more is shown as it is.
        // Example: debe 100.00 and haber 0 show DEBE 100.00 with the debit legend. When both sides
        // or neither side shows, the concept is the observations.
        if (d <= kCentavo || h <= kCentavo) {
            if (d >= kCentavo)
                it.DEBE = Importe(d);
            if (h >= kCentavo)
                it.HABER = Importe(h);
            if (!it.DEBE.isEmpty() && it.HABER.isEmpty())
                it.CONCEPTO = leyendaDebe;
            else if (it.DEBE.isEmpty() && !it.HABER.isEmpty())
                it.CONCEPTO = leyendaHaber;
            else
                it.CONCEPTO = obs;
        } else {
            // Both sides are above a cent, so only the net is shown. Example: debe 150.00 and
            // haber 100.00 show DEBE 50.00 with the debit legend.
            const Currency neto = d - h;
            // A voucher whose debits and credits cancel out moves nothing.
            if ((neto < Currency() ? -neto : neto) <= kCentavo)
                continue;
            if (neto > Currency()) {
                it.DEBE = Importe(neto);
                it.CONCEPTO = leyendaDebe;
            } else {
                it.HABER = Importe(-neto);
                it.CONCEPTO = leyendaHaber;
            }
        }
        // The running balance adds the row's full difference, not the shown text; rows skipped
        // above leave it unchanged. Example: 200.00 plus debe 150.00 minus haber 100.00 gives
        // 250.00.
        saldo += d - h;
        it.ACUMULADO = Importe(saldo);
        // The service stores 0 where a type does not show the voucher amount, so the column stays
        // blank then.
        const Currency importe = ImporteDe(r, QStringLiteral("importe_comprob"));
        if (importe >= kCentavo)
            it.IMPORTECOMPROBANTE = Importe(importe);
        m_items.push_back(it);
    }
}

// Only Hoja1 is filled; Hoja2 and Hoja3 are created empty. Items start at row 10 under the titles
// of row 8, in the order of m_items, and column 7 holds IMPORTECOMPROBANTE. A blank path raises
// before the workbook is opened.
void TReporteEvolucionDeuda::GuardarPlanilla(const QString &ruta) const
{
    if (ruta.trimmed().isEmpty())
        throw EReporteEvolucionDeuda(QStringLiteral("No se indicó un nombre de archivo"));
    TLibroXlsx libro(ruta);
    THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
    libro.Hoja(QStringLiteral("Hoja2"));
    libro.Hoja(QStringLiteral("Hoja3"));
    const TFormatoCelda negrita = TFormatoCelda::Negrita();
    hoja.Texto(1, 1, QStringLiteral("ORBELIA"), negrita);
    hoja.Texto(1, 6, QStringLiteral("Fecha"));
    hoja.Fecha(1, 7, QDate::currentDate());
    hoja.Texto(3, 1, QStringLiteral("EVOLUCION DE LA DEUDA"));
    hoja.Texto(5, 1, QStringLiteral("Socio"));
    hoja.Texto(5, 2, m_codigo);
    hoja.Texto(5, 3, m_nombre);
    hoja.Texto(6, 1, QStringLiteral("Desde"));
    hoja.Fecha(6, 2, m_desde);
    const QStringList titulos = {QStringLiteral("Fecha"),        QStringLiteral("Comprobante"),
                                 QStringLiteral("Concepto"),     QStringLiteral("Debe"),
                                 QStringLiteral("Haber"),        QStringLiteral("Saldo"),
                                 QStringLiteral("Observaciones")};
    for (int c = 0; c < titulos.size(); ++c)
        hoja.Texto(8, c + 1, titulos[c], negrita);
    // A blank text leaves the cell empty; a text that does not parse is written as zero.
    const auto numero = [&](int fila, int columna, const QString &texto) {
        if (texto.isEmpty())
            return;
        hoja.Centavos(fila, columna, Currency::DesdeTexto(texto).value_or(Currency()).Centavos());
    };
    int fila = 10;
    for (const TItemReporte &it : m_items) {
        // Separators and other items without a date get a null QDate; the others are parsed back
        // from "dd/mm/yyyy".
        hoja.Fecha(fila, 1, it.FECHA.isEmpty() ? QDate() : CadenaAFecha(it.FECHA));
        if (!it.COMPROBANTE.isEmpty())
            hoja.Texto(fila, 2, it.COMPROBANTE);
        if (!it.CONCEPTO.isEmpty())
            hoja.Texto(fila, 3, it.CONCEPTO);
        numero(fila, 4, it.DEBE);
        numero(fila, 5, it.HABER);
        numero(fila, 6, it.ACUMULADO);
        numero(fila, 7, it.IMPORTECOMPROBANTE);
        ++fila;
    }
    hoja.AnchoColumna(1, 11);
    hoja.AnchoColumna(2, 24);
    hoja.AnchoColumna(3, 36);
    libro.Guardar();
}

// The installation description is read once, while the report is set up. The bands capture this,
// so the object must outlive the report. The date and time are taken anew for each page heading.
TInforme TReporteEvolucionDeuda::Informe() const
{
    TMargenes margenes;
    margenes.izquierdo = 9;
    TInforme inf(QStringLiteral("Evolución de la Deuda"), TPapel::A4(), margenes);
    const QString instalacion = m.DescripcionCliente();
    inf.EncabezadoPagina(45, [this, instalacion](TBanda &b, int pagina, int) {
        b.Texto(1.1, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
        const QDateTime ahora = QDateTime::currentDateTime();
        b.Texto(155.3, 0, 15, QStringLiteral("Hoja:"), kColumna);
        b.Texto(170.1, 0, 25, QString::number(pagina), Arial(10));
        b.Texto(155.3, 4.5, 15, QStringLiteral("Fecha:"), kColumna);
        b.Texto(170.1, 4.5, 25, FechaATexto(ahora.date()), Arial(10));
        b.Texto(155.3, 9, 15, QStringLiteral("Hora:"), kColumna);
        b.Texto(170.1, 9, 25, ahora.time().toString(QStringLiteral("hh:mm:ss")), Arial(10));
        b.Texto(1.1, 11.9, 150, instalacion, kColumna, Alineacion::Centro);
        b.Texto(59.8, 18, 100, QStringLiteral("EVOLUCION DE LA DEUDA"), Arial(14, true));
        b.Texto(0.8, 26, 14, QStringLiteral("Socio:"), kColumna);
        b.Texto(15.1, 26, 150, m_codigo + QLatin1Char(' ') + m_nombre, Arial(10));
        b.Texto(0.8, 31, 14, QStringLiteral("Desde:"), kColumna);
        b.Texto(15.1, 31, 40, FechaATexto(m_desde), Arial(10));
        b.Linea(0, 36.5, b.Ancho(), 36.5);
        b.Texto(1.1, 38, 16, QStringLiteral("Fecha"), kColumna);
        b.Texto(18.3, 38, 36, QStringLiteral("Comprobante"), kColumna);
        b.Texto(55.3, 38, 50, QStringLiteral("Concepto"), kColumna);
        b.Texto(124.2, 38, 14, QStringLiteral("Debe"), kColumna);
        b.Texto(141.3, 38, 14, QStringLiteral("Haber"), kColumna);
        b.Texto(166.1, 38, 14, QStringLiteral("Saldo"), kColumna);
        b.Texto(184.8, 38, 10, QStringLiteral("Obs."), kColumna);
        b.Linea(0, 43, b.Ancho(), 43);
    });
    inf.Detalle(int(m_items.size()), [this](TBanda &b, int i) {
        const TItemReporte &it = m_items[size_t(i)];
        // Each line is 4 high, so a separator prints as a blank gap of that height.
        b.Alto(4);
        b.Texto(1.1, 0, 17, it.FECHA, kFila);
        b.Texto(18.3, 0, 36.5, it.COMPROBANTE, kFila);
        b.Texto(55.3, 0, 60, it.CONCEPTO, kFila);
        b.Texto(116.2, 0, 18, it.DEBE, kFila, Alineacion::Derecha);
        b.Texto(134.9, 0, 18, it.HABER, kFila, Alineacion::Derecha);
        b.Texto(154.5, 0, 20, it.ACUMULADO, kFila, Alineacion::Derecha);
        b.Texto(177.0, 0, 18, it.IMPORTECOMPROBANTE, kFila, Alineacion::Derecha);
    });
    return inf;
}
