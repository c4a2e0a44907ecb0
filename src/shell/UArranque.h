#pragma once
// The program's entry sequence: splash and single-instance guard, connection, session, login,
// main window and the forms that live for the whole run.

#include <QString>
#include <QWidget>
#include <functional>

class QApplication;

// Areas register the forms that live for the whole run (vouchers, print data, listings);
// they are created after the main window, in the program's fixed order.
void RegistrarFormPermanente(const QString &clase,
                             std::function<QWidget *(QWidget *principal)> fabrica);

// The whole run; the process's exit code.
int EjecutarOrbelia(QApplication &app);
