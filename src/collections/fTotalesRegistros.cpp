/*
 * Builds the record-count form in code: a bank list, a period field, three labels for the sent,
 * accepted and rejected counts, and the Calcular and Salir buttons. Preparar fills the list with
 * the banks that manage collection and sets the period from the system date. Calcular asks
 * TServicioListadosCobranza for the counts of the chosen bank and period and writes them into the
 * labels. Changing either the bank or the period clears the figures, and Calcular is enabled only
 * while a bank is chosen.
 */
#include "collections/fTotalesRegistros.h"

#include "collections/UServicioListadosCobranza.h"
#include "collections/fEntradaPeriodo.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "ui/UCursorEspera.h"
#include "ui/UEditPeriodo.h"
#include "ui/UFallos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTotalesRegistros::TfrmTotalesRegistros(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmTotalesRegistros"));
    setWindowTitle(QStringLiteral("Cantidades de Registros"));
    auto *caja = new QVBoxLayout(this);
    auto *datos = new QFormLayout;
    cbBanco = new QComboBox(this);
    cbBanco->setObjectName(QStringLiteral("cbBanco"));
    txtPeriodo = new TEditPeriodo(this, QStringLiteral("!99/0000;1;-"));
    txtPeriodo->setObjectName(QStringLiteral("txtPeriodo"));
    datos->addRow(QStringLiteral("Banco:"), cbBanco);
    datos->addRow(QStringLiteral("Período:"), txtPeriodo);
    caja->addLayout(datos);
    // Loops over the addresses of the three members so that each member is assigned its new label.
    for (QLabel **l : {&lblEnviados, &lblAceptados, &lblRechazados}) {
        *l = new QLabel(this);
        caja->addWidget(*l);
    }
    lblEnviados->setObjectName(QStringLiteral("lblEnviados"));
    lblAceptados->setObjectName(QStringLiteral("lblAceptados"));
    lblRechazados->setObjectName(QStringLiteral("lblRechazados"));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnCalcular = new QPushButton(QStringLiteral("Calcular"), this);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnCalcular);
    botones->addWidget(salir);
    caja->addLayout(botones);
    resize(360, 200);
    Limpiar();
    // A different bank makes the shown figures stale, and it also decides whether Calcular can
    // run.
    connect(cbBanco, &QComboBox::currentIndexChanged, this, [this] {
        Limpiar();
        ActualizarAcciones();
    });
    // The figures shown are those of the bank and period they were counted for.
    connect(txtPeriodo, &TEditPeriodo::PeriodoCambiado, this, &TfrmTotalesRegistros::Limpiar);
    PrepararCampoPeriodo(txtPeriodo, this);
    connect(btnCalcular, &QPushButton::clicked, this, &TfrmTotalesRegistros::Calcular);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    ActualizarAcciones();
}

TfrmTotalesRegistros::~TfrmTotalesRegistros()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmTotalesRegistros::Mutual() const
{
    // Uses the assigned service object if one was set, otherwise the run's current one. It throws
    // when there is neither, and Preparar then reports this as a failed bank listing.
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmTotalesRegistros::Preparar(const QStringList &)
{
    try {
        CMutual &m = Mutual();
        // Emptied first, so calling Preparar again does not list the banks twice.
        cbBanco->clear();
        auto r = m.Consultar(QStringLiteral("select id_analitica, descripcion from bancos where "
                                            "gestiona_cobranza=1 order by descripcion"));
        // Walks the record set's chain until Siguiente gives null. Each item shows the description
        // and carries id_analitica as its data, which Calcular passes on. With no rows the list
        // stays empty and Calcular stays disabled.
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbBanco->addItem(Valor(x, QStringLiteral("descripcion")),
                             Valor(x, QStringLiteral("id_analitica")));
        // No bank is preselected, so the user must pick one before Calcular is enabled.
        cbBanco->setCurrentIndex(-1);
        txtPeriodo->AsignarPeriodo(TPeriodo(m.FechaSistema()).Texto());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar los bancos"), e);
        // false tells the caller that the form could not be prepared.
        return false;
    }
    Limpiar();
    ActualizarAcciones();
    return true;
}

void TfrmTotalesRegistros::Limpiar()
{
    lblEnviados->setText(QStringLiteral("Enviados:"));
    lblAceptados->setText(QStringLiteral("Aceptados:"));
    lblRechazados->setText(QStringLiteral("Rechazados:"));
}

void TfrmTotalesRegistros::ActualizarAcciones()
{
    // Only the bank is checked here; the period is checked in Calcular.
    btnCalcular->setEnabled(cbBanco->currentIndex() >= 0);
}

void TfrmTotalesRegistros::Calcular()
{
    // An empty period makes Calcular return without any message, even with the button enabled.
    if (cbBanco->currentIndex() < 0 || txtPeriodo->Periodo().isEmpty())
        return;
    try {
        TCursorEspera espera;
        CMutual &m = Mutual();
        const auto r = TServicioListadosCobranza(m).ContarRegistrosBanco(
            m.Definicion(QStringLiteral("TANA_BANCO")), cbBanco->currentData().toString(),
            txtPeriodo->Periodo());
        lblEnviados->setText(QStringLiteral("Enviados: %1").arg(r.enviados));
        lblAceptados->setText(QStringLiteral("Aceptados: %1").arg(r.aceptados));
        lblRechazados->setText(QStringLiteral("Rechazados: %1").arg(r.rechazados));
    } catch (const std::exception &e) {
        // Cleared so that a failed count never leaves the previous bank's or period's figures on
        // screen.
        Limpiar();
        MostrarFallo(this, QStringLiteral("No se pudieron calcular las cantidades de registros"),
                     e);
    }
}
