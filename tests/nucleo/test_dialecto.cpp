// The MySQL dialect and error translation, without the database.
#include "core/UMutualMySQL.h"

#include <gtest/gtest.h>

// A period "yyyymm" ends on its last calendar day: 200402 gives 2004-02-29 (leap year) and 200502
// gives 2005-02-28. CondPeriodoDesde starts on day 1, CondEnPeriodo joins both bounds, and
// CondAntesDePeriodo uses strict less-than before day 1. With an empty alias, CondVigente drops
// the prefix.
TEST(Dialecto, CondicionesDePeriodoTerminanElUltimoDiaDelCalendario)
{
    TMutualMySQL m;
    EXPECT_EQ(m.CondPeriodoHasta("f", "200402"), " (f <= '2004-02-29') ");
    EXPECT_EQ(m.CondPeriodoHasta("f", "200502"), " (f <= '2005-02-28') ");
    EXPECT_EQ(m.CondPeriodoDesde("f", "200502"), " (f >= '2005-02-01') ");
    EXPECT_EQ(m.CondEnPeriodo("f", "200412"),
              " ( (f <= '2004-12-31')  and  (f >= '2004-12-01') ) ");
    EXPECT_EQ(m.CondAntesDePeriodo("f", "200412"), " (f < '2004-12-01') ");
    EXPECT_EQ(m.CondEntreFechas("f", QDate(2004, 3, 1), QDate(2004, 3, 31)),
              " (  ( f >= '2004-03-01' )  AND  ( f <= '2004-03-31' )  ) ");
    EXPECT_EQ(m.CondVigente("c"), " ((c.anulado=0) and (c.baja=0)) ");
    EXPECT_EQ(m.CondVigente(""), " ((anulado=0) and (baja=0)) ");
    // Both dd/MM/yyyy and ISO dates give the same period.
    EXPECT_EQ(m.PeriodoDeFecha("29/02/2004"), "200402");
    EXPECT_EQ(m.PeriodoDeFecha("2004-02-29"), "200402");
    // The date and time are written as fourteen digits with no separators: yyyyMMddhhmmss.
    EXPECT_EQ(m.FechaHoraSQL(QDateTime(QDate(2004, 3, 1), QTime(9, 5, 7))), "20040301090507");
    // An empty date mask, with only its separators and spaces, converts to a null date.
    EXPECT_TRUE(m.TextoAFecha("  /  /    ").isNull());
}

// Error 1062 becomes EMutualClaveDuplicada, specifically its MySQL subclass, with a fixed text.
// Codes 1205 and 1213 become lock errors, 2006 and 2013 become lost connections, and 1146 and 0
// become plain errors.
TEST(Dialecto, TraduccionDeErroresDeLaBasePorNumero)
{
    TMutualMySQL m;
    // The server's error number decides, not the words of the message.
    const QString razon = "Error al realizar la consulta a la Base de Datos. Algo";
    try {
        m.ManejarErrorBD(EBDAccessError(razon, 1062));
        FAIL();
    } catch (const EMutualClaveDuplicada &e) {
        EXPECT_NE(dynamic_cast<const EMutualMySQLClaveDuplicada *>(&e), nullptr);
        EXPECT_EQ(e.Mensaje(), "Clave duplicada");
    }
    struct Caso
    {
        unsigned codigo;
        const char *clase;
    };
    for (const Caso &c : {Caso{1205, "bloqueo"}, Caso{1213, "bloqueo"}, Caso{2006, "conexion"},
                          Caso{2013, "conexion"}, Caso{1146, "general"}, Caso{0, "general"}}) {
        try {
            // The message says "Duplicate entry" on purpose, so a match on the words alone would
            // wrongly give a duplicate key.
            m.ManejarErrorBD(EBDAccessError("Duplicate entry, Warning: " + razon, c.codigo));
            ADD_FAILURE() << c.codigo;
        } catch (const EMutualClaveDuplicada &) {
            ADD_FAILURE() << c.codigo << ": the text must not decide";
        } catch (const EMutualMySQLError &e) {
            const bool bloqueo = dynamic_cast<const EMutualBloqueo *>(&e) != nullptr;
            const bool conexion = dynamic_cast<const EMutualConexionPerdida *>(&e) != nullptr;
            EXPECT_EQ(bloqueo, QString(c.clase) == "bloqueo") << c.codigo;
            EXPECT_EQ(conexion, QString(c.clase) == "conexion") << c.codigo;
            // The generic text, then the server's reason on a second line.
            EXPECT_EQ(e.Mensaje(), "Error de Base de Datos\nDuplicate entry, Warning: " + razon)
                << c.codigo;
        }
    }
}

// Both identifiers return the same instance, which is also what MutualActual returns. An unknown
// GUID returns null.
TEST(Fabrica, EntregaLaUnicaInstanciaPorSusDosIdentificadores)
{
    RegistrarFabricaMySQL();
    TNucleo *a = TNucleoFactory::Create(ID_NUCLEO_1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TNucleoFactory::Create(ID_NUCLEO_2), a);
    EXPECT_EQ(TNucleoFactory::Create("{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(MutualActual(), a);
    TNucleoFactory::Liberar();
}
