/*
 * Defines the maintenance forms for the catalogue tables, each a TfrmABMTabla built from page
 * descriptions (TPaginaABM) that list the table, its error messages and its form fields
 * (TCampoForm). Small builders in the anonymous namespace (Linea, Con, Numero, AbreForm, Simple,
 * Cobranza) compose those descriptions, so each form's constructor only passes a caption and its
 * pages. Banks, employers and means of collection/payment also override the base form's hooks:
 * AlMostrar runs when a record is shown, AlCambiar when a column's editor changes, and
 * AntesDeGrabar and Completar run around saving.
 */
#include "tables/fABMTablas.h"

#include "core/uFunciones.h"
#include "ui/UListaReporte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

namespace {

// Percentages "##0.0#" and amounts "#####0.00" as they are typed.
const QString kPorcentaje = QStringLiteral("^\\d{0,3}(\\.\\d{0,2})?$");
// Both patterns accept every prefix of a valid value so typing is never blocked midway: "12." and
// the empty string pass, as does "123456.78", while "1234567" (seven integer digits) or "1.234"
// (three decimals) is refused.
const QString kImporte = QStringLiteral("^\\d{0,6}(\\.\\d{0,2})?$");

// Labels are decoded as UTF-8 because they carry accented text, while column and widget names are
// plain Latin-1 identifiers. A width of 0 is used for lists, dates, radios and checkboxes, whose
// text is not typed.
TCampoForm Linea(const char *columna, const char *etiqueta, const char *nombre, int largo,
                 const QString &grupo = QString(), const QString &pestania = QString())
{
    // Fields not set here (editor kind, extra text, alignment, form to open) keep TCampoForm's
    // defaults until Con, Numero or AbreForm change them.
    TCampoForm c;
    c.columna = QLatin1String(columna);
    c.etiqueta = QString::fromUtf8(etiqueta);
    c.nombre = QLatin1String(nombre);
    c.largo = largo;
    c.grupo = grupo;
    c.pestania = pestania;
    return c;
}

// Takes the field by value and returns the changed copy, so calls nest around Linea. For folder
// fields the extra text is the prompt of the chooser, as in the collection fields below.
TCampoForm Con(TCampoForm c, TEditorCampo editor, const QString &extra = QString())
{
    c.editor = editor;
    c.extra = extra;
    return c;
}

// Only the input pattern and right alignment change; the editor kind stays as Linea left it, so
// numbers remain plain text fields with a pattern.
TCampoForm Numero(TCampoForm c, const QString &patron)
{
    c.extra = patron;
    c.derecha = true;
    return c;
}

// A list of another table's records with the "..." that maintains them.
TCampoForm AbreForm(TCampoForm c, const char *clase, const char *argumento)
{
    // The class name and its argument are stored as text; the proveedores page, for example, opens
    // TfrmABMPaisesProvinciasLocalidades with "2" from its locality list.
    c.editor = TEditorCampo::Lista;
    c.abrirForm = QLatin1String(clase);
    c.argumentoForm = QLatin1String(argumento);
    return c;
}

// The pages of the forms that keep only a description, told by their messages.
TPaginaABM Simple(TTablaRef t, const char *lista, const char *noEncontrado, const char *noLeido)
{
    // Everything but the table and the three messages starts empty; callers add a title, fields or
    // per-column list messages afterwards. The not-found message keeps its "%1" placeholder for
    // the key.
    return {t,
            QString(),
            QString::fromUtf8(lista),
            QString::fromUtf8(noEncontrado),
            QString::fromUtf8(noLeido),
            {},
            {}};
}

// The five collection fields shared by banks and employers, placed in the given group and tab.
// Banks pass no tab; employers put them on their "Fechas y Cobranza" tab.
QList<TCampoForm> Cobranza(const QString &grupo, const QString &pestania)
{
    return {
        Con(Linea("path_envio", "Path envío:", "txtPathEnvio", 255, grupo, pestania),
            TEditorCampo::Carpeta, QStringLiteral("Seleccione el path de envío")),
        Linea("nom_arch_envio", "Archivo envío:", "txtArchivoEnvio", 100, grupo, pestania),
        Con(Linea("path_recepcion", "Path recepción:", "txtPathRecepcion", 255, grupo, pestania),
            TEditorCampo::Carpeta, QStringLiteral("Seleccione el path de recepción")),
        Linea("nom_arch_recepcion", "Archivo recepción:", "txtArchivoRecepcion", 100, grupo,
              pestania),
        Con(Linea("procesador_cobranza", "Procesador:", "cbProcesador", 0, grupo, pestania),
            TEditorCampo::Lista)};
}

} // namespace

// ---- the forms that keep only a description ----

namespace {

// One row of kSimples: the table it describes, the form caption and the three messages its single
// page needs.
struct TTextosSimple
{
    TTablaRef tabla;
    const char *caption;
    const char *lista;
    const char *noEncontrado;
    const char *noLeido;
};

// Holds one entry for each of the six forms defined right below.
const TTextosSimple kSimples[] = {
    {TTablaRef::ConceptosDescuento, "ABM de Conceptos de Descuento",
     "No se pudieron buscar los conceptos de descuento",
     "No se encontró el concepto de descuento %1", "No se pudo buscar el concepto de descuento"},
    {TTablaRef::MotivosAlta, "ABM de Motivos de Alta", "No se pudieron buscar los motivos de alta",
     "No se encontró el motivo de alta %1", "No se pudo buscar el motivo de alta"},
    {TTablaRef::TiposSocio, "ABM de Tipos de Socio", "No se pudieron buscar los tipos de socio",
     "No se encontró el tipo de socio %1", "No se pudo buscar el tipo de socio"},
    {TTablaRef::EstadosSocios, "ABM de Estados de Socios", "No se pudieron buscar los estados",
     "No se encontró el estado de socio %1", "No se pudo buscar el estado de socio"},
    {TTablaRef::Formularios, "ABM de Formularios", "No se pudieron buscar los formularios",
     "No se encontró el formulario %1", "No se pudo buscar el formulario"},
    {TTablaRef::TiposEmpleado, "ABM de Tipos de Empleado",
     "No se pudieron buscar los tipos de empleado", "No se encontró el tipo de empleado %1",
     "No se pudo buscar el tipo de empleado"},
};

// Linear search by table; a table with no entry gets the first one, ConceptosDescuento.
const TTextosSimple &TextosSimple(TTablaRef t)
{
    for (const TTextosSimple &s : kSimples)
        if (s.tabla == t)
            return s;
    return kSimples[0];
}

QString CaptionSimple(TTablaRef t)
{
    return QString::fromUtf8(TextosSimple(t).caption);
}

TPaginaABM PaginaSimple(TTablaRef t)
{
    const TTextosSimple &s = TextosSimple(t);
    return Simple(t, s.lista, s.noEncontrado, s.noLeido);
}

} // namespace

// Each of the six simple forms builds its caption and its only page from the same kSimples entry,
// so both always agree.
TfrmABMConceptosDescuento::TfrmABMConceptosDescuento(QWidget *padre)
    : TfrmABMTabla(CaptionSimple(TTablaRef::ConceptosDescuento),
                   {PaginaSimple(TTablaRef::ConceptosDescuento)}, padre)
{
}

TfrmABMMotivosAlta::TfrmABMMotivosAlta(QWidget *padre)
    : TfrmABMTabla(CaptionSimple(TTablaRef::MotivosAlta), {PaginaSimple(TTablaRef::MotivosAlta)},
                   padre)
{
}

TfrmABMTiposSocio::TfrmABMTiposSocio(QWidget *padre)
    : TfrmABMTabla(CaptionSimple(TTablaRef::TiposSocio), {PaginaSimple(TTablaRef::TiposSocio)},
                   padre)
{
}

TfrmABMEstadosSocios::TfrmABMEstadosSocios(QWidget *padre)
    : TfrmABMTabla(CaptionSimple(TTablaRef::EstadosSocios),
                   {PaginaSimple(TTablaRef::EstadosSocios)}, padre)
{
}

TfrmABMFormularios::TfrmABMFormularios(QWidget *padre)
    : TfrmABMTabla(CaptionSimple(TTablaRef::Formularios), {PaginaSimple(TTablaRef::Formularios)},
                   padre)
{
}

TfrmABMTiposEmpleado::TfrmABMTiposEmpleado(QWidget *padre)
    : TfrmABMTabla(CaptionSimple(TTablaRef::TiposEmpleado),
                   {PaginaSimple(TTablaRef::TiposEmpleado)}, padre)
{
}

// ---- document types ----

namespace {

// Adds three text fields to the description; only the city code is right-aligned, and it has no
// pattern because it sets the alignment directly instead of going through Numero.
TPaginaABM PaginaTiposDocumento()
{
    TPaginaABM p =
        Simple(TTablaRef::TiposDocumento, "No se pudieron buscar los tipos de documento",
               "No se encontró el tipo de documento %1", "No se pudo buscar el tipo de documento");
    TCampoForm gcba =
        Linea("codigo_gobierno_ciudad", "Código Gob. Ciudad:", "txtCodigoGobCiudad", 4);
    gcba.derecha = true;
    p.campos = {Linea("codigo_banco_galicia", "Código Banco Galicia:", "txtCodigoBancoGalicia", 4),
                Linea("abreviatura", "Abreviatura:", "txtAbreviatura", 5), gcba};
    return p;
}

// Three pages in one form, in the order países, provincias, localidades. Each lower level carries
// a list of the level above, with the message to show when that list cannot be searched, keyed by
// the list's column.
QList<TPaginaABM> PaginasGeografia()
{
    TPaginaABM paises = Simple(TTablaRef::Paises, "No se pudieron buscar los países",
                               "No se encontró el país %1", "No se pudo buscar el país");
    paises.titulo = QStringLiteral("Países");
    TPaginaABM provincias =
        Simple(TTablaRef::Provincias, "No se pudieron buscar las provincias",
               "No se encontró la provincia %1", "No se pudo buscar la provincia");
    provincias.titulo = QStringLiteral("Provincias");
    provincias.campos = {Con(Linea("id_pais", "País:", "cbPais", 0), TEditorCampo::Lista)};
    provincias.noCargadas.insert(QStringLiteral("id_pais"),
                                 QStringLiteral("No se pudieron buscar los países"));
    TPaginaABM localidades =
        Simple(TTablaRef::Localidades, "No se pudieron buscar las localidades",
               "No se encontró la localidad %1", "No se pudo buscar la localidad");
    localidades.titulo = QStringLiteral("Localidades");
    localidades.campos = {
        Con(Linea("id_provincia", "Provincia:", "cbProvincia", 0), TEditorCampo::Lista)};
    localidades.noCargadas.insert(QStringLiteral("id_provincia"),
                                  QStringLiteral("No se pudieron buscar las provincias"));
    return {paises, provincias, localidades};
}

// The locality list is the only one here that opens another form, the geography one, so a missing
// locality can be added without leaving the supplier.
TPaginaABM PaginaProveedores()
{
    TPaginaABM p = Simple(TTablaRef::Proveedores, "No se pudieron buscar los proveedores",
                          "No se encontró el proveedor %1", "No se pudo buscar el proveedor");
    p.campos = {Linea("domicilio", "Domicilio:", "txtDomicilio", 50),
                Linea("telefono", "Teléfono:", "txtTelefono", 30),
                AbreForm(Linea("id_localidad", "Localidad:", "cbLocalidad", 0),
                         "TfrmABMPaisesProvinciasLocalidades", "2"),
                Linea("codigo_postal", "C.P.:", "txtCodigoPostal", 10),
                Linea("rubro", "Rubro:", "txtRubro", 50),
                Linea("a_orden_de", "A orden de:", "txtAOrdenDe", 100)};
    p.noCargadas.insert(QStringLiteral("id_localidad"),
                        QStringLiteral("No se pudieron buscar las localidades"));
    return p;
}

} // namespace

TfrmABMTiposDocumento::TfrmABMTiposDocumento(QWidget *padre)
    : TfrmABMTabla(QStringLiteral("ABM de Tipos de Documento"), {PaginaTiposDocumento()}, padre)
{
}

TfrmABMPaisesProvinciasLocalidades::TfrmABMPaisesProvinciasLocalidades(QWidget *padre)
    : TfrmABMTabla(QStringLiteral("ABM de Países, Provincias y Localidades"), PaginasGeografia(),
                   padre)
{
}

TfrmABMProveedores::TfrmABMProveedores(QWidget *padre)
    : TfrmABMTabla(QStringLiteral("ABM de Proveedores"), {PaginaProveedores()}, padre)
{
}

// ---- banks ----

namespace {

// The collection fields are appended after the radio group so they show in their own "Cobranza"
// group, which HabilitarCobranza enables or disables as a whole.
TPaginaABM PaginaBancos()
{
    TPaginaABM p = Simple(TTablaRef::Bancos, "No se pudieron buscar los bancos",
                          "No se encontró el banco %1", "No se pudo buscar el banco");
    p.campos = {Linea("domicilio", "Domicilio:", "txtDomicilio", 50),
                Con(Linea("gestiona_cobranza", "Gestiona cobranza: ", "rgGestionaCobranza", 0),
                    TEditorCampo::Radios)};
    p.campos << Cobranza(QStringLiteral("Cobranza"), QString());
    return p;
}

} // namespace

TfrmABMBancos::TfrmABMBancos(QWidget *padre)
    : TfrmABMTabla(QStringLiteral("ABM de Bancos"), {PaginaBancos()}, padre)
{
    // Sets the group's state from the empty initial value without clearing anything, since no
    // record is shown yet.
    HabilitarCobranza(false);
}

// Only the exact text "Si" in the radio group enables the group; empty or any other value disables
// it. When the group cannot be found only the clearing part runs. Clearing happens only when
// asked: AlMostrar passes true, so a record without collection shows no paths, while switching the
// radio in AlCambiar passes false and leaves what was typed. The processor field is never cleared.
void TfrmABMBancos::HabilitarCobranza(bool limpiar)
{
    const bool gestiona =
        Campos().value(QStringLiteral("gestiona_cobranza")) == QLatin1String("Si");
    if (QFormLayout *g = Grupo(QStringLiteral("Cobranza")))
        g->parentWidget()->setEnabled(gestiona);
    // A bank without collection has no paths to show.
    if (!gestiona && limpiar)
        for (const char *c :
             {"path_envio", "nom_arch_envio", "path_recepcion", "nom_arch_recepcion"})
            MostrarCampo(QLatin1String(c), QString());
}

void TfrmABMBancos::AlMostrar(const TValores &)
{
    HabilitarCobranza(true);
}

void TfrmABMBancos::AlCambiar(const QString &columna)
{
    if (columna == QLatin1String("gestiona_cobranza"))
        HabilitarCobranza(false);
}

// ---- employers ----

namespace {

// Fields go to two tabs. "General" holds the loose fields plus the "Gastos", "Cobro de Sueldo" and
// "Cuota Mutual" groups; "Fechas y Cobranza" holds the "Fechas" group, which the constructor fills
// with the tentative-dates widgets, and the collection group. Widths match the patterns: 6 fits
// "100.00" (three digits, point, two decimals) and 9 fits "123456.78".
TPaginaABM PaginaDependencias()
{
    TPaginaABM p = Simple(TTablaRef::Dependencias, "No se pudieron buscar las dependencias",
                          "No se encontró la dependencia %1", "No se pudo buscar la dependencia");
    const QString general = QStringLiteral("General");
    const QString fechas = QStringLiteral("Fechas y Cobranza");
    const QString gastos = QStringLiteral("Gastos");
    const QString sueldo = QStringLiteral("Cobro de Sueldo");
    const QString cuota = QStringLiteral("Cuota Mutual");
    p.campos = {
        Numero(Linea("nro_dependencia", "Número:", "txtNumero", 4, {}, general),
               QStringLiteral("^\\d{0,4}$")),
        Linea("domicilio", "Domicilio:", "txtDomicilio", 50, {}, general),
        Numero(Linea("porcent_aprob", "Porcentaje de aprobación:", "txtPorcentajeAprobacion", 6, {},
                     general),
               kPorcentaje),
        Numero(Linea("importe_minimo", "Mínimo para cálculo de mora:", "txtImporteMinimo", 9, {},
                     general),
               kImporte),
        Numero(Linea("nivel_inicial_socios",
                     "Nivel inicial de los nuevos socios:", "txtNivelInicial", 1, {}, general),
               QStringLiteral("^\\d?$")),
        Numero(Linea("minimo_anulacion_nivel",
                     "Mínimo para anulación de nivel:", "txtMinimoAnulacionNivel", 9, {}, general),
               kImporte),
        Numero(Linea("gastos_fijos", "Fijos:", "txtGastosFijos", 9, gastos, general), kImporte),
        Numero(
            Linea("gastos_porcent", "Porcentuales:", "txtGastosPorcentuales", 6, gastos, general),
            kPorcentaje),
        Numero(Linea("vgac", "De cancelación:", "txtGastosCancelacion", 6, gastos, general),
               kPorcentaje),
        Con(Linea("cobro_por_recibo", "Por recibo", "chPorRecibo", 0, sueldo, general),
            TEditorCampo::Casilla),
        Con(Linea("cobro_por_banco", "Por banco", "chPorBanco", 0, sueldo, general),
            TEditorCampo::Casilla),
        Numero(Linea("porcent_descuento", "Porcentaje de descuento:", "txtPorcentajeDescuento", 6,
                     cuota, general),
               kPorcentaje),
        Numero(
            Linea("lim_sup_descuento", "Límite superior:", "txtLimiteSuperior", 9, cuota, general),
            kImporte),
        Numero(
            Linea("lim_inf_descuento", "Límite inferior:", "txtLimiteInferior", 9, cuota, general),
            kImporte),
        Con(Linea("utiliza_certificaciones", "Utiliza certificaciones", "chUtilizaCertificaciones",
                  0, {}, general),
            TEditorCampo::Casilla),
        Con(Linea("f_deposito_sueldo", "Depósito de sueldo:", "txtDepositoSueldo", 0,
                  QStringLiteral("Fechas"), fechas),
            TEditorCampo::Fecha)};
    // The collection fields share the tab of the dates instead of being a separate page.
    p.campos << Cobranza(QStringLiteral("Cobranza"), fechas);
    // Appended last so the benefit code closes the same "Cobranza" group as the paths.
    p.campos << Linea("codigo_prestaciones", "Cód. de prestación:", "txtCodigoPrestaciones", 20,
                      QStringLiteral("Cobranza"), fechas);
    return p;
}

} // namespace

// The page must define a "Fechas" group, since its layout is used without a null check; the extra
// widgets are created as children of that group's box.
TfrmABMDependencias::TfrmABMDependencias(QWidget *padre)
    : TfrmABMTabla(QStringLiteral("ABM de Dependencias"), {PaginaDependencias()}, padre)
{
    QFormLayout *g = Grupo(QStringLiteral("Fechas"));
    QWidget *caja = g->parentWidget();
    m_lvFechas = new QTreeWidget(caja);
    m_lvFechas->setObjectName(QStringLiteral("lvFechas"));
    PrepararListaReporte(m_lvFechas, {QStringLiteral("Fecha"), QStringLiteral("Código")},
                         {160, 60});
    m_lvFechas->setMaximumHeight(90);
    // One row per tentative date with an empty code column; MostrarFechas later writes the codes
    // of the first three rows.
    for (const QString &f : TFechasTentativas::Filas())
        AgregarItem(m_lvFechas, f, {QString()});
    m_dias = new QLineEdit(caja);
    m_dias->setObjectName(QStringLiteral("txtDias"));
    // Two digits at most; the pattern also accepts an empty field.
    m_dias->setMaxLength(2);
    m_dias->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,2}$")), m_dias));
    m_direccion = new QComboBox(caja);
    m_direccion->setObjectName(QStringLiteral("cbDireccion"));
    m_direccion->addItems(TextosDireccionFecha());
    // Index -1 shows no direction until a date row is chosen.
    m_direccion->setCurrentIndex(-1);
    // Inserted at rows 0 to 2, so the list and its two editors sit above the deposit date that
    // PaginaDependencias put in the group.
    g->insertRow(0, m_lvFechas);
    g->insertRow(1, QStringLiteral("Días:"), m_dias);
    g->insertRow(2, QStringLiteral("Dirección:"), m_direccion);
    // Each selection change moves the editor contents between rows through FilaFechaCambiada.
    connect(m_lvFechas, &QTreeWidget::itemSelectionChanged, this,
            &TfrmABMDependencias::FilaFechaCambiada);
}

TFechasTentativas::TCampos TfrmABMDependencias::CamposFecha() const
{
    return {m_dias->text(), TDireccionFecha(m_direccion->currentIndex())};
}

// The flag is raised while the code column is rewritten, and FilaFechaCambiada ignores any
// selection change seen meanwhile.
void TfrmABMDependencias::MostrarFechas()
{
    m_mostrandoFechas = true;
    for (int i = 0; i < 3; ++i)
        m_lvFechas->topLevelItem(i)->setText(1, m_fechas.Codigo(i));
    m_mostrandoFechas = false;
}

// Order matters: the left row is confirmed before Seleccionar is asked for the new one, otherwise
// the edits would be lost or written into the new row. No selection passes -1 to Seleccionar. The
// codes are redrawn so the left row shows what was confirmed.
void TfrmABMDependencias::FilaFechaCambiada()
{
    if (m_mostrandoFechas)
        return;
    // The row left takes what its fields hold; the fields then show the new row.
    m_fechas.Confirmar(CamposFecha());
    QTreeWidgetItem *item = ItemSeleccionado(m_lvFechas);
    const auto campos = m_fechas.Seleccionar(item ? m_lvFechas->indexOfTopLevelItem(item) : -1);
    MostrarFechas();
    m_dias->setText(campos.dias);
    m_direccion->setCurrentIndex(int(campos.direccion));
    ActualizarAcciones();
}

// Called before saving, so the row still in the editors is confirmed and its code redrawn.
void TfrmABMDependencias::AntesDeGrabar()
{
    // The row being edited is kept even though the selection never left it.
    m_fechas.Confirmar(CamposFecha());
    MostrarFechas();
}

// Writes the tentative dates held in m_fechas into the values that will be saved.
void TfrmABMDependencias::Completar(TValores &v) const
{
    m_fechas.Volcar(v);
}

// The selection is cleared under the flag so FilaFechaCambiada does not confirm the previous
// record's editors into m_fechas; the dates are then loaded from the new record and the editors
// left empty until a row is chosen.
void TfrmABMDependencias::AlMostrar(const TValores &v)
{
    m_mostrandoFechas = true;
    m_lvFechas->clearSelection();
    m_lvFechas->setCurrentItem(nullptr);
    m_mostrandoFechas = false;
    m_fechas.Cargar(v);
    MostrarFechas();
    m_dias->clear();
    m_direccion->setCurrentIndex(-1);
}

// ---- means of collection and payment ----

namespace {

// The three lists get their own failure messages; the three radio groups have none.
TPaginaABM PaginaFormasCobroPago()
{
    TPaginaABM p = Simple(
        TTablaRef::FormasCobroPago, "No se pudieron buscar las formas de cobro/pago",
        "No se encontró la forma de cobro/pago %1", "No se pudo buscar la forma de cobro/pago");
    p.campos = {
        Con(Linea("id_cuenta_contable", "Cuenta Contable:", "cbCuentaContable", 0),
            TEditorCampo::Lista),
        Con(Linea("id_tipo_analitica", "Tipo de Analítica:", "cbTipoAnalitica", 0),
            TEditorCampo::Lista),
        Con(Linea("pide_analitica", "Asignación de Analítica", "rgAsignacionAnalitica", 0),
            TEditorCampo::Radios),
        Con(Linea("comp_derivado", "Comprobante Derivado", "cbComprobanteDerivado", 0),
            TEditorCampo::Lista),
        Con(Linea("nro_derivado_nulo", "Se numera luego de generado:", "rgNumeraLuego", 0),
            TEditorCampo::Radios),
        Con(Linea("a_orden", "Tiene campo A Orden De", "rgAOrden", 0), TEditorCampo::Radios)};
    p.noCargadas = {{QStringLiteral("id_cuenta_contable"),
                     QStringLiteral("No se pudieron cargar las cuentas contables")},
                    {QStringLiteral("id_tipo_analitica"),
                     QStringLiteral("No se pudieron listar los tipos de analítica")},
                    {QStringLiteral("comp_derivado"),
                     QStringLiteral("No se pudieron cargar los tipos de comprobante")}};
    return p;
}

} // namespace

TfrmABMFormasCobroPago::TfrmABMFormasCobroPago(QWidget *padre)
    : TfrmABMTabla(QStringLiteral("ABM de Formas de Cobro/Pago"), {PaginaFormasCobroPago()}, padre)
{
    // Sets the numbering radios from the empty initial derived voucher, which disables them.
    HabilitarNumeracion();
}

// Numbering is enabled only when a derived voucher other than TEXTO_NINGUNO is chosen; otherwise
// its value is also cleared so a record never keeps numbering without a derived voucher.
void TfrmABMFormasCobroPago::HabilitarNumeracion()
{
    const QString derivado = Campos().value(QStringLiteral("comp_derivado"));
    const bool hay = !derivado.isEmpty() && derivado != TEXTO_NINGUNO;
    if (QWidget *w = Editor(QStringLiteral("nro_derivado_nulo"))) {
        w->setEnabled(hay);
        if (!hay)
            MostrarCampo(QStringLiteral("nro_derivado_nulo"), QString());
    }
}

void TfrmABMFormasCobroPago::AlMostrar(const TValores &)
{
    HabilitarNumeracion();
}

// The derived voucher only rechecks numbering; the account proposes an analytic type and needs an
// edition in progress. Other columns do nothing here.
void TfrmABMFormasCobroPago::AlCambiar(const QString &columna)
{
    if (columna == QLatin1String("comp_derivado")) {
        HabilitarNumeracion();
        return;
    }
    if (columna != QLatin1String("id_cuenta_contable") || !Edicion())
        return;
    // The account proposes its analytic type.
    const TColumna *cuentas = nullptr;
    // Finds the account column in the table description; with repeated names the last one wins.
    for (const TColumna &c : Edicion()->Tabla().columnas)
        if (c.nombre == columna)
            cuentas = &c;
    // A copy gets the current options so ValorOpcion can turn the shown text into the stored
    // account value.
    TColumna conOpciones = *cuentas;
    conOpciones.opciones = Edicion()->OpcionesDe(columna);
    const QString cuenta = ValorOpcion(conOpciones, Campos().value(columna));
    // With no account chosen, or text that matches no option, the analytic type is left as it is.
    if (cuenta.isEmpty())
        return;
    QString tipo;
    // A service failure is reported under the form's title and leaves the analytic type untouched.
    try {
        tipo = Edicion()->Servicio().TipoAnaliticaDeCuenta(cuenta);
    } catch (const std::exception &e) {
        MensajeError(MensajeDe(e), windowTitle());
        return;
    }
    // An account with no analytic type proposes "[Ninguna]".
    QString texto = QStringLiteral("[Ninguna]");
    if (!tipo.isEmpty()) {
        texto.clear();
        // Maps the stored type to its option text; with tipo "3" and an option whose valor is "3"
        // its texto is shown. If no option matches, the error is shown and the field is emptied,
        // because texto stays empty.
        for (const TOpcionValor &o : Edicion()->OpcionesDe(QStringLiteral("id_tipo_analitica")))
            if (o.valor == tipo)
                texto = o.texto;
        if (texto.isEmpty())
            MensajeError(QStringLiteral("No se encontró el tipo de analítica %1").arg(tipo),
                         windowTitle());
    }
    MostrarCampo(QStringLiteral("id_tipo_analitica"), texto);
}
