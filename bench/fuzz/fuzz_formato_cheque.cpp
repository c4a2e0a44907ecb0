// Stored cheque formats are data of the installation: whatever they hold, translating them and
// filling in a cheque raises at most EFormatoCheque, never crashes.
#include "treasury/UFormatoCheque.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QString cadena =
        QString::fromLatin1(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(largo));
    const QByteArray formato = TraducirFormatoCheque(cadena);
    try {
        ArmarCheque(formato, {QDate(2024, 3, 5), QDate(2024, 3, 5), Currency::DesdeCentavos(123450),
                              QStringLiteral("PEÑA, JUAN CARLOS DE LA")});
    } catch (const EFormatoCheque &) {
    }
    return 0;
}
