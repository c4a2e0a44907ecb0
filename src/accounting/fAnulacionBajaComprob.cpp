/*
 * Builds the voucher-drop screen in code and drives it. A type and a scope choose what
 * BuscarComprobantes asks the TAnulacionBajaComprob worker for; each row the worker finds is added
 * on the GUI thread, and FinBusqueda then collects the worker's failure and its row count.
 * Choosing a row and pressing "&Borrar" runs Verificar, which fills the derived list and the
 * legend and, when the drop is permitted, turns the button into "&Confirmar" with the id kept in
 * m_aBorrar. A second press drops that voucher and removes it and its derived rows from the list.
 * While m_hilo is set, closing, Escape, new searches, drops and details are all refused.
 */
#include "accounting/fAnulacionBajaComprob.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "vouchers/fInformacionComprobante.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Sets the widget's object name and hands the widget back, so each control is built and named in
// one expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Item data roles stored on column 0: the voucher id, its "tipo alta" and its period state. They
// start at Qt::UserRole so they stay clear of Qt's own roles, and Habilitar rebuilds a
// TComprobanteBaja from the last two to ask Borrable.
enum Dato { DId = Qt::UserRole, DTipoAlta, DEstado };

const QString Titulo = QStringLiteral("Anulación y Baja de Comprobantes");

QString Unir(const QString &texto, const std::exception &e)
{
    return ConContexto(texto, MensajeDe(e));
}
} // namespace

TfrmAnulacionBajaComprob::TfrmAnulacionBajaComprob(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmAnulacionBajaComprob"));
    setWindowTitle(Titulo);
    resize(900, 620);
    auto *caja = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Tipo:")));
    cbTipo = Nombrado(new QComboBox, "cbTipo");
    cbTipo->setMinimumWidth(300);
    filtro->addWidget(cbTipo, 1);
    rbHabilitados =
        Nombrado(new QRadioButton(QStringLiteral("Habilitados por período")), "rbHabilitados");
    rbTodos = Nombrado(new QRadioButton(QStringLiteral("Todos")), "rbTodos");
    filtro->addWidget(rbHabilitados);
    filtro->addWidget(rbTodos);
    btnBuscar = Nombrado(new QPushButton(QStringLiteral("Buscar comprobantes")), "btnBuscar");
    filtro->addWidget(btnBuscar);
    caja->addLayout(filtro);
    caja->addWidget(new QLabel(QStringLiteral("Comprobantes")));
    lvComprobantes = Nombrado(new QTreeWidget, "lvComprobantes");
    lvComprobantes->setHeaderLabels(
        {QStringLiteral("Número"), QStringLiteral("Fecha Emisión"), QStringLiteral("Observaciones"),
         QStringLiteral("T. Analítica"), QStringLiteral("ID Analítica")});
    lvDerivados = Nombrado(new QTreeWidget, "lvDerivados");
    lvDerivados->setHeaderLabels({QStringLiteral("Número"), QStringLiteral("Fecha Emisión"),
                                  QStringLiteral("Observaciones")});
    for (QTreeWidget *l : {lvComprobantes, lvDerivados}) {
        l->setRootIsDecorated(false);
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        l->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    caja->addWidget(lvComprobantes, 3);
    lblLeyenda = Nombrado(new QLabel, "lblLeyenda");
    caja->addWidget(lblLeyenda);
    caja->addWidget(lvDerivados, 1);
    auto *botones = new QHBoxLayout;
    btnBorrar = Nombrado(new QPushButton(QStringLiteral("&Borrar")), "btnBorrar");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("&Salir")), "btnSalir");
    botones->addStretch();
    botones->addWidget(btnBorrar);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);
    mnuDetalle = new QMenu(this);
    acDetalle = mnuDetalle->addAction(QStringLiteral("&Detalle"));
    acDetalle->setObjectName(QStringLiteral("acDetalle"));

    // A new type makes the listed vouchers, the derived rows and any armed confirmation stale, so
    // all of them are dropped.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        lvComprobantes->clear();
        lvDerivados->clear();
        lblLeyenda->clear();
        ModoConfirmar(false);
        Habilitar();
    });
    // Either radio button re-evaluates Buscar. Neither is checked at start, so a search waits
    // until a scope is chosen.
    connect(rbHabilitados, &QRadioButton::toggled, this, &TfrmAnulacionBajaComprob::Habilitar);
    connect(rbTodos, &QRadioButton::toggled, this, &TfrmAnulacionBajaComprob::Habilitar);
    connect(btnBuscar, &QPushButton::clicked, this, &TfrmAnulacionBajaComprob::BuscarComprobantes);
    connect(btnBorrar, &QPushButton::clicked, this, &TfrmAnulacionBajaComprob::Borrar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(lvComprobantes, &QTreeWidget::itemSelectionChanged, this,
            &TfrmAnulacionBajaComprob::Seleccionada);
    // The menu opens only over a row. That row becomes current, and its list is kept in
    // m_listaMenu so "&Detalle" reads the right one.
    for (QTreeWidget *l : {lvComprobantes, lvDerivados})
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint &p) {
            if (!l->itemAt(p))
                return;
            l->setCurrentItem(l->itemAt(p));
            m_listaMenu = l;
            mnuDetalle->popup(l->viewport()->mapToGlobal(p));
        });
    connect(acDetalle, &QAction::triggered, this, [this] {
        if (m_listaMenu)
            Detalle(m_listaMenu);
    });
}

TfrmAnulacionBajaComprob::~TfrmAnulacionBajaComprob()
{
    // Before the form goes, the worker is told to stop and its row callback is cleared, because
    // AlFila invokes AgregarFila on this object.
    if (m_hilo) {
        m_hilo->Terminar();
        m_hilo->AlFila = nullptr;
        m_hilo.reset();
    }
    DesconectarDeHijos(this);
}

CMutual &TfrmAnulacionBajaComprob::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

// Starts over on each call. A failure to create or prepare the unit returns false without a
// message. A failure to load the types is shown, but the screen still opens with an empty combo.
bool TfrmAnulacionBajaComprob::Preparar(const QStringList &)
{
    lvComprobantes->clear();
    lvDerivados->clear();
    lblLeyenda->clear();
    ModoConfirmar(false);
    try {
        m_unidad = std::make_unique<TAnulacionBajaComprob>(Mutual());
        m_unidad->Preparar();
    } catch (const std::exception &) {
        return false;
    }
    // The blocker stays in scope through setCurrentIndex below, so filling and choosing the first
    // type never run the type-change handler; Habilitar is called directly instead.
    QSignalBlocker b(cbTipo);
    cbTipo->clear();
    try {
        for (const auto &t : m_unidad->ListarTiposComprobanteBaja())
            cbTipo->addItem(t.second, t.first);
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron cargar los tipos de comprobante"), e),
                     Titulo);
    }
    cbTipo->setCurrentIndex(cbTipo->count() > 0 ? 0 : -1);
    Habilitar();
    return true;
}

void TfrmAnulacionBajaComprob::closeEvent(QCloseEvent *e)
{
    // The search uses the one connection: the screen waits for it.
    if (m_hilo) {
        e->ignore();
        return;
    }
    // The lists are emptied so a reopened screen starts blank.
    lvComprobantes->clear();
    lvDerivados->clear();
    lblLeyenda->clear();
    TNewForm::closeEvent(e);
}

void TfrmAnulacionBajaComprob::reject()
{
    if (m_hilo)
        return;
    lvComprobantes->clear();
    lvDerivados->clear();
    lblLeyenda->clear();
    TNewForm::reject();
}

// Leaving confirm mode forgets m_aBorrar. The armed id therefore survives only until the next
// selection, type change, search or failed drop.
void TfrmAnulacionBajaComprob::ModoConfirmar(bool confirmar)
{
    m_confirmar = confirmar;
    btnBorrar->setText(confirmar ? QStringLiteral("&Confirmar") : QStringLiteral("&Borrar"));
    if (!confirmar)
        m_aBorrar.clear();
}

// While a search runs this returns at once, leaving the controls that HabilitarControles disabled
// as they are. Borrar needs a selected current row that Borrable accepts, judged only from the
// row's stored tipoAlta and estadoPeriodo.
void TfrmAnulacionBajaComprob::Habilitar()
{
    if (m_hilo)
        return;
    btnBuscar->setEnabled(cbTipo->currentIndex() >= 0 &&
                          (rbHabilitados->isChecked() || rbTodos->isChecked()));
    QTreeWidgetItem *item = lvComprobantes->currentItem();
    bool borrable = false;
    if (item && item->isSelected() && m_unidad) {
        TComprobanteBaja c;
        c.tipoAlta = item->data(0, DTipoAlta).toString();
        c.estadoPeriodo = item->data(0, DEstado).toString();
        borrable = m_unidad->Borrable(c);
    }
    btnBorrar->setEnabled(borrable);
}

void TfrmAnulacionBajaComprob::Seleccionada()
{
    ModoConfirmar(false);
    lvDerivados->clear();
    lblLeyenda->clear();
    Habilitar();
}

// Runs on the GUI thread through AlFila. Rows that can be dropped get an icon, using the same
// Borrable test as Habilitar.
void TfrmAnulacionBajaComprob::AgregarFila(const TComprobanteBaja &c)
{
    auto *item =
        new QTreeWidgetItem(lvComprobantes, QStringList{c.numero, c.fechaEmision, c.observaciones,
                                                        c.tipoAnalitica, c.idAnalitica});
    item->setData(0, DId, c.id);
    item->setData(0, DTipoAlta, c.tipoAlta);
    item->setData(0, DEstado, c.estadoPeriodo);
    if (m_unidad && m_unidad->Borrable(c))
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
}

void TfrmAnulacionBajaComprob::BuscarComprobantes()
{
    // A direct call keeps the same conditions as the button. It also does nothing before Preparar
    // has created the unit.
    if (m_hilo || !btnBuscar->isEnabled() || !m_unidad)
        return;
    lvComprobantes->clear();
    lvDerivados->clear();
    lblLeyenda->clear();
    ModoConfirmar(false);
    // The worker gets the type id from the combo's item data, and whether to list all vouchers
    // (rbTodos) or only those enabled by period.
    m_hilo = std::make_unique<TAnulacionBajaComprob::TWorkerThread>(
        *m_unidad, cbTipo->currentData().toString(), rbTodos->isChecked());
    // Rows are added on this thread, one by one, while the worker waits for each.
    m_hilo->AlFila = [this](const TComprobanteBaja &c) {
        QMetaObject::invokeMethod(
            this, [this, c] { AgregarFila(c); }, Qt::BlockingQueuedConnection);
    };
    // Queued but not blocking, so the worker can finish while FinBusqueda waits for it with
    // Esperar.
    m_hilo->AlTerminar = [this] {
        QMetaObject::invokeMethod(this, &TfrmAnulacionBajaComprob::FinBusqueda,
                                  Qt::QueuedConnection);
    };
    // The cursor and the disabled controls are undone only in FinBusqueda, so every search must
    // end there.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TNewForm::HabilitarControles(this, false);
    m_hilo->Iniciar();
}

void TfrmAnulacionBajaComprob::FinBusqueda()
{
    // Ignores a call that has no worker to collect.
    if (!m_hilo)
        return;
    // Joins the worker before reading Falla and Filas. m_hilo is reset before Habilitar, which
    // would otherwise return early.
    m_hilo->Esperar();
    const auto falla = m_hilo->Falla();
    const int filas = m_hilo->Filas();
    m_hilo.reset();
    QApplication::restoreOverrideCursor();
    TNewForm::HabilitarControles(this, true);
    Habilitar();
    // The stored failure is rethrown only to read its message. BusquedaTerminada is emitted after
    // a failure, after an empty result and after a normal end alike.
    if (falla) {
        try {
            std::rethrow_exception(falla);
        } catch (const std::exception &e) {
            MensajeAdvertencia(Unir(QStringLiteral("No pudieron listar los comprobantes"), e),
                               Titulo);
        }
    } else if (filas == 0) {
        MensajeAdvertencia(QStringLiteral("Ningún comprobante cumple con el criterio de búsqueda"),
                           Titulo);
    }
    emit BusquedaTerminada();
}

void TfrmAnulacionBajaComprob::Borrar()
{
    if (!btnBorrar->isEnabled() || m_hilo)
        return;
    // A second press while armed goes to Confirmar; the first press only verifies.
    if (m_confirmar) {
        Confirmar();
        return;
    }
    QTreeWidgetItem *item = lvComprobantes->currentItem();
    if (!item)
        return;
    const QString id = item->data(0, DId).toString();
    TCursorEspera espera;
    lvDerivados->clear();
    lblLeyenda->clear();
    try {
        const TVerificacionBaja v = m_unidad->Verificar(id);
        // A Depuraciones result shows its message, lists nothing and does not arm the button. Any
        // other result that is not Permitida shows the legend and the derived vouchers without
        // arming it.
        if (v.resultado == TVerificacionBaja::Resultado::Depuraciones) {
            MensajeError(v.mensaje, Titulo);
            return;
        }
        lblLeyenda->setText(v.leyenda);
        for (const TComprobanteBaja &c : v.lista) {
            auto *d = new QTreeWidgetItem(lvDerivados,
                                          QStringList{c.numero, c.fechaEmision, c.observaciones});
            d->setData(0, DId, c.id);
            d->setData(0, DTipoAlta, c.tipoAlta);
        }
        if (v.resultado == TVerificacionBaja::Resultado::Permitida) {
            ModoConfirmar(true);
            m_aBorrar = id;
        }
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron verificar las condiciones para bajar el "
                                         "comprobante"),
                          e),
                     Titulo);
    }
}

void TfrmAnulacionBajaComprob::Confirmar()
{
    QTreeWidgetItem *item = lvComprobantes->currentItem();
    // Drops only if the current row is still the armed voucher.
    if (!item || item->data(0, DId).toString() != m_aBorrar)
        return;
    const QString id = m_aBorrar;
    bool borrado = false;
    {
        TCursorEspera espera;
        try {
            borrado = m_unidad->Confirmar(id);
        } catch (const EMutualError &e) {
            MensajeError(Unir(QStringLiteral("No se pudo dar de baja al comprobante"), e), Titulo);
            ModoConfirmar(false);
            Habilitar();
            return;
        }
    }
    if (!borrado) {
        // Declined: a question answered "No" says nothing more; otherwise the user is told.
        const bool pregunta =
            Mutual().ConsultarValor(
                QStringLiteral("select id_tipo_comprob from comprobantes where id_comprob=") +
                TNucleo::Q(id)) == Mutual().Definicion(QStringLiteral("TCOM_OCOBRANZA"));
        if (!pregunta)
            MensajeError(QStringLiteral("No se pudo dar de baja al comprobante"), Titulo);
        ModoConfirmar(false);
        Habilitar();
        return;
    }
    MensajeAdvertencia(QStringLiteral("Comprobante borrado"), Titulo);
    lblLeyenda->clear();
    // The dropped id and every derived id listed by Verificar leave the list together.
    QSet<QString> fuera{id};
    for (int i = 0; i < lvDerivados->topLevelItemCount(); ++i)
        fuera.insert(lvDerivados->topLevelItem(i)->data(0, DId).toString());
    // The index of the row to select next is lowered for each removed row above it. Example: six
    // rows, current 3, derived rows 1 and 5. Removing 5 leaves it at 3, removing 3 leaves it at 3,
    // removing 1 makes it 2. The survivors are old rows 0, 2 and 4, so index 2 is old row 4. When
    // the index is past the end, the first row is chosen.
    int siguiente = lvComprobantes->indexOfTopLevelItem(item);
    {
        // While the blocker holds, removing rows does not reach Seleccionada. The setCurrentItem
        // below runs after the blocker ends.
        QSignalBlocker b(lvComprobantes);
        for (int i = lvComprobantes->topLevelItemCount() - 1; i >= 0; --i)
            if (fuera.contains(lvComprobantes->topLevelItem(i)->data(0, DId).toString())) {
                if (i < siguiente)
                    --siguiente;
                delete lvComprobantes->takeTopLevelItem(i);
            }
    }
    lvDerivados->clear();
    ModoConfirmar(false);
    if (lvComprobantes->topLevelItemCount() > 0) {
        QTreeWidgetItem *s = lvComprobantes->topLevelItem(
            siguiente < lvComprobantes->topLevelItemCount() ? siguiente : 0);
        lvComprobantes->setCurrentItem(s);
        lvComprobantes->scrollToItem(s);
    }
    Habilitar();
}

void TfrmAnulacionBajaComprob::Detalle(QTreeWidget *lista)
{
    QTreeWidgetItem *item = lista->currentItem();
    // Ignored while a search runs. It opens the information for the id stored on the current row.
    if (!item || m_hilo)
        return;
    TMostrarInformacionComprobante(Mutual()).Mostrar(item->data(0, DId).toString(), this);
}
