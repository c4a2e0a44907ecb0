/*
 * Date entry dialog. AsignarFecha shows a date in the mask. OK parses the displayed text, stores
 * the date and consults the optional AlValidar hook before accepting. Text that does not parse
 * shows an error and keeps the dialog open.
 */
#include "ui/fIngresoFecha.h"

#include "ui_fIngresoFecha.h"

#include "core/uFunciones.h"

TfrmIngresoFecha::TfrmIngresoFecha(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmIngresoFecha>();
    ui->setupUi(this);
    // Every position optional, blanks shown as spaces: the untouched mask reads "  /  /    ".
    ui->txtFecha->setInputMask(QStringLiteral("00/00/0000; "));
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmIngresoFecha::Aceptar);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIngresoFecha::AsignarFecha(const QDate &fecha)
{
    m_fecha = fecha;
    ui->txtFecha->setText(FechaATexto(fecha));
}

void TfrmIngresoFecha::Aceptar()
{
    // displayText keeps the mask's blanks in place, so an untouched field reaches CadenaAFecha as
    // the blank mask.
    const QString texto = ui->txtFecha->displayText();
    QDate fecha;
    try {
        fecha = CadenaAFecha(texto);
    } catch (const Exception &) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto), windowTitle());
        return;
    }
    // m_fecha is updated before the hook runs, so a date the hook refuses still replaces the value
    // Fecha() returns.
    m_fecha = fecha;
    bool aceptar = true;
    // The hook may set aceptar to false to keep the dialog open.
    if (AlValidar)
        AlValidar(aceptar, m_fecha);
    if (aceptar)
        accept();
}

TfrmIngresoFecha::~TfrmIngresoFecha() = default;

void TfrmIngresoFecha::AsignarLeyenda(const QString &texto)
{
    ui->lblLeyenda->setText(texto);
}
