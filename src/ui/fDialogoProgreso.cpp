/*
 * Progress dialog over TDialogoTrabajo. The cancel button, the acCancelar action and reject all
 * lead to the caller's handler. Without a handler the action and the button are disabled. A close
 * caused by the end of the job goes straight through reject.
 */
#include "ui/fDialogoProgreso.h"

#include "ui_fDialogoProgreso.h"

TfrmDialogoProgreso::TfrmDialogoProgreso(QWidget *padre) : TDialogoTrabajo(padre)
{
    ui = std::make_unique<Ui::TfrmDialogoProgreso>();
    ui->setupUi(this);
    acCancelar = new QAction(QStringLiteral("&Cancelar"), this);
    acCancelar->setObjectName(QStringLiteral("acCancelar"));
    // The button follows the action's enabled state, so disabling acCancelar from outside also
    // disables the button.
    connect(acCancelar, &QAction::changed, this,
            [this] { ui->btnCancelar->setEnabled(acCancelar->isEnabled()); });
    connect(ui->btnCancelar, &QPushButton::clicked, acCancelar, &QAction::trigger);
    // Through the button or the action, the handler runs without closing the dialog, unlike the
    // Escape path in reject.
    connect(acCancelar, &QAction::triggered, this, [this] {
        if (m_alCancelar)
            m_alCancelar();
    });
    // The dialog starts with no handler, so cancelling stays disabled until a caller sets one.
    AsignarAlCancelar(nullptr);
}

void TfrmDialogoProgreso::AsignarAlCancelar(std::function<void()> alCancelar)
{
    m_alCancelar = std::move(alCancelar);
    acCancelar->setEnabled(bool(m_alCancelar));
    ui->btnCancelar->setEnabled(bool(m_alCancelar));
}

void TfrmDialogoProgreso::reject()
{
    // Escape and the window's close button end here.
    if (CerrandoPorFin()) {
        TDialogoTrabajo::reject();
        return;
    }
    // With no handler, or with the action disabled, Escape and the close button are ignored and
    // the dialog stays open.
    if (!m_alCancelar || !acCancelar->isEnabled())
        return;
    // The dialog is closed before the handler runs.
    TDialogoTrabajo::reject();
    m_alCancelar();
}

TfrmDialogoProgreso::~TfrmDialogoProgreso() = default;

void TfrmDialogoProgreso::AsignarLeyenda(const QString &texto)
{
    ui->lblLeyenda->setText(texto);
}

QProgressBar *TfrmDialogoProgreso::Barra() const
{
    return ui->BarraProgreso;
}
