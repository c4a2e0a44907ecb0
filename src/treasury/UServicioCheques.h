#pragma once
// The statements of the association's own cheques: checkbooks and their sequences, the print
// formats, the cheques waiting to be printed and those already numbered, the annulment and the
// listing of issued cheques.

#include "core/uMutual.h"

struct TChequera
{
    QString id;
    QString tipoAnalitica;
    QString idAnalitica;
    QString tipoComprob;
    QString nroChequera;
    QString tipo;
    QString letraSerie;
    qint64 desde = 0;
    qint64 hasta = 0;
    bool activa = true;
    qint64 proximo = 0;
    int proxSec = 1;
    bool chequesAMano = false;
};

class TServicioCheques
{
public:
    explicit TServicioCheques(CMutual &mutual) : m(mutual) {}

    // ---- checkbooks ----
    PRecSet ListarChequeras();
    // Nothing when there is no such checkbook.
    std::optional<TChequera> LeerChequera(const QString &id);
    PRecSet ListarTiposCheque();
    QString AltaChequera(const TChequera &c); // returns the new id
    void ModificarChequera(const TChequera &c);
    void BorrarChequera(const QString &id); // with its sequences
    PRecSet ListarFormatos();
    // secuencia, id_formato, descripcion, cadena; ordered by secuencia.
    PRecSet SecuenciasDeChequera(const QString &id);
    void AltaSecuencia(const QString &chequera, int secuencia, const QString &formato);
    void ModificarSecuencia(const QString &chequera, int secuencia, const QString &formato);
    void BorrarSecuencia(const QString &chequera, int secuencia);
    // The valid numbered vouchers of the checkbook's type, bank and series inside its range.
    PRecSet ChequesDeChequera(const TChequera &c);
    void QuitarNumero(const QString &idComprob);

    // ---- emission ----
    PRecSet ListarBancos();
    PRecSet ListarDependencias();
    // Active checkbooks of the bank of that kind with numbers left, with the type description.
    PRecSet ChequerasActivas(const QString &banco, const QString &tipo);
    // Valid cheques of the bank without number; with an employer, only those recorded for one
    // of its members.
    PRecSet ChequesNoEmitidos(const QString &banco, const QString &dependencia);
    // Vouchers of the bank and letter numbered from `desde` to `hasta`, except `excepto`.
    int CantidadNumerados(const QString &banco, const QString &letra, qint64 desde, qint64 hasta,
                          const QString &excepto = QString());
    // Inside a unit: locks the cheque and tells whether it is still a valid cheque without
    // number.
    bool BloquearChequeSinNumero(const QString &idComprob);
    void AvanzarChequera(const QString &id, qint64 proxNro, int proxSec);

    // ---- listing ----
    // Date kind: 0 print date, 1 emission date, 2 deposit date.
    PRecSet ListarChequesEmitidos(int tipoFecha, const QString &banco, const QDate &desde,
                                  const QDate &hasta);
    PRecSet ComprobantesAplicadosPor(const QString &id, const QString &excluido);

    QString TanaBanco() { return m.Definicion(QStringLiteral("TANA_BANCO")); }

private:
    CMutual &m;
};
