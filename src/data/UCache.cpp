/*
 * Both operations reject an empty key before touching the table, so such a lookup counts neither a
 * hit nor a miss. Storing under an existing key replaces its value.
 */
#include "data/UCache.h"

#include "data/uRecSet.h"

QString TCache::Obtener(const QString &clave)
{
    if (clave.isEmpty())
        throw EHashInvalidKeyError(QStringLiteral("Key cannot be an empty string"));
    auto it = m_tabla.constFind(clave);
    if (it == m_tabla.constEnd()) {
        ++m_fallos;
        throw ECacheMiss(QStringLiteral("Cache miss: %1").arg(clave));
    }
    ++m_aciertos;
    return *it;
}

void TCache::Guardar(const QString &clave, const QString &valor)
{
    if (clave.isEmpty())
        throw EHashInvalidKeyError(QStringLiteral("Key cannot be an empty string"));
    m_tabla.insert(clave, valor);
}
