/*
 * Builds the collection listings: the control and sending listings of a collection order, a
 * dependency's collection listing, the rejections of two periods, and a plan's installment
 * spreadsheet. Each class works in two steps. Preparar queries TServicioListadosCobranza, walks
 * the record list and fills the rows and totals; Informe then describes the page bands with
 * closures that read those members. So Preparar has to run before Informe or Imprimir, and calling
 * Preparar again starts the rows over. An amount that does not parse stops the listing with an
 * exception. RegistrarListadosCobranza hands two of the listings to the processors as callbacks
 * that prepare and print one.
 */
#include "collections/UListadosCobranza.h"

#include "collections/UProcesadorCobranza.h"
#include "collections/UProcesadorCobranzaDependencia.h"
#include "collections/UServicioListadosCobranza.h"
#include "core/uPeriodo.h"
#include "platform/UPlanilla.h"

#include <algorithm>

using namespace Informes;

namespace {

// kColumna is used for headings and totals, kFila for row text and captions; every listing shares
// both.
const TFuente kColumna = Arial(9, true);
const TFuente kFila = Arial(9);

// The text is right-aligned across the whole band, so page 2 of 5 reads "Hoja 2 de 5".
void PieHoja(TBanda &b, int pagina, int paginas)
{
    b.Texto(0, 1, b.Ancho(), QStringLiteral("Hoja %1 de %2").arg(pagina).arg(paginas), kFila,
            Alineacion::Derecha);
}

} // namespace

TListadoOrdenCobranza::TListadoOrdenCobranza(CMutual &mutual, QString idComprob,
                                             QString tipoAnalitica, QString idAnalitica)
    : m(mutual), m_idComprob(std::move(idComprob)), m_tipoAnalitica(std::move(tipoAnalitica)),
      m_idAnalitica(std::move(idAnalitica))
{
}

QString TListadoOrdenCobranza::Legajo(const QString &legajo)
{
    // A non-numeric or empty file number becomes 0, and the result has at least four digits: " 57
    // " gives "0057", "abc" gives "0000", and "12345" stays whole.
    bool ok = false;
    const uint n = legajo.trimmed().toUInt(&ok);
    return QStringLiteral("%1").arg(ok ? n : 0u, 4, 10, QLatin1Char('0'));
}

void TListadoOrdenCobranza::Preparar()
{
    // The order must exist; its period and formatted number head both order listings.
    auto orden = m.BuscarComprobanteVigente(m_idComprob);
    if (!orden)
        throw EMutualError(QStringLiteral("No existe la orden de cobranza %1").arg(m_idComprob));
    m_periodo = Valor(orden.get(), QStringLiteral("periodo"));
    m_numero =
        m.TextoNumeroComprobante(Valor(orden.get(), QStringLiteral("id_tipo_comprob")),
                                 Valor(orden.get(), QStringLiteral("letra_comprob")), -1,
                                 Valor(orden.get(), QStringLiteral("nro_comprob")).toLongLong(),
                                 Valor(orden.get(), QStringLiteral("nro_sucursal")));
    // Cleared first, so a channel that is not found leaves the destination blank rather than
    // showing the previous one.
    m_destino.clear();
    if (auto canal = m.BuscarAnaliticaPorCodigo(m_tipoAnalitica, m_idAnalitica))
        m_destino = Valor(canal.get(), QStringLiteral("descripcion"));
    m_instalacion = m.DescripcionCliente();

    m_filas.clear();
    m_total = Currency();
    auto r = TServicioListadosCobranza(m).LineasOrdenSocios(m_idComprob);
    // Every row adds into the grand total; an amount that does not parse stops the listing, naming
    // the order and the text.
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        const auto valor = Currency::DesdeTexto(Valor(x, QStringLiteral("importe")));
        if (!valor)
            throw EMutualError(QStringLiteral("Importe inválido en la orden %1: '%2'")
                                   .arg(m_idComprob, Valor(x, QStringLiteral("importe"))));
        TFilaListadoOrden f;
        f.codigo = Valor(x, QStringLiteral("id_analitica"));
        f.legajo = Legajo(Valor(x, QStringLiteral("legajo")));
        f.nombre = Valor(x, QStringLiteral("apellido")) + QLatin1Char(' ') +
                   Valor(x, QStringLiteral("nombre"));
        f.valor = *valor;
        m_total += *valor;
        m_filas.push_back(std::move(f));
    }
    // The member's total closes each run of its consecutive rows.
    Currency acumulado;
    // Example: codes A, A, B with amounts 10, 5 and 7 leave the first row's accumulated total
    // empty and give 15 and 7 with two decimals; a member that appears again after another starts
    // a new total.
    for (size_t i = 0; i < m_filas.size(); ++i) {
        acumulado += m_filas[i].valor;
        if (i + 1 == m_filas.size() || m_filas[i + 1].codigo != m_filas[i].codigo) {
            m_filas[i].acumulado = acumulado.Texto(2);
            acumulado = Currency();
        }
    }
}

void TListadoOrdenCobranza::Encabezado(TBanda &b, int, int) const
{
    // The page numbers are not used; the installation's name, when there is one, goes under the
    // title in parentheses.
    b.Texto(0, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
    if (!m_instalacion.isEmpty())
        b.Texto(0, 8.5, 140, QStringLiteral("(%1)").arg(m_instalacion), Arial(10, false, true));
}

Informes::TInforme TListadoControlEnvio::Informe() const
{
    TInforme inf(QStringLiteral("Listado de Control de Envío"));
    // The header is 36 high: the title with its period at 14, destination and voucher number at
    // 21, column heads at 29, and a rule at 34.
    inf.EncabezadoPagina(36, [this](TBanda &b, int pagina, int paginas) {
        Encabezado(b, pagina, paginas);
        b.Texto(0, 14, b.Ancho(),
                QStringLiteral("Listado de Control de Envío del Período: ") +
                    PeriodoAMesAnio(m_periodo),
                Arial(12, true), Alineacion::Centro);
        b.Texto(0, 21, 18, QStringLiteral("Destino:"), kColumna);
        b.Texto(19, 21, 100, m_destino, kFila);
        b.Texto(125, 21, 18, QStringLiteral("N. Comp:"), kColumna);
        b.Texto(144, 21, 46, m_numero, kFila);
        b.Texto(0, 29, 20, QStringLiteral("Código"), kColumna);
        b.Texto(22, 29, 16, QStringLiteral("Legajo"), kColumna);
        b.Texto(40, 29, 90, QStringLiteral("Apellido y Nombre"), kColumna);
        b.Texto(132, 29, 25, QStringLiteral("Valor"), kColumna, Alineacion::Derecha);
        b.Texto(160, 29, 25, QStringLiteral("Acum."), kColumna, Alineacion::Derecha);
        b.Linea(0, 34, b.Ancho(), 34);
    });
    // There is one detail band per row, in the order Preparar built them; the Acum. column is
    // filled only on the last row of each member's run.
    inf.Detalle(int(m_filas.size()), [this](TBanda &b, int i) {
        const TFilaListadoOrden &f = m_filas[size_t(i)];
        b.Texto(0, 0, 20, f.codigo, kFila);
        b.Texto(22, 0, 16, f.legajo, kFila);
        b.Texto(40, 0, 90, f.nombre, kFila);
        b.Texto(132, 0, 25, f.valor.Texto(2), kFila, Alineacion::Derecha);
        b.Texto(160, 0, 25, f.acumulado, kFila, Alineacion::Derecha);
    });
    inf.Resumen([this](TBanda &b) {
        b.Linea(0, 1, b.Ancho(), 1);
        b.Texto(110, 2, 20, QStringLiteral("Total:"), kColumna);
        b.Texto(132, 2, 25, m_total.Texto(2), kColumna, Alineacion::Derecha);
    });
    inf.PiePagina(6, PieHoja);
    return inf;
}

QString TListadoEnvioGarrahan::MesAnio(const QString &periodo)
{
    // This runs before the size check; on a short text mid gives an empty or partial string, which
    // the check below rejects.
    const int mes = periodo.mid(4, 2).toInt();
    // Anything that is not six characters with a month from 1 to 12 falls back to PeriodoAMesAnio,
    // including non-numeric text, where toInt gives 0.
    if (periodo.size() != 6 || mes < 1 || mes > 12)
        return PeriodoAMesAnio(periodo);
    // Month 3 takes the third name, upper-cased, followed by '/' and the first four characters.
    return NombresMeses().at(mes - 1).toUpper() + QLatin1Char('/') + periodo.left(4);
}

Informes::TInforme TListadoEnvioGarrahan::Informe() const
{
    TInforme inf(QStringLiteral("Listado de Envío"));
    inf.EncabezadoPagina(36, [this](TBanda &b, int pagina, int paginas) {
        Encabezado(b, pagina, paginas);
        b.Texto(0, 14, b.Ancho(),
                QStringLiteral("Listado de descuentos a realizar a nuestros socios "
                               "correspondientes al mes de:"),
                Arial(11, true), Alineacion::Centro);
        b.Texto(0, 20, b.Ancho(), MesAnio(m_periodo), Arial(11, true), Alineacion::Centro);
        b.Texto(0, 29, 12, QStringLiteral("Orden"), kColumna);
        b.Texto(14, 29, 16, QStringLiteral("Legajo"), kColumna);
        b.Texto(32, 29, 110, QStringLiteral("Apellido y Nombre"), kColumna);
        b.Texto(150, 29, 30, QStringLiteral("Valor"), kColumna, Alineacion::Derecha);
        b.Linea(0, 34, b.Ancho(), 34);
    });
    inf.Detalle(int(m_filas.size()), [this](TBanda &b, int i) {
        const TFilaListadoOrden &f = m_filas[size_t(i)];
        // The order column numbers rows 1, 2, 3 in listing order, not by file number.
        b.Texto(0, 0, 12, QString::number(i + 1), kFila);
        b.Texto(14, 0, 16, f.legajo, kFila);
        b.Texto(32, 0, 110, f.nombre, kFila);
        b.Texto(150, 0, 30, f.valor.Texto(2), kFila, Alineacion::Derecha);
    });
    inf.Resumen([this](TBanda &b) {
        b.Linea(0, 1, b.Ancho(), 1);
        b.Texto(126, 2, 22, QStringLiteral("Total:"), kColumna);
        b.Texto(150, 2, 30, m_total.Texto(2), kColumna, Alineacion::Derecha);
        // A signature line, 60 in from each side, goes below the total, with NombreFirmante and
        // Firmante centered under it.
        b.Linea(60, 30, b.Ancho() - 60, 30);
        b.Texto(0, 31, b.Ancho(), NombreFirmante, kFila, Alineacion::Centro);
        b.Texto(0, 36, b.Ancho(), Firmante, kFila, Alineacion::Centro);
    });
    inf.PiePagina(6, PieHoja);
    return inf;
}

TListadoCobranza::TListadoCobranza(CMutual &mutual, QString idDependencia, QString periodo,
                                   unsigned filtros)
    : m(mutual), m_dependencia(std::move(idDependencia)), m_periodo(std::move(periodo)),
      m_filtros(filtros)
{
}

QStringList TListadoCobranza::Leyendas(unsigned filtros)
{
    using F = TServicioListadosCobranza;
    // The order of this table fixes the order of the captions; the combined balance flag adds both
    // balance captions.
    const std::vector<std::pair<unsigned, QStringList>> leyendas = {
        {F::CobranzasNormales, {QStringLiteral("Cobranzas normales")}},
        {F::DebitosRechazados, {QStringLiteral("Todos los débitos rechazados")}},
        {F::RechazadoMayorACobrado, {QStringLiteral("Importe rechazado mayor al cobrado")}},
        {F::DebitoEnviadoMenorADeuda, {QStringLiteral("Débito enviado menor a deuda")}},
        {F::SaldoACobSociosUnicamente, {QStringLiteral("Saldo en A Cobrar Socios")}},
        {F::SaldoCargaAnticipadaUnicamente, {QStringLiteral("Saldo en Carga Anticipada")}},
        {F::SaldoACobrarSociosYCargaAnticipada,
         {QStringLiteral("Saldo en A Cobrar Socios"), QStringLiteral("Saldo en Carga Anticipada")}},
        {F::FaltaInformacionBanco, {QStringLiteral("Falta información del banco")}},
    };
    QStringList l;
    // Each set bit adds its captions; bits not in the table add nothing, and filtros 0 gives an
    // empty list.
    for (const auto &[bit, textos] : leyendas)
        if (filtros & bit)
            l << textos;
    return l;
}

void TListadoCobranza::Preparar()
{
    // These six columns are in the printed order, and titulos in Informe must keep the same order,
    // since index k ties each value, its total and its heading together.
    static const char *const columnas[6] = {"deuda_real_mes",        "envio_real_cobranza",
                                            "saldo_a_cobrar_socios", "saldo_carga_anticipada",
                                            "total_cobrado",         "total_rechazado"};
    m_filas.clear();
    m_totales = {};
    m_marcados = 0;
    m_instalacion = m.DescripcionCliente();
    // The dependency id is quoted through Q before it goes into the query.
    m_descripcionDependencia =
        m.ConsultarValor(QStringLiteral("select descripcion from dependen where id_analitica=") +
                         m.Q(m_dependencia));
    auto r = TServicioListadosCobranza(m).InformacionCobranza(m_dependencia, m_periodo, m_filtros);
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        TFilaListadoCobranza f;
        f.codigo = Valor(x, QStringLiteral("id_socio"));
        f.nombre = Valor(x, QStringLiteral("descripcion"));
        // Each amount adds into its column total as the rows are read, so the totals match the
        // rows shown.
        for (size_t k = 0; k < 6; ++k) {
            const QString texto = Valor(x, QString::fromLatin1(columnas[k]));
            const auto v = Currency::DesdeTexto(texto);
            if (!v)
                throw EMutualError(QStringLiteral("Importe inválido: '%1'").arg(texto));
            f.importes[k] = *v;
            m_totales[k] += *v;
        }
        f.faltaInfo = Valor(x, QStringLiteral("falta_info"));
        // Only a literal "*" counts toward the marked number printed in the summary.
        if (f.faltaInfo == QStringLiteral("*"))
            ++m_marcados;
        m_filas.push_back(std::move(f));
    }
}

Informes::TInforme TListadoCobranza::Informe() const
{
    static const char *const titulos[6] = {"Deuda real mes",   "Total enviado", "A Cobrar Socios",
                                           "Carga Anticipada", "Total cobrado", "Total rechazado"};
    TInforme inf(QStringLiteral("LISTADO DE COBRANZA"));
    // The captions three to a line, each followed by " / ".
    QStringList lineas;
    const QStringList leyendas = Leyendas(m_filtros);
    // The captions go three to a line: four captions give "A / B / C /" and "D /", because trimmed
    // removes only the trailing blank.
    for (int i = 0; i < leyendas.size(); i += 3) {
        QString linea;
        for (const QString &l : leyendas.mid(i, 3))
            linea += l + QStringLiteral(" / ");
        lineas << linea.trimmed();
    }
    // The header grows by 4.5 for each caption line past the first: two lines give 48.5, and one
    // line or none keeps 44.
    const double alto = 44 + 4.5 * std::max<qsizetype>(0, lineas.size() - 1);
    // lineas is captured by value because the closure runs after Informe returns; capturing this
    // means the listing must outlive the returned report.
    inf.EncabezadoPagina(alto, [this, lineas](TBanda &b, int, int) {
        b.Texto(0, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
        if (!m_instalacion.isEmpty())
            b.Texto(0, 8.5, 140, QStringLiteral("(%1)").arg(m_instalacion), Arial(10, false, true));
        b.Texto(0, 14, b.Ancho(), QStringLiteral("LISTADO DE COBRANZA"), Arial(14, true),
                Alineacion::Centro);
        b.Texto(0, 21, 24, QStringLiteral("Dependencia:"), kColumna);
        b.Texto(25, 21, 100, m_descripcionDependencia, kFila);
        b.Texto(130, 21, 18, QStringLiteral("Período:"), kColumna);
        b.Texto(149, 21, 30, PeriodoAMesAnio(m_periodo), kFila);
        b.Texto(0, 26, 18, QStringLiteral("Muestra:"), kColumna);
        // The captions start on the line of "Muestra:", and the column heads follow 1.5 below the
        // last one; with one caption line the heads sit at 32 and the rule at 41.
        double y = 26;
        for (const QString &l : lineas) {
            b.Texto(19, y, b.Ancho() - 19, l, kFila);
            y += 4.5;
        }
        y += 1.5;
        b.Texto(0, y, 16, QStringLiteral("Código"), kColumna);
        b.Texto(17, y, 46, QStringLiteral("Nombre"), kColumna);
        // The six amount columns sit 20 apart starting at 64, the same offsets the detail and
        // summary bands use.
        for (int k = 0; k < 6; ++k)
            b.TextoAjustado(64 + k * 20, y, 19, QString::fromUtf8(titulos[k]), kColumna,
                            Alineacion::Derecha, 8);
        b.TextoAjustado(184, y, 10, QStringLiteral("Falta Info."), kColumna, Alineacion::Centro, 8);
        b.Linea(0, y + 9, b.Ancho(), y + 9);
    });
    inf.Detalle(int(m_filas.size()), [this](TBanda &b, int i) {
        const TFilaListadoCobranza &f = m_filas[size_t(i)];
        b.Texto(0, 0, 16, f.codigo, kFila);
        b.Texto(17, 0, 46, f.nombre, kFila);
        for (size_t k = 0; k < 6; ++k)
            b.Texto(64 + double(k) * 20, 0, 19, f.importes[k].Texto(2), kFila, Alineacion::Derecha);
        b.Texto(184, 0, 10, f.faltaInfo, kFila, Alineacion::Centro);
    });
    inf.Resumen([this](TBanda &b) {
        b.Linea(0, 1, b.Ancho(), 1);
        b.Texto(0, 2, 16, QStringLiteral("TOTAL"), kColumna);
        // The summary counts members as rows and prints the six column totals plus the number of
        // rows marked "*".
        b.Texto(17, 2, 46, QStringLiteral("%1 socios").arg(m_filas.size()), kColumna);
        for (size_t k = 0; k < 6; ++k)
            b.Texto(64 + double(k) * 20, 2, 19, m_totales[k].Texto(2), kColumna,
                    Alineacion::Derecha);
        b.Texto(184, 2, 10, QString::number(m_marcados), kColumna, Alineacion::Centro);
    });
    inf.PiePagina(6, PieHoja);
    return inf;
}

TListadoRechazos::TListadoRechazos(CMutual &mutual, QString idDependencia, QString periodo1,
                                   QString periodo2)
    : m(mutual), m_dependencia(std::move(idDependencia)), m_periodo1(std::move(periodo1)),
      m_periodo2(std::move(periodo2))
{
}

void TListadoRechazos::Preparar()
{
    m_filas.clear();
    m_instalacion = m.DescripcionCliente();
    auto r = TServicioListadosCobranza(m).RechazosPeriodos(m_periodo1, m_periodo2, m_dependencia);
    // Each reason is kept once, and the list is sorted again after each insertion.
    auto agregar = [](QStringList &motivos, const QString &motivo) {
        if (!motivos.contains(motivo)) {
            motivos << motivo;
            motivos.sort();
        }
    };
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        const QString codigo = Valor(x, QStringLiteral("id_analitica"));
        // Only consecutive records with the same code join one row; the same code appearing after
        // another code opens a second row.
        if (m_filas.empty() || m_filas.back().codigo != codigo) {
            TFilaListadoRechazos f;
            f.codigo = codigo;
            f.nombre = Valor(x, QStringLiteral("descripcion"));
            m_filas.push_back(std::move(f));
        }
        TFilaListadoRechazos &f = m_filas.back();
        const auto importe = Currency::DesdeTexto(Valor(x, QStringLiteral("importe")));
        if (!importe)
            throw EMutualError(
                QStringLiteral("Importe inválido: '%1'").arg(Valor(x, QStringLiteral("importe"))));
        // Reasons are cut to 27 characters before the duplicate check, so two reasons that differ
        // only after that count as one.
        const QString motivo = Valor(x, QStringLiteral("observaciones")).left(27);
        // Any period other than periodo1 goes to the second column, whatever its value.
        if (Valor(x, QStringLiteral("periodo")) == m_periodo1) {
            f.rechazoPeriodo1 += *importe;
            agregar(f.motivos1, motivo);
        } else {
            f.rechazoPeriodo2 += *importe;
            agregar(f.motivos2, motivo);
        }
    }
}

Informes::TInforme TListadoRechazos::Informe() const
{
    TInforme inf(QStringLiteral("LISTADO DE RECHAZOS"));
    inf.EncabezadoPagina(34, [this](TBanda &b, int, int) {
        b.Texto(0, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
        if (!m_instalacion.isEmpty())
            b.Texto(0, 8.5, 140, QStringLiteral("(%1)").arg(m_instalacion), Arial(10, false, true));
        b.Texto(0, 14, b.Ancho(), QStringLiteral("LISTADO DE RECHAZOS"), Arial(14, true),
                Alineacion::Centro);
        b.Texto(0, 21, b.Ancho(),
                PeriodoAMesAnio(m_periodo1) + QStringLiteral(" Y ") + PeriodoAMesAnio(m_periodo2),
                kFila, Alineacion::Centro);
        b.Texto(0, 28, 20, QStringLiteral("Código"), kColumna);
        b.Texto(22, 28, 80, QStringLiteral("Nombre"), kColumna);
        b.Texto(104, 28, 40, QStringLiteral("Rechazado en ") + PeriodoAMesAnio(m_periodo1),
                kColumna, Alineacion::Derecha);
        b.Texto(148, 28, 40, QStringLiteral("Rechazado en ") + PeriodoAMesAnio(m_periodo2),
                kColumna, Alineacion::Derecha);
        b.Linea(0, 33, b.Ancho(), 33);
    });
    inf.Detalle(int(m_filas.size()), [this](TBanda &b, int i) {
        const TFilaListadoRechazos &f = m_filas[size_t(i)];
        b.Texto(0, 0, 20, f.codigo, kFila);
        b.Texto(22, 0, 80, f.nombre, kFila);
        b.Texto(104, 0, 40, f.rechazoPeriodo1.Texto(2), kFila, Alineacion::Derecha);
        b.Texto(148, 0, 40, f.rechazoPeriodo2.Texto(2), kFila, Alineacion::Derecha);
        // Each row lists its reasons 5 below the amounts: the first period's under the name, the
        // second period's starting under the first amount column.
        b.Lista(22, 5, 80, int(f.motivos1.size()),
                [&f](TBanda &l, int k) { l.Texto(0, 0, 80, f.motivos1[k], kFila); });
        b.Lista(104, 5, 84, int(f.motivos2.size()),
                [&f](TBanda &l, int k) { l.Texto(0, 0, 84, f.motivos2[k], kFila); });
    });
    inf.PiePagina(6, PieHoja);
    return inf;
}

int TDependenciaCobranzaCuotas::Cobradas() const
{
    // Counts the installments that Cobrada reports as collected.
    return int(std::count_if(cuotas.begin(), cuotas.end(),
                             [](const TCuotaCobranza &c) { return c.Cobrada(); }));
}

Currency TDependenciaCobranzaCuotas::TotalImporte() const
{
    Currency t;
    for (const TCuotaCobranza &c : cuotas)
        t += c.importe;
    return t;
}

Currency TDependenciaCobranzaCuotas::TotalCobrado() const
{
    Currency t;
    for (const TCuotaCobranza &c : cuotas)
        t += c.Cobrado();
    return t;
}

QString TDependenciaCobranzaCuotas::Resumen() const
{
    const int cobradas = Cobradas();
    // Five installments with three collected read "5 cuotas, 3 cobradas, 2 no cobradas".
    return QStringLiteral("%1 cuotas, %2 cobradas, %3 no cobradas")
        .arg(cuotas.size())
        .arg(cobradas)
        .arg(int(cuotas.size()) - cobradas);
}

TListadoCobranzaCuotas::TListadoCobranzaCuotas(CMutual &mutual, QString idPlan, QString periodo,
                                               QStringList dependencias, bool detallarPorSocio)
    : m(mutual), m_plan(std::move(idPlan)), m_periodo(std::move(periodo)),
      m_dependencias(std::move(dependencias)), m_detallar(detallarPorSocio)
{
}

void TListadoCobranzaCuotas::Preparar()
{
    m_grupos.clear();
    // The date printed at the top comes from the server, not from the workstation.
    m_fecha = m.FechaServidor();
    m_descripcionPlan = m.ConsultarValor(
        QStringLiteral("select descripcion from planes where idplan=") + m.Q(m_plan));
    auto r = TServicioListadosCobranza(m).CobranzaCuotasPlan(m_plan, m_periodo, m_dependencias);
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        const QString dep = Valor(x, QStringLiteral("id_dependencia"));
        // A new group starts whenever the dependency differs from the previous record, and takes
        // its description from that record; only consecutive records are grouped.
        if (m_grupos.empty() || m_grupos.back().id != dep)
            m_grupos.push_back({dep, Valor(x, QStringLiteral("desc_dependencia")), {}});
        TCuotaCobranza c;
        c.codigo = Valor(x, QStringLiteral("id_socio"));
        c.nombre = Valor(x, QStringLiteral("desc_socio"));
        // importe fills importe and cobrado fills aplicado; if either fails to parse, the listing
        // stops and the text is shown.
        for (auto [columna, destino] : {std::pair{QStringLiteral("importe"), &c.importe},
                                        std::pair{QStringLiteral("cobrado"), &c.aplicado}}) {
            const auto v = Currency::DesdeTexto(Valor(x, columna));
            if (!v)
                throw EListadoCobranzaCuotas(
                    QStringLiteral("Importe inválido: '%1'").arg(Valor(x, columna)));
            *destino = *v;
        }
        m_grupos.back().cuotas.push_back(std::move(c));
    }
}

void TListadoCobranzaCuotas::GuardarPlanilla(const QString &archivo) const
{
    // A blank name is refused before the book is created.
    if (archivo.trimmed().isEmpty())
        throw EListadoCobranzaCuotas(QStringLiteral("No se indicó un nombre de archivo"));
    // Written whole on Guardar: a failure leaves the file that was there.
    TLibroXlsx libro(archivo, TLibroXlsx::FilasEnOrden);
    THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
    const TFormatoCelda negrita = TFormatoCelda::Negrita();
    hoja.AnchoColumna(1, 14);
    hoja.AnchoColumna(2, 40);
    hoja.AnchoColumna(3, 12);
    hoja.AnchoColumna(4, 12);
    hoja.Texto(1, 1, QStringLiteral("ORBELIA"), negrita);
    hoja.Texto(1, 3, QStringLiteral("Fecha"), negrita);
    hoja.Texto(1, 4, m_fecha.toString(QStringLiteral("dd/MM/yyyy")));
    hoja.Texto(3, 1, QStringLiteral("LISTADO DE COBRANZA DE CUOTAS"), negrita);
    hoja.Texto(5, 1, QStringLiteral("Plan"), negrita);
    hoja.Texto(5, 2, m_descripcionPlan);
    hoja.Texto(6, 1, QStringLiteral("Período"), negrita);
    hoja.Texto(6, 2, PeriodoAMesAnio(m_periodo));
    // Rows 1 to 6 hold the heading, and the groups start at row 8.
    int fila = 8;
    if (m_grupos.empty()) {
        hoja.Texto(fila, 1,
                   QStringLiteral("No se han encontrador movimientos para el período %1")
                       .arg(PeriodoAMesAnio(m_periodo)));
    }
    for (const TDependenciaCobranzaCuotas &g : m_grupos) {
        hoja.Texto(fila, 1, QStringLiteral("Dependencia"), negrita);
        hoja.Texto(fila, 2, g.descripcion, negrita);
        // Example for a group starting at row 8 with two installments: the heads go at 10, the
        // installments at 12 and 13, the totals at 14, and the next group starts at 16. Without
        // detail, the totals go at 9 and the next group starts at 11.
        if (m_detallar) {
            fila += 2;
            int columna = 1;
            for (const char *t : {"Código", "Nombre", "Importe", "Cobrado"})
                hoja.Texto(fila, columna++, QString::fromUtf8(t), negrita);
            fila += 1;
            for (const TCuotaCobranza &c : g.cuotas) {
                ++fila;
                hoja.Texto(fila, 1, c.codigo);
                hoja.Texto(fila, 2, c.nombre);
                // Amounts are written from their cents; the totals get a two-decimal bold format,
                // and detail cells get the default one.
                hoja.Centavos(fila, 3, c.importe.Centavos());
                hoja.Centavos(fila, 4, c.Cobrado().Centavos());
            }
        }
        fila += 1;
        hoja.Texto(fila, 1, QStringLiteral("TOTALES"), negrita);
        hoja.Texto(fila, 2, g.Resumen(), negrita);
        hoja.Centavos(fila, 3, g.TotalImporte().Centavos(),
                      TFormatoCelda::DosDecimales().ConNegrita());
        hoja.Centavos(fila, 4, g.TotalCobrado().Centavos(),
                      TFormatoCelda::DosDecimales().ConNegrita());
        fila += 2;
    }
    libro.Guardar();
}

void TListadoCobranzaCuotas::Generar(const QString &archivo)
{
    // The name is checked here too, so a blank name fails before Preparar queries the database.
    if (archivo.trimmed().isEmpty())
        throw EListadoCobranzaCuotas(QStringLiteral("No se indicó un nombre de archivo"));
    Preparar();
    GuardarPlanilla(archivo);
}

void RegistrarListadosCobranza()
{
    // Each callback receives the analytic id first and the voucher last, and passes them to the
    // constructor in the opposite order. Each call builds, prepares and prints a new listing.
    TProcesadorCobranza::RegistrarListadoControlEnvio(
        [](CMutual &m, const QString &idAnalitica, const QString &tipo, const QString &idComprob) {
            TListadoControlEnvio l(m, idComprob, tipo, idAnalitica);
            l.Preparar();
            l.Imprimir();
        });
    TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(
        [](CMutual &m, const QString &idAnalitica, const QString &tipo, const QString &idComprob) {
            TListadoEnvioGarrahan l(m, idComprob, tipo, idAnalitica);
            l.Preparar();
            l.Imprimir();
        });
}
