#pragma once
// The report-style list view every screen uses: a QTreeWidget without root decoration, whole
// rows selected one at a time, read-only. An item's caption is column 0, its sub-items the
// following columns; its icon index and its data (an identifier, usually) are kept in the item
// so that code and tests read them back.

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

namespace ListaReporte {
constexpr int RolDato = Qt::UserRole;
constexpr int RolIcono = Qt::UserRole + 1;
} // namespace ListaReporte

// Columns with their widths in pixels; without encabezados the header is hidden.
void PrepararListaReporte(QTreeWidget *lv, const QStringList &columnas, const QList<int> &anchos,
                          bool encabezados = true);
// The icons the items refer to by index (the image list of the view).
void AsignarIconosLista(QTreeWidget *lv, const QList<QIcon> &iconos);
// Adds an item; icono -1 = none.
QTreeWidgetItem *AgregarItem(QTreeWidget *lv, const QString &caption,
                             const QStringList &subitems = {}, int icono = -1,
                             const QVariant &dato = {});
void AsignarIconoItem(QTreeWidgetItem *item, int icono);
int IconoItem(const QTreeWidgetItem *item);
QVariant DatoItem(const QTreeWidgetItem *item);
// The selected item, or none.
QTreeWidgetItem *ItemSeleccionado(const QTreeWidget *lv);
void SeleccionarItem(QTreeWidgetItem *item);
