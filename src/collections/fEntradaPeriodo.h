#pragma once
// Enter in a listing screen's period field only reads the typed period. Left to the dialog, the
// same key would also press the screen's default button: a period refused with its message
// would be followed by a listing of the previous one that nobody asked for.

#include "ui/UEditPeriodo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

class TEnterLeePeriodo : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                static_cast<TEditPeriodo *>(objeto)->Confirmar();
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }
};

inline void EnterSoloLeePeriodo(TEditPeriodo *campo)
{
    campo->installEventFilter(new TEnterLeePeriodo(campo));
}
