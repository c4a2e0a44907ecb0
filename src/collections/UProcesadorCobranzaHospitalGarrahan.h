#pragma once
// Hospital Garrahan's payroll. The order writes "ORBSUM.TXT" with one 13-character record per
// member (the last four characters of the file number, a comma, the amount) and the plans' news
// in "ORBSOC.TXT" (8 characters: file number, comma, the plan's value for joining or leaving),
// the same name for every plan: plans that share it go into one file. The employer answers in
// one ";"-separated file (runs of ";" count as one): field 1 the file number, field 7 what was
// deducted for the plan, field 8 for dues and instalments. The answer is read once, when
// loading; the posting uses what the load read.

#include "collections/UProcesadorCobranzaDependencia.h"

ORBELIA_EXCEPCION(EProcesadorCobranzaHospitalGarrahan, EProcesadorCobranzaDependencia);

struct TDatosCobranzaGarrahan
{
    QString IdSocio;
    Currency ImporteOriginal;
    Currency ImporteCobrado;
    bool EsDescuento = false;
    int Linea = 0; // of the answer file
};

class TProcesadorCobranzaHospitalGarrahan : public TProcesadorCobranzaDependencia
{
public:
    static constexpr int LargoRegistro = 13;
    static constexpr int LargoNovedad = 8;

    TProcesadorCobranzaHospitalGarrahan();
    ~TProcesadorCobranzaHospitalGarrahan() override;

    int IndiceDescuento = 0;
    int IndiceCuota = 0;
    QString CuentaPlan;    // the first plan's account
    Currency FactorSueldo; // the first plan's salary factor
    QList<TDatosCobranzaGarrahan> ItemsDescuento;
    QList<TDatosCobranzaGarrahan> ItemsCuota;
    QDate FechaDeposito;

    [[noreturn]] void LanzarError(const QString &mensaje) override;
    QString NombreArchivoConcepto(const QString &codigo) override;
    QString NombreArchivoPrestaciones() override;
    // No joining: the one file chosen is read as it is.
    QString UnirArchivosRecepcion() override;

    // Reads the answer into the two lists when loading; posting after a load starts them again.
    void AbrirArchivoRecepcion() override;
    void CerrarArchivoRecepcion() override;
    void CerrarArchivoEnvio() override;
    // First every plan deduction, then every dues deduction.
    bool LeerRegistro(TRegistroCobranza &registro) override;
    void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) override;
    qint64 TamanoArchivo() override;
    qint64 PosicionArchivo() override;

    // The file number as the employer's files carry it: its last four characters; raises when
    // it is missing, is not a number or has more digits than the answer gives back (six).
    QString CampoLegajo(const QString &idSocio, const QString &legajo);

protected:
    bool OfreceListadoEnvio() const override { return true; }
    // ArchivoUnido is the employer's own file.
    bool BorraArchivoUnido() const override { return false; }

private:
    void LeerRespuesta(const QString &archivo);

    bool m_leida = false; // the lists hold a load's answer
};
