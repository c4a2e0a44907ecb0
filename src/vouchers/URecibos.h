#pragma once
// The settling screen (receipts, bonuses, annulment of advance loads, bank reversals, payment
// orders, supplier settlements) without widgets: its parameters, the open debts of one analytic
// account in one ledger account, the lines that cancel them (or a payment on account), the
// means that pay them, the totals in exact cents and the rules that enable saving, and the save
// of the settling voucher in one unit of work. The screen shows what this holds; messages and
// questions go through the dialog seam captioned with the screen's caption, the amount dialog
// through IDialogosRecibo.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

ORBELIA_EXCEPCION(ERecibos, EMutualError);

// The screen's parameters as the option gives them (texts), in their order.
struct TParametrosRecibo
{
    QString caption;
    QString captionDeudas;
    QString captionAplicaciones;
    QString captionFormas;
    QString captionTotal;
    QString idFormulario;  // formas_forms.id_formulario of the means offered
    QString tipoAnalitica; // definition key
    QString tipoComprob;   // definition key
    QString letra;         // definition key
    int signo = 1;
    QString analitica; // optional: preselected
    QString cuenta;    // optional: preselected (definition key or account)

    // ERecibos "El form no fue parametrizado correctamente" with fewer than ten, or a sign that
    // is neither "1" nor "-1".
    static TParametrosRecibo Leer(const QStringList &parametros);
    // Whether the voucher issued prints (receipts, payment orders, bank reversals).
    bool Imprimible() const;
};

// The parameters of the main window's options that open the screen, by form id (47, 65, 72, 73
// take the active member and the account to preselect): empty for another id.
QStringList ParametrosOpcionRecibos(int idForm, const QString &socioActivo);

// One debt with a balance, as the list "Comprobantes" shows it.
struct TDeudaRecibo
{
    QDate fecha; // the debt voucher's issue date
    QString comprobante;
    QString concepto;
    int cuota = 0;
    QDate vencimiento; // application date
    Currency importe;  // the open balance times the sign
    QString cuenta;
    QString idComprob; // empty for a payment on account
};

// One line that cancels a debt (or pays on account).
struct TAplicacionRecibo
{
    TDeudaRecibo deuda; // importe: what is cancelled
    Currency saldoOriginal;
    int posicion = -1; // in the debt list, to return it there
    bool PagoACuenta() const { return deuda.idComprob.isEmpty(); }
};

// The amount dialog (caption "Importe"): starts at importe; a maximum other than 0 and the sign
// rule ("P" positive, "N" negative) bound it; with fecha, a date is asked too. True when
// accepted.
class IDialogosRecibo
{
public:
    virtual ~IDialogosRecibo() = default;
    virtual bool PedirImporte(const QString &leyenda, Currency &importe, Currency maximo,
                              const QString &signo, QDate *fecha) = 0;
};

class TRecibos
{
public:
    static constexpr int kMaximoConceptos = 5;

    explicit TRecibos(CMutual &mutual);
    ~TRecibos();

    CMutual &Mutual() const { return m; }
    IDialogosRecibo *Dialogos = nullptr; // not owned
    // Called after anything shown changed.
    std::function<void()> AlCambiar;

    // Reads the parameters (ERecibos when they are wrong), today as the date, the means of the
    // screen, and with the optional ones the account's debts.
    void Abrir(const QStringList &parametros);
    const TParametrosRecibo &Parametros() const { return m_par; }
    const QString &Titulo() const { return m_par.caption; }
    // The means of the screen (not owned by the screen: bound to its frame).
    TAsignarFormasCobroPago &Formas() { return *m_formas; }

    // The ledger accounts to choose from: id and "code - description".
    QList<QPair<QString, QString>> CuentasContables();
    // The type of the voucher the screen issues.
    QString TipoComprobanteEmitido() { return ValorDeParametro(m_par.tipoComprob); }
    // The analytic types to choose from in "Tipo": id and description.
    QList<QPair<QString, QString>> TiposAnalitica();
    // Another analytic type (after confirming the loss of changes): the account is cleared.
    bool CambiarTipoAnalitica(const QString &tipo);

    QString TipoAnalitica() const { return m_tipoAnalitica; }
    QString IdAnalitica() const { return m_idAnalitica; }
    QString DescripcionAnalitica() const { return m_descripcionAnalitica; }
    QString Cuenta() const { return m_cuenta; }
    QDate Fecha() const { return m_fecha; }
    bool PeriodoAbierto() const { return m_periodoAbierto; }
    bool Modificado() const;

    // A typed date; invalid: "La fecha %s es inválida" and the previous one stays. A change
    // checks its period and reloads the debts (after confirming the loss of changes).
    bool CambiarFecha(const QString &texto);
    // Another analytic account or ledger account (after confirming the loss of changes): the
    // lists are cleared and the debts reloaded. False when the user kept the changes.
    bool CambiarAnalitica(const QString &id);
    bool CambiarCuenta(const QString &cuenta);
    // "No ha grabado los cambios…¿Desea continuar y perder esos cambios?"; true without
    // changes or on yes.
    bool ConfirmarPerdida();

    const QList<TDeudaRecibo> &Deudas() const { return m_deudas; }
    const QList<TAplicacionRecibo> &Aplicaciones() const { return m_aplicaciones; }
    void CargarDeudas();

    // ">>" of the debts: enabled while the period is open, an analytic and account are chosen
    // and fewer than five lines exist.
    bool PuedeAgregar() const;
    // With a debt selected (its index) the amount dialog moves it to the lines; with none, a
    // payment on account is offered. Refusals are shown.
    void Agregar(int deuda);
    // "<<": the line goes back to its place in the debt list.
    void Quitar(int aplicacion);
    // Double click: the line's amount edited with the same dialog.
    void Modificar(int aplicacion);

    Currency TotalACancelar() const;
    Currency TotalACobrar() const;
    Currency Diferencia() const { return TotalACancelar() - TotalACobrar(); }

    QString Observaciones;
    bool PuedeGrabar() const;
    // One unit of work; true when saved. A failure shows "Error al grabar" (with the service's
    // reason) and leaves the lists as they were.
    bool Grabar();
    QString IdComprobante() const { return m_idComprobante; }
    QString NumeroComprobante() const { return m_numero; }
    bool Grabado() const { return !m_idComprobante.isEmpty(); }

private:
    void Avisar();
    void Limpiar();
    void VerificarPeriodo();
    // A definition's key or its value, as the option gives it.
    QString ValorDeParametro(const QString &p);
    QString Grabacion();

    CMutual &m;
    TParametrosRecibo m_par;
    std::unique_ptr<TAsignarFormasCobroPago> m_formas;
    QString m_tipoAnalitica;
    QString m_idAnalitica;
    QString m_descripcionAnalitica;
    QString m_cuenta;
    QDate m_fecha;
    bool m_periodoAbierto = false;
    bool m_modificado = false;
    QList<TDeudaRecibo> m_deudas;
    QList<TAplicacionRecibo> m_aplicaciones;
    QString m_idComprobante;
    QString m_numero;
};
