/*
 * Builds the "Listado de Cobranza" screen in code: an employer combo, a period field and eight
 * condition boxes whose positions are the bits of the filter mask. Preparar clears the boxes, sets
 * the period from the service's system date and loads the employers. Generar runs
 * TListadoCobranza::Preparar on a worker thread while a modal wait window runs, and then prints
 * the report on the GUI thread. m_ocupado stops a second run from starting; it is cleared only
 * when the worker's posted FinListadoCobranza message reaches event().
 */
#include "collections/fListadoCobranza.h"

#include "collections/UListadosCobranza.h"
#include "collections/UServicioCierres.h"
#include "collections/fEntradaPeriodo.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UDialogoTrabajo.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"
#include "ui/UMensajesVentana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Listado de Cobranza");

struct TCasilla
{
    const char *nombre;
    const char *texto;
};
// The order of this table fixes each box's bit in Filtros (first box 1, last 128); entries 4 to 6
// are the balance conditions that CasillaSaldos keeps exclusive.
const TCasilla kCasillas[8] = {
    {"cbCobranzasNormales", "Cobranzas normales"},
    {"cbDebitosRechazados", "Rechazo en todos los débitos enviados"},
    {"cbRechazadoMayorACobrado", "Importe rechazado mayor al importe cobrado"},
    {"cbDebitoEnviadoMenorADeuda", "Débito enviado menor a la deuda"},
    {"cbSaldoACobSociosUnicamente", "Saldo en A Cobrar Socios (unicamente)"},
    {"cbSaldoCargaAnticipadaUnicamente", "Saldo en Carga Anticipada (unicamente)"},
    {"cbSaldoACobrarSociosYCargaAnticipada", "Saldo en A Cobrar Socios y en Carga Anticipada"},
    {"cbFaltaInformacionBanco", "Falta información del banco"},
};

} // namespace

TfrmListadoCobranza::TfrmListadoCobranza(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmListadoCobranza"));
    setWindowTitle(kTitulo);
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    cbDependencia = new QComboBox(this);
    cbDependencia->setObjectName(QStringLiteral("cbDependencia"));
    txtPeriodo = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo->setObjectName(QStringLiteral("txtPeriodo"));
    datos->addRow(QStringLiteral("Dependencia:"), cbDependencia);
    datos->addRow(QStringLiteral("Período:"), txtPeriodo);
    caja->addLayout(datos);
    auto *grupo =
        new QGroupBox(QStringLiteral("Mostrar socios en las siguientes condiciones"), this);
    auto *casillas = new QVBoxLayout(grupo);
    for (const TCasilla &c : kCasillas) {
        auto *cb = new QCheckBox(QString::fromUtf8(c.texto), grupo);
        cb->setObjectName(QString::fromLatin1(c.nombre));
        casillas->addWidget(cb);
        Casillas << cb;
        // setChecked on another box emits toggled as well, so this lambda can re-enter for the
        // boxes that CasillaSaldos unchecks before Generar is recomputed.
        connect(cb, &QCheckBox::toggled, this, [this, cb] {
            CasillaSaldos(cb);
            ActualizarAcciones();
        });
    }
    caja->addWidget(grupo);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGenerar = new QPushButton(QStringLiteral("Generar"), this);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGenerar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    connect(cbDependencia, &QComboBox::currentIndexChanged, this,
            &TfrmListadoCobranza::ActualizarAcciones);
    connect(txtPeriodo, &TEditPeriodo::PeriodoCambiado, this,
            &TfrmListadoCobranza::ActualizarAcciones);
    PrepararCampoPeriodo(txtPeriodo, this);
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmListadoCobranza::Generar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmListadoCobranza::~TfrmListadoCobranza()
{
    // Joins a worker that is still joinable before the screen it posts to is destroyed.
    if (m_hilo.joinable())
        m_hilo.join();
    DesconectarDeHijos(this);
}

CMutual &TfrmListadoCobranza::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmListadoCobranza::Preparar(const QStringList &)
{
    try {
        for (QCheckBox *cb : Casillas)
            cb->setChecked(false);
        // The opening period is the month of the service's system date; with every box cleared
        // Filtros is 0, so Generar starts disabled.
        txtPeriodo->AsignarPeriodo(TPeriodo(Mutual().FechaSistema()).Texto());
        cbDependencia->clear();
        // Each employer is shown by its description and carries its id_analitica as item data,
        // which Generar passes to the listing.
        auto r = TServicioCierres(Mutual()).ListarDependencias();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbDependencia->addItem(Valor(x, QStringLiteral("descripcion")),
                                   Valor(x, QStringLiteral("id_analitica")));
        // No employer is preselected, so the user must choose one before Generar is enabled.
        cbDependencia->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
        return false;
    }
    ActualizarAcciones();
    return true;
}

unsigned TfrmListadoCobranza::Filtros() const
{
    unsigned filtros = 0;
    // Box i sets bit i: checking the first and the fourth box gives 1 | 8 = 9.
    for (int i = 0; i < Casillas.size(); ++i)
        if (Casillas[i]->isChecked())
            filtros |= 1u << i;
    return filtros;
}

void TfrmListadoCobranza::CasillaSaldos(QCheckBox *marcada)
{
    // The three balance conditions exclude one another.
    const int i = int(Casillas.indexOf(marcada));
    // Only boxes 4, 5 and 6 take part: checking one unchecks and disables the other two, and
    // unchecking it enables them again.
    if (i < 4 || i > 6)
        return;
    for (int k = 4; k <= 6; ++k) {
        if (k == i)
            continue;
        if (marcada->isChecked())
            Casillas[k]->setChecked(false);
        Casillas[k]->setEnabled(!marcada->isChecked());
    }
}

void TfrmListadoCobranza::ActualizarAcciones()
{
    // Generar needs no run in progress, at least one box, a chosen employer and a period that
    // reads as non-empty.
    btnGenerar->setEnabled(!m_ocupado && Filtros() != 0 && cbDependencia->currentIndex() >= 0 &&
                           !txtPeriodo->Periodo().isEmpty());
}

void TfrmListadoCobranza::Generar()
{
    // Checks the same conditions again, so a call made while they do not hold does nothing.
    if (m_ocupado || Filtros() == 0 || cbDependencia->currentIndex() < 0 ||
        txtPeriodo->Periodo().isEmpty())
        return;
    // Set before the worker starts; it is cleared by the FinListadoCobranza message in event(),
    // not in this method.
    m_ocupado = true;
    ActualizarAcciones();
    if (m_hilo.joinable())
        m_hilo.join();
    // The listing is shared with the worker, so it lives as long as whichever side finishes last;
    // the employer passed is the combo's item data, the id.
    auto listado = std::make_shared<TListadoCobranza>(
        Mutual(), cbDependencia->currentData().toString(), txtPeriodo->Periodo(), Filtros());
    TDialogoTrabajo mensaje(this);
    mensaje.setObjectName(QStringLiteral("Mensaje"));
    mensaje.setWindowTitle(windowTitle());
    auto *caja = new QVBoxLayout(&mensaje);
    caja->addWidget(
        new QLabel(QStringLiteral("Esta operación puede tardar varios minutos."), &mensaje));
    // An exception thrown on the worker is stored here and rethrown on the GUI thread after the
    // join, since it cannot cross threads by itself.
    auto falla = std::make_shared<std::exception_ptr>();
    // The connection's own lock serialises the worker's statements with the screen's reads.
    m_hilo = std::thread([listado, falla, destino = &mensaje, pantalla = this] {
        // The catch-all ensures both posts are reached: first the end of work to the wait window,
        // then the FinListadoCobranza message to the screen.
        try {
            listado->Preparar();
        } catch (...) {
            *falla = std::current_exception();
        }
        PostearFinTrabajo(destino);
        PostearMensaje(pantalla, MensajesVentana::FinListadoCobranza);
    });
    {
        TCursorEspera espera;
        // exec runs a nested event loop on the GUI thread until the wait window ends; the wait
        // cursor lasts only for this block.
        mensaje.exec();
    }
    // The worker has already posted its end, so this join waits at most for its last statements;
    // after it, only this thread reads falla and listado.
    m_hilo.join();
    try {
        if (*falla)
            std::rethrow_exception(*falla);
        // Printing happens here on the GUI thread, after the data was prepared on the worker.
        listado->Informe().Imprimir();
    } catch (const EMutualError &e) {
        Dialogos::Mensaje(e.Mensaje(), windowTitle(), Dialogos::Icono::Error,
                          Dialogos::Botones::Ok);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el listado de cobranza"), e);
    }
}

bool TfrmListadoCobranza::event(QEvent *e)
{
    // The worker's posted message arrives through the event loop, which may be the nested exec in
    // Generar, and makes Generar available again.
    if (e->type() == TMensajeVentana::Tipo(MensajesVentana::FinListadoCobranza)) {
        m_ocupado = false;
        ActualizarAcciones();
        return true;
    }
    return TNewForm::event(e);
}
