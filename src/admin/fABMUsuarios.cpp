/*
 * Builds and drives the users window: a list of users on the left, and on the right a General page
 * with the user's fields and a Dependencias page whose two lists move employers between not
 * assigned and assigned. Every read, save and assignment goes through the TEdicionUsuarios created
 * in Preparar, and the window only copies its results into the controls. Until Preparar runs that
 * object is null, and each action returns early. Controls are filled with m_llenando set, so the
 * signals they raise neither reread a record nor recompute the buttons; ActualizarAcciones then
 * runs once when filling ends. Saving and cancelling redraw the list and the dependencies from the
 * edition, so they follow its state even after a failure.
 */
#include "admin/fABMUsuarios.h"

#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The bonus as typed: a comma typed as the decimal point is taken as one, instead of being
// dropped (which would turn 12,5 into 125).
class TValidadorPlus : public QRegularExpressionValidator
{
public:
    // Accepts up to three integer digits and an optional point with up to two decimals, matched
    // against the whole text: 12,5 becomes 12.5 and is accepted, and 100.25 is accepted, while
    // 1234 and 1.234 are not.
    explicit TValidadorPlus(QObject *padre)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")),
                                      padre)
    {
    }
    State validate(QString &texto, int &posicion) const override
    {
        // The replacement is made in the text passed by reference, so the field keeps the point
        // that was checked rather than the comma.
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
        return QRegularExpressionValidator::validate(texto, posicion);
    }
};

} // namespace

TfrmABMUsuarios::TfrmABMUsuarios(QWidget *padre)
    : TfrmBaseAdmin(QStringLiteral("ABM de Usuarios"), padre)
{
    auto *principal = new QVBoxLayout(this);
    auto *cuerpo = new QHBoxLayout;
    principal->addLayout(cuerpo, 1);
    m_lista = Lista(QStringLiteral("lvUsuarios"),
                    {QStringLiteral("Código"), QStringLiteral("Nombre")}, {80, 220});
    m_lista->setMinimumWidth(300);
    cuerpo->addWidget(m_lista, 1);

    auto *derecha = new QVBoxLayout;
    // A stretch of 2 against the list's 1 gives the pages two thirds of the free width.
    cuerpo->addLayout(derecha, 2);
    m_nuevo = EtiquetaNuevo();
    derecha->addWidget(m_nuevo);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcUsuario"));
    derecha->addWidget(m_paginas, 1);

    auto *general = new QWidget(m_paginas);
    auto *campos = new QFormLayout(general);
    m_codigo = new QLineEdit(general);
    m_codigo->setObjectName(QStringLiteral("txtCodigo"));
    // The code is shown but never typed, and ClickFocus keeps it out of the Tab order.
    m_codigo->setReadOnly(true);
    m_codigo->setMaxLength(6);
    m_codigo->setFocusPolicy(Qt::ClickFocus);
    m_nombre = new QLineEdit(general);
    m_nombre->setObjectName(QStringLiteral("txtNombre"));
    m_nombre->setMaxLength(50);
    m_nombreCorto = new QLineEdit(general);
    m_nombreCorto->setObjectName(QStringLiteral("txtNombreCorto"));
    m_nombreCorto->setMaxLength(20);
    m_nivel = new QLineEdit(general);
    m_nivel->setObjectName(QStringLiteral("txtNivel"));
    m_nivel->setMaxLength(2);
    m_nivel->setMaximumWidth(60);
    // Level is at most two digits, so 0 to 99, and an empty field is allowed while typing.
    m_nivel->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), m_nivel));
    m_plus = new QLineEdit(general);
    m_plus->setObjectName(QStringLiteral("txtPlus"));
    m_plus->setMaximumWidth(90);
    m_plus->setAlignment(Qt::AlignRight);
    m_plus->setValidator(new TValidadorPlus(m_plus));
    auto *filaPlus = new QHBoxLayout;
    filaPlus->addWidget(m_plus);
    filaPlus->addWidget(new QLabel(QStringLiteral("%"), general));
    filaPlus->addStretch(1);
    m_btnBorrarPassword =
        Boton(QStringLiteral("Borrar contraseña"), QStringLiteral("btnBorrarPassword"));
    m_btnBorrarPassword->setParent(general);
    campos->addRow(QStringLiteral("Código:"), m_codigo);
    campos->addRow(QStringLiteral("Nombre:"), m_nombre);
    campos->addRow(QStringLiteral("Nombre corto:"), m_nombreCorto);
    campos->addRow(QStringLiteral("Nivel:"), m_nivel);
    campos->addRow(QStringLiteral("Plus de aprobado:"), filaPlus);
    campos->addRow(QString(), m_btnBorrarPassword);
    m_paginas->addTab(general, QStringLiteral("General"));

    auto *deps = new QWidget(m_paginas);
    auto *rejilla = new QGridLayout(deps);
    m_noAsignadas = Lista(QStringLiteral("lvNoAsignadas"), {QStringLiteral("Nombre")}, {300});
    m_asignadas = Lista(QStringLiteral("lvAsignadas"), {QStringLiteral("Nombre")}, {300});
    // Employers' names are long: room to read them whole.
    m_noAsignadas->setMinimumWidth(300);
    m_asignadas->setMinimumWidth(300);
    m_noAsignadas->setParent(deps);
    m_asignadas->setParent(deps);
    rejilla->addWidget(new QLabel(QStringLiteral("No asignadas"), deps), 0, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Asignadas"), deps), 0, 2);
    rejilla->addWidget(m_noAsignadas, 1, 0);
    rejilla->addWidget(m_asignadas, 1, 2);
    auto *medio = new QVBoxLayout;
    m_btnAsignar = Boton(QStringLiteral(">>"), QStringLiteral("btnAsignar"));
    m_btnQuitar = Boton(QStringLiteral("<<"), QStringLiteral("btnQuitar"));
    m_btnAsignar->setParent(deps);
    m_btnQuitar->setParent(deps);
    medio->addStretch(1);
    medio->addWidget(m_btnAsignar);
    medio->addWidget(m_btnQuitar);
    medio->addStretch(1);
    rejilla->addLayout(medio, 1, 1);
    m_paginas->addTab(deps, QStringLiteral("Dependencias"));

    auto *botones = new QHBoxLayout;
    m_btnNuevo = Boton(QStringLiteral("Nuevo"), QStringLiteral("btnNuevo"));
    m_btnEliminar = Boton(QStringLiteral("Eliminar"), QStringLiteral("btnEliminar"));
    m_btnGrabar = Boton(QStringLiteral("Grabar"), QStringLiteral("btnGrabar"));
    m_btnCancelar = Boton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    auto *salir = Boton(QStringLiteral("Salir"), QStringLiteral("btnSalir"));
    for (QPushButton *b : {m_btnNuevo, m_btnEliminar, m_btnGrabar, m_btnCancelar})
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(salir);
    principal->addLayout(botones);

    // Only the users list rereads a record; edits and the two dependency lists just recompute
    // which buttons are enabled.
    connect(m_lista, &QTreeWidget::itemSelectionChanged, this, &TfrmABMUsuarios::SeleccionCambiada);
    for (QLineEdit *t : {m_nombre, m_nombreCorto, m_nivel, m_plus})
        connect(t, &QLineEdit::textChanged, this, [this] { ActualizarAcciones(); });
    for (QTreeWidget *lv : {m_noAsignadas, m_asignadas})
        connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] { ActualizarAcciones(); });
    // A double click does the same as the arrow buttons.
    connect(m_noAsignadas, &QTreeWidget::itemDoubleClicked, this, &TfrmABMUsuarios::AsignarClick);
    connect(m_asignadas, &QTreeWidget::itemDoubleClicked, this, &TfrmABMUsuarios::QuitarClick);
    connect(m_btnAsignar, &QPushButton::clicked, this, &TfrmABMUsuarios::AsignarClick);
    connect(m_btnQuitar, &QPushButton::clicked, this, &TfrmABMUsuarios::QuitarClick);
    connect(m_btnBorrarPassword, &QPushButton::clicked, this,
            &TfrmABMUsuarios::BorrarPasswordClick);
    connect(m_btnNuevo, &QPushButton::clicked, this, &TfrmABMUsuarios::NuevoClick);
    connect(m_btnGrabar, &QPushButton::clicked, this, &TfrmABMUsuarios::GrabarClick);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmABMUsuarios::CancelarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    resize(1080, 480);
    // m_edicion is still null here, and both dependency lists are empty, so every button starts
    // disabled until Preparar.
    ActualizarAcciones();
}

TfrmABMUsuarios::~TfrmABMUsuarios()
{
    // The lists' selection events are not the user's while the window is taken down.
    m_llenando = true;
}

// Always returns true: a failed read of the users is reported and the window still opens. Each
// call makes a new edition, which drops the state of any earlier one.
bool TfrmABMUsuarios::Preparar(const QStringList &)
{
    m_edicion = std::make_unique<TEdicionUsuarios>(Mutual());
    m_paginas->setCurrentIndex(0);
    {
        // The block limits the wait cursor to the read and to its failure report.
        TCursorEspera espera;
        try {
            m_edicion->Preparar(AlFallar());
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudieron buscar los usuarios"), e);
        }
    }
    // The order matters: the list and its selection come first, then an empty record, then the
    // dependency lists, which are read from the edition's current state.
    LlenarLista();
    Mostrar({});
    LlenarDependencias();
    return true;
}

// The fields in the order TDatosUsuario takes them; the read-only code goes too.
TDatosUsuario TfrmABMUsuarios::Campos() const
{
    return {m_codigo->text(), m_nombre->text(), m_nombreCorto->text(), m_nivel->text(),
            m_plus->text()};
}

// Keeps the caller's m_llenando and restores it rather than setting false, so a call made while
// filling leaves the flag on. The textChanged signals are ignored, and the buttons are updated
// once at the end.
void TfrmABMUsuarios::Mostrar(const TDatosUsuario &d)
{
    const bool antes = m_llenando;
    m_llenando = true;
    m_codigo->setText(d.codigo);
    m_nombre->setText(d.nombre);
    m_nombreCorto->setText(d.nombreCorto);
    m_nivel->setText(d.nivel);
    m_plus->setText(d.plus);
    m_llenando = antes;
    ActualizarAcciones();
}

// Rebuilds the list from the edition and reselects the row at Seleccion(). With the flag on, that
// reselection does not reach SeleccionCambiada and reread the record; a negative Seleccion()
// leaves nothing selected.
void TfrmABMUsuarios::LlenarLista()
{
    const bool antes = m_llenando;
    m_llenando = true;
    m_lista->clear();
    if (m_edicion) {
        for (const TFilaAdmin &f : m_edicion->Usuarios())
            AgregarItem(m_lista, f.codigo, {f.texto});
        if (const int i = m_edicion->Seleccion(); i >= 0)
            SeleccionarItem(m_lista->topLevelItem(i));
    }
    m_llenando = antes;
}

// Does nothing before Preparar. Both sides are redrawn whole from the edition's Dependencias, and
// ActualizarAcciones follows, because clearing drops the selection the arrow buttons depend on.
void TfrmABMUsuarios::LlenarDependencias()
{
    if (!m_edicion)
        return;
    LlenarAsignacion(m_noAsignadas, m_edicion->Dependencias().Libres());
    LlenarAsignacion(m_asignadas, m_edicion->Dependencias().Asignados());
    ActualizarAcciones();
}

// Runs the read given by the caller and shows its record. On failure the fields are emptied, so no
// record is left half shown.
void TfrmABMUsuarios::MostrarLeido(const std::function<TDatosUsuario()> &leer)
{
    // Catch clauses are tried in order, so EfrmABMUsuariosError is matched before std::exception.
    // That error shows only its own message, while any other goes through MostrarFallo.
    try {
        Mostrar(leer());
    } catch (const EfrmABMUsuariosError &e) {
        MensajeError(e.Mensaje(), windowTitle());
        Mostrar({});
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar el usuario"), e);
        Mostrar({});
    }
    // Runs after either outcome, so the dependency lists match the record shown or the emptied
    // one.
    LlenarDependencias();
}

void TfrmABMUsuarios::SeleccionCambiada()
{
    // Ignored while the window fills the list; otherwise each LlenarLista would reread the record.
    if (!m_edicion || m_llenando)
        return;
    // Indice gives -1 when no row is selected, and the index is captured by value for the read.
    const int indice = Indice(m_lista);
    MostrarLeido([this, indice] { return m_edicion->Seleccionar(indice, AlFallar()); });
}

void TfrmABMUsuarios::NuevoClick()
{
    if (!m_edicion || !m_edicion->PuedeNuevo())
        return;
    // The selection is cleared with the flag on so that it reads no record; the flag is then set
    // false outright rather than restored.
    m_llenando = true;
    m_lista->clearSelection();
    m_lista->setCurrentItem(nullptr);
    m_llenando = false;
    // Shows the edition's new record, then brings the first page and the name field forward for
    // typing.
    Mostrar(m_edicion->Nuevo(AlFallar()));
    LlenarDependencias();
    m_paginas->setCurrentIndex(0);
    m_nombre->setFocus();
}

void TfrmABMUsuarios::AsignarClick()
{
    // Indice needs no edition, so it runs before the null check; -1 means nothing is selected.
    const int i = Indice(m_noAsignadas);
    if (!m_edicion || i < 0)
        return;
    // Asignar returns the item's row on the assigned side; after the redraw that row is selected
    // there, so the user sees where the item went.
    const int nuevo = m_edicion->Dependencias().Asignar(i);
    LlenarDependencias();
    SeleccionarItem(m_asignadas->topLevelItem(nuevo));
}

void TfrmABMUsuarios::QuitarClick()
{
    const int i = Indice(m_asignadas);
    if (!m_edicion || i < 0)
        return;
    // Quitar likewise returns the row the item now has on the not-assigned side.
    const int nuevo = m_edicion->Dependencias().Quitar(i);
    LlenarDependencias();
    SeleccionarItem(m_noAsignadas->topLevelItem(nuevo));
}

// Only tells the edition; the result shows through PuedeBorrarPassword when the buttons are
// recomputed.
void TfrmABMUsuarios::BorrarPasswordClick()
{
    if (m_edicion)
        m_edicion->BorrarPassword();
    ActualizarAcciones();
}

void TfrmABMUsuarios::GrabarClick()
{
    // This is the same test that enables the Grabar button, so a call made while the button is off
    // does nothing.
    if (!m_edicion || !m_edicion->PuedeGrabar(Campos()))
        return;
    // Taken before saving because the save can leave the edition out of Nuevo mode; it picks both
    // the success notice and the failure text.
    const bool alta = m_edicion->Modo() == TModoAdmin::Nuevo;
    try {
        TDatosUsuario d;
        {
            // The wait cursor ends with this block, before the list is redrawn or a notice or
            // failure is shown.
            TCursorEspera espera;
            d = m_edicion->Grabar(Campos());
        }
        // The list is redrawn first, so the saved user appears and is reselected before the record
        // is shown.
        LlenarLista();
        Mostrar(d);
        LlenarDependencias();
        if (alta)
            Dialogos::Mensaje(QStringLiteral("Se ha dado el alta correctamente"), windowTitle(),
                              Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    } catch (const std::exception &e) {
        // Even after a failure, the list and the dependencies are redrawn from whatever state the
        // save left the edition in.
        LlenarLista();
        LlenarDependencias();
        MostrarFallo(this,
                     alta ? QStringLiteral("No se pudo dar de alta el registro")
                          : QStringLiteral("No se pudo modificar el registro"),
                     e);
    }
    ActualizarAcciones();
}

void TfrmABMUsuarios::CancelarClick()
{
    // Cancelar returns the record to show once the edits are dropped; its failures are handled as
    // for any read.
    if (m_edicion)
        MostrarLeido([this] { return m_edicion->Cancelar(AlFallar()); });
}

void TfrmABMUsuarios::ActualizarAcciones()
{
    // While filling, the fields hold a mix of old and new values, so the check waits for the call
    // made when filling ends.
    if (m_llenando)
        return;
    TEdicionUsuarios *e = m_edicion.get();
    m_btnNuevo->setEnabled(e && e->PuedeNuevo());
    m_btnEliminar->setEnabled(false);
    m_btnGrabar->setEnabled(e && e->PuedeGrabar(Campos()));
    m_btnCancelar->setEnabled(e != nullptr);
    m_btnBorrarPassword->setEnabled(e && e->PuedeBorrarPassword());
    // Read-only rather than disabled: the name of the user shown stays readable.
    m_nombre->setReadOnly(!(e && e->PuedeEditarNombre()));
    // The label keeps its room when hidden, so showing it in Nuevo mode does not move the fields.
    m_nuevo->setVisible(e && e->Modo() == TModoAdmin::Nuevo);
    // The arrow buttons depend only on each list's selection, not on the edition.
    m_btnAsignar->setEnabled(ItemSeleccionado(m_noAsignadas) != nullptr);
    m_btnQuitar->setEnabled(ItemSeleccionado(m_asignadas) != nullptr);
}
