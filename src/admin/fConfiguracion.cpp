/*
 * Shows and saves the workstation's configuration through a TEdicionConfiguracion. Preparar
 * creates it and reads the stored values into three fields, Grabar writes the fields back, and
 * Cancelar rereads them, discarding the edits. Failures are reported and the window stays open.
 */
#include "admin/fConfiguracion.h"

#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Builds a field of digits only, at most cantidad long: with 3 the pattern is \d{0,3}, so 12 is
// accepted while 12a and 1234 are not.
QLineEdit *Digitos(const QString &nombre, int cantidad, QWidget *padre)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setMaxLength(cantidad);
    t->setMaximumWidth(80);
    t->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(cantidad)), t));
    return t;
}
} // namespace

TfrmConfiguracion::TfrmConfiguracion(QWidget *padre)
    : TfrmBaseAdmin(QStringLiteral("Configuración"), padre)
{
    auto *principal = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    m_lugar = Digitos(QStringLiteral("txtLugarInstalacion"), 3, this);
    m_sucursal = Digitos(QStringLiteral("txtNumeroSucursal"), 4, this);
    m_descripcion = new QLineEdit(this);
    m_descripcion->setObjectName(QStringLiteral("txtDescripcionLugarInstalacion"));
    m_descripcion->setMaxLength(50);
    m_descripcion->setMinimumWidth(320);
    campos->addRow(QStringLiteral("Lugar de instalación:"), m_lugar);
    campos->addRow(QStringLiteral("Número de sucursal:"), m_sucursal);
    campos->addRow(QStringLiteral("Descripción"), m_descripcion);
    principal->addLayout(campos);
    principal->addStretch(1);
    auto *botones = new QHBoxLayout;
    auto *grabar = Boton(QStringLiteral("Grabar"), QStringLiteral("btnGrabar"));
    auto *cancelar = Boton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    auto *salir = Boton(QStringLiteral("Salir"), QStringLiteral("btnSalir"));
    botones->addWidget(grabar);
    botones->addWidget(cancelar);
    botones->addStretch(1);
    botones->addWidget(salir);
    principal->addLayout(botones);
    connect(grabar, &QPushButton::clicked, this, &TfrmConfiguracion::GrabarClick);
    connect(cancelar, &QPushButton::clicked, this, &TfrmConfiguracion::CancelarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmConfiguracion::~TfrmConfiguracion() = default;

bool TfrmConfiguracion::Preparar(const QStringList &)
{
    // Each call makes a new edition. The fields are emptied first, so a failed read shows nothing
    // rather than the values of a previous showing.
    m_edicion = std::make_unique<TEdicionConfiguracion>(Mutual());
    m_lugar->clear();
    m_sucursal->clear();
    m_descripcion->clear();
    Leer();
    return true;
}

void TfrmConfiguracion::Leer()
{
    if (!m_edicion)
        return;
    try {
        // The fields are set only after the whole read has returned, so a failure leaves them as
        // they were.
        const TConfiguracion c = m_edicion->Leer();
        m_lugar->setText(c.idlugar);
        m_descripcion->setText(c.Descripcion);
        m_sucursal->setText(c.Sucursal);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar la configuración"), e);
    }
}

void TfrmConfiguracion::GrabarClick()
{
    if (!m_edicion)
        return;
    try {
        // The cursor lives inside the try block, so it is gone before any failure is shown.
        TCursorEspera espera;
        m_edicion->Grabar(m_lugar->text(), m_sucursal->text(), m_descripcion->text());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo modificar el registro"), e);
    }
}

void TfrmConfiguracion::CancelarClick()
{
    // Rereads the stored values, dropping whatever was typed since.
    Leer();
}
