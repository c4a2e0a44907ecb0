#include "members/fCuilDuplicado.h"

#include "shell/UListaReporte.h"

TfrmCuilDuplicado::TfrmCuilDuplicado(QWidget *padre) : QDialog(padre)
{
    setupUi(this);
    PrepararListaReporte(lvCuil,
                         {QStringLiteral("Código"), QStringLiteral("Apellido"),
                          QStringLiteral("Nombre"), QStringLiteral("Dependencia"),
                          QStringLiteral("Legajo")},
                         {80, 120, 120, 140, 80});
    connect(btnContinuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCuilDuplicado::Mostrar(const QString &cuil, const cRecSet *socios)
{
    lblCUIL->setText(cuil);
    lvCuil->clear();
    for (const cRecSet *r = socios; r; r = r->Siguiente())
        AgregarItem(lvCuil, r->Valor(QStringLiteral("id_analitica")),
                    {r->Valor(QStringLiteral("apellido")), r->Valor(QStringLiteral("nombre")),
                     r->Valor(QStringLiteral("descripcion")), r->Valor(QStringLiteral("legajo"))});
}
