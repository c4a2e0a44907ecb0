#pragma once
// Banco Galicia's direct debit. The file the association sends has a header, one 350-character
// record per debit and a trailer (with no line end) that repeat the total in cents and the
// count; the data records go first to a work file (name + ".tmp") because the header needs the
// totals, and the final file is built from it. The bank answers with the same layout: each
// record brings the debited amount and, when rejected, a return code. A member's first debit
// with the bank is registered (altas_debitos) so that the bank's side knows it.

#include "collections/UInterfazArchivoPlano.h"
#include "collections/UProcesadorCobranza.h"
#include "members/USocio.h"

ORBELIA_EXCEPCION(EProcesadorCobranzaBancoGalicia, EProcesadorCobranza);

class TProcesadorCobranzaBancoGalicia : public TProcesadorCobranza
{
public:
    static constexpr int LargoRegistro = 350;

    TProcesadorCobranzaBancoGalicia();
    ~TProcesadorCobranzaBancoGalicia() override;

    // Records written; when reading, the count the header announces (-1 when it is no number).
    int CantidadRegistros = 0;
    int RegistrosLeidos = 0;
    QDate FechaArchivo;
    Currency Total;
    QString NombreArchivoEnvio;
    QString RutaEnvio;

    QString ObtenerTipoAnalitica() override;
    void AbrirArchivoEnvio() override;
    // Builds the final file: header, the work file's records, trailer.
    void CerrarArchivoEnvio() override;
    void AbrirArchivoRecepcion() override;
    void CerrarArchivoRecepcion() override;
    // Reads up to the trailer, which must be there and agree with the header's count.
    bool LeerRegistro(TRegistroCobranza &registro) override;
    void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) override;
    qint64 TamanoArchivo() override;
    qint64 PosicionArchivo() override;
    void AnularOrdenCobranza(const QString &idComprob) override;

    // "A" for the first valid order of this bank in the period, "B" for the second... The order
    // being generated counts, since its file is finished inside its unit of work.
    virtual QString LetraEnvio();

    // A member whose bank key or document changed must be registered again with every bank.
    void ActualizarAltasDebito(const cSocio &anterior, const cSocio &nuevo);

protected:
    void ReiniciarArchivoEnvio() override;
    void DescartarArchivoEnvio() override;

private:
    void AbrirTemporal();
    void EscribirControl(TInterfazArchivoPlano &archivo, const QString &tipo, const QString &letra);

    std::unique_ptr<TInterfazArchivoPlano> m_archivo;
    QString m_archivoRecepcion; // the answer chosen by the load, read again by the posting
    bool m_finLeido = false;
};
