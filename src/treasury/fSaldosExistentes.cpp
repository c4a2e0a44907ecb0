/*
 * Lists existing balances so the user can pick some or choose to enter the data by hand. Elegir
 * fills the list, runs the dialog modally and returns which button closed it. It also fills
 * elegidos with the saldos indices of the selected rows, stored as item data and sorted ascending.
 */
#include "treasury/fSaldosExistentes.h"

#include "ui_fSaldosExistentes.h"

#include "ui/UListaReporte.h"

TfrmSaldosExistentes::TfrmSaldosExistentes(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmSaldosExistentes>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvSaldos,
                         {QStringLiteral("Fecha"), QStringLiteral("Concepto"),
                          QStringLiteral("Cuota"), QStringLiteral("Importe")},
                         {80, 240, 50, 90});
    ui->lvSaldos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    using E = IDialogosFormas::TEleccionSaldos;
    connect(ui->btnAceptar, &QPushButton::clicked, this, [this] {
        m_eleccion = E::Aceptar;
        accept();
    });
    connect(ui->btnIngresarAMano, &QPushButton::clicked, this, [this] {
        m_eleccion = E::IngresarAMano;
        accept();
    });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Aceptar needs at least one selected row, while Ingresar a mano does not.
    connect(ui->lvSaldos, &QTreeWidget::itemSelectionChanged, this,
            [this] { ui->btnAceptar->setEnabled(!ui->lvSaldos->selectedItems().isEmpty()); });
}

TfrmSaldosExistentes::~TfrmSaldosExistentes() = default;

IDialogosFormas::TEleccionSaldos
TfrmSaldosExistentes::Elegir(const QString &leyenda, const QList<TRenglonFormaPago> &saldos,
                             QList<int> &elegidos)
{
    ui->lblLeyenda->setText(leyenda);
    ui->lvSaldos->clear();
    for (int i = 0; i < saldos.size(); ++i)
        AgregarItem(ui->lvSaldos, saldos[i].Caption(),
                    {saldos[i].leyenda, saldos[i].aplCuota, saldos[i].importe.Texto(2)}, -1, i);
    ui->btnAceptar->setEnabled(false);
    // Closing by Cancelar or reject returns Cancelar with elegidos left empty.
    m_eleccion = IDialogosFormas::TEleccionSaldos::Cancelar;
    elegidos.clear();
    if (exec() != QDialog::Accepted)
        return IDialogosFormas::TEleccionSaldos::Cancelar;
    for (QTreeWidgetItem *item : ui->lvSaldos->selectedItems())
        elegidos << DatoItem(item).toInt();
    std::sort(elegidos.begin(), elegidos.end());
    return m_eleccion;
}
