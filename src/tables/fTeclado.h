#pragma once
// Enter on a focused button presses it in the maintenance forms, as Space does; in a field it
// presses nothing (the forms' buttons are never default buttons, so that Enter typed while
// editing cannot save or start a new record by surprise).

class QKeyEvent;
class QWidget;

// True when it handled the key.
bool EnterPulsaBoton(QWidget *form, QKeyEvent *e);
