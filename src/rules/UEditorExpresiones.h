#pragma once
// The rules of the dialog "Editor de Expresiones", without widgets: the expression types the
// caller allows, the components offered for the chosen type, and the expression built from
// components and typed literals, piece by piece, so that "Borrar" takes back the last piece.

#include "rules/UEdicionReglas.h"

#include <QStringList>

class TEditorExpresiones
{
public:
    // tipos: the value types allowed (at least one); tokens: every component with its types;
    // inicial: the expression so far (one piece).
    TEditorExpresiones(QStringList tipos, QList<EdicionReglas::TToken> tokens,
                       const QString &inicial);

    // "Numérica", "De cadena", "Si (1)/No (0)".
    static QString NombreTipo(const QString &tipo);
    const QStringList &Tipos() const { return m_tipos; }
    const QString &Tipo() const { return m_tipo; }
    // Ignored unless allowed.
    void ElegirTipo(const QString &tipo);
    // The components offered for the chosen type.
    QStringList Componentes() const;

    // A component or a literal; an empty text adds nothing.
    void Agregar(const QString &pieza);
    // Takes back the last piece added (or the initial expression).
    void Borrar();
    QString Expresion() const { return m_piezas.join(QString()); }

private:
    QStringList m_tipos;
    QList<EdicionReglas::TToken> m_tokens;
    QString m_tipo;
    QStringList m_piezas;
};
