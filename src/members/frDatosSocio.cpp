/*
 * Shows the active member's name and an editable approved amount. Mostrar reads the member and
 * sets both amounts to its own. AprobadoIngresado checks what is typed against the limit derived
 * from that amount, keeps it in m_aprobado and fires OnAprobadoChange if it changed. A refused
 * entry puts the last accepted value back.
 */
#include "members/frDatosSocio.h"

#include "ui_frDatosSocio.h"

#include "ui/UNewForm.h"

#include "core/uFunciones.h"
#include "members/UEdicionSocio.h"
#include "members/USocio.h"
#include "members/USocioActivo.h"

TframeDatosSocio::TframeDatosSocio(QWidget *padre) : QWidget(padre)
{
    ui = std::make_unique<Ui::TframeDatosSocio>();
    ui->setupUi(this);
    connect(ui->txtAprobado, &QLineEdit::editingFinished, this,
            &TframeDatosSocio::AprobadoIngresado);
}

CMutual &TframeDatosSocio::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

QString TframeDatosSocio::Titulo() const
{
    const QString t = window()->windowTitle();
    return t.isEmpty() ? QStringLiteral("Orbelia") : t;
}

void TframeDatosSocio::Mostrar()
{
    const auto socio = SocioActivoDe(Mutual()).Socio();
    ui->lblApellido->setText(socio ? socio->apellido + QLatin1Char(',') : QString());
    ui->lblNombre->setText(socio ? socio->nombre : QString());
    // With no active member both labels are cleared and both amounts take a default Currency.
    m_aprobadoSocio = socio ? socio->aprobado : Currency();
    // Each call drops any adjusted amount and starts again from the member's own.
    m_aprobado = m_aprobadoSocio;
    ui->txtAprobado->setText(m_aprobado.Texto(2));
}

void TframeDatosSocio::AprobadoIngresado()
{
    const auto valor = Currency::DesdeTexto(ui->txtAprobado->text().trimmed());
    auto volver = [this] { ui->txtAprobado->setText(m_aprobado.Texto(2)); };
    if (!valor) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo());
        volver();
        return;
    }
    // The member form's rule, over the member's own approved amount: the value as typed
    // against the limit in cents.
    const TSessionBase *sesion = Mutual().Sesion();
    // The limit comes from m_aprobadoSocio, not from the last accepted value, so several raises in
    // a row cannot add up past it.
    if (*valor > LimiteAumentoAprobado(m_aprobadoSocio, sesion)) {
        MensajeError(MensajeAumentoNoAutorizado(sesion), Titulo());
        volver();
        return;
    }
    const bool cambio = *valor != m_aprobado;
    m_aprobado = *valor;
    ui->txtAprobado->setText(m_aprobado.Texto(2));
    // Typing the same amount again fires nothing.
    if (cambio && OnAprobadoChange)
        OnAprobadoChange();
}

TframeDatosSocio::~TframeDatosSocio()
{
    DesconectarDeHijos(this);
}

QString TframeDatosSocio::apellido() const
{
    return ui->lblApellido->text();
}

QString TframeDatosSocio::nombre() const
{
    return ui->lblNombre->text();
}
