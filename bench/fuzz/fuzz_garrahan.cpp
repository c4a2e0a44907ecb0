// Hospital Garrahan's ';'-separated answer, loaded and posted (see ObjetivoCobranzas.h).
#include "ObjetivoCobranzas.h"

#include "collections/UProcesadorCobranza.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    IniciarObjetivo(argc, argv, PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    return ProbarRespuesta(datos, largo);
}
