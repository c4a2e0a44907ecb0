#include "loans/UPrestamoSistFrances.h"

#include "core/uTipos.h"

#include <gtest/gtest.h>

namespace {

TPeriodo Periodo(const char *yyyymm)
{
    TPeriodo p;
    p.AsignarTexto(QString::fromLatin1(yyyymm));
    return p;
}

} // namespace

TEST(VencimientoCuotas, DiaDelOtorgamientoRecortadoAlMes)
{
    EXPECT_EQ(FechasVencimientoCuotas(QDate(2005, 3, 31), Periodo("200504"), 4),
              QList<QDate>({QDate(2005, 4, 30), QDate(2005, 5, 31), QDate(2005, 6, 30),
                            QDate(2005, 7, 31)}));
    // February has 28 days in the table, also in a leap year.
    EXPECT_EQ(FechasVencimientoCuotas(QDate(2004, 1, 30), Periodo("200402"), 2),
              QList<QDate>({QDate(2004, 2, 28), QDate(2004, 3, 30)}));
    EXPECT_EQ(FechaVencimientoCuota(QDate(2003, 12, 29), Periodo("200401"), 2), QDate(2004, 2, 28));
    // Across the year and with a day every month has.
    EXPECT_EQ(FechasVencimientoCuotas(QDate(2004, 10, 15), Periodo("200411"), 3),
              QList<QDate>({QDate(2004, 11, 15), QDate(2004, 12, 15), QDate(2005, 1, 15)}));
    EXPECT_EQ(FechaVencimientoCuota(QDate(2004, 10, 31), Periodo("200411"), 14),
              QDate(2005, 12, 31));
}

TEST(FechaTentativa, CodigosDelMesYDelSiguiente)
{
    struct Caso
    {
        const char *codigo, *periodo;
        QDate fecha;
    };
    const Caso casos[] = {
        {"P+10", "200403", QDate(2004, 3, 10)},  {"P+20", "200412", QDate(2004, 12, 20)},
        {"P+0", "200403", QDate(2004, 2, 29)},   {"P-03", "200403", QDate(2004, 2, 26)},
        {"F-05", "200403", QDate(2004, 3, 26)},  {"F-05", "200402", QDate(2004, 2, 24)},
        {"F-00", "200412", QDate(2004, 12, 31)}, {"F+05", "200412", QDate(2005, 1, 5)},
        {"F10", "200401", QDate(2004, 1, 31)},   {" +15", "200506", QDate(2005, 6, 15)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FechaTentativa(QString::fromLatin1(c.codigo), Periodo(c.periodo)), c.fecha)
            << c.codigo << " " << c.periodo;
}

TEST(FechaTentativa, CodigoVacioOIlegible)
{
    for (const char *vacio : {"", "   "}) {
        try {
            FechaTentativa(QString::fromLatin1(vacio), Periodo("200403"));
            ADD_FAILURE() << "sin error";
        } catch (const EFechaTentativa &e) {
            EXPECT_EQ(e.Mensaje(), "No existe la fecha tentativa en la dependencia");
        }
    }
    for (const char *malo : {"F-", "P+x1", "F"})
        EXPECT_THROW(FechaTentativa(QString::fromLatin1(malo), Periodo("200403")), EFechaTentativa)
            << malo;
    EXPECT_EQ(ColumnaFechaTentativa(TipoFechaTentativa::Corte), "f_tent_corte");
    EXPECT_EQ(ColumnaFechaTentativa(TipoFechaTentativa::Envio), "f_tent_envio");
    EXPECT_EQ(ColumnaFechaTentativa(TipoFechaTentativa::CierreCobranza), "f_tent_cierre_cob");
}

// The cut of the current month decides: on or before its day the first instalment is this
// month's (or the next one, "Próximo"); after it, everything moves one month.
TEST(PrimerPeriodo, AntesYDespuesDelCorte)
{
    struct Caso
    {
        QDate hoy;
        const char *corte;
        int desplazamiento;
        const char *periodo;
    };
    const Caso casos[] = {
        {QDate(2004, 3, 10), "P+20", PrimerPeriodoActual, "200403"},
        {QDate(2004, 3, 20), "P+20", PrimerPeriodoActual, "200403"},
        {QDate(2004, 3, 21), "P+20", PrimerPeriodoActual, "200404"},
        {QDate(2004, 3, 10), "P+20", PrimerPeriodoProximo, "200404"},
        {QDate(2004, 3, 21), "P+20", PrimerPeriodoProximo, "200405"},
        {QDate(2004, 12, 28), "P+20", PrimerPeriodoProximo, "200502"},
        // A cut in the following month lands the first instalment there.
        {QDate(2004, 3, 3), "F+05", PrimerPeriodoActual, "200404"},
        {QDate(2004, 3, 6), "F+05", PrimerPeriodoActual, "200405"},
        {QDate(2004, 3, 6), "F+05", PrimerPeriodoProximo, "200406"},
        // Days before the end of the month: 26 March.
        {QDate(2004, 3, 26), "F-05", PrimerPeriodoActual, "200403"},
        {QDate(2004, 3, 27), "F-05", PrimerPeriodoActual, "200404"},
        {QDate(2004, 3, 27), "F-05", PrimerPeriodoProximo, "200405"},
        // A cut in the month before the period: December's is 20 November, January's 21
        // December. On 12 December only January is still open; on 15 November, December.
        {QDate(2026, 12, 12), "P-10", PrimerPeriodoActual, "202701"},
        {QDate(2026, 12, 12), "P-10", PrimerPeriodoProximo, "202702"},
        {QDate(2026, 11, 15), "P-10", PrimerPeriodoActual, "202612"},
        {QDate(2026, 11, 20), "P-10", PrimerPeriodoActual, "202612"},
        {QDate(2026, 11, 21), "P-10", PrimerPeriodoActual, "202701"},
        {QDate(2026, 12, 12), " -10", PrimerPeriodoActual, "202701"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PrimerPeriodo(c.hoy, QString::fromLatin1(c.corte), c.desplazamiento).Texto(),
                  QString::fromLatin1(c.periodo))
            << c.hoy.toString(Qt::ISODate).toStdString() << " " << c.corte << " "
            << c.desplazamiento;
    EXPECT_THROW(PrimerPeriodo(QDate(2004, 3, 1), QString(), PrimerPeriodoActual), EFechaTentativa);
}
