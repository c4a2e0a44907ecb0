// Check digits of CUIT/CUIL and CBU with real numbers.
#include "members/UValidadores.h"

#include <gtest/gtest.h>

TEST(ValidadorCUIT, NumerosReales)
{
    struct Caso
    {
        const char *texto;
        bool valido;
    };
    const Caso casos[] = {
        {"33-69345023-9", true}, // a company
        {"20-12345678-6", true},
        {"20123456786", true},    // hyphens are ignored before the length test
        {"20-12345678-9", false}, // wrong check digit
        {"2012345678-6", true},
        {"20-1234A678-6", false}, // a letter among the first ten
        {"20-12345678-X", false}, // no computed value writes as a letter
        {"2012345678", false},
        {"201234567866", false},
        {"", false},
        // Weighted sum 12: the computed value is 10, written "10", and matches a final "1".
        {"20-00000001-1", true},
        {"20-00000001-0", false},
    };
    TValidadorCUIT v;
    for (const Caso &c : casos)
        EXPECT_EQ(v.Validar(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(ValidadorCBU, BloquesYClaveCompleta)
{
    TValidadorCBU v;
    EXPECT_TRUE(v.ValidarCBU("2850590940090418135201"));
    EXPECT_TRUE(v.ValidarBloque1("28505909"));
    EXPECT_TRUE(v.ValidarBloque2("40090418135201"));

    struct Caso
    {
        const char *texto;
        bool valido;
    };
    const Caso bloque1[] = {{"28505908", false},
                            {"2850590", false},
                            {"285059099", false},
                            {"", false},
                            {"2850590A", false}};
    for (const Caso &c : bloque1)
        EXPECT_EQ(v.ValidarBloque1(c.texto), c.valido) << c.texto;

    const Caso bloque2[] = {{"40090418135202", false},
                            {"4009041813520", false},
                            {"400904181352011", false},
                            // Weighted sum a multiple of 10: the check digit is 0, not 10.
                            {"00000000000000", true},
                            {"10000000000007", true}};
    for (const Caso &c : bloque2)
        EXPECT_EQ(v.ValidarBloque2(c.texto), c.valido) << c.texto;

    // Whole keys of the wrong length fail without looking at the digits.
    EXPECT_FALSE(v.ValidarCBU("285059094009041813520"));
    EXPECT_FALSE(v.ValidarCBU("28505909400904181352010"));
    EXPECT_FALSE(v.ValidarCBU("2850590840090418135201")); // first block wrong
    EXPECT_FALSE(v.ValidarCBU("2850590940090418135202")); // second block wrong
}
