/*
 * Shows the installation parameters in a list, together with the selected one's name and value,
 * and saves edits to the value. The data and the selection are kept by TEdicionParametros, which
 * Preparar creates; the form only displays what it returns. Selecting a row calls Seleccionar,
 * Cancelar reloads the row, and Grabar saves and then rebuilds the list. m_llenando marks changes
 * made by the code itself, so the selection and text handlers ignore them. Until Preparar runs,
 * m_edicion is null and the handlers do nothing.
 */
#include "admin/fParametros.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmParametros::TfrmParametros(QWidget *padre) : TfrmBaseAdmin(QStringLiteral("Parámetros"), padre)
{
    auto *principal = new QVBoxLayout(this);
    m_lista = Lista(QStringLiteral("lvParametros"),
                    {QStringLiteral("Nombre"), QStringLiteral("Valor")}, {420, 200});
    principal->addWidget(m_lista, 1);
    auto *campos = new QFormLayout;
    m_nombre = new QLineEdit(this);
    m_nombre->setObjectName(QStringLiteral("txtNombre"));
    m_nombre->setReadOnly(true);
    m_nombre->setFocusPolicy(Qt::ClickFocus);
    m_valor = new QLineEdit(this);
    m_valor->setObjectName(QStringLiteral("txtValor"));
    m_valor->setMaxLength(50);
    campos->addRow(QStringLiteral("Nombre:"), m_nombre);
    campos->addRow(QStringLiteral("Valor:"), m_valor);
    principal->addLayout(campos);
    auto *botones = new QHBoxLayout;
    m_btnGrabar = Boton(QStringLiteral("Grabar"), QStringLiteral("btnGrabar"));
    auto *cancelar = Boton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    auto *salir = Boton(QStringLiteral("Salir"), QStringLiteral("btnSalir"));
    botones->addWidget(m_btnGrabar);
    botones->addWidget(cancelar);
    botones->addStretch(1);
    botones->addWidget(salir);
    principal->addLayout(botones);
    // Selections made while LlenarLista rebuilds the list are ignored, so they do not call
    // Seleccionar again.
    connect(m_lista, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_llenando || !m_edicion)
            return;
        const int i = Indice(m_lista);
        Mostrar([this, i] { return m_edicion->Seleccionar(i); });
    });
    connect(m_valor, &QLineEdit::textChanged, this, [this] { ActualizarAcciones(); });
    connect(m_btnGrabar, &QPushButton::clicked, this, &TfrmParametros::GrabarClick);
    connect(cancelar, &QPushButton::clicked, this, &TfrmParametros::CancelarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    resize(700, 560);
    ActualizarAcciones();
}

TfrmParametros::~TfrmParametros()
{
    // The selection and text handlers return early while widgets are torn down, instead of
    // reaching into m_edicion.
    m_llenando = true;
}

bool TfrmParametros::Preparar(const QStringList &)
{
    // A failure while loading is shown, but Preparar still returns true, with whatever list the
    // edition holds and blank fields.
    m_edicion = std::make_unique<TEdicionParametros>(Mutual());
    {
        TCursorEspera espera;
        try {
            m_edicion->Preparar();
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudieron buscar los parámetros"), e);
        }
    }
    LlenarLista();
    Mostrar([] { return TDatosParametro{}; });
    return true;
}

void TfrmParametros::LlenarLista()
{
    // The previous value is restored rather than cleared, so a caller that had already set the
    // flag keeps it.
    const bool antes = m_llenando;
    m_llenando = true;
    m_lista->clear();
    if (m_edicion) {
        for (const TFilaParametro &p : m_edicion->Parametros())
            AgregarItem(m_lista, p.nombre, {p.valor}, -1, p.id);
        // The row the edition holds as selected is selected again, so it stays highlighted after a
        // save.
        if (const int i = m_edicion->Seleccion(); i >= 0)
            SeleccionarItem(m_lista->topLevelItem(i));
    }
    m_llenando = antes;
}

// Both kinds of failure leave d default-constructed, so the fields go blank. An
// EfrmParametrosError shows only its own message, and other exceptions are shown as failures. The
// fields are written with m_llenando set, so textChanged does not call ActualizarAcciones, which
// then runs once at the end.
void TfrmParametros::Mostrar(const std::function<TDatosParametro()> &leer)
{
    TDatosParametro d;
    try {
        d = leer();
    } catch (const EfrmParametrosError &e) {
        MensajeError(e.Mensaje(), windowTitle());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar el parámetro"), e);
    }
    m_llenando = true;
    m_nombre->setText(d.nombre);
    m_valor->setText(d.valor);
    m_llenando = false;
    ActualizarAcciones();
}

void TfrmParametros::GrabarClick()
{
    // This is a public slot, so it applies the same PuedeGrabar check that enables the button.
    if (!m_edicion || !m_edicion->PuedeGrabar({m_nombre->text(), m_valor->text()}))
        return;
    try {
        TCursorEspera espera;
        m_edicion->Grabar(m_valor->text());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo modificar el registro"), e);
    }
    // The list is rebuilt even after a failure, so it shows what m_edicion holds.
    LlenarLista();
    ActualizarAcciones();
}

void TfrmParametros::CancelarClick()
{
    if (m_edicion)
        Mostrar([this] { return m_edicion->Cancelar(); });
}

void TfrmParametros::ActualizarAcciones()
{
    if (m_llenando)
        return;
    m_btnGrabar->setEnabled(m_edicion &&
                            m_edicion->PuedeGrabar({m_nombre->text(), m_valor->text()}));
}
