#pragma once
// The preview window of a report: zoom, page through, print (with the print dialog) and save
// as PDF (the file is chosen through the dialog seam).

#include "platform/UPaginas.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

class QAction;

namespace Informes {

class TVistaPrevia : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit TVistaPrevia(TDocumento documento, QWidget *padre = nullptr);

    QAction *actGuardarPdf; // "Guardar como PDF"

private:
    void GuardarPdf();

    TDocumento m_documento;
};

// Shows the preview and returns when the user closes it.
void MostrarVistaPrevia(const TDocumento &documento, QWidget *padre);

} // namespace Informes
