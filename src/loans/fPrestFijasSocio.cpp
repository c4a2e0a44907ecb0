/*
 * Edits the fixed benefits assigned to one member. The left list shows the plans on offer and the
 * right list the member's assignments, both rebuilt by Mostrar in the order TPrestacionesSocio
 * returns them, so a row index is passed straight back as the plan or assignment index.
 * Double-clicking an assignment opens TfrmPrestAsignadas, which checks dates, instalment count and
 * amount before TPrestacionesSocio applies them. Saving switches the form into a read-only
 * "Continuar" state in which the vouchers it created can be printed; pressing "Continuar" reloads
 * and allows editing again.
 */
#include "loans/fPrestFijasSocio.h"

#include "core/uFunciones.h"
#include "loans/fSeleccionImportePrestacionFija.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "vouchers/UComprobanteImprimible.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Prestaciones Fijas");

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Renders the suspended and baja flags in the list columns.
QString SiNo(bool b)
{
    return b ? QStringLiteral("SI") : QStringLiteral("NO");
}

} // namespace

// ---- "Prestaciones Asignadas" ----

TfrmPrestAsignadas::TfrmPrestAsignadas(QWidget *padre, const QString &socio, const TAsignacion &a)
    : QDialog(padre)
{
    // Member, plan and voucher are shown read-only; only dates, instalments, suspension and
    // initial amount can be edited.
    setObjectName(QStringLiteral("TfrmPrestAsignadas"));
    setWindowTitle(QStringLiteral("Prestaciones Asignadas"));
    auto *caja = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto *lblSocio = new QLineEdit(socio);
    lblSocio->setReadOnly(true);
    auto *lblPlan = new QLineEdit(a.descripcion);
    lblPlan->setReadOnly(true);
    auto *lblComprob = new QLineEdit(a.idComprob);
    lblComprob->setReadOnly(true);
    txtFechaInicio = Nombrado(new QLineEdit(FechaATexto(a.inicio)), "txtFechaInicio");
    txtFechaFin = Nombrado(new QLineEdit(FechaATexto(a.fin)), "txtFechaFin");
    txtTotalCuotas = Nombrado(new QLineEdit(QString::number(a.cuotas)), "txtTotalCuotas");
    txtCuotasDescontadas =
        Nombrado(new QLineEdit(QString::number(a.descontadas)), "txtCuotasDescontadas");
    // The count of instalments already discounted is shown but cannot be edited.
    txtCuotasDescontadas->setReadOnly(true);
    chkSuspendido = Nombrado(new QCheckBox(QStringLiteral("Suspendido")), "chkSuspendido");
    chkSuspendido->setChecked(a.suspendido);
    chkBaja = Nombrado(new QCheckBox(QStringLiteral("Baja")), "chkBaja");
    chkBaja->setChecked(a.baja);
    // Baja is display-only here.
    chkBaja->setEnabled(false);
    txtImporteInicial = Nombrado(new QLineEdit(a.importeInicial.Texto(2)), "txtImporteInicial");
    f->addRow(QStringLiteral("Analítica"), lblSocio);
    f->addRow(QStringLiteral("Plan"), lblPlan);
    f->addRow(QStringLiteral("Comprobante"), lblComprob);
    f->addRow(QStringLiteral("Fecha Inicio"), txtFechaInicio);
    f->addRow(QStringLiteral("Fecha Finalización"), txtFechaFin);
    f->addRow(QStringLiteral("Total Cuotas"), txtTotalCuotas);
    f->addRow(QStringLiteral("Cuotas Descontadas"), txtCuotasDescontadas);
    f->addRow(chkSuspendido);
    f->addRow(chkBaja);
    f->addRow(QStringLiteral("Importe Inicial"), txtImporteInicial);
    caja->addLayout(f);
    auto *botones = new QHBoxLayout;
    btnAceptar = Nombrado(new QPushButton(QStringLiteral("Aceptar")), "btnAceptar");
    btnCancelar = Nombrado(new QPushButton(QStringLiteral("Cancelar")), "btnCancelar");
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    caja->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, &TfrmPrestAsignadas::AceptarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPrestAsignadas::~TfrmPrestAsignadas() = default;

// Read from the checkbox rather than stored in AceptarClick; EditarFila calls it after exec while
// the dialog object still exists.
bool TfrmPrestAsignadas::Suspendido() const
{
    return chkSuspendido->isChecked();
}

// An empty field is allowed and yields an invalid QDate, meaning no date. An unparseable one,
// whether CadenaAFecha throws or returns an invalid date, shows an error, puts the focus back on
// the field and returns false.
bool TfrmPrestAsignadas::LeerFecha(QLineEdit *campo, QDate &fecha)
{
    const QString t = campo->text().trimmed();
    fecha = QDate();
    if (t.isEmpty())
        return true;
    try {
        fecha = CadenaAFecha(t);
    } catch (const EConversion &) {
    }
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("La fecha %1 es inválida").arg(t), windowTitle());
        campo->setFocus();
        return false;
    }
    return true;
}

void TfrmPrestAsignadas::AceptarClick()
{
    QDate inicio, fin;
    // Start is checked before end; the first bad date stops the check.
    if (!LeerFecha(txtFechaInicio, inicio) || !LeerFecha(txtFechaFin, fin))
        return;
    // A start date in the past is accepted only after a yes; an empty start is never asked about.
    if (inicio.isValid() && inicio < QDate::currentDate() &&
        Pregunta(QStringLiteral("La fecha de inicio de la prestación es anterior a la actual "
                                "\r¿Desea utilizarla?"),
                 windowTitle()) != Dialogos::Respuesta::Si)
        return;
    bool ok = false;
    // toInt fails on empty or non-numeric text, so a blank count is rejected rather than read as
    // 0.
    const int cuotas = txtTotalCuotas->text().trimmed().toInt(&ok);
    if (!ok) {
        MensajeError(
            QStringLiteral("\"%1\" no es un número válido").arg(txtTotalCuotas->text().trimmed()),
            windowTitle());
        return;
    }
    const auto importe = Currency::DesdeTexto(txtImporteInicial->text().trimmed());
    // Rejects text that does not parse as well as zero or negative amounts.
    if (!importe || importe->Signo() <= 0) {
        MensajeError(QStringLiteral("El importe debe ser mayor a 0"), windowTitle());
        return;
    }
    // Without a Disponible callback the amount is not compared with anything.
    if (Disponible) {
        Currency disponible;
        try {
            disponible = Disponible(inicio, fin);
        } catch (const std::exception &e) {
            // A failure in the callback keeps the dialog open without storing anything.
            MostrarFallo(this, QStringLiteral("No se pudo calcular el importe disponible"), e);
            return;
        }
        if (*importe > disponible &&
            Pregunta(QStringLiteral("El importe inicial es mayor al disponible (%1)\r¿Desea "
                                    "continuar?")
                         .arg(disponible.Texto(2)),
                     windowTitle()) != Dialogos::Respuesta::Si)
            return;
    }
    // With no end date and 0 instalments the discount has no limit, so the user must confirm it.
    if (!fin.isValid() && cuotas == 0 &&
        Pregunta(QStringLiteral("Como no se completó la fecha de finalización y la cantidad de "
                                "cuotas del\rplan es 0, se realizará el descuento hasta dar de "
                                "baja al socio o a la asignación\r¿Desea continuar?"),
                 windowTitle()) != Dialogos::Respuesta::Si)
        return;
    // The values are stored only after every check has passed, so the getters carry the typed
    // values only after accept.
    m_inicio = inicio;
    m_fin = fin;
    m_cuotas = cuotas;
    // Kept to two decimals, so an amount typed with three decimals is stored rounded to cents.
    m_importe = importe->RedondeadoACentavos();
    accept();
}

// ---- "Prestaciones Fijas" ----

TfrmPrestFijasSocio::TfrmPrestFijasSocio(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmPrestFijasSocio"));
    setWindowTitle(kTitulo);
    resize(1000, 560);
    auto *caja = new QVBoxLayout(this);
    // "Analítica": the active member by default; "Buscar" chooses another.
    auto *analitica = new QGroupBox(QStringLiteral("Analítica"));
    auto *ca = new QHBoxLayout(analitica);
    txtSocio = Nombrado(new QLineEdit, "txtSocio");
    txtSocio->setReadOnly(true);
    m_busqueda = Nombrado(new TframeBusquedaSocio(analitica), "frBusquedaSocio");
    m_busqueda->OnSocioChange = [this] { SocioElegido(); };
    ca->addWidget(m_busqueda, 1);
    ca->addWidget(txtSocio, 1);
    // The name stays in this hidden field for the discard question in SocioElegido and for the
    // edit dialog.
    txtSocio->hide(); // the frame shows the name; this keeps it for the dialog
    caja->addWidget(analitica);
    auto *listas = new QHBoxLayout;
    lvDisponibles = Nombrado(new QTreeWidget, "lvDisponibles");
    lvDisponibles->setRootIsDecorated(false);
    lvDisponibles->setHeaderLabels({QStringLiteral("Prestaciones"), QStringLiteral("Suspendido")});
    lvDisponibles->setColumnWidth(0, 220);
    auto *medio = new QVBoxLayout;
    btnAgregar = Nombrado(new QPushButton(QStringLiteral(">>")), "btnAgregar");
    btnQuitar = Nombrado(new QPushButton(QStringLiteral("<<")), "btnQuitar");
    medio->addStretch();
    medio->addWidget(btnAgregar);
    medio->addWidget(btnQuitar);
    medio->addStretch();
    lvAsignadas = Nombrado(new QTreeWidget, "lvAsignadas");
    lvAsignadas->setRootIsDecorated(false);
    lvAsignadas->setHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Importe inicial"),
                                  QStringLiteral("Inicio"), QStringLiteral("Fin"),
                                  QStringLiteral("Cuotas"), QStringLiteral("Descontadas"),
                                  QStringLiteral("Suspendido"), QStringLiteral("Baja")});
    lvAsignadas->setColumnWidth(0, 200);
    listas->addWidget(lvDisponibles, 2);
    listas->addLayout(medio);
    listas->addWidget(lvAsignadas, 5);
    caja->addLayout(listas, 1);
    auto *botones = new QHBoxLayout;
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnImprimir = Nombrado(new QPushButton(QStringLiteral("Imprimir")), "btnImprimir");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addStretch();
    for (QPushButton *b : {btnGrabar, btnImprimir, btnSalir})
        botones->addWidget(b);
    caja->addLayout(botones);
    connect(btnAgregar, &QPushButton::clicked, this, &TfrmPrestFijasSocio::AgregarClick);
    connect(btnQuitar, &QPushButton::clicked, this, &TfrmPrestFijasSocio::QuitarClick);
    connect(lvAsignadas, &QTreeWidget::itemDoubleClicked, this, &TfrmPrestFijasSocio::EditarFila);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmPrestFijasSocio::GrabarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmPrestFijasSocio::ImprimirClick);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmPrestFijasSocio::~TfrmPrestFijasSocio() = default;

CMutual &TfrmPrestFijasSocio::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmPrestFijasSocio::Preparar(const QStringList &)
{
    CMutual &m = Mutual();
    const auto socio = SocioActivoDe(m).Socio();
    // Throws before any state is touched when no member is active.
    if (!socio)
        throw EFormcalcular(QStringLiteral("Debe seleccionar un socio"));
    m_busqueda->AsignarMutual(&m);
    // With m_socio cleared, SocioElegido does not skip the code as unchanged. With the old data
    // dropped, it does not ask about unsaved changes.
    m_socio.clear();
    m_prestaciones.reset();
    m_busqueda->AsignarCodigoSocio(socio->codigo); // loads it through SocioElegido
    // False when the member could not be loaded, because m_prestaciones is then still null.
    return m_prestaciones != nullptr;
}

void TfrmPrestFijasSocio::SocioElegido()
{
    const QString codigo = m_busqueda->CodigoSocio();
    // An empty code, or the member already shown, does nothing. If restoring the code below calls
    // back here, this check ends it.
    if (codigo.isEmpty() || codigo == m_socio)
        return;
    // Another member would drop what was not saved: only when the user says so.
    if (m_prestaciones && !m_grabado && m_prestaciones->HayCambios() &&
        Pregunta(QStringLiteral("No ha grabado las modificaciones de %1\r¿Desea descartarlas?")
                     .arg(txtSocio->text()),
                 m_prestaciones->Titulo) != Dialogos::Respuesta::Si) {
        // Answering no puts the search frame back on the member being edited and keeps its unsaved
        // changes.
        m_busqueda->AsignarCodigoSocio(m_socio); // back to the member being edited
        return;
    }
    m_socio = codigo;
    txtSocio->setText(m_busqueda->NombreSocio());
    auto prestaciones = std::make_unique<TPrestacionesSocio>(Mutual(), m_socio);
    m_grabado = false;
    TCursorEspera espera;
    // The new data replace the old only when loading succeeds.
    if (!prestaciones->Cargar())
        return;
    m_prestaciones = std::move(prestaciones);
    Mostrar();
}

void TfrmPrestFijasSocio::Mostrar()
{
    // The current rows are remembered by index and restored after the rebuild only if still in
    // range. For example, with row 3 of four current, removing it leaves rows 0 to 2, so no row is
    // current.
    const int actual = lvAsignadas->currentItem()
                           ? lvAsignadas->indexOfTopLevelItem(lvAsignadas->currentItem())
                           : -1;
    const int ofrecida = lvDisponibles->currentItem()
                             ? lvDisponibles->indexOfTopLevelItem(lvDisponibles->currentItem())
                             : -1;
    lvDisponibles->clear();
    for (const TPlanPrestacion &p : m_prestaciones->Ofrecidas())
        new QTreeWidgetItem(lvDisponibles, {p.descripcion, SiNo(p.suspendido)});
    if (ofrecida >= 0 && ofrecida < lvDisponibles->topLevelItemCount())
        lvDisponibles->setCurrentItem(lvDisponibles->topLevelItem(ofrecida));
    lvAsignadas->clear();
    for (const TAsignacion &a : m_prestaciones->Filas())
        new QTreeWidgetItem(lvAsignadas,
                            {a.descripcion, a.importeInicial.Texto(2), FechaATexto(a.inicio),
                             FechaATexto(a.fin), QString::number(a.cuotas),
                             QString::number(a.descontadas), SiNo(a.suspendido), SiNo(a.baja)});
    if (actual >= 0 && actual < lvAsignadas->topLevelItemCount())
        lvAsignadas->setCurrentItem(lvAsignadas->topLevelItem(actual));
    btnGrabar->setText(m_grabado ? QStringLiteral("Continuar") : QStringLiteral("Grabar"));
    // Printing needs a save that created at least one voucher.
    btnImprimir->setEnabled(m_grabado && !m_prestaciones->ComprobantesCreados().isEmpty());
    // While saved, the assignments cannot be changed. The offered list stays enabled but Agregar
    // is off.
    for (QWidget *w : std::initializer_list<QWidget *>{btnAgregar, btnQuitar, lvAsignadas})
        w->setEnabled(!m_grabado);
}

void TfrmPrestFijasSocio::AgregarClick()
{
    auto *item = lvDisponibles->currentItem();
    if (!item || !m_prestaciones)
        return;
    // The list rebuilds only when TPrestacionesSocio accepts the change.
    if (m_prestaciones->Agregar(lvDisponibles->indexOfTopLevelItem(item)))
        Mostrar();
}

void TfrmPrestFijasSocio::QuitarClick()
{
    auto *item = lvAsignadas->currentItem();
    if (!item || !m_prestaciones)
        return;
    if (m_prestaciones->Quitar(lvAsignadas->indexOfTopLevelItem(item)))
        Mostrar();
}

void TfrmPrestFijasSocio::EditarFila()
{
    auto *item = lvAsignadas->currentItem();
    // After a save, rows cannot be edited until "Continuar".
    if (!item || !m_prestaciones || m_grabado)
        return;
    const int fila = lvAsignadas->indexOfTopLevelItem(item);
    TfrmPrestAsignadas dialogo(this, txtSocio->text(), m_prestaciones->Filas()[fila]);
    // Captures the row index, so the dialog's available-amount check uses this assignment. It is
    // called only while the dialog runs.
    dialogo.Disponible = [this, fila](const QDate &inicio, const QDate &fin) {
        return m_prestaciones->Disponible(fila, inicio, fin);
    };
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (m_prestaciones->Editar(fila, dialogo.Inicio(), dialogo.Fin(), dialogo.Cuotas(),
                               dialogo.Suspendido(), dialogo.Importe()))
        Mostrar();
}

void TfrmPrestFijasSocio::GrabarClick()
{
    if (!m_prestaciones)
        return;
    // In the saved state the button reads "Continuar": it reloads the member's data and allows
    // editing again.
    if (m_grabado) {
        m_grabado = false;
        m_prestaciones->Cargar();
        Mostrar();
        return;
    }
    TCursorEspera espera;
    // m_grabado becomes true only if Grabar reports success; otherwise the form stays editable.
    m_grabado = m_prestaciones->Grabar();
    Mostrar();
}

void TfrmPrestFijasSocio::ImprimirClick()
{
    if (!m_prestaciones)
        return;
    // Prints each created voucher in turn; the first failure is shown and the rest are not
    // printed.
    for (const QString &id : m_prestaciones->ComprobantesCreados()) {
        try {
            TComprobantePrestacionFija comprobante(Mutual(), id);
            // The observer is created before Imprimir and lives until the end of this iteration,
            // covering the whole print.
            TObservadorComprobantePrestacionFija observador(comprobante, this);
            comprobante.Imprimir();
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudo imprimir el comprobante"), e);
            return;
        }
    }
}
