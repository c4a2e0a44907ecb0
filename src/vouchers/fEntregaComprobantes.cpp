/*
 * Lists, through TServicioImpresionComprobantes, the vouchers to hand over in the Desde–Hasta
 * range and records the delivery date for the rows the user selects. Preparar fixes the delivery
 * date at today, sets a seven-day range ending today and loads; every date edit goes through
 * RangoEditado, which skips an unchanged range, then FechasCambiadas, which disables the list on a
 * reversed range and otherwise reloads. m_filas holds the loaded records in table order, so a row
 * index picks its record. Habilitar enables Grabar only when the list is enabled, has a selection
 * and none of the selected rows reads "0" in the Impreso column.
 */
#include "vouchers/fEntregaComprobantes.h"

#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString Titulo = QStringLiteral("Entrega de Comprobantes");
// Column 5 shows "Impreso"; NoImpresosElegidos reads its text.
constexpr int ColImpreso = 5;
constexpr int ColEntrega = 6;

// Sets the object name and returns the same widget, so creating and naming fit one expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Builds "texto. what()" for the error messages.
QString Unir(const QString &texto, const std::exception &e)
{
    return QStringLiteral("%1. %2").arg(texto, QString::fromUtf8(e.what()));
}

} // namespace

TfrmEntregaComprobantes::TfrmEntregaComprobantes(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmEntregaComprobantes"));
    setWindowTitle(Titulo);
    resize(900, 500);
    auto *caja = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Fecha")));
    txtFecha = Nombrado(new QLineEdit, "txtFecha");
    txtFecha->setReadOnly(true);
    arriba->addWidget(txtFecha);
    arriba->addWidget(new QLabel(QStringLiteral("Desde:")));
    dtpDesde = Nombrado(new QDateEdit, "dtpDesde");
    dtpDesde->setCalendarPopup(true);
    dtpDesde->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    arriba->addWidget(dtpDesde);
    arriba->addWidget(new QLabel(QStringLiteral("Hasta:")));
    dtpHasta = Nombrado(new QDateEdit, "dtpHasta");
    dtpHasta->setCalendarPopup(true);
    dtpHasta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    arriba->addWidget(dtpHasta);
    arriba->addStretch();
    caja->addLayout(arriba);
    lvComprobantes = Nombrado(new QTableWidget(0, 8), "lvComprobantes");
    lvComprobantes->setHorizontalHeaderLabels(
        {QStringLiteral("Comprobante"), QStringLiteral("Fecha"), QStringLiteral("Importe"),
         QStringLiteral("Nro. Socio"), QStringLiteral("Nombre"), QStringLiteral("Impreso"),
         QStringLiteral("Fecha Entrega"), QStringLiteral("Observaciones")});
    lvComprobantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each click toggles a row, so several vouchers can be delivered at once.
    lvComprobantes->setSelectionMode(QAbstractItemView::MultiSelection);
    lvComprobantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvComprobantes->verticalHeader()->hide();
    // One line per voucher, each column as wide as what it shows.
    lvComprobantes->setWordWrap(false);
    lvComprobantes->horizontalHeader()->setStretchLastSection(true);
    caja->addWidget(lvComprobantes, 1);
    auto *botones = new QHBoxLayout;
    btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar")), "btnGrabar");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addStretch();
    botones->addWidget(btnGrabar);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);

    connect(lvComprobantes, &QTableWidget::itemSelectionChanged, this,
            &TfrmEntregaComprobantes::Habilitar);
    // A date typed (Enter or leaving the field) or picked in the calendar; the pick is handled
    // once the picker has taken the date.
    for (QDateEdit *d : {dtpDesde, dtpHasta}) {
        connect(d, &QDateEdit::editingFinished, this, &TfrmEntregaComprobantes::RangoEditado);
        connect(d->calendarWidget(), &QCalendarWidget::clicked, this,
                &TfrmEntregaComprobantes::RangoEditado, Qt::QueuedConnection);
    }
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmEntregaComprobantes::GrabarClick);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
    // Enter in a date checks the range; it never saves the delivery.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    Habilitar();
}

TfrmEntregaComprobantes::~TfrmEntregaComprobantes() = default;

CMutual &TfrmEntregaComprobantes::Mutual() const
{
    // The mutual given by AsignarMutual when there is one, otherwise the current one.
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmEntregaComprobantes::Preparar(const QStringList &)
{
    // The selection is cleared first so Habilitar, run by Cargar, counts no rows from the last
    // opening.
    lvComprobantes->clearSelection();
    // The delivery date is set only here, so it stays the opening day for as long as the screen is
    // open.
    m_fechaEntrega = QDate::currentDate();
    txtFecha->setText(m_fechaEntrega.toString(QStringLiteral("dd/MM/yyyy")));
    dtpDesde->setDate(m_fechaEntrega.addDays(-7));
    dtpHasta->setDate(m_fechaEntrega);
    // Seeding the last checked range with the defaults makes the first editingFinished on
    // unchanged dates return without a second load.
    m_desde = dtpDesde->date();
    m_hasta = dtpHasta->date();
    lvComprobantes->setEnabled(true);
    Cargar();
    return true;
}

void TfrmEntregaComprobantes::RangoEditado()
{
    // Enter and the focus leaving report the same range twice: it is checked once.
    if (dtpDesde->date() == m_desde && dtpHasta->date() == m_hasta)
        return;
    FechasCambiadas();
}

void TfrmEntregaComprobantes::FechasCambiadas()
{
    m_desde = dtpDesde->date();
    m_hasta = dtpHasta->date();
    // The range is stored before the check, so the same reversed range reported again by Enter and
    // by leaving the field is not reported twice.
    if (dtpDesde->date() > dtpHasta->date()) {
        MensajeError(QStringLiteral("La fecha \"Desde\" es mayor a la fecha \"Hasta\""), Titulo);
        // A disabled list makes Habilitar turn Grabar off; the previous rows stay visible but
        // cannot be delivered.
        lvComprobantes->setEnabled(false);
        Habilitar();
        return;
    }
    lvComprobantes->setEnabled(true);
    Cargar();
}

void TfrmEntregaComprobantes::Cargar()
{
    TCursorEspera espera;
    try {
        m_filas = TServicioImpresionComprobantes(Mutual()).ListarComprobantesAEntregar(
            dtpDesde->date(), dtpHasta->date());
    } catch (const EMutualError &e) {
        // The list keeps what it showed: an empty one would read as "nothing to hand over".
        MensajeError(Unir(QStringLiteral("No se pudieron cargar los comprobantes"), e), Titulo);
        Habilitar();
        return;
    }
    lvComprobantes->setUpdatesEnabled(false);
    // Setting the count to 0 first deletes every previous item before the new rows are created.
    lvComprobantes->setRowCount(0);
    lvComprobantes->setRowCount(m_filas.size());
    for (int i = 0; i < m_filas.size(); ++i) {
        const auto &c = m_filas[i];
        const QStringList celdas{c.numero, c.fechaEmision, c.importe,      c.idSocio,
                                 c.nombre, c.impreso,      c.fechaEntrega, c.observaciones};
        for (int k = 0; k < celdas.size(); ++k) {
            auto *item = new QTableWidgetItem(celdas[k]);
            // The amount column (2) and the Impreso count are right-aligned.
            if (k == 2 || k == ColImpreso)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lvComprobantes->setItem(i, k, item);
        }
    }
    lvComprobantes->resizeColumnsToContents();
    lvComprobantes->resizeRowsToContents();
    lvComprobantes->setUpdatesEnabled(true);
    Habilitar();
}

int TfrmEntregaComprobantes::NoImpresosElegidos() const
{
    int n = 0;
    for (const auto &r : lvComprobantes->selectionModel()->selectedRows())
        if (lvComprobantes->item(r.row(), ColImpreso)->text().trimmed() == QLatin1String("0"))
            ++n;
    return n;
}

void TfrmEntregaComprobantes::Habilitar()
{
    const bool elegidos =
        lvComprobantes->isEnabled() && !lvComprobantes->selectionModel()->selectedRows().isEmpty();
    // Needs at least one selected row in an enabled list and no unprinted row among them.
    btnGrabar->setEnabled(elegidos && NoImpresosElegidos() == 0);
}

void TfrmEntregaComprobantes::GrabarClick()
{
    QList<int> filas;
    for (const auto &r : lvComprobantes->selectionModel()->selectedRows())
        filas << r.row();
    // Sorted so the chosen records are sent in list order, whatever order they were selected in.
    std::sort(filas.begin(), filas.end());
    QList<TComprobanteListado> elegidos;
    for (int f : filas)
        if (f < m_filas.size())
            elegidos << m_filas[f];
    try {
        TServicioImpresionComprobantes(Mutual()).GrabarEntrega(elegidos, m_fechaEntrega);
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudo grabar la entrega de los comprobantes"), e),
                     Titulo);
    }
    // The list is reloaded after success and after a shown failure, so it reflects what is stored.
    Cargar();
}
