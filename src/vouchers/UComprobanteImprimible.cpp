/*
 * Builds printable vouchers. Each subclass loads one voucher's data in CargarDatos and then
 * answers the report engine through two calls: Registros gives how many records a named pipeline
 * has, and Campo gives a field's text for a record index. Ejecutar runs the sequence: load,
 * compose, output, mark as printed, release. EmitirReporte composes every report before any
 * output. CrearComprobanteImprimible picks the subclass from the voucher type, and shared helpers
 * format amounts, CUILs, file numbers, copy labels and instalment months.
 */
#include "vouchers/UComprobanteImprimible.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "platform/USalidaInformes.h"
#include "vouchers/UServicioComprobantes.h"

#include <QMap>
#include <optional>

namespace {

QString Col(const cRecSet *f, const QString &c)
{
    // A missing record set or column yields an empty string, so fields of absent rows print blank
    // instead of failing.
    return f && f->Tiene(c) ? f->Valor(c) : QString();
}

Currency Dinero(const QString &texto)
{
    // Unparsable or empty text becomes a default-constructed Currency rather than an error.
    return Currency::DesdeTexto(texto).value_or(Currency());
}

// Dates come back from the data layer as "dd/mm/yyyy".
QDate Fecha(const QString &texto)
{
    // Only the first ten characters are parsed, which drops any time part; empty or malformed text
    // gives an invalid QDate, which callers test with isValid.
    return texto.isEmpty() ? QDate()
                           : QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
}

QString DosCifras(int n)
{
    // Zero-pads to two digits, so 5 gives "05"; numbers with more digits are left as they are.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString MesAnio(const QString &mes, const QString &anio)
{
    // The month is padded to two digits and the year to four; non-numeric text counts as 0, so "3"
    // and "12" give "03/0012" and empty input gives "00/0000".
    return QStringLiteral("%1/%2")
        .arg(mes.toInt(), 2, 10, QLatin1Char('0'))
        .arg(anio.toInt(), 4, 10, QLatin1Char('0'));
}

// Pipeline names as the reports use them; Registros and Campo upper-case the name they receive
// before comparing, so these must stay upper case.
const QString kPrincipalRecibo = QStringLiteral("JITPIPELINERECIBOGENERAL");
const QString kAplicacionGeneral = QStringLiteral("JITPIPELINEAPLICACIONGENERAL");
const QString kPrincipalCancelacion = QStringLiteral("JITPIPELINERECIBOCANCELACION");
const QString kAplicacionCancelacion = QStringLiteral("JITPIPELINEAPLICACIONCANCELACION");
const QString kOrdenPago = QStringLiteral("JITPIPELINEORDENPAGO");
const QString kReversion = QStringLiteral("JITPIPELINEREVERSIONBANCARIA");
const QString kPrestamo = QStringLiteral("JITPIPELINEPRESTAMO");
const QString kDetalleValores = QStringLiteral("JITPIPELINEDETALLEVALORES");
const QString kOrdenCompra = QStringLiteral("JITPIPELINEORDENCOMPRA");
const QString kPrestaciones = QStringLiteral("JITPIPELINEPRESTACIONESFIJAS");
const QString kMeses = QStringLiteral("JITPIPELINEMESES");

// Three-copy vouchers print one principal record per copy, which matches the three labels of
// TextoCopia and the three receivers of ReceptorCopia.
constexpr int kCopias = 3;

} // namespace

QString PesosEnLetras(Currency importe)
{
    // Used where the words must carry the currency prefix; purchase orders call ImporteEnLetras
    // directly and print without it.
    return QStringLiteral("Pesos %1").arg(ImporteEnLetras(importe));
}

QString ImporteConSigno(Currency importe)
{
    // Always two decimals after the currency sign.
    return QStringLiteral("$ ") + importe.Texto(2);
}

QString CuilImpreso(const QString &texto)
{
    try {
        // A value the formatter rejects with EValida prints as blank rather than aborting the
        // whole voucher.
        return FormatearCUIL(texto);
    } catch (const EValida &) {
        return QString();
    }
}

QString LegajoImpreso(const QString &texto)
{
    // Example: " 42 " trims to 42 and prints "000042"; non-numeric or negative text is returned as
    // received, untrimmed.
    const QString t = texto.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return texto;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString TextoCopia(int indice)
{
    static const QStringList copias = {QStringLiteral("ORIGINAL"), QStringLiteral("DUPLICADO"),
                                       QStringLiteral("TRIPLICADO")};
    // Any index outside the three copies gives an empty string, so extra records would print
    // without a copy label.
    return indice >= 0 && indice < copias.size() ? copias[indice] : QString();
}

QString ReceptorCopia(int indice, const QString &tipoAnalitica)
{
    // Indices 0 and 2 name the upper-cased subject type, index 1 a fixed receiver; any other index
    // gives an empty string.
    const QString tipo = tipoAnalitica.toUpper();
    switch (indice) {
    case 0:
        return QStringLiteral("PARA EL %1").arg(tipo);
    case 1:
        return QStringLiteral("PARA ORBELIA");
    case 2:
        return QStringLiteral("CARPETA %1").arg(tipo);
    default:
        return QString();
    }
}

QString MesCuota(int mesPrimera, int anioPrimera, int indice)
{
    // The year never changes the month name; only AnioCuota uses it.
    Q_UNUSED(anioPrimera);
    if (mesPrimera < 1 || mesPrimera > 12)
        return QString();
    // Wraps around the year: a first month of 11 with index 3 gives (11+3-1)%12 = 1, the name of
    // month 2. An out-of-range first month, such as the 0 stored when no first instalment date was
    // found, gives blank.
    return NombresMeses().at((mesPrimera + indice - 1) % 12);
}

QString AnioCuota(int mesPrimera, int anioPrimera, int indice)
{
    if (mesPrimera < 1 || mesPrimera > 12)
        return QString();
    // Integer division counts the year turns: a first month of 11 with index 3 gives anioPrimera +
    // 13/12 = anioPrimera + 1, while index 1 stays in the same year (11/12 = 0).
    return QString::number(anioPrimera + (mesPrimera + indice - 1) / 12);
}

// ---- TComprobanteImprimible ----

TComprobanteImprimible::TComprobanteImprimible(CMutual &nucleo, const QString &idComprobante)
    : IdComprobante(idComprobante), Nucleo(nucleo)
{
}

TComprobanteImprimible::~TComprobanteImprimible() = default;

void TComprobanteImprimible::Ejecutar(TDestino destino)
{
    // Both flags are reset on every run, so a subclass that clears them in CargarDatos affects
    // only this run.
    m_destino = destino;
    ContarImpresion = true;
    Emitir = true;
    try {
        CargarDatos();
        // A subclass may clear Emitir to skip output; the voucher is then not marked printed
        // either.
        if (Emitir) {
            EmitirReporte();
            // Only a real print counts; previews and PDFs leave the voucher's print count
            // untouched.
            if (ContarImpresion && destino == TDestino::Impresora)
                Nucleo.MarcarImpreso(IdComprobante);
        }
    } catch (...) {
        // Loaded data is released on failure too, and then the exception goes on to the caller.
        LiberarDatos();
        throw;
    }
    LiberarDatos();
}

void TComprobanteImprimible::Imprimir()
{
    Ejecutar(TDestino::Impresora);
}

void TComprobanteImprimible::VistaPrevia(QWidget *padre)
{
    // Stored before Ejecutar because EmitirReporte reads it only for the preview destination.
    m_padre = padre;
    Ejecutar(TDestino::Vista);
}

void TComprobanteImprimible::GuardarPdf(const QString &ruta)
{
    // Read by EmitirReporte only when saving the PDF.
    m_ruta = ruta;
    Ejecutar(TDestino::Pdf);
}

void TComprobanteImprimible::EmitirReporte()
{
    const std::vector<Informes::TInforme> reportes = Reportes();
    if (m_destino == TDestino::Pdf) {
        // The reports of one voucher go to one file, one after the other.
        Informes::TDocumento todo;
        for (const Informes::TInforme &r : reportes) {
            Informes::TDocumento d = r.Componer();
            if (todo.paginas.empty()) {
                todo = std::move(d);
                continue;
            }
            for (auto &p : d.paginas)
                todo.paginas.push_back(std::move(p));
        }
        Informes::Salida().GuardarPdf(todo, m_ruta);
        return;
    }
    // Composed before anything goes out, so a failing layout prints nothing.
    std::vector<Informes::TDocumento> documentos;
    for (const Informes::TInforme &r : reportes)
        documentos.push_back(r.Componer());
    for (const Informes::TDocumento &d : documentos) {
        // Each report goes out as its own preview or print job, in the order Reportes returned
        // them.
        if (m_destino == TDestino::Vista)
            Informes::Salida().VistaPrevia(d, m_padre);
        else
            Informes::Salida().Imprimir(d);
    }
}

PRecSet TComprobanteImprimible::LeerComprobante()
{
    auto c = Nucleo.BuscarComprobanteVigente(IdComprobante);
    // When no current voucher is found, loading ends with EComprobanteImprimible, which Ejecutar
    // passes on after releasing the data.
    if (!c)
        throw EComprobanteImprimible(
            QStringLiteral("No se encuentra el comprobante %1").arg(IdComprobante));
    return c;
}

QString TComprobanteImprimible::NumeroConImpresion(const cRecSet *c)
{
    const QString nro = Col(c, QStringLiteral("nro_comprob"));
    // The stored print count plus one is passed, so the number shows the count this emission will
    // reach; an empty nro_comprob is passed as -1.
    return Nucleo.TextoNumeroComprobante(
        Col(c, QStringLiteral("id_tipo_comprob")), Col(c, QStringLiteral("letra_comprob")),
        Col(c, QStringLiteral("impreso")).toInt() + 1, nro.isEmpty() ? -1 : nro.toLongLong(),
        Col(c, QStringLiteral("nro_sucursal")));
}

QString TComprobanteImprimible::NumeroDe(const cRecSet *c)
{
    const QString nro = Col(c, QStringLiteral("nro_comprob"));
    // Same as NumeroConImpresion but with -1 in place of a print count, for vouchers other than
    // the one being printed.
    return Nucleo.TextoNumeroComprobante(
        Col(c, QStringLiteral("id_tipo_comprob")), Col(c, QStringLiteral("letra_comprob")), -1,
        nro.isEmpty() ? -1 : nro.toLongLong(), Col(c, QStringLiteral("nro_sucursal")));
}

QString TComprobanteImprimible::NumeroDeId(const QString &id)
{
    auto c = TServicioComprobantes(Nucleo).Comprobante(id);
    // A voucher id that is not found gives an empty number.
    return c ? NumeroDe(c.get()) : QString();
}

PRecSet TComprobanteImprimible::LeerSocio(const QString &codigo)
{
    return TServicioComprobantes(Nucleo).Socio(codigo);
}

namespace {

QString NumeroFila(CMutual &m, const cRecSet *f)
{
    // Like NumeroDe but free-standing, for the rows of the application and cancellation lists.
    const QString nro = Col(f, QStringLiteral("nro_comprob"));
    return m.TextoNumeroComprobante(
        Col(f, QStringLiteral("id_tipo_comprob")), Col(f, QStringLiteral("letra_comprob")), -1,
        nro.isEmpty() ? -1 : nro.toLongLong(), Col(f, QStringLiteral("nro_sucursal")));
}

// The copy fields every three-copy voucher answers.
QString CampoCopia(const QString &campo, int indice, const QString &tipoAnalitica, bool &conocido)
{
    // conocido tells the caller whether the field was a copy field, because an empty label from an
    // out-of-range index is also a valid answer.
    conocido = true;
    if (campo == QLatin1String("COPIA"))
        return TextoCopia(indice);
    if (campo == QLatin1String("RECEPTORCOPIA"))
        return ReceptorCopia(indice, tipoAnalitica);
    conocido = false;
    return QString();
}

} // namespace

// ---- receipts ----

void TComprobanteReciboGeneral::CargarDatos()
{
    // Read from the definitions; only subjects of the type it names get the descriptive row names
    // below.
    const QString tanaSocio = Nucleo.Definicion(QStringLiteral("TANA_SOCIO"));
    auto c = LeerComprobante();
    auto d = std::make_unique<TDatosImpresionRecibo>();
    d->NroRecibo = NumeroConImpresion(c.get());
    const QString tipo = Col(c.get(), QStringLiteral("id_tipo_analitica"));
    d->NroAnalitica = Col(c.get(), QStringLiteral("id_analitica"));
    d->Importe = Dinero(Col(c.get(), QStringLiteral("importe")));
    d->ImpLetras = PesosEnLetras(d->Importe);
    d->IDUsuario = Col(c.get(), QStringLiteral("id_usuario"));
    auto ta = TServicioComprobantes(Nucleo).TipoAnalitica(tipo);
    d->DescripcionTipoAnalitica = Col(ta.get(), QStringLiteral("descripcion"));
    auto an = Nucleo.ObtenerAnalitica(tipo, d->NroAnalitica);
    d->Descripcion = Col(an.get(), QStringLiteral("descripcion"));
    // A CUIL column is preferred over a CUIT one; with neither, or with no subject record,
    // CUILCUIT stays empty.
    if (an && an->Tiene(QStringLiteral("cuil")))
        d->CUILCUIT = CuilImpreso(an->Valor(QStringLiteral("cuil")));
    else if (an && an->Tiene(QStringLiteral("cuit")))
        d->CUILCUIT = CuilImpreso(an->Valor(QStringLiteral("cuit")));

    // One TDatosAplicacion per application row, in the order the service returns them.
    auto filas = TServicioComprobantes(Nucleo).Aplicaciones(IdComprobante, true);
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        TDatosAplicacion a;
        const QString obs = Col(f, QStringLiteral("observaciones"));
        const bool credito = Col(f, QStringLiteral("debe_haber")) == QLatin1String("H");
        const QString sinAplicar = QStringLiteral("Pago a cuenta sin aplicar");
        // Subjects of another type print each row's observations as they stand.
        if (tipo != tanaSocio) {
            a.Nombre = obs;
        } else {
            // For the member type, a credit row from another voucher is "Pago anterior" and a
            // credit row of this receipt is the unapplied remainder. A debit paid for less than
            // its original amount is "Pago a cuenta", and other debits start unnamed.
            if (credito)
                a.Nombre = Col(f, QStringLiteral("comprob_origen")) != IdComprobante
                               ? QStringLiteral("Pago anterior")
                               : sinAplicar;
            else if (Dinero(Col(f, QStringLiteral("importe_original"))) >
                     Dinero(Col(f, QStringLiteral("importe"))))
                a.Nombre = QStringLiteral("Pago a cuenta");
            // Observations are appended, or used alone when no name was set, except on the
            // unapplied-remainder row.
            if (a.Nombre != sinAplicar && !obs.isEmpty())
                a.Nombre = a.Nombre.isEmpty() ? obs : a.Nombre + QLatin1Char(' ') + obs;
        }
        const QDate fa = Fecha(Col(f, QStringLiteral("f_aplicacion")));
        a.Mes = fa.isValid() ? QString::number(fa.month()) : QString();
        a.Anio = fa.isValid() ? QString::number(fa.year()) : QString();
        a.Cuota = Col(f, QStringLiteral("cuota"));
        const Currency importe = Dinero(Col(f, QStringLiteral("importe")));
        // Credit rows print negated, except the unapplied remainder; for example, a 50.00 credit
        // from an earlier receipt prints as a negative 50.00 under "Pago anterior".
        a.Importe = credito && a.Nombre != sinAplicar ? (-importe).Texto(2) : importe.Texto(2);
        a.Documento = NumeroFila(Nucleo, f);
        d->Aplicaciones << a;
    }
    // Assigned last, so a failure midway never publishes half-filled data to Registros and Campo.
    m_datos = std::move(d);
}

int TComprobanteReciboGeneral::Registros(const QString &pipeline) const
{
    const QString p = pipeline.toUpper();
    // Before CargarDatos has succeeded, every pipeline has no records.
    if (!m_datos)
        return 0;
    if (p == kPrincipalRecibo)
        return kCopias;
    if (p == kAplicacionGeneral)
        return int(m_datos->Aplicaciones.size());
    return 0;
}

QString TComprobanteReciboGeneral::Campo(const QString &pipeline, const QString &campo,
                                         int indice) const
{
    if (!m_datos)
        return QString();
    const QString p = pipeline.toUpper();
    const QString n = campo.toUpper();
    const TDatosImpresionRecibo &d = *m_datos;
    if (p == kAplicacionGeneral) {
        // Indices outside the list give blank fields rather than failing.
        if (indice < 0 || indice >= d.Aplicaciones.size())
            return QString();
        const TDatosAplicacion &a = d.Aplicaciones[indice];
        if (n == QLatin1String("NOMBRE"))
            return a.Nombre;
        if (n == QLatin1String("MESANIO"))
            return MesAnio(a.Mes, a.Anio);
        if (n == QLatin1String("CUOTA"))
            return DosCifras(a.Cuota.toInt());
        if (n == QLatin1String("DOCUMENTO"))
            return a.Documento;
        if (n == QLatin1String("IMPORTE"))
            return a.Importe;
        return QString();
    }
    if (p != kPrincipalRecibo)
        return QString();
    bool copia = false;
    // COPIA and RECEPTORCOPIA are answered first from the copy index; every other field is the
    // same on all three copies.
    const QString c = CampoCopia(n, indice, d.DescripcionTipoAnalitica, copia);
    if (copia)
        return c;
    if (n == QLatin1String("NRORECIBO"))
        return d.NroRecibo;
    if (n == QLatin1String("DESCRIPCION"))
        return d.Descripcion;
    if (n == QLatin1String("DESCRIPCIONTIPOANALITICA"))
        return d.DescripcionTipoAnalitica;
    if (n == QLatin1String("NROANALITICA"))
        return d.NroAnalitica;
    if (n == QLatin1String("CUILCUIT"))
        return d.CUILCUIT;
    if (n == QLatin1String("IMPLETRAS"))
        return QStringLiteral("(%1)").arg(d.ImpLetras);
    if (n == QLatin1String("IMPNROS"))
        return ImporteConSigno(d.Importe);
    if (n == QLatin1String("IDUSUARIO"))
        return d.IDUsuario;
    return QString();
}

// ---- payment orders and bank reversals ----

void TComprobanteOrdenPago::CargarComprobante()
{
    // Shared by payment orders and bank reversals; reversals stop here, while payment orders also
    // add the accounting account.
    auto c = LeerComprobante();
    auto d = std::make_unique<TDatosImpresionOrdenPago>();
    d->NroOrdenPago = NumeroConImpresion(c.get());
    d->Observaciones = Col(c.get(), QStringLiteral("observaciones"));
    const QString tipo = Col(c.get(), QStringLiteral("id_tipo_analitica"));
    d->NroAnalitica = Col(c.get(), QStringLiteral("id_analitica"));
    d->IDUsuario = Col(c.get(), QStringLiteral("id_usuario"));
    d->Importe = Dinero(Col(c.get(), QStringLiteral("importe")));
    d->ImpLetras = PesosEnLetras(d->Importe);
    auto ta = TServicioComprobantes(Nucleo).TipoAnalitica(tipo);
    d->DescripcionTipoAnalitica = Col(ta.get(), QStringLiteral("descripcion"));
    auto an = Nucleo.ObtenerAnalitica(tipo, d->NroAnalitica);
    d->Descripcion = Col(an.get(), QStringLiteral("descripcion"));
    d->Domicilio = Col(an.get(), QStringLiteral("domicilio"));
    if (an && an->Tiene(QStringLiteral("cuil")))
        d->CUILCUIT = CuilImpreso(an->Valor(QStringLiteral("cuil")));
    else if (an && an->Tiene(QStringLiteral("cuit")))
        d->CUILCUIT = CuilImpreso(an->Valor(QStringLiteral("cuit")));
    m_datos = std::move(d);
}

void TComprobanteOrdenPago::CargarDatos()
{
    CargarComprobante();
    auto filas = TServicioComprobantes(Nucleo).Aplicaciones(IdComprobante, true);
    // Each application row overwrites CuentaContable, so the description of the last row's account
    // is the one printed; with no rows it stays empty.
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        m_datos->CuentaContable = TServicioComprobantes(Nucleo).DescripcionCuenta(
            Col(f, QStringLiteral("id_cuenta_contable")));
}

int TComprobanteOrdenPago::Registros(const QString &pipeline) const
{
    const QString p = pipeline.toUpper();
    // Answers both pipelines, so the reversal subclass, which inherits this, gets three copies for
    // its own pipeline.
    return m_datos && (p == kOrdenPago || p == kReversion) ? kCopias : 0;
}

QString TComprobanteOrdenPago::Campo(const QString &pipeline, const QString &campo,
                                     int indice) const
{
    // Only the payment-order pipeline is served here; the reversal reaches this method through its
    // own Campo, which passes that pipeline name.
    if (!m_datos || pipeline.toUpper() != kOrdenPago)
        return QString();
    const QString n = campo.toUpper();
    const TDatosImpresionOrdenPago &d = *m_datos;
    bool copia = false;
    const QString c = CampoCopia(n, indice, d.DescripcionTipoAnalitica, copia);
    if (copia)
        return c;
    if (n == QLatin1String("NROORDENPAGO"))
        return d.NroOrdenPago;
    if (n == QLatin1String("CUENTACONTABLE"))
        return d.CuentaContable;
    if (n == QLatin1String("DESCRIPCION"))
        return d.Descripcion;
    if (n == QLatin1String("DOMICILIO"))
        return d.Domicilio;
    if (n == QLatin1String("CUILCUIT"))
        return d.CUILCUIT;
    if (n == QLatin1String("IMPLETRAS"))
        return d.ImpLetras;
    if (n == QLatin1String("IMPNROS"))
        return ImporteConSigno(d.Importe);
    if (n == QLatin1String("OBSERVACIONES"))
        return d.Observaciones;
    if (n == QLatin1String("DESCRIPCIONTIPOANALITICA"))
        return d.DescripcionTipoAnalitica;
    if (n == QLatin1String("NROANALITICA"))
        return d.NroAnalitica;
    if (n == QLatin1String("IDUSUARIO"))
        return d.IDUsuario;
    return QString();
}

void TComprobanteReversionBancaria::CargarDatos()
{
    CargarComprobante();
}

QString TComprobanteReversionBancaria::Campo(const QString &pipeline, const QString &campo,
                                             int indice) const
{
    if (!m_datos || pipeline.toUpper() != kReversion)
        return QString();
    const QString n = campo.toUpper();
    // The reversal's number is the one loaded into NroOrdenPago. The fields that belong only to
    // payment orders are blanked, and every other field comes from the base class under its
    // pipeline name.
    if (n == QLatin1String("NROREVERSIONBANCARIA"))
        return m_datos->NroOrdenPago;
    if (n == QLatin1String("CUENTACONTABLE") || n == QLatin1String("NROORDENPAGO"))
        return QString();
    return TComprobanteOrdenPago::Campo(kOrdenPago, campo, indice);
}

// ---- loan money orders ----

TComprobanteOrdenDinero::TComprobanteOrdenDinero(CMutual &nucleo, const QString &idComprobante)
    : TComprobanteImprimible(nucleo, idComprobante),
      CuentaEntregar(nucleo.Definicion(QStringLiteral("CC_VENTREGAR")))
{
}

void TComprobanteOrdenDinero::CargarDatos()
{
    // Loans draw on three sources: the rates give the amount and count, the voucher gives the
    // number and plan, and the first instalment gives the repeated amount.
    auto d = std::make_unique<TDatosImpresionPrestamo>();
    d->IdComprobante = IdComprobante;
    auto tasas = TServicioComprobantes(Nucleo).TasasPrestamo(IdComprobante);
    d->Importe = Dinero(Col(tasas.get(), QStringLiteral("prestamo")));
    d->ImporteLetras = PesosEnLetras(d->Importe);
    // Missing or non-numeric cuotas gives 0, so the months pipeline then has no records.
    d->CantCuotas = Col(tasas.get(), QStringLiteral("cuotas")).toInt();

    auto c = LeerComprobante();
    d->DescripcionPlan = Col(c.get(), QStringLiteral("observaciones"));
    d->Orden = NumeroConImpresion(c.get());
    const QString socio = Col(c.get(), QStringLiteral("id_analitica"));
    d->FechaEmision = Fecha(Col(c.get(), QStringLiteral("fecha_emision")));
    d->IDUsuario = Col(c.get(), QStringLiteral("id_usuario"));

    const QString tanaSocio = Nucleo.Definicion(QStringLiteral("TANA_SOCIO"));
    // With no first instalment found, the instalment amount is zero and its month and year are 0,
    // which makes MesCuota and AnioCuota blank.
    auto cuota = TServicioComprobantes(Nucleo).PrimeraCuota(IdComprobante, tanaSocio, socio);
    d->ImporteCuota = Dinero(Col(cuota.get(), QStringLiteral("importe")));
    d->ImporteLetrasCuota = PesosEnLetras(d->ImporteCuota);
    const QDate primera = Fecha(Col(cuota.get(), QStringLiteral("f_aplicacion")));
    d->MesPrimerCuota = primera.isValid() ? primera.month() : 0;
    d->AnioPrimerCuota = primera.isValid() ? primera.year() : 0;

    auto s = LeerSocio(socio);
    d->DescripcionSocio = Col(s.get(), QStringLiteral("descripcion"));
    d->NroSocio = Col(s.get(), QStringLiteral("id_analitica"));
    d->LegajoSocio = Col(s.get(), QStringLiteral("legajo"));
    d->CUILSocio = CuilImpreso(Col(s.get(), QStringLiteral("cuil")));
    d->DependenciaSocio = Col(s.get(), QStringLiteral("descri"));

    // What was kept from the amount handed over: lines with a concept of their own.
    bool sinDetalle = false;
    // Each accounting line adds a detail row, is skipped, or stops the walk; once the walk stops,
    // the detail gathered so far is discarded by the clear below.
    auto lineas = TServicioComprobantes(Nucleo).Asientos(IdComprobante);
    for (const cRecSet *l = lineas.get(); l && !sinDetalle; l = l->Siguiente()) {
        const QString obs = Col(l, QStringLiteral("observaciones"));
        const QString derivado = Col(l, QStringLiteral("comprob_derivado"));
        const Currency importe = Dinero(Col(l, QStringLiteral("importe")));
        // A line with no observations cannot be described, so no detail is printed at all.
        if (obs.isEmpty()) {
            sinDetalle = true;
            break;
        }
        bool agrego = false;
        // A line whose derived voucher differs from its origin becomes a concept built from its
        // observations, the derived voucher's subject description, and that voucher's letter and
        // number. Example: observations "Cuota", an empty description, letter "B" and number "12"
        // give "Cuota B 12".
        if (Col(l, QStringLiteral("comprob_origen")) != derivado) {
            auto der = TServicioComprobantes(Nucleo).Comprobante(derivado);
            const QString descAna =
                Nucleo.DescripcionAnalitica(Col(der.get(), QStringLiteral("id_tipo_analitica")),
                                            Col(der.get(), QStringLiteral("id_analitica")));
            QString concepto = obs + QLatin1Char(' ');
            if (!descAna.isEmpty())
                concepto += descAna + QLatin1Char(' ');
            // Letter and number are added only when the derived voucher has a number; trimmed at
            // insertion removes the trailing space left by the last part.
            if (!Col(der.get(), QStringLiteral("nro_comprob")).isEmpty())
                concepto += Col(der.get(), QStringLiteral("letra_comprob")) + QLatin1Char(' ') +
                            Col(der.get(), QStringLiteral("nro_comprob"));
            d->DetalleValores << TDatosDetalleValores{concepto.trimmed(), importe};
            agrego = true;
        } else if (Col(l, QStringLiteral("apl_comprob")) != derivado) {
            d->DetalleValores << TDatosDetalleValores{
                QStringLiteral("Cancelación de Deuda Anterior"), importe};
            agrego = true;
        } else if (Col(l, QStringLiteral("id_cuenta_contable")) == CuentaEntregar) {
            sinDetalle = true;
        } else if (Col(l, QStringLiteral("debe_haber")) == QLatin1String("D") &&
                   Col(l, QStringLiteral("id_tipo_analitica")) == tanaSocio &&
                   Col(l, QStringLiteral("id_analitica")) == socio) {
            // The loan's own instalments are what is owed, not what was handed over.
            continue;
        } else {
            d->DetalleValores << TDatosDetalleValores{obs, importe};
            agrego = true;
        }
        if (!agrego)
            sinDetalle = true;
    }
    // Partial detail is never printed: any stop clears what was gathered.
    if (sinDetalle)
        d->DetalleValores.clear();
    // MostrarDetalle is false both when the walk stopped and when no line qualified.
    d->MostrarDetalle = !sinDetalle && !d->DetalleValores.isEmpty();
    m_datos = std::move(d);
}

int TComprobanteOrdenDinero::Registros(const QString &pipeline) const
{
    if (!m_datos)
        return 0;
    const QString p = pipeline.toUpper();
    // One principal record per loan, unlike the three-copy vouchers.
    if (p == kPrestamo)
        return 1;
    if (p == kDetalleValores)
        return int(m_datos->DetalleValores.size());
    // One record per instalment; a negative count is clamped to zero.
    if (p == kMeses)
        return std::max(0, m_datos->CantCuotas);
    return 0;
}

QString TComprobanteOrdenDinero::Campo(const QString &pipeline, const QString &campo,
                                       int indice) const
{
    if (!m_datos)
        return QString();
    const QString p = pipeline.toUpper();
    const QString n = campo.toUpper();
    const TDatosImpresionPrestamo &d = *m_datos;
    if (p == kMeses) {
        // Each record's index is the instalment's offset from the first, which the helpers above
        // turn into a month and a year.
        if (n == QLatin1String("MES"))
            return MesCuota(d.MesPrimerCuota, d.AnioPrimerCuota, indice);
        if (n == QLatin1String("ANIO"))
            return AnioCuota(d.MesPrimerCuota, d.AnioPrimerCuota, indice);
        return QString();
    }
    if (p == kDetalleValores) {
        // An out-of-range detail index prints blank.
        if (indice < 0 || indice >= d.DetalleValores.size())
            return QString();
        if (n == QLatin1String("CONCEPTO"))
            return d.DetalleValores[indice].Concepto;
        if (n == QLatin1String("IMPORTE"))
            return ImporteConSigno(d.DetalleValores[indice].Importe);
        return QString();
    }
    if (p != kPrestamo)
        return QString();
    if (n == QLatin1String("ORDEN"))
        return d.Orden;
    if (n == QLatin1String("DESCRIPCIONSOCIO"))
        return d.DescripcionSocio;
    if (n == QLatin1String("NROSOCIO"))
        return d.NroSocio;
    // The file number is zero-padded to six digits by LegajoImpreso.
    if (n == QLatin1String("LEGAJOSOCIO"))
        return LegajoImpreso(d.LegajoSocio);
    if (n == QLatin1String("CUILSOCIO"))
        return d.CUILSocio;
    if (n == QLatin1String("DEPENDENCIASOCIO"))
        return d.DependenciaSocio;
    if (n == QLatin1String("IMPORTENUMEROS"))
        return ImporteConSigno(d.Importe);
    if (n == QLatin1String("IMPORTELETRAS"))
        return QStringLiteral("(%1)").arg(d.ImporteLetras);
    if (n == QLatin1String("DESCRIPCIONPLAN"))
        return d.DescripcionPlan;
    if (n == QLatin1String("IDCOMPROBANTE"))
        return d.IdComprobante;
    // Opens a parenthesis that the IMPORTELETRASCUOTA text closes with " cada una)".
    if (n == QLatin1String("CANTCUOTAS"))
        return QStringLiteral("(%1").arg(d.CantCuotas);
    if (n == QLatin1String("IMPORTENUMEROSCUOTA"))
        return ImporteConSigno(d.ImporteCuota);
    if (n == QLatin1String("IMPORTELETRASCUOTA"))
        return d.ImporteLetrasCuota + QStringLiteral(" cada una)");
    if (n == QLatin1String("CANTCUOTASNUMERO"))
        return QString::number(d.CantCuotas);
    if (n == QLatin1String("FECHAEMISION"))
        return FechaATexto(d.FechaEmision);
    if (n == QLatin1String("IDUSUARIO"))
        return d.IDUsuario;
    return QString();
}

// ---- purchase orders ----

void TComprobanteOrdenCompra::CargarDatos()
{
    auto d = std::make_unique<TDatosImpresionOrdenCompra>();
    d->IdComprobante = IdComprobante;
    d->DescripcionProveedor = TServicioComprobantes(Nucleo).ProveedorDeOrden(IdComprobante);
    const QString tanaSocio = Nucleo.Definicion(QStringLiteral("TANA_SOCIO"));
    auto tasas = TServicioComprobantes(Nucleo).TasasPrestamo(IdComprobante);
    // When the loan rates exist they give the amount and count. Otherwise both come from the debit
    // instalment lines: three lines of 100.00 give 300.00 and 3.
    if (tasas) {
        d->Importe = Dinero(Col(tasas.get(), QStringLiteral("prestamo")));
        d->CantCuotas = Col(tasas.get(), QStringLiteral("cuotas")).toInt();
    } else {
        auto lineas = TServicioComprobantes(Nucleo).CuotasDebe(IdComprobante, tanaSocio);
        for (const cRecSet *l = lineas.get(); l; l = l->Siguiente()) {
            d->Importe += Dinero(Col(l, QStringLiteral("importe")));
            ++d->CantCuotas;
        }
    }
    // The words carry no "Pesos" prefix here, unlike loans and receipts.
    d->ImporteLetras = ImporteEnLetras(d->Importe);

    auto c = LeerComprobante();
    d->DescripcionPlan = Col(c.get(), QStringLiteral("observaciones"));
    d->Orden = NumeroConImpresion(c.get());
    const QString socio = Col(c.get(), QStringLiteral("id_analitica"));
    d->IDUsuario = Col(c.get(), QStringLiteral("id_usuario"));

    auto cuota = TServicioComprobantes(Nucleo).PrimeraCuota(IdComprobante, tanaSocio, socio);
    d->ImporteCuota = Dinero(Col(cuota.get(), QStringLiteral("importe")));
    d->ImporteLetrasCuota = ImporteEnLetras(d->ImporteCuota);
    const QDate primera = Fecha(Col(cuota.get(), QStringLiteral("f_aplicacion")));
    d->MesPrimerCuota = primera.isValid() ? primera.month() : 0;
    d->AnioPrimerCuota = primera.isValid() ? primera.year() : 0;
    // Only a valid first date gets a due text: month 3 gives the third month name, a slash and the
    // year. Otherwise the text stays empty.
    if (primera.isValid())
        d->VencimientoPrimerCuota = NombresMeses().at(primera.month() - 1) + QLatin1Char('/') +
                                    QString::number(primera.year());

    auto s = LeerSocio(socio);
    d->DescripcionSocio = Col(s.get(), QStringLiteral("descripcion"));
    d->NroSocio = Col(s.get(), QStringLiteral("id_analitica"));
    d->LegajoSocio = Col(s.get(), QStringLiteral("legajo"));
    // Document type and number are joined by a space; when both are missing, a single space is
    // left.
    d->DocumentoSocio = Col(s.get(), QStringLiteral("tipodoc")) + QLatin1Char(' ') +
                        Col(s.get(), QStringLiteral("nro_documento"));
    m_datos = std::move(d);
}

int TComprobanteOrdenCompra::Registros(const QString &pipeline) const
{
    if (!m_datos)
        return 0;
    const QString p = pipeline.toUpper();
    if (p == kOrdenCompra)
        return 1;
    if (p == kMeses)
        return std::max(0, m_datos->CantCuotas);
    return 0;
}

QString TComprobanteOrdenCompra::Campo(const QString &pipeline, const QString &campo,
                                       int indice) const
{
    if (!m_datos)
        return QString();
    const QString p = pipeline.toUpper();
    const QString n = campo.toUpper();
    const TDatosImpresionOrdenCompra &d = *m_datos;
    if (p == kMeses) {
        if (n == QLatin1String("MES"))
            return MesCuota(d.MesPrimerCuota, d.AnioPrimerCuota, indice);
        if (n == QLatin1String("ANIO"))
            return AnioCuota(d.MesPrimerCuota, d.AnioPrimerCuota, indice);
        return QString();
    }
    if (p != kOrdenCompra)
        return QString();
    if (n == QLatin1String("ORDEN"))
        return d.Orden;
    if (n == QLatin1String("DESCRIPCIONSOCIO"))
        return d.DescripcionSocio;
    if (n == QLatin1String("NROSOCIO"))
        return d.NroSocio;
    if (n == QLatin1String("LEGAJOSOCIO"))
        return LegajoImpreso(d.LegajoSocio);
    if (n == QLatin1String("DOCUMENTOSOCIO"))
        return d.DocumentoSocio;
    if (n == QLatin1String("IMPORTENUMEROS"))
        return ImporteConSigno(d.Importe);
    if (n == QLatin1String("IMPORTELETRAS"))
        return QStringLiteral("(%1)").arg(d.ImporteLetras);
    if (n == QLatin1String("DESCRIPCIONPLAN"))
        return d.DescripcionPlan;
    if (n == QLatin1String("IDCOMPROBANTE"))
        return d.IdComprobante;
    if (n == QLatin1String("CANTCUOTAS"))
        return QStringLiteral("(%1").arg(d.CantCuotas);
    if (n == QLatin1String("IMPORTENUMEROSCUOTA"))
        return ImporteConSigno(d.ImporteCuota);
    if (n == QLatin1String("IMPORTELETRASCUOTA"))
        return d.ImporteLetrasCuota + QStringLiteral(" cada una)");
    if (n == QLatin1String("CANTCUOTASNUMERO"))
        return QString::number(d.CantCuotas);
    if (n == QLatin1String("VENCIMIENTOPRIMERCUOTA"))
        return d.VencimientoPrimerCuota;
    if (n == QLatin1String("DESCRIPCIONPROVEEDOR"))
        return d.DescripcionProveedor;
    if (n == QLatin1String("IDUSUARIO"))
        return d.IDUsuario;
    return QString();
}

// ---- fixed benefits ----

void TComprobantePrestacionFija::CargarDatos()
{
    auto c = LeerComprobante();
    // Fields shared by every page are loaded once into comun and copied into each plan page and
    // news page.
    TDatosImpresionPrestacionFija comun;
    comun.Orden = NumeroConImpresion(c.get());
    comun.IdComprobante = IdComprobante;
    comun.IDUsuario = Col(c.get(), QStringLiteral("id_usuario"));
    auto s = LeerSocio(Col(c.get(), QStringLiteral("id_analitica")));
    comun.DescripcionSocio = Col(s.get(), QStringLiteral("descripcion"));
    comun.NroSocio = Col(s.get(), QStringLiteral("id_analitica"));
    comun.LegajoSocio = Col(s.get(), QStringLiteral("legajo"));
    comun.CUILSocio = CuilImpreso(Col(s.get(), QStringLiteral("cuil")));

    // Defaults used when there is no chooser or there are no steps: print, using the initial
    // amounts.
    bool usarInicial = true;
    TPeriodo elegido;
    if (OnElegirImporte) {
        auto filas = TServicioComprobantes(Nucleo).ImportesPorPeriodo(IdComprobante);
        QList<TAsignacionImportePeriodo> pasos;
        std::optional<Currency> anterior;
        // Consecutive equal amounts collapse into one step: per-period amounts of 100, 100, 120,
        // 120, 100 give the steps 100, 120, 100, each with the period where it started.
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
            const Currency importe = Dinero(Col(f, QStringLiteral("importe")));
            if (anterior && *anterior == importe)
                continue;
            TAsignacionImportePeriodo paso;
            paso.Periodo.AsignarTexto(Col(f, QStringLiteral("periodo")));
            paso.Importe = importe;
            pasos << paso;
            anterior = importe;
        }
        if (!pasos.isEmpty()) {
            bool imprimir = false;
            // The chooser decides whether to print, which period to use and whether the initial
            // amounts stay; its imprimir answer replaces the true that Ejecutar put in Emitir.
            OnElegirImporte(pasos, imprimir, elegido, usarInicial);
            Emitir = imprimir;
        }
    }
    // Declined: no pages are built, and Ejecutar then neither emits nor marks the voucher printed.
    if (!Emitir)
        return;

    // One page per plan; with no plans, only news pages are built, if there are any.
    auto planes = TServicioComprobantes(Nucleo).PlanesDeComprobante(IdComprobante);
    for (const cRecSet *f = planes.get(); f; f = f->Siguiente()) {
        TDatosImpresionPrestacionFija pg = comun;
        pg.DescripcionPlan = Col(f, QStringLiteral("descripcion"));
        // Initial amounts count the print and carry the full period, the instalment count and,
        // when one exists, the previous order's number.
        if (usarInicial) {
            ContarImpresion = true;
            pg.Importe = Dinero(Col(f, QStringLiteral("importe_inicial")));
            pg.FechaInicio = Col(f, QStringLiteral("fecha_inicio"));
            pg.FechaFin = Col(f, QStringLiteral("fecha_fin"));
            pg.CantCuotas = Col(f, QStringLiteral("cuotas_total")).toInt();
            const QString anterior = Col(f, QStringLiteral("id_comprob_ant"));
            if (!anterior.isEmpty())
                pg.OrdenAnterior = NumeroDeId(anterior);
        } else {
            // A later amount: the print is not counted, and the page starts at that period.
            ContarImpresion = false;
            // The amount is the one stored for the chosen period, and the start date is the first
            // day of that period's month; FechaFin and CantCuotas keep their defaults.
            pg.Importe = Dinero(
                TServicioComprobantes(Nucleo).ImporteDePeriodo(IdComprobante, elegido.Texto()));
            pg.FechaInicio = FechaATexto(QDate(elegido.Anio(), elegido.Mes(), 1));
        }
        // The words follow the amount printed, also when a later amount was chosen.
        pg.ImporteLetras = PesosEnLetras(pg.Importe);
        m_paginas.push_back(pg);
    }
    auto novedades = TServicioComprobantes(Nucleo).NovedadesDeComprobante(IdComprobante);
    // News pages always show their initial amount and start date, whatever was chosen, with no end
    // date or instalment count.
    for (const cRecSet *f = novedades.get(); f; f = f->Siguiente()) {
        TDatosImpresionPrestacionFija pg = comun;
        pg.DescripcionPlan = Col(f, QStringLiteral("descripcion"));
        pg.Importe = Dinero(Col(f, QStringLiteral("importe_inicial")));
        pg.ImporteLetras = PesosEnLetras(pg.Importe);
        pg.FechaInicio = Col(f, QStringLiteral("fecha_inicio"));
        m_paginas.push_back(pg);
    }
}

int TComprobantePrestacionFija::Registros(const QString &pipeline) const
{
    // One record per page, plans first and then news.
    return pipeline.toUpper() == kPrestaciones ? int(m_paginas.size()) : 0;
}

QString TComprobantePrestacionFija::Campo(const QString &pipeline, const QString &campo,
                                          int indice) const
{
    // The record index selects the page; any other pipeline or index returns blank.
    if (pipeline.toUpper() != kPrestaciones || indice < 0 || indice >= int(m_paginas.size()))
        return QString();
    const QString n = campo.toUpper();
    const TDatosImpresionPrestacionFija &d = m_paginas[indice];
    if (n == QLatin1String("ORDEN"))
        return d.Orden;
    if (n == QLatin1String("ORDENANTERIOR"))
        return d.OrdenAnterior;
    if (n == QLatin1String("DESCRIPCIONSOCIO"))
        return d.DescripcionSocio;
    if (n == QLatin1String("NROSOCIO"))
        return d.NroSocio;
    if (n == QLatin1String("LEGAJOSOCIO"))
        return LegajoImpreso(d.LegajoSocio);
    if (n == QLatin1String("CUILSOCIO"))
        return d.CUILSocio;
    if (n == QLatin1String("IMPORTENUMEROS"))
        return ImporteConSigno(d.Importe);
    if (n == QLatin1String("IMPORTELETRAS"))
        return QStringLiteral("(%1)").arg(d.ImporteLetras);
    if (n == QLatin1String("DESCRIPCIONPLAN"))
        return d.DescripcionPlan;
    if (n == QLatin1String("IDCOMPROBANTE"))
        return d.IdComprobante;
    if (n == QLatin1String("FECHAINICIO"))
        return d.FechaInicio;
    if (n == QLatin1String("FECHAFIN"))
        return d.FechaFin;
    // Singular only for exactly one: 1 gives "1 mes", while 0 and 6 give "0 meses" and "6 meses".
    if (n == QLatin1String("CANTCUOTAS"))
        return QString::number(d.CantCuotas) +
               (d.CantCuotas == 1 ? QStringLiteral(" mes") : QStringLiteral(" meses"));
    if (n == QLatin1String("IDUSUARIO"))
        return d.IDUsuario;
    return QString();
}

// ---- cancellation receipts ----

void TComprobanteReciboCancelacion::CargarDatos()
{
    // Accounts read from the definitions: the loan debt account selects rows and marks the
    // original value, the interest and recovery accounts reduce it, and collection expenses add to
    // it.
    const QString ccInteres = Nucleo.Definicion(QStringLiteral("CC_INTGAN"));
    const QString ccPrestamo = Nucleo.Definicion(QStringLiteral("CC_DPRESTAMO"));
    const QString ccGastos = Nucleo.Definicion(QStringLiteral("CC_GASTCOBCAN"));
    const QString ccRecupero = Nucleo.Definicion(QStringLiteral("CC_RECUPGASTOS"));
    auto c = LeerComprobante();
    auto d = std::make_unique<TDatosImpresionReciboCancelacion>();
    d->NroRecibo = NumeroConImpresion(c.get());
    d->NroSocio = Col(c.get(), QStringLiteral("id_analitica"));
    d->IDUsuario = Col(c.get(), QStringLiteral("id_usuario"));
    d->Importe = Dinero(Col(c.get(), QStringLiteral("importe")));
    d->ImpLetras = PesosEnLetras(d->Importe);
    auto s = LeerSocio(d->NroSocio);
    // Unlike the other vouchers, a missing member aborts loading with
    // EComprobanteReciboCancelacion.
    if (!s)
        throw EComprobanteReciboCancelacion(QStringLiteral("No se encuentra el socio"));
    d->Descripcion = Col(s.get(), QStringLiteral("descripcion"));
    d->Legajo = Col(s.get(), QStringLiteral("legajo"));
    d->CUIL = CuilImpreso(Col(s.get(), QStringLiteral("cuil")));

    auto filas = TServicioComprobantes(Nucleo).Aplicaciones(IdComprobante, false);
    // Rows are grouped by origin voucher and instalment; only adjacent rows share a group, so the
    // order of the service's rows decides the grouping.
    const auto clave = [](const cRecSet *f) {
        return Col(f, QStringLiteral("comprob_origen")) + QLatin1Char('|') +
               Col(f, QStringLiteral("cuota"));
    };
    const auto deuda = [&](const cRecSet *f) {
        return Col(f, QStringLiteral("id_cuenta_contable_aplicada")) == ccPrestamo;
    };
    const cRecSet *f = filas.get();
    while (f) {
        // Rows not applied to the loan debt account are passed over between groups.
        if (!deuda(f)) {
            f = f->Siguiente();
            continue;
        }
        TDatosCancelacion g;
        g.Prestacion = Col(f, QStringLiteral("observaciones"));
        const QDate fa = Fecha(Col(f, QStringLiteral("f_aplicacion")));
        g.Mes = fa.isValid() ? QString::number(fa.month()) : QString();
        g.Anio = fa.isValid() ? QString::number(fa.year()) : QString();
        g.Cuota = Col(f, QStringLiteral("cuota"));
        g.Orden = NumeroFila(Nucleo, f);
        // The inner loop starts on the group's first row, so f always advances and the outer loop
        // ends.
        const QString k = clave(f);
        Currency original;
        Currency reduccion;
        // Every row of the group counts, the one that opened it included.
        for (; f && (clave(f) == k); f = f->Siguiente()) {
            // Non-debt rows inside a run are skipped without ending the group.
            if (!deuda(f))
                continue;
            const QString cuenta = Col(f, QStringLiteral("id_cuenta_contable"));
            const Currency importe = Dinero(Col(f, QStringLiteral("importe")));
            // Example: a loan row of 1000.00, interest of 150.00 and expenses of 20.00 give a
            // reduction of 130.00, so the original prints 1000.00 and the cancelling value 870.00.
            // A second loan row in the same group replaces the first.
            if (cuenta == ccPrestamo)
                original = importe;
            else if (cuenta == ccInteres || cuenta == ccRecupero)
                reduccion += importe;
            else if (cuenta == ccGastos)
                reduccion -= importe;
        }
        g.ValorOriginal = original.Texto(2);
        g.ValorCancelatorio = (original - reduccion).Texto(2);
        d->Cancelaciones << g;
    }
    m_datos = std::move(d);
}

int TComprobanteReciboCancelacion::Registros(const QString &pipeline) const
{
    if (!m_datos)
        return 0;
    const QString p = pipeline.toUpper();
    // Three copies, as for general receipts; each cancellation row is one record of the second
    // pipeline.
    if (p == kPrincipalCancelacion)
        return kCopias;
    if (p == kAplicacionCancelacion)
        return int(m_datos->Cancelaciones.size());
    return 0;
}

QString TComprobanteReciboCancelacion::Campo(const QString &pipeline, const QString &campo,
                                             int indice) const
{
    if (!m_datos)
        return QString();
    const QString p = pipeline.toUpper();
    const QString n = campo.toUpper();
    const TDatosImpresionReciboCancelacion &d = *m_datos;
    if (p == kAplicacionCancelacion) {
        if (indice < 0 || indice >= d.Cancelaciones.size())
            return QString();
        const TDatosCancelacion &g = d.Cancelaciones[indice];
        if (n == QLatin1String("PRESTACION"))
            return g.Prestacion;
        if (n == QLatin1String("MESANIO"))
            return MesAnio(g.Mes, g.Anio);
        if (n == QLatin1String("CUOTA"))
            return DosCifras(g.Cuota.toInt());
        if (n == QLatin1String("ORDEN"))
            return g.Orden;
        if (n == QLatin1String("VALORORIGINAL"))
            return g.ValorOriginal;
        if (n == QLatin1String("VALORCANCELATORIO"))
            return g.ValorCancelatorio;
        return QString();
    }
    if (p != kPrincipalCancelacion)
        return QString();
    // Copy fields are answered here directly, under COPIA and RECEPTOR, with the receiver type
    // fixed to SOCIO.
    if (n == QLatin1String("COPIA"))
        return TextoCopia(indice);
    if (n == QLatin1String("RECEPTOR"))
        return ReceptorCopia(indice, QStringLiteral("SOCIO"));
    if (n == QLatin1String("NRORECIBO"))
        return d.NroRecibo;
    if (n == QLatin1String("DESCRIPCION"))
        return d.Descripcion;
    if (n == QLatin1String("LEGAJO"))
        return d.Legajo;
    if (n == QLatin1String("NROSOCIO"))
        return d.NroSocio;
    if (n == QLatin1String("CUIL"))
        return d.CUIL;
    if (n == QLatin1String("IMPLETRAS"))
        return QStringLiteral("(%1)").arg(d.ImpLetras);
    if (n == QLatin1String("IMPNROS"))
        return ImporteConSigno(d.Importe);
    if (n == QLatin1String("IDUSUARIO"))
        return d.IDUsuario;
    return QString();
}

std::unique_ptr<TComprobanteImprimible>
CrearComprobanteImprimible(CMutual &nucleo, const QString &tipo, const QString &id)
{
    // Compares the voucher type with each definition in turn; the first match decides, and an
    // unknown type gives nullptr, which callers must check.
    const auto es = [&](const char *def) {
        return tipo == nucleo.Definicion(QString::fromLatin1(def));
    };
    if (es("TCOM_RECIBO"))
        return std::make_unique<TComprobanteReciboGeneral>(nucleo, id);
    if (es("TCOM_ORDPAGO"))
        return std::make_unique<TComprobanteOrdenPago>(nucleo, id);
    if (es("TCOM_REVBANCARIA"))
        return std::make_unique<TComprobanteReversionBancaria>(nucleo, id);
    if (es("TCOM_ODINERO"))
        return std::make_unique<TComprobanteOrdenDinero>(nucleo, id);
    if (es("TCOM_OCOMPRA"))
        return std::make_unique<TComprobanteOrdenCompra>(nucleo, id);
    if (es("TCOM_PRESTFIJA"))
        return std::make_unique<TComprobantePrestacionFija>(nucleo, id);
    // TCOM_PAGOORD vouchers print as cancellation receipts.
    if (es("TCOM_PAGOORD"))
        return std::make_unique<TComprobanteReciboCancelacion>(nucleo, id);
    return nullptr;
}
