/*
 * A dialog that collects a date range, which date it applies to, the output (report preview or
 * xlsx file) and a bank filter, then hands them all to TListadoChequesEmitidos. That class loads
 * the data and either saves a sheet or builds a report. The button ids of both groups are that
 * class's enum values, so checkedId() is passed through unchanged. Preparar sets the defaults and
 * the bank list; Generar runs once per press.
 */
#include "treasury/fListadoChequesEmitidos.h"

#include "core/uFunciones.h"
#include "platform/UPlanilla.h"
#include "treasury/UListadoChequesEmitidos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmListadoChequesEmitidos::TfrmListadoChequesEmitidos(QWidget *padre)
    : TfrmBaseCheques(QStringLiteral("Listado de Cheques Emitidos"), padre)
{
    auto *raiz = new QVBoxLayout(this);
    auto *rango = new QGroupBox(QStringLiteral("Rango de fechas"), this);
    auto *lr = new QFormLayout(rango);
    // Every date edit uses day/month/year display and a calendar popup.
    const auto fecha = [this](const QString &nombre) {
        auto *d = new QDateEdit(this);
        d->setObjectName(nombre);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    dtpDesde = fecha(QStringLiteral("dtpDesde"));
    dtpHasta = fecha(QStringLiteral("dtpHasta"));
    lr->addRow(QStringLiteral("&Desde:"), dtpDesde);
    lr->addRow(QStringLiteral("&Hasta:"), dtpHasta);
    grpTipoFecha = new QButtonGroup(this);
    auto *tipos = new QHBoxLayout;
    // The labels are UTF-8 because of their accented letters. Each id is the listing's date-kind
    // value given to the radio button.
    const struct
    {
        const char *texto, *nombre;
        int id;
    } tiposFecha[] = {{"&Emisión", "rbEmision", TListadoChequesEmitidos::FechaEmision},
                      {"De&pósito", "rbDeposito", TListadoChequesEmitidos::FechaDeposito},
                      {"&Impresión", "rbImpresion", TListadoChequesEmitidos::FechaImpresion}};
    for (const auto &t : tiposFecha) {
        auto *rb = new QRadioButton(QString::fromUtf8(t.texto), rango);
        rb->setObjectName(QLatin1String(t.nombre));
        grpTipoFecha->addButton(rb, t.id);
        tipos->addWidget(rb);
    }
    lr->addRow(tipos);
    raiz->addWidget(rango);

    auto *salida = new QGroupBox(QStringLiteral("Salida"), this);
    auto *ls = new QHBoxLayout(salida);
    grpSalida = new QButtonGroup(this);
    auto *rbImpresora = new QRadioButton(QStringLiteral("Imp&resora"), salida);
    rbImpresora->setObjectName(QStringLiteral("rbImpresora"));
    auto *rbArchivo = new QRadioButton(QStringLiteral("&Archivo"), salida);
    rbArchivo->setObjectName(QStringLiteral("rbArchivo"));
    grpSalida->addButton(rbImpresora, TListadoChequesEmitidos::Informe);
    grpSalida->addButton(rbArchivo, TListadoChequesEmitidos::Archivo);
    ls->addWidget(rbImpresora);
    ls->addWidget(rbArchivo);
    raiz->addWidget(salida);

    auto *banco = new QFormLayout;
    cboBanco = new QComboBox(this);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    cboBanco->setMinimumWidth(280);
    banco->addRow(QStringLiteral("&Banco:"), cboBanco);
    raiz->addLayout(banco);

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    btnGenerar = Boton(QStringLiteral("&Generar"), QStringLiteral("btnGenerar"));
    btnSalir = Boton(QStringLiteral("Sa&lir"), QStringLiteral("btnSalir"));
    pie->addWidget(btnGenerar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);

    connect(grpTipoFecha, &QButtonGroup::idClicked, this,
            &TfrmListadoChequesEmitidos::ActualizarBotones);
    connect(grpSalida, &QButtonGroup::idClicked, this,
            &TfrmListadoChequesEmitidos::ActualizarBotones);
    connect(cboBanco, &QComboBox::currentIndexChanged, this,
            &TfrmListadoChequesEmitidos::ActualizarBotones);
    connect(btnGenerar, &QPushButton::clicked, this, &TfrmListadoChequesEmitidos::Generar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmListadoChequesEmitidos::~TfrmListadoChequesEmitidos() = default;

bool TfrmListadoChequesEmitidos::Preparar(const QStringList &)
{
    const QDate hoy = QDate::currentDate();
    // One month back, the day limited to the length of that month.
    dtpDesde->setDate(hoy.addMonths(-1));
    dtpHasta->setDate(hoy);
    // The defaults are printing date and report output, so Generar starts enabled.
    grpTipoFecha->button(TListadoChequesEmitidos::FechaImpresion)->setChecked(true);
    grpSalida->button(TListadoChequesEmitidos::Informe)->setChecked(true);
    cboBanco->clear();
    cboBanco->addItem(QStringLiteral("[%1]").arg(QStringLiteral("Todos")), QString());
    try {
        const PRecSet bancos =
            Mutual().Consultar(QStringLiteral("select id_analitica, descripcion from bancos"));
        // The record set is walked as a chain through Siguiente, storing each bank's id as item
        // data.
        for (const cRecSet *r = bancos.get(); r; r = r->Siguiente())
            cboBanco->addItem(r->Valor(QStringLiteral("descripcion")),
                              r->Valor(QStringLiteral("id_analitica")));
    } catch (const std::exception &) {
        // Without banks the listing still covers all of them.
    }
    cboBanco->setCurrentIndex(0);
    ActualizarBotones();
    return true;
}

// checkedId() is -1 while no button in a group is checked.
void TfrmListadoChequesEmitidos::ActualizarBotones()
{
    btnGenerar->setEnabled(grpTipoFecha->checkedId() >= 0 && grpSalida->checkedId() >= 0 &&
                           cboBanco->currentIndex() >= 0);
}

// For file output the file is chosen before anything loads, and closing the chooser without a name
// cancels. The wait cursor covers only Cargar, not the preview or the save. Errors from the
// listing itself show their own message; any other exception gets a generic one. The success
// message appears after the preview as well.
void TfrmListadoChequesEmitidos::Generar()
{
    const int salida = grpSalida->checkedId();
    QString archivo;
    if (salida == TListadoChequesEmitidos::Archivo) {
        archivo = ElegirArchivoXlsx(windowTitle());
        if (archivo.isEmpty())
            return;
    }
    try {
        TListadoChequesEmitidos listado(Mutual(), grpTipoFecha->checkedId(), salida,
                                        dtpDesde->date(), dtpHasta->date(),
                                        cboBanco->currentData().toString(), archivo);
        {
            TCursorEspera espera;
            listado.Cargar();
        }
        // The file chooser leaves the working folder alone here: the workstation's settings
        // keep being read from the folder the program was started in.
        if (salida == TListadoChequesEmitidos::Archivo) {
            listado.GuardarPlanilla();
        } else {
            listado.ArmarInforme().VistaPrevia(this);
        }
        MensajeAdvertencia(QStringLiteral("Listado generado"), windowTitle());
    } catch (const EListadoChequesEmitidos &e) {
        MensajeError(e.Mensaje(), windowTitle());
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo generar el listado de cheques emitidos"), e);
    }
}
