/*
 * Shows an employer's cut dates for a period (cut, information sending and collection closing)
 * and, through two "Realizado" marks, runs or undoes the information-sending close and the
 * collection close. Preparar loads the employers into a hidden list and the combo and sets the
 * period from today; choosing an employer sets the proposed period. Every period change goes
 * through ValidarPeriodo, which asks the service for a reason the period is not valid, then
 * Refrescar reads the tentative dates and the stored cut to set m_envioPendiente and
 * m_cierrePendiente. ActualizarAcciones derives all widget state from these flags and
 * m_ejecutando, and the collection close and its undo run on a TThreadCierreCobranza behind a
 * dialog.
 */
#include "collections/fCortesPorDependencia.h"

#include "collections/UHilosCobranza.h"
#include "collections/UServicioCierres.h"
#include "collections/fProgresoCierreCobranza.h"
#include "collections/fTrabajoCobranza.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "loans/UServicioPrestamos.h"
#include "ui/UCursorEspera.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fMensajeLista.h"
#include "ui/fMensajeSimple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString TfrmCortesPorDependencia::Titulo = QStringLiteral("Cortes por Dependencia");

namespace {

const QString kMascaraFecha = QStringLiteral("!99/99/0000;1;-");

QLineEdit *CampoFecha(QWidget *padre, const QString &nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setInputMask(MascaraEntrada(kMascaraFecha));
    e->setMinimumWidth(100);
    return e;
}

// What the user typed in a date field, or nothing when it is no date.
QDate LeerFecha(const QLineEdit *campo)
{
    const QString t = campo->text();
    // A field not fully typed still holds the mask's blank character '-', so it is taken as no
    // date without parsing.
    if (t.contains(QLatin1Char('-')))
        return QDate();
    // Parse errors become an invalid QDate, so callers only test isValid.
    try {
        return CadenaAFecha(t);
    } catch (const std::exception &) {
        return QDate();
    }
}

} // namespace

TfrmCortesPorDependencia::TfrmCortesPorDependencia(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmCortesPorDependencia"));
    setWindowTitle(Titulo);
    auto *caja = new QVBoxLayout(this);

    auto *arriba = new QGridLayout;
    caja->addLayout(arriba);
    auto *lblPeriodo = new QLabel(QStringLiteral("Período"), this);
    txtPeriodo = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo->setObjectName(QStringLiteral("txtPeriodo"));
    txtPeriodo->setWrapping(true);
    txtPeriodo->setMinimumWidth(110);
    lblPeriodo->setBuddy(txtPeriodo);
    auto *lblDependencia = new QLabel(QStringLiteral("Dependencia"), this);
    cbDependencia = new QComboBox(this);
    cbDependencia->setObjectName(QStringLiteral("cbDependencia"));
    cbDependencia->setMinimumWidth(320);
    lblDependencia->setBuddy(cbDependencia);
    arriba->addWidget(lblPeriodo, 0, 0);
    arriba->addWidget(txtPeriodo, 1, 0);
    arriba->addWidget(lblDependencia, 0, 1);
    arriba->addWidget(cbDependencia, 1, 1);
    arriba->setColumnStretch(1, 1);
    // The employers' ids, in the order of the combo's descriptions.
    lvDependencias = new QTreeWidget(this);
    lvDependencias->setObjectName(QStringLiteral("lvDependencias"));
    PrepararListaReporte(lvDependencias, {QStringLiteral("ID"), QStringLiteral("Descripcion")},
                         {80, 200});
    lvDependencias->hide();

    auto *fechas = new QGroupBox(QStringLiteral("Fechas"), this);
    fechas->setObjectName(QStringLiteral("gbFechas"));
    caja->addWidget(fechas);
    auto *g = new QGridLayout(fechas);
    txtFechaCorte = CampoFecha(fechas, QStringLiteral("txtFechaCorte"));
    // The cut date is shown but never typed.
    txtFechaCorte->setEnabled(false);
    txtFechaEnvio = CampoFecha(fechas, QStringLiteral("txtFechaEnvio"));
    txtFechaCierre = CampoFecha(fechas, QStringLiteral("txtFechaCierre"));
    chEnvio = new QCheckBox(QStringLiteral("Realizado"), fechas);
    chEnvio->setObjectName(QStringLiteral("chEnvio"));
    chCierre = new QCheckBox(QStringLiteral("Realizado"), fechas);
    chCierre->setObjectName(QStringLiteral("chCierre"));
    g->addWidget(new QLabel(QStringLiteral("Corte"), fechas), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Envío de información de cobranza"), fechas), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cierre de cobranza"), fechas), 0, 2);
    g->addWidget(txtFechaCorte, 1, 0);
    g->addWidget(txtFechaEnvio, 1, 1);
    g->addWidget(txtFechaCierre, 1, 2);
    g->addWidget(chEnvio, 2, 1);
    g->addWidget(chCierre, 2, 2);

    auto *botones = new QHBoxLayout;
    caja->addLayout(botones);
    botones->addStretch();
    btnSalir = new QPushButton(QStringLiteral("Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->setAutoDefault(false);
    botones->addWidget(btnSalir);
    caja->addStretch();
    setFixedSize(sizeHint().expandedTo(QSize(540, 220)));

    connect(txtPeriodo, &TEditPeriodo::PeriodoCambiado, this,
            &TfrmCortesPorDependencia::PeriodoCambiado);
    // A period that is not valid is reported and the field goes back to its previous value through
    // Restaurar.
    connect(txtPeriodo, &TEditPeriodo::PeriodoInvalido, this,
            [this](const QString &, const QString &motivo) {
                MensajeError(motivo, Titulo);
                txtPeriodo->Restaurar();
            });
    // activated fires only on a choice by the user, not on the setCurrentIndex(-1) in Preparar.
    connect(cbDependencia, &QComboBox::activated, this,
            &TfrmCortesPorDependencia::ElegirDependencia);
    // Only a press of the user runs an operation; the marks set by code start nothing.
    connect(chEnvio, &QCheckBox::clicked, this, &TfrmCortesPorDependencia::CheckEnvioExecute);
    connect(chCierre, &QCheckBox::clicked, this, &TfrmCortesPorDependencia::CheckCierreExecute);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmCortesPorDependencia::~TfrmCortesPorDependencia()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmCortesPorDependencia::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

QString TfrmCortesPorDependencia::Periodo() const
{
    return txtPeriodo->Periodo();
}

bool TfrmCortesPorDependencia::Preparar(const QStringList &)
{
    for (QLineEdit *e : {txtFechaCorte, txtFechaEnvio, txtFechaCierre})
        e->clear();
    chEnvio->setChecked(false);
    chCierre->setChecked(false);
    // When m_hoy is valid it takes the place of the system date, here and in ElegirDependencia.
    const QDate hoy = m_hoy.isValid() ? m_hoy : Mutual().FechaSistema();
    txtPeriodo->AsignarPeriodo(TPeriodo(hoy).Texto());
    m_dependencia.clear();
    // Flags are cleared so nothing from an earlier employer shows.
    m_periodoValido = m_envioPendiente = m_cierrePendiente = false;
    lvDependencias->clear();
    cbDependencia->clear();
    try {
        TCursorEspera espera;
        auto r = TServicioCierres(Mutual()).ListarDependencias();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
            auto *item = new QTreeWidgetItem(lvDependencias);
            item->setText(0, Valor(x, QStringLiteral("id_analitica")));
            item->setText(1, Valor(x, QStringLiteral("descripcion")));
            cbDependencia->addItem(item->text(1));
        }
    } catch (const std::exception &e) {
        // A listing failure is shown, but Preparar still returns true with an empty combo.
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
    }
    // No employer is chosen, so ValidarPeriodo checks the default period and Refrescar returns
    // early because m_dependencia is empty.
    cbDependencia->setCurrentIndex(-1);
    ValidarPeriodo();
    return true;
}

void TfrmCortesPorDependencia::ElegirDependencia(int indice)
{
    // Index -1 or one past the list gives no item, and the choice is ignored.
    QTreeWidgetItem *item = lvDependencias->topLevelItem(indice);
    if (!item)
        return;
    m_dependencia = item->text(0);
    const QDate hoy = m_hoy.isValid() ? m_hoy : Mutual().FechaSistema();
    try {
        // The proposed period depends on the employer and today's period; on failure the current
        // period stays and is still validated.
        txtPeriodo->AsignarPeriodo(
            TServicioCierres(Mutual()).PeriodoPropuesto(m_dependencia, TPeriodo(hoy).Texto()));
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo determinar el período"), e);
    }
    ValidarPeriodo();
}

void TfrmCortesPorDependencia::PeriodoCambiado(const QString &, const QString &)
{
    ValidarPeriodo();
}

void TfrmCortesPorDependencia::ValidarPeriodo()
{
    // Starts false so a service failure leaves the period not valid, which disables the marks and
    // the combo.
    m_periodoValido = false;
    try {
        const QString motivo = TServicioCierres(Mutual()).MotivoPeriodoNoValido(Periodo());
        m_periodoValido = motivo.isEmpty();
        if (!m_periodoValido)
            MensajeError(motivo, Titulo);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo determinar el estado del período"), e);
    }
    // Dates are read only for a valid period.
    if (m_periodoValido)
        Refrescar();
    ActualizarAcciones();
}

void TfrmCortesPorDependencia::Refrescar()
{
    // Without an employer there are no dates to show.
    if (m_dependencia.isEmpty())
        return;
    for (QLineEdit *e : {txtFechaCorte, txtFechaEnvio, txtFechaCierre})
        e->clear();
    const QString periodo = Periodo();
    CMutual &m = Mutual();
    QDate tentativas[3];
    QString fallo;
    // TipoFechaTentativa 0, 1 and 2 give the cut, sending and closing dates used below; a failing
    // type leaves its date invalid, and only the first failure's text is kept and shown once.
    for (int t = 0; t < 3; ++t) {
        try {
            tentativas[t] =
                FechaTentativaDependencia(m, m_dependencia, periodo, TipoFechaTentativa(t));
        } catch (const std::exception &e) {
            if (fallo.isEmpty())
                fallo = QString::fromUtf8(e.what());
        }
    }
    if (!fallo.isEmpty())
        MensajeError(QStringLiteral("No se pudieron calcular las fechas de corte. ") + fallo,
                     Titulo);
    txtFechaCorte->setText(FechaATexto(tentativas[0]));
    try {
        auto corte = TServicioCierres(m).CorteDependencia(m_dependencia, periodo);
        // No cut record counts as both steps pending, as does an empty stored field.
        const QString envio = corte ? Valor(corte.get(), QStringLiteral("envio_info")) : QString();
        const QString cierre = corte ? Valor(corte.get(), QStringLiteral("cierre_cob")) : QString();
        m_envioPendiente = envio.isEmpty();
        m_cierrePendiente = cierre.isEmpty();
        // A pending step shows its tentative date for the user to change; a done step shows the
        // stored date.
        txtFechaEnvio->setText(m_envioPendiente ? FechaATexto(tentativas[1])
                                                : FechaATexto(CadenaAFecha(envio)));
        txtFechaCierre->setText(m_cierrePendiente ? FechaATexto(tentativas[2])
                                                  : FechaATexto(CadenaAFecha(cierre)));
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron calcular las fechas de corte"), e);
    }
    ActualizarAcciones();
}

void TfrmCortesPorDependencia::ActualizarAcciones()
{
    // The marks follow what is stored, not the user's press.
    const bool hayDependencia = !m_dependencia.isEmpty();
    chEnvio->setEnabled(m_periodoValido && !m_ejecutando);
    chEnvio->setChecked(m_periodoValido && hayDependencia && !m_envioPendiente);
    // The collection close can be toggled only once the sending close exists: with envio_info
    // empty, m_envioPendiente is true and chCierre stays disabled.
    chCierre->setEnabled(m_periodoValido && hayDependencia && !m_envioPendiente && !m_ejecutando);
    chCierre->setChecked(m_periodoValido && hayDependencia && !m_cierrePendiente);
    if (!hayDependencia)
        for (QLineEdit *e : {txtFechaCorte, txtFechaEnvio, txtFechaCierre})
            e->clear();
    // Re-enabled with the rest of the screen after a worker: it is never typed.
    txtFechaCorte->setEnabled(false);
    // Sending and closing dates are editable only with an employer and a valid period; the combo
    // is disabled while the period is not valid.
    txtFechaEnvio->setEnabled(hayDependencia && m_periodoValido);
    txtFechaCierre->setEnabled(hayDependencia && m_periodoValido);
    cbDependencia->setEnabled(m_periodoValido);
}

void TfrmCortesPorDependencia::CheckEnvioExecute()
{
    // The press toggled the mark: it shows what is stored until the operation is done.
    ActualizarAcciones();
    if (m_dependencia.isEmpty() || m_ejecutando)
        return;
    // While set, any ActualizarAcciones call in between, such as the one in Refrescar, keeps both
    // marks disabled, and another press returns at once.
    m_ejecutando = true;
    const QString periodo = Periodo();
    // A pending step is performed; a done one is undone.
    if (m_envioPendiente) {
        if (Pregunta(QStringLiteral("Confirme el cierre de envío de información"), Titulo) ==
            Dialogos::Respuesta::Si) {
            TCursorEspera espera;
            const QString queNo =
                QStringLiteral("No se pudo realizar el cierre de envío de información");
            try {
                // The date comes from the field the user may have changed; a blank or unparseable
                // entry raises EfrmCortesPorDependenciaError, shown with its own message.
                const QDate fecha = LeerFecha(txtFechaEnvio);
                if (!fecha.isValid())
                    throw EfrmCortesPorDependenciaError(
                        QStringLiteral("La fecha %1 es inválida").arg(txtFechaEnvio->text()));
                TServicioCierres s(Mutual());
                s.CierreEnvioInformacion(m_dependencia, periodo, fecha);
                // Success is judged by reading back whether the cut record now exists, not only by
                // the absence of an exception.
                m_envioPendiente = !s.ExisteCorteDependencia(m_dependencia, periodo);
            } catch (const EfrmCortesPorDependenciaError &e) {
                m_envioPendiente = true;
                MensajeError(e.Mensaje(), Titulo);
            } catch (const EMutualCierreError &e) {
                m_envioPendiente = true;
                MensajeError(ConContexto(queNo, e.Mensaje()), Titulo);
            } catch (const std::exception &) {
                m_envioPendiente = true;
                MensajeError(queNo, Titulo);
            }
            // Refreshing only after success keeps the date the user typed in the field when the
            // close fails.
            if (!m_envioPendiente)
                Refrescar();
        }
    } else if (Pregunta(QStringLiteral("Va a deshacer el cierre de envío de información \r¿Desea "
                                       "continuar?"),
                        Titulo) == Dialogos::Respuesta::Si) {
        TCursorEspera espera;
        try {
            TServicioCierres(Mutual()).DeshacerCierreEnvio(m_dependencia, periodo);
        } catch (const std::exception &e) {
            MostrarFallo(
                this, QStringLiteral("No se pudo deshacer el cierre de envío de información"), e);
        }
        // Refreshed after an undo whether or not it failed, so the screen shows what is stored.
        Refrescar();
    }
    // Cleared before the marks are redrawn from the stored state.
    m_ejecutando = false;
    ActualizarAcciones();
}

void TfrmCortesPorDependencia::CheckCierreExecute()
{
    // The press toggled the mark: it shows what is stored until the operation is done.
    ActualizarAcciones();
    if (m_dependencia.isEmpty() || m_ejecutando)
        return;
    m_ejecutando = true;
    if (m_cierrePendiente) {
        if (Pregunta(QStringLiteral("Confirme el cierre de cobranza"), Titulo) ==
            Dialogos::Respuesta::Si)
            CerrarCobranza();
    } else if (Pregunta(QStringLiteral("Va a deshacer el cierre de cobranza \r¿Desea continuar?"),
                        Titulo) == Dialogos::Respuesta::Si) {
        DeshacerCierreCobranza();
    }
    m_ejecutando = false;
    ActualizarAcciones();
}

// Returns true only when the list is accepted and conContinuar is set; with conContinuar false the
// Continuar button is hidden, Abortar becomes default and the result is always false.
bool TfrmCortesPorDependencia::MostrarSocios(const QList<TSocioCierre> &socios, bool conContinuar,
                                             const QString &titulo, const QString &superior,
                                             const QString &inferior)
{
    TfrmMensajeLista lista(this);
    lista.setWindowTitle(titulo);
    lista.AsignarLeyenda(superior);
    lista.AsignarPregunta(inferior);
    PrepararListaReporte(lista.Lista(), {QStringLiteral("Código"), QStringLiteral("Nombre")},
                         {80, 200});
    lista.Lista()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista.Lista()->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const TSocioCierre &s : socios) {
        auto *item = new QTreeWidgetItem(lista.Lista());
        item->setText(0, s.codigo);
        item->setText(1, s.nombre);
    }
    if (auto *b = lista.findChild<QPushButton *>(QStringLiteral("btnContinuar"));
        b && !conContinuar) {
        b->hide();
        if (auto *a = lista.findChild<QPushButton *>(QStringLiteral("btnAbortar")))
            a->setDefault(true);
    }
    return lista.exec() == QDialog::Accepted && conContinuar;
}

void TfrmCortesPorDependencia::CerrarCobranza()
{
    const QString queNo = QStringLiteral("No se pudo realizar el cierre de cobranza");
    // A blank or unparseable closing date stops before any worker is built.
    const QDate fecha = LeerFecha(txtFechaCierre);
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(txtFechaCierre->text()), Titulo);
        return;
    }
    try {
        TfrmProgresoCierreCobranza progreso(this);
        TThreadCierreCobranza hilo(Mutual(), TThreadCierreCobranza::Cerrar, m_dependencia,
                                   Periodo(), fecha);
        // Through the QPointer the stage callback does nothing once the progress dialog is gone.
        QPointer<TfrmProgresoCierreCobranza> p(&progreso);
        // The worker waits for each of these to be done on this thread.
        hilo.OnEtapa = [p](int n) {
            QMetaObject::invokeMethod(
                p.data(),
                [p, n] {
                    if (p)
                        p->Etapa(n);
                },
                Qt::BlockingQueuedConnection);
        };
        // Members with a balance in the advance collection load are only listed; the close is
        // aborted whatever the user presses.
        hilo.OnSociosCargaAnticipada = [this, p](const QList<TSocioCierre> &socios, bool &abortar) {
            QMetaObject::invokeMethod(
                p.data(),
                [this, &socios] {
                    MostrarSocios(
                        socios, false,
                        QStringLiteral("Socios con Saldo en Carga Anticipada de Cobranza"),
                        QStringLiteral("Los siguientes socios registran saldo en Carga "
                                       "Anticipada de Cobranza:"),
                        QStringLiteral("Debe analizar y resolver la situación de estos "
                                       "socios antes de realizar el cierre"));
                },
                Qt::BlockingQueuedConnection);
            abortar = true;
        };
        // The user's choice decides: accepting the list continues the close, anything else aborts
        // it; socios and seguir are used only while the worker waits on this call.
        hilo.OnSociosACobrar = [this, p](const QList<TSocioCierre> &socios, bool &abortar) {
            bool seguir = false;
            QMetaObject::invokeMethod(
                p.data(),
                [this, &socios, &seguir] {
                    seguir = MostrarSocios(
                        socios, true, QStringLiteral("Socios con Saldo A Cobrar"),
                        QStringLiteral("Los siguientes socios registran saldo a cobrar:"),
                        QStringLiteral("Si continua con el cierre se revertirán los asientos "
                                       "correspondientes. ¿Qué desea hacer?"));
                },
                Qt::BlockingQueuedConnection);
            abortar = !seguir;
        };
        {
            TCursorEspera espera;
            // The wait cursor lasts only while EjecutarTrabajoCobranza runs the worker with the
            // progress dialog.
            EjecutarTrabajoCobranza(this, hilo, progreso);
        }
        try {
            // Failures from Relanzar are shown here: ECierreCobranza with its message, anything
            // else with its what() text under the title Error.
            hilo.Relanzar();
        } catch (const ECierreCobranza &e) {
            MensajeError(e.Mensaje(), Titulo);
        } catch (const std::exception &e) {
            MensajeError(QString::fromUtf8(e.what()), QStringLiteral("Error"));
        }
        // The close counts as done only when the worker ends in Terminado; any other state leaves
        // m_cierrePendiente as it was.
        if (hilo.Estado() == TCierreCobranza::Terminado)
            m_cierrePendiente = false;
    } catch (const std::exception &e) {
        // A failure building or running the worker leaves the close pending.
        m_cierrePendiente = true;
        MostrarFallo(this, queNo, e);
    }
    // Refreshed in every case so the dates and marks match what is stored.
    Refrescar();
}

void TfrmCortesPorDependencia::DeshacerCierreCobranza()
{
    try {
        TfrmMensajeSimple mensaje(this);
        mensaje.setWindowTitle(QStringLiteral("Cancelando el Cierre de Cobranza"));
        mensaje.AsignarMensaje(QStringLiteral("Esta operación puede tardar varios minutos."));
        // The undo takes no date and shows a simple message in place of the staged progress
        // dialog.
        TThreadCierreCobranza hilo(Mutual(), TThreadCierreCobranza::Deshacer, m_dependencia,
                                   Periodo(), QDate());
        {
            TCursorEspera espera;
            EjecutarTrabajoCobranza(this, hilo, mensaje);
        }
        // Failures from Relanzar reach the catch below and are shown as a failed undo.
        hilo.Relanzar();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo deshacer el cierre de cobranza"), e);
    }
    Refrescar();
}
