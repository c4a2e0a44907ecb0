// The cheque format language, its placeholders and the layout of the payee and the amount in
// words: the bytes that reach the printer.
#include "treasury/UFormatoCheque.h"

#include <gtest/gtest.h>

namespace {

QByteArray B(const char *s)
{
    return QByteArray(s);
}

TDatosCheque Datos(const QString &importe = QStringLiteral("1234.50"),
                   const QString &aOrdenDe = QStringLiteral("PEREZ, JUAN"))
{
    return {QDate(2024, 3, 5), QDate(2024, 3, 20), *Currency::DesdeTexto(importe), aOrdenDe};
}

QByteArray Cheque(const char *formato, const TDatosCheque &d = Datos())
{
    return ArmarCheque(TraducirFormatoCheque(QString::fromUtf8(formato)), d);
}

} // namespace

TEST(FormatoCheque, TraduceCodigosComasYLiterales)
{
    const struct
    {
        const char *cadena;
        QByteArray bytes;
    } casos[] = {
        {",27,64;%FEMILET1%,13,10", B("\x1B\x40%FEMILET1%\r\n")},
        {",,", B(",")},
        {",300", B(",")}, // modulo 256
        {"A;B,65;C", B("ABAC")},
        {",0", QByteArray(1, '\0')},
        {",13%X%", B("\r%X%")},
        {"1,,5", B("1,5")},
        {",", B(",")},
        {"", B("")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TraducirFormatoCheque(QString::fromUtf8(c.cadena)), c.bytes) << c.cadena;
}

TEST(FormatoCheque, ReemplazaLasFechasElImporteYLosEspacios)
{
    EXPECT_EQ(Cheque(",27,64;%FEMILET1%,13,10"), B("\x1B\x40"
                                                   "5 de Marzo    2024\r\n"));
    const struct
    {
        const char *formato;
        const char *texto;
    } casos[] = {
        {"%FEMILET2%|%femilet3%", "5    Marzo         2024|5    Marzo         2024"},
        {"%FEMILET4%", "5  Marzo       2024"},
        {"%FEMILET5%", "5    Marzo          2024"},
        {"%FCONLET1%", "20 de Marzo    2024"},
        {"%FCONLET2%", "20    Marzo         2024"},
        {"%FCONLETCPD1%", "20 de Marzo    2024"},
        {"%IMPNUM%", "1234,50"},
        {"[%ESPACIOS03%]", "[   ]"},
        {"100% %DESCONOCIDO% %IMPNUM%", "100% %DESCONOCIDO% 1234,50"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Cheque(c.formato), B(c.texto)) << c.formato;

    // Equal issue and deposit dates: the payment date is the day before.
    TDatosCheque d = Datos();
    d.fechaDeposito = d.fechaEmision;
    EXPECT_EQ(Cheque("%FCONLETCPD1%", d), B("4 de Marzo    2024"));
    d.fechaEmision = d.fechaDeposito = QDate(2024, 3, 1);
    EXPECT_EQ(Cheque("%FCONLETCPD2%", d), B("29    Febrero         2024"));
}

TEST(FormatoCheque, DisponeElAOrdenDeYElImporteEnLetras)
{
    const QByteArray guiones30(30, '-');
    EXPECT_EQ(Cheque("%AORDENDE40%"), B("PEREZ, JUAN") + guiones30);
    EXPECT_EQ(Cheque("%AORDENDE40%").size(), 41);
    EXPECT_EQ(Cheque("%AORDENDE40-3%"), B("PEREZ, JUAN") + QByteArray(32, '-'));
    EXPECT_EQ(Cheque("%IMPLET4030%"),
              B("UN MIL DOSCIENTOS TREINTA Y CUATRO CON -\n\r50/100") + QByteArray(25, '-'));
    // "Ñ" of the payee is the printer's 0xA5, after the text is in ISO-8859-1.
    EXPECT_EQ(Cheque("%AORDENDE10%", Datos("1", QStringLiteral("PEÑA"))), B("PE\xA5"
                                                                            "A-------"));
    // Mixed-case payees print the printer's own letters, not ISO-8859-1 bytes.
    EXPECT_EQ(Cheque("%AORDENDE20%", Datos("1", QStringLiteral("Muñoz, José Ángel Ü"))),
              B("Mu\xA4oz, Jos\x82 Angel \x9A--"));
    // The amount in words on one segment of 30 and one extra line break; no cents, no "/100".
    EXPECT_EQ(Cheque("%IMPLET30S1%", Datos("100")), B("CIEN") + QByteArray(27, '-') + "\n\r");
}

TEST(FormatoCheque, CortaEnElUltimoBlancoYCompletaLosSegmentos)
{
    const auto disponer = [](const QString &texto, const QString &pares, bool *cabe = nullptr) {
        return DisponerTextoCheque(texto, LeerGruposCheque(pares), cabe);
    };
    // Split at the last blank at or before the width; continued on the next segment.
    EXPECT_EQ(disponer("JUAN PEREZ GARCIA", "10-2"), "JUAN -------");
    EXPECT_EQ(disponer("JUAN PEREZ GARCIA", "1010"), "JUAN -----\n\rPEREZ ----");
    bool cabe = true;
    disponer("JUAN PEREZ GARCIA", "1010", &cabe);
    EXPECT_FALSE(cabe);
    EXPECT_EQ(disponer("JUAN PEREZ GARCIA", "101010", &cabe),
              "JUAN -----\n\rPEREZ ----\n\rGARCIA-----");
    EXPECT_TRUE(cabe);
    // A blank exactly at the width: no dashes; a word longer than the segment is cut inside.
    EXPECT_EQ(disponer("ABCD EFG", "0505"), "ABCD \n\rEFG---");
    EXPECT_EQ(disponer("ABCDEFGHIJ", "0505", &cabe), "ABCDE\n\rFGHIJ");
    EXPECT_TRUE(cabe);
    // A text that ended leaves the next segments dashed; an empty one gives only line breaks.
    EXPECT_EQ(disponer("AB", "0403"), "AB---\n\r----");
    EXPECT_EQ(disponer("", "0403S2"), "\n\r\n\r\n\r");
    // "-" and "S" attach to the width before them only.
    EXPECT_EQ(LeerGruposCheque("40-3S1"), (std::vector<TSegmentoCheque>{{40, 3, 0}}));
    EXPECT_EQ(LeerGruposCheque("30S1"), (std::vector<TSegmentoCheque>{{30, 0, 1}}));
}

TEST(FormatoCheque, RechazaGruposYMarcadoresQueNoSePuedenDisponer)
{
    for (const char *pares :
         {"", "4", "-340", "S140", "0010", "4X", "1010101010101", "101010101010", "4-"})
        EXPECT_THROW(LeerGruposCheque(QString::fromLatin1(pares)), EFormatoCheque) << pares;
    EXPECT_THROW(Cheque("%ESPACIOS5%"), EFormatoCheque);
    // A text that does not fit its segments is never cut: the amount would be missing a part.
    EXPECT_THROW(Cheque("%IMPLET40%"), ETextoNoCabeEnCheque);
    EXPECT_THROW(Cheque("%AORDENDE05%"), ETextoNoCabeEnCheque);
    TDatosCheque sinFecha = Datos();
    sinFecha.fechaEmision = QDate();
    EXPECT_THROW(Cheque("%FEMILET1%", sinFecha), EFormatoCheque);
}
