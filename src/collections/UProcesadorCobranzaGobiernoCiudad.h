#pragma once
// The city government's payroll. The order writes the main file "N604mmdd" (month and day of
// the order) and one news file "N<code>mmdd" per plan with news, all with the same 39-character
// record: CUIL, the document zero-padded to eight digits with the city's code of its type, the
// code deducted and the amount in cents. The news sent are deleted with the order that sent
// them. The employer answers in one or more files of 126-character lines that name the member
// by document, the code and the cents deducted; the lines carry no date.

#include "collections/UProcesadorCobranzaDependencia.h"

ORBELIA_EXCEPCION(EProcesadorCobranzaGobiernoCiudad, EProcesadorCobranzaDependencia);

class TProcesadorCobranzaGobiernoCiudad : public TProcesadorCobranzaDependencia
{
public:
    static constexpr int LargoRegistro = 39;
    static constexpr int LargoRecibido = 126;

    TProcesadorCobranzaGobiernoCiudad();
    ~TProcesadorCobranzaGobiernoCiudad() override;

    [[noreturn]] void LanzarError(const QString &mensaje) override;
    QString NombreArchivoConcepto(const QString &codigo) override;
    QString NombreArchivoPrestaciones() override;
    // Every line of the received files that is not blank (its first 126 characters), in order;
    // a line too short for the fields read, or whose document or amount is not digits, or that
    // repeats a member and code already read, is refused with its file and line.
    QString UnirArchivosRecepcion() override;

    // Closes the main file (a failure takes the order back), writes the news files and deletes
    // the news they carry, inside the order's unit; a news file that cannot be written is told
    // in a box and its news wait for the next order.
    void CerrarArchivoEnvio() override;
    bool LeerRegistro(TRegistroCobranza &registro) override;
    void EscribirRegistro(const QString &idSocio, const QDate &fecha, Currency importe) override;

    // The record of a member with a code and an amount; raises when a value does not fit.
    QString Registro(const QString &idSocio, const QString &codigo, Currency importe);
};
