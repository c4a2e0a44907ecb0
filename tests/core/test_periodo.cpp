/*
 * Checks TPeriodo, a month-and-year value. The tests cover month arithmetic across year ends, the
 * yyyymm and mm/yyyy texts, validation errors with their messages, comparison, difference in
 * months, the last day of the previous month and the AlCambiar callback. Most periods are built
 * from yyyymm text through the Periodo helper. MensajeAlAsignar turns a failed assignment into its
 * message so the exact texts can be compared.
 */
#include "core/uPeriodo.h"
#include "core/uTipos.h"

#include <gtest/gtest.h>

namespace {

TPeriodo Periodo(const char *yyyymm)
{
    TPeriodo p;
    p.AsignarTexto(QString::fromLatin1(yyyymm));
    return p;
}

// Answers the EValida message from assigning the text, or a marker text when nothing is thrown, so
// that a missing error shows up as a mismatched string.
QString MensajeAlAsignar(const QString &texto)
{
    TPeriodo p;
    try {
        p.AsignarTexto(texto);
    } catch (const EValida &e) {
        return e.Mensaje();
    }
    return QStringLiteral("(sin error)");
}

} // namespace

TEST(Periodo, AritmeticaCruzaAnios)
{
    struct Caso
    {
        const char *desde;
        void (*op)(TPeriodo &);
        const char *esperado;
    };
    // Adding 14 to 200411 carries a year and two months to 200601. A negative count reverses the
    // move, so Sumar(-14) from 200411 gives 200309.
    const Caso casos[] = {
        {"200412", [](TPeriodo &p) { p.SiguienteMes(); }, "200501"},
        {"200501", [](TPeriodo &p) { p.MesAnterior(); }, "200412"},
        {"200411", [](TPeriodo &p) { p.Sumar(14); }, "200601"},
        {"200412", [](TPeriodo &p) { p.Sumar(12); }, "200512"},
        {"200401", [](TPeriodo &p) { p.Sumar(0); }, "200401"},
        {"200601", [](TPeriodo &p) { p.Restar(14); }, "200411"},
        {"200501", [](TPeriodo &p) { p.Restar(1); }, "200412"},
        {"200512", [](TPeriodo &p) { p.Restar(24); }, "200312"},
        {"200503", [](TPeriodo &p) { p.Restar(3); }, "200412"},
        // A negative count moves the other way instead of doing nothing.
        {"200411", [](TPeriodo &p) { p.Sumar(-14); }, "200309"},
        {"200411", [](TPeriodo &p) { p.Restar(-2); }, "200501"},
    };
    // Whatever the direction, the month must end up in 1..12, which catches a carry that leaves 0
    // or 13.
    for (const Caso &c : casos) {
        TPeriodo p = Periodo(c.desde);
        c.op(p);
        EXPECT_EQ(p.Texto(), QString::fromLatin1(c.esperado)) << "desde " << c.desde;
        EXPECT_GE(p.Mes(), 1);
        EXPECT_LE(p.Mes(), 12);
    }
}

TEST(Periodo, TextosYFormatos)
{
    // The constructor takes the month first and then the year. A two-digit year is not widened:
    // year 12 prints as 0012 in yyyymm and as blank-padded digits in mm/yyyy.
    TPeriodo p(3, 2004);
    EXPECT_EQ(p.Texto(), "200403");
    EXPECT_EQ(p.TextoMesAnio(), "03/2004");
    EXPECT_EQ(TPeriodo(7, 12).TextoMesAnio(), "07/  12");
    EXPECT_EQ(TPeriodo(7, 12).Texto(), "001207");

    // A default period has month 0 and year 0, which FinMesAnterior refuses further on.
    TPeriodo q;
    EXPECT_EQ(q.Mes(), 0);
    EXPECT_EQ(q.Anio(), 0);
    q.AsignarTextoMesAnio(QStringLiteral("11/2005"));
    EXPECT_EQ(q.Texto(), "200511");
    q.AsignarFecha(QDate(2006, 2, 28));
    EXPECT_EQ(q.Texto(), "200602");
    EXPECT_EQ(TPeriodo(QDate(1999, 12, 31)).Texto(), "199912");

    // These free functions convert between the text forms without building a TPeriodo at the call
    // site.
    EXPECT_EQ(PeriodoAMesAnio(QStringLiteral("200403")), "03/2004");
    EXPECT_EQ(MesAnioAPeriodo(QStringLiteral("03/2004")), "200403");
    EXPECT_EQ(FechaAPeriodo(QStringLiteral("15/03/2004")), "200403");
    EXPECT_EQ(FechaAMesAnio(QStringLiteral("15/03/2004")), "03/2004");
}

TEST(Periodo, ErroresConSuMensaje)
{
    // Well-formed digits with a bad month get a message that names the month. Letters anywhere, or
    // empty text, get the generic message.
    EXPECT_EQ(MensajeAlAsignar(QStringLiteral("200413")), "El mes 13 no es válido");
    EXPECT_EQ(MensajeAlAsignar(QStringLiteral("200400")), "El mes 0 no es válido");
    EXPECT_EQ(MensajeAlAsignar(QStringLiteral("2004ab")), "El periodo no es válido");
    EXPECT_EQ(MensajeAlAsignar(QStringLiteral("20x403")), "El periodo no es válido");
    EXPECT_EQ(MensajeAlAsignar(QString()), "El periodo no es válido");

    TPeriodo p(5, 2004);
    try {
        p.AsignarAnio(-1);
        ADD_FAILURE() << "año negativo aceptado";
    } catch (const EValida &e) {
        EXPECT_EQ(e.Mensaje(), "El año -1 no es válido");
    }
    EXPECT_THROW(p.AsignarMes(13), EValida);
    // A failed assignment leaves the period untouched.
    EXPECT_THROW(p.AsignarTexto(QStringLiteral("200613")), EValida);
    EXPECT_EQ(p.Texto(), "200405");
}

TEST(Periodo, CompararYDiferencia)
{
    const TPeriodo p = Periodo("200403");
    // Comparar answers 0 when the periods are equal, 1 when this one is later and 2 when it is
    // earlier, not a signed difference.
    EXPECT_EQ(p.Comparar(Periodo("200403")), 0);
    EXPECT_EQ(p.Comparar(Periodo("200402")), 1);
    EXPECT_EQ(p.Comparar(Periodo("200404")), 2);
    // Years weigh before months.
    EXPECT_EQ(p.Comparar(Periodo("200312")), 1);
    EXPECT_EQ(p.Comparar(Periodo("200501")), 2);

    // Diferencia is this period minus the argument, counted in months: 200403 against 200312 is 3,
    // and the reverse is -3.
    EXPECT_EQ(p.Diferencia(Periodo("200312")), 3);
    EXPECT_EQ(Periodo("200312").Diferencia(p), -3);
}

TEST(Periodo, FinMesAnterior)
{
    // Leap years count: March 2004 gives 29 February, March 2005 gives 28. January's previous
    // month is December of the year before.
    EXPECT_EQ(Periodo("200403").FinMesAnterior(), QDate(2004, 2, 29));
    EXPECT_EQ(Periodo("200503").FinMesAnterior(), QDate(2005, 2, 28));
    EXPECT_EQ(Periodo("200501").FinMesAnterior(), QDate(2004, 12, 31));
    EXPECT_THROW(TPeriodo().FinMesAnterior(), EValida);
}

TEST(Periodo, AvisaCadaCambio)
{
    // AlCambiar runs after each successful change and gets the new value: once for SiguienteMes,
    // once for Sumar and once per assignment. It is not called for the assignment that throws.
    TPeriodo p(12, 2004);
    QStringList vistos;
    p.AlCambiar = [&](const TPeriodo &q) { vistos << q.Texto(); };
    p.SiguienteMes();
    p.Sumar(14);
    p.AsignarTexto(QStringLiteral("200101"));
    p.AsignarFecha(QDate(2002, 7, 1));
    EXPECT_THROW(p.AsignarTexto(QStringLiteral("200113")), EValida);
    EXPECT_EQ(vistos, QStringList({"200501", "200603", "200101", "200207"}));

    // A copy keeps the period but not the handler.
    TPeriodo copia(p);
    copia.SiguienteMes();
    EXPECT_EQ(copia.Texto(), "200208");
    // The list still holds four entries, so the copy's change called no handler.
    EXPECT_EQ(vistos.size(), 4);
}

TEST(Periodo, Tablas)
{
    // NombresMeses is indexed from zero, so index 8 is the ninth month. DiasDelMes gives 28 for
    // February with no year involved.
    ASSERT_EQ(NombresMeses().size(), 12);
    EXPECT_EQ(NombresMeses().first(), "Enero");
    EXPECT_EQ(NombresMeses().at(8), "Septiembre");
    EXPECT_EQ(DiasDelMes(), QStringList({"31", "28", "31", "30", "31", "30", "31", "31", "30", "31",
                                         "30", "31"}));
}
