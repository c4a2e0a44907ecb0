/*
 * A dialog for choosing a bank, an optional dependency and an active checkbook, then moving
 * unissued cheques into a list to print, printing them and confirming. All state lives in
 * TEmisionCheques (m_e). Each handler copies the edited value into m_e, calls one of its methods,
 * then redraws with Mostrar (combos and number) or MostrarListas (both lists and the total), and
 * both end in ActualizarBotones. While either redraw runs, m_cargando is set so the signals fired
 * by clearing and refilling widgets do not write back into m_e. Once m_e->Impreso is set, the
 * print button becomes Confirmar and the inputs stay locked until Confirmar or Cancelar rebuilds
 * the state.
 */
#include "treasury/fEmisionCheques.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both lists share these headers. The number column is appended last, and only for the list of
// cheques to issue, so the payee stays at index 3 in both lists; the stretch and resize code
// depends on that index.
QStringList Columnas(bool conNumero)
{
    QStringList c{QStringLiteral("Fecha de Emisión"), QStringLiteral("Fecha de Depósito"),
                  QStringLiteral("Importe"), QStringLiteral("A Orden De")};
    if (conNumero)
        c << QStringLiteral("Nro.");
    return c;
}

// The texts must follow the column order of Columnas with the same flag. The amount in column 2 is
// right-aligned. The new item is owned by the caller until it is added to a tree.
QTreeWidgetItem *Fila(const TChequeAEmitir &c, bool conNumero)
{
    QStringList t{FechaATexto(c.fechaEmision), FechaATexto(c.fechaDeposito),
                  FormatearImporte(true, c.importe), c.aOrdenDe};
    if (conNumero)
        t << c.nro;
    auto *i = new QTreeWidgetItem(t);
    i->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

TfrmEmisionCheques::TfrmEmisionCheques(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("Emisión de Cheques"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    auto *datos = new QGridLayout;
    // Each label is given its field as buddy so its & mnemonic moves focus to that field.
    const auto etiqueta = [&](const QString &t, QWidget *campo, int fila, int col) {
        auto *l = new QLabel(t, this);
        l->setBuddy(campo);
        datos->addWidget(l, fila, col);
    };
    cboBanco = new QComboBox(this);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    cboBanco->setMinimumWidth(260);
    cboDependencia = new QComboBox(this);
    cboDependencia->setObjectName(QStringLiteral("cboDependencia"));
    cboDependencia->setMinimumWidth(260);
    cboChequera = new QComboBox(this);
    cboChequera->setObjectName(QStringLiteral("cboChequera"));
    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    // The field allows at most eight characters, all digits. "[0-9]*" also accepts an empty field.
    txtNumero->setMaxLength(8);
    txtNumero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtNumero));
    btnNumeroMas = new QToolButton(this);
    btnNumeroMas->setObjectName(QStringLiteral("btnNumeroMas"));
    btnNumeroMas->setArrowType(Qt::UpArrow);
    btnNumeroMenos = new QToolButton(this);
    btnNumeroMenos->setObjectName(QStringLiteral("btnNumeroMenos"));
    btnNumeroMenos->setArrowType(Qt::DownArrow);
    cboSecuencia = new QComboBox(this);
    cboSecuencia->setObjectName(QStringLiteral("cboSecuencia"));
    etiqueta(QStringLiteral("&Banco:"), cboBanco, 0, 0);
    datos->addWidget(cboBanco, 0, 1);
    etiqueta(QStringLiteral("&Dependencia:"), cboDependencia, 0, 2);
    datos->addWidget(cboDependencia, 0, 3);
    etiqueta(QStringLiteral("C&hequera activa:"), cboChequera, 1, 0);
    datos->addWidget(cboChequera, 1, 1);
    etiqueta(QStringLiteral("&Nro. primer cheque:"), txtNumero, 1, 2);
    auto *numero = new QHBoxLayout;
    numero->addWidget(txtNumero);
    numero->addWidget(btnNumeroMas);
    numero->addWidget(btnNumeroMenos);
    datos->addLayout(numero, 1, 3);
    etiqueta(QStringLiteral("&Secuencia primer cheque:"), cboSecuencia, 2, 2);
    datos->addWidget(cboSecuencia, 2, 3);
    raiz->addLayout(datos);

    auto *listas = new QHBoxLayout;
    auto *g1 = new QGroupBox(QStringLiteral("Cheques no emitidos"), this);
    // Extended selection lets several cheques move in one press, because Seleccionados returns
    // every selected row.
    lvNoEmitidos = Lista(Columnas(false), QStringLiteral("lvNoEmitidos"));
    lvNoEmitidos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(g1))->addWidget(lvNoEmitidos);
    auto *g2 = new QGroupBox(QStringLiteral("Cheques a emitir"), this);
    lvAEmitir = Lista(Columnas(true), QStringLiteral("lvAEmitir"));
    lvAEmitir->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The payee takes what is left: the cheque's number must stay in sight.
    for (QTreeWidget *l : {lvNoEmitidos, lvAEmitir}) {
        // With the number column last, a stretched last section would absorb the spare width, so
        // the stretch goes to the payee instead.
        l->header()->setStretchLastSection(false);
        l->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    }
    (new QVBoxLayout(g2))->addWidget(lvAEmitir);
    auto *medio = new QVBoxLayout;
    btnAgregar = Boton(QStringLiteral(">>"), QStringLiteral("btnAgregar"));
    btnQuitar = Boton(QStringLiteral("<<"), QStringLiteral("btnQuitar"));
    medio->addStretch();
    medio->addWidget(btnAgregar);
    medio->addWidget(btnQuitar);
    medio->addStretch();
    listas->addWidget(g1, 1);
    listas->addLayout(medio);
    listas->addWidget(g2, 1);
    raiz->addLayout(listas, 1);

    auto *pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Total:"), this));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(120);
    pie->addWidget(lblTotal);
    pie->addStretch();
    btnImprimir = Boton(QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    btnCancelar = Boton(QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    btnSalir = Boton(QStringLiteral("Sa&lir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnImprimir);
    pie->addWidget(btnCancelar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    resize(1000, 560);

    // The m_cargando guard is needed because adding items to an empty combo, or clearing it,
    // changes the index and emits this signal.
    connect(cboBanco, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_cargando)
            BancoElegido();
    });
    connect(cboChequera, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_cargando)
            ChequeraElegida();
    });
    // Both lists are redrawn even when ElegirDependencia throws, so they always show what m_e
    // currently holds.
    connect(cboDependencia, &QComboBox::currentIndexChanged, this, [this] {
        if (m_cargando || !m_e)
            return;
        try {
            m_e->ElegirDependencia(cboDependencia->currentData().toString());
        } catch (const std::exception &ex) {
            MostrarFallo(this, QStringLiteral("No se pudieron buscar los cheques"), ex);
        }
        MostrarListas();
    });
    // The sequence is taken from the item data as an int, not from the shown text. The buttons are
    // updated even during loading.
    connect(cboSecuencia, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_cargando && m_e)
            m_e->SecuenciaPrimera = cboSecuencia->currentData().toInt();
        ActualizarBotones();
    });
    // textEdited fires only for user typing, not for setText, so the redraw in Mostrar does not
    // loop back through here.
    connect(txtNumero, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_e)
            m_e->NumeroPrimero = t;
        ActualizarBotones();
    });
    // The field is read first so that CambiarNumero starts from exactly what is shown. The result
    // is then written back to the field, and setText does not trigger textEdited.
    const auto paso = [this](int delta) {
        if (!m_e)
            return;
        m_e->NumeroPrimero = txtNumero->text();
        m_e->CambiarNumero(delta);
        txtNumero->setText(m_e->NumeroPrimero);
        ActualizarBotones();
    };
    connect(btnNumeroMas, &QToolButton::clicked, this, [paso] { paso(1); });
    connect(btnNumeroMenos, &QToolButton::clicked, this, [paso] { paso(-1); });
    // Nothing moves once printed. Row indices equal positions in m_e->NoEmitidos because
    // MostrarListas adds rows in that order.
    connect(btnAgregar, &QPushButton::clicked, this, [this] {
        if (m_e && !m_e->Impreso) {
            m_e->Agregar(Seleccionados(lvNoEmitidos));
            MostrarListas();
        }
    });
    connect(btnQuitar, &QPushButton::clicked, this, [this] {
        if (m_e && !m_e->Impreso) {
            m_e->Quitar(Seleccionados(lvAEmitir));
            MostrarListas();
        }
    });
    connect(lvNoEmitidos, &QTreeWidget::itemSelectionChanged, this,
            &TfrmEmisionCheques::ActualizarBotones);
    connect(lvAEmitir, &QTreeWidget::itemSelectionChanged, this,
            &TfrmEmisionCheques::ActualizarBotones);
    // itemChanged also fires when MostrarListas sets check states, hence the m_cargando guard. The
    // row index is bounds-checked against AEmitir, and only cheques with conMarca carry a check
    // box whose state is stored.
    connect(lvAEmitir, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i, int) {
        const int fila = lvAEmitir->indexOfTopLevelItem(i);
        if (!m_cargando && m_e && fila >= 0 && fila < m_e->AEmitir.size() &&
            m_e->AEmitir[fila].conMarca)
            m_e->AEmitir[fila].marcado = i->checkState(0) == Qt::Checked;
    });
    // Double-clicking edits the payee of that cheque. When the text dialog returns no value,
    // nothing changes and nothing is redrawn.
    connect(lvAEmitir, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i, int) {
        const int fila = lvAEmitir->indexOfTopLevelItem(i);
        if (!m_e || fila < 0 || fila >= m_e->AEmitir.size())
            return;
        const auto texto = Dialogos::PedirTexto(QStringLiteral("A Orden De"),
                                                QStringLiteral("Ingrese el campo A Orden De del "
                                                               "cheque"),
                                                m_e->AEmitir[fila].aOrdenDe);
        if (texto) {
            m_e->AEmitir[fila].aOrdenDe = *texto;
            MostrarListas();
        }
    });
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmEmisionCheques::Imprimir);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmEmisionCheques::Cancelar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEmisionCheques::~TfrmEmisionCheques() = default;

// Each call creates a fresh TEmisionCheques, so earlier choices are dropped. If its Preparar
// throws, the failure is shown and the combos are still filled from whatever lists it holds. The
// bank is left unselected (-1) inside the loading guard, so BancoElegido runs only when the user
// picks one. "[Ignorar]" carries an empty id, which becomes the dependency when chosen.
bool TfrmEmisionCheques::Preparar(const QStringList &)
{
    m_e = std::make_unique<TEmisionCheques>(Mutual());
    try {
        m_e->Preparar();
    } catch (const std::exception &ex) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los bancos"), ex);
    }
    m_cargando = true;
    cboBanco->clear();
    for (const auto &[id, d] : std::as_const(m_e->Bancos))
        cboBanco->addItem(d, id);
    cboBanco->setCurrentIndex(-1);
    cboDependencia->clear();
    cboDependencia->addItem(QStringLiteral("[Ignorar]"), QString());
    for (const auto &[id, d] : std::as_const(m_e->Dependencias))
        cboDependencia->addItem(d, id);
    m_cargando = false;
    Mostrar();
    cboBanco->setFocus();
    return true;
}

// The wait cursor lives inside the try block, so it is restored before any failure message
// appears. The dependency is reread from its combo because the bank choice resets the checkbooks,
// and the first checkbook is chosen automatically when there is one.
void TfrmEmisionCheques::BancoElegido()
{
    try {
        TCursorEspera espera;
        m_e->ElegirBanco(cboBanco->currentData().toString());
        m_e->Dependencia = cboDependencia->currentData().toString();
        if (!m_e->Chequeras.isEmpty())
            m_e->ElegirChequera(0);
    } catch (const std::exception &ex) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar las chequeras"), ex);
    }
    Mostrar();
}

// The combo index is passed straight through; it matches positions in m_e->Chequeras because
// Mostrar fills the combo in that order.
void TfrmEmisionCheques::ChequeraElegida()
{
    try {
        TCursorEspera espera;
        m_e->Dependencia = cboDependencia->currentData().toString();
        m_e->ElegirChequera(cboChequera->currentIndex());
    } catch (const std::exception &ex) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los cheques"), ex);
    }
    Mostrar();
}

// A ChequeraElegida of -1 leaves no checkbook shown. findData returns -1 when SecuenciaPrimera is
// not among Secuencias, so the sequence combo then shows nothing.
void TfrmEmisionCheques::Mostrar()
{
    m_cargando = true;
    cboChequera->clear();
    for (const TChequeraActiva &c : std::as_const(m_e->Chequeras))
        cboChequera->addItem(c.texto, c.chequera.id);
    cboChequera->setCurrentIndex(m_e->ChequeraElegida);
    cboSecuencia->clear();
    for (int s : std::as_const(m_e->Secuencias))
        cboSecuencia->addItem(QString::number(s), s);
    cboSecuencia->setCurrentIndex(cboSecuencia->findData(m_e->SecuenciaPrimera));
    txtNumero->setText(m_e->NumeroPrimero);
    m_cargando = false;
    MostrarListas();
}

// Both lists are rebuilt from scratch, so any selection is lost; the buttons are updated at the
// end to match.
void TfrmEmisionCheques::MostrarListas()
{
    m_cargando = true;
    lvNoEmitidos->clear();
    for (const TChequeAEmitir &c : std::as_const(m_e->NoEmitidos))
        lvNoEmitidos->addTopLevelItem(Fila(c, false));
    lvAEmitir->clear();
    for (const TChequeAEmitir &c : std::as_const(m_e->AEmitir)) {
        QTreeWidgetItem *i = Fila(c, true);
        if (c.conMarca) {
            i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
            i->setCheckState(0, c.marcado ? Qt::Checked : Qt::Unchecked);
        }
        lvAEmitir->addTopLevelItem(i);
    }
    // Every column except the payee is fitted to its contents; the payee takes the remaining width
    // through its Stretch mode.
    for (QTreeWidget *l : {lvNoEmitidos, lvAEmitir})
        for (int c = 0; c < l->columnCount(); ++c)
            if (c != 3)
                l->resizeColumnToContents(c);
    lblTotal->setText(FormatearImporte(true, m_e->Total()));
    m_cargando = false;
    ActualizarBotones();
}

// After printing, the button reads Confirmar and is enabled whatever PuedeImprimir returns. Before
// printing, it follows PuedeImprimir.
void TfrmEmisionCheques::ActualizarBotones()
{
    if (!m_e)
        return;
    const bool impreso = m_e->Impreso;
    btnImprimir->setText(impreso ? QStringLiteral("C&onfirmar") : QStringLiteral("&Imprimir"));
    btnImprimir->setEnabled(impreso || m_e->PuedeImprimir());
    btnAgregar->setEnabled(!impreso && !lvNoEmitidos->selectedItems().isEmpty());
    btnQuitar->setEnabled(!impreso && !lvAEmitir->selectedItems().isEmpty());
    for (QWidget *w :
         std::initializer_list<QWidget *>{cboBanco, cboDependencia, cboChequera, txtNumero,
                                          btnNumeroMas, btnNumeroMenos, cboSecuencia})
        w->setEnabled(!impreso);
}

// The indices come in the order selectedItems returns them, which need not be row order.
QList<int> TfrmEmisionCheques::Seleccionados(QTreeWidget *l) const
{
    QList<int> r;
    for (QTreeWidgetItem *i : l->selectedItems())
        r << l->indexOfTopLevelItem(i);
    return r;
}

// The same button works in two phases. While m_e->Impreso is set, a press confirms and then
// redraws everything with Mostrar. Otherwise the typed number is copied into m_e before Imprimir
// runs, and only the lists and buttons are redrawn.
void TfrmEmisionCheques::Imprimir()
{
    if (!m_e)
        return;
    if (m_e->Impreso) {
        try {
            TCursorEspera espera;
            m_e->Confirmar();
        } catch (const std::exception &ex) {
            MostrarFallo(this, QStringLiteral("No se pudo confirmar la impresión de los cheques"),
                         ex);
        }
        Mostrar();
        return;
    }
    m_e->NumeroPrimero = txtNumero->text();
    m_e->Imprimir();
    MostrarListas();
}

// The checkbook id is saved first because ElegirBanco replaces m_e->Chequeras and Mostrar later
// refills the combo. The same bank, dependency and checkbook are then chosen again from fresh
// data. If the checkbook is no longer there, the first one is used, and if there is none, none is
// chosen.
void TfrmEmisionCheques::Cancelar()
{
    if (!m_e)
        return;
    const QString chequera = cboChequera->currentData().toString();
    try {
        m_e->ElegirBanco(cboBanco->currentData().toString());
        m_e->Dependencia = cboDependencia->currentData().toString();
        for (int i = 0; i < m_e->Chequeras.size(); ++i)
            if (m_e->Chequeras[i].chequera.id == chequera)
                m_e->ElegirChequera(i);
        if (m_e->ChequeraElegida < 0 && !m_e->Chequeras.isEmpty())
            m_e->ElegirChequera(0);
    } catch (const std::exception &ex) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los cheques"), ex);
    }
    Mostrar();
}
