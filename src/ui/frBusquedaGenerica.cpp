#include "ui/frBusquedaGenerica.h"

#include "ui_frBusquedaGenerica.h"

#include "ui/UListaReporte.h"

TframeBusquedaGenerica::TframeBusquedaGenerica(QWidget *padre) : QWidget(padre)
{
    ui = std::make_unique<Ui::TframeBusquedaGenerica>();
    ui->setupUi(this);
    PrepararListaReporte(ui->lvSearch, {QStringLiteral("Código"), QStringLiteral("Nombre")},
                         {110, 280});
    m_criterio.addButton(ui->rbNombre, PorNombre);
    m_criterio.addButton(ui->rbCodigo, PorCodigo);
    ui->sbSearch->setEnabled(false);
    connect(ui->txtSearch, &QLineEdit::textChanged, this,
            [this](const QString &t) { ui->sbSearch->setEnabled(!t.isEmpty()); });
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, [this] {
        if (ui->sbSearch->isEnabled())
            sbSearchClick();
    });
    connect(ui->sbSearch, &QToolButton::clicked, this, &TframeBusquedaGenerica::sbSearchClick);
    connect(&m_criterio, &QButtonGroup::idClicked, this, [this] { ui->txtSearch->setFocus(); });
    connect(ui->lvSearch, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *actual, QTreeWidgetItem *anterior) {
                if (!m_controlador)
                    return;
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

QString TframeBusquedaGenerica::Texto() const
{
    return ui->txtSearch->text();
}

QTreeWidget *TframeBusquedaGenerica::Lista() const
{
    return ui->lvSearch;
}

TframeBusquedaGenerica::~TframeBusquedaGenerica() = default;
