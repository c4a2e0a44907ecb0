// Open items (ConsultarSaldos) and the voucher drop, core and business steps.
#include "Fixture.h"

#include "collections/UProcesadorCobranzaBancoCredicoop.h"

namespace {

// Fixture for the open-item and drop tests, with helpers that create a voucher for the current
// member and one ledger line per call.
class Libro : public NucleoTest
{
protected:
    // These tests write only the member's side of each voucher: what the open items and the
    // drop read. The balance of whole vouchers is checked where vouchers are posted.
    void SetUp() override
    {
        NucleoTest::SetUp();
        // Cleared after the base setup has run, so the per-voucher balance check is off for these
        // partial vouchers.
        verificarBalance = false;
    }

    // Each test assigns its own member, so ConsultarSaldos and the listings, which filter by
    // member, see only that test's rows.
    QString socio = "00100042";

    // A voucher of the member with its own numbering off.
    QString Comprobante(const QString &defTipo, const QDate &fecha,
                        const QString &origen = QString(), const QString &alta = "TALTA_ORIGEN")
    {
        // Letter "X", branch "0009", and the same accounting and issue date; returns the new
        // voucher id from AltaComprobante.
        TDatosComprobante d;
        d.tipo = mutual->Definicion(defTipo);
        d.letra = "X";
        d.sucursal = "0009";
        d.fechaContable = d.fechaEmision = fecha;
        d.tipoAnalitica = "SOC";
        d.idAnalitica = socio;
        d.tipoAlta = mutual->Definicion(alta);
        d.comprobOrigen = origen;
        return mutual->AltaComprobante(d);
    }
    // A debit ('D') opens the item (apl, cuota) as the derived voucher and instalment. A credit
    // uses the origin and its own pase there, and pays the item through aplComprob and aplCuota.
    void Linea(const QString &origen, int pase, const QString &apl, int cuota, QChar dh,
               qint64 centavos, const QDate &fecha, const QString &cuenta = "CC_ACOBSOCIOS")
    {
        TDatosAsiento a;
        a.comprobOrigen = origen;
        a.nroPase = pase;
        a.comprobDerivado = dh == 'D' ? apl : origen;
        a.cuota = dh == 'D' ? cuota : pase;
        a.fAplicacion = fecha;
        a.cuenta = mutual->Definicion(cuenta);
        a.tipoAnalitica = "SOC";
        a.idAnalitica = socio;
        a.debeHaber = dh;
        a.importe = Currency::DesdeCentavos(centavos);
        a.aplComprob = apl;
        a.aplCuota = cuota;
        mutual->AltaAsiento(a);
    }
    // Walks the result rows with Siguiente and lists each open item as "instalment=balance".
    QStringList Items(const TFiltroSaldos &f)
    {
        QStringList l;
        auto r = mutual->ConsultarSaldos(f);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            l << Valor(x, "apl_cuota") + "=" + Valor(x, "saldo");
        return l;
    }
};

// Instalment 1 is charged 100.00 and paid 60.00, leaving "1=40.00". Instalment 2 (100.00 paid in
// full) and instalment 3 (0.05 paid in full) are settled and do not appear.
TEST_F(Libro, SaldosDeItemsAbiertos)
{
    socio = "00100501";
    const QDate marzo(2026, 3, 10), abril(2026, 4, 10);
    const QString prestamo = Comprobante("TCOM_ODINERO", marzo);
    Linea(prestamo, 1, prestamo, 1, 'D', 10000, marzo);
    Linea(prestamo, 2, prestamo, 2, 'D', 10000, abril);
    Linea(prestamo, 3, prestamo, 3, 'D', 5, abril);
    const QString recibo = Comprobante("TCOM_RECIBO", abril);
    Linea(recibo, 1, prestamo, 1, 'H', 6000, abril);
    Linea(recibo, 2, prestamo, 2, 'H', 10000, abril);
    Linea(recibo, 3, prestamo, 3, 'H', 5, abril);

    TFiltroSaldos f;
    f.tipoAnalitica = "SOC";
    f.idAnalitica = socio;
    EXPECT_EQ(Items(f), QStringList({"1=40.00"})) << "los ítems saldados no se listan";

    // Up to 202603 the March item still shows 40.00, so the April payment counts against it. Up to
    // 202602 the item is not listed yet.
    f.periodo = "202603";
    f.hastaPeriodo = true;
    EXPECT_EQ(Items(f), QStringList({"1=40.00"}));
    f.periodo = "202602";
    EXPECT_TRUE(Items(f).isEmpty());
    f.periodo.clear();

    // Excluding the loan removes its item. A type list must include the loan's own type, and
    // another account (CC_DPRESTAMO) matches nothing.
    f.excluir = {prestamo};
    EXPECT_TRUE(Items(f).isEmpty());
    f.excluir.clear();
    f.tiposComprob = {"REC", "OCO"};
    EXPECT_TRUE(Items(f).isEmpty());
    f.tiposComprob = {"REC", mutual->Definicion("TCOM_ODINERO")};
    EXPECT_EQ(Items(f), QStringList({"1=40.00"}));
    f.tiposComprob.clear();
    f.cuenta = mutual->Definicion("CC_DPRESTAMO");
    EXPECT_TRUE(Items(f).isEmpty());

    // A purged payment no longer counts; a wholly purged item is gone.
    bd->Ejecutar("update asientos set depurado=1, id_depuracion=9 where comprob_origen='" + recibo +
                 "' and nro_pase=1");
    f.cuenta.clear();
    // With the 60.00 payment purged, instalment 1 shows its full 100.00 again.
    EXPECT_EQ(Items(f), QStringList({"1=100.00"}));
    // Purging every line applied to instalment 1 removes the item completely.
    bd->Ejecutar("update asientos set depurado=1 where apl_comprob='" + prestamo +
                 "' and apl_cuota=1");
    EXPECT_TRUE(Items(f).isEmpty());
}

// Dropping the receipt also removes the voucher derived from it. Both are archived in
// bajas_comprobantes with the fixture user and a timestamp, the receipt's lines are deleted, and
// the purged loan line it paid is reopened.
TEST_F(Libro, BajaArchivaDerivadosYReabreDepurados)
{
    socio = "00100502";
    const QDate d(2026, 5, 4);
    const QString prestamo = Comprobante("TCOM_ODINERO", d);
    Linea(prestamo, 1, prestamo, 1, 'D', 2500, d);
    const QString recibo = Comprobante("TCOM_RECIBO", d);
    Linea(recibo, 1, prestamo, 1, 'H', 2500, d);
    const QString derivado = Comprobante("TCOM_COBRANZA", d, recibo, "TALTA_DERIVADO");
    bd->Ejecutar("update asientos set depurado=1, id_depuracion=3 where apl_comprob='" + prestamo +
                 "'");

    ASSERT_TRUE(mutual->BajaComprobante(recibo));
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob in ('" + recibo + "','" +
                     derivado + "')"),
              "0");
    EXPECT_EQ(Valor1("select group_concat(id_comprob order by id_comprob) from "
                     "bajas_comprobantes where id_usuario_baja='00100007' and ts_baja is not null"),
              derivado < recibo ? derivado + "," + recibo : recibo + "," + derivado);
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + recibo + "'"), "0");
    EXPECT_EQ(Valor1("select concat(depurado,'/',ifnull(id_depuracion,'-')) from asientos where "
                     "comprob_origen='" +
                     prestamo + "'"),
              "0/-")
        << "el ítem tocado vuelve a estar abierto";
    // A second drop of the same id returns false instead of throwing.
    EXPECT_FALSE(mutual->BajaComprobante(recibo)) << "ya no existe";
}

// A fixed-benefit voucher throws EMutualBajaComprobanteError. A money order is dropped together
// with its tasas_prestamo rows.
TEST_F(Libro, BajasSegunElTipoDeComprobante)
{
    socio = "00100503";
    const QDate d(2026, 6, 1);
    // Fixed benefits cannot be dropped.
    const QString prest = Comprobante("TCOM_PRESTFIJA", d);
    try {
        mutual->BajaComprobante(prest);
        FAIL();
    } catch (const EMutualBajaComprobanteError &e) {
        EXPECT_EQ(e.Mensaje(), "No se puede dar de baja este comprobante");
    }
    // A money order takes its rates with it.
    const QString odi = Comprobante("TCOM_ODINERO", d);
    // Positional insert: the values follow the table's column order.
    bd->Ejecutar("insert into tasas_prestamo values ('" + odi + "',0.6,1000,12,0,0)");
    ASSERT_TRUE(mutual->BajaComprobante(odi));
    EXPECT_EQ(Valor1("select count(*) from tasas_prestamo where id_comprob='" + odi + "'"), "0");
}

// A bank processor that notes the orders it is asked to annul.
class ProcesadorDePrueba : public TProcesadorCobranzaBancoCredicoop
{
public:
    // Shared across instances, since the factory creates the processor; the test reads it after
    // the drop.
    static inline QStringList anuladas;
    // Records the id, then runs the bank processor's own annulment.
    void AnularOrdenCobranza(const QString &id) override
    {
        anuladas << id;
        TProcesadorCobranzaBancoCredicoop::AnularOrdenCobranza(id);
    }
};

// Answering No to the warning returns false and keeps the voucher. Answering Yes annuls the
// generated order through the dependency's processor and deletes the voucher. A dependency naming
// an unregistered processor throws, and its voucher stays.
TEST_F(Libro, OrdenDeCobranzaPreguntaYUsaSuProcesador)
{
    bd->Ejecutar(
        "insert into dependen (id_analitica, descripcion, procesador_cobranza) values "
        "('00170001','DEP PRUEBA','PROCESADOR_PRUEBA'),('00170002','DEP SIN','NO_EXISTE')");
    TDatosComprobante d;
    d.tipo = mutual->Definicion("TCOM_OCOBRANZA");
    d.letra = "X";
    d.sucursal = "0001";
    d.fechaContable = d.fechaEmision = QDate(2026, 7, 1);
    d.tipoAnalitica = mutual->Definicion("TANA_DEPENDENCIA");
    d.idAnalitica = "00170001";
    d.tipoAlta = mutual->Definicion("TALTA_ORIGEN");
    const QString orden = mutual->AltaComprobante(d);

    Guion().respuestas = {Dialogos::Respuesta::No};
    EXPECT_FALSE(mutual->BajaComprobante(orden));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    // The warning text uses '\r' as its line break.
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        "Tenga en cuenta que una Orden de Cobranza genera un\rarchivo"));
    EXPECT_EQ(Guion().mensajes[0].titulo, "Orbelia");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob='" + orden + "'"), "1");

    bd->Ejecutar("insert into ordenes_cobranza_generadas (id_comprob, periodo, "
                 "id_tipo_analitica, id_analitica, id_dependencia, anulada) values ('" +
                 orden + "','202607','DEP','00170001','00170001',0)");
    // Registered only now: the earlier No answer ended the drop without any processor being
    // needed.
    TProcesadorCobranzaFactory::Registrar(
        "PROCESADOR_PRUEBA", std::make_unique<TFabricaProcesadorCobranza<ProcesadorDePrueba>>());
    Guion().respuestas = {Dialogos::Respuesta::Si};
    EXPECT_TRUE(mutual->BajaComprobante(orden));
    EXPECT_EQ(ProcesadorDePrueba::anuladas, QStringList({orden}));
    EXPECT_EQ(
        Valor1("select anulada from ordenes_cobranza_generadas where id_comprob='" + orden + "'"),
        "1");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob='" + orden + "'"), "0");

    d.idAnalitica = "00170002";
    const QString otra = mutual->AltaComprobante(d);
    Guion().respuestas = {Dialogos::Respuesta::Si};
    EXPECT_THROW(mutual->BajaComprobante(otra), EMutualBajaComprobanteError)
        << "un procesador desconocido no es un éxito silencioso";
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob='" + otra + "'"), "1");
}

// Dropping a dependency's collection close restores nivel from nivel_antes_cierre (5) and clears
// the saved value, but only for members of that dependency; "00180102" keeps 0:4. It also deletes
// the period-202608 amount of member "00180101", keeping its 202607 row and the other member's
// row.
TEST_F(Libro, CierreDeCobranzaRestauraNivelesEImportes)
{
    bd->Ejecutar("insert into dependen (id_analitica, descripcion) values ('00180001','A'),"
                 "('00180002','B')");
    bd->Ejecutar("insert into socios (id_analitica, descripcion, iddependencia, nivel, "
                 "nivel_antes_cierre) values ('00180101','UNO','00180001',0,5),"
                 "('00180102','DOS','00180002',0,4)");
    bd->Ejecutar("insert into importes_cobranzas (periodo, id_socio, total_cobrado) values "
                 "('202608','00180101',10),('202608','00180102',20),('202607','00180101',30)");
    TDatosComprobante d;
    d.tipo = mutual->Definicion("TCOM_CCOBRANZA");
    d.letra = "X";
    d.sucursal = "0001";
    d.fechaContable = d.fechaEmision = QDate(2026, 8, 31);
    d.tipoAnalitica = "DEP";
    d.idAnalitica = "00180001";
    d.tipoAlta = mutual->Definicion("TALTA_ORIGEN");
    const QString cierre = mutual->AltaComprobante(d);
    ASSERT_TRUE(mutual->BajaComprobante(cierre));
    EXPECT_EQ(Valor1("select group_concat(concat(id_analitica,':',nivel,':',"
                     "ifnull(nivel_antes_cierre,'-')) order by id_analitica) from socios where "
                     "id_analitica like '001801%'"),
              "00180101:5:-,00180102:0:4");
    EXPECT_EQ(Valor1("select group_concat(concat(periodo,id_socio) order by periodo, id_socio) "
                     "from importes_cobranzas where id_socio like '001801%'"),
              "20260700180101,20260800180102");
}

// A purge with balance is marked anulado instead of being deleted. Its lines go, the loan line it
// purged is reopened, and its depuraciones row gets fh_baja.
TEST_F(Libro, DepuracionConSaldoQuedaAnuladaYSeDeshace)
{
    socio = "00100504";
    const QDate d(2026, 9, 1);
    const QString prestamo = Comprobante("TCOM_ODINERO", d);
    Linea(prestamo, 1, prestamo, 1, 'D', 7000, d);
    const QString dep = Comprobante("TCOM_DEPURCONSALDO", d);
    Linea(dep, 1, prestamo, 1, 'H', 7000, d);
    bd->Ejecutar("insert into depuraciones (id_comprobante, fh_realizacion) values ('" + dep +
                 "', NOW())");
    // last_insert_id is per connection, so it returns the id of the row just inserted through bd.
    const QString idDep = Valor1("select last_insert_id()");
    bd->Ejecutar("update asientos set depurado=1, id_depuracion=" + idDep + " where apl_comprob='" +
                 prestamo + "'");
    auto deps = mutual->DepuracionesDeComprobante(dep);
    ASSERT_NE(deps, nullptr);
    EXPECT_EQ(Valor(deps.get(), "id_depuracion"), idDep);

    ASSERT_TRUE(mutual->BajaComprobante(dep));
    EXPECT_EQ(Valor1("select anulado from comprobantes where id_comprob='" + dep + "'"), "1");
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + dep + "'"), "0");
    EXPECT_EQ(
        Valor1("select count(*) from asientos where depurado=1 and apl_comprob='" + prestamo + "'"),
        "0");
    EXPECT_NE(Valor1("select fh_baja from depuraciones where id_depuracion=" + idDep), "");
}

} // namespace

namespace {

// The two receipts sit in an open (203101) and a closed (203102) period. The default drop list
// shows both. "CRE" lists the collection-return type. The open-periods list keeps only the open
// one. MarcarAnulado removes a voucher from the drop list.
TEST_F(Libro, ComprobantesQueSePuedenDarDeBaja)
{
    socio = "00100505";
    mutual->AltaEjercicio("E-2031", "203101", "203112", "A");
    mutual->AltaPeriodo("203101", "A", "E-2031");
    mutual->AltaPeriodo("203102", "C", "E-2031");
    const QString abierto = Comprobante("TCOM_RECIBO", QDate(2031, 1, 5));
    const QString cerrado = Comprobante("TCOM_RECIBO", QDate(2031, 2, 5));
    const QString sinBaja = Comprobante("TCOM_COBRECH", QDate(2031, 1, 6)); // tipo_baja 'N'
    // Keeps only this member's rows, since earlier tests' vouchers share the database.
    auto ids = [&](PRecSet r) {
        QStringList l;
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            if (Valor(x, "id_analitica") == socio)
                l << Valor(x, "id_comprob");
        return l;
    };
    EXPECT_EQ(ids(mutual->ListarComprobantesBaja()), QStringList({abierto, cerrado}));
    EXPECT_EQ(ids(mutual->ListarComprobantesBaja("CRE")), QStringList({sinBaja}));
    EXPECT_EQ(ids(mutual->ListarComprobantesPeriodosAbiertos()), QStringList({abierto}));
    mutual->MarcarAnulado(abierto);
    EXPECT_EQ(ids(mutual->ListarComprobantesBaja()), QStringList({cerrado}));
}

} // namespace
