/*
 * Helpers over QTreeWidget used as a report list. The view's icon list is kept in a dynamic
 * property on the view, while each item keeps its icon index and its data in user roles of column
 * 0. AsignarIconoItem looks the index up in the list the view has at the time of the call.
 */
#include "ui/UListaReporte.h"

#include <QHeaderView>

namespace {
const char *const PROP_ICONOS = "orbeliaIconos";
}

void PrepararListaReporte(QTreeWidget *lv, const QStringList &columnas, const QList<int> &anchos,
                          bool encabezados)
{
    // Items are removed before the column count and headers change.
    lv->clear();
    lv->setColumnCount(int(columnas.size()));
    lv->setHeaderLabels(columnas);
    lv->setHeaderHidden(!encabezados);
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    lv->setUniformRowHeights(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSortingEnabled(false);
    lv->header()->setStretchLastSection(false);
    // Widths beyond the last column are ignored, and columns without a width keep Qt's default.
    for (int i = 0; i < anchos.size() && i < columnas.size(); ++i)
        lv->setColumnWidth(i, anchos[i]);
}

void AsignarIconosLista(QTreeWidget *lv, const QList<QIcon> &iconos)
{
    lv->setProperty(PROP_ICONOS, QVariant::fromValue(iconos));
}

void AsignarIconoItem(QTreeWidgetItem *item, int icono)
{
    item->setData(0, ListaReporte::RolIcono, icono);
    QIcon imagen;
    // An item not yet in a view, or an index outside the list, stores the index and gets no image.
    if (QTreeWidget *lv = item->treeWidget()) {
        const auto iconos = lv->property(PROP_ICONOS).value<QList<QIcon>>();
        if (icono >= 0 && icono < iconos.size())
            imagen = iconos[icono];
    }
    item->setIcon(0, imagen);
}

QTreeWidgetItem *AgregarItem(QTreeWidget *lv, const QString &caption, const QStringList &subitems,
                             int icono, const QVariant &dato)
{
    // The item is appended at the top level, and the view owns it.
    auto *item = new QTreeWidgetItem(lv);
    item->setText(0, caption);
    // Sub-item i goes to column i + 1, after the caption.
    for (int i = 0; i < subitems.size(); ++i)
        item->setText(i + 1, subitems[i]);
    item->setData(0, ListaReporte::RolDato, dato);
    AsignarIconoItem(item, icono);
    return item;
}

int IconoItem(const QTreeWidgetItem *item)
{
    QVariant v = item->data(0, ListaReporte::RolIcono);
    // -1 when no icon index was ever stored.
    return v.isValid() ? v.toInt() : -1;
}

QVariant DatoItem(const QTreeWidgetItem *item)
{
    return item->data(0, ListaReporte::RolDato);
}

QTreeWidgetItem *ItemSeleccionado(const QTreeWidget *lv)
{
    const auto sel = lv->selectedItems();
    // Single selection leaves at most one selected item.
    return sel.isEmpty() ? nullptr : sel.first();
}

void SeleccionarItem(QTreeWidgetItem *item)
{
    // The item must belong to a view. The selection is cleared first so that only this item ends
    // up selected and current.
    QTreeWidget *lv = item->treeWidget();
    lv->clearSelection();
    item->setSelected(true);
    lv->setCurrentItem(item);
}
