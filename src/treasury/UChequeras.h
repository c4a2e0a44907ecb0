#pragma once
// Checkbook maintenance: the checkbook's fields, the print format of each of the four positions
// of the form strip (with the state each row carries until it is saved: ALTA, MODIF, BAJA,
// IGNOR), and the numbered cheques of a pre-printed checkbook, whose number can be released.
// A checkbook and its sequences are saved in one unit: a failure leaves neither.

#include "treasury/UServicioCheques.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>

struct TFilaSecuencia
{
    enum TEstado { Alta, Modif, Baja, Ignor };
    int secuencia = 0;
    QString idFormato;   // empty: no format
    QString descripcion; // of the format
    TEstado estado = Ignor;
    bool guardada = false; // the row exists in secuencia_chequera

    static QString TextoEstado(TEstado e);
};

struct TChequeDeChequera
{
    QString idComprob;
    QString comprobante;
    QString importe;
    QString aOrdenDe;
    QString vecesImpreso;
};

class TABMChequeras
{
public:
    explicit TABMChequeras(CMutual &mutual);

    QString Titulo = QStringLiteral("ABM de Chequeras");
    static constexpr int kSecuencias = 4;
    static const QString kNinguno; // "[Ninguno]"

    // ---- lists ----
    struct TFilaLista
    {
        QString codigo, comprobante, analitica, nro, desde, hasta;
    };
    QList<TFilaLista> Lista;
    QList<QPair<QString, QString>> TiposAnalitica; // id, description
    QList<QPair<QString, QString>> TiposCheque;
    QList<QPair<QString, QString>> Formatos;
    // Loads the lists and starts a new checkbook.
    void Preparar();
    void CargarLista();

    // ---- the checkbook being edited ----
    bool Modificando = false;
    QString Codigo;
    QString TipoAnalitica;
    QString Analitica;
    QString DescripcionAnalitica;
    QString TipoComprob;
    QString NroChequera;
    QString Tipo; // TCHEQ_MANUAL or TCHEQ_PREIMPRESA
    QString Letra;
    bool Activa = true;
    QString Desde, Hasta, Proximo;
    int Proxima = 0; // sequence of the next cheque; 0: none chosen
    std::array<TFilaSecuencia, kSecuencias> Secuencias;
    QList<TChequeDeChequera> Emitidos;

    void Nueva();
    // Loads the checkbook; a missing one, or an analytic or voucher type not found, is shown.
    bool Seleccionar(const QString &id);
    bool EsPreImpresa() const;

    // A field left: "Desde", "Hasta", "Próximo" and "Número de Chequera" take a non-negative
    // whole number; anything else is shown and false returned (the focus goes back).
    bool ValidarNumero(const QString &texto);
    bool PuedeGrabar() const;
    // New or modified, with its sequences, in one unit. The messages are shown.
    bool Grabar();
    // Asks, then deletes the checkbook and its sequences.
    bool Eliminar();

    // ---- sequences ----
    // The sequences that have a format ("Próxima:").
    QList<int> Proximas() const;
    // Double-click on row `fila` (0-3): refused with "Las secuencias deben completarse en orden"
    // when the row above has no format.
    bool PuedeEditarSecuencia(int fila) const;
    // The formats offered for the row: "[Ninguno]" first when the row below has no format.
    QList<QPair<QString, QString>> FormatosParaFila(int fila) const;
    // Sets the row's format (empty or kNinguno: none) and its state.
    void ElegirFormato(int fila, const QString &idFormato);

    // ---- emitted cheques ----
    // Releases the number of the emitted cheque of the row: it is unissued again.
    bool AnularNumero(int fila);

private:
    TChequera Armar() const;
    void GrabarSecuencias(const QString &id);
    void CargarEmitidos();

    CMutual &m;
    TServicioCheques s;
};
