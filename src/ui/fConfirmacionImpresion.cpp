/*
 * Three-answer dialog. Each button stores its answer in m_respuesta and closes the dialog:
 * Cancelar by reject, the other two by accept. Preguntar resets the answer, runs the dialog
 * modally and returns what was stored, so one instance can be asked again and again.
 */
#include "ui/fConfirmacionImpresion.h"

#include "ui_fConfirmacionImpresion.h"

#include <QPushButton>
#include <QStyle>

TfrmConfirmacionImpresion::TfrmConfirmacionImpresion(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmConfirmacionImpresion>();
    ui->setupUi(this);
    // The question icon is sized to the style's message-box icon size.
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->imgIcono->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(lado, lado));
    auto responder = [this](TRespuesta r) {
        m_respuesta = r;
        // Only Cancelar rejects, so exec's result alone tells a cancel apart from either of the
        // other answers.
        r == Cancelar ? reject() : accept();
    };
    connect(ui->btnSi, &QPushButton::clicked, this, [responder] { responder(Continuar); });
    connect(ui->btnNo, &QPushButton::clicked, this, [responder] { responder(Reimprimir); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, [responder] { responder(Cancelar); });
}

TfrmConfirmacionImpresion::~TfrmConfirmacionImpresion() = default;

TfrmConfirmacionImpresion::TRespuesta TfrmConfirmacionImpresion::Preguntar()
{
    // Closing the window (Escape) counts as "Cancelar".
    m_respuesta = Cancelar;
    // Sí starts with the focus, so a key press acts on it first.
    ui->btnSi->setFocus();
    exec();
    return m_respuesta;
}
