/*
 * Turns a member's record into editable text fields and checks them, calculates the amount
 * approved for loans, tracks changes to the member's discount and form rows, and writes everything
 * back in one transaction. Cargar reads the record and the rows into locals and takes them into
 * the unit only once every read has succeeded; m_camposCargados and m_aprobadoCargado keep that
 * image, and HayCambios compares against it. Each Verificar* call sets one validity flag or drops
 * a typed amount. Faltantes and Habilitacion derive from these what may be saved. Grabar writes
 * the data, and TomarGrabacion marks it as the new stored image. Amounts are exact: decimals
 * become TFraccion, products are taken in 128 bits, and one division rounds them.
 */
#include "members/UEdicionSocio.h"

#include "core/uFunciones.h"
#include "members/UValidadores.h"

namespace {

// The placeholder of an unknown CUIL: neither checked nor searched for.
const QString kCuilDesconocido = QStringLiteral("00000000000");

// A decimal number as written ("0.83", "1.1000000000"): a numerator over a power of ten, so
// that an amount is multiplied by it exactly.
struct TFraccion
{
    // Holds the sign and every digit typed: "-1.25" is -125 over 100.
    __int128 numerador = 0;
    // Always a power of ten, from 1 (no decimals) up to 10^12 (twelve decimals).
    __int128 denominador = 1;
};

// Empty text, a lone sign, text with no digit, a second point, any other character and too many
// digits all give nothing. For example, "1,25" is read as 125/100, "-.5" as -5/10, "." as nothing
// and "1.2.3" as nothing.
std::optional<TFraccion> Fraccion(const QString &texto)
{
    QString t = texto.trimmed();
    // Either separator is accepted, so "0,83" and "0.83" give the same fraction.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negativo = t[0] == QLatin1Char('-');
        i = 1;
    }
    TFraccion f;
    bool punto = false, digito = false;
    int decimales = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        // Only the first point is a separator; a second one falls through to the character check
        // below and is rejected, since '.' is below '0'.
        if (c == u'.' && !punto) {
            punto = true;
            continue;
        }
        // At most 18 digits and 12 decimals: every product below fits in 128 bits.
        if (c < u'0' || c > u'9' || f.numerador >= 100000000000000000 || decimales == 12)
            return std::nullopt;
        digito = true;
        f.numerador = f.numerador * 10 + (c - u'0');
        if (punto) {
            f.denominador *= 10;
            ++decimales;
        }
    }
    // A sign or a point alone ("+", "-.") has no digit and is not a number.
    if (!digito)
        return std::nullopt;
    if (negativo)
        f.numerador = -f.numerador;
    return f;
}

__int128 Absoluto(__int128 v)
{
    return v < 0 ? -v : v;
}

// p / d (d > 0) to the nearest whole number: ties away from zero, or to the even one.
__int128 Dividir(__int128 p, __int128 d, bool tiesAlPar)
{
    // Both / and % truncate toward zero, so the remainder decides whether to move one step away
    // from zero. For example, with d = 10: p = 25 gives 2 when ties go to the even result and 3
    // otherwise, and p = -25 gives -3, because the quotient -2 is even only in the first case.
    const __int128 q = p / d;
    const __int128 doble = 2 * Absoluto(p % d);
    const bool arriba = doble > d || (doble == d && (!tiesAlPar || q % 2 != 0));
    return arriba ? q + (p < 0 ? -1 : 1) : q;
}

// importe x f as a computed amount: to the nearest ten-thousandth, ties to even.
Currency Por(Currency importe, const TFraccion &f)
{
    // The amount's ten-thousandths times the numerator, over the denominator. The result stays in
    // ten-thousandths, so no scale change is needed.
    return Currency::DesdeDiezmilesimos(
        int64_t(Dividir(__int128(importe.Diezmilesimos()) * f.numerador, f.denominador, true)));
}

// importe x f in whole cents, half away from zero.
Currency PorACentavos(Currency importe, const TFraccion &f)
{
    // Dividing by 100 more than the fraction's denominator turns ten-thousandths into cents within
    // the same rounded division, so only one rounding happens.
    return Currency::DesdeCentavos(int64_t(
        Dividir(__int128(importe.Diezmilesimos()) * f.numerador, f.denominador * 100, false)));
}

// The text of a masked date field; empty when nothing was typed.
QString TextoFecha(const QString &texto)
{
    // The mask's slashes alone count as nothing typed. Otherwise the text is returned as it came,
    // untrimmed.
    return QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : texto;
}

// EValida "La fecha %s es inválida" when the text is not a date.
QDate LeerFecha(const QString &texto)
{
    const QString t = TextoFecha(texto);
    // An empty field is a null date, not an error, so optional dates pass here.
    if (t.isEmpty())
        return QDate();
    try {
        return CadenaAFecha(t);
    } catch (const EConversion &) {
        throw EValida(QStringLiteral("La fecha %1 es inválida").arg(t));
    }
}

// Both empty and malformed texts are invalid here. It is used for dates that must be present.
bool FechaValida(const QString &texto)
{
    try {
        return !LeerFecha(texto).isNull();
    } catch (const EValida &) {
        return false;
    }
}

bool Lleno(const QString &texto)
{
    return !texto.trimmed().isEmpty();
}

bool DocumentoValido(const QString &texto)
{
    // An empty number passes this check. Its absence is reported separately, by the callers that
    // test Lleno.
    for (QChar c : texto)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    return true;
}

bool CuilValido(const QString &cuil)
{
    // The unknown-CUIL placeholder is accepted without running the CUIT check digit.
    return cuil == kCuilDesconocido || TValidadorCUIT().Validar(cuil);
}

bool EnLista(const QList<TOpcionSocio> &lista, const QString &codigo)
{
    for (const TOpcionSocio &o : lista)
        if (o.codigo == codigo)
            return true;
    return false;
}

QList<TOpcionSocio> Opciones(const cRecSet *filas, const QString &columnaId)
{
    QList<TOpcionSocio> lista;
    // Walks the linked rows through Siguiente and pairs each row's id column with its
    // "descripcion" column, keeping the order of the rows.
    for (const cRecSet *r = filas; r; r = r->Siguiente())
        lista.append({r->Valor(columnaId), r->Valor(QStringLiteral("descripcion"))});
    return lista;
}

// The amounts socios keeps are decimal(12,2): ten whole digits at most.
bool ImporteEnRango(Currency importe)
{
    // The bound is strict and applies to both signs: 9,999,999,999.99 passes, while
    // 10,000,000,000.00 and its negative fail.
    const Currency maximo = Currency::DesdeEntero(10000000000);
    return importe < maximo && -importe < maximo;
}

// The increase the user may give, as the decimal it was given as (0.1, not the double below).
TFraccion Aumento(const TSessionBase *sesion)
{
    // Going through ten fixed decimals turns the session's double into the decimal it was meant
    // as. For example, 0.1 becomes "0.1000000000", which is 10^9 over 10^10. Without a session the
    // increase is 0, and if the text cannot be read it is the zero fraction.
    const double plus = sesion ? sesion->PorcentajePlus() : 0;
    return Fraccion(QString::number(plus, 'f', 10)).value_or(TFraccion());
}

// The record compared as the user reads it: a masked date with nothing typed is no date, an
// amount is its value whatever its spelling, and line ends are those of the text box.
TCamposSocio Comparable(TCamposSocio c)
{
    for (QString *f : {&c.fechaNacimiento, &c.fechaIngreso, &c.fechaBaja, &c.fechaCertificacion})
        *f = TextoFecha(*f);
    for (QString *importe : {&c.sueldoBruto, &c.aprobado})
        if (const auto v = Currency::DesdeTexto(importe->trimmed()))
            *importe = v->Texto(4);
    c.observaciones.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return c;
}

QString IdDefinicionCuenta(TTipoCuentaBanco tipo)
{
    switch (tipo) {
    case TTipoCuentaBanco::CajaAhorro:
        return QStringLiteral("TCTA_CA");
    case TTipoCuentaBanco::CuentaCorriente:
        return QStringLiteral("TCTA_CC");
    case TTipoCuentaBanco::Ninguna:
        break;
    }
    return QStringLiteral("TCTA_NINGUNA");
}

} // namespace

Currency LimiteAumentoAprobado(Currency base, const TSessionBase *sesion)
{
    const TFraccion aumento = Aumento(sesion);
    // The limit is the base times (1 + increase), rounded to cents. For example, with a base of
    // 600.00 and a plus of 0.1, the fraction is 11·10^9 over 10^10. Then 6,000,000 ten-thousandths
    // × 11·10^9 / 10^12 gives 66,000 cents, which is 660.00.
    return PorACentavos(base, {aumento.denominador + aumento.numerador, aumento.denominador});
}

QString MensajeAumentoNoAutorizado(const TSessionBase *sesion)
{
    const double plus = sesion ? sesion->PorcentajePlus() : 0;
    // The session's fraction is shown as a percentage with two decimals: 0.1 becomes "10.00".
    return QStringLiteral("No está autorizado a aumentar el importe aprobado más allá del %1%")
        .arg(TextoDecimal(plus * 100, 2));
}

// The shown approved amount comes from the default m_aprobado, and the loaded image is taken after
// that, so a fresh unit reports no changes.
TEdicionSocio::TEdicionSocio(CMutual &mutual) : m_mutual(mutual), m_campos(CamposVacios())
{
    RestablecerAprobado();
    m_camposCargados = m_campos;
}

TEdicionSocio::~TEdicionSocio() = default;

void TEdicionSocio::AsignarModoConsulta(bool consulta)
{
    // Leaving consultation always goes to editing, even for a unit that was in Nuevo. A false
    // argument leaves Nuevo or Edicion as they are.
    if (consulta)
        m_modo = TModoEdicion::Consulta;
    else if (m_modo == TModoEdicion::Consulta)
        m_modo = TModoEdicion::Edicion;
}

void TEdicionSocio::CargarListas(const TAlFallar &alFallar)
{
    TServicioSocios s = Servicio();
    // Every list is cleared first, so a list whose read fails stays empty instead of keeping the
    // previous one. Each read fails on its own and reports its message through alFallar, if one is
    // given. The reads after it still run.
    m_listas = TListasSocio();
    m_dependencias.clear();
    m_descAportes.clear();
    auto leer = [&](const QString &queNoSePudo, auto accion) {
        try {
            accion();
        } catch (const std::exception &e) {
            if (alFallar)
                alFallar(queNoSePudo, e);
        }
    };
    leer(QStringLiteral("No se pudieron leer los parámetros de los socios"), [&] {
        const QString v = s.Parametro(QStringLiteral("DESC_APORTES"));
        // A parameter that is not a decimal leaves m_descAportes empty. AprobadoCalculado then
        // counts no contributions at all.
        if (!Fraccion(v))
            throw EValida(QStringLiteral("'%1' no es un número válido").arg(v));
        m_descAportes = v;
    });
    leer(QStringLiteral("No se pudieron buscar las localidades"), [&] {
        m_listas.localidades =
            Opciones(s.ListarLocalidades().get(), QStringLiteral("id_localidad"));
    });
    leer(QStringLiteral("No se pudieron buscar los tipos de documento"), [&] {
        m_listas.tiposDocumento =
            Opciones(s.ListarTiposDocumento().get(), QStringLiteral("id_tipo_documento"));
    });
    leer(QStringLiteral("No se pudieron listar las dependencias"), [&] {
        // The rates and initial levels are built in a local hash and are assigned only after the
        // option list is built, so a failure leaves both empty together. A missing or unreadable
        // porcent_aprob counts as the default amount.
        auto deps = s.ListarDependencias();
        QHash<QString, TDependencia> datos;
        for (const cRecSet *r = deps.get(); r; r = r->Siguiente())
            datos.insert(r->Valor(QStringLiteral("id_analitica")),
                         {Currency::DesdeTexto(r->Valor(QStringLiteral("porcent_aprob")))
                              .value_or(Currency()),
                          r->Valor(QStringLiteral("nivel_inicial_socios"))});
        m_listas.dependencias = Opciones(deps.get(), QStringLiteral("id_analitica"));
        m_dependencias = std::move(datos);
    });
    leer(QStringLiteral("No se pudieron listar los tipos de empleado"), [&] {
        m_listas.tiposEmpleado =
            Opciones(s.ListarTiposEmpleado().get(), QStringLiteral("id_tipo_empleado"));
    });
    leer(QStringLiteral("No se pudieron listar los tipos de socio"), [&] {
        m_listas.tiposSocio = Opciones(s.ListarTiposSocio().get(), QStringLiteral("id_tipo_socio"));
    });
    leer(QStringLiteral("No se pudieron listar los motivos de alta"), [&] {
        m_listas.motivosAlta =
            Opciones(s.ListarMotivosAlta().get(), QStringLiteral("id_motivo_alta"));
    });
    leer(QStringLiteral("No se pudieron listar los estados posibles de los socios"), [&] {
        auto estados = Opciones(s.ListarEstadosSocios().get(), QStringLiteral("id_estado"));
        // The first entry means no state.
        estados.prepend({QString(), QStringLiteral("OK")});
        m_listas.estados = estados;
    });
}

// ---- the member ----

TCamposSocio TEdicionSocio::CamposVacios()
{
    TCamposSocio c;
    c.fechaIngreso = FechaATexto(QDate::currentDate());
    c.sueldoBruto = QStringLiteral("0.00");
    return c;
}

QStringList TEdicionSocio::Cargar(const QString &codigo)
{
    // An empty code, or a code with no record or no editable row, yields blank fields and an empty
    // loaded code, that is, a new member. Any service exception leaves the unit's previous member
    // untouched, because members are only assigned at the end.
    TServicioSocios s = Servicio();
    QStringList avisos;
    TCamposSocio c = CamposVacios();
    TValidezSocio validez;
    Currency aprobado;
    QString codigoCargado;
    QString imagenFila;
    std::unique_ptr<cSocio> imagen;
    if (!codigo.isEmpty()) {
        // The record first: an expired certified level is withdrawn before the row is read.
        auto socio = s.CargarSocio(codigo);
        // Without a record the row is not searched, so the member counts as not found.
        auto fila = socio ? s.BuscarSocioParaEditar(codigo) : nullptr;
        if (fila) {
            const cRecSet *f = fila.get();
            auto v = [&](const char *col) { return f->Valor(QLatin1String(col)); };
            // A stored code the list lacks is left unchosen, and said.
            auto elegir = [&](QString &campo, const QList<TOpcionSocio> &lista, const char *col,
                              const QString &mensaje) {
                campo = v(col);
                if (!campo.isEmpty() && !EnLista(lista, campo)) {
                    avisos << mensaje.arg(campo);
                    campo.clear();
                }
            };
            c.apellido = v("apellido");
            c.nombre = v("nombre");
            elegir(c.idTipoDocumento, m_listas.tiposDocumento, "id_tipo_documento",
                   QStringLiteral("No se encontró el tipo de documento %1"));
            c.nroDocumento = v("nro_documento");
            c.fechaNacimiento = v("fecha_nacimiento");
            const QString sexo = v("sexo");
            // Any stored value other than "M" or "F" leaves the choice empty, so Faltantes lists
            // "Sexo".
            c.sexo = sexo == QLatin1String("M") || sexo == QLatin1String("F") ? sexo : QString();
            c.domicilio = v("domicilio");
            elegir(c.idLocalidad, m_listas.localidades, "id_localidad",
                   QStringLiteral("No se encontró la localidad %1"));
            c.codigoPostal = v("codigo_postal");
            c.telefonoP = v("telefono_p");
            c.celular = v("celular");
            c.email = v("email");
            elegir(c.idDependencia, m_listas.dependencias, "iddependencia",
                   QStringLiteral("No se encontró la dependencia %1"));
            c.legajo = v("legajo");
            c.lugarTrabajo = v("lugar_trabajo");
            c.telefonoL = v("telefono_l");
            c.cuil = v("cuil");
            elegir(c.idTipoEmpleado, m_listas.tiposEmpleado, "id_tipo_empleado",
                   QStringLiteral("No se encontró el tipo de empleado %1"));
            c.sueldoBruto = v("sueldobruto");
            c.diaCobro = v("dia_cobro");
            elegir(c.idTipoSocio, m_listas.tiposSocio, "id_tipo_socio",
                   QStringLiteral("No se encontró el tipo de socio %1"));
            c.referencia = v("referencia");
            c.fechaCertificacion = v("fecha_certificacion");
            const QString tipoCuenta = v("tipo_cuenta_banco");
            // The stored account type is compared with the mutual's definitions for savings and
            // current accounts. Any other value, empty included, reads as no account.
            c.tipoCuentaBanco =
                tipoCuenta == m_mutual.Definicion(IdDefinicionCuenta(TTipoCuentaBanco::CajaAhorro))
                    ? TTipoCuentaBanco::CajaAhorro
                : tipoCuenta ==
                        m_mutual.Definicion(IdDefinicionCuenta(TTipoCuentaBanco::CuentaCorriente))
                    ? TTipoCuentaBanco::CuentaCorriente
                    : TTipoCuentaBanco::Ninguna;
            c.cbu1 = v("cbu1");
            c.cbu2 = v("cbu2");
            c.cobraAdelanto = v("cobra_adelanto") == QLatin1String("1");
            c.debitoAutorizado = v("debito_autorizado") == QLatin1String("1");
            // The level comes from the record read first, not from the row.
            c.nivel = QString::number(socio->nivel);
            c.nivelAnterior = v("nivel_anterior");
            c.fechaIngreso = v("fecha_ingreso");
            c.fechaBaja = v("fecha_baja");
            elegir(c.idMotivoAlta, m_listas.motivosAlta, "id_motivo_alta",
                   QStringLiteral("No se encontró el motivo de alta %1"));
            const QString estado = v("id_estado");
            if (estado.isEmpty() || EnLista(m_listas.estados, estado)) {
                c.idEstado = estado;
            } else {
                avisos << QStringLiteral("No se encontró el estado %1").arg(estado);
                c.idEstado.reset();
            }
            c.codigoCobranza = v("codigo_cobranza");
            c.observaciones = v("observaciones");
            c.verificarDatos = v("verificar_datos") == QLatin1String("1");

            // A valid stored member can be saved without retyping its keys.
            validez.cuil = CuilValido(c.cuil);
            validez.cbu1 = TValidadorCBU().ValidarBloque1(c.cbu1);
            validez.cbu2 = TValidadorCBU().ValidarBloque2(c.cbu2);
            validez.documento = DocumentoValido(c.nroDocumento);
            aprobado = Currency::DesdeTexto(v("aprobado")).value_or(Currency());
            codigoCargado = codigo;
            imagenFila = v("imagen");
            imagen = std::move(socio);
        }
    }

    // Every discount concept is a row that starts hidden. The member's own concepts are switched
    // to Ignorar with their stored amount, so a concept missing from the list is never shown.
    QList<TDescuentoPendiente> descuentos;
    auto conceptos = s.ListarConceptosDescuento();
    for (const cRecSet *r = conceptos.get(); r; r = r->Siguiente())
        descuentos.append({r->Valor(QStringLiteral("id_descuento")),
                           r->Valor(QStringLiteral("descripcion")), Currency(),
                           TEstadoPendiente::NoMostrar});
    QList<TFormularioPendiente> noPresentados, presentados;
    auto no = s.ListarFormulariosNoPresentados(codigoCargado);
    for (const cRecSet *r = no.get(); r; r = r->Siguiente())
        noPresentados.append({r->Valor(QStringLiteral("id_formulario")),
                              r->Valor(QStringLiteral("descripcion")), TEstadoPendiente::Ignorar});
    // A new member has no discounts of its own and no presented forms.
    if (!codigoCargado.isEmpty()) {
        auto propios = s.ListarDescuentosSocio(codigoCargado);
        for (const cRecSet *r = propios.get(); r; r = r->Siguiente())
            for (TDescuentoPendiente &d : descuentos)
                if (d.concepto == r->Valor(QStringLiteral("id_descuento"))) {
                    d.importe = Currency::DesdeTexto(r->Valor(QStringLiteral("importe")))
                                    .value_or(Currency());
                    d.estado = TEstadoPendiente::Ignorar;
                }
        auto si = s.ListarFormulariosPresentados(codigoCargado);
        for (const cRecSet *r = si.get(); r; r = r->Siguiente())
            presentados.append({r->Valor(QStringLiteral("id_formulario")),
                                r->Valor(QStringLiteral("descripcion")),
                                TEstadoPendiente::Ignorar});
    }

    // Everything was read: the unit takes the member.
    m_codigo = codigoCargado;
    m_campos = c;
    m_validez = validez;
    m_aprobado = aprobado;
    m_imagenFila = imagenFila;
    m_imagenAnterior = std::move(imagen);
    m_descuentos = descuentos;
    m_noPresentados = noPresentados;
    m_presentados = presentados;
    // Loading keeps consultation mode. Any other mode becomes editing, and Nuevo sets its own mode
    // afterwards.
    if (m_modo != TModoEdicion::Consulta)
        m_modo = TModoEdicion::Edicion;
    RestablecerAprobado();
    // Remembering the calculation that is in force means AprobadoAjustado reduces nothing until
    // the salary, the dependency or the discounts change.
    m_calculadoVigente = AprobadoCalculado();
    m_aviso.reset();
    m_camposCargados = m_campos;
    m_aprobadoCargado = m_aprobado;
    return avisos;
}

void TEdicionSocio::Nuevo()
{
    // Consultation cannot start a new member. Cargar sets editing, so the mode is set to Nuevo
    // only after it.
    if (ModoConsulta())
        return;
    Cargar(QString());
    m_modo = TModoEdicion::Nuevo;
}

// ---- field checks ----

std::optional<QString> TEdicionSocio::VerificarDocumento()
{
    const QString t = m_campos.nroDocumento;
    // The flag is stored even when the text is valid, because Faltantes reads it and does not
    // check again.
    m_validez.documento = DocumentoValido(t);
    if (!m_validez.documento)
        return QStringLiteral("El número de documento %1 es inválido. Sólo se aceptan dígitos "
                              "numéricos y puntos")
            .arg(t);
    return std::nullopt;
}

std::optional<QString> TEdicionSocio::VerificarCUIL()
{
    const QString cuil = m_campos.cuil.trimmed();
    // An empty CUIL is not valid, but it gives no message: Faltantes reports it as missing
    // instead.
    m_validez.cuil = !cuil.isEmpty() && CuilValido(cuil);
    if (!cuil.isEmpty() && !m_validez.cuil)
        return QStringLiteral("El CUIL %1 es inválido").arg(cuil);
    return std::nullopt;
}

PRecSet TEdicionSocio::CUILDuplicados()
{
    const QString cuil = m_campos.cuil.trimmed();
    // Nothing is searched for an empty, placeholder or malformed CUIL. The loaded code goes with
    // the search, and it is empty for a new member.
    if (cuil.isEmpty() || cuil == kCuilDesconocido || !TValidadorCUIT().Validar(cuil))
        return nullptr;
    return Servicio().BuscarCUILDuplicado(cuil, m_codigo);
}

void TEdicionSocio::RechazarCUIL()
{
    // Clearing both the field and the flag makes Faltantes list "C.U.I.L." until another CUIL is
    // typed.
    m_campos.cuil.clear();
    m_validez.cuil = false;
}

std::optional<QString> TEdicionSocio::VerificarCBU1()
{
    const QString t = m_campos.cbu1;
    // The flag always follows the validator, but an empty block gives no message. Whether empty
    // blocks are acceptable depends on the account type, as decided in Faltantes.
    m_validez.cbu1 = TValidadorCBU().ValidarBloque1(t);
    if (!t.isEmpty() && !m_validez.cbu1)
        return QStringLiteral("El primer bloque de la CBU es inválido");
    return std::nullopt;
}

std::optional<QString> TEdicionSocio::VerificarCBU2()
{
    const QString t = m_campos.cbu2;
    m_validez.cbu2 = TValidadorCBU().ValidarBloque2(t);
    if (!t.isEmpty() && !m_validez.cbu2)
        return QStringLiteral("El segundo bloque de la CBU es inválido");
    return std::nullopt;
}

std::optional<QString> TEdicionSocio::VerificarSueldo()
{
    // The shown approved amount goes back to the value in force first, so a typed but unchecked
    // approved amount is dropped. A salary that is empty or invalid stops before any adjustment.
    RestablecerAprobado();
    if (Lleno(m_campos.sueldoBruto) && !Sueldo())
        return QStringLiteral("El importe ingresado es inválido");
    AjustarAprobado();
    return std::nullopt;
}

std::optional<QString> TEdicionSocio::VerificarAprobado()
{
    const auto valor = Currency::DesdeTexto(m_campos.aprobado.trimmed());
    std::optional<QString> error;
    // The checks run in order: whether the text reads as an amount and is in range, then its sign,
    // then the limit. Zero passes all three. For example, with a calculated 600.00 and a plus of
    // 0.1, 660.00 is accepted.
    if (!valor || !ImporteEnRango(*valor)) {
        error = QStringLiteral("El importe ingresado es inválido");
    } else if (valor->Signo() < 0) {
        error = QStringLiteral("El importe debe ser mayor a 0");
    } else if (*valor > LimiteAprobado()) {
        // The typed value as typed against the limit in cents: 660.01 is over 660.00.
        error = MensajeAumentoNoAutorizado(m_mutual.Sesion());
    }
    if (error) {
        RestablecerAprobado();
        return error;
    }
    // Accepting the amount also accepts the current calculation, so a later change only reduces it
    // if the new limit falls below it.
    m_aprobado = *valor;
    m_calculadoVigente = AprobadoCalculado();
    return std::nullopt;
}

void TEdicionSocio::ElegirDependencia()
{
    // Only a new member takes the dependency's initial level; a stored member keeps its own.
    if (ModoNuevo())
        m_campos.nivel = m_dependencias.value(m_campos.idDependencia).nivelInicial;
    RestablecerAprobado();
    AjustarAprobado();
}

std::optional<QString> TEdicionSocio::VerificarFecha(const QString &texto) const
{
    // Only the text is checked. An empty field passes, and a malformed date returns LeerFecha's
    // message.
    try {
        LeerFecha(texto);
    } catch (const EValida &e) {
        return e.Mensaje();
    }
    return std::nullopt;
}

std::optional<QString> TEdicionSocio::VerificarFechaNacimiento()
{
    return VerificarFecha(m_campos.fechaNacimiento);
}

std::optional<QString> TEdicionSocio::VerificarFechaIngreso()
{
    return VerificarFecha(m_campos.fechaIngreso);
}

std::optional<QString> TEdicionSocio::VerificarFechaBaja()
{
    return VerificarFecha(m_campos.fechaBaja);
}

std::optional<QString> TEdicionSocio::VerificarFechaCertificacion()
{
    return VerificarFecha(m_campos.fechaCertificacion);
}

// ---- amounts ----

// The salary, the employer or the discounts changed: the amount in force is shown again,
// dropping what was typed and not yet checked.
void TEdicionSocio::RestablecerAprobado()
{
    m_campos.aprobado = m_aprobado.Texto(2);
}

std::optional<Currency> TEdicionSocio::AprobadoAjustado() const
{
    // Without a salary that is an amount nothing is calculated yet.
    if (!Sueldo() || AprobadoCalculado() == m_calculadoVigente)
        return std::nullopt;
    const Currency limite = LimiteAprobado();
    return m_aprobado > limite ? std::optional<Currency>(limite) : std::nullopt;
}

QString TEdicionSocio::AvisoAprobadoReducido(Currency importe)
{
    return QStringLiteral("El importe aprobado se redujo a %1, el máximo autorizado")
        .arg(importe.Texto(2));
}

void TEdicionSocio::AjustarAprobado()
{
    // Without a valid salary, even the calculation in force is left as it was.
    if (!Sueldo())
        return;
    if (const auto ajustado = AprobadoAjustado()) {
        m_aprobado = *ajustado;
        m_aviso = AvisoAprobadoReducido(*ajustado);
    }
    m_calculadoVigente = AprobadoCalculado();
    RestablecerAprobado();
}

std::optional<QString> TEdicionSocio::TomarAviso()
{
    // The warning is handed out once and cleared, so the caller shows each reduction a single
    // time.
    return std::exchange(m_aviso, std::nullopt);
}

std::optional<Currency> TEdicionSocio::Sueldo() const
{
    const auto sueldo = Currency::DesdeTexto(m_campos.sueldoBruto.trimmed());
    // Text that cannot be read and amounts beyond decimal(12,2) both count as no salary.
    return sueldo && ImporteEnRango(*sueldo) ? sueldo : std::nullopt;
}

Currency TEdicionSocio::TotalDescuentos() const
{
    Currency total;
    // Sums only the rows that DelSocio accepts, whether they are stored or pending, so removed and
    // hidden rows can drop out of the total.
    for (const TDescuentoPendiente &d : m_descuentos)
        if (d.DelSocio())
            total += d.importe;
    return total;
}

Currency TEdicionSocio::AprobadoCalculado() const
{
    // A zero or missing salary calculates zero, before any contributions or discounts are applied.
    const auto sueldo = Sueldo();
    if (!sueldo || sueldo->EsCero())
        return Currency();
    const auto aportes = Fraccion(m_descAportes);
    // Net pay is the salary times the DESC_APORTES fraction, rounded to ten-thousandths with ties
    // to even, minus the discounts. Without a valid parameter it is just minus the discounts. For
    // example, a salary of 1000.00 at 0.83 gives 830.00, and a 100.00 discount leaves 730.00.
    const Currency neto = (aportes ? Por(*sueldo, *aportes) : Currency()) - TotalDescuentos();
    const Currency porcentaje = m_dependencias.value(m_campos.idDependencia).porcentAprob;
    // The net is taken times the dependency's porcent_aprob and rounded to cents. For example,
    // 730.00 at 0.60 gives 438.00. A negative or zero result becomes the default amount.
    const Currency b = PorACentavos(neto, {porcentaje.Diezmilesimos(), Currency::Escala});
    return b.Signo() > 0 ? b : Currency();
}

Currency TEdicionSocio::LimiteAprobado() const
{
    // Both the approved field check and the reduction use this same bound, so they always agree.
    return LimiteAumentoAprobado(AprobadoCalculado(), m_mutual.Sesion());
}

// ---- pending rows ----

bool TEdicionSocio::AgregarDescuento(int indice, Currency importe)
{
    // The amount is rounded to cents before the sign test, so anything that rounds to zero is
    // refused. An index out of range, a concept the member already has and a read-only unit are
    // refused too.
    const Currency centavos = importe.RedondeadoACentavos();
    if (!Editable() || indice < 0 || indice >= m_descuentos.size() ||
        m_descuentos[indice].DelSocio() || centavos.Signo() <= 0)
        return false;
    TDescuentoPendiente &d = m_descuentos[indice];
    d.importe = centavos;
    // A row stored and removed in this session is updated; otherwise it is inserted.
    d.estado = d.estado == TEstadoPendiente::Baja ? TEstadoPendiente::Modificacion
                                                  : TEstadoPendiente::Alta;
    RestablecerAprobado();
    AjustarAprobado();
    return true;
}

bool TEdicionSocio::QuitarDescuento(int indice)
{
    if (!Editable() || indice < 0 || indice >= m_descuentos.size() ||
        !m_descuentos[indice].DelSocio())
        return false;
    // A stored row that was kept or modified becomes Baja and is deleted on save.
    TDescuentoPendiente &d = m_descuentos[indice];
    // A row inserted in this session was never stored.
    d.estado =
        d.estado == TEstadoPendiente::Alta ? TEstadoPendiente::NoMostrar : TEstadoPendiente::Baja;
    RestablecerAprobado();
    AjustarAprobado();
    return true;
}

bool TEdicionSocio::ModificarDescuento(int indice, Currency importe)
{
    // Only a row the member has can change. An inserted row stays Alta and is inserted with the
    // new amount.
    const Currency centavos = importe.RedondeadoACentavos();
    if (!Editable() || indice < 0 || indice >= m_descuentos.size() ||
        !m_descuentos[indice].DelSocio() || centavos.Signo() <= 0)
        return false;
    TDescuentoPendiente &d = m_descuentos[indice];
    d.importe = centavos;
    // A stored row that was untouched becomes an update; Alta and Modificacion keep their state.
    if (d.estado == TEstadoPendiente::Ignorar)
        d.estado = TEstadoPendiente::Modificacion;
    RestablecerAprobado();
    AjustarAprobado();
    return true;
}

bool TEdicionSocio::PresentarFormulario(int indice)
{
    if (!Editable() || indice < 0 || indice >= m_noPresentados.size())
        return false;
    // The form moves to the end of the other list, so indexes in both lists shift after each call.
    TFormularioPendiente f = m_noPresentados.takeAt(indice);
    // A stored form taken out and put back is stored as it was.
    f.estado =
        f.estado == TEstadoPendiente::Baja ? TEstadoPendiente::Ignorar : TEstadoPendiente::Alta;
    m_presentados.append(f);
    return true;
}

bool TEdicionSocio::RetirarFormulario(int indice)
{
    // This mirrors PresentarFormulario: withdrawing a form presented in this session cancels it,
    // and withdrawing a stored one marks it for deletion.
    if (!Editable() || indice < 0 || indice >= m_presentados.size())
        return false;
    TFormularioPendiente f = m_presentados.takeAt(indice);
    f.estado =
        f.estado == TEstadoPendiente::Alta ? TEstadoPendiente::Ignorar : TEstadoPendiente::Baja;
    m_noPresentados.append(f);
    return true;
}

// ---- actions ----

bool TEdicionSocio::CamposRequeridos() const
{
    // Only presence is checked here, apart from the two required dates. Key validity is left to
    // Faltantes.
    const TCamposSocio &c = m_campos;
    for (const QString *t : {&c.apellido, &c.nombre, &c.nroDocumento, &c.domicilio, &c.codigoPostal,
                             &c.telefonoP, &c.celular, &c.email, &c.telefonoL, &c.legajo, &c.cuil,
                             &c.sueldoBruto, &c.diaCobro, &c.nivel, &c.aprobado, &c.lugarTrabajo})
        if (!Lleno(*t))
            return false;
    for (const QString *codigo : {&c.idTipoDocumento, &c.sexo, &c.idLocalidad, &c.idDependencia,
                                  &c.idTipoEmpleado, &c.idTipoSocio, &c.idMotivoAlta})
        if (codigo->isEmpty())
            return false;
    // A chosen state may be the empty "no state" entry. Only a stored state that is not in the
    // list leaves the value unset.
    return c.idEstado.has_value() && FechaValida(c.fechaNacimiento) && FechaValida(c.fechaIngreso);
}

QStringList TEdicionSocio::Faltantes() const
{
    const TCamposSocio &c = m_campos;
    QStringList f;
    // An empty optional date adds nothing, and any typed date that does not parse is marked
    // "(inválida)".
    auto fecha = [&](const QString &texto, const QString &rotulo, bool requerida) {
        if (TextoFecha(texto).isEmpty()) {
            if (requerida)
                f << rotulo;
        } else if (!FechaValida(texto)) {
            f << rotulo + QStringLiteral(" (inválida)");
        }
    };
    // In consultation, only the leaving date can be typed, so it is the only field checked, and
    // only for users who may set it.
    if (ModoConsulta()) {
        if (m_permisos.Tiene(pabmsFechaBaja))
            fecha(c.fechaBaja, QStringLiteral("Fecha de baja"), false);
        return f;
    }
    auto texto = [&](const QString &t, const QString &rotulo) {
        if (!Lleno(t))
            f << rotulo;
    };
    auto lista = [&](const QString &codigo, const QString &rotulo) {
        if (codigo.isEmpty())
            f << rotulo;
    };
    // An empty field is reported as missing, and a filled one whose flag is false as invalid. For
    // the documento and cuil rows, the flag comes from the last Verificar call or from loading.
    auto valido = [&](const QString &t, bool esValido, const QString &rotulo) {
        if (!Lleno(t))
            f << rotulo;
        else if (!esValido)
            f << rotulo + QStringLiteral(" (inválido)");
    };
    // In the order of the form's tabs.
    texto(c.apellido, QStringLiteral("Apellido"));
    texto(c.nombre, QStringLiteral("Nombre"));
    lista(c.idTipoDocumento, QStringLiteral("Tipo de documento"));
    valido(c.nroDocumento, m_validez.documento, QStringLiteral("Número de documento"));
    fecha(c.fechaNacimiento, QStringLiteral("Fecha de Nacimiento"), true);
    lista(c.sexo, QStringLiteral("Sexo"));
    texto(c.domicilio, QStringLiteral("Domicilio"));
    lista(c.idLocalidad, QStringLiteral("Localidad"));
    texto(c.codigoPostal, QStringLiteral("C.P."));
    texto(c.telefonoP, QStringLiteral("Teléfono Particular"));
    texto(c.celular, QStringLiteral("Celular"));
    texto(c.email, QStringLiteral("e-mail"));
    lista(c.idDependencia, QStringLiteral("Dependencia"));
    texto(c.legajo, QStringLiteral("Legajo"));
    valido(c.cuil, m_validez.cuil, QStringLiteral("C.U.I.L."));
    texto(c.lugarTrabajo, QStringLiteral("Lugar de Trabajo"));
    texto(c.telefonoL, QStringLiteral("Teléfono Laboral"));
    lista(c.idTipoEmpleado, QStringLiteral("Tipo de Empleado"));
    valido(c.sueldoBruto, Sueldo().has_value(), QStringLiteral("Sueldo Bruto"));
    texto(c.diaCobro, QStringLiteral("Dia Cobro Haberes"));
    lista(c.idTipoSocio, QStringLiteral("Tipo de Socio"));
    fecha(c.fechaCertificacion, QStringLiteral("Fecha de certificación"), false);
    // Both bank-key blocks valid, or, without an account, both empty.
    const bool ninguna = c.tipoCuentaBanco == TTipoCuentaBanco::Ninguna;
    const bool sinCbu = c.cbu1.isEmpty() && c.cbu2.isEmpty();
    // For example, a savings account with both blocks empty lists "C.B.U.", and one bad block
    // lists "C.B.U. (inválida)". With no account, both blocks empty pass, but a lone typed block
    // still has to be valid.
    if (!(m_validez.cbu1 && m_validez.cbu2) && !(ninguna && sinCbu))
        f << (sinCbu ? QStringLiteral("C.B.U.") : QStringLiteral("C.B.U. (inválida)"));
    texto(c.nivel, QStringLiteral("Nivel"));
    fecha(c.fechaIngreso, QStringLiteral("Fecha de ingreso"), true);
    fecha(c.fechaBaja, QStringLiteral("Fecha de baja"), false);
    lista(c.idMotivoAlta, QStringLiteral("Motivo de alta"));
    if (!c.idEstado)
        f << QStringLiteral("Estado");
    texto(c.aprobado, QStringLiteral("Aprobado para Prestamos"));
    return f;
}

bool TEdicionSocio::HayCambios() const
{
    // Comparable normalizes both sides, so retyping "100" as "100.00" or clearing a date mask
    // counts as no change.
    if (Comparable(m_campos) != Comparable(m_camposCargados) || m_aprobado != m_aprobadoCargado)
        return true;
    // Any pending insert, update or delete of a discount is a change.
    for (const TDescuentoPendiente &d : m_descuentos)
        if (d.estado != TEstadoPendiente::Ignorar && d.estado != TEstadoPendiente::NoMostrar)
            return true;
    // Any moved form is a change, since only Ignorar means stored as it is.
    for (const QList<TFormularioPendiente> *lista : {&m_noPresentados, &m_presentados})
        for (const TFormularioPendiente &f : *lista)
            if (f.estado != TEstadoPendiente::Ignorar)
                return true;
    return false;
}

THabilitacionSocio TEdicionSocio::Habilitacion() const
{
    const bool c = ModoConsulta();
    const TPermisosABMSocios &p = m_permisos;
    THabilitacionSocio h;
    // A member who has left is read-only except for the leaving date.
    h.datos = !c;
    h.sueldo = !c && p.Tiene(pabmsSueldo);
    h.aprobado = !c && p.Tiene(pabmsAprobado);
    h.nivel = !c && p.Tiene(pabmsNivel);
    h.codigoCobranza = !c && p.Tiene(pabmsCodigoCobranza);
    // A new member may always type the bank key; a stored one needs the permission to change it.
    h.cbu = !c && (ModoNuevo() || p.Tiene(pabmsCBUModificacion));
    h.verificarDatos = !c && p.Tiene(pabmsVerificarDatos);
    h.fechaBaja = p.Tiene(pabmsFechaBaja);
    h.observaciones = !c && p.Tiene(pabmsObservaciones);
    h.fechaCertificacion = !c && p.Tiene(pabmsFechaCertificacion);
    const bool ninguna = m_campos.tipoCuentaBanco == TTipoCuentaBanco::Ninguna;
    h.cbuRequerida = !ninguna;
    // Starting a new member is offered only while editing a stored one.
    h.nuevo = !ModoNuevo() && !c;
    h.cancelar = !c;
    h.buscar = !c;
    // Every required field, valid keys and dates (Faltantes says which are not).
    h.grabar = (!c || p.Tiene(pabmsFechaBaja)) && Faltantes().isEmpty();
    return h;
}

TDatosSocio TEdicionSocio::Datos() const
{
    const TCamposSocio &c = m_campos;
    TDatosSocio d;
    d.apellido = c.apellido.trimmed();
    d.nombre = c.nombre.trimmed();
    d.idTipoDocumento = c.idTipoDocumento;
    d.nroDocumento = c.nroDocumento.trimmed();
    d.fechaNacimiento = LeerFecha(c.fechaNacimiento);
    d.sexo = c.sexo;
    // Names and keys are searched and compared: without surrounding blanks. Free text as
    // typed.
    d.domicilio = c.domicilio;
    d.idLocalidad = c.idLocalidad;
    d.codigoPostal = c.codigoPostal;
    d.telefonoP = c.telefonoP;
    d.idDependencia = c.idDependencia;
    d.legajo = c.legajo.trimmed();
    d.telefonoL = c.telefonoL;
    d.idTipoEmpleado = c.idTipoEmpleado;
    d.cuil = c.cuil.trimmed();
    const auto sueldo = Sueldo();
    // Invalid dates throw EValida from LeerFecha and an invalid salary throws here, before
    // anything is written.
    if (!sueldo)
        throw EValida(QStringLiteral("El importe ingresado es inválido"));
    d.sueldoBruto = *sueldo;
    d.diaCobro = c.diaCobro;
    // The account type is stored as the mutual's definition for it, the same values Cargar
    // compares against.
    d.tipoCuentaBanco = m_mutual.Definicion(IdDefinicionCuenta(c.tipoCuentaBanco));
    d.cbu1 = c.cbu1;
    d.cbu2 = c.cbu2;
    d.cobraAdelanto = c.cobraAdelanto;
    // A level that is not a whole number is stored as 0.
    d.nivel = c.nivel.trimmed().toInt();
    d.nivelAnterior = c.nivelAnterior;
    d.aprobado = m_aprobado;
    d.debitoAutorizado = c.debitoAutorizado;
    d.lugarTrabajo = c.lugarTrabajo;
    d.idTipoSocio = c.idTipoSocio;
    d.referencia = c.referencia;
    d.fechaIngreso = LeerFecha(c.fechaIngreso);
    d.fechaBaja = LeerFecha(c.fechaBaja);
    d.idMotivoAlta = c.idMotivoAlta;
    // The empty "no state" choice and an unset state are both stored as an empty code.
    d.idEstado = c.idEstado.value_or(QString());
    d.codigoCobranza = c.codigoCobranza;
    d.verificarDatos = c.verificarDatos;
    d.observaciones = c.observaciones;
    d.fechaCertificacion = LeerFecha(c.fechaCertificacion);
    d.celular = c.celular;
    d.email = c.email.trimmed();
    return d;
}

QString TEdicionSocio::QueNoSePudoGrabar() const
{
    // Without a member shown the typed data can only become a new member.
    return !ModoConsulta() && (ModoNuevo() || m_codigo.isEmpty())
               ? QStringLiteral("No se pudo dar de alta el registro")
               : QStringLiteral("No se pudo modificar el registro");
}

void TEdicionSocio::GrabarPendientes(TServicioSocios &s, const QString &codigo,
                                     Currency aprobado) const
{
    // Hidden and untouched discount rows cause no writes; each of the other rows gives exactly one
    // call.
    for (const TDescuentoPendiente &d : m_descuentos) {
        switch (d.estado) {
        case TEstadoPendiente::Alta:
            s.AltaDescuentoSocio(codigo, d.concepto, d.importe);
            break;
        case TEstadoPendiente::Modificacion:
            s.ModificarDescuentoSocio(codigo, d.concepto, d.importe);
            break;
        case TEstadoPendiente::Baja:
            s.BajaDescuentoSocio(codigo, d.concepto);
            break;
        case TEstadoPendiente::Ignorar:
        case TEstadoPendiente::NoMostrar:
            break;
        }
    }
    // The approved amount is written after the discounts, with the value that was possibly reduced
    // in Grabar, not the field text.
    s.ActualizarAprobado(codigo, aprobado);
    for (const TFormularioPendiente &f : m_noPresentados)
        if (f.estado == TEstadoPendiente::Baja)
            s.BajaFormularioSocio(codigo, f.id);
    for (const TFormularioPendiente &f : m_presentados)
        if (f.estado == TEstadoPendiente::Alta)
            s.AltaFormularioSocio(codigo, f.id);
}

TGrabacionSocio TEdicionSocio::Grabar()
{
    // Saving requires the same conditions as the save button, so a call from a script cannot get
    // past Faltantes.
    if (!Habilitacion().grabar)
        throw EValida(QStringLiteral("Los datos del socio están incompletos o son inválidos"));
    TServicioSocios s = Servicio();
    // A stored member is written only while its row is as it was loaded; the check locks the
    // row until the commit.
    QString imagenFila;
    // In consultation only the leaving date is written. The new row image taken inside the same
    // transaction becomes the base for the next check for changes.
    if (ModoConsulta()) {
        const QDate fecha = LeerFecha(m_campos.fechaBaja);
        const QString codigo = m_codigo;
        m_mutual.EjecutarEnTransaccion([&] {
            s.VerificarSinCambios(codigo, m_imagenFila);
            s.ActualizarFechaBaja(codigo, fecha);
            imagenFila = s.ImagenSocio(codigo);
        });
        m_imagenFila = imagenFila;
        m_camposCargados = m_campos;
        return {codigo, QString()};
    }
    // Datos can throw before the transaction opens, so a malformed field writes nothing.
    TDatosSocio datos = Datos();
    // The calculated amount may have changed after the approved amount was last checked.
    const std::optional<Currency> ajustado = AprobadoAjustado();
    if (ajustado)
        datos.aprobado = *ajustado;
    // With no member loaded, even an edit saves a new record.
    const bool alta = ModoNuevo() || m_codigo.isEmpty();
    QString codigo;
    std::unique_ptr<cSocio> guardado;
    // Run again whole after a deadlock: only these locals change inside.
    m_mutual.EjecutarEnTransaccion([&] {
        if (!alta)
            s.VerificarSinCambios(m_codigo, m_imagenFila);
        // A new member gets the code that AltaSocio returns, and the pending rows and the reload
        // use that code.
        codigo = alta ? s.AltaSocio(datos) : m_codigo;
        if (!alta)
            s.ModificarSocio(codigo, datos);
        GrabarPendientes(s, codigo, datos.aprobado);
        // The stored member is read back so that later saves can compare bank keys against what
        // was actually written.
        guardado = s.CargarSocio(codigo);
        // A changed bank key or document makes the banks register the member again.
        if (!alta && m_imagenAnterior && guardado)
            s.ActualizarAltasDebito(*m_imagenAnterior, *guardado);
        imagenFila = s.ImagenSocio(codigo);
    });
    // The unit's amount and warning change only after the commit, so a failed transaction leaves
    // the amount in force as it was.
    if (ajustado) {
        m_aprobado = *ajustado;
        m_aviso = AvisoAprobadoReducido(*ajustado);
        RestablecerAprobado();
    }
    // The saved calculation is now the one in force, and a later AprobadoAjustado measures changes
    // from it.
    m_calculadoVigente = AprobadoCalculado();
    TomarGrabacion(codigo, std::move(guardado), imagenFila);
    return {codigo, alta ? QStringLiteral("Socio ingresado correctamente. Recuerde que debe dar "
                                          "de alta la Cuota Social")
                         : QString()};
}

// After the commit: the member is the stored one, and what was pending is stored.
void TEdicionSocio::TomarGrabacion(const QString &codigo, std::unique_ptr<cSocio> imagen,
                                   const QString &imagenFila)
{
    // The code, mode, images and states are set only here, after the commit, so HayCambios is
    // false right after a successful save.
    m_codigo = codigo;
    m_modo = TModoEdicion::Edicion;
    m_imagenAnterior = std::move(imagen);
    m_imagenFila = imagenFila;
    m_camposCargados = m_campos;
    m_aprobadoCargado = m_aprobado;
    // Saved inserts and updates become stored rows, and deleted ones are hidden again. This way
    // the same edits are never sent twice.
    for (TDescuentoPendiente &d : m_descuentos) {
        if (d.estado == TEstadoPendiente::Alta || d.estado == TEstadoPendiente::Modificacion)
            d.estado = TEstadoPendiente::Ignorar;
        else if (d.estado == TEstadoPendiente::Baja)
            d.estado = TEstadoPendiente::NoMostrar;
    }
    // Every form now sits in the list it was saved in, so none of them is pending.
    for (QList<TFormularioPendiente> *lista : {&m_noPresentados, &m_presentados})
        for (TFormularioPendiente &f : *lista)
            f.estado = TEstadoPendiente::Ignorar;
}
