/*
 * Drives a TRecibos controller from one form. Preparar builds and opens a new controller from the
 * option's arguments, hooks its change callbacks and fills the analytic type and account combos.
 * User edits go to the controller, which calls AlCambiar so Mostrar redraws everything from its
 * state. m_llenando marks the form's own filling so handlers don't feed values back. The form also
 * asks for amounts on the controller's behalf. After a save, Grabar turns into "Continuar", and
 * both it and a print reopen the screen with the saved arguments.
 */
#include "vouchers/fRecibos.h"

#include "ui_fRecibos.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "treasury/frFormaDeCobroPago.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fBusquedaGenerica.h"
#include "ui/fConfirmacionImpresion.h"
#include "ui/fIngresoImporte.h"
#include "vouchers/UConfirmacionImpresion.h"

#include <QVBoxLayout>

namespace {

const QStringList kColumnas = {QStringLiteral("Fecha"),       QStringLiteral("Comprobante"),
                               QStringLiteral("Concepto"),    QStringLiteral("Cuota"),
                               QStringLiteral("Vencimiento"), QStringLiteral("Importe")};

// Gives columns 1 to 5; the date goes in column 0 as the item text. The installment is zero-padded
// to two digits, so 3 becomes "03", and it is left blank when idComprob is empty.
QStringList SubItems(const TDeudaRecibo &d)
{
    return {d.comprobante, d.concepto,
            d.idComprob.isEmpty() ? QString()
                                  : QStringLiteral("%1").arg(d.cuota, 2, 10, QLatin1Char('0')),
            FechaATexto(d.vencimiento), d.importe.Texto(2)};
}

} // namespace

TfrmRecibos::TfrmRecibos(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmRecibos>();
    ui->setupUi(this);
    // Six widths, one per column, for both lists.
    PrepararListaReporte(ui->lvComprobantes, kColumnas, {85, 165, 90, 40, 85, 75});
    PrepararListaReporte(ui->lvAplicaciones, kColumnas, {85, 165, 90, 40, 85, 75});
    // Column 5 is Importe; the header is aligned here and each row in Mostrar.
    for (QTreeWidget *lv : {ui->lvComprobantes, ui->lvAplicaciones})
        lv->headerItem()->setTextAlignment(5, Qt::AlignRight);
    auto *caja = new QVBoxLayout(ui->frFormasLugar);
    caja->setContentsMargins(0, 0, 0, 0);
    m_frame = new TframeFormaDeCobroPago(ui->frFormasLugar);
    m_frame->setObjectName(QStringLiteral("frFormaDeCobroPago"));
    caja->addWidget(m_frame);
    // What is only shown is not a stop of the Tab key.
    for (QLineEdit *soloLectura : {ui->txtNombreAnalitica, ui->txtNombreCuenta, ui->txtNumero})
        soloLectura->setFocusPolicy(Qt::ClickFocus);

    connect(ui->txtFecha, &QLineEdit::editingFinished, this, &TfrmRecibos::FechaEditada);
    connect(ui->txtCodigoAnalitica, &QLineEdit::editingFinished, this,
            &TfrmRecibos::AnaliticaEditada);
    connect(ui->btnBuscarAnalitica, &QPushButton::clicked, this, &TfrmRecibos::BuscarAnalitica);
    connect(ui->cbCuenta, &QComboBox::activated, this, &TfrmRecibos::CuentaElegida);
    // The type goes to the controller only for user choices, and the screen is redrawn with
    // whatever the controller then holds.
    connect(ui->cbTipoAnalitica, &QComboBox::activated, this, [this](int indice) {
        if (!m_recibos || m_llenando)
            return;
        m_recibos->CambiarTipoAnalitica(ui->cbTipoAnalitica->itemData(indice).toString());
        Mostrar();
    });
    connect(ui->btnBuscarCuenta, &QPushButton::clicked, this, [this] {
        ui->cbCuenta->setFocus();
        ui->cbCuenta->showPopup();
    });
    connect(ui->btnAgregar, &QPushButton::clicked, this, [this] {
        if (!m_recibos)
            return;
        const QTreeWidgetItem *item = ItemSeleccionado(ui->lvComprobantes);
        // Item data is the row's index into Deudas, set in Mostrar; with no selection -1 is passed
        // and TRecibos decides what that means.
        m_recibos->Agregar(item ? DatoItem(item).toInt() : -1);
    });
    connect(ui->btnQuitar, &QPushButton::clicked, this, [this] {
        // Here the item data indexes Aplicaciones, and the same holds for the double-click below.
        const QTreeWidgetItem *item = ItemSeleccionado(ui->lvAplicaciones);
        if (m_recibos && item)
            m_recibos->Quitar(DatoItem(item).toInt());
    });
    connect(ui->lvAplicaciones, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) {
                if (m_recibos && item)
                    m_recibos->Modificar(DatoItem(item).toInt());
            });
    connect(ui->lvComprobantes, &QTreeWidget::itemSelectionChanged, this,
            &TfrmRecibos::ActualizarBotones);
    connect(ui->lvAplicaciones, &QTreeWidget::itemSelectionChanged, this,
            &TfrmRecibos::ActualizarBotones);
    // The text is copied into the controller only on user edits, so clearing it in Preparar
    // doesn't write back. The buttons are refreshed either way.
    connect(ui->txtObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        if (m_recibos && !m_llenando)
            m_recibos->Observaciones = ui->txtObservaciones->toPlainText();
        ActualizarBotones();
    });
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmRecibos::GrabarClick);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &TfrmRecibos::ImprimirClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmRecibos::~TfrmRecibos()
{
    DesconectarDeHijos(this);
    // The frame outlives the means it shows (they go with m_recibos first).
    m_frame->Asociar(nullptr);
}

CMutual &TfrmRecibos::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmRecibos::Preparar(const QStringList &argumentos)
{
    // Kept so "Continuar" and a finished print can reopen the screen the same way.
    m_argumentos = argumentos;
    // The new controller is opened before it replaces m_recibos. If Abrir fails, its ERecibos
    // becomes EFormcalcular and the current controller and screen stay as they were.
    auto recibos = std::make_unique<TRecibos>(Mutual());
    recibos->Dialogos = this;
    {
        TCursorEspera espera;
        try {
            recibos->Abrir(argumentos);
        } catch (const ERecibos &e) {
            throw EFormcalcular(e.Mensaje());
        }
    }
    // The frame leaves the old controller before it goes.
    m_frame->Asociar(nullptr);
    m_recibos = std::move(recibos);
    const TParametrosRecibo &p = m_recibos->Parametros();
    setWindowTitle(p.caption);
    ui->lblDeudas->setText(p.captionDeudas);
    ui->lblAplicaciones->setText(p.captionAplicaciones);
    ui->lblTituloTotalACobrar->setText(p.captionTotal);
    m_frame->Asociar(&m_recibos->Formas());
    // The frame shows the means; the form, the totals they change.
    m_recibos->Formas().AlCambiar = [this] {
        m_frame->Refrescar();
        MostrarTotales();
    };
    m_recibos->AlCambiar = [this] { Mostrar(); };
    m_recibos->Formas().FijarTotal(m_recibos->TotalACancelar());

    // Blocks the handlers while combos and fields are refilled for the new controller.
    m_llenando = true;
    ui->cbTipoAnalitica->clear();
    ui->cbCuenta->clear();
    try {
        for (const auto &[id, texto] : m_recibos->TiposAnalitica())
            ui->cbTipoAnalitica->addItem(texto, id);
        for (const auto &[id, texto] : m_recibos->CuentasContables())
            ui->cbCuenta->addItem(texto, id);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar las analíticas y las cuentas"), e);
    }
    ui->txtObservaciones->clear();
    ui->txtNumero->clear();
    ui->btnGrabar->setText(QStringLiteral("Grabar"));
    m_llenando = false;
    Mostrar();
    ui->txtCodigoAnalitica->setFocus();
    return true;
}

void TfrmRecibos::Mostrar()
{
    if (!m_recibos)
        return;
    m_llenando = true;
    ui->txtFecha->setText(FechaATexto(m_recibos->Fecha()));
    // findData gives -1 for a type that is not listed, which leaves the combo with no selection.
    ui->cbTipoAnalitica->setCurrentIndex(ui->cbTipoAnalitica->findData(m_recibos->TipoAnalitica()));
    ui->txtCodigoAnalitica->setText(m_recibos->IdAnalitica());
    ui->txtNombreAnalitica->setText(m_recibos->DescripcionAnalitica());
    const int cuenta = ui->cbCuenta->findData(m_recibos->Cuenta());
    ui->cbCuenta->setCurrentIndex(cuenta);
    // The name is everything after the first " - ", so "1101 - Caja" shows "Caja"; an account that
    // is not found clears it.
    ui->txtNombreCuenta->setText(cuenta >= 0 ? ui->cbCuenta->itemText(cuenta).section(" - ", 1)
                                             : QString());
    ui->lvComprobantes->clear();
    for (int i = 0; i < m_recibos->Deudas().size(); ++i) {
        const TDeudaRecibo &d = m_recibos->Deudas()[i];
        // Item data is the index into Deudas, which Agregar receives later.
        AgregarItem(ui->lvComprobantes, FechaATexto(d.fecha), SubItems(d), -1, i)
            ->setTextAlignment(5, Qt::AlignRight);
    }
    ui->lvAplicaciones->clear();
    for (int i = 0; i < m_recibos->Aplicaciones().size(); ++i) {
        const TDeudaRecibo &d = m_recibos->Aplicaciones()[i].deuda;
        AgregarItem(ui->lvAplicaciones, FechaATexto(d.fecha), SubItems(d), -1, i)
            ->setTextAlignment(5, Qt::AlignRight);
    }
    // The number is shown only once saved; Preparar clears it for a new receipt.
    if (m_recibos->Grabado())
        ui->txtNumero->setText(m_recibos->NumeroComprobante());
    m_llenando = false;
    MostrarTotales();
}

void TfrmRecibos::MostrarTotales()
{
    if (!m_recibos)
        return;
    ui->lblTotalACancelar->setText(m_recibos->TotalACancelar().Texto(2));
    ui->lblTotalACobrar->setText(m_recibos->TotalACobrar().Texto(2));
    ui->lblDiferencia->setText(m_recibos->Diferencia().Texto(2));
    ActualizarBotones();
}

void TfrmRecibos::ActualizarBotones()
{
    const bool hay = m_recibos != nullptr;
    // After a save the screen freezes too, since only Continuar and Imprimir remain useful.
    const bool abierto = hay && m_recibos->PeriodoAbierto() && !m_recibos->Grabado();
    // A closed or missing period freezes the screen until the date is changed.
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->grpAnalitica, ui->grpCuenta, ui->lvComprobantes,
                                          ui->lvAplicaciones, m_frame, ui->txtObservaciones})
        w->setEnabled(abierto);
    // Agregar depends on PuedeAgregar alone, not on the period check above.
    ui->btnAgregar->setEnabled(hay && m_recibos->PuedeAgregar());
    ui->btnQuitar->setEnabled(abierto && ItemSeleccionado(ui->lvAplicaciones));
    // Stays enabled after a save because the button then means "Continuar".
    ui->btnGrabar->setEnabled(hay && (m_recibos->Grabado() || m_recibos->PuedeGrabar()));
    ui->btnImprimir->setEnabled(hay && m_recibos->Grabado() &&
                                m_recibos->Parametros().Imprimible());
}

void TfrmRecibos::FechaEditada()
{
    if (!m_recibos || m_llenando)
        return;
    // A rejected date puts back the controller's date. The type is reselected either way, since
    // the controller may have changed it.
    if (!m_recibos->CambiarFecha(ui->txtFecha->text()))
        ui->txtFecha->setText(FechaATexto(m_recibos->Fecha()));
    ui->cbTipoAnalitica->setCurrentIndex(ui->cbTipoAnalitica->findData(m_recibos->TipoAnalitica()));
    ActualizarBotones();
}

void TfrmRecibos::AnaliticaEditada()
{
    if (!m_recibos || m_llenando)
        return;
    const QString codigo = ui->txtCodigoAnalitica->text().trimmed();
    // Leaving the field unchanged doesn't trigger a new lookup.
    if (codigo == m_recibos->IdAnalitica())
        return;
    try {
        // A code the controller rejects is replaced by the one it keeps.
        if (!m_recibos->CambiarAnalitica(codigo))
            ui->txtCodigoAnalitica->setText(m_recibos->IdAnalitica());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar la analítica"), e);
    }
}

void TfrmRecibos::BuscarAnalitica()
{
    if (!m_recibos)
        return;
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    busqueda.AsignarTipoAnalitica(m_recibos->TipoAnalitica());
    // Cancelling or choosing nothing leaves the analytic as it was.
    if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
        return;
    try {
        m_recibos->CambiarAnalitica(busqueda.ResultadoCodigo());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar la analítica"), e);
    }
}

void TfrmRecibos::CuentaElegida(int indice)
{
    if (!m_recibos || m_llenando)
        return;
    // A rejected account is undone by redrawing the combo from the controller.
    if (!m_recibos->CambiarCuenta(ui->cbCuenta->itemData(indice).toString()))
        Mostrar();
}

// Returns false on cancel and leaves importe and fecha untouched. A null fecha means no date is
// asked; otherwise the given date is offered and replaced by the one entered.
bool TfrmRecibos::PedirImporte(const QString &leyenda, Currency &importe, Currency maximo,
                               const QString &signo, QDate *fecha)
{
    TfrmIngresoImporte dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Importe"));
    dialogo.AsignarLeyenda(leyenda);
    dialogo.AsignarImporte(importe);
    dialogo.AsignarImporteMaximo(maximo);
    dialogo.AsignarSignoPermitido(signo);
    if (fecha)
        dialogo.AsignarPedirFecha(true, *fecha);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    importe = dialogo.Importe();
    if (fecha)
        *fecha = dialogo.Fecha();
    return true;
}

void TfrmRecibos::GrabarClick()
{
    if (!m_recibos)
        return;
    if (m_recibos->Grabado()) {
        // "Continuar": the screen again with the same parameters.
        Preparar(m_argumentos);
        return;
    }
    try {
        // The cursor lives inside the try, so it is restored before any early return.
        TCursorEspera espera;
        if (!m_recibos->Grabar())
            return;
    } catch (const std::exception &) {
        return; // already shown as "Error al grabar"
    }
    // Focus moves to Imprimir when the option can print, otherwise to Continuar.
    ui->btnGrabar->setText(QStringLiteral("Continuar"));
    Mostrar();
    if (ui->btnImprimir->isEnabled())
        ui->btnImprimir->setFocus();
    else
        ui->btnGrabar->setFocus();
}

void TfrmRecibos::ImprimirClick()
{
    if (!m_recibos || !m_recibos->Grabado())
        return;
    try {
        // A null result means nothing is printed, and the screen still reopens below.
        auto impreso = CrearComprobanteImprimible(Mutual(), m_recibos->TipoComprobanteEmitido(),
                                                  m_recibos->IdComprobante());
        if (impreso) {
            // The confirmation dialog is built on first print and reused after that.
            if (!m_confirmacion)
                m_confirmacion = std::make_unique<TfrmConfirmacionImpresion>(this);
            ImprimirConfirmando(*impreso, [this] { return m_confirmacion->PedirReimpresion(); });
        }
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el comprobante"), e);
        return;
    }
    // Only a completed attempt reopens the screen; an exception returns above and keeps the saved
    // receipt visible.
    Preparar(m_argumentos);
}

void TfrmRecibos::done(int resultado)
{
    // If the user declines to lose pending data, closing is cancelled.
    if (m_recibos && !m_recibos->ConfirmarPerdida())
        return;
    // The reminder applies only when the analytic type is the members' type and the chosen member
    // differs from the active one, which stays unchanged.
    if (m_recibos &&
        m_recibos->TipoAnalitica() == Mutual().Definicion(QStringLiteral("TANA_SOCIO"), false)) {
        const auto activo = SocioActivoDe(Mutual()).Socio();
        if (activo && !m_recibos->IdAnalitica().isEmpty() &&
            activo->codigo != m_recibos->IdAnalitica())
            Dialogos::Mensaje(QStringLiteral("Recuerde que no cambió el Socio Activo, que "
                                             "continua siendo %1")
                                  .arg(activo->apellido + QStringLiteral(", ") + activo->nombre),
                              windowTitle(), Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
    }
    TNewForm::done(resultado);
}
