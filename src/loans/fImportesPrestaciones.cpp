/*
 * Shows the amounts of the fixed benefits for one period in two grids, one row per benefit ("Por
 * tabla") and one row per member of the plan picked in the combo ("Manual"), and passes the edits
 * back to the TImportesPrestaciones that Preparar creates. The grids are filled from PorTabla()
 * and Manual(), and LeerTablas copies the edited second columns back by row before any save, copy
 * or print. Mostrar redraws everything after a period change or a successful save and snapshots
 * both amount columns, so Cambios can spot unsaved edits before the period moves. m_llenando is
 * raised while the form fills its own widgets, so the handlers those changes trigger return at
 * once.
 */
#include "loans/fImportesPrestaciones.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same widget, so creating, naming and assigning fit in one
// expression; W has to be a QObject type.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Builds an empty two-column grid. The first column takes the given header and stretches to use
// the spare width, and the second holds the amount. Row headers are hidden.
QTableWidget *Grilla(const char *nombre, const QString &primera)
{
    auto *g = Nombrado(new QTableWidget(0, 2), nombre);
    g->setHorizontalHeaderLabels({primera, QStringLiteral("Importe")});
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->verticalHeader()->hide();
    return g;
}

// Rebuilds the grid with one row per entry in list order, so row i always matches filas[i] and
// LeerTablas can copy back by index. The description cell is always locked. The amount cell is
// locked only when soloLectura is set. An empty list leaves zero rows.
void Llenar(QTableWidget *g, const QList<TServicioPrestaciones::TImporte> &filas, bool soloLectura)
{
    g->setRowCount(filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        auto *nombre = new QTableWidgetItem(filas[i].descripcion);
        nombre->setFlags(nombre->flags() & ~Qt::ItemIsEditable);
        g->setItem(i, 0, nombre);
        auto *importe = new QTableWidgetItem(filas[i].importe);
        if (soloLectura)
            importe->setFlags(importe->flags() & ~Qt::ItemIsEditable);
        g->setItem(i, 1, importe);
    }
}

// Returns the trimmed text of column 1 for each row. A row with no item there yields an empty
// string, so the list length always equals rowCount.
QStringList Columna(const QTableWidget *g)
{
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i)
        r << (g->item(i, 1) ? g->item(i, 1)->text().trimmed() : QString());
    return r;
}

} // namespace

TfrmImportesPrestaciones::TfrmImportesPrestaciones(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmImportesPrestaciones"));
    setWindowTitle(QStringLiteral("Importes en Prestaciones Fijas"));
    resize(700, 560);
    auto *caja = new QVBoxLayout(this);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período")));
    btnAnterior = Nombrado(new QPushButton(QStringLiteral("<")), "btnAnterior");
    txtPeriodo = Nombrado(new QLineEdit, "txtPeriodo");
    // The mask allows only two digits, a slash and four digits, which is the same shape that
    // PeriodoEditado's pattern checks.
    txtPeriodo->setInputMask(QStringLiteral("99/9999"));
    txtPeriodo->setMaximumWidth(90);
    btnSiguiente = Nombrado(new QPushButton(QStringLiteral(">")), "btnSiguiente");
    periodo->addWidget(btnAnterior);
    periodo->addWidget(txtPeriodo);
    periodo->addWidget(btnSiguiente);
    periodo->addStretch();
    caja->addLayout(periodo);
    pcImportes = Nombrado(new QTabWidget, "pcImportes");
    grdTabla = Grilla("grdTabla", QStringLiteral("Prestación"));
    pcImportes->addTab(grdTabla, QStringLiteral("Por tabla"));
    auto *manual = new QWidget;
    auto *cm = new QVBoxLayout(manual);
    cmbPlanManual = Nombrado(new QComboBox, "cmbPlanManual");
    grdManual = Grilla("grdManual", QStringLiteral("Socio"));
    cm->addWidget(cmbPlanManual);
    cm->addWidget(grdManual);
    pcImportes->addTab(manual, QStringLiteral("Manual"));
    caja->addWidget(pcImportes, 1);
    auto *botones = new QHBoxLayout;
    btnCopiar = Nombrado(new QPushButton(QStringLiteral("Copiar Importes")), "btnCopiar");
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnImprimir = Nombrado(new QPushButton(QStringLiteral("Imprimir")), "btnImprimir");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addStretch();
    for (QPushButton *b : {btnCopiar, btnGrabar, btnImprimir, btnSalir})
        botones->addWidget(b);
    caja->addLayout(botones);

    // Both arrows start from the period the model holds, not from the text box, so a half-typed
    // period is ignored. IrAPeriodo then asks about unsaved edits before it moves.
    connect(btnAnterior, &QPushButton::clicked, this, [this] {
        TPeriodo p = m_importes->Periodo();
        p.MesAnterior();
        IrAPeriodo(p);
    });
    connect(btnSiguiente, &QPushButton::clicked, this, [this] {
        TPeriodo p = m_importes->Periodo();
        p.SiguienteMes();
        IrAPeriodo(p);
    });
    connect(txtPeriodo, &QLineEdit::editingFinished, this,
            &TfrmImportesPrestaciones::PeriodoEditado);
    connect(cmbPlanManual, &QComboBox::currentIndexChanged, this,
            &TfrmImportesPrestaciones::PlanManualElegido);
    // Copying applies only to the "Por tabla" tab (index 0), so the button is hidden while
    // "Manual" is showing.
    connect(pcImportes, &QTabWidget::currentChanged, this,
            [this] { btnCopiar->setVisible(pcImportes->currentIndex() == 0); });
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmImportesPrestaciones::GrabarClick);
    connect(btnCopiar, &QPushButton::clicked, this, &TfrmImportesPrestaciones::CopiarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmImportesPrestaciones::ImprimirClick);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmImportesPrestaciones::~TfrmImportesPrestaciones() = default;

CMutual &TfrmImportesPrestaciones::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmImportesPrestaciones::Preparar(const QStringList &)
{
    // Each call builds a new model, replacing any earlier one, and loads the period of the
    // server's date. Mostrar runs even when that load fails, and the failure is returned to the
    // caller.
    m_importes = std::make_unique<TImportesPrestaciones>(Mutual());
    TCursorEspera espera;
    const bool ok = m_importes->FijarPeriodo(TPeriodo(Mutual().FechaServidor()));
    Mostrar();
    return ok;
}

void TfrmImportesPrestaciones::Mostrar()
{
    // Keeps PeriodoEditado and PlanManualElegido from acting on the signals that setText and the
    // combo's clear and addItem emit during the refill.
    m_llenando = true;
    txtPeriodo->setText(m_importes->Periodo().TextoMesAnio());
    const bool lectura = m_importes->SoloLectura();
    Llenar(grdTabla, m_importes->PorTabla(), lectura);
    // Keeps the combo position across the refill. For example, index 2 with three plans stays 2,
    // but index 3 after the list shrinks to three plans becomes -1, meaning no selection.
    const int plan = cmbPlanManual->currentIndex();
    cmbPlanManual->clear();
    for (const TPlanPrestacion &p : m_importes->PlanesManuales())
        cmbPlanManual->addItem(p.descripcion, p.idPlan);
    cmbPlanManual->setCurrentIndex(plan < cmbPlanManual->count() ? plan : -1);
    Llenar(grdManual, m_importes->Manual(), lectura);
    // The snapshots are taken after filling, so Cambios compares against exactly what the user was
    // shown.
    m_mostradoTabla = Columna(grdTabla);
    m_mostradoManual = Columna(grdManual);
    // In a read-only period, saving and copying are disabled as well as the amount cells.
    btnGrabar->setEnabled(!lectura);
    btnCopiar->setEnabled(!lectura);
    m_llenando = false;
}

// Copies the amount columns back into the model's lists by row index. Each loop stops at the
// shorter of grid and list, so extra entries on either side are left untouched.
void TfrmImportesPrestaciones::LeerTablas()
{
    const QStringList tabla = Columna(grdTabla);
    for (int i = 0; i < tabla.size() && i < m_importes->PorTabla().size(); ++i)
        m_importes->PorTabla()[i].importe = tabla[i];
    const QStringList manual = Columna(grdManual);
    for (int i = 0; i < manual.size() && i < m_importes->Manual().size(); ++i)
        m_importes->Manual()[i].importe = manual[i];
}

// True when either grid's amount column differs from its snapshot. Text is compared after
// trimming, so retyping the same value counts as no change.
bool TfrmImportesPrestaciones::Cambios() const
{
    return Columna(grdTabla) != m_mostradoTabla || Columna(grdManual) != m_mostradoManual;
}

void TfrmImportesPrestaciones::IrAPeriodo(const TPeriodo &periodo)
{
    // Before Preparar there is no model, yet the arrow buttons can already be clicked.
    if (!m_importes)
        return;
    // The question names only the tab in view, and only that tab is saved on a Yes. On a No, the
    // edits are dropped when Mostrar refills the grids for the new period.
    if (Cambios()) {
        const bool manual = pcImportes->currentIndex() == 1;
        const auto r =
            Pregunta(QStringLiteral("En %1 no ha grabado las modificaciones del periodo %2\r¿Desea "
                                    "grabarlas antes de continuar?")
                         .arg(manual ? QStringLiteral("Manual") : QStringLiteral("Por tabla"),
                              m_importes->Periodo().TextoMesAnio()),
                     windowTitle());
        if (r == Dialogos::Respuesta::Si) {
            LeerTablas();
            // If the save fails, the form stays on the current period with the edits still in the
            // grids.
            if (!(manual ? m_importes->GrabarManual() : m_importes->GrabarPorTabla()))
                return;
        }
    }
    TCursorEspera espera;
    // The load's result is not checked here; Mostrar draws whatever the model holds afterwards.
    m_importes->FijarPeriodo(periodo);
    Mostrar();
}

void TfrmImportesPrestaciones::PeriodoEditado()
{
    // Returns while the form writes the text itself, and before Preparar has built the model.
    if (m_llenando || !m_importes)
        return;
    // Accepts "mm/yyyy" after trimming, with the month from 1 to 12 and any four-digit year. For
    // example, "03/2024" becomes TPeriodo(3, 2024), while "13/2024" gives month 13 and is
    // rejected. Text that does not match gives month 0, which is also rejected, and the box is
    // reset to the model's period.
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto c = formato.match(txtPeriodo->text().trimmed());
    const int mes = c.hasMatch() ? c.captured(1).toInt() : 0;
    if (mes < 1 || mes > 12) {
        MensajeError(QStringLiteral("El período \"%1\" es inválido").arg(txtPeriodo->text()),
                     windowTitle());
        txtPeriodo->setText(m_importes->Periodo().TextoMesAnio());
        return;
    }
    const TPeriodo p(mes, c.captured(2).toInt());
    // Moves only when the typed period differs from the current one, so leaving the box untouched
    // does not reload.
    if (p.Comparar(m_importes->Periodo()) != 0)
        IrAPeriodo(p);
}

void TfrmImportesPrestaciones::PlanManualElegido()
{
    if (m_llenando || !m_importes)
        return;
    // The model switches plan by combo index, which is -1 when nothing is selected. Only the
    // manual grid and its snapshot are refreshed.
    m_importes->ElegirPlanManual(cmbPlanManual->currentIndex());
    m_llenando = true;
    Llenar(grdManual, m_importes->Manual(), m_importes->SoloLectura());
    m_mostradoManual = Columna(grdManual);
    m_llenando = false;
}

void TfrmImportesPrestaciones::GrabarClick()
{
    if (!m_importes)
        return;
    // Both grids are read in, but only the tab in view is saved.
    LeerTablas();
    TCursorEspera espera;
    const bool ok =
        pcImportes->currentIndex() == 1 ? m_importes->GrabarManual() : m_importes->GrabarPorTabla();
    if (ok) {
        // After a successful save, the same period is reloaded, so the grids and snapshots show
        // the stored values and Cambios becomes false. On failure, the grids stay as the user left
        // them.
        m_importes->FijarPeriodo(m_importes->Periodo());
        Mostrar();
    }
}

void TfrmImportesPrestaciones::CopiarClick()
{
    if (!m_importes)
        return;
    // The model copies from the amounts just read in. Only the "Por tabla" grid is refilled, and
    // only when CopiarImportes reports success.
    LeerTablas();
    if (m_importes->CopiarImportes()) {
        m_llenando = true;
        Llenar(grdTabla, m_importes->PorTabla(), m_importes->SoloLectura());
        m_llenando = false;
    }
}

void TfrmImportesPrestaciones::ImprimirClick()
{
    if (!m_importes)
        return;
    // Previews the report of the tab in view, built after the grids' text is read in, so unsaved
    // edits appear in it.
    LeerTablas();
    const bool manual = pcImportes->currentIndex() == 1;
    (manual ? m_importes->InformeManual() : m_importes->InformePorTabla()).VistaPrevia(this);
}
