/*
 * Runs the manual intake dialog: a member search, a result chosen among three radio buttons, a
 * collected amount and an optional expected amount. The dialog keeps no rows itself: each button
 * passes the work to a callback set by its owner (OnAgregar, OnQuitar, OnAnterior, OnSiguiente).
 * It then asks the owner for its selection state through OnEstadoNavegacion and enables the
 * buttons from the answer. Mostrar fills the fields from a row the owner picked, and
 * ActualizarAcciones runs after each change that can affect the buttons.
 */
#include "collections/fIngresoManualCobranza.h"

#include "ui_fIngresoManualCobranza.h"

#include "core/uFunciones.h"

#include <QButtonGroup>

TfrmIngresoManualCobranza::TfrmIngresoManualCobranza(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmIngresoManualCobranza>();
    ui->setupUi(this);
    // The button ids are the TTipoCobranza values themselves, so Resultado turns checkedId back
    // into the enum with a cast; a group with nothing checked gives -1.
    m_resultado = new QButtonGroup(this);
    m_resultado->addButton(ui->rbTotal, tcTotal);
    m_resultado->addButton(ui->rbParcial, tcParcial);
    m_resultado->addButton(ui->rbRechazada, tcRechazada);
    // OnSocioChange is a plain callback of the search widget, not a signal, so this lambda is how
    // a member change reaches ActualizarAcciones.
    ui->BusquedaSocio->OnSocioChange = [this] { ActualizarAcciones(); };
    connect(m_resultado, &QButtonGroup::idClicked, this,
            &TfrmIngresoManualCobranza::ActualizarAcciones);
    connect(ui->txtImporte, &QLineEdit::textChanged, this,
            &TfrmIngresoManualCobranza::ActualizarAcciones);
    connect(ui->btnAgregar, &QPushButton::clicked, this, &TfrmIngresoManualCobranza::AgregarClick);
    // After the owner removes a row or moves the selection, the buttons are recomputed because the
    // selection's position may have changed.
    connect(ui->btnQuitar, &QPushButton::clicked, this, [this] {
        if (OnQuitar)
            OnQuitar();
        ActualizarAcciones();
    });
    connect(ui->btnAnterior, &QPushButton::clicked, this, [this] {
        if (OnAnterior)
            OnAnterior();
        ActualizarAcciones();
    });
    connect(ui->btnSiguiente, &QPushButton::clicked, this, [this] {
        if (OnSiguiente)
            OnSiguiente();
        ActualizarAcciones();
    });
    connect(ui->btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Sets the starting state; with no OnEstadoNavegacion assigned yet, navigation and Quitar
    // start disabled.
    ActualizarAcciones();
}

TfrmIngresoManualCobranza::~TfrmIngresoManualCobranza() = default;

void TfrmIngresoManualCobranza::AsignarMutual(CMutual *mutual)
{
    ui->BusquedaSocio->AsignarMutual(mutual);
}

QString TfrmIngresoManualCobranza::Codigo() const
{
    return ui->BusquedaSocio->CodigoSocio();
}

TTipoCobranza TfrmIngresoManualCobranza::Resultado() const
{
    const int id = m_resultado->checkedId();
    // -1 from checkedId means no result is chosen; it maps to tcNoProcesar, which
    // ActualizarAcciones treats as not ready.
    return id < 0 ? tcNoProcesar : TTipoCobranza(id);
}

QString TfrmIngresoManualCobranza::Importe() const
{
    return ui->txtImporte->text();
}

QString TfrmIngresoManualCobranza::ImporteEsperado() const
{
    return ui->txtImporteEsperado->text();
}

QString TfrmIngresoManualCobranza::Observaciones() const
{
    return ui->txtObs->text();
}

void TfrmIngresoManualCobranza::Mostrar(const QString &codigo, const QString &observaciones,
                                        TTipoCobranza resultado, const QString &importe,
                                        const QString &importeEsperado)
{
    ui->BusquedaSocio->AsignarCodigoSocio(codigo);
    ui->txtObs->setText(observaciones);
    // An exclusive group will not let every button be unchecked, so exclusivity is lifted while
    // clearing; a result with no button in the group then leaves all of them unchecked.
    m_resultado->setExclusive(false);
    for (QAbstractButton *b : m_resultado->buttons())
        b->setChecked(false);
    m_resultado->setExclusive(true);
    if (QAbstractButton *b = m_resultado->button(resultado))
        b->setChecked(true);
    ui->txtImporte->setText(importe);
    ui->txtImporteEsperado->setText(importeEsperado);
    ActualizarAcciones();
}

void TfrmIngresoManualCobranza::ActualizarAcciones()
{
    ui->btnAgregar->setEnabled(!Codigo().isEmpty() && Resultado() != tcNoProcesar &&
                               !Importe().trimmed().isEmpty());
    // These defaults mean no selection when the owner set no OnEstadoNavegacion; the callback
    // overwrites the three flags by reference.
    bool hay = false, primero = true, ultimo = true;
    if (OnEstadoNavegacion)
        OnEstadoNavegacion(hay, primero, ultimo);
    ui->btnAnterior->setEnabled(hay && !primero);
    ui->btnSiguiente->setEnabled(hay && !ultimo);
    ui->btnQuitar->setEnabled(hay);
}

void TfrmIngresoManualCobranza::AgregarClick()
{
    // Returns at once while the button is disabled, so from here on member, result and amount are
    // known to be filled.
    if (!ui->btnAgregar->isEnabled())
        return;
    const auto importe = Currency::DesdeTexto(Importe().trimmed());
    const QString textoEsperado = ImporteEsperado().trimmed();
    // An empty expected amount becomes a default-constructed Currency, while a non-empty one must
    // parse; both amounts are rounded to cents before the owner gets them.
    const auto esperado = textoEsperado.isEmpty() ? std::optional<Currency>(Currency())
                                                  : Currency::DesdeTexto(textoEsperado);
    if (!importe || !esperado) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), windowTitle());
        return;
    }
    if (OnAgregar)
        OnAgregar(Codigo(), ui->BusquedaSocio->NombreSocio(), Observaciones(),
                  esperado->RedondeadoACentavos(), importe->RedondeadoACentavos(), Resultado());
    // Recomputed because OnAgregar may have changed the owner's rows and selection.
    ActualizarAcciones();
}
