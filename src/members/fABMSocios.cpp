#include "members/fABMSocios.h"

#include "ui_fABMSocios.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "members/UValidadores.h"
#include "members/fCuilDuplicado.h"
#include "members/fsearch.h"
#include "ui/UCursorEspera.h"
#include "ui/UListaReporte.h"
#include "ui/fIngresoImporte.h"

#include <QMetaObject>
#include <QRegularExpressionValidator>

namespace {

const QString kIgnor = QStringLiteral("IGNOR");
const QString kAlta = QStringLiteral("ALTA");
const QString kModif = QStringLiteral("MODIF");
const QString kBaja = QStringLiteral("BAJA");
const QString kNoMostrar = QStringLiteral("NO MOSTRAR");

const QString kRequerido = QStringLiteral("background-color: silver;");
const QString kOpcional = QStringLiteral("background-color: white;");

QString Unir(const QString &que, const QString &error)
{
    return QStringLiteral("%1. %2").arg(que, error);
}

// Fills a combo with the rows' descriptions, each carrying its code.
void LlenarCombo(QComboBox *cb, const cRecSet *filas, const QString &columnaId)
{
    cb->clear();
    for (const cRecSet *r = filas; r; r = r->Siguiente())
        cb->addItem(r->Valor(QStringLiteral("descripcion")), r->Valor(columnaId));
    cb->setCurrentIndex(-1);
}

// Selects the entry of the code; false when the list does not have it.
bool ElegirCodigo(QComboBox *cb, const QString &codigo)
{
    const int i = cb->findData(codigo);
    cb->setCurrentIndex(i);
    return i >= 0;
}

QString CodigoElegido(const QComboBox *cb)
{
    return cb->currentIndex() < 0 ? QString() : cb->currentData().toString();
}

// The text of a masked date field; empty when nothing was typed.
QString TextoFecha(const QLineEdit *txt)
{
    QString t = txt->text();
    return QString(t).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : t;
}

// EValida "La fecha %s es inválida" when the text is not a date.
QDate LeerFecha(const QLineEdit *txt)
{
    const QString t = TextoFecha(txt);
    if (t.isEmpty())
        return QDate();
    try {
        return CadenaAFecha(t);
    } catch (const EConversion &) {
        throw EValida(QStringLiteral("La fecha %1 es inválida").arg(t));
    }
}

bool FechaValida(const QLineEdit *txt)
{
    try {
        return !LeerFecha(txt).isNull();
    } catch (const EValida &) {
        return false;
    }
}

bool Lleno(const QLineEdit *txt)
{
    return !txt->text().trimmed().isEmpty();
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
    connect(ui->txtNroDocumento, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarDocumento); });
    connect(ui->txtCUIL, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarCUIL); });
    connect(ui->txtCBU1, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarCBU1); });
    connect(ui->txtCBU2, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarCBU2); });
    connect(ui->txtSueldoBruto, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarSueldo); });
    connect(ui->txtAprobado, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarAprobado); });
    connect(ui->cbDependencia, &QComboBox::activated, this, [this] { DependenciaElegida(); });

    // Every change may enable or disable "Grabar".
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TfrmABMSocios::ActualizarAcciones);
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmABMSocios::ActualizarAcciones);
    for (QRadioButton *r : findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, &TfrmABMSocios::ActualizarAcciones);
    for (QTreeWidget *lv : findChildren<QTreeWidget *>())
        connect(lv, &QTreeWidget::itemSelectionChanged, this, &TfrmABMSocios::ActualizarAcciones);
    ui->lblNuevo->hide();
}

TfrmABMSocios::~TfrmABMSocios() = default;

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
    ActualizarAcciones();
}

void TfrmABMSocios::AsignarPermisos(TPermisosABMSocios permisos)
{
    m_permisos = permisos;
    ActualizarAcciones();
}

void TfrmABMSocios::Postergar(void (TfrmABMSocios::*verificacion)())
{
    QMetaObject::invokeMethod(
        this, [this, verificacion] { (this->*verificacion)(); }, Qt::QueuedConnection);
}

bool TfrmABMSocios::Preparar(const QStringList &argumentos)
{
    if (!argumentos.isEmpty() && !argumentos[0].isEmpty())
        m_permisos = TPermisosABMSocios(argumentos[0].toUInt());
    if (argumentos.size() > 1)
        m_modoConsulta = argumentos[1] == QLatin1String("1");
    m_nuevo = false;
    try {
        TServicioSocios s = Servicio();
        m_descAportes = TextoANumero(s.Parametro(QStringLiteral("DESC_APORTES")));
        m_tctaNinguna = Mutual().Definicion(QStringLiteral("TCTA_NINGUNA"));
        m_tctaCA = Mutual().Definicion(QStringLiteral("TCTA_CA"));
        m_tctaCC = Mutual().Definicion(QStringLiteral("TCTA_CC"));
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), windowTitle());
    }
    LlenarListas();
    const auto activo = Servicio().SocioActivo();
    CargarSocio(activo ? activo->codigo : QString());
    ui->pcSocio->setCurrentIndex(0);
    ActualizarAcciones();
    return true;
}

void TfrmABMSocios::LlenarListas()
{
    TServicioSocios s = Servicio();
    auto llenar = [&](const QString &error, auto accion) {
        try {
            accion();
        } catch (const Exception &e) {
            MensajeError(Unir(error, e.Mensaje()), windowTitle());
        }
    };
    llenar(QStringLiteral("No se pudieron buscar las localidades"), [&] {
        LlenarCombo(ui->cbLocalidad, s.ListarLocalidades().get(), QStringLiteral("id_localidad"));
    });
    llenar(QStringLiteral("No se pudieron buscar los tipos de documento"), [&] {
        LlenarCombo(ui->cbTipoDocumento, s.ListarTiposDocumento().get(),
                    QStringLiteral("id_tipo_documento"));
    });
    llenar(QStringLiteral("No se pudieron listar las dependencias"), [&] {
        auto deps = s.ListarDependencias();
        LlenarCombo(ui->cbDependencia, deps.get(), QStringLiteral("id_analitica"));
        m_dependencias.clear();
        for (const cRecSet *r = deps.get(); r; r = r->Siguiente())
            m_dependencias.insert(r->Valor(QStringLiteral("id_analitica")),
                                  {Currency::DesdeTexto(r->Valor(QStringLiteral("porcent_aprob")))
                                       .value_or(Currency()),
                                   r->Valor(QStringLiteral("nivel_inicial_socios"))});
    });
    llenar(QStringLiteral("No se pudieron listar los tipos de empleado"), [&] {
        LlenarCombo(ui->cbTipoEmpleado, s.ListarTiposEmpleado().get(),
                    QStringLiteral("id_tipo_empleado"));
    });
    llenar(QStringLiteral("No se pudieron listar los tipos de socio"), [&] {
        LlenarCombo(ui->cbTipoSocio, s.ListarTiposSocio().get(), QStringLiteral("id_tipo_socio"));
    });
    llenar(QStringLiteral("No se pudieron listar los motivos de alta"), [&] {
        LlenarCombo(ui->cbMotivoAlta, s.ListarMotivosAlta().get(),
                    QStringLiteral("id_motivo_alta"));
    });
    llenar(QStringLiteral("No se pudieron listar los estados posibles de los socios"), [&] {
        LlenarCombo(ui->cbEstado, s.ListarEstadosSocios().get(), QStringLiteral("id_estado"));
        // The first entry means no state.
        ui->cbEstado->insertItem(0, QStringLiteral("OK"), QString());
        ui->cbEstado->setCurrentIndex(0);
    });
}

void TfrmABMSocios::LimpiarCampos()
{
    for (QLineEdit *e : ui->pcSocio->findChildren<QLineEdit *>())
        e->clear();
    ui->txtObservaciones->clear();
    for (QComboBox *c : {ui->cbTipoDocumento, ui->cbSexo, ui->cbLocalidad, ui->cbDependencia,
                         ui->cbTipoEmpleado, ui->cbTipoSocio, ui->cbMotivoAlta})
        c->setCurrentIndex(-1);
    ui->cbEstado->setCurrentIndex(0);
    ui->cbTipoCuentaBanco->setCurrentIndex(0);
    ui->rbCobraAdelantoNo->setChecked(true);
    ui->chDebitoAutorizado->setChecked(false);
    ui->chVerificarDatos->setChecked(false);
    ui->txtFechaIngreso->setText(FechaATexto(QDate::currentDate()));
    ui->txtSueldoBruto->setText(QStringLiteral("0.00"));
    m_cuilValido = m_cbu1Valido = m_cbu2Valido = m_documentoInvalido = false;
    m_porcentAprob = Currency();
    m_aprobadoIngresado = Currency();
}

void TfrmABMSocios::CargarSocio(const QString &codigoPedido)
{
    // A copy: the caller may pass the code of the member shown, which is cleared below.
    const QString codigo = codigoPedido;
    m_descuentos.clear();
    m_noPresentados.clear();
    m_presentados.clear();
    m_imagenAnterior.reset();
    m_codigo.clear();
    LimpiarCampos();
    try {
        TServicioSocios s = Servicio();
        if (!codigo.isEmpty()) {
            // The record first: an expired certified level is withdrawn before the tabs show it.
            auto socio = s.CargarSocio(codigo);
            auto fila = s.BuscarSocio(codigo);
            if (socio && fila) {
                const cRecSet *f = fila.get();
                auto v = [&](const char *col) { return f->Valor(QLatin1String(col)); };
                auto elegir = [&](QComboBox *cb, const char *col, const QString &mensaje) {
                    const QString c = v(col);
                    if (!ElegirCodigo(cb, c) && !c.isEmpty())
                        MensajeError(mensaje.arg(c), windowTitle());
                };
                ui->txtApellido->setText(v("apellido"));
                ui->txtNombre->setText(v("nombre"));
                elegir(ui->cbTipoDocumento, "id_tipo_documento",
                       QStringLiteral("No se encontró el tipo de documento %1"));
                ui->txtNroDocumento->setText(v("nro_documento"));
                ui->txtFechaNacimiento->setText(v("fecha_nacimiento"));
                ui->cbSexo->setCurrentIndex(v("sexo") == QLatin1String("M")   ? 0
                                            : v("sexo") == QLatin1String("F") ? 1
                                                                              : -1);
                ui->txtDomicilio->setText(v("domicilio"));
                elegir(ui->cbLocalidad, "id_localidad",
                       QStringLiteral("No se encontró la localidad %1"));
                ui->txtCodigoPostal->setText(v("codigo_postal"));
                ui->txtTelefonoP->setText(v("telefono_p"));
                ui->txtCelular->setText(v("celular"));
                ui->txtEmail->setText(v("email"));
                elegir(ui->cbDependencia, "iddependencia",
                       QStringLiteral("No se encontró la dependencia %1"));
                ui->txtLegajo->setText(v("legajo"));
                ui->txtLugarTrabajo->setText(v("lugar_trabajo"));
                ui->txtTelefonoL->setText(v("telefono_l"));
                ui->txtCUIL->setText(v("cuil"));
                elegir(ui->cbTipoEmpleado, "id_tipo_empleado",
                       QStringLiteral("No se encontró el tipo de empleado %1"));
                ui->txtSueldoBruto->setText(v("sueldobruto"));
                ui->txtDiaCobro->setText(v("dia_cobro"));
                elegir(ui->cbTipoSocio, "id_tipo_socio",
                       QStringLiteral("No se encontró el tipo de socio %1"));
                ui->txtReferencia->setText(v("referencia"));
                ui->txtFechaCertificacion->setText(v("fecha_certificacion"));
                const QString tipoCuenta = v("tipo_cuenta_banco");
                ui->cbTipoCuentaBanco->setCurrentIndex(tipoCuenta == m_tctaCA   ? 1
                                                       : tipoCuenta == m_tctaCC ? 2
                                                                                : 0);
                ui->txtCBU1->setText(v("cbu1"));
                ui->txtCBU2->setText(v("cbu2"));
                (v("cobra_adelanto") == QLatin1String("1") ? ui->rbCobraAdelantoSi
                                                           : ui->rbCobraAdelantoNo)
                    ->setChecked(true);
                ui->chDebitoAutorizado->setChecked(v("debito_autorizado") == QLatin1String("1"));
                ui->txtNivel->setText(QString::number(socio->nivel));
                ui->txtNivelAnterior->setText(v("nivel_anterior"));
                ui->txtFechaIngreso->setText(v("fecha_ingreso"));
                ui->txtFechaBaja->setText(v("fecha_baja"));
                elegir(ui->cbMotivoAlta, "id_motivo_alta",
                       QStringLiteral("No se encontró el motivo de alta %1"));
                if (v("id_estado").isEmpty())
                    ui->cbEstado->setCurrentIndex(0);
                else
                    elegir(ui->cbEstado, "id_estado",
                           QStringLiteral("No se encontró el estado %1"));
                ui->txtCodigoCobranza->setText(v("codigo_cobranza"));
                ui->txtObservaciones->setPlainText(v("observaciones"));
                ui->chVerificarDatos->setChecked(v("verificar_datos") == QLatin1String("1"));

                // A valid stored member can be saved without retyping its keys.
                const QString cuil = v("cuil");
                m_cuilValido =
                    cuil == QLatin1String("00000000000") || TValidadorCUIT().Validar(cuil);
                m_cbu1Valido = TValidadorCBU().ValidarBloque1(v("cbu1"));
                m_cbu2Valido = TValidadorCBU().ValidarBloque2(v("cbu2"));
                m_documentoInvalido = false;
                for (QChar c : v("nro_documento"))
                    if (!c.isDigit() && c != QLatin1Char('.'))
                        m_documentoInvalido = true;
                m_porcentAprob = m_dependencias.value(v("iddependencia")).porcentAprob;
                m_aprobadoIngresado = Currency::DesdeTexto(v("aprobado")).value_or(Currency());
                m_codigo = codigo;
                m_imagenAnterior = std::move(socio);
            }
        }
        CargarDescuentos();
        CargarFormularios();
    } catch (const Exception &e) {
        MensajeError(
            Unir(QStringLiteral("No se pudo buscar información sobre el socio"), e.Mensaje()),
            windowTitle());
    }
    RecalcularImportes();
    ActualizarAcciones();
}

void TfrmABMSocios::CargarDescuentos()
{
    TServicioSocios s = Servicio();
    QHash<QString, QString> conceptos;
    auto todos = s.ListarConceptosDescuento();
    for (const cRecSet *r = todos.get(); r; r = r->Siguiente())
        m_descuentos.append({r->Valor(QStringLiteral("id_descuento")),
                             r->Valor(QStringLiteral("descripcion")), Currency(), kNoMostrar});
    if (!m_codigo.isEmpty()) {
        auto propios = s.ListarDescuentosSocio(m_codigo);
        for (const cRecSet *r = propios.get(); r; r = r->Siguiente())
            for (TDescuento &d : m_descuentos)
                if (d.concepto == r->Valor(QStringLiteral("id_descuento"))) {
                    d.importe = Currency::DesdeTexto(r->Valor(QStringLiteral("importe")))
                                    .value_or(Currency());
                    d.estado = kIgnor;
                }
    }
    MostrarDescuentos();
}

void TfrmABMSocios::CargarFormularios()
{
    TServicioSocios s = Servicio();
    auto no = s.ListarFormulariosNoPresentados(m_codigo);
    for (const cRecSet *r = no.get(); r; r = r->Siguiente())
        m_noPresentados.append({r->Valor(QStringLiteral("id_formulario")),
                                r->Valor(QStringLiteral("descripcion")), kIgnor});
    if (!m_codigo.isEmpty()) {
        auto si = s.ListarFormulariosPresentados(m_codigo);
        for (const cRecSet *r = si.get(); r; r = r->Siguiente())
            m_presentados.append({r->Valor(QStringLiteral("id_formulario")),
                                  r->Valor(QStringLiteral("descripcion")), kIgnor});
    }
    MostrarFormularios();
}

void TfrmABMSocios::MostrarDescuentos()
{
    ui->lvConceptos->clear();
    ui->lvDescuentos->clear();
    for (int i = 0; i < m_descuentos.size(); ++i) {
        const TDescuento &d = m_descuentos[i];
        // Rows removed, or never stored, leave their concept free for another entry.
        if (d.estado == kBaja || d.estado == kNoMostrar)
            AgregarItem(ui->lvConceptos, d.texto, {}, -1, i);
        else
            AgregarItem(ui->lvDescuentos, d.texto, {d.importe.Texto(2)}, -1, i);
    }
}

void TfrmABMSocios::MostrarFormularios()
{
    ui->lvFormNoPresentados->clear();
    ui->lvFormPresentados->clear();
    for (int i = 0; i < m_noPresentados.size(); ++i)
        AgregarItem(ui->lvFormNoPresentados, m_noPresentados[i].texto, {}, -1, i);
    for (int i = 0; i < m_presentados.size(); ++i)
        AgregarItem(ui->lvFormPresentados, m_presentados[i].texto, {}, -1, i);
}

Currency TfrmABMSocios::AprobadoCalculado() const
{
    const auto sueldo = Currency::DesdeTexto(ui->txtSueldoBruto->text().trimmed());
    if (!sueldo || sueldo->EsCero())
        return Currency();
    const Currency neto = (*sueldo * m_descAportes) - m_totalDescuentos;
    const Currency b = (neto * m_porcentAprob.Real()).RedondeadoACentavos();
    return b.Signo() > 0 ? b : Currency();
}

void TfrmABMSocios::RecalcularImportes()
{
    m_totalDescuentos = Currency();
    for (const TDescuento &d : std::as_const(m_descuentos))
        if (d.estado != kBaja && d.estado != kNoMostrar)
            m_totalDescuentos += d.importe;
    ui->lblTotalDescuentos->setText(m_totalDescuentos.Texto(2));
    const auto sueldo = Currency::DesdeTexto(ui->txtSueldoBruto->text().trimmed());
    ui->lblSueldoDescuentos->setText(sueldo ? sueldo->Texto(2) : QStringLiteral("0.00"));
    ui->lblAprobadoCalculado->setText(QStringLiteral("(") + AprobadoCalculado().Texto(2) +
                                      QStringLiteral(")"));
    ui->txtAprobado->setText(m_aprobadoIngresado.Texto(2));
}

bool TfrmABMSocios::CamposRequeridos() const
{
    for (const QLineEdit *e :
         {ui->txtApellido, ui->txtNombre, ui->txtNroDocumento, ui->txtDomicilio,
          ui->txtCodigoPostal, ui->txtTelefonoP, ui->txtCelular, ui->txtEmail, ui->txtTelefonoL,
          ui->txtLegajo, ui->txtCUIL, ui->txtSueldoBruto, ui->txtDiaCobro, ui->txtNivel,
          ui->txtAprobado, ui->txtLugarTrabajo})
        if (!Lleno(e))
            return false;
    for (const QComboBox *c : {ui->cbTipoDocumento, ui->cbSexo, ui->cbLocalidad, ui->cbDependencia,
                               ui->cbTipoEmpleado, ui->cbTipoSocio, ui->cbMotivoAlta, ui->cbEstado})
        if (c->currentIndex() < 0)
            return false;
    return FechaValida(ui->txtFechaNacimiento) && FechaValida(ui->txtFechaIngreso) &&
           (ui->rbCobraAdelantoSi->isChecked() || ui->rbCobraAdelantoNo->isChecked());
}

void TfrmABMSocios::ActualizarAcciones()
{
    const bool c = m_modoConsulta;
    const TPermisosABMSocios &p = m_permisos;
    // A member who has left is read-only except for the leaving date.
    for (QWidget *w : ui->pcSocio->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
            qobject_cast<QTreeWidget *>(w))
            w->setEnabled(!c);
    ui->txtAprobado->setEnabled(!c && p.Tiene(pabmsAprobado));
    ui->txtNivel->setEnabled(!c && p.Tiene(pabmsNivel));
    ui->txtNivelAnterior->setEnabled(!c && p.Tiene(pabmsNivel));
    ui->txtSueldoBruto->setEnabled(!c && p.Tiene(pabmsSueldo));
    ui->txtCodigoCobranza->setEnabled(!c && p.Tiene(pabmsCodigoCobranza));
    ui->txtCBU1->setEnabled(!c && (m_nuevo || p.Tiene(pabmsCBUModificacion)));
    ui->txtCBU2->setEnabled(!c && (m_nuevo || p.Tiene(pabmsCBUModificacion)));
    ui->chVerificarDatos->setEnabled(!c && p.Tiene(pabmsVerificarDatos));
    ui->txtFechaBaja->setEnabled(p.Tiene(pabmsFechaBaja));
    ui->txtObservaciones->setEnabled(!c && p.Tiene(pabmsObservaciones));
    ui->txtFechaCertificacion->setEnabled(!c && p.Tiene(pabmsFechaCertificacion));
    ui->btnDescAgregar->setEnabled(!c && ItemSeleccionado(ui->lvConceptos));
    ui->btnDescQuitar->setEnabled(!c && ItemSeleccionado(ui->lvDescuentos));
    ui->btnFormAgregar->setEnabled(!c && ItemSeleccionado(ui->lvFormNoPresentados));
    ui->btnFormQuitar->setEnabled(!c && ItemSeleccionado(ui->lvFormPresentados));

    const bool ninguna = ui->cbTipoCuentaBanco->currentIndex() <= 0;
    ui->txtCBU1->setStyleSheet(ninguna ? kOpcional : kRequerido);
    ui->txtCBU2->setStyleSheet(ninguna ? kOpcional : kRequerido);

    ui->btnNuevo->setEnabled(!m_nuevo && !c);
    ui->btnCancelar->setEnabled(!c);
    ui->btnBuscar->setEnabled(!c);
    ui->btnEliminar->setEnabled(false);
    ui->lblNuevo->setVisible(m_nuevo);

    bool grabar;
    if (c) {
        grabar = p.Tiene(pabmsFechaBaja);
    } else {
        const bool cbu =
            (m_cbu1Valido && m_cbu2Valido) ||
            (ninguna && ui->txtCBU1->text().isEmpty() && ui->txtCBU2->text().isEmpty());
        grabar = CamposRequeridos() && !m_documentoInvalido && m_cuilValido && cbu;
    }
    ui->btnGrabar->setEnabled(grabar);
}

// ---- field checks ----

void TfrmABMSocios::VerificarDocumento()
{
    const QString t = ui->txtNroDocumento->text();
    m_documentoInvalido = false;
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.'))
            m_documentoInvalido = true;
    if (m_documentoInvalido)
        MensajeError(QStringLiteral("El número de documento %1 es inválido. Sólo se aceptan "
                                    "dígitos numéricos y puntos")
                         .arg(t),
                     windowTitle());
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarCUIL()
{
    const QString cuil = ui->txtCUIL->text().trimmed();
    if (cuil.isEmpty()) {
        m_cuilValido = false;
    } else if (cuil == QLatin1String("00000000000")) {
        // The placeholder of an unknown CUIL is neither checked nor searched for.
        m_cuilValido = true;
    } else if (!TValidadorCUIT().Validar(cuil)) {
        m_cuilValido = false;
        MensajeError(QStringLiteral("El CUIL %1 es inválido").arg(cuil), windowTitle());
    } else {
        m_cuilValido = true;
        try {
            auto otros = Servicio().BuscarCUILDuplicado(cuil, m_codigo);
            if (otros) {
                TfrmCuilDuplicado dialogo(this);
                dialogo.Mostrar(cuil, otros.get());
                if (dialogo.exec() != QDialog::Accepted) {
                    ui->txtCUIL->clear();
                    m_cuilValido = false;
                }
            }
        } catch (const Exception &e) {
            MensajeError(
                Unir(QStringLiteral("No se pudo verificar si el CUIL está duplicado"), e.Mensaje()),
                windowTitle());
        }
    }
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarCBU1()
{
    const QString t = ui->txtCBU1->text();
    m_cbu1Valido = TValidadorCBU().ValidarBloque1(t);
    if (!t.isEmpty() && !m_cbu1Valido)
        MensajeError(QStringLiteral("El primer bloque de la CBU es inválido"), windowTitle());
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarCBU2()
{
    const QString t = ui->txtCBU2->text();
    m_cbu2Valido = TValidadorCBU().ValidarBloque2(t);
    if (!t.isEmpty() && !m_cbu2Valido)
        MensajeError(QStringLiteral("El segundo bloque de la CBU es inválido"), windowTitle());
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarSueldo()
{
    const QString t = ui->txtSueldoBruto->text().trimmed();
    if (!t.isEmpty() && !Currency::DesdeTexto(t))
        MensajeError(QStringLiteral("El importe ingresado es inválido"), windowTitle());
    RecalcularImportes();
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarAprobado()
{
    const auto valor = Currency::DesdeTexto(ui->txtAprobado->text().trimmed());
    auto volver = [this] { ui->txtAprobado->setText(m_aprobadoIngresado.Texto(2)); };
    if (!valor) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), windowTitle());
        volver();
        return;
    }
    if (valor->Signo() < 0) {
        MensajeError(QStringLiteral("El importe debe ser mayor a 0"), windowTitle());
        volver();
        return;
    }
    const TSessionBase *sesion = Mutual().Sesion();
    const double plus = sesion ? sesion->PorcentajePlus() : 0;
    // Compared on exact amounts: the limit rounded to cents, the typed value as typed.
    const Currency limite = (AprobadoCalculado() * (1.0L + plus)).RedondeadoACentavos();
    if (*valor > limite) {
        MensajeError(QStringLiteral("No está autorizado a aumentar el importe aprobado más allá "
                                    "del %1%")
                         .arg(TextoDecimal(plus * 100, 2)),
                     windowTitle());
        volver();
        return;
    }
    m_aprobadoIngresado = *valor;
    ActualizarAcciones();
}

void TfrmABMSocios::DependenciaElegida()
{
    const TDependencia dep = m_dependencias.value(CodigoElegido(ui->cbDependencia));
    m_porcentAprob = dep.porcentAprob;
    if (m_nuevo)
        ui->txtNivel->setText(dep.nivelInicial);
    RecalcularImportes();
    ActualizarAcciones();
}

// ---- other discounts ----

std::optional<Currency> TfrmABMSocios::PedirImporte(const QString &titulo, Currency inicial)
{
    TfrmIngresoImporte dialogo(this);
    dialogo.setWindowTitle(titulo);
    dialogo.AsignarLeyenda(QStringLiteral("Importe del concepto"));
    dialogo.AsignarSignoPermitido(QStringLiteral("P"));
    dialogo.AsignarImporte(inicial.ADouble());
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    const auto importe = Currency::DesdeTexto(TextoDecimal(dialogo.Importe(), 2));
    if (!importe)
        MensajeError(QStringLiteral("Se esperaba un importe"), windowTitle());
    return importe;
}

void TfrmABMSocios::AgregarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvConceptos);
    if (!item)
        return;
    TDescuento &d = m_descuentos[DatoItem(item).toInt()];
    const auto importe = PedirImporte(d.texto, Currency());
    if (!importe)
        return;
    d.importe = *importe;
    // A row stored and removed in this session is updated; otherwise it is inserted.
    d.estado = d.estado == kBaja ? kModif : kAlta;
    MostrarDescuentos();
    RecalcularImportes();
    ActualizarAcciones();
}

void TfrmABMSocios::QuitarDescuento()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvDescuentos);
    if (!item)
        return;
    TDescuento &d = m_descuentos[DatoItem(item).toInt()];
    d.estado = d.estado == kAlta ? kNoMostrar : kBaja;
    MostrarDescuentos();
    RecalcularImportes();
    ActualizarAcciones();
}

void TfrmABMSocios::ModificarDescuento()
{
    if (m_modoConsulta)
        return;
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvDescuentos);
    if (!item)
        return;
    TDescuento &d = m_descuentos[DatoItem(item).toInt()];
    const auto importe = PedirImporte(d.texto, d.importe);
    if (!importe)
        return;
    d.importe = *importe;
    if (d.estado == kIgnor)
        d.estado = kModif;
    MostrarDescuentos();
    RecalcularImportes();
    ActualizarAcciones();
}

// ---- forms ----

void TfrmABMSocios::AgregarFormulario()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvFormNoPresentados);
    if (!item)
        return;
    TFormulario f = m_noPresentados.takeAt(DatoItem(item).toInt());
    // A stored form taken out and put back is stored as it was.
    f.estado = f.estado == kBaja ? kIgnor : kAlta;
    m_presentados.append(f);
    MostrarFormularios();
    ActualizarAcciones();
}

void TfrmABMSocios::QuitarFormulario()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvFormPresentados);
    if (!item)
        return;
    TFormulario f = m_presentados.takeAt(DatoItem(item).toInt());
    f.estado = f.estado == kAlta ? kIgnor : kBaja;
    m_noPresentados.append(f);
    MostrarFormularios();
    ActualizarAcciones();
}

void TfrmABMSocios::AyudaDiaCobro()
{
    Dialogos::Mensaje(QStringLiteral("-1 - Ultimo día del mes\n1 - Primer día del mes\n6 - Día 6\n"
                                     "12 - Día 12"),
                      QStringLiteral("Ayuda Día Cobro Haberes"), Dialogos::Icono::Informacion,
                      Dialogos::Botones::Ok);
}

// ---- actions ----

TDatosSocio TfrmABMSocios::LeerDatos() const
{
    TDatosSocio d;
    d.apellido = ui->txtApellido->text().trimmed();
    d.nombre = ui->txtNombre->text().trimmed();
    d.idTipoDocumento = CodigoElegido(ui->cbTipoDocumento);
    d.nroDocumento = ui->txtNroDocumento->text().trimmed();
    d.fechaNacimiento = LeerFecha(ui->txtFechaNacimiento);
    d.sexo = ui->cbSexo->currentIndex() == 0   ? QStringLiteral("M")
             : ui->cbSexo->currentIndex() == 1 ? QStringLiteral("F")
                                               : QString();
    d.domicilio = ui->txtDomicilio->text().trimmed();
    d.idLocalidad = CodigoElegido(ui->cbLocalidad);
    d.codigoPostal = ui->txtCodigoPostal->text();
    d.telefonoP = ui->txtTelefonoP->text();
    d.idDependencia = CodigoElegido(ui->cbDependencia);
    d.legajo = ui->txtLegajo->text().trimmed();
    d.telefonoL = ui->txtTelefonoL->text();
    d.idTipoEmpleado = CodigoElegido(ui->cbTipoEmpleado);
    d.cuil = ui->txtCUIL->text().trimmed();
    const auto sueldo = Currency::DesdeTexto(ui->txtSueldoBruto->text().trimmed());
    if (!sueldo)
        throw EValida(QStringLiteral("El importe ingresado es inválido"));
    d.sueldoBruto = *sueldo;
    d.diaCobro = ui->txtDiaCobro->text();
    d.tipoCuentaBanco = QString::number(std::max(0, ui->cbTipoCuentaBanco->currentIndex()));
    d.cbu1 = ui->txtCBU1->text();
    d.cbu2 = ui->txtCBU2->text();
    d.cobraAdelanto = ui->rbCobraAdelantoSi->isChecked();
    d.nivel = ui->txtNivel->text().trimmed().toInt();
    d.nivelAnterior = ui->txtNivelAnterior->text();
    d.aprobado = m_aprobadoIngresado;
    d.debitoAutorizado = ui->chDebitoAutorizado->isChecked();
    d.lugarTrabajo = ui->txtLugarTrabajo->text().trimmed();
    d.idTipoSocio = CodigoElegido(ui->cbTipoSocio);
    d.referencia = ui->txtReferencia->text();
    d.fechaIngreso = LeerFecha(ui->txtFechaIngreso);
    d.fechaBaja = LeerFecha(ui->txtFechaBaja);
    d.idMotivoAlta = CodigoElegido(ui->cbMotivoAlta);
    d.idEstado = CodigoElegido(ui->cbEstado);
    d.codigoCobranza = ui->txtCodigoCobranza->text();
    d.verificarDatos = ui->chVerificarDatos->isChecked();
    d.observaciones = ui->txtObservaciones->toPlainText();
    d.fechaCertificacion = LeerFecha(ui->txtFechaCertificacion);
    d.celular = ui->txtCelular->text();
    d.email = ui->txtEmail->text().trimmed();
    return d;
}

void TfrmABMSocios::GrabarDescuentosYFormularios(TServicioSocios &s, const QString &codigo)
{
    for (const TDescuento &d : std::as_const(m_descuentos)) {
        if (d.estado == kAlta)
            s.AltaDescuentoSocio(codigo, d.concepto, d.importe);
        else if (d.estado == kBaja)
            s.BajaDescuentoSocio(codigo, d.concepto);
        else if (d.estado == kModif)
            s.ModificarDescuentoSocio(codigo, d.concepto, d.importe);
    }
    s.ActualizarAprobado(codigo, m_aprobadoIngresado);
    for (const TFormulario &f : std::as_const(m_noPresentados))
        if (f.estado == kBaja)
            s.BajaFormularioSocio(codigo, f.id);
    for (const TFormulario &f : std::as_const(m_presentados))
        if (f.estado == kAlta)
            s.AltaFormularioSocio(codigo, f.id);
}

void TfrmABMSocios::btnNuevoClick()
{
    if (!ui->btnNuevo->isEnabled())
        return;
    CargarSocio(QString());
    m_nuevo = true;
    ui->pcSocio->setCurrentIndex(0);
    ui->txtApellido->setFocus();
    ActualizarAcciones();
}

void TfrmABMSocios::btnGrabarClick()
{
    ActualizarAcciones();
    if (!ui->btnGrabar->isEnabled())
        return;
    TServicioSocios s = Servicio();
    if (m_modoConsulta) {
        try {
            s.ActualizarFechaBaja(m_codigo, LeerFecha(ui->txtFechaBaja));
        } catch (const Exception &e) {
            MensajeError(Unir(QStringLiteral("No se pudo modificar el registro"), e.Mensaje()),
                         windowTitle());
        }
        return;
    }
    // Without a member shown the typed data can only become a new member.
    if (m_nuevo || m_codigo.isEmpty()) {
        QString codigo;
        try {
            TCursorEspera espera;
            const TDatosSocio datos = LeerDatos();
            TTransaccion transaccion(Mutual());
            codigo = s.AltaSocio(datos);
            GrabarDescuentosYFormularios(s, codigo);
            transaccion.Confirmar();
        } catch (const Exception &e) {
            MensajeError(Unir(QStringLiteral("No se pudo dar de alta el registro"), e.Mensaje()),
                         windowTitle());
            return;
        }
        Informacion(QStringLiteral("Socio ingresado correctamente. Recuerde que debe dar de alta "
                                   "la Cuota Social"),
                    windowTitle());
        m_nuevo = false;
        CargarSocio(codigo);
        return;
    }
    try {
        TCursorEspera espera;
        const TDatosSocio datos = LeerDatos();
        TTransaccion transaccion(Mutual());
        if (s.ModificarSocio(m_codigo, datos)) {
            GrabarDescuentosYFormularios(s, m_codigo);
            if (m_imagenAnterior) {
                // A changed bank key or document makes the banks register the member again.
                if (auto nuevo = s.CargarSocio(m_codigo)) {
                    s.ActualizarAltasDebito(*m_imagenAnterior, *nuevo);
                    m_imagenAnterior = std::make_unique<cSocio>(*nuevo);
                }
            }
        }
        transaccion.Confirmar();
    } catch (const Exception &e) {
        MensajeError(Unir(QStringLiteral("No se pudo modificar el registro"), e.Mensaje()),
                     windowTitle());
        return;
    }
    CargarSocio(m_codigo);
}

void TfrmABMSocios::btnCancelarClick()
{
    const QString codigo = m_codigo;
    m_nuevo = false;
    const auto activo = codigo.isEmpty() ? Servicio().SocioActivo() : nullptr;
    CargarSocio(!codigo.isEmpty() ? codigo : activo ? activo->codigo : QString());
}

void TfrmABMSocios::btnSalirClick()
{
    const auto activo = Servicio().SocioActivo();
    if (activo && activo->codigo != m_codigo)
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
    if (busqueda.exec() == QDialog::Accepted && !elegido.isEmpty()) {
        m_nuevo = false;
        CargarSocio(elegido);
    }
}

void TfrmABMSocios::hideEvent(QHideEvent *e)
{
    // The member may have changed: the active member is read again.
    try {
        TServicioSocios s = Servicio();
        RefrescarSocioActivo(s);
    } catch (const Exception &) {
    }
    TNewForm::hideEvent(e);
}
