/*
 * A dialog that lists plans on the left and edits one of them on the right, over three tabs:
 * general data, purchase data and benefit data. Preparar fills the account and analytic-type
 * combos, lists the plans and starts a new one. Selecting a list item loads that plan through
 * TEdicionPlan and Mostrar copies it into the widgets. Leer collects the widgets back into a TPlan
 * for the enabled state of Grabar and for saving. The flag m_llenando is raised while code fills
 * widgets, so their change signals don't reload plans or recompute buttons halfway through. The
 * flag m_nuevo tells whether saving inserts or updates.
 */
#include "loans/fABMPlanes.h"

#include "core/uFunciones.h"
#include "ui/UFallos.h"
#include "ui/fBusquedaGenerica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Planes");

// Sets the object name and hands the widget back, so creation, naming and assignment fit in one
// expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

void Elegir(QComboBox *c, const QString &dato)
{
    // Empty data clears the selection (index -1); data not present also gives -1, because findData
    // returns -1 when it finds nothing.
    c->setCurrentIndex(dato.isEmpty() ? -1 : c->findData(dato));
}

QString Dato(const QComboBox *c)
{
    // With no selection the value is an empty string, which matches how Elegir treats empty data,
    // so Mostrar and Leer round-trip unset choices.
    return c->currentIndex() < 0 ? QString() : c->currentData().toString();
}

} // namespace

TfrmABMPlanes::TfrmABMPlanes(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmABMPlanes"));
    setWindowTitle(kTitulo);
    resize(900, 600);
    auto *caja = new QHBoxLayout(this);
    lvSearch = Nombrado(new QTreeWidget(this), "lvSearch");
    lvSearch->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción")});
    lvSearch->setRootIsDecorated(false);
    lvSearch->setMinimumWidth(320);
    caja->addWidget(lvSearch);
    auto *derecha = new QVBoxLayout;
    caja->addLayout(derecha, 1);
    pcPlan = Nombrado(new QTabWidget(this), "pcPlan");
    derecha->addWidget(pcPlan);

    auto *general = new QWidget;
    auto *fg = new QFormLayout(general);
    txtCodigo = Nombrado(new QLineEdit, "txtCodigo");
    txtCodigo->setReadOnly(true);
    txtCodigo->setMaxLength(8);
    txtDescripcion = Nombrado(new QLineEdit, "txtDescripcion");
    txtDescripcion->setMaxLength(50);
    txtNivel = Nombrado(new QLineEdit, "txtNivel");
    txtNivel->setMaxLength(2);
    txtCuotas = Nombrado(new QLineEdit, "txtCuotas");
    txtCuotas->setMaxLength(2);
    cmbTipo = Nombrado(new QComboBox, "cmbTipo");
    cmbTipo->addItem(QStringLiteral("Préstamo"), QStringLiteral("D"));
    cmbTipo->addItem(QStringLiteral("Orden de Compra"), QStringLiteral("C"));
    cmbTipo->addItem(QStringLiteral("Prestación Fija"), QStringLiteral("P"));
    cmbInduccion = Nombrado(new QComboBox, "cmbInduccion");
    for (int i = 1; i <= 10; ++i) {
        // i / 10 and i % 10 give the two digits and a trailing '0' is appended: i = 1 gives
        // "0.10", i = 5 gives "0.50", i = 10 gives "1.00"; text and data are the same.
        const QString t = QStringLiteral("%1.%2").arg(i / 10).arg(i % 10) + QLatin1Char('0');
        cmbInduccion->addItem(t, t);
    }
    lblTnav = Nombrado(new QLabel(QStringLiteral("TNAV:")), "lblTnav");
    txtTnav = Nombrado(new QLineEdit, "txtTnav");
    txtTnav->setPlaceholderText(QStringLiteral("%"));
    txtNivelUsuario = Nombrado(new QLineEdit, "txtNivelUsuario");
    txtNivelUsuario->setMaxLength(2);
    chkIgnorar =
        Nombrado(new QCheckBox(QStringLiteral("Ignorar intereses y gastos")), "chkIgnorar");
    chkEspecial = Nombrado(new QCheckBox(QStringLiteral("Especial")), "chkEspecial");
    fg->addRow(QStringLiteral("Código"), txtCodigo);
    fg->addRow(QStringLiteral("Descripción"), txtDescripcion);
    fg->addRow(QStringLiteral("Nivel"), txtNivel);
    fg->addRow(QStringLiteral("Cuotas"), txtCuotas);
    fg->addRow(QStringLiteral("Tipo"), cmbTipo);
    fg->addRow(QStringLiteral("Inducción"), cmbInduccion);
    fg->addRow(lblTnav, txtTnav);
    fg->addRow(QStringLiteral("Nivel Usuario"), txtNivelUsuario);
    fg->addRow(chkIgnorar);
    fg->addRow(chkEspecial);
    // Tab order matters: TipoCambiado shows or hides tabs by index, 1 for Compra and 2 for
    // Prestación.
    pcPlan->addTab(general, QStringLiteral("General"));

    auto *compra = new QWidget;
    auto *fc = new QFormLayout(compra);
    cmbTipoAnaliticaCompra = Nombrado(new QComboBox, "cmbTipoAnaliticaCompra");
    txtAnaliticaCompra = Nombrado(new QLineEdit, "txtAnaliticaCompra");
    cmbCuentaCompra = Nombrado(new QComboBox, "cmbCuentaCompra");
    cmbFinanciacion = Nombrado(new QComboBox, "cmbFinanciacion");
    // The data values "0" and "1" are what Leer stores in proveedEnCuotas and what EtiquetaTasa
    // receives for the rate label.
    cmbFinanciacion->addItem(QStringLiteral("A cargo de la Mutual"), QStringLiteral("0"));
    cmbFinanciacion->addItem(QStringLiteral("A cargo del Proveedor"), QStringLiteral("1"));
    fc->addRow(QStringLiteral("Tipo de analítica"), cmbTipoAnaliticaCompra);
    btnBuscarCompra = Nombrado(new QPushButton(QStringLiteral("Buscar")), "btnBuscarCompra");
    auto *filaCompra = new QHBoxLayout;
    filaCompra->addWidget(txtAnaliticaCompra);
    filaCompra->addWidget(btnBuscarCompra);
    fc->addRow(QStringLiteral("Analítica"), filaCompra);
    fc->addRow(QStringLiteral("Cuenta contable"), cmbCuentaCompra);
    fc->addRow(QStringLiteral("Financiación"), cmbFinanciacion);
    pcPlan->addTab(compra, QStringLiteral("Compra"));

    auto *prest = new QWidget;
    auto *fp = new QFormLayout(prest);
    cmbCuentaPrest = Nombrado(new QComboBox, "cmbCuentaPrest");
    cmbTipoAnaliticaPrest = Nombrado(new QComboBox, "cmbTipoAnaliticaPrest");
    txtAnaliticaPrest = Nombrado(new QLineEdit, "txtAnaliticaPrest");
    cmbObtencion = Nombrado(new QComboBox, "cmbObtencion");
    cmbObtencion->addItem(QStringLiteral("Manual"), QStringLiteral("M"));
    cmbObtencion->addItem(QStringLiteral("Por tabla"), QStringLiteral("T"));
    cmbObtencion->addItem(QStringLiteral("Externo"), QStringLiteral("X"));
    chkPermiteMasDeUno = Nombrado(new QCheckBox(QStringLiteral("Permite más de una asignación")),
                                  "chkPermiteMasDeUno");
    chkSuspendido = Nombrado(new QCheckBox(QStringLiteral("Suspendido")), "chkSuspendido");
    fp->addRow(QStringLiteral("Cuenta contable"), cmbCuentaPrest);
    fp->addRow(QStringLiteral("Tipo de analítica"), cmbTipoAnaliticaPrest);
    btnBuscarPrest = Nombrado(new QPushButton(QStringLiteral("Buscar")), "btnBuscarPrest");
    auto *filaPrest = new QHBoxLayout;
    filaPrest->addWidget(txtAnaliticaPrest);
    filaPrest->addWidget(btnBuscarPrest);
    fp->addRow(QStringLiteral("Analítica"), filaPrest);
    fp->addRow(QStringLiteral("Obtención del descuento"), cmbObtencion);
    fp->addRow(chkPermiteMasDeUno);
    fp->addRow(chkSuspendido);
    auto *externo = new QGroupBox(QStringLiteral("Configuración del descuento externo"));
    auto *fe = new QFormLayout(externo);
    txtCodigoPrestacion = Nombrado(new QLineEdit, "txtCodigoPrestacion");
    txtCodigoPrestacion->setMaxLength(20);
    txtFactorSueldo = Nombrado(new QLineEdit, "txtFactorSueldo");
    txtValorAlta = Nombrado(new QLineEdit, "txtValorAlta");
    txtValorBaja = Nombrado(new QLineEdit, "txtValorBaja");
    fe->addRow(QStringLiteral("Código"), txtCodigoPrestacion);
    fe->addRow(QStringLiteral("Factor sueldo"), txtFactorSueldo);
    fe->addRow(QStringLiteral("Valor alta"), txtValorAlta);
    fe->addRow(QStringLiteral("Valor baja"), txtValorBaja);
    fp->addRow(externo);
    pcPlan->addTab(prest, QStringLiteral("Prestación"));

    auto *botones = new QHBoxLayout;
    btnNuevo = Nombrado(new QPushButton(QStringLiteral("Nuevo")), "btnNuevo");
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnEliminar = Nombrado(new QPushButton(QStringLiteral("Eliminar")), "btnEliminar");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    btnEliminar->setEnabled(false); // plans are never deleted here
    botones->addStretch();
    for (QPushButton *b : {btnNuevo, btnGrabar, btnEliminar, btnSalir})
        botones->addWidget(b);
    derecha->addLayout(botones);

    // Connections are made after the fixed combos are filled, so their initial addItem calls don't
    // run the handlers.
    connect(lvSearch, &QTreeWidget::itemSelectionChanged, this, &TfrmABMPlanes::Seleccionado);
    connect(cmbTipo, &QComboBox::currentIndexChanged, this, &TfrmABMPlanes::TipoCambiado);
    connect(cmbFinanciacion, &QComboBox::currentIndexChanged, this, &TfrmABMPlanes::TipoCambiado);
    connect(cmbObtencion, &QComboBox::currentIndexChanged, this, &TfrmABMPlanes::TipoCambiado);
    for (QLineEdit *e :
         {txtDescripcion, txtNivel, txtCuotas, txtTnav, txtNivelUsuario, txtAnaliticaCompra,
          txtAnaliticaPrest, txtCodigoPrestacion, txtFactorSueldo, txtValorAlta, txtValorBaja})
        connect(e, &QLineEdit::textChanged, this, &TfrmABMPlanes::ActualizarBotones);
    for (QComboBox *c : {cmbInduccion, cmbTipoAnaliticaCompra, cmbCuentaCompra, cmbCuentaPrest,
                         cmbTipoAnaliticaPrest})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmABMPlanes::ActualizarBotones);
    // Numeric fields are checked when editing ends; GrabarClick repeats the same checks, because a
    // field may never lose focus before saving.
    for (QLineEdit *e :
         {txtNivel, txtCuotas, txtNivelUsuario, txtFactorSueldo, txtValorAlta, txtValorBaja})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { ValidarNumero(e); });
    connect(btnBuscarCompra, &QPushButton::clicked, this,
            [this] { BuscarAnalitica(cmbTipoAnaliticaCompra, txtAnaliticaCompra); });
    connect(btnBuscarPrest, &QPushButton::clicked, this,
            [this] { BuscarAnalitica(cmbTipoAnaliticaPrest, txtAnaliticaPrest); });
    connect(btnNuevo, &QPushButton::clicked, this, &TfrmABMPlanes::Nuevo);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmABMPlanes::GrabarClick);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmABMPlanes::~TfrmABMPlanes() = default;

CMutual &TfrmABMPlanes::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmABMPlanes::Preparar(const QStringList &)
{
    // A new TEdicionPlan on each call; the combos are cleared under m_llenando, because clear and
    // addItem emit currentIndexChanged, which would call ActualizarBotones on half-filled data.
    m_edicion = std::make_unique<TEdicionPlan>(Mutual());
    m_llenando = true;
    for (QComboBox *c :
         {cmbCuentaCompra, cmbCuentaPrest, cmbTipoAnaliticaCompra, cmbTipoAnaliticaPrest})
        c->clear();
    try {
        // A failed read is reported and the form still opens; the list keeps whatever it held
        // before, and the combos are filled from it.
        m_cuentas = m_edicion->Servicio().ListarCuentas();
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar las cuentas contables"), e);
    }
    try {
        m_tipos = m_edicion->Servicio().ListarTiposAnalitica();
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los tipos de analitica"), e);
    }
    // Each pair is shown by its second part and stored with its first part as item data, the value
    // that Elegir and Dato work with.
    for (const auto &c : m_cuentas)
        for (QComboBox *cmb : {cmbCuentaCompra, cmbCuentaPrest})
            cmb->addItem(c.second, c.first);
    for (const auto &t : m_tipos)
        for (QComboBox *cmb : {cmbTipoAnaliticaCompra, cmbTipoAnaliticaPrest})
            cmb->addItem(t.second, t.first);
    m_llenando = false;
    Listar();
    Nuevo();
    // Always true: load failures are only shown, never stop the form from opening.
    return true;
}

void TfrmABMPlanes::Listar()
{
    // Clearing and refilling the tree changes the selection; the flag keeps Seleccionado from
    // loading plans during that.
    m_llenando = true;
    lvSearch->clear();
    try {
        for (const TPlanListado &p : m_edicion->Servicio().Listar()) {
            auto *item = new QTreeWidgetItem(lvSearch, {p.idplan, p.descripcion});
            // The plan code is kept in UserRole, which Seleccionado and GrabarClick use to find
            // the plan, not the shown text.
            item->setData(0, Qt::UserRole, p.idplan);
        }
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los planes"), e);
    }
    m_llenando = false;
}

void TfrmABMPlanes::Seleccionado()
{
    if (m_llenando)
        return;
    const auto items = lvSearch->selectedItems();
    if (items.isEmpty())
        return;
    try {
        // Only the first selected item is used; an empty result means the plan wasn't found and is
        // reported without changing the form.
        const auto p = m_edicion->Cargar(items.first()->data(0, Qt::UserRole).toString());
        if (!p) {
            MensajeError(QStringLiteral("No se pudo buscar el plan"), kTitulo);
            return;
        }
        // Set before Mostrar, because Mostrar ends in ActualizarBotones, which checks whether a
        // new plan or an existing one can be saved.
        m_nuevo = false;
        Mostrar(*p);
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo buscar el plan"), e);
    }
}

void TfrmABMPlanes::Nuevo()
{
    m_nuevo = true;
    m_llenando = true;
    // The selection is cleared under the flag so Seleccionado doesn't reload the plan that was
    // being shown.
    lvSearch->clearSelection();
    m_llenando = false;
    TPlan p;
    // A blank plan of type "D" (Préstamo), so the type combo picks its first item while the other
    // choices stay unselected.
    p.tipo = QStringLiteral("D");
    Mostrar(p);
    txtDescripcion->setFocus();
}

void TfrmABMPlanes::Mostrar(const TPlan &p)
{
    m_llenando = true;
    txtCodigo->setText(p.idplan);
    txtDescripcion->setText(p.descripcion);
    txtNivel->setText(p.nivel);
    txtCuotas->setText(p.cuotas);
    Elegir(cmbTipo, p.tipo);
    Elegir(cmbInduccion, p.induccion);
    // The rate is stored as a fraction and shown as a percentage; Leer converts it back.
    txtTnav->setText(FraccionAPorcentajePlan(p.tnav));
    txtNivelUsuario->setText(p.nivelUsuario);
    chkIgnorar->setChecked(p.ignorarGastosIntereses);
    chkEspecial->setChecked(p.especial);
    const bool compra = p.tipo == QLatin1String("C");
    // Analytic type, analytic and account go to the Compra widgets for type "C" and to the
    // Prestación widgets for any other type.
    QComboBox *tipos = compra ? cmbTipoAnaliticaCompra : cmbTipoAnaliticaPrest;
    QComboBox *cuentas = compra ? cmbCuentaCompra : cmbCuentaPrest;
    // All four combos are cleared before the matching pair is set, so a choice left by the
    // previously shown plan doesn't remain in the other pair.
    Elegir(cmbTipoAnaliticaCompra, QString());
    Elegir(cmbTipoAnaliticaPrest, QString());
    Elegir(cmbCuentaCompra, QString());
    Elegir(cmbCuentaPrest, QString());
    Elegir(tipos, p.idTipoAnalitica);
    Elegir(cuentas, p.idCuentaContable);
    txtAnaliticaCompra->setText(compra ? p.idAnalitica : QString());
    txtAnaliticaPrest->setText(compra ? QString() : p.idAnalitica);
    Elegir(cmbFinanciacion, p.proveedEnCuotas);
    Elegir(cmbObtencion, p.obtencionDescuento);
    chkPermiteMasDeUno->setChecked(p.permiteMasDeUno);
    chkSuspendido->setChecked(p.suspendido);
    txtCodigoPrestacion->setText(p.codigoPrestacion);
    txtFactorSueldo->setText(p.factorSueldo);
    txtValorAlta->setText(p.valorAlta);
    txtValorBaja->setText(p.valorBaja);
    m_llenando = false;
    // After filling, an index still at -1 for a non-empty code means the stored code isn't among
    // the loaded items; the user is warned, and saving would then read an empty value.
    if (!p.idTipoAnalitica.isEmpty() && tipos->currentIndex() < 0)
        MensajeError(
            QStringLiteral("No se encontró el tipo de analítica %1").arg(p.idTipoAnalitica),
            kTitulo);
    if (!p.idCuentaContable.isEmpty() && cuentas->currentIndex() < 0)
        MensajeError(QStringLiteral("No se encontró la cuenta contable %1").arg(p.idCuentaContable),
                     kTitulo);
    // Called once, after the flag is lowered, to set tab visibility, the rate label, the external
    // fields and the buttons for the shown plan.
    TipoCambiado();
}

TPlan TfrmABMPlanes::Leer() const
{
    TPlan p;
    p.idplan = txtCodigo->text().trimmed();
    p.descripcion = txtDescripcion->text().trimmed();
    p.nivel = txtNivel->text().trimmed();
    p.nivelUsuario = txtNivelUsuario->text().trimmed();
    p.cuotas = txtCuotas->text().trimmed();
    // A rate that doesn't parse becomes empty here; GrabarClick rejects it before Leer is used for
    // saving, and ActualizarBotones keeps Grabar disabled for it.
    p.tnav = PorcentajePlanAFraccion(txtTnav->text()).value_or(QString());
    p.tipo = Dato(cmbTipo);
    p.induccion = Dato(cmbInduccion);
    p.ignorarGastosIntereses = chkIgnorar->isChecked();
    p.especial = chkEspecial->isChecked();
    const bool compra = p.tipo == QLatin1String("C");
    // Reads from the same pair Mostrar chose, so the hidden tab's widgets never reach the plan.
    p.idTipoAnalitica = Dato(compra ? cmbTipoAnaliticaCompra : cmbTipoAnaliticaPrest);
    p.idAnalitica = (compra ? txtAnaliticaCompra : txtAnaliticaPrest)->text().trimmed();
    p.idCuentaContable = Dato(compra ? cmbCuentaCompra : cmbCuentaPrest);
    p.proveedEnCuotas = Dato(cmbFinanciacion);
    p.obtencionDescuento = Dato(cmbObtencion);
    p.permiteMasDeUno = chkPermiteMasDeUno->isChecked();
    p.suspendido = chkSuspendido->isChecked();
    p.codigoPrestacion = txtCodigoPrestacion->text().trimmed();
    p.factorSueldo = txtFactorSueldo->text().trimmed();
    p.valorAlta = txtValorAlta->text().trimmed();
    p.valorBaja = txtValorBaja->text().trimmed();
    return p;
}

void TfrmABMPlanes::TipoCambiado()
{
    if (m_llenando)
        return;
    const QString tipo = Dato(cmbTipo);
    // Compra is shown only for type "C" and Prestación only for type "P"; a loan ("D") shows only
    // General.
    pcPlan->setTabVisible(1, tipo == QLatin1String("C"));
    pcPlan->setTabVisible(2, tipo == QLatin1String("P"));
    lblTnav->setText(TEdicionPlan::EtiquetaTasa(tipo, Dato(cmbFinanciacion)));
    // The four external-discount fields can be edited only when obtención is "X" (Externo); their
    // text is still read and saved when disabled.
    const bool externo = Dato(cmbObtencion) == QLatin1String("X");
    for (QLineEdit *e : {txtCodigoPrestacion, txtFactorSueldo, txtValorAlta, txtValorBaja})
        e->setEnabled(externo);
    ActualizarBotones();
}

void TfrmABMPlanes::ActualizarBotones()
{
    if (m_llenando)
        return;
    // An empty rate counts as valid; otherwise it has to convert from percentage to fraction.
    const bool tasaValida =
        txtTnav->text().trimmed().isEmpty() || PorcentajePlanAFraccion(txtTnav->text()).has_value();
    btnGrabar->setEnabled(tasaValida && TEdicionPlan::PuedeGrabar(Leer(), m_nuevo));
    // Nuevo is disabled while already editing a new plan, because pressing it would only clear the
    // form.
    btnNuevo->setEnabled(!m_nuevo);
}

bool TfrmABMPlanes::ValidarNumero(QLineEdit *campo)
{
    // ErrorNumero returns a message when the text isn't acceptable; the focus goes back to the
    // field so it can be corrected.
    if (const auto error = TEdicionPlan::ErrorNumero(campo->text())) {
        MensajeError(*error, kTitulo);
        campo->setFocus();
        return false;
    }
    return true;
}

void TfrmABMPlanes::GrabarClick()
{
    // Checked in form order, and saving stops at the first bad field, so only one message is
    // shown.
    for (QLineEdit *e :
         {txtNivel, txtCuotas, txtNivelUsuario, txtFactorSueldo, txtValorAlta, txtValorBaja})
        if (!ValidarNumero(e))
            return;
    // Checked here because Leer would silently turn a bad rate into an empty one.
    if (!txtTnav->text().trimmed().isEmpty() && !PorcentajePlanAFraccion(txtTnav->text())) {
        MensajeError(QStringLiteral("\"%1\" no es un número válido").arg(txtTnav->text().trimmed()),
                     kTitulo);
        return;
    }
    const TPlan p = Leer();
    // Returns without a message; Grabar is normally disabled already in that case by
    // ActualizarBotones.
    if (!TEdicionPlan::PuedeGrabar(p, m_nuevo))
        return;
    try {
        // Grabar returns the plan's code, the one assigned for a new plan, which is then used to
        // reselect and reload it.
        const QString id = m_edicion->Grabar(p, m_nuevo);
        if (m_nuevo)
            Dialogos::Mensaje(QStringLiteral("Se ha dado el alta correctamente"), kTitulo,
                              Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
        Listar();
        // The saved plan is reselected under the flag so Seleccionado doesn't load it twice; it is
        // reloaded right after, to show the stored values.
        m_llenando = true;
        for (int i = 0; i < lvSearch->topLevelItemCount(); ++i)
            if (lvSearch->topLevelItem(i)->data(0, Qt::UserRole).toString() == id)
                lvSearch->setCurrentItem(lvSearch->topLevelItem(i));
        m_llenando = false;
        m_nuevo = false;
        if (const auto leido = m_edicion->Cargar(id))
            Mostrar(*leido);
    } catch (const Exception &e) {
        // The message wording depends on m_nuevo at the moment of the failure.
        MostrarFallo(this,
                     m_nuevo ? QStringLiteral("No se pudo dar de alta el registro")
                             : QStringLiteral("No se pudo modificar el registro"),
                     e);
    }
}

void TfrmABMPlanes::BuscarAnalitica(QComboBox *tipo, QLineEdit *analitica)
{
    // No search without an analytic type, because the search is limited to that type.
    if (tipo->currentIndex() < 0)
        return;
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    busqueda.AsignarTipoAnalitica(Dato(tipo));
    // Cancelling, or accepting with no code, leaves the field unchanged.
    if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
        return;
    analitica->setText(busqueda.ResultadoCodigo());
}
