/*
 * Qt form for editing each bank's return codes. Widgets pass user actions to the
 * TEdicionCodigosRetorno held in m_edicion, which owns the data and the rules, and the form then
 * redraws from what it answers. Preparar must run first, because it creates the editor, loads
 * banks and types and picks the first bank; until then every slot returns early on a null
 * m_edicion. m_llenando is set while the form refills its own lists or fields, so the signals
 * those changes raise neither reach the editor nor recompute the buttons halfway through.
 */
#include "collections/fABMCodigosRetorno.h"

#include "ui_fABMCodigosRetorno.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fComboSeleccion.h"

#include <QComboBox>

TfrmABMCodigosRetorno::TfrmABMCodigosRetorno(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmABMCodigosRetorno>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvCodigosRetorno,
                         {QStringLiteral("Código"), QStringLiteral("Descripción")}, {90, 360});
    PrepararListaReporte(ui->lvBancos, {QStringLiteral("Código"), QStringLiteral("Descripción")},
                         {90, 300});
    // lvBancos is filled in Preparar but stays hidden; the bank is chosen through cbBanco.
    ui->lvBancos->hide();
    connect(ui->cbBanco, &QComboBox::activated, this, &TfrmABMCodigosRetorno::ElegirBanco);
    connect(ui->lvCodigosRetorno, &QTreeWidget::itemSelectionChanged, this,
            &TfrmABMCodigosRetorno::SeleccionCambiada);
    connect(ui->txtCodigo, &QLineEdit::textChanged, this,
            &TfrmABMCodigosRetorno::ActualizarAcciones);
    connect(ui->txtDescripcion, &QLineEdit::textChanged, this,
            &TfrmABMCodigosRetorno::ActualizarAcciones);
    connect(ui->cbTipo, &QComboBox::currentIndexChanged, this,
            &TfrmABMCodigosRetorno::ActualizarAcciones);
    connect(ui->btnNuevo, &QPushButton::clicked, this, &TfrmABMCodigosRetorno::NuevoClick);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmABMCodigosRetorno::GrabarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &TfrmABMCodigosRetorno::CancelarClick);
    connect(ui->btnCopiar, &QPushButton::clicked, this, &TfrmABMCodigosRetorno::CopiarClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // At this point m_edicion is null, so every action button starts disabled and lblNuevoRegistro
    // is hidden.
    ActualizarAcciones();
}

TfrmABMCodigosRetorno::~TfrmABMCodigosRetorno() = default;

CMutual &TfrmABMCodigosRetorno::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmABMCodigosRetorno::Preparar(const QStringList &)
{
    // Each call to Preparar builds a new editor, so calling it again discards any edit in
    // progress.
    m_edicion = std::make_unique<TEdicionCodigosRetorno>(Mutual());
    TCursorEspera espera;
    // Clearing cbTipo emits currentIndexChanged, which is wired to ActualizarAcciones; the flag
    // stops that from running against an empty form.
    m_llenando = true;
    ui->cbBanco->clear();
    ui->lvBancos->clear();
    ui->cbTipo->clear();
    ui->lvCodigosRetorno->clear();
    m_llenando = false;
    MostrarCampos({});
    // Banks and types load separately: a failure is shown and the form carries on with whatever
    // lists the editor holds.
    try {
        m_edicion->CargarBancos();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los bancos"), e);
    }
    try {
        m_edicion->CargarTipos();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los tipos de códigos de retorno"),
                     e);
    }
    m_llenando = true;
    for (const auto &b : m_edicion->Bancos()) {
        ui->cbBanco->addItem(b.descripcion, b.valor);
        AgregarItem(ui->lvBancos, b.valor, {b.descripcion});
    }
    for (const auto &t : m_edicion->Tipos())
        ui->cbTipo->addItem(t.descripcion, t.valor);
    // Index -1 leaves the type blank until a code is shown or typed.
    ui->cbTipo->setCurrentIndex(-1);
    m_llenando = false;
    if (!m_edicion->Bancos().isEmpty()) {
        // QComboBox::activated fires only on user interaction, so setting the index here raises
        // nothing; ElegirBanco is called by hand to load the first bank's codes.
        ui->cbBanco->setCurrentIndex(0);
        ElegirBanco(0);
    }
    ActualizarAcciones();
    return true;
}

TCamposCodigoRetorno TfrmABMCodigosRetorno::Campos() const
{
    // The type travels as the combo index, not its stored data. MostrarCampos sets it back the
    // same way, with -1 meaning no type.
    return {ui->txtCodigo->text(), ui->txtDescripcion->text(), ui->cbTipo->currentIndex()};
}

void TfrmABMCodigosRetorno::MostrarCampos(const TCamposCodigoRetorno &campos)
{
    // The previous flag value is restored rather than cleared, so a caller that is already filling
    // stays in filling mode.
    const bool antes = m_llenando;
    m_llenando = true;
    ui->txtCodigo->setText(campos.codigo);
    ui->txtDescripcion->setText(campos.descripcion);
    ui->cbTipo->setCurrentIndex(campos.tipo);
    m_llenando = antes;
    // The buttons are recomputed once after all three fields are set, because the field signals
    // were muted while setting them.
    ActualizarAcciones();
}

void TfrmABMCodigosRetorno::LlenarCodigos()
{
    m_llenando = true;
    ui->lvCodigosRetorno->clear();
    for (const TCodigoRetorno &c : m_edicion->Codigos())
        AgregarItem(ui->lvCodigosRetorno, c.codigo, {c.descripcion}, -1,
                    QStringList{c.tipoAnalitica, c.idAnalitica});
    // The editor's selection is restored while m_llenando is still set, so SeleccionCambiada does
    // not send it back to the editor.
    if (const int i = m_edicion->Seleccion(); i >= 0)
        SeleccionarItem(ui->lvCodigosRetorno->topLevelItem(i));
    m_llenando = false;
}

void TfrmABMCodigosRetorno::ElegirBanco(int indice)
{
    if (!m_edicion || m_llenando)
        return;
    try {
        // Even if loading the codes fails, the list is redrawn from whatever the editor now holds,
        // and the fields are cleared.
        m_edicion->ElegirBanco(indice);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los códigos de retorno"), e);
    }
    LlenarCodigos();
    MostrarCampos({});
}

void TfrmABMCodigosRetorno::SeleccionCambiada()
{
    if (!m_edicion || m_llenando)
        return;
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvCodigosRetorno);
    const int indice = item ? ui->lvCodigosRetorno->indexOfTopLevelItem(item) : -1;
    try {
        MostrarCampos(m_edicion->Seleccionar(indice));
    } catch (const EfrmABMCodigosRetornoError &e) {
        MensajeError(e.Mensaje(), windowTitle());
        MostrarCampos({});
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar el código de retorno"), e);
        MostrarCampos({});
    }
}

void TfrmABMCodigosRetorno::NuevoClick()
{
    if (!m_edicion || !m_edicion->PuedeNuevo())
        return;
    m_llenando = true;
    // The selection is cleared with the flag set, so no Seleccionar call goes out before Nuevo.
    ui->lvCodigosRetorno->clearSelection();
    ui->lvCodigosRetorno->setCurrentItem(nullptr);
    m_llenando = false;
    MostrarCampos(m_edicion->Nuevo());
    ui->txtDescripcion->setFocus();
}

void TfrmABMCodigosRetorno::GrabarClick()
{
    if (!m_edicion || !m_edicion->PuedeGrabar(Campos()))
        return;
    // The mode is read before Grabar, which may change it. It decides both whether the fields are
    // cleared after the save and which failure text is shown.
    const bool alta = m_edicion->Modo() == TModoCodigosRetorno::Nuevo;
    try {
        TCursorEspera espera;
        const QString aviso = m_edicion->Grabar(Campos());
        LlenarCodigos();
        if (alta)
            MostrarCampos({});
        if (!aviso.isEmpty())
            MensajeAdvertencia(aviso, windowTitle());
    } catch (const std::exception &e) {
        // After a failed save the list is redrawn anyway, so it shows the editor's state and not
        // the typed values.
        LlenarCodigos();
        MostrarFallo(this,
                     alta ? QStringLiteral("No se pudo dar de alta el registro")
                          : QStringLiteral("No se pudo modificar el registro"),
                     e);
    }
    ActualizarAcciones();
}

void TfrmABMCodigosRetorno::CancelarClick()
{
    if (!m_edicion)
        return;
    try {
        MostrarCampos(m_edicion->Cancelar());
    } catch (const EfrmABMCodigosRetornoError &e) {
        MensajeError(e.Mensaje(), windowTitle());
        MostrarCampos({});
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar el código de retorno"), e);
        MostrarCampos({});
    }
}

void TfrmABMCodigosRetorno::CopiarClick()
{
    if (!m_edicion || !m_edicion->PuedeCopiar())
        return;
    // The list is taken once and indexed by the dialog's choice, so the combo entries must keep
    // the same order as otros.
    const auto otros = m_edicion->BancosParaCopiar();
    TfrmComboSeleccion eleccion(this);
    eleccion.setWindowTitle(windowTitle());
    eleccion.AsignarLeyenda(QStringLiteral("Seleccione un banco"));
    for (const auto &b : otros)
        eleccion.Combo()->addItem(b.descripcion, b.valor);
    eleccion.Combo()->setCurrentIndex(0);
    // Indice is below zero when nothing is chosen, for example when there is no other bank to copy
    // from.
    if (eleccion.exec() != QDialog::Accepted || eleccion.Indice() < 0)
        return;
    try {
        TCursorEspera espera;
        m_edicion->Copiar(otros[eleccion.Indice()].valor);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron copiar los códigos de retorno"), e);
    }
    LlenarCodigos();
    MostrarCampos({});
}

void TfrmABMCodigosRetorno::ActualizarAcciones()
{
    if (m_llenando)
        return;
    const bool hay = m_edicion != nullptr;
    ui->btnNuevo->setEnabled(hay && m_edicion->PuedeNuevo());
    ui->btnGrabar->setEnabled(hay && m_edicion->PuedeGrabar(Campos()));
    ui->btnCopiar->setEnabled(hay && m_edicion->PuedeCopiar());
    // Deleting is never offered.
    ui->btnEliminar->setEnabled(false);
    ui->btnCancelar->setEnabled(hay);
    ui->lblNuevoRegistro->setVisible(hay && m_edicion->Modo() == TModoCodigosRetorno::Nuevo);
}
