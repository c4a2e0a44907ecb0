/*
 * Builds search statements by concatenation: each typed text passes through LiteralLike and then
 * ComillasSQL before it is placed after LIKE. Any extra condition is appended with " and ".
 */
#include "shell/UBusquedaGenerica.h"

#include "data/uSQL.h"

namespace {
QString Y(const QString &condicion)
{
    // An empty condition adds nothing; otherwise the condition is appended verbatim after " and ".
    return condicion.isEmpty() ? QString() : QStringLiteral(" and ") + condicion;
}
} // namespace

QString LiteralLike(const QString &texto)
{
    QString s = texto;
    // Backslash is escaped first, so the backslashes added for % and _ are not doubled again:
    // 10%_a becomes 10\%\_a.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}

QString SQLBuscarPorColumna(const QString &tabla, const QString &columna, const QString &condicion,
                            const QString &texto)
{
    // Prefix match: the text ab gives the pattern AB% before quoting.
    return QStringLiteral("select *  from ") + tabla + QStringLiteral(" where upper(") + columna +
           QStringLiteral(") like ") +
           ComillasSQL(LiteralLike(texto.toUpper()) + QLatin1Char('%')) + Y(condicion);
}

QString SQLBuscarPorCodigo(const QString &tabla, const QString &columnaCodigo,
                           const QString &condicion, const QString &texto)
{
    // Suffix match: the text ab gives the pattern %AB before quoting.
    return QStringLiteral("select *  from ") + tabla + QStringLiteral(" where upper(") +
           columnaCodigo + QStringLiteral(") like ") +
           ComillasSQL(QLatin1Char('%') + LiteralLike(texto.toUpper())) + Y(condicion);
}

QString SQLBuscarAnaliticaPorDescripcion(const QString &tablaAnalitica, const QString &texto,
                                         const QString &condicion)
{
    // Substring match on the description, ordered by description; the extra space before the
    // condition leaves the statement unchanged.
    return QStringLiteral("select *  from ") + tablaAnalitica +
           QStringLiteral(" where upper(descripcion) like ") +
           ComillasSQL(QLatin1Char('%') + LiteralLike(texto.toUpper()) + QLatin1Char('%')) +
           QLatin1Char(' ') + Y(condicion) + QStringLiteral(" order by descripcion");
}

QString SQLBuscarAnaliticaPorCodigo(const QString &tablaAnalitica, const QString &texto,
                                    const QString &condicion)
{
    // The identifier is matched as typed, without upper-casing, as a suffix.
    return QStringLiteral("select *  from ") + tablaAnalitica +
           QStringLiteral(" where id_analitica like ") +
           ComillasSQL(QLatin1Char('%') + LiteralLike(texto)) + Y(condicion);
}

QString TablaAnaliticaDeTipo(IBD &bd, const QString &tipoAnalitica)
{
    // The type enters quoted; the result is whatever single value ConsultarValor returns for the
    // query.
    return bd.ConsultarValor(
        QStringLiteral("select nombre_tabla from tipo_analitica where id_tipo_analitica=") +
        ComillasSQL(tipoAnalitica));
}

PIBD &BDPrincipal()
{
    // Function-local static; it stays empty until the main window assigns it.
    static PIBD bd;
    return bd;
}
