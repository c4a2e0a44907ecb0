/*
 * Runs the dialog that adds a fiscal year or renames one. PrepararAlta and PrepararModificacion
 * fill the name and the two period editors, converting between "mm/yyyy" and the editors' values;
 * on a rename the range is locked. Each period change is checked with
 * TEdicionEjercicios::ValidarRango and rolled back to the previous value when the check fails, and
 * an invalid entry is reported and restored. Aceptar confirms what is still being typed, then asks
 * the AlAceptar callback, if one is set, before it accepts.
 */
#include "accounting/fAMEjercicio.h"

#include "ui_fAMEjercicio.h"

#include "accounting/UEdicionEjercicios.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"

TfrmAMEjercicio::TfrmAMEjercicio(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmAMEjercicio>();
    ui->setupUi(this);
    connect(ui->txtNombre, &QLineEdit::textChanged, this, &TfrmAMEjercicio::ActualizarAceptar);
    // The lambdas tell the shared handlers which field sent the signal, so only that field is
    // rolled back or restored.
    connect(ui->txtDesde, &TEditPeriodo::PeriodoCambiado, this,
            [this](const QString &n, const QString &a) { PeriodoCambiado(n, a, true); });
    connect(ui->txtHasta, &TEditPeriodo::PeriodoCambiado, this,
            [this](const QString &n, const QString &a) { PeriodoCambiado(n, a, false); });
    connect(ui->txtDesde, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &m) { PeriodoInvalido(m, true); });
    connect(ui->txtHasta, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &m) { PeriodoInvalido(m, false); });
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmAMEjercicio::AceptarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ActualizarAceptar();
}

TfrmAMEjercicio::~TfrmAMEjercicio() = default;

void TfrmAMEjercicio::PrepararAlta(const QString &desde, const QString &hasta)
{
    ui->txtNombre->clear();
    ui->txtDesde->AsignarPeriodo(MesAnioAPeriodo(desde));
    ui->txtHasta->AsignarPeriodo(MesAnioAPeriodo(hasta));
    ui->txtDesde->setEnabled(true);
    ui->txtHasta->setEnabled(true);
    ui->txtNombre->setFocus();
}

void TfrmAMEjercicio::PrepararModificacion(const QString &nombre, const QString &desde,
                                           const QString &hasta)
{
    ui->txtNombre->setText(nombre);
    ui->txtDesde->AsignarPeriodo(MesAnioAPeriodo(desde));
    ui->txtHasta->AsignarPeriodo(MesAnioAPeriodo(hasta));
    // On a modification only the name can change, in line with ModificarEjercicio, which edits the
    // name alone.
    ui->txtDesde->setEnabled(false);
    ui->txtHasta->setEnabled(false);
    ui->txtNombre->setFocus();
}

QString TfrmAMEjercicio::Nombre() const
{
    return ui->txtNombre->text();
}

QString TfrmAMEjercicio::Desde() const
{
    return PeriodoAMesAnio(ui->txtDesde->Periodo());
}

QString TfrmAMEjercicio::Hasta() const
{
    return PeriodoAMesAnio(ui->txtHasta->Periodo());
}

void TfrmAMEjercicio::ActualizarAceptar()
{
    // Only an empty name blocks Aceptar; the range is kept valid one field at a time.
    ui->btnAceptar->setEnabled(!ui->txtNombre->text().isEmpty());
}

void TfrmAMEjercicio::PeriodoCambiado(const QString &nuevo, const QString &anterior, bool esDesde)
{
    Q_UNUSED(nuevo);
    try {
        // Checks the pair as both fields now stand. For example, desde 05/2024 with hasta 03/2024
        // raises, and the field just changed goes back to anterior.
        TEdicionEjercicios::ValidarRango(Desde(), Hasta());
    } catch (const EValida &e) {
        // When TituloMensajes is set, it replaces the window title as the message caption.
        MensajeError(e.Mensaje(), TituloMensajes.isEmpty() ? windowTitle() : TituloMensajes);
        (esDesde ? ui->txtDesde : ui->txtHasta)->AsignarPeriodo(anterior);
    }
}

void TfrmAMEjercicio::PeriodoInvalido(const QString &motivo, bool esDesde)
{
    MensajeError(motivo, TituloMensajes.isEmpty() ? windowTitle() : TituloMensajes);
    (esDesde ? ui->txtDesde : ui->txtHasta)->Restaurar();
}

void TfrmAMEjercicio::AceptarClick()
{
    if (ui->txtNombre->text().isEmpty())
        return;
    // What is still being typed in a period field counts.
    ui->txtDesde->Confirmar();
    ui->txtHasta->Confirmar();
    // A false return from AlAceptar keeps the dialog open with its entries. Without a callback the
    // dialog accepts directly.
    if (AlAceptar && !AlAceptar())
        return;
    accept();
}
