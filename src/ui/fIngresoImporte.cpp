/*
 * Asks the user for a money amount and, optionally, a date. Callers set the legend, initial
 * amount, maximum, allowed sign and date request before exec, which refuses to run without a
 * legend. showEvent fills the widgets from that state. Aceptar parses the text, checks it with
 * ImporteValido and lets AlValidar veto it; only then does it store the amount and close with
 * accept.
 */
#include "ui/fIngresoImporte.h"

#include "ui_fIngresoImporte.h"

#include "core/uFunciones.h"

#include <cstdlib>

namespace {
// Amounts are compared in whole cents of their absolute value.
int64_t Centavos(Currency importe)
{
    return std::llabs(importe.Centavos());
}
} // namespace

TfrmIngresoImporte::TfrmIngresoImporte(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmIngresoImporte>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmIngresoImporte::Aceptar);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIngresoImporte::AsignarPedirFecha(bool pedir, const QDate &fecha)
{
    m_pedirFecha = pedir;
    m_fecha = fecha;
}

int TfrmIngresoImporte::exec()
{
    if (ui->lblLeyenda->text().isEmpty())
        throw EValida(QStringLiteral("Leyenda vacía"));
    return QDialog::exec();
}

void TfrmIngresoImporte::showEvent(QShowEvent *e)
{
    ui->txtImporte->setText(FormatearImporte(true, m_importe));
    ui->lblFecha->setVisible(m_pedirFecha);
    ui->dtpFecha->setVisible(m_pedirFecha);
    if (m_pedirFecha)
        ui->dtpFecha->setDate(m_fecha.isValid() ? m_fecha : QDate::currentDate());
    ui->txtImporte->selectAll();
    ui->txtImporte->setFocus();
    QDialog::showEvent(e);
}

bool TfrmIngresoImporte::ImporteValido(Currency importe) const
{
    // Zero is never accepted. Example: maximum 100.00, sign "N", input -150.00: the sign passes,
    // but 15000 cents exceed 10000, so the amount is refused.
    if (Centavos(importe) == 0)
        return false;
    // The allowed sign holds with or without a maximum.
    if (m_signo == QLatin1String("P") && importe.Signo() < 0)
        return false;
    if (m_signo == QLatin1String("N") && importe.Signo() > 0)
        return false;
    return Centavos(m_maximo) == 0 || Centavos(importe) <= Centavos(m_maximo);
}

void TfrmIngresoImporte::Aceptar()
{
    const auto leido = Currency::DesdeTexto(ui->txtImporte->text());
    if (!leido) {
        MensajeError(QStringLiteral("El valor en Importe no es válido"), windowTitle());
        return;
    }
    const Currency importe = *leido;
    if (!ImporteValido(importe)) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), windowTitle());
        return;
    }
    bool aceptar = true;
    // The picker's date is taken whenever a callback exists, so AlValidar sees the date the entry
    // would be accepted with.
    if (AlValidar || m_pedirFecha)
        m_fecha = ui->dtpFecha->date();
    if (AlValidar)
        AlValidar(aceptar, m_fecha);
    if (!aceptar)
        return;
    // Stored only after every check has passed, so a rejected or cancelled entry keeps the
    // previous amount.
    m_importe = importe;
    accept();
}

TfrmIngresoImporte::~TfrmIngresoImporte() = default;

void TfrmIngresoImporte::AsignarLeyenda(const QString &texto)
{
    ui->lblLeyenda->setText(texto);
}
