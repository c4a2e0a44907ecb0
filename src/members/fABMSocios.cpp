#include "members/fABMSocios.h"

#include "ui_fABMSocios.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "members/fCuilDuplicado.h"
#include "members/fsearch.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/fIngresoImporte.h"

#include <QMetaObject>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

namespace {

const QString kRequerido = QStringLiteral("background-color: silver;");
const QString kOpcional = QStringLiteral("background-color: white;");
const QString kNoSePudoBuscar = QStringLiteral("No se pudo buscar información sobre el socio");

void LlenarCombo(QComboBox *cb, const QList<TOpcionSocio> &opciones)
{
    cb->clear();
    for (const TOpcionSocio &o : opciones)
        cb->addItem(o.descripcion, o.codigo);
    cb->setCurrentIndex(-1);
}

QString CodigoElegido(const QComboBox *cb)
{
    return cb->currentIndex() < 0 ? QString() : cb->currentData().toString();
}

// The widgets are written only where they differ from the unit, so that the field being typed
// in keeps its cursor and selection.
void Poner(QLineEdit *e, const QString &texto)
{
    if (e->text() != texto)
        e->setText(texto);
}

void Poner(QComboBox *cb, int indice)
{
    if (cb->currentIndex() != indice)
        cb->setCurrentIndex(indice);
}

void Poner(QComboBox *cb, const QString &codigo)
{
    Poner(cb, cb->findData(codigo));
}

void Poner(QAbstractButton *b, bool marcado)
{
    if (b->isChecked() != marcado)
        b->setChecked(marcado);
}

void PonerEstilo(QWidget *w, const QString &estilo)
{
    if (w->styleSheet() != estilo)
        w->setStyleSheet(estilo);
}

void Informacion(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
}

} // namespace

TfrmABMSocios::TfrmABMSocios(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::TfrmABMSocios>();
    ui->setupUi(this);
    setModal(true);
    ui->cbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Femenino")});
    ui->cbTipoCuentaBanco->addItems({QStringLiteral("Ninguna"), QStringLiteral("Caja de Ahorro"),
                                     QStringLiteral("Cuenta Corriente")});
    ui->txtDiaCobro->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(-|\\s|\\d)?\\d$|^(-|\\s)$")), ui->txtDiaCobro));
    for (QTreeWidget *lv : {ui->lvConceptos, ui->lvFormNoPresentados, ui->lvFormPresentados})
        PrepararListaReporte(lv, {QStringLiteral("Descripción")}, {200}, false);
    PrepararListaReporte(ui->lvDescuentos,
                         {QStringLiteral("Descripción"), QStringLiteral("Importe")}, {160, 80},
                         false);

    // The reference-table forms these open are not there yet.
    for (QToolButton *b : {ui->btnLocalidades, ui->btnTiposDocumento, ui->btnMotivosAlta})
        b->hide();
    ui->btnImprimir->hide();
    ui->btnEliminar->setEnabled(false);

    for (QWidget *w : std::initializer_list<QWidget *>{ui->txtApellido,
                                                       ui->txtNombre,
                                                       ui->cbTipoDocumento,
                                                       ui->txtNroDocumento,
                                                       ui->txtFechaNacimiento,
                                                       ui->cbSexo,
                                                       ui->txtDomicilio,
                                                       ui->cbLocalidad,
                                                       ui->txtCodigoPostal,
                                                       ui->txtTelefonoP,
                                                       ui->txtCelular,
                                                       ui->txtEmail,
                                                       ui->cbDependencia,
                                                       ui->txtLegajo,
                                                       ui->txtLugarTrabajo,
                                                       ui->txtTelefonoL,
                                                       ui->txtCUIL,
                                                       ui->cbTipoEmpleado,
                                                       ui->txtSueldoBruto,
                                                       ui->txtDiaCobro,
                                                       ui->cbTipoSocio,
                                                       ui->txtNivel,
                                                       ui->txtAprobado,
                                                       ui->txtFechaIngreso,
                                                       ui->cbMotivoAlta,
                                                       ui->cbEstado})
        w->setStyleSheet(kRequerido);

    connect(ui->btnNuevo, &QPushButton::clicked, this, &TfrmABMSocios::btnNuevoClick);
    connect(ui->btnGrabar, &QPushButton::clicked, this, &TfrmABMSocios::btnGrabarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &TfrmABMSocios::btnCancelarClick);
    connect(ui->btnSalir, &QPushButton::clicked, this, &TfrmABMSocios::btnSalirClick);
    connect(ui->btnBuscar, &QPushButton::clicked, this, &TfrmABMSocios::btnBuscarClick);
    connect(ui->btnAyudaDiaCobro, &QToolButton::clicked, this, &TfrmABMSocios::AyudaDiaCobro);
    connect(ui->btnDescAgregar, &QToolButton::clicked, this, &TfrmABMSocios::AgregarDescuento);
    connect(ui->btnDescQuitar, &QToolButton::clicked, this, &TfrmABMSocios::QuitarDescuento);
    connect(ui->lvDescuentos, &QTreeWidget::itemDoubleClicked, this,
            &TfrmABMSocios::ModificarDescuento);
    connect(ui->btnFormAgregar, &QToolButton::clicked, this, &TfrmABMSocios::AgregarFormulario);
    connect(ui->btnFormQuitar, &QToolButton::clicked, this, &TfrmABMSocios::QuitarFormulario);

    // Checks run when the field is left or Enter is pressed, after the focus has moved.
    const std::pair<QLineEdit *, std::optional<QString> (TEdicionSocio::*)()> verificaciones[] = {
        {ui->txtNroDocumento, &TEdicionSocio::VerificarDocumento},
        {ui->txtCBU1, &TEdicionSocio::VerificarCBU1},
        {ui->txtCBU2, &TEdicionSocio::VerificarCBU2},
        {ui->txtSueldoBruto, &TEdicionSocio::VerificarSueldo},
        {ui->txtAprobado, &TEdicionSocio::VerificarAprobado},
    };
    for (const auto &[campo, verificacion] : verificaciones)
        connect(campo, &QLineEdit::editingFinished, this,
                [this, v = verificacion] { Postergar([this, v] { Verificar(v); }); });
    connect(ui->txtCUIL, &QLineEdit::editingFinished, this,
            [this] { Postergar([this] { VerificarCUIL(); }); });
    connect(ui->cbDependencia, &QComboBox::activated, this, [this] { DependenciaElegida(); });

    // Every change goes to the unit, and may enable or disable "Grabar".
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TfrmABMSocios::ActualizarAcciones);
    connect(ui->txtObservaciones, &QPlainTextEdit::textChanged, this,
            &TfrmABMSocios::ActualizarAcciones);
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmABMSocios::ActualizarAcciones);
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, &TfrmABMSocios::ActualizarAcciones);
    for (QTreeWidget *lv : findChildren<QTreeWidget *>())
        connect(lv, &QTreeWidget::itemSelectionChanged, this, &TfrmABMSocios::ActualizarAcciones);
    ui->lblNuevo->hide();
    Vincular();
}

TfrmABMSocios::~TfrmABMSocios()
{
    // Hiding the dialog and destroying its children below must not call back into a form that
    // is no longer whole (a field losing the focus reports that its editing finished).
    for (QObject *hijo : findChildren<QObject *>())
        disconnect(hijo, nullptr, this, nullptr);
}

CMutual &TfrmABMSocios::Mutual() const
{
    CMutual *m = m_mutual ? m_mutual : MutualActual();
    if (!m)
        throw EMutualError(QStringLiteral("No hay conexión con la base de datos"));
    return *m;
}

void TfrmABMSocios::AsignarModoConsulta(bool modo)
{
    m_modoConsulta = modo;
    if (m_edicion)
        m_edicion->AsignarModoConsulta(modo);
    ActualizarAcciones();
}

void TfrmABMSocios::AsignarPermisos(TPermisosABMSocios permisos)
{
    m_permisos = permisos;
    if (m_edicion)
        m_edicion->AsignarPermisos(permisos);
    ActualizarAcciones();
}

QString TfrmABMSocios::CodigoActual() const
{
    return m_edicion ? m_edicion->Codigo() : QString();
}

bool TfrmABMSocios::ModoNuevo() const
{
    return m_edicion && m_edicion->ModoNuevo();
}

Currency TfrmABMSocios::AprobadoCalculado() const
{
    return m_edicion ? m_edicion->AprobadoCalculado() : Currency();
}

void TfrmABMSocios::Postergar(std::function<void()> verificacion)
{
    QMetaObject::invokeMethod(this, std::move(verificacion), Qt::QueuedConnection);
}

bool TfrmABMSocios::Preparar(const QStringList &argumentos)
{
    if (!argumentos.isEmpty() && !argumentos[0].isEmpty())
        m_permisos = TPermisosABMSocios(argumentos[0].toUInt());
    if (argumentos.size() > 1)
        m_modoConsulta = argumentos[1] == QLatin1String("1");
    m_edicion = std::make_unique<TEdicionSocio>(Mutual());
    m_edicion->AsignarPermisos(m_permisos);
    m_edicion->AsignarModoConsulta(m_modoConsulta);
    m_edicion->CargarListas([this](const QString &queNoSePudo, const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
    });
    LlenarListas();
    const auto activo = TServicioSocios(Mutual()).SocioActivo();
    CargarSocio(activo ? activo->codigo : QString());
    ui->pcSocio->setCurrentIndex(0);
    return true;
}

void TfrmABMSocios::LlenarListas()
{
    QScopedValueRollback<bool> mostrando(m_mostrando, true);
    const TListasSocio &l = m_edicion->Listas();
    LlenarCombo(ui->cbLocalidad, l.localidades);
    LlenarCombo(ui->cbTipoDocumento, l.tiposDocumento);
    LlenarCombo(ui->cbDependencia, l.dependencias);
    LlenarCombo(ui->cbTipoEmpleado, l.tiposEmpleado);
    LlenarCombo(ui->cbTipoSocio, l.tiposSocio);
    LlenarCombo(ui->cbMotivoAlta, l.motivosAlta);
    LlenarCombo(ui->cbEstado, l.estados);
}

void TfrmABMSocios::CargarSocio(const QString &codigo)
{
    if (!m_edicion)
        return;
    QStringList avisos;
    try {
        avisos = m_edicion->Cargar(codigo);
    } catch (const std::exception &e) {
        MostrarFallo(this, kNoSePudoBuscar, e);
    }
    MostrarListas();
    Refrescar();
    for (const QString &aviso : std::as_const(avisos))
        MensajeError(aviso, windowTitle());
}

// ---- widgets and unit ----

void TfrmABMSocios::Vincular()
{
    m_textos = {
        {ui->txtApellido, &TCamposSocio::apellido},
        {ui->txtNombre, &TCamposSocio::nombre},
        {ui->txtNroDocumento, &TCamposSocio::nroDocumento},
        {ui->txtFechaNacimiento, &TCamposSocio::fechaNacimiento},
        {ui->txtDomicilio, &TCamposSocio::domicilio},
        {ui->txtCodigoPostal, &TCamposSocio::codigoPostal},
        {ui->txtTelefonoP, &TCamposSocio::telefonoP},
        {ui->txtCelular, &TCamposSocio::celular},
        {ui->txtEmail, &TCamposSocio::email},
        {ui->txtLegajo, &TCamposSocio::legajo},
        {ui->txtLugarTrabajo, &TCamposSocio::lugarTrabajo},
        {ui->txtTelefonoL, &TCamposSocio::telefonoL},
        {ui->txtCUIL, &TCamposSocio::cuil},
        {ui->txtSueldoBruto, &TCamposSocio::sueldoBruto},
        {ui->txtDiaCobro, &TCamposSocio::diaCobro},
        {ui->txtReferencia, &TCamposSocio::referencia},
        {ui->txtFechaCertificacion, &TCamposSocio::fechaCertificacion},
        {ui->txtCBU1, &TCamposSocio::cbu1},
        {ui->txtCBU2, &TCamposSocio::cbu2},
        {ui->txtNivel, &TCamposSocio::nivel},
        {ui->txtNivelAnterior, &TCamposSocio::nivelAnterior},
        {ui->txtAprobado, &TCamposSocio::aprobado},
        {ui->txtFechaIngreso, &TCamposSocio::fechaIngreso},
        {ui->txtFechaBaja, &TCamposSocio::fechaBaja},
        {ui->txtCodigoCobranza, &TCamposSocio::codigoCobranza},
    };
    m_listas = {
        {ui->cbTipoDocumento, &TCamposSocio::idTipoDocumento},
        {ui->cbLocalidad, &TCamposSocio::idLocalidad},
        {ui->cbDependencia, &TCamposSocio::idDependencia},
        {ui->cbTipoEmpleado, &TCamposSocio::idTipoEmpleado},
        {ui->cbTipoSocio, &TCamposSocio::idTipoSocio},
        {ui->cbMotivoAlta, &TCamposSocio::idMotivoAlta},
    };
    m_marcas = {
        {ui->chDebitoAutorizado, &TCamposSocio::debitoAutorizado},
        {ui->chVerificarDatos, &TCamposSocio::verificarDatos},
    };
}

void TfrmABMSocios::LeerCampos()
{
    if (!m_edicion || m_mostrando)
        return;
    TCamposSocio c;
    for (const auto &[campo, miembro] : std::as_const(m_textos))
        c.*miembro = campo->text();
    for (const auto &[lista, miembro] : std::as_const(m_listas))
        c.*miembro = CodigoElegido(lista);
    for (const auto &[marca, miembro] : std::as_const(m_marcas))
        c.*miembro = marca->isChecked();
    c.sexo = ui->cbSexo->currentIndex() == 0   ? QStringLiteral("M")
             : ui->cbSexo->currentIndex() == 1 ? QStringLiteral("F")
                                               : QString();
    c.tipoCuentaBanco = TTipoCuentaBanco(std::max(0, ui->cbTipoCuentaBanco->currentIndex()));
    c.cobraAdelanto = ui->rbCobraAdelantoSi->isChecked();
    if (ui->cbEstado->currentIndex() < 0)
        c.idEstado.reset();
    else
        c.idEstado = ui->cbEstado->currentData().toString();
    c.observaciones = ui->txtObservaciones->toPlainText();
    m_edicion->AsignarCampos(c);
}

void TfrmABMSocios::MostrarCampos()
{
    QScopedValueRollback<bool> mostrando(m_mostrando, true);
    const TCamposSocio c = m_edicion->Campos();
    for (const auto &[campo, miembro] : std::as_const(m_textos))
        Poner(campo, c.*miembro);
    for (const auto &[lista, miembro] : std::as_const(m_listas))
        Poner(lista, c.*miembro);
    for (const auto &[marca, miembro] : std::as_const(m_marcas))
        Poner(marca, c.*miembro);
    Poner(ui->cbSexo, c.sexo == QLatin1String("M") ? 0 : c.sexo == QLatin1String("F") ? 1 : -1);
    Poner(ui->cbTipoCuentaBanco, int(c.tipoCuentaBanco));
    Poner(c.cobraAdelanto ? ui->rbCobraAdelantoSi : ui->rbCobraAdelantoNo, true);
    Poner(ui->cbEstado, c.idEstado ? ui->cbEstado->findData(*c.idEstado) : -1);
    if (ui->txtObservaciones->toPlainText() != c.observaciones)
        ui->txtObservaciones->setPlainText(c.observaciones);
}

void TfrmABMSocios::MostrarListas()
{
    QScopedValueRollback<bool> mostrando(m_mostrando, true);
    ui->lvConceptos->clear();
    ui->lvDescuentos->clear();
    const auto &descuentos = m_edicion->Descuentos();
    for (int i = 0; i < descuentos.size(); ++i) {
        const TDescuentoPendiente &d = descuentos[i];
        if (d.DelSocio())
            AgregarItem(ui->lvDescuentos, d.texto, {d.importe.Texto(2)}, -1, i);
        else
            AgregarItem(ui->lvConceptos, d.texto, {}, -1, i);
    }
    ui->lvFormNoPresentados->clear();
    ui->lvFormPresentados->clear();
    const auto &no = m_edicion->FormulariosNoPresentados();
    for (int i = 0; i < no.size(); ++i)
        AgregarItem(ui->lvFormNoPresentados, no[i].texto, {}, -1, i);
    const auto &si = m_edicion->FormulariosPresentados();
    for (int i = 0; i < si.size(); ++i)
        AgregarItem(ui->lvFormPresentados, si[i].texto, {}, -1, i);
}

void TfrmABMSocios::MostrarImportes()
{
    ui->lblTotalDescuentos->setText(m_edicion->TotalDescuentos().Texto(2));
    const auto sueldo = m_edicion->Sueldo();
    ui->lblSueldoDescuentos->setText(sueldo ? sueldo->Texto(2) : QStringLiteral("0.00"));
    ui->lblAprobadoCalculado->setText(
        QStringLiteral("(") + m_edicion->AprobadoCalculado().Texto(2) + QStringLiteral(")"));
}

void TfrmABMSocios::Refrescar()
{
    MostrarCampos();
    MostrarImportes();
    ActualizarAcciones();
}

void TfrmABMSocios::ActualizarAcciones()
{
    if (!m_edicion || m_mostrando)
        return;
    LeerCampos();
    AplicarHabilitacion();
}

void TfrmABMSocios::AplicarHabilitacion()
{
    const THabilitacionSocio h = m_edicion->Habilitacion();
    for (QWidget *w : ui->pcSocio->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
            qobject_cast<QTreeWidget *>(w))
            w->setEnabled(h.datos);
    ui->txtAprobado->setEnabled(h.aprobado);
    ui->txtNivel->setEnabled(h.nivel);
    ui->txtNivelAnterior->setEnabled(h.nivel);
    ui->txtSueldoBruto->setEnabled(h.sueldo);
    ui->txtCodigoCobranza->setEnabled(h.codigoCobranza);
    ui->txtCBU1->setEnabled(h.cbu);
    ui->txtCBU2->setEnabled(h.cbu);
    ui->chVerificarDatos->setEnabled(h.verificarDatos);
    ui->txtFechaBaja->setEnabled(h.fechaBaja);
    ui->txtObservaciones->setEnabled(h.observaciones);
    ui->txtFechaCertificacion->setEnabled(h.fechaCertificacion);
    ui->btnDescAgregar->setEnabled(h.datos && ItemSeleccionado(ui->lvConceptos));
    ui->btnDescQuitar->setEnabled(h.datos && ItemSeleccionado(ui->lvDescuentos));
    ui->btnFormAgregar->setEnabled(h.datos && ItemSeleccionado(ui->lvFormNoPresentados));
    ui->btnFormQuitar->setEnabled(h.datos && ItemSeleccionado(ui->lvFormPresentados));
    PonerEstilo(ui->txtCBU1, h.cbuRequerida ? kRequerido : kOpcional);
    PonerEstilo(ui->txtCBU2, h.cbuRequerida ? kRequerido : kOpcional);
    ui->btnNuevo->setEnabled(h.nuevo);
    ui->btnCancelar->setEnabled(h.cancelar);
    ui->btnBuscar->setEnabled(h.buscar);
    ui->btnEliminar->setEnabled(false);
    ui->lblNuevo->setVisible(m_edicion->ModoNuevo());
    ui->btnGrabar->setEnabled(h.grabar);
}

// ---- field checks ----

void TfrmABMSocios::Verificar(std::optional<QString> (TEdicionSocio::*verificacion)())
{
    if (!m_edicion)
        return;
    LeerCampos();
    const auto mensaje = (m_edicion.get()->*verificacion)();
    Refrescar();
    if (mensaje)
        MensajeError(*mensaje, windowTitle());
}

void TfrmABMSocios::VerificarCUIL()
{
    if (!m_edicion)
        return;
    LeerCampos();
    if (const auto mensaje = m_edicion->VerificarCUIL()) {
        Refrescar();
        MensajeError(*mensaje, windowTitle());
        return;
    }
    try {
        if (auto otros = m_edicion->CUILDuplicados()) {
            TfrmCuilDuplicado dialogo(this);
            dialogo.Mostrar(m_edicion->Campos().cuil.trimmed(), otros.get());
            if (dialogo.exec() != QDialog::Accepted)
                m_edicion->RechazarCUIL();
        }
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo verificar si el CUIL está duplicado"), e);
    }
    Refrescar();
}

void TfrmABMSocios::DependenciaElegida()
{
    if (!m_edicion)
        return;
    LeerCampos();
    m_edicion->ElegirDependencia();
    Refrescar();
}

// ---- other discounts and forms ----

std::optional<Currency> TfrmABMSocios::PedirImporte(const QString &titulo, Currency inicial)
{
    TfrmIngresoImporte dialogo(this);
    dialogo.setWindowTitle(titulo);
    dialogo.AsignarLeyenda(QStringLiteral("Importe del concepto"));
    dialogo.AsignarSignoPermitido(QStringLiteral("P"));
    dialogo.AsignarImporte(inicial);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Importe();
}

void TfrmABMSocios::AgregarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvConceptos);
    if (!m_edicion || !item)
        return;
    const int i = DatoItem(item).toInt();
    const auto importe = PedirImporte(m_edicion->Descuentos().value(i).texto, Currency());
    if (importe && m_edicion->AgregarDescuento(i, *importe)) {
        MostrarListas();
        Refrescar();
    }
}

void TfrmABMSocios::QuitarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvDescuentos);
    if (m_edicion && item && m_edicion->QuitarDescuento(DatoItem(item).toInt())) {
        MostrarListas();
        Refrescar();
    }
}

void TfrmABMSocios::ModificarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvDescuentos);
    if (!m_edicion || !item || !m_edicion->Habilitacion().datos)
        return;
    const int i = DatoItem(item).toInt();
    const TDescuentoPendiente d = m_edicion->Descuentos().value(i);
    const auto importe = PedirImporte(d.texto, d.importe);
    if (importe && m_edicion->ModificarDescuento(i, *importe)) {
        MostrarListas();
        Refrescar();
    }
}

void TfrmABMSocios::AgregarFormulario()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvFormNoPresentados);
    if (m_edicion && item && m_edicion->PresentarFormulario(DatoItem(item).toInt())) {
        MostrarListas();
        ActualizarAcciones();
    }
}

void TfrmABMSocios::QuitarFormulario()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvFormPresentados);
    if (m_edicion && item && m_edicion->RetirarFormulario(DatoItem(item).toInt())) {
        MostrarListas();
        ActualizarAcciones();
    }
}

void TfrmABMSocios::AyudaDiaCobro()
{
    Dialogos::Mensaje(QStringLiteral("-1 - Ultimo día del mes\n1 - Primer día del mes\n6 - Día 6\n"
                                     "12 - Día 12"),
                      QStringLiteral("Ayuda Día Cobro Haberes"), Dialogos::Icono::Informacion,
                      Dialogos::Botones::Ok);
}

// ---- actions ----

void TfrmABMSocios::btnNuevoClick()
{
    if (!m_edicion || !ui->btnNuevo->isEnabled())
        return;
    try {
        m_edicion->Nuevo();
    } catch (const std::exception &e) {
        MostrarFallo(this, kNoSePudoBuscar, e);
    }
    MostrarListas();
    Refrescar();
    ui->pcSocio->setCurrentIndex(0);
    ui->txtApellido->setFocus();
}

void TfrmABMSocios::btnGrabarClick()
{
    ActualizarAcciones();
    if (!m_edicion || !ui->btnGrabar->isEnabled())
        return;
    const QString queNoSePudo = m_edicion->QueNoSePudoGrabar();
    const bool consulta = m_edicion->ModoConsulta();
    TGrabacionSocio grabado;
    try {
        TCursorEspera espera;
        grabado = m_edicion->Grabar();
    } catch (const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
        return;
    }
    if (!grabado.aviso.isEmpty())
        Informacion(grabado.aviso, windowTitle());
    // What the server keeps is shown again (a consultation shows only the leaving date saved).
    if (!consulta)
        CargarSocio(grabado.codigo);
}

void TfrmABMSocios::btnCancelarClick()
{
    if (!m_edicion)
        return;
    const QString codigo = m_edicion->Codigo();
    const auto activo = codigo.isEmpty() ? TServicioSocios(Mutual()).SocioActivo() : nullptr;
    CargarSocio(!codigo.isEmpty() ? codigo : activo ? activo->codigo : QString());
}

void TfrmABMSocios::btnSalirClick()
{
    const auto activo = TServicioSocios(Mutual()).SocioActivo();
    if (activo && activo->codigo != CodigoActual())
        Informacion(QStringLiteral("Recuerde que no cambió el Socio Activo, que continua siendo %1")
                        .arg(activo->descripcion),
                    windowTitle());
    reject();
}

void TfrmABMSocios::btnBuscarClick()
{
    Tfrmsearch busqueda(this);
    busqueda.AsignarMutual(m_mutual);
    QString elegido;
    busqueda.AlSeleccionar = [&](const cRecSet *fila) {
        elegido = Valor(fila, QStringLiteral("id_analitica"));
    };
    if (busqueda.exec() == QDialog::Accepted && !elegido.isEmpty())
        CargarSocio(elegido);
}

void TfrmABMSocios::hideEvent(QHideEvent *e)
{
    // The member may have changed: the active member is read again (a failure is shown there).
    if (CMutual *m = m_mutual ? m_mutual : MutualActual()) {
        TServicioSocios s(*m);
        RefrescarSocioActivo(s);
    }
    TNewForm::hideEvent(e);
}
