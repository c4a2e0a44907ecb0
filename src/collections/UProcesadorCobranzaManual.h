#pragma once
// The processor of amounts typed by hand: it reads the intake screen's rows instead of a file,
// and sends nothing. Its records carry no debit date, so they never match an order line: each
// member's amount opens fresh items on the collection voucher. It is not registered; the
// intake screen creates it directly.

#include "collections/UProcesadorCobranza.h"

ORBELIA_EXCEPCION(EProcesadorCobranzaManual, EProcesadorCobranza);

class TProcesadorCobranzaManual : public TProcesadorCobranza
{
public:
    QString TipoAnalitica;

    // Fills the channel the typed amounts belong to.
    std::function<void(QString &tipoAnalitica, QString &idAnalitica)> OnObtenerAnalitica;
    // The next typed row; false when there is none.
    std::function<bool(QString &idSocio, TTipoCobranza &tipo, QString &codigo,
                       Currency &importeCobrado, Currency &importeOriginal)>
        OnLeerRegistro;

    // Asks OnObtenerAnalitica while it is not known.
    QString ObtenerTipoAnalitica() override;
    void AbrirArchivoEnvio() override;
    void CerrarArchivoEnvio() override;
    void AbrirArchivoRecepcion() override;
    void CerrarArchivoRecepcion() override {}
    bool LeerRegistro(TRegistroCobranza &registro) override;
    void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) override;
    qint64 TamanoArchivo() override { return 0; }
    qint64 PosicionArchivo() override { return 0; }

protected:
    void ReiniciarArchivoEnvio() override;
    void DescartarArchivoEnvio() override {}

private:
    int m_linea = 0;
};
