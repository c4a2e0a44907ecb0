/*
 * Runs the purge of TDepuracionSaldoCero. The user picks an analytic type, a cutoff date and,
 * optionally, a from and a to limit for analytic subjects and for accounts, each found with the
 * generic search. Habilitar keeps Depurar enabled only when a type is chosen and every checked
 * limit has a code. Depurar fills the parameters and runs a TThreadDepuracion behind a progress
 * dialog, which the thread feeds through queued calls. It then reports the failure, the
 * cancellation or the count of movements.
 */
#include "admin/fDepuracion.h"

#include "admin/UHilosDepuracion.h"
#include "admin/fTrabajoDepuracion.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fBusquedaGenerica.h"
#include "ui/fDialogoProgreso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Sets the object name and returns the widget, so creating and naming fit in one expression.
template <class W> W *Nombrado(W *w, const QString &nombre)
{
    w->setObjectName(nombre);
    return w;
}
} // namespace

TfrmDepuracion::TfrmDepuracion(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmDepuracion"));
    setWindowTitle(QStringLiteral("Depuración"));
    auto *caja = new QVBoxLayout(this);
    auto *arriba = new QFormLayout;
    cbTipoAnalitica = Nombrado(new QComboBox, QStringLiteral("cbTipoAnalitica"));
    dtpHastaFecha = Nombrado(new QDateEdit, QStringLiteral("dtpHastaFecha"));
    dtpHastaFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpHastaFecha->setCalendarPopup(true);
    arriba->addRow(QStringLiteral("Tipo de Analítica:"), cbTipoAnalitica);
    arriba->addRow(QStringLiteral("Hasta Fecha:"), dtpHastaFecha);
    caja->addLayout(arriba);
    // The four limits are indexed in this order, analytic pair first, with i = g*2 + j; group 1,
    // row 1 gives index 3, the last name. The destino array in Depurar follows the same order.
    const char *nombres[4] = {"DesdeAnalitica", "HastaAnalitica", "DesdeCuenta", "HastaCuenta"};
    for (int g = 0; g < 2; ++g) {
        auto *grupo =
            new QGroupBox(g == 0 ? QStringLiteral("Analítica") : QStringLiteral("Cuenta Contable"));
        grupo->setObjectName(g == 0 ? QStringLiteral("gbAnalitica") : QStringLiteral("gbCuenta"));
        auto *rejilla = new QGridLayout(grupo);
        for (int j = 0; j < 2; ++j) {
            const int i = g * 2 + j;
            const QString n = QLatin1String(nombres[i]);
            chLimite[i] =
                Nombrado(new QCheckBox(j == 0 ? QStringLiteral("Desde") : QStringLiteral("Hasta")),
                         QStringLiteral("ch") + n);
            txtLimite[i] = Nombrado(new QLineEdit, QStringLiteral("txt") + n);
            txtLimite[i]->setReadOnly(true);
            txtLimite[i]->setMinimumWidth(320);
            btnBuscar[i] = Nombrado(new QPushButton(QStringLiteral("Buscar...")),
                                    QStringLiteral("btnBuscar") + n);
            rejilla->addWidget(chLimite[i], j, 0);
            rejilla->addWidget(txtLimite[i], j, 1);
            rejilla->addWidget(btnBuscar[i], j, 2);
            // Each lambda captures its own index, so one Marcado and one Buscar serve all four
            // rows.
            connect(chLimite[i], &QCheckBox::toggled, this, [this, i] { Marcado(i); });
            connect(btnBuscar[i], &QPushButton::clicked, this, [this, i] { Buscar(i); });
        }
        caja->addWidget(grupo);
    }
    auto *botones = new QHBoxLayout;
    btnDepurar =
        Nombrado(new QPushButton(QStringLiteral("&Depurar")), QStringLiteral("btnDepurar"));
    btnSalir = Nombrado(new QPushButton(QStringLiteral("&Salir")), QStringLiteral("btnSalir"));
    botones->addStretch();
    botones->addWidget(btnDepurar);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);
    connect(cbTipoAnalitica, &QComboBox::currentIndexChanged, this, [this] {
        // Subjects of another type mean nothing for the new one.
        for (int i : {DesdeAnalitica, HastaAnalitica}) {
            m_codigos[i].clear();
            txtLimite[i]->clear();
        }
        Habilitar();
    });
    connect(btnDepurar, &QPushButton::clicked, this, &TfrmDepuracion::Depurar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmDepuracion::~TfrmDepuracion()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmDepuracion::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmDepuracion::Preparar(const QStringList &)
{
    // The wait cursor covers the whole preparation, including the read of the type list.
    TCursorEspera espera;
    for (int i = 0; i < 4; ++i) {
        // Signals are blocked so that unchecking does not run Marcado and Habilitar before the
        // type list is ready.
        QSignalBlocker b(chLimite[i]);
        chLimite[i]->setChecked(false);
        txtLimite[i]->clear();
        m_codigos[i].clear();
    }
    dtpHastaFecha->setDate(QDate::currentDate());
    {
        // With signals on, clearing the combo would run the type-change handler.
        QSignalBlocker b(cbTipoAnalitica);
        cbTipoAnalitica->clear();
    }
    try {
        // The purge type's definition, used later to limit the accounts the search offers.
        m_tipoDepuracion = Mutual().Definicion(QStringLiteral("TDEP_SALDOCERO"));
        QSignalBlocker b(cbTipoAnalitica);
        // Each pair shows its second value, and its first is kept as item data and sent as the
        // type.
        for (const auto &t : TServicioDepuracion(Mutual()).ListarTiposAnalitica())
            cbTipoAnalitica->addItem(t.second, t.first);
        // No type is chosen at start, so the analytic limits and Depurar stay disabled until the
        // user picks one.
        cbTipoAnalitica->setCurrentIndex(-1);
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar los tipos de analítica"), e);
        // Returns false when the types could not be listed.
        return false;
    }
    Habilitar();
    return true;
}

void TfrmDepuracion::Marcado(int i)
{
    // Unchecking drops the chosen code too, so a later check starts from an empty limit.
    if (!chLimite[i]->isChecked()) {
        m_codigos[i].clear();
        txtLimite[i]->clear();
    }
    Habilitar();
}

void TfrmDepuracion::Habilitar()
{
    const bool tipo = cbTipoAnalitica->currentIndex() >= 0;
    bool completo = tipo;
    for (int i = 0; i < 4; ++i) {
        const bool analitica = i < DesdeCuenta;
        // Account limits never depend on the type, while analytic ones need a type chosen; a
        // search button also needs its box checked.
        chLimite[i]->setEnabled(!analitica || tipo);
        btnBuscar[i]->setEnabled(chLimite[i]->isChecked() && (!analitica || tipo));
        // For example, with a type chosen and the account Desde checked but not yet searched, its
        // code is empty, completo turns false and Depurar stays off.
        if (chLimite[i]->isChecked() && m_codigos[i].isEmpty())
            completo = false;
    }
    btnDepurar->setEnabled(completo);
}

void TfrmDepuracion::Buscar(int i)
{
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    // Analytic subjects are searched within the chosen type, and accounts in the accounts table,
    // limited to those of this purge's type.
    if (i < DesdeCuenta) {
        busqueda.AsignarTipoAnalitica(cbTipoAnalitica->currentData().toString());
    } else {
        busqueda.ModoTabla(true);
        busqueda.AsignarTabla(QStringLiteral("cuentas_contables"));
        busqueda.AsignarCampos(QStringLiteral("id_cuenta_contable"), QStringLiteral("descripcion"));
        busqueda.AgregarCondicion(QStringLiteral("tipo_depuracion"), m_tipoDepuracion);
    }
    // A cancelled search or an empty code keeps the previous limit.
    if (busqueda.exec() != QDialog::Accepted || busqueda.ResultadoCodigo().isEmpty())
        return;
    m_codigos[i] = busqueda.ResultadoCodigo();
    txtLimite[i]->setText(busqueda.ResultadoCodigo() + QStringLiteral(" - ") +
                          busqueda.ResultadoDescripcion());
    Habilitar();
}

void TfrmDepuracion::Depurar()
{
    // This is the same test the button shows, so a direct call with an incomplete form does
    // nothing.
    if (!btnDepurar->isEnabled())
        return;
    TDepuracionSaldoCero::TParametros p;
    p.tipo = cbTipoAnalitica->currentData().toString();
    QString *destino[4] = {&p.desdeAnalitica, &p.hastaAnalitica, &p.desdeCuenta, &p.hastaCuenta};
    // Unchecked limits stay empty in the parameters.
    for (int i = 0; i < 4; ++i)
        if (chLimite[i]->isChecked())
            *destino[i] = m_codigos[i];
    p.fecha = dtpHastaFecha->date();
    // The group size is overridden only when positive; otherwise the parameters' own value stays.
    if (m_sujetosPorGrupo > 0)
        p.sujetosPorGrupo = m_sujetosPorGrupo;
    // The group list goes to the workstation's folder, where the program may write.
    TThreadDepuracion hilo(Mutual(), p, QFileInfo(Mutual().RutaOrbeliaIni()).absolutePath());

    TfrmDialogoProgreso dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Progreso"));
    dialogo.AsignarLeyenda(QStringLiteral("Preparando..."));
    // A 0 to 0 range shows a busy bar until the group count is known.
    dialogo.Barra()->setRange(0, 0);
    // Cancel only asks the thread to end. The button is disabled, so the request is made once, and
    // later group updates no longer change the legend.
    dialogo.AsignarAlCancelar([&hilo, &dialogo] {
        dialogo.AsignarLeyenda(QStringLiteral("Cancelando..."));
        dialogo.acCancelar->setEnabled(false);
        hilo.Terminar();
    });
    // The callbacks run on the purge thread. Each one posts its work to the dialog's thread, and
    // the QPointer drops the update once the dialog has been destroyed.
    QPointer<TfrmDialogoProgreso> d(&dialogo);
    hilo.AlIniciarGrupos = [d](int n) {
        QMetaObject::invokeMethod(
            d.data(),
            [d, n] {
                // std::max keeps a real range when there are no groups: n = 0 gives 0 to 1 instead
                // of the busy 0 to 0.
                if (d)
                    d->Barra()->setRange(0, std::max(n, 1));
            },
            Qt::QueuedConnection);
    };
    hilo.AlGrupo = [d](int k, int n) {
        QMetaObject::invokeMethod(
            d.data(),
            [d, k, n] {
                // After a cancel the legend stays on Cancelando...
                if (!d || !d->acCancelar->isEnabled())
                    return;
                d->AsignarLeyenda(QStringLiteral("Procesando grupo %1 de %2").arg(k).arg(n));
                // The value counts the groups done: for k = 1 and n = 5 the legend reads 1 de 5
                // and the bar sits at 0 of 5.
                d->Barra()->setValue(k - 1);
            },
            Qt::QueuedConnection);
    };
    EjecutarTrabajoDepuracion(this, hilo, dialogo);
    Habilitar();
    // A failure stored by the thread is rethrown here only to read its message; anything that is
    // not a std::exception gets a generic one.
    if (auto falla = hilo.Falla()) {
        try {
            std::rethrow_exception(falla);
        } catch (const std::exception &e) {
            MostrarFallo(this, QStringLiteral("No se pudo realizar la depuración"), e);
        } catch (...) {
            MostrarFallo(this, QStringLiteral("No se pudo realizar la depuración"),
                         Exception(QStringLiteral("Error desconocido")));
        }
        return;
    }
    // The progress window just closes: without a word the user cannot tell a finished purge
    // from a cancelled one.
    const TDepuracionSaldoCero &hecha = hilo.Depuracion();
    // The count reported is LineasMarcadas of the finished purge.
    Dialogos::Mensaje(
        hecha.Cancelada()
            ? QStringLiteral("La depuración fue cancelada; no se depuró ningún movimiento")
            : QStringLiteral("Depuración finalizada. Movimientos depurados: %1")
                  .arg(hecha.LineasMarcadas()),
        windowTitle(), Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
}
