/*
 * Runs the entry dialog over a copy of TDatosCobroPago. Mostrar loads the copy and shows only the
 * parts its flags ask for. Each edit re-reads the texts into the copy and re-checks whether
 * Aceptar may be pressed. Ejecutar hands the copy back only on accept.
 */
#include "treasury/fDatosCobroPago.h"

#include "ui_fDatosCobroPago.h"

#include "core/uFunciones.h"
#include "reports/fBuscarAnalitica.h"

TfrmDatosCobroPago::TfrmDatosCobroPago(CMutual *mutual, QWidget *padre)
    : QDialog(padre), m_mutual(mutual)
{
    ui = std::make_unique<Ui::TfrmDatosCobroPago>();
    ui->setupUi(this);
    connect(ui->btnAceptar, &QPushButton::clicked, this, &TfrmDatosCobroPago::Aceptar);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The date is not in this list, so editing only the date does not re-check the button.
    for (QLineEdit *e : {ui->txtImporte, ui->txtNumero, ui->txtSerie})
        connect(e, &QLineEdit::textChanged, this, &TfrmDatosCobroPago::ActualizarAceptar);
}

TfrmDatosCobroPago::~TfrmDatosCobroPago() = default;

bool TfrmDatosCobroPago::Ejecutar(TDatosCobroPago &datos)
{
    Datos = datos;
    Mostrar();
    if (exec() != QDialog::Accepted)
        return false;
    datos = Datos;
    return true;
}

void TfrmDatosCobroPago::Mostrar()
{
    setWindowTitle(Datos.titulo);
    ui->txtFecha->setText(FechaATexto(Datos.fecha));
    ui->txtImporte->setText(Datos.importe.Texto(2));
    ui->txtAOrdenDe->setText(Datos.aOrdenDe);
    ui->lblAOrdenDe->setVisible(Datos.mostrarAOrdenDe);
    ui->txtAOrdenDe->setVisible(Datos.mostrarAOrdenDe);
    ui->grpComprobante->setVisible(Datos.mostrarNumeroComprobante);
    ui->txtNumero->setText(Datos.numeroComprobante);
    ui->lblSerie->setVisible(Datos.mostrarSerieComprobante);
    ui->txtSerie->setVisible(Datos.mostrarSerieComprobante);
    ui->txtSerie->setText(Datos.serieComprobante);
    ui->grpAnalitica->setVisible(Datos.mostrarBusquedaAnalitica);
    ui->lblAnalitica->setText(Datos.descripcionAnalitica);
    // The search is built only when it is asked for and a service object was given. Each pick
    // updates the copy's analytic and label and re-checks the button.
    if (Datos.mostrarBusquedaAnalitica && m_mutual) {
        m_buscar = std::make_unique<TBuscarAnalitica>(*m_mutual);
        m_buscar->Asociar(ui->frmBusqueda);
        m_buscar->AsignarTipoAnalitica(Datos.tipoAnalitica);
        m_buscar->AlSeleccionar = [this] {
            Datos.idAnalitica = m_buscar->IdAnalitica;
            Datos.descripcionAnalitica = m_buscar->DescripcionAnalitica;
            ui->lblAnalitica->setText(Datos.descripcionAnalitica);
            ActualizarAceptar();
        };
    }
    ActualizarAceptar();
    // The amount is selected and focused so that typing replaces it.
    ui->txtImporte->selectAll();
    ui->txtImporte->setFocus();
}

void TfrmDatosCobroPago::Leer()
{
    Datos.numeroComprobante = ui->txtNumero->text();
    Datos.serieComprobante = ui->txtSerie->text();
    // The payee is read back only when its field is shown, so a hidden field never overwrites the
    // caller's value.
    if (Datos.mostrarAOrdenDe)
        Datos.aOrdenDe = ui->txtAOrdenDe->text();
}

void TfrmDatosCobroPago::ActualizarAceptar()
{
    Leer();
    ui->btnAceptar->setEnabled(Datos.PuedeAceptar(ui->txtImporte->text()));
}

void TfrmDatosCobroPago::Aceptar()
{
    Leer();
    // The same check that enables the button runs again before the date and amount texts are
    // parsed.
    if (!Datos.PuedeAceptar(ui->txtImporte->text()))
        return;
    // A refused date or amount leaves the dialog open.
    if (Datos.Aceptar(ui->txtFecha->text(), ui->txtImporte->text()))
        accept();
}
