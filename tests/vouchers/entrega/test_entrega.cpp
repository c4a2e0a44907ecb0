// Stored vouchers found by the print screen's filters, printed again through their printable
// kind, handed over to members, and shown in the information dialog.
#include "FixtureComprobantes.h"
#include "vouchers/UImpresionComprobantes.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the vouchers as they were at SetUp. SetUp copies every voucher's print
// count, issue date and delivery date into a temporary table. TearDown writes those columns back
// and deletes any voucher added since, so tests may change and insert rows freely.
class EntregaTest : public ComprobantesTest
{
protected:
    // Each test starts from the fixture's vouchers as written.
    void SetUp() override
    {
        // The base SetUp runs first, so the connection and the fixture's vouchers exist before the
        // copy is taken.
        ComprobantesTest::SetUp();
        // The table is temporary, so it lives only on this connection. "if not exists" keeps SetUp
        // from failing should it still be present.
        Ejecutar("create temporary table if not exists guardados as select id_comprob, impreso, "
                 "fecha_emision, fecha_entrega from comprobantes");
    }
    void TearDown() override
    {
        // Only the three columns the tests change are restored. The join on id_comprob leaves out
        // rows that did not exist at SetUp.
        Ejecutar("update comprobantes c join guardados g using (id_comprob) set c.impreso = "
                 "g.impreso, c.fecha_emision = g.fecha_emision, c.fecha_entrega = "
                 "g.fecha_entrega");
        // This removes the vouchers written by Nuevo during the test. It has to run before the
        // drop because it reads guardados.
        Ejecutar("delete from comprobantes where id_comprob not in (select id_comprob from "
                 "guardados)");
        // Dropped so the next SetUp takes a fresh copy.
        Ejecutar("drop temporary table guardados");
        // This empties the whole table, not only the rows the test inserted.
        Ejecutar("delete from dependen_lugar");
        ComprobantesTest::TearDown();
    }
    // Keeps the service's order, so comparing the result with a QStringList also checks the order
    // of the listing.
    QStringList Ids(const QList<TComprobanteListado> &l)
    {
        QStringList r;
        for (const auto &c : l)
            r << c.id;
        return r;
    }
    // A voucher written now (the fixture's own are written before the suite starts).
    void Nuevo(const QString &id, const QString &tipo, int nro, const QString &tipoAna,
               const QString &ana, const QString &fecha = "2026-03-05")
    {
        // An empty value becomes an unquoted SQL NULL and anything else a quoted literal. So
        // Nuevo(id, "ODI", 95, "", "") writes a voucher with no analytic type or code.
        const auto q = [](const QString &v) { return v.isEmpty() ? "NULL" : "'" + v + "'"; };
        // The chained arg calls fill %1 and %2, then %3 with nro, then %4 to %6. %1 is reused as
        // the origin voucher and %4 as both dates. Every new voucher has amount 10.00, print count
        // 0 and user CAJERA.
        Ejecutar(QStringLiteral("insert into comprobantes (id_comprob, id_tipo_comprob, "
                                "letra_comprob, nro_sucursal, nro_comprob, fecha_contable, "
                                "fecha_emision, id_tipo_analitica, id_analitica, importe, impreso, "
                                "anulado, baja, tipo_alta, id_comprob_origen, id_usuario, periodo) "
                                "values ('%1', '%2', 'S', '0001', %3, '%4', '%4', %5, %6, 10.00, "
                                "0, 0, 0, 'O', '%1', 'CAJERA', '202603')")
                     .arg(id, tipo)
                     .arg(nro)
                     .arg(fecha, q(tipoAna), q(ana)));
    }
};

// Prestamo4 gets count 2 and Prestamo12 the issue date 2004-05-09, so each case separates the two
// on one filter.
TEST_F(EntregaTest, FiltrosDeImpresion)
{
    Ejecutar(QStringLiteral("update comprobantes set impreso = 2 where id_comprob = '%1'")
                 .arg(Prestamo4));
    Ejecutar(QStringLiteral("update comprobantes set fecha_emision = '2004-05-09' where "
                            "id_comprob = '%1'")
                 .arg(Prestamo12));
    TServicioImpresionComprobantes s(*mutual);
    // regla compares the issue date with fecha, and impreso is the print count searched for. con12
    // and con4 say whether Prestamo12 and Prestamo4 must be listed. For example, {"<", 2004-05-10,
    // 0} lists Prestamo12 (issued the 9th, count 0) but not Prestamo4 (count 2). {"<", 2004-05-09,
    // 0} drops Prestamo12, because the comparison is strict.
    struct Caso
    {
        const char *regla;
        QDate fecha;
        int impreso;
        bool con12, con4;
    } casos[] = {
        {"", QDate(), 0, true, false},
        {"", QDate(), 2, false, true},
        {"<", QDate(2004, 5, 10), 0, true, false},
        {"<", QDate(2004, 5, 9), 0, false, false},
        {">", QDate(2004, 5, 9), 0, false, false},
        {"=", QDate(2004, 5, 9), 0, true, false},
        {"<", QDate(), 0, true, false}, // a blank date does not filter
    };
    for (const auto &k : casos) {
        TFiltroImpresion f;
        f.tipo = "ODI";
        f.regla = k.regla;
        f.fecha = k.fecha;
        f.impreso = k.impreso;
        // Every case searches type ODI only.
        const QStringList ids = Ids(s.ListarComprobantesAImprimir(f));
        // The rule and the count are streamed so a failure names its case.
        EXPECT_EQ(ids.contains(Prestamo12), k.con12) << k.regla << " " << k.impreso;
        EXPECT_EQ(ids.contains(Prestamo4), k.con4) << k.regla << " " << k.impreso;
    }
    TFiltroImpresion f;
    f.tipo = "ODI";
    // An analytic filter with an unknown code lists nothing, while the member's code finds
    // Prestamo12.
    f.tipoAnalitica = "SOC";
    f.idAnalitica = "99999999";
    EXPECT_TRUE(s.ListarComprobantesAImprimir(f).isEmpty());
    f.idAnalitica = Socio;
    EXPECT_TRUE(Ids(s.ListarComprobantesAImprimir(f)).contains(Prestamo12));

    // A single empty argument is none; two give the type and the code.
    QString tipo, codigo;
    // ArgumentosImpresion returns false on a single empty argument and true on a type plus a code,
    // writing them into tipo and codigo.
    EXPECT_FALSE(ArgumentosImpresion({""}, tipo, codigo));
    EXPECT_TRUE(ArgumentosImpresion({"SOC", Socio}, tipo, codigo));
    EXPECT_EQ(tipo + codigo, QString("SOC") + Socio);
}

TEST_F(EntregaTest, ReimpresionCuentaCadaCopiaYSacaLaFila)
{
    Informes::TSalidaInstalada instalada(salida);
    int preguntas = 0;
    QStringList terminados;
    TCorridaImpresion c;
    // The counter makes the first question answer "reprint" and the second decline: ++preguntas
    // gives 1 and then true, then gives 2 and then false. The voucher is therefore printed exactly
    // twice.
    c.Reimprimir = [&] { return ++preguntas == 1; };
    // Terminado collects each id the run finishes with, which the screen uses to drop the row.
    c.Terminado = [&](const QString &id) { terminados << id; };
    ASSERT_TRUE(ImprimirComprobantes(*mutual, "ODI", {Prestamo12}, c));
    // The same pages twice, the second with the next count.
    ASSERT_EQ(salida.impresos.size() % 2, 0u);
    ASSERT_FALSE(salida.impresos.empty());
    EXPECT_TRUE(Todo(salida.impresos.front()).contains("/01"));
    EXPECT_FALSE(Todo(salida.impresos.front()).contains("/02"));
    EXPECT_TRUE(Todo(salida.impresos.back()).contains("/02"));
    // Each of the two copies counts, taking the count from 0 to 2.
    EXPECT_EQ(Impreso(Prestamo12), "2");
    EXPECT_EQ(terminados, QStringList{Prestamo12});
    // Out of a search on the old count.
    TFiltroImpresion f;
    f.tipo = "ODI";
    // The default filter searches count 0, so the voucher now at 2 falls out of it.
    EXPECT_FALSE(Ids(TServicioImpresionComprobantes(*mutual).ListarComprobantesAImprimir(f))
                     .contains(Prestamo12));
    // A type without printable kind prints nothing.
    EXPECT_FALSE(ImprimirComprobantes(*mutual, "ZZZ", {Prestamo12}, c));
}

TEST_F(EntregaTest, EntregaSoloDeOrdenesImpresasDeEsteLugar)
{
    const QString lugar = mutual->IdLugar();
    const QDate hoy = QDate::currentDate();
    const QString dep = Valor1(QStringLiteral("select iddependencia from socios where "
                                              "id_analitica = '%1'")
                                   .arg(Socio));
    Ejecutar(QStringLiteral("insert into dependen_lugar values ('%1', '%2')").arg(lugar, dep));
    // Ids start with the place id. The foreign voucher gets 999, or 998 when this place is itself
    // 999, so its prefix always differs from this place's.
    const QString propia = lugar + "200000091";
    const QString ajena = (lugar == "999" ? "998" : "999") + QString("200000092");
    const QString impresa = lugar + "200000093";
    const QString vieja = lugar + "200000094";
    const QString f = hoy.addDays(-3).toString(Qt::ISODate);
    Nuevo(propia, "ODI", 91, "SOC", Socio, f);
    Nuevo(ajena, "ODI", 92, "SOC", Socio, f);
    Nuevo(impresa, "OCO", 93, "SOC", Socio, f);
    // Issued 8 days ago, this voucher falls outside the 7-day window searched below.
    Nuevo(vieja, "ODI", 94, "SOC", Socio, hoy.addDays(-8).toString(Qt::ISODate));
    Ejecutar("update comprobantes set impreso = 1 where id_comprob = '" + impresa + "'");

    TServicioImpresionComprobantes s(*mutual);
    const auto lista = s.ListarComprobantesAEntregar(hoy.addDays(-7), hoy);
    // The foreign voucher (other place) and the old one (out of range) are left out. The unprinted
    // own order is listed all the same.
    ASSERT_EQ(Ids(lista), (QStringList{propia, impresa}));
    EXPECT_EQ(lista[0].importe, "10.00");
    EXPECT_EQ(lista[0].idSocio, Socio);

    // One never printed in the choice: nothing is written.
    EXPECT_THROW(s.GrabarEntrega(lista, hoy), EEntregaComprobantes);
    // The refusal is all or nothing: the printed voucher in the same choice got no delivery date
    // either.
    EXPECT_EQ(Valor1("select count(*) from comprobantes where fecha_entrega is not null"), "0");

    Ejecutar("update comprobantes set fecha_entrega = '2020-01-01' where id_comprob = '" + impresa +
             "'");
    auto otra = s.ListarComprobantesAEntregar(hoy.addDays(-7), hoy);
    // The stored row and the listed copy are both marked printed, so they agree when the delivery
    // is written.
    Ejecutar("update comprobantes set impreso = 1 where id_comprob = '" + propia + "'");
    otra[0].impreso = "1";
    s.GrabarEntrega(otra, hoy);
    // The own order gets today and the earlier delivery stays 2020-01-01. Ordering by id puts the
    // own order (…91) before the other one (…93).
    EXPECT_EQ(Valor1("select group_concat(fecha_entrega order by id_comprob) from comprobantes "
                     "where fecha_entrega is not null"),
              hoy.toString(Qt::ISODate) + ",2020-01-01");
}

TEST_F(EntregaTest, InformacionConMediosDePagoYSinAnalitica)
{
    // One debit entry of the receipt becomes a payment detail with a blank-padded observation. The
    // expected "obs - amount" shows the blanks are trimmed.
    Ejecutar(QStringLiteral("update asientos set detalle_impresion = 'FP', observaciones = ' obs "
                            "' where comprob_origen = '%1' and debe_haber = 'D' limit 1")
                 .arg(Recibo));
    const QString importe = Valor1(QStringLiteral("select importe from asientos where "
                                                  "comprob_origen = '%1' and detalle_impresion "
                                                  "= 'FP'")
                                       .arg(Recibo));
    // The user must exist for the voucher's user to be reported.
    Ejecutar("insert ignore into usuarios (coduser, nombre, nombrecorto) values ('CAJERA', "
             "'Cajera', 'CAJERA')");
    TServicioImpresionComprobantes s(*mutual);
    const auto r = s.Informacion(Recibo);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->detalles, QStringList{"obs - " + importe});
    EXPECT_EQ(r->numero, "REC X 0001-00000042");
    EXPECT_EQ(r->idUsuario, "CAJERA");

    // Empty analytic arguments store NULLs. Both names then read "[Ninguna]", the code is empty
    // and there are no details.
    Nuevo("001200000095", "ODI", 95, "", "");
    const auto sin = s.Informacion("001200000095");
    ASSERT_TRUE(sin.has_value());
    EXPECT_EQ(sin->tipoAnalitica, "[Ninguna]");
    EXPECT_EQ(sin->analitica, "[Ninguna]");
    EXPECT_TRUE(sin->idAnalitica.isEmpty());
    EXPECT_TRUE(sin->detalles.isEmpty());
    // An unknown id gives an empty optional rather than an exception.
    EXPECT_FALSE(s.Informacion("nada").has_value());
}

} // namespace
