// The advance collection load against the database: the member's pending order lines of a bank
// and of an employer, the voucher that loads them (pairing each amount between the member's
// advance-load account and the channel's receivable, the total applied to the debts) and the
// bank's later answer that settles the paired item instead of applying the money twice.
#include "FixtureCobranzas.h"
#include "collections/UCargaAnticipada.h"
#include "core/uPeriodo.h"

namespace {

// Fixture for the advance-load tests: OrdenDependencia creates an employer and its order,
// LineasCanal reads a voucher's lines in the channels' receivable, and the field dependencia
// carries the last employer created so the tests can compare against it.
class CargaAnticipada : public CobranzasTest
{
protected:
    // An employer and an order of it with one pending line of the member.
    QString OrdenDependencia(const QString &socio, qint64 centavos, const QDate &fecha,
                             const QString &periodo)
    {
        // The id is "008" followed by the incremented counter padded to five digits, so a counter
        // that becomes 7 gives "00800007"; because the increment happens before use, each call
        // makes a new employer and overwrites dependencia.
        dependencia = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
        Ejecutar(QStringLiteral("insert into dependen (id_analitica, descripcion) values "
                                "('%1','Dependencia %1')")
                     .arg(dependencia));
        QString id;
        // The lambda captures id by reference, so the new voucher's id is still available after
        // the transaction call returns.
        mutual->EjecutarEnTransaccion([&] {
            TDatosComprobante c;
            c.tipo = Def("TCOM_OCOBRANZA");
            c.letra = Def("LCOM_SINLETRA");
            c.sucursal = "0001";
            c.fechaContable = c.fechaEmision = fecha;
            c.tipoAnalitica = Def("TANA_DEPENDENCIA");
            c.idAnalitica = dependencia;
            c.tipoAlta = Def("TALTA_ORIGEN");
            c.periodo = periodo;
            c.importe = Currency::DesdeCentavos(centavos);
            id = mutual->AltaComprobante(c);
            TDatosAsiento a;
            // Both entries apply to the order's own instalment 1, which is why the listed line
            // later reports this order and the load's entries refer to it as "o1/1".
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
            a.fAplicacion = fecha;
            a.cuota = a.aplCuota = 1;
            a.importe = Currency::DesdeCentavos(centavos);
            a.nroPase = 1;
            a.cuenta = Def("CC_ACOBSOCIOS");
            a.tipoAnalitica = Def("TANA_SOCIO");
            a.idAnalitica = socio;
            // The member is credited and the employer debited for the same amount, a balanced
            // pair; the third test settles part of it with the sides reversed.
            a.debeHaber = 'H';
            mutual->AltaAsiento(a);
            a.nroPase = 2;
            a.cuenta = Def("CC_ACOBBANDEP");
            a.tipoAnalitica = Def("TANA_DEPENDENCIA");
            a.idAnalitica = dependencia;
            a.debeHaber = 'D';
            mutual->AltaAsiento(a);
        });
        return id;
    }

    // The channel of each line of the voucher in the channels' receivable, "D|H amount id".
    QStringList LineasCanal(const QString &comprob)
    {
        // The voucher id is concatenated into the SQL, and ordering by nro_pase returns the lines
        // in the order the voucher wrote them.
        auto filas = bd->Consultar("select concat(debe_haber,' ',importe,' ',id_analitica) as l "
                                   "from asientos where comprob_origen='" +
                                   comprob + "' and id_cuenta_contable='" + Def("CC_ACOBBANDEP") +
                                   "' order by nro_pase");
        QStringList l;
        // Walks the linked record set through Siguiente until it is null; a voucher with no such
        // lines yields an empty list.
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            l << f->Valor("l");
        return l;
    }

    // Employer of the most recent OrdenDependencia call, empty until the first call.
    QString dependencia;
};

} // namespace

TEST_F(CargaAnticipada, BancoYDependenciaSeEmparejanYLaRespuestaDelBancoNoImputaDosVeces)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString socio = Socio();
    // Two instalments of 250.00 and 100.00 dated a month back, 350.00 in all, for the load to pay.
    const QString deuda = Deuda(socio, {25000, 10000}, hoy.addMonths(-1));
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // The bank order carries 200.00 for the member, and the employer order adds 300.00.
    ASSERT_TRUE(Generar(*p, {{socio, 20000, hoy}}));
    const QString o1 = OrdenDependencia(socio, 30000, hoy, periodo);

    TCargaAnticipada carga(*mutual);
    auto lineas = carga.LineasPendientes(socio);
    // Bank line first, employer line second, as the expectations below index them.
    ASSERT_EQ(lineas.size(), 2u);
    const QString o2 = lineas[0].comprobOrden;
    EXPECT_EQ(lineas[0].idCanal, banco);
    EXPECT_EQ(lineas[0].descripcionCanal, "Banco " + banco);
    EXPECT_EQ(lineas[0].importe.Texto(2), "200.00");
    // Only the payroll line may have its amount changed; the third test shows that lowering the
    // bank line is refused.
    EXPECT_FALSE(carga.EsEditable(lineas[0]));
    EXPECT_EQ(lineas[1].comprobOrden, o1);
    EXPECT_EQ(lineas[1].idCanal, dependencia);
    EXPECT_EQ(lineas[1].importe.Texto(2), "300.00");
    EXPECT_TRUE(carga.EsEditable(lineas[1]));
    EXPECT_EQ(TCargaAnticipada::PeriodoDe(lineas), periodo);
    // A payroll line is loaded for part of it, never for more, never for nothing.
    for (auto [centavos, valido] : std::vector<std::pair<qint64, bool>>{
             {0, false}, {-100, false}, {30001, false}, {30000, true}, {1, true}})
        EXPECT_EQ(TCargaAnticipada::ImporteValido(lineas[1], Currency::DesdeCentavos(centavos)),
                  valido)
            << centavos;
    // Loads 150.00 of the 300.00 pending on the payroll line.
    lineas[1].importe = Currency::DesdeCentavos(15000);

    const QString v = carga.Grabar(socio, lineas, TCargaAnticipada::PeriodoDe(lineas), hoy);
    // The bank line's instalment comes from the listed line instead of being fixed at 1.
    const QString c2 = QString::number(lineas[0].cuota);
    const QString o = " Carga Anticipada de Cobranza";
    // For each chosen line there are three entries: a debit to the member's receivable on the
    // order's instalment, a debit to the advance-load account on the voucher's own instalment
    // numbered by line (1, then 2), and a credit to the channel's receivable. The 350.00 total
    // then pays the debts by instalment: 250.00 on instalment 1 and 100.00 on instalment 2.
    EXPECT_EQ(Asientos(v),
              (QStringList{Def("CC_ACOBSOCIOS") + " D 200.00 " + o2 + "/" + c2 + " c1" + o,
                           Def("CC_CARGANTCOB") + " D 200.00 " + v + "/1 c1" + o,
                           Def("CC_ACOBBANDEP") + " H 200.00 " + v + "/1 c1" + o,
                           Def("CC_ACOBSOCIOS") + " D 150.00 " + o1 + "/1 c1" + o,
                           Def("CC_CARGANTCOB") + " D 150.00 " + v + "/2 c2" + o,
                           Def("CC_ACOBBANDEP") + " H 150.00 " + v + "/2 c2" + o,
                           Def("CC_DPRESTAMO") + " H 250.00 " + deuda + "/1 c1" + o,
                           Def("CC_DPRESTAMO") + " H 100.00 " + deuda + "/2 c1" + o}));
    // One credit per channel, carrying each channel's loaded amount.
    EXPECT_EQ(LineasCanal(v), (QStringList{"H 200.00 " + banco, "H 150.00 " + dependencia}));
    // The voucher total is 200.00 + 150.00 = 350.00, with the load's period and voucher type.
    EXPECT_EQ(Valor1("select concat(importe,' ',periodo,' ',id_tipo_comprob) from comprobantes "
                     "where id_comprob='" +
                     v + "'"),
              "350.00 " + periodo + " " + Def("TCOM_CARGANTCOB"));
    // The 350.00 loaded covers the 350.00 owed exactly.
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), 0);
    // What was not loaded of the payroll line stays pending.
    const auto despues = carga.LineasPendientes(socio);
    // The bank line was loaded in full and drops out, while 300.00 − 150.00 = 150.00 of the
    // payroll line is still listed.
    ASSERT_EQ(despues.size(), 1u);
    EXPECT_EQ(despues[0].comprobOrden, o1);
    EXPECT_EQ(despues[0].importe.Texto(2), "150.00");

    // The bank debits the whole line: the load's item is settled, the debts are not touched.
    const QByteArray enviado = LeerArchivo(ArchivoEnvio(banco));
    // The answer is built from the file that was sent, with one empty element for the single
    // record; in the listings tests an empty element counts as accepted and "R10" as rejected.
    EscribirArchivo(ArchivoRespuesta(banco), RespuestaGalicia(enviado, {QByteArray()}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    const auto registros = Cargar(*q);
    // The answer yields one record, of type tcTotal.
    ASSERT_EQ(registros.size(), 1);
    EXPECT_EQ(registros[0].tipo, tcTotal);
    q->GrabarCobranza(true);
    const QString cobranza = q->IdComprobante();
    // The member's only line in the advance-load account: the load's first item settled.
    auto cargas = mutual->Consultar(
        "select concat(debe_haber,' ',importe,' ',apl_comprob,'/',apl_cuota) as l from asientos "
        "where comprob_origen='" +
        cobranza + "' and id_cuenta_contable='" + Def("CC_CARGANTCOB") + "'");
    QStringList lineasCarga;
    for (const cRecSet *f = cargas.get(); f; f = f->Siguiente())
        lineasCarga << f->Valor("l");
    // The collection credits the voucher's instalment 1 for 200.00, settling the bank item that
    // the load created.
    EXPECT_EQ(lineasCarga, QStringList{"H 200.00 " + v + "/1"});
    // No loan entries at all, because the load already paid the debts.
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + cobranza +
                     "' and id_cuenta_contable='" + Def("CC_DPRESTAMO") + "'"),
              "0");
    // The load debited 350.00 to the advance-load account and the collection credited 200.00 of
    // it, leaving the 150.00 payroll item open.
    EXPECT_EQ(Saldo(socio, "CC_CARGANTCOB"), 15000);
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), 0);
}

// The 200.00 loaded is larger than the single 50.00 debt.
TEST_F(CargaAnticipada, LoQueSobraDeLasDeudasQuedaComoSaldoAFavor)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString socio = Socio();
    const QString deuda = Deuda(socio, {5000}, hoy.addMonths(-1));
    const QString o1 = OrdenDependencia(socio, 20000, hoy, periodo);
    TCargaAnticipada carga(*mutual);
    auto lineas = carga.LineasPendientes(socio);
    ASSERT_EQ(lineas.size(), 1u);
    // The listed line is saved unchanged, that is, the full 200.00.
    const QString v = carga.Grabar(socio, lineas, periodo, hoy);
    const QStringList a = Asientos(v);
    // Five entries: three for the line, one paying the debt and one for the remainder.
    ASSERT_EQ(a.size(), 5);
    EXPECT_EQ(a[3], Def("CC_DPRESTAMO") + " H 50.00 " + deuda +
                        "/1 c1 Carga Anticipada de "
                        "Cobranza");
    // The remainder, 200.00 − 50.00 = 150.00, is credited to the loans account on the voucher's
    // own instalment 1 and is labelled as a credit balance.
    EXPECT_EQ(a[4], Def("CC_DPRESTAMO") + " H 150.00 " + v + "/1 c1 Saldo a favor");
    // The debt's 50.00 debit less the 200.00 credited leaves −15000 centavos, a credit of 150.00.
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), -15000);
}

TEST_F(CargaAnticipada, NadaSeGrabaConUnaEleccionInvalidaOConPendientesQueCambiaron)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString socio = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{socio, 20000, hoy}}));
    const QString o1 = OrdenDependencia(socio, 30000, hoy, periodo);
    TCargaAnticipada carga(*mutual);
    const auto lineas = carga.LineasPendientes(socio);
    ASSERT_EQ(lineas.size(), 2u);

    // A case pairs a name, used in the failure message, with a change made to a copy of the listed
    // lines.
    struct Caso
    {
        const char *nombre;
        std::function<void(std::vector<TLineaCargaAnticipada> &)> cambiar;
    };
    // Covers an empty choice, a lowered bank line, the payroll line above its 300.00 pending, and
    // a zero amount.
    const std::vector<Caso> casos = {
        {"ninguna", [](auto &l) { l.clear(); }},
        {"banco rebajado", [](auto &l) { l[0].importe = Currency::DesdeCentavos(10000); }},
        {"más que lo pendiente", [](auto &l) { l[1].importe = Currency::DesdeCentavos(30001); }},
        {"cero", [](auto &l) { l[1].importe = Currency(); }},
    };
    // Number of vouchers before the attempts, to show that failed saves leave nothing behind.
    const int antes = Comprobantes();
    for (const Caso &c : casos) {
        // Each case starts from a fresh copy, so one case's change cannot leak into the next.
        auto elegidas = lineas;
        c.cambiar(elegidas);
        EXPECT_THROW(carga.Grabar(socio, elegidas, periodo, hoy), ECargaAnticipadaError)
            << c.nombre;
    }
    EXPECT_EQ(Comprobantes(), antes);

    // Another workstation settles part of the payroll line after it was listed.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_OCOBRANZA");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = hoy;
        c.tipoAnalitica = Def("TANA_DEPENDENCIA");
        c.idAnalitica = dependencia;
        c.tipoAlta = Def("TALTA_ORIGEN");
        TDatosAsiento a;
        // The new voucher applies to o1's instalment 1 through aplComprob, reducing that pending
        // line.
        a.comprobOrigen = a.comprobDerivado = mutual->AltaComprobante(c);
        a.aplComprob = o1;
        a.nroPase = 1;
        a.fAplicacion = hoy;
        a.cuota = a.aplCuota = 1;
        a.cuenta = Def("CC_ACOBSOCIOS");
        a.tipoAnalitica = Def("TANA_SOCIO");
        a.idAnalitica = socio;
        // Debits the member and credits the employer for 50.00, the reverse of the order's sides,
        // so only 250.00 of the payroll line remains pending.
        a.debeHaber = 'D';
        a.importe = Currency::DesdeCentavos(5000);
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuenta = Def("CC_ACOBBANDEP");
        a.tipoAnalitica = Def("TANA_DEPENDENCIA");
        a.idAnalitica = dependencia;
        a.debeHaber = 'H';
        mutual->AltaAsiento(a);
    });
    try {
        // The lines listed before the settlement still show 300.00 for the payroll line.
        carga.Grabar(socio, lineas, periodo, hoy);
        ADD_FAILURE() << "grabó con un pendiente que cambió";
    } catch (const ECargaAnticipadaError &e) {
        EXPECT_TRUE(e.Mensaje().contains("cambió")) << e.Mensaje().toStdString();
    }
    // Only the settlement voucher was added; the refused save wrote none.
    EXPECT_EQ(Comprobantes(), antes + 1);
    // The credits were 200.00 and 300.00 and the debit 50.00, so 500.00 − 50.00 leaves a credit of
    // 450.00, which is −45000.
    EXPECT_EQ(Saldo(socio, "CC_ACOBSOCIOS"), -45000);
}
