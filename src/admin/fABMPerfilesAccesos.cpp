/*
 * Builds the profiles-and-accesses window over a TEdicionPerfiles that holds the data and the
 * rules; the slots pass clicks on to it and show what it returns. Selecting a profile loads it,
 * the arrows move options between "No accede a" and "Accede a", and Grabar writes the profile with
 * its options. m_llenando marks the window's own filling, so signals raised during that filling
 * neither reload a profile nor refresh the buttons. Each action ends by refilling the lists and
 * the buttons from the edit object.
 */
#include "admin/fABMPerfilesAccesos.h"

#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Only the layout and the connections are set here; with m_edicion still null, the closing
// ActualizarAcciones leaves every action button disabled and the new-record label hidden until
// Preparar runs.
TfrmABMPerfilesAccesos::TfrmABMPerfilesAccesos(QWidget *padre)
    : TfrmBaseAdmin(QStringLiteral("ABM de Perfiles y Accesos"), padre)
{
    auto *principal = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    principal->addLayout(arriba);
    m_lista = Lista(QStringLiteral("lvPerfiles"),
                    {QStringLiteral("Código"), QStringLiteral("Descripción")}, {80, 240});
    m_lista->setMinimumWidth(340);
    m_lista->setMaximumHeight(170);
    arriba->addWidget(m_lista, 1);
    auto *derecha = new QVBoxLayout;
    arriba->addLayout(derecha, 1);
    m_nuevo = EtiquetaNuevo();
    derecha->addWidget(m_nuevo);
    auto *campos = new QFormLayout;
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("txtCodigo"));
    m_codigo->setReadOnly(true);
    // The code is never typed: it stays read-only, and ClickFocus keeps Tab from stopping on it.
    m_codigo->setMaxLength(6);
    m_codigo->setFocusPolicy(Qt::ClickFocus);
    m_descripcion = new QLineEdit(this);
    m_descripcion->setObjectName(QStringLiteral("txtDescripcion"));
    m_descripcion->setMaxLength(50);
    campos->addRow(QStringLiteral("Código:"), m_codigo);
    campos->addRow(QStringLiteral("Descripción:"), m_descripcion);
    derecha->addLayout(campos);
    derecha->addStretch(1);

    auto *listas = new QGridLayout;
    principal->addLayout(listas, 1);
    const QStringList columnas{QStringLiteral("Opción"), QStringLiteral("Categoría")};
    m_noAccede = Lista(QStringLiteral("lvNoAccede"), columnas, {260, 110});
    m_accede = Lista(QStringLiteral("lvAccede"), columnas, {260, 110});
    listas->addWidget(new QLabel(QStringLiteral("No accede a"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Accede a"), this), 0, 2);
    listas->addWidget(m_noAccede, 1, 0);
    listas->addWidget(m_accede, 1, 2);
    auto *medio = new QVBoxLayout;
    m_btnAsignar = Boton(QStringLiteral(">>"), QStringLiteral("btnAsignar"));
    m_btnQuitar = Boton(QStringLiteral("<<"), QStringLiteral("btnQuitar"));
    medio->addStretch(1);
    medio->addWidget(m_btnAsignar);
    medio->addWidget(m_btnQuitar);
    medio->addStretch(1);
    listas->addLayout(medio, 1, 1);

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

    connect(m_lista, &QTreeWidget::itemSelectionChanged, this,
            &TfrmABMPerfilesAccesos::SeleccionCambiada);
    // Each keystroke in the description re-evaluates PuedeGrabar.
    connect(m_descripcion, &QLineEdit::textChanged, this, [this] { ActualizarAcciones(); });
    for (QTreeWidget *lv : {m_noAccede, m_accede})
        connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] { ActualizarAcciones(); });
    // A double click works like the arrow buttons, because both slots act on the list's selected
    // item, not on an item argument.
    connect(m_noAccede, &QTreeWidget::itemDoubleClicked, this,
            &TfrmABMPerfilesAccesos::AsignarClick);
    connect(m_accede, &QTreeWidget::itemDoubleClicked, this, &TfrmABMPerfilesAccesos::QuitarClick);
    connect(m_btnAsignar, &QPushButton::clicked, this, &TfrmABMPerfilesAccesos::AsignarClick);
    connect(m_btnQuitar, &QPushButton::clicked, this, &TfrmABMPerfilesAccesos::QuitarClick);
    connect(m_btnNuevo, &QPushButton::clicked, this, &TfrmABMPerfilesAccesos::NuevoClick);
    connect(m_btnGrabar, &QPushButton::clicked, this, &TfrmABMPerfilesAccesos::GrabarClick);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmABMPerfilesAccesos::CancelarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    resize(900, 620);
    ActualizarAcciones();
}

TfrmABMPerfilesAccesos::~TfrmABMPerfilesAccesos()
{
    // Set during destruction so that selection signals raised while the children are torn down
    // reach neither SeleccionCambiada nor ActualizarAcciones.
    m_llenando = true;
}

bool TfrmABMPerfilesAccesos::Preparar(const QStringList &)
{
    // Until this line m_edicion is null, and every slot returns early or keeps its button
    // disabled.
    m_edicion = std::make_unique<TEdicionPerfiles>(Mutual());
    {
        TCursorEspera espera;
        // A failure to list the profiles is shown but does not stop the window: it opens with
        // whatever the edit object holds, and Preparar still returns true.
        try {
            m_edicion->Preparar();
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudieron buscar los perfiles"), e);
        }
    }
    LlenarLista();
    Mostrar({});
    LlenarOpciones();
    return true;
}

TDatosPerfil TfrmABMPerfilesAccesos::Campos() const
{
    return {m_codigo->text(), m_descripcion->text()};
}

void TfrmABMPerfilesAccesos::Mostrar(const TDatosPerfil &d)
{
    // The flag is saved and restored rather than cleared, so a call made while another filling is
    // under way does not end that filling early.
    const bool antes = m_llenando;
    m_llenando = true;
    m_codigo->setText(d.codigo);
    m_descripcion->setText(d.descripcion);
    m_llenando = antes;
    ActualizarAcciones();
}

void TfrmABMPerfilesAccesos::LlenarLista()
{
    const bool antes = m_llenando;
    m_llenando = true;
    // Clearing and refilling raise itemSelectionChanged, which the raised flag keeps from
    // reloading a profile.
    m_lista->clear();
    if (m_edicion) {
        for (const TFilaAdmin &f : m_edicion->Perfiles())
            AgregarItem(m_lista, f.codigo, {f.texto});
        // Brings the list back to the edit object's selection, for instance after a save refilled
        // it; -1 leaves none selected.
        if (const int i = m_edicion->Seleccion(); i >= 0)
            SeleccionarItem(m_lista->topLevelItem(i));
    }
    m_llenando = antes;
}

void TfrmABMPerfilesAccesos::LlenarOpciones()
{
    if (!m_edicion)
        return;
    // The option items carry their category under this key.
    const QString categoria = QStringLiteral("categoria");
    LlenarAsignacion(m_noAccede, m_edicion->Opciones().Libres(), categoria);
    LlenarAsignacion(m_accede, m_edicion->Opciones().Asignados(), categoria);
    ActualizarAcciones();
}

void TfrmABMPerfilesAccesos::MostrarLeido(const std::function<TDatosPerfil()> &leer)
{
    // A profile no longer there comes as EfrmABMPerfilesAccesosError and is shown as its bare
    // message; any other failure gets the "No se pudo buscar el perfil" lead. Either way the
    // fields are emptied, and the option lists are refilled from whatever the edit object then
    // holds.
    try {
        Mostrar(leer());
    } catch (const EfrmABMPerfilesAccesosError &e) {
        MensajeError(e.Mensaje(), windowTitle());
        Mostrar({});
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar el perfil"), e);
        Mostrar({});
    }
    LlenarOpciones();
}

void TfrmABMPerfilesAccesos::SeleccionCambiada()
{
    if (!m_edicion || m_llenando)
        return;
    const int indice = Indice(m_lista);
    MostrarLeido([this, indice] { return m_edicion->Seleccionar(indice, AlFallar()); });
}

void TfrmABMPerfilesAccesos::NuevoClick()
{
    if (!m_edicion || !m_edicion->PuedeNuevo())
        return;
    // The selection is cleared under the flag so the change does not load a profile over the new
    // one being started.
    m_llenando = true;
    m_lista->clearSelection();
    m_lista->setCurrentItem(nullptr);
    m_llenando = false;
    Mostrar(m_edicion->Nuevo(AlFallar()));
    LlenarOpciones();
    m_descripcion->setFocus();
}

void TfrmABMPerfilesAccesos::AsignarClick()
{
    const int i = Indice(m_noAccede);
    if (!m_edicion || i < 0)
        return;
    // Asignar returns the row where the option now sits among Asignados, so that row can be
    // selected in the refilled "Accede a" list.
    const int nuevo = m_edicion->Opciones().Asignar(i);
    LlenarOpciones();
    SeleccionarItem(m_accede->topLevelItem(nuevo));
}

void TfrmABMPerfilesAccesos::QuitarClick()
{
    const int i = Indice(m_accede);
    if (!m_edicion || i < 0)
        return;
    const int nuevo = m_edicion->Opciones().Quitar(i);
    LlenarOpciones();
    SeleccionarItem(m_noAccede->topLevelItem(nuevo));
}

void TfrmABMPerfilesAccesos::GrabarClick()
{
    if (!m_edicion || !m_edicion->PuedeGrabar(Campos()))
        return;
    // Read before Grabar, which leaves mode 3 even when it fails, so the messages still know that
    // an insert was attempted.
    const bool alta = m_edicion->Modo() == TModoAdmin::Nuevo;
    try {
        TDatosPerfil d;
        {
            TCursorEspera espera;
            d = m_edicion->Grabar(Campos());
        }
        // The list is refilled first, so it reflects the edit object's selection before d is
        // shown.
        LlenarLista();
        Mostrar(d);
        LlenarOpciones();
        if (alta)
            Dialogos::Mensaje(QStringLiteral("Se ha dado el alta correctamente"), windowTitle(),
                              Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    } catch (const EGrabacionAsignaciones &e) {
        LlenarLista();
        LlenarOpciones();
        // An option row failed: Paso 0 gets the withdrawal message and any other step gets the
        // granting one.
        MostrarFallo(this,
                     e.Paso() == 0 ? QStringLiteral("No se pudo eliminar el permiso de acceso")
                                   : QStringLiteral("No se pudo agregar el permiso de acceso"),
                     e);
    } catch (const std::exception &e) {
        // The lists are refilled on any failure too, so the window shows what the edit object
        // holds after the failed save.
        LlenarLista();
        LlenarOpciones();
        MostrarFallo(this,
                     alta ? QStringLiteral("No se pudo dar de alta el registro")
                          : QStringLiteral("No se pudo modificar el registro"),
                     e);
    }
    ActualizarAcciones();
}

void TfrmABMPerfilesAccesos::CancelarClick()
{
    if (m_edicion)
        MostrarLeido([this] { return m_edicion->Cancelar(AlFallar()); });
}

void TfrmABMPerfilesAccesos::ActualizarAcciones()
{
    if (m_llenando)
        return;
    TEdicionPerfiles *e = m_edicion.get();
    m_btnNuevo->setEnabled(e && e->PuedeNuevo());
    m_btnEliminar->setEnabled(false);
    m_btnGrabar->setEnabled(e && e->PuedeGrabar(Campos()));
    m_btnCancelar->setEnabled(e != nullptr);
    m_nuevo->setVisible(e && e->Modo() == TModoAdmin::Nuevo);
    // The arrows depend only on a selection in their source list, not on the mode.
    m_btnAsignar->setEnabled(ItemSeleccionado(m_noAccede) != nullptr);
    m_btnQuitar->setEnabled(ItemSeleccionado(m_accede) != nullptr);
}
