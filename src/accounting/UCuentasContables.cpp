/*
 * Reads and writes the chart of accounts through CMutual. Each read turns a row into a
 * TCuentaContable with Leer, and each write runs inside EjecutarEnTransaccion. A change can be
 * conditional: the update names every column as it was read, and updating no row counts as a
 * conflict only when no row already holds the new values.
 */
#include "accounting/UCuentasContables.h"

#include "data/uRecSet.h"

namespace {

// Maps one row by column name into TCuentaContable's members in their declared order, so
// reordering the struct's members means reordering this list.
TCuentaContable Leer(const cRecSet *f)
{
    return TCuentaContable{f->Valor(QStringLiteral("id_cuenta_contable")),
                           f->Valor(QStringLiteral("codigo_contable")),
                           f->Valor(QStringLiteral("descripcion")),
                           f->Valor(QStringLiteral("id_tipo_analitica_default")),
                           f->Valor(QStringLiteral("tipo_depuracion"))};
}

} // namespace

QList<TCuentaContable> TServicioCuentasContables::ListarCuentasContables()
{
    const auto filas =
        m.Consultar(QStringLiteral("select * from cuentas_contables order by id_cuenta_contable"));
    QList<TCuentaContable> r;
    // The result is a chain of rows walked through Siguiente; a null head ends the walk at once
    // and gives an empty list.
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << Leer(f);
    return r;
}

std::optional<TCuentaContable> TServicioCuentasContables::BuscarCuentaContable(const QString &id)
{
    const auto f = m.Consultar(
        QStringLiteral("select * from cuentas_contables where id_cuenta_contable = ") + m.Q(id));
    // A null result means no row matched the id; otherwise only the first row is read.
    if (!f)
        return std::nullopt;
    return Leer(f.get());
}

QString TServicioCuentasContables::AltaCuentaContable(const TCuentaContable &c)
{
    QString id;
    m.EjecutarEnTransaccion([&] {
        id = m.FormatearId(1, m.SiguienteValor(QStringLiteral("NucleoSeqIDCuentaContable")));
        // A failed insert throws, so the unit does not finish normally and no id is returned to
        // the caller.
        if (!m.Ejecutar(QStringLiteral("insert into cuentas_contables (id_cuenta_contable, "
                                       "codigo_contable, descripcion, id_tipo_analitica_default, "
                                       "tipo_depuracion) values (") +
                        QStringList{m.Q(id), m.Q(c.codigoContable), m.Q(c.descripcion),
                                    m.Q(c.tipoAnaliticaDefault), m.Q(c.tipoDepuracion)}
                            .join(QStringLiteral(", ")) +
                        QLatin1Char(')')))
            throw EMutualError(QStringLiteral("Error de Base de Datos"));
    });
    return id;
}

bool TServicioCuentasContables::ModificarCuentaContable(const TCuentaContable &c,
                                                        const std::optional<TCuentaContable> &leida)
{
    // The account's row holding those values; an empty text also matches a NULL column.
    const auto conValores = [&](const TCuentaContable &v) {
        // Always keyed on c.id, the account being changed, whatever v holds; v only supplies the
        // column values to match.
        QString r = QStringLiteral(" where id_cuenta_contable = ") + m.Q(c.id);
        const std::pair<const char *, const QString *> columnas[] = {
            {"codigo_contable", &v.codigoContable},
            {"descripcion", &v.descripcion},
            {"id_tipo_analitica_default", &v.tipoAnaliticaDefault},
            {"tipo_depuracion", &v.tipoDepuracion}};
        // Example: for a v whose descripcion is "Caja" and whose tipoAnaliticaDefault is empty,
        // the clause gains a descripcion equality with the quoted "Caja" and
        // ifnull(id_tipo_analitica_default, '') = '', so a stored NULL and a stored empty text
        // both match.
        for (const auto &[columna, valor] : columnas)
            r += valor->isEmpty()
                     ? QStringLiteral(" and ifnull(%1, '') = ''").arg(QLatin1String(columna))
                     : QStringLiteral(" and %1 = ").arg(QLatin1String(columna)) + m.Q(*valor);
        return r;
    };
    const QString sql = QStringLiteral("update cuentas_contables set codigo_contable = ") +
                        m.Q(c.codigoContable) + QStringLiteral(", descripcion = ") +
                        m.Q(c.descripcion) + QStringLiteral(", id_tipo_analitica_default = ") +
                        m.Q(c.tipoAnaliticaDefault) + QStringLiteral(", tipo_depuracion = ") +
                        m.Q(c.tipoDepuracion);
    bool ok = false;
    m.EjecutarEnTransaccion([&] {
        // Without the read copy the update is unconditional, and ok is whatever Ejecutar reports.
        if (!leida) {
            ok = m.Ejecutar(sql + QStringLiteral(" where id_cuenta_contable = ") + m.Q(c.id));
            return;
        }
        // Nothing changed is a conflict unless the row already holds the new values (a save of
        // the same values, or the same change made elsewhere).
        if (m.EjecutarContando(sql + conValores(*leida)) == 0 &&
            m.ConsultarValor(QStringLiteral("select count(*) from cuentas_contables") +
                             conValores(c)) == QLatin1String("0"))
            throw ECuentaModificada(
                QStringLiteral("Otro usuario modificó la cuenta contable %1 mientras la editaba")
                    .arg(c.id));
        // Reached when the conditional update changed the row or the row already equals c.
        // Example: the account is read with code 1.1 and saved as 1.2; if another workstation
        // already saved 1.2, the update counts 0 but the count of rows matching c is 1, so no
        // exception is raised.
        ok = true;
    });
    return ok;
}

void TServicioCuentasContables::BajaCuentaContable(const QString &id)
{
    m.EjecutarEnTransaccion([&] {
        // The value Ejecutar returns is ignored, so an id with no row is not reported.
        m.Ejecutar(QStringLiteral("delete from cuentas_contables where id_cuenta_contable = ") +
                   m.Q(id));
    });
}
