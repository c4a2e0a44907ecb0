/*
 * Builds the connection text by replacing placeholders in the template. Reads settings back by
 * splitting on semicolons after turning quotes into separators, so keys inside the quoted extended
 * properties are found like the outer ones.
 */
#include "data/UCadenaConexion.h"

#include <QStringList>

const char *const PLANTILLA_CONEXION =
    "Provider=MSDASQL.1;Persist Security Info=False;Data Source=%DS%;Extended "
    "Properties=\"DSN=%DS%;DATABASE=%DB%;SERVER=%SERV%;PORT=%PORT%;UID=orbelia;PASS=zintu9;"
    "READONLY=0\"";

QString ArmarCadenaConexion(const QString &bd, const QString &ds, const QString &servidor,
                            const QString &puerto)
{
    QString s = QString::fromLatin1(PLANTILLA_CONEXION);
    // Every occurrence is replaced, so %DS% fills both the data source and the DSN.
    s.replace(QStringLiteral("%DB%"), bd, Qt::CaseInsensitive);
    s.replace(QStringLiteral("%DS%"), ds, Qt::CaseInsensitive);
    s.replace(QStringLiteral("%SERV%"), servidor, Qt::CaseInsensitive);
    s.replace(QStringLiteral("%PORT%"), puerto, Qt::CaseInsensitive);
    return s;
}

TDatosConexion LeerCadenaConexion(const QString &cadena)
{
    TDatosConexion d;
    QString plano = cadena;
    plano.replace(QLatin1Char('"'), QLatin1Char(';'));
    const QStringList partes = plano.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &p : partes) {
        // Parts without an equals sign are skipped.
        const int igual = p.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // Only the first equals sign splits, so a value may itself contain one.
        const QString clave = p.left(igual).trimmed().toUpper();
        const QString valor = p.mid(igual + 1).trimmed();
        // Keys not listed are ignored. When a key repeats, or both of two synonyms appear, the
        // last one in the string wins.
        if (clave == QLatin1String("DSN") || clave == QLatin1String("DATA SOURCE"))
            d.ds = valor;
        else if (clave == QLatin1String("DATABASE"))
            d.bd = valor;
        else if (clave == QLatin1String("SERVER"))
            d.servidor = valor;
        else if (clave == QLatin1String("PORT"))
            d.puerto = valor;
        else if (clave == QLatin1String("UID"))
            d.usuario = valor;
        else if (clave == QLatin1String("PASS") || clave == QLatin1String("PWD"))
            d.clave = valor;
    }
    // Settings not found stay empty.
    return d;
}
