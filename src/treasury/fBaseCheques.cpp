/*
 * Builds the shared frame of the cheque screens: a modal window titled by the caller, Enter
 * handling that clicks only a focused, enabled button, and factories for buttons and flat lists.
 * The factories parent every widget to the form, so the form owns them.
 */
#include "treasury/fBaseCheques.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

TfrmBaseCheques::TfrmBaseCheques(const QString &caption, QWidget *padre) : TNewForm(padre)
{
    setWindowTitle(caption);
    setModal(true);
}

TfrmBaseCheques::~TfrmBaseCheques()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmBaseCheques::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

void TfrmBaseCheques::keyPressEvent(QKeyEvent *e)
{
    // Keys other than Return and Enter get the base form's handling.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        TNewForm::keyPressEvent(e);
        return;
    }
    // No button is a default button: Enter typed in a field never prints or saves.
    if (auto *b = qobject_cast<QAbstractButton *>(focusWidget()); b && b->isEnabled())
        b->click();
    // The event is accepted even when nothing was clicked and is not passed to the base class, so
    // Enter goes no further.
    e->accept();
}

QPushButton *TfrmBaseCheques::Boton(const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // With autoDefault off, a focused button never becomes the dialog's default. Enter is handled
    // only by keyPressEvent above.
    b->setAutoDefault(false);
    return b;
}

QTreeWidget *TfrmBaseCheques::Lista(const QStringList &columnas, const QString &nombre)
{
    auto *l = new QTreeWidget(this);
    l->setObjectName(nombre);
    // Rows are flat, with no expand decorations, and the last column stretches to fill the width.
    l->setRootIsDecorated(false);
    l->setHeaderLabels(columnas);
    l->setAllColumnsShowFocus(true);
    l->header()->setStretchLastSection(true);
    return l;
}
