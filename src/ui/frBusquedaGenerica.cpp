/*
 * Offers a search box, a name-or-code criterion and a result list, while the searching itself and
 * the reaction to selection are left to an attached controller. The search button, Enter in the
 * box and changes of the current list item all reach that controller; without one they do nothing.
 */
#include "ui/frBusquedaGenerica.h"

#include "ui_frBusquedaGenerica.h"

#include "ui/UListaReporte.h"
#include "ui/UNewForm.h"

#include <QKeyEvent>

TframeBusquedaGenerica::TframeBusquedaGenerica(QWidget *padre) : QWidget(padre)
{
    ui = std::make_unique<Ui::TframeBusquedaGenerica>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvSearch, {QStringLiteral("Código"), QStringLiteral("Nombre")},
                         {110, 280});
    m_criterio.addButton(ui->rbNombre, PorNombre);
    m_criterio.addButton(ui->rbCodigo, PorCodigo);
    // Starts disabled because the box starts empty; the textChanged handler keeps it enabled only
    // while there is text.
    ui->sbSearch->setEnabled(false);
    connect(ui->txtSearch, &QLineEdit::textChanged, this,
            [this](const QString &t) { ui->sbSearch->setEnabled(!t.isEmpty()); });
    ui->txtSearch->installEventFilter(this);
    connect(ui->sbSearch, &QToolButton::clicked, this, &TframeBusquedaGenerica::sbSearchClick);
    connect(&m_criterio, &QButtonGroup::idClicked, this, [this] { ui->txtSearch->setFocus(); });
    connect(ui->lvSearch, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *actual, QTreeWidgetItem *anterior) {
                if (!m_controlador)
                    return;
                // The previous item is reported as deselected before the new one is selected, so
                // the controller never holds two selections at once.
                if (anterior)
                    m_controlador->Seleccionar(anterior, false);
                if (actual)
                    m_controlador->Seleccionar(actual, true);
            });
}

bool TframeBusquedaGenerica::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->txtSearch && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (ui->sbSearch->isEnabled())
                sbSearchClick();
            // Enter is swallowed even when the button is disabled, so an empty box neither
            // searches nor triggers anything else.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TframeBusquedaGenerica::sbSearchClick()
{
    if (m_controlador)
        m_controlador->Buscar(*this);
}

QString TframeBusquedaGenerica::Texto() const
{
    return ui->txtSearch->text();
}

QTreeWidget *TframeBusquedaGenerica::Lista() const
{
    return ui->lvSearch;
}

TframeBusquedaGenerica::~TframeBusquedaGenerica()
{
    DesconectarDeHijos(this);
}
