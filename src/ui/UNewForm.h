#pragma once
// Base of every option form: the main window's categories call Preparar with the option's
// arguments before showing the form; a form raises EFormcalcular there to refuse opening.

#include "core/uTipos.h"

#include <QDialog>
#include <QStringList>

// Cuts every connection from the widget's children to the widget itself. A screen's destructor
// calls it: while QWidget's destructor takes the children down, a field losing the focus would
// otherwise call a slot of a screen whose own part is already gone.
void DesconectarDeHijos(QObject *pantalla);

class TNewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TNewForm(QWidget *padre = nullptr);
    ~TNewForm() override;

    virtual bool Preparar(const QStringList &argumentos) = 0;

    // Enables or disables every control inside the container (through its action when it has
    // one), recursively; forms lock themselves with it during long searches.
    static void HabilitarControles(QWidget *contenedor, bool habilitado);
};
