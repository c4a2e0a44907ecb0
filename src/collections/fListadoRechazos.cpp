/*
 * Lets the user pick an employer and two periods, then builds the rejections listing on a worker
 * thread while a modal TDialogoTrabajo waits. Preparar fills the periods from the server date and
 * the employer combo from TServicioCierres, and ActualizarAcciones enables Generar only when all
 * three values are set. Generar shares a TListadoRechazos and an exception slot with a std::thread
 * that runs the listing's Preparar and then posts the end of work to the dialog. Once the dialog
 * returns, the thread is joined and either the stored exception is shown or the report is printed.
 */
#include "collections/fListadoRechazos.h"

#include "collections/UListadosCobranza.h"
#include "collections/UServicioCierres.h"
#include "collections/fEntradaPeriodo.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "ui/UCursorEspera.h"
#include "ui/UDialogoTrabajo.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"
#include "ui/UMensajesVentana.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmListadoRechazos::TfrmListadoRechazos(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmListadoRechazos"));
    setWindowTitle(QStringLiteral("Listado de Rechazos"));
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    cbDependencia = new QComboBox(this);
    cbDependencia->setObjectName(QStringLiteral("cbDependencia"));
    txtPeriodo1 = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo1->setObjectName(QStringLiteral("txtPeriodo1"));
    txtPeriodo2 = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo2->setObjectName(QStringLiteral("txtPeriodo2"));
    auto *periodos = new QHBoxLayout;
    periodos->addWidget(txtPeriodo1);
    periodos->addWidget(new QLabel(QStringLiteral("Y"), this));
    periodos->addWidget(txtPeriodo2);
    datos->addRow(QStringLiteral("Dependencia:"), cbDependencia);
    datos->addRow(QStringLiteral("Períodos:"), periodos);
    caja->addLayout(datos);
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
            &TfrmListadoRechazos::ActualizarAcciones);
    for (TEditPeriodo *p : {txtPeriodo1, txtPeriodo2})
        connect(p, &TEditPeriodo::PeriodoCambiado, this, &TfrmListadoRechazos::ActualizarAcciones);
    PrepararCampoPeriodo(txtPeriodo1, this);
    PrepararCampoPeriodo(txtPeriodo2, this);
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmListadoRechazos::Generar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmListadoRechazos::~TfrmListadoRechazos()
{
    // A std::thread destroyed while still joinable calls std::terminate, so any worker still
    // running is joined before the members go away.
    if (m_hilo.joinable())
        m_hilo.join();
    DesconectarDeHijos(this);
}

CMutual &TfrmListadoRechazos::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmListadoRechazos::Preparar(const QStringList &)
{
    try {
        CMutual &m = Mutual();
        // The month before the server's and that month.
        TPeriodo actual(m.FechaServidor());
        txtPeriodo2->AsignarPeriodo(actual.Texto());
        actual.MesAnterior();
        txtPeriodo1->AsignarPeriodo(actual.Texto());
        cbDependencia->clear();
        auto r = TServicioCierres(m).ListarDependencias();
        // Walks the record set as a linked chain; an empty result leaves the combo with no
        // entries.
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbDependencia->addItem(Valor(x, QStringLiteral("descripcion")),
                                   Valor(x, QStringLiteral("id_analitica")));
        // No employer is preselected, so Generar stays disabled until the user picks one.
        cbDependencia->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        // Returning false reports that the form could not be prepared; the periods may already
        // have been filled in by then.
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
        return false;
    }
    ActualizarAcciones();
    return true;
}

void TfrmListadoRechazos::ActualizarAcciones()
{
    btnGenerar->setEnabled(cbDependencia->currentIndex() >= 0 &&
                           !txtPeriodo1->Periodo().isEmpty() && !txtPeriodo2->Periodo().isEmpty());
}

void TfrmListadoRechazos::Generar()
{
    if (!btnGenerar->isEnabled())
        return;
    // Disabled while the work runs so a second click cannot start another worker; the
    // ActualizarAcciones call at the end enables it again.
    btnGenerar->setEnabled(false);
    // Assigning to a joinable std::thread calls std::terminate, so any earlier worker is joined
    // first.
    if (m_hilo.joinable())
        m_hilo.join();
    // The listing and the exception slot are shared pointers, so the worker's lambda and this
    // function own the same objects.
    auto listado =
        std::make_shared<TListadoRechazos>(Mutual(), cbDependencia->currentData().toString(),
                                           txtPeriodo1->Periodo(), txtPeriodo2->Periodo());
    TDialogoTrabajo mensaje(this);
    mensaje.setObjectName(QStringLiteral("Mensaje"));
    mensaje.setWindowTitle(windowTitle());
    auto *caja = new QVBoxLayout(&mensaje);
    caja->addWidget(
        new QLabel(QStringLiteral("Esta operación puede tardar varios minutos."), &mensaje));
    auto falla = std::make_shared<std::exception_ptr>();
    // destino points at the dialog on this stack frame; it stays valid because the thread is
    // joined before mensaje goes out of scope.
    m_hilo = std::thread([listado, falla, destino = &mensaje] {
        try {
            listado->Preparar();
        } catch (...) {
            *falla = std::current_exception();
        }
        // Sits outside the try so the dialog is signalled whether Preparar succeeded or threw.
        PostearFinTrabajo(destino);
    });
    {
        TCursorEspera espera;
        mensaje.exec();
    }
    // Joining before falla or listado is read makes the worker's writes visible to this thread.
    m_hilo.join();
    try {
        // Rethrowing sends a worker failure through the same handler as a printing failure.
        if (*falla)
            std::rethrow_exception(*falla);
        listado->Informe().Imprimir();
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo generar el listado de rechazos"), e);
    }
    ActualizarAcciones();
}
