// The collection closing and the send closing of an employer on the real server: the carried
// debt with its charge and its dates, the demotion of members, the reversal of what orders left
// pending, credits applied in exact cents, the refusals, the undo that gives everything back,
// and that a closing is all or nothing even when two workstations run it at once.
#include "FixtureOrdenes.h"

#include "accounting/UServicioContabilidad.h"
#include "collections/UCierreCobranza.h"
#include "collections/UServicioCierres.h"

#include <QDir>
#include <thread>

namespace {

// Fixture for the closings. Every test gets a new employer `dep` whose carry minimum is 100.00 and
// whose level-cancellation minimum is 500.00, and one member `x` of it at level 5 with no stored
// earlier levels. The demotion checks read those stored levels against this starting point.
class Cierre : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        // The periods the tests touch must exist before any closing, order or debt refers to them.
        // 2004 is included for the February test.
        for (const char *p : {"200401", "200402", "200403", "200501", "200502", "200503", "200504",
                              "200505", "200506"})
            Periodo(p);
        dep = Dependencia(QDate());
        Ejecutar("update dependen set importe_minimo=100.00, minimo_anulacion_nivel=500.00 "
                 "where id_analitica='" +
                 dep + "'");
        // Level 5 with both earlier levels cleared gives `Nivel` a known "5|-|-" start, so a
        // demotion shows as "0|5|5".
        x = SocioDe(dep);
        Ejecutar("update socios set nivel=5, nivel_anterior=NULL, nivel_antes_cierre=NULL "
                 "where id_analitica='" +
                 x + "'");
    }

    // The fixed-benefit month close and the send closing of the period, through the service.
    void EnvioHecho(const QString &periodo, const QDate &fecha)
    {
        // The fixed-benefit month close is dated the 28th of the period. The send closing answers
        // yes to every question it asks, so only a refusal that throws can stop it.
        TPeriodo p;
        p.AsignarTexto(periodo);
        CierrePrestaciones(dep, QDate(p.Anio(), p.Mes(), 28), QDate(p.Anio(), p.Mes(), 28));
        ASSERT_TRUE(TServicioCierres(*mutual).CierreEnvioInformacion(
            dep, periodo, fecha, [](auto &, auto &) { return true; }));
    }
    // Runs the collection closing; its voucher (empty when it did not commit).
    QString Cerrar(const QString &periodo, const QDate &fecha)
    {
        // `OnSociosACobrar` never aborts here. A refusal the closing throws goes through to the
        // caller, which lets `Error` read its message. Any other end that is not `Terminado`
        // yields an empty voucher.
        TCierreCobranza c(*mutual, dep, periodo, fecha);
        c.OnSociosACobrar = [](const QList<TSocioCierre> &, bool &abortar) { abortar = false; };
        c.EjecutarCierre();
        return c.Estado() == TCierreCobranza::Terminado ? c.Comprobante() : QString();
    }
    // What a closing may change, as text: the employer's vouchers and lines, its members'
    // levels and totals, its marks and its switch.
    QString Foto()
    {
        // The snapshot takes every voucher and every line in the database, not only the
        // employer's. It also takes the count of period totals for all members, the employer's
        // members' levels, its period marks and its switch. Equal snapshots before and after
        // therefore mean nothing at all was written or was left behind.
        const QString d = "'" + dep + "'";
        return Valor1("select group_concat(concat_ws('|',id_comprob,id_tipo_comprob,importe,"
                      "fecha_contable,fecha_emision,periodo,id_comprob_origen) order by "
                      "id_comprob) from comprobantes") +
               "\n" +
               Valor1("select group_concat(concat_ws('|',comprob_origen,nro_pase,"
                      "comprob_derivado,cuota,f_aplicacion,id_cuenta_contable,id_analitica,"
                      "debe_haber,importe,apl_comprob,apl_cuota,sec_aplicacion) order by "
                      "comprob_origen,nro_pase) from asientos") +
               "\n" +
               Valor1("select group_concat(concat_ws('|',id_analitica,nivel,"
                      "ifnull(nivel_antes_cierre,'-')) order by id_analitica) from socios "
                      "where iddependencia=" +
                      d) +
               "\n" + Valor1("select count(*) from importes_cobranzas") + "\n" +
               Valor1("select group_concat(concat_ws('|',periodo,ifnull(envio_info,'-'),"
                      "ifnull(comprob_envio,'-'),ifnull(cierre_cob,'-'),"
                      "ifnull(comprob_cierre,'-')) order by periodo) from cortes_dependencias "
                      "where id_dependen=" +
                      d) +
               "\n" +
               Valor1("select concat_ws('|',habilitada,ifnull(periodo_deshabilitada,'-')) from "
                      "dependen where id_analitica=" +
                      d);
    }
    QString Nivel(const QString &socio)
    {
        // "level|previous|before-closing", with '-' for a null, so a demotion of a level-5 member
        // reads "0|5|5".
        return Valor1("select concat_ws('|',nivel,ifnull(nivel_anterior,'-'),"
                      "ifnull(nivel_antes_cierre,'-')) from socios where id_analitica='" +
                      socio + "'");
    }
    // The message of the first thrown exception of type E, or "(sin error)" when f returns
    // normally. Exceptions of other types are not caught and fail the test.
    template <class E> QString Error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const E &e) {
            return e.Mensaje();
        }
        return "(sin error)";
    }
    // "D|H amount item date observations" of the voucher's lines, by line number; the items
    // of the voucher itself read "C/n".
    QStringList Lineas(const QString &comprob)
    {
        // Each line reads "D|H amount account item/instalment date observations". Items applied to
        // the voucher itself print "C" instead of its id, so expected lists need not know the new
        // voucher's id.
        auto filas = bd->Consultar(
            "select concat(debe_haber,' ',importe,' ',id_cuenta_contable,' ',"
            "if(apl_comprob='" +
            comprob +
            "','C',apl_comprob),'/',apl_cuota,' ',f_aplicacion,' ',observaciones) as l "
            "from asientos where comprob_origen='" +
            comprob + "' order by nro_pase");
        QStringList l;
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            l << f->Valor("l");
        return l;
    }
    // A collection order of the member through a new Credicoop bank; the order voucher.
    QString OrdenBanco(const QString &socio, qint64 centavos, const QDate &fecha,
                       const QString &periodo)
    {
        // Each order goes through a bank made just for it, so its files and its order account hold
        // only this order. The bank is kept in `banco` for a later `Cobrar` and for the checks on
        // the bank's analytic.
        banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
        auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, periodo);
        EXPECT_TRUE(Generar(*p, {{socio, centavos, fecha}}));
        return p->IdComprobante();
    }
    // The bank's answer to the order (blank code: debited), loaded and posted.
    QString Cobrar(const QDate &fecha, const QString &periodo, const QByteArray &codigo = {})
    {
        // Answers the file the bank was last sent, so it must follow `OrdenBanco`. One code is
        // given because the order has a single record: blank means debited, any other code rejects
        // it.
        EscribirArchivo(ArchivoRespuesta(banco),
                        RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {codigo}));
        auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, periodo);
        Cargar(*p);
        // Posting is checked through the processor's state and not through the call itself.
        p->GrabarCobranza(true);
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoTerminado);
        return p->IdComprobante();
    }

    // An overpayment of the member: a credit item of its own in the loan-debt account.
    QString Credito(const QString &socio, qint64 centavos, const QDate &fecha)
    {
        QString id;
        mutual->EjecutarEnTransaccion([&] {
            TDatosComprobante c;
            c.tipo = Def("TCOM_COBRANZA");
            c.letra = Def("LCOM_SINLETRA");
            c.sucursal = "0001";
            c.fechaContable = c.fechaEmision = fecha;
            c.tipoAnalitica = Def("TANA_SOCIO");
            c.idAnalitica = socio;
            c.tipoAlta = Def("TALTA_ORIGEN");
            id = mutual->AltaComprobante(c);
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
            a.nroPase = a.cuota = a.aplCuota = 1;
            a.fAplicacion = fecha;
            a.cuenta = Def("CC_CTACTEBANCO");
            a.importe = Currency::DesdeCentavos(centavos);
            mutual->AltaAsiento(a);
            a.nroPase = 2;
            a.cuenta = Def("CC_DPRESTAMO");
            a.tipoAnalitica = Def("TANA_SOCIO");
            a.idAnalitica = socio;
            a.debeHaber = 'H';
            mutual->AltaAsiento(a);
        });
        return id;
    }

    QString dep, x, banco;
};

TEST_F(Cierre, TraspasaLaDeudaConSuCargoYQuitaElNivel)
{
    // Two instalments of 600.00 and 400.00 give a debt of 1 000.00. That is above the 100.00 carry
    // minimum, so it is carried, and above the 500.00 cancellation minimum, so the member is
    // demoted.
    const QString prestamo = Deuda(x, {60000, 40000}, QDate(2005, 3, 10));
    EnvioHecho("200503", QDate(2005, 3, 20));
    const QString antes = Foto();

    std::vector<int> etapas;
    // `OnEtapa` reports each stage as it starts. A full run must report stages 0 to 8 in order
    // with none skipped.
    TCierreCobranza cierre(*mutual, dep, "200503", QDate(2005, 4, 5));
    cierre.OnEtapa = [&](int e) { etapas.push_back(e); };
    cierre.EjecutarCierre();
    ASSERT_EQ(cierre.Estado(), TCierreCobranza::Terminado);
    EXPECT_EQ(etapas, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const QString c = cierre.Comprobante();
    // The closing voucher is booked on the last day of the period (2005-03-31), issued on the
    // closing date and carries no amount of its own.
    EXPECT_EQ(Valor1("select concat_ws('|',id_tipo_comprob,fecha_contable,fecha_emision,importe,"
                     "observaciones,periodo,id_analitica) from comprobantes where id_comprob='" +
                     c + "'"),
              Def("TCOM_CCOBRANZA") +
                  "|2005-03-31|2005-04-05|0.00|Cierre de Cobranza 03/2005 "
                  "Dependencia " +
                  dep + "|200503|" + dep);
    const QString dp = Def("CC_DPRESTAMO");
    // The carry credits each old item on the 28th and debits one new 1 000.00 item on the 1st of
    // next month. The charge is 3 % of 1 000.00, which is 30.00: it is debited to the member as
    // item 2 and credited to the interest account. Net result: 1 000.00 + 30.00 = 1 030.00, which
    // is the 103000 cents checked below.
    EXPECT_EQ(
        Lineas(c),
        QStringList({"H 600.00 " + dp + " " + prestamo + "/1 2005-03-28 Traspaso a mes siguiente",
                     "H 400.00 " + dp + " " + prestamo + "/2 2005-03-28 Traspaso a mes siguiente",
                     "D 1000.00 " + dp + " C/1 2005-04-01 Deuda mes anterior",
                     "D 30.00 " + dp + " C/2 2005-04-01 Gastos deuda mes anterior",
                     "H 30.00 " + Def("CC_INTCOB") +
                         " C/1 2005-04-05 Cierre de Cobranza 03/2005 Dependencia " + dep}));
    // The member drops to level 0, and level 5 is kept both as the previous level and as the level
    // before the closing, for the undo to restore.
    EXPECT_EQ(Nivel(x), "0|5|5");
    EXPECT_EQ(Valor1("select concat_ws('|',cierre_cob,comprob_cierre) from cortes_dependencias "
                     "where id_dependen='" +
                     dep + "' and periodo='200503'"),
              "2005-04-05|" + c);
    EXPECT_EQ(Valor1("select concat_ws('|',habilitada,ifnull(periodo_deshabilitada,'-')) from "
                     "dependen where id_analitica='" +
                     dep + "'"),
              "1|-");
    EXPECT_EQ(Saldo(x, "CC_DPRESTAMO"), 103000);

    // The undo gives everything back as it was after the send closing, except that the
    // employer stays enabled.
    TServicioCierres(*mutual).DeshacerCierreCobranza(dep, "200503");
    // The undo leaves the employer enabled, while the snapshot was taken when the send closing had
    // disabled it. Setting the switch back by hand is what makes the two snapshots comparable.
    Ejecutar("update dependen set habilitada=0, periodo_deshabilitada='200503' where "
             "id_analitica='" +
             dep + "'");
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Valor1("select nivel from socios where id_analitica='" + x + "'"), "5");
}

// What the employer's two thresholds decide for a member who owes 1 000.00.
TEST_F(Cierre, UmbralesDeLaDependencia)
{
    // Each case makes its own employer and member, so the cases do not share debts or marks.
    struct Caso
    {
        const char *minimo;
        const char *anulacion;
        int lineas; // of the member's carry
        const char *nivel;
    } casos[] = {
        {"100.00", "500.00", 4, "0"},  {"2000.00", "500.00", 0, "5"}, {"NULL", "500.00", 4, "0"},
        {"100.00", "1030.00", 4, "5"}, {"100.00", "NULL", 4, "0"},    {"1000.00", "500.00", 0, "5"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.minimo) + " " + k.anulacion);
        dep = Dependencia(QDate());
        Ejecutar(QString("update dependen set importe_minimo=%1, minimo_anulacion_nivel=%2 where "
                         "id_analitica='%3'")
                     .arg(k.minimo, k.anulacion, dep));
        x = SocioDe(dep);
        Ejecutar("update socios set nivel=5 where id_analitica='" + x + "'");
        Deuda(x, {60000, 40000}, QDate(2005, 3, 10));
        EnvioHecho("200503", QDate(2005, 3, 20));
        const QString c = Cerrar("200503", QDate(2005, 4, 5));
        ASSERT_FALSE(c.isEmpty());
        // Only lines with the member's analytic are counted, which leaves out the credit to the
        // interest account.
        EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + c +
                         "' and id_analitica='" + x + "'")
                      .toInt(),
                  k.lineas);
        EXPECT_EQ(Valor1("select nivel from socios where id_analitica='" + x + "'"), k.nivel);
    }
}

TEST_F(Cierre, FebreroSeFechaEl28)
{
    Deuda(x, {20000}, QDate(2004, 2, 3));
    EnvioHecho("200402", QDate(2004, 2, 20));
    const QString c = Cerrar("200402", QDate(2004, 3, 2));
    ASSERT_FALSE(c.isEmpty());
    // February 2004 has 29 days, yet the closing of 200402 is booked on the 28th. The new items
    // still start on March 1st.
    EXPECT_EQ(Valor1("select cast(fecha_contable as char) from comprobantes where id_comprob='" +
                     c + "'"),
              "2004-02-28");
    EXPECT_EQ(Valor1("select group_concat(distinct f_aplicacion order by f_aplicacion) from "
                     "asientos where comprob_origen='" +
                     c + "' and apl_comprob='" + c + "' and id_analitica='" + x + "'"),
              "2004-03-01");
}

TEST_F(Cierre, CargaAnticipadaAbiertaNoDejaCerrar)
{
    Deuda(x, {60000}, QDate(2005, 3, 10));
    EnvioHecho("200503", QDate(2005, 3, 20));
    // An advance load the member paid and nobody applied yet.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_CARGANTCOB");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = QDate(2005, 3, 12);
        c.tipoAnalitica = Def("TANA_SOCIO");
        c.idAnalitica = x;
        c.tipoAlta = Def("TALTA_ORIGEN");
        const QString id = mutual->AltaComprobante(c);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = a.cuota = a.aplCuota = 1;
        a.fAplicacion = c.fechaContable;
        a.cuenta = Def("CC_CTACTEBANCO");
        a.importe = Currency::DesdeCentavos(5000);
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuenta = Def("CC_CARGANTCOB");
        a.tipoAnalitica = Def("TANA_SOCIO");
        a.idAnalitica = x;
        a.debeHaber = 'H';
        mutual->AltaAsiento(a);
    });
    const QString antes = Foto();
    QList<TSocioCierre> listados;
    bool preguntoACobrar = false;
    TCierreCobranza c(*mutual, dep, "200503", QDate(2005, 4, 5));
    // Aborting at the advance-load list ends the closing as `Anulado`. It must not go on to the
    // pending-balances question, and the snapshot shows nothing was written.
    c.OnSociosCargaAnticipada = [&](const QList<TSocioCierre> &s, bool &abortar) {
        listados = s;
        abortar = true;
    };
    c.OnSociosACobrar = [&](const QList<TSocioCierre> &, bool &) { preguntoACobrar = true; };
    c.EjecutarCierre();
    EXPECT_EQ(c.Estado(), TCierreCobranza::Anulado);
    // The member is listed once, with its id and a name built from the member's analytic.
    EXPECT_EQ(listados, (QList<TSocioCierre>{{x, "SOCIO, " + x}}));
    EXPECT_FALSE(preguntoACobrar);
    EXPECT_EQ(Foto(), antes);
}

TEST_F(Cierre, OrdenPendienteSeRevierteYVuelveConElDeshacer)
{
    const QString prestamo = Deuda(x, {60000}, QDate(2005, 3, 10));
    EnvioHecho("200503", QDate(2005, 3, 20));
    const QString orden = OrdenBanco(x, 60000, QDate(2005, 3, 22), "200503");
    ASSERT_FALSE(orden.isEmpty());
    // Only the sign convention of the order account is not fixed here. The whole 600.00 of the
    // order must be pending before the closing.
    ASSERT_EQ(std::abs(Saldo(x, "CC_ACOBSOCIOS")), 60000);
    const QString antes = Foto();

    // Aborted at the list of pending balances: nothing is written.
    {
        QList<TSocioCierre> listados;
        // The pending order makes the member appear in the list of pending balances. Aborting
        // there writes nothing.
        TCierreCobranza c(*mutual, dep, "200503", QDate(2005, 4, 5));
        c.OnSociosACobrar = [&](const QList<TSocioCierre> &s, bool &abortar) {
            listados = s;
            abortar = true;
        };
        c.EjecutarCierre();
        EXPECT_EQ(c.Estado(), TCierreCobranza::Anulado);
        EXPECT_EQ(listados.size(), 1);
        EXPECT_EQ(Foto(), antes);
    }

    const QString c = Cerrar("200503", QDate(2005, 4, 5));
    ASSERT_FALSE(c.isEmpty());
    // One rejected-collection voucher for the order, derived from the closing.
    EXPECT_EQ(Valor1("select concat_ws('|',count(*),min(importe),min(fecha_contable),"
                     "min(id_analitica)) from comprobantes where id_tipo_comprob='" +
                     Def("TCOM_COBRECH") + "' and id_comprob_origen='" + c + "'"),
              "1|600.00|2005-03-28|" + banco);
    EXPECT_EQ(Saldo(x, "CC_ACOBSOCIOS"), 0);
    EXPECT_EQ(Valor1("select sum(if(debe_haber='D',importe,-importe)) from asientos where "
                     "id_cuenta_contable='" +
                     Def("CC_ACOBBANDEP") + "' and id_analitica='" + banco + "'"),
              "0.00");
    // 600.00 plus 3 % (18.00) is 618.00, carried to next month. The single "Traspaso" line on the
    // loan shows the old item was closed once.
    EXPECT_EQ(Saldo(x, "CC_DPRESTAMO"), 61800) << "600.00 carried with its 3 %";
    EXPECT_EQ(Valor1("select count(*) from asientos where apl_comprob='" + prestamo +
                     "' and observaciones='Traspaso a mes siguiente'"),
              "1");

    // Undoing must also remove the rejected-collection voucher and bring back the pending order,
    // since the snapshot taken with the order pending must match again.
    TServicioCierres(*mutual).DeshacerCierreCobranza(dep, "200503");
    Ejecutar("update dependen set habilitada=0, periodo_deshabilitada='200503' where "
             "id_analitica='" +
             dep + "'");
    EXPECT_EQ(Foto(), antes);
}

TEST_F(Cierre, ImportesCobradosDelPeriodo)
{
    // `x` owes 600.00 and pays it all through the bank. `y` owes 200.00 and is never ordered.
    Deuda(x, {60000}, QDate(2005, 3, 10));
    const QString y = SocioDe(dep);
    Deuda(y, {20000}, QDate(2005, 3, 10));
    EnvioHecho("200503", QDate(2005, 3, 20));
    OrdenBanco(x, 60000, QDate(2005, 3, 22), "200503");
    Cobrar(QDate(2005, 3, 25), "200503");
    const QString c = Cerrar("200503", QDate(2005, 4, 5));
    ASSERT_FALSE(c.isEmpty());
    // Only the member with a collection in the period gets a totals row: 600.00 collected, nothing
    // rejected or reversed. `y`'s 200.00 is carried as 206.00.
    EXPECT_EQ(Valor1("select group_concat(concat_ws('|',periodo,id_socio,total_cobrado,"
                     "minimo_rechazado,total_revertido)) from importes_cobranzas i join socios s "
                     "on (s.id_analitica=i.id_socio) where s.iddependencia='" +
                     dep + "'"),
              "200503|" + x + "|600.00|0.00|0.00");
    EXPECT_EQ(Saldo(x, "CC_DPRESTAMO"), 0);
    EXPECT_EQ(Saldo(y, "CC_DPRESTAMO"), 20600);
    // Undone, the totals of the period go with it.
    TServicioCierres(*mutual).DeshacerCierreCobranza(dep, "200503");
    EXPECT_EQ(Valor1("select count(*) from importes_cobranzas where id_socio in ('" + x + "','" +
                     y + "')"),
              "0");
}

// A closing that fails at any step leaves nothing: here the interest account's definition is
// missing once the period's totals and the voucher are being written.
TEST_F(Cierre, TodoONada)
{
    Deuda(x, {60000, 40000}, QDate(2005, 3, 10));
    EnvioHecho("200503", QDate(2005, 3, 20));
    OrdenBanco(x, 30000, QDate(2005, 3, 22), "200503");
    Cobrar(QDate(2005, 3, 25), "200503");
    const QString antes = Foto();
    const QString variable = Valor1("select variable from definiciones where "
                                    "id_definicion='CC_INTCOB'");
    // The interest account's definition is removed only after the snapshot, so the failure happens
    // mid-closing. The order has already been collected and the voucher is being written, which
    // exercises the rollback of partial writes.
    Ejecutar("delete from definiciones where id_definicion='CC_INTCOB'");
    std::shared_ptr<CBDAccess> conexion;
    // A new workstation with its own connection reads definitions afresh, so the deleted one is
    // really missing for this closing.
    auto otro = OtroPuesto(conexion); // nothing cached
    TCierreCobranza c(*otro, dep, "200503", QDate(2005, 4, 5));
    c.OnSociosACobrar = [](const QList<TSocioCierre> &, bool &a) { a = false; };
    // The exception must escape `EjecutarCierre` and still leave the state `Anulado`.
    EXPECT_THROW(c.EjecutarCierre(), Exception);
    EXPECT_EQ(c.Estado(), TCierreCobranza::Anulado);
    // The definition is put back with its old variable before the snapshot, since the snapshot
    // reads through the definitions and the checks that follow use `Def`.
    Ejecutar("insert into definiciones (id_definicion, descripcion, variable, tipo) values "
             "('CC_INTCOB','Cuenta: intereses a cobrar','" +
             variable + "',17)");
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Valor1("select count(*) from importes_cobranzas where id_socio='" + x + "'"), "0");
    EXPECT_EQ(Valor1("select nivel from socios where id_analitica='" + x + "'"), "5");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob='" +
                     Def("TCOM_CCOBRANZA") + "' and id_analitica='" + dep + "'"),
              "0");
}

TEST_F(Cierre, DosPuestosCierranALaVezYUnoSolo)
{
    // Thirty members with debts from 100.00 to 100.29 make the closing long enough for the two
    // runs to overlap.
    for (int i = 0; i < 30; ++i)
        Deuda(SocioDe(dep), {10000 + i}, QDate(2005, 3, 10));
    EnvioHecho("200503", QDate(2005, 3, 20));
    std::shared_ptr<CBDAccess> c1, c2;
    auto p1 = OtroPuesto(c1);
    auto p2 = OtroPuesto(c2);
    // The first one stops for a while once its voucher is being written; the second starts
    // then, from a screen that still saw the period open.
    std::atomic<bool> enCurso{false};
    QString fallo[2];
    int estado[2] = {-1, -1};
    auto cerrar = [&](TMutualMySQL *m, int k) {
        TCierreCobranza c(*m, dep, "200503", QDate(2005, 4, 5));
        if (k == 0)
            c.OnEtapa = [&](int e) {
                if (e == 3) {
                    enCurso = true;
                    // The 300 ms pause holds the first closing inside its write while the second
                    // one starts.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
            };
        else
            while (!enCurso)
                std::this_thread::yield();
        try {
            c.EjecutarCierre();
        } catch (const Exception &e) {
            fallo[k] = e.Mensaje();
        }
        estado[k] = c.Estado();
        // Set on every exit, so a first closing that throws before stage 3 does not leave the
        // second spinning forever.
        enCurso = true; // a first closing that failed early does not keep the second waiting
    };
    std::thread t1(cerrar, p1.get(), 0), t2(cerrar, p2.get(), 1);
    t1.join();
    t2.join();
    // Exactly one of the two may end as `Terminado`, whichever wins.
    EXPECT_EQ(int(estado[0] == TCierreCobranza::Terminado) +
                  int(estado[1] == TCierreCobranza::Terminado),
              1)
        << fallo[0].toStdString() << " / " << fallo[1].toStdString();
    // Joining the two messages shows the loser was refused with the "already closed" message, and
    // the winner threw nothing.
    EXPECT_EQ(fallo[0] + fallo[1], "Ya se realizó el cierre de cobranza del período indicado");
    // One closing voucher for the employer proves the loser left no voucher behind.
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob='" +
                     Def("TCOM_CCOBRANZA") + "' and id_analitica='" + dep + "'"),
              "1");
    // Closing again from a screen that did not see it is refused as well.
    EXPECT_EQ(Error<ECierreCobranza>([&] { Cerrar("200503", QDate(2005, 4, 6)); }),
              "Ya se realizó el cierre de cobranza del período indicado");
}

TEST_F(Cierre, NegativasYOrdenDeLasMarcas)
{
    TServicioCierres s(*mutual);
    // Closing a period whose send closing was never done is refused before anything is written.
    EXPECT_EQ(Error<ECierreCobranza>([&] { Cerrar("200502", QDate(2005, 3, 5)); }),
              "No se realizó el Cierre de Envío para el período indicado");
    EnvioHecho("200502", QDate(2005, 2, 20));
    ASSERT_FALSE(Cerrar("200502", QDate(2005, 3, 5)).isEmpty());
    EnvioHecho("200503", QDate(2005, 3, 20));
    ASSERT_FALSE(Cerrar("200503", QDate(2005, 4, 5)).isEmpty());
    // Undo goes backwards only. 200502 cannot be undone while 200503 is closed, and 200504 has no
    // closing voucher to undo.
    EXPECT_EQ(Error<EMutualCierreError>([&] { s.DeshacerCierreCobranza(dep, "200502"); }),
              "Se ha realizado un cierre de cobranza posterior");
    EXPECT_EQ(Error<EMutualCierreError>([&] { s.DeshacerCierreCobranza(dep, "200504"); }),
              "No se encuentra el comprobante");
    EXPECT_EQ(s.UltimoPeriodoCerrado(dep), "200503");
    // With 200503 closed for collection there is no send closing left without its collection
    // closing, hence the empty text.
    EXPECT_EQ(s.UltimoEnvioSinCierre(dep), "");

    // Undoing the send closing first keeps the row with the collection closing only; undoing
    // the collection closing then removes it.
    s.DeshacerCierreEnvio(dep, "200503");
    // After the send closing of 200503 is undone, the row stays with the collection date only.
    // Once the collection closing is undone too, the row disappears and the last closed period
    // falls back to 200502.
    EXPECT_EQ(Valor1("select concat_ws('|',ifnull(envio_info,'-'),cierre_cob) from "
                     "cortes_dependencias where id_dependen='" +
                     dep + "' and periodo='200503'"),
              "-|2005-04-05");
    s.DeshacerCierreCobranza(dep, "200503");
    EXPECT_FALSE(s.ExisteCorteDependencia(dep, "200503"));
    EXPECT_EQ(s.UltimoPeriodoCerrado(dep), "200502");
}

TEST_F(Cierre, CierreDeEnvio)
{
    TServicioCierres s(*mutual);
    const QString d = "'" + dep + "'";
    // A question callback that always says yes.
    auto si = [](auto &, auto &) { return true; };
    // Without the employer's month close, or with another employer's, or with a dropped one.
    EXPECT_EQ(Error<EMutualCierreError>(
                  [&] { s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 20), si); }),
              "No se ha realizado el Cierre de Prestaciones Fijas para el período");
    const QString otra = Dependencia(QDate());
    CierrePrestaciones(otra, QDate(2005, 3, 28), QDate(2005, 3, 28));
    // A month close of another employer does not count, and this employer's own close no longer
    // counts once its voucher is cancelled. Both refusals must leave no period row.
    const QString baja = CierrePrestaciones(dep, QDate(2005, 3, 28), QDate(2005, 3, 28));
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" + baja + "'");
    EXPECT_FALSE(
        TServicioContabilidad(*mutual).ExisteCierrePrestaciones("200503", NroDependencia(dep)));
    EXPECT_EQ(Error<EMutualCierreError>(
                  [&] { s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 20), si); }),
              "No se ha realizado el Cierre de Prestaciones Fijas para el período");
    EXPECT_EQ(Valor1("select count(*) from cortes_dependencias where id_dependen=" + d), "0");

    CierrePrestaciones(dep, QDate(2005, 3, 28), QDate(2005, 3, 28));
    // The send closing writes a period row with its date and a zero-amount voucher, and disables
    // the employer for that period ("0|200503").
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 20), si));
    const QString e =
        Valor1("select comprob_envio from cortes_dependencias where id_dependen=" + d +
               " and periodo='200503'");
    EXPECT_EQ(
        Valor1("select cast(envio_info as char) from cortes_dependencias where id_dependen=" + d),
        "2005-03-20");
    EXPECT_EQ(Valor1("select concat_ws('|',id_tipo_comprob,importe,observaciones,fecha_emision) "
                     "from comprobantes where id_comprob='" +
                     e + "'"),
              Def("TCOM_CIERREENVIOINFO") +
                  "|0.00|Cierre de Envío de Información 03/2005 Dependencia " + dep +
                  "|2005-03-20");
    EXPECT_EQ(Valor1("select concat_ws('|',habilitada,periodo_deshabilitada) from dependen "
                     "where id_analitica=" +
                     d),
              "0|200503");
    // A second send closing of the same period is refused, and so is 200505 while 200504 has not
    // been sent.
    EXPECT_EQ(Error<EMutualCierreError>(
                  [&] { s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 21), si); }),
              "Ya se realizó el cierre de envío de información del período");
    EXPECT_EQ(Error<EMutualCierreError>(
                  [&] { s.CierreEnvioInformacion(dep, "200505", QDate(2005, 5, 20), si); }),
              "Faltan cierres anteriores");

    // 200504 without the collection closing of 200503: asked, and a No writes nothing.
    CierrePrestaciones(dep, QDate(2005, 4, 28), QDate(2005, 4, 28));
    QStringList preguntas;
    const QString antes = Foto();
    // 200504 with 200503 not closed for collection asks one question, with its caption before the
    // colon. Answering No returns false and leaves the snapshot unchanged.
    EXPECT_FALSE(s.CierreEnvioInformacion(dep, "200504", QDate(2005, 4, 20),
                                          [&](const QString &t, const QString &c) {
                                              preguntas << c + ": " + t;
                                              return false;
                                          }));
    EXPECT_EQ(preguntas, QStringList({"Envío de información de cobranza: No se realizó el cierre "
                                      "de cobranza del período anterior. ¿Desea continuar?"}));
    EXPECT_EQ(Foto(), antes);
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200504", QDate(2005, 4, 20), si));
    EXPECT_EQ(s.UltimoEnvioSinCierre(dep), "200504");
    // Send closings are undone in reverse order: 200503 is refused while 200504 exists.
    EXPECT_EQ(Error<EMutualCierreError>([&] { s.DeshacerCierreEnvio(dep, "200503"); }),
              "Se ha realizado un cierre posterior");

    // Undone, the row and the voucher go, and the employer is enabled again.
    s.DeshacerCierreEnvio(dep, "200504");
    s.DeshacerCierreEnvio(dep, "200503");
    EXPECT_EQ(Valor1("select count(*) from cortes_dependencias where id_dependen=" + d), "0");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob='" + e + "'"), "0");
    EXPECT_EQ(Valor1("select habilitada from dependen where id_analitica=" + d), "1");

    // A first send closing asks nothing when the employer has no marks at all.
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 20), {}));
    EXPECT_TRUE(Guion().mensajes.empty());
}

TEST_F(Cierre, PeriodoPropuesto)
{
    TServicioCierres s(*mutual);
    // With no marks the asked period is proposed as it is. An open send closing (200502) is
    // proposed before anything later.
    EXPECT_EQ(s.PeriodoPropuesto(dep, "200504"), "200504");
    EnvioHecho("200502", QDate(2005, 2, 20));
    EXPECT_EQ(s.PeriodoPropuesto(dep, "200504"), "200502") << "the send closing still open";
    ASSERT_FALSE(Cerrar("200502", QDate(2005, 3, 5)).isEmpty());
    // Once 200502 is closed, the proposal is the period after it (200503) for a later request. An
    // earlier or equal request is not moved before the first period, which is 200502.
    EXPECT_EQ(s.PeriodoPropuesto(dep, "200504"), "200503");
    EXPECT_EQ(s.PeriodoPropuesto(dep, "200502"), "200502");
    EXPECT_EQ(s.PeriodoPropuesto(dep, "200501"), "200502");
}

// Credits go to the member's oldest debts first, in exact cents: 100.10 against 100.09 leaves
// 0.01, which the closing carries as the credit of next month.
TEST_F(Cierre, SaldosAFavorEnCentavosExactos)
{
    // Debts of 40.09 and 60.00 total 100.09 against a credit of 100.10.
    const QString deuda = Deuda(x, {4009, 6000}, QDate(2005, 3, 1));
    const QString credito = Credito(x, 10010, QDate(2005, 3, 15));
    CierrePrestaciones(dep, QDate(2005, 3, 28), QDate(2005, 3, 28));
    TServicioCierres s(*mutual);
    // The send closing applies the credit in the voucher it writes. The oldest item (40.09) is
    // paid first, then 60.00, and 100.09 is debited from the credit item, leaving -1 cent.
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 20), {}));
    const QString e =
        Valor1("select comprob_envio from cortes_dependencias where id_dependen='" + dep + "'");
    const QString dp = Def("CC_DPRESTAMO");
    EXPECT_EQ(
        Lineas(e),
        QStringList({"H 40.09 " + dp + " " + deuda + "/1 2005-03-20 Aplicación de saldo a favor",
                     "H 60.00 " + dp + " " + deuda + "/2 2005-03-20 Aplicación de saldo a favor",
                     "D 100.09 " + dp + " " + credito + "/1 2005-03-20 Saldo a favor"}));
    EXPECT_EQ(Saldo(x, "CC_DPRESTAMO"), -1);
    // The remaining 0.01 is carried as a credit: debited from the old credit item on the 28th and
    // credited as a new item on April 1st.
    const QString c = Cerrar("200503", QDate(2005, 4, 5));
    EXPECT_EQ(
        Lineas(c),
        QStringList({"D 0.01 " + dp + " " + credito + "/1 2005-03-28 Traspaso a mes siguiente",
                     "H 0.01 " + dp + " C/1 2005-04-01 Saldo a favor mes anterior"}));
    // A member left with a credit is not demoted, so no level is stored.
    EXPECT_EQ(Nivel(x), "5|-|-");
}

// The same application of one member's credit, reading only that member's debts.
TEST_F(Cierre, SaldoAFavorDeUnSocio)
{
    const QString deuda = Deuda(x, {4009, 6000}, QDate(2005, 3, 1));
    const QString credito = Credito(x, 10010, QDate(2005, 3, 15));
    QString v;
    Currency aplicado;
    // A send-closing voucher is made by hand so that only the member's application runs, inside
    // the same transaction. `contador` starts at 0 and is passed by reference to the application.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_CIERREENVIOINFO");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = QDate(2005, 3, 20);
        c.tipoAnalitica = Def("TANA_DEPENDENCIA");
        c.idAnalitica = dep;
        c.tipoAlta = Def("TALTA_ORIGEN");
        v = mutual->AltaComprobante(c);
        int contador = 0;
        aplicado = TServicioCierres(*mutual).AplicarSaldoAFavorSocio(
            x, "200503", credito, 1, Currency::DesdeCentavos(10010), contador, QDate(2005, 3, 20),
            v);
    });
    // The amount applied is the debt, 100.09, not the 100.10 of credit offered. The lines written
    // match those of the full send closing.
    EXPECT_EQ(aplicado, Currency::DesdeCentavos(10009));
    const QString dp = Def("CC_DPRESTAMO");
    EXPECT_EQ(
        Lineas(v),
        QStringList({"H 40.09 " + dp + " " + deuda + "/1 2005-03-20 Aplicación de saldo a favor",
                     "H 60.00 " + dp + " " + deuda + "/2 2005-03-20 Aplicación de saldo a favor",
                     "D 100.09 " + dp + " " + credito + "/1 2005-03-20 Saldo a favor"}));
}

} // namespace
