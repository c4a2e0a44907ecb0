/*
 * Shows the members who share a CUIL so the user can keep it or not: the constructor sets up a
 * five-column list and ties "Continuar" to accept and "Cancelar" to reject, and Mostrar writes the
 * CUIL and one row per record of the chain it receives.
 */
#include "members/fCuilDuplicado.h"

#include "ui_fCuilDuplicado.h"

#include "ui/UListaReporte.h"

TfrmCuilDuplicado::TfrmCuilDuplicado(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmCuilDuplicado>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvCuil,
                         {QStringLiteral("Código"), QStringLiteral("Apellido"),
                          QStringLiteral("Nombre"), QStringLiteral("Dependencia"),
                          QStringLiteral("Legajo")},
                         {80, 120, 120, 140, 80});
    connect(ui->btnContinuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCuilDuplicado::Mostrar(const QString &cuil, const cRecSet *socios)
{
    ui->lblCUIL->setText(cuil);
    // Emptied first, so a second call for another CUIL does not mix both lists; a null chain
    // leaves the list empty.
    ui->lvCuil->clear();
    for (const cRecSet *r = socios; r; r = r->Siguiente())
        AgregarItem(ui->lvCuil, r->Valor(QStringLiteral("id_analitica")),
                    {r->Valor(QStringLiteral("apellido")), r->Valor(QStringLiteral("nombre")),
                     r->Valor(QStringLiteral("descripcion")), r->Valor(QStringLiteral("legajo"))});
}

TfrmCuilDuplicado::~TfrmCuilDuplicado() = default;
