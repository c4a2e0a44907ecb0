/*
 * A modal form that adds, modifies or consults a member, mirroring a TEdicionSocio unit that holds
 * the fields, lists, permissions and rules. Vincular's tables pair widgets with TCamposSocio
 * members. Each user change runs ActualizarAcciones, where LeerCampos copies every widget into the
 * unit and AplicarHabilitacion sets each control's state from the unit's Habilitacion. Display
 * runs the other way through MostrarCampos, MostrarListas and MostrarImportes, under m_mostrando,
 * so that writing widgets does not echo back into the unit. m_edicion exists only after Preparar,
 * and most methods return early without it.
 */
#include "members/fABMSocios.h"

#include "ui_fABMSocios.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "members/fCuilDuplicado.h"
#include "members/fReportesSocio.h"
#include "members/fsearch.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/UListaReporte.h"
#include "ui/URegistroForms.h"
#include "ui/fIngresoImporte.h"

#include <QHash>
#include <QKeyEvent>
#include <QMetaObject>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

namespace {

// Required fields get this background once, in the constructor; only the two CBU fields switch
// between it and kOpcional later.
const QString kRequerido = QStringLiteral("background-color: silver;");
const QString kOpcional = QStringLiteral("background-color: white;");
const QString kNoSePudoBuscar = QStringLiteral("No se pudo buscar información sobre el socio");
// Dynamic properties: a list or mark the user cannot change; a field's own maximum length.
const char *const kSoloLectura = "soloLectura";
// Holds the Designer maximum length, stored in the constructor, so that MostrarCampos can return
// to it after widening a field.
const char *const kLargo = "largo";
// How many missing fields the line above "Grabar" names, so that it keeps to one line; the
// tooltip names all.
constexpr int kFaltantesNombrados = 4;

// Each item's data is its code. The index is left at -1, so nothing shows as chosen until
// MostrarCampos puts a value.
void LlenarCombo(QComboBox *cb, const QList<TOpcionSocio> &opciones)
{
    cb->clear();
    for (const TOpcionSocio &o : opciones)
        cb->addItem(o.descripcion, o.codigo);
    cb->setCurrentIndex(-1);
}

// An empty code stands for no choice.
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

// An index of -1 clears the choice.
void Poner(QComboBox *cb, int indice)
{
    if (cb->currentIndex() != indice)
        cb->setCurrentIndex(indice);
}

void Poner(QComboBox *cb, const QString &codigo)
{
    // findData gives -1 for a code that is not in the list, so an unknown or empty code shows no
    // choice.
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

bool Marca(const QWidget *w)
{
    // Check boxes, radio buttons and checkable tool buttons all count as marks.
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && b->isCheckable();
}

// A value the user cannot change is shown like any other, readable: fields and text boxes are
// read-only, lists and marks keep their look and ignore what would change them (see
// eventFilter); only buttons are disabled. Each state is set only when it changes.
void PonerEditable(QWidget *w, bool editable)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->isReadOnly() == editable)
            e->setReadOnly(!editable);
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        if (t->isReadOnly() == editable)
            t->setReadOnly(!editable);
    } else if (qobject_cast<QComboBox *>(w) || Marca(w)) {
        // The property holds the opposite of editable: true means the widget ignores changes.
        if (w->property(kSoloLectura).toBool() == editable)
            w->setProperty(kSoloLectura, !editable);
    } else if (w->isEnabled() != editable) {
        w->setEnabled(editable);
    }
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
    // Accepts one or two characters: an optional "-", space or digit followed by a digit, or a
    // lone "-" or space. For example, "-1", "6" and "12" pass, and "123" does not.
    ui->txtDiaCobro->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(-|\\s|\\d)?\\d$|^(-|\\s)$")), ui->txtDiaCobro));
    for (QTreeWidget *lv : {ui->lvConceptos, ui->lvFormNoPresentados, ui->lvFormPresentados})
        PrepararListaReporte(lv, {QStringLiteral("Descripción")}, {200}, false);
    PrepararListaReporte(ui->lvDescuentos,
                         {QStringLiteral("Descripción"), QStringLiteral("Importe")}, {160, 80},
                         false);

    // The reference-table forms belong to another area: they are reached by class through the
    // forms registry, and a button shows only when its form is there.
    const std::tuple<QToolButton *, QString, QString> tablas[] = {
        {ui->btnLocalidades, QStringLiteral("TfrmABMPaisesProvinciasLocalidades"),
         QStringLiteral("2")},
        {ui->btnTiposDocumento, QStringLiteral("TfrmABMTiposDocumento"), QString()},
        {ui->btnMotivosAlta, QStringLiteral("TfrmABMMotivosAlta"), QString()}};
    for (const auto &[boton, clase, argumento] : tablas) {
        // The class and argument are copied into the lambda, because the table is local to the
        // constructor.
        boton->setVisible(TRegistroForms::Registrado(clase));
        connect(boton, &QToolButton::clicked, this,
                [this, c = clase, a = argumento] { AbrirTabla(c, a); });
    }
    // AplicarHabilitacion also always sets this button to false, so it stays disabled.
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
    // The complete member report of the stored member, previewed first.
    connect(ui->btnImprimir, &QPushButton::clicked, this, [this] {
        // Only a stored member can be printed: it needs a code and must not be in new mode, the
        // same condition AplicarHabilitacion applies to the button.
        if (!CodigoActual().isEmpty() && !m_edicion->ModoNuevo())
            ImprimirReporteCompletoSocio(this, Mutual(), CodigoActual());
    });
    connect(ui->btnBuscar, &QPushButton::clicked, this, &TfrmABMSocios::btnBuscarClick);
    connect(ui->btnAyudaDiaCobro, &QToolButton::clicked, this, &TfrmABMSocios::AyudaDiaCobro);
    connect(ui->btnDescAgregar, &QToolButton::clicked, this, &TfrmABMSocios::AgregarDescuento);
    connect(ui->btnDescQuitar, &QToolButton::clicked, this, &TfrmABMSocios::QuitarDescuento);
    connect(ui->lvDescuentos, &QTreeWidget::itemDoubleClicked, this,
            &TfrmABMSocios::ModificarDescuento);
    connect(ui->btnFormAgregar, &QToolButton::clicked, this, &TfrmABMSocios::AgregarFormulario);
    connect(ui->btnFormQuitar, &QToolButton::clicked, this, &TfrmABMSocios::QuitarFormulario);

    // Checks run when the field is left or Enter is pressed, after the focus has moved; a date
    // that does not exist keeps the focus until it is mended or emptied.
    using TVerificacion = std::optional<QString> (TEdicionSocio::*)();
    const std::tuple<QLineEdit *, TVerificacion, bool> verificaciones[] = {
        {ui->txtNroDocumento, &TEdicionSocio::VerificarDocumento, false},
        {ui->txtCBU1, &TEdicionSocio::VerificarCBU1, false},
        {ui->txtCBU2, &TEdicionSocio::VerificarCBU2, false},
        {ui->txtSueldoBruto, &TEdicionSocio::VerificarSueldo, false},
        {ui->txtAprobado, &TEdicionSocio::VerificarAprobado, false},
        {ui->txtFechaNacimiento, &TEdicionSocio::VerificarFechaNacimiento, true},
        {ui->txtFechaIngreso, &TEdicionSocio::VerificarFechaIngreso, true},
        {ui->txtFechaBaja, &TEdicionSocio::VerificarFechaBaja, true},
        {ui->txtFechaCertificacion, &TEdicionSocio::VerificarFechaCertificacion, true},
    };
    // Only the date entries pass their field back to Verificar, so only they regain focus after an
    // error.
    for (const auto &[campo, verificacion, volver] : verificaciones)
        connect(campo, &QLineEdit::editingFinished, this,
                [this, c = campo, v = verificacion, volver = volver] {
                    Postergar([this, c, v, volver] { Verificar(v, volver ? c : nullptr); });
                });
    // The CUIL has its own check, because it may also open the duplicates dialog.
    connect(ui->txtCUIL, &QLineEdit::editingFinished, this,
            [this] { Postergar([this] { VerificarCUIL(); }); });
    // activated fires only on a user's choice, not on setCurrentIndex, so MostrarCampos never
    // triggers DependenciaElegida.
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
    // A selection change in a list enables or disables its add or remove button through
    // AplicarHabilitacion.
    for (QTreeWidget *lv : findChildren<QTreeWidget *>())
        connect(lv, &QTreeWidget::itemSelectionChanged, this, &TfrmABMSocios::ActualizarAcciones);
    ui->lblNuevo->hide();
    // The line keeps its place when empty: the tabs do not jump as fields are filled in.
    ui->lblFaltantes->setMinimumHeight(ui->lblFaltantes->fontMetrics().height());
    // Must come before the next loop, which walks the m_textos table filled here.
    Vincular();
    // The Designer length is saved before MostrarCampos can widen any field.
    for (const auto &[campo, miembro] : std::as_const(m_textos))
        campo->setProperty(kLargo, campo->maxLength());
    // Only lists and marks get the filter, because their read-only state is emulated in
    // eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QComboBox *>(w) || Marca(w))
            w->installEventFilter(this);
}

// TNewForm's destructor cuts the children's connections before they are taken down.
TfrmABMSocios::~TfrmABMSocios() = default;

CMutual &TfrmABMSocios::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

void TfrmABMSocios::AsignarModoConsulta(bool modo)
{
    // May be called before or after Preparar: the value is kept and passed to the unit whenever
    // one exists.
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
    // Every call queues one invocation, but the first to run empties the whole queue, so the later
    // ones find nothing left.
    m_pendientes.append(std::move(verificacion));
    QMetaObject::invokeMethod(
        this, [this] { EjecutarPendientes(); }, Qt::QueuedConnection);
}

// Also called directly by btnGrabarClick; running the same queue twice does no harm because it is
// emptied.
void TfrmABMSocios::EjecutarPendientes()
{
    // A form closed meanwhile checks nothing more.
    if (!isVisible())
        m_pendientes.clear();
    // Runs in queue order, and a check queued while another runs is still taken by this loop.
    while (!m_pendientes.isEmpty())
        m_pendientes.takeFirst()();
}

bool TfrmABMSocios::Preparar(const QStringList &argumentos)
{
    // The first argument is the permission bits as an unsigned number, and an empty one keeps the
    // current permissions. A second argument of "1" turns on consultation mode.
    if (!argumentos.isEmpty() && !argumentos[0].isEmpty())
        m_permisos = TPermisosABMSocios(argumentos[0].toUInt());
    if (argumentos.size() > 1)
        m_modoConsulta = argumentos[1] == QLatin1String("1");
    // The unit gets its permissions and mode before it loads lists or a member, so both are built
    // under them.
    m_edicion = std::make_unique<TEdicionSocio>(Mutual());
    m_edicion->AsignarPermisos(m_permisos);
    m_edicion->AsignarModoConsulta(m_modoConsulta);
    m_edicion->CargarListas([this](const QString &queNoSePudo, const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
    });
    LlenarListas();
    const auto activo = TServicioSocios(Mutual()).SocioActivo();
    // With no active member, an empty code is loaded.
    CargarSocio(activo ? activo->codigo : QString());
    ui->pcSocio->setCurrentIndex(0);
    return true;
}

void TfrmABMSocios::AbrirTabla(const QString &clase, const QString &argumento)
{
    // The created form is owned here and destroyed when the method ends.
    std::unique_ptr<TNewForm> form(TRegistroForms::Crear(clase, this));
    if (!form || !m_edicion)
        return;
    form->Preparar({argumento});
    form->exec();
    // The lists show what was added or renamed there; the member's choices stay.
    m_edicion->CargarListas([this](const QString &queNoSePudo, const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
    });
    LlenarListas();
    // MostrarCampos selects each list again by code, so a choice survives the reload as long as
    // its code is still there.
    MostrarCampos();
    ActualizarAcciones();
}

void TfrmABMSocios::LlenarListas()
{
    // Clearing and filling the combos emits currentIndexChanged, and the guard stops
    // ActualizarAcciones from reading half-filled lists into the unit.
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
        // On failure the avisos stay empty, and whatever the unit holds is still shown below.
        avisos = m_edicion->Cargar(codigo);
    } catch (const std::exception &e) {
        MostrarFallo(this, kNoSePudoBuscar, e);
    }
    MostrarListas();
    Refrescar();
    // Each warning from the load gets its own error box, shown after the form already displays the
    // member.
    for (const QString &aviso : std::as_const(avisos))
        MensajeError(aviso, windowTitle());
}

// ---- widgets and unit ----

void TfrmABMSocios::Vincular()
{
    // LeerCampos and MostrarCampos both walk these tables, so a plain text, list or mark field
    // needs just one entry here. Sexo, account type, advance, state and remarks are handled by
    // hand.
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
    // Nothing is read while the form is writing its own widgets.
    if (!m_edicion || m_mostrando)
        return;
    // The unit receives a complete set of fields built from the widgets each time, not only the
    // one that changed.
    TCamposSocio c;
    for (const auto &[campo, miembro] : std::as_const(m_textos))
        c.*miembro = campo->text();
    for (const auto &[lista, miembro] : std::as_const(m_listas))
        c.*miembro = CodigoElegido(lista);
    for (const auto &[marca, miembro] : std::as_const(m_marcas))
        c.*miembro = marca->isChecked();
    // Index 0 gives "M", index 1 gives "F", and no choice gives an empty string.
    c.sexo = ui->cbSexo->currentIndex() == 0   ? QStringLiteral("M")
             : ui->cbSexo->currentIndex() == 1 ? QStringLiteral("F")
                                               : QString();
    // No choice (-1) is taken as the first entry.
    c.tipoCuentaBanco = TTipoCuentaBanco(std::max(0, ui->cbTipoCuentaBanco->currentIndex()));
    c.cobraAdelanto = ui->rbCobraAdelantoSi->isChecked();
    // Unlike the other lists, an unchosen state gives an absent value rather than an empty code.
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
    for (const auto &[campo, miembro] : std::as_const(m_textos)) {
        // A stored value longer than the field takes (written by other means) is shown whole,
        // not cut: the field then takes that length, which its column holds.
        const QString &texto = c.*miembro;
        // A field with an input mask keeps its length, because the mask sets it.
        if (campo->inputMask().isEmpty()) {
            // For example, with a Designer length of 30, a stored text of 35 raises the maximum to
            // 35, and a later text of 20 brings it back to 30.
            const int largo = std::max(campo->property(kLargo).toInt(), int(texto.size()));
            if (campo->maxLength() != largo)
                campo->setMaxLength(largo);
        }
        Poner(campo, texto);
    }
    for (const auto &[lista, miembro] : std::as_const(m_listas))
        Poner(lista, c.*miembro);
    for (const auto &[marca, miembro] : std::as_const(m_marcas))
        Poner(marca, c.*miembro);
    Poner(ui->cbSexo, c.sexo == QLatin1String("M") ? 0 : c.sexo == QLatin1String("F") ? 1 : -1);
    Poner(ui->cbTipoCuentaBanco, int(c.tipoCuentaBanco));
    // Only the radio button that matches the value is set here.
    Poner(c.cobraAdelanto ? ui->rbCobraAdelantoSi : ui->rbCobraAdelantoNo, true);
    // An absent state, or a code that is not in the list, shows no choice.
    Poner(ui->cbEstado, c.idEstado ? ui->cbEstado->findData(*c.idEstado) : -1);
    if (ui->txtObservaciones->toPlainText() != c.observaciones)
        ui->txtObservaciones->setPlainText(c.observaciones);
}

void TfrmABMSocios::MostrarListas()
{
    QScopedValueRollback<bool> mostrando(m_mostrando, true);
    // Each item's data is its index in the unit's list, and the add, remove and modify actions
    // pass that index back. The lists are therefore rebuilt after every change the unit accepts.
    ui->lvConceptos->clear();
    ui->lvDescuentos->clear();
    const auto &descuentos = m_edicion->Descuentos();
    for (int i = 0; i < descuentos.size(); ++i) {
        const TDescuentoPendiente &d = descuentos[i];
        // The member's own discounts go to lvDescuentos with their amounts; the others go to
        // lvConceptos as concepts that can be added.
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
    // When the unit has no salary, "0.00" is shown.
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
    // The widgets are read first, so the enabling below follows the values just typed.
    LeerCampos();
    AplicarHabilitacion();
}

void TfrmABMSocios::AplicarHabilitacion()
{
    const THabilitacionSocio h = m_edicion->Habilitacion();
    // Each control's state is worked out first and set once: a field disabled and enabled
    // again on every keystroke would lose the focus.
    QHash<QWidget *, bool> editable;
    // Every widget on the tabs whose name starts with one of these prefixes follows h.datos; the
    // assignments below replace that value for the fields with their own rule.
    for (QWidget *w : ui->pcSocio->findChildren<QWidget *>()) {
        const QString nombre = w->objectName();
        for (const char *prefijo : {"txt", "cb", "ch", "rb", "btn"})
            if (nombre.startsWith(QLatin1String(prefijo)))
                editable[w] = h.datos;
    }
    editable[ui->txtAprobado] = h.aprobado;
    editable[ui->txtNivel] = h.nivel;
    editable[ui->txtNivelAnterior] = h.nivel;
    editable[ui->txtSueldoBruto] = h.sueldo;
    editable[ui->txtCodigoCobranza] = h.codigoCobranza;
    editable[ui->txtCBU1] = h.cbu;
    editable[ui->txtCBU2] = h.cbu;
    editable[ui->chVerificarDatos] = h.verificarDatos;
    editable[ui->txtFechaBaja] = h.fechaBaja;
    editable[ui->txtObservaciones] = h.observaciones;
    editable[ui->txtFechaCertificacion] = h.fechaCertificacion;
    // Each add or remove button needs editable data and a selected item in its own list.
    editable[ui->btnDescAgregar] = h.datos && ItemSeleccionado(ui->lvConceptos);
    editable[ui->btnDescQuitar] = h.datos && ItemSeleccionado(ui->lvDescuentos);
    editable[ui->btnFormAgregar] = h.datos && ItemSeleccionado(ui->lvFormNoPresentados);
    editable[ui->btnFormQuitar] = h.datos && ItemSeleccionado(ui->lvFormPresentados);
    editable[ui->btnNuevo] = h.nuevo;
    editable[ui->btnCancelar] = h.cancelar;
    editable[ui->btnBuscar] = h.buscar;
    editable[ui->btnEliminar] = false;
    editable[ui->btnImprimir] = !m_edicion->Codigo().isEmpty() && !m_edicion->ModoNuevo();
    editable[ui->btnGrabar] = h.grabar;
    for (auto it = editable.cbegin(); it != editable.cend(); ++it)
        PonerEditable(it.key(), it.value());
    PonerEstilo(ui->txtCBU1, h.cbuRequerida ? kRequerido : kOpcional);
    PonerEstilo(ui->txtCBU2, h.cbuRequerida ? kRequerido : kOpcional);
    // isVisibleTo compares against the label's own state, so the result does not depend on whether
    // the dialog is shown yet.
    if (ui->lblNuevo->isVisibleTo(this) != m_edicion->ModoNuevo())
        ui->lblNuevo->setVisible(m_edicion->ModoNuevo());
    MostrarFaltantes(h.grabar);
}

void TfrmABMSocios::MostrarFaltantes(bool grabar)
{
    // When saving is allowed, the list is empty and the line and tooltip are cleared.
    const QStringList faltan = grabar ? QStringList() : m_edicion->Faltantes();
    QString texto, ayuda;
    if (!faltan.isEmpty()) {
        // For example, six missing fields give the first four and " y 2 datos más", three give "A,
        // B y C", and one gives just its name.
        QStringList nombrados = faltan.mid(0, kFaltantesNombrados);
        const qsizetype resto = faltan.size() - nombrados.size();
        texto = QStringLiteral("Para grabar falta: ");
        if (resto > 0)
            texto +=
                nombrados.join(QStringLiteral(", ")) + QStringLiteral(" y %1 datos más").arg(resto);
        else if (nombrados.size() == 1)
            texto += nombrados.first();
        else
            texto +=
                QStringList(nombrados.mid(0, nombrados.size() - 1)).join(QStringLiteral(", ")) +
                QStringLiteral(" y ") + nombrados.last();
        ayuda = QStringLiteral("Para grabar falta:\n") + faltan.join(QLatin1Char('\n'));
    }
    if (ui->lblFaltantes->text() != texto)
        ui->lblFaltantes->setText(texto);
    // Grabar's tooltip changes together with the line's, so both always list the same fields.
    if (ui->lblFaltantes->toolTip() != ayuda) {
        ui->lblFaltantes->setToolTip(ayuda);
        ui->btnGrabar->setToolTip(ayuda);
    }
}

bool TfrmABMSocios::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only widgets marked read-only by PonerEditable are filtered: clicks and the wheel are
    // swallowed.
    if (objeto->property(kSoloLectura).toBool()) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // Moving on and the dialog's own keys still work.
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            // Returning true swallows every other key, such as arrows or typed letters that would
            // change the value.
            return tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab && tecla != Qt::Key_Escape &&
                   tecla != Qt::Key_Return && tecla != Qt::Key_Enter;
        }
        default:
            break;
        }
    }
    // All other events, and all events of editable widgets, pass on unchanged.
    return TNewForm::eventFilter(objeto, evento);
}

// ---- field checks ----

void TfrmABMSocios::Verificar(std::optional<QString> (TEdicionSocio::*verificacion)(),
                              QLineEdit *volverA)
{
    if (!m_edicion)
        return;
    // The order matters: the widgets go to the unit, the check runs on the unit and may change its
    // fields, and Refrescar shows the result before the message appears.
    LeerCampos();
    const auto mensaje = (m_edicion.get()->*verificacion)();
    Refrescar();
    if (mensaje) {
        MensajeError(*mensaje, windowTitle());
        // The focus goes back only if the field is still editable after the refresh.
        if (volverA && !volverA->isReadOnly()) {
            volverA->setFocus();
            volverA->selectAll();
        }
    }
    // Any notice the unit has is shown after the error, or alone when there was none.
    MostrarAviso();
}

void TfrmABMSocios::MostrarAviso()
{
    // A box appears only when the unit returns a notice.
    if (const auto aviso = m_edicion ? m_edicion->TomarAviso() : std::nullopt)
        Informacion(*aviso, windowTitle());
}

void TfrmABMSocios::VerificarCUIL()
{
    if (!m_edicion)
        return;
    LeerCampos();
    // A malformed CUIL stops here, before any duplicate lookup.
    if (const auto mensaje = m_edicion->VerificarCUIL()) {
        Refrescar();
        MensajeError(*mensaje, windowTitle());
        return;
    }
    try {
        if (auto otros = m_edicion->CUILDuplicados()) {
            TfrmCuilDuplicado dialogo(this);
            dialogo.Mostrar(m_edicion->Campos().cuil.trimmed(), otros.get());
            // Closing the dialog without accepting makes the unit reject the CUIL, and the
            // Refrescar below shows the result.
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
    // The new dependency is read into the unit before it acts on the choice.
    LeerCampos();
    m_edicion->ElegirDependencia();
    Refrescar();
    MostrarAviso();
}

// ---- other discounts and forms ----

std::optional<Currency> TfrmABMSocios::PedirImporte(const QString &titulo, Currency inicial)
{
    TfrmIngresoImporte dialogo(this);
    dialogo.setWindowTitle(titulo);
    dialogo.AsignarLeyenda(QStringLiteral("Importe del concepto"));
    dialogo.AsignarSignoPermitido(QStringLiteral("P"));
    dialogo.AsignarImporte(inicial);
    // Returns nothing when the dialog is cancelled.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Importe();
}

void TfrmABMSocios::AgregarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvConceptos);
    if (!m_edicion || !item)
        return;
    // The index stored by MostrarListas; value() gives a default entry when it is out of range,
    // and the dialog title is then empty.
    const int i = DatoItem(item).toInt();
    const auto importe = PedirImporte(m_edicion->Descuentos().value(i).texto, Currency());
    // The lists are rebuilt only when the unit accepts the amount.
    if (importe && m_edicion->AgregarDescuento(i, *importe)) {
        MostrarListas();
        Refrescar();
        MostrarAviso();
    }
}

void TfrmABMSocios::QuitarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvDescuentos);
    if (m_edicion && item && m_edicion->QuitarDescuento(DatoItem(item).toInt())) {
        MostrarListas();
        Refrescar();
        MostrarAviso();
    }
}

void TfrmABMSocios::ModificarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvDescuentos);
    // The list itself is never disabled, so the double click is refused here when data cannot be
    // edited.
    if (!m_edicion || !item || !m_edicion->Habilitacion().datos)
        return;
    const int i = DatoItem(item).toInt();
    const TDescuentoPendiente d = m_edicion->Descuentos().value(i);
    const auto importe = PedirImporte(d.texto, d.importe);
    if (importe && m_edicion->ModificarDescuento(i, *importe)) {
        MostrarListas();
        Refrescar();
        MostrarAviso();
    }
}

void TfrmABMSocios::AgregarFormulario()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvFormNoPresentados);
    // Moving a form between lists changes no amounts, so ActualizarAcciones is enough instead of a
    // full Refrescar.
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
    // Runs only while AplicarHabilitacion leaves the button enabled.
    if (!m_edicion || !ui->btnNuevo->isEnabled())
        return;
    try {
        // On failure the unit's state is still shown below.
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
    // A click leaves the field being typed in before its check has run.
    EjecutarPendientes();
    // The widgets are read again after the queued checks, so Grabar's enabled state follows their
    // results.
    ActualizarAcciones();
    if (!m_edicion || !ui->btnGrabar->isEnabled())
        return;
    // The failure text and the mode are taken before saving, from the unit's state at that point.
    const QString queNoSePudo = m_edicion->QueNoSePudoGrabar();
    const bool consulta = m_edicion->ModoConsulta();
    TGrabacionSocio grabado;
    try {
        // The wait cursor lasts only for the save call.
        TCursorEspera espera;
        grabado = m_edicion->Grabar();
    } catch (const std::exception &e) {
        MostrarFallo(this, queNoSePudo, e);
        // On failure nothing is reloaded, so the typed data stays in the form.
        return;
    }
    MostrarAviso();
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
    // A stored member is loaded again, which drops the edits. A new member (empty code) goes back
    // to the active member, or to an empty form when there is none.
    const QString codigo = m_edicion->Codigo();
    const auto activo = codigo.isEmpty() ? TServicioSocios(Mutual()).SocioActivo() : nullptr;
    CargarSocio(!codigo.isEmpty() ? codigo : activo ? activo->codigo : QString());
}

bool TfrmABMSocios::DescartarCambios()
{
    // The last typed values reach the unit before HayCambios is asked.
    ActualizarAcciones();
    if (!m_edicion || !m_edicion->HayCambios())
        return true;
    return Dialogos::Mensaje(QStringLiteral("¿Descarta los cambios?"), windowTitle(),
                             Dialogos::Icono::Pregunta,
                             Dialogos::Botones::SiNo) == Dialogos::Respuesta::Si;
}

void TfrmABMSocios::reject()
{
    // btnSalirClick sets m_cerrando after it has already asked, so the question is not repeated.
    // Escape and the close button come here without it and do ask.
    if (!m_cerrando && !DescartarCambios())
        return;
    TNewForm::reject();
}

void TfrmABMSocios::btnSalirClick()
{
    if (!DescartarCambios())
        return;
    const auto activo = TServicioSocios(Mutual()).SocioActivo();
    // The reminder appears only when the form ends on a member other than the active one.
    if (activo && activo->codigo != CodigoActual())
        Informacion(QStringLiteral("Recuerde que no cambió el Socio Activo, que continua siendo %1")
                        .arg(activo->descripcion),
                    windowTitle());
    // m_cerrando goes back to false when the method ends.
    QScopedValueRollback<bool> cerrando(m_cerrando, true);
    reject();
}

void TfrmABMSocios::btnBuscarClick()
{
    Tfrmsearch busqueda(this);
    busqueda.AsignarMutual(m_mutual);
    QString elegido;
    // Captures by reference: the dialog lives in this scope, and exec blocks until it closes.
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
        // Uses the assigned mutual or, failing that, the current one; with neither, nothing is
        // refreshed.
        RefrescarSocioActivo(s);
    }
    TNewForm::hideEvent(e);
}
