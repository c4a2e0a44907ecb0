#pragma once
// The forms of the main window's options, by class name. The business areas make their forms
// available by registering each form class once (and, for options that take particular
// arguments, their argument builder); the categories create them through this registry.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TNewForm;
class TCategory;

class TRegistroForms
{
public:
    using Fabrica = std::function<TNewForm *(QWidget *padre)>;
    using Argumentos = std::function<QStringList(TCategory &categoria)>;

    // The form class's factory; a category creates one form per class and shares it among the
    // options that open that class.
    static void Registrar(const QString &claseForm, Fabrica fabrica);
    static void Quitar(const QString &claseForm);
    static bool Registrado(const QString &claseForm);
    static TNewForm *Crear(const QString &claseForm, QWidget *padre);
    // The arguments an option's form receives, when they are not the category's default.
    static void RegistrarArgumentos(int idForm, Argumentos argumentos);
    static const Argumentos *ArgumentosDe(int idForm);
};
