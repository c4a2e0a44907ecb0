/*
 * Shows, for one member, the loan instalments a renewal would cancel and the plans that could lend
 * afterwards, all computed by TRenovacionPrestamo and only displayed here. Choosing a member in
 * the search frame calls SocioElegido, which builds a new renovation and computes it in current
 * mode. The two radio buttons recompute it in the other mode, and editing the approved amount
 * recalculates it. Every change ends in Mostrar, which rebuilds both lists and totals from the
 * renovation. m_llenando is set while the form is filled, so the handlers it would trigger return
 * early.
 */
#include "loans/fPosibilidadesRenovacionPrestamo.h"

#include "ui_fPosibilidadesRenovacionPrestamo.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "ui/UCursorEspera.h"
#include "ui/UListaReporte.h"

#include <QVBoxLayout>

TfrmPosibilidadesRenovacionPrestamo::TfrmPosibilidadesRenovacionPrestamo(QWidget *padre)
    : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmPosibilidadesRenovacionPrestamo>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvDeudas,
                         {QStringLiteral("Fecha"), QStringLiteral("Plan"), QStringLiteral("Cuota"),
                          QStringLiteral("Vencimiento"), QStringLiteral("Importe"),
                          QStringLiteral("Importe a Pagar")},
                         {85, 300, 50, 90, 100, 110});
    PrepararListaReporte(ui->lvPlanes,
                         {QStringLiteral("Plan"), QStringLiteral("Cant. Cuotas"),
                          QStringLiteral("Importe Máximo"), QStringLiteral("Cuota")},
                         {340, 90, 130, 110});
    // The amount columns are right-aligned in the header here and in each row in Mostrar, so the
    // two stay in line.
    for (int c : {4, 5})
        ui->lvDeudas->headerItem()->setTextAlignment(c, Qt::AlignRight);
    for (int c : {1, 2, 3})
        ui->lvPlanes->headerItem()->setTextAlignment(c, Qt::AlignRight);
    auto *caja = new QVBoxLayout(ui->frSocioLugar);
    caja->setContentsMargins(0, 0, 0, 0);
    m_socio = new TframeBusquedaSocio(ui->frSocioLugar);
    m_socio->setObjectName(QStringLiteral("frBusquedaSocio"));
    caja->addWidget(m_socio);
    m_socio->OnSocioChange = [this] { SocioElegido(); };
    // With click-only focus, tabbing skips this field.
    ui->txtPrimerPeriodo->setFocusPolicy(Qt::ClickFocus);
    // toggled fires for the button losing the check as well as the one gaining it; acting only on
    // the true edge gives one recalculation per switch.
    connect(ui->rbActual, &QRadioButton::toggled, this, [this](bool activo) {
        if (activo)
            ModoElegido();
    });
    connect(ui->rbSiguiente, &QRadioButton::toggled, this, [this](bool activo) {
        if (activo)
            ModoElegido();
    });
    connect(ui->txtAprobado, &QLineEdit::editingFinished, this,
            &TfrmPosibilidadesRenovacionPrestamo::AprobadoEditado);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmPosibilidadesRenovacionPrestamo::~TfrmPosibilidadesRenovacionPrestamo()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmPosibilidadesRenovacionPrestamo::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmPosibilidadesRenovacionPrestamo::Preparar(const QStringList &)
{
    // Dropping the old renovation first means ModoElegido and AprobadoEditado do nothing until a
    // member has been processed.
    m_socio->AsignarMutual(&Mutual());
    m_renovacion.reset();
    const auto activo = SocioActivoDe(Mutual()).Socio();
    m_socio->AsignarCodigoSocio(activo ? activo->codigo : QString());
    // An empty code still needs a renovation, without a member, so Mostrar has something to show;
    // with a member, loading is left to the frame's change callback.
    if (!activo)
        SocioElegido();
    return true;
}

void TfrmPosibilidadesRenovacionPrestamo::SocioElegido()
{
    std::shared_ptr<cSocio> socio;
    try {
        // On a load failure the error is shown and socio stays null, so the renovation below is
        // still built, just without a member.
        if (!m_socio->CodigoSocio().isEmpty())
            socio = TServicioSocios(Mutual()).CargarSocio(m_socio->CodigoSocio());
    } catch (const std::exception &e) {
        MensajeError(MensajeDe(e), windowTitle());
    }
    m_renovacion = std::make_unique<TRenovacionPrestamo>(Mutual(), socio);
    // Checking rbActual would fire ModoElegido; the flag stops that, and the explicit ModoActual
    // calculation below runs once instead.
    m_llenando = true;
    ui->rbActual->setChecked(true);
    m_llenando = false;
    {
        TCursorEspera espera;
        m_renovacion->Calcular(TRenovacionPrestamo::ModoActual);
    }
    Mostrar();
    if (socio)
        ui->lvPlanes->setFocus();
}

void TfrmPosibilidadesRenovacionPrestamo::Mostrar()
{
    const TRenovacionPrestamo &r = *m_renovacion;
    m_llenando = true;
    // With no member, the approved amount and the cut-off group are disabled and the first period
    // is blank.
    ui->txtAprobado->setEnabled(r.TieneSocio());
    ui->grpCorte->setEnabled(r.TieneSocio());
    ui->txtAprobado->setText(r.Aprobado().Texto(2));
    ui->txtPrimerPeriodo->setText(r.TieneSocio() ? r.PrimerPeriodo().TextoMesAnio() : QString());
    ui->lvDeudas->clear();
    for (const TCuotaRenovacion &c : r.Cuotas()) {
        auto *item = AgregarItem(ui->lvDeudas, FechaATexto(c.fecha),
                                 {c.plan, QString::number(c.cuota), FechaATexto(c.vencimiento),
                                  c.importe.Texto(2), c.aPagar.Texto(2)});
        for (int col : {4, 5})
            item->setTextAlignment(col, Qt::AlignRight);
    }
    ui->lvPlanes->clear();
    for (const TPlanRenovacion &p : r.Planes()) {
        auto *item =
            AgregarItem(ui->lvPlanes, p.plan,
                        {QString::number(p.cuotas), p.importeMaximo.Texto(2), p.cuota.Texto(2)});
        for (int col : {1, 2, 3})
            item->setTextAlignment(col, Qt::AlignRight);
    }
    ui->lblTotal->setText(r.TotalAPagar().Texto(2));
    ui->lblEntregar->setText(r.ValoresAEntregar().Texto(2));
    m_llenando = false;
}

void TfrmPosibilidadesRenovacionPrestamo::ModoElegido()
{
    // Returns while there is no renovation yet, or while Mostrar or SocioElegido are setting
    // controls.
    if (!m_renovacion || m_llenando)
        return;
    TCursorEspera espera;
    m_renovacion->Calcular(ui->rbSiguiente->isChecked() ? TRenovacionPrestamo::ModoSiguiente
                                                        : TRenovacionPrestamo::ModoActual);
    Mostrar();
}

void TfrmPosibilidadesRenovacionPrestamo::AprobadoEditado()
{
    if (!m_renovacion || m_llenando)
        return;
    // editingFinished also fires when focus merely leaves the field; unchanged text, compared
    // after trimming with the two-decimal rendering, skips the recalculation.
    if (ui->txtAprobado->text().trimmed() == m_renovacion->Aprobado().Texto(2))
        return;
    m_renovacion->CambiarAprobado(ui->txtAprobado->text());
    Mostrar();
}
