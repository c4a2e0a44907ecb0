/*
 * Builds and runs the maintenance form of the catalogue tables from its page descriptions.
 * Construir lays out, for each TPaginaABM, a stacked page of editors placed in form rows, group
 * boxes and tabs, beside the list, code and description that all pages share. Preparar makes one
 * TEdicionTabla per page and ElegirPagina switches page, edition and editor map together by the
 * same index. Campos reads the controls into TValores as their captions and MostrarCampos fills
 * them back. m_llenando is set whenever the form fills controls itself, so their signals reach
 * neither AlCambiar, the record reading nor ActualizarAcciones.
 */
#include "tables/fABMTabla.h"

#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/URegistroForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The "..." beside a folder line or a list, named by the caller after the field's control.
QToolButton *Puntos(const QString &nombre, QWidget *padre)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(QStringLiteral("..."));
    return b;
}

// A name that starts with an uppercase letter comes back whole; one with no uppercase letter comes
// back empty.
QString Sufijo(const QString &nombre)
{
    // txtPathEnvio -> PathEnvio, cbLocalidad -> Localidad
    int i = 0;
    while (i < nombre.size() && nombre[i].isLower())
        ++i;
    return nombre.mid(i);
}

// The radio buttons are created as direct children of their group box in CrearEditor, so this
// finds them whatever the box's layout holds.
QList<QRadioButton *> Radios(const QWidget *grupo)
{
    return grupo->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

// Construir must run before ActualizarAcciones because the buttons must exist. No edition exists
// yet, so every button starts disabled and the new-record label hidden.
TfrmABMTabla::TfrmABMTabla(const QString &caption, QList<TPaginaABM> paginas, QWidget *padre)
    : TfrmBaseTablas(caption, padre), m_paginas(std::move(paginas))
{
    Construir();
    // Paths and descriptions are long: room for them to be read whole.
    resize(qMax(sizeHint().width(), 900), sizeHint().height());
    ActualizarAcciones();
}

// Null until Preparar fills m_ediciones: with an empty list, index 0 is out of range.
TEdicionTabla *TfrmABMTabla::Edicion() const
{
    return m_pagina < m_ediciones.size() ? m_ediciones[m_pagina].get() : nullptr;
}

void TfrmABMTabla::Construir()
{
    auto *principal = new QVBoxLayout(this);
    // The tab bar exists only for several tables. Its handler ignores changes made while filling,
    // so the tab Preparar sets does not run ElegirPagina a second time.
    if (m_paginas.size() > 1) {
        m_pestanias = new QTabBar(this);
        m_pestanias->setObjectName(QStringLiteral("tcTablas"));
        for (const TPaginaABM &p : std::as_const(m_paginas))
            m_pestanias->addTab(p.titulo);
        connect(m_pestanias, &QTabBar::currentChanged, this, [this](int i) {
            if (!m_llenando)
                ElegirPagina(i);
        });
        principal->addWidget(m_pestanias);
    }
    // Shown by ActualizarAcciones only while the edition is in Alta mode.
    m_nuevo = new QLabel(QStringLiteral("Nuevo registro"), this);
    m_nuevo->setObjectName(QStringLiteral("lblNuevoRegistro"));
    m_nuevo->setStyleSheet(QStringLiteral("font-weight: bold; color: #8b0000;"));
    // Its room stays when hidden: the fields do not move under the pointer.
    QSizePolicy politica = m_nuevo->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    m_nuevo->setSizePolicy(politica);
    principal->addWidget(m_nuevo);

    auto *cuerpo = new QHBoxLayout;
    principal->addLayout(cuerpo, 1);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvLista"));
    PrepararListaReporte(m_lista, {QStringLiteral("Código"), QStringLiteral("Descripción")},
                         {80, 240});
    m_lista->setMinimumWidth(340);
    connect(m_lista, &QTreeWidget::itemSelectionChanged, this, &TfrmABMTabla::SeleccionCambiada);
    cuerpo->addWidget(m_lista, 1);

    auto *derecha = new QVBoxLayout;
    cuerpo->addLayout(derecha, 2);
    auto *claves = new QFormLayout;
    // The code is never typed, and ClickFocus keeps it out of the tab order. Its maximum length is
    // set per page in ElegirPagina.
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("txtCodigo"));
    m_codigo->setReadOnly(true);
    m_codigo->setFocusPolicy(Qt::ClickFocus);
    m_descripcion = new QLineEdit(this);
    m_descripcion->setObjectName(QStringLiteral("txtDescripcion"));
    m_descripcion->setMaxLength(50);
    // A description typed or cleared can enable or disable Grabar.
    connect(m_descripcion, &QLineEdit::textChanged, this, [this] { ActualizarAcciones(); });
    claves->addRow(QStringLiteral("Código:"), m_codigo);
    claves->addRow(QStringLiteral("Descripción:"), m_descripcion);
    derecha->addLayout(claves);

    // One stacked page per TPaginaABM, in the same order as m_paginas, so m_pagina indexes pages,
    // editions and editor maps alike.
    m_paginasCampos = new QStackedWidget(this);
    derecha->addWidget(m_paginasCampos, 1);
    for (const TPaginaABM &p : std::as_const(m_paginas)) {
        auto *pagina = new QWidget(m_paginasCampos);
        auto *caja = new QVBoxLayout(pagina);
        caja->setContentsMargins(0, 0, 0, 0);
        QTabWidget *pestanias = nullptr;
        QHash<QString, QVBoxLayout *> cajas; // by tab ("" without tabs)
        QHash<QString, QFormLayout *> sueltos;
        // A form of one table lines its fields up under the code and the description.
        if (m_paginas.size() == 1)
            sueltos.insert(QString(), claves);
        // Appended before the page's fields, because CrearEditor registers each editor in
        // m_editoresPagina.last().
        m_editoresPagina.append(QHash<QString, QWidget *>());
        for (const TCampoForm &c : p.campos) {
            QVBoxLayout *destino = caja;
            // The page's QTabWidget is made at its first field that names a tab. Tabs appear in
            // the order their names first appear among the fields.
            if (!c.pestania.isEmpty()) {
                if (!pestanias) {
                    pestanias = new QTabWidget(pagina);
                    pestanias->setObjectName(QStringLiteral("pcCampos"));
                    caja->addWidget(pestanias);
                }
                if (!cajas.contains(c.pestania)) {
                    auto *hoja = new QWidget(pestanias);
                    auto *l = new QVBoxLayout(hoja);
                    pestanias->addTab(hoja, c.pestania);
                    cajas.insert(c.pestania, l);
                }
                destino = cajas.value(c.pestania);
            }
            QFormLayout *filas = nullptr;
            // A group box is made at the first field naming its caption, and later fields with the
            // same caption join its rows. Its object name drops only spaces: "Datos bancarios"
            // gives "gbDatosbancarios".
            if (!c.grupo.isEmpty()) {
                filas = m_grupos.value(c.grupo);
                if (!filas) {
                    auto *g = new QGroupBox(c.grupo, pagina);
                    g->setObjectName(QStringLiteral("gb") +
                                     QString(c.grupo).remove(QLatin1Char(' ')));
                    filas = new QFormLayout(g);
                    destino->addWidget(g);
                    m_grupos.insert(c.grupo, filas);
                }
            } else {
                // Ungrouped fields of one tab share one form layout. On a one-table form the
                // untabbed entry is the code and description layout.
                filas = sueltos.value(c.pestania);
                if (!filas) {
                    filas = new QFormLayout;
                    destino->addLayout(filas);
                    sueltos.insert(c.pestania, filas);
                }
            }
            // A check box carries its own label and takes the whole row. Other fields put their
            // container in the row when the editor was moved into one (a folder line, a list with
            // "...").
            QWidget *editor = CrearEditor(c, p.tabla, pagina);
            if (c.editor == TEditorCampo::Casilla)
                filas->addRow(editor);
            else
                filas->addRow(c.etiqueta,
                              editor->parentWidget() == pagina ? editor : editor->parentWidget());
        }
        // Stretches keep the rows at the top of each tab and page.
        for (QVBoxLayout *l : std::as_const(cajas))
            l->addStretch(1);
        caja->addStretch(1);
        m_paginasCampos->addWidget(pagina);
    }

    auto *botones = new QHBoxLayout;
    m_btnNuevo = Boton(QStringLiteral("Nuevo"), QStringLiteral("btnNuevo"));
    m_btnGrabar = Boton(QStringLiteral("Grabar"), QStringLiteral("btnGrabar"));
    m_btnCancelar = Boton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    m_btnEliminar = Boton(QStringLiteral("Eliminar"), QStringLiteral("btnEliminar"));
    auto *salir = Boton(QStringLiteral("Salir"), QStringLiteral("btnSalir"));
    for (QPushButton *b : {m_btnNuevo, m_btnGrabar, m_btnCancelar, m_btnEliminar})
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(salir);
    principal->addLayout(botones);
    connect(m_btnNuevo, &QPushButton::clicked, this, &TfrmABMTabla::NuevoClick);
    connect(m_btnGrabar, &QPushButton::clicked, this, &TfrmABMTabla::GrabarClick);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmABMTabla::CancelarClick);
    // Salir closes the dialog without any save.
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    // The first page's editors until ElegirPagina replaces them with those of the page chosen.
    if (!m_editoresPagina.isEmpty())
        m_editores = m_editoresPagina[0];
}

// Builds the control of one field, wires its change signal through cambio and registers it under
// the column in the page being built. It returns the editor itself, whose parent is its container
// when one was made.
QWidget *TfrmABMTabla::CrearEditor(const TCampoForm &c, TTablaRef tabla, QWidget *padre)
{
    // While the form fills controls nothing happens; otherwise the subclass hears of the column
    // changed and the buttons are re-evaluated.
    const auto cambio = [this, columna = c.columna] {
        if (m_llenando)
            return;
        AlCambiar(columna);
        ActualizarAcciones();
    };
    QWidget *editor = nullptr;
    QWidget *contenedor = nullptr; // editor and its "..." side by side
    switch (c.editor) {
    case TEditorCampo::Linea:
    case TEditorCampo::Fecha:
    case TEditorCampo::Carpeta: {
        auto *t = new QLineEdit(padre);
        if (c.largo > 0)
            t->setMaxLength(c.largo);
        if (c.editor == TEditorCampo::Fecha)
            t->setInputMask(QStringLiteral("99/99/9999;_"));
        else if (c.editor == TEditorCampo::Linea && !c.extra.isEmpty())
            t->setValidator(new QRegularExpressionValidator(QRegularExpression(c.extra), t));
        if (c.derecha)
            t->setAlignment(Qt::AlignRight);
        connect(t, &QLineEdit::textChanged, this, cambio);
        editor = t;
        // The line moves into a row with its "...": nombre "txtPathEnvio" gives the button
        // "btnPathEnvio". The chooser opens at the current text, and cancelling leaves the text as
        // it was.
        if (c.editor == TEditorCampo::Carpeta) {
            contenedor = new QWidget(padre);
            auto *fila = new QHBoxLayout(contenedor);
            fila->setContentsMargins(0, 0, 0, 0);
            t->setParent(contenedor);
            fila->addWidget(t);
            auto *b = Puntos(QStringLiteral("btn") + Sufijo(c.nombre), contenedor);
            fila->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, t, titulo = c.extra] {
                const QString carpeta = SeleccionarCarpeta(titulo, t->text());
                if (!carpeta.isEmpty())
                    t->setText(carpeta);
            });
        }
        break;
    }
    case TEditorCampo::Casilla: {
        auto *ch = new QCheckBox(c.etiqueta, padre);
        connect(ch, &QCheckBox::toggled, this, cambio);
        editor = ch;
        break;
    }
    case TEditorCampo::Lista: {
        auto *cb = new QComboBox(padre);
        cb->setMinimumContentsLength(20);
        // The combo is filled later by LlenarOpciones, which runs under m_llenando, so filling it
        // does not count as a change.
        connect(cb, &QComboBox::currentIndexChanged, this, cambio);
        editor = cb;
        if (!c.abrirForm.isEmpty()) {
            contenedor = new QWidget(padre);
            auto *fila = new QHBoxLayout(contenedor);
            fila->setContentsMargins(0, 0, 0, 0);
            cb->setParent(contenedor);
            fila->addWidget(cb, 1);
            auto *b = Puntos(QStringLiteral("btn") + Sufijo(c.nombre), contenedor);
            // The "..." shows only when the named form class is registered, since otherwise
            // AbrirFormDe could not create it.
            b->setVisible(TRegistroForms::Registrado(c.abrirForm));
            fila->addWidget(b);
            // c is copied into the handler so the button carries its own field description.
            connect(b, &QToolButton::clicked, this, [this, c] { AbrirFormDe(c); });
        }
        break;
    }
    // One radio per fixed option of the matching column in the table description, named nombre0,
    // nombre1 and so on. Options read by query are not offered, and a column not found gives an
    // empty box.
    case TEditorCampo::Radios: {
        auto *g = new QGroupBox(padre);
        g->setFlat(true);
        auto *fila = new QHBoxLayout(g);
        fila->setContentsMargins(0, 0, 0, 0);
        auto *grupo = new QButtonGroup(g);
        int i = 0;
        for (const TColumna &col : TablaReferencia(tabla).columnas)
            if (col.nombre == c.columna)
                for (const TOpcionValor &o : col.opciones) {
                    auto *rb = new QRadioButton(o.texto, g);
                    rb->setObjectName(c.nombre + QString::number(i++));
                    grupo->addButton(rb);
                    fila->addWidget(rb);
                    connect(rb, &QRadioButton::toggled, this, cambio);
                }
        fila->addStretch(1);
        editor = g;
        break;
    }
    }
    editor->setObjectName(c.nombre);
    m_editoresPagina.last().insert(c.columna, editor);
    return editor;
}

// The description is one shared line outside the page maps. Any other column comes from the
// current page, or null when it has no editor there.
QWidget *TfrmABMTabla::Editor(const QString &columna) const
{
    if (columna == QLatin1String("descripcion"))
        return m_descripcion;
    return m_editores.value(columna);
}

QFormLayout *TfrmABMTabla::Grupo(const QString &nombre) const
{
    return m_grupos.value(nombre);
}

// The values are what the controls show: a combo's caption, or empty when nothing is chosen; the
// checked radio's caption; "1" or "0" for a check box. The key is stored under the table's clave,
// and Completar then adds what the subclass needs.
TValores TfrmABMTabla::Campos() const
{
    TValores v;
    if (Edicion())
        v.insert(Edicion()->Tabla().clave, m_codigo->text());
    v.insert(QStringLiteral("descripcion"), m_descripcion->text());
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        QWidget *w = it.value();
        QString valor;
        if (auto *t = qobject_cast<QLineEdit *>(w))
            valor = t->text();
        else if (auto *ch = qobject_cast<QCheckBox *>(w))
            valor = ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            valor = cb->currentIndex() >= 0 ? cb->currentText() : QString();
        else
            for (QRadioButton *rb : Radios(w))
                if (rb->isChecked())
                    valor = rb->text();
        v.insert(it.key(), valor);
    }
    Completar(v);
    return v;
}

// m_llenando is saved and restored rather than cleared, so a call from MostrarCampos leaves it set
// for the rest of that fill.
void TfrmABMTabla::MostrarCampo(const QString &columna, const QString &valor)
{
    const bool antes = m_llenando;
    m_llenando = true;
    QWidget *w = Editor(columna);
    if (auto *t = qobject_cast<QLineEdit *>(w))
        t->setText(valor);
    else if (auto *ch = qobject_cast<QCheckBox *>(w))
        ch->setChecked(valor == QLatin1String("1"));
    else if (auto *cb = qobject_cast<QComboBox *>(w))
        cb->setCurrentIndex(valor.isEmpty() ? -1 : cb->findText(valor));
    else if (w)
        for (QRadioButton *rb : Radios(w)) {
            // Radios of one group: unchecking the checked one needs the group let go.
            rb->group()->setExclusive(false);
            rb->setChecked(rb->text() == valor);
            rb->group()->setExclusive(true);
        }
    m_llenando = antes;
}

// An empty TValores clears every field. AlMostrar still runs under m_llenando, so what it sets
// does not reach AlCambiar. When the caller was already filling, ActualizarAcciones returns
// without doing anything.
void TfrmABMTabla::MostrarCampos(const TValores &v)
{
    const bool antes = m_llenando;
    m_llenando = true;
    if (Edicion())
        m_codigo->setText(v.value(Edicion()->Tabla().clave));
    m_descripcion->setText(v.value(QStringLiteral("descripcion")));
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it)
        MostrarCampo(it.key(), v.value(it.key()));
    AlMostrar(v);
    m_llenando = antes;
    ActualizarAcciones();
}

// Each item keeps its stored value as data. The combo ends with nothing chosen, so the caller
// shows the record's caption afterwards.
void TfrmABMTabla::LlenarOpciones(const TCampoForm &c)
{
    auto *cb = qobject_cast<QComboBox *>(m_editoresPagina[m_pagina].value(c.columna));
    if (!cb || !Edicion())
        return;
    const bool antes = m_llenando;
    m_llenando = true;
    cb->clear();
    for (const TOpcionValor &o : Edicion()->OpcionesDe(c.columna))
        cb->addItem(o.texto, o.valor);
    cb->setCurrentIndex(-1);
    m_llenando = antes;
}

// A list whose options failed to load shows its own notice, or the page's, and is still filled
// with whatever OpcionesDe gives.
void TfrmABMTabla::CargarListas()
{
    const TPaginaABM &p = PaginaActual();
    for (const TCampoForm &c : p.campos) {
        if (c.editor != TEditorCampo::Lista)
            continue;
        try {
            Edicion()->CargarOpciones(c.columna);
        } catch (const std::exception &e) {
            MostrarFallo(this, p.noCargadas.value(c.columna, p.noListo), e);
        }
        LlenarOpciones(c);
    }
}

// The editions are made afresh on every call. The argument "2" on three pages chooses the third;
// "x" or "5" choose the first. The tab moves under m_llenando, and ElegirPagina then runs once
// directly.
bool TfrmABMTabla::Preparar(const QStringList &argumentos)
{
    m_ediciones.clear();
    for (const TPaginaABM &p : std::as_const(m_paginas))
        m_ediciones.append(std::make_shared<TEdicionTabla>(Mutual(), p.tabla, p.noEncontrado));
    bool ok = false;
    int pagina = argumentos.isEmpty() ? 0 : argumentos[0].toInt(&ok);
    if (!ok || pagina < 0 || pagina >= m_paginas.size())
        pagina = 0;
    if (m_pestanias) {
        m_llenando = true;
        m_pestanias->setCurrentIndex(pagina);
        m_llenando = false;
    }
    ElegirPagina(pagina);
    return true;
}

// The code allows 6 characters for Id3 tables and 8 otherwise. The lists are loaded before the
// edition is prepared; if that fails, the list and the cleared fields are still shown.
void TfrmABMTabla::ElegirPagina(int pagina)
{
    m_pagina = pagina;
    m_editores = m_editoresPagina.value(pagina);
    m_paginasCampos->setCurrentIndex(pagina);
    if (!Edicion())
        return;
    m_codigo->setMaxLength(Edicion()->Tabla().tipoId == TNucleo::Id3 ? 6 : 8);
    TCursorEspera espera;
    CargarListas();
    try {
        Edicion()->Preparar();
    } catch (const std::exception &e) {
        MostrarFallo(this, PaginaActual().noListo, e);
    }
    LlenarLista();
    MostrarCampos({});
}

// Rebuilt under m_llenando so clearing and reselecting do not read a record. The item at the
// edition's Seleccion index is selected again.
void TfrmABMTabla::LlenarLista()
{
    const bool antes = m_llenando;
    m_llenando = true;
    m_lista->clear();
    if (Edicion()) {
        for (const TFilaLista &f : Edicion()->Filas())
            AgregarItem(m_lista, f.codigo, {f.descripcion});
        if (const int i = Edicion()->Seleccion(); i >= 0)
            SeleccionarItem(m_lista->topLevelItem(i));
    }
    m_llenando = antes;
}

// With no item selected the index passed is -1.
void TfrmABMTabla::SeleccionCambiada()
{
    if (!Edicion() || m_llenando)
        return;
    QTreeWidgetItem *item = ItemSeleccionado(m_lista);
    const int indice = item ? m_lista->indexOfTopLevelItem(item) : -1;
    MostrarLeido([this, indice] { return Edicion()->Seleccionar(indice); });
}

// A record that no longer exists shows the message it carries, and any other failure the page's
// noLeido; either way the fields are cleared. Notices are shown only after a successful read, one
// message each.
void TfrmABMTabla::MostrarLeido(const std::function<TValores()> &leer)
{
    try {
        MostrarCampos(leer());
        for (const QString &aviso : Edicion()->Avisos())
            MensajeError(aviso, windowTitle());
    } catch (const ERegistroNoEncontrado &e) {
        MensajeError(e.Mensaje(), windowTitle());
        MostrarCampos({});
    } catch (const std::exception &e) {
        MostrarFallo(this, PaginaActual().noLeido, e);
        MostrarCampos({});
    }
}

// The selection is cleared under m_llenando so SeleccionCambiada does not read with index -1 and
// override the new record's values.
void TfrmABMTabla::NuevoClick()
{
    if (!Edicion() || !Edicion()->PuedeNuevo())
        return;
    m_llenando = true;
    m_lista->clearSelection();
    m_lista->setCurrentItem(nullptr);
    m_llenando = false;
    MostrarCampos(Edicion()->Nuevo());
    m_descripcion->setFocus();
}

void TfrmABMTabla::GrabarClick()
{
    // Runs first so an edit still in progress is part of the values checked and saved.
    AntesDeGrabar();
    if (!Edicion() || !Edicion()->PuedeGrabar(Campos()))
        return;
    // Taken before Grabar, whose success can change the mode, so the right message follows.
    const bool alta = Edicion()->Modo() == TModoABM::Alta;
    try {
        TValores v;
        {
            TCursorEspera espera;
            v = Edicion()->Grabar(Campos());
        }
        // Refilled on success and on failure alike. On success the code shown becomes the returned
        // key, the new code for an Alta.
        LlenarLista();
        m_codigo->setText(v.value(Edicion()->Tabla().clave));
        if (alta)
            Dialogos::Mensaje(QStringLiteral("Se ha dado el alta correctamente"), windowTitle(),
                              Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    } catch (const std::exception &e) {
        LlenarLista();
        MostrarFallo(this,
                     alta ? QStringLiteral("No se pudo dar de alta el registro")
                          : QStringLiteral("No se pudo modificar el registro"),
                     e);
    }
    ActualizarAcciones();
}

void TfrmABMTabla::CancelarClick()
{
    if (Edicion())
        MostrarLeido([this] { return Edicion()->Cancelar(); });
}

// The option form is created by class name and deleted after exec. A maintenance form gets the
// same assigned mutual.
void TfrmABMTabla::AbrirFormDe(const TCampoForm &c)
{
    std::unique_ptr<TNewForm> form(TRegistroForms::Crear(c.abrirForm, this));
    if (!form)
        return;
    if (auto *tabla = qobject_cast<TfrmABMTabla *>(form.get()))
        tabla->AsignarMutual(MutualAsignado());
    form->Preparar({c.argumentoForm});
    form->exec();
    // The list it feeds shows what was added or renamed there.
    const QString elegido = Campos().value(c.columna);
    try {
        Edicion()->CargarOpciones(c.columna);
    } catch (const std::exception &e) {
        MostrarFallo(this, PaginaActual().noCargadas.value(c.columna, PaginaActual().noListo), e);
    }
    LlenarOpciones(c);
    MostrarCampo(c.columna, elegido);
    ActualizarAcciones();
}

// Skipped while the form fills controls; MostrarCampos calls it once the fill is over. Grabar
// depends on what PuedeGrabar says of the values on screen now.
void TfrmABMTabla::ActualizarAcciones()
{
    if (m_llenando)
        return;
    TEdicionTabla *e = Edicion();
    m_btnNuevo->setEnabled(e && e->PuedeNuevo());
    m_btnGrabar->setEnabled(e && e->PuedeGrabar(Campos()));
    m_btnCancelar->setEnabled(e != nullptr);
    m_btnEliminar->setEnabled(false);
    m_nuevo->setVisible(e && e->Modo() == TModoABM::Alta);
}
