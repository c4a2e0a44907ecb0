#pragma once
// The statements of the common search dialogs, until the service object offers them. Every
// typed text enters the statement quoted, and as a literal (its % and _ do not act as
// wildcards). Table and column names come from code, never from the user.

#include "data/InterfazBD.h"

#include <QString>
#include <memory>

// Rows whose upper-cased column starts with the upper-cased text.
QString SQLBuscarPorColumna(const QString &tabla, const QString &columna, const QString &condicion,
                            const QString &texto);
// Rows whose upper-cased code column ends with the upper-cased text.
QString SQLBuscarPorCodigo(const QString &tabla, const QString &columnaCodigo,
                           const QString &condicion, const QString &texto);
// Subjects of the table whose upper-cased description contains the text, by description.
QString SQLBuscarAnaliticaPorDescripcion(const QString &tablaAnalitica, const QString &texto,
                                         const QString &condicion);
// Subjects whose identifier ends with the text.
QString SQLBuscarAnaliticaPorCodigo(const QString &tablaAnalitica, const QString &texto,
                                    const QString &condicion);
// The table of the subjects of an analytic type; empty when the type is unknown.
QString TablaAnaliticaDeTipo(IBD &bd, const QString &tipoAnalitica);
// The text as a LIKE pattern piece: backslash, % and _ escaped.
QString LiteralLike(const QString &texto);

// The connection the common dialogs search on (set by the main window).
PIBD &BDPrincipal();
