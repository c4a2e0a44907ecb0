/*
 * Base dialog of the option forms. Its destructor cuts the children's connections to the form
 * before QWidget tears the children down. HabilitarControles walks a widget tree and turns
 * controls on or off, going through a tool button's action when the button has one.
 */
#include "ui/UNewForm.h"

#include <QAbstractButton>
#include <QToolButton>

TNewForm::TNewForm(QWidget *padre) : QDialog(padre) {}

TNewForm::~TNewForm()
{
    // The derived form's own destructor has run: its slots must not be reached any more.
    DesconectarDeHijos(this);
}

void DesconectarDeHijos(QObject *pantalla)
{
    for (QObject *hijo : pantalla->findChildren<QObject *>())
        QObject::disconnect(hijo, nullptr, pantalla, nullptr);
}

void TNewForm::HabilitarControles(QWidget *contenedor, bool habilitado)
{
    // Only direct children are taken at each level, and the recursion below reaches deeper ones,
    // so a nested container is switched before its contents.
    const auto hijos = contenedor->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *hijo : hijos) {
        // Separate windows parented here, such as dialogs, are skipped together with everything
        // under them.
        if (hijo->isWindow())
            continue;
        auto *boton = qobject_cast<QToolButton *>(hijo);
        // The action is switched instead of the button, so every widget bound to that action
        // follows it.
        if (boton && boton->defaultAction()) {
            boton->defaultAction()->setEnabled(habilitado);
            continue;
        }
        hijo->setEnabled(habilitado);
        if (!hijo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
            HabilitarControles(hijo, habilitado);
    }
}
