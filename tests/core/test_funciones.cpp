/*
 * Checks the helpers in uFunciones: amounts in words, free and fixed-width number formats,
 * text-to-number and date conversions, padding, escaping and splitting of text, CUIL formatting,
 * and messages routed through the dialog seam. Failures are checked by the exception class thrown
 * (EValida or EConversion) and, where the test gives it, by the exact message. The message test
 * reads Guion(), the shared scripted dialog installed by the test main, and clears it before and
 * after so that other tests see no leftovers.
 */
#include "core/uFunciones.h"

#include "common/DialogosGuionados.h"

#include <gtest/gtest.h>

TEST(ImporteEnLetras, Tabla)
{
    struct Caso
    {
        double importe;
        const char *letras;
    };
    // Each amount is spelt twice, once from the double and once from a Currency made by DesdeReal,
    // so both overloads must agree. Cents appear as two digits over 100 only when they are not
    // zero. For example, 10.999 rounds to 11.00 and so gives ONCE with no cents.
    const Caso casos[] = {
        {21000, "VEINTIUN MIL"},
        {1001, "UN MIL UNO"},
        {30000000, "TREINTA MILLONES"},
        {1234.50, "UN MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100"},
        {0.75, "CERO CON 75/100"},
        {115, "CIENTO QUINCE"},
        {100, "CIEN"},
        {1000000, "UN MILLON"},
        {2000021, "DOS MILLONES VEINTIUNO"},
        {0, "CERO"},
        {31, "TREINTA Y UNO"},
        {101000, "CIENTO UN MIL"},
        {516, "QUINIENTOS DIECISEIS"},
        {729, "SETECIENTOS VEINTINUEVE"},
        {910, "NOVECIENTOS DIEZ"},
        {680, "SEISCIENTOS OCHENTA"},
        {1000001, "UN MILLON UNO"},
        {999999999999.0, "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES "
                         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE"},
        // The cents come from the two-decimal text, rounded half away from zero.
        {2.675, "DOS CON 68/100"},
        {10.999, "ONCE"},
        {12.05, "DOCE CON 05/100"},
        // Round thousands and millions, with and without cents: single blanks throughout.
        {1000.50, "UN MIL CON 50/100"},
        {2000, "DOS MIL"},
        {1000000.10, "UN MILLON CON 10/100"},
        {5000000.01, "CINCO MILLONES CON 01/100"},
        {1000000000, "UN MIL MILLONES"},
        {1000000000.99, "UN MIL MILLONES CON 99/100"},
        {3000001000, "TRES MIL MILLONES UN MIL"},
        {7000000000.5, "SIETE MIL MILLONES CON 50/100"},
    };
    // The first check catches doubled blanks, for example where an empty group of thousands would
    // be joined between a million and the units.
    for (const Caso &c : casos) {
        EXPECT_FALSE(ImporteEnLetras(c.importe).contains("  ")) << c.importe;
        EXPECT_EQ(ImporteEnLetras(c.importe), QString::fromLatin1(c.letras)) << c.importe;
        EXPECT_EQ(ImporteEnLetras(Currency::DesdeReal(c.importe)), QString::fromLatin1(c.letras))
            << c.importe;
    }
}

TEST(ImporteEnLetras, FueraDeRango)
{
    // Thirteen integer digits cannot be said with twelve-digit words: refused, never cut.
    EXPECT_THROW(ImporteEnLetras(1000000000000.0), EValida);
    // Negative amounts are not refused: they are spelt with MENOS in front of the words for the
    // amount without its sign.
    EXPECT_EQ(ImporteEnLetras(-5.5), "MENOS CINCO CON 50/100");
}

TEST(FormatearImporte, RedondeaLejosDeCeroSobreElDecimal)
{
    struct Caso
    {
        double valor;
        const char *dos;
        const char *cinco;
    };
    // With true the value has two decimals, rounded half away from zero. For example, 2.675 and
    // 1.005 round up even though their doubles lie slightly below the tie. With false the value
    // has five decimals. At two decimals -0.001 becomes zero and loses its sign, while 0.000005 at
    // five decimals gives 0.00001.
    const Caso casos[] = {
        {2.675, "2.68", "2.67500"},        {0.125, "0.13", "0.12500"},
        {-2.675, "-2.68", "-2.67500"},     {-0.125, "-0.13", "-0.12500"},
        {1234.5, "1234.50", "1234.50000"}, {1.005, "1.01", "1.00500"},
        {-0.001, "0.00", "-0.00100"},      {12345678901.0, "12345678901.00", "12345678901.00000"},
        {0.000005, "0.00", "0.00001"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(FormatearImporte(true, c.valor), QString::fromLatin1(c.dos)) << c.valor;
        EXPECT_EQ(FormatearImporte(false, c.valor), QString::fromLatin1(c.cinco)) << c.valor;
    }
    EXPECT_EQ(FormatearImporte(true, Currency::DesdeDiezmilesimos(26750)), "2.68");
    EXPECT_EQ(FormatearImporte(true, Currency::DesdeDiezmilesimos(-1250)), "-0.13");
    EXPECT_EQ(FormatearImporte(false, Currency::DesdeDiezmilesimos(12345)), "1.23450");
}

TEST(FormatearImporteFijo, Tabla)
{
    struct Caso
    {
        double valor;
        const char *conPunto;
        const char *sinPunto;
    };
    // The integer part is right-aligned in three places with blanks, and 1234 overflows without
    // being cut. A negative value gets its sign followed by zeros instead of blanks, so -5 gives
    // -005.00. There are at least two decimals and at most five, and zeros past the second are
    // dropped: 1.2301 keeps four, 2.123456 rounds to 2.12346 and 7.100001 becomes 7.10. Without
    // the point the digits are simply joined, so 0.5 gives 050.
    const Caso casos[] = {
        {5, "  5.00", "  500"},
        {0, "  0.00", "  000"},
        {0.5, "  0.50", "  050"},
        {10.1, " 10.10", " 1010"},
        {105.25, "105.25", "10525"},
        {1234.5, "1234.50", "123450"},
        {1.2301, "  1.2301", "  12301"},
        {0.12345, "  0.12345", "  012345"},
        {2.123456, "  2.12346", "  212346"},
        {7.100001, "  7.10", "  710"},
        {-5, "-005.00", "-00500"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(FormatearImporteFijo(true, c.valor), QString::fromLatin1(c.conPunto)) << c.valor;
        EXPECT_EQ(FormatearImporteFijo(false, c.valor), QString::fromLatin1(c.sinPunto)) << c.valor;
    }
    EXPECT_EQ(FormatearImporteFijo(true, Currency::DesdeDiezmilesimos(12301)), "  1.2301");
    // A whole Currency still prints two decimals, so without the point 42 fills the five-place
    // field as 4200.
    EXPECT_EQ(FormatearImporteFijo(false, Currency::DesdeEntero(42)), " 4200");
}

TEST(Numeros, Conversiones)
{
    // TextoANumero accepts a comma or a point and surrounding blanks; trailing letters, empty text
    // and inf throw EConversion. TextoAReal and TextoAEntero throw EValida instead, with the field
    // name in the message, and TextoAEntero refuses a fraction.
    EXPECT_DOUBLE_EQ(TextoANumero(QStringLiteral("1234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(TextoANumero(QStringLiteral(" -0.25 ")), -0.25);
    EXPECT_THROW(TextoANumero(QStringLiteral("12a")), EConversion);
    EXPECT_THROW(TextoANumero(QString()), EConversion);
    EXPECT_THROW(TextoANumero(QStringLiteral("inf")), EConversion);

    try {
        TextoAReal(QStringLiteral("x"), QStringLiteral("Importe"));
        ADD_FAILURE() << "sin error";
    } catch (const EValida &e) {
        EXPECT_EQ(e.Mensaje(), "El valor en Importe no es válido");
    }
    EXPECT_EQ(TextoAEntero(QStringLiteral("42"), QStringLiteral("Cuotas")), 42);
    EXPECT_THROW(TextoAEntero(QStringLiteral("4.5"), QStringLiteral("Cuotas")), EValida);

    // Signo has no tolerance band: even 1e-9 counts as positive.
    EXPECT_EQ(Signo(-3.2), -1);
    EXPECT_EQ(Signo(0.0), 0);
    EXPECT_EQ(Signo(1e-9), 1);
}

TEST(Fechas, CadenaAFecha)
{
    // A blank date mask and empty text both give a null QDate rather than an error. A partly
    // filled mask, a day that does not exist (29/02/2005) and another layout throw EConversion,
    // while one-digit day and month are accepted.
    EXPECT_TRUE(CadenaAFecha(QStringLiteral("  /  /    ")).isNull());
    EXPECT_TRUE(CadenaAFecha(QString()).isNull());
    EXPECT_EQ(CadenaAFecha(QStringLiteral("29/02/2004")), QDate(2004, 2, 29));
    EXPECT_EQ(CadenaAFecha(QStringLiteral("1/3/2004")), QDate(2004, 3, 1));
    EXPECT_THROW(CadenaAFecha(QStringLiteral("29/02/2005")), EConversion);
    EXPECT_THROW(CadenaAFecha(QStringLiteral("12/  /2004")), EConversion);
    EXPECT_THROW(CadenaAFecha(QStringLiteral("2004-03-01")), EConversion);

    // A null date gives empty text, and day and month are written with two digits each.
    EXPECT_EQ(FechaATexto(QDate(2004, 3, 1)), "01/03/2004");
    EXPECT_EQ(FechaATexto(QDate()), "");
}

TEST(Fechas, PartesYPatrones)
{
    const QDate f(2004, 3, 7);
    EXPECT_EQ(DiaDeFecha(f), "07");
    EXPECT_EQ(MesDeFecha(f), "03");
    EXPECT_EQ(AnioDeFecha(f), "2004");
    // ParteDeFecha picks the part by letter and answers 0 for an unknown letter such as x.
    EXPECT_EQ(ParteDeFecha(QLatin1Char('d'), f), 7);
    EXPECT_EQ(ParteDeFecha(QLatin1Char('m'), f), 3);
    EXPECT_EQ(ParteDeFecha(QLatin1Char('y'), f), 2004);
    EXPECT_EQ(ParteDeFecha(QLatin1Char('x'), f), 0);
    EXPECT_EQ(PeriodoNumerico(f), 200403);
    // Only the leading date counts; the time after it is ignored.
    EXPECT_EQ(PeriodoNumericoDeTexto(QStringLiteral("31/12/2005 23:59:59")), 200512);
    // In the pattern, y, m and d become the four-digit year and the two-digit month and day. The
    // dash is copied, while x yields nothing.
    EXPECT_EQ(FormatearFechaSegunPatron(QStringLiteral("07/03/2004"), QStringLiteral("ymd")),
              "20040307");
    EXPECT_EQ(FormatearFechaSegunPatron(QStringLiteral("07/03/2004"), QStringLiteral("y-m-dx")),
              "2004-03-07");
}

TEST(Textos, RellenarYLimpiar)
{
    // A negative count gives empty text. Rellenar pads on the left when its flag is true and on
    // the right when it is false, and it leaves text longer than the width uncut.
    EXPECT_EQ(RepetirCaracter(QLatin1Char('*'), 3), "***");
    EXPECT_EQ(RepetirCaracter(QLatin1Char('*'), -1), "");
    EXPECT_EQ(Rellenar(QStringLiteral("12"), 5, QLatin1Char('0'), true), "00012");
    EXPECT_EQ(Rellenar(QStringLiteral("ab"), 4, QLatin1Char(' '), false), "ab  ");
    EXPECT_EQ(Rellenar(QStringLiteral("abcdef"), 4, QLatin1Char(' '), true), "abcdef");
    EXPECT_EQ(SoloDigitos(QStringLiteral("20-1234 5678/9")), "20123456789");
    // EscaparTexto puts a backslash before each single quote and doubles each backslash.
    EXPECT_EQ(EscaparTexto(QStringLiteral(R"(O'Brien \ C:\x)")), R"(O\'Brien \\ C:\\x)");
    EXPECT_TRUE(EsAlfanumerico(QLatin1Char('z')));
    EXPECT_TRUE(EsAlfanumerico(QLatin1Char('7')));
    EXPECT_FALSE(EsAlfanumerico(QChar(0x00F1))); // ñ is not ASCII
    EXPECT_FALSE(EsAlfanumerico(QLatin1Char('_')));
    // Any character of the second argument separates words, and runs of separators count as one.
    // Empty words are dropped, so a text of separators alone gives an empty list.
    EXPECT_EQ(SepararPalabras(QStringLiteral(",,uno, dos;;tres,"), QStringLiteral(",; ")),
              QStringList({"uno", "dos", "tres"}));
    EXPECT_TRUE(SepararPalabras(QStringLiteral(";;"), QStringLiteral(";")).isEmpty());
}

TEST(Textos, SepararRutaConAmbosSeparadores)
{
    struct Caso
    {
        const char *ruta, *carpeta, *archivo;
    };
    // The split is at whichever slash or backslash comes last, so mixed separators work. With no
    // separator the folder is empty, and a trailing separator gives an empty file name and a
    // folder without that separator.
    const Caso casos[] = {
        {R"(C:\Orbelia\salida\deb.txt)", R"(C:\Orbelia\salida)", "deb.txt"},
        {"/home/caja/salida/deb.txt", "/home/caja/salida", "deb.txt"},
        {R"(C:\Orbelia/salida\deb.txt)", R"(C:\Orbelia/salida)", "deb.txt"},
        {R"(/srv/archivos\deb.txt)", "/srv/archivos", "deb.txt"},
        {"deb.txt", "", "deb.txt"},
        {R"(C:\Orbelia\)", R"(C:\Orbelia)", ""},
    };
    for (const Caso &c : casos) {
        const TRutaSeparada r = SepararRuta(QString::fromLatin1(c.ruta));
        EXPECT_EQ(r.Carpeta, QString::fromLatin1(c.carpeta)) << c.ruta;
        EXPECT_EQ(r.Archivo, QString::fromLatin1(c.archivo)) << c.ruta;
    }
}

TEST(Textos, FormatearCUIL)
{
    // Surrounding blanks are trimmed, and exactly eleven digits must remain; dashes go after the
    // second and the tenth digit. Ten or twelve digits, a letter, or dashes already in place throw
    // EValida, whose message quotes the text as given.
    EXPECT_EQ(FormatearCUIL(QStringLiteral("20123456789")), "20-12345678-9");
    EXPECT_EQ(FormatearCUIL(QStringLiteral("27000000013 ")), "27-00000001-3");
    for (const char *malo : {"2012345678", "", "201234567890", "20-12345678-9", "2012345678x"}) {
        try {
            FormatearCUIL(QString::fromLatin1(malo));
            ADD_FAILURE() << "aceptado: " << malo;
        } catch (const EValida &e) {
            EXPECT_EQ(e.Mensaje(), QStringLiteral("El CUIL %1 es inválido").arg(malo));
        }
    }
}

TEST(Mensajes, PasanPorElDialogo)
{
    // Guion() records dialogs instead of showing them. respuestas is the queue of answers that the
    // next question takes, so it is filled before Pregunta is called.
    Guion().Limpiar();
    MensajeError(QStringLiteral("No se pudo grabar"));
    MensajeAdvertencia(QStringLiteral("Atención"), QStringLiteral("Socios"));
    Guion().respuestas.push_back(Dialogos::Respuesta::Cancelar);
    EXPECT_EQ(Pregunta(QStringLiteral("¿Continuar?")), Dialogos::Respuesta::Cancelar);

    // Each call records one message. The error, given no title, gets the default title; the
    // warning keeps the title passed to it; Pregunta shows the yes, no and cancel buttons.
    ASSERT_EQ(Guion().mensajes.size(), 3u);
    EXPECT_EQ(Guion().mensajes[0].texto, "No se pudo grabar");
    EXPECT_EQ(Guion().mensajes[0].titulo, "Orbelia");
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    EXPECT_EQ(Guion().mensajes[1].titulo, "Socios");
    EXPECT_EQ(Guion().mensajes[1].icono, Dialogos::Icono::Advertencia);
    EXPECT_EQ(Guion().mensajes[2].icono, Dialogos::Icono::Pregunta);
    EXPECT_EQ(Guion().mensajes[2].botones, Dialogos::Botones::SiNoCancelar);
    Guion().Limpiar();
}
