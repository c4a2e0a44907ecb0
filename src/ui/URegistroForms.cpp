/*
 * Keeps two process-wide tables behind function-local statics: form factories by class name and
 * argument builders by form id. Registering an existing key again replaces the earlier entry.
 * Lookups for an unknown key return null.
 */
#include "ui/URegistroForms.h"

namespace {

// A function-local static is built on first use, so registrations made while other files' statics
// are initialized find the table ready.
QHash<QString, TRegistroForms::Fabrica> &Fabricas()
{
    static QHash<QString, TRegistroForms::Fabrica> f;
    return f;
}

QHash<int, TRegistroForms::Argumentos> &ArgumentosRegistrados()
{
    static QHash<int, TRegistroForms::Argumentos> a;
    return a;
}

} // namespace

void TRegistroForms::Registrar(const QString &claseForm, Fabrica fabrica)
{
    Fabricas().insert(claseForm, std::move(fabrica));
}

void TRegistroForms::Quitar(const QString &claseForm)
{
    Fabricas().remove(claseForm);
}

bool TRegistroForms::Registrado(const QString &claseForm)
{
    return Fabricas().contains(claseForm);
}

TNewForm *TRegistroForms::Crear(const QString &claseForm, QWidget *padre)
{
    auto it = Fabricas().constFind(claseForm);
    return it == Fabricas().constEnd() ? nullptr : (*it)(padre);
}

void TRegistroForms::RegistrarArgumentos(int idForm, Argumentos argumentos)
{
    ArgumentosRegistrados().insert(idForm, std::move(argumentos));
}

const TRegistroForms::Argumentos *TRegistroForms::ArgumentosDe(int idForm)
{
    auto it = ArgumentosRegistrados().constFind(idForm);
    // The pointer points into the hash and is valid only until the next RegistrarArgumentos,
    // because an insertion may rehash.
    return it == ArgumentosRegistrados().constEnd() ? nullptr : &*it;
}
