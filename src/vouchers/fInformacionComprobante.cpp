/*
 * Builds a modal dialog of bold value labels, one caption per row with one or more labels in it,
 * and fills them in a fixed order from a TInformacionComprobante. TMostrarInformacionComprobante
 * reads the voucher through TServicioImpresionComprobantes. A read error or a missing voucher is
 * reported with an error message. Otherwise it shows the dialog and waits until it is closed.
 */
#include "vouchers/fInformacionComprobante.h"

#include "core/uFunciones.h"
#include "vouchers/UImpresionComprobantes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Titulo = QStringLiteral("Información del Comprobante");
}

TfrmInformacionComprobante::TfrmInformacionComprobante(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("TfrmInformacionComprobante"));
    setWindowTitle(Titulo);
    auto *caja = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The number is how many labels the row gets: 1+1+1+1+1+3+1+1+2+1+1 = 14. That matches the 14
    // texts in Mostrar, taken in order, so "Analítica:" shows type, code and name, and "Usuario:"
    // shows id and name.
    const QList<QPair<QString, int>> filas{
        {QStringLiteral("Comprobante:"), 1},     {QStringLiteral("Tipo:"), 1},
        {QStringLiteral("Importe:"), 1},         {QStringLiteral("Fecha contable:"), 1},
        {QStringLiteral("Fecha de emisión"), 1}, {QStringLiteral("Analítica:"), 3},
        {QStringLiteral("Observaciones:"), 1},   {QStringLiteral("Cant. de impresiones:"), 1},
        {QStringLiteral("Usuario:"), 2},         {QStringLiteral("Creado:"), 1},
        {QStringLiteral("Ultimo acceso:"), 1}};
    for (const auto &[caption, n] : filas) {
        auto *linea = new QHBoxLayout;
        for (int i = 0; i < n; ++i) {
            auto *l = new QLabel;
            // The name is taken from the count before the append, so labels run lblValor0 to
            // lblValor13 in creation order.
            l->setObjectName(QStringLiteral("lblValor%1").arg(m_valores.size()));
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            m_valores << l;
            linea->addWidget(l);
        }
        linea->addStretch();
        form->addRow(caption, linea);
    }
    caja->addLayout(form);
    caja->addWidget(new QLabel(QStringLiteral("Detalles adicionales:")));
    memDetalles = new QPlainTextEdit;
    memDetalles->setObjectName(QStringLiteral("memDetalles"));
    memDetalles->setReadOnly(true);
    caja->addWidget(memDetalles);
    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"));
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    caja->addLayout(botones);
}

void TfrmInformacionComprobante::Mostrar(const TInformacionComprobante &i)
{
    const QStringList textos{i.numero,        i.tipo,          i.importe,     i.fechaContable,
                             i.fechaEmision,  i.tipoAnalitica, i.idAnalitica, i.analitica,
                             i.observaciones, i.impreso,       i.idUsuario,   i.usuario,
                             i.creado,        i.ultimoAcceso};
    // Walking only up to the shorter list means a count mismatch leaves labels unchanged instead
    // of indexing past either list.
    for (int k = 0; k < m_valores.size() && k < textos.size(); ++k)
        m_valores[k]->setText(textos[k]);
    // Each entry of detalles becomes its own line in the read-only box.
    memDetalles->setPlainText(i.detalles.join(QLatin1Char('\n')));
}

void TMostrarInformacionComprobante::Mostrar(const QString &id, QWidget *padre)
{
    std::optional<TInformacionComprobante> info;
    try {
        info = TServicioImpresionComprobantes(m).Informacion(id);
    } catch (const EMutualError &e) {
        MensajeError(
            QStringLiteral("No se pudo leer el comprobante. %1").arg(QString::fromUtf8(e.what())),
            Titulo);
        return;
    }
    // An empty result means the service found nothing for that id, which is reported apart from
    // the read failure above.
    if (!info) {
        MensajeError(QStringLiteral("No se encontró el comprobante %1").arg(id), Titulo);
        return;
    }
    // The dialog lives on the stack, and exec blocks until Aceptar or a close.
    TfrmInformacionComprobante dialogo(padre);
    dialogo.Mostrar(*info);
    dialogo.exec();
}
