#pragma once
// The fixture every area's database tests build on: a fresh installation database for the test
// suite, and for each test a connected service object with a logged-in user and a workstation
// folder of its own. After each test, every voucher must balance: the lines whose origin is a
// voucher add up to the same debit and credit, in cents.

#include "common/BaseDePrueba.h"
#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The vouchers whose own lines do not balance, as "id: D <debit> H <credit>" texts.
QStringList ComprobantesDesbalanceados(IBD &bd);

class ServicioTest : public ::testing::Test
{
protected:
    // An area fixture that needs other data calls CrearBase and then adds its rows.
    static void SetUpTestSuite() { CrearBase(); }
    static void TearDownTestSuite();
    static void CrearBase(BaseDePrueba::Opciones opciones = {});

    void SetUp() override;
    void TearDown() override;

    QString Valor1(const QString &sql) { return bd->ConsultarValor(sql); }
    void Ejecutar(const QString &sql) { bd->Ejecutar(sql); }
    // Another connected service object, for what a second workstation does.
    std::unique_ptr<TMutualMySQL> OtroPuesto(std::shared_ptr<CBDAccess> &conexion);

    // Off only for fixtures that write one side of the ledger on purpose (open-item reading).
    bool verificarBalance = true;

    static BaseDePrueba *base;
    std::shared_ptr<CBDAccess> bd;
    TSessionBase sesion;
    QTemporaryDir carpeta;
    std::unique_ptr<TMutualMySQL> mutual;
};
