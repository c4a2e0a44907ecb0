/*
 * Implements the widget-free rules of the return-code screen on top of TServicioCobranzas: it
 * loads the bank analytics and the type-15 classifications, lists the chosen bank's codes, and
 * tracks the selection and the mode. Selecting a row reads it again by its key and keeps that copy
 * in m_leido, which Grabar hands to the modify call as the row being replaced. Choosing a bank,
 * starting a new code or saving a new one clears the selection. m_banco and m_seleccion are -1
 * when nothing is chosen, and every index passed in is range-checked before use.
 */
#include "collections/UEdicionCodigosRetorno.h"

namespace {

// Builds a code from one result row by column name, in the field order that Grabar also uses:
// analytic type, analytic id, code, description, classification.
TCodigoRetorno DeFila(const cRecSet *f)
{
    return {Valor(f, QStringLiteral("id_tipo_analitica")), Valor(f, QStringLiteral("id_analitica")),
            Valor(f, QStringLiteral("codigo")), Valor(f, QStringLiteral("descripcion")),
            Valor(f, QStringLiteral("tipo"))};
}

} // namespace

TEdicionCodigosRetorno::TEdicionCodigosRetorno(CMutual &mutual) : m_servicio(mutual) {}

void TEdicionCodigosRetorno::Preparar()
{
    // Banks are loaded before ElegirBanco because it checks the index against m_bancos; an empty
    // bank list selects -1, so no codes are read.
    m_modo = TModoCodigosRetorno::Navegacion;
    CargarBancos();
    CargarTipos();
    ElegirBanco(m_bancos.isEmpty() ? -1 : 0);
}

void TEdicionCodigosRetorno::CargarBancos()
{
    // The bank analytic type comes from the TANA_BANCO definition. It filters the list and is also
    // the analytic type stored in every new or copied code.
    m_tipoBanco = m_servicio.Mutual().Definicion(QStringLiteral("TANA_BANCO"));
    m_bancos.clear();
    // Drops the current bank and its codes before reading, so a failed read leaves no index
    // pointing into the emptied list.
    ElegirBanco(-1);
    auto r = m_servicio.ListarAnaliticas(m_tipoBanco);
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_bancos.append(
            {Valor(f, QStringLiteral("id_analitica")), Valor(f, QStringLiteral("descripcion"))});
}

void TEdicionCodigosRetorno::CargarTipos()
{
    m_tipos.clear();
    // The order of m_tipos is the index space of TCamposCodigoRetorno::tipo.
    auto r = m_servicio.ListarDefinicionesTipo(15);
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_tipos.append(
            {Valor(f, QStringLiteral("variable")), Valor(f, QStringLiteral("descripcion"))});
}

QString TEdicionCodigosRetorno::BancoActual() const
{
    return m_banco >= 0 ? m_bancos[m_banco].valor : QString();
}

void TEdicionCodigosRetorno::ElegirBanco(int indice)
{
    // Any out-of-range index, -1 included, clears the bank, the codes and the selection, and reads
    // nothing.
    m_banco = indice >= 0 && indice < m_bancos.size() ? indice : -1;
    m_codigos.clear();
    m_seleccion = -1;
    m_leido.reset();
    if (m_banco < 0)
        return;
    auto r = m_servicio.ListarCodigosRetorno(m_tipoBanco, BancoActual());
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_codigos.append(DeFila(f));
}

TCamposCodigoRetorno TEdicionCodigosRetorno::Campos(const TCodigoRetorno &c) const
{
    // tipo stays -1 when the code's classification is not among the loaded ones. If several match,
    // the last one wins.
    TCamposCodigoRetorno campos{c.codigo, c.descripcion, -1};
    for (int i = 0; i < m_tipos.size(); ++i)
        if (m_tipos[i].valor == c.tipo)
            campos.tipo = i;
    return campos;
}

TCamposCodigoRetorno TEdicionCodigosRetorno::Seleccionar(int indice)
{
    m_leido.reset();
    m_seleccion = indice >= 0 && indice < m_codigos.size() ? indice : -1;
    if (m_seleccion < 0)
        return {};
    const TCodigoRetorno &fila = m_codigos[m_seleccion];
    // Reads the row fresh by its full key. The fresh copy replaces the listed one, so the list
    // shows changes made by others.
    auto r = m_servicio.BuscarCodigoRetorno(fila.tipoAnalitica, fila.idAnalitica, fila.codigo);
    if (!r)
        throw EfrmABMCodigosRetornoError(
            QStringLiteral("No se encontró el código de retorno %1").arg(fila.codigo));
    m_leido = DeFila(r.get());
    m_codigos[m_seleccion] = *m_leido;
    return Campos(*m_leido);
}

TCamposCodigoRetorno TEdicionCodigosRetorno::Nuevo()
{
    m_modo = TModoCodigosRetorno::Nuevo;
    m_seleccion = -1;
    m_leido.reset();
    return {};
}

TCamposCodigoRetorno TEdicionCodigosRetorno::Cancelar()
{
    m_modo = TModoCodigosRetorno::Navegacion;
    return Seleccionar(m_seleccion);
}

bool TEdicionCodigosRetorno::PuedeNuevo() const
{
    return m_modo == TModoCodigosRetorno::Navegacion && m_banco >= 0;
}

bool TEdicionCodigosRetorno::PuedeGrabar(const TCamposCodigoRetorno &c) const
{
    if (m_modo == TModoCodigosRetorno::Nuevo)
        return true;
    // In browsing mode, saving needs a code, a description, a classification and a selected row.
    return !c.codigo.isEmpty() && !c.descripcion.isEmpty() && c.tipo >= 0 && m_seleccion >= 0;
}

QString TEdicionCodigosRetorno::Grabar(const TCamposCodigoRetorno &campos)
{
    // An out-of-range classification index saves an empty classification.
    const QString tipo =
        campos.tipo >= 0 && campos.tipo < m_tipos.size() ? m_tipos[campos.tipo].valor : QString();
    // Only the code is trimmed; the description is stored as typed.
    const TCodigoRetorno nuevo{m_tipoBanco, BancoActual(), campos.codigo.trimmed(),
                               campos.descripcion, tipo};
    if (m_modo == TModoCodigosRetorno::Nuevo) {
        // Whatever happens, the screen is back to browsing with nothing selected.
        m_modo = TModoCodigosRetorno::Navegacion;
        m_seleccion = -1;
        m_leido.reset();
        if (m_banco < 0)
            throw EValida(QStringLiteral("Debe elegir un banco"));
        if (nuevo.codigo.isEmpty())
            throw EValida(QStringLiteral("Debe indicar el código de retorno"));
        m_servicio.AltaCodigoRetorno(nuevo);
        m_codigos.append(nuevo);
        return QStringLiteral("Se ha dado el alta correctamente");
    }
    // m_leido is required because the modification is keyed on the row as last read.
    if (m_seleccion < 0 || !m_leido)
        throw EValida(QStringLiteral("Debe seleccionar un código de retorno"));
    if (nuevo.codigo.isEmpty())
        throw EValida(QStringLiteral("Debe indicar el código de retorno"));
    m_servicio.ModificarCodigoRetorno(*m_leido, nuevo);
    // Both the list and m_leido take the new values, so a second save replaces the row as just
    // written.
    m_codigos[m_seleccion] = nuevo;
    m_leido = nuevo;
    return QString();
}

QList<TOpcionCodigoRetorno> TEdicionCodigosRetorno::BancosParaCopiar() const
{
    QList<TOpcionCodigoRetorno> otros;
    for (int i = 0; i < m_bancos.size(); ++i)
        if (i != m_banco)
            otros.append(m_bancos[i]);
    return otros;
}

void TEdicionCodigosRetorno::Copiar(const QString &idOrigen)
{
    if (m_banco < 0)
        throw EValida(QStringLiteral("Debe elegir un banco"));
    m_servicio.CopiarCodigosRetorno(m_tipoBanco, idOrigen, m_tipoBanco, BancoActual());
    // Reloads the current bank's codes, which also clears the selection.
    ElegirBanco(m_banco);
}
