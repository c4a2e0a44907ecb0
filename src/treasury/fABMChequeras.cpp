/*
 * A three-tab dialog for checkbooks: a list with edit fields, the format of each sequence, and the
 * numbered cheques of a pre-printed checkbook, with a footer of actions. All state lives in the
 * TABMChequeras that Preparar creates. Leer copies widgets into it and Mostrar copies it back.
 * While Mostrar and MostrarSecuencias fill widgets, m_cargando is set, so the signals they trigger
 * neither read the fields back nor reselect a row. Picking a row runs Seleccionar, then Mostrar,
 * MostrarSecuencias and ActualizarBotones, in that order.
 */
#include "treasury/fABMChequeras.h"

#include "core/uFunciones.h"
#include "ui/fBusquedaGenerica.h"
#include "ui/fComboSeleccion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmABMChequeras::TfrmABMChequeras(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("ABM de Chequeras"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    pcChequeras = new QTabWidget(this);
    pcChequeras->setObjectName(QStringLiteral("pcChequeras"));
    raiz->addWidget(pcChequeras, 1);

    // ---- Chequeras ----
    auto *tab1 = new QWidget(pcChequeras);
    auto *l1 = new QHBoxLayout(tab1);
    lvChequeras =
        Lista({QStringLiteral("Código"), QStringLiteral("Comprobante"), QStringLiteral("Analítica"),
               QStringLiteral("Nro."), QStringLiteral("Desde"), QStringLiteral("Hasta")},
              QStringLiteral("lvChequeras"));
    l1->addWidget(lvChequeras, 1);
    auto *campos = new QFormLayout;
    // Builds a line edit parented to the dialog, with its object name and maximum length.
    const auto texto = [this](const QString &nombre, int largo) {
        auto *t = new QLineEdit(this);
        t->setObjectName(nombre);
        t->setMaxLength(largo);
        return t;
    };
    // The code is only shown from m_abm->Codigo and Leer never reads it back, so it takes no input
    // or focus.
    txtCodigo = texto(QStringLiteral("txtCodigo"), 8);
    txtCodigo->setReadOnly(true);
    txtCodigo->setFocusPolicy(Qt::NoFocus);
    cboTipoAnalitica = new QComboBox(this);
    cboTipoAnalitica->setObjectName(QStringLiteral("cboTipoAnalitica"));
    txtAnalitica = texto(QStringLiteral("txtAnalitica"), 100);
    // The analytic can't be typed. Only BuscarAnalitica sets it, storing both its code and its
    // description in the unit.
    txtAnalitica->setReadOnly(true);
    btnBuscar = Boton(QStringLiteral("B&uscar"), QStringLiteral("btnBuscar"));
    auto *analitica = new QHBoxLayout;
    analitica->addWidget(txtAnalitica, 1);
    analitica->addWidget(btnBuscar);
    cboTipoComprob = new QComboBox(this);
    cboTipoComprob->setObjectName(QStringLiteral("cboTipoComprob"));
    txtNroChequera = texto(QStringLiteral("txtNroChequera"), 10);
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    txtLetra = texto(QStringLiteral("txtLetra"), 1);
    // With a maximum length of 1 this admits a single letter, which Leer upper-cases before
    // storing.
    txtLetra->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]")), txtLetra));
    chkActiva = new QCheckBox(QStringLiteral("Ac&tiva"), this);
    chkActiva->setObjectName(QStringLiteral("chkActiva"));
    campos->addRow(QStringLiteral("Código:"), txtCodigo);
    campos->addRow(QStringLiteral("Tipo de &Analítica:"), cboTipoAnalitica);
    campos->addRow(QStringLiteral("Analítica:"), analitica);
    campos->addRow(QStringLiteral("Tipo de &Comprobante:"), cboTipoComprob);
    campos->addRow(QStringLiteral("Número de C&hequera:"), txtNroChequera);
    campos->addRow(QStringLiteral("T&ipo:"), cboTipo);
    campos->addRow(QStringLiteral("L&etra de Serie:"), txtLetra);
    campos->addRow(QString(), chkActiva);
    auto *numeracion = new QGroupBox(QStringLiteral("Numeración"), this);
    auto *ln = new QFormLayout(numeracion);
    txtDesde = texto(QStringLiteral("txtDesde"), 10);
    txtHasta = texto(QStringLiteral("txtHasta"), 10);
    txtProximo = texto(QStringLiteral("txtProximo"), 10);
    ln->addRow(QStringLiteral("&Desde:"), txtDesde);
    ln->addRow(QStringLiteral("Has&ta:"), txtHasta);
    ln->addRow(QStringLiteral("&Próximo:"), txtProximo);
    campos->addRow(numeracion);
    l1->addLayout(campos, 1);
    pcChequeras->addTab(tab1, QStringLiteral("Chequeras"));

    // ---- Secuencias ----
    auto *tab2 = new QWidget(pcChequeras);
    auto *l2 = new QVBoxLayout(tab2);
    lvSecuencias = Lista({QStringLiteral("Secuencia"), QStringLiteral("Formato")},
                         QStringLiteral("lvSecuencias"));
    l2->addWidget(lvSecuencias, 1);
    auto *proxima = new QFormLayout;
    cboProxima = new QComboBox(this);
    cboProxima->setObjectName(QStringLiteral("cboProxima"));
    proxima->addRow(QStringLiteral("Pró&xima:"), cboProxima);
    l2->addLayout(proxima);
    pcChequeras->addTab(tab2, QStringLiteral("Secuencias"));

    // ---- Cheques emitidos ----
    auto *tab3 = new QWidget(pcChequeras);
    auto *l3 = new QVBoxLayout(tab3);
    lvEmitidos = Lista({QStringLiteral("Comprobante"), QStringLiteral("Importe"),
                        QStringLiteral("A orden de"), QStringLiteral("Veces Impreso")},
                       QStringLiteral("lvEmitidos"));
    l3->addWidget(lvEmitidos, 1);
    btnAnularNumero = Boton(QStringLiteral("Anular &Numero"), QStringLiteral("btnAnularNumero"));
    auto *l3b = new QHBoxLayout;
    l3b->addStretch();
    l3b->addWidget(btnAnularNumero);
    l3->addLayout(l3b);
    pcChequeras->addTab(tab3, QStringLiteral("Cheques emitidos"));

    auto *pie = new QHBoxLayout;
    btnNuevo = Boton(QStringLiteral("&Nuevo"), QStringLiteral("btnNuevo"));
    btnEliminar = Boton(QStringLiteral("E&liminar"), QStringLiteral("btnEliminar"));
    btnGrabar = Boton(QStringLiteral("&Grabar"), QStringLiteral("btnGrabar"));
    btnCancelar = Boton(QStringLiteral("Cancela&r"), QStringLiteral("btnCancelar"));
    btnSalir = Boton(QStringLiteral("&Salir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnNuevo);
    pie->addWidget(btnEliminar);
    pie->addStretch();
    pie->addWidget(btnGrabar);
    pie->addWidget(btnCancelar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    resize(980, 520);

    // Mostrar clears the list and sets its current item, and each step fires this signal. Without
    // the m_cargando check, every refresh would call Seleccionado and reload the unit again.
    connect(lvChequeras, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_cargando)
            Seleccionado();
    });
    // editingFinished validates the number when the field is left. textEdited fires only on user
    // typing, not on setText, so each keystroke updates the unit and the Grabar button without
    // Mostrar feeding back into Leer.
    for (QLineEdit *t : {txtNroChequera, txtDesde, txtHasta, txtProximo}) {
        connect(t, &QLineEdit::editingFinished, this, [this, t] { NumeroDejado(t); });
        connect(t, &QLineEdit::textEdited, this, [this] { Leer(); });
    }
    connect(txtLetra, &QLineEdit::textEdited, this, [this] { Leer(); });
    // toggled also fires on setChecked from Mostrar, but Leer returns at once while m_cargando is
    // set.
    connect(chkActiva, &QCheckBox::toggled, this, [this] { Leer(); });
    for (QComboBox *c : {cboTipoAnalitica, cboTipoComprob, cboTipo, cboProxima})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
            // Index changes made while filling, or before Preparar has created the unit, are
            // ignored.
            if (m_cargando || !m_abm)
                return;
            if (c == cboTipoAnalitica) {
                // Another type: the analytic chosen no longer belongs to it.
                m_abm->Analitica.clear();
                m_abm->DescripcionAnalitica.clear();
                txtAnalitica->clear();
            }
            Leer();
            if (c == cboTipo)
                pcChequeras->setTabVisible(2, m_abm->EsPreImpresa());
        });
    connect(btnBuscar, &QPushButton::clicked, this, &TfrmABMChequeras::BuscarAnalitica);
    connect(lvSecuencias, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i, int) {
        EditarSecuencia(lvSecuencias->indexOfTopLevelItem(i));
    });
    connect(lvEmitidos, &QTreeWidget::itemSelectionChanged, this,
            &TfrmABMChequeras::ActualizarBotones);
    connect(btnAnularNumero, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem *i = lvEmitidos->currentItem();
        // The list is filled in the order of m_abm->Emitidos, so the row index is the index the
        // unit expects. The row goes away only if the unit reports the annulment succeeded.
        if (m_abm && i && m_abm->AnularNumero(lvEmitidos->indexOfTopLevelItem(i)))
            delete i;
        ActualizarBotones();
    });
    connect(btnNuevo, &QPushButton::clicked, this, [this] {
        m_abm->Nueva();
        Mostrar();
        cboTipoAnalitica->setFocus();
    });
    connect(btnEliminar, &QPushButton::clicked, this, [this] {
        if (m_abm->Eliminar())
            Mostrar();
    });
    connect(btnGrabar, &QPushButton::clicked, this, [this] {
        // Leer runs first, so the unit holds every widget's current value when Grabar checks it.
        Leer();
        if (m_abm->Grabar())
            Mostrar();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // When editing, the saved checkbook is loaded again by its code, discarding the edits.
        // Otherwise a blank new one replaces the form.
        if (m_abm->Modificando)
            m_abm->Seleccionar(m_abm->Codigo);
        else
            m_abm->Nueva();
        Mostrar();
    });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmABMChequeras::~TfrmABMChequeras() = default;

bool TfrmABMChequeras::Preparar(const QStringList &)
{
    // A failure inside the unit's Preparar is shown and the screen still opens, filled with
    // whatever lists the unit holds.
    m_abm = std::make_unique<TABMChequeras>(Mutual());
    try {
        m_abm->Preparar();
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), windowTitle());
    }
    // m_cargando stays set while the combos are refilled, so their index changes don't run Leer
    // against half-filled combos.
    m_cargando = true;
    cboTipoAnalitica->clear();
    for (const auto &[id, d] : std::as_const(m_abm->TiposAnalitica))
        cboTipoAnalitica->addItem(d, id);
    cboTipoComprob->clear();
    for (const auto &[id, d] : std::as_const(m_abm->TiposCheque))
        cboTipoComprob->addItem(d, id);
    cboTipo->clear();
    // Each kind's item data is the value of its definition, and Mostrar selects the kind by
    // matching m_abm->Tipo against this data.
    cboTipo->addItem(QStringLiteral("Manual"),
                     Mutual().Definicion(QStringLiteral("TCHEQ_MANUAL"), false));
    cboTipo->addItem(QStringLiteral("Pre-impresa"),
                     Mutual().Definicion(QStringLiteral("TCHEQ_PREIMPRESA"), false));
    m_cargando = false;
    pcChequeras->setCurrentIndex(0);
    Mostrar();
    return true;
}

void TfrmABMChequeras::Mostrar()
{
    m_cargando = true;
    lvChequeras->clear();
    QTreeWidgetItem *actual = nullptr;
    for (const auto &f : std::as_const(m_abm->Lista)) {
        auto *i =
            new QTreeWidgetItem({f.codigo, f.comprobante, f.analitica, f.nro, f.desde, f.hasta});
        lvChequeras->addTopLevelItem(i);
        // Only an existing checkbook gets a current row. While a new one is being entered, no row
        // is selected.
        if (m_abm->Modificando && f.codigo == m_abm->Codigo)
            actual = i;
    }
    for (int c = 0; c < lvChequeras->columnCount(); ++c)
        lvChequeras->resizeColumnToContents(c);
    if (actual)
        lvChequeras->setCurrentItem(actual);
    txtCodigo->setText(m_abm->Codigo);
    // findData gives -1 when the value isn't among the items, which leaves the combo with nothing
    // selected.
    cboTipoAnalitica->setCurrentIndex(cboTipoAnalitica->findData(m_abm->TipoAnalitica));
    txtAnalitica->setText(m_abm->DescripcionAnalitica);
    cboTipoComprob->setCurrentIndex(cboTipoComprob->findData(m_abm->TipoComprob));
    txtNroChequera->setText(m_abm->NroChequera);
    cboTipo->setCurrentIndex(cboTipo->findData(m_abm->Tipo));
    txtLetra->setText(m_abm->Letra);
    chkActiva->setChecked(m_abm->Activa);
    txtDesde->setText(m_abm->Desde);
    txtHasta->setText(m_abm->Hasta);
    txtProximo->setText(m_abm->Proximo);
    lvEmitidos->clear();
    for (const TChequeDeChequera &c : std::as_const(m_abm->Emitidos)) {
        auto *i = new QTreeWidgetItem({c.comprobante, c.importe, c.aOrdenDe, c.vecesImpreso});
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        lvEmitidos->addTopLevelItem(i);
    }
    // The issued-cheques tab needs both a saved checkbook and the pre-printed kind.
    pcChequeras->setTabVisible(2, m_abm->Modificando && m_abm->EsPreImpresa());
    m_cargando = false;
    // MostrarSecuencias sets and clears m_cargando itself, so it runs after this method has
    // cleared it.
    MostrarSecuencias();
}

void TfrmABMChequeras::MostrarSecuencias()
{
    m_cargando = true;
    lvSecuencias->clear();
    for (const TFilaSecuencia &f : m_abm->Secuencias)
        lvSecuencias->addTopLevelItem(
            new QTreeWidgetItem({QString::number(f.secuencia), f.descripcion}));
    cboProxima->clear();
    // The choices for the next sequence come from the unit. If Proxima isn't among them, findData
    // gives -1 and the combo stays empty.
    for (int s : m_abm->Proximas())
        cboProxima->addItem(QString::number(s), s);
    cboProxima->setCurrentIndex(cboProxima->findData(m_abm->Proxima));
    m_cargando = false;
    ActualizarBotones();
}

void TfrmABMChequeras::Leer()
{
    if (!m_abm || m_cargando)
        return;
    m_abm->TipoAnalitica = cboTipoAnalitica->currentData().toString();
    m_abm->TipoComprob = cboTipoComprob->currentData().toString();
    m_abm->NroChequera = txtNroChequera->text();
    m_abm->Tipo = cboTipo->currentData().toString();
    m_abm->Letra = txtLetra->text().toUpper();
    m_abm->Activa = chkActiva->isChecked();
    m_abm->Desde = txtDesde->text();
    m_abm->Hasta = txtHasta->text();
    m_abm->Proximo = txtProximo->text();
    // With no item selected, the invalid QVariant converts to 0, which EditarSecuencia later
    // treats as no next sequence chosen.
    m_abm->Proxima = cboProxima->currentData().toInt();
    ActualizarBotones();
}

void TfrmABMChequeras::ActualizarBotones()
{
    if (!m_abm)
        return;
    btnGrabar->setEnabled(m_abm->PuedeGrabar());
    btnEliminar->setEnabled(m_abm->Modificando);
    // The search is filtered by the chosen analytic type, so it needs a selected type.
    btnBuscar->setEnabled(cboTipoAnalitica->currentIndex() >= 0);
    btnAnularNumero->setEnabled(lvEmitidos->currentItem() != nullptr);
}

void TfrmABMChequeras::Seleccionado()
{
    QTreeWidgetItem *i = lvChequeras->currentItem();
    if (!i)
        return;
    m_abm->Seleccionar(i->text(0));
    Mostrar();
}

void TfrmABMChequeras::NumeroDejado(QLineEdit *campo)
{
    // The message box takes the focus: leaving the field again must not ask twice.
    if (m_validando || !m_abm)
        return;
    m_validando = true;
    // An invalid number puts the focus back in its field. The value is still stored by the Leer
    // that follows.
    if (!m_abm->ValidarNumero(campo->text()))
        campo->setFocus();
    m_validando = false;
    Leer();
}

void TfrmABMChequeras::BuscarAnalitica()
{
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    busqueda.AsignarTipoAnalitica(cboTipoAnalitica->currentData().toString());
    // A cancelled search, or one with no code, keeps the analytic already chosen.
    if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
        return;
    m_abm->Analitica = busqueda.ResultadoCodigo();
    m_abm->DescripcionAnalitica = busqueda.ResultadoDescripcion();
    txtAnalitica->setText(m_abm->DescripcionAnalitica);
    Leer();
}

void TfrmABMChequeras::EditarSecuencia(int fila)
{
    // Double-clicks on rows the unit won't let change, or before Preparar, do nothing.
    if (!m_abm || !m_abm->PuedeEditarSecuencia(fila))
        return;
    const int secuencia = m_abm->Secuencias[fila].secuencia;
    TfrmComboSeleccion dialogo(this);
    dialogo.setWindowTitle(QString::number(secuencia));
    dialogo.AsignarLeyenda(
        QStringLiteral("Seleccione el formato para los cheques de secuencia %1").arg(secuencia));
    const auto formatos = m_abm->FormatosParaFila(fila);
    for (const auto &[id, d] : formatos)
        dialogo.Combo()->addItem(d, id);
    dialogo.Combo()->setCurrentIndex(
        std::max(0, dialogo.Combo()->findData(m_abm->Secuencias[fila].idFormato)));
    if (dialogo.exec() != QDialog::Accepted || dialogo.Indice() < 0)
        return;
    const QString elegido = dialogo.Combo()->itemData(dialogo.Indice()).toString();
    // An empty item id is stored as TABMChequeras::kNinguno.
    m_abm->ElegirFormato(fila, elegido.isEmpty() ? TABMChequeras::kNinguno : elegido);
    // The first format chosen also picks a next sequence if there was none. For example, with
    // Proximas() giving {1, 3} and Proxima at 0, Proxima becomes 1.
    if (m_abm->Proxima == 0 && !m_abm->Proximas().isEmpty())
        m_abm->Proxima = m_abm->Proximas().first();
    MostrarSecuencias();
}
