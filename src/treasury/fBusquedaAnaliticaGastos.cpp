/*
 * Lets the user pick an analytic subject of a chosen type and enter the amount of one expense
 * line. The caller sets Tipo, Importe and Signo before showing the dialog. showEvent resets the
 * pick and loads those values into the widgets, and the search frame's callback fills ID and
 * Descripcion. Seleccionar checks the amount against Signo before accepting. After accept, ID,
 * Descripcion, DescripcionTipo and Importe hold the result.
 */
#include "treasury/fBusquedaAnaliticaGastos.h"

#include "core/uFunciones.h"
#include "platform/UDialogos.h"
#include "reports/fBuscarAnalitica.h"
#include "treasury/UOrdPagoGastos.h"
#include "ui/frBusquedaGenerica.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Orden de Pago de Gastos");
}

TfrmBusquedaAnaliticaGastos::TfrmBusquedaAnaliticaGastos(CMutual &mutual, QWidget *padre)
    : QDialog(padre), m(mutual)
{
    setObjectName(QStringLiteral("TfrmBusquedaAnaliticaGastos"));
    setWindowTitle(kTitulo);
    auto *g = new QGridLayout(this);
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    g->addWidget(new QLabel(QStringLiteral("Tipo de Analítica:"), this), 0, 0);
    g->addWidget(cboTipo, 0, 1);
    frmBusqueda = new TframeBusquedaGenerica(this);
    frmBusqueda->setObjectName(QStringLiteral("frmBusqueda"));
    g->addWidget(frmBusqueda, 1, 0, 1, 2);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    txtImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(new QLabel(QStringLiteral("Importe:"), this), 2, 0);
    g->addWidget(txtImporte, 2, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnSeleccionar = new QPushButton(QStringLiteral("Seleccionar"), this);
    btnSeleccionar->setObjectName(QStringLiteral("btnSeleccionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botones->addWidget(btnSeleccionar);
    botones->addWidget(btnCancelar);
    g->addLayout(botones, 3, 0, 1, 2);
    resize(560, 420);

    // If listing the types fails, an error is shown but the dialog is still built, with an empty
    // combo.
    try {
        auto filas = TServicioOrdPagoGastos(m).ListarTiposAnalitica();
        // Walks the linked result rows. Each combo item shows the description and carries the type
        // id as its data, which showEvent and ElegirTipo look up.
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            cboTipo->addItem(f->Valor(QStringLiteral("descripcion")),
                             f->Valor(QStringLiteral("id_tipo_analitica")));
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron listar los tipos de analítica"),
                                 e.Mensaje()),
                     kTitulo);
    }
    m_buscar = std::make_unique<TBuscarAnalitica>(m);
    m_buscar->Asociar(frmBusqueda);
    // Each pick in the search frame becomes the result. Seleccionar is enabled only when the pick
    // has an id.
    m_buscar->AlSeleccionar = [this] {
        ID = m_buscar->IdAnalitica;
        Descripcion = m_buscar->DescripcionAnalitica;
        btnSeleccionar->setEnabled(!ID.isEmpty());
    };
    connect(cboTipo, &QComboBox::activated, this, &TfrmBusquedaAnaliticaGastos::ElegirTipo);
    connect(btnSeleccionar, &QPushButton::clicked, this, &TfrmBusquedaAnaliticaGastos::Seleccionar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBusquedaAnaliticaGastos::~TfrmBusquedaAnaliticaGastos() = default;

void TfrmBusquedaAnaliticaGastos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The pick is cleared on every show, so a reused dialog never returns the previous one.
    ID.clear();
    Descripcion.clear();
    m_buscar->AsignarTipoAnalitica(Tipo);
    txtImporte->setText(FormatearImporte(true, Importe));
    // If Tipo is not in the list, findData gives -1 and the combo shows nothing, which leaves
    // DescripcionTipo empty.
    cboTipo->setCurrentIndex(cboTipo->findData(Tipo));
    DescripcionTipo = cboTipo->currentText();
    btnSeleccionar->setEnabled(false);
}

void TfrmBusquedaAnaliticaGastos::ElegirTipo()
{
    // A new type drops the current pick, because that pick belonged to the old type.
    Tipo = cboTipo->currentData().toString();
    DescripcionTipo = cboTipo->currentText();
    ID.clear();
    Descripcion.clear();
    m_buscar->AsignarTipoAnalitica(Tipo);
    btnSeleccionar->setEnabled(false);
}

void TfrmBusquedaAnaliticaGastos::Seleccionar()
{
    if (ID.isEmpty())
        return;
    Currency v;
    // An empty reply means the text was accepted, and the parsed amount is in v. Any other reply
    // is shown as the error, and the dialog stays open with Importe unchanged.
    const QString motivo = ValidarImporteGasto(txtImporte->text(), Signo, v);
    if (!motivo.isEmpty()) {
        MensajeError(motivo, kTitulo);
        return;
    }
    Importe = v;
    DescripcionTipo = cboTipo->currentText();
    accept();
}
