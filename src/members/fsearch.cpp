/*
 * Searches members by name, file number or code and hands the chosen row to AlSeleccionar.
 * sbSearchClick keeps the chain of results in m_resultados and lists each row with an icon for its
 * state. Each item also stores its position in the chain, which Seleccionar uses to pass the
 * matching record to the callback before accepting. Showing the dialog empties the field, the list
 * and the results, and hiding it drops the results. Members of an employer the session has can be
 * chosen, and members who left can be chosen when PermitirBajas is set.
 */
#include "members/fsearch.h"

#include "ui_fsearch.h"

#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "ui/UCursorEspera.h"
#include "ui/UListaReporte.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Grey: another employer's member; green: choosable; red: has left.
QIcon IconoColor(const QColor &color)
{
    // A transparent 12-pixel square with a 10-pixel disc inset one pixel, which keeps the dots
    // apart in the list.
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(color);
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(1, 1, 10, 10);
    return QIcon(p);
}

} // namespace

Tfrmsearch::Tfrmsearch(QWidget *padre) : TNewForm(padre)
{
    ui = std::make_unique<Ui::Tfrmsearch>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvSearch,
                         {QStringLiteral("Nro Legajo"), QStringLiteral("Apellido"),
                          QStringLiteral("Nombre"), QStringLiteral("Dependencia"),
                          QStringLiteral("Código")},
                         {80, 140, 140, 160, 80});
    AsignarIconosLista(ui->lvSearch, {IconoColor(Qt::gray), IconoColor(QColor(0, 150, 0)),
                                      IconoColor(QColor(200, 0, 0))});
    connect(ui->sbSearch, &QToolButton::clicked, this, &Tfrmsearch::sbSearchClick);
    connect(ui->txtSearchNombre, &QLineEdit::textChanged, this, &Tfrmsearch::ActualizarBoton);
    // Enter in the field only searches (eventFilter); choosing a criterion goes back to it.
    ui->txtSearchNombre->installEventFilter(this);
    for (QRadioButton *rb : {ui->rbNombre, ui->rbLegajo, ui->rbCodigo})
        connect(rb, &QRadioButton::clicked, this, [this] { ui->txtSearchNombre->setFocus(); });
    connect(ui->btnSeleccionar, &QPushButton::clicked, this, &Tfrmsearch::Seleccionar);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->lvSearch, &QTreeWidget::itemDoubleClicked, this, &Tfrmsearch::Seleccionar);
    ui->lvSearch->installEventFilter(this);
    // "Buscar" starts disabled because the field is empty.
    ActualizarBoton();
}

Tfrmsearch::~Tfrmsearch() = default;

bool Tfrmsearch::Preparar(const QStringList &)
{
    return true;
}

CMutual &Tfrmsearch::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

void Tfrmsearch::ActualizarBoton()
{
    // Only an empty text disables the search; a text of spaces is searched.
    ui->sbSearch->setEnabled(!ui->txtSearchNombre->text().isEmpty());
}

void Tfrmsearch::showEvent(QShowEvent *e)
{
    // Each opening starts from an empty search.
    ui->txtSearchNombre->clear();
    ui->lvSearch->clear();
    m_resultados.reset();
    ui->txtSearchNombre->setFocus();
    TNewForm::showEvent(e);
}

void Tfrmsearch::hideEvent(QHideEvent *e)
{
    // The result chain is released on hide; showEvent clears the list on the next show.
    m_resultados.reset();
    TNewForm::hideEvent(e);
}

bool Tfrmsearch::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter in the list chooses; in the field it searches and goes no further, so that
            // the default button never chooses a member the user has not seen.
            if (objeto == ui->lvSearch) {
                Seleccionar();
                return true;
            }
            if (objeto == ui->txtSearchNombre) {
                // With the field empty, Enter does nothing, but it is still consumed.
                if (ui->sbSearch->isEnabled())
                    sbSearchClick();
                return true;
            }
        }
    }
    return TNewForm::eventFilter(objeto, evento);
}

void Tfrmsearch::sbSearchClick()
{
    ui->lvSearch->clear();
    {
        TCursorEspera espera;
        // Controls stay disabled while the query runs, so neither a second search nor a choice can
        // start; a listing failure still reaches the re-enabling below.
        HabilitarControles(this, false);
        m_resultados.reset();
        try {
            TServicioSocios servicio(Mutual());
            const QString texto = ui->txtSearchNombre->text();
            if (ui->rbLegajo->isChecked())
                m_resultados = servicio.BuscarSociosPorLegajo(texto);
            else if (ui->rbCodigo->isChecked())
                m_resultados = servicio.BuscarSocio(texto);
            else
                m_resultados = servicio.BuscarSociosPorNombre(texto);
            // An empty result only warns: the loop adds nothing and the field takes the focus back
            // at the end.
            if (!m_resultados) {
                MensajeAdvertencia(
                    QStringLiteral("Ningún socio cumple con el criterio de búsqueda"),
                    windowTitle());
            }
            const TSessionBase *sesion = Mutual().Sesion();
            int n = 0;
            // n counts rows in chain order and is stored in each item, so Seleccionar can find the
            // record again with RegistroN.
            for (const cRecSet *r = m_resultados.get(); r; r = r->Siguiente(), ++n) {
                // A departure date marks the row IconoBaja. Otherwise an employer the session has
                // marks it IconoElegible. Anything else stays IconoAjeno, including no session or
                // a failed read.
                int icono = IconoAjeno;
                try {
                    if (!Valor(r, QStringLiteral("fecha_baja")).isEmpty())
                        icono = IconoBaja;
                    else if (sesion && sesion->TieneDependencia(Valor(r, QStringLiteral("descri"))))
                        icono = IconoElegible;
                } catch (const Exception &) {
                    icono = IconoAjeno;
                }
                AgregarItem(ui->lvSearch, r->Valor(QStringLiteral("legajo")),
                            {r->Valor(QStringLiteral("apellido")),
                             r->Valor(QStringLiteral("nombre")), r->Valor(QStringLiteral("descri")),
                             r->Valor(QStringLiteral("id_analitica"))},
                            icono, n);
            }
        } catch (const EMutualError &e) {
            MensajeAdvertencia(
                ConContexto(QStringLiteral("No se pudieron listar los socios"), e.Mensaje()),
                windowTitle());
        }
        HabilitarControles(this, true);
        ActualizarBoton();
    }
    // Every column as wide as what it shows.
    for (int c = 0; c < ui->lvSearch->columnCount(); ++c)
        ui->lvSearch->resizeColumnToContents(c);
    // The first row that can be chosen is selected and the list takes the focus, so Enter picks it
    // at once; other rows are never preselected.
    for (int i = 0; i < ui->lvSearch->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ui->lvSearch->topLevelItem(i);
        if (IconoItem(item) == IconoElegible) {
            SeleccionarItem(item);
            ui->lvSearch->setFocus();
            return;
        }
    }
    // With no rows, the focus goes back to the field for another search.
    if (ui->lvSearch->topLevelItemCount() == 0)
        ui->txtSearchNombre->setFocus();
}

void Tfrmsearch::Seleccionar()
{
    QTreeWidgetItem *item = ItemSeleccionado(ui->lvSearch);
    if (!item) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar un item de la lista"), windowTitle());
        return;
    }
    const int icono = IconoItem(item);
    // A row of another employer is refused without a message; a member who left is accepted only
    // when PermitirBajas is set.
    if (!(icono == IconoElegible || (icono == IconoBaja && PermitirBajas)))
        return;
    if (AlSeleccionar) {
        try {
            // The stored position picks the record from m_resultados; if the callback fails, the
            // error is shown and the dialog stays open.
            AlSeleccionar(RegistroN(m_resultados.get(), DatoItem(item).toInt()));
        } catch (const EMutualError &e) {
            MensajeError(
                ConContexto(QStringLiteral("No se pudo cambiar el socio activo"), e.Mensaje()),
                windowTitle());
            return;
        }
    }
    // Accepting after the callback means the choice is already applied when exec returns.
    accept();
}
