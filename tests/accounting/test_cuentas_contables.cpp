// The chart of accounts against the real server: a new account from the sequence with quotes
// kept, changed and read again, and removed; a change refused when another workstation changed
// the account since it was read.
#include "accounting/UCuentasContables.h"
#include "common/FixtureServicio.h"

namespace {

using CuentasContables = ServicioTest;

TEST_F(CuentasContables, AltaModificacionYBaja)
{
    TServicioCuentasContables s(*mutual);
    const int antes = s.ListarCuentasContables().size();
    TCuentaContable c{{}, "1.1.01", "Caja d'Ahorro \\ pesos", "", "C"};
    const QString id = s.AltaCuentaContable(c);
    ASSERT_EQ(id.size(), 8);
    EXPECT_TRUE(id.startsWith("001"));
    c.id = id;
    EXPECT_EQ(s.BuscarCuentaContable(id), c);
    EXPECT_EQ(s.ListarCuentasContables().size(), antes + 1);
    EXPECT_NE(s.AltaCuentaContable(c), id);

    c.descripcion = "O'Higgins";
    c.tipoAnaliticaDefault = "SOC";
    c.tipoDepuracion = "D";
    EXPECT_TRUE(s.ModificarCuentaContable(c));
    EXPECT_EQ(s.BuscarCuentaContable(id), c);

    s.BajaCuentaContable(id);
    EXPECT_FALSE(s.BuscarCuentaContable(id).has_value());
}

// Two workstations edit the same account: the second save finds the row changed (or gone) since
// it was read, is refused and writes nothing. Saving what is already stored is no conflict.
TEST_F(CuentasContables, NoPisaLoQueGraboOtroPuesto)
{
    TServicioCuentasContables s(*mutual);
    std::shared_ptr<CBDAccess> conexion;
    auto otro = OtroPuesto(conexion);
    TCuentaContable c{{}, "2.1.01", "Proveedores", "", "N"};
    c.id = s.AltaCuentaContable(c);
    const TCuentaContable leida = *s.BuscarCuentaContable(c.id);

    struct Caso
    {
        const char *otroPuesto; // what the other workstation did meanwhile; empty: nothing
        bool rechazado;
    } casos[] = {{"", false},
                 {"update cuentas_contables set descripcion = 'Acreedores' where "
                  "id_cuenta_contable = '%1'",
                  true},
                 {"update cuentas_contables set descripcion = 'Proveedores d''Ñuble' where "
                  "id_cuenta_contable = '%1'",
                  false},
                 {"delete from cuentas_contables where id_cuenta_contable = '%1'", true}};
    for (const auto &k : casos) {
        Ejecutar(QStringLiteral("delete from cuentas_contables where id_cuenta_contable = '%1'")
                     .arg(c.id));
        Ejecutar(QStringLiteral("insert into cuentas_contables (id_cuenta_contable, "
                                "codigo_contable, descripcion, tipo_depuracion) values ('%1', "
                                "'2.1.01', 'Proveedores', 'N')")
                     .arg(c.id));
        if (*k.otroPuesto)
            otro->Ejecutar(QString::fromUtf8(k.otroPuesto).arg(c.id));
        const auto antes = s.BuscarCuentaContable(c.id);
        TCuentaContable nueva = leida;
        nueva.descripcion = "Proveedores d'Ñuble";
        if (k.rechazado) {
            EXPECT_THROW(s.ModificarCuentaContable(nueva, leida), ECuentaModificada)
                << k.otroPuesto;
            EXPECT_EQ(s.BuscarCuentaContable(c.id), antes) << k.otroPuesto;
        } else {
            EXPECT_TRUE(s.ModificarCuentaContable(nueva, leida)) << k.otroPuesto;
            EXPECT_EQ(s.BuscarCuentaContable(c.id), nueva) << k.otroPuesto;
        }
    }
}

} // namespace
