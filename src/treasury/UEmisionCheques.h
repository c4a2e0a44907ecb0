#pragma once
// The cheque-emission run: the unissued cheques of a bank chosen for printing, laid out with the
// formats of the checkbook's sequences, printed on the dot-matrix printer numbered from the
// first number, and, once the user has kept the ones that came out well, numbered in the
// database and the checkbook advanced. Every cheque of a run is laid out before anything is
// asked or printed: a run whose amount in words or payee does not fit is refused whole.

#include "core/Currency.h"
#include "platform/UImpresoraMatrizPuntos.h"
#include "treasury/UServicioCheques.h"

#include <QDate>
#include <QList>
#include <QString>

struct TChequeAEmitir
{
    QString idComprob;
    QDate fechaEmision;  // fecha_entrega
    QDate fechaDeposito; // fecha_contable
    Currency importe;
    QString aOrdenDe;
    // Set by a print run: the "Nro." column ("%8d"), the sequence of the form it went on, and
    // the check box the user clears for a cheque that came out wrong.
    QString nro;
    int secuencia = 0;
    bool conMarca = false;
    bool marcado = false;
    bool impreso = false; // its bytes reached the printer
};

struct TChequeraActiva
{
    TChequera chequera;
    QString texto; // "%s | %s %s-%s"
};

class TEmisionCheques
{
public:
    explicit TEmisionCheques(CMutual &mutual);

    QString Titulo = QStringLiteral("Emisión de Cheques");
    // "printer.ini" and the run log; both in the current folder unless set.
    QString RutaPrinterIni;
    QString RutaLog;
    // How the printer's status is read; the device's own unless set (a file in tests).
    TImpresoraMatrizPuntos::TLectorEstado Lector = &TImpresoraMatrizPuntos::LeerEstadoDispositivo;

    QList<QPair<QString, QString>> Bancos;       // id, description
    QList<QPair<QString, QString>> Dependencias; // id, description; "[Ignorar]" is the screen's
    QList<TChequeraActiva> Chequeras;
    QList<int> Secuencias;
    QList<TChequeAEmitir> NoEmitidos;
    QList<TChequeAEmitir> AEmitir; // in print order

    QString Banco;
    QString Dependencia; // empty: every cheque of the bank
    int ChequeraElegida = -1;
    QString NumeroPrimero;
    int SecuenciaPrimera = 0;
    // A run was printed and waits for "Confirmar".
    bool Impreso = false;

    // Loads the banks and the employers and empties the rest.
    void Preparar();
    // The bank's active pre-printed checkbooks; none is shown and false returned.
    bool ElegirBanco(const QString &banco);
    // The checkbook's sequences and next number, and the unissued cheques of the bank.
    void ElegirChequera(int indice);
    void ElegirDependencia(const QString &dependencia);
    const TChequera *Chequera() const;

    void Agregar(QList<int> indices);
    void Quitar(QList<int> indices);
    Currency Total() const;
    // The up/down control: one more or one less, never below 0; an unreadable number becomes
    // the checkbook's next number.
    void CambiarNumero(int delta);
    bool PuedeImprimir() const;

    // "Imprimir": true when cheques went to the printer and the user accepted to confirm them.
    bool Imprimir();
    // "Confirmar": numbers the ticked cheques and advances the checkbook in one unit; then the
    // screen is loaded again with the same bank and checkbook.
    bool Confirmar();
    // Forgets a run: numbers, sequences and check boxes.
    void LimpiarImpresion();

    // The sequence that follows s on a strip of `cantidad` forms.
    static int SecuenciaSiguiente(int s, int cantidad) { return s % cantidad + 1; }

private:
    void Log(const QString &linea);
    void CargarNoEmitidos();

    CMutual &m;
    TServicioCheques s;
    QString m_log;
};
