// The collection order: which employers may be ordered, what the rules propose per member, the
// filter, and sending one channel's lines through its processor.
#include "FixtureOrdenes.h"

#include "collections/UHilosCobranza.h"
#include "collections/UServicioOrdenesCobranza.h"
#include "core/uFunciones.h"
#include "platform/UIni.h"

#include <QDir>

#include <QFile>

namespace {

const QString kPeriodo = "200403";
const QDate kFecha(2004, 3, 10);
// The deposit is five days after the order date: payroll lines are dated from the deposit and bank
// lines from the order date.
const QDate kDeposito(2004, 3, 15);

class Ordenes : public OrdenesTest
{
protected:
    // Periods 200402 to 200405 are open and 200401 is closed; the date tests rely on these and on
    // 2003 having no period at all. The main employer has a processor of its own.
    void SetUp() override
    {
        OrdenesTest::SetUp();
        Periodo("200402");
        Periodo(kPeriodo);
        Periodo("200404");
        Periodo("200405");
        Periodo("200401", "C");
        banco = Banco(PROCESADOR_COBRANZA_GALICIA);
        dependencia = Dependencia(kDeposito, PROCESADOR_COBRANZA_LEGISLATURA);
        Habilitar(dependencia, kPeriodo);
    }
    // 150.00 to the bank on the order date, 50.00 to the payroll two days after the deposit.
    QString JuegoBancoYSueldo()
    {
        return JuegoReglas({{Def("TRCR_BANCO"), "150", Def("TANA_BANCO"), banco, 0},
                            {Def("TRCR_SUELDO"), "50", Def("TANA_DEPENDENCIA"), {}, 2}});
    }
    std::unique_ptr<TOrdenCobranza> Generada(const QString &juego)
    {
        // EXPECT rather than ASSERT, so a missing employer is reported while Generar still runs
        // with index -1.
        auto o = Orden(kPeriodo, kFecha);
        const int d = IndiceDependencia(*o, dependencia);
        EXPECT_GE(d, 0);
        EXPECT_TRUE(o->Generar(d, juego, {}));
        return o;
    }
    // Filters the lines to the employer and the bank.
    void FiltrarBanco(TOrdenCobranza &o)
    {
        // Keeps only this employer's lines on this bank's medium; Visibles and TotalEnvio follow
        // the filter.
        o.Filtrar({IndiceDependencia(o, dependencia)}, {IndiceMedio(o, Def("TANA_BANCO"), banco)});
    }
    int OrdenesRegistradas()
    {
        // Counts the rows in ordenes_cobranza_generadas for the employer, whatever their channel
        // or state.
        return Valor1("select count(*) from ordenes_cobranza_generadas where id_dependencia='" +
                      dependencia + "'")
            .toInt();
    }

    QString banco, dependencia;
};

QStringList Vista(const TOrdenCobranza &o)
{
    // Visibles holds indexes into Lineas; rows come out in that order as the member id and its
    // sub-items joined by '|'.
    QStringList l;
    for (size_t i : o.Visibles()) {
        const auto &x = o.Lineas()[i];
        l << (QStringList{x.idSocio} + x.SubItems()).join('|');
    }
    return l;
}

TEST_F(Ordenes, UnaReglaRepartePorBancoYPorSueldo)
{
    // a owes 300.00 from February, which still counts for the March order; sinCbu owes 100.00 and
    // 50.00 dated 31/03, listed together as 150.00, and has empty bank keys.
    const QString a = SocioDe(dependencia);
    Deuda(a, {30000}, QDate(2004, 2, 1));
    const QString sinCbu = SocioDe(dependencia, "", "");
    Deuda(sinCbu, {10000, 5000}, QDate(2004, 3, 31));
    // Not listed: a debt paid off, a debt of a later period, a member of another employer.
    const QString pagado = SocioDe(dependencia);
    Deuda(pagado, {10000}, QDate(2004, 3, 1));
    // Zeroing its entries leaves the paid member with no balance, so it gets no line.
    Ejecutar("update asientos set importe=0 where id_analitica='" + pagado + "'");
    Deuda(SocioDe(dependencia), {10000}, QDate(2004, 4, 1));
    Deuda(SocioDe(Dependencia(kDeposito)), {10000}, QDate(2004, 3, 1));

    auto o = Generada(JuegoBancoYSueldo());
    const QString dep = "Dependencia " + dependencia;
    // Each listed member gets one line per assignment, numbered 1/2 and 2/2; the key error shows
    // on both of sinCbu's lines, the payroll one included.
    EXPECT_EQ(Vista(*o),
              QStringList(
                  {a + "|SOCIO, " + a + "|" + dependencia + "|300.00|200.00|1/2|Banco " + banco +
                       "|150.00|10/03/2004|OK|||BCO|" + banco + "|" + dependencia + "|BCO|" + banco,
                   a + "|SOCIO, " + a + "|" + dependencia + "|300.00|200.00|2/2|" + dep +
                       "|50.00|17/03/2004|OK|||DEP|" + dependencia + "|" + dependencia + "|DEP|" +
                       dependencia,
                   sinCbu + "|SOCIO, " + sinCbu + "|" + dependencia + "|150.00|200.00|1/2|Banco " +
                       banco + "|150.00|10/03/2004|Error - (Vacío)|||BCO|" + banco + "|" +
                       dependencia + "|BCO|" + banco,
                   sinCbu + "|SOCIO, " + sinCbu + "|" + dependencia + "|150.00|200.00|2/2|" + dep +
                       "|50.00|17/03/2004|Error - (Vacío)|||DEP|" + dependencia + "|" +
                       dependencia + "|DEP|" + dependencia}));
    EXPECT_EQ(o->ProblemasCbu(), QStringList({sinCbu + " - SOCIO, " + sinCbu}));
    FiltrarBanco(*o);
    EXPECT_EQ(o->Visibles().size(), 2u);
    // Two lines stay visible after the filter, but only a's 150.00 is counted, because sinCbu's
    // bank line carries the key error.
    EXPECT_EQ(o->TotalEnvio(Def("TANA_BANCO")).Texto(2), "150.00") << "a bad bank key is not sent";
}

TEST_F(Ordenes, UnSocioSinReglaYUnaAsignacionDeCeroNoSeCobran)
{
    // A rule that only holds for debts above 100.00, whose payroll part is nothing.
    TServicioReglas s(*mutual);
    // The bank assignment asks for the whole debt with delta 1, so its line is dated 11/03/2004;
    // the payroll assignment of 0.004 yields no line, which is why mucho shows 1/1.
    const QString juego =
        JuegoReglas({{Def("TRCR_BANCO"), "DEUDATOTAL", Def("TANA_BANCO"), banco, 1},
                     {Def("TRCR_SUELDO"), "0.004", Def("TANA_DEPENDENCIA"), {}, 0}});
    const QString regla =
        Valor1("select id_regla from reglas where id_juego_reglas='" + juego + "'");
    // New operands take ids above the highest existing one; the condition compares the first (the
    // total debt) with the second (the constant 100) using ">".
    const int izq = s.MayorIdOperando() + 1;
    s.AltaOperando({izq, kInterpreteCobranza, "CALC", "DEUDATOTAL", "NUMERICO", 1});
    s.AltaOperando({izq + 1, kInterpreteCobranza, "CONS", "100", "NUMERICO", 1});
    s.AltaCondicion({regla, 1, 1, "AND", izq, ">", izq + 1});
    const QString poco = SocioDe(dependencia);
    Deuda(poco, {5000}, QDate(2004, 3, 1));
    const QString mucho = SocioDe(dependencia);
    // 50.00 fails the condition and 123.45 passes it.
    Deuda(mucho, {12345}, QDate(2004, 3, 1));

    // The run is logged where ORBELIA.INI says.
    const QString log = QDir(carpeta.path()).filePath("ordenes.log");
    // Writing the log path into ORBELIA.INI in the test folder before generation makes Generar log
    // each member: "!!" and "NO" when no rule held, "OK" and the rule id otherwise.
    TIniFile(QDir(carpeta.path()).filePath("ORBELIA.INI"))
        .WriteString("OrdenesDeCobranza", "ArchivoLog", log);
    auto o = Generada(juego);
    EXPECT_EQ(QString::fromUtf8(LeerArchivo(log)),
              "Código\tResultado\tRegla\tDeuda Total\t\tDeuda Morosa\n\n" + poco +
                  "\t!!\tNO\t50.00\t\t0.00\n" + mucho + "\tOK\t" + regla + "\t123.45\t\t0.00\n");
    // "Enviar a un archivo": the member and sub-items 0 to 9 of each visible line.
    const QString texto = QDir(carpeta.path()).filePath("lineas.txt");
    ASSERT_TRUE(o->EnviarAArchivo(texto));
    EXPECT_EQ(QString::fromUtf8(LeerArchivo(texto)),
              poco + "\tSOCIO, " + poco + "\t\t50.00\t0.00\t0/0\t\t0.00\t\t\t\t\n" + mucho +
                  "\tSOCIO, " + mucho + "\t" + dependencia + "\t123.45\t123.45\t1/1\tBanco " +
                  banco + "\t123.45\t11/03/2004\tOK\t\t\n");
    // A member without a rule still gets a line, with 0/0, 0.00 and empty channel columns.
    EXPECT_EQ(Vista(*o), QStringList({poco + "|SOCIO, " + poco + "||50.00|0.00|0/0||0.00||||||||",
                                      mucho + "|SOCIO, " + mucho + "|" + dependencia +
                                          "|123.45|123.45|1/1|Banco " + banco +
                                          "|123.45|11/03/2004|OK|||BCO|" + banco + "|" +
                                          dependencia + "|BCO|" + banco}));
}

TEST_F(Ordenes, EnviarLaLineaDelBancoRegistraLaOrdenYSuArchivo)
{
    // Two members owe 300.00 each and the second has no bank keys; only the first one's 150.00
    // bank line is sent.
    const QString a = SocioDe(dependencia);
    Deuda(a, {30000}, QDate(2004, 3, 1));
    Deuda(SocioDe(dependencia, "", ""), {30000}, QDate(2004, 3, 1));
    auto o = Generada(JuegoBancoYSueldo());
    FiltrarBanco(*o);
    const int medio = IndiceMedio(*o, Def("TANA_BANCO"), banco);
    // One Enviar call writes the file, the voucher and the registered order; the checks below read
    // each of these results.
    ASSERT_TRUE(o->Enviar(medio, IndiceDependencia(*o, dependencia), {}));

    // The orders of the period, this one the last.
    ASSERT_FALSE(o->OrdenesGeneradas().isEmpty());
    const TOrdenGenerada orden = o->OrdenesGeneradas().last();
    const QString id = orden.idComprob;
    // The order number is the count of generated orders, padded to three digits, so the first one
    // is "001".
    EXPECT_EQ(orden.numero, QString("%1").arg(o->OrdenesGeneradas().size(), 3, 10, QChar('0')));
    EXPECT_EQ(orden.tipoAnalitica + orden.idAnalitica + orden.cuenta,
              "BCO" + banco + Def("CC_ACOBBANDEP"));
    EXPECT_EQ(orden.observaciones, "Orden Cobranza Galicia");
    EXPECT_EQ(Valor1("select importe from comprobantes where id_comprob='" + id + "'"), "150.00");
    // The voucher debits CC_ACOBBANDEP and credits CC_ACOBSOCIOS for 150.00, both as item 1 of the
    // voucher.
    EXPECT_EQ(
        Asientos(id),
        QStringList({Def("CC_ACOBBANDEP") + " D 150.00 " + id + "/1 c1 Orden Cobranza Galicia",
                     Def("CC_ACOBSOCIOS") + " H 150.00 " + id + "/1 c1 Orden Cobranza Galicia"}));
    // The second entry names member a and carries the order date as its application date.
    EXPECT_EQ(Valor1("select concat(id_analitica,' ',f_aplicacion) from asientos where "
                     "comprob_origen='" +
                     id + "' and nro_pase=2"),
              a + " 2004-03-10");
    EXPECT_EQ(Valor1("select concat(periodo,' ',id_tipo_analitica,' ',id_analitica,' ',"
                     "id_dependencia,' ',anulada) from ordenes_cobranza_generadas where "
                     "id_comprob='" +
                     id + "'"),
              kPeriodo + " BCO " + banco + " " + dependencia + " 0");
    // Header, one debit and trailer: the member with the bad key is left out of the file.
    EXPECT_EQ(LineasDe(LeerArchivo(ArchivoEnvio(banco))).size(), 3) << "header, one debit, trailer";
    // The line sent shows its order; the one with a bad key stays without one.
    QStringList nord;
    for (size_t i : o->Visibles())
        nord << o->Lineas()[i].nord;
    EXPECT_EQ(nord, QStringList({orden.numero, ""}));
    // The order's popup offers its processor's commands.
    auto p = o->ProcesadorDeOrden(orden);
    // The processor found for the order offers exactly one command, its send control listing.
    ASSERT_EQ(p->ObtenerComandos().size(), 1);
    EXPECT_EQ(p->ObtenerComandos()[0].Descripcion, "Imprimir listado de control de envío");
}

TEST_F(Ordenes, EnviarOtraVezPreguntaYConNoNoEscribeNada)
{
    Deuda(SocioDe(dependencia), {30000}, QDate(2004, 3, 1));
    const QString juego = JuegoBancoYSueldo();
    auto o = Generada(juego);
    FiltrarBanco(*o);
    const int medio = IndiceMedio(*o, Def("TANA_BANCO"), banco);
    // The first send; its order count, file bytes and voucher count are kept to compare after the
    // refused resend.
    ASSERT_TRUE(o->Enviar(medio, IndiceDependencia(*o, dependencia), {}));
    const auto ordenes = o->OrdenesGeneradas().size();
    const QByteArray archivo = LeerArchivo(ArchivoEnvio(banco));
    const int comprobantes = Comprobantes();

    // Generating again rebuilds the lines, so the send is tried anew for the same employer, bank
    // and period.
    ASSERT_TRUE(o->Generar(IndiceDependencia(*o, dependencia), juego, {}));
    FiltrarBanco(*o);
    // The scripted No answers the repeat question: Enviar returns false, and the vouchers,
    // registered orders and file bytes stay as they were.
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    EXPECT_FALSE(o->Enviar(medio, IndiceDependencia(*o, dependencia), {}));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto,
              "Ya ha realizado al menos un envío para la dependencia Dependencia " + dependencia +
                  ", a Banco Banco " + banco +
                  ", para el período de referencia ¿Desea continuar?");
    EXPECT_EQ(Guion().mensajes[0].botones, Dialogos::Botones::SiNo);
    EXPECT_EQ(Comprobantes(), comprobantes);
    EXPECT_EQ(OrdenesRegistradas(), 1);
    EXPECT_EQ(LeerArchivo(ArchivoEnvio(banco)), archivo);

    // With Yes a second order is registered for the same period and channel.
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    EXPECT_TRUE(o->Enviar(medio, IndiceDependencia(*o, dependencia), {}));
    EXPECT_EQ(OrdenesRegistradas(), 2);
    EXPECT_EQ(o->OrdenesGeneradas().size(), ordenes + 1);
}

TEST_F(Ordenes, UnProcesadorQueNoExisteNoEscribeNada)
{
    // A bank whose processor name matches none; Enviar throws while looking it up, and no voucher
    // or order is written.
    const QString otro = Banco("PROCESADOR_QUE_NO_EXISTE");
    Deuda(SocioDe(dependencia), {30000}, QDate(2004, 3, 1));
    auto o = Generada(JuegoReglas({{Def("TRCR_BANCO"), "150", Def("TANA_BANCO"), otro, 0}}));
    o->Filtrar({IndiceDependencia(*o, dependencia)}, {IndiceMedio(*o, Def("TANA_BANCO"), otro)});
    const int comprobantes = Comprobantes();
    EXPECT_THROW(
        o->Enviar(IndiceMedio(*o, Def("TANA_BANCO"), otro), IndiceDependencia(*o, dependencia), {}),
        EProcesadorCobranzaFactory);
    EXPECT_EQ(Comprobantes(), comprobantes);
    EXPECT_EQ(OrdenesRegistradas(), 0);
}

TEST_F(Ordenes, CancelarDejaTodoComoEstaba)
{
    for (int i = 0; i < 3; ++i)
        Deuda(SocioDe(dependencia), {30000}, QDate(2004, 3, 1));
    const QString juego = JuegoBancoYSueldo();
    auto o = Generada(juego);
    const auto antes = Vista(*o);
    std::atomic<bool> cancelado{false};
    TAvanceCobranza avance;
    avance.cancelado = &cancelado;
    // Cancels when progress reports position 2; Generar then returns false and the lines of the
    // earlier run stay as they were.
    avance.alProgreso = [&](qint64 posicion, const QString &) {
        if (posicion == 2)
            cancelado = true;
    };
    EXPECT_FALSE(o->Generar(IndiceDependencia(*o, dependencia), juego, avance));
    EXPECT_EQ(Vista(*o), antes);

    FiltrarBanco(*o);
    // Only the flag is cleared, so the same callback cancels again at position 2 during Enviar.
    // Enviar then returns false and leaves no voucher, no order, no send file, no ".tmp" file and
    // no order number on any line.
    cancelado = false;
    const int comprobantes = Comprobantes();
    EXPECT_FALSE(o->Enviar(IndiceMedio(*o, Def("TANA_BANCO"), banco),
                           IndiceDependencia(*o, dependencia), avance));
    EXPECT_EQ(Comprobantes(), comprobantes);
    EXPECT_EQ(OrdenesRegistradas(), 0);
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco)));
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco) + ".tmp"));
    for (size_t i : o->Visibles())
        EXPECT_EQ(o->Lineas()[i].nord, "");
}

TEST_F(Ordenes, UnErrorDelInterpreteTerminaLaGeneracion)
{
    Deuda(SocioDe(dependencia), {30000}, QDate(2004, 3, 1));
    auto o = Generada(JuegoBancoYSueldo());
    const auto antes = Vista(*o);
    // An unbalanced formula makes the interpreter fail; the error surfaces as an Exception with a
    // message, and the previous run's lines are kept.
    const QString malo =
        JuegoReglas({{Def("TRCR_BANCO"), "DEUDATOTAL / (", Def("TANA_BANCO"), banco, 0}});
    try {
        o->Generar(IndiceDependencia(*o, dependencia), malo, {});
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_FALSE(e.Mensaje().isEmpty());
    }
    EXPECT_EQ(Vista(*o), antes);
}

TEST_F(Ordenes, LasDependenciasQueSePuedenOrdenar)
{
    // The month close is found by its accounting date: run on 05/04 for March, it counts for
    // March and not for April.
    struct Caso
    {
        const char *nombre;
        bool corte, cierreCobranza, cierrePrestaciones, anulado;
        QDate contable, emision;
        bool listada;
    } casos[] = {
        {"cerrada al mes siguiente", true, false, true, false, {2004, 3, 28}, {2004, 4, 5}, true},
        {"sin cierre de envío", false, false, true, false, {2004, 3, 28}, {2004, 3, 28}, false},
        {"con la cobranza cerrada", true, true, true, false, {2004, 3, 28}, {2004, 3, 28}, false},
        {"sin cierre de prestaciones", true, false, false, false, {}, {}, false},
        {"cierre anulado", true, false, true, true, {2004, 3, 28}, {2004, 3, 28}, false},
        {"cierre de otro período", true, false, true, false, {2004, 2, 28}, {2004, 3, 2}, false},
    };
    // Each case gets its own employer: corte writes the send closing, cierreCobranza sets
    // cierre_cob on it, cierrePrestaciones writes the month close, and anulado cancels that
    // voucher.
    for (const Caso &c : casos) {
        const QString d = Dependencia(kDeposito);
        if (c.corte)
            CorteEnvio(d, kPeriodo, {2004, 3, 5});
        if (c.cierreCobranza)
            Ejecutar("update cortes_dependencias set cierre_cob='2004-03-30' where id_dependen='" +
                     d + "'");
        if (c.cierrePrestaciones) {
            const QString id = CierrePrestaciones(d, c.contable, c.emision);
            if (c.anulado)
                Ejecutar("update comprobantes set anulado=1 where id_comprob='" + id + "'");
        }
        auto o = Orden(kPeriodo, kFecha);
        // The reasons take precedence in order: without a send closing that message is given
        // first, then a closed collection; an annulled, missing or other-period close all give the
        // fixed-benefit message.
        EXPECT_EQ(IndiceDependencia(*o, d) >= 0, c.listada) << c.nombre;
        // Why it is not, as a program without the screen tells it.
        if (!c.listada)
            EXPECT_EQ(o->MotivoDependenciaNoOfrecida(d, "D"),
                      !c.corte ? "No se realizó el cierre de envío de información de D "
                                 "del período 03/2004"
                      : c.cierreCobranza ? "La cobranza de D del período 03/2004 ya está cerrada"
                                         : "No se realizó el cierre de prestaciones de D del "
                                           "período 03/2004")
                << c.nombre;
    }
}

TEST_F(Ordenes, LaFechaDeLaOrdenYLaDelDepositoDeSueldos)
{
    auto o = Orden(kPeriodo, kFecha);
    struct Caso
    {
        QDate fecha;
        const char *motivo;
        bool valida;
    } casos[] = {
        {{2004, 3, 31}, "", true},
        {{2004, 4, 30}, "", true},
        {{2004, 5, 1},
         "El periodo de la fecha debe ser igual o mayor en 1 al periodo que se está "
         "usando para la orden",
         false},
        {{2004, 1, 31}, "El período indicado está cerrado", true},
        {{2003, 3, 1}, "El periodo indicado no existe", true},
    };
    // Each case starts again from kFecha. 31/03 and 30/04 fall in the same or the next period;
    // 01/05 is two periods on and makes the date invalid. The closed 31/01 and the nonexistent
    // 2003 date return a message, yet FechaValida stays true.
    for (const Caso &c : casos) {
        ASSERT_EQ(o->CambiarFecha(kFecha), "");
        EXPECT_EQ(o->CambiarFecha(c.fecha), QString::fromUtf8(c.motivo))
            << FechaATexto(c.fecha).toStdString();
        EXPECT_EQ(o->FechaValida(), c.valida) << FechaATexto(c.fecha).toStdString();
    }
    ASSERT_EQ(o->CambiarFecha(kFecha), "");
    // 09/03 is before the 10/03 order date, 03/05 falls two periods after 200403, and 03/04 is in
    // the next period and is accepted.
    EXPECT_EQ(
        o->ValidarFechaDeposito({2004, 3, 9}),
        "La fecha de depósito del sueldo debe ser posterior a la fecha de la orden de cobranza");
    EXPECT_EQ(o->ValidarFechaDeposito({2004, 5, 3}),
              "La fecha de depósito del sueldo debe corresponder a un periodo\rigual o "
              "inmediatamente posterior al período de la Cobranza");
    EXPECT_EQ(o->ValidarFechaDeposito({2004, 4, 3}), "");
    // A closed period is refused, and the order keeps 200403.
    EXPECT_EQ(o->CambiarPeriodo("200401"), "El período indicado está cerrado");
    EXPECT_EQ(o->Periodo().Texto(), kPeriodo);

    // Generation refuses an employer paid before the order date.
    const int d = IndiceDependencia(*o, dependencia);
    // The 15/03 deposit is after the 10/03 order. Moving the order to 20/03 puts the deposit
    // before it, and ActualizarFechaDeposito to 02/04 both fixes that and stores the new date in
    // dependen.
    EXPECT_TRUE(o->FechasDepositoValidas({d}));
    ASSERT_EQ(o->CambiarFecha({2004, 3, 20}), "");
    EXPECT_FALSE(o->FechasDepositoValidas({d}));
    o->ActualizarFechaDeposito(d, {2004, 4, 2});
    EXPECT_TRUE(o->FechasDepositoValidas({d}));
    EXPECT_EQ(
        Valor1("select f_deposito_sueldo from dependen where id_analitica='" + dependencia + "'"),
        "02/04/2004");
}

TEST_F(Ordenes, DeudasDependenciaPorSaldoYSinDejarLaTablaTemporal)
{
    const QString s = SocioDe(dependencia);
    Deuda(s, {10000}, QDate(2004, 3, 1));
    // A credit of 50.00 (an item opened by a credit line).
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_RECIBO");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = QDate(2004, 3, 2);
        c.tipoAnalitica = Def("TANA_SOCIO");
        c.idAnalitica = s;
        c.tipoAlta = Def("TALTA_ORIGEN");
        const QString id = mutual->AltaComprobante(c);
        TDatosAsiento a;
        // Origin, derived and applied voucher all point to the new receipt, which opens a new item
        // instead of applying to the debt.
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = a.cuota = a.aplCuota = 1;
        a.fAplicacion = c.fechaContable;
        a.cuenta = Def("CC_DPRESTAMO");
        a.tipoAnalitica = Def("TANA_SOCIO");
        a.idAnalitica = s;
        a.debeHaber = 'H';
        a.importe = Currency::DesdeCentavos(5000);
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuenta = Def("CC_VENTREGAR");
        a.debeHaber = 'D';
        mutual->AltaAsiento(a);
    });
    // What an earlier failure may have left behind does not get in the way.
    Ejecutar("create temporary table if not exists DEUDEPTMP (x int)");

    TServicioOrdenesCobranza servicio(*mutual);
    // Builds the filter for the employer, period and loan account with only the comparison
    // varying, and collects the saldo column row by row.
    auto saldos = [&](TComparacionSaldo comparacion) {
        TFiltroDeudasDependencia f;
        f.idDependencia = dependencia;
        f.periodo = kPeriodo;
        f.comparacion = comparacion;
        f.cuenta = Def("CC_DPRESTAMO");
        QStringList l;
        auto r = servicio.DeudasDependencia(f);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            l << x->Valor("saldo");
        return l;
    };
    // Less than zero returns only the credit, greater than zero only the debt, and nonzero both,
    // the debt first.
    EXPECT_EQ(saldos(csMenorQueCero), QStringList({"-50.00"}));
    EXPECT_EQ(saldos(csMayorQueCero), QStringList({"100.00"}));
    EXPECT_EQ(saldos(csDistintoDeCero), QStringList({"100.00", "-50.00"}));

    // Inside a unit of work the temporary table neither commits it nor stays.
    struct Deshacer
    {
    };
    // The update and the query share one unit of work that is then thrown away; the description
    // reverting shows the query did not commit it.
    try {
        mutual->EjecutarEnTransaccion([&] {
            mutual->Ejecutar("update dependen set descripcion='cambiada' where id_analitica='" +
                             dependencia + "'");
            saldos(csDistintoDeCero);
            throw Deshacer();
        });
    } catch (const Deshacer &) {
    }
    EXPECT_EQ(Valor1("select descripcion from dependen where id_analitica='" + dependencia + "'"),
              "Dependencia " + dependencia);
    // The select failing shows DEUDEPTMP, created here beforehand, no longer exists after the
    // rolled-back unit of work.
    EXPECT_ANY_THROW(mutual->Consultar("select * from DEUDEPTMP"));
}

} // namespace

namespace {

TEST_F(Ordenes, LosTrabajadoresCorrenLaLogicaEnSuHiloYAvisanAlTerminar)
{
    Deuda(SocioDe(dependencia), {30000}, QDate(2004, 3, 1));
    auto o = Orden(kPeriodo, kFecha);
    const int d = IndiceDependencia(*o, dependencia);
    struct Caso
    {
        QString juego;
        bool falla;
    } casos[] = {
        {JuegoBancoYSueldo(), false},
        {JuegoReglas({{Def("TRCR_BANCO"), "DEUDATOTAL / (", Def("TANA_BANCO"), banco, 0}}), true}};
    for (const Caso &c : casos) {
        // Each run gets its own worker over the same order. AlTerminar must fire exactly once, on
        // the worker's thread; the bad formula sets Falla, leaves Generado false, and Relanzar
        // rethrows the error.
        TWorkerThread hilo(*o, d, c.juego);
        std::atomic<int> avisos{0};
        std::thread::id donde;
        hilo.AlTerminar = [&] {
            donde = std::this_thread::get_id();
            ++avisos;
        };
        hilo.Iniciar();
        hilo.Esperar();
        EXPECT_EQ(avisos.load(), 1);
        EXPECT_NE(donde, std::this_thread::get_id());
        EXPECT_EQ(bool(hilo.Falla()), c.falla);
        EXPECT_EQ(hilo.Generado(), !c.falla);
        if (c.falla)
            EXPECT_ANY_THROW(hilo.Relanzar());
    }
    // The two lines are the bank and payroll lines of the one member, kept from the good run.
    EXPECT_EQ(o->Lineas().size(), 2u) << "the failed run left the lines of the good one";
}

} // namespace
