/*
 * Implements the period dialog. The text in the name field decides whether Aceptar is enabled.
 * PrepararAlta and PrepararModificacion reset the fields before each use, and Nombre and Cerrado
 * read them back. Aceptar closes the dialog only when the button is enabled and AlAceptar, if set,
 * returns true.
 */
#include "accounting/fPeriodo.h"

#include "ui_fPeriodo.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "core/uTipos.h"

#include <QLineEdit>

TfrmPeriodo::TfrmPeriodo(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmPeriodo>();
    ui->setupUi(this);
    // The line edit inside the name widget drives the button. If the widget has no inner line
    // edit, the button is updated only by the constructor and the Preparar calls.
    if (auto *campo = ui->txtNombre->findChild<QLineEdit *>())
        connect(campo, &QLineEdit::textChanged, this, &TfrmPeriodo::ActualizarAceptar);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmPeriodo::AceptarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ActualizarAceptar();
}

TfrmPeriodo::~TfrmPeriodo() = default;

void TfrmPeriodo::PrepararAlta()
{
    ui->txtNombre->AsignarPeriodo(QString());
    ui->txtNombre->setEnabled(true);
    ui->rbAbierto->setChecked(true);
    ui->txtNombre->setFocus();
    ActualizarAceptar();
}

void TfrmPeriodo::PrepararModificacion(const QString &nombre, bool cerrado)
{
    ui->txtNombre->AsignarPeriodo(MesAnioAPeriodo(nombre));
    // In a modification the name is locked, so only the open or closed state can be changed.
    ui->txtNombre->setEnabled(false);
    (cerrado ? ui->rbCerrado : ui->rbAbierto)->setChecked(true);
    ActualizarAceptar();
}

QString TfrmPeriodo::Nombre() const
{
    return ui->txtNombre->Texto();
}

bool TfrmPeriodo::Cerrado() const
{
    return ui->rbCerrado->isChecked();
}

void TfrmPeriodo::ActualizarAceptar()
{
    bool digitos = false;
    // Any single digit enables Aceptar: "ab" leaves it disabled, while "0" or "1/" enables it.
    for (QChar c : ui->txtNombre->Texto())
        digitos = digitos || c.isDigit();
    ui->btnAceptar->setEnabled(digitos);
}

void TfrmPeriodo::AceptarClick()
{
    // A click that arrives while the button is disabled is ignored.
    if (!ui->btnAceptar->isEnabled())
        return;
    if (AlAceptar && !AlAceptar())
        return;
    accept();
}
