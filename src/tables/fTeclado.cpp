/*
 * Turns Return or Enter into a click on the form's focused, enabled button and consumes the key;
 * other keys are left to the caller.
 */
#include "tables/fTeclado.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

bool EnterPulsaBoton(QWidget *form, QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    if (auto *b = qobject_cast<QAbstractButton *>(form->focusWidget()); b && b->isEnabled())
        b->click();
    e->accept();
    return true;
}
