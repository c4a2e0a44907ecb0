#pragma once
// The report output as the running program has it: the default printer through QPrinter, the
// preview window and PDF files. main installs it with Informes::Instalar.

#include "platform/USalidaInformes.h"

class TImpresionQt : public Informes::ISalida
{
public:
    void Imprimir(const Informes::TDocumento &documento) override;
    void VistaPrevia(const Informes::TDocumento &documento, QWidget *padre) override;
    void GuardarPdf(const Informes::TDocumento &documento, const QString &ruta) override;
};
