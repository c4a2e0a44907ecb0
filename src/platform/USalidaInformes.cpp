/*
 * Keeps the report output in use in one process-wide atomic pointer, swapped by Instalar and read
 * by Salida. TSalidaMemoria records each document it receives instead of printing it.
 */
#include "platform/USalidaInformes.h"

#include <atomic>

namespace Informes {

namespace {
std::atomic<ISalida *> g_salida{nullptr};
}

ISalida *Instalar(ISalida *salida)
{
    return g_salida.exchange(salida);
}

ISalida &Salida()
{
    ISalida *s = g_salida.load();
    if (!s)
        throw EImpresion(QStringLiteral("No hay una salida de impresión instalada"));
    return *s;
}

void TSalidaMemoria::Imprimir(const TDocumento &documento)
{
    // A non-empty falla raises before recording anything, so a failed print leaves impresos
    // unchanged.
    if (!falla.isEmpty())
        throw EImpresion(falla);
    impresos.push_back(documento);
}

void TSalidaMemoria::VistaPrevia(const TDocumento &documento, QWidget *)
{
    previstos.push_back(documento);
}

void TSalidaMemoria::GuardarPdf(const TDocumento &documento, const QString &ruta)
{
    pdfs.emplace_back(ruta, documento);
}

} // namespace Informes
