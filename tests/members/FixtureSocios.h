#pragma once
// The shared service fixture plus a few employers, a locality, discount concepts and forms;
// helpers to write members straight into socios.

#include "common/FixtureServicio.h"
#include "members/UServicioSocios.h"

class SociosTest : public ServicioTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // A complete member of employer 00100001 ready for AltaSocio.
    static TDatosSocio DatosCompletos(const QString &apellido = QStringLiteral("PEREZ"),
                                      const QString &nombre = QStringLiteral("JUAN"));

    std::unique_ptr<TServicioSocios> servicio;
};
