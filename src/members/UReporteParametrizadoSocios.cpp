/*
 * Builds the parametrised member report. It validates the options, writes the title rows and
 * column headings, then reads the members page by page from the reports service and writes one row
 * per member. Each employer's group closes with debt subtotals, and the last group also gets
 * general totals. The heading loop and the row loop both walk the single column table and skip the
 * same columns through Escribe, so each cell lands under its heading. Cells go through
 * IDestinoReporte, TDestinoHoja maps them onto a spreadsheet sheet, and TListado ties the
 * service's temporary listing tables to the scope of Generar.
 */
#include "members/UReporteParametrizadoSocios.h"

#include "members/UServicioReportesSocios.h"
#include "platform/UPlanilla.h"

namespace {

// Dates come from the data layer as "dd/mm/yyyy"; an empty value is no date.
QDate Fecha(const QString &texto)
{
    // Only the first ten characters are parsed, so a trailing time part is ignored. Text that does
    // not match the pattern gives an invalid date, which the destination leaves blank.
    return texto.isEmpty() ? QDate()
                           : QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
}

// An amount column: nothing when empty (NULL).
std::optional<Currency> Importe(const QString &texto)
{
    // Keeps NULL apart from zero, so the Aprobado column can be left blank while the debt split
    // still falls back to zero.
    return texto.isEmpty() ? std::nullopt : Currency::DesdeTexto(texto);
}

// Forwards each cell to one sheet; amounts are stored as their cents through Centavos.
class TDestinoHoja : public IDestinoReporte
{
public:
    explicit TDestinoHoja(THojaXlsx &hoja) : m_hoja(hoja) {}
    void Texto(int fila, int columna, const QString &texto) override
    {
        m_hoja.Texto(fila, columna, texto);
    }
    void Fecha(int fila, int columna, const QDate &fecha) override
    {
        m_hoja.Fecha(fila, columna, fecha);
    }
    void Importe(int fila, int columna, Currency importe) override
    {
        m_hoja.Centavos(fila, columna, importe.Centavos());
    }

private:
    THojaXlsx &m_hoja;
};

// Drops the listing's temporary tables however Generar ends.
class TListado
{
public:
    explicit TListado(TServicioReportesSocios &servicio) : m_servicio(servicio) {}
    // The object is created before PrepararListado is called. Its destructor therefore calls
    // TerminarListado when preparing, computing debts, reading a page or writing a cell throws,
    // and also when the report is stopped early.
    ~TListado() { m_servicio.TerminarListado(); }
    TListado(const TListado &) = delete;
    TListado &operator=(const TListado &) = delete;

private:
    TServicioReportesSocios &m_servicio;
};

} // namespace

const QList<TDescripcionColumna> &ColumnasReporte()
{
    using C = TColumnaReporte;
    // Built once on first use. Its order fixes both the heading order and the cell order, and the
    // last field marks the four debt columns that Escribe hides without the debt filter.
    static const QList<TDescripcionColumna> columnas = {
        {C::IdAnalitica, "IdAnalitica", "ID Analítica", "ID ANALITICA", false},
        {C::Apellido, "Apellido", "Apellido", "APELLIDO", false},
        {C::Nombre, "Nombre", "Nombre", "NOMBRE", false},
        {C::TipoDocumento, "TipoDocumento", "Tipo Documento", "TIPO DOCUMENTO", false},
        {C::NumeroDocumento, "NumeroDocumento", "Numero Documento", "NRO DOCUMENTO", false},
        {C::FechaNacimiento, "FechaNacimiento", "Fecha de Nacimiento", "FECHA NACIMIENTO", false},
        {C::Sexo, "Sexo", "Sexo", "SEXO", false},
        {C::Domicilio, "Domicilio", "Domicilio", "DOMICILIO", false},
        {C::Localidad, "Localidad", "Localidad", "LOCALIDAD", false},
        {C::CodigoPostal, "CodigoPostal", "C. P.", "CODIGO POSTAL", false},
        {C::TelefonoParticular, "TelefonoParticular", "Teléfono Particular", "TELEFONO PARTICULAR",
         false},
        {C::Celular, "Celular", "Celular", "CELULAR", false},
        {C::Email, "Email", "e-mail", "E-MAIL", false},
        {C::Dependencia, "Dependencia", "Dependencia", "DEPENDENCIA", false},
        {C::Legajo, "Legajo", "Legajo", "LEGAJO", false},
        {C::LugarTrabajo, "LugarTrabajo", "Lugar de Trabajo", "LUGAR TRABAJO", false},
        {C::TelefonoLaboral, "TelefonoLaboral", "Telefono Laboral", "TELEFONO LABORAL", false},
        {C::CUIL, "CUIL", "CUIL", "CUIL", false},
        {C::SueldoBruto, "SueldoBruto", "Sueldo Bruto", "SUELDO BRUTO", false},
        {C::Referencia, "Referencia", "Referencia", "REFERENCIA", false},
        {C::FechaCertificacion, "FechaCertificacion", "Fecha Certificacion", "FECHA CERTIFICACION",
         false},
        {C::CBU, "CBU", "CBU", "CBU", false},
        {C::CobraAdelanto, "CobraAdelanto", "¿Cobra Sueldo Adelantado?", "COBRA ADELANTADO", false},
        {C::FechaIngreso, "FechaIngreso", "Fecha de Ingreso", "FECHA INGRESO", false},
        {C::FechaBaja, "FechaBaja", "Fecha de Baja", "FECHA BAJA", false},
        {C::Observaciones, "Observaciones", "Observaciones", "OBSERVACIONES", false},
        {C::Aprobado, "Aprobado", "Aprobado para Prestamos", "APROBADO", false},
        {C::DeudaDevengada, "DeudaDevengada", "Deuda Devengada", "DEUDA DEVENGADA", true},
        {C::DeudaHaberes, "DeudaHaberes", "Deuda Haberes", "DEUDA HABERES", true},
        {C::DeudaDebitoAutomatico, "DeudaDebitoAutomatico", "Deuda Debito Automatico",
         "DEUDA DEBITO AUTOMATICO", true},
        {C::DeudaContable, "DeudaContable", "Deuda Contable", "DEUDA CONTABLE", true},
    };
    return columnas;
}

const QStringList &MesesReporte()
{
    // "Noviemrbe" is how the list has always spelt it; the heading repeats it.
    static const QStringList meses = {"Enero",      "Febrero", "Marzo",     "Abril",
                                      "Mayo",       "Junio",   "Julio",     "Agosto",
                                      "Septiembre", "Octubre", "Noviemrbe", "Diciembre"};
    return meses;
}

// Code "I" (after trimming) sends the whole debt to the automatic debit. Otherwise the payroll
// takes up to the approved amount and the rest goes to the debit, capped at DesdeEntero(1000) for
// code "K". For example, debt 1500 with 400 approved gives {400, 1100}, or {400, 1000} with "K".
// Debt 300 with 400 approved gives {300, 0}, and a debt equal to the approved amount gives
// {approved, 0}.
TRepartoDeuda RepartirDeuda(Currency deuda, Currency aprobado, const QString &codigoCobranza)
{
    const QString codigo = codigoCobranza.trimmed();
    if (codigo == QLatin1String("I"))
        return {Currency(), deuda};
    if (deuda < aprobado)
        return {deuda, Currency()};
    Currency debito = deuda - aprobado;
    if (codigo == QLatin1String("K"))
        debito = std::min(debito, Currency::DesdeEntero(1000));
    return {aprobado, debito};
}

// A column must be checked, and a debt column also needs conDeuda. The final false is reached only
// for a column missing from the table.
bool TOpcionesReporteSocios::Escribe(TColumnaReporte c) const
{
    if (!columnas[size_t(c)])
        return false;
    for (const auto &d : ColumnasReporte())
        if (d.columna == c)
            return !d.deuda || conDeuda;
    return false;
}

QDate TOpcionesReporteSocios::FechaCorte() const
{
    // Day 1 is tried first because every valid month has it, so mes 13 or 0 gives an invalid
    // QDate, which Verificar rejects when the debt filter is on. For mes 2 of a leap year the cut
    // day is 29.
    const QDate primero(anio, mes, 1);
    return primero.isValid() ? QDate(anio, mes, primero.daysInMonth()) : QDate();
}

QString TOpcionesReporteSocios::Verificar() const
{
    // The employer check comes first, so with both problems only its message is returned. The
    // month and year are checked only when debts are asked for.
    if (filtrarDependencia && dependencia.isEmpty())
        return QStringLiteral("Debe seleccionar una dependencia");
    if (conDeuda && !FechaCorte().isValid())
        return QStringLiteral("El mes o el año de la deuda no es válido");
    return QString();
}

bool TReporteParametrizadoSocios::Generar(const TOpcionesReporteSocios &o, IDestinoReporte &destino,
                                          const TAlAvanzar &alAvanzar)
{
    using C = TColumnaReporte;
    // Checked before anything is written or the service is created, so invalid options leave the
    // destination untouched.
    if (const QString problema = o.Verificar(); !problema.isEmpty())
        throw EMutualError(problema);
    // Whether each debt total is printed follows whether its column is written, not just the debt
    // filter.
    const bool devengada = o.Escribe(C::DeudaDevengada);
    const bool contable = o.Escribe(C::DeudaContable);

    // As the listing has always placed its rows: r is a running offset and a cell "at r" is
    // in row r + 1.
    int r = 0;
    destino.Texto(r + 1, 1,
                  QStringLiteral("DEPENDENCIA: ") +
                      (o.filtrarDependencia ? o.dependencia : QStringLiteral("TODAS")));
    r += 1;
    if (o.conDeuda) {
        destino.Texto(
            r + 1, 1,
            QStringLiteral("DEUDA A %1/%2").arg(MesesReporte().value(o.mes - 1)).arg(o.anio));
        r += 1;
    }
    r += 1; // an empty row
    int columna = 0;
    for (const auto &d : ColumnasReporte())
        if (o.Escribe(d.columna))
            destino.Texto(r + 1, ++columna, d.titulo);
    r += 1;

    TServicioReportesSocios servicio(m);
    // Declared after servicio, so it is destroyed first and its destructor still reaches a live
    // service.
    TListado listado(servicio);
    // total is only used for the progress reports.
    const int total =
        servicio.PrepararListado(o.filtrarDependencia ? o.dependencia : QString(), o.soloActivos);
    if (o.conDeuda)
        servicio.CalcularDeudas(o.FechaCorte());
    // The first report, with zero done, lets the caller show the total. Stopping here leaves only
    // the title and heading rows written.
    if (alAvanzar && !alAvanzar(0, total))
        return false;

    Currency devengadaDependencia, contableDependencia, devengadaGeneral, contableGeneral;
    // The employer's totals after its last member, and the general ones after the last.
    auto cerrarDependencia = [&](bool ultima) {
        if (devengada) {
            r += 1;
            destino.Texto(r + 1, 1, QStringLiteral("TOTAL DEPENDENCIA (DEVENGADA):"));
            destino.Importe(r + 1, 2, devengadaDependencia);
        }
        if (contable) {
            r += 1;
            destino.Texto(r + 1, 1, QStringLiteral("TOTAL DEPENDENCIA (CONTABLE):"));
            destino.Importe(r + 1, 2, contableDependencia);
        }
        if (!ultima) {
            // Only the employer sums are reset; the general ones keep adding up across employers.
            devengadaDependencia = contableDependencia = Currency();
            r += 2;
        } else {
            if (devengada) {
                r += 2;
                destino.Texto(r + 1, 1, QStringLiteral("TOTAL GENERAL (DEVENGADA):"));
                destino.Importe(r + 1, 2, devengadaGeneral);
            }
            if (contable) {
                r += 1;
                destino.Texto(r + 1, 1, QStringLiteral("TOTAL GENERAL (CONTABLE):"));
                destino.Importe(r + 1, 2, contableGeneral);
            }
        }
        r += 1;
    };

    QString dependencia;
    bool hayDependencia = false;
    int hechos = 0;
    int desde = 0;
    for (;;) {
        // Each read asks for at most filasPorLectura rows starting at desde, so only one page is
        // held at a time.
        const PRecSet pagina = servicio.PaginaListado(desde, filasPorLectura);
        for (const cRecSet *f = pagina.get(); f; f = f->Siguiente()) {
            // desde ends as the orden of the page's last row, which is where the next read starts.
            desde = f->Valor(QStringLiteral("orden")).toInt();
            const QString &dep = f->Valor(QStringLiteral("dependencia"));
            // A change of employer closes the previous group, so the listing must keep each
            // employer's members together. Otherwise one employer would get several subtotals.
            if (hayDependencia && dep != dependencia)
                cerrarDependencia(false);
            dependencia = dep;
            hayDependencia = true;

            // The debts, before anything of the row is written: a member without debt may be
            // left out.
            Currency d, b;
            // Both stay zero when the debt filter is off or the devengada debt is NULL, so the
            // debt cells then show zero.
            TRepartoDeuda reparto;
            if (o.conDeuda) {
                if (const auto v = Importe(f->Valor(QStringLiteral("deuda_devengada")))) {
                    d = *v;
                    reparto = RepartirDeuda(
                        d, Importe(f->Valor(QStringLiteral("aprobado"))).value_or(Currency()),
                        f->Valor(QStringLiteral("codigo_cobranza")));
                    // Sums are added before the row may be left out. A left-out row has zero in
                    // every printed debt column, so the printed totals are not changed by this.
                    devengadaDependencia += d;
                    devengadaGeneral += d;
                }
                if (const auto v = Importe(f->Valor(QStringLiteral("deuda_contable")))) {
                    b = *v;
                    contableDependencia += b;
                    contableGeneral += b;
                }
            }
            // Only the debt columns being written count. With only DeudaContable chosen, a member
            // with devengada debt but zero contable debt counts as without debt.
            const bool sinDeuda = (!devengada || d == Currency()) && (!contable || b == Currency());
            // Left out, the member's row goes to the next one.
            if (!(o.conDeuda && o.soloConDeuda && sinDeuda)) {
                // fila is fixed before the cells, and c restarts at zero. It counts every written
                // column in table order exactly as the heading loop did.
                const int fila = r + 1;
                int c = 0;
                auto texto = [&](const char *col) {
                    destino.Texto(fila, ++c, f->Valor(QLatin1String(col)));
                };
                auto fecha = [&](const char *col) {
                    destino.Fecha(fila, ++c, Fecha(f->Valor(QLatin1String(col))));
                };
                for (const auto &desc : ColumnasReporte()) {
                    if (!o.Escribe(desc.columna))
                        continue;
                    switch (desc.columna) {
                    case C::IdAnalitica:
                        texto("id_analitica");
                        break;
                    case C::Apellido:
                        texto("apellido");
                        break;
                    case C::Nombre:
                        texto("nombre");
                        break;
                    case C::TipoDocumento:
                        texto("tipo_documento");
                        break;
                    case C::NumeroDocumento:
                        texto("nro_documento");
                        break;
                    case C::FechaNacimiento:
                        fecha("fecha_nacimiento");
                        break;
                    case C::Sexo:
                        texto("sexo");
                        break;
                    case C::Domicilio:
                        texto("domicilio");
                        break;
                    case C::Localidad:
                        texto("localidad");
                        break;
                    case C::CodigoPostal:
                        texto("codigo_postal");
                        break;
                    case C::TelefonoParticular:
                        texto("telefono_p");
                        break;
                    case C::Celular:
                        texto("celular");
                        break;
                    case C::Email:
                        texto("email");
                        break;
                    case C::Dependencia:
                        texto("dependencia");
                        break;
                    case C::Legajo:
                        texto("legajo");
                        break;
                    case C::LugarTrabajo:
                        texto("lugar_trabajo");
                        break;
                    case C::TelefonoLaboral:
                        texto("telefono_l");
                        break;
                    case C::CUIL:
                        texto("cuil");
                        break;
                    case C::SueldoBruto:
                        texto("sueldobruto");
                        break;
                    case C::Referencia:
                        texto("referencia");
                        break;
                    case C::FechaCertificacion:
                        fecha("fecha_certificacion");
                        break;
                    case C::CBU:
                        // The two stored parts of the bank key are joined into one cell.
                        destino.Texto(fila, ++c,
                                      f->Valor(QStringLiteral("cbu1")) +
                                          f->Valor(QStringLiteral("cbu2")));
                        break;
                    case C::CobraAdelanto:
                        texto("cobra_adelanto");
                        break;
                    case C::FechaIngreso:
                        fecha("fecha_ingreso");
                        break;
                    case C::FechaBaja:
                        fecha("fecha_baja");
                        break;
                    case C::Observaciones:
                        texto("observaciones");
                        break;
                    case C::Aprobado:
                        // A NULL approved amount still takes its column as an empty text cell, so
                        // later cells keep their place.
                        if (const auto a = Importe(f->Valor(QStringLiteral("aprobado"))))
                            destino.Importe(fila, ++c, *a);
                        else
                            destino.Texto(fila, ++c, QString());
                        break;
                    case C::DeudaDevengada:
                        destino.Importe(fila, ++c, d);
                        break;
                    case C::DeudaHaberes:
                        destino.Importe(fila, ++c, reparto.haberes);
                        break;
                    case C::DeudaDebitoAutomatico:
                        destino.Importe(fila, ++c, reparto.debitoAutomatico);
                        break;
                    case C::DeudaContable:
                        destino.Importe(fila, ++c, b);
                        break;
                    }
                }
                // r moves only for a written row, so a left-out member leaves no gap.
                r += 1;
            }
            // hechos counts every member read, written or left out, so it reaches total at the
            // end.
            if (alAvanzar && !alAvanzar(++hechos, total))
                return false;
        }
        // A short or absent page means the listing is exhausted. When the count is an exact
        // multiple of filasPorLectura, one more read is made and, finding no rows, ends the loop.
        // With 1000 members and 500 per read, the third read ends it.
        if (!pagina || pagina->Cantidad() < filasPorLectura)
            break;
    }
    // With no member at all, no totals are written.
    if (hayDependencia)
        cerrarDependencia(true);
    return true;
}

bool TReporteParametrizadoSocios::GenerarLibro(const TOpcionesReporteSocios &opciones,
                                               const QString &ruta, const TAlAvanzar &alAvanzar)
{
    TLibroXlsx libro(ruta, TLibroXlsx::FilasEnOrden);
    THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
    // Hoja2 and Hoja3 are created empty so the workbook has three sheets; only Hoja1 receives the
    // cells.
    libro.Hoja(QStringLiteral("Hoja2"));
    libro.Hoja(QStringLiteral("Hoja3"));
    TDestinoHoja destino(hoja);
    if (!Generar(opciones, destino, alAvanzar))
        return false;
    // Reached only when Generar returns true. A stop returns before this point, and an exception
    // leaves before it, so Guardar is never called for a partial report.
    libro.Guardar();
    return true;
}
