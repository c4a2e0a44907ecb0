/*
 * Wires a search frame whose work is left to a controller. Typing enables the search button. Enter
 * or the button hands the whole frame to the controller's Buscar, which reads the text and
 * criterion. Moving the current row tells the controller which item lost selection and which
 * gained it. With no controller set, searching and selecting do nothing.
 */
#include "shell/frBusquedaGenerica.h"

#include "shell/UListaReporte.h"

TframeBusquedaGenerica::TframeBusquedaGenerica(QWidget *padre) : QWidget(padre)
{
    setupUi(this);
    PrepararListaReporte(lvSearch, {QStringLiteral("Código"), QStringLiteral("Nombre")},
                         {110, 280});
    m_criterio.addButton(rbNombre, PorNombre);
    m_criterio.addButton(rbCodigo, PorCodigo);
    // Disabled at first because the text starts empty; the textChanged handler keeps it in step
    // from then on.
    sbSearch->setEnabled(false);
    connect(txtSearch, &QLineEdit::textChanged, this,
            [this](const QString &t) { sbSearch->setEnabled(!t.isEmpty()); });
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        // Enter on empty text does nothing, as the disabled button would.
        if (sbSearch->isEnabled())
            sbSearchClick();
    });
    connect(sbSearch, &QToolButton::clicked, this, &TframeBusquedaGenerica::sbSearchClick);
    connect(&m_criterio, &QButtonGroup::idClicked, this, [this] { txtSearch->setFocus(); });
    connect(lvSearch, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *actual, QTreeWidgetItem *anterior) {
                if (!m_controlador)
                    return;
                // The previous item is deselected before the new one is selected; Qt passes null
                // for either when there is none.
                if (anterior)
                    m_controlador->Seleccionar(anterior, false);
                if (actual)
                    m_controlador->Seleccionar(actual, true);
            });
}

void TframeBusquedaGenerica::sbSearchClick()
{
    if (m_controlador)
        m_controlador->Buscar(*this);
}
