#pragma once
// Small types shared by every layer above the data access.

#include "platform/Exception.h"

#include <QObject>
#include <QString>

// Invalid input typed by the user or read from a file.
ORBELIA_EXCEPCION(EValida, Exception);
// A definition of the installation that is missing or unusable.
ORBELIA_EXCEPCION(EValidaDefinicion, EValida);
// A form refuses to open; EFormcalcular is raised by a form's preparation step.
ORBELIA_EXCEPCION(EForm, Exception);
ORBELIA_EXCEPCION(EFormcalcular, EForm);

// One text attached to an entry of a list or combo box (an identifier, usually).
class TString : public QObject
{
public:
    explicit TString(QString texto, QObject *padre = nullptr)
        : QObject(padre), Texto(std::move(texto))
    {
    }
    QString Texto;
};

class TNewForm;

// The option record of a category: the form it opens and how.
struct TFormArr
{
    enum Flag { LlamarPreparar = 1, Modal = 2 };
    TNewForm *Form = nullptr;
    int Flags = 0;
    QString Caption;
    int IdForm = -1; // -1 where the category looks options up by caption
};
