/*
 * Implements part of CMutual, the service object the business areas call. It holds transaction
 * wrappers that pass database access errors to FallaBD, the branch number read once from the
 * settings file, searches built as LIKE queries over analytic tables and plain columns, and the
 * dropping of vouchers. BajaComprobante checks the voucher and asks the user where needed, then
 * runs the locking, the per-type steps of PasosDeBaja and the drop itself inside
 * EjecutarEnTransaccion. Collection-order annulment is delegated to the IAnulacionOrdenesCobranza
 * that Instalar registers for the whole process.
 */
#include "core/uMutual.h"

#include "core/uFunciones.h"
#include "data/uSQL.h"
#include "platform/UIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

// ---- collection orders ----

namespace {
// There is one annulment for the whole process, and it stays null until Instalar is called.
// Instalar only stores the pointer, and nothing here deletes it.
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
    // The pending ledger entries are sent while the transaction is still open, before the commit.
    EnviarAsientosPendientes();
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
    // The value is cached after the first non-empty read. While the setting stays empty, every
    // call reads the file again and raises EMutualError.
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
    // Parameters are definitions whose name is "PAR_" plus the upper-cased name: "iva" becomes
    // "PAR_IVA".
    return Definicion(QStringLiteral("PAR_") + nombre.toUpper(), true);
}

QString CMutual::IdFormPorNombre(const QString &nombre)
{
    return ConsultarValor(QStringLiteral("select id  from forms where nombre=") + Q(nombre));
}

namespace {
// Each condition is appended as " and column='value'" with the value quoted and the column name
// inserted as given; no conditions give the empty text.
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
    // An analytic type with no table gives a null result without querying.
    if (tabla.isEmpty())
        return nullptr;
    // The code match has only a leading '%', so it finds codes ending in the upper-cased text:
    // "12" matches any code that ends in 12.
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
    // The description may contain the text anywhere, and the rows come back ordered by
    // description.
    return Consultar(QStringLiteral("select *  from ") + tabla +
                     QStringLiteral(" where upper(descripcion) like ") +
                     Q(QLatin1Char('%') + EscaparLike(texto.toUpper()) + QLatin1Char('%')) +
                     Y(condicion) + QStringLiteral(" order by descripcion"));
}

PRecSet CMutual::BuscarPorColumna(const QString &tabla, const QString &columna,
                                  const TCondiciones &condicion, const QString &texto)
{
    // This is a prefix match on the upper-cased column, while BuscarPorFinDeColumna below is the
    // suffix match.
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

namespace {
// Ends a drop unit without doing anything: the voucher is gone or a step declined.
struct TBajaDetenida
{
};
} // namespace

bool CMutual::BajaComprobante(const QString &id)
{
    // Only current vouchers are found, so a voucher already dropped returns false here.
    auto comp = Consultar(QStringLiteral("select *  from comprobantes where id_comprob=") + Q(id) +
                          QStringLiteral(" and ") + CondVigente());
    if (!comp)
        return false;
    const QString tipo = Valor(comp.get(), QStringLiteral("id_tipo_comprob"));
    // Fixed-installment loans raise an error instead of returning false, so the caller sees why
    // nothing happened.
    if (tipo == Definicion(QStringLiteral("TCOM_PRESTFIJA")))
        throw EMutualBajaComprobanteError(
            QStringLiteral("No se puede dar de baja este comprobante"));
    // The user is asked before anything is locked.
    if (tipo == Definicion(QStringLiteral("TCOM_OCOBRANZA")) &&
        Pregunta(QStringLiteral("Tenga en cuenta que una Orden de Cobranza genera un\rarchivo, que "
                                "no será borrado, y que puede haberse enviado. Además, puede\r"
                                "haberse recibido ya la cobranza, que no será dada de baja. "
                                "¿Desea continuar?"),
                 QStringLiteral("Orbelia")) != Dialogos::Respuesta::Si)
        return false;
    // The business steps and the drop are one unit: a drop that stops half-way leaves nothing.
    try {
        EjecutarEnTransaccion([&] {
            // The voucher is locked before any step runs. An empty lock result, a step that
            // declines, or a drop that fails throws TBajaDetenida, and the catch below turns it
            // into false; any other exception leaves the method.
            if (BloquearComprobanteVigente(id).isEmpty() || !PasosDeBaja(id, tipo, *comp) ||
                !BajaComprobanteEnUnidad(id))
                throw TBajaDetenida();
        });
    } catch (const TBajaDetenida &) {
        return false;
    }
    return true;
}

bool CMutual::PasosDeBaja(const QString &id, const QString &tipo, const cRecSet &comp)
{
    if (tipo == Definicion(QStringLiteral("TCOM_OCOBRANZA"))) {
        // The channel of a collection order is the voucher's analytic; without one, the drop is
        // declined.
        auto canal = ObtenerAnalitica(Valor(&comp, QStringLiteral("id_tipo_analitica")),
                                      Valor(&comp, QStringLiteral("id_analitica")));
        if (!canal)
            return false;
        // The processor name is read only when the channel's table has that column; otherwise the
        // empty name is passed on.
        const QString nombre = canal->Tiene(QStringLiteral("procesador_cobranza"))
                                   ? Valor(canal.get(), QStringLiteral("procesador_cobranza"))
                                   : QString();
        auto *anulacion = IAnulacionOrdenesCobranza::Instalada();
        // With no annulment installed, the error names the processor that could not be reached.
        if (!anulacion)
            throw EMutualBajaComprobanteError(
                QStringLiteral("No se conoce el procesador de cobranza '%1'").arg(nombre));
        // The annulment's answer decides whether the drop goes on.
        return anulacion->AnularOrden(*this, nombre, id);
    }
    if (tipo == Definicion(QStringLiteral("TCOM_OCOMPRA")) ||
        tipo == Definicion(QStringLiteral("TCOM_ODINERO")))
        return Ejecutar(QStringLiteral("delete from tasas_prestamo where id_comprob=") + Q(id));
    if (tipo == Definicion(QStringLiteral("TCOM_ANULCHEQUES"), false)) {
        // The cheques the annulment debited are valid again, so that their flags agree with
        // the ledger once its lines are gone.
        Ejecutar(QStringLiteral("update comprobantes c join asientos a on "
                                "(a.apl_comprob=c.id_comprob) join tipo_comprob t on "
                                "(t.id_tipo_comprob=c.id_tipo_comprob) set c.anulado=0 where "
                                "a.comprob_origen=%1 and a.debe_haber='D' and %2")
                     .arg(Q(id), CondBooleana(QStringLiteral("t.es_cheque"), true)));
        // This step always lets the drop continue, however many cheques the update touched.
        return true;
    }
    if (tipo == Definicion(QStringLiteral("TCOM_CMENSUAL"), false)) {
        // The fixed-benefit month close counted the percentage-of-salary benefits it charged:
        // each charge is a member's debit followed by the credit on the plan's account.
        Ejecutar(QStringLiteral("update planes_socio ps join planes p on (p.idplan=ps.id_plan) "
                                "join asientos d on (d.comprob_origen=%1 and d.debe_haber='D' "
                                "and d.apl_comprob=ps.id_comprob and d.id_analitica=ps.id_socio) "
                                "join asientos h on (h.comprob_origen=d.comprob_origen and "
                                "h.nro_pase=d.nro_pase+1 and h.debe_haber='H' and "
                                "h.id_cuenta_contable=p.id_cuenta_contable) set "
                                "ps.cuotas_descontadas=ps.cuotas_descontadas-1 where "
                                "p.obtencion_descuento='F' and p.tipo='P' and "
                                "ps.cuotas_descontadas>0")
                     .arg(Q(id)));
        // Members whose counter is already zero are left unchanged, and the drop always continues.
        return true;
    }
    if (tipo == Definicion(QStringLiteral("TCOM_CCOBRANZA"))) {
        const QString dependencia = Valor(&comp, QStringLiteral("id_analitica"));
        // The members of the voucher's dependency get back the level saved before the close, and
        // the saved value is cleared.
        Ejecutar(QStringLiteral("update socios set nivel=nivel_antes_cierre, "
                                "nivel_antes_cierre=NULL  where iddependencia=%1 and "
                                "nivel_antes_cierre is not null")
                     .arg(Q(dependencia)));
        // The period comes from the accounting date, and that period's imported amounts for
        // members of the dependency are deleted.
        const QString periodo = PeriodoDeFecha(Valor(&comp, QStringLiteral("fecha_contable")));
        return Ejecutar(QStringLiteral("delete i from importes_cobranzas i join socios s on "
                                       "(s.id_analitica=i.id_socio) where i.periodo=%1 and "
                                       "s.iddependencia=%2")
                            .arg(Q(periodo), Q(dependencia)));
    }
    // Other voucher types need no step before the drop.
    return true;
}
