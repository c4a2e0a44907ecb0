#include "members/fsearch.h"

#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "shell/UCursorEspera.h"
#include "shell/UListaReporte.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Grey: another employer's member; green: choosable; red: has left.
QIcon IconoColor(const QColor &color)
{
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
    setupUi(this);
    PrepararListaReporte(lvSearch,
                         {QStringLiteral("Nro Legajo"), QStringLiteral("Apellido"),
                          QStringLiteral("Nombre"), QStringLiteral("Dependencia"),
                          QStringLiteral("Código")},
                         {80, 140, 140, 160, 80});
    AsignarIconosLista(lvSearch, {IconoColor(Qt::gray), IconoColor(QColor(0, 150, 0)),
                                  IconoColor(QColor(200, 0, 0))});
    connect(sbSearch, &QToolButton::clicked, this, &Tfrmsearch::sbSearchClick);
    connect(txtSearchNombre, &QLineEdit::textChanged, this, &Tfrmsearch::ActualizarBoton);
    connect(txtSearchNombre, &QLineEdit::returnPressed, this, [this] {
        if (sbSearch->isEnabled())
            sbSearchClick();
    });
    connect(btnSeleccionar, &QPushButton::clicked, this, &Tfrmsearch::Seleccionar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvSearch, &QTreeWidget::itemDoubleClicked, this, &Tfrmsearch::Seleccionar);
    lvSearch->installEventFilter(this);
    ActualizarBoton();
}

Tfrmsearch::~Tfrmsearch() = default;

bool Tfrmsearch::Preparar(const QStringList &)
{
    return true;
}

CMutual &Tfrmsearch::Mutual() const
{
    CMutual *m = m_mutual ? m_mutual : MutualActual();
    if (!m)
        throw EMutualError(QStringLiteral("No hay conexión con la base de datos"));
    return *m;
}

void Tfrmsearch::ActualizarBoton()
{
    sbSearch->setEnabled(!txtSearchNombre->text().isEmpty());
}

void Tfrmsearch::showEvent(QShowEvent *e)
{
    txtSearchNombre->clear();
    lvSearch->clear();
    m_resultados.reset();
    txtSearchNombre->setFocus();
    TNewForm::showEvent(e);
}

void Tfrmsearch::hideEvent(QHideEvent *e)
{
    m_resultados.reset();
    TNewForm::hideEvent(e);
}

bool Tfrmsearch::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == lvSearch && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Seleccionar();
            return true;
        }
    }
    return TNewForm::eventFilter(objeto, evento);
}

void Tfrmsearch::sbSearchClick()
{
    lvSearch->clear();
    {
        TCursorEspera espera;
        HabilitarControles(this, false);
        m_resultados.reset();
        try {
            TServicioSocios servicio(Mutual());
            const QString texto = txtSearchNombre->text();
            if (rbLegajo->isChecked())
                m_resultados = servicio.BuscarSociosPorLegajo(texto);
            else if (rbCodigo->isChecked())
                m_resultados = servicio.BuscarSocio(texto);
            else
                m_resultados = servicio.BuscarSociosPorNombre(texto);
            if (!m_resultados) {
                MensajeAdvertencia(
                    QStringLiteral("Ningún socio cumple con el criterio de búsqueda"),
                    windowTitle());
            }
            const TSessionBase *sesion = Mutual().Sesion();
            int n = 0;
            for (const cRecSet *r = m_resultados.get(); r; r = r->Siguiente(), ++n) {
                int icono = IconoAjeno;
                try {
                    if (!Valor(r, QStringLiteral("fecha_baja")).isEmpty())
                        icono = IconoBaja;
                    else if (sesion && sesion->TieneDependencia(Valor(r, QStringLiteral("descri"))))
                        icono = IconoElegible;
                } catch (const Exception &) {
                    icono = IconoAjeno;
                }
                AgregarItem(lvSearch, r->Valor(QStringLiteral("legajo")),
                            {r->Valor(QStringLiteral("apellido")),
                             r->Valor(QStringLiteral("nombre")), r->Valor(QStringLiteral("descri")),
                             r->Valor(QStringLiteral("id_analitica"))},
                            icono, n);
            }
        } catch (const EMutualError &e) {
            MensajeAdvertencia(QStringLiteral("%1. %2").arg(
                                   QStringLiteral("No se pudieron listar los socios"), e.Mensaje()),
                               windowTitle());
        }
        HabilitarControles(this, true);
        ActualizarBoton();
    }
    for (int i = 0; i < lvSearch->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvSearch->topLevelItem(i);
        if (IconoItem(item) == IconoElegible) {
            SeleccionarItem(item);
            lvSearch->setFocus();
            return;
        }
    }
    if (lvSearch->topLevelItemCount() == 0)
        txtSearchNombre->setFocus();
}

void Tfrmsearch::Seleccionar()
{
    QTreeWidgetItem *item = ItemSeleccionado(lvSearch);
    if (!item) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar un item de la lista"), windowTitle());
        return;
    }
    const int icono = IconoItem(item);
    if (!(icono == IconoElegible || (icono == IconoBaja && PermitirBajas)))
        return;
    if (AlSeleccionar) {
        try {
            AlSeleccionar(RegistroN(m_resultados.get(), DatoItem(item).toInt()));
        } catch (const EMutualError &e) {
            MensajeError(QStringLiteral("%1. %2").arg(
                             QStringLiteral("No se pudo cambiar el socio activo"), e.Mensaje()),
                         windowTitle());
            return;
        }
    }
    accept();
}
