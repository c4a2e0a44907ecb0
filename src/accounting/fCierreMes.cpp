/*
 * Builds the fixed-benefit close screen in code and keeps its state in three flags. m_abierto
 * means the period is open, m_verificado means the last "Verificar" allowed the close, and
 * m_realizado means the close was posted. Every change of period resets all three and empties the
 * grid; a change of dependency resets only m_verificado and the grid. Habilitar derives every
 * button from these flags. The period moves only through FijarPeriodo, from the arrows, the Up and
 * Down keys or typed text.
 */
#include "accounting/fCierreMes.h"

#include "accounting/UInformeCierreMes.h"
#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "ui/UCursorEspera.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Cierre de Prestaciones Fijas");

template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Joins the two as "texto. what()", reading what() as UTF-8; "A" with a message "B" gives "A. B".
QString Unir(const QString &texto, const std::exception &e)
{
    return QStringLiteral("%1. %2").arg(texto, QString::fromUtf8(e.what()));
}

} // namespace

// The period starts at the local date; Preparar replaces it with the server's.
TfrmCierreMes::TfrmCierreMes(QWidget *padre) : TNewForm(padre), m_periodo(QDate::currentDate())
{
    setObjectName(QStringLiteral("TfrmCierreMes"));
    setWindowTitle(Titulo);
    resize(560, 460);
    auto *caja = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Período")));
    btnAnterior = Nombrado(new QPushButton(QStringLiteral("<")), "btnAnterior");
    txtPeriodo = Nombrado(new QLineEdit, "txtPeriodo");
    // Two digits, a slash and four digits.
    txtPeriodo->setInputMask(QStringLiteral("99/9999"));
    // Wide enough to read "mm/yyyy" whatever the font; the arrows stay narrow beside it.
    txtPeriodo->setFixedWidth(
        txtPeriodo->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 16);
    btnSiguiente = Nombrado(new QPushButton(QStringLiteral(">")), "btnSiguiente");
    for (QPushButton *b : {btnAnterior, btnSiguiente})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<<")) + 16);
    arriba->addWidget(btnAnterior);
    arriba->addWidget(txtPeriodo);
    arriba->addWidget(btnSiguiente);
    arriba->addWidget(new QLabel(QStringLiteral("Dependencia")));
    cmbDependencia = Nombrado(new QComboBox, "cmbDependencia");
    arriba->addWidget(cmbDependencia, 1);
    caja->addLayout(arriba);
    caja->addWidget(new QLabel(QStringLiteral("Prestaciones sin importe asignado")));
    grdPrestaciones = Nombrado(new QTableWidget(0, 2), "grdPrestaciones");
    grdPrestaciones->setHorizontalHeaderLabels(
        {QStringLiteral("Prestación"), QStringLiteral("Socio")});
    grdPrestaciones->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdPrestaciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrestaciones->verticalHeader()->hide();
    caja->addWidget(grdPrestaciones, 1);
    auto *botones = new QHBoxLayout;
    btnVerificar = Nombrado(new QPushButton(QStringLiteral("Verificar")), "btnVerificar");
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnImprimir = Nombrado(new QPushButton(QStringLiteral("Imprimir")), "btnImprimir");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addStretch();
    for (QPushButton *b : {btnVerificar, btnGrabar, btnImprimir, btnSalir})
        botones->addWidget(b);
    caja->addLayout(botones);

    // Each arrow steps a copy of the period and goes through FijarPeriodo, so every step checks
    // the new period again and resets the flags.
    connect(btnAnterior, &QPushButton::clicked, this, [this] {
        TPeriodo p = m_periodo;
        p.MesAnterior();
        FijarPeriodo(p);
    });
    connect(btnSiguiente, &QPushButton::clicked, this, [this] {
        TPeriodo p = m_periodo;
        p.SiguienteMes();
        FijarPeriodo(p);
    });
    // editingFinished comes on Enter or on losing focus. The event filter adds Up and Down.
    connect(txtPeriodo, &QLineEdit::editingFinished, this, &TfrmCierreMes::PeriodoEditado);
    txtPeriodo->installEventFilter(this);
    // A verification belongs to one dependency, so changing the dependency voids it. m_realizado
    // is left as it is.
    connect(cmbDependencia, &QComboBox::currentIndexChanged, this, [this] {
        m_verificado = false;
        grdPrestaciones->setRowCount(0);
        Habilitar();
    });
    connect(btnVerificar, &QPushButton::clicked, this, &TfrmCierreMes::VerificarClick);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmCierreMes::GrabarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCierreMes::ImprimirClick);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Enter confirms what was typed; it never presses a button (the first one steps the period).
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // With every flag false, only the period controls and "Salir" are enabled.
    Habilitar();
}

TfrmCierreMes::~TfrmCierreMes() = default;

CMutual &TfrmCierreMes::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

// Always returns true, even when the dependencies cannot be listed. The combo is filled with its
// signals blocked and left with nothing chosen, so "Verificar" and "Grabar" stay off until a
// dependency is picked. The period then comes from the server's date.
bool TfrmCierreMes::Preparar(const QStringList &)
{
    m_abierto = m_verificado = m_realizado = false;
    grdPrestaciones->setRowCount(0);
    cmbDependencia->blockSignals(true);
    cmbDependencia->clear();
    try {
        const auto deps = TCierrePrestaciones(Mutual()).ListarDependencias();
        for (const cRecSet *f = deps.get(); f; f = f->Siguiente())
            cmbDependencia->addItem(f->Valor(QStringLiteral("descripcion")),
                                    f->Valor(QStringLiteral("id_analitica")));
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron listar las dependencias"), e), Titulo);
    }
    cmbDependencia->setCurrentIndex(-1);
    cmbDependencia->blockSignals(false);
    FijarPeriodo(TPeriodo(Mutual().FechaServidor()));
    return true;
}

// Checks the period even when it has not changed.
void TfrmCierreMes::FijarPeriodo(const TPeriodo &periodo)
{
    m_periodo = periodo;
    txtPeriodo->setText(m_periodo.TextoMesAnio());
    VerificarPeriodo();
}

void TfrmCierreMes::VerificarPeriodo()
{
    // The flags are cleared first, so a closed period, an unknown state or a failed query all
    // leave the screen locked. Only PeriodoAbierto sets m_abierto.
    m_abierto = m_verificado = m_realizado = false;
    grdPrestaciones->setRowCount(0);
    try {
        switch (Mutual().EstadoPeriodo(m_periodo.Texto())) {
        case TNucleo::PeriodoAbierto:
            m_abierto = true;
            break;
        case TNucleo::PeriodoCerrado:
            MensajeError(QStringLiteral("El período indicado está cerrado"), Titulo);
            break;
        default:
            MensajeError(QStringLiteral("El periodo indicado no existe"), Titulo);
        }
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudo determinar el estado del período"), e),
                     Titulo);
    }
    Habilitar();
}

// Parses into a copy. Bad text shows the error and puts back the current period. Only a different
// period goes to FijarPeriodo, so leaving the field unchanged keeps an earlier verification.
void TfrmCierreMes::PeriodoEditado()
{
    TPeriodo p = m_periodo;
    try {
        p.AsignarTextoMesAnio(txtPeriodo->text());
    } catch (const Exception &e) {
        MensajeError(QString::fromUtf8(e.what()), Titulo);
        txtPeriodo->setText(m_periodo.TextoMesAnio());
        return;
    }
    if (p.Texto() != m_periodo.Texto())
        FijarPeriodo(p);
}

// "Verificar" needs a dependency, an open period and no close yet; "Grabar" also needs
// m_verificado. "Imprimir" needs only an open period and rows, so a FaltanImportes list can be
// printed. After a close, both stay off until the period changes.
void TfrmCierreMes::Habilitar()
{
    const bool dependencia = cmbDependencia->currentIndex() >= 0;
    cmbDependencia->setEnabled(m_abierto);
    grdPrestaciones->setEnabled(m_abierto);
    btnVerificar->setEnabled(dependencia && m_abierto && !m_realizado);
    btnGrabar->setEnabled(dependencia && m_abierto && m_verificado && !m_realizado);
    btnImprimir->setEnabled(m_abierto && grdPrestaciones->rowCount() > 0);
}

bool TfrmCierreMes::eventFilter(QObject *objeto, QEvent *evento)
{
    // Up and Down step the period as the arrows beside it do.
    if (objeto == txtPeriodo && evento->type() == QEvent::KeyPress) {
        // Up moves to the next month and Down to the previous one. Returning true keeps the key
        // from the line edit.
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            (tecla == Qt::Key_Up ? btnSiguiente : btnAnterior)->click();
            return true;
        }
    }
    return TNewForm::eventFilter(objeto, evento);
}

// Prints the grid's texts, which means whatever "Verificar" listed last. The header carries the
// period, the installation's description and the current time.
void TfrmCierreMes::ImprimirClick()
{
    QList<TFilaPrestacionNoAsignada> filas;
    for (int i = 0; i < grdPrestaciones->rowCount(); ++i)
        filas << TFilaPrestacionNoAsignada{grdPrestaciones->item(i, 0)->text(),
                                           grdPrestaciones->item(i, 1)->text()};
    try {
        TEncabezadoPrestacionesNoAsignadas e;
        e.periodo = m_periodo.TextoMesAnio();
        e.instalacion = Mutual().DescripcionCliente();
        e.momento = QDateTime::currentDateTime();
        InformePrestacionesNoAsignadas(e, filas).VistaPrevia(this);
    } catch (const Exception &e) {
        MensajeError(Unir(QStringLiteral("No se pudo imprimir el listado"), e), Titulo);
    }
}

QString TfrmCierreMes::IdDependencia() const
{
    return cmbDependencia->currentData().toString();
}

// Verificar fills pendientes and returns a verdict. If it fails, nothing is listed and
// m_verificado stays false.
void TfrmCierreMes::VerificarClick()
{
    grdPrestaciones->setRowCount(0);
    m_verificado = false;
    TCierrePrestaciones cierre(Mutual());
    QList<TPrestacionPendiente> pendientes;
    TCierrePrestaciones::Verificacion v;
    try {
        TCursorEspera espera;
        v = cierre.Verificar(m_periodo.Texto(), IdDependencia(), pendientes);
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron verificar las asignaciones"), e), Titulo);
        Habilitar();
        return;
    }
    try {
        // Each row asks NombreSocio for the member's name. If one lookup fails, the rows already
        // added stay and the verdict is still reported.
        for (const auto &p : pendientes) {
            const int fila = grdPrestaciones->rowCount();
            grdPrestaciones->insertRow(fila);
            grdPrestaciones->setItem(fila, 0, new QTableWidgetItem(p.descripcion));
            grdPrestaciones->setItem(fila, 1, new QTableWidgetItem(cierre.NombreSocio(p.idSocio)));
        }
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudieron listar las prestaciones no asignadas"), e),
                     Titulo);
    }
    // Only Permitido sets m_verificado. There is no default case, so any other value leaves it
    // false with no message.
    switch (v) {
    case TCierrePrestaciones::Verificacion::YaRealizado:
        MensajeError(QStringLiteral("Cierre de prestaciones fijas ya realizado para este período"),
                     Titulo);
        break;
    case TCierrePrestaciones::Verificacion::FaltanImportes:
        MensajeError(QStringLiteral("Faltan asignar importes a las prestaciones fijas"), Titulo);
        break;
    case TCierrePrestaciones::Verificacion::Permitido:
        m_verificado = true;
        MensajeAdvertencia(QStringLiteral("Importes asignados, puede realizar el cierre"), Titulo);
        break;
    }
    Habilitar();
}

// A failure of either kind leaves m_realizado false and the buttons unchanged. Success locks
// "Verificar" and "Grabar" for this period.
void TfrmCierreMes::GrabarClick()
{
    try {
        TCursorEspera espera;
        TCierrePrestaciones(Mutual()).Cerrar(m_periodo.Texto(), IdDependencia());
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudo realizar el cierre de prestaciones fijas"), e),
                     Titulo);
        return;
    } catch (const EValida &e) {
        MensajeError(Unir(QStringLiteral("No se pudo realizar el cierre de prestaciones fijas"), e),
                     Titulo);
        return;
    }
    m_realizado = true;
    Habilitar();
    MensajeAdvertencia(QStringLiteral("Prestaciones fijas cerradas"), Titulo);
}
