#pragma once
// Cheque annulment: the cheques still open in a bank's current account, the ones chosen to be
// annulled, and the save: one annulment voucher that debits the bank account for each cheque,
// marks every cheque annulled and posts where the money goes through the means of payment.
// While the date is not in an open period, or a required definition is missing, nothing can
// be done.

#include "core/Currency.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <QDate>
#include <QList>
#include <functional>
#include <memory>

// One open cheque of the bank account: a row of "Cheques" or "Cheques a anular".
struct TChequeAnulable
{
    QDate fecha;         // f_aplicacion of its item
    QString comprobante; // formatted number
    QString aOrdenDe;
    Currency importe; // the open amount, positive
    QString aplComprob;
    QString tipoAnalitica;
    QString idAnalitica;
    QString aplCuota;
};

class TAnulacionCheques
{
public:
    explicit TAnulacionCheques(CMutual &mutual);
    ~TAnulacionCheques();

    QString Titulo = QStringLiteral("Anulación de Cheques");

    // Reads the definitions, the cheque types and the banks, creates the means controller and
    // checks the server's date. False when a required definition is missing (it is shown): the
    // screen stays disabled.
    bool Preparar();
    bool Disponible() const { return m_disponible; }

    // "Fecha:" left or Enter: an open period accepts the date; a closed or missing one is
    // shown and disables the screen. A text already examined is not examined again.
    void VerificarFecha(const QString &texto);
    bool FechaAceptada() const { return m_disponible && m_fechaAceptada; }
    QDate Fecha() const { return m_fecha; }
    QString TextoFecha() const { return FechaATexto(m_fecha); }

    QList<QPair<QString, QString>> Bancos; // id, description
    QString Banco;
    QDate Desde;
    QString Observaciones;
    QList<TChequeAnulable> Cheques;
    QList<TChequeAnulable> AAnular;

    // The open cheques of the bank emitted from Desde; those already chosen are left out.
    bool PuedeBuscar() const { return FechaAceptada() && !Banco.isEmpty(); }
    void BuscarCheques();
    void Agregar(int indice);
    void Quitar(int indice);
    bool PuedeGrabar() const;
    // The annulment in one unit; on success it is told and the screen prepared again.
    bool Grabar();

    TAsignarFormasCobroPago *Formas() const { return m_formas.get(); }
    // The dialogs the means controller opens (the frame's, or a test's).
    IDialogosFormas *DialogosFormas = nullptr;
    // Called before the means controller is replaced (every preparation, also the one after a
    // save), for whoever shows it to let it go.
    std::function<void()> AlSoltarFormas;

private:
    QString FechaATexto(const QDate &f) const;

    CMutual &m;
    std::unique_ptr<TAsignarFormasCobroPago> m_formas;
    bool m_disponible = false;
    bool m_fechaAceptada = false;
    QDate m_fecha;
    QString m_examinado;
    QString m_tanaBanco;
    QString m_ctaBanco;
    QStringList m_tiposCheque;
};
