// A whole month of the city government's members on the demo association, on one server.
#include "MesCompleto.h"

TEST_F(MesCompleto, DelEnvioAlEnvioDelMesSiguiente)
{
    RecorrerMes();
}
