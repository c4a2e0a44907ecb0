/*
 * Runs the fiscal-year and period editor on a designer form. TEdicionEjercicios (m_edicion) holds
 * the years, the periods and the chosen year; both lists are rebuilt from it after each change,
 * and every row carries its index into Ejercicios() or Periodos(). Additions and changes go
 * through the two dialogs, whose AlAceptar runs the edit inside Intentar, so a refused value keeps
 * the dialog open. GrabarClick writes the edits through Grabar. m_llenando mutes the selection
 * handlers while the lists are refilled.
 */
#include "accounting/fEjerciciosPeriodos.h"

#include "ui_fEjerciciosPeriodos.h"

#include "accounting/fAMEjercicio.h"
#include "accounting/fPeriodo.h"
#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

TfrmEjerciciosPeriodos::TfrmEjerciciosPeriodos(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmEjerciciosPeriodos>();
    ui->setupUi(this);
    // Column widths are given in the same order as the headers.
    PrepararListaReporte(ui->lvEjercicios,
                         {QStringLiteral("Ejercicio"), QStringLiteral("Desde"),
                          QStringLiteral("Hasta"), QStringLiteral("Estado")},
                         {90, 70, 70, 90});
    PrepararListaReporte(ui->lvPeriodos, {QStringLiteral("Periodo"), QStringLiteral("Estado")},
                         {80, 80});
    // Both dialogs are created once with this form as parent. Each time one opens it is prepared
    // again and given a new AlAceptar.
    m_dlgEjercicio = new TfrmAMEjercicio(this);
    m_dlgPeriodo = new TfrmPeriodo(this);
    connect(ui->lvEjercicios, &QTreeWidget::itemSelectionChanged, this,
            &TfrmEjerciciosPeriodos::EjercicioElegido);
    connect(ui->lvEjercicios, &QTreeWidget::itemDoubleClicked, this,
            &TfrmEjerciciosPeriodos::ModificarEjercicio);
    connect(ui->lvPeriodos, &QTreeWidget::itemSelectionChanged, this,
            &TfrmEjerciciosPeriodos::ActualizarBotones);
    connect(ui->lvPeriodos, &QTreeWidget::itemDoubleClicked, this,
            &TfrmEjerciciosPeriodos::ModificarPeriodo);
    connect(ui->btnAgregarEjercicio, &QPushButton::clicked, this,
            &TfrmEjerciciosPeriodos::AgregarEjercicioClick);
    connect(ui->btnQuitarEjercicio, &QPushButton::clicked, this,
            &TfrmEjerciciosPeriodos::QuitarEjercicioClick);
    connect(ui->btnAgregarPeriodo, &QPushButton::clicked, this,
            &TfrmEjerciciosPeriodos::AgregarPeriodoClick);
    connect(ui->btnQuitarPeriodo, &QPushButton::clicked, this,
            &TfrmEjerciciosPeriodos::QuitarPeriodoClick);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmEjerciciosPeriodos::GrabarClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Before Preparar, m_edicion is null, so every button but "Salir" starts disabled.
    ActualizarBotones();
}

TfrmEjerciciosPeriodos::~TfrmEjerciciosPeriodos() = default;

CMutual &TfrmEjerciciosPeriodos::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmEjerciciosPeriodos::Preparar(const QStringList &)
{
    // A new edit object on each call. A failed load is shown, but the screen still opens with the
    // lists filled from it, and the call returns true.
    m_edicion = std::make_unique<TEdicionEjercicios>(Mutual());
    try {
        TCursorEspera espera;
        m_edicion->Cargar();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron cargar los ejercicios"), e);
    }
    LlenarEjercicios();
    return true;
}

// An EValida refusal is shown as a plain message; any other exception goes to MostrarFallo with
// the given lead text. Both return false, which keeps the dialog open.
bool TfrmEjerciciosPeriodos::Intentar(const QString &queNoSePudo,
                                      const std::function<void()> &edicion)
{
    try {
        edicion();
        return true;
    } catch (const EValida &e) {
        MensajeError(e.Mensaje(), windowTitle());
    } catch (const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
    }
    return false;
}

// Gives -1 with no selection; otherwise the index stored on the row, not its position, since the
// lists show only the visible entries.
int TfrmEjerciciosPeriodos::IndiceEjercicio() const
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvEjercicios);
    return item ? DatoItem(item).toInt() : -1;
}

int TfrmEjerciciosPeriodos::IndicePeriodo() const
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvPeriodos);
    return item ? DatoItem(item).toInt() : -1;
}

void TfrmEjerciciosPeriodos::LlenarEjercicios()
{
    // m_llenando keeps clearing and re-selecting from reaching EjercicioElegido. The selection is
    // restored from m_edicion->Seleccionado.
    m_llenando = true;
    ui->lvEjercicios->clear();
    if (m_edicion)
        for (int i : m_edicion->EjerciciosVisibles()) {
            const TFilaEjercicio &f = m_edicion->Ejercicios()[i];
            QTreeWidgetItem *item =
                AgregarItem(ui->lvEjercicios, f.ejercicio.nombre,
                            {f.Desde(), f.Hasta(), f.ejercicio.estadoDescripcion}, -1, i);
            if (i == m_edicion->Seleccionado())
                SeleccionarItem(item);
        }
    m_llenando = false;
    LlenarPeriodos();
}

void TfrmEjerciciosPeriodos::LlenarPeriodos()
{
    m_llenando = true;
    // The chosen period's index is read before clearing, so the same period is selected again
    // after the refill.
    const int elegido = IndicePeriodo();
    ui->lvPeriodos->clear();
    if (m_edicion)
        for (int i : m_edicion->PeriodosVisibles()) {
            const TFilaPeriodo &f = m_edicion->Periodos()[i];
            QTreeWidgetItem *item = AgregarItem(
                ui->lvPeriodos, f.Nombre(),
                {f.Abierto() ? QStringLiteral("Abierto") : QStringLiteral("Cerrado")}, -1, i);
            if (i == elegido)
                SeleccionarItem(item);
        }
    m_llenando = false;
    // Called once m_llenando is false, since ActualizarBotones returns early while filling.
    ActualizarBotones();
}

void TfrmEjerciciosPeriodos::EjercicioElegido()
{
    if (m_llenando || !m_edicion)
        return;
    try {
        TCursorEspera espera;
        // The edit object switches to the chosen year, or to -1 when nothing is selected. The
        // period selection is then cleared so an index from the previous year is not selected
        // again.
        m_edicion->SeleccionarEjercicio(IndiceEjercicio());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los periodos del ejercicio"), e);
    }
    ui->lvPeriodos->clearSelection();
    LlenarPeriodos();
}

void TfrmEjerciciosPeriodos::ActualizarBotones()
{
    if (m_llenando)
        return;
    const bool hay = m_edicion != nullptr;
    ui->btnAgregarEjercicio->setEnabled(hay);
    ui->btnQuitarEjercicio->setEnabled(hay && m_edicion->PuedeQuitarEjercicio());
    ui->btnAgregarPeriodo->setEnabled(hay && m_edicion->PuedeAgregarPeriodo());
    ui->btnQuitarPeriodo->setEnabled(hay && m_edicion->PuedeQuitarPeriodo(IndicePeriodo()));
    ui->btnGrabar->setEnabled(hay);
}

void TfrmEjerciciosPeriodos::AgregarEjercicioClick()
{
    if (!m_edicion)
        return;
    // The proposed range for a new year comes from today's date.
    const auto [desde, hasta] = TEdicionEjercicios::RangoInicial(QDate::currentDate());
    m_dlgEjercicio->PrepararAlta(desde, hasta);
    m_dlgEjercicio->TituloMensajes = windowTitle();
    m_dlgEjercicio->AlAceptar = [this] {
        // The new year's state and its description are read from the database.
        return Intentar(QStringLiteral("No se pudo agregar el ejercicio"), [this] {
            m_edicion->AgregarEjercicio(m_dlgEjercicio->Nombre(), m_dlgEjercicio->Desde(),
                                        m_dlgEjercicio->Hasta());
        });
    };
    if (m_dlgEjercicio->exec() == QDialog::Accepted)
        LlenarEjercicios();
}

void TfrmEjerciciosPeriodos::ModificarEjercicio(QTreeWidgetItem *item)
{
    if (!m_edicion || !item)
        return;
    const int i = DatoItem(item).toInt();
    const TFilaEjercicio &f = m_edicion->Ejercicios()[i];
    m_dlgEjercicio->PrepararModificacion(f.ejercicio.nombre, f.Desde(), f.Hasta());
    m_dlgEjercicio->TituloMensajes = windowTitle();
    m_dlgEjercicio->AlAceptar = [this, i] {
        return Intentar(QStringLiteral("No se pudo modificar el ejercicio"),
                        [&] { m_edicion->ModificarEjercicio(i, m_dlgEjercicio->Nombre()); });
    };
    if (m_dlgEjercicio->exec() == QDialog::Accepted)
        LlenarEjercicios();
}

void TfrmEjerciciosPeriodos::QuitarEjercicioClick()
{
    if (!m_edicion || !m_edicion->PuedeQuitarEjercicio())
        return;
    try {
        TCursorEspera espera;
        // Removes the year the edit object holds as selected. Whatever happens, both lists are
        // rebuilt afterwards.
        m_edicion->QuitarEjercicio(m_edicion->Seleccionado());
    } catch (const EValida &e) {
        MensajeError(e.Mensaje(), windowTitle());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los periodos del ejercicio"), e);
    }
    LlenarEjercicios();
}

void TfrmEjerciciosPeriodos::AgregarPeriodoClick()
{
    if (!m_edicion || !m_edicion->PuedeAgregarPeriodo())
        return;
    // Only offered when m_edicion allows a new period. Accepting refills just the period list.
    m_dlgPeriodo->PrepararAlta();
    m_dlgPeriodo->TituloMensajes = windowTitle();
    m_dlgPeriodo->AlAceptar = [this] {
        return Intentar(QStringLiteral("No se pudo agregar el período"), [this] {
            m_edicion->AgregarPeriodo(m_dlgPeriodo->Nombre(), m_dlgPeriodo->Cerrado());
        });
    };
    if (m_dlgPeriodo->exec() == QDialog::Accepted)
        LlenarPeriodos();
}

void TfrmEjerciciosPeriodos::ModificarPeriodo(QTreeWidgetItem *item)
{
    if (!m_edicion || !item)
        return;
    const int i = DatoItem(item).toInt();
    const TFilaPeriodo &f = m_edicion->Periodos()[i];
    m_dlgPeriodo->PrepararModificacion(f.Nombre(), !f.Abierto());
    m_dlgPeriodo->TituloMensajes = windowTitle();
    m_dlgPeriodo->AlAceptar = [this, i] {
        return Intentar(QStringLiteral("No se pudo modificar el período"),
                        [&] { m_edicion->ModificarPeriodo(i, m_dlgPeriodo->Cerrado()); });
    };
    if (m_dlgPeriodo->exec() == QDialog::Accepted)
        LlenarPeriodos();
}

void TfrmEjerciciosPeriodos::QuitarPeriodoClick()
{
    const int i = IndicePeriodo();
    if (!m_edicion || !m_edicion->PuedeQuitarPeriodo(i))
        return;
    // A refusal is shown, and the period list is refilled either way.
    try {
        m_edicion->QuitarPeriodo(i);
    } catch (const EValida &e) {
        MensajeError(e.Mensaje(), windowTitle());
    }
    LlenarPeriodos();
}

void TfrmEjerciciosPeriodos::GrabarClick()
{
    if (!m_edicion)
        return;
    // On failure the lists are kept as they are. On success they are rebuilt from m_edicion, and
    // the save is confirmed.
    try {
        TCursorEspera espera;
        m_edicion->Grabar();
    } catch (const std::exception &e) {
        MostrarFallo(
            this,
            QStringLiteral("No se pudieron grabar las modificaciones a los ejercicios/periodos"),
            e);
        return;
    }
    LlenarEjercicios();
    MensajeAdvertencia(QStringLiteral("Modificaciones grabadas"), windowTitle());
}
