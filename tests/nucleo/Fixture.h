#pragma once
// A service object connected to a fresh installation database, with a logged-in user.

#include "common/BaseDePrueba.h"
#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class NucleoTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { base = new BaseDePrueba(); }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }
    void SetUp() override
    {
        Guion().Limpiar();
        bd = std::make_shared<CBDAccess>();
        bd->Conectar(base->CadenaConexion());
        sesion.AsignarUsuario("00100007", "CAJERA", 1, 0);
        sesion.AsignarIdentificadorEquipo("PC1-2");
        mutual = std::make_unique<TMutualMySQL>();
        mutual->AsignarBD(bd);
        mutual->AsignarSesion(&sesion);
        mutual->AsignarCarpetaConfiguracion(carpeta.path());
    }
    QString Valor1(const QString &sql) { return bd->ConsultarValor(sql); }

    static BaseDePrueba *base;
    std::shared_ptr<CBDAccess> bd;
    TSessionBase sesion;
    QTemporaryDir carpeta;
    std::unique_ptr<TMutualMySQL> mutual;
};
