/*
 * Offers a modal choice between the original amount of a fixed benefit and one of its later period
 * assignments, and installs that choice as a voucher's callback. The observer's constructor places
 * a lambda in the voucher's OnElegirImporte. When the voucher calls it, ElegirImporte runs the
 * dialog and writes the answer back through reference arguments, recording in m_consultado that it
 * asked and in m_aceptado how the dialog ended. Registrar installs a factory that gives each
 * voucher its own observer, parented to the window active at that moment.
 */
#include "loans/fSeleccionImportePrestacionFija.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmSeleccionImportePrestacionFija::TfrmSeleccionImportePrestacionFija(
    QWidget *padre, const QList<TAsignacionImportePeriodo> &asignaciones)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("TfrmSeleccionImportePrestacionFija"));
    setWindowTitle(QStringLiteral("Seleccione el importe"));
    auto *caja = new QVBoxLayout(this);
    caja->addWidget(new QLabel(
        QStringLiteral("Existe más de una asignación de importe para esta prestación fija.")));
    caja->addWidget(new QLabel(QStringLiteral("Por favor, indique cuál desea imprimir:")));
    rbOriginal = new QRadioButton(QStringLiteral("La asignación original"));
    rbOriginal->setObjectName(QStringLiteral("rbOriginal"));
    rbPosterior = new QRadioButton(QStringLiteral("Una asignación posterior"));
    rbPosterior->setObjectName(QStringLiteral("rbPosterior"));
    // The original amount is preselected; the list stays disabled until rbPosterior is checked,
    // and the toggled connection below disables it again when rbPosterior is unchecked.
    rbOriginal->setChecked(true);
    lvAsignaciones = new QTreeWidget;
    lvAsignaciones->setObjectName(QStringLiteral("lvAsignaciones"));
    lvAsignaciones->setRootIsDecorated(false);
    lvAsignaciones->setHeaderLabels({QStringLiteral("Período"), QStringLiteral("Importe")});
    for (const TAsignacionImportePeriodo &a : asignaciones)
        new QTreeWidgetItem(lvAsignaciones, {a.Periodo.TextoMesAnio(), a.Importe.Texto(2)});
    // The first row is made current, so choosing a later assignment without clicking picks the
    // first one; an empty list leaves nothing current.
    if (lvAsignaciones->topLevelItemCount() > 0)
        lvAsignaciones->setCurrentItem(lvAsignaciones->topLevelItem(0));
    lvAsignaciones->setEnabled(false);
    caja->addWidget(rbOriginal);
    caja->addWidget(rbPosterior);
    caja->addWidget(lvAsignaciones);
    auto *botones = new QHBoxLayout;
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"));
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    caja->addLayout(botones);
    connect(rbPosterior, &QRadioButton::toggled, lvAsignaciones, &QWidget::setEnabled);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSeleccionImportePrestacionFija::~TfrmSeleccionImportePrestacionFija() = default;

bool TfrmSeleccionImportePrestacionFija::Original() const
{
    // Also true when no row is current, for example an empty list with rbPosterior checked, so
    // Elegida returns -1 instead of an invalid row.
    return rbOriginal->isChecked() || !lvAsignaciones->currentItem();
}

int TfrmSeleccionImportePrestacionFija::Elegida() const
{
    if (Original())
        return -1;
    // Rows were added one per assignment in list order, so the row index is the index into
    // asignaciones.
    return lvAsignaciones->indexOfTopLevelItem(lvAsignaciones->currentItem());
}

TObservadorComprobantePrestacionFija::TObservadorComprobantePrestacionFija(
    TComprobantePrestacionFija &comprobante, QWidget *ventana)
    : m_comprobante(comprobante), m_ventana(ventana)
{
    // The lambda captures this; the destructor clears OnElegirImporte so the voucher does not keep
    // calling a destroyed observer.
    m_comprobante.OnElegirImporte = [this](const QList<TAsignacionImportePeriodo> &a,
                                           bool &imprimir, TPeriodo &periodo, bool &original) {
        ElegirImporte(a, imprimir, periodo, original);
    };
}

TObservadorComprobantePrestacionFija::~TObservadorComprobantePrestacionFija()
{
    // The voucher may outlive its watcher.
    m_comprobante.OnElegirImporte = nullptr;
}

void TObservadorComprobantePrestacionFija::Registrar()
{
    IObservadorImportePrestacion::Registrar([](TComprobantePrestacionFija &comprobante) {
        return std::unique_ptr<IObservadorImportePrestacion>(
            new TObservadorComprobantePrestacionFija(comprobante, QApplication::activeWindow()));
    });
}

void TObservadorComprobantePrestacionFija::ElegirImporte(
    const QList<TAsignacionImportePeriodo> &asignaciones, bool &imprimir, TPeriodo &periodo,
    bool &original)
{
    // Set before the dialog runs, so it also records an attempt that was cancelled.
    m_consultado = true;
    TfrmSeleccionImportePrestacionFija dialogo(m_ventana, asignaciones);
    // On cancel or close the voucher is told not to print and the period is emptied; original is
    // left as it was.
    if (dialogo.exec() != QDialog::Accepted) {
        imprimir = false;
        periodo = TPeriodo();
        m_aceptado = false;
        return;
    }
    imprimir = true;
    original = dialogo.Original();
    const int k = dialogo.Elegida();
    // k is -1 for the original amount, which gives an empty TPeriodo; for example, k = 2 gives the
    // third assignment's period.
    periodo = k >= 0 ? asignaciones[k].Periodo : TPeriodo();
    m_aceptado = true;
}
