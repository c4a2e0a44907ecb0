// The statement's rows built from its lines, without the database: tables of lines and the rows
// the list shows ("Fecha|Comprobante|Concepto|Cuota|Debe|Haber|Saldo Mes|Acumulado|Aplica a";
// "--" for a month's separator).
#include "reports/UEstadoCuenta.h"

#include <gtest/gtest.h>

namespace {

struct L
{
    const char *fecha; // f_aplicacion, dd/mm/yyyy
    const char *tipo;
    const char *comprob;
    char dh;
    qint64 centavos;
    const char *aplica = nullptr; // applied voucher; nullptr: itself (a debt)
    const char *fDeuda = nullptr; // the debt's date when it applies to another
    const char *obs = "";
    const char *cuota = "1";
};

QList<TLineaEstado> Lineas(std::initializer_list<L> lineas)
{
    QList<TLineaEstado> r;
    for (const L &l : lineas) {
        TLineaEstado e;
        e.fAplicacion = QDate::fromString(QString::fromLatin1(l.fecha), "dd/MM/yyyy");
        e.fDeuda = l.fDeuda ? QDate::fromString(QString::fromLatin1(l.fDeuda), "dd/MM/yyyy")
                            : e.fAplicacion;
        e.tipoComprob = l.tipo;
        e.idComprob = l.comprob;
        e.comprobante = QStringLiteral("%1 %2").arg(l.tipo, l.comprob);
        e.fechaContable = e.fAplicacion;
        e.fechaEmision = e.fAplicacion.addDays(-1);
        e.importeComprob = Currency::DesdeCentavos(l.centavos);
        e.observaciones = QString::fromUtf8(l.obs);
        e.obsComprob = QStringLiteral("obs %1").arg(l.comprob);
        e.debeHaber = QLatin1Char(l.dh);
        e.importe = Currency::DesdeCentavos(l.centavos);
        e.aplComprob = l.aplica ? l.aplica : l.comprob;
        e.aplCuota = 1;
        e.cuota = l.cuota;
        e.esDeuda = !l.aplica;
        e.aplicaA = QStringLiteral("%1 / 1").arg(e.aplComprob);
        r.append(e);
    }
    return r;
}

QStringList Textos(const QList<TFilaEstado> &filas)
{
    QStringList r;
    for (const TFilaEstado &f : filas)
        r << (f.tipo == TTipoFilaEstado::Separador ? QStringLiteral("--")
                                                   : f.Columnas().join(u'|'));
    return r;
}

TOpcionesEstado Opciones(TPresentacion p, const char *desde, bool aplicacion = false)
{
    TOpcionesEstado o;
    o.presentacion = p;
    o.desde = desde;
    o.actual = "202506";
    o.mostrarAplicacion = aplicacion;
    o.tipoCargaAnticipada = "CAC";
    o.tipoCobranza = "COB";
    o.tipoCierreEnvio = "CEI";
    o.tipoCierreCobranza = "CCO";
    o.tiposConCuota = {"ODI"};
    return o;
}

} // namespace

TEST(EstadoCuenta, PresentacionesCompletoYResumen)
{
    const auto lineas = Lineas({
        {"10/12/2024", "ODI", "A", 'D', 5000},
        {"05/01/2025", "ODI", "B", 'D', 10000},
        {"20/01/2025", "REC", "C", 'H', 3000, "B", "05/01/2025"},
        {"03/04/2025", "ODI", "D", 'D', 2000},
        {"30/07/2025", "REC", "E", 'H', 1000, "D", "03/04/2025"},
        {"31/08/2025", "ODI", "F", 'D', 700},
    });
    struct Caso
    {
        const char *nombre;
        TOpcionesEstado opciones;
        QStringList filas;
    } casos[] = {
        {"completo desde enero: el pasado resumido, un grupo por mes",
         Opciones(TPresentacion::Completo, "202501"),
         {"||Resumen Pasado||||50.00|50.00|", "--",
          "05/01/2025|ODI B||1|100.00||100.00|150.00|B / 1",
          "20/01/2025|REC C||1||30.00|70.00|120.00|B / 1", "--",
          "03/04/2025|ODI D||1|20.00||20.00|140.00|D / 1", "--",
          "30/07/2025|REC E||1||10.00|-10.00|130.00|D / 1", "--",
          "31/08/2025|ODI F||1|7.00||7.00|137.00|F / 1"}},
        {"un desde posterior a todo deja sólo el resumen pasado con el saldo entero",
         Opciones(TPresentacion::Completo, "202601"),
         {"||Resumen Pasado||||137.00|137.00|"}},
        {"resumen: dos meses antes del actual hasta uno después, el resto al futuro",
         Opciones(TPresentacion::Resumen, ""),
         {"||Resumen Pasado||||120.00|120.00|", "--",
          "03/04/2025|ODI D||1|20.00||20.00|140.00|D / 1", "--",
          "30/07/2025|REC E||1||10.00|-10.00|130.00|D / 1", "--",
          "||Resumen Futuro||||7.00|137.00|"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Textos(ArmarEstadoCuenta(lineas, c.opciones)), c.filas) << c.nombre;

    // With nothing after the month after the current one, the future is the last balance.
    const auto hastaJulio = Lineas({{"05/01/2025", "ODI", "B", 'D', 10000},
                                    {"30/07/2025", "REC", "E", 'H', 3000, "B", "05/01/2025"}});
    const auto filas = ArmarEstadoCuenta(hastaJulio, Opciones(TPresentacion::Resumen, ""));
    ASSERT_EQ(filas.last().tipo, TTipoFilaEstado::ResumenFuturo);
    EXPECT_EQ(filas.last().acumulado, Currency::DesdeCentavos(7000));
    EXPECT_EQ(filas[filas.size() - 3].acumulado, Currency::DesdeCentavos(7000));
}

TEST(EstadoCuenta, ConLaAplicacionCadaDeudaVaSeguidaDeSusPagos)
{
    // Ordered as the query orders them: by the debt's date, then the item, the debt first.
    const auto lineas = Lineas({
        {"05/01/2025", "ODI", "A", 'D', 10000, nullptr, nullptr, "Cuota 1"},
        {"10/03/2025", "REC", "R1", 'H', 10000, "A", "05/01/2025", "Pago A"},
        {"06/01/2025", "ODI", "B", 'D', 10000, nullptr, nullptr, "Cuota 1"},
        {"10/03/2025", "REC", "R1", 'H', 4000, "B", "06/01/2025", "Pago B"},
    });
    const auto filas = ArmarEstadoCuenta(lineas, Opciones(TPresentacion::Completo, "202501", true));
    // The payments of March stay in January, with their date left empty.
    EXPECT_EQ(Textos(filas), QStringList({"||Resumen Pasado||||0.00|0.00|", "--",
                                          "05/01/2025|ODI A|Cuota 1|1|100.00||100.00|100.00|A / 1",
                                          "|REC R1|Pago A|1||100.00|0.00|0.00|A / 1",
                                          "06/01/2025|ODI B|Cuota 1|1|100.00||100.00|100.00|B / 1",
                                          "|REC R1|Pago B|1||40.00|60.00|60.00|B / 1"}));
    // "No mostrar cancelados": the paid debt goes with its payment; B stays with both rows.
    EXPECT_EQ(Textos(OcultarCancelados(filas, true)),
              QStringList({"||Resumen Pasado||||0.00|0.00|", "--",
                           "06/01/2025|ODI B|Cuota 1|1|100.00||100.00|100.00|B / 1",
                           "|REC R1|Pago B|1||40.00|60.00|60.00|B / 1"}));
    // Fully paid in another month: the month's separator goes too.
    const auto pagada =
        ArmarEstadoCuenta(Lineas({{"05/01/2025", "ODI", "A", 'D', 10000},
                                  {"10/03/2025", "REC", "R1", 'H', 10000, "A", "05/01/2025"}}),
                          Opciones(TPresentacion::Completo, "202412", true));
    EXPECT_EQ(Textos(OcultarCancelados(pagada, true)),
              QStringList({"||Resumen Pasado||||0.00|0.00|"}));
}

TEST(EstadoCuenta, SinLaAplicacionSeJuntanLasFilasDeUnComprobante)
{
    const auto lineas = Lineas({
        {"05/01/2025", "ODI", "A", 'D', 10000},
        {"05/01/2025", "ODI", "A", 'H', 10000},
        {"06/01/2025", "ODI", "B", 'D', 2500},
        {"06/01/2025", "ODI", "B", 'D', 500, "A", "05/01/2025"},
        {"07/01/2025", "REC", "C", 'H', 1000, "B"},
        {"08/01/2025", "AJS", "D", 'D', 0},
    });
    const auto filas = ArmarEstadoCuenta(lineas, Opciones(TPresentacion::Completo, "202501"));
    EXPECT_EQ(Textos(OcultarCancelados(filas, false)),
              QStringList({"||Resumen Pasado||||0.00|0.00|", "--",
                           // B's two rows as one, with the balances of the second; the two
                           // applies-to differ, so none is shown.
                           "06/01/2025|ODI B||1|30.00||30.00|30.00|",
                           "07/01/2025|REC C||1||10.00|20.00|20.00|B / 1",
                           // A single row stays as it is, even at zero.
                           "08/01/2025|AJS D||1|0.00||20.00|20.00|D / 1"}));
}

TEST(EstadoCuenta, ElViejoCondensaLasCobranzasYOcultaLosCierres)
{
    const auto lineas = Lineas({
        {"05/01/2025", "ODI", "A", 'D', 10000, nullptr, nullptr, "", "3"},
        {"10/01/2025", "COB", "K", 'H', 2000, "A"},
        {"10/01/2025", "CCO", "Z", 'H', 8000, "A"},
        {"10/01/2025", "COB", "K", 'H', 1000, "A"},
        {"11/01/2025", "CAC", "M", 'H', 500, "A"},
        {"31/01/2025", "CCO", "Z", 'D', 8000},
        {"02/02/2025", "REC", "R", 'H', 500, "Z", nullptr, "", "4"},
    });
    const auto filas = ArmarEstadoCuenta(lineas, Opciones(TPresentacion::Viejo, "202501"));
    // The instalment only for the types that show it; no accumulated balance; the closing's
    // credit to the old item hidden but counted; the collections one row per voucher when the
    // month ends, with the voucher's date of issue and observations.
    EXPECT_EQ(Textos(filas), QStringList({"||Resumen Pasado||||0.00||", "--",
                                          "05/01/2025|ODI A||3|100.00||100.00||A / 1",
                                          "31/01/2025|CCO Z|||80.00||100.00||Z / 1",
                                          "09/01/2025|COB K|obs K|||30.00|70.00||",
                                          "10/01/2025|CAC M|obs M|||5.00|65.00||", "--",
                                          "02/02/2025|REC R||||5.00|-5.00||Z / 1"}));
    EXPECT_EQ(filas.last().acumulado, Currency::DesdeCentavos(6000));
}

TEST(EstadoCuenta, ElDetalleDeUnaFila)
{
    TFilaEstado f;
    f.fechaContable = "14/02/2025";
    f.importeComprob = "1234.50";
    EXPECT_EQ(TextoDetalle(f), "Fecha de Emisión: 14/02/2025\nImporte: 1234.50");
    f.idDepuracion = "17";
    EXPECT_EQ(TextoDetalle(f), "Fecha de Emisión: 14/02/2025\nImporte: 1234.50\n\nDepuración: 17");
    EXPECT_EQ(PresentacionDeLetra("V"), TPresentacion::Viejo);
    EXPECT_FALSE(PresentacionDeLetra("X").has_value());
    EXPECT_EQ(SumarMeses("202501", -2), "202411");
    EXPECT_EQ(SumarMeses("202411", 14), "202601");
}
