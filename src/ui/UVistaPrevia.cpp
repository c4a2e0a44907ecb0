/*
 * Preview dialog over its own copy of a report. Qt's preview asks for the pages through
 * paintRequested whenever it needs them, and the handler repaints the stored document onto the
 * preview's printer. An extra toolbar action writes the same document to a PDF file. Errors on
 * both paths are shown in a message box and go no further.
 */
#include "ui/UVistaPrevia.h"

#include "platform/UDialogos.h"
#include "platform/USalidaInformes.h"
#include "ui/UPintorInformes.h"

#include <QAction>
#include <QToolBar>

namespace Informes {

TVistaPrevia::TVistaPrevia(TDocumento documento, QWidget *padre)
    : QPrintPreviewDialog(padre), m_documento(std::move(documento))
{
    setObjectName(QStringLiteral("TVistaPrevia"));
    setWindowTitle(m_documento.titulo);
    // The preview's printer gets the document's paper and full-page mode before the first paint,
    // so pages show at the size the layout was made for.
    printer()->setDocName(m_documento.titulo);
    printer()->setFullPage(true);
    printer()->setPageLayout(DisenoDePagina(m_documento));
    // Exceptions must not cross Qt's signal dispatch, so EImpresion is caught inside the slot and
    // shown.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *impresora) {
        try {
            PintarEnImpresora(*impresora, m_documento);
        } catch (const EImpresion &e) {
            Dialogos::Mensaje(e.Mensaje(), windowTitle(), Dialogos::Icono::Error,
                              Dialogos::Botones::Ok);
        }
    });
    actGuardarPdf = new QAction(QStringLiteral("Guardar como PDF"), this);
    actGuardarPdf->setObjectName(QStringLiteral("actGuardarPdf"));
    connect(actGuardarPdf, &QAction::triggered, this, &TVistaPrevia::GuardarPdf);
    // The action goes on the first toolbar found inside QPrintPreviewDialog; if none exists, the
    // action gets no button.
    if (auto *barra = findChild<QToolBar *>())
        barra->addAction(actGuardarPdf);
}

void TVistaPrevia::GuardarPdf()
{
    QString ruta = Dialogos::GuardarArchivo(QStringLiteral("Guardar como PDF"), QString(),
                                            QStringLiteral("PDF (*.pdf)"),
                                            m_documento.titulo + QStringLiteral(".pdf"));
    if (ruta.isEmpty())
        return;
    // A name without the extension gets .pdf appended; a name ending in .PDF is kept as typed.
    if (!ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".pdf");
    try {
        EscribirPdf(m_documento, ruta);
    } catch (const EImpresion &e) {
        Dialogos::Mensaje(e.Mensaje(), windowTitle(), Dialogos::Icono::Error,
                          Dialogos::Botones::Ok);
    }
}

void MostrarVistaPrevia(const TDocumento &documento, QWidget *padre)
{
    // exec blocks until the user closes the dialog. The dialog and its copy of the document are
    // then destroyed on return.
    TVistaPrevia vista(documento, padre);
    vista.exec();
}

} // namespace Informes
