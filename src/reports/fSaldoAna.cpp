/*
 * Balance enquiry by analytic account. TfrmSaldoAna::Preparar gets a controller from
 * TControllerFactory by the name in its first argument and hands the screen to it through Asociar.
 * The controller owns a TConsultaSaldos built on the screen's service object, asks it for types,
 * accounts and balances, and pushes the answers back through MostrarTipos, MostrarAnalitica and
 * MostrarSaldos; the screen's buttons only forward to the controller. Each balance row keeps its
 * index in the list, and VerDetalle hands that index to the enquiry to build the statement's
 * arguments. The member variant starts on the active member and warns when the screen closes.
 */
#include "reports/fSaldoAna.h"

#include "ui_fSaldoAna.h"

#include "core/uFunciones.h"
#include "members/fsearch.h"
#include "reports/fSaldoDetalle.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fBusquedaGenerica.h"

#include <QHideEvent>

// ---- controllers ----

TConsultarSaldos::TConsultarSaldos(TVarianteSaldos variante) : m_variante(variante) {}

TConsultarSaldos::~TConsultarSaldos() = default;

void TConsultarSaldos::CargarTiposAnalitica()
{
    // A failure is shown and not rethrown, and the combo is refilled afterwards from whatever
    // types the enquiry holds, so it reflects the enquiry even after an error.
    try {
        m_consulta->CargarTiposAnalitica();
    } catch (const std::exception &e) {
        MostrarFallo(Formulario, QStringLiteral("No se pudieron listar los tipos de analítica"), e);
    }
    Formulario->MostrarTipos(m_consulta->Tipos(), m_consulta->Tipo(), m_consulta->TipoHabilitado());
}

void TConsultarSaldos::SeleccionarTipoAnalitica(const QString &tipo)
{
    // Only EConsultarSaldosError becomes a message here; any other exception leaves this method.
    // After a message, the combo and the account fields are still redrawn from the enquiry's
    // state.
    try {
        m_consulta->SeleccionarTipoAnalitica(tipo);
    } catch (const EConsultarSaldosError &e) {
        MensajeError(e.Mensaje(), Formulario->windowTitle());
    }
    Formulario->MostrarTipos(m_consulta->Tipos(), m_consulta->Tipo(), m_consulta->TipoHabilitado());
    MostrarAnalitica();
}

void TConsultarSaldos::Asociar(TfrmSaldoAna *formulario)
{
    // Formulario must be set first, because MostrarAnalitica and CargarTiposAnalitica write
    // through it. The enquiry is rebuilt from the screen's Mutual() on each call and cleared, so
    // the screen first shows an empty account and an empty list.
    Formulario = formulario;
    m_consulta = std::make_unique<TConsultaSaldos>(formulario->Mutual(), m_variante);
    m_consulta->Limpiar();
    MostrarAnalitica();
    CargarTiposAnalitica();
    // With no types there is nothing to pick, and the screen keeps the empty account shown above.
    if (m_consulta->Tipos().isEmpty())
        return;
    // A rule error from the enquiry becomes a plain message, and any other failure goes through
    // MostrarFallo. In both cases the screen is then redrawn from whatever type the enquiry ended
    // with.
    try {
        m_consulta->SeleccionarTipoInicial();
    } catch (const EConsultarSaldosError &e) {
        MensajeError(e.Mensaje(), Formulario->windowTitle());
    } catch (const std::exception &e) {
        MostrarFallo(Formulario, QStringLiteral("No se pudieron listar los tipos de analítica"), e);
    }
    Formulario->MostrarTipos(m_consulta->Tipos(), m_consulta->Tipo(), m_consulta->TipoHabilitado());
    MostrarAnalitica();
}

void TConsultarSaldos::CambiarTipoAnalitica(int indice)
{
    // indice is the combo row the user activated. The constructor's m_llenando guard keeps refills
    // made by MostrarTipos from arriving here.
    m_consulta->CambiarTipoAnalitica(indice);
    Formulario->MostrarTipos(m_consulta->Tipos(), m_consulta->Tipo(), m_consulta->TipoHabilitado());
    MostrarAnalitica();
}

void TConsultarSaldos::MostrarAnalitica()
{
    // Only reads the enquiry. Each change made to it is followed by a call here, so the fields and
    // the list match it.
    Formulario->MostrarAnalitica(m_consulta->Codigo(), m_consulta->Nombre());
    Formulario->MostrarSaldos(m_consulta->Saldos());
}

void TConsultarSaldos::CargarSaldos()
{
    try {
        // The wait cursor lives only inside the try block, so it is destroyed before a failure is
        // shown. The list is redrawn in both cases.
        TCursorEspera espera;
        m_consulta->CargarSaldos();
    } catch (const std::exception &e) {
        MostrarFallo(Formulario, QStringLiteral("No se pudieron calcular los saldos"), e);
    }
    MostrarAnalitica();
}

void TConsultarSaldos::BuscarAnalitica()
{
    // A negative Tipo() means no type is chosen, and the generic search needs that type's id. A
    // cancelled dialog or an empty code leaves the chosen account and its balances untouched.
    if (m_consulta->Tipo() < 0)
        return;
    TfrmBusquedaGenerica busqueda(Formulario);
    busqueda.AsignarMutual(&Formulario->Mutual());
    busqueda.AsignarTipoAnalitica(m_consulta->IdTipo());
    if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
        return;
    m_consulta->ElegirAnalitica(busqueda.ResultadoCodigo(), busqueda.ResultadoDescripcion());
    CargarSaldos();
}

void TConsultarSaldos::VerDetalle(int i, TPresentacion presentacion, bool todos)
{
    const QStringList argumentos = m_consulta->ArgumentosDetalle(i, presentacion, todos);
    // An empty argument list means row i gives no statement. The statement screen is shared across
    // calls; when its Preparar rejects the arguments, the message is shown and the dialog is not
    // opened.
    if (argumentos.isEmpty())
        return;
    TfrmSaldoDetalle *detalle = Formulario->Detalle();
    try {
        detalle->Preparar(argumentos);
    } catch (const EFormcalcular &e) {
        MensajeError(e.Mensaje(), QStringLiteral("Error"));
        return;
    }
    detalle->exec();
}

void TConsultarSaldosSocio::Asociar(TfrmSaldoAna *formulario)
{
    // The base call chooses the type first; without one there is no member to take. When the
    // active member cannot be taken, the message is shown and no balances are loaded.
    TConsultarSaldos::Asociar(formulario);
    if (m_consulta->Tipo() < 0)
        return;
    try {
        m_consulta->TomarSocioActivo();
    } catch (const EConsultarSaldosError &e) {
        MensajeError(e.Mensaje(), Formulario->windowTitle());
        return;
    }
    CargarSaldos();
}

void TConsultarSaldosSocio::BuscarAnalitica()
{
    // This member search is not limited by the type combo and also offers withdrawn members. The
    // callback writes into the locals by reference: the code comes from id_analitica and the name
    // reads "<apellido>, <nombre>". An accepted dialog with no row chosen leaves codigo empty and
    // changes nothing.
    Tfrmsearch busqueda(Formulario);
    busqueda.AsignarMutual(&Formulario->Mutual());
    busqueda.PermitirBajas = true;
    QString codigo, nombre;
    busqueda.AlSeleccionar = [&](const cRecSet *fila) {
        codigo = fila->Valor(QStringLiteral("id_analitica"));
        nombre = fila->Valor(QStringLiteral("apellido")) + QStringLiteral(", ") +
                 fila->Valor(QStringLiteral("nombre"));
    };
    busqueda.Preparar({});
    if (busqueda.exec() != QDialog::Accepted || codigo.isEmpty())
        return;
    m_consulta->ElegirAnalitica(codigo, nombre);
    CargarSaldos();
}

void TConsultarSaldosSocio::AlSalir()
{
    // m_consulta is null when Asociar never ran. An empty reminder shows nothing.
    if (!m_consulta)
        return;
    const QString recordatorio = m_consulta->Recordatorio();
    if (!recordatorio.isEmpty())
        MensajeAdvertencia(recordatorio, Formulario->windowTitle());
}

QString TConsultarSaldosSocio::IdSocio() const
{
    // Empty until Asociar has built the enquiry.
    return m_consulta ? m_consulta->Codigo() : QString();
}

QString TConsultarSaldosSocio::NombreSocio() const
{
    return m_consulta ? m_consulta->Nombre() : QString();
}

// ---- the screen ----

TfrmSaldoAna::TfrmSaldoAna(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmSaldoAna>();
    ui->setupUi(this);
    PrepararListaReporte(
        ui->lvSaldos,
        {QStringLiteral("Cuenta"), QStringLiteral("Descripción"), QStringLiteral("Saldo")},
        {90, 320, 110});
    // Column 2 ("Saldo") is right-aligned in the header here and in each row by MostrarSaldos.
    ui->lvSaldos->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // m_llenando is true while MostrarTipos refills the combo, so those changes are not taken as a
    // user's choice; before Preparar there is no controller to tell.
    connect(ui->cbTipo, &QComboBox::activated, this, [this](int i) {
        if (m_controlador && !m_llenando)
            m_controlador->CambiarTipoAnalitica(i);
    });
    connect(ui->btnBuscar, &QPushButton::clicked, this, &TfrmSaldoAna::BuscarClick);
    connect(ui->lvSaldos, &QTreeWidget::itemSelectionChanged, this,
            &TfrmSaldoAna::ActualizarDetalle);
    connect(ui->lvSaldos, &QTreeWidget::itemDoubleClicked, this, &TfrmSaldoAna::FilaDobleClick);
    connect(ui->btnResumen, &QPushButton::clicked, this,
            [this] { VerDetalle(TPresentacion::Resumen); });
    connect(ui->btnCompleto, &QPushButton::clicked, this,
            [this] { VerDetalle(TPresentacion::Completo); });
    connect(ui->btnViejo, &QPushButton::clicked, this,
            [this] { VerDetalle(TPresentacion::Viejo); });
    connect(ui->btnImprimir, &QPushButton::clicked, this, &TfrmSaldoAna::ImprimirClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Starts disabled, because no row is selected yet.
    ActualizarDetalle();
}

TfrmSaldoAna::~TfrmSaldoAna() = default;

CMutual &TfrmSaldoAna::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

TfrmSaldoDetalle *TfrmSaldoAna::Detalle()
{
    // Created once, with this screen as its Qt parent, which deletes it. The service object is
    // assigned on every call, so the statement follows the latest AsignarMutual.
    if (!m_detalle)
        m_detalle = new TfrmSaldoDetalle(this);
    m_detalle->AsignarMutual(m_mutual);
    return m_detalle;
}

bool TfrmSaldoAna::Preparar(const QStringList &argumentos)
{
    // A missing first argument gives an empty name, which is passed to the factory as is.
    const QString nombre = argumentos.value(0);
    // The factory's object stays in c until the cast succeeds, so an object of another class is
    // deleted when the exception leaves.
    std::unique_ptr<TController> c;
    try {
        c.reset(TControllerFactory::Create(nombre));
    } catch (const EControllerFactoryError &e) {
        throw EFormcalcular(e.Mensaje());
    }
    auto *controlador = dynamic_cast<TConsultarSaldos *>(c.get());
    if (!controlador)
        throw EFormcalcular(QStringLiteral("No existe el controlador %1").arg(nombre));
    // Ownership moves from c to m_controlador only after the check; the reset deletes any
    // controller from an earlier Preparar.
    c.release();
    m_controlador.reset(controlador);
    ui->rbSinDepurar->setChecked(true);
    // m_abierta arms the single AlSalir call that hideEvent makes.
    m_abierta = true;
    m_controlador->Asociar(this);
    return true;
}

void TfrmSaldoAna::MostrarTipos(const QList<TTipoAnalitica> &tipos, int elegido, bool habilitado)
{
    // elegido is a combo index: -1 leaves the combo with no current item and disables Buscar. Each
    // item keeps the type's id as its data.
    m_llenando = true;
    ui->cbTipo->clear();
    for (const TTipoAnalitica &t : tipos)
        ui->cbTipo->addItem(t.descripcion, t.id);
    ui->cbTipo->setCurrentIndex(elegido);
    ui->cbTipo->setEnabled(habilitado);
    ui->btnBuscar->setEnabled(elegido >= 0);
    m_llenando = false;
}

void TfrmSaldoAna::MostrarAnalitica(const QString &codigo, const QString &nombre)
{
    ui->txtCodigo->setText(codigo);
    ui->txtNombre->setText(nombre);
}

void TfrmSaldoAna::MostrarSaldos(const QList<TSaldoCuenta> &saldos)
{
    ui->lvSaldos->clear();
    for (int i = 0; i < saldos.size(); ++i) {
        // Each row stores its index i in saldos as its data, which VerDetalle and FilaDobleClick
        // read back with DatoItem. Balances are written with two decimals.
        QTreeWidgetItem *item =
            AgregarItem(ui->lvSaldos, saldos[i].cuenta,
                        {saldos[i].descripcion, saldos[i].Saldo().Texto(2)}, -1, i);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // clear() drops the selection, so the detail group is disabled again until a row is picked.
    ActualizarDetalle();
}

void TfrmSaldoAna::ActualizarDetalle()
{
    ui->gbDetalle->setEnabled(ItemSeleccionado(ui->lvSaldos) != nullptr);
}

void TfrmSaldoAna::BuscarClick()
{
    if (m_controlador)
        m_controlador->BuscarAnalitica();
}

void TfrmSaldoAna::VerDetalle(TPresentacion presentacion)
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvSaldos);
    if (!m_controlador || !item)
        return;
    m_controlador->VerDetalle(DatoItem(item).toInt(), presentacion, ui->rbTodos->isChecked());
}

void TfrmSaldoAna::FilaDobleClick(QTreeWidgetItem *item)
{
    if (!m_controlador || !item)
        return;
    ui->rbSinDepurar->setChecked(true);
    m_controlador->VerDetalle(DatoItem(item).toInt(), TPresentacion::Completo, false);
}

void TfrmSaldoAna::ImprimirClick()
{
    if (!m_controlador || !m_controlador->Consulta())
        return;
    try {
        // momento is stamped just before the preview, so each printout carries the time it was
        // requested.
        m_controlador->Consulta()->momento = QDateTime::currentDateTime();
        m_controlador->Consulta()->Informe().VistaPrevia(this);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el resumen de saldos"), e);
    }
}

void TfrmSaldoAna::hideEvent(QHideEvent *evento)
{
    TNewForm::hideEvent(evento);
    // Hides sent by the window system, such as minimizing, are skipped. m_abierta is cleared
    // before AlSalir, so the controller is told only once per Preparar.
    if (evento->spontaneous() || !m_abierta)
        return;
    m_abierta = false;
    if (m_controlador)
        m_controlador->AlSalir();
}
