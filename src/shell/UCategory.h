#pragma once
// The main window's categories. Each one owns the forms of its options (created once, when the
// category is created, and released with it), lists the options the user's profiles enable and
// opens the form of the chosen one.
//
// The option tables (caption, form identifier, form class, opening) are fixed here, in list
// order. The forms themselves belong to the business areas: an area makes its forms available
// by registering each form class once in TRegistroForms (and, for options that take particular
// arguments, their argument builder). An option whose form class nobody registered is neither
// created nor listed.

#include "core/uTipos.h"
#include "platform/Exception.h"
#include "ui/URegistroForms.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QTreeWidget;
class QWidget;
class TNewForm;
class TSession;
class TCategory;

ORBELIA_EXCEPCION(ECategoryError, Exception);

// The line a category lists when the user has options in it whose forms the program does not
// have yet (and no other).
extern const QString TEXTO_OPCIONES_NO_DISPONIBLES;

// One row of a category's option table.
struct TOpcion
{
    QString Caption;
    int IdForm;
    QString ClaseForm;
    int Flags; // TFormArr::LlamarPreparar | TFormArr::Modal
};

class TCategory
{
public:
    // clave: the category key of forms.categoria; porId: options registered under their form
    // identifier as decimal text instead of their caption.
    TCategory(QString clave, QList<TOpcion> tabla, bool porId, QWidget *ventana);
    virtual ~TCategory();
    TCategory(const TCategory &) = delete;
    TCategory &operator=(const TCategory &) = delete;

    virtual void CargarOpciones(QTreeWidget *lv);
    virtual void EjecutarOpcion(QTreeWidget *sender);
    virtual void AlActivar() {}
    // Clears the list, then CargarOpciones.
    void Refrescar();

    void AsignarSesion(TSession *sesion) { m_sesion = sesion; }
    void AsignarLista(QTreeWidget *lv) { m_lv = lv; }
    void AsignarVentana(QWidget *ventana) { m_ventana = ventana; }
    TSession *Sesion() const { return m_sesion; }
    QWidget *Ventana() const { return m_ventana; }
    const QString &Clave() const { return m_clave; }
    const QStringList &Habilitados() const { return m_habilitados; }

    // Adds an item only when the user's profiles enable the form.
    void AgregarOpcion(QTreeWidget *lv, const QString &caption, int idForm);
    TFormArr *RegistrarForm(TNewForm *form, int flags, int idForm, const QString &caption);
    // Prepares and shows the option's form; the modal result, or 0. An EFormcalcular is shown
    // in a box captioned "Error". ECategoryError for a key never registered.
    int AbrirForm(const QString &clave, const QStringList &argumentos);
    int AbrirFormPorId(int idForm, const QStringList &argumentos);
    // The form of an option (nullptr when not registered).
    TNewForm *Form(int idForm) const;

protected:
    // The arguments of the option: the registered builder's, otherwise one empty text.
    virtual QStringList ArgumentosOpcion(const TOpcion &opcion);
    // Whether an enabled option is listed now (the members category hides some).
    virtual bool OpcionVisible(const TOpcion &) const { return true; }
    const TOpcion *OpcionDeId(int idForm) const;
    QString ClaveDe(const TOpcion &opcion) const;

    QString m_clave;
    QList<TOpcion> m_tabla;
    bool m_porId;
    QTreeWidget *m_lv = nullptr;
    std::map<QString, TFormArr> m_opciones;
    QList<TNewForm *> m_forms; // owned, one per form class
    TSession *m_sesion = nullptr;
    QStringList m_habilitados;
    QWidget *m_ventana;
};
