/*
 * Runs the collection-orders window over a TOrdenCobranza held in m_orden. Preparar creates that
 * object, sets its period and date, and loads the employers, means of collection, rule sets and
 * generated orders into the lists. Period and date edits are passed to m_orden, which may refuse
 * them with a reason; the window then restores the previous text. Generar builds lines on a
 * TWorkerThread, Filtrar narrows the visible lines to the selected employers and means, and Grabar
 * sends one employer and means pair through TWorkerThreadEnvio. ActualizarAcciones recomputes the
 * buttons after every step, and m_llenando mutes the selection handlers while lists are refilled.
 */
#include "collections/fOrdCobranza.h"

#include "ui_fOrdCobranza.h"

#include "collections/fTrabajoCobranza.h"
#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fIngresoFecha.h"
#include "ui/fMensajeLista.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

// Used as the caption of this window's error boxes.
const QString TfrmOrdCobranza::Titulo = QStringLiteral("Ordenes de Cobranza");

TfrmOrdCobranza::TfrmOrdCobranza(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmOrdCobranza>();
    ui->setupUi(this);
    ui->txtPeriodo->AsignarMascara(QStringLiteral("!09/0000;1; "));
    ui->txtFecha->setInputMask(MascaraEntrada(QStringLiteral("!99/99/0000;1;-")));
    PrepararListaReporte(ui->lvJuegosDeReglas,
                         {QStringLiteral("Juego"), QStringLiteral("Descripción")}, {80, 200});
    // Filled with the same rule sets as cbJuegosDeReglas in CargarListas, but never shown.
    ui->lvJuegosDeReglas->hide();
    PrepararListaReporte(ui->lvDependencias,
                         {QStringLiteral("Dependencias"), QStringLiteral("Depósito Sueldo")},
                         {185, 100});
    PrepararListaReporte(ui->lvMedioCobro, {QStringLiteral("Medios de Cobro")}, {280});
    PrepararListaReporte(
        ui->lvOrdGeneradas,
        {QStringLiteral("NOrd"), QStringLiteral("Ordenes Generadas"), QStringLiteral("F. Gener.")},
        {45, 200, 80});
    PrepararListaReporte(ui->lvOrdCobranza,
                         {QStringLiteral("Nro Socio"), QStringLiteral("Nombre"),
                          QStringLiteral("Dependencia"), QStringLiteral("Deuda"),
                          QStringLiteral("A Cobrar"), QStringLiteral("MC"),
                          QStringLiteral("Medio Cobranza"), QStringLiteral("Importe"),
                          QStringLiteral("Fecha"), QStringLiteral("CBU"), QStringLiteral("NOrd")},
                         {70, 180, 80, 75, 75, 35, 150, 75, 75, 120, 40});
    // Columns 3, 4 and 7 hold Deuda, A Cobrar and Importe; LlenarLineas right-aligns the same
    // columns on each row.
    for (int c : {3, 4, 7})
        ui->lvOrdCobranza->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Several employers or means can be selected for Filtrar, but Grabar requires exactly one of
    // each.
    for (QTreeWidget *lv : {ui->lvDependencias, ui->lvMedioCobro})
        lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui->divisor->setStretchFactor(1, 3);
    ui->divisor->setSizes({310, 950});
    ui->lvOrdGeneradas->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->lvOrdCobranza->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(ui->txtPeriodo, &TEditPeriodo::PeriodoCambiado, this,
            &TfrmOrdCobranza::PeriodoCambiado);
    connect(ui->txtPeriodo, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &motivo) {
                MensajeError(motivo, Titulo);
                ui->txtPeriodo->Restaurar();
            });
    connect(ui->txtFecha, &QLineEdit::editingFinished, this, &TfrmOrdCobranza::FechaIngresada);
    connect(ui->cbJuegosDeReglas, &QComboBox::currentIndexChanged, this,
            &TfrmOrdCobranza::ActualizarAcciones);
    connect(ui->lvDependencias, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { DependenciaDobleClick(item); });
    // A change of selection tells m_orden that the lines on screen were filtered with the old
    // selection; ActualizarAcciones then reads FiltroVigente to decide whether Grabar is enabled.
    for (QTreeWidget *lv : {ui->lvDependencias, ui->lvMedioCobro})
        connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] {
            // Ignored while the lists are being refilled, and before Preparar has created m_orden.
            if (m_llenando || !m_orden)
                return;
            m_orden->FiltroVencido();
            ActualizarAcciones();
        });
    connect(ui->lvOrdGeneradas, &QWidget::customContextMenuRequested, this,
            &TfrmOrdCobranza::MenuOrdenGenerada);
    connect(ui->lvOrdCobranza, &QWidget::customContextMenuRequested, this,
            &TfrmOrdCobranza::MenuLineas);
    connect(ui->btnGenerar, &QPushButton::clicked, this, &TfrmOrdCobranza::GenerarExecute);
    connect(ui->btnFiltrar, &QPushButton::clicked, this, &TfrmOrdCobranza::FiltrarExecute);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmOrdCobranza::GrabarExecute);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Lets eventFilter apply the date when Enter is pressed, not only when editing finishes.
    ui->txtFecha->installEventFilter(this);
    // m_orden is still null here, so this disables all three buttons.
    ActualizarAcciones();
}

TfrmOrdCobranza::~TfrmOrdCobranza()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmOrdCobranza::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

void TfrmOrdCobranza::Fallo(const QString &queNoSePudo, const std::exception &e)
{
    MostrarFallo(this, queNoSePudo, e);
}

bool TfrmOrdCobranza::Preparar(const QStringList &)
{
    // Each call to Preparar replaces any earlier order object.
    m_orden = std::make_unique<TOrdenCobranza>(Mutual());
    const QDate hoy = Mutual().FechaSistema();
    m_orden->Preparar(hoy);
    ui->txtPeriodo->AsignarPeriodo(m_orden->Periodo().Texto());
    // m_textoFecha keeps the last accepted date text; FechaIngresada compares against it and
    // restores it.
    m_textoFecha = FechaATexto(hoy);
    ui->txtFecha->setText(m_textoFecha);
    LimpiarLineas();
    {
        TCursorEspera espera;
        try {
            // Applies the order's own period to learn its state; a refusal is shown, but the
            // window still opens and loads its lists.
            const QString motivo = m_orden->CambiarPeriodo(m_orden->Periodo().Texto());
            if (!motivo.isEmpty())
                MensajeError(motivo, Titulo);
        } catch (const std::exception &e) {
            Fallo(QStringLiteral("No se pudo determinar el estado del período"), e);
        }
        // Each load inside CargarListas reports its own failure and then fills its list from
        // whatever m_orden holds.
        CargarListas(true);
    }
    ActualizarAcciones();
    return true;
}

// With todas false, as after a period change, only employers and generated orders are reloaded;
// means and rule sets stay as they are.
void TfrmOrdCobranza::CargarListas(bool todas)
{
    try {
        m_orden->CargarDependencias();
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudieron listar las dependencias"), e);
    }
    LlenarDependencias();
    if (todas) {
        // clear changes the selection, so the flag keeps the selection handler from running during
        // the refill.
        m_llenando = true;
        ui->lvMedioCobro->clear();
        try {
            m_orden->CargarMedios();
        } catch (const std::exception &e) {
            Fallo(QStringLiteral("No se pudieron cargar los medios de cobro"), e);
        }
        for (int i = 0; i < m_orden->Medios().size(); ++i)
            AgregarItem(ui->lvMedioCobro, m_orden->Medios()[i].descripcion, {}, -1, i);
        m_llenando = false;

        ui->cbJuegosDeReglas->clear();
        ui->lvJuegosDeReglas->clear();
        try {
            m_orden->CargarJuegosReglas();
        } catch (const std::exception &e) {
            Fallo(QStringLiteral("No se pudieron cargar los Juegos de Reglas de Cobranza"), e);
        }
        for (const TFilaJuegoReglas &j : m_orden->JuegosReglas()) {
            ui->cbJuegosDeReglas->addItem(j.descripcion, j.id);
            AgregarItem(ui->lvJuegosDeReglas, j.id, {j.descripcion});
        }
        ui->cbJuegosDeReglas->setCurrentIndex(m_orden->JuegoActivo());
    }
    try {
        m_orden->CargarOrdenesGeneradas();
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudieron listar las ordenes generadas"), e);
    }
    LlenarOrdenesGeneradas();
}

void TfrmOrdCobranza::LlenarDependencias()
{
    m_llenando = true;
    ui->lvDependencias->clear();
    for (int i = 0; i < m_orden->Dependencias().size(); ++i) {
        const TDependenciaOrden &d = m_orden->Dependencias()[i];
        // The item data is the index into Dependencias(), used by Seleccion and
        // DependenciaDobleClick.
        AgregarItem(ui->lvDependencias, d.descripcion, {FechaATexto(d.fDepositoSueldo)}, -1, i);
    }
    m_llenando = false;
}

void TfrmOrdCobranza::LlenarOrdenesGeneradas()
{
    ui->lvOrdGeneradas->clear();
    for (int i = 0; i < m_orden->OrdenesGeneradas().size(); ++i) {
        const TOrdenGenerada &o = m_orden->OrdenesGeneradas()[i];
        AgregarItem(ui->lvOrdGeneradas, o.numero, {o.observaciones, FechaATexto(o.fechaEmision)},
                    -1, i);
    }
}

void TfrmOrdCobranza::LimpiarLineas()
{
    ui->lvOrdCobranza->clear();
    ui->lblTotales->clear();
    if (m_orden)
        m_orden->LimpiarLineas();
}

void TfrmOrdCobranza::LlenarLineas()
{
    // Repainting is paused while the list is rebuilt row by row.
    ui->lvOrdCobranza->setUpdatesEnabled(false);
    ui->lvOrdCobranza->clear();
    QString anterior;
    qint64 total = 0;
    QSet<QString> socios;
    // Visibles holds indices into Lineas() for the lines that pass the current filter.
    for (size_t i : m_orden->Visibles()) {
        const TLineaOrdenCobranza &l = m_orden->Lineas()[i];
        QStringList s = l.SubItems();
        // A member's second and later lines in a row leave the member's data to the first.
        if (l.idSocio == anterior)
            for (int k = 0; k <= 3; ++k)
                s[k].clear();
        // Only the line just before is compared, so a member who shows up again after another
        // member gets the data shown once more.
        anterior = l.idSocio;
        // Shows the first ten sub-items and keeps the line's index as item data.
        auto *item = AgregarItem(ui->lvOrdCobranza, l.idSocio, s.mid(0, 10), -1, qulonglong(i));
        for (int c : {3, 4, 7})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Sums whole centavos and converts once for the label, so no rounding builds up across
        // lines.
        total += l.importe.Centavos();
        // The set counts distinct members while Líneas counts visible rows; for example, three
        // lines for two members show Socios: 2 and Líneas: 3.
        socios.insert(l.idSocio);
    }
    ui->lvOrdCobranza->setUpdatesEnabled(true);
    ui->lblTotales->setText(QStringLiteral("Socios: %1    Líneas: %2    Total: %3")
                                .arg(socios.size())
                                .arg(m_orden->Visibles().size())
                                .arg(Currency::DesdeCentavos(total).Texto(2)));
}

// Returns the item data of the selected top-level rows in list order, which are indices into
// m_orden's vectors.
QList<int> TfrmOrdCobranza::Seleccion(const QTreeWidget *lv) const
{
    QList<int> l;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->isSelected())
            l << DatoItem(lv->topLevelItem(i)).toInt();
    return l;
}

void TfrmOrdCobranza::ActualizarAcciones()
{
    if (!m_orden) {
        for (QPushButton *b : {ui->btnGenerar, ui->btnFiltrar, ui->btnGrabar})
            b->setEnabled(false);
        return;
    }
    const bool valido = m_orden->PeriodoValido() && m_orden->FechaValida();
    const int deps = Seleccion(ui->lvDependencias).size();
    const int medios = Seleccion(ui->lvMedioCobro).size();
    // Generar needs a valid period and date, at least one employer, loaded means of collection and
    // a chosen rule set.
    ui->btnGenerar->setEnabled(valido && deps > 0 && !m_orden->Medios().isEmpty() &&
                               ui->cbJuegosDeReglas->currentIndex() >= 0);
    // Filtrar needs generated lines and non-empty employer and means lists.
    ui->btnFiltrar->setEnabled(m_orden->Generado() && !m_orden->Dependencias().isEmpty() &&
                               !m_orden->Medios().isEmpty());
    // Lines already sent or with a bad bank key are not sent again: with nothing else visible
    // there is nothing to record.
    ui->btnGrabar->setEnabled(valido && deps == 1 && medios == 1 && m_orden->FiltroVigente() &&
                              m_orden->HayParaEnviar(Seleccion(ui->lvMedioCobro).first()));
}

// ---- the period and the dates ----

void TfrmOrdCobranza::PeriodoCambiado(const QString &nuevo, const QString &anterior)
{
    QString motivo;
    try {
        // An empty reason means the new period was accepted.
        motivo = m_orden->CambiarPeriodo(nuevo);
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudo determinar el estado del período"), e);
        ui->txtPeriodo->AsignarPeriodo(anterior);
        return;
    }
    if (!motivo.isEmpty()) {
        MensajeError(motivo, Titulo);
        ui->txtPeriodo->AsignarPeriodo(anterior);
        return;
    }
    // After an accepted period, the old lines are dropped and only the employer and
    // generated-order lists are reloaded.
    TCursorEspera espera;
    LimpiarLineas();
    CargarListas(false);
    ActualizarAcciones();
}

void TfrmOrdCobranza::FechaIngresada()
{
    if (!m_orden)
        return;
    const QString texto = ui->txtFecha->displayText();
    // Both editingFinished and the Enter key call this method, and an unchanged text is ignored so
    // the same entry is not handled twice.
    if (texto == m_textoFecha)
        return;
    QDate fecha;
    try {
        // Blank positions in the mask show as '-' and are turned into spaces before parsing; a
        // parse Exception is swallowed, leaving fecha invalid.
        fecha = CadenaAFecha(QString(texto).replace(QLatin1Char('-'), QLatin1Char(' ')));
    } catch (const Exception &) {
    }
    if (!fecha.isValid()) {
        // Put back before the box takes the focus away, so that it does not ask twice.
        ui->txtFecha->setText(m_textoFecha);
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(texto), Titulo);
        return;
    }
    QString motivo;
    try {
        // m_orden may refuse or adjust the date, so the text is accepted only when
        // m_orden->Fecha() equals what was typed.
        motivo = m_orden->CambiarFecha(fecha);
    } catch (const std::exception &e) {
        ui->txtFecha->setText(m_textoFecha);
        Fallo(QStringLiteral("No se pudo determinar el estado del período"), e);
        return;
    }
    if (m_orden->Fecha() == fecha)
        m_textoFecha = FechaATexto(fecha);
    else
        ui->txtFecha->setText(m_textoFecha);
    if (!motivo.isEmpty())
        MensajeError(motivo, Titulo);
    ActualizarAcciones();
}

bool TfrmOrdCobranza::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->txtFecha && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Enter is consumed here so it reaches neither the field nor the dialog.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            FechaIngresada();
            return true;
        }
    }
    return TNewForm::eventFilter(objeto, evento);
}

void TfrmOrdCobranza::DependenciaDobleClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The item data is the employer's index into Dependencias().
    const int i = DatoItem(item).toInt();
    TfrmIngresoFecha dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Orden de Cobranza"));
    dialogo.AsignarLeyenda(QStringLiteral("Indique la fecha de depósito de sueldo para \r%1")
                               .arg(item->text(0))
                               .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // value returns a default-constructed entry if the index is out of range.
    dialogo.AsignarFecha(m_orden->Dependencias().value(i).fDepositoSueldo);
    // The dialog asks this callback, which sets aceptar from whether ValidarFechaDeposito returns
    // an empty reason.
    dialogo.AlValidar = [this](bool &aceptar, const QDate &fecha) {
        const QString motivo = m_orden->ValidarFechaDeposito(fecha);
        aceptar = motivo.isEmpty();
        if (!aceptar)
            MensajeError(motivo, QStringLiteral("Orden de Cobranza"));
    };
    if (dialogo.exec() != QDialog::Accepted)
        return;
    try {
        m_orden->ActualizarFechaDeposito(i, dialogo.Fecha());
        // The row's date text changes only after m_orden has stored the new date.
        item->setText(1, FechaATexto(dialogo.Fecha()));
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudo actualizar la fecha de depósito de sueldo de la "
                             "dependencia"),
              e);
    }
}

// ---- generation, filter, sending ----

void TfrmOrdCobranza::GenerarExecute()
{
    if (!ui->btnGenerar->isEnabled())
        return;
    const QList<int> deps = Seleccion(ui->lvDependencias);
    // Every selected employer must have a valid deposit date before any work starts.
    if (!m_orden->FechasDepositoValidas(deps)) {
        MensajeError(QStringLiteral("No se pudo generar la cobranza. Verifique las fechas de "
                                    "depósito de sueldos de las dependencias"),
                     Titulo);
        return;
    }
    // Only the first selected employer is handed to the worker; the enabled button ensures at
    // least one is selected.
    const int dependencia = deps.isEmpty() ? 0 : deps.first();
    TWorkerThread hilo(*m_orden, dependencia, ui->cbJuegosDeReglas->currentData().toString());
    EjecutarTrabajoCobranza(this, hilo, QStringLiteral("Creación de Ordenes de Cobranza"),
                            QStringLiteral("Consultando la Base de Datos..."));
    try {
        // Relanzar raises here any failure the worker caught while it ran.
        hilo.Relanzar();
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudo generar la cobranza"), e);
        ActualizarAcciones();
        return;
    }
    if (!hilo.Generado()) {
        ActualizarAcciones();
        return;
    }
    // The CBU list is shown for information only, so the abort button is hidden and the continue
    // button is relabelled.
    if (!m_orden->ProblemasCbu().isEmpty()) {
        TfrmMensajeLista lista(this);
        lista.setWindowTitle(QStringLiteral("Socios con problemas en la CBU"));
        lista.AsignarLeyenda(QStringLiteral("Los siguientes socios tienen problemas con la CBU"));
        lista.AsignarPregunta(QStringLiteral("No se enviarán débitos a banco para estos socios"));
        PrepararListaReporte(lista.Lista(), {QStringLiteral("Socio")}, {440});
        for (const QString &s : m_orden->ProblemasCbu())
            AgregarItem(lista.Lista(), s);
        if (auto *b = lista.findChild<QPushButton *>(QStringLiteral("btnAbortar")))
            b->hide();
        if (auto *b = lista.findChild<QPushButton *>(QStringLiteral("btnContinuar")))
            b->setText(QStringLiteral("Aceptar"));
        lista.exec();
    }
    // The selections are cleared under m_llenando so the handler does not mark the filter stale,
    // and the filter is then applied with empty selections to match the cleared lists.
    m_llenando = true;
    ui->lvDependencias->clearSelection();
    ui->lvMedioCobro->clearSelection();
    m_llenando = false;
    m_orden->Filtrar({}, {});
    LlenarLineas();
    ActualizarAcciones();
}

void TfrmOrdCobranza::FiltrarExecute()
{
    if (!ui->btnFiltrar->isEnabled())
        return;
    m_orden->Filtrar(Seleccion(ui->lvDependencias), Seleccion(ui->lvMedioCobro));
    LlenarLineas();
    ActualizarAcciones();
}

void TfrmOrdCobranza::GrabarExecute()
{
    if (!ui->btnGrabar->isEnabled())
        return;
    // The enabled button ensures exactly one means and one employer are selected, so first() has a
    // value.
    TWorkerThreadEnvio hilo(*m_orden, Seleccion(ui->lvMedioCobro).first(),
                            Seleccion(ui->lvDependencias).first());
    EjecutarTrabajoCobranza(this, hilo, QStringLiteral("Creación de Ordenes de Cobranza"),
                            QStringLiteral("Preparando interfaz..."));
    try {
        hilo.Relanzar();
    } catch (const EProcesadorCobranzaFactory &) {
        MensajeError(QStringLiteral("No se pudo procesar la cobranza. No se encuentra el "
                                    "procesador para este medio de cobranza"),
                     Titulo);
    } catch (const Exception &e) {
        Fallo(QStringLiteral("No se pudo procesar la cobranza"), e);
    } catch (...) {
        MensajeError(QStringLiteral("Error desconocido"), Titulo);
    }
    try {
        // Generated orders are reloaded and the filter is applied again whether or not the send
        // succeeded.
        m_orden->CargarOrdenesGeneradas();
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudieron listar las ordenes generadas"), e);
    }
    LlenarOrdenesGeneradas();
    m_orden->Filtrar(Seleccion(ui->lvDependencias), Seleccion(ui->lvMedioCobro));
    LlenarLineas();
    ActualizarAcciones();
}

// ---- popups ----

void TfrmOrdCobranza::MenuOrdenGenerada(const QPoint &donde)
{
    QTreeWidgetItem *item = ui->lvOrdGeneradas->itemAt(donde);
    if (!item)
        return;
    // Copied by value so each action's lambda keeps the order after the menu is built.
    const TOrdenGenerada orden = m_orden->OrdenesGeneradas().value(DatoItem(item).toInt());
    std::shared_ptr<TProcesadorCobranza> procesador;
    QList<TComandoProcesadorCobranza> comandos;
    try {
        procesador = m_orden->ProcesadorDeOrden(orden);
        comandos = procesador->ObtenerComandos();
    } catch (const std::exception &e) {
        Fallo(QStringLiteral("No se pudo procesar la cobranza"), e);
        return;
    }
    // An order whose processor offers no commands gets no menu.
    if (comandos.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmOrdGeneradas"));
    for (const TComandoProcesadorCobranza &c : comandos) {
        QAction *a = menu.addAction(c.Descripcion);
        // The lambda holds the processor's shared pointer, so it stays alive as long as the
        // action.
        connect(a, &QAction::triggered, this, [this, procesador, c, orden] {
            try {
                procesador->EjecutarComando(c, {orden.idComprob});
            } catch (const std::exception &e) {
                Fallo(QStringLiteral("No se pudo ejecutar el comando"), e);
            }
        });
    }
    menu.exec(ui->lvOrdGeneradas->viewport()->mapToGlobal(donde));
}

void TfrmOrdCobranza::MenuLineas(const QPoint &donde)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmOrdCobranza"));
    QAction *enviar = menu.addAction(QStringLiteral("Enviar a un archivo"));
    // Sending to a file is offered only when lines are visible.
    enviar->setEnabled(!m_orden->Visibles().empty());
    connect(enviar, &QAction::triggered, this, [this] {
        const QString ruta =
            Dialogos::GuardarArchivo(QStringLiteral("Enviar a un archivo"), QString(),
                                     QStringLiteral("Archivos de texto (*.txt)"));
        if (ruta.isEmpty())
            return;
        // EnviarAArchivo returns false when the file could not be written.
        if (!m_orden->EnviarAArchivo(ruta))
            MensajeError(QStringLiteral("No se pudo escribir el archivo %1").arg(ruta), Titulo);
    });
    menu.exec(ui->lvOrdCobranza->viewport()->mapToGlobal(donde));
}

void TfrmOrdCobranza::hideEvent(QHideEvent *e)
{
    // A hide caused by the program, such as closing the window, drops the lines; a spontaneous
    // hide from the window system keeps them.
    if (!e->spontaneous())
        LimpiarLineas();
    TNewForm::hideEvent(e);
}
