#pragma once
// Enter in a listing screen's period field only reads the typed period. Left to the dialog, the
// same key would also press the screen's default button: a period refused with its message
// would be followed by a listing of the previous one that nobody asked for.

#include "core/uFunciones.h"
#include "ui/UEditPeriodo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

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

// The period field of a listing screen: Enter only reads it, and a text that is no month is
// refused with its reason under the window's caption while the last period comes back.
inline void PrepararCampoPeriodo(TEditPeriodo *campo, QWidget *ventana)
{
    EnterSoloLeePeriodo(campo);
    QObject::connect(campo, &TEditPeriodo::PeriodoInvalido, ventana,
                     [campo, ventana](const QString &, const QString &motivo) {
                         MensajeError(motivo, ventana->windowTitle());
                         campo->Restaurar();
                     });
}
