/*
 * Builds the printable full report of one member. Cargar reads the member's data row, submitted
 * forms and discounts through the reports and members services, and keeps the data as text under
 * upper-case keys. Informe then lays them out on an A4 report with a page header and a two-part
 * detail. TRedactor stacks sections, label-value lines and lists down a band by keeping a running
 * y. The layout reads stored values through Campo, so Cargar must run before Informe; VistaPrevia
 * does both in that order.
 */
#include "members/UReporteSocio.h"

#include "core/uFunciones.h"
#include "members/UServicioReportesSocios.h"
#include "members/UServicioSocios.h"

using namespace Informes;

namespace {

// Measures are in the band's units. Values start at kXValor, and labels get the room up to six
// units before it.
constexpr double kRenglon = 5.5;  // one line of label and value
constexpr double kXValor = 64;    // where the values start
constexpr double kAltoTitulo = 7; // a section's title box
constexpr double kSeparacion = 4; // before a section

const TFuente kEtiqueta = Arial(10, true);
const TFuente kValor = Arial(10);

// Only the exact upper-case codes are translated; anything else, empty included, prints as not
// indicated.
QString Sexo(const QString &s)
{
    if (s == QLatin1String("M"))
        return QStringLiteral("Masculino");
    if (s == QLatin1String("F"))
        return QStringLiteral("Femenino");
    return QStringLiteral("[No indicado]");
}

// A page's contents from top to bottom at design positions; what grows moves the rest down.
class TRedactor
{
public:
    explicit TRedactor(TBanda &banda) : b(banda) {}

    // The gap is added only when something is above, so the first title sits at the band's top.
    // Trace: the first section takes y from 0 to 8.5. After nine Dato lines y is 58, so the next
    // box starts at 62 and y becomes 70.5.
    void Seccion(const QString &titulo)
    {
        if (y > 0)
            y += kSeparacion;
        b.Caja(0, y, b.Ancho(), kAltoTitulo, 0.3);
        b.Texto(2, y + 1.5, b.Ancho() - 4, titulo, Arial(11, true));
        y += kAltoTitulo + 1.5;
    }
    // Each line advances y by kRenglon whatever the length of the value.
    void Dato(const QString &etiqueta, const QString &valor)
    {
        b.Texto(4, y, kXValor - 6, etiqueta, kEtiqueta);
        b.TextoAjustado(kXValor, y, b.Ancho() - kXValor, valor, kValor, Alineacion::Izquierda,
                        kRenglon);
        y += kRenglon;
    }
    // A label followed by a list of rows below one another, one line of room when empty.
    void Lista(const QString &etiqueta, int filas, const std::function<void(TBanda &, int)> &fila)
    {
        // y advances by a single line here, whatever number of rows b.Lista draws.
        b.Texto(4, y, kXValor - 6, etiqueta, kEtiqueta);
        b.Lista(kXValor, y, b.Ancho() - kXValor, filas, fila, kRenglon);
        y += kRenglon;
    }

    TBanda &b;
    double y = 0;
};

} // namespace

TReporteCompletoSocio::TReporteCompletoSocio(CMutual &mutual, QString codigo)
    : m(mutual), m_codigo(std::move(codigo))
{
}

void TReporteCompletoSocio::Cargar()
{
    // Everything is cleared first so a repeated load does not keep an earlier member's values.
    // When the data query returns no row, every Campo reads empty and m_tieneCBU stays false.
    m_valores.clear();
    m_tieneCBU = false;
    TServicioReportesSocios reportes(m);
    if (const PRecSet fila = reportes.ConsultarDatosReporteSocio(m_codigo)) {
        auto v = [&](const char *columna) { return fila->Valor(QLatin1String(columna)); };
        m_valores.insert(QStringLiteral("APELLIDO"), v("apellido"));
        m_valores.insert(QStringLiteral("NOMBRE"), v("nombre"));
        m_valores.insert(QStringLiteral("TIPODOCUMENTO"), v("abrev_tdoc"));
        m_valores.insert(QStringLiteral("NUMERODOCUMENTO"), v("nro_documento"));
        m_valores.insert(QStringLiteral("FECHANACIMIENTO"), v("fecha_nacimiento"));
        m_valores.insert(QStringLiteral("SEXO"), Sexo(v("sexo")));
        m_valores.insert(QStringLiteral("DOMICILIO"), v("domicilio"));
        m_valores.insert(QStringLiteral("LOCALIDAD"), v("desc_localidad"));
        m_valores.insert(QStringLiteral("CODIGOPOSTAL"), v("codigo_postal"));
        m_valores.insert(QStringLiteral("TELEFONOPARTICULAR"), v("telefono_p"));
        m_valores.insert(QStringLiteral("DEPENDENCIA"), v("desc_dependencia"));
        m_valores.insert(QStringLiteral("LEGAJO"), v("legajo"));
        QString cuil = v("cuil");
        // A CUIL that FormatearCUIL rejects keeps its stored text.
        try {
            cuil = FormatearCUIL(cuil);
        } catch (const Exception &) {
            // Printed as stored.
        }
        m_valores.insert(QStringLiteral("CUIL"), cuil);
        m_valores.insert(QStringLiteral("LUGARTRABAJO"), v("lugar_trabajo"));
        m_valores.insert(QStringLiteral("TELEFONOLABORAL"), v("telefono_l"));
        m_valores.insert(QStringLiteral("TIPOEMPLEADO"), v("desc_tipoemp"));
        m_valores.insert(QStringLiteral("SUELDOBRUTO"), v("sueldobruto"));
        m_valores.insert(QStringLiteral("DIACOBROHABERES"), v("dia_cobro"));
        m_valores.insert(QStringLiteral("TIPOSOCIO"), v("desc_tiposoc"));
        m_valores.insert(QStringLiteral("REFERENCIA"), v("referencia"));
        const QString cuenta = v("tipo_cuenta_banco");
        // Any other stored value adds no TIPOCUENTABANCO key, so that field prints empty.
        if (cuenta == QLatin1String("1"))
            m_valores.insert(QStringLiteral("TIPOCUENTABANCO"), QStringLiteral("Caja de Ahorro"));
        else if (cuenta == QLatin1String("2"))
            m_valores.insert(QStringLiteral("TIPOCUENTABANCO"), QStringLiteral("Cuenta Corriente"));
        else if (cuenta.isEmpty() || cuenta == QLatin1String("0"))
            m_valores.insert(QStringLiteral("TIPOCUENTABANCO"), QStringLiteral("[Ninguna]"));
        m_valores.insert(QStringLiteral("DEBITOAUTORIZADO"), v("debito_autorizado"));
        m_valores.insert(QStringLiteral("CBU1"), v("cbu1"));
        m_valores.insert(QStringLiteral("CBU2"), v("cbu2"));
        // cobra_adelanto goes through the mutual's own truth test and is printed as Si or No.
        m_valores.insert(QStringLiteral("COBRAADELANTOSUELDO"), m.EsVerdadero(v("cobra_adelanto"))
                                                                    ? QStringLiteral("Si")
                                                                    : QStringLiteral("No"));
        m_valores.insert(QStringLiteral("FECHAINGRESO"), v("fecha_ingreso"));
        m_valores.insert(QStringLiteral("FECHABAJA"), v("fecha_baja"));
        m_valores.insert(QStringLiteral("NIVEL"), v("nivel"));
        m_valores.insert(QStringLiteral("NIVELANTERIOR"), v("nivel_anterior"));
        m_valores.insert(QStringLiteral("MOTIVOALTA"), v("desc_motalta"));
        m_valores.insert(QStringLiteral("APROBADOPRESTAMOS"), v("aprobado"));
        // Either part of the bank key is enough to show the CBU region.
        m_tieneCBU = !v("cbu1").isEmpty() || !v("cbu2").isEmpty();
    }

    // Forms and discounts are loaded even when no data row was found.
    TServicioSocios socios(m);
    m_formularios.clear();
    const PRecSet formularios = socios.ListarFormulariosPresentados(m_codigo);
    for (const cRecSet *f = formularios.get(); f; f = f->Siguiente())
        m_formularios << f->Valor(QStringLiteral("descripcion"));
    m_descuentos.clear();
    const PRecSet descuentos = socios.ListarDescuentosSocio(m_codigo);
    for (const cRecSet *f = descuentos.get(); f; f = f->Siguiente())
        m_descuentos.push_back(
            {f->Valor(QStringLiteral("descripcion")), f->Valor(QStringLiteral("importe"))});
    // This description feeds the centred line of every page header.
    m_lugarInstalacion = m.DescripcionCliente();
}

QString TReporteCompletoSocio::Campo(const QString &nombre) const
{
    // Keys were stored upper-case, so any casing of a name matches; an unknown name gives an empty
    // string.
    return m_valores.value(nombre.toUpper());
}

TInforme TReporteCompletoSocio::Informe() const
{
    TInforme inf(QStringLiteral("Información de socio %1").arg(m_codigo), TPapel::A4(),
                 TMargenes{6.35, 6.35, 6.35, 6.35});
    // Date and time are formatted once and captured by value together with lugar, so every page
    // header shows the same moment.
    const QString fecha = momento.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = momento.toString(QStringLiteral("HH:mm:ss"));
    const QString lugar = m_lugarInstalacion;
    inf.EncabezadoPagina(27, [fecha, hora, lugar](TBanda &b, int pagina, int) {
        // Three label-value rows 4.5 apart sit 48 units from the right edge; pagina is the number
        // the header is called with.
        const double x = b.Ancho() - 48;
        b.Texto(0, 0, 60, QStringLiteral("ORBELIA"), Arial(16, true));
        const QStringList etiquetas = {QStringLiteral("Hoja:"), QStringLiteral("Fecha:"),
                                       QStringLiteral("Hora:")};
        const QStringList valores = {QString::number(pagina), fecha, hora};
        for (int i = 0; i < 3; ++i) {
            b.Texto(x, i * 4.5, 14, etiquetas[i], Arial(9, true));
            b.Texto(x + 15, i * 4.5, 33, valores[i], Arial(9));
        }
        b.Texto(0, 12, b.Ancho(), QStringLiteral("INFORMACION DE SOCIO"), Arial(14, true),
                Alineacion::Centro);
        b.Texto(0, 18.5, b.Ancho(), lugar, Arial(10, false, true), Alineacion::Centro);
        b.Linea(0, 25, b.Ancho(), 25, 0.4);
    });
    // The detail is produced twice. Hoja 0 fills the first page with personal, work and bank data,
    // and any other value starts a new page for the mutual data and the discounts.
    inf.Detalle(2, [this](TBanda &b, int hoja) {
        TRedactor r(b);
        auto campo = [this](const char *nombre) { return Campo(QLatin1String(nombre)); };
        if (hoja == 0) {
            r.Seccion(QStringLiteral("DATOS PERSONALES"));
            r.Dato(QStringLiteral("Apellido:"), campo("Apellido"));
            r.Dato(QStringLiteral("Nombre:"), campo("Nombre"));
            r.Dato(
                QStringLiteral("Tipo y Nro. de Documento:"),
                QStringList{campo("TipoDocumento"), campo("NumeroDocumento")}.join(u' ').trimmed());
            r.Dato(QStringLiteral("Fecha de Nacimiento:"), campo("FechaNacimiento"));
            r.Dato(QStringLiteral("Sexo:"), campo("Sexo"));
            r.Dato(QStringLiteral("Domicilio:"), campo("Domicilio"));
            r.Dato(QStringLiteral("Localidad:"), campo("Localidad"));
            r.Dato(QStringLiteral("Código Postal:"), campo("CodigoPostal"));
            r.Dato(QStringLiteral("Teléfono Particular:"), campo("TelefonoParticular"));

            r.Seccion(QStringLiteral("DATOS LABORALES"));
            r.Dato(QStringLiteral("Dependencia:"), campo("Dependencia"));
            r.Dato(QStringLiteral("CUIL:"), campo("CUIL"));
            r.Dato(QStringLiteral("Legajo:"), campo("Legajo"));
            r.Dato(QStringLiteral("Lugar de Trabajo:"), campo("LugarTrabajo"));
            r.Dato(QStringLiteral("Teléfono Laboral:"), campo("TelefonoLaboral"));
            r.Dato(QStringLiteral("Tipo de Empleado:"), campo("TipoEmpleado"));
            r.Dato(QStringLiteral("Sueldo Bruto:"), campo("SueldoBruto"));
            r.Dato(QStringLiteral("Día de Cobro de Haberes:"), campo("DiaCobroHaberes"));
            r.Dato(QStringLiteral("Tipo de Socio:"), campo("TipoSocio"));
            r.Dato(QStringLiteral("Referencia:"), campo("Referencia"));

            r.Seccion(QStringLiteral("DATOS BANCARIOS"));
            r.Dato(QStringLiteral("Tipo de Cuenta Bancaria:"), campo("TipoCuentaBanco"));
            r.Dato(QStringLiteral("Cobra adelanto de sueldo:"), campo("CobraAdelantoSueldo"));
            r.Dato(QStringLiteral("Débito autorizado:"), campo("DebitoAutorizado"));
            r.Lista(QStringLiteral("Formularios Presentados:"), int(m_formularios.size()),
                    [this](TBanda &f, int i) {
                        f.TextoAjustado(0, 0, f.Ancho(), m_formularios[i], kValor);
                        f.Alto(kRenglon);
                    });
            // RegionCBU: only for a member with a bank key.
            b.Region(0, r.y, b.Ancho(), kRenglon, m_tieneCBU, [this](TBanda &c) {
                c.Texto(4, 0, kXValor - 6, QStringLiteral("CBU:"), kEtiqueta);
                c.Texto(kXValor, 0, 24, Campo(QStringLiteral("CBU1")), kValor);
                c.Texto(kXValor + 26, 0, 40, Campo(QStringLiteral("CBU2")), kValor);
            });
            r.y += kRenglon;
        } else {
            b.NuevaPagina();
            r.Seccion(QStringLiteral("DATOS DE LA MUTUAL"));
            r.Dato(QStringLiteral("Nivel:"), campo("Nivel"));
            r.Dato(QStringLiteral("Fecha de Ingreso:"), campo("FechaIngreso"));
            r.Dato(QStringLiteral("Nivel Anterior:"), campo("NivelAnterior"));
            r.Dato(QStringLiteral("Fecha de Baja:"), campo("FechaBaja"));
            r.Dato(QStringLiteral("Motivo de Alta:"), campo("MotivoAlta"));
            r.Dato(QStringLiteral("Aprobado para préstamos:"), campo("AprobadoPrestamos"));

            r.Seccion(QStringLiteral("DESCUENTOS"));
            r.Lista(QStringLiteral("Descuentos Realizados:"), int(m_descuentos.size()),
                    [this](TBanda &f, int i) {
                        // Descriptions wrap within 80 units, and amounts go right-aligned in the
                        // 30 units after them, as stored text.
                        f.TextoAjustado(0, 0, 80, m_descuentos[size_t(i)].descripcion, kValor);
                        f.Texto(82, 0, 30, m_descuentos[size_t(i)].importe, kValor,
                                Alineacion::Derecha);
                        f.Alto(kRenglon);
                    });
        }
        // The band's height is set to where the cursor ended, so it matches the lines written.
        b.Alto(r.y);
    });
    return inf;
}

void TReporteCompletoSocio::VistaPrevia(QWidget *padre)
{
    // Loaded on every preview, so the report shows the member's current data.
    Cargar();
    Informe().VistaPrevia(padre);
}
