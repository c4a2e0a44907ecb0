/*
 * Drives a reference-table edit form. It lists the records by code and description and reads a
 * chosen one. It converts stored values into shown ones, starts new records, checks required
 * fields and saves through the table service as an insert or an update. Seleccionar, Nuevo and
 * Grabar set the shared state in m_modo, m_seleccion, m_codigo and m_leido, and PuedeGrabar reads
 * it. Every update carries the values last read, and those are read again after each save.
 * Preparar fills the list and must come first.
 */
#include "tables/UEdicionTabla.h"

TEdicionTabla::TEdicionTabla(CMutual &mutual, TTablaRef tabla, QString noEncontrado)
    : m_servicio(mutual), m_tabla(TablaReferencia(tabla)), m_noEncontrado(std::move(noEncontrado))
{
    // Every Opciones column starts with its declared options; CargarOpciones replaces them for
    // columns that have a query.
    for (const TColumna &c : m_tabla.columnas)
        if (c.tipo == TTipoColumna::Opciones)
            m_opciones.insert(c.nombre, c.opciones);
}

void TEdicionTabla::CargarOpciones(const QString &columna)
{
    for (const TColumna &c : m_tabla.columnas)
        if (c.nombre == columna && !c.consultaOpciones.isEmpty())
            m_opciones.insert(c.nombre, m_servicio.CargarOpciones(c));
}

QList<TOpcionValor> TEdicionTabla::OpcionesDe(const QString &columna) const
{
    return m_opciones.value(columna);
}

void TEdicionTabla::Preparar()
{
    m_modo = TModoABM::Modificacion;
    Listar();
}

void TEdicionTabla::Listar()
{
    m_filas.clear();
    m_seleccion = -1;
    m_codigo.clear();
    m_leido.clear();
    auto r = m_servicio.Listar(m_tabla.ref);
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_filas.append({Valor(f, m_tabla.clave), Valor(f, QStringLiteral("descripcion"))});
}

TValores TEdicionTabla::Mostrados(const TValores &almacenados)
{
    m_avisos.clear();
    TValores v;
    v.insert(m_tabla.clave, almacenados.value(m_tabla.clave));
    // The column is copied so that its options can be swapped for the loaded ones without touching
    // m_tabla.
    for (TColumna c : m_tabla.columnas) {
        // Fijo columns are left out; only the key goes in for them.
        if (c.tipo == TTipoColumna::Fijo)
            continue;
        const QString guardado = almacenados.value(c.nombre);
        if (c.tipo == TTipoColumna::Opciones) {
            c.opciones = m_opciones.value(c.nombre);
            bool conocido = true;
            v.insert(c.nombre, TextoOpcion(c, guardado, &conocido));
            // When the column defines a message, a stored value missing from the options adds that
            // message with the value filled in.
            if (!conocido && !c.noEncontrado.isEmpty())
                m_avisos << c.noEncontrado.arg(guardado);
        } else {
            v.insert(c.nombre, MostrarValor(c, guardado, m_servicio.Mutual()));
        }
    }
    return v;
}

TValores TEdicionTabla::Seleccionar(int indice)
{
    m_avisos.clear();
    // An index out of range clears the selection and returns no values.
    m_seleccion = indice >= 0 && indice < m_filas.size() ? indice : -1;
    m_codigo.clear();
    m_leido.clear();
    if (m_seleccion < 0)
        return {};
    // Choosing a record leaves a new one unfinished.
    m_modo = TModoABM::Modificacion;
    const QString codigo = m_filas[m_seleccion].codigo;
    auto r = m_servicio.Obtener(m_tabla.ref, codigo);
    // A listed code that can no longer be read throws. The row stays selected, but m_codigo is
    // empty, so PuedeGrabar refuses.
    if (!r)
        throw ERegistroNoEncontrado(m_noEncontrado.arg(codigo));
    m_leido = ValoresAlmacenados(m_tabla, r.get());
    m_codigo = codigo;
    return Mostrados(m_leido);
}

TValores TEdicionTabla::Nuevo()
{
    m_modo = TModoABM::Alta;
    m_seleccion = -1;
    m_codigo.clear();
    m_leido.clear();
    m_avisos.clear();
    TValores v;
    for (const TColumna &c : m_tabla.columnas) {
        const auto opciones = m_opciones.value(c.nombre);
        // A starting value wins. Otherwise an options column whose first option has an empty value
        // shows that option's text.
        if (!c.alEmpezar.isEmpty())
            v.insert(c.nombre, c.alEmpezar);
        else if (c.tipo == TTipoColumna::Opciones && !opciones.isEmpty() &&
                 opciones[0].valor.isEmpty())
            v.insert(c.nombre, opciones[0].texto);
    }
    return v;
}

TValores TEdicionTabla::Cancelar()
{
    m_modo = TModoABM::Modificacion;
    // Reselects the same row and reads its stored values again; with nothing selected it returns
    // no values.
    return Seleccionar(m_seleccion);
}

bool TEdicionTabla::PuedeGrabar(const TValores &valores) const
{
    // In modificación a record must be chosen; a new record needs no code.
    if (m_modo == TModoABM::Modificacion && m_codigo.isEmpty())
        return false;
    for (const QString &r : m_tabla.requeridas) {
        QString v = valores.value(r);
        // A masked date with nothing typed is empty.
        v.remove(QLatin1Char('/'));
        if (v.trimmed().isEmpty())
            return false;
    }
    // The table's own check, if it has one, decides last.
    return !m_tabla.completo || m_tabla.completo(valores);
}

int TEdicionTabla::IndiceDe(const QString &codigo) const
{
    for (int i = 0; i < m_filas.size(); ++i)
        if (m_filas[i].codigo == codigo)
            return i;
    return -1;
}

void TEdicionTabla::LeerDeNuevo()
{
    // What was saved is saved: a failed reading afterwards must not report the save as failed.
    // The next update of the record then goes without the check of another user's change.
    try {
        auto r = m_servicio.Obtener(m_tabla.ref, m_codigo);
        m_leido = ValoresAlmacenados(m_tabla, r.get());
    } catch (const std::exception &) {
        // With m_leido cleared, the next Modificar receives no read values.
        m_leido.clear();
    }
}

TValores TEdicionTabla::Grabar(const TValores &valores)
{
    const QString descripcion = valores.value(QStringLiteral("descripcion"));
    if (m_modo == TModoABM::Alta) {
        // Whatever happens, the form is back to modificación with nothing selected.
        m_modo = TModoABM::Modificacion;
        m_seleccion = -1;
        m_codigo.clear();
        m_leido.clear();
        const QString codigo = m_servicio.Alta(m_tabla.ref, valores, m_opciones);
        // The new row goes at the end of the list, unsorted.
        m_filas.append({codigo, descripcion});
        // The new record stays shown: a further "Grabar" updates it.
        m_codigo = codigo;
        LeerDeNuevo();
        TValores v = valores;
        v.insert(m_tabla.clave, codigo);
        return v;
    }
    if (m_codigo.isEmpty())
        throw EValida(QStringLiteral("No hay un registro elegido"));
    // The values read at selection go with the update as its baseline.
    m_servicio.Modificar(m_tabla.ref, m_codigo, valores, m_leido, m_opciones);
    LeerDeNuevo();
    // The list shows the saved description; the code itself cannot change.
    if (const int i = IndiceDe(m_codigo); i >= 0)
        m_filas[i].descripcion = descripcion;
    TValores v = valores;
    v.insert(m_tabla.clave, m_codigo);
    return v;
}
