/*
 * Reads the schema version the connected database records and compares it with VERSION_ESQUEMA at
 * start-up. VersionEsquemaDeLaBase finds out in one query whether the current schema has any
 * tables and whether versiones is among them, and only then reads the highest recorded version.
 * VerificarVersionEsquema turns every mismatch into an EVersionEsquema whose text says which side
 * must be updated.
 */
#include "core/UVersionEsquema.h"

int VersionEsquemaDeLaBase(IBD &bd)
{
    // Over an empty schema sum() yields NULL while count(*) yields 0, so ifnull keeps both columns
    // numeric.
    const auto tablas = bd.Consultar(QStringLiteral(
        "select count(*) as tablas, ifnull(sum(table_name='versiones'),0) as versiones "
        "from information_schema.tables where table_schema=database()"));
    // A query that returns no result set is treated the same as an empty database.
    if (!tablas || tablas->Valor(QStringLiteral("tablas")).toInt() == 0)
        return 0;
    if (tablas->Valor(QStringLiteral("versiones")).toInt() == 0)
        return 1;
    const QString version = bd.ConsultarValor(QStringLiteral("select max(version) from versiones"));
    if (version.isEmpty())
        throw EVersionEsquema(QStringLiteral(
            "La base de datos no registra la versión de su esquema (la tabla versiones está "
            "vacía). Debe revisarse la base antes de usar el programa."));
    return version.toInt();
}

void VerificarVersionEsquema(IBD &bd)
{
    const int version = VersionEsquemaDeLaBase(bd);
    if (version == VERSION_ESQUEMA)
        return;
    if (version == 0)
        throw EVersionEsquema(
            QStringLiteral("La base de datos está vacía y este programa necesita la versión %1 "
                           "del esquema. Debe crearse la base antes de usar el programa.")
                .arg(VERSION_ESQUEMA));
    // Example: a database at 11 with VERSION_ESQUEMA 12 takes this branch and asks for the
    // database to be updated; at 13 it falls through to the last message.
    if (version < VERSION_ESQUEMA)
        throw EVersionEsquema(
            QStringLiteral("La base de datos tiene la versión %1 del esquema y este programa "
                           "necesita la versión %2. Debe actualizarse la base antes de usar el "
                           "programa.")
                .arg(version)
                .arg(VERSION_ESQUEMA));
    throw EVersionEsquema(QStringLiteral("La base de datos tiene la versión %1 del esquema, más "
                                         "nueva que la versión %2 que usa este programa. Debe "
                                         "actualizarse el programa antes de usar la base.")
                              .arg(version)
                              .arg(VERSION_ESQUEMA));
}
