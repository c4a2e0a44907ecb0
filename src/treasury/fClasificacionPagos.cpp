/*
 * Screen that splits the debts owed to members across payment means, each means optionally tied to
 * an analytic account. TClasificacionPagos holds the debts, means, lines and the save; this form
 * mirrors them into three lists and passes row positions back. A selected debt row is its index in
 * Deudas(), a selected means row is its index in Formas(), and each classification row carries its
 * index into Lineas() in UserRole. Every handler returns early while m_c is null, so Preparar must
 * run first.
 */
#include "treasury/fClasificacionPagos.h"

#include "core/uFunciones.h"
#include "treasury/fDatosCobroPago.h"
#include "ui/UCursorEspera.h"
#include "ui/fBusquedaGenerica.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmClasificacionPagos::TfrmClasificacionPagos(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("Clasificación de Pagos a Socios"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabeza = new QHBoxLayout;
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    // The mask fixes the date text to two, two and four digits before it reaches CambiarFecha.
    txtFecha->setInputMask(QStringLiteral("99/99/9999"));
    txtFecha->setMaximumWidth(110);
    auto *lFecha = new QLabel(QStringLiteral("&Fecha:"), this);
    lFecha->setBuddy(txtFecha);
    cabeza->addWidget(lFecha);
    cabeza->addWidget(txtFecha);
    cabeza->addStretch();
    raiz->addLayout(cabeza);

    auto *g1 = new QGroupBox(QStringLiteral("Deudas"), this);
    lvDeudas = Lista({QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Importe"),
                      QStringLiteral("Forma de Pago"), QStringLiteral("Analítica")},
                     QStringLiteral("lvDeudas"));
    (new QVBoxLayout(g1))->addWidget(lvDeudas);
    // Stretch 3 here against 2 for the lower row gives the debts list more height.
    raiz->addWidget(g1, 3);

    auto *abajo = new QHBoxLayout;
    auto *g2 = new QGroupBox(QStringLiteral("Formas de Pago"), this);
    lvFormasPago = Lista({QStringLiteral("Forma de Pago"), QStringLiteral("Analítica")},
                         QStringLiteral("lvFormasPago"));
    (new QVBoxLayout(g2))->addWidget(lvFormasPago);
    auto *g3 = new QGroupBox(QStringLiteral("Clasificación"), this);
    lvClasificacion = Lista(
        {QStringLiteral("Forma de Pago"), QStringLiteral("Analítica"), QStringLiteral("Importe")},
        QStringLiteral("lvClasificacion"));
    (new QVBoxLayout(g3))->addWidget(lvClasificacion);
    auto *medio = new QVBoxLayout;
    btnAgregar = Boton(QStringLiteral(">>"), QStringLiteral("btnAgregar"));
    btnQuitar = Boton(QStringLiteral("<<"), QStringLiteral("btnQuitar"));
    medio->addStretch();
    medio->addWidget(btnAgregar);
    medio->addWidget(btnQuitar);
    medio->addStretch();
    abajo->addWidget(g2, 1);
    abajo->addLayout(medio);
    abajo->addWidget(g3, 1);
    raiz->addLayout(abajo, 2);

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    btnGrabar = Boton(QStringLiteral("&Grabar"), QStringLiteral("btnGrabar"));
    btnSalir = Boton(QStringLiteral("Sa&lir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnGrabar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    resize(960, 680);

    connect(txtFecha, &QLineEdit::editingFinished, this, &TfrmClasificacionPagos::VerificarFecha);
    // Selecting a debt rebuilds the classification list so that it shows only that debt's lines.
    connect(lvDeudas, &QTreeWidget::itemSelectionChanged, this, [this] { MostrarClasificacion(); });
    connect(lvFormasPago, &QTreeWidget::itemSelectionChanged, this,
            &TfrmClasificacionPagos::ActualizarBotones);
    connect(lvClasificacion, &QTreeWidget::itemSelectionChanged, this,
            &TfrmClasificacionPagos::ActualizarBotones);
    connect(lvFormasPago, &QTreeWidget::itemDoubleClicked, this,
            &TfrmClasificacionPagos::ElegirAnalitica);
    // A single click on a means that has an analytic type but no analytic yet opens the search at
    // once. A double click opens it again to change the choice.
    connect(lvFormasPago, &QTreeWidget::itemClicked, this, [this] {
        // A means that needs its analytic asks for it at once.
        const int f = FormaElegida();
        if (m_c && f >= 0 && !m_c->Formas()[f].forma.tipoAnalitica.isEmpty() &&
            m_c->Formas()[f].idAnalitica.isEmpty())
            ElegirAnalitica();
    });
    connect(btnAgregar, &QPushButton::clicked, this, [this] {
        if (!m_c)
            return;
        const int d = DeudaElegida();
        // Either index is -1 when its row is not selected. On success, the rebuilt debt list has
        // lost its selection, so row d is selected again. The bounds check covers a list that has
        // become shorter.
        if (m_c->Asignar(d, FormaElegida())) {
            MostrarDeudas();
            if (d >= 0 && d < lvDeudas->topLevelItemCount())
                lvDeudas->setCurrentItem(lvDeudas->topLevelItem(d));
        }
        ActualizarBotones();
    });
    connect(btnQuitar, &QPushButton::clicked, this, [this] {
        if (!m_c || !lvClasificacion->currentItem() ||
            !lvClasificacion->currentItem()->isSelected())
            return;
        // The line index comes from UserRole rather than the row position, because the list holds
        // only the selected debt's lines.
        const int linea = lvClasificacion->currentItem()->data(0, Qt::UserRole).toInt();
        const int d = DeudaElegida();
        // d is read before the lists are rebuilt, because MostrarDeudas clears the debt list and
        // its selection.
        m_c->Quitar(linea);
        MostrarDeudas();
        if (d >= 0 && d < lvDeudas->topLevelItemCount())
            lvDeudas->setCurrentItem(lvDeudas->topLevelItem(d));
    });
    connect(btnGrabar, &QPushButton::clicked, this, [this] {
        if (!m_c)
            return;
        // The braces end the wait cursor as soon as Grabar returns. Only a successful save reloads
        // the screen.
        bool grabada = false;
        {
            TCursorEspera espera;
            grabada = m_c->Grabar();
        }
        if (grabada)
            Mostrar();
    });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmClasificacionPagos::~TfrmClasificacionPagos() = default;

bool TfrmClasificacionPagos::Preparar(const QStringList &)
{
    // The service object is created only on the first call, with this form as its dialog provider.
    // Later calls run Preparar again on the same object.
    if (!m_c) {
        m_c = std::make_unique<TClasificacionPagos>(Mutual());
        m_c->Dialogos = this;
    }
    {
        TCursorEspera espera;
        m_c->Preparar();
    }
    Mostrar();
    return true;
}

void TfrmClasificacionPagos::showEvent(QShowEvent *e)
{
    TfrmBaseCheques::showEvent(e);
    // The date's period is checked once the screen is up.
    if (m_c && !m_c->PeriodoAbierto())
        VerificarFecha();
}

bool TfrmClasificacionPagos::PedirDatos(TDatosCobroPago &datos)
{
    // The dialog's analytic search reads the same service object as this form.
    TfrmDatosCobroPago dialogo(&Mutual(), this);
    return dialogo.Ejecutar(datos);
}

void TfrmClasificacionPagos::Mostrar()
{
    // m_cargando is raised while the date is written from the model, so VerificarFecha ignores
    // that change.
    m_cargando = true;
    txtFecha->setText(FechaATexto(m_c->Fecha()));
    m_cargando = false;
    // The means are shown before the debts, because MostrarDeudas ends in MostrarClasificacion and
    // ActualizarBotones, which read both lists.
    MostrarFormas();
    MostrarDeudas();
}

void TfrmClasificacionPagos::VerificarFecha()
{
    if (!m_c || m_cargando)
        return;
    // When the date is refused, the model's date is put back in the field.
    if (!m_c->CambiarFecha(txtFecha->text()))
        txtFecha->setText(FechaATexto(m_c->Fecha()));
    ActualizarBotones();
}

void TfrmClasificacionPagos::ElegirAnalitica()
{
    const int f = FormaElegida();
    // A means with no analytic type never opens the search.
    if (!m_c || f < 0 || m_c->Formas()[f].forma.tipoAnalitica.isEmpty())
        return;
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    busqueda.AsignarTitulo(QStringLiteral("Seleccione una analítica"));
    busqueda.AsignarTipoAnalitica(m_c->Formas()[f].forma.tipoAnalitica);
    // Cancelling, or returning an empty code, leaves the means as it was.
    if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
        return;
    m_c->ElegirAnalitica(f, busqueda.ResultadoCodigo(), busqueda.ResultadoDescripcion());
    MostrarFormas();
    // The rebuilt list lost its selection, so the same row is selected again.
    lvFormasPago->setCurrentItem(lvFormasPago->topLevelItem(f));
}

int TfrmClasificacionPagos::DeudaElegida() const
{
    auto *i = lvDeudas->currentItem();
    // A current row counts only if it is also selected. For example, a current row the user has
    // deselected gives -1, the same as no row.
    return i && i->isSelected() ? lvDeudas->indexOfTopLevelItem(i) : -1;
}

int TfrmClasificacionPagos::FormaElegida() const
{
    auto *i = lvFormasPago->currentItem();
    return i && i->isSelected() ? lvFormasPago->indexOfTopLevelItem(i) : -1;
}

void TfrmClasificacionPagos::MostrarDeudas()
{
    lvDeudas->clear();
    for (const TDeudaSocio &d : m_c->Deudas()) {
        auto *i = new QTreeWidgetItem(
            {d.codigo, d.nombre, FormatearImporte(true, d.importe), QString(), QString()});
        i->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        lvDeudas->addTopLevelItem(i);
    }
    for (int c = 0; c < lvDeudas->columnCount(); ++c)
        lvDeudas->resizeColumnToContents(c);
    MostrarClasificacion();
}

void TfrmClasificacionPagos::MostrarFormas()
{
    lvFormasPago->clear();
    for (const TFormaClasificacion &f : m_c->Formas())
        lvFormasPago->addTopLevelItem(
            new QTreeWidgetItem({f.forma.descripcion, f.descripcionAnalitica}));
    for (int c = 0; c < lvFormasPago->columnCount(); ++c)
        lvFormasPago->resizeColumnToContents(c);
    ActualizarBotones();
}

void TfrmClasificacionPagos::MostrarClasificacion()
{
    lvClasificacion->clear();
    for (int k : m_c->LineasDe(DeudaElegida())) {
        const TLineaClasificacion &l = m_c->Lineas()[k];
        auto *i = new QTreeWidgetItem(
            {l.forma, l.descripcionAnalitica, FormatearImporte(true, l.importe)});
        i->setData(0, Qt::UserRole, k);
        i->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        lvClasificacion->addTopLevelItem(i);
    }
    ActualizarBotones();
}

void TfrmClasificacionPagos::ActualizarBotones()
{
    if (!m_c)
        return;
    // A closed period disables the three lists and the remove button. Add and save follow only the
    // model's own checks.
    const bool activa = m_c->PeriodoAbierto();
    for (QWidget *w : std::initializer_list<QWidget *>{lvDeudas, lvFormasPago, lvClasificacion})
        w->setEnabled(activa);
    btnAgregar->setEnabled(m_c->PuedeAsignar(DeudaElegida(), FormaElegida()));
    btnQuitar->setEnabled(activa && !lvClasificacion->selectedItems().isEmpty());
    btnGrabar->setEnabled(m_c->PuedeGrabar());
}
