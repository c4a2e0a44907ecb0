// Purge and restore of settled ledger lines against the real server: what a zero-balance purge
// marks and leaves, cancelling it, the purge with balance and its reopening line, restoring,
// and the plan of the group query.
#include "common/FixtureServicio.h"

#include "admin/UDepuracion.h"

#include <QFile>

namespace {

QString Error(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Mensaje();
    }
    return "(sin error)";
}

class Depuracion : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript("insert into socios (id_analitica, apellido, nombre, descripcion) "
                             "values ('00200001', 'UNO', 'ANA', 'UNO, ANA'), "
                             "('00200002', 'DOS', 'EVA', 'DOS, EVA'), "
                             "('00200003', 'TRES', 'LUZ', 'TRES, LUZ'), "
                             "('00200004', 'O''BRIEN', 'ÑANDÚ', 'O''BRIEN, ÑANDÚ');"
                             "insert into bancos (id_analitica, descripcion) values "
                             "('00300001', 'BANCO UNO');");
    }
    void SetUp() override
    {
        ServicioTest::SetUp();
        QFile ini(carpeta.filePath("ORBELIA.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Contabilidad]\r\nSucursal=0001\r\n");
    }
    void TearDown() override
    {
        base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                             "depuraciones; delete from bajas_comprobantes;");
        ServicioTest::TearDown();
    }

    static constexpr const char *Prestamos = "00100001"; // purge with zero balance
    static constexpr const char *Anticipos = "00100004"; // purge with balance
    static constexpr const char *Banco = "00100006";

    // A voucher of the subject with one line on the account applied to item (apl, cuota) and
    // the bank's counterpart, so that the voucher balances. Empty apl: the voucher opens its
    // own item 1. Returns the voucher's id.
    QString Movimiento(const QString &socio, const QString &cuenta, QChar lado, const char *importe,
                       const QDate &fecha, QString apl = {}, int cuota = 1,
                       const QString &tipo = "AJS")
    {
        TDatosComprobante d;
        d.tipo = tipo;
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = fecha;
        d.fechaEmision = fecha;
        d.tipoAnalitica = "SOC";
        d.idAnalitica = socio;
        d.importe = *Currency::DesdeTexto(importe);
        d.tipoAlta = "O";
        const QString id = mutual->AltaComprobante(d);
        if (apl.isEmpty())
            apl = id;
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.comprobDerivado = id;
        a.fAplicacion = fecha;
        a.importe = d.importe;
        a.nroPase = 1;
        a.cuota = apl == id ? cuota : 1;
        a.cuenta = cuenta;
        a.tipoAnalitica = "SOC";
        a.idAnalitica = socio;
        a.debeHaber = lado;
        a.aplComprob = apl;
        a.aplCuota = cuota;
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuota = 1;
        a.cuenta = Banco;
        a.tipoAnalitica = "BCO";
        a.idAnalitica = "00300001";
        a.debeHaber = lado == 'D' ? QChar('H') : QChar('D');
        a.aplComprob = id;
        a.aplCuota = 1;
        mutual->AltaAsiento(a);
        return id;
    }
    // "purged id_depuracion" of the subject's line of a voucher.
    QString Marca(const QString &comprob)
    {
        return Valor1("select concat(depurado, ' ', ifnull(id_depuracion, '-')) from asientos "
                      "where comprob_origen='" +
                      comprob + "' and nro_pase=1");
    }
    // Each subject's balance of its unpurged lines, "subject:balance" in subject order.
    QString Saldos()
    {
        return Valor1("select group_concat(concat(id_analitica, ':', s) order by id_analitica) "
                      "from (select id_analitica, sum(if(debe_haber='D', importe, -importe)) s "
                      "from asientos where depurado=0 group by id_analitica) t");
    }
    QString Purgar(const QString &hasta, int porGrupo = TServicioDepuracion::kSujetosPorGrupo,
                   const TAvanceDepuracion &avance = {})
    {
        TDepuracionSaldoCero::TParametros p;
        p.tipo = "SOC";
        p.fecha = QDate::fromString(hasta, "dd/MM/yyyy");
        p.sujetosPorGrupo = porGrupo;
        TDepuracionSaldoCero d(*mutual, p);
        d.AsignarCarpeta(carpeta.path());
        return d.Ejecutar(avance);
    }
    static QDate F(const char *t) { return QDate::fromString(t, "dd/MM/yyyy"); }
};

TEST_F(Depuracion, SoloSeMarcanItemsSaldadosHastaLaFechaYNuncaLineasDeOtraDepuracion)
{
    // Item X: 100.00 charged and paid by the cut-off; item Y: 50.00 still owed.
    const QString x = Movimiento("00200001", Prestamos, 'D', "100.00", F("15/01/2004"));
    const QString pagoX =
        Movimiento("00200001", Prestamos, 'H', "100.00", F("10/03/2004"), x, 1, "REC");
    const QString y = Movimiento("00200001", Prestamos, 'D', "50.00", F("01/02/2004"));
    // After the cut-off X is charged again: that line is never part of the purge.
    const QString tarde =
        Movimiento("00200001", Prestamos, 'D', "30.00", F("05/05/2004"), x, 1, "AJS");
    // An annulled payment of Y counts for nothing: Y does not look settled.
    const QString anulado = Movimiento("00200002", Prestamos, 'D', "20.00", F("01/02/2004"));
    const QString pagoAnulado =
        Movimiento("00200002", Prestamos, 'H', "20.00", F("02/02/2004"), anulado, 1, "REC");
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" + pagoAnulado + "'");
    const QString antes = Saldos();

    const QString p1 = Purgar("31/03/2004");
    ASSERT_FALSE(p1.isEmpty());
    EXPECT_EQ(Valor1("select count(*) from depuraciones"), "1");
    EXPECT_EQ(Valor1("select concat_ws('|', id_comprobante is null, tipo_analitica, hasta_fecha, "
                     "fh_baja is null) from depuraciones"),
              "1|SOC|2004-03-31|1");
    EXPECT_EQ(Marca(x), "1 " + p1);
    EXPECT_EQ(Marca(pagoX), "1 " + p1);
    EXPECT_EQ(Marca(y), "0 -");
    EXPECT_EQ(Marca(tarde), "0 -");
    EXPECT_EQ(Marca(anulado), "0 -");
    EXPECT_EQ(Valor1("select count(*) from asientos where id_tipo_analitica='BCO' and depurado=1"),
              "0");
    EXPECT_EQ(Saldos(), antes);

    TFiltroSaldos f;
    f.tipoAnalitica = "SOC";
    f.idAnalitica = "00200001";
    auto r = mutual->ConsultarSaldos(f);
    QStringList items;
    for (const cRecSet *l = r.get(); l; l = l->Siguiente())
        items << Valor(l, "apl_comprob") + " " + Valor(l, "saldo");
    items.sort();
    EXPECT_EQ(items, QStringList({x + " 30.00", y + " 50.00"}));

    // The late charge is paid: a second purge takes only the two new lines, never the first
    // purge's ones, and restoring the first gives back exactly its own lines.
    const QString pagoTarde =
        Movimiento("00200001", Prestamos, 'H', "30.00", F("20/06/2004"), x, 1, "REC");
    const QString p2 = Purgar("31/12/2004");
    EXPECT_EQ(Marca(x), "1 " + p1);
    EXPECT_EQ(Marca(tarde), "1 " + p2);
    EXPECT_EQ(Marca(pagoTarde), "1 " + p2);
    TServicioDepuracion s(*mutual);
    s.Restaurar(p1);
    EXPECT_EQ(Marca(x), "0 -");
    EXPECT_EQ(Marca(pagoX), "0 -");
    EXPECT_EQ(Marca(tarde), "1 " + p2);
    EXPECT_FALSE(Valor1("select fh_baja from depuraciones where id_depuracion=" + p1).isEmpty());
    EXPECT_EQ(Error([&] { s.Restaurar(p1); }), "La depuración " + p1 + " ya fue restaurada");
    // The group list went to the workstation's folder.
    EXPECT_TRUE(QFile::exists(carpeta.filePath("secuencia2.txt")));
}

TEST_F(Depuracion, CancelarEnMedioNoDejaRegistroNiLineasMarcadas)
{
    QStringList items;
    for (const char *socio : {"00200001", "00200002", "00200003", "00200004"}) {
        const QString i = Movimiento(socio, Prestamos, 'D', "10.00", F("01/01/2004"));
        Movimiento(socio, Prestamos, 'H', "10.00", F("02/01/2004"), i, 1, "REC");
    }
    // One subject per group; the user cancels while the third group is announced, after two
    // groups were marked and committed.
    std::atomic<bool> cancelado{false};
    TAvanceDepuracion avance;
    avance.cancelado = &cancelado;
    QStringList grupos;
    avance.alGrupo = [&](int k, int n) {
        grupos << QString("%1/%2").arg(k).arg(n);
        if (k == 3)
            cancelado = true;
    };
    EXPECT_EQ(Purgar("31/12/2004", 1, avance), "");
    EXPECT_EQ(grupos, QStringList({"1/4", "2/4", "3/4"}));
    EXPECT_EQ(Valor1("select count(*) from depuraciones"), "0");
    EXPECT_EQ(Valor1("select count(*) from asientos where depurado=1 or id_depuracion is not "
                     "null"),
              "0");
    // The group list names every group: "00100000-00200001", then one subject each.
    QFile f(carpeta.filePath("secuencia2.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "00100000-00200001\n00200001-00200002\n00200002-00200003\n00200003-00200004\n");

    // Not cancelled, the same walk marks all four members' items.
    const QString id = Purgar("31/12/2004", 1);
    EXPECT_EQ(Valor1("select count(*) from asientos where id_depuracion=" + id), "8");
}

TEST_F(Depuracion, LimitesDeLosGrupos)
{
    TServicioDepuracion s(*mutual);
    s.AsignarSujetosPorGrupo(2);
    struct Caso
    {
        const char *desde, *hasta, *limites;
    };
    // Subjects are 00200001 … 00200004.
    const Caso casos[] = {
        {"", "", "00100000 00200002 00200004"},
        {"00200002", "", "00200002 00200004"},
        {"", "00200003", "00100000 00200002 00200003"},
        {"00200003", "00200003", "00200003"},
        {"00200005", "", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(s.LimitesGruposDepuracion("SOC", c.desde, QDate(), "", "", c.hasta).join(' '),
                  c.limites)
            << c.desde << ".." << c.hasta;
    EXPECT_EQ(Error([&] { s.LimitesGruposDepuracion("SOC", "00200003", {}, "", "", "00200001"); }),
              "La analítica \"Desde\" es posterior a la analítica \"Hasta\"");
    // A type whose table has no subject: nothing to walk.
    EXPECT_TRUE(s.LimitesGruposDepuracion("PRV", "", {}, "", "", "").isEmpty());
}

TEST_F(Depuracion, SaldoConSignoDelDebeYElHaber)
{
    Movimiento("00200001", Anticipos, 'H', "40.00", F("01/02/2004"));
    Movimiento("00200002", Anticipos, 'D', "25.50", F("01/02/2004"));
    const QString i = Movimiento("00200003", Anticipos, 'D', "70.00", F("01/02/2004"));
    Movimiento("00200003", Anticipos, 'H', "100.00", F("03/02/2004"), i, 1, "REC");
    Movimiento("00200003", Anticipos, 'D', "9.00", F("01/05/2004"));
    TServicioDepuracion s(*mutual);
    struct Caso
    {
        const char *socio, *saldo;
    };
    const Caso casos[] = {
        {"00200001", "-40.00"}, // credits only
        {"00200002", "25.50"},  // debits only
        {"00200003", "-30.00"}, // both; the May line is after the date
        {"00200004", "0.00"},   // nothing
    };
    for (const Caso &c : casos)
        EXPECT_EQ(s.SaldoCuentaAnalitica(Anticipos, "SOC", F("31/03/2004"), c.socio).Texto(2),
                  c.saldo)
            << c.socio;
}

TEST_F(Depuracion, ConSaldoCierraReabreYSeRestaura)
{
    const QString original = Movimiento("00200004", Anticipos, 'H', "150.00", F("10/02/2004"));
    TServicioDepuracion s(*mutual);
    const Currency saldo = s.SaldoCuentaAnalitica(Anticipos, "SOC", F("31/03/2004"), "00200004");
    ASSERT_EQ(saldo.Texto(2), "-150.00");

    // A balance that is no longer the one shown is refused and nothing is written.
    EXPECT_EQ(Error([&] {
                  s.DepurarConSaldo("SOC", "00200004", Anticipos, F("31/03/2004"), F("31/03/2004"),
                                    *Currency::DesdeTexto("-100.00"));
              }),
              "El saldo cambió desde que se calculó (ahora es -150.00). Vuelva a calcularlo");
    EXPECT_EQ(Valor1("select count(*) from depuraciones"), "0");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob='DCS'"), "0");

    const QString v =
        s.DepurarConSaldo("SOC", "00200004", Anticipos, F("31/03/2004"), F("31/03/2004"), saldo);
    EXPECT_EQ(Valor1("select concat_ws('|', id_tipo_comprob, importe, fecha_contable) from "
                     "comprobantes where id_comprob='" +
                     v + "'"),
              "DCS|150.00|2004-03-31");
    const QString p =
        Valor1("select id_depuracion from depuraciones where id_comprobante='" + v + "'");
    EXPECT_EQ(Valor1("select group_concat(concat_ws(' ', nro_pase, f_aplicacion, debe_haber, "
                     "importe, depurado, cuota, apl_cuota) order by nro_pase separator '|') from "
                     "asientos where comprob_origen='" +
                     v + "'"),
              "1 2004-03-31 D 150.00 1 1 1|2 2004-04-01 H 150.00 0 2 2");
    EXPECT_EQ(Marca(original), "1 " + p);
    EXPECT_EQ(s.SaldoCuentaAnalitica(Anticipos, "SOC", F("30/04/2004"), "00200004").Texto(2),
              "-150.00");
    // The balance query sees the reopened item once.
    TFiltroSaldos f;
    f.idAnalitica = "00200004";
    f.cuenta = Anticipos;
    auto r = mutual->ConsultarSaldos(f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Cantidad(), 1);
    EXPECT_EQ(Valor(r.get(), "saldo"), "-150.00");

    // A voucher that cannot be dropped (annulled meanwhile) stops the restore: nothing is
    // unmarked and the purge stays in force.
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" + v + "'");
    EXPECT_EQ(Error([&] { s.Restaurar(p); }),
              "El comprobante de la depuración no pudo darse de baja");
    EXPECT_EQ(Marca(original), "1 " + p);
    EXPECT_EQ(Valor1("select fh_baja is null from depuraciones where id_depuracion=" + p), "1");
    Ejecutar("update comprobantes set anulado=0 where id_comprob='" + v + "'");

    // A voucher applied to the reopened item stops the restore, which says so.
    const QString aplica =
        Movimiento("00200004", Anticipos, 'D', "20.00", F("10/04/2004"), v, 2, "REC");
    EXPECT_TRUE(Error([&] {
                    s.Restaurar(p);
                }).startsWith("Otros comprobantes aplican al saldo reabierto por la depuración"));
    EXPECT_EQ(Valor1("select fh_baja is null from depuraciones where id_depuracion=" + p), "1");
    Ejecutar("delete from asientos where comprob_origen='" + aplica + "'");
    Ejecutar("delete from comprobantes where id_comprob='" + aplica + "'");

    s.Restaurar(p);
    EXPECT_EQ(Valor1("select anulado from comprobantes where id_comprob='" + v + "'"), "1");
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + v + "'"), "0");
    EXPECT_EQ(Marca(original), "0 -");
    EXPECT_FALSE(Valor1("select fh_baja from depuraciones where id_depuracion=" + p).isEmpty());
    EXPECT_EQ(s.SaldoCuentaAnalitica(Anticipos, "SOC", F("30/04/2004"), "00200004").Texto(2),
              "-150.00");
    EXPECT_EQ(Error([&] {
                  s.DepurarConSaldo("SOC", "00200001", Anticipos, F("31/03/2004"), F("31/03/2004"),
                                    Currency());
              }),
              "El saldo de la analítica en la cuenta es cero: no hay nada que depurar");
}

TEST_F(Depuracion, LaConsultaDeCadaGrupoLeeUnRangoDelIndiceDeAnaliticas)
{
    // A ledger of 5 000 members with ten lines each, like the generated one; a group of 100.
    base->EjecutarScript(
        "insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, "
        "fecha_contable, fecha_emision, id_tipo_analitica, id_analitica, importe, tipo_alta, "
        "id_comprob_origen, anulado, baja) select concat('900', lpad(seq, 9, '0')), 'AJS', 'S', "
        "'0001', '2004-01-10', '2004-01-10', 'SOC', concat('005', lpad(seq, 5, '0')), 90, 'O', "
        "concat('900', lpad(seq, 9, '0')), 0, 0 from seq_1_to_5000;"
        "insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, "
        "id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, "
        "apl_cuota, sec_aplicacion) select c.id_comprob, k.seq, c.id_comprob, k.seq, "
        "'2004-01-10', '00100001', 'SOC', c.id_analitica, if(k.seq < 10, 'D', 'H'), if(k.seq < "
        "10, 10, 90), c.id_comprob, if(k.seq < 10, k.seq, 1), 1 from comprobantes c join "
        "seq_1_to_10 k where c.id_comprob like '900%';"
        "analyze table asientos, comprobantes;");
    TServicioDepuracion s(*mutual);
    const QString q = s.ConsultaGrupo("SOC", F("31/03/2004"), "", "", "00500100", "00500001");
    auto plan = mutual->Consultar("EXPLAIN " + q);
    ASSERT_TRUE(plan);
    // The first table read is the ledger, by a range of type and subject (both key parts used).
    EXPECT_TRUE(Valor(plan.get(), "table") == "a" || Valor(plan.get(), "table") == "b");
    EXPECT_EQ(Valor(plan.get(), "type"), "range");
    EXPECT_EQ(Valor(plan.get(), "key"), "ix_asientos_analitica_cuenta");
    EXPECT_EQ(Valor(plan.get(), "key_len"), "78");
    // The purge indexes by name: with utf8mb4 keys their used lengths are never the 12 and 20
    // bytes a plan check by name and length would wait for, so the walk bounds groups by a
    // number of subjects instead.
    auto forzado = mutual->Consultar("EXPLAIN SELECT count(*) FROM asientos a FORCE INDEX "
                                     "(TIPO_ANALITICA_DEPURADO) WHERE a.id_tipo_analitica='SOC' "
                                     "AND a.depurado=0");
    ASSERT_TRUE(forzado);
    EXPECT_EQ(Valor(forzado.get(), "key"), "TIPO_ANALITICA_DEPURADO");
    EXPECT_NE(Valor(forzado.get(), "key_len"), "12");
}

} // namespace
