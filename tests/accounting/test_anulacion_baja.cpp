// The drop of vouchers against the real server: the ordered checks that refuse it, the derived
// vouchers that go with it, the periods that allow it, and a drop declined or refused that
// leaves everything as it was.
#include "accounting/UAnulacionBajaComprob.h"
#include "common/FixtureServicio.h"

namespace {

// Runs f and returns the message of the Exception it throws, or the fixed text "(sin error)" when
// it throws nothing, so a test can compare one string whether or not the call failed. Exceptions
// of any other type propagate out of the test.
QString Error(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Mensaje();
    }
    return "(sin error)";
}

class AnulacionBaja : public ServicioTest
{
protected:
    // Runs once for the whole suite. It sets up the year 2024 with March open and February closed,
    // one member, one bank and one employer, which every voucher below refers to. The "insert
    // ignore" rows are skipped without error if the year or periods are already stored.
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert ignore into ejercicios values ('2024','202401','202412','A');"
            "insert ignore into periodos values ('202403','A','2024'), ('202402','C','2024');"
            "insert into socios (id_analitica, apellido, nombre, descripcion) values "
            "('00200001', 'O''BRIEN', 'ÑANDÚ', 'O''BRIEN, ÑANDÚ');"
            "insert into bancos (id_analitica, descripcion) values ('00300001', 'BANCO UNO');"
            "insert into dependen (id_analitica, descripcion) values ('00190001', 'HOSPITAL');");
    }
    void SetUp() override
    {
        ServicioTest::SetUp();
        // Guion is reset before each test, because the last test queues an answer in it and then
        // reads the messages it recorded.
        Guion().Limpiar();
    }
    void TearDown() override
    {
        // Removes vouchers, lines, drop records and purges after each test, so that Estado counts
        // and the group_concat over bajas_comprobantes only see the current test's rows. The
        // suite's member, bank and employer stay.
        base->EjecutarScript("delete from asientos; delete from comprobantes; delete from "
                             "bajas_comprobantes; delete from depuraciones;");
        ServicioTest::TearDown();
    }
    // A voucher with a line on the member applied to (apl, cuota) and the bank's counterpart.
    // Empty apl: it opens its own item.
    QString Comprobante(const QString &tipo, const QDate &fecha, QChar lado = 'D', QString apl = {},
                        const QString &origen = {}, const QString &alta = "O")
    {
        // Every voucher is for member 00200001 with an amount of 100. tipoAlta defaults to "O";
        // derived vouchers such as the cheque pass "D".
        TDatosComprobante d;
        d.tipo = tipo;
        d.letra = "S";
        d.sucursal = "0001";
        d.fechaContable = fecha;
        d.fechaEmision = fecha;
        d.tipoAnalitica = "SOC";
        d.idAnalitica = "00200001";
        d.importe = Currency::DesdeEntero(100);
        d.observaciones = "Nota de O'Brien";
        d.tipoAlta = alta;
        d.comprobOrigen = origen;
        const QString id = mutual->AltaComprobante(d);
        if (apl.isEmpty())
            apl = id;
        TDatosAsiento a;
        // With an origin, the lines are posted under the origin voucher, so a drop of the origin
        // finds them. nroPase continues that origin's numbering: if the origin already holds
        // passes 1 and 2, the derived voucher's lines get 3 and 4.
        a.comprobOrigen = origen.isEmpty() ? id : origen;
        a.nroPase = Valor1("select count(*) + 1 from asientos where comprob_origen='" +
                           a.comprobOrigen + "'")
                        .toInt();
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = fecha;
        a.cuenta = "00100002";
        a.tipoAnalitica = "SOC";
        a.idAnalitica = "00200001";
        a.debeHaber = lado;
        a.importe = d.importe;
        a.aplComprob = apl;
        a.aplCuota = 1;
        mutual->AltaAsiento(a);
        // The second line is the bank counterpart on the opposite side: lado 'H' gives 'D'. It
        // always applies to the new voucher itself, whatever apl was.
        a.nroPase += 1;
        a.cuenta = "00100006";
        a.tipoAnalitica = "BCO";
        a.idAnalitica = "00300001";
        a.debeHaber = lado == 'D' ? QChar('H') : QChar('D');
        a.aplComprob = id;
        mutual->AltaAsiento(a);
        return id;
    }
    // Parses "dd/MM/yyyy"; any other text gives an invalid QDate.
    static QDate F(const char *t) { return QDate::fromString(t, "dd/MM/yyyy"); }
    // Builds "vouchers/lines/drop records" counts for one id. An untouched voucher reads "1/2/0"
    // and a dropped, archived one reads "0/0/1"; the lines are counted by comprob_derivado, so a
    // derived cheque's lines count for the cheque.
    QString Estado(const QString &id)
    {
        return Valor1("select concat((select count(*) from comprobantes where id_comprob='" + id +
                      "'), '/', (select count(*) from asientos where comprob_derivado='" + id +
                      "'), '/', (select count(*) from bajas_comprobantes where id_comprob='" + id +
                      "'))");
    }
};

TEST_F(AnulacionBaja, ComprobacionesEnOrdenYLaBajaLasRepite)
{
    TAnulacionBajaComprob u(*mutual);
    // Preparar is called before any Verificar or Confirmar in every test.
    u.Preparar();
    // A receipt whose item a later receipt applied to: listed as to be dropped first.
    const QString r1 = Comprobante("REC", F("05/03/2024"), 'H');
    // r2's member line is applied to r1's item, so r1 has a later voucher that depends on it.
    const QString r2 = Comprobante("REC", F("10/03/2024"), 'D', r1);
    auto v = u.Verificar(r1);
    EXPECT_EQ(v.resultado, TVerificacionBaja::Resultado::DebenBorrarseAntes);
    EXPECT_EQ(v.leyenda, "Comprobantes que deben borrarse antes");
    ASSERT_EQ(v.lista.size(), 1);
    EXPECT_EQ(v.lista[0].id, r2);
    EXPECT_EQ(v.lista[0].observaciones, "Nota de O'Brien");
    // Confirmar repeats the check instead of trusting the earlier Verificar. It throws the legend
    // followed by the listed vouchers, and Estado then shows r1 with its voucher and both lines
    // still stored.
    EXPECT_TRUE(Error([&] {
                    u.Confirmar(r1);
                }).startsWith("Comprobantes que deben borrarse antes: REC S 0001-"));
    EXPECT_EQ(Estado(r1), "1/2/0");

    // A purge holding its lines names the purge, also when asked to confirm.
    const QString con = Comprobante("AJS", F("06/03/2024"));
    Ejecutar("insert into depuraciones (id_depuracion, tipo_analitica, hasta_fecha) values (7, "
             "'SOC', '2024-03-31')");
    // Marking con's lines as purged by purge 7 is what makes the check refuse. The message lists
    // each purge id followed by a space, hence the trailing blank.
    Ejecutar("update asientos set depurado=1, id_depuracion=7 where comprob_origen='" + con + "'");
    v = u.Verificar(con);
    EXPECT_EQ(v.resultado, TVerificacionBaja::Resultado::Depuraciones);
    const QString depuraciones =
        "Para eliminar este comprobante, deben restaurarse las siguientes depuraciones: 7 ";
    EXPECT_EQ(v.mensaje, depuraciones);
    EXPECT_EQ(Error([&] { u.Confirmar(con); }), depuraciones);
    EXPECT_EQ(Estado(con), "1/2/0");
}

TEST_F(AnulacionBaja, OrdenDePagoConSuChequeSeArchivanConElUsuario)
{
    TAnulacionBajaComprob u(*mutual);
    u.Preparar();
    const QString op = Comprobante("OPA", F("12/03/2024"));
    const QString cheque = Comprobante("CHQ", F("12/03/2024"), 'H', {}, op, "D");
    // Setting id_comprob_origen to the payment order is what makes the drop list the cheque as a
    // derived voucher.
    Ejecutar("update comprobantes set id_comprob_origen='" + op + "' where id_comprob='" + cheque +
             "'");
    auto v = u.Verificar(op);
    EXPECT_EQ(v.resultado, TVerificacionBaja::Resultado::Permitida);
    EXPECT_EQ(v.leyenda, "Comprobantes derivados que se eliminarán");
    ASSERT_EQ(v.lista.size(), 1);
    EXPECT_EQ(v.lista[0].id, cheque);

    // A single confirmation removes both the order and its cheque, leaving each with no voucher,
    // no lines and one archive row.
    ASSERT_TRUE(u.Confirmar(op));
    EXPECT_EQ(Estado(op), "0/0/1");
    EXPECT_EQ(Estado(cheque), "0/0/1");
    // group_concat(distinct ...) yielding one value proves that every archived row carries the
    // same user id.
    EXPECT_EQ(Valor1("select group_concat(distinct id_usuario_baja) from bajas_comprobantes"),
              "00100007");
    // Gone: a second confirmation declines without a word.
    EXPECT_FALSE(u.Confirmar(op));
}

TEST_F(AnulacionBaja, BusquedaConEstadoDelPeriodoYQuienPuedeBorrarse)
{
    TAnulacionBajaComprob u(*mutual);
    u.Preparar();
    const QString abierto = Comprobante("AJS", F("15/03/2024"));
    const QString cerrado = Comprobante("AJS", F("15/02/2024"));
    // No period row exists for 2031, so this voucher's period state reads "NO EXISTE".
    const QString inexistente = Comprobante("AJS", F("15/06/2031"));
    const QString derivado = Comprobante("CHQ", F("16/03/2024"), 'H', {}, abierto, "D");
    Ejecutar("update comprobantes set id_comprob_origen='" + abierto + "' where id_comprob='" +
             derivado + "'");
    struct Caso
    {
        QString id;
        const char *estado;
        bool borrable;
    };
    const Caso casos[] = {
        {abierto, "ABIERTO", true},
        {cerrado, "CERRADO", false},
        {inexistente, "NO EXISTE", false},
    };
    QHash<QString, TComprobanteBaja> todos;
    // Buscar reports each voucher through the callback and returns how many it reported. With
    // Cualquiera and true it lists vouchers from every period.
    EXPECT_EQ(u.Buscar(TAnulacionBajaComprob::Cualquiera(), true,
                       [&](const TComprobanteBaja &c) { todos[c.id] = c; }),
              3); // the cheque's type admits no drop
    for (const Caso &c : casos) {
        ASSERT_TRUE(todos.contains(c.id)) << c.estado;
        EXPECT_EQ(todos[c.id].estadoPeriodo, c.estado);
        EXPECT_EQ(u.Borrable(todos[c.id]), c.borrable) << c.estado;
    }
    // Enabled by period: only the open period's voucher, of the chosen type.
    QStringList habilitados;
    // With false, only vouchers whose period allows a drop are reported. Here that is the
    // open-period AJS, while the closed-period and missing-period ones are left out.
    u.Buscar("AJS", false, [&](const TComprobanteBaja &c) { habilitados << c.id; });
    EXPECT_EQ(habilitados, QStringList{abierto});
    // Confirmar enforces the period rule on its own as well, with a fixed message.
    EXPECT_EQ(Error([&] { u.Confirmar(cerrado); }),
              "Solo se da de baja un comprobante de origen de un período abierto");

    // The first entry is the "any type" pseudo-type. CHQ is absent from the list, which matches
    // the search above that counted three vouchers without the cheque.
    const auto tipos = u.ListarTiposComprobanteBaja();
    ASSERT_FALSE(tipos.isEmpty());
    EXPECT_EQ(tipos[0], qMakePair(QString("CUALQ"), QString("[Cualquier tipo]")));
    EXPECT_TRUE(tipos.contains(qMakePair(QString("OPA"), QString("[OP] Orden de Pago"))));
    EXPECT_FALSE(std::any_of(tipos.begin(), tipos.end(), [](auto &t) { return t.first == "CHQ"; }));
}

TEST_F(AnulacionBaja, OrdenDeCobranzaRespondidaNoNoCambiaNada)
{
    TAnulacionBajaComprob u(*mutual);
    u.Preparar();
    const QString orden = Comprobante("OCB", F("20/03/2024"));
    // Moving the collection order to the employer's analytic (DEP) is the setup under which
    // Confirmar shows its warning before dropping.
    Ejecutar("update comprobantes set id_tipo_analitica='DEP', id_analitica='00190001' where "
             "id_comprob='" +
             orden + "'");
    // The queued answer No makes Confirmar return false with the voucher and both lines untouched.
    // Exactly one message, the warning, is shown.
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    EXPECT_FALSE(u.Confirmar(orden));
    EXPECT_EQ(Estado(orden), "1/2/0");
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith("Tenga en cuenta que una Orden de Cobranza"));
}

} // namespace
