#pragma once
// The schema version this program runs on, and the start-up check that the database has it.
// A database records its version in the table versiones (data/actualizaciones/README.md).

#include "data/InterfazBD.h"
#include "platform/Exception.h"

// The number of the last script of data/actualizaciones/; raised with every schema change.
constexpr int VERSION_ESQUEMA = 12;

ORBELIA_EXCEPCION(EVersionEsquema, Exception);

// The version the connected database records: its highest row of versiones; 1 when it has
// tables but no versiones (made before versions were recorded); 0 when it has no tables.
// EVersionEsquema when versiones has no rows.
int VersionEsquemaDeLaBase(IBD &bd);

// EVersionEsquema, naming both versions and what to do, unless the database has
// VERSION_ESQUEMA: the program never runs against an older or a newer schema.
void VerificarVersionEsquema(IBD &bd);
