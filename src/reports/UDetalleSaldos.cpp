/*
 * Holds the state of the balance-detail screen without widgets. Leer checks the eight opening
 * arguments, and the constructor places "Desde" twelve months before the current period. Cargar
 * reads the voucher-type definitions and the statement lines through the service, Armar turns them
 * into rows with ArmarEstadoCuenta, and Filtrar derives the visible rows. CambiarDesde and
 * CambiarAplicacion rerun that whole chain, while CambiarCancelados reruns only Filtrar.
 * CargarTiposConCuota fills m_opciones and must run before Cargar for instalments to show in the
 * old presentation. Informe prints m_visibles, so it follows the latest filter.
 */
#include "reports/UDetalleSaldos.h"

#include "core/uPeriodo.h"
#include "reports/UInformesSaldos.h"

TParametrosDetalle TParametrosDetalle::Leer(const QStringList &a)
{
    // Every one of the eight is read: fewer is an opening the screen cannot serve.
    const auto presentacion = a.size() >= 8 ? PresentacionDeLetra(a[6]) : std::nullopt;
    // The account a[0] is required, and a[7] must be exactly "0" or "1"; for example "V" and "1"
    // give Viejo with purged lines included.
    if (a.size() < 8 || !presentacion ||
        (a[7] != QLatin1String("0") && a[7] != QLatin1String("1")) || a[0].isEmpty())
        throw EFormcalcular(QStringLiteral("El form no fue parametrizado correctamente"));
    TParametrosDetalle p;
    p.cuenta = a[0];
    p.descripcionCuenta = a[1];
    p.descripcionTipo = a[2];
    p.codigo = a[3];
    p.nombre = a[4];
    p.tipoAnalitica = a[5];
    p.presentacion = *presentacion;
    p.todos = a[7] == QLatin1String("1");
    return p;
}

TDetalleSaldos::TDetalleSaldos(CMutual &mutual, TParametrosDetalle parametros, const QDate &hoy)
    : m_servicio(mutual), m_p(std::move(parametros)), m_hoy(hoy)
{
    // For example hoy in March 2024 gives actual "202403" and m_desde "202303".
    const QString actual = TPeriodo(hoy).Texto();
    m_desde = SumarMeses(actual, -12);
    m_opciones.presentacion = m_p.presentacion;
    m_opciones.actual = actual;
}

void TDetalleSaldos::CargarTiposConCuota()
{
    m_opciones.tiposConCuota = m_servicio.TiposComprobConCuota();
}

void TDetalleSaldos::Cargar()
{
    // All three lists are emptied first, so a failure in LineasEstado below leaves no stale rows
    // on screen.
    m_lineas.clear();
    m_filas.clear();
    m_visibles.clear();
    CMutual &m = m_servicio.Mutual();
    // Definitions are read again on every load; m_opciones carries them to the old-presentation
    // handling in ArmarEstadoCuenta.
    m_opciones.tipoCargaAnticipada = m.Definicion(QStringLiteral("TCOM_CARGANTCOB"));
    m_opciones.tipoCobranza = m.Definicion(QStringLiteral("TCOM_COBRANZA"));
    m_opciones.tipoCierreEnvio = m.Definicion(QStringLiteral("TCOM_CIERREENVIOINFO"));
    m_opciones.tipoCierreCobranza = m.Definicion(QStringLiteral("TCOM_CCOBRANZA"));
    TFiltroEstado f;
    f.tipoAnalitica = m_p.tipoAnalitica;
    f.idAnalitica = m_p.codigo;
    f.cuenta = m_p.cuenta;
    f.todos = m_p.todos;
    f.viejo = m_p.presentacion == TPresentacion::Viejo;
    f.mostrarAplicacion = m_aplicacion;
    m_lineas = m_servicio.LineasEstado(f);
    Armar();
}

void TDetalleSaldos::Armar()
{
    // These two are copied on every build because CambiarDesde and CambiarAplicacion change them
    // after construction.
    m_opciones.desde = m_desde;
    m_opciones.mostrarAplicacion = m_aplicacion;
    m_filas = ArmarEstadoCuenta(m_lineas, m_opciones);
    Filtrar();
}

void TDetalleSaldos::Filtrar()
{
    // Without the filter the visible rows are a plain copy of all the built rows.
    m_visibles = m_noCancelados ? OcultarCancelados(m_filas, m_aplicacion) : m_filas;
}

void TDetalleSaldos::CambiarDesde(const QString &mesAnio)
{
    QString periodo;
    try {
        TPeriodo p;
        p.AsignarTextoMesAnio(mesAnio);
        // An out-of-range year goes to the same catch, and any parse error is rethrown with the
        // typed text; m_desde is assigned only after success, so nothing changes on failure.
        if (p.Anio() < 1000 || p.Anio() > 9999)
            throw EValida(QString());
        periodo = p.Texto();
    } catch (const EValida &) {
        throw EValida(QStringLiteral("El período \"%1\" es inválido").arg(mesAnio));
    }
    m_desde = periodo;
    // Cargar reads the definitions and lines again, not only the rows.
    Cargar();
}

void TDetalleSaldos::CambiarAplicacion(bool mostrar)
{
    m_aplicacion = mostrar;
    // The option also goes into the read filter (f.mostrarAplicacion), so the lines themselves
    // must be read again.
    Cargar();
}

void TDetalleSaldos::CambiarCancelados(bool noMostrar)
{
    m_noCancelados = noMostrar;
    Filtrar();
}

Informes::TInforme TDetalleSaldos::Informe() const
{
    TEncabezadoSaldos e;
    e.instalacion = m_servicio.Mutual().DescripcionCliente();
    e.momento = momento;
    e.tipoAnalitica = m_p.descripcionTipo;
    e.codigo = m_p.codigo;
    e.nombre = m_p.nombre;
    TOpcionesDetalleImpreso o;
    o.cuenta = m_p.cuenta;
    o.descripcionCuenta = m_p.descripcionCuenta;
    o.depurado = m_p.todos;
    o.completo = m_p.presentacion == TPresentacion::Completo;
    o.noCancelados = m_noCancelados;
    o.viejo = m_p.presentacion == TPresentacion::Viejo;
    return InformeDetalleCuenta(e, o, m_visibles);
}
