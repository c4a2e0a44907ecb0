/*
 * Holds the state behind the balance enquiry: the analytic types and the index chosen among them,
 * the account looked at, and that account's balances per ledger account, read through
 * TServicioSaldos. Choosing another type or another account clears the balances, so CargarSaldos
 * must run again after either. CargarTiposAnalitica must come before SeleccionarTipoInicial, which
 * looks the variant's type up in that list. The balances feed the total, one row's statement
 * parameters and the printed summary.
 */
#include "reports/UConsultaSaldos.h"

#include "members/USocioActivo.h"
#include "reports/UInformesSaldos.h"

std::optional<TVarianteSaldos> VarianteDeControlador(const QString &nombre)
{
    // The name must match exactly, case included.
    if (nombre == QLatin1String("TConsultarSaldosSocio"))
        return TVarianteSaldos::Socio;
    if (nombre == QLatin1String("TConsultarSaldosCobranza"))
        return TVarianteSaldos::Cobranza;
    if (nombre == QLatin1String("TConsultarSaldosTesoreria"))
        return TVarianteSaldos::Tesoreria;
    if (nombre == QLatin1String("TConsultarSaldosProveedores"))
        return TVarianteSaldos::Proveedores;
    return std::nullopt;
}

TConsultaSaldos::TConsultaSaldos(CMutual &mutual, TVarianteSaldos variante)
    : m_servicio(mutual), m_variante(variante)
{
}

void TConsultaSaldos::Limpiar()
{
    m_codigo.clear();
    m_nombre.clear();
    m_saldos.clear();
}

void TConsultaSaldos::CargarTiposAnalitica()
{
    m_tipos.clear();
    // Reset so that IdTipo stays empty until a type is chosen from the new list.
    m_tipo = -1;
    CMutual &m = m_servicio.Mutual();
    m_tipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    m_tipos = m_servicio.TiposAnalitica();
}

void TConsultaSaldos::SeleccionarTipoInicial()
{
    switch (m_variante) {
    case TVarianteSaldos::Socio:
    case TVarianteSaldos::Cobranza:
        // The collections variant also starts on the members' type; a definition missing from the
        // list makes SeleccionarTipoAnalitica raise.
        SeleccionarTipoAnalitica(m_tipoSocio);
        break;
    case TVarianteSaldos::Tesoreria:
        SeleccionarTipoAnalitica(m_servicio.Mutual().Definicion(QStringLiteral("TANA_BANCO")));
        break;
    case TVarianteSaldos::Proveedores:
        SeleccionarTipoAnalitica(m_servicio.Mutual().Definicion(QStringLiteral("TANA_PROV")));
        break;
    }
}

void TConsultaSaldos::TomarSocioActivo()
{
    const auto socio = SocioActivoDe(m_servicio.Mutual()).Socio();
    if (!socio)
        throw EConsultarSaldosError(QStringLiteral("Debe seleccionar un Socio"));
    // The account is the member's idAnalitica, and the name is "apellido, nombre".
    ElegirAnalitica(socio->idAnalitica, socio->apellido + QStringLiteral(", ") + socio->nombre);
}

void TConsultaSaldos::SeleccionarTipoAnalitica(const QString &id)
{
    for (int i = 0; i < m_tipos.size(); ++i)
        if (m_tipos[i].id == id) {
            CambiarTipoAnalitica(i);
            return;
        }
    throw EConsultarSaldosError(QStringLiteral("No se encontró el tipo de analítica %1").arg(id));
}

void TConsultaSaldos::CambiarTipoAnalitica(int indice)
{
    // An index out of range leaves no type chosen instead of raising; either way the account and
    // its balances are emptied.
    m_tipo = indice >= 0 && indice < m_tipos.size() ? indice : -1;
    Limpiar();
}

QString TConsultaSaldos::IdTipo() const
{
    return m_tipo >= 0 ? m_tipos[m_tipo].id : QString();
}

QString TConsultaSaldos::DescripcionTipo() const
{
    return m_tipo >= 0 ? m_tipos[m_tipo].descripcion : QString();
}

void TConsultaSaldos::ElegirAnalitica(const QString &codigo, const QString &nombre)
{
    m_codigo = codigo;
    m_nombre = nombre;
    m_saldos.clear();
}

void TConsultaSaldos::CargarSaldos()
{
    m_saldos.clear();
    // Without an account or a type, the list stays empty and nothing is queried.
    if (m_codigo.isEmpty() || m_tipo < 0)
        return;
    m_saldos = m_servicio.ResumenCuentas(IdTipo(), m_codigo);
}

Currency TConsultaSaldos::Total() const
{
    Currency t;
    for (const TSaldoCuenta &s : m_saldos)
        t += s.Saldo();
    return t;
}

QStringList TConsultaSaldos::ArgumentosDetalle(int i, TPresentacion presentacion, bool todos) const
{
    // A row outside the balances gives an empty list, not eight empty strings.
    if (i < 0 || i >= m_saldos.size())
        return {};
    return {m_saldos[i].cuenta,
            m_saldos[i].descripcion,
            DescripcionTipo(),
            m_codigo,
            m_nombre,
            IdTipo(),
            QString(LetraPresentacion(presentacion)),
            todos ? QStringLiteral("1") : QStringLiteral("0")};
}

QString TConsultaSaldos::Recordatorio() const
{
    if (m_variante != TVarianteSaldos::Socio)
        return QString();
    const auto socio = SocioActivoDe(m_servicio.Mutual()).Socio();
    // There is no reminder without an active member or an account, or when the account is the
    // active member's own.
    if (!socio || m_codigo.isEmpty() || m_codigo == socio->idAnalitica)
        return QString();
    return QStringLiteral("Recuerde que no cambió el Socio Activo, que continua siendo %1")
        .arg(socio->apellido + QStringLiteral(", ") + socio->nombre);
}

Informes::TInforme TConsultaSaldos::Informe() const
{
    // The header is built from the current state, and momento is whatever the caller left in it.
    TEncabezadoSaldos e;
    e.instalacion = m_servicio.Mutual().DescripcionCliente();
    e.momento = momento;
    e.tipoAnalitica = DescripcionTipo();
    e.codigo = m_codigo;
    e.nombre = m_nombre;
    return InformeResumenSaldos(e, m_saldos);
}
