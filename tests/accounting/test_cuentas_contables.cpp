// The chart of accounts against the real server: a new account from the sequence with quotes
// kept, changed and read again, and removed.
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

} // namespace
