#include "loans/fModificacionIntereses.h"

#include "ui_fModificacionIntereses.h"

#include "core/uPeriodo.h"
#include "members/USocioActivo.h"
#include "ui/UCursorEspera.h"

TfrmModificacionIntereses::TfrmModificacionIntereses(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmModificacionIntereses>();
    ui->setupUi(this);
    for (QLineEdit *soloLectura : {ui->txtSocio, ui->txtPeriodo, ui->txtInteresComputado})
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
    CMutual *m = m_mutual ? m_mutual : MutualActual();
    if (!m)
        throw EMutualError(QStringLiteral("No hay conexión con la base de datos"));
    return *m;
}

bool TfrmModificacionIntereses::Preparar(const QStringList &)
{
    const auto socio = SocioActivoDe(Mutual()).Socio();
    if (!socio)
        throw EFormcalcular(QStringLiteral("Debe seleccionar un Socio"));
    auto modificacion = std::make_unique<TModificacionIntereses>(Mutual());
    {
        TCursorEspera espera;
        if (!modificacion->Cargar(socio->codigo, false))
            throw EFormcalcular(modificacion->Fallo());
    }
    m_modificacion = std::move(modificacion);
    ui->txtSocio->setText(socio->apellido + QStringLiteral(", ") + socio->nombre);
    ui->txtPeriodo->setText(PeriodoAMesAnio(m_modificacion->Periodo()));
    ui->txtInteresComputado->setText(m_modificacion->InteresComputado().Texto(2));
    ui->txtNuevoInteres->setText(m_modificacion->InteresComputado().Texto(2));
    ui->txtNuevoInteres->setEnabled(true);
    ui->btnGrabar->setEnabled(true);
    ui->txtNuevoInteres->setFocus();
    ui->txtNuevoInteres->selectAll();
    return true;
}

void TfrmModificacionIntereses::GrabarClick()
{
    if (!m_modificacion)
        return;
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
