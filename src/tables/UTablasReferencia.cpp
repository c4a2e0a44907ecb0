/*
 * Describes each reference table once (key, id sequence and format, listing query, typed columns,
 * required fields, save check, duplicate-description message, cached lookups) and builds that list
 * on first use. The encoders convert, per column kind, between the stored text, what a form shows
 * and the SQL literal that is written. TServicioTablas lists, reads and loads options through
 * these descriptions. Alta and Modificar turn every value into a literal before opening a
 * transaction, so invalid input fails before anything is read or written; inside it they check and
 * write, and afterwards they drop the cached lookups for the code.
 */
#include "tables/UTablasReferencia.h"

#include "collections/UProcesadorCobranza.h"
#include "data/uSQL.h"
#include "platform/UDialogos.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

// Caption of the empty-value option in the processor and derived-voucher lists, and the text shown
// for a stored processor that no option holds.
const QString TEXTO_NINGUNO = QStringLiteral("[Ninguno]");

namespace {

TColumna Col(const QString &nombre, TTipoColumna tipo = TTipoColumna::Texto)
{
    TColumna c;
    c.nombre = nombre;
    c.tipo = tipo;
    return c;
}

TColumna TextoONulo(const QString &nombre)
{
    return Col(nombre, TTipoColumna::TextoONulo);
}

// A value the form never shows; soloAlta: the update leaves the column alone.
TColumna Fijo(const QString &nombre, const QString &literal, bool soloAlta)
{
    TColumna c = Col(nombre, TTipoColumna::Fijo);
    c.fijo = literal;
    // With enModificacion false, Modificar leaves the column out of the update's assignments and
    // out of its concurrent-change check.
    c.enModificacion = !soloAlta;
    return c;
}

TColumna Opciones(const QString &nombre, QList<TOpcionValor> opciones,
                  const QString &desconocido = QString())
{
    TColumna c = Col(nombre, TTipoColumna::Opciones);
    c.opciones = std::move(opciones);
    // Shown by TextoOpcion when a non-empty stored value matches no option.
    c.textoDesconocido = desconocido;
    return c;
}

// A code of another table, chosen by its description.
TColumna Referencia(const QString &nombre, const QString &consulta, const QString &columnaValor,
                    const QString &noEncontrado, QList<TOpcionValor> primeras = {})
{
    // The fixed options come first; TServicioTablas::CargarOpciones appends the queried rows after
    // them, captioned by their descripcion column.
    TColumna c = Opciones(nombre, std::move(primeras));
    c.consultaOpciones = consulta;
    c.columnaValor = columnaValor;
    c.columnaTexto = QStringLiteral("descripcion");
    c.noEncontrado = noEncontrado;
    return c;
}

TColumna NuloCon(TColumna c, const QString &otra)
{
    // In Literales, this column's literal becomes NULL whenever the literal of the column named
    // otra is NULL.
    c.nuloCon = otra;
    return c;
}

TColumna Nuevo(TColumna c, const QString &texto)
{
    // The text the column starts with on a new record.
    c.alEmpezar = texto;
    return c;
}

QList<TOpcionValor> SiNo()
{
    return {{QStringLiteral("Si"), QStringLiteral("1")},
            {QStringLiteral("No"), QStringLiteral("0")}};
}

QString Seleccion(const QString &tabla)
{
    return QStringLiteral("select *  from ") + tabla;
}

// The catalogues that hold only a description.
TTablaReferencia Simple(TTablaRef ref, const QString &entidad, const QString &tabla,
                        const QString &clave, const QString &secuencia,
                        const QString &orden = QString())
{
    // Only descripcion is editable and required, ids use the Id3 format, and there is no save
    // check, no duplicate-description message and nothing cached.
    return {ref,
            entidad,
            tabla,
            clave,
            secuencia,
            TNucleo::Id3,
            Seleccion(tabla) + orden,
            {Col(QStringLiteral("descripcion"))},
            {QStringLiteral("descripcion")},
            {},
            QString(),
            {}};
}

// The tables appear in this order in TodasLasTablas().
QList<TTablaReferencia> Construir()
{
    const QString desc = QStringLiteral("descripcion");
    QList<TTablaReferencia> t;
    t << Simple(TTablaRef::Paises, QStringLiteral("Pais"), QStringLiteral("paises"),
                QStringLiteral("id_pais"), QStringLiteral("NucleoSeqIDPais"));
    TTablaReferencia provincias =
        Simple(TTablaRef::Provincias, QStringLiteral("Provincia"), QStringLiteral("provincias"),
               QStringLiteral("id_provincia"), QStringLiteral("NucleoSeqIDProvincia"));
    // A province's country is chosen from the countries table and must be given.
    provincias.columnas << Referencia(
        QStringLiteral("id_pais"), QStringLiteral("select id_pais, descripcion from paises"),
        QStringLiteral("id_pais"), QStringLiteral("No se encontró el país %1"));
    provincias.requeridas << QStringLiteral("id_pais");
    t << provincias;
    TTablaReferencia localidades =
        Simple(TTablaRef::Localidades, QStringLiteral("Localidad"), QStringLiteral("localidades"),
               QStringLiteral("id_localidad"), QStringLiteral("NucleoSeqIDLocalidad"));
    // Locality codes use the Id5 format instead of Simple's Id3.
    localidades.tipoId = TNucleo::Id5;
    localidades.columnas << Referencia(
        QStringLiteral("id_provincia"),
        QStringLiteral("select id_provincia, descripcion from provincias"),
        QStringLiteral("id_provincia"), QStringLiteral("No se encontró la provincia %1"));
    localidades.requeridas << QStringLiteral("id_provincia");
    t << localidades;

    TTablaReferencia documentos =
        Simple(TTablaRef::TiposDocumento, QStringLiteral("TipoDocumento"),
               QStringLiteral("tipo_documento"), QStringLiteral("id_tipo_documento"),
               QStringLiteral("NucleoSeqIDTipoDocumento"));
    documentos.columnas << Col(QStringLiteral("codigo_banco_galicia"))
                        << TextoONulo(QStringLiteral("abreviatura"))
                        << TextoONulo(QStringLiteral("codigo_gobierno_ciudad"));
    documentos.requeridas << QStringLiteral("codigo_banco_galicia");
    // The members' and the payroll files' readings of a type's abbreviation and city code.
    documentos.cacheadas = {QStringLiteral("ABRDOC"), QStringLiteral("CODDOCGCBA"),
                            QStringLiteral("tipo_documento.abreviatura.")};
    t << documentos;

    t << Simple(TTablaRef::ConceptosDescuento, QStringLiteral("ConceptoDescuento"),
                QStringLiteral("conceptos_descuento"), QStringLiteral("id_descuento"),
                QStringLiteral("MutualSeqIDConceptoDescuento"));
    t << Simple(TTablaRef::MotivosAlta, QStringLiteral("MotivoAlta"),
                QStringLiteral("motivos_alta"), QStringLiteral("id_motivo_alta"),
                QStringLiteral("MutualSeqIDMotivosAlta"));
    t << Simple(TTablaRef::TiposSocio, QStringLiteral("TipoSocio"), QStringLiteral("tipo_socio"),
                QStringLiteral("id_tipo_socio"), QStringLiteral("MutualSeqIDTipoSocio"));
    // The only simple catalogue whose listing is ordered by description.
    t << Simple(TTablaRef::EstadosSocios, QStringLiteral("EstadoSocio"),
                QStringLiteral("estados_socios"), QStringLiteral("id_estado"),
                QStringLiteral("MutualSeqIDEstadosSocios"),
                QStringLiteral(" order by descripcion"));
    t << Simple(TTablaRef::Formularios, QStringLiteral("Formulario"), QStringLiteral("formularios"),
                QStringLiteral("id_formulario"), QStringLiteral("MutualSeqIDFormularios"));
    t << Simple(TTablaRef::TiposEmpleado, QStringLiteral("TipoEmpleado"),
                QStringLiteral("tipo_empleado"), QStringLiteral("id_tipo_empleado"),
                QStringLiteral("MutualSeqIDTipoEmpleado"));

    // The four file path and name columns shared by banks, employers and suppliers: banks and
    // employers store them as text or NULL, suppliers get NULL on insert.
    const QStringList rutas = {QStringLiteral("path_envio"), QStringLiteral("nom_arch_envio"),
                               QStringLiteral("path_recepcion"),
                               QStringLiteral("nom_arch_recepcion")};
    // gestiona_cobranza starts as "No" on a new record and shows "No" for a stored value that is
    // neither option; procesador_cobranza shows TEXTO_NINGUNO for an unknown processor.
    TTablaReferencia bancos{
        TTablaRef::Bancos,
        QStringLiteral("Banco"),
        QStringLiteral("bancos"),
        QStringLiteral("id_analitica"),
        QStringLiteral("MutualSeqIDBancos"),
        TNucleo::Id5,
        Seleccion(QStringLiteral("bancos")),
        {Col(desc),
         Nuevo(Opciones(QStringLiteral("gestiona_cobranza"), SiNo(), QStringLiteral("No")),
               QStringLiteral("No")),
         Opciones(QStringLiteral("procesador_cobranza"), ProcesadoresBancos(), TEXTO_NINGUNO)},
        {desc},
        {},
        QString(),
        {}};
    for (const QString &r : rutas)
        bancos.columnas << TextoONulo(r);
    // Both fixed values are written only by the insert; the update leaves permite_emitir_cheques
    // and a_orden_de as they are stored.
    bancos.columnas << Fijo(QStringLiteral("permite_emitir_cheques"), QStringLiteral("1"), true)
                    << Fijo(QStringLiteral("a_orden_de"), QStringLiteral("NULL"), true)
                    << Col(QStringLiteral("domicilio"));
    t << bancos;

    // Columns checked and encoded by LiteralSQL's Importe and Porcentaje branches, and reformatted
    // for display by MostrarValor.
    const auto importe = [](const char *n) { return Col(QLatin1String(n), TTipoColumna::Importe); };
    const auto porcentaje = [](const char *n) {
        return Col(QLatin1String(n), TTipoColumna::Porcentaje);
    };
    // The three f_tent_ columns hold the codes TFechasTentativas builds. The required list also
    // names columns appended after this initializer (porcent_descuento onwards), so it covers both
    // parts.
    TTablaReferencia dependencias{
        TTablaRef::Dependencias,
        QStringLiteral("Dependencia"),
        QStringLiteral("dependen"),
        QStringLiteral("id_analitica"),
        QStringLiteral("MutualSeqIDDependen"),
        TNucleo::Id5,
        Seleccion(QStringLiteral("dependen")) + QStringLiteral(" ORDER BY descripcion"),
        {Col(QStringLiteral("nro_dependencia")), Col(desc), Col(QStringLiteral("domicilio")),
         Col(QStringLiteral("cobro_por_recibo"), TTipoColumna::Booleano),
         TextoONulo(QStringLiteral("f_tent_corte")), TextoONulo(QStringLiteral("f_tent_envio")),
         TextoONulo(QStringLiteral("f_tent_cierre_cob")),
         Col(QStringLiteral("f_deposito_sueldo"), TTipoColumna::Fecha),
         // Saving an employer from its form enables it again.
         Fijo(QStringLiteral("habilitada"), QStringLiteral("1"), false),
         Fijo(QStringLiteral("periodo_deshabilitada"), QStringLiteral("NULL"), false),
         importe("gastos_fijos"), porcentaje("gastos_porcent"),
         Col(QStringLiteral("cobro_por_banco"), TTipoColumna::Booleano)},
        {QStringLiteral("nro_dependencia"), desc, QStringLiteral("domicilio"),
         QStringLiteral("f_deposito_sueldo"), QStringLiteral("gastos_fijos"),
         QStringLiteral("gastos_porcent"), QStringLiteral("porcent_descuento"),
         QStringLiteral("lim_sup_descuento"), QStringLiteral("lim_inf_descuento"),
         QStringLiteral("vgac"), QStringLiteral("porcent_aprob"), QStringLiteral("importe_minimo"),
         QStringLiteral("minimo_anulacion_nivel")},
        {},
        // The session matches a user's employers by their description.
        QStringLiteral("Ya existe una dependencia con la descripción \"%1\""),
        {}};
    // Appended after the initializer, so these columns follow cobro_por_banco in insert order.
    for (const QString &r : rutas)
        dependencias.columnas << TextoONulo(r);
    dependencias.columnas << porcentaje("porcent_descuento") << importe("lim_inf_descuento")
                          << importe("lim_sup_descuento") << porcentaje("vgac")
                          << porcentaje("porcent_aprob")
                          << importe("importe_minimo")
                          // The payee is set elsewhere: the update never wipes it.
                          << Fijo(QStringLiteral("a_orden_de"), QStringLiteral("NULL"), true)
                          << Opciones(QStringLiteral("procesador_cobranza"),
                                      ProcesadoresDependencias(), TEXTO_NINGUNO)
                          << TextoONulo(QStringLiteral("codigo_prestaciones"))
                          << Col(QStringLiteral("nivel_inicial_socios"), TTipoColumna::Entero)
                          << importe("minimo_anulacion_nivel")
                          << Col(QStringLiteral("utiliza_certificaciones"), TTipoColumna::Booleano);
    t << dependencias;

    // Its listing reads only code and description; id_localidad, required here, is the reference
    // appended below.
    TTablaReferencia proveedores{
        TTablaRef::Proveedores,
        QStringLiteral("Proveedor"),
        QStringLiteral("proveedores"),
        QStringLiteral("id_analitica"),
        QStringLiteral("MutualSeqIDProveedores"),
        TNucleo::Id5,
        QStringLiteral("select id_analitica, descripcion  from proveedores"),
        {Col(desc)},
        {desc, QStringLiteral("domicilio"), QStringLiteral("id_localidad"),
         QStringLiteral("telefono"), QStringLiteral("codigo_postal")},
        {},
        QString(),
        {}};
    // The path columns get NULL on insert and are never touched by the update or its check.
    for (const QString &r : rutas)
        proveedores.columnas << Fijo(r, QStringLiteral("NULL"), true);
    proveedores.columnas << TextoONulo(QStringLiteral("a_orden_de"))
                         << TextoONulo(QStringLiteral("rubro")) << Col(QStringLiteral("domicilio"))
                         << Referencia(
                                QStringLiteral("id_localidad"),
                                QStringLiteral("select id_localidad, descripcion from localidades"),
                                QStringLiteral("id_localidad"),
                                QStringLiteral("No se encontró la localidad %1"))
                         << Col(QStringLiteral("telefono")) << Col(QStringLiteral("codigo_postal"));
    t << proveedores;

    TTablaReferencia formas{
        TTablaRef::FormasCobroPago,
        QStringLiteral("FormaCobroPago"),
        QStringLiteral("forma_cobropago"),
        QStringLiteral("id_forma_cobropago"),
        QStringLiteral("NucleoSeqIDFormaCobroPago"),
        TNucleo::Id3,
        QStringLiteral("select id_forma_cobropago, descripcion  from forma_cobropago"),
        {Col(desc),
         Referencia(QStringLiteral("id_cuenta_contable"),
                    QStringLiteral("select *  from cuentas_contables order by id_cuenta_contable"),
                    QStringLiteral("id_cuenta_contable"),
                    QStringLiteral("No se encontró la cuenta contable %1")),
         Referencia(QStringLiteral("id_tipo_analitica"),
                    Seleccion(QStringLiteral("tipo_analitica")),
                    QStringLiteral("id_tipo_analitica"),
                    QStringLiteral("No se encontró el tipo de analítica %1"),
                    {{QStringLiteral("[Ninguna]"), QString()}}),
         Opciones(QStringLiteral("pide_analitica"),
                  {{QStringLiteral("Pide"), QStringLiteral("S")},
                   {QStringLiteral("No pide"), QStringLiteral("N")},
                   {QStringLiteral("Asigna Actual"), QStringLiteral("A")}},
                  QStringLiteral("Asigna Actual")),
         Referencia(QStringLiteral("comp_derivado"),
                    QStringLiteral("select *  from tipo_comprob where es_forma_cobropago = 1"),
                    QStringLiteral("id_tipo_comprob"),
                    QStringLiteral("No se encontró el comprobante derivado %1"),
                    {{TEXTO_NINGUNO, QString()}}),
         // Without a derived voucher there is nothing to number: NULL.
         NuloCon(Opciones(QStringLiteral("nro_derivado_nulo"), SiNo()),
                 QStringLiteral("comp_derivado")),
         Fijo(QStringLiteral("definida"), QStringLiteral("0"), false),
         Opciones(QStringLiteral("a_orden"), SiNo(), QStringLiteral("No"))},
        {desc, QStringLiteral("id_cuenta_contable"), QStringLiteral("pide_analitica"),
         QStringLiteral("a_orden")},
        [](const TValores &v) {
            // The save check: once a derived voucher is chosen (neither empty nor [Ninguno]),
            // nro_derivado_nulo must be chosen too; e.g. a voucher caption with nro_derivado_nulo
            // empty fails, [Ninguno] with it empty passes.
            const QString derivado = v.value(QStringLiteral("comp_derivado"));
            return derivado.isEmpty() || derivado == TEXTO_NINGUNO ||
                   !v.value(QStringLiteral("nro_derivado_nulo")).isEmpty();
        },
        QString(),
        {}};
    t << formas;
    return t;
}

const QList<TTablaReferencia> &Tablas()
{
    // A function-local static: Construir runs once, on the first call, and every later call
    // returns the same list.
    static const QList<TTablaReferencia> t = Construir();
    return t;
}

bool Vacio(const QString &s)
{
    return s.trimmed().isEmpty();
}

// A masked date field with nothing typed holds only its separators.
bool FechaVacia(const QString &s)
{
    QString t = s;
    t.remove(QLatin1Char('/'));
    return t.trimmed().isEmpty();
}

} // namespace

const TTablaReferencia &TablaReferencia(TTablaRef ref)
{
    // Linear search over the few descriptions; an unknown ref throws ETablaReferencia.
    for (const TTablaReferencia &t : Tablas())
        if (t.ref == ref)
            return t;
    throw ETablaReferencia(QStringLiteral("No se conoce la tabla pedida"));
}

QList<TTablaRef> TodasLasTablas()
{
    QList<TTablaRef> l;
    for (const TTablaReferencia &t : Tablas())
        l << t.ref;
    return l;
}

// ---- value encoders ----

QString PorcentajeAFraccion(const QString &porcentaje)
{
    // One to three integer digits and up to two decimals, with no sign or exponent; anything else
    // throws EValida.
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,3})(?:\\.(\\d{1,2}))?$"));
    const auto m = forma.match(porcentaje.trimmed());
    if (!m.hasMatch())
        throw EValida(QStringLiteral("El porcentaje ingresado es inválido: %1").arg(porcentaje));
    // Hundredths of a percent are ten-thousandths of the fraction: exact, no binary rounding.
    const qint64 centesimos =
        m.captured(1).toLongLong() * 100 + m.captured(2).leftJustified(2, QLatin1Char('0')).toInt();
    // E.g. "12.5": 12*100 + "50" = 1250 hundredths, giving "0.1250"; "100" gives 10000, i.e.
    // "1.0000".
    return QStringLiteral("%1.%2")
        .arg(centesimos / 10000)
        .arg(centesimos % 10000, 4, 10, QLatin1Char('0'));
}

QString FraccionAPorcentaje(const QString &fraccion)
{
    // Empty or blank gives empty, and text that does not parse is shown as it is stored.
    if (Vacio(fraccion))
        return QString();
    const auto v = Currency::DesdeTexto(fraccion);
    if (!v)
        return fraccion;
    // Ten-thousandths of the fraction are hundredths of the percentage.
    return Currency::DesdeCentavos(v->Diezmilesimos()).Texto(2);
}

QStringList TextosDireccionFecha()
{
    return {QStringLiteral("después del comienzo del mes"),
            QStringLiteral("antes del fin del mes")};
}

QString CodigoFechaTentativa(const QString &dias, TDireccionFecha direccion)
{
    static const QRegularExpression numero(QStringLiteral("^\\d{1,2}$"));
    const QString d = dias.trimmed();
    // Days must be one or two digits and a direction chosen; otherwise the code is empty, which
    // Confirmar ignores.
    if (!numero.match(d).hasMatch() || direccion == TDireccionFecha::Ninguna)
        return QString();
    // toInt drops leading zeros: "05" before the end gives "F-5", after the start "P+5".
    return (direccion == TDireccionFecha::AntesDelFin ? QStringLiteral("F-")
                                                      : QStringLiteral("P+")) +
           QString::number(d.toInt());
}

QString DiasFechaTentativa(const QString &codigo)
{
    // Drops the two-character prefix: "P+15" gives "15"; a code shorter than three characters
    // gives empty.
    return codigo.mid(2);
}

TDireccionFecha DireccionFechaTentativa(const QString &codigo)
{
    // Only the first character decides, so any code starting with neither letter, empty included,
    // gives Ninguna.
    if (codigo.startsWith(QLatin1Char('P')))
        return TDireccionFecha::DesdeComienzo;
    if (codigo.startsWith(QLatin1Char('F')))
        return TDireccionFecha::AntesDelFin;
    return TDireccionFecha::Ninguna;
}

QList<TOpcionValor> ProcesadoresDependencias()
{
    // The first option pairs TEXTO_NINGUNO with the empty value, so a stored empty processor shows
    // as [Ninguno] and saving that caption stores the empty value.
    return {
        {TEXTO_NINGUNO, QString()},
        {QStringLiteral("Procesador Hospital Garrahan"), PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN},
        {QStringLiteral("Procesador Legislatura"), PROCESADOR_COBRANZA_LEGISLATURA},
        {QStringLiteral("Procesador Gobierno de la Ciudad"), PROCESADOR_COBRANZA_GOBIERNO_CIUDAD}};
}

QList<TOpcionValor> ProcesadoresBancos()
{
    return {{TEXTO_NINGUNO, QString()},
            {QStringLiteral("Procesador Galicia"), PROCESADOR_COBRANZA_GALICIA},
            {QStringLiteral("Procesador Credicoop"), PROCESADOR_COBRANZA_CREDICOOP}};
}

QString TextoOpcion(const TColumna &c, const QString &valor, bool *conocido)
{
    // Exact match on the stored value; the first matching option wins.
    for (const TOpcionValor &o : c.opciones)
        if (o.valor == valor) {
            if (conocido)
                *conocido = true;
            return o.texto;
        }
    // An empty value with no option of its own counts as known and shows as empty; any other
    // unmatched value is unknown and shows textoDesconocido.
    if (conocido)
        *conocido = valor.isEmpty();
    return valor.isEmpty() ? QString() : c.textoDesconocido;
}

QString ValorOpcion(const TColumna &c, const QString &texto)
{
    // Exact match on the caption; a caption no option holds gives an empty value.
    for (const TOpcionValor &o : c.opciones)
        if (o.texto == texto)
            return o.valor;
    return QString();
}

QString MostrarValor(const TColumna &c, const QString &almacenado, const CMutual &m)
{
    switch (c.tipo) {
    case TTipoColumna::Booleano:
        // EsVerdadero normalises the stored truth value to "1" or "0", which is what LiteralSQL
        // expects back; empty stays empty.
        return almacenado.isEmpty()        ? QString()
               : m.EsVerdadero(almacenado) ? QStringLiteral("1")
                                           : QStringLiteral("0");
    case TTipoColumna::Importe: {
        const auto v = Currency::DesdeTexto(almacenado);
        return v ? v->Texto(2) : almacenado;
    }
    case TTipoColumna::Porcentaje:
        return FraccionAPorcentaje(almacenado);
    case TTipoColumna::Opciones:
        return TextoOpcion(c, almacenado);
    case TTipoColumna::Fijo:
        // Fixed columns are never shown; their value comes from c.fijo on save.
        return QString();
    default:
        return almacenado;
    }
}

QString LiteralSQL(const TColumna &c, const QString &mostrado, const CMutual &m)
{
    switch (c.tipo) {
    case TTipoColumna::Texto:
        return ComillasSQL(mostrado);
    case TTipoColumna::TextoONulo:
        return ValorONulo(mostrado);
    case TTipoColumna::Booleano:
        // Any text other than "1", empty included, is saved as false.
        return m.BooleanoSQL(mostrado == QLatin1String("1"));
    case TTipoColumna::Fecha: {
        // A masked date with nothing typed is stored as NULL; anything else must be a real
        // dd/MM/yyyy date or EValida is thrown.
        if (FechaVacia(mostrado))
            return QStringLiteral("NULL");
        const QDate f = QDate::fromString(mostrado.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!f.isValid())
            throw EValida(QStringLiteral("La fecha ingresada es inválida: %1").arg(mostrado));
        return ComillasSQL(m.FechaSQL(f));
    }
    case TTipoColumna::Importe: {
        if (Vacio(mostrado))
            return QStringLiteral("NULL");
        // An optional minus sign, one to ten integer digits and at most two decimals; the matched
        // text is then rewritten with two decimals.
        static const QRegularExpression forma(QStringLiteral("^-?\\d{1,10}(\\.\\d{1,2})?$"));
        if (!forma.match(mostrado.trimmed()).hasMatch())
            throw EValida(QStringLiteral("El importe ingresado es inválido: %1").arg(mostrado));
        return Currency::DesdeTexto(mostrado)->Texto(2);
    }
    case TTipoColumna::Porcentaje:
        return Vacio(mostrado) ? QStringLiteral("NULL") : PorcentajeAFraccion(mostrado);
    case TTipoColumna::Entero: {
        if (Vacio(mostrado))
            return QStringLiteral("NULL");
        // At most nine digits, so the value fits an int; leading zeros and spaces are dropped,
        // e.g. " 007" gives "7".
        static const QRegularExpression forma(QStringLiteral("^-?\\d{1,9}$"));
        if (!forma.match(mostrado.trimmed()).hasMatch())
            throw EValida(QStringLiteral("El número ingresado es inválido: %1").arg(mostrado));
        return QString::number(mostrado.trimmed().toInt());
    }
    case TTipoColumna::Opciones:
        // The field holds a caption, so it is turned back into its option's value first.
        return ValorONulo(ValorOpcion(c, mostrado));
    case TTipoColumna::Fijo:
        return c.fijo;
    }
    // Reached only for a column kind that no case above lists.
    return QStringLiteral("NULL");
}

QString SeleccionarCarpeta(const QString &titulo, const QString &inicial)
{
    // With no starting folder the dialog opens at the filesystem root.
    return Dialogos::ElegirCarpeta(titulo, inicial.isEmpty() ? QDir::rootPath() : inicial);
}

TValores ValoresAlmacenados(const TTablaReferencia &t, const cRecSet *fila)
{
    TValores v;
    // No row gives an empty map, which has no columns to compare.
    if (!fila)
        return v;
    // The key and every non-fixed column as raw stored text; Modificar compares these against the
    // values read when the record was shown.
    v.insert(t.clave, Valor(fila, t.clave));
    for (const TColumna &c : t.columnas)
        if (c.tipo != TTipoColumna::Fijo)
            v.insert(c.nombre, Valor(fila, c.nombre));
    return v;
}

// ---- the generic service ----

PRecSet TServicioTablas::Listar(TTablaRef t)
{
    return m.Consultar(TablaReferencia(t).consultaLista);
}

PRecSet TServicioTablas::Obtener(TTablaRef ref, const QString &codigo)
{
    const TTablaReferencia &t = TablaReferencia(ref);
    // The code is quoted with ComillasSQL; a missing code is passed back as whatever Consultar
    // returns for no rows.
    return m.Consultar(QStringLiteral("select * from ") + t.tabla + QStringLiteral(" where ") +
                       t.clave + QLatin1Char('=') + ComillasSQL(codigo));
}

QList<TOpcionValor> TServicioTablas::CargarOpciones(const TColumna &c)
{
    // A column without a query keeps just its fixed options.
    QList<TOpcionValor> l = c.opciones;
    if (c.consultaOpciones.isEmpty())
        return l;
    auto r = m.Consultar(c.consultaOpciones);
    QSet<QString> vistos;
    for (const TOpcionValor &o : std::as_const(l))
        vistos.insert(o.texto);
    for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
        const QString valor = Valor(f, c.columnaValor);
        QString texto = Valor(f, c.columnaTexto);
        // A caption stands for one value: a repeated one carries its code.
        if (vistos.contains(texto))
            texto += QStringLiteral(" (") + valor + QLatin1Char(')');
        vistos.insert(texto);
        l.append({texto, valor});
    }
    return l;
}

QString TServicioTablas::TipoAnaliticaDeCuenta(const QString &cuenta)
{
    // The default analytic type of an account, used to preset the analytic-type choice.
    return m.ConsultarValor(
        QStringLiteral("select id_tipo_analitica_default from cuentas_contables where "
                       "id_cuenta_contable=") +
        ComillasSQL(cuenta));
}

void TServicioTablas::VerificarDescripcionUnica(const TTablaReferencia &t, const QString &codigo,
                                                const QString &descripcion)
{
    // Only tables with a duplicate-description message are checked.
    if (t.descripcionDuplicada.isEmpty())
        return;
    // Any other row with the same description matches; Alta passes an empty code, so every row
    // counts. "for update" locks the row found within the caller's transaction.
    const QString otro =
        m.ConsultarValor(QStringLiteral("select ") + t.clave + QStringLiteral(" from ") + t.tabla +
                         QStringLiteral(" where descripcion = ") + ComillasSQL(descripcion) +
                         QStringLiteral(" and ") + t.clave + QStringLiteral(" <> ") +
                         ComillasSQL(codigo) + QStringLiteral(" limit 1 for update"));
    if (!otro.isEmpty())
        throw EValida(t.descripcionDuplicada.arg(descripcion));
}

void TServicioTablas::OlvidarCacheadas(const TTablaReferencia &t, const QString &codigo)
{
    // Each prefix plus the code names one cached lookup; tables with no prefixes forget nothing.
    for (const QString &prefijo : t.cacheadas)
        m.CacheBusquedas().Borrar(prefijo + codigo);
}

QHash<QString, QString> TServicioTablas::Literales(const TTablaReferencia &t,
                                                   const TValores &valores,
                                                   const TOpcionesColumnas &opciones) const
{
    QHash<QString, QString> l;
    // Each column is copied, so the options loaded by the form replace the fixed ones for this
    // call only.
    for (TColumna c : t.columnas) {
        if (opciones.contains(c.nombre))
            c.opciones = opciones.value(c.nombre);
        l.insert(c.nombre, LiteralSQL(c, valores.value(c.nombre), m));
    }
    // A second pass, once every literal exists, so nuloCon works whatever the column order; e.g. a
    // NULL comp_derivado makes nro_derivado_nulo NULL too.
    for (const TColumna &c : t.columnas)
        if (!c.nuloCon.isEmpty() && l.value(c.nuloCon) == QLatin1String("NULL"))
            l.insert(c.nombre, QStringLiteral("NULL"));
    return l;
}

QString TServicioTablas::Alta(TTablaRef ref, const TValores &valores,
                              const TOpcionesColumnas &opciones)
{
    const TTablaReferencia &t = TablaReferencia(ref);
    // Every value is checked before anything is written.
    const auto literales = Literales(t, valores, opciones);
    QStringList columnas{t.clave};
    // Placeholder for the key, filled inside the transaction once the sequence has given the new
    // code.
    QStringList valoresSQL{QString()};
    for (const TColumna &c : t.columnas) {
        columnas << c.nombre;
        valoresSQL << literales.value(c.nombre);
    }
    QString codigo;
    m.EjecutarEnTransaccion([&] {
        // Checked inside the transaction, just before the insert, against every row of the table.
        VerificarDescripcionUnica(t, QString(), valores.value(QStringLiteral("descripcion")));
        codigo = m.FormatearId(t.tipoId, m.SiguienteValor(t.secuencia));
        valoresSQL[0] = ComillasSQL(codigo);
        m.Ejecutar(QStringLiteral("insert into ") + t.tabla + QStringLiteral(" (") +
                   columnas.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                   valoresSQL.join(QStringLiteral(", ")) + QLatin1Char(')'));
    });
    OlvidarCacheadas(t, codigo);
    return codigo;
}

bool TServicioTablas::Modificar(TTablaRef ref, const QString &codigo, const TValores &valores,
                                const TValores &antes, const TOpcionesColumnas &opciones)
{
    const TTablaReferencia &t = TablaReferencia(ref);
    // A shown record is required; an empty code throws EValida before anything else.
    if (codigo.isEmpty())
        throw EValida(QStringLiteral("No hay un registro elegido"));
    // Every value is checked before the transaction opens, as in Alta.
    const auto literales = Literales(t, valores, opciones);
    QStringList asignaciones;
    for (const TColumna &c : t.columnas)
        if (c.enModificacion)
            asignaciones << c.nombre + QLatin1Char('=') + literales.value(c.nombre);
    m.EjecutarEnTransaccion([&] {
        auto fila = m.Consultar(QStringLiteral("select * from ") + t.tabla +
                                QStringLiteral(" where ") + t.clave + QLatin1Char('=') +
                                ComillasSQL(codigo) + QStringLiteral(" for update"));
        // The row is locked for the rest of the transaction; a missing row means it was deleted
        // since it was shown.
        if (!fila)
            throw ERegistroModificado(
                QStringLiteral("Otro usuario eliminó el registro %1 mientras lo editaba")
                    .arg(codigo));
        const TValores ahora = ValoresAlmacenados(t, fila.get());
        // Only updatable, non-fixed columns that antes holds are compared; e.g. a description
        // stored as "A" when shown and "B" now throws ERegistroModificado, and nothing is written.
        for (const TColumna &c : t.columnas)
            if (c.enModificacion && c.tipo != TTipoColumna::Fijo && antes.contains(c.nombre) &&
                ahora.value(c.nombre) != antes.value(c.nombre))
                throw ERegistroModificado(
                    QStringLiteral("Otro usuario modificó el registro %1 mientras lo editaba")
                        .arg(codigo));
        // Excludes the record's own code, so keeping its own description passes.
        VerificarDescripcionUnica(t, codigo, valores.value(QStringLiteral("descripcion")));
        m.Ejecutar(QStringLiteral("update ") + t.tabla + QStringLiteral(" set ") +
                   asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" where ") + t.clave +
                   QLatin1Char('=') + ComillasSQL(codigo));
    });
    OlvidarCacheadas(t, codigo);
    // Every failure throws, so a return always means the update ran.
    return true;
}
