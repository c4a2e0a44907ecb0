/*
 * Builds the SQL behind voucher printing and delivery, turns result rows into listing records, and
 * drives the print loop. Both listing queries pass their rows through Listado, which walks the
 * linked recordset with Siguiente; the delivery listing then walks the same rows again to add
 * member data. GrabarEntrega checks the whole selection before one transactional pass of
 * RegistrarEntrega calls. ImprimirComprobantes either builds a fresh printable for each receipt or
 * reuses one printable by changing its id, and repeats each print while the run's callbacks ask
 * for it.
 */
#include "vouchers/UImpresionComprobantes.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "vouchers/UConfirmacionImpresion.h"
#include "vouchers/UObservadorImportePrestacion.h"

// Each row becomes one entry, in row order, so a null recordset gives an empty list. An empty
// nro_comprob is passed as -1 because toLongLong on an empty string would give 0.
QList<TComprobanteListado> TServicioImpresionComprobantes::Listado(const PRecSet &filas)
{
    QList<TComprobanteListado> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        TComprobanteListado c;
        c.id = f->Valor(QStringLiteral("id_comprob"));
        const QString nro = f->Valor(QStringLiteral("nro_comprob"));
        c.numero = m.TextoNumeroComprobante(
            f->Valor(QStringLiteral("id_tipo_comprob")), f->Valor(QStringLiteral("letra_comprob")),
            -1, nro.isEmpty() ? -1 : nro.toLongLong(), f->Valor(QStringLiteral("nro_sucursal")));
        c.fechaEmision = f->Valor(QStringLiteral("fecha_emision"));
        c.importe = f->Valor(QStringLiteral("importe"));
        c.impreso = f->Valor(QStringLiteral("impreso"));
        c.fechaEntrega = f->Valor(QStringLiteral("fecha_entrega"));
        c.observaciones = f->Valor(QStringLiteral("observaciones"));
        r << c;
    }
    return r;
}

PRecSet TServicioImpresionComprobantes::ListarTiposComprobanteImprimibles()
{
    return m.Consultar(QStringLiteral("select * from tipo_comprob where ") +
                       m.CondBooleana(QStringLiteral("imprimible"), true));
}

PRecSet TServicioImpresionComprobantes::ListarTiposAnalitica()
{
    return m.Consultar(QStringLiteral("select * from tipo_analitica"));
}

QString TServicioImpresionComprobantes::DescripcionTipoAnalitica(const QString &tipo)
{
    return m.ConsultarValor(
        QStringLiteral("select descripcion from tipo_analitica where id_tipo_analitica = ") +
        m.Q(tipo));
}

QList<TComprobanteListado>
TServicioImpresionComprobantes::ListarComprobantesAImprimir(const TFiltroImpresion &f)
{
    QString sql = QStringLiteral("select c.* from comprobantes c where ") +
                  m.CondVigente(QStringLiteral("c")) + QStringLiteral(" and c.id_tipo_comprob = ") +
                  m.Q(f.tipo) + QStringLiteral(" and c.impreso = ") + QString::number(f.impreso);
    // Only these three operators are put into the SQL as written. Any other regla, or an invalid
    // date, drops the date condition instead of failing.
    static const QStringList reglas{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
    if (f.fecha.isValid() && reglas.contains(f.regla))
        sql += QStringLiteral(" and c.fecha_emision ") + f.regla + QLatin1Char(' ') +
               m.Q(m.FechaSQL(f.fecha));
    // The analytic id narrows the filter only when a type is also given. An id given without a
    // type is ignored.
    if (!f.tipoAnalitica.isEmpty()) {
        sql += QStringLiteral(" and c.id_tipo_analitica = ") + m.Q(f.tipoAnalitica);
        if (!f.idAnalitica.isEmpty())
            sql += QStringLiteral(" and c.id_analitica = ") + m.Q(f.idAnalitica);
    }
    return Listado(m.Consultar(sql));
}

QList<TComprobanteListado>
TServicioImpresionComprobantes::ListarComprobantesAEntregar(const QDate &desde, const QDate &hasta)
{
    // Keeps only vouchers in the date range with the TANA_SOCIO analytic type and one of the two
    // defined voucher types. The first three characters of id_comprob must match the current place
    // from m.IdLugar(). Rows are sorted by emission date, then id.
    const auto filas = m.Consultar(
        QStringLiteral("select c.*, s.id_analitica as id_socio, s.descripcion as nombre_socio "
                       "from comprobantes c join socios s on (c.id_analitica = s.id_analitica) "
                       "join dependen_lugar dl on (s.iddependencia = dl.iddependen) where "
                       "c.fecha_emision between ") +
        m.Q(m.FechaSQL(desde)) + QStringLiteral(" and ") + m.Q(m.FechaSQL(hasta)) +
        QStringLiteral(" and c.id_tipo_analitica = ") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) +
        QStringLiteral(" and c.id_tipo_comprob in (") +
        m.Q(m.Definicion(QStringLiteral("TCOM_OCOMPRA"))) + QStringLiteral(", ") +
        m.Q(m.Definicion(QStringLiteral("TCOM_ODINERO"))) +
        QStringLiteral(") and left(c.id_comprob, 3) = dl.idlugarinstal and dl.idlugarinstal = ") +
        m.Q(m.IdLugar()) + QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(" order by c.fecha_emision, c.id_comprob"));
    QList<TComprobanteListado> r = Listado(filas);
    // i indexes r in step with f. This works because Listado adds exactly one entry per row, in
    // the same order. The amount text is replaced by its formatted form, and an amount that fails
    // to parse becomes a default Currency.
    int i = 0;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente(), ++i) {
        r[i].importe = FormatearImporte(
            true, Currency::DesdeTexto(f->Valor(QStringLiteral("importe"))).value_or(Currency()));
        r[i].idSocio = f->Valor(QStringLiteral("id_socio"));
        r[i].nombre = f->Valor(QStringLiteral("nombre_socio"));
    }
    return r;
}

void TServicioImpresionComprobantes::RegistrarEntrega(const QString &id, const QDate &fecha)
{
    // The null check keeps a delivery date that is already recorded from being overwritten.
    m.Ejecutar(QStringLiteral("update comprobantes set fecha_entrega = ") + m.Q(m.FechaSQL(fecha)) +
               QStringLiteral(" where id_comprob = ") + m.Q(id) +
               QStringLiteral(" and fecha_entrega is null"));
}

void TServicioImpresionComprobantes::GrabarEntrega(const QList<TComprobanteListado> &elegidos,
                                                   const QDate &fecha)
{
    // Every check runs before anything is written, so a rejected selection changes nothing. One
    // unprinted voucher, with impreso "0" after trimming, rejects the whole list.
    if (elegidos.isEmpty())
        throw EEntregaComprobantes(QStringLiteral("No hay comprobantes elegidos"));
    for (const auto &c : elegidos)
        if (c.impreso.trimmed() == QLatin1String("0"))
            throw EEntregaComprobantes(
                QStringLiteral("El comprobante %1 no fue impreso").arg(c.numero));
    // Entries that already show a delivery date are skipped. The others are updated inside one
    // m.EjecutarEnTransaccion call.
    m.EjecutarEnTransaccion([&] {
        for (const auto &c : elegidos)
            if (c.fechaEntrega.isEmpty())
                RegistrarEntrega(c.id, fecha);
    });
}

PRecSet TServicioImpresionComprobantes::InformacionComprobante(const QString &id)
{
    return m.Consultar(
        QStringLiteral("select c.id_comprob, c.id_tipo_comprob, c.letra_comprob, c.nro_sucursal, "
                       "c.nro_comprob, c.fecha_contable, c.fecha_emision, c.importe, "
                       "c.id_tipo_analitica, c.id_analitica, c.observaciones, c.impreso, "
                       "c.id_usuario, u.nombre, c.ts_alta, c.ts, t.descripcion as descrip_tcom "
                       "from comprobantes c join usuarios u on (u.coduser = c.id_usuario) join "
                       "tipo_comprob t on (t.id_tipo_comprob = c.id_tipo_comprob) where "
                       "c.id_comprob = ") +
        m.Q(id));
}

std::optional<TInformacionComprobante>
TServicioImpresionComprobantes::Informacion(const QString &id)
{
    const auto c = InformacionComprobante(id);
    // A null recordset means no voucher matched and gives nullopt. Only the first row is read.
    if (!c)
        return std::nullopt;
    const auto v = [&](const char *campo) { return c->Valor(QString::fromLatin1(campo)); };
    TInformacionComprobante r;
    const QString tipo = v("id_tipo_comprob");
    const QString nro = v("nro_comprob");
    r.numero = m.TextoNumeroComprobante(tipo, v("letra_comprob"), -1,
                                        nro.isEmpty() ? -1 : nro.toLongLong(), v("nro_sucursal"));
    r.tipo = v("descrip_tcom");
    r.importe = FormatearImporte(true, Currency::DesdeTexto(v("importe")).value_or(Currency()));
    r.fechaContable = v("fecha_contable");
    r.fechaEmision = v("fecha_emision");
    const QString tipoAna = v("id_tipo_analitica");
    // With no analytic type, both descriptions read "[Ninguna]" and idAnalitica stays empty. If
    // ObtenerAnalitica returns nothing, analitica stays empty.
    if (tipoAna.isEmpty()) {
        r.tipoAnalitica = QStringLiteral("[Ninguna]");
        r.analitica = QStringLiteral("[Ninguna]");
    } else {
        r.tipoAnalitica = DescripcionTipoAnalitica(tipoAna);
        r.idAnalitica = v("id_analitica");
        const auto a = m.ObtenerAnalitica(tipoAna, r.idAnalitica);
        if (a)
            r.analitica = a->Valor(QStringLiteral("descripcion"));
    }
    r.observaciones = v("observaciones");
    r.impreso = v("impreso");
    r.idUsuario = v("id_usuario");
    r.usuario = v("nombre");
    r.creado = v("ts_alta");
    r.ultimoAcceso = v("ts");
    // Receipts and cancellation receipts list their means of payment.
    if (tipo == m.Definicion(QStringLiteral("TCOM_RECIBO")) ||
        tipo == m.Definicion(QStringLiteral("TCOM_PAGOORD"))) {
        // Only ledger lines marked "FP" are added, each as "observaciones - formatted amount".
        const auto lineas = m.AsientosDeComprobante(id);
        for (const cRecSet *l = lineas.get(); l; l = l->Siguiente())
            if (l->Valor(QStringLiteral("detalle_impresion")) == QLatin1String("FP"))
                r.detalles << l->Valor(QStringLiteral("observaciones")).trimmed() +
                                  QStringLiteral(" - ") +
                                  FormatearImporte(true, Currency::DesdeTexto(
                                                             l->Valor(QStringLiteral("importe")))
                                                             .value_or(Currency()));
    }
    return r;
}

// Both outputs are cleared first, so a false return never leaves earlier values behind. Exactly
// two arguments are needed, and only the type must be non-empty: {"S", ""} returns true with an
// empty code.
bool ArgumentosImpresion(const QStringList &argumentos, QString &tipoAnalitica, QString &codigo)
{
    tipoAnalitica.clear();
    codigo.clear();
    if (argumentos.size() != 2)
        return false;
    tipoAnalitica = argumentos[0];
    codigo = argumentos[1];
    return !tipoAnalitica.isEmpty();
}

bool ImprimirComprobantes(CMutual &mutual, const QString &tipo, const QStringList &ids,
                          const TCorridaImpresion &corrida)
{
    // An empty id list counts as success without building any printable.
    if (ids.isEmpty())
        return true;
    const bool recibo = tipo == mutual.Definicion(QStringLiteral("TCOM_RECIBO"));
    std::unique_ptr<TComprobanteImprimible> comun;
    // The amount choice of a fixed benefit, watched for the whole run.
    std::unique_ptr<IObservadorImportePrestacion> observador;
    // Non-receipt types share one printable for the whole run. A printer of fixed benefits also
    // gets an amount observer.
    if (!recibo) {
        comun = CrearComprobanteImprimible(mutual, tipo, QString());
        if (!comun)
            return false;
        if (auto *p = dynamic_cast<TComprobantePrestacionFija *>(comun.get()))
            observador = IObservadorImportePrestacion::Crear(*p);
    } else if (!CrearComprobanteImprimible(mutual, tipo, QString())) {
        return false;
    }
    // A run with no Reimprimir callback prints each voucher once.
    const auto reimprimir = [&] { return corrida.Reimprimir && corrida.Reimprimir(); };
    for (const QString &id : ids) {
        if (recibo) {
            auto r = CrearComprobanteImprimible(mutual, tipo, id);
            ImprimirConfirmando(*r, reimprimir);
        } else {
            comun->IdComprobante = id;
            // Prints, then stops if the observer reports a cancel. Otherwise it prints again for
            // as long as reimprimir returns true.
            for (;;) {
                // A choice left from an earlier print must not read as this one's.
                if (observador)
                    observador->Reiniciar();
                comun->Imprimir();
                if (observador && observador->Cancelado())
                    break;
                if (!reimprimir())
                    break;
            }
        }
        // Terminado runs once per id after its printing ends, including after a cancel.
        if (corrida.Terminado)
            corrida.Terminado(id);
    }
    return true;
}
