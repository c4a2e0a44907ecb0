#include "members/fABMSocios.h"

#include "core/uFunciones.h"
#include "members/USocioActivo.h"
#include "members/UValidadores.h"
#include "members/fCuilDuplicado.h"
#include "members/fsearch.h"
#include "shell/UCursorEspera.h"
#include "shell/UListaReporte.h"
#include "shell/fIngresoImporte.h"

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
    setupUi(this);
    setModal(true);
    cbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Femenino")});
    cbTipoCuentaBanco->addItems({QStringLiteral("Ninguna"), QStringLiteral("Caja de Ahorro"),
                                 QStringLiteral("Cuenta Corriente")});
    txtDiaCobro->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(-|\\s|\\d)?\\d$|^(-|\\s)$")), txtDiaCobro));
    for (QTreeWidget *lv : {lvConceptos, lvFormNoPresentados, lvFormPresentados})
        PrepararListaReporte(lv, {QStringLiteral("Descripción")}, {200}, false);
    PrepararListaReporte(lvDescuentos, {QStringLiteral("Descripción"), QStringLiteral("Importe")},
                         {160, 80}, false);

    // The reference-table forms these open are not there yet.
    for (QToolButton *b : {btnLocalidades, btnTiposDocumento, btnMotivosAlta})
        b->hide();
    btnImprimir->hide();
    btnEliminar->setEnabled(false);

    for (QWidget *w : std::initializer_list<QWidget *>{
             txtApellido,  txtNombre,    cbTipoDocumento, txtNroDocumento, txtFechaNacimiento,
             cbSexo,       txtDomicilio, cbLocalidad,     txtCodigoPostal, txtTelefonoP,
             txtCelular,   txtEmail,     cbDependencia,   txtLegajo,       txtLugarTrabajo,
             txtTelefonoL, txtCUIL,      cbTipoEmpleado,  txtSueldoBruto,  txtDiaCobro,
             cbTipoSocio,  txtNivel,     txtAprobado,     txtFechaIngreso, cbMotivoAlta,
             cbEstado})
        w->setStyleSheet(kRequerido);

    connect(btnNuevo, &QPushButton::clicked, this, &TfrmABMSocios::btnNuevoClick);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmABMSocios::btnGrabarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmABMSocios::btnCancelarClick);
    connect(btnSalir, &QPushButton::clicked, this, &TfrmABMSocios::btnSalirClick);
    connect(btnBuscar, &QPushButton::clicked, this, &TfrmABMSocios::btnBuscarClick);
    connect(btnAyudaDiaCobro, &QToolButton::clicked, this, &TfrmABMSocios::AyudaDiaCobro);
    connect(btnDescAgregar, &QToolButton::clicked, this, &TfrmABMSocios::AgregarDescuento);
    connect(btnDescQuitar, &QToolButton::clicked, this, &TfrmABMSocios::QuitarDescuento);
    connect(lvDescuentos, &QTreeWidget::itemDoubleClicked, this,
            &TfrmABMSocios::ModificarDescuento);
    connect(btnFormAgregar, &QToolButton::clicked, this, &TfrmABMSocios::AgregarFormulario);
    connect(btnFormQuitar, &QToolButton::clicked, this, &TfrmABMSocios::QuitarFormulario);

    // Checks run when the field is left or Enter is pressed, after the focus has moved.
    connect(txtNroDocumento, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarDocumento); });
    connect(txtCUIL, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarCUIL); });
    connect(txtCBU1, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarCBU1); });
    connect(txtCBU2, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarCBU2); });
    connect(txtSueldoBruto, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarSueldo); });
    connect(txtAprobado, &QLineEdit::editingFinished, this,
            [this] { Postergar(&TfrmABMSocios::VerificarAprobado); });
    connect(cbDependencia, &QComboBox::activated, this, [this] { DependenciaElegida(); });

    // Every change may enable or disable "Grabar".
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TfrmABMSocios::ActualizarAcciones);
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmABMSocios::ActualizarAcciones);
    for (QRadioButton *r : findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, &TfrmABMSocios::ActualizarAcciones);
    for (QTreeWidget *lv : findChildren<QTreeWidget *>())
        connect(lv, &QTreeWidget::itemSelectionChanged, this, &TfrmABMSocios::ActualizarAcciones);
    lblNuevo->hide();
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
    const auto activo = Mutual().SocioActivo();
    CargarSocio(activo ? activo->codigo : QString());
    pcSocio->setCurrentIndex(0);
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
        LlenarCombo(cbLocalidad, s.ListarLocalidades().get(), QStringLiteral("id_localidad"));
    });
    llenar(QStringLiteral("No se pudieron buscar los tipos de documento"), [&] {
        LlenarCombo(cbTipoDocumento, s.ListarTiposDocumento().get(),
                    QStringLiteral("id_tipo_documento"));
    });
    llenar(QStringLiteral("No se pudieron listar las dependencias"), [&] {
        auto deps = s.ListarDependencias();
        LlenarCombo(cbDependencia, deps.get(), QStringLiteral("id_analitica"));
        m_dependencias.clear();
        for (const cRecSet *r = deps.get(); r; r = r->Siguiente())
            m_dependencias.insert(r->Valor(QStringLiteral("id_analitica")),
                                  {Currency::DesdeTexto(r->Valor(QStringLiteral("porcent_aprob")))
                                       .value_or(Currency()),
                                   r->Valor(QStringLiteral("nivel_inicial_socios"))});
    });
    llenar(QStringLiteral("No se pudieron listar los tipos de empleado"), [&] {
        LlenarCombo(cbTipoEmpleado, s.ListarTiposEmpleado().get(),
                    QStringLiteral("id_tipo_empleado"));
    });
    llenar(QStringLiteral("No se pudieron listar los tipos de socio"), [&] {
        LlenarCombo(cbTipoSocio, s.ListarTiposSocio().get(), QStringLiteral("id_tipo_socio"));
    });
    llenar(QStringLiteral("No se pudieron listar los motivos de alta"), [&] {
        LlenarCombo(cbMotivoAlta, s.ListarMotivosAlta().get(), QStringLiteral("id_motivo_alta"));
    });
    llenar(QStringLiteral("No se pudieron listar los estados posibles de los socios"), [&] {
        LlenarCombo(cbEstado, s.ListarEstadosSocios().get(), QStringLiteral("id_estado"));
        // The first entry means no state.
        cbEstado->insertItem(0, QStringLiteral("OK"), QString());
        cbEstado->setCurrentIndex(0);
    });
}

void TfrmABMSocios::LimpiarCampos()
{
    for (QLineEdit *e : pcSocio->findChildren<QLineEdit *>())
        e->clear();
    txtObservaciones->clear();
    for (QComboBox *c : {cbTipoDocumento, cbSexo, cbLocalidad, cbDependencia, cbTipoEmpleado,
                         cbTipoSocio, cbMotivoAlta})
        c->setCurrentIndex(-1);
    cbEstado->setCurrentIndex(0);
    cbTipoCuentaBanco->setCurrentIndex(0);
    rbCobraAdelantoNo->setChecked(true);
    chDebitoAutorizado->setChecked(false);
    chVerificarDatos->setChecked(false);
    txtFechaIngreso->setText(FechaATexto(QDate::currentDate()));
    txtSueldoBruto->setText(QStringLiteral("0.00"));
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
                txtApellido->setText(v("apellido"));
                txtNombre->setText(v("nombre"));
                elegir(cbTipoDocumento, "id_tipo_documento",
                       QStringLiteral("No se encontró el tipo de documento %1"));
                txtNroDocumento->setText(v("nro_documento"));
                txtFechaNacimiento->setText(v("fecha_nacimiento"));
                cbSexo->setCurrentIndex(v("sexo") == QLatin1String("M")   ? 0
                                        : v("sexo") == QLatin1String("F") ? 1
                                                                          : -1);
                txtDomicilio->setText(v("domicilio"));
                elegir(cbLocalidad, "id_localidad",
                       QStringLiteral("No se encontró la localidad %1"));
                txtCodigoPostal->setText(v("codigo_postal"));
                txtTelefonoP->setText(v("telefono_p"));
                txtCelular->setText(v("celular"));
                txtEmail->setText(v("email"));
                elegir(cbDependencia, "iddependencia",
                       QStringLiteral("No se encontró la dependencia %1"));
                txtLegajo->setText(v("legajo"));
                txtLugarTrabajo->setText(v("lugar_trabajo"));
                txtTelefonoL->setText(v("telefono_l"));
                txtCUIL->setText(v("cuil"));
                elegir(cbTipoEmpleado, "id_tipo_empleado",
                       QStringLiteral("No se encontró el tipo de empleado %1"));
                txtSueldoBruto->setText(v("sueldobruto"));
                txtDiaCobro->setText(v("dia_cobro"));
                elegir(cbTipoSocio, "id_tipo_socio",
                       QStringLiteral("No se encontró el tipo de socio %1"));
                txtReferencia->setText(v("referencia"));
                txtFechaCertificacion->setText(v("fecha_certificacion"));
                const QString tipoCuenta = v("tipo_cuenta_banco");
                cbTipoCuentaBanco->setCurrentIndex(tipoCuenta == m_tctaCA   ? 1
                                                   : tipoCuenta == m_tctaCC ? 2
                                                                            : 0);
                txtCBU1->setText(v("cbu1"));
                txtCBU2->setText(v("cbu2"));
                (v("cobra_adelanto") == QLatin1String("1") ? rbCobraAdelantoSi : rbCobraAdelantoNo)
                    ->setChecked(true);
                chDebitoAutorizado->setChecked(v("debito_autorizado") == QLatin1String("1"));
                txtNivel->setText(QString::number(socio->nivel));
                txtNivelAnterior->setText(v("nivel_anterior"));
                txtFechaIngreso->setText(v("fecha_ingreso"));
                txtFechaBaja->setText(v("fecha_baja"));
                elegir(cbMotivoAlta, "id_motivo_alta",
                       QStringLiteral("No se encontró el motivo de alta %1"));
                if (v("id_estado").isEmpty())
                    cbEstado->setCurrentIndex(0);
                else
                    elegir(cbEstado, "id_estado", QStringLiteral("No se encontró el estado %1"));
                txtCodigoCobranza->setText(v("codigo_cobranza"));
                txtObservaciones->setPlainText(v("observaciones"));
                chVerificarDatos->setChecked(v("verificar_datos") == QLatin1String("1"));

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
    lvConceptos->clear();
    lvDescuentos->clear();
    for (int i = 0; i < m_descuentos.size(); ++i) {
        const TDescuento &d = m_descuentos[i];
        // Rows removed, or never stored, leave their concept free for another entry.
        if (d.estado == kBaja || d.estado == kNoMostrar)
            AgregarItem(lvConceptos, d.texto, {}, -1, i);
        else
            AgregarItem(lvDescuentos, d.texto, {d.importe.Texto(2)}, -1, i);
    }
}

void TfrmABMSocios::MostrarFormularios()
{
    lvFormNoPresentados->clear();
    lvFormPresentados->clear();
    for (int i = 0; i < m_noPresentados.size(); ++i)
        AgregarItem(lvFormNoPresentados, m_noPresentados[i].texto, {}, -1, i);
    for (int i = 0; i < m_presentados.size(); ++i)
        AgregarItem(lvFormPresentados, m_presentados[i].texto, {}, -1, i);
}

Currency TfrmABMSocios::AprobadoCalculado() const
{
    const auto sueldo = Currency::DesdeTexto(txtSueldoBruto->text().trimmed());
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
    lblTotalDescuentos->setText(m_totalDescuentos.Texto(2));
    const auto sueldo = Currency::DesdeTexto(txtSueldoBruto->text().trimmed());
    lblSueldoDescuentos->setText(sueldo ? sueldo->Texto(2) : QStringLiteral("0.00"));
    lblAprobadoCalculado->setText(QStringLiteral("(") + AprobadoCalculado().Texto(2) +
                                  QStringLiteral(")"));
    txtAprobado->setText(m_aprobadoIngresado.Texto(2));
}

bool TfrmABMSocios::CamposRequeridos() const
{
    for (const QLineEdit *e :
         {txtApellido, txtNombre, txtNroDocumento, txtDomicilio, txtCodigoPostal, txtTelefonoP,
          txtCelular, txtEmail, txtTelefonoL, txtLegajo, txtCUIL, txtSueldoBruto, txtDiaCobro,
          txtNivel, txtAprobado, txtLugarTrabajo})
        if (!Lleno(e))
            return false;
    for (const QComboBox *c : {cbTipoDocumento, cbSexo, cbLocalidad, cbDependencia, cbTipoEmpleado,
                               cbTipoSocio, cbMotivoAlta, cbEstado})
        if (c->currentIndex() < 0)
            return false;
    return FechaValida(txtFechaNacimiento) && FechaValida(txtFechaIngreso) &&
           (rbCobraAdelantoSi->isChecked() || rbCobraAdelantoNo->isChecked());
}

void TfrmABMSocios::ActualizarAcciones()
{
    const bool c = m_modoConsulta;
    const TPermisosABMSocios &p = m_permisos;
    // A member who has left is read-only except for the leaving date.
    for (QWidget *w : pcSocio->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
            qobject_cast<QTreeWidget *>(w))
            w->setEnabled(!c);
    txtAprobado->setEnabled(!c && p.Tiene(pabmsAprobado));
    txtNivel->setEnabled(!c && p.Tiene(pabmsNivel));
    txtNivelAnterior->setEnabled(!c && p.Tiene(pabmsNivel));
    txtSueldoBruto->setEnabled(!c && p.Tiene(pabmsSueldo));
    txtCodigoCobranza->setEnabled(!c && p.Tiene(pabmsCodigoCobranza));
    txtCBU1->setEnabled(!c && (m_nuevo || p.Tiene(pabmsCBUModificacion)));
    txtCBU2->setEnabled(!c && (m_nuevo || p.Tiene(pabmsCBUModificacion)));
    chVerificarDatos->setEnabled(!c && p.Tiene(pabmsVerificarDatos));
    txtFechaBaja->setEnabled(p.Tiene(pabmsFechaBaja));
    txtObservaciones->setEnabled(!c && p.Tiene(pabmsObservaciones));
    txtFechaCertificacion->setEnabled(!c && p.Tiene(pabmsFechaCertificacion));
    btnDescAgregar->setEnabled(!c && ItemSeleccionado(lvConceptos));
    btnDescQuitar->setEnabled(!c && ItemSeleccionado(lvDescuentos));
    btnFormAgregar->setEnabled(!c && ItemSeleccionado(lvFormNoPresentados));
    btnFormQuitar->setEnabled(!c && ItemSeleccionado(lvFormPresentados));

    const bool ninguna = cbTipoCuentaBanco->currentIndex() <= 0;
    txtCBU1->setStyleSheet(ninguna ? kOpcional : kRequerido);
    txtCBU2->setStyleSheet(ninguna ? kOpcional : kRequerido);

    btnNuevo->setEnabled(!m_nuevo && !c);
    btnCancelar->setEnabled(!c);
    btnBuscar->setEnabled(!c);
    btnEliminar->setEnabled(false);
    lblNuevo->setVisible(m_nuevo);

    bool grabar;
    if (c) {
        grabar = p.Tiene(pabmsFechaBaja);
    } else {
        const bool cbu = (m_cbu1Valido && m_cbu2Valido) ||
                         (ninguna && txtCBU1->text().isEmpty() && txtCBU2->text().isEmpty());
        grabar = CamposRequeridos() && !m_documentoInvalido && m_cuilValido && cbu;
    }
    btnGrabar->setEnabled(grabar);
}

// ---- field checks ----

void TfrmABMSocios::VerificarDocumento()
{
    const QString t = txtNroDocumento->text();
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
    const QString cuil = txtCUIL->text().trimmed();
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
                    txtCUIL->clear();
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
    const QString t = txtCBU1->text();
    m_cbu1Valido = TValidadorCBU().ValidarBloque1(t);
    if (!t.isEmpty() && !m_cbu1Valido)
        MensajeError(QStringLiteral("El primer bloque de la CBU es inválido"), windowTitle());
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarCBU2()
{
    const QString t = txtCBU2->text();
    m_cbu2Valido = TValidadorCBU().ValidarBloque2(t);
    if (!t.isEmpty() && !m_cbu2Valido)
        MensajeError(QStringLiteral("El segundo bloque de la CBU es inválido"), windowTitle());
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarSueldo()
{
    const QString t = txtSueldoBruto->text().trimmed();
    if (!t.isEmpty() && !Currency::DesdeTexto(t))
        MensajeError(QStringLiteral("El importe ingresado es inválido"), windowTitle());
    RecalcularImportes();
    ActualizarAcciones();
}

void TfrmABMSocios::VerificarAprobado()
{
    const auto valor = Currency::DesdeTexto(txtAprobado->text().trimmed());
    auto volver = [this] { txtAprobado->setText(m_aprobadoIngresado.Texto(2)); };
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
    const TDependencia dep = m_dependencias.value(CodigoElegido(cbDependencia));
    m_porcentAprob = dep.porcentAprob;
    if (m_nuevo)
        txtNivel->setText(dep.nivelInicial);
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
    QTreeWidgetItem *item = ItemSeleccionado(lvConceptos);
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
    QTreeWidgetItem *item = ItemSeleccionado(lvDescuentos);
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
    QTreeWidgetItem *item = ItemSeleccionado(lvDescuentos);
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
    QTreeWidgetItem *item = ItemSeleccionado(lvFormNoPresentados);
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
    QTreeWidgetItem *item = ItemSeleccionado(lvFormPresentados);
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
    d.apellido = txtApellido->text().trimmed();
    d.nombre = txtNombre->text().trimmed();
    d.idTipoDocumento = CodigoElegido(cbTipoDocumento);
    d.nroDocumento = txtNroDocumento->text().trimmed();
    d.fechaNacimiento = LeerFecha(txtFechaNacimiento);
    d.sexo = cbSexo->currentIndex() == 0   ? QStringLiteral("M")
             : cbSexo->currentIndex() == 1 ? QStringLiteral("F")
                                           : QString();
    d.domicilio = txtDomicilio->text().trimmed();
    d.idLocalidad = CodigoElegido(cbLocalidad);
    d.codigoPostal = txtCodigoPostal->text();
    d.telefonoP = txtTelefonoP->text();
    d.idDependencia = CodigoElegido(cbDependencia);
    d.legajo = txtLegajo->text().trimmed();
    d.telefonoL = txtTelefonoL->text();
    d.idTipoEmpleado = CodigoElegido(cbTipoEmpleado);
    d.cuil = txtCUIL->text().trimmed();
    const auto sueldo = Currency::DesdeTexto(txtSueldoBruto->text().trimmed());
    if (!sueldo)
        throw EValida(QStringLiteral("El importe ingresado es inválido"));
    d.sueldoBruto = *sueldo;
    d.diaCobro = txtDiaCobro->text();
    d.tipoCuentaBanco = QString::number(std::max(0, cbTipoCuentaBanco->currentIndex()));
    d.cbu1 = txtCBU1->text();
    d.cbu2 = txtCBU2->text();
    d.cobraAdelanto = rbCobraAdelantoSi->isChecked();
    d.nivel = txtNivel->text().trimmed().toInt();
    d.nivelAnterior = txtNivelAnterior->text();
    d.aprobado = m_aprobadoIngresado;
    d.debitoAutorizado = chDebitoAutorizado->isChecked();
    d.lugarTrabajo = txtLugarTrabajo->text().trimmed();
    d.idTipoSocio = CodigoElegido(cbTipoSocio);
    d.referencia = txtReferencia->text();
    d.fechaIngreso = LeerFecha(txtFechaIngreso);
    d.fechaBaja = LeerFecha(txtFechaBaja);
    d.idMotivoAlta = CodigoElegido(cbMotivoAlta);
    d.idEstado = CodigoElegido(cbEstado);
    d.codigoCobranza = txtCodigoCobranza->text();
    d.verificarDatos = chVerificarDatos->isChecked();
    d.observaciones = txtObservaciones->toPlainText();
    d.fechaCertificacion = LeerFecha(txtFechaCertificacion);
    d.celular = txtCelular->text();
    d.email = txtEmail->text().trimmed();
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
    if (!btnNuevo->isEnabled())
        return;
    CargarSocio(QString());
    m_nuevo = true;
    pcSocio->setCurrentIndex(0);
    txtApellido->setFocus();
    ActualizarAcciones();
}

void TfrmABMSocios::btnGrabarClick()
{
    ActualizarAcciones();
    if (!btnGrabar->isEnabled())
        return;
    TServicioSocios s = Servicio();
    if (m_modoConsulta) {
        try {
            s.ActualizarFechaBaja(m_codigo, LeerFecha(txtFechaBaja));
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
    const auto activo = codigo.isEmpty() ? Mutual().SocioActivo() : nullptr;
    CargarSocio(!codigo.isEmpty() ? codigo : activo ? activo->codigo : QString());
}

void TfrmABMSocios::btnSalirClick()
{
    const auto activo = Mutual().SocioActivo();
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
