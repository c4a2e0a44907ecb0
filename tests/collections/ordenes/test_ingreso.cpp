// The intake of a collection: a bank's answer loaded and posted by the processor that loaded
// it, and amounts typed by hand posted through the manual processor.
#include "FixtureOrdenes.h"

#include "collections/UIngresoCobranza.h"
#include "core/uFunciones.h"

namespace {

const QString kPeriodo = "200403";
const QDate kFecha(2004, 3, 20);

// Each test starts with a bank using the Galicia processor and an employer enabled for 200403
// whose salaries are deposited on 25/03/2004. It also has three members owing 100.00, 200.00 and
// 300.00 from 01/03/2004, since Deuda takes cents.
class Ingreso : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        Periodo(kPeriodo);
        banco = Banco(PROCESADOR_COBRANZA_GALICIA);
        // This deposit date, later than kFecha, is the minimum debit date that the bank load
        // checks against.
        dependencia = Dependencia({2004, 3, 25});
        Habilitar(dependencia, kPeriodo);
        for (int i = 0; i < 3; ++i) {
            socios << SocioDe(dependencia);
            Deuda(socios.last(), {10000 * (i + 1)}, QDate(2004, 3, 1));
        }
    }
    // The order of every member's whole debt by the bank, debited on 20/03/2004, sent.
    void Enviar()
    {
        auto o = Orden(kPeriodo, kFecha);
        const int d = IndiceDependencia(*o, dependencia);
        // Delta 0 keeps each debit on the order date, 20/03/2004, which is before the 25/03/2004
        // minimum; that is what makes the load ask its question.
        ASSERT_TRUE(o->Generar(
            d, JuegoReglas({{Def("TRCR_BANCO"), "DEUDATOTAL", Def("TANA_BANCO"), banco, 0}}), {}));
        const int medio = IndiceMedio(*o, Def("TANA_BANCO"), banco);
        o->Filtrar({d}, {medio});
        ASSERT_TRUE(o->Enviar(medio, d, {}));
    }
    // The loop keeps going after a match, so the last matching medium is chosen; when none
    // matches, Medio stays negative and the expectation fails.
    std::unique_ptr<TIngresoCobranza> Intake()
    {
        auto i = std::make_unique<TIngresoCobranza>(*mutual);
        i->Preparar(kFecha);
        EXPECT_EQ(i->CambiarPeriodo(kPeriodo), "");
        i->CargarMedios();
        for (int k = 0; k < i->Medios().size(); ++k)
            if (i->Medios()[k].idAnalitica == banco &&
                i->Medios()[k].tipoAnalitica == Def("TANA_BANCO"))
                i->ElegirMedio(k);
        EXPECT_GE(i->Medio(), 0);
        return i;
    }
    // Each row is the member id followed by its sub-items joined with '|', so expectations compare
    // whole rows as text.
    QStringList Filas(const TIngresoCobranza &i)
    {
        QStringList l;
        for (const auto &f : i.Filas())
            l << (QStringList{f.idSocio} + f.SubItems()).join('|');
        return l;
    }
    // Lines of the channel's collection vouchers, by member.
    QStringList Cobros()
    {
        // Lists member, debit/credit side and amount of the CC_ACOBSOCIOS entries in this bank's
        // collection vouchers, ordered by member so the expected list does not depend on insertion
        // order.
        auto r = bd->Consultar(
            "select concat(a.id_analitica,' ',a.debe_haber,' ',a.importe) as l from asientos a "
            "join comprobantes c on (c.id_comprob=a.comprob_origen) where c.id_tipo_comprob='" +
            Def("TCOM_COBRANZA") + "' and c.id_analitica='" + banco +
            "' and a.id_cuenta_contable='" + Def("CC_ACOBSOCIOS") + "' order by a.id_analitica");
        QStringList l;
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            l << x->Valor("l");
        return l;
    }

    QString banco, dependencia;
    QStringList socios;
};

TEST_F(Ingreso, DebitoAnteriorALaMinimaYSocioDesconocido)
{
    Enviar();
    // Paid, rejected, and a member the association does not know.
    QList<QByteArray> l =
        LineasDe(RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {"", "R10", ""}));
    // The answer codes are paid, R10 and paid; the fourth line then gets the unknown member
    // 00999999, padded to 22 characters, at offset 5.
    l[3] = Poner(l[3], 5, QByteArray("00999999").leftJustified(22, ' '));
    EscribirArchivo(ArchivoRespuesta(banco), UnirLineas(l, false));

    auto i = Intake();
    Guion().Limpiar();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    // Answering No to the date question abandons the load: nothing can be posted and the medium
    // can still be changed.
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    i->Cargar({});
    const QString pregunta = "Existe al menos un débito con fecha 20/03/2004, anterior a la "
                             "minima 25/03/2004, ¿desea continuar de todas formas?";
    EXPECT_EQ(Guion().Textos(), QStringList({pregunta}));
    EXPECT_FALSE(i->PuedeGrabar());
    EXPECT_TRUE(i->MediosHabilitados());

    Guion().Limpiar();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    // With Yes the question is still asked only once, although both debits are early. The unknown
    // member's row is shown but marked "NO", so it is not applied.
    i->Cargar({});
    EXPECT_EQ(Guion().Textos(), QStringList({pregunta})) << "asked once for the whole file";
    EXPECT_EQ(Filas(*i), QStringList({socios[0] + "|SOCIO, " + socios[0] + "|" + dependencia +
                                          "|BCO|100.00|100.00||SI|TOTAL",
                                      socios[1] + "|SOCIO, " + socios[1] + "|" + dependencia +
                                          "|BCO|200.00|0.00||SI|RECHAZADA",
                                      "00999999||||||No se encuentra el socio|NO|TOTAL"}));
    EXPECT_TRUE(i->PuedeGrabar());
    EXPECT_FALSE(i->MediosHabilitados());

    // Both known members get a line in the collection voucher, the rejected one too, but only the
    // paid debt drops: 100.00 paid leaves 0, while the rejected 200.00 stays at 20000 cents.
    // Posting also clears the rows.
    i->Grabar({});
    EXPECT_EQ(Cobros(), QStringList({socios[0] + " D 100.00", socios[1] + " D 200.00"}));
    EXPECT_TRUE(i->Filas().empty());
    EXPECT_FALSE(i->PuedeGrabar());
    EXPECT_EQ(Saldo(socios[0], "CC_DPRESTAMO"), 0);
    EXPECT_EQ(Saldo(socios[1], "CC_DPRESTAMO"), 20000);
}

TEST_F(Ingreso, UnaFallaAlGrabarNoGrabaNada)
{
    Enviar();
    const QByteArray respuesta = RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {});
    EscribirArchivo(ArchivoRespuesta(banco), respuesta);
    auto i = Intake();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    i->Cargar({});
    ASSERT_TRUE(i->PuedeGrabar());
    // The file changes between the load and the posting.
    QList<QByteArray> l = LineasDe(respuesta);
    // Changing the amount at offset 303 of the second line makes the file differ from what was
    // loaded; Grabar then throws, writes no voucher, and a new load is required.
    l[1] = Poner(l[1], 303, "00000000005000");
    EscribirArchivo(ArchivoRespuesta(banco), UnirLineas(l, false));
    try {
        i->Grabar({});
        ADD_FAILURE() << "posted";
    } catch (const EProcesadorCobranza &e) {
        EXPECT_EQ(e.Mensaje(), "El archivo de cobranza cambió desde que se cargó: vuelva a "
                               "cargarlo antes de grabar");
    }
    EXPECT_EQ(Cobros(), QStringList());
    EXPECT_FALSE(i->PuedeGrabar()) << "the load must be done again";
}

TEST_F(Ingreso, UnProcesadorQueNoExiste)
{
    // The processor is looked up by name when the file is loaded, so an unknown name makes Cargar
    // throw the factory exception and leaves nothing to post.
    Ejecutar("update bancos set procesador_cobranza='NO_EXISTE' where id_analitica='" + banco +
             "'");
    auto i = Intake();
    EXPECT_THROW(i->Cargar({}), EProcesadorCobranzaFactory);
    EXPECT_FALSE(i->PuedeGrabar());
}

TEST_F(Ingreso, LoTipadoAManoSinRepetirSociosNiGrabarLosNo)
{
    auto i = Intake();
    ASSERT_TRUE(i->PuedeIngresarManual());
    // Manual mode locks the medium choice, and a second entry for socios[0] is refused with
    // EMutualError.
    i->IniciarManual();
    EXPECT_FALSE(i->MediosHabilitados());
    i->AgregarManual(socios[0], "SOCIO, " + socios[0], "en ventanilla",
                     Currency::DesdeCentavos(10000), Currency::DesdeCentavos(6000), tcParcial);
    try {
        i->AgregarManual(socios[0], "SOCIO, " + socios[0], "", {}, Currency::DesdeCentavos(1),
                         tcTotal);
        ADD_FAILURE() << "the same member twice";
    } catch (const EMutualError &e) {
        EXPECT_EQ(e.Mensaje(), "Ya se indicó una cobranza para SOCIO, " + socios[0]);
    }
    i->AgregarManual(socios[1], "SOCIO, " + socios[1], "", Currency::DesdeCentavos(20000),
                     Currency::DesdeCentavos(20000), tcTotal);
    // Unchecking row 1 marks socios[1] "NO", so only the 60.00 part payment is posted and that
    // member's debt falls from 100.00 to 40.00, that is 4000 cents.
    i->MarcarAplicar(1, false);
    EXPECT_EQ(Filas(*i), QStringList({socios[0] + "|SOCIO, " + socios[0] + "||Banco " + banco +
                                          "|100.00|60.00|en ventanilla|SI|PARCIAL",
                                      socios[1] + "|SOCIO, " + socios[1] + "||Banco " + banco +
                                          "|200.00|200.00||NO|TOTAL"}));
    ASSERT_TRUE(i->PuedeGrabar());
    i->Grabar({});
    EXPECT_EQ(Cobros(), QStringList({socios[0] + " D 60.00"}));
    // Fresh items of the collection voucher: typed amounts have no date to match an order.
    EXPECT_EQ(Valor1("select count(*) from asientos a join comprobantes c on "
                     "(c.id_comprob=a.comprob_origen) where c.id_analitica='" +
                     banco + "' and a.id_cuenta_contable='" + Def("CC_ACOBSOCIOS") +
                     "' and a.apl_comprob=a.comprob_origen"),
              "1");
    EXPECT_EQ(Saldo(socios[0], "CC_DPRESTAMO"), 4000);
    // Everything starts over: the same rows cannot be posted twice.
    EXPECT_TRUE(i->Filas().empty());
    EXPECT_FALSE(i->ModoManual());
    EXPECT_FALSE(i->PuedeGrabar());
    // After posting, manual mode has ended and the rows are gone, so a second Grabar has nothing
    // to post and throws.
    EXPECT_THROW(i->Grabar({}), EMutualError);
}

} // namespace

namespace {

TEST_F(Ingreso, UnaCargaCanceladaNoSePuedeGrabar)
{
    Enviar();
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {}));
    auto i = Intake();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    // The progress callback cancels on its first call; Cargar throws ECargaCancelada with one row
    // already read, which stays shown but cannot be posted.
    std::atomic<bool> cancelado{false};
    TAvanceCobranza avance;
    avance.cancelado = &cancelado;
    avance.alProgreso = [&](qint64, const QString &) { cancelado = true; };
    EXPECT_THROW(i->Cargar(avance), ECargaCancelada);
    EXPECT_EQ(i->Filas().size(), 1u) << "the rows read before stay";
    EXPECT_FALSE(i->PuedeGrabar());
    EXPECT_TRUE(i->PuedeIngresarManual()) << "typing on the rows shown is allowed";
}

} // namespace
