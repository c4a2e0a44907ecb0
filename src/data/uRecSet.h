#pragma once
// Query results as a chain of records, each holding every column's value as text under the
// column's name (case-sensitive; of two columns with one label, the later one wins).
// The first record (CFirstRecSet) owns the whole chain.

#include "platform/Exception.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

ORBELIA_EXCEPCION(EHashError, Exception);
ORBELIA_EXCEPCION(EHashFindError, EHashError);
ORBELIA_EXCEPCION(EHashInvalidKeyError, EHashError);

// Column names of a result, shared by all its records.
class TColumnas
{
public:
    explicit TColumnas(const QStringList &nombres);
    // Index of the value stored under the name, -1 when absent.
    int Indice(const QString &nombre) const { return m_indice.value(nombre, -1); }
    int Cantidad() const { return int(m_nombres.size()); }
    const QStringList &Nombres() const { return m_nombres; }

private:
    QStringList m_nombres;
    QHash<QString, int> m_indice;
};

class cRecSet
{
public:
    cRecSet(std::shared_ptr<const TColumnas> columnas, QVector<QString> valores, int numero);
    virtual ~cRecSet();
    cRecSet(const cRecSet &) = delete;
    cRecSet &operator=(const cRecSet &) = delete;

    // Value under the column name; EHashFindError "Key "<name>" not found" when absent.
    const QString &Valor(const QString &columna) const;
    bool Tiene(const QString &columna) const;
    // Replaces or adds a value.
    void Asignar(const QString &columna, const QString &valor);
    QStringList Columnas() const;

    cRecSet *Siguiente() const { return m_siguiente.get(); }
    int Numero() const { return m_numero; }

protected:
    friend class CFirstRecSet;
    friend class TConstructorCadena;
    std::shared_ptr<const TColumnas> m_columnas;
    QVector<QString> m_valores;
    QHash<QString, QString> m_agregados; // values set under names the result did not have
    std::unique_ptr<cRecSet> m_siguiente;
    int m_numero;
};

class CFirstRecSet : public cRecSet
{
public:
    using cRecSet::cRecSet;
    ~CFirstRecSet() override; // frees the chain without deep recursion
    int Cantidad() const { return m_cantidad; }

private:
    friend class TConstructorCadena;
    int m_cantidad = 0;
};

// Builds a chain row by row; used by the database layer.
class TConstructorCadena
{
public:
    explicit TConstructorCadena(const QStringList &columnas);
    void Agregar(QVector<QString> valores);
    std::unique_ptr<CFirstRecSet> Terminar();

private:
    std::shared_ptr<const TColumnas> m_columnas;
    std::unique_ptr<CFirstRecSet> m_primero;
    cRecSet *m_ultimo = nullptr;
    int m_cantidad = 0;
};

// Value of a column in a record.
inline const QString &Valor(const cRecSet *registro, const QString &columna)
{
    return registro->Valor(columna);
}

// The record n steps further along the chain; the last one when the chain ends earlier.
const cRecSet *RegistroN(const cRecSet *registro, int n);
