/*
 * Filters vouchers of one printable type by an issue-date rule, analytic type, analytic code and
 * times printed, lists the matches, and prints the selected ones through ImprimirComprobantes.
 * Preparar fills both type combos from TServicioImpresionComprobantes, leaving out the TANA_CERO
 * analytic type, and can preselect an analytic type and code from its arguments. Habilitar derives
 * every enabled state from the check boxes, the typed date and the selection, and it runs after
 * each change. Every listed row keeps its voucher id in the first cell's Qt::UserRole, which
 * printing, details and Listados read; printed rows are removed as the run reports them, and
 * hiding the screen empties the list.
 */
#include "vouchers/fImpresionComprobantes.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "members/USocioActivo.h"
#include "members/fsearch.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fBusquedaGenerica.h"
#include "ui/fConfirmacionImpresion.h"
#include "vouchers/fInformacionComprobante.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

const QString Titulo = QStringLiteral("Impresión de Comprobantes");

template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

QString Unir(const QString &texto, const std::exception &e)
{
    return QStringLiteral("%1. %2").arg(texto, QString::fromUtf8(e.what()));
}

// The date typed, the empty date for the blank mask; nothing when it is not a date.
std::optional<QDate> FechaTipeada(const QString &texto)
{
    // Any Exception thrown by CadenaAFecha is taken to mean the text is not a date.
    try {
        return CadenaAFecha(texto);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

} // namespace

TfrmImpresionComprobantes::TfrmImpresionComprobantes(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmImpresionComprobantes"));
    setWindowTitle(Titulo);
    resize(700, 520);
    auto *caja = new QVBoxLayout(this);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(QStringLiteral("Tipo de Comprobante:")));
    cmbTipoComprobante = Nombrado(new QComboBox, "cmbTipoComprobante");
    tipo->addWidget(cmbTipoComprobante, 1);
    caja->addLayout(tipo);
    auto *filtro = new QGridLayout;
    chkFecha = Nombrado(new QCheckBox(QStringLiteral("Fecha de Emisión")), "chkFecha");
    cmbRegla = Nombrado(new QComboBox, "cmbRegla");
    cmbRegla->addItems(
        {QStringLiteral("Igual a"), QStringLiteral("Anterior a"), QStringLiteral("Posterior a")});
    txtFecha = Nombrado(new QLineEdit, "txtFecha");
    txtFecha->setInputMask(QStringLiteral("99/99/9999"));
    filtro->addWidget(chkFecha, 0, 0);
    filtro->addWidget(cmbRegla, 0, 1);
    filtro->addWidget(txtFecha, 0, 2);
    chkTipoAnalitica =
        Nombrado(new QCheckBox(QStringLiteral("Tipo de Analítica")), "chkTipoAnalitica");
    cmbTipoAnalitica = Nombrado(new QComboBox, "cmbTipoAnalitica");
    filtro->addWidget(chkTipoAnalitica, 1, 0);
    filtro->addWidget(cmbTipoAnalitica, 1, 1, 1, 2);
    chkAnalitica = Nombrado(new QCheckBox(QStringLiteral("Analítica")), "chkAnalitica");
    txtAnalitica = Nombrado(new QLineEdit, "txtAnalitica");
    // The analytic code is at most eight characters.
    txtAnalitica->setMaxLength(8);
    txtDescripcion = Nombrado(new QLineEdit, "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    btnBuscar = Nombrado(new QPushButton(QStringLiteral("Buscar")), "btnBuscar");
    filtro->addWidget(chkAnalitica, 2, 0);
    filtro->addWidget(txtAnalitica, 2, 1);
    filtro->addWidget(txtDescripcion, 2, 2);
    filtro->addWidget(btnBuscar, 2, 3);
    chkImpreso = Nombrado(new QCheckBox(QStringLiteral("Impreso")), "chkImpreso");
    spnImpreso = Nombrado(new QSpinBox, "spnImpreso");
    // The times-printed filter ranges from 0 to 9999.
    spnImpreso->setRange(0, 9999);
    lblVeces = Nombrado(new QLabel(QStringLiteral("veces")), "lblVeces");
    filtro->addWidget(chkImpreso, 3, 0);
    filtro->addWidget(spnImpreso, 3, 1);
    filtro->addWidget(lblVeces, 3, 2);
    caja->addLayout(filtro);
    lvComprobantes = Nombrado(new QTableWidget(0, 3), "lvComprobantes");
    lvComprobantes->setHorizontalHeaderLabels({QStringLiteral("Comprobante"),
                                               QStringLiteral("Fecha emisión"),
                                               QStringLiteral("Importe")});
    lvComprobantes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lvComprobantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvComprobantes->setSelectionMode(QAbstractItemView::MultiSelection);
    lvComprobantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvComprobantes->verticalHeader()->hide();
    lvComprobantes->setContextMenuPolicy(Qt::CustomContextMenu);
    caja->addWidget(lvComprobantes, 1);
    auto *botones = new QHBoxLayout;
    btnBuscarComprobantes =
        Nombrado(new QPushButton(QStringLiteral("Buscar comprobantes")), "btnBuscarComprobantes");
    btnImprimir = Nombrado(new QPushButton(QStringLiteral("Imprimir")), "btnImprimir");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("Salir")), "btnSalir");
    botones->addStretch();
    for (QPushButton *b : {btnBuscarComprobantes, btnImprimir, btnSalir})
        botones->addWidget(b);
    caja->addLayout(botones);

    for (QCheckBox *c : {chkFecha, chkTipoAnalitica, chkAnalitica, chkImpreso})
        connect(c, &QCheckBox::toggled, this, &TfrmImpresionComprobantes::Habilitar);
    connect(txtAnalitica, &QLineEdit::textChanged, this, &TfrmImpresionComprobantes::Habilitar);
    connect(txtFecha, &QLineEdit::textChanged, this, &TfrmImpresionComprobantes::Habilitar);
    connect(txtAnalitica, &QLineEdit::returnPressed, this,
            &TfrmImpresionComprobantes::BuscarAnalitica);
    // The label reads "vez" only for exactly 1.
    connect(spnImpreso, &QSpinBox::valueChanged, this, [this](int n) {
        lblVeces->setText(n == 1 ? QStringLiteral("vez") : QStringLiteral("veces"));
    });
    connect(lvComprobantes, &QTableWidget::itemSelectionChanged, this,
            &TfrmImpresionComprobantes::Habilitar);
    // The menu is built on the stack for each request; exec blocks until it closes, so the menu
    // and its action live while Detalles can be triggered.
    connect(lvComprobantes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("&Detalles")), &QAction::triggered, this,
                &TfrmImpresionComprobantes::Detalles);
        menu.exec(lvComprobantes->viewport()->mapToGlobal(p));
    });
    connect(btnBuscarComprobantes, &QPushButton::clicked, this,
            &TfrmImpresionComprobantes::BuscarComprobantes);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmImpresionComprobantes::Imprimir);
    connect(btnBuscar, &QPushButton::clicked, this, &TfrmImpresionComprobantes::BuscarClick);
    // A new analytic type makes the description looked up for the old one meaningless, so it is
    // cleared.
    connect(cmbTipoAnalitica, &QComboBox::currentIndexChanged, this, [this] {
        txtDescripcion->clear();
        Habilitar();
    });
    connect(btnSalir, &QPushButton::clicked, this, &TfrmImpresionComprobantes::SalirClick);
    // Enter in the code looks it up; it never presses a button as well.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    Habilitar();
}

TfrmImpresionComprobantes::~TfrmImpresionComprobantes() = default;

CMutual &TfrmImpresionComprobantes::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

QString TfrmImpresionComprobantes::TipoAnalitica() const
{
    // The analytic type's id is kept as item data; it is empty with nothing selected.
    return cmbTipoAnalitica->currentData().toString();
}

bool TfrmImpresionComprobantes::Preparar(const QStringList &argumentos)
{
    TCursorEspera espera;
    try {
        TServicioImpresionComprobantes s(Mutual());
        cmbTipoComprobante->clear();
        // Each combo loads inside its own try, so a failure in one still lets the other fill and
        // the screen opens.
        try {
            const auto tipos = s.ListarTiposComprobanteImprimibles();
            for (const cRecSet *f = tipos.get(); f; f = f->Siguiente())
                cmbTipoComprobante->addItem(f->Valor(QStringLiteral("descripcion")),
                                            f->Valor(QStringLiteral("id_tipo_comprob")));
        } catch (const EMutualError &e) {
            MensajeError(Unir(QStringLiteral("No se pudieron cargar los tipos de comprobante"), e),
                         Titulo);
        }
        cmbTipoAnalitica->clear();
        try {
            // The type named by the TANA_CERO definition is never offered.
            const QString cero = Mutual().Definicion(QStringLiteral("TANA_CERO"));
            const auto tipos = s.ListarTiposAnalitica();
            for (const cRecSet *f = tipos.get(); f; f = f->Siguiente())
                if (f->Valor(QStringLiteral("id_tipo_analitica")) != cero)
                    cmbTipoAnalitica->addItem(f->Valor(QStringLiteral("descripcion")),
                                              f->Valor(QStringLiteral("id_tipo_analitica")));
        } catch (const EMutualError &e) {
            MensajeError(Unir(QStringLiteral("No se pudieron cargar los tipos de analítica"), e),
                         Titulo);
        }
        // The first entry is chosen, or none when the combo is empty; with no voucher type,
        // "Buscar comprobantes" stays disabled.
        cmbTipoComprobante->setCurrentIndex(cmbTipoComprobante->count() ? 0 : -1);
        cmbTipoAnalitica->setCurrentIndex(cmbTipoAnalitica->count() ? 0 : -1);
        cmbRegla->setCurrentIndex(0);
        txtAnalitica->clear();
        txtDescripcion->clear();
        lvComprobantes->setRowCount(0);
        // The date, analytic type and analytic filters are unchecked on each opening; the
        // times-printed check and count are not reset here.
        chkFecha->setChecked(false);
        chkTipoAnalitica->setChecked(false);
        chkAnalitica->setChecked(false);
        QString tipo, codigo;
        // The preselection applies only when the argument's type is among the offered types, and
        // the code only together with its type.
        if (ArgumentosImpresion(argumentos, tipo, codigo)) {
            const int i = cmbTipoAnalitica->findData(tipo);
            if (i >= 0) {
                chkTipoAnalitica->setChecked(true);
                cmbTipoAnalitica->setCurrentIndex(i);
                if (!codigo.isEmpty()) {
                    chkAnalitica->setChecked(true);
                    txtAnalitica->setText(codigo);
                    // Fills the description, or shows that the analytic was not found.
                    BuscarAnalitica();
                }
            }
        }
    } catch (const std::exception &) {
        // The screen opens with whatever was loaded.
    }
    Habilitar();
    return true;
}

void TfrmImpresionComprobantes::Habilitar()
{
    cmbRegla->setEnabled(chkFecha->isChecked());
    txtFecha->setEnabled(chkFecha->isChecked());
    // The analytic code takes part only with the analytic type checked and a type selected.
    const bool panel = chkTipoAnalitica->isChecked() && cmbTipoAnalitica->currentIndex() >= 0;
    chkAnalitica->setEnabled(panel);
    txtAnalitica->setEnabled(panel && chkAnalitica->isChecked());
    btnBuscar->setEnabled(txtAnalitica->isEnabled());
    spnImpreso->setEnabled(chkImpreso->isChecked());
    // True when the date filter is off or the typed text parses; the optional converts to bool.
    const bool fechaValida = !chkFecha->isChecked() || FechaTipeada(txtFecha->text());
    // Searching needs a voucher type, a parsable date when the date filter is on, and a code when
    // the code field is enabled; for example, both analytic boxes checked with a blank code keeps
    // it disabled.
    btnBuscarComprobantes->setEnabled(
        cmbTipoComprobante->currentIndex() >= 0 && fechaValida &&
        (!txtAnalitica->isEnabled() || !txtAnalitica->text().trimmed().isEmpty()));
    btnImprimir->setEnabled(!lvComprobantes->selectionModel()->selectedRows().isEmpty());
}

void TfrmImpresionComprobantes::BuscarAnalitica()
{
    const QString codigo = txtAnalitica->text().trimmed();
    try {
        // Looks up the trimmed code within the selected type; a null record set means not found,
        // and the description is left unchanged.
        const auto filas = Mutual().BuscarAnaliticaPorCodigo(TipoAnalitica(), codigo);
        if (!filas) {
            MensajeError(QStringLiteral("No se encontro la analítica %1").arg(codigo), Titulo);
            return;
        }
        txtDescripcion->setText(filas->Valor(QStringLiteral("descripcion")));
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudo buscar la analítica"), e), Titulo);
    }
}

void TfrmImpresionComprobantes::BuscarComprobantes()
{
    TFiltroImpresion f;
    f.tipo = cmbTipoComprobante->currentData().toString();
    if (chkFecha->isChecked()) {
        // Rule indexes 0, 1 and 2 map to "=", "<" and ">"; std::max turns a missing selection (-1)
        // into "=".
        static const char *reglas[] = {"=", "<", ">"};
        f.regla = QString::fromLatin1(reglas[std::max(0, cmbRegla->currentIndex())]);
        const auto fecha = FechaTipeada(txtFecha->text());
        // An unparsable date stops the search without a message.
        if (!fecha)
            return;
        f.fecha = *fecha;
    }
    if (chkTipoAnalitica->isChecked()) {
        f.tipoAnalitica = TipoAnalitica();
        if (chkAnalitica->isChecked())
            f.idAnalitica = txtAnalitica->text().trimmed();
    }
    // Unchecked sends 0, the same value as a checked count of 0.
    f.impreso = chkImpreso->isChecked() ? spnImpreso->value() : 0;
    QList<TComprobanteListado> filas;
    try {
        // The wait cursor is scoped to the query, so the error message appears with the normal
        // cursor.
        TCursorEspera espera;
        filas = TServicioImpresionComprobantes(Mutual()).ListarComprobantesAImprimir(f);
    } catch (const EMutualError &e) {
        // Shown, and the list keeps what it had: never an empty list read as "nothing to print".
        MensajeError(Unir(QStringLiteral("No se pudieron buscar los comprobantes"), e), Titulo);
        Habilitar();
        return;
    }
    // The list is cleared only after a successful query; an empty result leaves it empty and
    // warns.
    lvComprobantes->setRowCount(0);
    if (filas.isEmpty()) {
        MensajeAdvertencia(QStringLiteral("Ningún comprobante cumple con el criterio de búsqueda"),
                           Titulo);
        Habilitar();
        return;
    }
    lvComprobantes->setRowCount(filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        auto *numero = new QTableWidgetItem(filas[i].numero);
        // The voucher id travels with the row in Qt::UserRole.
        numero->setData(Qt::UserRole, filas[i].id);
        lvComprobantes->setItem(i, 0, numero);
        lvComprobantes->setItem(i, 1, new QTableWidgetItem(filas[i].fechaEmision));
        auto *importe = new QTableWidgetItem(filas[i].importe);
        importe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lvComprobantes->setItem(i, 2, importe);
    }
    Habilitar();
}

// Returns the ids of all listed rows in table order, selected or not.
QStringList TfrmImpresionComprobantes::Listados() const
{
    QStringList r;
    for (int i = 0; i < lvComprobantes->rowCount(); ++i)
        r << lvComprobantes->item(i, 0)->data(Qt::UserRole).toString();
    return r;
}

void TfrmImpresionComprobantes::Imprimir()
{
    QList<int> filas;
    for (const auto &r : lvComprobantes->selectionModel()->selectedRows())
        filas << r.row();
    // Sorted so vouchers print in list order.
    std::sort(filas.begin(), filas.end());
    QStringList ids;
    for (int f : filas)
        ids << lvComprobantes->item(f, 0)->data(Qt::UserRole).toString();
    TfrmConfirmacionImpresion confirmacion(this);
    TCorridaImpresion corrida;
    // Both callbacks capture locals or the screen by reference, so they are valid only during this
    // call, which is all ImprimirComprobantes is given.
    corrida.Reimprimir = [&] { return confirmacion.PedirReimpresion(); };
    // Removes the row of each voucher reported finished, found by id, so only unprinted rows
    // remain listed and selected.
    corrida.Terminado = [this](const QString &id) {
        for (int i = 0; i < lvComprobantes->rowCount(); ++i)
            if (lvComprobantes->item(i, 0)->data(Qt::UserRole).toString() == id) {
                lvComprobantes->removeRow(i);
                break;
            }
    };
    try {
        // False means vouchers of the chosen type are not printed.
        if (!ImprimirComprobantes(Mutual(), cmbTipoComprobante->currentData().toString(), ids,
                                  corrida))
            MensajeError(QStringLiteral("Los comprobantes de este tipo no se imprimen"), Titulo);
    } catch (const std::exception &e) {
        // The run ends here; the rows not yet printed stay listed.
        MostrarFallo(this, QStringLiteral("No se pudo imprimir el comprobante"), e);
    }
    Habilitar();
}

void TfrmImpresionComprobantes::Detalles()
{
    const auto filas = lvComprobantes->selectionModel()->selectedRows();
    // Details are shown for the first row selectedRows reports; with none selected nothing
    // happens.
    if (filas.isEmpty())
        return;
    TMostrarInformacionComprobante(Mutual()).Mostrar(
        lvComprobantes->item(filas.first().row(), 0)->data(Qt::UserRole).toString(), this);
}

void TfrmImpresionComprobantes::BuscarClick()
{
    // Does nothing while the code field is not in use.
    if (!btnBuscar->isEnabled())
        return;
    const QString tipo = TipoAnalitica();
    try {
        // The members' analytic type uses the member search; any other type uses the generic
        // search restricted to that type.
        if (tipo == Mutual().Definicion(QStringLiteral("TANA_SOCIO"), false)) {
            // The member chosen here does not become the active member.
            Tfrmsearch busqueda(this);
            busqueda.AsignarMutual(&Mutual());
            QString codigo, descripcion;
            // The callback copies the chosen row; an empty code after exec means nothing was
            // chosen.
            busqueda.AlSeleccionar = [&](const cRecSet *fila) {
                codigo = fila->Valor(QStringLiteral("id_analitica"));
                descripcion = fila->Valor(QStringLiteral("descripcion"));
            };
            busqueda.Preparar({});
            if (busqueda.exec() != QDialog::Accepted || codigo.isEmpty())
                return;
            txtAnalitica->setText(codigo);
            txtDescripcion->setText(descripcion);
            return;
        }
        TfrmBusquedaGenerica busqueda(this);
        busqueda.AsignarMutual(&Mutual());
        busqueda.AsignarTitulo(QStringLiteral("Búsqueda"));
        busqueda.AsignarTipoAnalitica(tipo);
        // A cancelled search or an empty code leaves both fields unchanged.
        if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
            return;
        txtAnalitica->setText(busqueda.ResultadoCodigo());
        txtDescripcion->setText(busqueda.ResultadoDescripcion());
    } catch (const EMutualError &e) {
        MensajeError(Unir(QStringLiteral("No se pudo buscar la analítica"), e), Titulo);
    }
}

void TfrmImpresionComprobantes::SalirClick()
{
    try {
        const QString codigo = txtAnalitica->text().trimmed();
        const auto activo = SocioActivoDe(Mutual()).Socio();
        // The reminder appears only when a member is active, a code is typed that differs from the
        // active member's, and the selected type is the members' type.
        if (activo && !codigo.isEmpty() && codigo != activo->codigo &&
            TipoAnalitica() == Mutual().Definicion(QStringLiteral("TANA_SOCIO"), false))
            MensajeAdvertencia(
                QStringLiteral("Recuerde que no cambió el Socio Activo, que continua siendo %1")
                    .arg(activo->descripcion),
                Titulo);
    } catch (const EMutualError &) {
        // Only a reminder: the screen closes all the same.
    }
    close();
}

void TfrmImpresionComprobantes::hideEvent(QHideEvent *e)
{
    // Emptying the list on hide means a reopened screen never shows results of an earlier search.
    lvComprobantes->setRowCount(0);
    TNewForm::hideEvent(e);
}
