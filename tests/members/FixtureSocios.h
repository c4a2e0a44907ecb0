#pragma once
// A service object on a fresh installation plus a few employers, a locality, discount concepts
// and forms; helpers to write members straight into socios.

#include "common/BaseDePrueba.h"
#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "members/UServicioSocios.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class SociosTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    QString Valor1(const QString &sql) { return bd->ConsultarValor(sql); }
    void Ejecutar(const QString &sql) { bd->Ejecutar(sql); }
    // A complete member of employer 00100001 ready for AltaSocio.
    static TDatosSocio DatosCompletos(const QString &apellido = QStringLiteral("PEREZ"),
                                      const QString &nombre = QStringLiteral("JUAN"));

    static BaseDePrueba *base;
    std::shared_ptr<CBDAccess> bd;
    TSessionBase sesion;
    QTemporaryDir carpeta;
    std::unique_ptr<TMutualMySQL> mutual;
    std::unique_ptr<TServicioSocios> servicio;
};
