/*
 * Builds the debt listing of one employer's members from the rows of
 * TServicioDeudas::ListarDeudasPorSocio, turning each CUIL and CBU into the text of its problem
 * and adding both amounts into running totals. Generar fills the rows, the totals, the
 * installation and the employer description; GuardarPlanilla and Informe only read them, so
 * Generar must run first or they produce a heading with no rows. GuardarListadoDeudas chains the
 * path and period checks, Generar and GuardarPlanilla for callers without screens.
 */
#include "reports/UListadoDeudas.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "members/UValidadores.h"
#include "platform/UPlanilla.h"
#include "reports/UServicioDeudas.h"

using namespace Informes;

namespace {

// Text for a missing CUIL or CBU; since it is not empty, it counts as a problem wherever an empty
// text means the value passed.
const QString kVacio = QStringLiteral("(Vacío)");
const TFuente kColumna = Arial(10, true);
const TFuente kFila = Arial(10);

// An empty column reads as zero; any other text that Currency::DesdeTexto cannot parse raises
// EMutualError naming the column and the text.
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

} // namespace

TListadoDeudas::TListadoDeudas(CMutual &mutual, QString idDependencia, QString periodo,
                               bool soloProblemas)
    : m(mutual), m_dependencia(std::move(idDependencia)), m_periodo(std::move(periodo)),
      m_soloProblemas(soloProblemas)
{
}

// An empty result means the CUIL passed TValidadorCUIT, and Generar tests isEmpty() to tell a
// valid one. A CUIL that fails comes back formatted, or as given when FormatearCUIL throws.
QString TListadoDeudas::TextoCUIL(const QString &cuil)
{
    if (cuil.isEmpty())
        return kVacio;
    if (TValidadorCUIT().Validar(cuil))
        return {};
    try {
        return FormatearCUIL(cuil);
    } catch (const Exception &) {
        return cuil;
    }
}

// Only both blocks empty yield "(Vacío)". Example: cbu1 empty and cbu2 "123" give "-123".
QString TListadoDeudas::TextoCBU(const QString &cbu1, const QString &cbu2)
{
    if (cbu1.isEmpty() && cbu2.isEmpty())
        return kVacio;
    // The second block is checked even when empty: half a key is a key that fails.
    const TValidadorCBU v;
    if (v.ValidarBloque1(cbu1) && v.ValidarBloque2(cbu2))
        return {};
    return cbu1 + QLatin1Char('-') + cbu2;
}

// Any state other than open or closed is reported as a period that does not exist.
QString TListadoDeudas::ErrorPeriodo(CMutual &mutual, const QString &periodo)
{
    switch (mutual.EstadoPeriodo(periodo)) {
    case CMutual::PeriodoAbierto:
        return {};
    case CMutual::PeriodoCerrado:
        return QStringLiteral("El período indicado está cerrado");
    default:
        return QStringLiteral("El periodo indicado no existe");
    }
}

// Clears the rows and totals first, so calling Generar again replaces the previous result instead
// of adding to it.
void TListadoDeudas::Generar(const std::function<bool()> &continuar,
                             const std::function<void(const TFilaListadoDeudas &)> &alAgregar)
{
    m_filas.clear();
    m_totalDeuda = m_totalPeriodo = Currency();
    m_instalacion = m.DescripcionCliente();
    m_descripcionDependencia =
        m.ConsultarValor(QStringLiteral("select descripcion from dependen where id_analitica=") +
                         m.Q(m_dependencia));
    // An empty description alone does not prove the employer missing, because a row may have an
    // empty description; only a count of "0" raises.
    if (m_descripcionDependencia.isEmpty() &&
        m.ConsultarValor(QStringLiteral("select count(*) from dependen where id_analitica=") +
                         m.Q(m_dependencia)) == QLatin1String("0"))
        throw EListadoDeudas(QStringLiteral("La dependencia %1 no existe").arg(m_dependencia));

    auto filas = TServicioDeudas(m).ListarDeudasPorSocio(m_dependencia, m_periodo);
    for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
        // Asked before each row. Stopping keeps the rows and totals gathered so far, and they stay
        // consistent with each other.
        if (continuar && !continuar())
            break;
        TFilaListadoDeudas f;
        f.cuil = TextoCUIL(Valor(r, QStringLiteral("cuil")));
        f.cbu = TextoCBU(Valor(r, QStringLiteral("cbu1")), Valor(r, QStringLiteral("cbu2")));
        // With soloProblemas, a member whose CUIL and CBU both pass is skipped before its amounts
        // are read, so it is left out of the totals too.
        if (m_soloProblemas && f.cuil.isEmpty() && f.cbu.isEmpty())
            continue;
        f.codigo = Valor(r, QStringLiteral("id_analitica"));
        f.nombre = Valor(r, QStringLiteral("descripcion"));
        // An unparsable amount raises here, after the earlier rows have been stored and added to
        // the totals.
        f.deudaTotal = ImporteDe(r, QStringLiteral("saldo_total"));
        f.deudaPeriodo = ImporteDe(r, QStringLiteral("saldo_periodo"));
        f.codigoCobranza = Valor(r, QStringLiteral("codigo_cobranza"));
        m_totalDeuda += f.deudaTotal;
        m_totalPeriodo += f.deudaPeriodo;
        m_filas.push_back(f);
        // The callback gets the row as stored in m_filas, after the totals already include it.
        if (alAgregar)
            alAgregar(m_filas.back());
    }
}

// Heading in rows 1 to 6, column titles in row 8, members from row 10 with row 9 left blank, then
// one blank row and the totals. With three members the data rows are 10 to 12 and the totals go in
// row 14. A blank path raises before the workbook is opened.
void TListadoDeudas::GuardarPlanilla(const QString &ruta) const
{
    if (ruta.trimmed().isEmpty())
        throw EListadoDeudas(QStringLiteral("No se indicó un nombre de archivo"));
    TLibroXlsx libro(ruta, TLibroXlsx::FilasEnOrden);
    THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
    const TFormatoCelda negrita = TFormatoCelda::Negrita();
    hoja.Texto(1, 1, QStringLiteral("ORBELIA"), negrita);
    if (!m_instalacion.isEmpty())
        hoja.Texto(2, 1, m_instalacion);
    hoja.Texto(3, 1, QStringLiteral("LISTADO DE DEUDAS"), negrita);
    hoja.Texto(5, 1, QStringLiteral("Dependencia:"), negrita);
    hoja.Texto(5, 2, m_descripcionDependencia);
    hoja.Texto(6, 1, QStringLiteral("Período:"), negrita);
    // m_periodo "yyyymm" is shown as month and year through TPeriodo.
    TPeriodo p;
    p.AsignarTexto(m_periodo);
    hoja.Texto(6, 2, p.TextoMesAnio());
    const QStringList titulos = {
        QStringLiteral("Código"),          QStringLiteral("Nombre"),
        QStringLiteral("Deuda total"),     QStringLiteral("Deuda hasta período"),
        QStringLiteral("CUIL incorrecto"), QStringLiteral("CBU incorrecta"),
        QStringLiteral("Cód. cobranza")};
    for (int c = 0; c < titulos.size(); ++c)
        hoja.Texto(8, c + 1, titulos[c], negrita);
    int fila = 10;
    for (const TFilaListadoDeudas &f : m_filas) {
        hoja.Texto(fila, 1, f.codigo);
        hoja.Texto(fila, 2, f.nombre);
        hoja.Centavos(fila, 3, f.deudaTotal.Centavos());
        hoja.Centavos(fila, 4, f.deudaPeriodo.Centavos());
        // A valid CUIL or CBU and a missing collection code leave their cell blank rather than
        // writing an empty string.
        if (!f.cuil.isEmpty())
            hoja.Texto(fila, 5, f.cuil);
        if (!f.cbu.isEmpty())
            hoja.Texto(fila, 6, f.cbu);
        if (!f.codigoCobranza.isEmpty())
            hoja.Texto(fila, 7, f.codigoCobranza);
        ++fila;
    }
    ++fila;
    hoja.Texto(fila, 2, QStringLiteral("Total"), negrita);
    hoja.Centavos(fila, 3, m_totalDeuda.Centavos(), TFormatoCelda::DosDecimales().ConNegrita());
    hoja.Centavos(fila, 4, m_totalPeriodo.Centavos(), TFormatoCelda::DosDecimales().ConNegrita());
    hoja.AnchoColumna(1, 10);
    hoja.AnchoColumna(2, 40);
    for (int c = 3; c <= 7; ++c)
        hoja.AnchoColumna(c, 18);
    libro.Guardar();
}

// The bands capture this, so the listing must outlive the returned report; they read m_filas and
// the totals when the pages are drawn. The period text is worked out once here, while the date and
// time are taken anew for each page heading.
TInforme TListadoDeudas::Informe() const
{
    TMargenes margenes;
    margenes.izquierdo = 9;
    TInforme inf(QStringLiteral("Listado de Deudas"), TPapel::A4(), margenes);
    TPeriodo p;
    p.AsignarTexto(m_periodo);
    const QString periodo = p.TextoMesAnio();
    inf.EncabezadoPagina(52, [this, periodo](TBanda &b, int pagina, int) {
        b.Texto(1.1, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
        const QDateTime ahora = QDateTime::currentDateTime();
        b.Texto(155.3, 0, 15, QStringLiteral("Hoja:"), kColumna);
        b.Texto(170.1, 0, 25, QString::number(pagina), kFila);
        b.Texto(155.3, 4.5, 15, QStringLiteral("Fecha:"), kColumna);
        b.Texto(170.1, 4.5, 25, FechaATexto(ahora.date()), kFila);
        b.Texto(155.3, 9, 15, QStringLiteral("Hora:"), kColumna);
        b.Texto(170.1, 9, 25, ahora.time().toString(QStringLiteral("hh:mm:ss")), kFila);
        b.Texto(1.1, 11.9, 150, m_instalacion, kColumna, Alineacion::Centro);
        b.Texto(1.1, 18, b.Ancho() - 1.1, QStringLiteral("LISTADO DE DEUDAS"), Arial(14, true),
                Alineacion::Centro);
        b.Texto(1.1, 26, 28, QStringLiteral("Dependencia:"), kColumna);
        b.Texto(30.4, 26, 150, m_descripcionDependencia, kFila);
        b.Texto(1.1, 31, 28, QStringLiteral("Período:"), kColumna);
        b.Texto(30.4, 31, 40, periodo, kFila);
        b.Linea(0, 36, b.Ancho(), 36);
        b.Texto(88.4, 37, 20, QStringLiteral("Deuda"), kColumna);
        b.Linea(74, 41.5, 113, 41.5);
        b.Texto(1.1, 42.5, 17, QStringLiteral("Código"), kColumna);
        b.Texto(19.3, 42.5, 55, QStringLiteral("Nombre"), kColumna);
        b.Texto(82.5, 42.5, 10, QStringLiteral("Total"), kColumna);
        b.Texto(93.7, 42.5, 20, QStringLiteral("Hta. período"), kColumna, Alineacion::Derecha);
        b.Texto(116.4, 42.5, 23, QStringLiteral("CUIL incorr."), kColumna);
        b.Texto(140.2, 42.5, 40, QStringLiteral("CBU incorrecta"), kColumna);
        b.Texto(183.1, 42.5, 12, QStringLiteral("C.Cob"), kColumna);
        b.Linea(0, 48, b.Ancho(), 48);
    });
    // One band per stored row, in the order Generar added them.
    inf.Detalle(int(m_filas.size()), [this](TBanda &b, int i) {
        const TFilaListadoDeudas &f = m_filas[size_t(i)];
        b.Texto(1.1, 0, 17, f.codigo, kFila);
        b.Texto(19.3, 0, 54, f.nombre, kFila);
        b.Texto(74.3, 0, 18, FormatearImporte(true, f.deudaTotal), kFila, Alineacion::Derecha);
        b.Texto(93, 0, 20, FormatearImporte(true, f.deudaPeriodo), kFila, Alineacion::Derecha);
        b.Texto(115.1, 0, 24, f.cuil, kFila);
        b.Texto(140.2, 0, 43, f.cbu, kFila);
        b.Texto(184.9, 0, 10, f.codigoCobranza, kFila);
    });
    // Closing band with the two totals under the amount columns.
    inf.Resumen([this](TBanda &b) {
        b.Linea(0, 1, b.Ancho(), 1);
        b.Texto(54.2, 2, 15, QStringLiteral("Total:"), kColumna);
        b.Texto(69.3, 2, 23, FormatearImporte(true, m_totalDeuda), kColumna, Alineacion::Derecha);
        b.Texto(92.6, 2, 20.4, FormatearImporte(true, m_totalPeriodo), kColumna,
                Alineacion::Derecha);
    });
    return inf;
}

// The path is checked before any query runs. TPeriodo normalizes the text and raises EValida when
// it is no period; that normalized form is what both the period check and the listing use.
void GuardarListadoDeudas(CMutual &mutual, const QString &idDependencia, const QString &periodo,
                          bool soloProblemas, const QString &ruta)
{
    if (ruta.trimmed().isEmpty())
        throw EListadoDeudas(QStringLiteral("No se indicó un nombre de archivo"));
    TPeriodo p;
    p.AsignarTexto(periodo); // EValida for a text that is no period
    const QString error = TListadoDeudas::ErrorPeriodo(mutual, p.Texto());
    if (!error.isEmpty())
        throw EListadoDeudas(error);
    TListadoDeudas listado(mutual, idDependencia, p.Texto(), soloProblemas);
    listado.Generar();
    listado.GuardarPlanilla(ruta);
}
