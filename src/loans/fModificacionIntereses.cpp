/*
 * Lets the user pick a member and replace the interest computed for them with a new value, through
 * a TModificacionIntereses built for each chosen member. The search frame's OnSocioChange calls
 * SocioElegido, which loads a fresh model and keeps it only if Cargar succeeds, and the fields and
 * the save button follow that result. GrabarClick passes the typed value to the model, checks
 * PuedeGrabar, and after a save locks the entry until another member is chosen.
 */
#include "loans/fModificacionIntereses.h"

#include "ui_fModificacionIntereses.h"

#include "core/uPeriodo.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "ui/UCursorEspera.h"

#include <QVBoxLayout>

TfrmModificacionIntereses::TfrmModificacionIntereses(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmModificacionIntereses>();
    ui->setupUi(this);
    // The search frame fills the placeholder frame from the designer file with no margins.
    auto *caja = new QVBoxLayout(ui->frSocioLugar);
    caja->setContentsMargins(0, 0, 0, 0);
    m_socio = new TframeBusquedaSocio(ui->frSocioLugar);
    m_socio->setObjectName(QStringLiteral("frBusquedaSocio"));
    caja->addWidget(m_socio);
    m_socio->OnSocioChange = [this] { SocioElegido(); };
    // With ClickFocus, these display fields are left out of the tab order.
    for (QLineEdit *soloLectura : {ui->txtPeriodo, ui->txtInteresComputado})
        soloLectura->setFocusPolicy(Qt::ClickFocus);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmModificacionIntereses::GrabarClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmModificacionIntereses::~TfrmModificacionIntereses()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmModificacionIntereses::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmModificacionIntereses::Preparar(const QStringList &)
{
    m_socio->AsignarMutual(&Mutual());
    // Drops the model from any earlier run. With no active member, SocioElegido is called directly
    // so the fields are cleared and disabled.
    m_modificacion.reset();
    const auto activo = SocioActivoDe(Mutual()).Socio();
    m_socio->AsignarCodigoSocio(activo ? activo->codigo : QString());
    if (!activo)
        SocioElegido();
    return true;
}

void TfrmModificacionIntereses::SocioElegido()
{
    auto modificacion = std::make_unique<TModificacionIntereses>(Mutual());
    bool cargado = false;
    if (!m_socio->CodigoSocio().isEmpty()) {
        TCursorEspera espera;
        cargado = modificacion->Cargar(m_socio->CodigoSocio());
    }
    // A failed or skipped load leaves m_modificacion null, which GrabarClick checks.
    m_modificacion = cargado ? std::move(modificacion) : nullptr;
    ui->txtPeriodo->setText(cargado ? PeriodoAMesAnio(m_modificacion->Periodo()) : QString());
    ui->txtInteresComputado->setText(cargado ? m_modificacion->InteresComputado().Texto(2)
                                             : QString());
    // The new-interest box starts with the computed value, so saving without an edit writes the
    // same figure.
    ui->txtNuevoInteres->setText(ui->txtInteresComputado->text());
    ui->txtNuevoInteres->setEnabled(cargado);
    ui->btnGrabar->setEnabled(cargado);
    if (cargado) {
        ui->txtNuevoInteres->setFocus();
        ui->txtNuevoInteres->selectAll();
    }
}

void TfrmModificacionIntereses::GrabarClick()
{
    if (!m_modificacion)
        return;
    // When the typed value is rejected, focus returns to the box with its text selected for
    // retyping.
    if (!m_modificacion->FijarNuevoInteres(ui->txtNuevoInteres->text())) {
        ui->txtNuevoInteres->setFocus();
        ui->txtNuevoInteres->selectAll();
        return;
    }
    if (!m_modificacion->PuedeGrabar())
        return;
    TCursorEspera espera;
    if (m_modificacion->Grabar()) {
        ui->txtNuevoInteres->setEnabled(false);
        ui->btnGrabar->setEnabled(false);
        ui->btnSalir->setFocus();
    }
}
