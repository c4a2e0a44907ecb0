/*
 * Search dialog that the caller configures before exec, either for an analytic type or in table
 * mode with a table, columns and conditions. sbSearchClick runs the query through CMutual, keeps
 * the linked result records and lists their code and description. Choosing a row through the
 * button, the action or a double click stores the row's two texts and accepts. The Seleccionar
 * action follows the list's selection and drives the button's enabled state.
 */
#include "ui/fBusquedaGenerica.h"

#include "ui_fBusquedaGenerica.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UListaReporte.h"

#include <QKeyEvent>

TfrmBusquedaGenerica::TfrmBusquedaGenerica(QWidget *padre)
    : QDialog(padre), m_mutual(MutualActual())
{
    ui = std::make_unique<Ui::TfrmBusquedaGenerica>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvSearch, {QStringLiteral("Código"), QStringLiteral("Nombre")},
                         {110, 320});
    m_criterio.addButton(ui->rbNombre, PorNombre);
    m_criterio.addButton(ui->rbCodigo, PorCodigo);
    Seleccionar = new QAction(QStringLiteral("Seleccionar"), this);
    Seleccionar->setObjectName(QStringLiteral("Seleccionar"));
    Seleccionar->setEnabled(false);
    connect(ui->btnSeleccionar, &QPushButton::clicked, Seleccionar, &QAction::trigger);
    // The button mirrors the action, so enabling the action from code also enables the button.
    connect(Seleccionar, &QAction::changed, this,
            [this] { ui->btnSeleccionar->setEnabled(Seleccionar->isEnabled()); });
    // The action was disabled before this connection existed, so its changed signal did not reach
    // the button; the button is set by hand.
    ui->btnSeleccionar->setEnabled(false);
    connect(Seleccionar, &QAction::triggered, this,
            [this] { Elegir(ItemSeleccionado(ui->lvSearch)); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ui->sbSearch->setEnabled(false);
    connect(ui->txtSearch, &QLineEdit::textChanged, this,
            [this](const QString &t) { ui->sbSearch->setEnabled(!t.isEmpty()); });
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, [this] {
        // Return in an empty field does nothing, because the search button is disabled then.
        if (ui->sbSearch->isEnabled())
            sbSearchClick();
    });
    connect(ui->sbSearch, &QToolButton::clicked, this, &TfrmBusquedaGenerica::sbSearchClick);
    connect(&m_criterio, &QButtonGroup::idClicked, this, [this] { ui->txtSearch->setFocus(); });
    connect(ui->lvSearch, &QTreeWidget::itemSelectionChanged, this,
            [this] { Seleccionar->setEnabled(ItemSeleccionado(ui->lvSearch) != nullptr); });
    connect(ui->lvSearch, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { Elegir(item); });
}

TfrmBusquedaGenerica::~TfrmBusquedaGenerica() = default;

void TfrmBusquedaGenerica::AsignarCampos(const QString &codigo, const QString &descripcion)
{
    m_campoCodigo = codigo;
    m_campoDescripcion = descripcion;
}

void TfrmBusquedaGenerica::AgregarCondicion(const QString &columna, const QString &valor)
{
    m_condiciones.append({columna, valor});
}

void TfrmBusquedaGenerica::keyPressEvent(QKeyEvent *e)
{
    // Enter in the field searches; it must not trigger the default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ui->txtSearch->hasFocus())
        return;
    QDialog::keyPressEvent(e);
}

void TfrmBusquedaGenerica::sbSearchClick()
{
    // Old rows and records are cleared first, so a search that fails leaves an empty list.
    ui->lvSearch->clear();
    m_resultados.reset();
    const QString texto = ui->txtSearch->text();
    // Any id other than PorCodigo, including -1 when no button is checked, searches by name.
    const bool porNombre = m_criterio.checkedId() != PorCodigo;
    QString colCodigo, colDescripcion;
    if (m_modoTabla) {
        // These checks are outside the try below, so their exceptions reach the caller instead of
        // the error box.
        if (m_tabla.isEmpty() || m_campoCodigo.isEmpty() || m_campoDescripcion.isEmpty())
            throw Exception(QStringLiteral("No se especificaron todos los valores"));
        colCodigo = m_campoCodigo;
        colDescripcion = m_campoDescripcion;
    } else {
        if (m_tipoAnalitica.isEmpty())
            throw Exception(QStringLiteral("No se especificó un tipo de analítica"));
        // In analytic mode the result columns are always id_analitica and descripcion.
        colCodigo = QStringLiteral("id_analitica");
        colDescripcion = QStringLiteral("descripcion");
    }
    try {
        TCursorEspera espera;
        if (!m_mutual)
            throw Exception(QStringLiteral("No hay conexión con la base de datos"));
        const CMutual::TCondiciones &condicion = m_condiciones;
        if (m_modoTabla) {
            m_resultados =
                porNombre
                    ? m_mutual->BuscarPorColumna(m_tabla, m_campoDescripcion, condicion, texto)
                    : m_mutual->BuscarPorFinDeColumna(m_tabla, m_campoCodigo, condicion, texto);
        } else {
            // An analytic type with no table is reported as nonexistent before any search runs.
            if (m_mutual->TablaAnalitica(m_tipoAnalitica).isEmpty())
                throw Exception(
                    QStringLiteral("No existe el tipo de analítica %1").arg(m_tipoAnalitica));
            m_resultados =
                porNombre
                    ? m_mutual->BuscarAnaliticaPorDescripcion(m_tipoAnalitica, texto, condicion)
                    : m_mutual->BuscarAnaliticaPorCodigo(m_tipoAnalitica, texto, condicion);
        }
        // The results form a chain from the first record, and each record becomes a row of code
        // and description.
        for (const cRecSet *r = m_resultados.get(); r; r = r->Siguiente())
            AgregarItem(ui->lvSearch, r->Valor(colCodigo), {r->Valor(colDescripcion)});
    } catch (const Exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo realizar la búsqueda"), e.Mensaje()),
                     windowTitle());
    }
}

void TfrmBusquedaGenerica::Elegir(QTreeWidgetItem *item)
{
    if (!item) {
        reject();
        return;
    }
    // Column 0 holds the code and column 1 the description, as AgregarItem added them in
    // sbSearchClick.
    m_codigo = item->text(0);
    m_descripcion = item->text(1);
    accept();
}
