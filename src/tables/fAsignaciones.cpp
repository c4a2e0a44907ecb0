/*
 * Builds a dialog that moves items between a list of free items on the left and a list of assigned
 * ones on the right, then saves the result. TfrmDosListas owns the layout, buttons and selection
 * handling; subclasses supply the data model through Listas(), reload it in Recargar, save it in
 * GrabarListas and may edit the selected assigned item through AsignadoElegido and
 * GuardarEditores. The m_llenando flag is raised whenever the code itself changes lists or combos,
 * so the handlers wired to those changes do nothing. Two subclasses use it: means of
 * collection/payment per screen option, with per-item editors, and employers per installation
 * place, where the place is typed or picked.
 */
#include "tables/fAsignaciones.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Two columns, code and description, 70 and 230 pixels wide; the minimum width of 320 keeps both
// visible.
QTreeWidget *Lista(const QString &nombre, QWidget *padre)
{
    auto *lv = new QTreeWidget(padre);
    lv->setObjectName(nombre);
    PrepararListaReporte(lv, {QStringLiteral("Código"), QStringLiteral("Descripción")}, {70, 230});
    lv->setMinimumWidth(320);
    return lv;
}

} // namespace

// The vertical layout stacks four parts: m_arriba for a subclass's chooser, the lists grid with
// the free list in column 0, the move buttons in column 1 and the assigned list in column 2,
// m_abajo for a subclass's editors, and the button row. m_mensajes is indexed by the failed saving
// step.
TfrmDosListas::TfrmDosListas(const QString &caption, const QString &textoLibres,
                             const QString &textoAsignados, QStringList mensajes, QWidget *padre)
    : TfrmBaseTablas(caption, padre), m_mensajes(std::move(mensajes))
{
    auto *principal = new QVBoxLayout(this);
    m_arriba = new QVBoxLayout;
    principal->addLayout(m_arriba);
    auto *listas = new QGridLayout;
    listas->addWidget(new QLabel(textoLibres, this), 0, 0);
    listas->addWidget(new QLabel(textoAsignados, this), 0, 2);
    m_libres = Lista(QStringLiteral("lvNoAsignadas"), this);
    m_asignados = Lista(QStringLiteral("lvAsignadas"), this);
    listas->addWidget(m_libres, 1, 0);
    listas->addWidget(m_asignados, 1, 2);
    auto *medio = new QVBoxLayout;
    m_btnAsignar = Boton(QStringLiteral(">>"), QStringLiteral("btnAsignar"));
    m_btnQuitar = Boton(QStringLiteral("<<"), QStringLiteral("btnQuitar"));
    medio->addStretch(1);
    medio->addWidget(m_btnAsignar);
    medio->addWidget(m_btnQuitar);
    medio->addStretch(1);
    listas->addLayout(medio, 1, 1);
    principal->addLayout(listas, 1);
    m_abajo = new QVBoxLayout;
    principal->addLayout(m_abajo);
    auto *botones = new QHBoxLayout;
    m_btnGrabar = Boton(QStringLiteral("Grabar"), QStringLiteral("btnGrabar"));
    auto *cancelar = Boton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    auto *salir = Boton(QStringLiteral("Salir"), QStringLiteral("btnSalir"));
    botones->addWidget(m_btnGrabar);
    botones->addWidget(cancelar);
    botones->addStretch(1);
    botones->addWidget(salir);
    principal->addLayout(botones);
    connect(m_btnAsignar, &QPushButton::clicked, this, &TfrmDosListas::AsignarClick);
    connect(m_btnQuitar, &QPushButton::clicked, this, &TfrmDosListas::QuitarClick);
    connect(m_btnGrabar, &QPushButton::clicked, this, &TfrmDosListas::GrabarClick);
    connect(cancelar, &QPushButton::clicked, this, &TfrmDosListas::CancelarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    // A free-list selection only changes which buttons are enabled; the assigned list goes through
    // its own handler because its editors must be saved and reloaded.
    connect(m_libres, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_llenando)
            ActualizarAcciones();
    });
    connect(m_asignados, &QTreeWidget::itemSelectionChanged, this,
            &TfrmDosListas::SeleccionAsignadoCambiada);
    // A double click moves the item, as the buttons do.
    connect(m_libres, &QTreeWidget::itemDoubleClicked, this, &TfrmDosListas::AsignarClick);
    connect(m_asignados, &QTreeWidget::itemDoubleClicked, this, &TfrmDosListas::QuitarClick);
    // The initial size fits both 320-pixel lists side by side with the buttons between them.
    resize(780, 500);
}

// Index of the selected assigned row, or -1 when none is selected.
int TfrmDosListas::Asignado() const
{
    QTreeWidgetItem *item = ItemSeleccionado(m_asignados);
    return item ? m_asignados->indexOfTopLevelItem(item) : -1;
}

// Rebuilds both lists from the model; with no model both stay empty. The flag covers clear(),
// which can emit selection changes, and the current index is reset so no later save targets a row
// that no longer exists. AsignadoElegido(-1) then empties and disables the editors.
void TfrmDosListas::LlenarListas()
{
    m_llenando = true;
    m_libres->clear();
    m_asignados->clear();
    if (TDosListas *l = Listas()) {
        for (const TItemAsignacion &i : l->Libres())
            AgregarItem(m_libres, i.id, {i.texto}, -1, TextoEstado(i.estado));
        for (const TItemAsignacion &i : l->Asignados())
            AgregarItem(m_asignados, i.id, {i.texto}, -1, TextoEstado(i.estado));
    }
    m_asignadoActual = -1;
    m_llenando = false;
    AsignadoElegido(-1);
    ActualizarAcciones();
}

void TfrmDosListas::SeleccionAsignadoCambiada()
{
    if (m_llenando)
        return;
    // The means left keeps what its editors hold.
    if (m_asignadoActual >= 0)
        GuardarEditores();
    // Stored before AsignadoElegido so later saves and the next switch know which row the editors
    // hold.
    m_asignadoActual = Asignado();
    AsignadoElegido(m_asignadoActual);
    ActualizarAcciones();
}

// The editors are saved before the move because LlenarListas forgets the current row. Asignar
// returns the item's index in the assigned list, which is selected after the rebuild.
void TfrmDosListas::AsignarClick()
{
    QTreeWidgetItem *item = ItemSeleccionado(m_libres);
    if (!item || !Listas())
        return;
    if (m_asignadoActual >= 0)
        GuardarEditores();
    const int nuevo = Listas()->Asignar(m_libres->indexOfTopLevelItem(item));
    LlenarListas();
    SeleccionarItem(m_asignados->topLevelItem(nuevo));
}

// Quitar returns the index the item takes in the free list. That selection is made under the flag
// so the free-list handler is skipped, and the buttons are updated once afterwards.
void TfrmDosListas::QuitarClick()
{
    const int indice = Asignado();
    if (indice < 0 || !Listas())
        return;
    GuardarEditores();
    const int nuevo = Listas()->Quitar(indice);
    LlenarListas();
    m_llenando = true;
    SeleccionarItem(m_libres->topLevelItem(nuevo));
    m_llenando = false;
    ActualizarAcciones();
}

// The base dialog always allows saving; subclasses narrow this with their own conditions.
bool TfrmDosListas::PuedeGrabar() const
{
    return true;
}

// Pending editor values are kept before checking and saving. A saving failure with a step picks
// that step's message: Paso() 0 gives the first text passed to the constructor. Any other
// exception uses the second text; an index past the list gives an empty message, as
// QStringList::value does. The lists are rebuilt whether or not saving worked, and the previously
// selected assigned row is selected again by index.
void TfrmDosListas::GrabarClick()
{
    if (m_asignadoActual >= 0)
        GuardarEditores();
    if (!PuedeGrabar() || !Listas())
        return;
    try {
        TCursorEspera espera;
        GrabarListas();
    } catch (const EGrabacionAsignaciones &e) {
        MostrarFallo(this, m_mensajes.value(e.Paso()), e);
    } catch (const std::exception &e) {
        MostrarFallo(this, m_mensajes.value(1), e);
    }
    const int actual = m_asignadoActual;
    LlenarListas();
    if (actual >= 0)
        SeleccionarItem(m_asignados->topLevelItem(actual));
}

// Cancelling discards unsaved moves by reloading from the subclass's source.
void TfrmDosListas::CancelarClick()
{
    Recargar();
}

// Skipped while filling so button states are computed once at the end; saving needs a model and
// PuedeGrabar.
void TfrmDosListas::ActualizarAcciones()
{
    if (m_llenando)
        return;
    m_btnAsignar->setEnabled(ItemSeleccionado(m_libres) != nullptr);
    m_btnQuitar->setEnabled(ItemSeleccionado(m_asignados) != nullptr);
    m_btnGrabar->setEnabled(Listas() && PuedeGrabar());
}

// ---- means of collection/payment per screen ----

TfrmFormasCobroPagoPorOpcion::TfrmFormasCobroPagoPorOpcion(QWidget *padre)
    : TfrmDosListas(
          QStringLiteral("Formas de Cobro/Pago por Opción"), QStringLiteral("No asignadas"),
          QStringLiteral("Asignadas"),
          {QStringLiteral(
               "No se pudo eliminar la asignación de la forma de cobro/pago a la opción"),
           QStringLiteral(
               "No se pudieron modificar las asignaciones de formas de cobro/pago a los forms")},
          padre)
{
    // The option chooser goes into the top area; changing it reloads both lists unless the code
    // itself is filling the combo.
    auto *fila = new QFormLayout;
    m_opcion = new QComboBox(this);
    m_opcion->setObjectName(QStringLiteral("cbOpcion"));
    fila->addRow(QStringLiteral("Opción:"), m_opcion);
    m_arriba->addLayout(fila);
    connect(m_opcion, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_llenando)
            Recargar();
    });

    auto *editores = new QFormLayout;
    m_signo = new QComboBox(this);
    m_signo->setObjectName(QStringLiteral("cbSigno"));
    // Signs are a fixed list; each entry keeps its stored value as item data, which Editores reads
    // back.
    for (const auto &s : TEdicionFormasPorOpcion::Signos())
        m_signo->addItem(s.texto, s.valor);
    m_tope = new QLineEdit(this);
    m_tope->setObjectName(QStringLiteral("txtTope"));
    m_tope->setAlignment(Qt::AlignRight);
    auto *tope = new QHBoxLayout;
    tope->addWidget(m_tope);
    // The label tells the user that a limit of 0.00 means no limit.
    tope->addWidget(new QLabel(QStringLiteral("(0.00 = Ilimitado)"), this));
    m_control = new QComboBox(this);
    m_control->setObjectName(QStringLiteral("cbControlFecha"));
    m_leyenda = new QLineEdit(this);
    m_leyenda->setObjectName(QStringLiteral("txtLeyenda"));
    m_leyenda->setMaxLength(50);
    editores->addRow(QStringLiteral("Signo del Importe:"), m_signo);
    editores->addRow(QStringLiteral("Tope del Importe:"), tope);
    editores->addRow(QStringLiteral("Control de Fecha:"), m_control);
    editores->addRow(QStringLiteral("Leyenda:"), m_leyenda);
    m_abajo->addLayout(editores);
    // Sign and date control are stored at once; limit and legend when their field is left.
    connect(m_signo, &QComboBox::activated, this, [this] { Guardar(); });
    connect(m_control, &QComboBox::activated, this, [this] { Guardar(); });
    connect(m_tope, &QLineEdit::editingFinished, this, [this] { Guardar(); });
    connect(m_leyenda, &QLineEdit::editingFinished, this, [this] { Guardar(); });
    connect(m_leyenda, &QLineEdit::textChanged, this, [this] { ActualizarAcciones(); });
    connect(m_tope, &QLineEdit::textChanged, this, [this] { ActualizarAcciones(); });
    // Editors start empty and disabled until an assigned item is chosen.
    MostrarEditores({});
}

TfrmFormasCobroPagoPorOpcion::~TfrmFormasCobroPagoPorOpcion() = default;

// Controls are loaded before options so the date-control combo is complete before any item shows
// its editors. A loading failure is shown and the form still opens with whatever was loaded. The
// combos are filled under the flag so no reload runs per item, the first option is selected and
// Recargar runs once. It always returns true.
bool TfrmFormasCobroPagoPorOpcion::Preparar(const QStringList &)
{
    m_edicion = std::make_unique<TEdicionFormasPorOpcion>(Mutual());
    TCursorEspera espera;
    try {
        m_edicion->CargarControles();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar las opciones"), e);
    }
    m_llenando = true;
    m_control->clear();
    for (const auto &c : m_edicion->Controles())
        m_control->addItem(c.texto, c.valor);
    m_opcion->clear();
    m_llenando = false;
    try {
        m_edicion->CargarOpciones();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar las opciones"), e);
    }
    m_llenando = true;
    for (const auto &o : m_edicion->Opciones())
        m_opcion->addItem(o.texto, o.valor);
    m_opcion->setCurrentIndex(m_edicion->Opciones().isEmpty() ? -1 : 0);
    m_llenando = false;
    Recargar();
    return true;
}

TDosListas *TfrmFormasCobroPagoPorOpcion::Listas()
{
    return m_edicion ? &m_edicion->Listas() : nullptr;
}

// Index -1, when no option exists, is passed on to Elegir as it is; failures are reported through
// the callback with their own message.
void TfrmFormasCobroPagoPorOpcion::Recargar()
{
    if (!m_edicion)
        return;
    m_edicion->Elegir(
        m_opcion->currentIndex(),
        [this](const QString &que, const std::exception &e) { MostrarFallo(this, que, e); });
    LlenarListas();
}

void TfrmFormasCobroPagoPorOpcion::GrabarListas()
{
    m_edicion->Grabar();
}

// Sign and date control are read from item data, not from the visible text.
TDatosFormaOpcion TfrmFormasCobroPagoPorOpcion::Editores() const
{
    return {m_signo->currentData().toString(), m_tope->text(), m_control->currentData().toString(),
            m_leyenda->text()};
}

// The previous flag value is restored rather than cleared, so a call made during a fill does not
// end it early. A sign or control not found among the items, or an empty control, shows no
// selection.
void TfrmFormasCobroPagoPorOpcion::MostrarEditores(const TDatosFormaOpcion &d)
{
    const bool antes = m_llenando;
    m_llenando = true;
    m_signo->setCurrentIndex(m_signo->findData(d.signo));
    m_tope->setText(d.tope);
    m_control->setCurrentIndex(d.control.isEmpty() ? -1 : m_control->findData(d.control));
    m_leyenda->setText(d.leyenda);
    m_llenando = antes;
}

// Besides what the edition allows, a selected assigned item must have complete editors; with
// nothing selected only the edition decides.
bool TfrmFormasCobroPagoPorOpcion::PuedeGrabar() const
{
    if (!m_edicion || !m_edicion->PuedeGrabar())
        return false;
    return Asignado() < 0 || Editores().Completo();
}

// The index is checked against the model, so -1 or a stale index disables the editors and shows
// them empty.
void TfrmFormasCobroPagoPorOpcion::AsignadoElegido(int indice)
{
    const bool hay = m_edicion && indice >= 0 && indice < m_edicion->Listas().Asignados().size();
    for (QWidget *w : std::initializer_list<QWidget *>{m_signo, m_tope, m_control, m_leyenda})
        w->setEnabled(hay);
    MostrarEditores(hay ? TEdicionFormasPorOpcion::Datos(m_edicion->Listas().Asignados()[indice])
                        : TDatosFormaOpcion{});
}

void TfrmFormasCobroPagoPorOpcion::GuardarEditores()
{
    Guardar();
}

// Nothing is stored while filling, without an edition or without a valid selected row. The item is
// copied before the change so a validation error can restore its previous values, reported with
// the item's id as the title. The row's state column is refreshed whether the change succeeded or
// not.
void TfrmFormasCobroPagoPorOpcion::Guardar()
{
    const int indice = Asignado();
    if (m_llenando || !m_edicion || indice < 0 || indice >= m_edicion->Listas().Asignados().size())
        return;
    const TItemAsignacion item = m_edicion->Listas().Asignados()[indice];
    try {
        m_edicion->CambiarDatos(indice, Editores());
    } catch (const EValida &e) {
        // The previous limit returns.
        MostrarEditores(TEdicionFormasPorOpcion::Datos(item));
        MensajeError(e.Mensaje(), item.id);
    }
    // The state shown follows the item's.
    if (QTreeWidgetItem *i = m_asignados->topLevelItem(indice))
        i->setData(0, ListaReporte::RolDato,
                   TextoEstado(m_edicion->Listas().Asignados()[indice].estado));
    ActualizarAcciones();
}

// ---- employers per installation place ----

TfrmABMDependenciasPorLugarInstalacion::TfrmABMDependenciasPorLugarInstalacion(QWidget *padre)
    : TfrmDosListas(
          QStringLiteral("ABM de Dependencias por Lugar de Instalación"),
          QStringLiteral("No asignadas"), QStringLiteral("Asignadas"),
          {QStringLiteral("No se pudo eliminar la asignación de una Dependencia al Lugar de "
                          "Instalación"),
           QStringLiteral(
               "No se pudo insertar la asignación de una Dependencia al Lugar de Instalación")},
          padre)
{
    // The place can be typed; NoInsert keeps typed text out of the list until ElegirLugar accepts
    // it, and the text is limited to three characters.
    auto *fila = new QFormLayout;
    m_lugar = new QComboBox(this);
    m_lugar->setObjectName(QStringLiteral("cbLugar"));
    m_lugar->setEditable(true);
    m_lugar->setInsertPolicy(QComboBox::NoInsert);
    m_lugar->lineEdit()->setMaxLength(3);
    fila->addRow(QStringLiteral("Lugar de instalación:"), m_lugar);
    m_arriba->addLayout(fila);
    // Every change of the text, each keystroke included, loads that place: typing "AB" loads "A"
    // and then "AB".
    connect(m_lugar, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_llenando)
            ElegirLugar(t);
    });
}

TfrmABMDependenciasPorLugarInstalacion::~TfrmABMDependenciasPorLugarInstalacion() = default;

// The chooser starts with no place and empty text, so Listas() returns null and both lists stay
// empty until a place is chosen.
bool TfrmABMDependenciasPorLugarInstalacion::Preparar(const QStringList &)
{
    m_edicion = std::make_unique<TEdicionDependenciasPorLugar>(Mutual());
    try {
        m_edicion->CargarLugares();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar los Lugares de Instalación"), e);
    }
    m_llenando = true;
    m_lugar->clear();
    m_lugar->addItems(m_edicion->Lugares());
    m_lugar->setCurrentIndex(-1);
    m_lugar->setEditText(QString());
    m_llenando = false;
    LlenarListas();
    return true;
}

// Without a chosen place there is no model, which empties the lists and disables saving.
TDosListas *TfrmABMDependenciasPorLugarInstalacion::Listas()
{
    return m_edicion && !m_edicion->Lugar().isEmpty() ? &m_edicion->Listas() : nullptr;
}

// After Elegir, a place accepted by the edition but missing from the chooser is added and selected
// under the flag, so currentTextChanged does not start another load.
void TfrmABMDependenciasPorLugarInstalacion::ElegirLugar(const QString &lugar)
{
    if (!m_edicion)
        return;
    TCursorEspera espera;
    m_edicion->Elegir(
        lugar, [this](const QString &que, const std::exception &e) { MostrarFallo(this, que, e); });
    // A new place joins the chooser.
    if (!m_edicion->Lugar().isEmpty() && m_lugar->findText(lugar) < 0) {
        m_llenando = true;
        m_lugar->addItem(lugar);
        m_lugar->setCurrentIndex(m_lugar->count() - 1);
        m_llenando = false;
    }
    LlenarListas();
}

// Reloads whatever place the chooser shows, typed or picked.
void TfrmABMDependenciasPorLugarInstalacion::Recargar()
{
    ElegirLugar(m_lugar->currentText());
}

void TfrmABMDependenciasPorLugarInstalacion::GrabarListas()
{
    m_edicion->Grabar();
}
