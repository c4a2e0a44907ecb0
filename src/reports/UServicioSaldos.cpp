/*
 * Builds the balance enquiries' SQL, runs it through the service object's Consultar and turns the
 * rows into plain structures: analytic types, per-account debit and credit totals, statement
 * lines, and the voucher types that have instalment detail. Every caller value is passed through
 * m.Q before it goes into the statement text, and each result is walked with Siguiente from its
 * first record. SentenciaEstado only builds the text; LineasEstado runs it and maps each column
 * into a TLineaEstado, formatting voucher numbers through the service object.
 */
#include "reports/UServicioSaldos.h"

#include "core/uFunciones.h"

namespace {

// Text that DesdeTexto rejects yields a default-constructed Currency, so one unreadable amount
// does not stop the listing.
Currency Importe(const cRecSet *f, const QString &columna)
{
    return Currency::DesdeTexto(f->Valor(columna)).value_or(Currency());
}

} // namespace

QList<TTipoAnalitica> TServicioSaldos::TiposAnalitica()
{
    // The excluded type comes from the definition TANA_CERO and is quoted like any other value;
    // the list keeps the rows' order by description.
    const PRecSet filas =
        m.Consultar(QStringLiteral("select id_tipo_analitica, descripcion, nombre_tabla from "
                                   "tipo_analitica where id_tipo_analitica <> %1 order by "
                                   "descripcion")
                        .arg(m.Q(m.Definicion(QStringLiteral("TANA_CERO")))));
    QList<TTipoAnalitica> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append({f->Valor(QStringLiteral("id_tipo_analitica")),
                  f->Valor(QStringLiteral("descripcion")),
                  f->Valor(QStringLiteral("nombre_tabla"))});
    return r;
}

QList<TSaldoCuenta> TServicioSaldos::ResumenCuentas(const QString &tipoAnalitica,
                                                    const QString &idAnalitica,
                                                    const QString &cuenta, const QDate &hasta,
                                                    bool sinDepurar)
{
    // One row per account and side (debe_haber), summed. max only lets the account's description
    // sit in the grouped select, and the left join keeps lines whose account is missing from
    // cuentas_contables.
    QString sql = QStringLiteral("select a.id_cuenta_contable, a.debe_haber, sum(a.importe) as "
                                 "importe, max(cc.descripcion) as descripcion from asientos a "
                                 "left join cuentas_contables cc on (cc.id_cuenta_contable = "
                                 "a.id_cuenta_contable) where a.id_tipo_analitica = %1 and "
                                 "a.id_analitica = %2")
                      .arg(m.Q(tipoAnalitica), m.Q(idAnalitica));
    // Each filter is added only when given, so an empty account, an invalid date or a false
    // sinDepurar leave that point unrestricted.
    if (!cuenta.isEmpty())
        sql += QStringLiteral(" and a.id_cuenta_contable = ") + m.Q(cuenta);
    if (hasta.isValid())
        sql += QStringLiteral(" and ") + m.CondFechaHasta(QStringLiteral("a.f_aplicacion"), hasta);
    if (sinDepurar)
        sql += QStringLiteral(" and ") + m.CondBooleana(QStringLiteral("a.depurado"), false);
    // Ordering by account keeps the rows of one account adjacent, which the merge in the loop
    // below depends on.
    sql += QStringLiteral(" group by a.id_cuenta_contable, a.debe_haber order by "
                          "a.id_cuenta_contable");
    const PRecSet filas = m.Consultar(sql);
    QList<TSaldoCuenta> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        const QString c = f->Valor(QStringLiteral("id_cuenta_contable"));
        // A new entry starts only when the account changes, and any debe_haber other than "D" is
        // added to haber. Example: rows (1101, D, 500) and (1101, H, 200) give one entry with debe
        // 500 and haber 200, so Saldo() is 300.
        if (r.isEmpty() || r.last().cuenta != c)
            r.append({c, f->Valor(QStringLiteral("descripcion")), Currency(), Currency()});
        (f->Valor(QStringLiteral("debe_haber")) == QLatin1String("D") ? r.last().debe
                                                                      : r.last().haber) +=
            Importe(f, QStringLiteral("importe"));
    }
    return r;
}

QString TServicioSaldos::SentenciaEstado(const TFiltroEstado &filtro)
{
    // The three quoted values are reused: %2, %3 and %4 each appear in both the subquery and the
    // outer where.
    const QString t = m.Q(filtro.tipoAnalitica), a = m.Q(filtro.idAnalitica),
                  k = m.Q(filtro.cuenta);
    // The debt's date of each item comes grouped, so that a debt written in several lines
    // does not repeat the lines applied to it.
    QString sql =
        QStringLiteral(
            "select a.f_aplicacion, coalesce(e.f_deuda, a.f_aplicacion) as f_deuda, "
            "c.id_tipo_comprob, c.id_comprob, c.letra_comprob, c.nro_sucursal, c.nro_comprob, "
            "c.fecha_contable, c.fecha_emision, c.importe as importe_comp, %1 as observaciones, "
            "c.observaciones as obs_comprob, a.id_analitica, a.comprob_origen, a.nro_pase, "
            "a.id_cuenta_contable, a.debe_haber, a.importe as impo, a.apl_comprob, a.apl_cuota, "
            "a.cuota, a.comprob_derivado, a.id_depuracion, f.id_tipo_comprob as apl_tipo, "
            "f.letra_comprob as apl_letra, f.nro_sucursal as apl_sucursal, f.nro_comprob as "
            "apl_nro, if(a.apl_comprob = a.comprob_derivado and a.apl_cuota = a.cuota, 0, 1) as "
            "peso from asientos a join comprobantes c on (a.comprob_derivado = c.id_comprob) "
            "left join comprobantes f on (a.apl_comprob = f.id_comprob) left join (select "
            "apl_comprob, apl_cuota, min(f_aplicacion) as f_deuda from asientos where "
            "id_tipo_analitica = %2 and id_analitica = %3 and id_cuenta_contable = %4 and "
            "apl_comprob = comprob_derivado and apl_cuota = cuota group by apl_comprob, "
            "apl_cuota) e on (e.apl_comprob = a.apl_comprob and e.apl_cuota = a.apl_cuota) "
            "where a.id_tipo_analitica = %2 and a.id_analitica = %3 and a.id_cuenta_contable = "
            "%4 and (a.comprob_origen <> a.comprob_derivado or %5) and c.id_tipo_comprob <> %6")
            .arg(filtro.mostrarAplicacion ? QStringLiteral("a.observaciones")
                                          : QStringLiteral("c.observaciones"),
                 t, a, k, m.CondVigente(QStringLiteral("c")),
                 m.Q(m.Definicion(QStringLiteral("TCOM_CANADHOC"))));
    if (!filtro.todos)
        sql += QStringLiteral(" and ") + m.CondBooleana(QStringLiteral("a.depurado"), false);
    // The old presentation drops adjustment vouchers and also the lines applied to one; the null
    // test keeps lines that have no applied voucher, since the left join leaves f empty for them.
    if (filtro.viejo) {
        const QString ajuste = m.Q(m.Definicion(QStringLiteral("TCOM_AJSALDO")));
        sql += QStringLiteral(" and c.id_tipo_comprob <> %1 and (f.id_tipo_comprob is null or "
                              "f.id_tipo_comprob <> %1)")
                   .arg(ajuste);
    }
    // With the application shown, lines are grouped under their debt's date and voucher and
    // instalment. Within a group, peso 0 puts the debt itself before its payments, and nro_pase
    // orders the lines of one voucher. Otherwise the order is by application date, then voucher
    // type and voucher.
    sql += filtro.mostrarAplicacion
               ? QStringLiteral(" order by f_deuda, a.apl_comprob, a.apl_cuota, peso, "
                                "c.id_comprob, a.nro_pase")
               : QStringLiteral(" order by a.f_aplicacion, c.id_tipo_comprob, c.id_comprob, "
                                "a.nro_pase");
    return sql;
}

QList<TLineaEstado> TServicioSaldos::LineasEstado(const TFiltroEstado &filtro)
{
    const PRecSet filas = m.Consultar(SentenciaEstado(filtro));
    QList<TLineaEstado> r;
    // An empty number reaches TextoNumeroComprobante as -1 rather than 0; text that toLongLong
    // cannot read still gives 0.
    auto numero = [](const QString &texto) { return texto.isEmpty() ? -1 : texto.toLongLong(); };
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        auto v = [f](const char *columna) -> const QString & {
            return f->Valor(QLatin1String(columna));
        };
        TLineaEstado l;
        l.fAplicacion = CadenaAFecha(v("f_aplicacion"));
        l.fDeuda = CadenaAFecha(v("f_deuda"));
        l.tipoComprob = v("id_tipo_comprob");
        l.idComprob = v("id_comprob");
        l.comprobante = m.TextoNumeroComprobante(l.tipoComprob, v("letra_comprob"), -1,
                                                 numero(v("nro_comprob")), v("nro_sucursal"));
        l.fechaContable = CadenaAFecha(v("fecha_contable"));
        l.fechaEmision = CadenaAFecha(v("fecha_emision"));
        l.importeComprob = Importe(f, QStringLiteral("importe_comp"));
        l.observaciones = v("observaciones");
        l.obsComprob = v("obs_comprob");
        // An empty side counts as a debit, matching the struct's default, so ImporteConSigno keeps
        // it positive.
        l.debeHaber = v("debe_haber").isEmpty() ? QLatin1Char('D') : v("debe_haber").at(0);
        l.importe = Importe(f, QStringLiteral("impo"));
        l.aplComprob = v("apl_comprob");
        l.aplCuota = v("apl_cuota").toInt();
        l.cuota = v("cuota");
        // peso is 0 exactly when the line applies to its own voucher and instalment.
        l.esDeuda = v("peso") == QLatin1String("0");
        l.idDepuracion = v("id_depuracion");
        l.aplTipoComprob = v("apl_tipo");
        // Set only when the left join found the applied voucher; the instalment text is appended
        // as stored after " / ".
        if (!l.aplTipoComprob.isEmpty())
            l.aplicaA = m.TextoNumeroComprobante(l.aplTipoComprob, v("apl_letra"), -1,
                                                 numero(v("apl_nro")), v("apl_sucursal")) +
                        QStringLiteral(" / ") + v("apl_cuota");
        r.append(l);
    }
    return r;
}

QSet<QString> TServicioSaldos::TiposComprobConCuota()
{
    // Every row counts, and the set collapses a type that is listed more than once.
    const PRecSet filas =
        m.Consultar(QStringLiteral("select id_tipo_comprob from tipo_comprob_detalle"));
    QSet<QString> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.insert(f->Valor(QStringLiteral("id_tipo_comprob")));
    return r;
}
