/*
 * Builds the chart-of-accounts screen in code and drives it. Preparar fills the account table, the
 * analytics combo and the three depuración codes. Selecting a row reads that account again and
 * shows it; Nuevo clears the fields for an insert. Grabar either adds the account and appends its
 * row, or modifies the shown one against m_leida. m_llenando mutes Seleccionada while the code
 * itself changes the table or its selection. m_nuevo chooses which save runs and, through
 * Habilitar, which buttons are enabled.
 */
#include "accounting/fABMCuentasContables.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("ABM de Cuentas Contables");

// Sets the object name and returns the same widget, so creating, naming and assigning fit in one
// expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Joins the screen's message with the exception text as "message. what()".
QString Unir(const QString &texto, const std::exception &e)
{
    return QStringLiteral("%1. %2").arg(texto, QString::fromUtf8(e.what()));
}

} // namespace

TfrmABMCuentasContables::TfrmABMCuentasContables(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmABMCuentasContables"));
    setWindowTitle(Titulo);
    resize(640, 480);
    auto *caja = new QVBoxLayout(this);
    // Column 0 holds the id and column 1 the description. Seleccionada reads the id back from
    // column 0, and Grabar updates column 1.
    lvCuentas = Nombrado(new QTableWidget(0, 2), "lvCuentas");
    lvCuentas->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción")});
    lvCuentas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lvCuentas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCuentas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCuentas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCuentas->verticalHeader()->hide();
    caja->addWidget(lvCuentas, 1);
    auto *form = new QFormLayout;
    txtCodigo = Nombrado(new QLineEdit, "txtCodigo");
    // The id comes from the insert, so the user never types it.
    txtCodigo->setReadOnly(true);
    txtCodigoContable = Nombrado(new QLineEdit, "txtCodigoContable");
    txtDescripcion = Nombrado(new QLineEdit, "txtDescripcion");
    cmbAnalitica = Nombrado(new QComboBox, "cmbAnalitica");
    cmbDepuracion = Nombrado(new QComboBox, "cmbDepuracion");
    // The item order must match m_depuraciones as filled in Preparar: index 0 is TDEP_NINGUNA, 1
    // is TDEP_SALDOCERO and 2 is TDEP_SALDODISTCERO.
    cmbDepuracion->addItems({QStringLiteral("Ninguna"), QStringLiteral("Por saldo igual a 0"),
                             QStringLiteral("Por saldo distinto de 0")});
    form->addRow(QStringLiteral("Código:"), txtCodigo);
    form->addRow(QStringLiteral("Código contable:"), txtCodigoContable);
    form->addRow(QStringLiteral("Descripción:"), txtDescripcion);
    form->addRow(QStringLiteral("Analítica por defecto:"), cmbAnalitica);
    form->addRow(QStringLiteral("Tipo de depuración:"), cmbDepuracion);
    caja->addLayout(form);
    auto *botones = new QHBoxLayout;
    lblNuevo = Nombrado(new QLabel(QStringLiteral("Nuevo registro")), "lblNuevo");
    btnNuevo = Nombrado(new QPushButton(QStringLiteral("Nuevo")), "btnNuevo");
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnCancelar = Nombrado(new QPushButton(QStringLiteral("Cancelar")), "btnCancelar");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addWidget(lblNuevo);
    botones->addStretch();
    for (QPushButton *b : {btnNuevo, btnGrabar, btnCancelar, btnSalir})
        botones->addWidget(b);
    caja->addLayout(botones);

    connect(lvCuentas, &QTableWidget::itemSelectionChanged, this,
            &TfrmABMCuentasContables::Seleccionada);
    // Both signals re-run Habilitar, so Grabar's enabled state follows the code contable and the
    // depuración choice as they are edited.
    connect(txtCodigoContable, &QLineEdit::textChanged, this, &TfrmABMCuentasContables::Habilitar);
    connect(cmbDepuracion, &QComboBox::currentIndexChanged, this,
            &TfrmABMCuentasContables::Habilitar);
    connect(btnNuevo, &QPushButton::clicked, this, &TfrmABMCuentasContables::Nuevo);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmABMCuentasContables::Grabar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmABMCuentasContables::Cancelar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Enter in a field presses no button: "Nuevo" would drop what is being typed.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // Buttons start in the state for a screen with no account shown.
    Habilitar();
}

TfrmABMCuentasContables::~TfrmABMCuentasContables() = default;

// Uses the CMutual given to AsignarMutual; with none assigned, it uses what MutualAsignadaOActual
// returns.
CMutual &TfrmABMCuentasContables::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmABMCuentasContables::Preparar(const QStringList &)
{
    // Set before the table is cleared, so the selection changes of the refill do not trigger
    // account reads.
    m_llenando = true;
    lvCuentas->setRowCount(0);
    // If the listing raises, the table stays at zero rows and the rest of the preparation still
    // runs. Preparar returns true either way.
    try {
        const auto cuentas = TServicioCuentasContables(Mutual()).ListarCuentasContables();
        lvCuentas->setRowCount(cuentas.size());
        for (int i = 0; i < cuentas.size(); ++i) {
            lvCuentas->setItem(i, 0, new QTableWidgetItem(cuentas[i].id));
            lvCuentas->setItem(i, 1, new QTableWidgetItem(cuentas[i].descripcion));
        }
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron listar las cuentas contables"), e),
                     Titulo);
    }
    cmbAnalitica->clear();
    // Index 0 stands for no default analytics; its data is an empty string, which Grabar saves as
    // the value.
    cmbAnalitica->addItem(QStringLiteral("[Ninguna]"), QString());
    try {
        const auto tipos = Mutual().Consultar(
            QStringLiteral("select id_tipo_analitica, descripcion from tipo_analitica"));
        for (const cRecSet *f = tipos.get(); f; f = f->Siguiente())
            cmbAnalitica->addItem(f->Valor(QStringLiteral("descripcion")),
                                  f->Valor(QStringLiteral("id_tipo_analitica")));
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron listar los tipos de analítica"), e),
                     Titulo);
    }
    m_depuraciones.clear();
    // Reads each code's definition in the order of cmbDepuracion's items, so a combo index maps to
    // a stored value and back.
    for (const char *d : {"TDEP_NINGUNA", "TDEP_SALDOCERO", "TDEP_SALDODISTCERO"})
        m_depuraciones << Mutual().Definicion(QString::fromLatin1(d));
    m_llenando = false;
    m_nuevo = false;
    lvCuentas->clearSelection();
    Mostrar(std::nullopt);
    // Mostrar with no account left the depuración at -1; index 0 makes Ninguna the starting
    // choice.
    cmbDepuracion->setCurrentIndex(0);
    Habilitar();
    return true;
}

void TfrmABMCuentasContables::Mostrar(const std::optional<TCuentaContable> &c)
{
    // Kept as read, so Grabar can pass it to ModificarCuentaContable as the stored state it
    // expects.
    m_leida = c;
    txtCodigo->setText(c ? c->id : QString());
    txtCodigoContable->setText(c ? c->codigoContable : QString());
    txtDescripcion->setText(c ? c->descripcion : QString());
    // findData gives -1 for an analytics code that is not listed, and std::max turns that into 0,
    // [Ninguna].
    cmbAnalitica->setCurrentIndex(c ? std::max(0, cmbAnalitica->findData(c->tipoAnaliticaDefault))
                                    : 0);
    // indexOf gives -1 for a stored code that is not one of the three definitions. That leaves the
    // combo empty and Grabar disabled until a choice is made.
    cmbDepuracion->setCurrentIndex(c ? static_cast<int>(m_depuraciones.indexOf(c->tipoDepuracion))
                                     : -1);
}

void TfrmABMCuentasContables::Seleccionada()
{
    // Ignored while the table is refilled or its selection is cleared by code.
    if (m_llenando)
        return;
    const auto filas = lvCuentas->selectionModel()->selectedRows();
    if (filas.isEmpty()) {
        Mostrar(std::nullopt);
        Habilitar();
        return;
    }
    // Picking a row ends new-record mode; what was typed for the new account is replaced by the
    // chosen one.
    m_nuevo = false;
    const QString id = lvCuentas->item(filas.first().row(), 0)->text();
    try {
        // The account is read from the database rather than from the table row, so the fields and
        // m_leida show what is stored now.
        const auto c = TServicioCuentasContables(Mutual()).BuscarCuentaContable(id);
        if (!c) {
            MensajeError(QStringLiteral("No se encontró la cuenta contable %1").arg(id), Titulo);
            Mostrar(std::nullopt);
        } else {
            // An analytics code that is stored but missing from the combo is reported, and Mostrar
            // then shows it as [Ninguna].
            if (!c->tipoAnaliticaDefault.isEmpty() &&
                cmbAnalitica->findData(c->tipoAnaliticaDefault) < 0)
                MensajeError(QStringLiteral("No se encontró el tipo de analítica %1")
                                 .arg(c->tipoAnaliticaDefault),
                             Titulo);
            Mostrar(c);
        }
    } catch (const EMutualError &e) {
        // After a failed read, the fields and m_leida keep the account shown before.
        MensajeError(Unir(QStringLiteral("No se pudo buscar la cuenta contable"), e), Titulo);
    }
    Habilitar();
}

void TfrmABMCuentasContables::Nuevo()
{
    m_nuevo = true;
    // m_llenando keeps Seleccionada from running on this clear; Mostrar then empties the fields
    // itself.
    m_llenando = true;
    lvCuentas->clearSelection();
    m_llenando = false;
    Mostrar(std::nullopt);
    txtCodigoContable->setFocus();
    Habilitar();
}

void TfrmABMCuentasContables::Cancelar()
{
    m_nuevo = false;
    // Returns to what the table shows: the selected account is read again, or the fields are
    // cleared when nothing is selected, as after Nuevo.
    Seleccionada();
}

void TfrmABMCuentasContables::Habilitar()
{
    lblNuevo->setVisible(m_nuevo);
    btnNuevo->setEnabled(!m_nuevo);
    // Saving needs a non-blank code contable (for example, "  " disables it because of trimmed()),
    // a depuración choice, and either new mode or a shown account's id.
    btnGrabar->setEnabled(!txtCodigoContable->text().trimmed().isEmpty() &&
                          cmbDepuracion->currentIndex() >= 0 &&
                          (m_nuevo || !txtCodigo->text().isEmpty()));
}

void TfrmABMCuentasContables::Grabar()
{
    // For a new account the id is txtCodigo's empty text until the insert returns one.
    // QStringList::value gives an empty value for an index outside the list.
    TCuentaContable c{txtCodigo->text(), txtCodigoContable->text(), txtDescripcion->text(),
                      cmbAnalitica->currentData().toString(),
                      m_depuraciones.value(cmbDepuracion->currentIndex())};
    TServicioCuentasContables s(Mutual());
    if (m_nuevo) {
        try {
            // The row is appended with m_llenando set, so adding it triggers no account read.
            c.id = s.AltaCuentaContable(c);
            m_leida = c;
            txtCodigo->setText(c.id);
            m_llenando = true;
            const int fila = lvCuentas->rowCount();
            lvCuentas->insertRow(fila);
            lvCuentas->setItem(fila, 0, new QTableWidgetItem(c.id));
            lvCuentas->setItem(fila, 1, new QTableWidgetItem(c.descripcion));
            m_llenando = false;
            MensajeAdvertencia(QStringLiteral("Se ha dado el alta correctamente"), Titulo);
        } catch (const EMutualError &e) {
            MensajeError(Unir(QStringLiteral("No se pudo dar de alta el registro"), e), Titulo);
        }
        // New mode ends whether or not the insert worked, and the selection is cleared. After a
        // failed insert the typed fields remain but txtCodigo is empty, so Habilitar leaves Grabar
        // off.
        m_nuevo = false;
        m_llenando = true;
        lvCuentas->clearSelection();
        m_llenando = false;
        Habilitar();
        return;
    }
    try {
        // The change is sent with the account as read. Only when the call returns true are m_leida
        // and the selected row's description updated.
        if (s.ModificarCuentaContable(c, m_leida)) {
            m_leida = c;
            const auto filas = lvCuentas->selectionModel()->selectedRows();
            if (!filas.isEmpty())
                lvCuentas->item(filas.first().row(), 1)->setText(c.descripcion);
        }
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudo modificar el registro"), e), Titulo);
    }
    Habilitar();
}
