#include "members/frBusquedaSocio.h"

#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "members/fsearch.h"

TframeBusquedaSocio::TframeBusquedaSocio(QWidget *padre) : QWidget(padre)
{
    setupUi(this);
    connect(txtCodigo, &QLineEdit::editingFinished, this, &TframeBusquedaSocio::CodigoIngresado);
    connect(btnBuscar, &QPushButton::clicked, this, &TframeBusquedaSocio::Buscar);
}

CMutual &TframeBusquedaSocio::Mutual() const
{
    CMutual *m = m_mutual ? m_mutual : MutualActual();
    if (!m)
        throw EMutualError(QStringLiteral("No hay conexión con la base de datos"));
    return *m;
}

QString TframeBusquedaSocio::Titulo() const
{
    const QString t = window()->windowTitle();
    return t.isEmpty() ? QStringLiteral("Orbelia") : t;
}

void TframeBusquedaSocio::AsignarCodigoSocio(const QString &codigo)
{
    if (codigo.isEmpty()) {
        m_codigo.clear();
        txtCodigo->clear();
        txtNombre->clear();
        if (OnSocioChange)
            OnSocioChange();
        return;
    }
    try {
        TServicioSocios servicio(Mutual());
        auto fila = servicio.BuscarSocio(codigo);
        if (!fila) {
            MensajeError(QStringLiteral("El socio con código %1 no existe").arg(codigo), Titulo());
            txtCodigo->setText(m_codigo);
            return;
        }
        m_codigo = codigo;
        txtCodigo->setText(codigo);
        txtNombre->setText(Valor(fila.get(), QStringLiteral("descripcion")));
    } catch (const Exception &e) {
        MensajeError(
            QStringLiteral("%1. %2").arg(
                QStringLiteral("No se pudo buscar información sobre el socio"), e.Mensaje()),
            Titulo());
        txtCodigo->setText(m_codigo);
        return;
    }
    if (OnSocioChange)
        OnSocioChange();
}

void TframeBusquedaSocio::CodigoIngresado()
{
    const QString codigo = txtCodigo->text().trimmed();
    if (codigo != m_codigo)
        AsignarCodigoSocio(codigo);
}

void TframeBusquedaSocio::Buscar()
{
    Tfrmsearch busqueda(this);
    busqueda.AsignarMutual(m_mutual);
    QString elegido;
    busqueda.AlSeleccionar = [&](const cRecSet *fila) {
        elegido = Valor(fila, QStringLiteral("id_analitica"));
    };
    if (busqueda.exec() == QDialog::Accepted && !elegido.isEmpty())
        AsignarCodigoSocio(elegido);
}
