/*
 * Keeps the widget-free state of the expression editor: the allowed types with the one chosen, the
 * components offered for that type, and the expression as a list of pieces joined in order. The
 * initial text passed to the constructor is the first piece.
 */
#include "rules/UEditorExpresiones.h"

using namespace EdicionReglas;

TEditorExpresiones::TEditorExpresiones(QStringList tipos, QList<TToken> tokens,
                                       const QString &inicial)
    : m_tipos(std::move(tipos)), m_tokens(std::move(tokens))
{
    if (!m_tipos.isEmpty())
        m_tipo = m_tipos.first();
    Agregar(inicial);
}

QString TEditorExpresiones::NombreTipo(const QString &tipo)
{
    if (tipo == kNumerico)
        return QStringLiteral("Numérica");
    if (tipo == kCadena)
        return QStringLiteral("De cadena");
    if (tipo == kBooleano)
        return QStringLiteral("Si (1)/No (0)");
    return tipo;
}

void TEditorExpresiones::ElegirTipo(const QString &tipo)
{
    if (m_tipos.contains(tipo))
        m_tipo = tipo;
}

QStringList TEditorExpresiones::Componentes() const
{
    QStringList r;
    // A token listed under several types is offered under each of them, and the tokens keep their
    // given order.
    for (const TToken &t : m_tokens)
        if (t.tipos.contains(m_tipo))
            r << t.texto;
    return r;
}

void TEditorExpresiones::Agregar(const QString &pieza)
{
    if (!pieza.isEmpty())
        m_piezas << pieza;
}

void TEditorExpresiones::Borrar()
{
    if (!m_piezas.isEmpty())
        m_piezas.removeLast();
}
