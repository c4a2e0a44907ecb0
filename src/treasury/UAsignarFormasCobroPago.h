#pragma once
// The means of collection and payment of a settling screen: the means the screen offers, the
// lines the user assigns until the amount is covered, and their posting (one ledger line per
// assigned line, and the derived voucher a cheque or a deposit creates). Everything the two
// lists of the frame hold lives here as plain structs; the frame and the dialogs only show it,
// so the rules run and are tested without widgets. The dialogs are reached through
// IDialogosFormas.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

ORBELIA_EXCEPCION(EAsignarFormasCobroPagoError, EMutualError);

enum class TSignoImporte { siNoImporta, siPositivo, siNegativo };

// "P" positive only, "N" negative only, anything else: any sign.
TSignoImporte SignoDeRegla(const QString &regla);

// A means that may take existing balances of the person, and of which sign (+1 or -1).
struct TFormaSaldo
{
    QString IdForma;
    int Signo = 1;
};

// One item of the offer list (lvFormaCobro): a means as the screen offers it.
struct TFormaOfrecida
{
    QString descripcion;
    QString idFormulario;
    QString idForma;
    QString cuenta;
    QString tipoAnalitica;
    QString pideAnalitica;
    QString signoImporte;
    Currency tope;
    QString compDerivado;
    QString nroDerivadoNulo;
    QString controlFecha;
    QString aOrden;
    QString esCheque;
    QString leyenda;

    // The sub-items in the list's order.
    QStringList SubItems() const;
};

// One item of the assignment list (lvRboCobranza): an assigned line.
struct TRenglonFormaPago
{
    QDate fecha;
    QString numero; // of the derived voucher
    QString descripcionAnalitica;
    Currency importe; // signed
    QString aOrdenDe;
    QString idAnalitica;
    Currency maximo;
    QString signo; // "P", "N" or other
    QString cuenta;
    QString tipoDerivado;
    QString nroNoRequerido; // "1": the derived voucher gets no number
    QString tipoAnalitica;
    QString idChequera;
    QString serie;
    QString aplComprob; // only for existing balances
    QString aplCuota;
    QString leyenda;
    QString esCheque; // "1"/"0"

    QString Caption() const; // the line date
    // Sub-items 0 to 20 in the list's order.
    QStringList SubItems() const;
};

// What the entry dialog of one line (TfrmDatosCobroPago) shows and returns.
struct TDatosCobroPago
{
    QString titulo;
    QDate fecha;
    Currency importe;
    Currency importeMaximo;
    TSignoImporte signoImporte = TSignoImporte::siNoImporta;
    QString numeroComprobante;
    bool mostrarNumeroComprobante = false;
    QString aOrdenDe;
    bool mostrarAOrdenDe = false;
    QString tipoAnalitica;
    bool mostrarBusquedaAnalitica = false;
    QString idAnalitica;
    QString descripcionAnalitica;
    bool mostrarSerieComprobante = false;
    QString serieComprobante;
    // The date check of the controller; nothing: every date passes.
    std::function<bool(const QDate &)> validarFecha;

    // "Aceptar" is enabled when the shown number, series and (when searching) a chosen
    // analytic are filled in and an amount is typed.
    bool PuedeAceptar(const QString &importeTexto) const;
    // "Aceptar": reads the date and the amount, checks them and fills fecha and importe. A
    // failing value is shown captioned with the title ("La fecha %s es inválida", "El importe
    // ingresado es inválido") and false is returned: the dialog stays open.
    bool Aceptar(const QString &fechaTexto, const QString &importeTexto);
};

// The amount rules of the entry dialog: 0 is invalid; a positive rule refuses a negative amount
// and, with a maximum, one above it; a negative rule refuses a positive amount and, with a
// maximum, one below it; no rule refuses, with a maximum, an absolute amount above the
// absolute maximum.
bool ImporteValido(Currency importe, Currency maximo, TSignoImporte signo);

// What the amount editor of an assigned line (TfrmDatosCobranza) shows and returns.
struct TDatosCobranza
{
    QString titulo = QStringLiteral("Cobranza");
    Currency maximo;
    QString signo;
    Currency importe;
    QString numero;
    bool mostrarNumero = false;

    // "Aceptar": the amount must have the sign of the rule and, with a maximum, an absolute
    // value not above it; otherwise the message is shown and false returned.
    bool Aceptar(const QString &importeTexto, const QString &numeroTexto);
};

// The dialogs the assignment opens; the frame gives the real ones, a test a scripted one.
class IDialogosFormas
{
public:
    enum class TEleccionSaldos { Aceptar, Cancelar, IngresarAMano };
    virtual ~IDialogosFormas() = default;
    // "Saldos existentes": the balances offered with the legend; on Aceptar, the indexes chosen.
    virtual TEleccionSaldos ElegirSaldos(const QString &leyenda,
                                         const QList<TRenglonFormaPago> &saldos,
                                         QList<int> &elegidos) = 0;
    // The entry dialog; true when accepted (its Aceptar passed).
    virtual bool PedirDatos(TDatosCobroPago &datos) = 0;
    // The amount editor; true when accepted.
    virtual bool PedirCobranza(TDatosCobranza &datos) = 0;
};

class TAsignarFormasCobroPago
{
public:
    explicit TAsignarFormasCobroPago(CMutual &mutual);
    virtual ~TAsignarFormasCobroPago();

    CMutual &Mutual() const { return m; }

    QString Titulo = QStringLiteral("Forma de Cobro/Pago");
    QString IdFormulario;
    QString TipoAnalitica;
    QString DescripcionAnalitica;
    QString IdAnalitica;
    QDate Fecha;
    QString DebeHaber = QStringLiteral("D");
    QString DebeHaberContrario = QStringLiteral("H");
    QString ContIgnorar;
    QString ContPosterior;
    QString ContAnterior;
    QString ContIgual;
    QString TituloDialogo;
    QString AOrdenDe;
    bool Modificado = false;
    QDate FechaReferencia;
    std::vector<TFormaSaldo> FormasSaldo;

    // The dialogs (not owned); without them nothing is asked and nothing is assigned.
    IDialogosFormas *Dialogos = nullptr;
    // Called after the lists or the amounts changed, for the frame to show them.
    std::function<void()> AlCambiar;

    QList<TFormaOfrecida> Formas;       // the offer list
    QList<TRenglonFormaPago> Renglones; // the assignment list

    Currency Total() const { return m_total; }
    Currency Asignado() const { return m_asignado; }
    Currency Restante() const { return m_total - m_asignado; }
    void FijarTotal(Currency total);

    // Clears both lists, reads the date-control definitions, zeroes the amounts. The variants
    // set their parameters and load the means of their screen.
    virtual void Asociar();
    // Stores the screen, loads its means and the existing balances, and sums the lines.
    void FijarFormulario(const QString &id);

    virtual void CargarFormas();
    virtual void CargarSaldosExistentes(QList<TRenglonFormaPago> &destino);
    // ">>" is enabled with a means selected, something left to assign and a total not zero.
    virtual bool ActualizarAsignar(int formaSeleccionada) const;
    // "<<" is enabled when there is an assigned line.
    virtual bool ActualizarQuitar() const;
    virtual void AsignarForma(int forma);
    virtual void QuitarForma(int renglon);
    virtual void ModificarForma(int renglon);
    // Posts the lines on the voucher, inside the caller's unit of work; returns the last line
    // number used (primerRenglon - 1 when there is none).
    virtual int Grabar(const QString &idComprobante, int primerRenglon);

    // The date check of a means: the reference date against its control code.
    bool FechaValida(const TFormaOfrecida &forma, const QDate &fecha) const;
    // The balances of the person a means may take, not yet in the list given.
    QList<TRenglonFormaPago> SaldosDeForma(const TFormaOfrecida &forma,
                                           const QList<TRenglonFormaPago> &excluidos);
    // The derived voucher typed for a line: empty when it may be added (and then the
    // checkbook that holds a cheque), else the message that refuses it.
    QString VerificarDerivado(const TFormaOfrecida &forma, const TDatosCobroPago &datos,
                              QString &idChequera);

protected:
    void RecalcularAsignado();
    void Avisar();
    // The screen's id from definition `definicion` (a forms.nombre).
    QString FormularioDeDefinicion(const QString &definicion);

    CMutual &m;
    Currency m_total;
    Currency m_asignado;
};

// Order cancellation: a positive line is a debit ("Cobranza").
class TAsignarFormasCobroPagoOrdenes : public TAsignarFormasCobroPago
{
public:
    using TAsignarFormasCobroPago::TAsignarFormasCobroPago;
    void Asociar() override;
};

// Expense payment orders ("Pago").
class TAsignarFormasCobroPagoGastos : public TAsignarFormasCobroPago
{
public:
    using TAsignarFormasCobroPago::TAsignarFormasCobroPago;
    void Asociar() override;
};

// Cheque annulment ("Anulación"): no payee, no analytic of its own.
class TAsignarFormasAnulacionCheques : public TAsignarFormasCobroPago
{
public:
    using TAsignarFormasCobroPago::TAsignarFormasCobroPago;
    void Asociar() override;
};

// Loan payout: the current loan (mode 1) or the next one (mode 2); the amount to hand over
// may take the member's existing balances.
class TAsignarFormasCobroPagoPrestamo : public TAsignarFormasCobroPago
{
public:
    using TAsignarFormasCobroPago::TAsignarFormasCobroPago;
    void Asociar() override;
    // Clears the assignment list and loads the means of the mode's screen.
    void FijarModo(int modo);
    int Modo() const { return m_modo; }

private:
    int m_modo = 1;
};

// The variants by class name: "TAsignarFormasCobroPagoOrdenes", "TAsignarFormasCobroPagoGastos",
// "TAsignarFormasAnulacionCheques", "TAsignarFormasCobroPagoPrestamo"; nothing for another name.
std::unique_ptr<TAsignarFormasCobroPago> CrearAsignarFormas(const QString &nombre, CMutual &mutual);
QStringList NombresAsignarFormas();
