// The settling screen without widgets: the parameters of each option, the debts of a member's
// loan account, the lines that cancel them or pay on account, the totals in exact cents, the
// rules that enable saving, the save and its sides, and the reprint through the confirmation
// loop.
#include "common/FixtureServicio.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "platform/USalidaInformes.h"
#include "vouchers/UConfirmacionImpresion.h"
#include "vouchers/URecibos.h"

#include <QFile>
#include <deque>
#include <gtest/gtest.h>

namespace {

// The member every test opens; the suite inserts it with apostrophes and accented letters in its
// names, which the SQL escapes by doubling each quote.
const QString kSocio = QStringLiteral("00200001");
const QString kDeuda = QStringLiteral("001200000001");      // instalment 1 of 100.00
const QString kDeudaChica = QStringLiteral("001200000002"); // instalments of 0.10 and 0.20

// The amount dialog and the means' entry dialog, answered from queues.
class Respuestas : public IDialogosRecibo, public IDialogosFormas
{
public:
    // Answers the amount dialog from the front of the importes queue, after logging the legend and
    // the proposed values.
    bool PedirImporte(const QString &leyenda, Currency &importe, Currency maximo,
                      const QString &signo, QDate *fecha) override
    {
        leyendas << leyenda;
        // Logs proposed amount, ceiling and sign as one string; for the untouched 100.00
        // instalment it reads "100.00 100.00 P".
        iniciales << importe.Texto(2) + " " + maximo.Texto(2) + " " + signo;
        // An empty queue answers as a cancelled dialog, so a test that queues nothing adds no
        // line.
        if (importes.empty())
            return false;
        // Text that does not parse becomes a default Currency rather than aborting the test.
        importe = Currency::DesdeTexto(importes.front()).value_or(Currency());
        importes.pop_front();
        // The date is overwritten only when the caller passed a pointer and fechaACuenta holds a
        // valid date.
        if (fecha && fechaACuenta.isValid())
            *fecha = fechaACuenta;
        return true;
    }
    // Balances are never picked from the list; the amount is always typed through PedirDatos.
    TEleccionSaldos ElegirSaldos(const QString &, const QList<TRenglonFormaPago> &,
                                 QList<int> &) override
    {
        return TEleccionSaldos::IngresarAMano;
    }
    // Fills the bank of the suite when the analytic search is shown, then tries to accept the next
    // queued amount on the dialog's own date.
    bool PedirDatos(TDatosCobroPago &d) override
    {
        if (d.mostrarBusquedaAnalitica) {
            d.idAnalitica = QStringLiteral("00300001");
            d.descripcionAnalitica = QStringLiteral("BANCO DEL SUR");
        }
        // No queued amount means the means' dialog was cancelled.
        if (formas.empty())
            return false;
        const QString importe = formas.front();
        formas.pop_front();
        // Both PuedeAceptar and Aceptar must succeed for the means line to count as entered.
        return d.PuedeAceptar(importe) && d.Aceptar(FechaATexto(d.fecha), importe);
    }
    // The collection dialog is always cancelled.
    bool PedirCobranza(TDatosCobranza &) override { return false; }

    // Amounts for PedirImporte, consumed one per prompt in order.
    std::deque<QString> importes;
    // Amounts for PedirDatos; Cobrar pushes one before each means assignment.
    std::deque<QString> formas;
    QDate fechaACuenta;
    // Every legend shown by PedirImporte, kept for inspection.
    QStringList leyendas;
    QStringList iniciales;
};

// Builds the database once per suite with the member, its employer, a bank, periods and three
// loans; each test writes the branch file and TearDown removes what the test saved.
class Recibos : public ServicioTest
{
protected:
    static void SetUpTestSuite()
    {
        CrearBase();
        // ISO date text for the SQL literals of the loans.
        const QString hoy = QDate::currentDate().toString("yyyy-MM-dd");
        // Period 200403 is inserted closed so the closed-period test can move the screen's date
        // into it.
        QString sql = QStringLiteral(
            "insert into dependen (id_analitica, descripcion) values ('00190001', 'DEP');"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, "
            "a_orden_de) values ('00200001', 'O''BRIEN', 'ÑANDÚ', 'O''BRIEN, ÑANDÚ', "
            "'00190001', 'O''BRIEN ÑANDÚ');"
            "insert into bancos (id_analitica, descripcion) values ('00300001', 'BANCO DEL SUR');"
            "insert into periodos (periodo, estado) values ('200403', 'C');");
        // Five consecutive open periods, starting where Restar(2) leaves the current one; the loop
        // advances the period after each insert.
        TPeriodo p(QDate::currentDate());
        p.Restar(2);
        for (int i = 0; i < 5; ++i, p.SiguienteMes())
            sql += QStringLiteral("insert into periodos (periodo, estado) values ('%1', 'A');")
                       .arg(p.Texto());
        // Loans handed over: one instalment of 100.00; instalments of 0.10 and 0.20; two of 50.00.
        auto prestamo = [&](const QString &id, int nro, const QList<QString> &cuotas) {
            // The loan header: type ODI, letter S, amount 0, its own origin, dated today in the
            // current period.
            sql += QStringLiteral(
                       "insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
                       "nro_sucursal, nro_comprob, fecha_contable, fecha_emision, "
                       "id_tipo_analitica, id_analitica, importe, observaciones, tipo_alta, "
                       "id_comprob_origen, periodo) values ('%1', 'ODI', 'S', '0001', %2, "
                       "'%3', '%3', 'SOC', '00200001', 0, 'Préstamo', 'O', '%1', '%4');")
                       .arg(id)
                       .arg(nro)
                       .arg(hoy, TPeriodo(QDate::currentDate()).Texto());
            // Sums the instalments for the balancing line, e.g. 0.10 + 0.20 = 0.30.
            Currency total;
            int k = 0;
            for (const QString &c : cuotas) {
                ++k;
                total += *Currency::DesdeTexto(c);
                // One debit per instalment on account 00100001, with pase and instalment both k
                // and applied to the loan itself.
                sql += QStringLiteral("insert into asientos (comprob_origen, nro_pase, "
                                      "comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, "
                                      "id_tipo_analitica, id_analitica, debe_haber, importe, "
                                      "apl_comprob, apl_cuota, sec_aplicacion, observaciones) "
                                      "values ('%1', %2, '%1', %2, '%3', '00100001', 'SOC', "
                                      "'00200001', 'D', %4, '%1', %2, 1, 'Cuota %2');")
                           .arg(id)
                           .arg(k)
                           .arg(hoy, c);
            }
            // The balancing credit on 00100005 takes pase k + 1; for the small loan it is pase 3
            // for 0.30.
            sql += QStringLiteral("insert into asientos (comprob_origen, nro_pase, "
                                  "comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, "
                                  "id_tipo_analitica, id_analitica, debe_haber, importe, "
                                  "apl_comprob, apl_cuota, sec_aplicacion) values ('%1', %2, "
                                  "'%1', 1, '%3', '00100005', 'SOC', '00200001', 'H', %4, '%1', "
                                  "1, 1);")
                       .arg(id)
                       .arg(k + 1)
                       .arg(hoy, total.Texto(2));
        };
        prestamo(kDeuda, 1, {"100.00"});
        prestamo(kDeudaChica, 2, {"0.10", "0.20"});
        prestamo("001200000003", 3, {"50.00", "50.00"});
        // All inserts run as one script.
        base->EjecutarScript(sql);
    }

    void SetUp() override
    {
        ServicioTest::SetUp();
        // The branch read from ORBELIA.INI becomes the "0001" in the printed voucher number.
        QFile ini(carpeta.filePath(QStringLiteral("ORBELIA.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Contabilidad]\r\nSucursal=0001\r\n");
        ini.close();
        // Drops the dialog texts of earlier tests, so Textos() holds only this test's messages.
        Guion().Limpiar();
    }

    void TearDown() override
    {
        ServicioTest::TearDown();
        // Every test settles the same debts from the start.
        base->EjecutarScript("delete from asientos where comprob_origen not like '0012%'; "
                             "delete from comprobantes where id_tipo_comprob <> 'ODI';");
    }

    // The screen's dialogs are set before Abrir loads the option and the means' dialogs after it;
    // both answer from the same queues.
    std::unique_ptr<TRecibos> Abrir(int opcion)
    {
        auto r = std::make_unique<TRecibos>(*mutual);
        r->Dialogos = &respuestas;
        r->Abrir(ParametrosOpcionRecibos(opcion, kSocio));
        r->Formas().Dialogos = &respuestas;
        return r;
    }
    // Index of the debt row for a voucher and instalment, or -1 when the screen does not list it.
    int Deuda(const TRecibos &r, const QString &id, int cuota = 1)
    {
        for (int i = 0; i < r.Deudas().size(); ++i)
            if (r.Deudas()[i].idComprob == id && r.Deudas()[i].cuota == cuota)
                return i;
        return -1;
    }
    // Index of a means by id; a missing one is reported as a failure and answers -1.
    int Forma(TRecibos &r, const QString &id)
    {
        for (int i = 0; i < r.Formas().Formas.size(); ++i)
            if (r.Formas().Formas[i].idForma == id)
                return i;
        ADD_FAILURE() << id.toStdString();
        return -1;
    }
    // The amount is queued first because AsignarForma opens PedirDatos, which pops it.
    void Cobrar(TRecibos &r, const QString &forma, const QString &importe)
    {
        respuestas.formas.push_back(importe);
        r.Formas().AsignarForma(Forma(r, forma));
    }
    // Each line as "pase account side amount applied instalment detail", with "*" when applied to
    // the voucher itself and trailing blanks trimmed, e.g. "2 00100015 D 60.00 * 1 FP".
    QStringList Lineas(const QString &id)
    {
        QStringList l;
        auto filas = mutual->Consultar(
            "select nro_pase, id_cuenta_contable, debe_haber, importe, apl_comprob, apl_cuota, "
            "detalle_impresion from asientos where comprob_origen='" +
            id + "' order by nro_pase");
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            l << QStringList({f->Valor("nro_pase"), f->Valor("id_cuenta_contable"),
                              f->Valor("debe_haber"), f->Valor("importe"),
                              f->Valor("apl_comprob") == id ? "*" : f->Valor("apl_comprob"),
                              f->Valor("apl_cuota"), f->Valor("detalle_impresion")})
                     .join(' ')
                     .trimmed();
        return l;
    }

    Respuestas respuestas;
};

// Each option's caption, form, sign, account and printability; the member is the analytic only
// when the option names an account.
TEST_F(Recibos, ParametrosDeCadaOpcion)
{
    struct Caso
    {
        int opcion;
        QString caption;
        QString formulario;
        int signo;
        QString cuenta;
        bool imprime;
    } casos[] = {{0, "Recibos", "0", 1, "", true},
                 {47, "Recibos", "0", 1, "CC_DPRESTAMO", true},
                 {65, "Bonificaciones", "65", 1, "CC_DPRESTAMO", false},
                 {72, "Anulación de Carga Anticipada", "72", 1, "CC_CARGANTCOB", false},
                 {73, "Reversiones Bancarias", "73", -1, "CC_DPRESTAMO", true},
                 {2, "Ordenes de Pago", "2", -1, "", true},
                 {1, "Liquidación de Proveedores", "1", -1, "", false}};
    for (const Caso &c : casos) {
        const auto p = TParametrosRecibo::Leer(ParametrosOpcionRecibos(c.opcion, kSocio));
        EXPECT_EQ(p.caption, c.caption);
        EXPECT_EQ(p.idFormulario, c.formulario);
        EXPECT_EQ(p.signo, c.signo);
        EXPECT_EQ(p.cuenta, c.cuenta);
        EXPECT_EQ(p.analitica, c.cuenta.isEmpty() ? "" : kSocio);
        EXPECT_EQ(p.Imprimible(), c.imprime);
    }
    // Nine parameters, and nine plus a tenth "2", must both be rejected with the same message.
    QStringList nueve = ParametrosOpcionRecibos(0, kSocio).mid(0, 9);
    for (const QStringList &mal : {nueve, nueve + QStringList{"2"}}) {
        try {
            TParametrosRecibo::Leer(mal);
            ADD_FAILURE();
        } catch (const ERecibos &e) {
            EXPECT_EQ(e.Mensaje(), "El form no fue parametrizado correctamente");
        }
    }
}

TEST_F(Recibos, CobroParcialDejaElRestoAbierto)
{
    auto r = Abrir(47);
    ASSERT_GE(Deuda(*r, kDeuda), 0);
    EXPECT_EQ(r->Deudas()[Deuda(*r, kDeuda)].importe.Texto(2), "100.00");
    respuestas.importes = {"60"};
    r->Agregar(Deuda(*r, kDeuda));
    // The prompt proposed the whole 100.00 balance with 100.00 as its ceiling.
    EXPECT_EQ(respuestas.iniciales, QStringList({"100.00 100.00 P"}));
    EXPECT_EQ(r->TotalACancelar().Texto(2), "60.00");
    Cobrar(*r, "001001", "60");
    // Paying 60 against a 60.00 total leaves no difference, yet saving still waits for
    // observations.
    EXPECT_TRUE(r->Diferencia().EsCero());
    EXPECT_FALSE(r->PuedeGrabar()); // no observations
    r->Observaciones = "x";
    ASSERT_TRUE(r->PuedeGrabar());
    ASSERT_TRUE(r->Grabar());
    const QString id = r->IdComprobante();
    EXPECT_EQ(Valor1("select concat_ws(' ', id_tipo_comprob, letra_comprob, importe, "
                     "observaciones) from comprobantes where id_comprob='" +
                     id + "'"),
              "REC X 60.00 x");
    // A credit on the loan's account applied to its instalment, and a debit on the means' account
    // marked FP.
    EXPECT_EQ(Lineas(id),
              QStringList({"1 00100001 H 60.00 " + kDeuda + " 1", "2 00100015 D 60.00 * 1 FP"}));
    // A successful save empties both lists and numbers the receipt.
    EXPECT_TRUE(r->Aplicaciones().isEmpty());
    EXPECT_TRUE(r->Formas().Renglones.isEmpty());
    EXPECT_EQ(r->NumeroComprobante(), "1");
    // Reopened, the same debt shows what is left.
    auto otra = Abrir(47);
    ASSERT_GE(Deuda(*otra, kDeuda), 0);
    EXPECT_EQ(otra->Deudas()[Deuda(*otra, kDeuda)].importe.Texto(2), "40.00");
}

TEST_F(Recibos, ReversionBancariaInvierteLosLados)
{
    // A payment on account of 60.00 leaves a credit item; the reversal undoes it.
    auto r = Abrir(47);
    // The payment on account asks for confirmation, answered Yes here.
    Guion().respuestas = {Dialogos::Respuesta::Si};
    respuestas.importes = {"60"};
    // Index -1 adds a payment on account instead of a listed debt.
    r->Agregar(-1);
    ASSERT_EQ(r->Aplicaciones().size(), 1);
    EXPECT_EQ(r->Aplicaciones()[0].deuda.concepto, "Pago a cuenta");
    Cobrar(*r, "001001", "60");
    r->Observaciones = "a cuenta";
    ASSERT_TRUE(r->Grabar());
    const QString recibo = r->IdComprobante();
    // With no debt to cancel, both lines apply to the receipt itself.
    EXPECT_EQ(Lineas(recibo), QStringList({"1 00100001 H 60.00 * 1", "2 00100015 D 60.00 * 1 FP"}));

    // Option 73 lists the earlier receipt as a 60.00 item to reverse.
    auto rev = Abrir(73);
    const int item = Deuda(*rev, recibo);
    ASSERT_GE(item, 0);
    EXPECT_EQ(rev->Deudas()[item].importe.Texto(2), "60.00");
    respuestas.importes = {"60"};
    rev->Agregar(item);
    Cobrar(*rev, "001011", "60");
    rev->Observaciones = "débito rechazado";
    ASSERT_TRUE(rev->Grabar()) << Guion().Textos().join("\n");
    // The sides are swapped: a debit applied to the receipt and a credit on 00100020.
    EXPECT_EQ(Lineas(rev->IdComprobante()),
              QStringList({"1 00100001 D 60.00 " + recibo + " 1", "2 00100020 H 60.00 * 1 FP"}));
    EXPECT_EQ(Valor1("select id_tipo_comprob from comprobantes where id_comprob='" +
                     rev->IdComprobante() + "'"),
              "RBA");
}

TEST_F(Recibos, TotalesEnCentavosExactos)
{
    auto r = Abrir(47);
    respuestas.importes = {"0.10", "0.20"};
    r->Agregar(Deuda(*r, kDeudaChica, 1));
    r->Agregar(Deuda(*r, kDeudaChica, 2));
    r->Observaciones = "centavos";
    // 0.10 + 0.20 = 0.30 to cancel, so paying 0.29 leaves 0.01 and blocks both checks.
    Cobrar(*r, "001001", "0.29");
    EXPECT_EQ(r->Diferencia().Texto(2), "0.01");
    EXPECT_FALSE(r->PuedeGrabar());
    EXPECT_FALSE(r->Grabar());
    // The short means line is removed and replaced by one for the exact 0.30.
    r->Formas().QuitarForma(0);
    Cobrar(*r, "001001", "0.30");
    EXPECT_TRUE(r->Diferencia().EsCero());
    ASSERT_TRUE(r->PuedeGrabar());
    ASSERT_TRUE(r->Grabar());
    // Exactly settled: no balancing line.
    EXPECT_EQ(Lineas(r->IdComprobante()).size(), 3);
}

TEST_F(Recibos, LimitesDeLineasYPagoACuenta)
{
    auto r = Abrir(47);
    // A second payment on account in the same account is refused.
    Guion().respuestas = {Dialogos::Respuesta::Si};
    respuestas.importes = {"1", "2", "0.05"};
    r->Agregar(-1);
    Guion().Limpiar();
    r->Agregar(-1);
    EXPECT_EQ(Guion().Textos(),
              QStringList({"Sólo puede ingresar un pago a cuenta por cuenta contable"}));
    // Four debts more make five lines; a sixth is refused.
    r->Agregar(Deuda(*r, kDeuda));
    r->Agregar(Deuda(*r, kDeudaChica, 1));
    EXPECT_EQ(r->Aplicaciones().size(), 3);
    // "<<" puts a debt back where it was, with its whole balance.
    r->Quitar(1);
    ASSERT_GE(Deuda(*r, kDeuda), 0);
    EXPECT_EQ(r->Deudas()[Deuda(*r, kDeuda)].importe.Texto(2), "100.00");
    // Each pass queues one amount and adds whatever debt is listed first; two lines plus three
    // reach the limit of five.
    for (int i = 0; i < 3; ++i) {
        respuestas.importes = {"0.01"};
        r->Agregar(0);
    }
    ASSERT_EQ(r->Aplicaciones().size(), 5);
    EXPECT_FALSE(r->PuedeAgregar());
    Guion().Limpiar();
    // At the limit even a payment on account is refused with the count message.
    r->Agregar(-1);
    EXPECT_EQ(Guion().Textos(),
              QStringList({"No se pueden agregar más de 5 conceptos por comprobante"}));
}

TEST_F(Recibos, PeriodoCerradoDeshabilitaTodo)
{
    auto r = Abrir(47);
    EXPECT_TRUE(r->PuedeAgregar());
    // An impossible date is refused and the screen keeps today's date.
    EXPECT_FALSE(r->CambiarFecha("31/02/2004"));
    EXPECT_EQ(r->Fecha(), QDate::currentDate());
    // A valid date in the closed period 200403 is accepted but warned, and then nothing can be
    // added or saved.
    ASSERT_TRUE(r->CambiarFecha("15/03/2004"));
    EXPECT_EQ(Guion().Textos(),
              QStringList({"La fecha 31/02/2004 es inválida",
                           "El periodo correspondiente a la fecha 15/03/2004 está cerrado"}));
    EXPECT_FALSE(r->PeriodoAbierto());
    EXPECT_FALSE(r->PuedeAgregar());
    EXPECT_FALSE(r->PuedeGrabar());
}

TEST_F(Recibos, UnaFallaAlGrabarDejaLasListas)
{
    auto r = Abrir(47);
    respuestas.importes = {"10"};
    r->Agregar(Deuda(*r, kDeuda));
    Cobrar(*r, "001001", "10");
    r->Observaciones = "falla";
    // Every insert into asientos fails while the trigger exists, so the voucher's lines cannot be
    // written.
    base->EjecutarScript("create trigger tr_falla before insert on asientos for each row "
                         "signal sqlstate '45000' set message_text='asiento rechazado'");
    const QString antes = Valor1("select count(*) from comprobantes");
    const bool grabado = r->Grabar();
    // Dropped right after Grabar and before any expectation, so later tests still insert lines.
    base->EjecutarScript("drop trigger tr_falla");
    EXPECT_FALSE(grabado);
    EXPECT_TRUE(Guion().Textos().last().startsWith("Error al grabar. "));
    // The voucher count is unchanged, so the header did not survive the failed lines.
    EXPECT_EQ(Valor1("select count(*) from comprobantes"), antes);
    EXPECT_EQ(r->Aplicaciones().size(), 1);
    EXPECT_EQ(r->Formas().Renglones.size(), 1);
    EXPECT_TRUE(r->IdComprobante().isEmpty());
}

TEST_F(Recibos, ReimpresionCuentaCadaImpresion)
{
    auto r = Abrir(47);
    respuestas.importes = {"25"};
    r->Agregar(Deuda(*r, kDeuda));
    Cobrar(*r, "001001", "25");
    r->Observaciones = "imprimir";
    ASSERT_TRUE(r->Grabar());
    // The memory output is installed for this scope and collects every printed document.
    Informes::TSalidaMemoria salida;
    Informes::TSalidaInstalada instalada(salida);
    auto impreso = CrearComprobanteImprimible(*mutual, "REC", r->IdComprobante());
    ASSERT_TRUE(impreso);
    int preguntas = 0;
    // The callback answers true only once: print, ask (yes), print again, ask (no), stop, giving
    // two questions and two prints.
    ImprimirConfirmando(*impreso, [&] { return ++preguntas == 1; });
    EXPECT_EQ(preguntas, 2);
    ASSERT_EQ(salida.impresos.size(), 2u);
    auto textos = [](const Informes::TDocumento &d) {
        QStringList t;
        for (const auto &p : d.paginas)
            for (const auto &e : p.elementos)
                if (auto *x = std::get_if<Informes::TTexto>(&e))
                    t << x->texto;
        return t.join('|');
    };
    // The number padded to eight digits after the branch, e.g. receipt 1 gives "REC X
    // 0001-00000001", then /01 and /02 per print.
    const QString numero = QStringLiteral("REC X 0001-%1")
                               .arg(r->NumeroComprobante().toInt(), 8, 10, QLatin1Char('0'));
    EXPECT_TRUE(textos(salida.impresos[0]).contains(numero + "/01"));
    EXPECT_TRUE(textos(salida.impresos[1]).contains(numero + "/02"));
    // The stored print count follows the two prints.
    EXPECT_EQ(
        Valor1("select impreso from comprobantes where id_comprob='" + r->IdComprobante() + "'"),
        "2");
}

} // namespace

namespace {

TEST_F(Recibos, PeriodoEnviadoALaDependencia)
{
    // Periods up to next month already sent to the employer: its instalments are collected
    // through it, and a payment on account must be dated after them.
    TPeriodo proximo(QDate::currentDate());
    proximo.SiguienteMes();
    // Marks next month as sent to the employer today; the row is deleted before the expectations
    // so later tests see no cut.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values "
             "('00190001', '" +
             proximo.Texto() + "', curdate())");
    auto r = Abrir(47);
    EXPECT_TRUE(r->Deudas().isEmpty());
    Guion().respuestas = {Dialogos::Respuesta::Si};
    respuestas.importes = {"5"};
    r->Agregar(-1);
    Ejecutar("delete from cortes_dependencias");
    EXPECT_TRUE(r->Aplicaciones().isEmpty());
    EXPECT_EQ(Guion().Textos().last(),
              "El periodo de la fecha debe ser posterior a " + proximo.TextoMesAnio());
}

TEST_F(Recibos, CambiarDeSocioPreguntaAntesDePerderLosCambios)
{
    auto r = Abrir(47);
    respuestas.importes = {"10"};
    r->Agregar(Deuda(*r, kDeuda));
    ASSERT_TRUE(r->Modificado());
    // Answering No keeps the member and the line already added.
    Guion().respuestas = {Dialogos::Respuesta::No};
    EXPECT_FALSE(r->CambiarAnalitica("00200099"));
    EXPECT_EQ(r->IdAnalitica(), kSocio);
    EXPECT_EQ(r->Aplicaciones().size(), 1);
    EXPECT_EQ(Guion().Ultimo()->texto, "No ha grabado los cambios realizados para la analítica "
                                       "actual\r¿Desea continuar y perder esos cambios?");
    Guion().respuestas = {Dialogos::Respuesta::Si};
    // Yes switches to a member the suite never inserted, so no debts are listed and the lines are
    // dropped.
    EXPECT_TRUE(r->CambiarAnalitica("00200099"));
    EXPECT_TRUE(r->Aplicaciones().isEmpty());
    EXPECT_TRUE(r->Deudas().isEmpty());
}

} // namespace

namespace {

TEST_F(Recibos, OtroTipoDeAnalitica)
{
    auto r = Abrir(47);
    QStringList tipos;
    for (const auto &[id, descripcion] : r->TiposAnalitica())
        tipos << id;
    // Sorted so the comparison does not depend on the order the types come back in.
    tipos.sort();
    // The type without a table of accounts is not offered.
    EXPECT_EQ(tipos, QStringList({"BCO", "DEP", "PRV", "SOC"}));
    // Changing the type clears the analytic, and without one nothing can be added.
    ASSERT_TRUE(r->CambiarTipoAnalitica("PRV"));
    EXPECT_EQ(r->TipoAnalitica(), "PRV");
    EXPECT_TRUE(r->IdAnalitica().isEmpty());
    EXPECT_TRUE(r->Deudas().isEmpty());
    EXPECT_FALSE(r->PuedeAgregar());
}

} // namespace
