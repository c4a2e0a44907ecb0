#pragma once
// The connection string of the workstations: a fixed template with the data source, database,
// server and port of the workstation's settings, and the program's fixed account.

#include <QString>

extern const char *const PLANTILLA_CONEXION;

// The template with %DB%, %DS%, %SERV% and %PORT% replaced (each occurrence, case-insensitive).
QString ArmarCadenaConexion(const QString &bd, const QString &ds, const QString &servidor,
                            const QString &puerto);

struct TDatosConexion
{
    QString ds;
    QString bd;
    QString servidor;
    QString puerto;
    QString usuario;
    QString clave;
};

// Reads the settings back from a connection string (keys found without regard to case).
TDatosConexion LeerCadenaConexion(const QString &cadena);
