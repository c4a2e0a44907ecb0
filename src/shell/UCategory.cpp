/*
 * Implements the category base. The constructor creates one hidden form through TRegistroForms for
 * each distinct form class in the table and records every row in m_opciones under its key.
 * CargarOpciones lists the rows the session enables that also have a form, and EjecutarOpcion maps
 * the selected item back to its row and opens it through AbrirForm. Forms live in m_forms until
 * the category is destroyed. The password form's class is registered at static initialisation.
 */
#include "shell/UCategory.h"

#include "core/uFunciones.h"
#include "shell/USession.h"
#include "shell/fCambioPassword.h"
#include "ui/UListaReporte.h"
#include "ui/UNewForm.h"

#include <QFont>
#include <QTreeWidget>

const QString TEXTO_OPCIONES_NO_DISPONIBLES =
    QStringLiteral("(Las opciones de esta categoría todavía no están disponibles)");

namespace {

// The shell's own option form is always there.
const bool kCambioPasswordRegistrado = [] {
    // Runs during this file's static initialisation through the immediately called lambda; the
    // bool exists only to force that call.
    TRegistroForms::Registrar(
        QStringLiteral("TfrmCambioPassword"),
        [](QWidget *padre) -> TNewForm * { return new TfrmCambioPassword(padre); });
    return true;
}();

} // namespace

TCategory::TCategory(QString clave, QList<TOpcion> tabla, bool porId, QWidget *ventana)
    : m_clave(std::move(clave)), m_tabla(std::move(tabla)), m_porId(porId), m_ventana(ventana)
{
    // Map from class to form, local to this construction: a class repeated in the table reuses the
    // first form, so three TfrmPrestamo rows give one form and three option entries.
    QHash<QString, TNewForm *> porClase;
    for (const TOpcion &op : std::as_const(m_tabla)) {
        TNewForm *form = porClase.value(op.ClaseForm);
        if (!form) {
            form = TRegistroForms::Crear(op.ClaseForm, ventana);
            // A class nobody registered yields no form. The row then gets no m_opciones entry, so
            // it is never listed and only counts toward the unavailability notice.
            if (!form)
                continue;
            form->setObjectName(op.ClaseForm);
            // Forms start hidden; AbrirForm shows them on demand.
            form->hide();
            porClase.insert(op.ClaseForm, form);
            m_forms << form;
        }
        RegistrarForm(form, op.Flags, op.IdForm, op.Caption);
    }
}

TCategory::~TCategory()
{
    // Deletes each distinct form once; m_opciones holds only borrowed pointers to the same forms.
    qDeleteAll(m_forms);
}

QString TCategory::ClaveDe(const TOpcion &opcion) const
{
    // With porId, identifier 74 gives "74"; otherwise the key is the caption. The key must match
    // the one RegistrarForm used.
    return m_porId ? QString::number(opcion.IdForm) : opcion.Caption;
}

TFormArr *TCategory::RegistrarForm(TNewForm *form, int flags, int idForm, const QString &caption)
{
    TFormArr arr;
    arr.Form = form;
    arr.Flags = flags;
    arr.Caption = caption;
    arr.IdForm = idForm;
    const QString clave = m_porId ? QString::number(idForm) : caption;
    // The assignment replaces any entry already stored under the key. The returned pointer stays
    // valid while that entry exists, since std::map nodes do not move.
    return &(m_opciones[clave] = arr);
}

const TOpcion *TCategory::OpcionDeId(int idForm) const
{
    // Returns the first match in table order, as a pointer into m_tabla.
    for (const TOpcion &op : m_tabla)
        if (op.IdForm == idForm)
            return &op;
    return nullptr;
}

TNewForm *TCategory::Form(int idForm) const
{
    // Scans in key order, which is text order ("10" before "9"), and returns the first form with
    // the identifier.
    for (const auto &[clave, arr] : m_opciones)
        if (arr.IdForm == idForm)
            return arr.Form;
    return nullptr;
}

void TCategory::Refrescar()
{
    if (!m_lv)
        return;
    m_lv->setUpdatesEnabled(false);
    m_lv->clear();
    m_lv->setUpdatesEnabled(true);
    CargarOpciones(m_lv);
}

void TCategory::AgregarOpcion(QTreeWidget *lv, const QString &caption, int idForm)
{
    if (m_habilitados.contains(QString::number(idForm)))
        AgregarItem(lv, caption, {}, 0, idForm);
}

void TCategory::CargarOpciones(QTreeWidget *lv)
{
    // Cleared before the session check, so without a session nothing counts as enabled and nothing
    // is added. The list itself is not cleared here; Refrescar does that.
    m_habilitados.clear();
    if (!m_sesion)
        return;
    // The enabled forms come back as decimal identifier texts for this category's key, which
    // AgregarOpcion matches against.
    m_habilitados = m_sesion->FormsHabilitados(m_clave);
    lv->setUpdatesEnabled(false);
    bool faltanForms = false;
    for (const TOpcion &op : std::as_const(m_tabla)) {
        // A row without a form only sets faltanForms, and only when the user has it enabled; a row
        // with a form is added when it is visible and enabled.
        if (!m_opciones.count(ClaveDe(op)))
            faltanForms = faltanForms || m_habilitados.contains(QString::number(op.IdForm));
        else if (OpcionVisible(op))
            AgregarOpcion(lv, op.Caption, op.IdForm);
    }
    // Options the user has but whose forms are not part of the program yet: the list says so
    // rather than staying empty. The line is only shown; it cannot be chosen nor become the
    // current one.
    if (faltanForms && lv->topLevelItemCount() == 0) {
        auto *aviso = new QTreeWidgetItem(lv, {TEXTO_OPCIONES_NO_DISPONIBLES});
        aviso->setFlags(Qt::NoItemFlags);
        // In the list's own text colour: a disabled item's pale grey is hard to read.
        aviso->setForeground(0, lv->palette().color(QPalette::Active, QPalette::Text));
        QFont f = aviso->font(0);
        f.setItalic(true);
        aviso->setFont(0, f);
    }
    lv->setUpdatesEnabled(true);
}

QStringList TCategory::ArgumentosOpcion(const TOpcion &opcion)
{
    // A builder registered for the identifier is called with this category; otherwise the result
    // is one empty text.
    if (const auto *fn = TRegistroForms::ArgumentosDe(opcion.IdForm))
        return (*fn)(*this);
    return {QString()};
}

void TCategory::EjecutarOpcion(QTreeWidget *sender)
{
    QTreeWidgetItem *item = ItemSeleccionado(sender);
    if (!item || !DatoItem(item).isValid())
        return;
    const TOpcion *op = OpcionDeId(DatoItem(item).toInt());
    if (!op)
        return;
    AbrirForm(ClaveDe(*op), ArgumentosOpcion(*op));
}

int TCategory::AbrirForm(const QString &clave, const QStringList &argumentos)
{
    auto it = m_opciones.find(clave);
    if (it == m_opciones.end())
        throw ECategoryError(QStringLiteral("Key \"%1\" not found").arg(clave));
    TFormArr &arr = it->second;
    try {
        // The flags are tested independently: P alone prepares and shows modeless, while M alone
        // runs exec without preparing.
        if (arr.Flags & TFormArr::LlamarPreparar)
            arr.Form->Preparar(argumentos);
        if (arr.Flags & TFormArr::Modal)
            return arr.Form->exec();
        arr.Form->show();
        arr.Form->raise();
        arr.Form->activateWindow();
        return 0;
    } catch (const EFormcalcular &e) {
        // A calculation failure during Preparar or exec hides the form and returns 0; other
        // exceptions leave the form as it is and propagate.
        arr.Form->hide();
        MensajeError(e.Mensaje(), QStringLiteral("Error"));
        return 0;
    }
}

int TCategory::AbrirFormPorId(int idForm, const QStringList &argumentos)
{
    // Opens the first entry with the identifier, in key order; if there is none it throws, with
    // the identifier in the message.
    for (const auto &[clave, arr] : m_opciones)
        if (arr.IdForm == idForm)
            return AbrirForm(clave, argumentos);
    throw ECategoryError(QStringLiteral("Key \"%1\" not found").arg(idForm));
}
