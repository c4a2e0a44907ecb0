/*
 * Runs the "Depuración con Saldo" dialog in one fixed order: choose a type of analytic, pick an
 * analytic and an account through generic searches, compute the balance, then purge. The chosen
 * codes are kept in m_analitica and m_cuenta, and the computed balance in m_saldo. Any change to
 * what the balance depends on (type, date, analytic or account) goes through OlvidarSaldo, which
 * drops the balance and calls Habilitar. Habilitar sets the enabled state of the search, compute
 * and purge buttons from that state. CalcularSaldo and Depurar check their own button first, so
 * calls made from code follow the same order as clicks.
 */
#include "admin/fDepuracionConSaldo.h"

#include "admin/UDepuracion.h"
#include "core/uFunciones.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"
#include "ui/fBusquedaGenerica.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Names the widget and returns it, so a widget can be created, named and stored in one expression.
template <class W> W *Nombrado(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}
} // namespace

TfrmDepuracionConSaldo::TfrmDepuracionConSaldo(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmDepuracionConSaldo"));
    setWindowTitle(QStringLiteral("Depuración con Saldo"));
    auto *caja = new QVBoxLayout(this);
    auto *rejilla = new QGridLayout;
    cbTipoAnalitica = Nombrado(new QComboBox, "cbTipoAnalitica");
    dtpHastaFecha = Nombrado(new QDateEdit, "dtpHastaFecha");
    dtpFechaContable = Nombrado(new QDateEdit, "dtpFechaContable");
    for (QDateEdit *f : {dtpHastaFecha, dtpFechaContable}) {
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->setCalendarPopup(true);
    }
    txtAnalitica = Nombrado(new QLineEdit, "txtAnalitica");
    txtCuentaContable = Nombrado(new QLineEdit, "txtCuentaContable");
    txtSaldo = Nombrado(new QLineEdit, "txtSaldo");
    for (QLineEdit *t : {txtAnalitica, txtCuentaContable, txtSaldo})
        t->setReadOnly(true);
    txtAnalitica->setMinimumWidth(320);
    txtSaldo->setAlignment(Qt::AlignRight);
    btnBuscarAnalitica =
        Nombrado(new QPushButton(QStringLiteral("Buscar...")), "btnBuscarAnalitica");
    btnBuscarCuenta = Nombrado(new QPushButton(QStringLiteral("Buscar...")), "btnBuscarCuenta");
    int fila = 0;
    // Adds one grid row: the label goes in column 0, the field in column 1 and the optional button
    // in column 2. It then advances the shared counter fila, so rows appear in call order.
    auto linea = [&](const QString &rotulo, QWidget *campo, QWidget *boton = nullptr) {
        rejilla->addWidget(new QLabel(rotulo), fila, 0);
        rejilla->addWidget(campo, fila, 1);
        if (boton)
            rejilla->addWidget(boton, fila, 2);
        ++fila;
    };
    linea(QStringLiteral("Tipo de Analítica:"), cbTipoAnalitica);
    linea(QStringLiteral("Hasta Fecha:"), dtpHastaFecha);
    linea(QStringLiteral("Analítica:"), txtAnalitica, btnBuscarAnalitica);
    linea(QStringLiteral("Cuenta Contable:"), txtCuentaContable, btnBuscarCuenta);
    linea(QStringLiteral("Saldo:"), txtSaldo);
    linea(QStringLiteral("Fecha contable:"), dtpFechaContable);
    caja->addLayout(rejilla);
    auto *botones = new QHBoxLayout;
    btnCalcularSaldo =
        Nombrado(new QPushButton(QStringLiteral("Calcular saldo")), "btnCalcularSaldo");
    btnDepurar = Nombrado(new QPushButton(QStringLiteral("&Depurar")), "btnDepurar");
    btnSalir = Nombrado(new QPushButton(QStringLiteral("&Salir")), "btnSalir");
    botones->addWidget(btnCalcularSaldo);
    botones->addStretch();
    botones->addWidget(btnDepurar);
    botones->addWidget(btnSalir);
    caja->addLayout(botones);

    // Analytics are searched within the chosen type, so a new type drops the chosen analytic. The
    // account is kept because BuscarCuenta does not depend on the type.
    connect(cbTipoAnalitica, &QComboBox::currentIndexChanged, this, [this] {
        m_analitica.clear();
        txtAnalitica->clear();
        OlvidarSaldo();
    });
    // The balance is computed up to dtpHastaFecha, so a new date makes it stale. dtpFechaContable
    // has no handler because it is only read by Depurar.
    connect(dtpHastaFecha, &QDateEdit::dateChanged, this, [this] { OlvidarSaldo(); });
    connect(btnBuscarAnalitica, &QPushButton::clicked, this,
            &TfrmDepuracionConSaldo::BuscarAnalitica);
    connect(btnBuscarCuenta, &QPushButton::clicked, this, &TfrmDepuracionConSaldo::BuscarCuenta);
    connect(btnCalcularSaldo, &QPushButton::clicked, this, &TfrmDepuracionConSaldo::CalcularSaldo);
    connect(btnDepurar, &QPushButton::clicked, this, &TfrmDepuracionConSaldo::Depurar);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::close);
}

TfrmDepuracionConSaldo::~TfrmDepuracionConSaldo()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmDepuracionConSaldo::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

// Resets the form to today's dates, with no type, no codes and no balance, and then loads the
// types. If the types cannot be read, it shows the error and returns false.
bool TfrmDepuracionConSaldo::Preparar(const QStringList &)
{
    TCursorEspera espera;
    {
        // Blocking the signals keeps the two handlers from running during the reset, because the
        // state is reset explicitly just below. The block ends before dtpFechaContable, which has
        // no handler.
        QSignalBlocker b1(cbTipoAnalitica), b2(dtpHastaFecha);
        cbTipoAnalitica->clear();
        dtpHastaFecha->setDate(QDate::currentDate());
    }
    dtpFechaContable->setDate(QDate::currentDate());
    m_analitica.clear();
    m_cuenta.clear();
    txtAnalitica->clear();
    txtCuentaContable->clear();
    OlvidarSaldo();
    try {
        // BuscarCuenta later uses this value as the tipo_depuracion condition, so only accounts of
        // this purge kind are offered.
        m_tipoDepuracion = Mutual().Definicion(QStringLiteral("TDEP_SALDODISTCERO"));
        QSignalBlocker b(cbTipoAnalitica);
        // Each pair is (code, description): the description is shown, and the code is stored as
        // item data and read back through currentData. Index -1 makes the user choose, and with no
        // type chosen Habilitar disables the analytic search.
        for (const auto &t : TServicioDepuracion(Mutual()).ListarTiposAnalitica())
            cbTipoAnalitica->addItem(t.second, t.first);
        cbTipoAnalitica->setCurrentIndex(-1);
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar los tipos de analítica"), e);
        return false;
    }
    Habilitar();
    return true;
}

void TfrmDepuracionConSaldo::OlvidarSaldo()
{
    m_saldo = Currency();
    txtSaldo->clear();
    Habilitar();
}

void TfrmDepuracionConSaldo::Habilitar()
{
    // Example: with a type chosen and both codes set, a balance that EsCero leaves "Calcular
    // saldo" enabled and "Depurar" disabled.
    const bool tipo = cbTipoAnalitica->currentIndex() >= 0;
    btnBuscarAnalitica->setEnabled(tipo);
    const bool elegido = tipo && !m_analitica.isEmpty() && !m_cuenta.isEmpty();
    btnCalcularSaldo->setEnabled(elegido);
    btnDepurar->setEnabled(elegido && !m_saldo.EsCero());
}

void TfrmDepuracionConSaldo::AsignarAnalitica(const QString &codigo, const QString &descripcion)
{
    m_analitica = codigo;
    // An empty code clears the text instead of showing " - " and a bare description. For example,
    // "4100" with "Caja" shows "4100 - Caja".
    txtAnalitica->setText(codigo.isEmpty() ? QString()
                                           : codigo + QStringLiteral(" - ") + descripcion);
    OlvidarSaldo();
}

void TfrmDepuracionConSaldo::AsignarCuenta(const QString &codigo, const QString &descripcion)
{
    m_cuenta = codigo;
    txtCuentaContable->setText(codigo.isEmpty() ? QString()
                                                : codigo + QStringLiteral(" - ") + descripcion);
    OlvidarSaldo();
}

void TfrmDepuracionConSaldo::BuscarAnalitica()
{
    if (cbTipoAnalitica->currentIndex() < 0)
        return;
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    busqueda.AsignarTipoAnalitica(cbTipoAnalitica->currentData().toString());
    // A cancelled search, or one with an empty code, leaves the current choice and the balance as
    // they were.
    if (busqueda.exec() == QDialog::Accepted && !busqueda.ResultadoCodigo().isEmpty())
        AsignarAnalitica(busqueda.ResultadoCodigo(), busqueda.ResultadoDescripcion());
}

void TfrmDepuracionConSaldo::BuscarCuenta()
{
    TfrmBusquedaGenerica busqueda(this);
    busqueda.AsignarMutual(&Mutual());
    busqueda.ModoTabla(true);
    busqueda.AsignarTabla(QStringLiteral("cuentas_contables"));
    busqueda.AsignarCampos(QStringLiteral("id_cuenta_contable"), QStringLiteral("descripcion"));
    busqueda.AgregarCondicion(QStringLiteral("tipo_depuracion"), m_tipoDepuracion);
    if (busqueda.exec() == QDialog::Accepted && !busqueda.ResultadoCodigo().isEmpty())
        AsignarCuenta(busqueda.ResultadoCodigo(), busqueda.ResultadoDescripcion());
}

void TfrmDepuracionConSaldo::CalcularSaldo()
{
    // This method is public and may be called from code, so it checks the button's state instead
    // of relying on the caller. Depurar does the same.
    if (!btnCalcularSaldo->isEnabled())
        return;
    TCursorEspera espera;
    // The old balance is forgotten first, so if the service throws, the previous figure is not
    // left in m_saldo or on screen.
    OlvidarSaldo();
    try {
        m_saldo = TServicioDepuracion(Mutual()).SaldoCuentaAnalitica(
            m_cuenta, cbTipoAnalitica->currentData().toString(), dtpHastaFecha->date(),
            m_analitica);
        txtSaldo->setText(FormatearImporte(true, m_saldo));
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo calcular el saldo"), e);
    }
    Habilitar();
}

void TfrmDepuracionConSaldo::Depurar()
{
    if (!btnDepurar->isEnabled())
        return;
    TCursorEspera espera;
    try {
        // The balance passed to the service is the one last computed and shown. Any change since
        // then would have forgotten it and disabled this button.
        TServicioDepuracion(Mutual()).DepurarConSaldo(cbTipoAnalitica->currentData().toString(),
                                                      m_analitica, m_cuenta, dtpHastaFecha->date(),
                                                      dtpFechaContable->date(), m_saldo);
        // After a successful purge the figure is replaced by a default Currency and shown.
        // Habilitar then decides from that value whether Depurar stays enabled.
        m_saldo = Currency();
        txtSaldo->setText(FormatearImporte(true, m_saldo));
    } catch (const Exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudo realizar la depuración"), e);
        // What was shown may no longer hold: it is computed again before another try.
        OlvidarSaldo();
    }
    Habilitar();
}
