/*
 * m_edicion holds the users, the chosen user and its profile ticks, and this form mirrors that
 * state in three widgets. The drop-down and the hidden m_usuarios share row order, and m_perfiles
 * shows one checkable row per profile. Preparar builds the edition and lists the users with none
 * chosen. Choosing a user loads its profiles, and each tick goes to Marcar. Grabar writes and
 * reloads, and Cancelar chooses the same user again. m_llenando is raised while widgets are
 * filled, so the signals that filling emits reach no handler.
 */
#include "admin/fUsuariosPerfiles.h"

#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmUsuariosPerfiles::TfrmUsuariosPerfiles(QWidget *padre)
    : TfrmBaseAdmin(QStringLiteral("ABM de Usuarios y Perfiles"), padre)
{
    auto *principal = new QVBoxLayout(this);
    auto *fila = new QFormLayout;
    m_usuario = new QComboBox(this);
    m_usuario->setObjectName(QStringLiteral("cbUsuario"));
    m_usuario->setMinimumWidth(300);
    fila->addRow(QStringLiteral("Usuario:"), m_usuario);
    principal->addLayout(fila);
    // Rows are added in the drop-down's order, so a drop-down index selects the same row here.
    m_usuarios = Lista(QStringLiteral("lvUsuarios"),
                       {QStringLiteral("Código"), QStringLiteral("Nombre")}, {80, 200});
    m_usuarios->hide();
    principal->addWidget(new QLabel(QStringLiteral("Perfiles"), this));
    m_perfiles = Lista(QStringLiteral("lvPerfiles"),
                       {QStringLiteral("Código"), QStringLiteral("Nombre")}, {90, 280});
    principal->addWidget(m_perfiles, 1);
    auto *botones = new QHBoxLayout;
    m_btnGrabar = Boton(QStringLiteral("Grabar"), QStringLiteral("btnGrabar"));
    m_btnCancelar = Boton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    auto *salir = Boton(QStringLiteral("Salir"), QStringLiteral("btnSalir"));
    botones->addWidget(m_btnGrabar);
    botones->addWidget(m_btnCancelar);
    botones->addStretch(1);
    botones->addWidget(salir);
    principal->addLayout(botones);

    // Index changes caused by filling are ignored, such as clear() and setCurrentIndex(-1) in
    // Preparar.
    connect(m_usuario, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_llenando)
            ElegirUsuario(i);
    });
    connect(m_perfiles, &QTreeWidget::itemChanged, this, &TfrmUsuariosPerfiles::PerfilCambiado);
    connect(m_btnGrabar, &QPushButton::clicked, this, &TfrmUsuariosPerfiles::GrabarClick);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmUsuariosPerfiles::CancelarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    resize(480, 460);
    ActualizarAcciones();
}

TfrmUsuariosPerfiles::~TfrmUsuariosPerfiles()
{
    // Raised so that signals emitted while the child widgets are torn down do not reach
    // ElegirUsuario or PerfilCambiado.
    m_llenando = true;
}

bool TfrmUsuariosPerfiles::Preparar(const QStringList &)
{
    bool ok = true;
    try {
        m_edicion = std::make_unique<TEdicionUsuariosPerfiles>(Mutual());
        TCursorEspera espera;
        // Each reported failure is shown and makes Preparar return false, but the form still fills
        // with what was found.
        m_edicion->Preparar([this, &ok](const QString &que, const std::exception &e) {
            ok = false;
            MostrarFallo(this, que, e);
        });
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los usuarios"), e);
        ok = false;
    }
    m_llenando = true;
    m_usuario->clear();
    m_usuarios->clear();
    // m_edicion is null only when its construction threw, and then both lists stay empty.
    if (m_edicion)
        for (const TFilaAdmin &u : m_edicion->Usuarios()) {
            AgregarItem(m_usuarios, u.codigo, {u.texto});
            m_usuario->addItem(u.texto);
        }
    // No user is chosen at first, so ActualizarAcciones leaves profiles and buttons as PuedeGrabar
    // decides for that state.
    m_usuario->setCurrentIndex(-1);
    m_llenando = false;
    LlenarPerfiles();
    return ok;
}

void TfrmUsuariosPerfiles::ElegirUsuario(int indice)
{
    if (!m_edicion)
        return;
    // The selection change is made under the guard so it does not feed back into this method.
    m_llenando = true;
    m_usuarios->clearSelection();
    if (indice >= 0)
        SeleccionarItem(m_usuarios->topLevelItem(indice));
    m_llenando = false;
    try {
        // When this throws, the profile list is still refilled from whatever state the edition
        // holds.
        m_edicion->ElegirUsuario(indice);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los perfiles del usuario"), e);
    }
    LlenarPerfiles();
}

void TfrmUsuariosPerfiles::LlenarPerfiles()
{
    // The previous flag is restored rather than cleared, so a caller that is itself filling keeps
    // its guard. setCheckState below emits itemChanged, which PerfilCambiado ignores while the
    // flag is raised.
    const bool antes = m_llenando;
    m_llenando = true;
    m_perfiles->clear();
    if (m_edicion)
        for (const TPerfilUsuario &p : m_edicion->Perfiles()) {
            QTreeWidgetItem *item = AgregarItem(m_perfiles, p.codigo, {p.descripcion});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, p.marcado ? Qt::Checked : Qt::Unchecked);
            item->setData(0, kRolEstado, TextoEstado(p.estado));
        }
    m_llenando = antes;
    ActualizarAcciones();
}

void TfrmUsuariosPerfiles::PerfilCambiado(QTreeWidgetItem *item)
{
    if (m_llenando || !m_edicion || !item)
        return;
    // The row's index matches the index in Perfiles(), because LlenarPerfiles adds rows in that
    // order.
    m_edicion->Marcar(m_perfiles->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
}

void TfrmUsuariosPerfiles::GrabarClick()
{
    // Nothing is written without an edition or while PuedeGrabar is false.
    if (!m_edicion || !m_edicion->PuedeGrabar())
        return;
    try {
        {
            // The inner block ends the wait cursor before the message box shows.
            TCursorEspera espera;
            m_edicion->Grabar();
        }
        // Reloading shows the profiles as the edition holds them after the write.
        LlenarPerfiles();
        Dialogos::Mensaje(QStringLiteral("Modificaciones grabadas"), windowTitle(),
                          Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    } catch (const std::exception &e) {
        MostrarFallo(
            this,
            QStringLiteral("No se pudieron modificar las asignaciones a los perfiles del usuario"),
            e);
    }
}

void TfrmUsuariosPerfiles::CancelarClick()
{
    // Unsaved ticks are dropped by choosing the current user again, which rebuilds the profile
    // list.
    if (m_edicion)
        ElegirUsuario(m_edicion->Usuario());
}

void TfrmUsuariosPerfiles::ActualizarAcciones()
{
    // Profiles and both buttons are enabled only together, and only when the edition allows
    // saving.
    const bool elegido = m_edicion && m_edicion->PuedeGrabar();
    m_perfiles->setEnabled(elegido);
    m_btnGrabar->setEnabled(elegido);
    m_btnCancelar->setEnabled(elegido);
}
