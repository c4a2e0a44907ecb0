/*
 * Base of the modal table forms: each gets its caption, resolves the service object it works on,
 * and turns Return or Enter into a click on the focused, enabled button, leaving every other key
 * to the base form.
 */
#include "tables/fBaseTablas.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

TfrmBaseTablas::TfrmBaseTablas(const QString &caption, QWidget *padre) : TNewForm(padre)
{
    setWindowTitle(caption);
    setModal(true);
}

TfrmBaseTablas::~TfrmBaseTablas()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmBaseTablas::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

void TfrmBaseTablas::keyPressEvent(QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        TNewForm::keyPressEvent(e);
        return;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(focusWidget()); b && b->isEnabled())
        b->click();
    // Accepted even when no button has focus, so the key never reaches the base form and no
    // default action runs.
    e->accept();
}

QPushButton *TfrmBaseTablas::Boton(const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}
