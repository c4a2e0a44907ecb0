#pragma once
// Banco Credicoop's direct debit: one 147-character line per debit, every line ended, no
// header or trailer. The bank answers each line with record type "52" and, when rejected, a
// return code. The reference of each debit carries a sequence of four digits, so one file holds
// at most 9 999 debits.

#include "collections/UInterfazArchivoPlano.h"
#include "collections/UProcesadorCobranza.h"

ORBELIA_EXCEPCION(EProcesadorCobranzaBancoCredicoop, EProcesadorCobranza);

class TProcesadorCobranzaBancoCredicoop : public TProcesadorCobranza
{
public:
    static constexpr int LargoRegistro = 147;
    static constexpr int MaximoRegistros = 9999;

    TProcesadorCobranzaBancoCredicoop();
    ~TProcesadorCobranzaBancoCredicoop() override;

    int Secuencia = 0; // of the next record written

    QString ObtenerTipoAnalitica() override;
    void AbrirArchivoEnvio() override;
    void CerrarArchivoEnvio() override;
    void AbrirArchivoRecepcion() override;
    void CerrarArchivoRecepcion() override;
    bool LeerRegistro(TRegistroCobranza &registro) override;
    void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) override;
    qint64 TamanoArchivo() override;
    qint64 PosicionArchivo() override;

protected:
    void ReiniciarArchivoEnvio() override;
    void DescartarArchivoEnvio() override;

private:
    void AbrirEnvio();

    std::unique_ptr<TInterfazArchivoPlano> m_archivo;
    QString m_archivoEnvio;     // chosen once; a unit run again writes it from the start
    QString m_archivoRecepcion; // the answer chosen by the load, read again by the posting
    QString m_cuit;
};
