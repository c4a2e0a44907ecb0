#pragma once
// Base of every option form: the main window's categories call Preparar with the option's
// arguments before showing the form; a form raises EFormcalcular there to refuse opening.

#include "core/uTipos.h"

#include <QDialog>
#include <QStringList>

class TNewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TNewForm(QWidget *padre = nullptr);

    virtual bool Preparar(const QStringList &argumentos) = 0;

    // Enables or disables every control inside the container (through its action when it has
    // one), recursively; forms lock themselves with it during long searches.
    static void HabilitarControles(QWidget *contenedor, bool habilitado);
};
