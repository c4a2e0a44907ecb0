/*
 * Holds an employer's three tentative-date codes in the order of Filas() and Columnas(): Cargar
 * fills them from a record's values and Volcar writes them back. Seleccionar splits the chosen
 * row's code into days and direction for the fields, and Confirmar rebuilds the code from them, so
 * a row only changes between one Seleccionar and the next.
 */
#include "tables/UFechasTentativas.h"

QStringList TFechasTentativas::Filas()
{
    return {QStringLiteral("Corte"), QStringLiteral("Envio de información"),
            QStringLiteral("Cierre de cobranza")};
}

QStringList TFechasTentativas::Columnas()
{
    return {QStringLiteral("f_tent_corte"), QStringLiteral("f_tent_envio"),
            QStringLiteral("f_tent_cierre_cob")};
}

void TFechasTentativas::Cargar(const TValores &valores)
{
    const QStringList columnas = Columnas();
    for (int i = 0; i < 3; ++i)
        m_codigos[i] = valores.value(columnas[i]);
    m_fila = -1;
}

void TFechasTentativas::Volcar(TValores &valores) const
{
    const QStringList columnas = Columnas();
    for (int i = 0; i < 3; ++i)
        valores.insert(columnas[i], m_codigos[i]);
}

TFechasTentativas::TCampos TFechasTentativas::Seleccionar(int fila)
{
    // Any index outside 0..2 clears the selection, and a later Confirmar then does nothing.
    m_fila = fila >= 0 && fila < 3 ? fila : -1;
    if (m_fila < 0)
        return {};
    const QString &c = m_codigos[m_fila];
    return {DiasFechaTentativa(c), DireccionFechaTentativa(c)};
}

void TFechasTentativas::Confirmar(const TCampos &campos)
{
    if (m_fila < 0)
        return;
    const QString codigo = CodigoFechaTentativa(campos.dias, campos.direccion);
    // An invalid or incomplete pair gives an empty code and leaves the stored one unchanged.
    if (!codigo.isEmpty())
        m_codigos[m_fila] = codigo;
}
