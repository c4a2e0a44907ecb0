/*
 * Asks for a nonzero amount, optionally of one sign and within a maximum, and optionally a date.
 * showEvent reloads the amount and shows or hides the date picker on every show, and exec refuses
 * to open without a legend. Aceptar parses and checks the amount, collects the date and lets
 * AlValidar veto before it stores the amount and closes.
 */
#include "shell/fIngresoImporte.h"

#include "core/uFunciones.h"

#include <cmath>

namespace {
// Amounts compared in cents, never as doubles.
qint64 Centavos(double importe)
{
    // Rounds to the nearest cent, so 0.004 gives 0 and counts as zero, and -5.5 gives 550.
    return std::llround(std::fabs(importe) * 100.0);
}
} // namespace

TfrmIngresoImporte::TfrmIngresoImporte(QWidget *padre) : QDialog(padre)
{
    setupUi(this);
    connect(btnAceptar, &QPushButton::clicked, this, &TfrmIngresoImporte::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIngresoImporte::AsignarPedirFecha(bool pedir, const QDate &fecha)
{
    m_pedirFecha = pedir;
    m_fecha = fecha;
}

int TfrmIngresoImporte::exec()
{
    if (lblLeyenda->text().isEmpty())
        throw EValida(QStringLiteral("Leyenda vacía"));
    return QDialog::exec();
}

void TfrmIngresoImporte::showEvent(QShowEvent *e)
{
    txtImporte->setText(FormatearImporte(true, m_importe));
    lblFecha->setVisible(m_pedirFecha);
    dtpFecha->setVisible(m_pedirFecha);
    if (m_pedirFecha)
        dtpFecha->setDate(m_fecha.isValid() ? m_fecha : QDate::currentDate());
    txtImporte->selectAll();
    txtImporte->setFocus();
    QDialog::showEvent(e);
}

bool TfrmIngresoImporte::ImporteValido(double importe) const
{
    if (Centavos(importe) == 0)
        return false;
    // The allowed sign holds with or without a maximum.
    if (m_signo == QLatin1String("P") && importe < 0)
        return false;
    if (m_signo == QLatin1String("N") && importe > 0)
        return false;
    // Only magnitudes are compared, and a zero maximum means no limit. With a maximum of 100, an
    // amount of -150 gives 15000 against 10000 and is rejected.
    return Centavos(m_maximo) == 0 || Centavos(importe) <= Centavos(m_maximo);
}

void TfrmIngresoImporte::Aceptar()
{
    double importe = 0;
    try {
        importe = TextoAReal(txtImporte->text(), QStringLiteral("Importe"));
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), windowTitle());
        return;
    }
    if (!ImporteValido(importe)) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), windowTitle());
        return;
    }
    bool aceptar = true;
    // The date is read whenever it was asked for or a handler may use it, and otherwise m_fecha
    // keeps the value it was given.
    if (AlValidar || m_pedirFecha)
        m_fecha = dtpFecha->date();
    if (AlValidar)
        AlValidar(aceptar, m_fecha);
    if (!aceptar)
        return;
    // Stored only after the handler accepts, so a veto leaves the previous amount in place.
    m_importe = importe;
    accept();
}
