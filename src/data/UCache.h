#pragma once
// A small text-to-text table with hit and miss counters, used as a read-through cache of
// lookup values. No eviction of its own: its users clear it when they judge it large.

#include "platform/Exception.h"

#include <QHash>
#include <QString>

ORBELIA_EXCEPCION(ECacheMiss, Exception);

class TCache
{
public:
    // The stored text; ECacheMiss "Cache miss: <key>" when absent. Counts a hit or a miss.
    QString Obtener(const QString &clave);
    void Guardar(const QString &clave, const QString &valor);
    int Cantidad() const { return int(m_tabla.size()); }
    void Limpiar() { m_tabla.clear(); }
    void Borrar(const QString &clave) { m_tabla.remove(clave); }
    int Aciertos() const { return m_aciertos; }
    int Fallos() const { return m_fallos; }

private:
    QHash<QString, QString> m_tabla;
    int m_aciertos = 0;
    int m_fallos = 0;
};
