/*
 * Builds the issued-cheques listing. Cargar queries the cheques whose chosen date falls in the
 * range, optionally for one bank, and turns each row into a TItemImpresion holding the
 * destination, the employer and the vouchers the cheque applied. It also sums those applications
 * into m_total. Generar then either writes the items to a workbook (GuardarPlanilla) or lays them
 * out as a landscape report (ArmarInforme) shown in preview, and clears the items afterwards.
 * ArmarInforme and GuardarPlanilla only read m_items and m_total, so Cargar must run before them.
 * Data-layer errors reach the caller as EListadoChequesEmitidos with context.
 */
#include "treasury/UListadoChequesEmitidos.h"

#include "core/uFunciones.h"
#include "platform/UPlanilla.h"
#include "treasury/UServicioCheques.h"

#include <QDateTime>
#include <QFile>

// Only stores the parameters; nothing is queried until Cargar. tipoFecha and salida are plain ints
// compared against TTipoFecha and TSalida, so any value other than FechaEmision or FechaDeposito
// lists by last print date, and any salida other than Archivo gives the report.
TListadoChequesEmitidos::TListadoChequesEmitidos(CMutual &mutual, int tipoFecha, int salida,
                                                 const QDate &desde, const QDate &hasta,
                                                 const QString &banco, const QString &archivo)
    : m(mutual), m_tipoFecha(tipoFecha), m_salida(salida), m_desde(desde), m_hasta(hasta),
      m_banco(banco), m_archivo(archivo)
{
}

void TListadoChequesEmitidos::Generar(QWidget *padre)
{
    // Cargar throws for a missing file name or an empty period before any output is attempted, and
    // Generar lets those exceptions through.
    Cargar();
    if (m_salida == Archivo)
        GuardarPlanilla();
    else
        ArmarInforme().VistaPrevia(padre);
    // After Generar, Items() is empty while Total() still holds the last sum.
    m_items.clear();
}

// The column names get sufijo appended, so one reader can serve differently named voucher columns;
// the calls in Cargar pass none.
QString TListadoChequesEmitidos::Comprobante(const cRecSet *r, const QString &sufijo) const
{
    const QString nro = r->Valor(QStringLiteral("nro_comprob") + sufijo);
    // An empty nro_comprob goes as -1 rather than through toLongLong, which would give 0.
    return m.TextoNumeroComprobante(r->Valor(QStringLiteral("id_tipo_comprob") + sufijo),
                                    r->Valor(QStringLiteral("letra_comprob") + sufijo), -1,
                                    nro.isEmpty() ? -1 : nro.toLongLong(),
                                    r->Valor(QStringLiteral("nro_sucursal") + sufijo));
}

void TListadoChequesEmitidos::AgregarAplicacion(TItemImpresion &item, const QString &comprobante,
                                                Currency importe)
{
    // The amount is formatted first and parsed back, so the total adds exactly what each
    // application line shows; a text that does not parse adds zero.
    const QString texto = FormatearImporte(true, importe);
    item.Aplicaciones << TAplicacionCheque{comprobante, texto};
    m_total += Currency::DesdeTexto(texto).value_or(Currency());
}

void TListadoChequesEmitidos::Cargar()
{
    // Checked before any query runs, so a missing name costs no database work.
    if (m_salida == Archivo && m_archivo.trimmed().isEmpty())
        throw EFaltaNombreArchivo(QStringLiteral("No se indicó un nombre de archivo"));
    // Reset so that a second Cargar does not add to the previous run's items or total.
    m_total = Currency();
    m_items.clear();
    try {
        // The three definitions are read once and compared with each row's type columns below.
        const QString clasif = m.Definicion(QStringLiteral("TCOM_CLASIFPS"));
        const QString odinero = m.Definicion(QStringLiteral("TCOM_ODINERO"));
        const QString socio = m.Definicion(QStringLiteral("TANA_SOCIO"));
        TServicioCheques s(m);
        auto filas = s.ListarChequesEmitidos(m_tipoFecha, m_banco, m_desde, m_hasta);
        // A null record set means the query returned no rows. ENoHayChequesEmitidos derives from
        // EListadoChequesEmitidos, so the rethrow below passes it on unwrapped.
        if (!filas)
            throw ENoHayChequesEmitidos(
                QStringLiteral("No se han emitido cheques en el período indicado"));
        // Unparsable amounts count as zero, and haber negates: an "H" row of 100.00 contributes
        // -100.00.
        const auto importe = [](const cRecSet *r, bool haber) {
            const Currency c =
                Currency::DesdeTexto(r->Valor(QStringLiteral("importe"))).value_or(Currency());
            return haber ? -c : c;
        };
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
            TItemImpresion it;
            it.Destinatario = r->Valor(QStringLiteral("a_orden_de"));
            // GuardarPlanilla drops the first two characters of this text to keep the number
            // alone, so it relies on this shape.
            it.NumeroCheque = r->Valor(QStringLiteral("letra_comprob")) + QLatin1Char(' ') +
                              r->Valor(QStringLiteral("nro_comprob"));
            it.Banco = r->Valor(QStringLiteral("banco"));
            // The cheque's own amount is always shown with its sign as stored.
            it.Importe = FormatearImporte(true, importe(r, false));
            it.FechaEmision = r->Valor(QStringLiteral("fecha_emision"));
            it.FechaDeposito = r->Valor(QStringLiteral("fecha_entrega"));
            it.FechaUltimaImpresion = r->Valor(QStringLiteral("fecha_ultima_impresion"));
            const QString tipoDest = r->Valor(QStringLiteral("tipo_analitica_destinatario"));
            // Only a member destination gets an employer lookup; the analytic id is quoted with
            // CMutual::Q before being placed in the SQL.
            if (tipoDest == socio) {
                // The member's employer, as the member's record names it.
                it.Dependencia = m.ConsultarValor(
                    QStringLiteral("select d.descripcion from socios s join dependen d on "
                                   "(d.id_analitica=s.iddependencia) where s.id_analitica=") +
                    CMutual::Q(r->Valor(QStringLiteral("analitica_destinatario"))));
            } else {
                // "N/D" marks a cheque with no destination analytic at all (the listing query
                // left-joins it), and "N/A" marks a destination of a non-member type.
                it.Dependencia = tipoDest.isEmpty() ? QStringLiteral("N/D") : QStringLiteral("N/A");
            }
            const QString origen = r->Valor(QStringLiteral("id_comprob"));
            // When the origin voucher is not of the TCOM_CLASIFPS type, the cheque is applied to
            // that origin alone, for the cheque's full amount.
            if (r->Valor(QStringLiteral("tipo_comprob_orig")) != clasif) {
                const QString nro = r->Valor(QStringLiteral("nro_comprob_orig"));
                AgregarAplicacion(
                    it,
                    m.TextoNumeroComprobante(r->Valor(QStringLiteral("tipo_comprob_orig")),
                                             r->Valor(QStringLiteral("letra_comprob_orig")), -1,
                                             nro.isEmpty() ? -1 : nro.toLongLong(),
                                             r->Valor(QStringLiteral("sucursal_comprob_orig"))),
                    importe(r, false));
            } else {
                // Lists the vouchers that the origin's entries apply to, leaving out the cheque
                // itself.
                auto v = s.ComprobantesAplicadosPor(origen, r->Valor(QStringLiteral("id_cheque")));
                for (const cRecSet *a = v.get(); a; a = a->Siguiente()) {
                    const QString id = a->Valor(QStringLiteral("id_comprob"));
                    // A voucher of the TCOM_ODINERO type is expanded one level further: the
                    // vouchers it applies to (excluding itself) are listed before it, each signed
                    // by its own debe_haber.
                    if (a->Valor(QStringLiteral("id_tipo_comprob")) == odinero) {
                        auto w = s.ComprobantesAplicadosPor(id, id);
                        for (const cRecSet *b = w.get(); b; b = b->Siguiente())
                            AgregarAplicacion(
                                it, Comprobante(b),
                                importe(b, b->Valor(QStringLiteral("debe_haber")) == u"H"));
                    }
                    // Every applied voucher is added after its own sub-applications, and "H" rows
                    // reduce the total.
                    AgregarAplicacion(it, Comprobante(a),
                                      importe(a, a->Valor(QStringLiteral("debe_haber")) == u"H"));
                }
            }
            // The item is kept even when it ends with no applications.
            m_items << it;
        }
    } catch (const EListadoChequesEmitidos &) {
        // Own exceptions are rethrown as they are, so their message is not wrapped a second time;
        // any other Exception gets the listing's context.
        throw;
    } catch (const Exception &e) {
        throw EListadoChequesEmitidos(ConContexto(
            QStringLiteral("No se pudo generar el listado de cheques emitidos"), e.Mensaje()));
    }
}

Informes::TInforme TListadoChequesEmitidos::ArmarInforme() const
{
    using namespace Informes;
    TMargenes margenes;
    margenes.izquierdo = 9;
    // The left margin is wider than the other three; the band coordinates below are measured from
    // inside these margins.
    margenes.derecho = margenes.superior = margenes.inferior = 6.35;
    TInforme inf(QStringLiteral("Listado de Cheques Emitidos"), TPapel::A4(Orientacion::Apaisada),
                 margenes);
    // The client name, the range legend and the timestamp are computed once and captured by copy,
    // so every page header shows the same values.
    const QString cliente = m.DescripcionCliente();
    const QString tipoFecha = m_tipoFecha == FechaEmision    ? QStringLiteral("Fecha de Emisión")
                              : m_tipoFecha == FechaDeposito ? QStringLiteral("Fecha de Depósito")
                                                             : QStringLiteral("Fecha de Impresión");
    const QString leyenda = QStringLiteral("%1 Desde: %2 Hasta: %3")
                                .arg(tipoFecha, FechaATexto(m_desde), FechaATexto(m_hasta));
    const QDateTime ahora = QDateTime::currentDateTime();
    // The header band is 45 high, and its closing rule at 44.5 stays just inside it. The callback
    // receives the page number for "Hoja".
    inf.EncabezadoPagina(45, [=](TBanda &b, int pagina, int) {
        b.Texto(1.1, 0, 80, QStringLiteral("ORBELIA"), Arial(18, true));
        b.Texto(237.3, 0, 45, QStringLiteral("Hoja: %1").arg(pagina), Arial(10, true));
        b.Texto(237.3, 5, 45, QStringLiteral("Fecha: ") + FechaATexto(ahora.date()),
                Arial(10, true));
        b.Texto(237.3, 10, 45,
                QStringLiteral("Hora: ") + ahora.toString(QStringLiteral("HH:mm:ss")),
                Arial(10, true));
        b.Texto(1.1, 11.9, 150, cliente, Arial(10));
        b.Texto(100.3, 20, 120, QStringLiteral("LISTADO DE CHEQUES EMITIDOS"), Arial(14, true));
        b.Texto(1.1, 33.1, 200, leyenda, Arial(10));
        const TFuente t = Arial(10, true);
        // The title x positions match the detail columns below so that headings line up over their
        // values.
        const double y = 39;
        b.Texto(1.1, y, 18, QStringLiteral("Banco"), t);
        b.Texto(19.6, y, 23, QStringLiteral("Número"), t);
        b.Texto(42.6, y, 28, QStringLiteral("Fecha Emisión"), t);
        b.Texto(70.4, y, 30, QStringLiteral("Fecha Depósito"), t);
        b.Texto(103.2, y, 15, QStringLiteral("Importe"), t);
        b.Texto(118.8, y, 60, QStringLiteral("Destinatario"), t);
        b.Texto(180, y, 31, QStringLiteral("Dependencia"), t);
        b.Texto(211.1, y, 40, QStringLiteral("Comprobante"), t);
        b.Texto(255.8, y, 25, QStringLiteral("Importe"), t);
        b.Linea(0, 44.5, b.Ancho(), 44.5);
    });
    // The items are captured by value, so the detail callback does not read m_items, which Generar
    // clears once the preview returns.
    const QList<TItemImpresion> items = m_items;
    inf.Detalle(int(items.size()), [items](TBanda &b, int i) {
        const TItemImpresion &it = items[i];
        const TFuente f = Arial(10);
        b.Texto(1.1, 0, 18, it.Banco, f);
        b.Texto(19.6, 0, 23, it.NumeroCheque, f);
        b.Texto(42.6, 0, 28, it.FechaEmision, f);
        b.Texto(70.4, 0, 28, it.FechaDeposito, f);
        // Right-aligned from 99.5 over width 18, the amount ends at 117.5, close to the end of its
        // heading (103.2 + 15 = 118.2).
        b.Texto(99.5, 0, 18, it.Importe, f, Alineacion::Derecha);
        b.Texto(118.8, 0, 60, it.Destinatario, f);
        b.Texto(180, 0, 31, it.Dependencia, f);
        // The applied vouchers stretch the row: one line each.
        const QList<TAplicacionCheque> ap = it.Aplicaciones;
        // Each application row is 4.5 high, so a cheque with three applied vouchers needs 13.5 for
        // its row.
        b.Lista(
            211.1, 0, 70, int(ap.size()),
            [ap](TBanda &l, int k) {
                l.Texto(0, 0, 40, ap[k].Comprobante, Arial(10));
                l.Texto(40.5, 0, 25, ap[k].Importe, Arial(10), Alineacion::Derecha);
            },
            4.5);
    });
    // The total is m_total, the signed sum of the application amounts, not of the cheque amounts
    // in the Importe column.
    const QString total = FormatearImporte(true, m_total);
    inf.Resumen([total](TBanda &b) {
        // The rule spans only the voucher and amount columns, from 211.1 to the band's width.
        b.Linea(211.1, 1, b.Ancho(), 1);
        b.Texto(224.1, 2, 30, QStringLiteral("Total:"), Arial(10, true));
        b.Texto(257.4, 2, 23, total, Arial(10), Alineacion::Derecha);
    });
    return inf;
}

void TListadoChequesEmitidos::GuardarPlanilla() const
{
    // Repeated here for callers that use GuardarPlanilla without going through Cargar.
    if (m_archivo.trimmed().isEmpty())
        throw EFaltaNombreArchivo(QStringLiteral("No se indicó un nombre de archivo"));
    // An existing file is deleted first. If that fails, the call stops before any workbook is
    // built.
    if (QFile::exists(m_archivo) && !QFile::remove(m_archivo))
        throw ENoSePuedeAbrirArchivo(
            QStringLiteral("No se puede abrir el archivo %1").arg(m_archivo));
    try {
        TLibroXlsx libro(m_archivo);
        // Three sheets are created, and only Hoja1 receives rows.
        THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
        libro.Hoja(QStringLiteral("Hoja2"));
        libro.Hoja(QStringLiteral("Hoja3"));
        // Data starts on row 1; there is no header row.
        int fila = 1;
        for (const TItemImpresion &it : m_items) {
            QDate f;
            try {
                // A last print date that does not convert leaves f a default QDate, and that value
                // is still written to column 1.
                f = CadenaAFecha(it.FechaUltimaImpresion);
            } catch (const EConversion &) {
            }
            hoja.Fecha(fila, 1, f);
            // Column 3 is left empty, and column 2 gets the cheque number without its letter and
            // blank.
            hoja.Texto(fila, 2, it.NumeroCheque.mid(2));
            hoja.Texto(fila, 4, it.Destinatario);
            hoja.Texto(fila, 5, it.Dependencia);
            // The amount is written in cents; a text that does not parse writes 0.
            hoja.Centavos(fila, 6,
                          Currency::DesdeTexto(it.Importe).value_or(Currency()).Centavos());
            ++fila;
        }
        libro.Guardar();
    } catch (const EPlanilla &e) {
        // Workbook errors are rethrown as ENoSePuedeAbrirArchivo, keeping the workbook's message.
        throw ENoSePuedeAbrirArchivo(e.Mensaje());
    }
}
