#include "core/uMutual.h"

#include "core/uFunciones.h"
#include "data/uSQL.h"
#include "platform/UIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

// ---- collection orders ----

namespace {
IAnulacionOrdenesCobranza *g_anulacionOrdenes = nullptr;
} // namespace

IAnulacionOrdenesCobranza *IAnulacionOrdenesCobranza::Instalada()
{
    return g_anulacionOrdenes;
}

void IAnulacionOrdenesCobranza::Instalar(IAnulacionOrdenesCobranza *anulacion)
{
    g_anulacionOrdenes = anulacion;
}

// ---- CMutual ----

CMutual::CMutual()
{
    // Numbers and dates are written the same way whatever the machine's locale.
    QLocale::setDefault(QLocale::c());
}

CMutual::~CMutual() = default;

void CMutual::IniciarTransaccion()
{
    try {
        m_bd->IniciarTransaccion();
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

void CMutual::ConfirmarTransaccion()
{
    try {
        m_bd->ConfirmarTransaccion();
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

void CMutual::AnularTransaccion()
{
    try {
        m_bd->AnularTransaccion();
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

bool CMutual::EnTransaccion()
{
    try {
        return m_bd->EnTransaccion();
    } catch (const EBDAccessError &e) {
        FallaBD(e);
    }
}

QString CMutual::Sucursal()
{
    if (m_sucursal.isEmpty()) {
        m_sucursal = TIniFile(RutaOrbeliaIni())
                         .ReadString(QStringLiteral("Contabilidad"), QStringLiteral("Sucursal"));
        if (m_sucursal.isEmpty())
            throw EMutualError(QStringLiteral("No se encuentra el número de sucursal"));
    }
    return m_sucursal;
}

QString CMutual::Parametro(const QString &nombre)
{
    return Definicion(QStringLiteral("PAR_") + nombre.toUpper(), true);
}

QString CMutual::IdFormPorNombre(const QString &nombre)
{
    return ConsultarValor(QStringLiteral("select id  from forms where nombre=") + Q(nombre));
}

namespace {
QString Y(const CMutual::TCondiciones &condiciones)
{
    QString r;
    for (const auto &[columna, valor] : condiciones)
        r += QStringLiteral(" and ") + columna + QLatin1Char('=') + ComillasSQL(valor);
    return r;
}
} // namespace

PRecSet CMutual::BuscarAnaliticaPorCodigo(const QString &tipoAnalitica, const QString &texto,
                                          const TCondiciones &condicion)
{
    const QString tabla = TablaAnalitica(tipoAnalitica);
    if (tabla.isEmpty())
        return nullptr;
    return Consultar(QStringLiteral("select *  from ") + tabla +
                     QStringLiteral(" where id_analitica like ") +
                     Q(QLatin1Char('%') + EscaparLike(texto.toUpper())) + Y(condicion));
}

PRecSet CMutual::BuscarAnaliticaPorDescripcion(const QString &tipoAnalitica, const QString &texto,
                                               const TCondiciones &condicion)
{
    const QString tabla = TablaAnalitica(tipoAnalitica);
    if (tabla.isEmpty())
        return nullptr;
    return Consultar(QStringLiteral("select *  from ") + tabla +
                     QStringLiteral(" where upper(descripcion) like ") +
                     Q(QLatin1Char('%') + EscaparLike(texto.toUpper()) + QLatin1Char('%')) +
                     Y(condicion) + QStringLiteral(" order by descripcion"));
}

PRecSet CMutual::BuscarPorColumna(const QString &tabla, const QString &columna,
                                  const TCondiciones &condicion, const QString &texto)
{
    return Consultar(QStringLiteral("select *  from ") + tabla + QStringLiteral(" where upper(") +
                     columna + QStringLiteral(") like ") +
                     Q(EscaparLike(texto.toUpper()) + QLatin1Char('%')) + Y(condicion));
}

PRecSet CMutual::BuscarPorFinDeColumna(const QString &tabla, const QString &columna,
                                       const TCondiciones &condicion, const QString &texto)
{
    return Consultar(QStringLiteral("select *  from ") + tabla + QStringLiteral(" where upper(") +
                     columna + QStringLiteral(") like ") +
                     Q(QLatin1Char('%') + EscaparLike(texto.toUpper())) + Y(condicion));
}

bool CMutual::BajaComprobante(const QString &id)
{
    auto comp = Consultar(QStringLiteral("select *  from comprobantes where id_comprob=") + Q(id) +
                          QStringLiteral(" and ") + CondVigente());
    if (!comp)
        return false;
    const QString tipo = Valor(comp.get(), QStringLiteral("id_tipo_comprob"));
    bool seguir = true;
    if (tipo == Definicion(QStringLiteral("TCOM_PRESTFIJA"))) {
        throw EMutualBajaComprobanteError(
            QStringLiteral("No se puede dar de baja este comprobante"));
    } else if (tipo == Definicion(QStringLiteral("TCOM_OCOBRANZA"))) {
        seguir = false;
        const auto r = Pregunta(
            QStringLiteral("Tenga en cuenta que una Orden de Cobranza genera un\rarchivo, que no "
                           "será borrado, y que puede haberse enviado. Además, puede\rhaberse "
                           "recibido ya la cobranza, que no será dada de baja. ¿Desea continuar?"),
            QStringLiteral("Orbelia"));
        if (r == Dialogos::Respuesta::Si) {
            auto canal = ObtenerAnalitica(Valor(comp.get(), QStringLiteral("id_tipo_analitica")),
                                          Valor(comp.get(), QStringLiteral("id_analitica")));
            if (canal) {
                const QString nombre =
                    canal->Tiene(QStringLiteral("procesador_cobranza"))
                        ? Valor(canal.get(), QStringLiteral("procesador_cobranza"))
                        : QString();
                auto *anulacion = IAnulacionOrdenesCobranza::Instalada();
                if (!anulacion)
                    throw EMutualBajaComprobanteError(
                        QStringLiteral("No se conoce el procesador de cobranza '%1'").arg(nombre));
                seguir = anulacion->AnularOrden(*this, nombre, id);
            }
        }
    } else if (tipo == Definicion(QStringLiteral("TCOM_OCOMPRA")) ||
               tipo == Definicion(QStringLiteral("TCOM_ODINERO"))) {
        seguir = Ejecutar(QStringLiteral("delete from tasas_prestamo where id_comprob=") + Q(id));
    } else if (tipo == Definicion(QStringLiteral("TCOM_CCOBRANZA"))) {
        const QString dependencia = Valor(comp.get(), QStringLiteral("id_analitica"));
        seguir = Ejecutar(QStringLiteral("update socios set nivel=nivel_antes_cierre, "
                                         "nivel_antes_cierre=NULL  where iddependencia=%1 and "
                                         "nivel_antes_cierre is not null")
                              .arg(Q(dependencia)));
        if (seguir) {
            const QString periodo =
                PeriodoDeFecha(Valor(comp.get(), QStringLiteral("fecha_contable")));
            seguir = Ejecutar(QStringLiteral("delete i from importes_cobranzas i join socios s on "
                                             "(s.id_analitica=i.id_socio) where i.periodo=%1 and "
                                             "s.iddependencia=%2")
                                  .arg(Q(periodo), Q(dependencia)));
        }
    }
    if (!seguir)
        return false;
    return TNucleo::BajaComprobante(id);
}
