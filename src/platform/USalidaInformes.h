#pragma once
// The one door through which reports leave the program: straight to the default printer, a
// preview, or a PDF file. The program installs the Qt implementation (ui/UImpresionQt.h); a
// test of a logic unit installs TSalidaMemoria and looks at the pages it was given.

#include "platform/Exception.h"
#include "platform/UPaginas.h"

#include <vector>

class QWidget;

namespace Informes {

// The report could not be printed or saved; nothing was printed.
ORBELIA_EXCEPCION(EImpresion, Exception);

class ISalida
{
public:
    virtual ~ISalida() = default;
    // To the default printer, without a dialog. Raises EImpresion when there is no default
    // printer or it cannot start the job.
    virtual void Imprimir(const TDocumento &documento) = 0;
    // The preview window: zoom, page through, print, save as PDF.
    virtual void VistaPrevia(const TDocumento &documento, QWidget *padre) = 0;
    virtual void GuardarPdf(const TDocumento &documento, const QString &ruta) = 0;
};

// Installs the output in use (not owned). Returns the previous one.
ISalida *Instalar(ISalida *salida);
// The output in use; raises EImpresion when none is installed.
ISalida &Salida();

// Keeps what it is given, for tests.
class TSalidaMemoria : public ISalida
{
public:
    void Imprimir(const TDocumento &documento) override;
    void VistaPrevia(const TDocumento &documento, QWidget *padre) override;
    void GuardarPdf(const TDocumento &documento, const QString &ruta) override;

    std::vector<TDocumento> impresos;
    std::vector<TDocumento> previstos;
    std::vector<std::pair<QString, TDocumento>> pdfs;
    // When not empty, Imprimir raises EImpresion with this text (a printer that fails).
    QString falla;
};

// Installs an output for the life of a scope and puts the previous one back.
class TSalidaInstalada
{
public:
    explicit TSalidaInstalada(ISalida &salida) : m_anterior(Instalar(&salida)) {}
    ~TSalidaInstalada() { Instalar(m_anterior); }
    TSalidaInstalada(const TSalidaInstalada &) = delete;
    TSalidaInstalada &operator=(const TSalidaInstalada &) = delete;

private:
    ISalida *m_anterior;
};

} // namespace Informes
