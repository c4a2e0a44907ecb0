/*
 * Shows a bound TAsignarFormasCobroPago in two report lists, the means offered and the assigned
 * lines, and hands every user action back to it. The buttons and the double click pass the
 * controller the selected index. The controller calls back through AlCambiar, which refreshes the
 * frame, and through Dialogos, which opens this frame's dialogs. Asociar installs both hooks, and
 * rebinding or destroying the frame clears them. Each list item stores its index in the
 * controller's Formas or Renglones list as its data, which is how a selection maps back to the
 * controller.
 */
#include "treasury/frFormaDeCobroPago.h"

#include "ui_frFormaDeCobroPago.h"

#include "treasury/fDatosCobranza.h"
#include "treasury/fDatosCobroPago.h"
#include "treasury/fSaldosExistentes.h"
#include "ui/UListaReporte.h"

TframeFormaDeCobroPago::TframeFormaDeCobroPago(QWidget *padre) : QWidget(padre)
{
    ui = std::make_unique<Ui::TframeFormaDeCobroPago>();
    ui->setupUi(this);
    // The means: their description, then what each line needs of them, hidden.
    QStringList formas = {QStringLiteral("Forma de Cobro/Pago")};
    // The header list ends up with 14 columns. Columns 1 to 13 receive each means' SubItems and
    // are hidden below.
    for (int i = 0; i < 13; ++i)
        formas << QString();
    PrepararListaReporte(ui->lvFormaCobro, formas, {200});
    for (int c = 1; c < formas.size(); ++c)
        ui->lvFormaCobro->setColumnHidden(c, true);
    // The lines: date, number, analytic, amount and payee shown; the rest kept hidden.
    QStringList renglones = {QStringLiteral("Fecha"), QStringLiteral("Número")};
    // The header list ends up with 23 columns. Only the columns given a header are shown (0, 1, 3,
    // 6 and 7); the loop below hides every column with an empty header.
    for (int i = 1; i < 22; ++i)
        renglones << QString();
    renglones[3] = QStringLiteral("Analítica");
    renglones[6] = QStringLiteral("Importe");
    renglones[7] = QStringLiteral("A orden de");
    PrepararListaReporte(ui->lvRboCobranza, renglones, {80, 80, 0, 150, 0, 0, 90, 150});
    for (int c = 0; c < renglones.size(); ++c)
        ui->lvRboCobranza->setColumnHidden(c, renglones[c].isEmpty());
    // The Importe header is right-aligned; Refrescar aligns each line's cell in column 6 the same
    // way.
    ui->lvRboCobranza->headerItem()->setTextAlignment(6, Qt::AlignRight);

    // With nothing selected the controller receives -1, and it decides what that means; with no
    // controller bound the click does nothing.
    connect(ui->btnAsignar, &QPushButton::clicked, this, [this] {
        if (m_controlador)
            m_controlador->AsignarForma(FormaSeleccionada());
    });
    connect(ui->btnQuitar, &QPushButton::clicked, this, [this] {
        if (m_controlador)
            m_controlador->QuitarForma(RenglonSeleccionado());
    });
    connect(ui->lvRboCobranza, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_controlador)
            m_controlador->ModificarForma(RenglonSeleccionado());
    });
    connect(ui->lvFormaCobro, &QTreeWidget::itemSelectionChanged, this,
            &TframeFormaDeCobroPago::ActualizarBotones);
    connect(ui->lvRboCobranza, &QTreeWidget::itemSelectionChanged, this,
            &TframeFormaDeCobroPago::ActualizarBotones);
    ActualizarBotones();
}

TframeFormaDeCobroPago::~TframeFormaDeCobroPago()
{
    // The controller is not owned and may outlive the frame, so its hooks are cleared to keep it
    // from calling this destroyed frame.
    if (m_controlador) {
        m_controlador->AlCambiar = nullptr;
        m_controlador->Dialogos = nullptr;
    }
}

void TframeFormaDeCobroPago::Asociar(TAsignarFormasCobroPago *controlador)
{
    // The previous controller loses its hooks only when a different one arrives; binding the same
    // controller again just reinstalls them.
    if (m_controlador && m_controlador != controlador) {
        m_controlador->AlCambiar = nullptr;
        m_controlador->Dialogos = nullptr;
    }
    m_controlador = controlador;
    // Unbound: Refrescar empties both lists and ActualizarBotones disables both buttons.
    if (!m_controlador) {
        Refrescar();
        return;
    }
    // The hooks are set before the controller's own Asociar, so any refresh or dialog it asks for
    // during Asociar reaches this frame. The final Refrescar shows its state even if Asociar never
    // calls AlCambiar.
    m_controlador->Dialogos = this;
    m_controlador->AlCambiar = [this] { Refrescar(); };
    m_controlador->Asociar();
    Refrescar();
}

int TframeFormaDeCobroPago::FormaSeleccionada() const
{
    const QTreeWidgetItem *item = ItemSeleccionado(ui->lvFormaCobro);
    // The item's data is the index Refrescar gave it; -1 when no means is selected.
    return item ? DatoItem(item).toInt() : -1;
}

int TframeFormaDeCobroPago::RenglonSeleccionado() const
{
    const QTreeWidgetItem *item = ItemSeleccionado(ui->lvRboCobranza);
    return item ? DatoItem(item).toInt() : -1;
}

void TframeFormaDeCobroPago::Refrescar()
{
    // The selection is read before clear() discards it, and is restored by index. For example, if
    // means 2 was selected, item 2 is selected again after the rebuild. The selected line is not
    // restored.
    const int forma = FormaSeleccionada();
    ui->lvFormaCobro->clear();
    ui->lvRboCobranza->clear();
    if (m_controlador) {
        ui->lvFormaCobro->headerItem()->setText(0, m_controlador->Titulo);
        for (int i = 0; i < m_controlador->Formas.size(); ++i) {
            QTreeWidgetItem *item =
                AgregarItem(ui->lvFormaCobro, m_controlador->Formas[i].descripcion,
                            m_controlador->Formas[i].SubItems(), -1, i);
            if (i == forma)
                SeleccionarItem(item);
        }
        for (int i = 0; i < m_controlador->Renglones.size(); ++i) {
            QTreeWidgetItem *item =
                AgregarItem(ui->lvRboCobranza, m_controlador->Renglones[i].Caption(),
                            m_controlador->Renglones[i].SubItems(), -1, i);
            // Column 6 is Importe; the header alignment set in the constructor applies only to the
            // header.
            item->setTextAlignment(6, Qt::AlignRight);
        }
        // Totals are shown with two decimals.
        ui->lblTotal->setText(m_controlador->Total().Texto(2));
        ui->lblAsignado->setText(m_controlador->Asignado().Texto(2));
        ui->lblRestante->setText(m_controlador->Restante().Texto(2));
    }
    ActualizarBotones();
}

void TframeFormaDeCobroPago::ActualizarBotones()
{
    // The controller decides whether the selected means, possibly -1, can be assigned; Quitar also
    // needs a selected line.
    ui->btnAsignar->setEnabled(m_controlador &&
                               m_controlador->ActualizarAsignar(FormaSeleccionada()));
    ui->btnQuitar->setEnabled(m_controlador && m_controlador->ActualizarQuitar() &&
                              RenglonSeleccionado() >= 0);
}

IDialogosFormas::TEleccionSaldos
TframeFormaDeCobroPago::ElegirSaldos(const QString &leyenda, const QList<TRenglonFormaPago> &saldos,
                                     QList<int> &elegidos)
{
    // A modal dialog on the stack, parented to the frame and gone when the call returns.
    TfrmSaldosExistentes dialogo(this);
    return dialogo.Elegir(leyenda, saldos, elegidos);
}

bool TframeFormaDeCobroPago::PedirDatos(TDatosCobroPago &datos)
{
    // The dialog receives the controller's Mutual, or nullptr when no controller is bound.
    TfrmDatosCobroPago dialogo(m_controlador ? &m_controlador->Mutual() : nullptr, this);
    return dialogo.Ejecutar(datos);
}

bool TframeFormaDeCobroPago::PedirCobranza(TDatosCobranza &datos)
{
    TfrmDatosCobranza dialogo(this);
    return dialogo.Ejecutar(datos);
}
