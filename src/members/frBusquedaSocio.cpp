/*
 * Lets a form pick a member by code. A code typed and confirmed with Enter or by leaving the
 * field, or one chosen in the search dialog, goes to AsignarCodigoSocio. That method looks it up
 * through the member service, shows the name and keeps the code in m_codigo. m_codigo always holds
 * the last accepted code, so an unchanged code is not looked up again and a refused one is put
 * back.
 */
#include "members/frBusquedaSocio.h"

#include "ui_frBusquedaSocio.h"

#include "ui/UNewForm.h"

#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "members/fsearch.h"

#include <QKeyEvent>

TframeBusquedaSocio::TframeBusquedaSocio(QWidget *padre) : QWidget(padre)
{
    ui = std::make_unique<Ui::TframeBusquedaSocio>();
    ui->setupUi(this);
    connect(ui->txtCodigo, &QLineEdit::editingFinished, this,
            &TframeBusquedaSocio::CodigoIngresado);
    ui->txtCodigo->installEventFilter(this);
    connect(ui->btnBuscar, &QPushButton::clicked, this, &TframeBusquedaSocio::Buscar);
}

CMutual &TframeBusquedaSocio::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

QString TframeBusquedaSocio::Titulo() const
{
    const QString t = window()->windowTitle();
    return t.isEmpty() ? QStringLiteral("Orbelia") : t;
}

void TframeBusquedaSocio::AsignarCodigoSocio(const QString &codigo)
{
    // Clearing also fires OnSocioChange, so the owner learns that no member is chosen.
    if (codigo.isEmpty()) {
        m_codigo.clear();
        ui->txtCodigo->clear();
        ui->txtNombre->clear();
        if (OnSocioChange)
            OnSocioChange();
        return;
    }
    try {
        TServicioSocios servicio(Mutual());
        auto fila = servicio.BuscarSocio(codigo);
        if (!fila) {
            // The code goes back before the message: the message takes the focus, and the
            // field's end of editing must not read the wrong code a second time.
            ui->txtCodigo->setText(m_codigo);
            MensajeError(QStringLiteral("El socio con código %1 no existe").arg(codigo), Titulo());
            return;
        }
        m_codigo = codigo;
        ui->txtCodigo->setText(codigo);
        ui->txtNombre->setText(Valor(fila.get(), QStringLiteral("descripcion")));
    } catch (const Exception &e) {
        // A failed lookup puts the last accepted code back before the message, as the not-found
        // case does.
        ui->txtCodigo->setText(m_codigo);
        MensajeError(ConContexto(QStringLiteral("No se pudo buscar información sobre el socio"),
                                 e.Mensaje()),
                     Titulo());
        return;
    }
    if (OnSocioChange)
        OnSocioChange();
}

bool TframeBusquedaSocio::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter in the code loads the member and goes no further: the form around the frame must
    // not take it for its default button.
    if (objeto == ui->txtCodigo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            CodigoIngresado();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TframeBusquedaSocio::CodigoIngresado()
{
    const QString codigo = ui->txtCodigo->text().trimmed();
    // Enter followed by the end of editing would pass the same code twice; comparing with m_codigo
    // looks it up once. The text is trimmed first, so " 123 " counts as "123".
    if (codigo != m_codigo)
        AsignarCodigoSocio(codigo);
}

void TframeBusquedaSocio::Buscar()
{
    Tfrmsearch busqueda(this);
    busqueda.AsignarMutual(m_mutual);
    QString elegido;
    // The dialog hands over the chosen row before it closes; its code is loaded only when the
    // dialog was accepted with a code.
    busqueda.AlSeleccionar = [&](const cRecSet *fila) {
        elegido = Valor(fila, QStringLiteral("id_analitica"));
    };
    if (busqueda.exec() == QDialog::Accepted && !elegido.isEmpty())
        AsignarCodigoSocio(elegido);
}

TframeBusquedaSocio::~TframeBusquedaSocio()
{
    DesconectarDeHijos(this);
}

QString TframeBusquedaSocio::NombreSocio() const
{
    return ui->txtNombre->text();
}
