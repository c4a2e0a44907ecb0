/*
 * Accepts a date only when the masked text parses as one and the optional AlValidar handler leaves
 * aceptar true. An unparseable text shows an error and keeps the dialog open.
 */
#include "shell/fIngresoFecha.h"

#include "core/uFunciones.h"

TfrmIngresoFecha::TfrmIngresoFecha(QWidget *padre) : QDialog(padre)
{
    setupUi(this);
    // Every position optional, blanks shown as spaces: the untouched mask reads "  /  /    ".
    txtFecha->setInputMask(QStringLiteral("00/00/0000; "));
    connect(btnAceptar, &QPushButton::clicked, this, &TfrmIngresoFecha::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIngresoFecha::AsignarFecha(const QDate &fecha)
{
    m_fecha = fecha;
    txtFecha->setText(FechaATexto(fecha));
}

void TfrmIngresoFecha::Aceptar()
{
    // Unlike text(), displayText keeps the mask's blanks, so CadenaAFecha judges the field exactly
    // as shown.
    const QString texto = txtFecha->displayText();
    QDate fecha;
    try {
        fecha = CadenaAFecha(texto);
    } catch (const Exception &) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto), windowTitle());
        return;
    }
    // Stored before the handler runs, so a date the handler refuses still remains in Fecha().
    m_fecha = fecha;
    bool aceptar = true;
    if (AlValidar)
        AlValidar(aceptar, m_fecha);
    if (aceptar)
        accept();
}
