/*
 * Connects the generic search frame to analytic lookups. A search fills the frame's list from
 * m_resultados, and each item stores its own index. Selecting an item picks that result and calls
 * AlSeleccionar.
 */
#include "reports/fBuscarAnalitica.h"

#include "core/uFunciones.h"
#include "ui/UListaReporte.h"

#include <QAbstractButton>
#include <QTreeWidget>

void TBuscarAnalitica::Asociar(TframeBusquedaGenerica *frame)
{
    Frame = frame;
    if (Frame)
        Frame->AsignarControlador(this);
    TBusquedaAnalitica::Asociar();
}

void TBuscarAnalitica::AsignarTipoAnalitica(const QString &tipo)
{
    TBusquedaAnalitica::AsignarTipoAnalitica(tipo);
    // Changing the type makes earlier results stale, so both the stored results and the visible
    // list are cleared.
    m_resultados.clear();
    if (!Frame)
        return;
    Frame->Lista()->clear();
    if (auto *codigo = Frame->findChild<QAbstractButton *>(QStringLiteral("rbCodigo")))
        codigo->setText(TituloCodigo);
}

void TBuscarAnalitica::Buscar(TframeBusquedaGenerica &frame)
{
    frame.Lista()->clear();
    m_resultados.clear();
    try {
        m_resultados = Consultar(frame.CriterioElegido(), frame.Texto());
    } catch (const std::exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo realizar la búsqueda"), MensajeDe(e)),
                     QStringLiteral("Búsqueda"));
        return;
    }
    for (int i = 0; i < m_resultados.size(); ++i)
        AgregarItem(frame.Lista(), m_resultados[i].codigo, {m_resultados[i].descripcion}, -1, i);
}

void TBuscarAnalitica::Seleccionar(QTreeWidgetItem *item, bool seleccionado)
{
    if (!seleccionado || !item)
        return;
    // The stored index must fall within the current results; a stale or unreadable index is
    // ignored.
    const int i = DatoItem(item).toInt();
    if (i < 0 || i >= m_resultados.size())
        return;
    Elegir(m_resultados[i]);
    if (AlSeleccionar)
        AlSeleccionar();
}
