/*
 * Edits the collection rule sets through a TEdicionReglas unit. The tree has one node per set,
 * rule, condition and assignment, and each node stores the raw address of the unit's record. Each
 * rule also gets two folder nodes that point at the rule itself. Selecting a node first stores the
 * panel of the node being left (DejarNodo); the move is refused when the unit rejects that panel,
 * and otherwise MostrarNodo fills the matching page. m_cambiando silences the selection handler
 * while the form rebuilds or removes nodes, and Grabar writes the unit, empties the tree and
 * reloads.
 */
#include "rules/fReglasCobranza.h"

#include "ui_fReglasCobranza.h"

#include "core/uFunciones.h"
#include "rules/fEditorExpresiones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fBusquedaGenerica.h"

#include <QAction>
#include <QKeyEvent>
#include <QScopedValueRollback>

using namespace EdicionReglas;

namespace {

// These are the item data roles: the node kind, and the address of the unit's record stored as an
// integer.
constexpr int kRolTipo = Qt::UserRole;
constexpr int kRolRegistro = Qt::UserRole + 1;

// These are the page indexes of pnlPaneles, used with setCurrentIndex, so they must follow the
// order of its pages.
enum { pgRaiz = 0, pgJuego, pgRegla, pgCondicion, pgAsignacion };

void Informacion(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
}

} // namespace

TfrmReglasCobranza::TfrmReglasCobranza(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmReglasCobranza>();
    ui->setupUi(this);
    setModal(true);
    ui->divisor->setStretchFactor(1, 1);
    // MostrarNodo selects a condition's operator by its text. An operator missing from this list
    // makes findText return -1, which leaves the combo with no current item.
    ui->cbOperador->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                              QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")});
    // The captions are only shown. CamposAsignacion and MostrarCamposAsignacion work with the
    // kSueldo and kBanco codes kept as item data.
    ui->cbTipo->addItem(QStringLiteral("Sueldo"), kSueldo);
    ui->cbTipo->addItem(QStringLiteral("Banco"), kBanco);

    auto *expandir = new QAction(QStringLiteral("&Expandir todo"), ui->tvReglas);
    expandir->setObjectName(QStringLiteral("actExpandirTodo"));
    auto *colapsar = new QAction(QStringLiteral("&Colapsar todo"), ui->tvReglas);
    colapsar->setObjectName(QStringLiteral("actColapsarTodo"));
    ui->tvReglas->addActions({expandir, colapsar});
    connect(expandir, &QAction::triggered, ui->tvReglas, &QTreeWidget::expandAll);
    connect(colapsar, &QAction::triggered, ui->tvReglas, &QTreeWidget::collapseAll);
    // The filter turns the Delete key on the tree into Eliminar; see eventFilter.
    ui->tvReglas->installEventFilter(this);
    connect(ui->tvReglas, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *actual) { CambioNodo(actual); });

    connect(ui->btnCrearJuego, &QPushButton::clicked, this, &TfrmReglasCobranza::CrearJuego);
    connect(ui->btnCrearRegla, &QPushButton::clicked, this, &TfrmReglasCobranza::CrearRegla);
    connect(ui->btnCopiarJuego, &QPushButton::clicked, this, &TfrmReglasCobranza::CopiarJuego);
    connect(ui->btnCrearCondicion, &QPushButton::clicked, this,
            &TfrmReglasCobranza::CrearCondicion);
    connect(ui->btnCrearAsignacion, &QPushButton::clicked, this,
            &TfrmReglasCobranza::CrearAsignacion);
    for (QPushButton *b : {ui->btnEliminarJuego, ui->btnEliminarRegla, ui->btnEliminarCondicion,
                           ui->btnEliminarAsignacion})
        connect(b, &QPushButton::clicked, this, &TfrmReglasCobranza::Eliminar);
    connect(ui->btnIzquierda, &QToolButton::clicked, this,
            [this] { EditarLado(TLado::Izquierdo); });
    connect(ui->btnDerecha, &QToolButton::clicked, this, [this] { EditarLado(TLado::Derecho); });
    connect(ui->btnEditarExpresion, &QPushButton::clicked, this,
            &TfrmReglasCobranza::EditarFormula);
    connect(ui->btnBuscarAnalitica, &QPushButton::clicked, this,
            &TfrmReglasCobranza::BuscarAnalitica);
    // activated fires only on a user choice, not when MostrarCamposAsignacion sets the index.
    // ElegirTipo receives the current fields and the new code, and the panel then shows the fields
    // it returns.
    connect(ui->cbTipo, &QComboBox::activated, this, [this] {
        MostrarCamposAsignacion(
            m_edicion->ElegirTipo(CamposAsignacion(), ui->cbTipo->currentData().toString()));
    });
    // Each integer field is checked when its editing ends, with the guards described at
    // VerificarEntero.
    for (QLineEdit *e : {ui->txtOrdenRegla, ui->txtOrdenCondicion, ui->txtDelta})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { VerificarEntero(e); });

    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmReglasCobranza::Grabar);
    // Cancelar reloads from the database, which drops every change that was not written.
    connect(ui->btnCancelar, &QPushButton::clicked, this, &TfrmReglasCobranza::Recargar);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReglasCobranza::~TfrmReglasCobranza() = default;

CMutual &TfrmReglasCobranza::Mutual() const
{
    // When AsignarMutual was not called, the run's current service object is used.
    return m_mutual ? *m_mutual : *MutualActual();
}

bool TfrmReglasCobranza::Preparar(const QStringList &)
{
    // Each Preparar builds a fresh unit, so the previous unit's edits are discarded. The arguments
    // are not read.
    m_edicion = std::make_unique<TEdicionReglas>(Mutual());
    Recargar();
    return true;
}

void TfrmReglasCobranza::Recargar()
{
    // Buttons such as Cancelar can reach Recargar before Preparar has run, so the unit is created
    // here when it is missing.
    if (!m_edicion)
        m_edicion = std::make_unique<TEdicionReglas>(Mutual());
    {
        // The tree is emptied silently, and m_nodo is cleared before loading. That way no item
        // still points at a record while the unit reloads, and no later selection change stores a
        // panel into it.
        QScopedValueRollback<bool> cambiando(m_cambiando, true);
        m_nodo = nullptr;
        ui->tvReglas->clear();
    }
    try {
        TCursorEspera espera;
        m_edicion->Cargar();
    } catch (const EReglasCarga &e) {
        MensajeError(e.Mensaje(), windowTitle());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("Ha ocurrido un error al preparar la ventana"), e);
    }
    {
        // The combo is refilled with its signals blocked, so clearing it and adding items emits no
        // change.
        const QSignalBlocker bloqueo(ui->cbTipoAnalitica);
        ui->cbTipoAnalitica->clear();
        for (const auto &[id, descripcion] : m_edicion->TiposAnalitica())
            ui->cbTipoAnalitica->addItem(descripcion, id);
    }
    ConstruirArbol();
}

// ---- the tree ----

TfrmReglasCobranza::TNodo TfrmReglasCobranza::Tipo(const QTreeWidgetItem *nodo)
{
    // Only the node kind is read here. The root stores a kind but no record.
    return TNodo(nodo->data(0, kRolTipo).toInt());
}

template <class T> T *TfrmReglasCobranza::Registro(const QTreeWidgetItem *nodo)
{
    // Nothing checks the cast, so the caller must ask for the type that matches the node kind.
    // Both folder kinds hold a TRegla.
    return reinterpret_cast<T *>(nodo->data(0, kRolRegistro).value<quintptr>());
}

QTreeWidgetItem *TfrmReglasCobranza::NodoRegistro(QTreeWidgetItem *nodo)
{
    const TNodo t = Tipo(nodo);
    // Eliminar and the create actions use this, so pressing them on a folder acts on its rule.
    return t == nCondiciones || t == nAsignaciones ? nodo->parent() : nodo;
}

namespace {

QTreeWidgetItem *Nodo(QTreeWidgetItem *padre, int tipo, const void *registro, const QString &texto)
{
    // Building the item with a parent appends it as that parent's last child, and the tree then
    // owns it.
    auto *n = new QTreeWidgetItem(padre, {texto});
    n->setData(0, kRolTipo, tipo);
    n->setData(0, kRolRegistro, QVariant::fromValue(reinterpret_cast<quintptr>(registro)));
    return n;
}

} // namespace

void TfrmReglasCobranza::ConstruirArbol()
{
    // The rollback restores the earlier value on exit. The flag is also cleared by hand just
    // before MostrarNodo, so setCurrentItem during the build does not reach CambioNodo, which
    // would store a panel for a node that no longer exists.
    QScopedValueRollback<bool> cambiando(m_cambiando, true);
    ui->tvReglas->clear();
    auto *raiz =
        new QTreeWidgetItem(ui->tvReglas, {QStringLiteral("Juegos de Reglas de Cobranza")});
    raiz->setData(0, kRolTipo, nRaiz);
    // Records that the unit marks as deleted get no node, here and at every level below.
    for (const auto &j : m_edicion->Juegos())
        if (!j->Eliminado())
            AgregarJuego(*j);
    raiz->setExpanded(true);
    // Selecting the root while silenced and then showing it directly makes m_nodo the root without
    // storing any panel.
    ui->tvReglas->setCurrentItem(raiz);
    m_cambiando = false;
    MostrarNodo(raiz);
}

QTreeWidgetItem *TfrmReglasCobranza::AgregarJuego(TJuegoReglas &j)
{
    // Every set hangs under the single top-level root item.
    QTreeWidgetItem *n = Nodo(ui->tvReglas->topLevelItem(0), nJuego, &j, j.Descripcion());
    for (const auto &r : j.Reglas())
        if (!r->Eliminado())
            AgregarRegla(n, *r);
    return n;
}

QTreeWidgetItem *TfrmReglasCobranza::AgregarRegla(QTreeWidgetItem *nodoJuego, TRegla &r)
{
    QTreeWidgetItem *n = Nodo(nodoJuego, nRegla, &r, QStringLiteral("Regla %1").arg(r.Id()));
    // The folder order is fixed: AgregarCondicion uses child 0 and AgregarAsignacion uses child 1,
    // so Condiciones must be created first.
    Nodo(n, nCondiciones, &r, QStringLiteral("Condiciones"));
    Nodo(n, nAsignaciones, &r, QStringLiteral("Asignaciones"));
    for (const auto &c : r.Condiciones())
        if (!c->Eliminado())
            AgregarCondicion(n, *c);
    for (const auto &a : r.Asignaciones())
        if (!a->Eliminado())
            AgregarAsignacion(n, *a);
    return n;
}

QTreeWidgetItem *TfrmReglasCobranza::AgregarCondicion(QTreeWidgetItem *nodoRegla, TCondicion &c)
{
    return Nodo(nodoRegla->child(0), nCondicion, &c,
                QStringLiteral("Condición %1").arg(c.Numero()));
}

QTreeWidgetItem *TfrmReglasCobranza::AgregarAsignacion(QTreeWidgetItem *nodoRegla, TAsignacion &a)
{
    return Nodo(nodoRegla->child(1), nAsignacion, &a, QStringLiteral("Asignación %1").arg(a.Id()));
}

void TfrmReglasCobranza::Seleccionar(QTreeWidgetItem *nodo)
{
    if (nodo->parent())
        nodo->parent()->setExpanded(true);
    ui->tvReglas->setCurrentItem(nodo);
}

void TfrmReglasCobranza::QuitarNodo(QTreeWidgetItem *nodo)
{
    QTreeWidgetItem *padre = nodo->parent();
    // The next sibling takes the selection. When the node is the last child, child() returns null
    // and the root is selected instead; for example, deleting a rule's last condition selects the
    // root.
    QTreeWidgetItem *siguiente = padre ? padre->child(padre->indexOfChild(nodo) + 1) : nullptr;
    if (!siguiente)
        siguiente = ui->tvReglas->topLevelItem(0);
    {
        // The selection is silenced and m_nodo cleared before the delete. Deleting the current
        // item moves the selection, and without this step the panel would be stored into a record
        // the unit has just removed.
        QScopedValueRollback<bool> cambiando(m_cambiando, true);
        m_nodo = nullptr;
        delete nodo;
        ui->tvReglas->setCurrentItem(siguiente);
    }
    MostrarNodo(siguiente);
}

// ---- leaving and showing nodes ----

bool TfrmReglasCobranza::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only Delete on the tree is consumed here. Every other event goes on to the base class
    // filter.
    if (objeto == ui->tvReglas && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
        Eliminar();
        return true;
    }
    return TNewForm::eventFilter(objeto, evento);
}

void TfrmReglasCobranza::CambioNodo(QTreeWidgetItem *actual)
{
    // Changes the form makes itself, a cleared selection and reselecting the node already shown
    // are all ignored.
    if (m_cambiando || !actual || actual == m_nodo)
        return;
    if (m_nodo) {
        // When the panel is rejected, the selection goes back silently to m_nodo. The shown panel
        // and the selected node then still match, and the user can correct the value.
        if (const auto mensaje = DejarNodo()) {
            // The selection stays where the panel is.
            {
                QScopedValueRollback<bool> cambiando(m_cambiando, true);
                ui->tvReglas->setCurrentItem(m_nodo);
            }
            MensajeError(*mensaje, windowTitle());
            return;
        }
    }
    MostrarNodo(actual);
}

std::optional<QString> TfrmReglasCobranza::DejarNodo()
{
    if (!m_nodo)
        return std::nullopt;
    switch (Tipo(m_nodo)) {
    case nRaiz:
        return std::nullopt;
    case nJuego: {
        auto *j = Registro<TJuegoReglas>(m_nodo);
        // After the description is stored, the node's caption is refreshed from it, because the
        // tree shows the description.
        auto r = m_edicion->GuardarJuego(*j, ui->txtDescripcion->text(), ui->chActivo->isChecked());
        if (!r)
            m_nodo->setText(0, j->Descripcion());
        return r;
    }
    case nRegla:
    case nCondiciones:
    case nAsignaciones:
        // A rule and both of its folders share one panel, so all three store the rule's order the
        // same way.
        return m_edicion->GuardarRegla(*Registro<TRegla>(m_nodo), ui->txtOrdenRegla->text());
    case nCondicion:
        return m_edicion->GuardarCondicion(*Registro<TCondicion>(m_nodo),
                                           ui->txtOrdenCondicion->text(),
                                           ui->cbOperador->currentText());
    case nAsignacion:
        return m_edicion->GuardarAsignacion(*Registro<TAsignacion>(m_nodo), CamposAsignacion());
    }
    return std::nullopt;
}

bool TfrmReglasCobranza::PanelGuardado()
{
    // This stores the panel without leaving the node. It runs before the create, copy and save
    // actions, so the unit holds the panel's edits before they act.
    if (const auto mensaje = DejarNodo()) {
        MensajeError(*mensaje, windowTitle());
        return false;
    }
    return true;
}

void TfrmReglasCobranza::MostrarNodo(QTreeWidgetItem *nodo)
{
    // m_nodo is set even to null, so an empty selection leaves no panel to store on the next
    // change.
    m_nodo = nodo;
    if (!nodo)
        return;
    // A failure while filling a panel is only shown. By then m_nodo already points at the new
    // node.
    try {
        switch (Tipo(nodo)) {
        case nRaiz:
            ui->pnlPaneles->setCurrentIndex(pgRaiz);
            break;
        case nJuego: {
            const auto *j = Registro<TJuegoReglas>(nodo);
            ui->txtDescripcion->setText(j->Descripcion());
            ui->chActivo->setChecked(j->Activo());
            ui->pnlPaneles->setCurrentIndex(pgJuego);
            break;
        }
        case nRegla:
        case nCondiciones:
        case nAsignaciones: {
            const auto *r = Registro<TRegla>(nodo);
            ui->txtOrdenRegla->setText(QString::number(r->Orden()));
            ui->pnlPaneles->setCurrentIndex(pgRegla);
            // The rule page also shows a summary that the unit builds, one line per entry.
            ui->txtResumen->setPlainText(m_edicion->ResumenRegla(*r).join(QLatin1Char('\n')));
            break;
        }
        case nCondicion: {
            const auto *c = Registro<TCondicion>(nodo);
            ui->txtOrdenCondicion->setText(QString::number(c->Orden()));
            ui->txtNumero->setText(QString::number(c->Numero()));
            ui->txtIzquierda->setText(m_edicion->TextoOperando(c->OperandoIzq()));
            // An operator that is not in the combo leaves it with no current item.
            ui->cbOperador->setCurrentIndex(ui->cbOperador->findText(c->Operador()));
            ui->txtDerecha->setText(m_edicion->TextoOperando(c->OperandoDer()));
            ui->pnlPaneles->setCurrentIndex(pgCondicion);
            break;
        }
        case nAsignacion:
            MostrarCamposAsignacion(m_edicion->CamposDe(*Registro<TAsignacion>(nodo)));
            ui->pnlPaneles->setCurrentIndex(pgAsignacion);
            break;
        }
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("Ha ocurrido un error al preparar la ventana"), e);
    }
}

TCamposAsignacion TfrmReglasCobranza::CamposAsignacion() const
{
    // When a combo has no current item, its code is passed as an empty string. The delta is passed
    // as the typed text.
    return {ui->cbTipo->currentIndex() < 0 ? QString() : ui->cbTipo->currentData().toString(),
            ui->txtExpresion->text(),
            ui->cbTipoAnalitica->currentIndex() < 0 ? QString()
                                                    : ui->cbTipoAnalitica->currentData().toString(),
            ui->txtAnalitica->text(), ui->txtDelta->text()};
}

void TfrmReglasCobranza::MostrarCamposAsignacion(const TCamposAsignacion &c)
{
    ui->txtExpresion->setText(c.expresion);
    // findData returns -1 for a code the combo does not offer, which leaves that combo with no
    // current item.
    ui->cbTipo->setCurrentIndex(ui->cbTipo->findData(c.tipo));
    ui->cbTipoAnalitica->setCurrentIndex(ui->cbTipoAnalitica->findData(c.tipoAnalitica));
    ui->txtAnalitica->setText(c.analitica);
    ui->txtDelta->setText(c.delta);
}

void TfrmReglasCobranza::VerificarEntero(QLineEdit *campo)
{
    // The message box takes focus, which can end editing again; m_verificando stops that from
    // showing a second message. Fields on a hidden page are not checked.
    if (m_verificando || !campo->isVisible())
        return;
    if (const auto mensaje = TEdicionReglas::VerificarEntero(campo->text())) {
        QScopedValueRollback<bool> verificando(m_verificando, true);
        MensajeError(*mensaje, windowTitle());
        campo->setFocus();
    }
}

bool TfrmReglasCobranza::Confirmar(const QString &texto)
{
    return Dialogos::Mensaje(texto, windowTitle(), Dialogos::Icono::Pregunta,
                             Dialogos::Botones::SiNo) == Dialogos::Respuesta::Si;
}

// ---- actions ----

void TfrmReglasCobranza::CrearJuego()
{
    // The new set is added under the root and selected. Selecting it goes through CambioNodo,
    // which stores the panel being left.
    Seleccionar(AgregarJuego(m_edicion->CrearJuego()));
}

void TfrmReglasCobranza::CrearRegla()
{
    // A rule is created only from a set node, and only after the set's panel has been stored.
    if (!m_nodo || Tipo(m_nodo) != nJuego || !PanelGuardado())
        return;
    QTreeWidgetItem *nodoJuego = m_nodo;
    Seleccionar(AgregarRegla(nodoJuego, m_edicion->CrearRegla(*Registro<TJuegoReglas>(nodoJuego))));
}

void TfrmReglasCobranza::CrearCondicion()
{
    if (!m_nodo || !PanelGuardado())
        return;
    // A rule node or either of its folders leads to the rule. From any other node nothing is
    // created.
    QTreeWidgetItem *nodoRegla = NodoRegistro(m_nodo);
    if (Tipo(nodoRegla) != nRegla)
        return;
    Seleccionar(
        AgregarCondicion(nodoRegla, m_edicion->CrearCondicion(*Registro<TRegla>(nodoRegla))));
}

void TfrmReglasCobranza::CrearAsignacion()
{
    if (!m_nodo || !PanelGuardado())
        return;
    QTreeWidgetItem *nodoRegla = NodoRegistro(m_nodo);
    if (Tipo(nodoRegla) != nRegla)
        return;
    Seleccionar(
        AgregarAsignacion(nodoRegla, m_edicion->CrearAsignacion(*Registro<TRegla>(nodoRegla))));
}

void TfrmReglasCobranza::CopiarJuego()
{
    if (!m_nodo || Tipo(m_nodo) != nJuego || !PanelGuardado())
        return;
    const auto nombre = Dialogos::PedirTexto(QStringLiteral("Copia de Juego de Reglas"),
                                             QStringLiteral("Ingrese un Nombre"));
    // A cancelled prompt or a blank name creates no copy. The name is passed as typed, untrimmed.
    if (!nombre || nombre->trimmed().isEmpty())
        return;
    Seleccionar(AgregarJuego(m_edicion->CopiarJuego(*Registro<TJuegoReglas>(m_nodo), *nombre)));
}

void TfrmReglasCobranza::Eliminar()
{
    if (!m_nodo)
        return;
    // Pressing Delete on a folder deletes its rule.
    QTreeWidgetItem *nodo = NodoRegistro(m_nodo);
    switch (Tipo(nodo)) {
    case nJuego:
        if (!Confirmar(ConContexto(QStringLiteral("Va a dar de baja el Juego de Reglas junto con "
                                                  "todas las reglas que abarca"),
                                   QStringLiteral("¿Está seguro?"))))
            return;
        m_edicion->EliminarJuego(*Registro<TJuegoReglas>(nodo));
        break;
    case nRegla:
        if (!Confirmar(QStringLiteral("Va a dar de baja la Regla junto con sus condiciones."
                                      "¿Está seguro?")))
            return;
        // A rule's parent is its set node. For conditions and assignments, the parent is a folder
        // whose record is the rule itself.
        m_edicion->EliminarRegla(*Registro<TJuegoReglas>(nodo->parent()), *Registro<TRegla>(nodo));
        break;
    case nCondicion:
        if (!Confirmar(QStringLiteral("Va a dar de baja la Condición.¿Está seguro?")))
            return;
        m_edicion->EliminarCondicion(*Registro<TRegla>(nodo->parent()),
                                     *Registro<TCondicion>(nodo));
        break;
    case nAsignacion:
        if (!Confirmar(QStringLiteral("Va a dar de baja la Asignación.¿Está seguro?")))
            return;
        m_edicion->EliminarAsignacion(*Registro<TRegla>(nodo->parent()),
                                      *Registro<TAsignacion>(nodo));
        break;
    default:
        return;
    }
    // QuitarNodo clears m_nodo before the delete, so the deleted node's panel is never stored.
    QuitarNodo(nodo);
}

void TfrmReglasCobranza::EditarLado(TLado lado)
{
    if (!m_nodo || Tipo(m_nodo) != nCondicion)
        return;
    auto *c = Registro<TCondicion>(m_nodo);
    TfrmEditorExpresiones editor(this);
    // The side offers the types the unit allows for it, plus numeric, string and boolean
    // components, and starts from the side's current text.
    editor.Preparar(
        m_edicion->TiposPermitidos(*c, lado), m_edicion->Tokens({kNumerico, kCadena, kBooleano}),
        m_edicion->TextoOperando(lado == TLado::Izquierdo ? c->OperandoIzq() : c->OperandoDer()));
    if (editor.exec() != QDialog::Accepted)
        return;
    // A failure is shown, and both sides are redisplayed anyway, so the panel shows what the
    // condition holds after the attempt.
    try {
        m_edicion->AsignarLado(*c, lado, editor.Expresion(), editor.Tipo());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo modificar la condición"), e);
    }
    ui->txtIzquierda->setText(m_edicion->TextoOperando(c->OperandoIzq()));
    ui->txtDerecha->setText(m_edicion->TextoOperando(c->OperandoDer()));
}

void TfrmReglasCobranza::EditarFormula()
{
    if (!m_nodo || Tipo(m_nodo) != nAsignacion)
        return;
    TfrmEditorExpresiones editor(this);
    // The formula can only be numeric. The result goes into the panel field only, and the unit
    // receives it through CamposAsignacion when the node is left.
    editor.Preparar({kNumerico}, m_edicion->Tokens({kNumerico}, false), ui->txtExpresion->text());
    if (editor.exec() == QDialog::Accepted)
        ui->txtExpresion->setText(editor.Expresion());
}

void TfrmReglasCobranza::BuscarAnalitica()
{
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    // The search is filtered by the analytic type chosen in the panel, and the chosen code
    // replaces the analytic field.
    busqueda.AsignarTipoAnalitica(ui->cbTipoAnalitica->currentData().toString());
    if (busqueda.exec() == QDialog::Accepted)
        ui->txtAnalitica->setText(busqueda.ResultadoCodigo());
}

void TfrmReglasCobranza::Grabar()
{
    // The shown panel is stored first so that its edits are written too. If it is rejected,
    // nothing is written.
    if (!PanelGuardado())
        return;
    try {
        TCursorEspera espera;
        m_edicion->Grabar();
    } catch (const std::exception &e) {
        // After a failed write, the tree is left as it was, so the edits can be corrected and
        // written again.
        MostrarFallo(this, QStringLiteral("No se pudieron grabar las modificaciones"), e);
        return;
    }
    // The unit is empty after the commit: the tree must not show what it no longer holds.
    {
        QScopedValueRollback<bool> cambiando(m_cambiando, true);
        m_nodo = nullptr;
        ui->tvReglas->clear();
    }
    Informacion(QStringLiteral("Modificaciones grabadas"), windowTitle());
    // The form reloads from the database and rebuilds the tree from the new unit.
    Recargar();
}
