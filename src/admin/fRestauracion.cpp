/*
 * Lists the purges that were done, shows the parameters of the selected one, and restores it on a
 * worker. Cargar reads every purge, resolves descriptions through the m_descripciones cache and
 * stores them in hidden item roles. Seleccionada reads only those roles, so showing a selection
 * needs no query. A purge with an id_comprobante is shown as "Con Saldo" in pnlConSaldo, and one
 * without as "Saldo Cero" in pnlSaldoCero. Restaurar runs TThreadRestauracion through
 * EjecutarTrabajoDepuracion, reports any failure afterwards, reloads the list and selects the same
 * row again.
 */
#include "admin/fRestauracion.h"

#include "admin/UHilosDepuracion.h"
#include "admin/fTrabajoDepuracion.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fMensajeSimple.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Hidden values of a row.
enum Dato {
    // The roles start at Qt::UserRole so they do not collide with Qt's display roles. All of them
    // are stored on column 0.
    DId = Qt::UserRole,
    DTipo,
    DDesdeAnalitica,
    DHastaAnalitica,
    DDesdeCuenta,
    DHastaCuenta,
    DHastaFecha,
    DComprobante,
    DIdComprobante,
    DBaja
};

// Used for an empty range bound of a "Saldo Cero" purge. The "Con Saldo" panel shows its values as
// they are.
QString Ninguna(const QString &d)
{
    return d.isEmpty() ? QStringLiteral("(Ninguna)") : d;
}
} // namespace

TfrmRestauracion::TfrmRestauracion(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmRestauracion"));
    setWindowTitle(QStringLiteral("Restauración"));
    resize(760, 520);
    auto *caja = new QVBoxLayout(this);
    caja->addWidget(new QLabel(QStringLiteral("Depuraciones realizadas")));
    lvDepuraciones = Nombrado(new QTreeWidget, "lvDepuraciones");
    lvDepuraciones->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Tipo"),
                                     QStringLiteral("Realizada"), QStringLiteral("Baja")});
    lvDepuraciones->setRootIsDecorated(false);
    lvDepuraciones->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    caja->addWidget(lvDepuraciones, 1);
    gbParametros = Nombrado(new QGroupBox(QStringLiteral("Parámetros")), "gbParametros");
    auto *paneles = new QVBoxLayout(gbParametros);
    auto panel = [&](const char *nombre,
                     std::initializer_list<std::pair<const char *, QLabel **>> filas) {
        // Builds a named widget with a form layout and one selectable label per row, and adds it
        // to the group box. It writes each label into the member whose address is given, so those
        // members are only valid after the call.
        auto *w = Nombrado(new QWidget, nombre);
        auto *f = new QFormLayout(w);
        for (const auto &[rotulo, valor] : filas) {
            *valor = new QLabel;
            (*valor)->setTextInteractionFlags(Qt::TextSelectableByMouse);
            f->addRow(QString::fromUtf8(rotulo), *valor);
        }
        paneles->addWidget(w);
        return w;
    };
    // Both panels live in the group box. Seleccionada shows at most one of them and hides both
    // when nothing is selected.
    pnlSaldoCero = panel("pnlSaldoCero", {{"Tipo de Analítica:", &lblTipo},
                                          {"Desde Analítica:", &lblDesdeAnalitica},
                                          {"Hasta Analítica:", &lblHastaAnalitica},
                                          {"Desde Cuenta Contable:", &lblDesdeCuenta},
                                          {"Hasta Cuenta Contable:", &lblHastaCuenta},
                                          {"Hasta Fecha:", &lblHastaFecha}});
    pnlConSaldo = panel("pnlConSaldo", {{"Tipo de Analítica:", &lblTipoCS},
                                        {"Analítica:", &lblAnaliticaCS},
                                        {"Cuenta Contable:", &lblCuentaCS},
                                        {"Comprobante:", &lblComprobanteCS},
                                        {"Hasta Fecha:", &lblHastaFechaCS}});
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    lblDesdeAnalitica->setObjectName(QStringLiteral("lblDesdeAnalitica"));
    lblComprobanteCS->setObjectName(QStringLiteral("lblComprobanteCS"));
    caja->addWidget(gbParametros);
    auto *botones = new QHBoxLayout;
    btnRestaurar = Nombrado(new QPushButton(QStringLiteral("&Restaurar")), "btnRestaurar");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("&Salir")), "btnSalir");
    botones->addStretch();
    botones->addWidget(btnRestaurar);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);
    connect(lvDepuraciones, &QTreeWidget::itemSelectionChanged, this,
            &TfrmRestauracion::Seleccionada);
    connect(btnRestaurar, &QPushButton::clicked, this, &TfrmRestauracion::Restaurar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmRestauracion::~TfrmRestauracion()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmRestauracion::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmRestauracion::Preparar(const QStringList &)
{
    // The cache is emptied on each Preparar but kept across the Cargar that follows a restore.
    m_descripciones.clear();
    return Cargar();
}

// leer runs only on a miss, and its result is stored even when empty. For example, the first
// "TIPO|3" queries the database and later ones return the stored text.
QString TfrmRestauracion::Descripcion(const QString &clave, const std::function<QString()> &leer)
{
    auto i = m_descripciones.constFind(clave);
    if (i != m_descripciones.constEnd())
        return *i;
    return m_descripciones[clave] = leer();
}

bool TfrmRestauracion::Cargar()
{
    TCursorEspera espera;
    {
        // Blocking the signal stops Seleccionada from running on the clear. It is then called once
        // to hide both panels and disable Restaurar.
        QSignalBlocker b(lvDepuraciones);
        lvDepuraciones->clear();
    }
    Seleccionada();
    try {
        TServicioDepuracion s(Mutual());
        CMutual &m = Mutual();
        auto r = s.ListarDepuraciones();
        QSignalBlocker b(lvDepuraciones);
        for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
            auto v = [f](const char *c) { return Valor(f, QLatin1String(c)); };
            const QString tipo = v("tipo_analitica");
            auto analitica = [&](const QString &id) {
                if (id.isEmpty())
                    return QString();
                // Keys are prefixed so the three kinds of lookup cannot collide. Analytics are
                // keyed by type and id together, because the same id may exist under different
                // types.
                return Descripcion(tipo + QLatin1Char('|') + id,
                                   [&] { return m.DescripcionAnalitica(tipo, id); });
            };
            auto cuenta = [&](const QString &id) {
                if (id.isEmpty())
                    return QString();
                return Descripcion(QStringLiteral("CTA|") + id, [&] {
                    return s.DescripcionPorCodigo(id, QStringLiteral("id_cuenta_contable"),
                                                  QString(), QStringLiteral("cuentas_contables"));
                });
            };
            // The presence of a voucher is the only thing that decides the kind of purge, both
            // here and in Seleccionada.
            const bool conSaldo = !v("id_comprobante").isEmpty();
            auto *item = new QTreeWidgetItem(lvDepuraciones);
            item->setText(0, v("id_depuracion"));
            item->setText(1, conSaldo ? QStringLiteral("Con Saldo") : QStringLiteral("Saldo Cero"));
            item->setText(2, v("fh_realizacion"));
            item->setText(3, v("fh_baja"));
            item->setData(0, DId, v("id_depuracion"));
            item->setData(0, DTipo, Descripcion(QStringLiteral("TIPO|") + tipo, [&] {
                              return s.DescripcionPorCodigo(
                                  tipo, QStringLiteral("id_tipo_analitica"), QString(),
                                  QStringLiteral("tipo_analitica"));
                          }));
            item->setData(0, DDesdeAnalitica, analitica(v("desde_analitica")));
            item->setData(0, DHastaAnalitica, analitica(v("hasta_analitica")));
            item->setData(0, DDesdeCuenta, cuenta(v("desde_cta_contable")));
            item->setData(0, DHastaCuenta, cuenta(v("hasta_cta_contable")));
            item->setData(0, DHastaFecha, v("hasta_fecha"));
            item->setData(0, DIdComprobante, v("id_comprobante"));
            item->setData(0, DBaja, v("fh_baja"));
            if (conSaldo) {
                const QString numero = v("nro_comprob");
                // An empty voucher number is passed as -1; any other is converted with toLongLong.
                item->setData(0, DComprobante,
                              m.TextoNumeroComprobante(v("id_tipo_comprob"), v("letra_comprob"), -1,
                                                       numero.isEmpty() ? -1 : numero.toLongLong(),
                                                       v("nro_sucursal")));
            }
        }
    } catch (const Exception &e) {
        // Rows added before the failure stay in the list.
        MostrarFallo(this, QStringLiteral("No se pudieron cargar las depuraciones"), e);
        return false;
    }
    return true;
}

void TfrmRestauracion::Seleccionada()
{
    QTreeWidgetItem *item = lvDepuraciones->currentItem();
    // The current item may outlive the selection, so only a current row that is also selected
    // counts.
    if (item && !item->isSelected())
        item = nullptr;
    const bool conSaldo = item && !item->data(0, DIdComprobante).toString().isEmpty();
    pnlSaldoCero->setVisible(item && !conSaldo);
    pnlConSaldo->setVisible(item && conSaldo);
    for (QLabel *l :
         {lblTipo, lblDesdeAnalitica, lblHastaAnalitica, lblDesdeCuenta, lblHastaCuenta,
          lblHastaFecha, lblTipoCS, lblAnaliticaCS, lblCuentaCS, lblComprobanteCS, lblHastaFechaCS})
        l->clear();
    // Only rows without fh_baja can be restored, so a purge that already shows a "Baja" time
    // cannot be restored again.
    btnRestaurar->setEnabled(item && item->data(0, DBaja).toString().isEmpty());
    if (!item)
        return;
    auto d = [item](int rol) { return item->data(0, rol).toString(); };
    if (conSaldo) {
        lblTipoCS->setText(d(DTipo));
        // A "Con Saldo" purge keeps its single analytic and account in the "desde" roles.
        lblAnaliticaCS->setText(d(DDesdeAnalitica));
        lblCuentaCS->setText(d(DDesdeCuenta));
        lblComprobanteCS->setText(d(DComprobante));
        lblHastaFechaCS->setText(d(DHastaFecha));
    } else {
        lblTipo->setText(d(DTipo));
        lblDesdeAnalitica->setText(Ninguna(d(DDesdeAnalitica)));
        lblHastaAnalitica->setText(Ninguna(d(DHastaAnalitica)));
        lblDesdeCuenta->setText(Ninguna(d(DDesdeCuenta)));
        lblHastaCuenta->setText(Ninguna(d(DHastaCuenta)));
        lblHastaFecha->setText(d(DHastaFecha));
    }
}

void TfrmRestauracion::Restaurar()
{
    QTreeWidgetItem *item = lvDepuraciones->currentItem();
    if (!btnRestaurar->isEnabled() || !item)
        return;
    const QString id = item->data(0, DId).toString();
    // The worker is created outside the block, so Falla can be read after the message window and
    // the wait cursor are gone.
    TThreadRestauracion hilo(Mutual(), id);
    {
        TCursorEspera espera;
        TfrmMensajeSimple ventana(this);
        ventana.setWindowTitle(QStringLiteral("Restaurando"));
        ventana.AsignarMensaje(
            QStringLiteral("Restaurando. Esta operación puede tardar varios minutos."));
        EjecutarTrabajoDepuracion(this, hilo, ventana);
    }
    // The worker's failure is rethrown here so it can be shown. Anything that is not a
    // std::exception gets a generic message.
    if (auto falla = hilo.Falla()) {
        try {
            std::rethrow_exception(falla);
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudo restaurar la depuración"), e);
        } catch (...) {
            MostrarFallo(this, QStringLiteral("No se pudo restaurar la depuración"),
                         Exception(QStringLiteral("Error desconocido")));
        }
    }
    // The list is reloaded even after a failure, so it matches what is stored. Reloading drops the
    // selection, which is why the loop below is needed.
    Cargar();
    // The restored row stays in view, selected, with its "Baja" time.
    for (int i = 0; i < lvDepuraciones->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *f = lvDepuraciones->topLevelItem(i); f->text(0) == id) {
            // Column 0 holds the same id_depuracion that DId stores, so matching on its text finds
            // the row.
            lvDepuraciones->setCurrentItem(f);
            break;
        }
}
