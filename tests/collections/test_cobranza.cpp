// Posting a bank's answer: the collection voucher, rejections, advance loads, debts applied in
// exact cents, and the refusals that keep a bad posting out of the ledger.
#include "FixtureCobranzas.h"

#include "platform/UIni.h"

#include <QDir>

namespace {

// Each test builds a Credicoop bank, a member, an order and a bank answer on disk, then posts that
// answer and checks the ledger lines and balances in cents.
class Cobranza : public CobranzasTest
{
protected:
    // Every order, processor and debit date uses this day, together with the period 200403.
    const QDate fecha{2004, 3, 5};

    // A Credicoop bank, a member with those debts (opened in February) and an order for the
    // member of the given amount; the bank's answer to it is on disk.
    void Escenario(const QList<qint64> &deudas, qint64 ordenado, const QByteArray &codigo = {})
    {
        // Each value in deudas is one instalment in cents: 6000 and 5000 later appear as
        // prestamo/1 for 60.00 and prestamo/2 for 50.00. With no debts, prestamo stays empty.
        banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
        socio = Socio();
        if (!deudas.isEmpty())
            prestamo = Deuda(socio, deudas, QDate(2004, 2, 10));
        auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
        // orden keeps the id of the order voucher that the collection lines settle.
        ASSERT_TRUE(Generar(*p, {{socio, ordenado, fecha}}));
        orden = p->IdComprobante();
        // The answer is built from the file actually sent, so its records match the order. The
        // tests that leave codigo empty expect the record to be collected.
        EscribirArchivo(ArchivoRespuesta(banco),
                        RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {codigo}));
    }
    // Loads and posts the answer with a new processor; the collection voucher.
    QString Grabar()
    {
        // A fresh processor loads the answer from disk only, not from the state left by
        // generation. Loading must leave it Cargado, and posting with true must leave it
        // Terminado.
        auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
        Cargar(*p);
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoCargado);
        p->GrabarCobranza(true);
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoTerminado);
        return p->IdComprobante();
    }
    // Builds one expected ledger line in the shape Asientos returns. For example,
    // ("CC_DPRESTAMO","H","60.00",prestamo+"/1",1,kObs) gives the account definition, H, 60.00,
    // the item, "c1" and the observation.
    QString Linea(const QString &defCuenta, const char *dh, const QString &importe,
                  const QString &item, int cuota, const QString &obs)
    {
        return Def(defCuenta) + " " + dh + " " + importe + " " + item + " c" +
               QString::number(cuota) + " " + obs;
    }
    // Only EProcesadorCobranza is caught; any other exception fails the test. "(sin error)" makes
    // a missing refusal show up as a readable mismatch.
    QString Error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EProcesadorCobranza &e) {
            return e.Mensaje();
        }
        return "(sin error)";
    }

    QString banco, socio, prestamo, orden;
    const QString kObs = "Cobranza Credicoop";
};

} // namespace

// 100.00 is collected against 60.00 + 50.00 of debts. 60.00 pays instalment 1 and the remaining
// 40.00 goes to instalment 2, leaving 1000 cents owed. The bank account and the deposit receivable
// each move 100.00.
TEST_F(Cobranza, CobroAplicadoALasDeudas)
{
    Escenario({6000, 5000}, 10000);
    const QString c = Grabar();
    EXPECT_EQ(Asientos(c),
              QStringList({Linea("CC_ACOBSOCIOS", "D", "100.00", orden + "/1", 1,
                                 "Cobranza Banco " + banco),
                           Linea("CC_DPRESTAMO", "H", "60.00", prestamo + "/1", 1, kObs),
                           Linea("CC_DPRESTAMO", "H", "40.00", prestamo + "/2", 1, kObs),
                           Linea("CC_CTACTEBANCO", "D", "100.00", c + "/1", 1, kObs),
                           Linea("CC_ACOBBANDEP", "H", "100.00", c + "/1", 1, kObs)}));
    // No line of the collection voucher derives into another voucher.
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + c +
                     "' and comprob_derivado<>'" + c + "'"),
              "0");
    // The header carries amount 0.00, and its accounting date is expected to differ from the
    // emission date fecha.
    EXPECT_EQ(Valor1("select concat(id_tipo_comprob,'|',importe,'|',fecha_contable,'|',"
                     "fecha_emision,'|',periodo,'|',id_tipo_analitica,id_analitica,'|',"
                     "observaciones) from comprobantes where id_comprob='" +
                     c + "'"),
              Def("TCOM_COBRANZA") + "|0.00|2004-03-28|2004-03-05|200403|BCO" + banco + "|" + kObs);
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob_origen='" + c +
                     "' and id_comprob<>'" + c + "'"),
              "0")
        << "no rejected-collection voucher without rejections";
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), 1000);
    EXPECT_EQ(Saldo(socio, "CC_ACOBSOCIOS"), 0) << "the order line is settled";
}

// Code R10 rejects the record. The order line is settled with the code's description as its
// observation, the deposit receivable is credited, and no debt is touched. A rejected-collection
// voucher r of 100.00 derives from c.
TEST_F(Cobranza, RechazoConLaDescripcionDeSuCodigo)
{
    Escenario({6000, 5000}, 10000, "R10");
    // The code is registered after Escenario, because banco is set there, and before posting, so
    // its description can be found.
    TServicioCobranzas(*mutual).AltaCodigoRetorno({"BCO", banco, "R10", "Falta de fondos", "FON"});
    const QString c = Grabar();
    const QString r = Valor1("select id_comprob from comprobantes where id_comprob_origen='" + c +
                             "' and id_comprob<>'" + c + "'");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(Asientos(c), QStringList({Linea("CC_ACOBSOCIOS", "D", "100.00", orden + "/1", 1,
                                              "Falta de fondos"),
                                        Linea("CC_ACOBBANDEP", "H", "100.00", c + "/1", 1, kObs)}));
    EXPECT_EQ(Valor1("select comprob_derivado from asientos where comprob_origen='" + c +
                     "' and nro_pase=1"),
              r);
    EXPECT_EQ(Valor1("select concat(id_tipo_comprob,'|',importe,'|',tipo_alta,'|',"
                     "fecha_contable) from comprobantes where id_comprob='" +
                     r + "'"),
              Def("TCOM_COBRECH") + "|100.00|" + Def("TALTA_DERIVADO") + "|2004-03-28");
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), 11000) << "the debts stay as they were";
    EXPECT_EQ(Saldo(socio, "CC_ACOBSOCIOS"), 0);
}

// The answer reports 49.99 against an order of 50.00. The rejected debit then applies to r/1, not
// to the order line, so the member's receivable keeps -1 cent.
TEST_F(Cobranza, RechazoDeOtroImporteNoTocaLaLineaDeLaOrden)
{
    banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    socio = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{socio, 5000, fecha}}));
    auto l = LineasDe(RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {"R10"}));
    // Overwrites the amount field at position 62, which the posting then reads as 49.99.
    l[0] = Poner(l[0], 62, "0000004999");
    EscribirArchivo(ArchivoRespuesta(banco), UnirLineas(l));
    const QString c = Grabar();
    const QString r = Valor1("select id_comprob from comprobantes where id_comprob_origen='" + c +
                             "' and id_comprob<>'" + c + "'");
    EXPECT_EQ(Asientos(c).value(0),
              Linea("CC_ACOBSOCIOS", "D", "49.99", r + "/1", 1, "Cobranza Banco " + banco));
    EXPECT_EQ(Saldo(socio, "CC_ACOBSOCIOS"), -5000 + 4999);
}

// The advance load has already applied 80.00 to the loan. Posting only reverses the advance
// account and debits the bank account, so the loan goes from 20000 to 12000 once, not twice.
TEST_F(Cobranza, CargaAnticipadaDelMismoImporte)
{
    Escenario({20000}, 8000);
    // The advance load (as the operator saves it): it settles the order line and pairs 80.00
    // between the member's advance account and the bank's receivable, under item (V, 1).
    QString v;
    // The voucher and its four lines are written in one transaction, the way the operator's save
    // would write them.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante d;
        d.tipo = Def("TCOM_CARGANTCOB");
        d.letra = Def("LCOM_SINLETRA");
        d.sucursal = "0001";
        d.fechaContable = d.fechaEmision = QDate(2004, 3, 3);
        d.tipoAnalitica = "SOC";
        d.idAnalitica = socio;
        d.tipoAlta = Def("TALTA_ORIGEN");
        v = mutual->AltaComprobante(d);
        // Every line moves 8000 cents. aplComprob and aplCuota name the item each line settles.
        auto linea = [&](const QString &cuenta, const QString &tipo, const QString &id, QChar dh,
                         const QString &apl, int cuota, int pase) {
            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = v;
            a.nroPase = pase;
            a.cuota = cuota;
            a.fAplicacion = d.fechaContable;
            a.cuenta = Def(cuenta);
            a.tipoAnalitica = tipo;
            a.idAnalitica = id;
            a.debeHaber = dh;
            a.importe = Currency::DesdeCentavos(8000);
            a.aplComprob = apl;
            a.aplCuota = cuota;
            mutual->AltaAsiento(a);
        };
        linea("CC_ACOBSOCIOS", "SOC", socio, 'D', orden, 1, 1);
        linea("CC_CARGANTCOB", "SOC", socio, 'D', v, 1, 2);
        linea("CC_ACOBBANDEP", "BCO", banco, 'H', v, 1, 3);
        linea("CC_DPRESTAMO", "SOC", socio, 'H', prestamo, 1, 4);
    });
    const QString c = Grabar();
    EXPECT_EQ(Asientos(c), QStringList({Linea("CC_CARGANTCOB", "H", "80.00", v + "/1", 1, kObs),
                                        Linea("CC_CTACTEBANCO", "D", "80.00", c + "/1", 1, kObs)}));
    EXPECT_EQ(Saldo(socio, "CC_CARGANTCOB"), 0);
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), 12000) << "applied once, by the advance load";
}

TEST_F(Cobranza, CentavosExactosYSaldoAFavor)
{
    Escenario({10009}, 10010);
    const QString c = Grabar();
    EXPECT_EQ(Asientos(c),
              QStringList({Linea("CC_ACOBSOCIOS", "D", "100.10", orden + "/1", 1,
                                 "Cobranza Banco " + banco),
                           Linea("CC_DPRESTAMO", "H", "100.09", prestamo + "/1", 1, kObs),
                           Linea("CC_DPRESTAMO", "H", "0.01", c + "/1", 1, "Saldo a favor"),
                           Linea("CC_CTACTEBANCO", "D", "100.10", c + "/1", 1, kObs),
                           Linea("CC_ACOBBANDEP", "H", "100.10", c + "/1", 1, kObs)}));
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), -1);
}

// Two records for the same member, who has no debts. Each record's full amount becomes its own
// credit line, c/1 with instalment 1 and c/2 with instalment 2. Only the first four of the six
// lines are checked.
TEST_F(Cobranza, UnSaldoAFavorPorRegistroConCuotaCreciente)
{
    banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    socio = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{socio, 500, fecha, 1}, {socio, 700, fecha, 2}}));
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {}));
    const QString c = Grabar();
    const QStringList l = Asientos(c);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], Linea("CC_ACOBSOCIOS", "D", "5.00", p->IdComprobante() + "/1", 1,
                          "Cobranza Banco " + banco));
    EXPECT_EQ(l[1], Linea("CC_DPRESTAMO", "H", "5.00", c + "/1", 1, "Saldo a favor"));
    EXPECT_EQ(l[2], Linea("CC_ACOBSOCIOS", "D", "7.00", p->IdComprobante() + "/2", 1,
                          "Cobranza Banco " + banco));
    EXPECT_EQ(l[3], Linea("CC_DPRESTAMO", "H", "7.00", c + "/2", 2, "Saldo a favor"));
}

TEST_F(Cobranza, GrabacionesQueNoSeHacen)
{
    Escenario({5000}, 5000);
    const int antes = Comprobantes();
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    Cargar(*p);
    // Passing false leaves without saving, so the number of vouchers stays the same.
    p->GrabarCobranza(false);
    EXPECT_EQ(Comprobantes(), antes) << "leaving without saving";

    // The file changed after it was loaded.
    const QByteArray bueno = LeerArchivo(ArchivoRespuesta(banco));
    // The posting detects that the file changed after loading. That refusal also drops the loaded
    // collection, so a second attempt gets a different message.
    EscribirArchivo(ArchivoRespuesta(banco), Poner(bueno, 62, "0000004000"));
    EXPECT_EQ(Error([&] { p->GrabarCobranza(true); }),
              "El archivo de cobranza cambió desde que se cargó: vuelva a cargarlo antes de "
              "grabar");
    EXPECT_EQ(Comprobantes(), antes);
    EXPECT_EQ(Error([&] { p->GrabarCobranza(true); }), "No hay una cobranza cargada para grabar");

    // No member's record is posted.
    EscribirArchivo(ArchivoRespuesta(banco), bueno);
    auto q = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    // Refusing every member leaves nothing to post, even though loading succeeds.
    q->OnAplicarSocio = [](const QString &, bool &aplicar) { aplicar = false; };
    Cargar(*q);
    EXPECT_EQ(Error([&] { q->GrabarCobranza(true); }), "No hay registros para grabar");
    // An empty answer still loads and leaves the processor Cargado, with no records to post.
    EscribirArchivo(ArchivoRespuesta(banco), "");
    auto s = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    EXPECT_TRUE(Cargar(*s).isEmpty());
    EXPECT_EQ(s->Estado(), TProcesadorCobranza::EstadoCargado);
    EXPECT_EQ(Error([&] { s->GrabarCobranza(true); }), "No hay registros para grabar");

    // A member the answer names who does not exist.
    EscribirArchivo(ArchivoRespuesta(banco), Poner(bueno, 17, "00999999"));
    auto u = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    Cargar(*u);
    EXPECT_EQ(Error([&] { u->GrabarCobranza(true); }),
              "No se encontraron los datos del socio con código 00999999 (línea 1 del archivo)");
    EXPECT_EQ(Comprobantes(), antes);

    // Posted once, the same processor does not post again.
    EscribirArchivo(ArchivoRespuesta(banco), bueno);
    auto w = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    Cargar(*w);
    w->GrabarCobranza(true);
    EXPECT_EQ(Comprobantes(), antes + 1);
    EXPECT_EQ(Error([&] { w->GrabarCobranza(true); }), "No hay una cobranza cargada para grabar");
    EXPECT_EQ(Comprobantes(), antes + 1);
}

TEST_F(Cobranza, FechaMinimaDeAlerta)
{
    // The bank "x" is used only to read the computed date.
    const auto dia = [&](int valor, const QString &periodo) {
        TIniFile(QDir(carpeta.path()).filePath("ORBELIA.INI"))
            .WriteInteger("Cobranza", "DiaMinimoAlerta", valor);
        auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, "x", fecha, periodo);
        return p->FechaMinimaAlerta();
    };
    // The configured day is clamped to the month's last day: 31 in February 2004 gives 29 (a leap
    // year), 30 in February 2005 gives 28, and 31 in April gives 30.
    EXPECT_EQ(dia(31, "200402"), QDate(2004, 2, 29));
    EXPECT_EQ(dia(30, "200502"), QDate(2005, 2, 28));
    EXPECT_EQ(dia(31, "200404"), QDate(2004, 4, 30));
    EXPECT_EQ(dia(10, "200404"), QDate(2004, 4, 10));
    {
        TIniFile ini(QDir(carpeta.path()).filePath("ORBELIA.INI"));
        ini.DeleteKey("Cobranza", "DiaMinimoAlerta");
    }
    EXPECT_EQ(dia(25, "200404"), QDate(2004, 4, 25));

    // Every debit date is before the alert date: one question for the whole file.
    banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio(), b = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{a, 100, fecha}, {b, 200, fecha}}));
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {}));
    QList<QDate> preguntas;
    // The INI now holds 25, so for 200403 the minimum date is 2004-03-25. Both debits fall on
    // 2004-03-05, and the handler is asked exactly once for the whole file.
    auto q = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    q->OnFechaDebitoAnteriorAMinima = [&](bool &, const QDate &minima, const QDate &debito) {
        preguntas << minima << debito;
    };
    EXPECT_EQ(Cargar(*q).size(), 2);
    EXPECT_EQ(preguntas, QList<QDate>({QDate(2004, 3, 25), fecha}));

    // Answering to stop: the record is not reported and nothing can be posted.
    const int antes = Comprobantes();
    auto s = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    // Cancelling drops every record and finishes the processor, so nothing can be posted.
    s->OnFechaDebitoAnteriorAMinima = [](bool &cancelar, const QDate &, const QDate &) {
        cancelar = true;
    };
    EXPECT_TRUE(Cargar(*s).isEmpty());
    EXPECT_EQ(s->Estado(), TProcesadorCobranza::EstadoTerminado);
    EXPECT_EQ(Error([&] { s->GrabarCobranza(true); }), "No hay una cobranza cargada para grabar");
    EXPECT_EQ(Comprobantes(), antes);
}

// Each refused order leaves no voucher and writes no file to send.
TEST_F(Cobranza, OrdenesQueNoSeGraban)
{
    banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString a = Socio();
    const int antes = Comprobantes();
    struct Caso
    {
        const char *nombre;
        QList<LineaOrden> lineas;
        qint64 total;
        QString error;
    };
    // Amounts are shown with two decimals: 1001 cents against 1000 gives 10.01 against 10.00.
    const Caso casos[] = {
        {"total distinto",
         {{a, 1000, fecha}},
         1001,
         "El total de la orden (10.01) no coincide con la suma de los importes de los socios "
         "(10.00)"},
        {"sin socios", {}, 0, "No hay socios para incluir en la orden de cobranza"},
        {"importe negativo",
         {{a, -500, fecha}},
         -500,
         "El importe a cobrar al socio " + a + " es negativo: -5.00"},
        {"socio inexistente",
         {{"00599999", 100, fecha}},
         100,
         "No se encontraron los datos del socio con código 00599999"},
    };
    for (const Caso &c : casos) {
        auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
        EXPECT_EQ(Error([&] { Generar(*p, c.lineas, c.total); }), c.error) << c.nombre;
        EXPECT_EQ(Comprobantes(), antes) << c.nombre;
        EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco))) << c.nombre;
    }
    // A member without a usable bank key.
    const QString sinCbu = Socio(QString(), "", "");
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    EXPECT_EQ(Error([&] {
                  Generar(*p, {{sinCbu, 100, fecha}});
              }),
              "La CBU del socio " + sinCbu + " no es válida");
    EXPECT_EQ(Comprobantes(), antes);
    // Without the handlers the screens must give.
    auto q = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    q->OnObtenerDependencias = nullptr;
    EXPECT_EQ(Error([&] {
                  Generar(*q, {{a, 100, fecha}});
              }),
              "No hay un manejador para el evento OnObtenerDependencias");
    q->OnFechaDebitoAnteriorAMinima = nullptr;
    EXPECT_EQ(Error([&] { q->CargarCobranza(); }),
              "No hay un manejador para el evento OnFechaDebitoAnteriorAMinima");
}

// The Galicia processor offers one command, id 100. It fails until a listing is registered, and
// then forwards the mutual, the bank id as canal, BCO as tipo, and the order argument.
TEST_F(Cobranza, ComandoDelListadoDeControl)
{
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, "00900099", fecha, "200403");
    const auto comandos = p->ObtenerComandos();
    ASSERT_EQ(comandos.size(), 1);
    EXPECT_EQ(comandos[0].Id, 100);
    EXPECT_EQ(comandos[0].Nombre, "Imprimir listado de control");
    EXPECT_EQ(comandos[0].Descripcion, "Imprimir listado de control de envío");
    EXPECT_EQ(Error([&] { p->EjecutarComando(comandos[0], {"001000000042"}); }),
              "El listado de control de envío no está disponible");
    // The collection listings provide it.
    QStringList pedidos;
    TProcesadorCobranza::RegistrarListadoControlEnvio(
        [&](CMutual &m, const QString &canal, const QString &tipo, const QString &orden) {
            EXPECT_EQ(&m, mutual.get());
            pedidos << tipo + "|" + canal + "|" + orden;
            if (orden == "ROTO")
                throw EMutualError("No hay impresora");
        });
    p->EjecutarComando(comandos[0], {"001000000042"});
    EXPECT_EQ(pedidos, QStringList({"BCO|00900099|001000000042"}));
    // The callback's EMutualError reaches Error as an EProcesadorCobranza carrying the same
    // message.
    EXPECT_EQ(Error([&] { p->EjecutarComando(comandos[0], {"ROTO"}); }), "No hay impresora");
    // The registration is static and would outlive this test. Clearing it makes the listing
    // unavailable again.
    TProcesadorCobranza::RegistrarListadoControlEnvio(nullptr);
}
