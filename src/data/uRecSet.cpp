/*
 * Holds query results as a singly linked chain of records that share one table of column names.
 * TConstructorCadena appends rows, numbering them from 1, and Terminar hands over the first
 * record, which owns the rest through each record's m_siguiente. Values assigned under names the
 * result lacks go into a per-record hash that Valor and Tiene consult alongside the shared
 * columns.
 */
#include "data/uRecSet.h"

TColumnas::TColumnas(const QStringList &nombres) : m_nombres(nombres)
{
    for (int i = 0; i < nombres.size(); ++i)
        m_indice.insert(nombres[i], i); // a repeated label keeps the later column
}

cRecSet::cRecSet(std::shared_ptr<const TColumnas> columnas, QVector<QString> valores, int numero)
    : m_columnas(std::move(columnas)), m_valores(std::move(valores)), m_numero(numero)
{
}

cRecSet::~cRecSet() = default;

const QString &cRecSet::Valor(const QString &columna) const
{
    if (columna.isEmpty())
        throw EHashInvalidKeyError(QStringLiteral("Key cannot be an empty string"));
    // Added values are checked first; a name only ever enters m_agregados when the result has no
    // column of that name, so the two never overlap.
    auto a = m_agregados.constFind(columna);
    if (a != m_agregados.constEnd())
        return *a;
    // A record built without a column table behaves as having no columns, so only added values can
    // be found.
    const int i = m_columnas ? m_columnas->Indice(columna) : -1;
    if (i < 0)
        throw EHashFindError(QStringLiteral("Key \"%1\" not found").arg(columna));
    return m_valores[i];
}

bool cRecSet::Tiene(const QString &columna) const
{
    return m_agregados.contains(columna) || (m_columnas && m_columnas->Indice(columna) >= 0);
}

void cRecSet::Asignar(const QString &columna, const QString &valor)
{
    if (columna.isEmpty())
        throw EHashInvalidKeyError(QStringLiteral("Key cannot be an empty string"));
    const int i = m_columnas ? m_columnas->Indice(columna) : -1;
    // A result column is overwritten in place; any other name lands in m_agregados, where later
    // Valor and Tiene calls find it.
    if (i >= 0 && !m_agregados.contains(columna))
        m_valores[i] = valor;
    else
        m_agregados.insert(columna, valor);
}

QStringList cRecSet::Columnas() const
{
    // Result columns come first, in result order, with repeated labels dropped; added names follow
    // in the hash's unspecified order.
    QStringList l;
    if (m_columnas)
        for (const QString &n : m_columnas->Nombres())
            if (!l.contains(n))
                l << n;
    for (auto it = m_agregados.cbegin(); it != m_agregados.cend(); ++it)
        if (!l.contains(it.key()))
            l << it.key();
    return l;
}

CFirstRecSet::~CFirstRecSet()
{
    // Unlink iteratively so that a long chain does not recurse once per record.
    std::unique_ptr<cRecSet> r = std::move(m_siguiente);
    // Each step moves the next link out before the previous record is destroyed, so every record
    // dies with an empty m_siguiente.
    while (r)
        r = std::move(r->m_siguiente);
}

TConstructorCadena::TConstructorCadena(const QStringList &columnas)
    : m_columnas(std::make_shared<const TColumnas>(columnas))
{
}

void TConstructorCadena::Agregar(QVector<QString> valores)
{
    // The count rises first, so a record's number is its 1-based position: the third Agregar
    // yields Numero 3.
    ++m_cantidad;
    if (!m_primero) {
        // The first row becomes the CFirstRecSet that will own the whole chain.
        m_primero = std::make_unique<CFirstRecSet>(m_columnas, std::move(valores), 1);
        m_ultimo = m_primero.get();
        return;
    }
    auto r = std::make_unique<cRecSet>(m_columnas, std::move(valores), m_cantidad);
    cRecSet *nuevo = r.get();
    // The previous last record takes ownership; m_ultimo is only a non-owning pointer to the tail.
    m_ultimo->m_siguiente = std::move(r);
    m_ultimo = nuevo;
}

std::unique_ptr<CFirstRecSet> TConstructorCadena::Terminar()
{
    // The total is stored only in the first record; with no rows Terminar returns null.
    if (m_primero)
        m_primero->m_cantidad = m_cantidad;
    m_ultimo = nullptr;
    return std::move(m_primero);
}

const cRecSet *RegistroN(const cRecSet *registro, int n)
{
    // Stops at the last record: on a 3-record chain, RegistroN(first, 5) returns the third; n <= 0
    // or a null record returns the argument unchanged.
    while (registro && n > 0 && registro->Siguiente()) {
        registro = registro->Siguiente();
        --n;
    }
    return registro;
}
