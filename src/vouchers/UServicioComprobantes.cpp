/*
 * Thin read layer over CMutual that loads the pieces a printed voucher is built from. Each method
 * builds one SQL statement, quoting every id and key through CMutual::Q, and returns the record
 * set from Consultar or a single value from ConsultarValor. The methods share nothing but the
 * mutual reference, so they can be called in any order. Only Aplicaciones composes its statement
 * from two variants.
 */
#include "vouchers/UServicioComprobantes.h"

PRecSet TServicioComprobantes::Comprobante(const QString &id)
{
    // There is no filter on the voucher's state, so any row with that id comes back.
    return m.Consultar(QStringLiteral("select *  from comprobantes where id_comprob=") +
                       CMutual::Q(id));
}

PRecSet TServicioComprobantes::TipoAnalitica(const QString &tipo)
{
    return m.Consultar(QStringLiteral("select *  from tipo_analitica where id_tipo_analitica=") +
                       CMutual::Q(tipo));
}

QString TServicioComprobantes::DescripcionCuenta(const QString &cuenta)
{
    // One column of one account, read as a single value.
    return m.ConsultarValor(
        QStringLiteral("select descripcion from cuentas_contables where id_cuenta_contable=") +
        CMutual::Q(cuenta));
}

PRecSet TServicioComprobantes::Socio(const QString &codigo)
{
    // The left joins keep a member who has no employer or document type.
    return m.Consultar(
        QStringLiteral("select s.*, d.descripcion as descri, t.descripcion as tipodoc  from "
                       "socios s left join dependen d on (d.id_analitica=s.iddependencia) left "
                       "join tipo_documento t on (t.id_tipo_documento=s.id_tipo_documento) where "
                       "s.id_analitica=") +
        CMutual::Q(codigo));
}

PRecSet TServicioComprobantes::Aplicaciones(const QString &id, bool unida)
{
    // The shared select list; %1 chooses which observations column is returned, and the text ends
    // at "join asientos b on" so each variant supplies its own join condition and filter.
    const QString campos = QStringLiteral(
        "select c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal, c.nro_comprob, %1 as "
        "observaciones, a.comprob_origen, a.f_aplicacion, a.cuota, a.debe_haber, "
        "b.id_cuenta_contable, a.id_cuenta_contable as id_cuenta_contable_aplicada, b.importe, "
        "a.importe as importe_original  from comprobantes c join asientos a on "
        "(c.id_comprob=a.comprob_origen) join asientos b on ");
    QString sql;
    // Joined: b lines of this voucher with an analytic type and analytic are matched to a lines by
    // applied voucher, instalment, account, analytic type and analytic, keeping only a lines whose
    // applied voucher and instalment equal their own derived voucher and instalment. Plain: b
    // lines of this voucher applied to a's origin voucher and instalment, leaving out this
    // voucher's own lines; both %1 receive the same quoted id.
    if (unida)
        sql = campos.arg(QStringLiteral("a.observaciones")) +
              QStringLiteral(
                  "(b.apl_comprob=a.apl_comprob and b.apl_cuota=a.apl_cuota and "
                  "b.id_cuenta_contable=a.id_cuenta_contable and "
                  "b.id_tipo_analitica=a.id_tipo_analitica and b.id_analitica=a.id_analitica) "
                  "where b.comprob_origen=%1 and ifnull(b.id_tipo_analitica,'')<>'' and "
                  "ifnull(b.id_analitica,'')<>'' and a.apl_comprob=a.comprob_derivado and "
                  "a.apl_cuota=a.cuota")
                  .arg(CMutual::Q(id));
    else
        sql = campos.arg(QStringLiteral("c.observaciones")) +
              QStringLiteral("(b.apl_comprob=a.comprob_origen and b.apl_cuota=a.cuota) where "
                             "b.comprob_origen=%1 and a.comprob_origen<>%1")
                  .arg(CMutual::Q(id));
    // The order keeps the lines of one origin voucher and instalment together, sorted by account.
    return m.Consultar(sql +
                       QStringLiteral(" order by a.comprob_origen, a.cuota, b.id_cuenta_contable"));
}

PRecSet TServicioComprobantes::TasasPrestamo(const QString &id)
{
    return m.Consultar(QStringLiteral("select *  from tasas_prestamo where id_comprob=") +
                       CMutual::Q(id));
}

PRecSet TServicioComprobantes::PrimeraCuota(const QString &id, const QString &tipoAnalitica,
                                            const QString &socio)
{
    // Filters by derived voucher, analytic type, analytic and instalment 1, in nro_pase order.
    return m.Consultar(
        QStringLiteral("select *  from asientos where comprob_derivado=%1 and "
                       "id_tipo_analitica=%2 and id_analitica=%3 and cuota=1 order by nro_pase")
            .arg(CMutual::Q(id), CMutual::Q(tipoAnalitica), CMutual::Q(socio)));
}

PRecSet TServicioComprobantes::Asientos(const QString &id)
{
    return m.Consultar(
        QStringLiteral("select *  from asientos where comprob_origen=%1 order by nro_pase")
            .arg(CMutual::Q(id)));
}

PRecSet TServicioComprobantes::CuotasDebe(const QString &id, const QString &tipoAnalitica)
{
    // Only the amounts of the debit lines are returned.
    return m.Consultar(QStringLiteral("select importe  from asientos where comprob_origen=%1 and "
                                      "debe_haber='D' and id_tipo_analitica=%2")
                           .arg(CMutual::Q(id), CMutual::Q(tipoAnalitica)));
}

QString TServicioComprobantes::ProveedorDeOrden(const QString &id)
{
    // Inner joins from voucher to plan to supplier, so no row matches when any link is missing.
    return m.ConsultarValor(
        QStringLiteral("select p.descripcion  from comprobantes c join planes pl on "
                       "(pl.idplan=c.id_plan) join proveedores p on "
                       "(p.id_analitica=pl.id_analitica) where c.id_comprob=") +
        CMutual::Q(id));
}

PRecSet TServicioComprobantes::PlanesDeComprobante(const QString &id)
{
    return m.Consultar(QStringLiteral("select ps.*, p.descripcion  from planes_socio ps join "
                                      "planes p on (ps.id_plan=p.idplan) where ps.id_comprob=") +
                       CMutual::Q(id));
}

PRecSet TServicioComprobantes::NovedadesDeComprobante(const QString &id)
{
    return m.Consultar(
        QStringLiteral("select n.*, p.descripcion  from novedades_prestaciones n join planes p on "
                       "(n.id_plan=p.idplan) where n.id_comprob=") +
        CMutual::Q(id));
}

PRecSet TServicioComprobantes::ImportesPorPeriodo(const QString &id)
{
    // Periods come in ascending order.
    return m.Consultar(QStringLiteral("select periodo, importe  from planes_periodo where "
                                      "id_comprob=%1 order by periodo")
                           .arg(CMutual::Q(id)));
}

QString TServicioComprobantes::ImporteDePeriodo(const QString &id, const QString &periodo)
{
    // The amount of one voucher and period as a single value.
    return m.ConsultarValor(
        QStringLiteral("select importe  from planes_periodo where id_comprob=%1 and periodo=%2")
            .arg(CMutual::Q(id), CMutual::Q(periodo)));
}
