/*
 * Helpers every administration window builds on: buttons that are never default, report lists, the
 * Nuevo registro label, a failure callback for reads, and filling the two sides of an assignment.
 * m_llenando is set around each fill, so derived windows can ignore the signals it raises.
 */
#include "admin/fBaseAdmin.h"

#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

TfrmBaseAdmin::TfrmBaseAdmin(const QString &caption, QWidget *padre) : TNewForm(padre)
{
    setWindowTitle(caption);
    setModal(true);
}

TfrmBaseAdmin::~TfrmBaseAdmin()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmBaseAdmin::Mutual() const
{
    // Uses the service object set with AsignarMutual, or the run's own when none was set.
    return MutualAsignadaOActual(m_mutual);
}

void TfrmBaseAdmin::keyPressEvent(QKeyEvent *e)
{
    // Only Return and Enter are handled here; every other key takes the base path.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        TNewForm::keyPressEvent(e);
        return;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(focusWidget()); b && b->isEnabled())
        b->click();
    // Accepted even when no button has focus, and never passed to the base, so Enter typed in a
    // field does nothing.
    e->accept();
}

QPushButton *TfrmBaseAdmin::Boton(const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

QTreeWidget *TfrmBaseAdmin::Lista(const QString &nombre, const QStringList &columnas,
                                  const QList<int> &anchos)
{
    auto *lv = new QTreeWidget(this);
    lv->setObjectName(nombre);
    PrepararListaReporte(lv, columnas, anchos);
    return lv;
}

QLabel *TfrmBaseAdmin::EtiquetaNuevo()
{
    auto *l = new QLabel(QStringLiteral("Nuevo registro"), this);
    l->setObjectName(QStringLiteral("lblNuevoRegistro"));
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #8b0000;"));
    QSizePolicy politica = l->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    l->setSizePolicy(politica);
    l->hide();
    return l;
}

TAlFallarCarga TfrmBaseAdmin::AlFallar()
{
    // The callback keeps this, so it must not be called once the window is gone.
    return [this](const QString &queNoSePudo, const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
    };
}

void TfrmBaseAdmin::LlenarAsignacion(QTreeWidget *lv, const QList<TItemAsignacion> &items,
                                     const QString &columnaDatos)
{
    // Restores the caller's flag rather than clearing it, so fills can nest.
    const bool antes = m_llenando;
    m_llenando = true;
    lv->clear();
    for (const TItemAsignacion &i : items) {
        QStringList columnas;
        // With no column name only the caption shows; otherwise the item's datos value under that
        // name fills the second column.
        if (!columnaDatos.isEmpty())
            columnas << i.datos.value(columnaDatos);
        QTreeWidgetItem *item = AgregarItem(lv, i.texto, columnas, -1, i.id);
        item->setData(0, kRolEstado, TextoEstado(i.estado));
    }
    m_llenando = antes;
}

int TfrmBaseAdmin::Indice(const QTreeWidget *lv) const
{
    QTreeWidgetItem *item = ItemSeleccionado(lv);
    // Returns -1 when nothing is selected, else the item's top-level row.
    return item ? lv->indexOfTopLevelItem(item) : -1;
}
