/*
 * Debt of the chosen employers at a date. Two free helpers fill the employer list from
 * TServicioCierres and read back the selected codes, and this form uses both. Preparar sets the
 * date to the system date, clears the amount and reloads the list. "Consultar Saldo" is enabled
 * only while a row is selected; it asks TServicioInformesDependencias for the balance of the
 * chosen codes at that date and shows the formatted amount.
 */
#include "reports/fSaldoPorDependencia.h"

#include "collections/UServicioCierres.h"
#include "core/uFunciones.h"
#include "reports/UInformesDependencias.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void CargarListaDependencias(QTreeWidget *lista, CMutual &mutual, const QWidget *pantalla)
{
    // Cleared first, so rows from an earlier fill do not survive a reload.
    lista->clear();
    try {
        auto r = TServicioCierres(mutual).ListarDependencias();
        // The record set is walked through Siguiente until it returns null. Each record becomes a
        // row with its id_analitica and descripcion, owned by the list.
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            new QTreeWidgetItem(lista, {Valor(x, QStringLiteral("id_analitica")),
                                        Valor(x, QStringLiteral("descripcion"))});
    } catch (const std::exception &e) {
        // The failure is shown over the given screen; rows added before the failure remain in the
        // list.
        MostrarFallo(pantalla, QStringLiteral("No se pudieron listar las dependencias"), e);
    }
}

QStringList DependenciasElegidas(const QTreeWidget *lista)
{
    QStringList ids;
    // Top-level items are scanned by index, so codes come in list order whatever order they were
    // clicked in. The code is read from column 0.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->isSelected())
            ids << lista->topLevelItem(i)->text(0);
    return ids;
}

TfrmSaldoPorDependencia::TfrmSaldoPorDependencia(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmSaldoPorDependencia"));
    setWindowTitle(QStringLiteral("Saldo por Dependencia"));
    resize(520, 480);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    dtpFecha = new QDateEdit(this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datos->addRow(QStringLiteral("A fecha:"), dtpFecha);
    caja->addLayout(datos);
    lvDependencias = new QTreeWidget(this);
    lvDependencias->setObjectName(QStringLiteral("lvDependencias"));
    lvDependencias->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre")});
    lvDependencias->setRootIsDecorated(false);
    // Extended selection lets several employers be chosen at once with Shift and Ctrl.
    lvDependencias->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvDependencias->header()->resizeSection(0, 90);
    caja->addWidget(lvDependencias, 1);
    auto *saldo = new QGroupBox(QStringLiteral("Saldo"), this);
    auto *filaSaldo = new QHBoxLayout(saldo);
    filaSaldo->addWidget(new QLabel(QStringLiteral("Importe:"), saldo));
    lblImporte = new QLabel(saldo);
    lblImporte->setObjectName(QStringLiteral("lblImporte"));
    QFont negrita = lblImporte->font();
    negrita.setBold(true);
    lblImporte->setFont(negrita);
    lblImporte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    filaSaldo->addWidget(lblImporte, 1);
    caja->addWidget(saldo);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnConsultar = new QPushButton(QStringLiteral("Consultar Saldo"), this);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnConsultar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    // Consultar is enabled only while at least one row is selected; it starts disabled below.
    connect(lvDependencias, &QTreeWidget::itemSelectionChanged, this,
            [this] { btnConsultar->setEnabled(!lvDependencias->selectedItems().isEmpty()); });
    connect(btnConsultar, &QPushButton::clicked, this, &TfrmSaldoPorDependencia::Consultar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    btnConsultar->setEnabled(false);
}

TfrmSaldoPorDependencia::~TfrmSaldoPorDependencia()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmSaldoPorDependencia::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmSaldoPorDependencia::Preparar(const QStringList &)
{
    TCursorEspera espera;
    // The date defaults to the service object's system date, not the computer's clock. The
    // arguments are ignored.
    dtpFecha->setDate(Mutual().FechaSistema());
    lblImporte->clear();
    CargarListaDependencias(lvDependencias, Mutual(), this);
    // The reloaded rows start unselected, so the button is disabled again.
    btnConsultar->setEnabled(false);
    return true;
}

void TfrmSaldoPorDependencia::Consultar()
{
    const QStringList ids = DependenciasElegidas(lvDependencias);
    // With no employer selected there is nothing to ask for.
    if (ids.isEmpty())
        return;
    // Cleared first, so a failure leaves no amount from the previous query.
    lblImporte->clear();
    try {
        // The wait cursor ends with the try block, so it is gone before a failure message is
        // shown.
        TCursorEspera espera;
        lblImporte->setText(FormatearImporte(
            true,
            TServicioInformesDependencias(Mutual()).SaldoDependencias(ids, dtpFecha->date())));
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo calcular el saldo"), e);
    }
}
