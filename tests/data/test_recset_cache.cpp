// Record chains and the lookup cache, without the database.
#include "data/UCache.h"
#include "data/uRecSet.h"

#include <gtest/gtest.h>

TEST(Cadena, UnaCadenaLargaSeLiberaDesdeElPrimero)
{
    // The builder takes the column names; each Agregar adds one record of values, and Terminar
    // returns the owning pointer to the first record.
    TConstructorCadena c({"id"});
    for (int i = 1; i <= 200000; ++i)
        c.Agregar({QString::number(i)});
    auto primero = c.Terminar();
    ASSERT_EQ(primero->Cantidad(), 200000);
    // RegistroN counts from 0 and Numero from 1, so index 199999 is record 200000.
    EXPECT_EQ(RegistroN(primero.get(), 199999)->Numero(), 200000);
    primero.reset(); // no deep recursion, no leak (checked under the sanitizers)
}

TEST(Cadena, ValorAsignadoYClaveVacia)
{
    TConstructorCadena c({"a", "b"});
    c.Agregar({"1", "2"});
    auto r = c.Terminar();
    // Asignar replaces the value of an existing column, and for an unknown name such as c it adds
    // the value instead of failing.
    r->Asignar("b", "20");
    r->Asignar("c", "30");
    EXPECT_EQ(r->Valor("b"), "20");
    EXPECT_EQ(r->Valor("c"), "30");
    EXPECT_THROW(r->Valor(""), EHashInvalidKeyError);
    try {
        r->Valor("");
    } catch (const EHashInvalidKeyError &e) {
        EXPECT_EQ(e.Mensaje(), "Key cannot be an empty string");
    }
}

TEST(Cache, FallosAciertosYLimpieza)
{
    TCache c;
    try {
        // A missing key throws ECacheMiss with the key in its message and counts one miss.
        c.Obtener("TCOM_FACTURA");
        FAIL();
    } catch (const ECacheMiss &e) {
        EXPECT_EQ(e.Mensaje(), "Cache miss: TCOM_FACTURA");
    }
    EXPECT_EQ(c.Fallos(), 1);
    c.Guardar("TCOM_FACTURA", "007");
    EXPECT_EQ(c.Obtener("TCOM_FACTURA"), "007");
    EXPECT_EQ(c.Aciertos(), 1);
    // Saving an existing key replaces its value, so Cantidad stays 1.
    c.Guardar("TCOM_FACTURA", "008");
    EXPECT_EQ(c.Obtener("TCOM_FACTURA"), "008");
    EXPECT_EQ(c.Cantidad(), 1);
    c.Limpiar();
    // After Limpiar the key misses again, giving 2 misses; the 2 hits come from the two reads
    // before the clear.
    EXPECT_THROW(c.Obtener("TCOM_FACTURA"), ECacheMiss);
    EXPECT_EQ(c.Fallos(), 2);
    EXPECT_EQ(c.Aciertos(), 2) << "limpiar no toca los contadores";
}
