/*
 * A screen for annulling issued cheques. A date is entered and checked by TAnulacionCheques. Once
 * the unit accepts it, a bank and a starting date allow a search that fills the left list. Rows
 * then move between that list and the list to annul, and the frame edits the means of the
 * annulment, bound to the unit's Formas. All state lives in m_a. The widgets mirror its lists, and
 * ActualizarBotones enables them from the unit's answers. After a successful Grabar the unit
 * prepares itself again and Mostrar rebinds everything.
 */
#include "treasury/fAnulacionCheques.h"

#include "core/uFunciones.h"
#include "treasury/frFormaDeCobroPago.h"
#include "ui/UCursorEspera.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QStringList kColumnas{QStringLiteral("Fecha"), QStringLiteral("Comprobante"),
                            QStringLiteral("A orden de"), QStringLiteral("Importe")};

// Rows are added in the order of the unit's list, so a row's index is the index Agregar or Quitar
// expects.
void Llenar(QTreeWidget *l, const QList<TChequeAnulable> &filas)
{
    l->clear();
    for (const TChequeAnulable &c : filas) {
        auto *i = new QTreeWidgetItem(
            {FechaATexto(c.fecha), c.comprobante, c.aOrdenDe, FormatearImporte(true, c.importe)});
        i->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        l->addTopLevelItem(i);
    }
    for (int c = 0; c < l->columnCount(); ++c)
        l->resizeColumnToContents(c);
}

} // namespace

TfrmAnulacionCheques::TfrmAnulacionCheques(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("Anulación de Cheques"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    auto *datos = new QGridLayout;
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    // The mask fixes the dd/mm/yyyy shape, and the unit checks the date itself in VerificarFecha.
    txtFecha->setInputMask(QStringLiteral("99/99/9999"));
    txtFecha->setMaximumWidth(110);
    cboBanco = new QComboBox(this);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    cboBanco->setMinimumWidth(260);
    dtpDesde = new QDateEdit(this);
    dtpDesde->setObjectName(QStringLiteral("dtpDesde"));
    dtpDesde->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDesde->setCalendarPopup(true);
    btnBuscar = Boton(QStringLiteral("&Buscar cheques"), QStringLiteral("btnBuscar"));
    // Puts a label at the column and its field at the next one. Setting the buddy makes the
    // label's mnemonic focus the field.
    const auto etiqueta = [&](const QString &t, QWidget *campo, int fila, int col) {
        auto *l = new QLabel(t, this);
        l->setBuddy(campo);
        datos->addWidget(l, fila, col);
        datos->addWidget(campo, fila, col + 1);
    };
    etiqueta(QStringLiteral("&Fecha:"), txtFecha, 0, 0);
    etiqueta(QStringLiteral("B&anco:"), cboBanco, 0, 2);
    etiqueta(QStringLiteral("&Desde:"), dtpDesde, 0, 4);
    datos->addWidget(btnBuscar, 0, 6);
    datos->setColumnStretch(3, 1);
    raiz->addLayout(datos);

    auto *listas = new QHBoxLayout;
    auto *g1 = new QGroupBox(QStringLiteral("Cheques"), this);
    lvCheques = Lista(kColumnas, QStringLiteral("lvCheques"));
    (new QVBoxLayout(g1))->addWidget(lvCheques);
    auto *g2 = new QGroupBox(QStringLiteral("Cheques a anular"), this);
    lvAAnular = Lista(kColumnas, QStringLiteral("lvAAnular"));
    (new QVBoxLayout(g2))->addWidget(lvAAnular);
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

    frameFormaAnulacion = new TframeFormaDeCobroPago(this);
    frameFormaAnulacion->setObjectName(QStringLiteral("frameFormaAnulacion"));
    raiz->addWidget(frameFormaAnulacion, 1);

    auto *pie = new QHBoxLayout;
    txtObservaciones = new QLineEdit(this);
    txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    txtObservaciones->setMaxLength(50);
    auto *lObs = new QLabel(QStringLiteral("&Observaciones:"), this);
    lObs->setBuddy(txtObservaciones);
    pie->addWidget(lObs);
    pie->addWidget(txtObservaciones, 1);
    btnGrabar = Boton(QStringLiteral("&Grabar"), QStringLiteral("btnGrabar"));
    btnSalir = Boton(QStringLiteral("Sa&lir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnGrabar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    resize(1000, 680);

    connect(txtFecha, &QLineEdit::editingFinished, this, &TfrmAnulacionCheques::VerificarFecha);
    connect(cboBanco, &QComboBox::currentIndexChanged, this, [this] {
        // Mostrar sets the index to -1 while m_cargando is set, so refilling doesn't clear the
        // unit's bank. The buttons are still updated.
        if (!m_cargando && m_a)
            m_a->Banco = cboBanco->currentData().toString();
        ActualizarBotones();
    });
    connect(dtpDesde, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_cargando && m_a)
            m_a->Desde = d;
    });
    connect(btnBuscar, &QPushButton::clicked, this, [this] {
        if (!m_a)
            return;
        // The wait cursor lasts for the search, and the lists are then rebuilt from the unit.
        TCursorEspera espera;
        m_a->BuscarCheques();
        MostrarListas();
    });
    const auto agregar = [this] {
        // The current item can remain after its selection is cleared, so a row must be both
        // current and selected before it moves.
        if (m_a && lvCheques->currentItem() && lvCheques->currentItem()->isSelected()) {
            m_a->Agregar(lvCheques->indexOfTopLevelItem(lvCheques->currentItem()));
            MostrarListas();
        }
    };
    const auto quitar = [this] {
        if (m_a && lvAAnular->currentItem() && lvAAnular->currentItem()->isSelected()) {
            m_a->Quitar(lvAAnular->indexOfTopLevelItem(lvAAnular->currentItem()));
            MostrarListas();
        }
    };
    connect(btnAgregar, &QPushButton::clicked, this, agregar);
    connect(btnQuitar, &QPushButton::clicked, this, quitar);
    connect(lvCheques, &QTreeWidget::itemDoubleClicked, this, agregar);
    connect(lvAAnular, &QTreeWidget::itemDoubleClicked, this, quitar);
    connect(lvCheques, &QTreeWidget::itemSelectionChanged, this,
            &TfrmAnulacionCheques::ActualizarBotones);
    connect(lvAAnular, &QTreeWidget::itemSelectionChanged, this,
            &TfrmAnulacionCheques::ActualizarBotones);
    connect(txtObservaciones, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_a)
            m_a->Observaciones = t;
        ActualizarBotones();
    });
    connect(btnGrabar, &QPushButton::clicked, this, [this] {
        if (!m_a)
            return;
        bool grabada = false;
        {
            TCursorEspera espera;
            grabada = m_a->Grabar();
        }
        if (grabada)
            Mostrar(); // the unit prepared itself again
    });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAnulacionCheques::~TfrmAnulacionCheques()
{
    // The frame keeps a pointer to the controller the unit owns: unbind it first.
    if (m_a)
        frameFormaAnulacion->Asociar(nullptr);
}

bool TfrmAnulacionCheques::Preparar(const QStringList &)
{
    // The unit is created only once and reused on later calls. The frame serves as its means
    // dialogs, and AlSoltarFormas unbinds the frame when the unit lets go of its forms.
    if (!m_a) {
        m_a = std::make_unique<TAnulacionCheques>(Mutual());
        m_a->DialogosFormas = frameFormaAnulacion;
        m_a->AlSoltarFormas = [this] { frameFormaAnulacion->Asociar(nullptr); };
    }
    {
        // Failures are shown by the unit; the screen then stays disabled.
        TCursorEspera espera;
        m_a->Preparar();
    }
    Mostrar();
    return true;
}

void TfrmAnulacionCheques::Mostrar()
{
    {
        // The two dates are saved before Asociar and written back after it, so binding the frame
        // leaves the unit's values as they were. The previous AlCambiar is kept and called first,
        // and the buttons are then updated after every change made through the frame.
        if (TAsignarFormasCobroPago *f = m_a->Formas()) {
            const QDate fecha = f->Fecha, referencia = f->FechaReferencia;
            frameFormaAnulacion->Asociar(f);
            f->Fecha = fecha;
            f->FechaReferencia = referencia;
            auto refrescar = f->AlCambiar;
            f->AlCambiar = [this, refrescar] {
                if (refrescar)
                    refrescar();
                ActualizarBotones();
            };
        }
    }
    m_cargando = true;
    cboBanco->clear();
    for (const auto &[id, d] : std::as_const(m_a->Bancos))
        cboBanco->addItem(d, id);
    // No bank is selected after refilling, so one must be chosen before a search.
    cboBanco->setCurrentIndex(-1);
    dtpDesde->setDate(m_a->Desde);
    txtFecha->setText(m_a->TextoFecha());
    txtObservaciones->clear();
    m_cargando = false;
    MostrarListas();
    txtFecha->setFocus();
}

void TfrmAnulacionCheques::VerificarFecha()
{
    if (!m_a)
        return;
    // The unit decides whether the typed date is accepted, and that decision gates the rest of the
    // screen.
    m_a->VerificarFecha(txtFecha->text());
    ActualizarBotones();
}

void TfrmAnulacionCheques::MostrarListas()
{
    Llenar(lvCheques, m_a->Cheques);
    Llenar(lvAAnular, m_a->AAnular);
    frameFormaAnulacion->Refrescar();
    ActualizarBotones();
}

void TfrmAnulacionCheques::ActualizarBotones()
{
    if (!m_a)
        return;
    // Everything except the date field waits for FechaAceptada. The date field itself follows
    // Disponible, and Buscar and Grabar follow the unit's own checks.
    const bool activa = m_a->FechaAceptada();
    txtFecha->setEnabled(m_a->Disponible());
    for (QWidget *w : std::initializer_list<QWidget *>{cboBanco, dtpDesde, lvCheques, lvAAnular,
                                                       frameFormaAnulacion, txtObservaciones})
        w->setEnabled(activa);
    btnBuscar->setEnabled(m_a->PuedeBuscar());
    btnAgregar->setEnabled(activa && !lvCheques->selectedItems().isEmpty());
    btnQuitar->setEnabled(activa && !lvAAnular->selectedItems().isEmpty());
    btnGrabar->setEnabled(m_a->PuedeGrabar());
}
