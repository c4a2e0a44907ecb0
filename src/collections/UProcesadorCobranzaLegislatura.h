#pragma once
// The city legislature's payroll. The order writes the main file (the row's nom_arch_envio) with
// one 27-character record per member: the file number in five digits, the code of dues and the
// amount in 19 characters zero-padded; the plans' news are not written but marked sent and
// printed on the send listing (command 0). The employer answers with its printed report of
// deductions, in one or more files: a three-state reader (header, detail, totals) keeps the
// detail lines as "code file-number surname amount" in a joined file beside the first one.

#include "collections/UProcesadorCobranzaDependencia.h"

ORBELIA_EXCEPCION(EProcesadorCobranzaLegislatura, EProcesadorCobranzaDependencia);

class TProcesadorCobranzaLegislatura : public TProcesadorCobranzaDependencia
{
public:
    static constexpr int LargoRegistro = 27;
    static constexpr int AnchoListado = 123;

    TProcesadorCobranzaLegislatura();
    ~TProcesadorCobranzaLegislatura() override;

    QDate FechaDeposito;

    [[noreturn]] void LanzarError(const QString &mensaje) override;
    QString NombreArchivoConcepto(const QString &codigo) override;
    // Reads each received report and keeps its detail lines; a file without the report's shape
    // (no heading of the legislature, no detail line) or a detail line that is not one (no file
    // number, no amount, no concept above it) is refused with its file and line.
    QString UnirArchivosRecepcion() override;

    void AbrirArchivoRecepcion() override;
    // Marks the plans' news sent by the order; the user is told to print them.
    void CerrarArchivoEnvio() override;
    bool LeerRegistro(TRegistroCobranza &registro) override;
    void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) override;

    // The file number in the main file: its last five characters when longer, else its digits
    // zero-padded; raises when it is missing, is not a number or has more than seven digits
    // (the report could not give it back).
    QString CampoLegajo(const QString &idSocio, const QString &legajo);
    // The amount in 19 characters, two decimals, zero-padded.
    QString CampoImporte(const QString &idSocio, Currency importe);

protected:
    bool EscribeArchivosNovedades() const override { return false; }
    bool BorraArchivoUnido() const override { return false; }
    bool OfreceListadoEnvio() const override { return true; }
};
