#pragma once
// Helpers of the screen tests: find a control by its objectName, press a button, answer the
// next modal dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs accion on the next modal dialog to open (its exec() blocks the test otherwise).
inline void AlAbrirseModal(std::function<void(QWidget *)> accion, int intentos = 400)
{
    QTimer::singleShot(5, [accion, intentos] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible())
            accion(w);
        else if (intentos > 0)
            AlAbrirseModal(accion, intentos - 1);
    });
}

// The form's control of that name; a test failure when there is none.
template <class T> T *Control(QObject *form, const QString &nombre)
{
    T *c = form->findChild<T *>(nombre);
    EXPECT_NE(c, nullptr) << nombre.toStdString();
    return c;
}

inline void Click(QWidget *form, const QString &nombre)
{
    Control<QAbstractButton>(form, nombre)->click();
    QCoreApplication::processEvents();
}
