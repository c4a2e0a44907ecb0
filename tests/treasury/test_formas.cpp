// The means of collection and payment without widgets: what a screen offers, the checks of the
// entry dialog and of the amount editor, the derived vouchers refused, and the posting.
#include "common/FixtureServicio.h"
#include "data/uSQL.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// Stands in for the dialogs: the entry dialog is "typed" attempt after attempt (date, amount)
// until one is accepted; what the dialog was opened with is kept.
class DialogosFormasGuion : public IDialogosFormas
{
public:
    // Records the legend and the balances offered, hands back the preset indices through e and
    // returns the preset choice, IngresarAMano unless a test changes it.
    TEleccionSaldos ElegirSaldos(const QString &l, const QList<TRenglonFormaPago> &saldos,
                                 QList<int> &e) override
    {
        leyenda = l;
        ofrecidos = saldos;
        e = elegidos;
        return eleccion;
    }
    bool PedirDatos(TDatosCobroPago &d) override
    {
        // The copy is taken before completar runs, so abierto shows what the controller opened the
        // dialog with, not what the test typed.
        abierto = d;
        // completar fills whatever the test types besides date and amount, such as voucher number,
        // series, bank and payee.
        if (completar)
            completar(d);
        // Attempts are consumed in order: one PuedeAceptar rejects is dropped without calling
        // Aceptar, one Aceptar refuses leads to the next, and when none is left the answer is
        // false. Unused attempts stay queued for the next call, so tests assign intentos afresh
        // when that matters.
        while (!intentos.empty()) {
            const auto [fecha, importe] = intentos.front();
            intentos.pop_front();
            if (!d.PuedeAceptar(importe))
                continue;
            if (d.Aceptar(fecha, importe))
                return true;
        }
        return false;
    }
    bool PedirCobranza(TDatosCobranza &d) override
    {
        // The amount editor follows the same scheme: each amount is tried with the line's current
        // number until one is accepted, and cobranza keeps the state the editor opened with.
        cobranza = d;
        while (!importes.empty()) {
            const QString i = importes.front();
            importes.pop_front();
            if (d.Aceptar(i, d.numero))
                return true;
        }
        return false;
    }

    // Pending (date, amount) pairs for PedirDatos, both as typed text.
    std::deque<std::pair<QString, QString>> intentos;
    std::function<void(TDatosCobroPago &)> completar;
    std::optional<TDatosCobroPago> abierto;
    std::deque<QString> importes;
    std::optional<TDatosCobranza> cobranza;
    // Answer of ElegirSaldos when a test sets none.
    TEleccionSaldos eleccion = TEleccionSaldos::IngresarAMano;
    QList<int> elegidos;
    QString leyenda;
    QList<TRenglonFormaPago> ofrecidos;
};

const QString kSocio = QStringLiteral("00200001");

// Index of the means with that id in the controller's offered list; a missing id records a
// non-fatal failure and gives -1.
int IndiceForma(const TAsignarFormasCobroPago &c, const QString &id)
{
    for (int i = 0; i < c.Formas.size(); ++i)
        if (c.Formas[i].idForma == id)
            return i;
    ADD_FAILURE() << "no se ofrece " << id.toStdString();
    return -1;
}
const QString kBanco = QStringLiteral("00300001");

class FormasTest : public ServicioTest
{
protected:
    // Three test screens: 901 gives each means a sign and limit, 902 a date control, 903 the
    // payment means including the extra 009001, whose derived voucher type is CHQ. Checkbook
    // CHQ001 of the bank covers series A, numbers 1000 to 1099.
    static void SetUpTestSuite()
    {
        CrearBase();
        // Screens of these tests and the means each offers (sign, limit, date control, legend).
        base->EjecutarScript(
            "insert into forms (id, nombre, descripcion, categoria, tiene_cobro_pago) values "
            "(901, 'TfrmPrueba.Topes', 'Topes', NULL, 1), (902, 'TfrmPrueba.Fechas', 'Fechas', "
            "NULL, 1), (903, 'TfrmPrueba.Pago', 'Pago', NULL, 1);"
            "insert into forma_cobropago (id_forma_cobropago, descripcion, id_cuenta_contable, "
            "id_tipo_analitica, pide_analitica, comp_derivado, nro_derivado_nulo, definida, "
            "a_orden) values ('009001', 'Cheque a emitir', '00100006', 'BCO', 'S', 'CHQ', 1, 0, "
            "1);"
            "insert into formas_forms (id_formulario, id_forma, signo_importe, tope_importe, "
            "control_fecha, leyenda) values "
            "(901, '001001', 'P', 500.00, 'IGN', 'Tope positivo'),"
            "(901, '001007', 'N', -100.00, 'IGN', 'Tope negativo'),"
            "(901, '001008', 'I', 0.00, 'IGN', 'Sin tope'),"
            "(902, '001001', 'I', 0.00, 'POS', 'Posterior'),"
            "(902, '001007', 'I', 0.00, 'ANT', 'Anterior'),"
            "(902, '001008', 'I', 0.00, 'IGU', 'Igual'),"
            "(902, '001009', 'I', 0.00, 'IGN', 'Ignorar'),"
            "(903, '001001', 'I', 0.00, 'IGN', 'Pago en efectivo'),"
            "(903, '001002', 'P', 0.00, 'IGN', 'Pago con cheque'),"
            "(903, '001003', 'P', 0.00, 'IGN', 'Depósito'),"
            "(903, '009001', 'P', 0.00, 'IGN', 'Cheque a emitir');"
            "insert into dependen (id_analitica, descripcion) values ('00190001', 'FORMAS');"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia) "
            "values ('00200001', 'PEREZ', 'ANA', 'PEREZ, ANA', '00190001');"
            "insert into bancos (id_analitica, descripcion, permite_emitir_cheques) values "
            "('00300001', 'BANCO DE PRUEBA', 1);"
            "insert into chequeras (id_chequera, id_tipo_analitica, id_analitica, "
            "id_tipo_comprob, nro_chequera, tipo, letra_serie, nro_desde, nro_hasta, activa, "
            "prox_nro) values ('CHQ001', 'BCO', '00300001', 'CHQ', '1', 'MANUAL', 'A', 1000, "
            "1099, 1, 1000);");
    }

    void SetUp() override
    {
        ServicioTest::SetUp();
        // Each test gets a fresh controller wired to the scripted dialogs and set up as a payment:
        // a positive line goes to side H and a negative one to D, dialog messages appear under
        // Pago and controller messages under Forma de Pago, and the date controls compare against
        // FechaReferencia.
        c = std::make_unique<TAsignarFormasCobroPago>(*mutual);
        c->Dialogos = &dialogos;
        c->Asociar();
        c->TipoAnalitica = "SOC";
        c->IdAnalitica = kSocio;
        c->DescripcionAnalitica = "PEREZ, ANA";
        c->TituloDialogo = "Pago";
        c->DebeHaber = "H";
        c->DebeHaberContrario = "D";
        c->Titulo = "Forma de Pago";
        c->Fecha = QDate(2026, 3, 10);
        c->FechaReferencia = QDate(2026, 3, 10);
    }

    int Forma(const QString &id) const { return IndiceForma(*c, id); }

    // A valid voucher of the member, with the lines given (account, side, amount).
    QString Principal(const QList<std::tuple<QString, char, qint64>> &lineas)
    {
        // Writes an ODI voucher of the member in its own transaction, one line per tuple numbered
        // from pase 1, all applied to the voucher itself; amounts are in cents, so 4550 becomes
        // 45.50. The controller's lines are then posted after these pases.
        QString id;
        mutual->EjecutarEnTransaccion([&] {
            TDatosComprobante d;
            d.tipo = "ODI";
            d.letra = "S";
            d.sucursal = "0001";
            d.fechaContable = d.fechaEmision = QDate(2026, 3, 10);
            d.tipoAnalitica = "SOC";
            d.idAnalitica = kSocio;
            d.tipoAlta = mutual->Definicion("TALTA_ORIGEN");
            id = mutual->AltaComprobante(d);
            int pase = 0;
            for (const auto &[cuenta, dh, centavos] : lineas) {
                TDatosAsiento a;
                a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
                a.nroPase = ++pase;
                a.cuota = a.aplCuota = 1;
                a.fAplicacion = QDate(2026, 3, 10);
                a.cuenta = cuenta;
                a.tipoAnalitica = "SOC";
                a.idAnalitica = kSocio;
                a.debeHaber = QLatin1Char(dh);
                a.importe = Currency::DesdeCentavos(centavos);
                mutual->AltaAsiento(a);
            }
        });
        return id;
    }

    // Recorded messages as caption: text, the form every error expectation below uses.
    QStringList Errores() const
    {
        QStringList r;
        for (const auto &m : Guion().mensajes)
            r << m.titulo + ": " + m.texto;
        return r;
    }

    DialogosFormasGuion dialogos;
    std::unique_ptr<TAsignarFormasCobroPago> c;
};

// The screen's means come with the sign, limit, date control and legend of the screen.
TEST_F(FormasTest, LasFormasTraenSignoTopeControlYLeyendaDeLaPantalla)
{
    // Screen 901 offers three means; 001007 keeps its own description and takes the screen's sign
    // N, limit -100.00, control IGN and legend, and fills 13 display cells.
    c->FijarFormulario("901");
    ASSERT_EQ(c->Formas.size(), 3);
    const TFormaOfrecida &n = c->Formas[Forma("001007")];
    EXPECT_EQ(n.descripcion, "Bonificación");
    EXPECT_EQ(n.signoImporte, "N");
    EXPECT_EQ(n.tope, Currency::DesdeEntero(-100));
    EXPECT_EQ(n.controlFecha, "IGN");
    EXPECT_EQ(n.leyenda, "Tope negativo");
    EXPECT_EQ(n.SubItems().size(), 13);

    // The loan variant reads its screen from the definitions.
    TAsignarFormasCobroPagoPrestamo p(*mutual);
    // Asociar on the loan variant picks screen 100 with five means; mode 2 switches to screen 101,
    // which offers only Valores a entregar, still on side H.
    p.Asociar();
    EXPECT_EQ(p.IdFormulario, "100");
    EXPECT_EQ(p.Formas.size(), 5);
    p.FijarModo(2);
    EXPECT_EQ(p.IdFormulario, "101");
    ASSERT_EQ(p.Formas.size(), 1);
    EXPECT_EQ(p.Formas[0].leyenda, "Valores a entregar");
    EXPECT_EQ(p.DebeHaber, "H");
    // The factory returns nullptr for a name it does not know.
    EXPECT_NE(CrearAsignarFormas("TAsignarFormasAnulacionCheques", *mutual), nullptr);
    EXPECT_EQ(CrearAsignarFormas("TAsignarOtraCosa", *mutual), nullptr);
}

// Each variant by its class name: the side of a positive line, its captions and its screen; the
// annulment of cheques carries no payee and no analytic of its own.
TEST_F(FormasTest, VariantesPorNombre)
{
    struct Caso
    {
        const char *nombre, *lado, *contrario, *dialogo, *titulo, *formulario;
    } casos[] = {
        {"TAsignarFormasCobroPagoOrdenes", "D", "H", "Cobranza", "Forma de Cobro", "15"},
        {"TAsignarFormasCobroPagoGastos", "H", "D", "Pago", "Forma de Pago", "8"},
        {"TAsignarFormasAnulacionCheques", "H", "D", "Anulación", "Forma de Anulación", "75"},
        {"TAsignarFormasCobroPagoPrestamo", "H", "D", "Pago", "Forma de Pago", "100"},
    };
    // Four names are registered and each case below creates one, so the cases cover every
    // registered variant.
    ASSERT_EQ(NombresAsignarFormas().size(), 4);
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        auto v = CrearAsignarFormas(k.nombre, *mutual);
        ASSERT_NE(v, nullptr);
        // AOrdenDe and the analytic are set before Asociar to see which variants clear them:
        // Gastos and Anulación empty the payee, and only Anulación empties the analytic.
        v->AOrdenDe = "ALGUIEN";
        v->TipoAnalitica = "BCO";
        v->IdAnalitica = kBanco;
        v->Asociar();
        EXPECT_EQ(v->DebeHaber, k.lado);
        EXPECT_EQ(v->DebeHaberContrario, k.contrario);
        EXPECT_EQ(v->TituloDialogo, k.dialogo);
        EXPECT_EQ(v->Titulo, k.titulo);
        EXPECT_EQ(v->IdFormulario, k.formulario);
        EXPECT_FALSE(v->Formas.isEmpty());
        EXPECT_EQ(v->ContPosterior, "POS");
        const bool sinDestinatario = QString(k.nombre) == "TAsignarFormasCobroPagoGastos" ||
                                     QString(k.nombre) == "TAsignarFormasAnulacionCheques";
        EXPECT_EQ(v->AOrdenDe.isEmpty(), sinDestinatario);
        EXPECT_EQ(v->IdAnalitica.isEmpty(), QString(k.nombre) == "TAsignarFormasAnulacionCheques");
    }
}

TEST_F(FormasTest, SinTotalNoSeAsignaNada)
{
    c->FijarFormulario("901");
    // With no total nothing can be assigned even with a valid means; after a total of 50, means 0
    // can be assigned, index -1 (no means chosen) cannot, and with no lines there is nothing to
    // remove.
    EXPECT_FALSE(c->ActualizarAsignar(0));
    c->FijarTotal(Currency::DesdeEntero(50));
    EXPECT_TRUE(c->ActualizarAsignar(0));
    EXPECT_FALSE(c->ActualizarAsignar(-1));
    EXPECT_FALSE(c->ActualizarQuitar());
}

// The amount typed against the means' sign rule and limit; a refused amount leaves the dialog
// open with "El importe ingresado es inválido" under the dialog's caption.
TEST_F(FormasTest, ImporteSegunSignoYTope)
{
    c->FijarFormulario("901");
    c->FijarTotal(Currency::DesdeEntero(10000));
    struct Caso
    {
        QString forma;
        QStringList intentos;
        int rechazos;
        QString aceptado; // empty: none
    };
    // 001001 (positive, limit 500) refuses 600 over the limit, -1 for its sign and 0, then takes
    // 500; 001007 (negative, limit -100) refuses -150, 10 and 0, takes -50, and takes exactly
    // -100; 001008 (any sign, no limit) refuses 0, abc, 1.005 and 1e3, takes -7.5, and reads .5 as
    // 0.50. Each refusal adds exactly one message.
    const Caso casos[] = {
        {"001001", {"600", "-1", "0", "500"}, 3, "500.00"},
        {"001007", {"-150", "10", "0", "-50"}, 3, "-50.00"},
        {"001007", {"-100"}, 0, "-100.00"},
        {"001008", {"0", "abc", "1.005", "1e3", "-7.5"}, 4, "-7.50"},
        {"001008", {".5"}, 0, "0.50"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.forma.toStdString() + " " + k.intentos.join(' ').toStdString());
        Guion().Limpiar();
        // The list is emptied before each case, so within this loop the accepted line is index 0
        // and the whole 10000 is left to assign.
        while (!c->Renglones.isEmpty())
            c->QuitarForma(0);
        for (const QString &i : k.intentos)
            dialogos.intentos.push_back({"15/03/2026", i});
        c->AsignarForma(Forma(k.forma));
        EXPECT_EQ(Guion().mensajes.size(), size_t(k.rechazos));
        for (const auto &m : Guion().mensajes)
            EXPECT_EQ(m.titulo + ": " + m.texto, "Pago: El importe ingresado es inválido");
        ASSERT_EQ(c->Renglones.size(), 1);
        EXPECT_EQ(c->Renglones[0].importe.Texto(2), k.aceptado);
    }
    // The dialog was opened with the amount left, the limit and the rule of the means.
    ASSERT_TRUE(dialogos.abierto);
    // abierto comes from the last case, 001008, whose rule is siNoImporta; the amount offered is
    // the whole total because the list was emptied first.
    EXPECT_EQ(dialogos.abierto->signoImporte, TSignoImporte::siNoImporta);
    EXPECT_EQ(dialogos.abierto->importe, Currency::DesdeEntero(10000));
    EXPECT_TRUE(c->Modificado);
}

TEST_F(FormasTest, ReglasDeImporte)
{
    // A default Currency() as limit means no limit, so 99999 passes a positive rule. Under
    // siNoImporta the size of the amount is measured against the size of the limit: -500 fits 500
    // and 150 does not fit -100. Zero is refused in every case shown here, whatever the limit.
    const Currency q500 = Currency::DesdeEntero(500), q100n = Currency::DesdeEntero(-100);
    struct Caso
    {
        const char *importe;
        Currency maximo;
        TSignoImporte signo;
        bool valido;
    } casos[] = {
        {"500", q500, TSignoImporte::siPositivo, true},
        {"500.01", q500, TSignoImporte::siPositivo, false},
        {"-1", Currency(), TSignoImporte::siPositivo, false},
        {"99999", Currency(), TSignoImporte::siPositivo, true},
        {"-100", q100n, TSignoImporte::siNegativo, true},
        {"-100.01", q100n, TSignoImporte::siNegativo, false},
        {"0.01", Currency(), TSignoImporte::siNegativo, false},
        {"-500", q500, TSignoImporte::siNoImporta, true},
        {"-500.01", q500, TSignoImporte::siNoImporta, false},
        {"150", q100n, TSignoImporte::siNoImporta, false},
        {"0", Currency(), TSignoImporte::siNoImporta, false},
        {"0", q500, TSignoImporte::siPositivo, false},
    };
    // Every text here parses, so DesdeTexto is dereferenced directly.
    for (const Caso &k : casos)
        EXPECT_EQ(ImporteValido(*Currency::DesdeTexto(k.importe), k.maximo, k.signo), k.valido)
            << k.importe;
}

// Each date control against the reference date (10/03/2026).
TEST_F(FormasTest, ControlDeFecha)
{
    // 001001 (POS) wants a date after the reference date, 001007 (ANT) one before it, 001008 (IGU)
    // the same day, and 001009 (IGN) any real date; an impossible day such as 31/02 is refused
    // even under IGN. Each refusal leaves no line and one message naming the date.
    c->FijarFormulario("902");
    c->FijarTotal(Currency::DesdeEntero(100));
    struct Caso
    {
        QString forma;
        QString fecha;
        bool valida;
    } casos[] = {
        {"001001", "10/03/2026", false}, {"001001", "11/03/2026", true},
        {"001001", "09/03/2026", false}, {"001007", "09/03/2026", true},
        {"001007", "10/03/2026", false}, {"001008", "10/03/2026", true},
        {"001008", "11/03/2026", false}, {"001009", "01/01/1990", true},
        {"001009", "31/02/2026", false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE((k.forma + " " + k.fecha).toStdString());
        Guion().Limpiar();
        while (!c->Renglones.isEmpty())
            c->QuitarForma(0);
        // One attempt per case: after a refused date none is left, so the dialog answers false and
        // no line is added.
        dialogos.intentos = {{k.fecha, "10"}};
        c->AsignarForma(Forma(k.forma));
        EXPECT_EQ(c->Renglones.size(), k.valida ? 1 : 0);
        if (!k.valida)
            EXPECT_EQ(Errores(), QStringList{"Pago: La fecha " + k.fecha + " es inválida"});
    }
}

// A cheque number already used, already waiting in the list, or outside every checkbook of the
// bank and series is refused under the controller's caption; one inside a checkbook is added
// with it.
TEST_F(FormasTest, ChequesRepetidosOFueraDeChequera)
{
    // A CHQ voucher of the bank, series A, number 1005, makes that number taken.
    Ejecutar("insert into comprobantes (id_comprob, id_tipo_comprob, letra_comprob, "
             "nro_sucursal, nro_comprob, importe, id_tipo_analitica, id_analitica) values "
             "('T00000000001', 'CHQ', 'A', '0000', 1005, 10, 'BCO', '00300001')");
    c->FijarFormulario("903");
    c->FijarTotal(Currency::DesdeEntero(1000));
    // Each call clears messages, fills number, series, bank and payee through completar, and
    // offers 100 on the reference date for the cheque means 001002.
    const auto cheque = [&](const QString &numero, const QString &serie) {
        Guion().Limpiar();
        dialogos.completar = [=](TDatosCobroPago &d) {
            d.numeroComprobante = numero;
            d.serieComprobante = serie;
            d.idAnalitica = kBanco;
            d.descripcionAnalitica = "BANCO DE PRUEBA";
            d.aOrdenDe = "PEREZ, ANA";
        };
        dialogos.intentos = {{"10/03/2026", "100"}};
        c->AsignarForma(Forma("001002"));
    };
    // Series a is compared as A, so 1005 clashes with the existing cheque; the dialog was opened
    // showing series and bank search. 2000 lies outside 1000 to 1099 and series B has no
    // checkbook, so both fail the checkbook check.
    cheque("1005", "a");
    EXPECT_EQ(Errores(), QStringList{"Forma de Pago: El comprobante ingresado ya existe"});
    EXPECT_TRUE(dialogos.abierto->mostrarSerieComprobante);
    EXPECT_TRUE(dialogos.abierto->mostrarBusquedaAnalitica);
    cheque("2000", "A");
    EXPECT_EQ(Errores(), QStringList{"Forma de Pago: No existe ninguna chequera que pueda "
                                     "contener el cheque ingresado"});
    cheque("1000", "B");
    EXPECT_EQ(Errores().size(), 1);
    EXPECT_TRUE(c->Renglones.isEmpty());

    // 1006 fits CHQ001 and is unused, so the line gets the checkbook id, also in display cell 15;
    // offering 1006 again is refused because the same number is already waiting in the list.
    cheque("1006", "a");
    EXPECT_EQ(Errores(), QStringList());
    ASSERT_EQ(c->Renglones.size(), 1);
    EXPECT_EQ(c->Renglones[0].idChequera, "CHQ001");
    EXPECT_EQ(c->Renglones[0].serie, "A");
    EXPECT_EQ(c->Renglones[0].SubItems()[15], "CHQ001");
    cheque("1006", "A");
    EXPECT_EQ(Errores(), QStringList{"Forma de Pago: El comprobante ingresado ya existe"});
    EXPECT_EQ(c->Renglones.size(), 1);

    // A deposit slip of a number already used.
    Ejecutar("insert into comprobantes (id_comprob, id_tipo_comprob, nro_comprob) values "
             "('T00000000002', 'DEP', 77)");
    // Deposit slips are checked for repeated numbers too: DEP 77 exists, so 001003 with number 77
    // is refused.
    Guion().Limpiar();
    dialogos.completar = [](TDatosCobroPago &d) {
        d.numeroComprobante = "77";
        d.idAnalitica = kBanco;
    };
    dialogos.intentos = {{"10/03/2026", "100"}};
    c->AsignarForma(Forma("001003"));
    EXPECT_EQ(Errores(), QStringList{"Forma de Pago: El comprobante ingresado ya existe"});

    // The hand-written cheque marks its checkbook when posted.
    const QString id = Principal({{"00100001", 'D', 10000}});
    mutual->EjecutarEnTransaccion([&] { EXPECT_EQ(c->Grabar(id, 2), 2); });
    EXPECT_EQ(Valor1("select cheques_a_mano from chequeras where id_chequera='CHQ001'"), "1");
    EXPECT_EQ(Valor1("select concat(letra_comprob, ' ', nro_comprob, ' ', observaciones) from "
                     "comprobantes where id_comprob_origen='" +
                     id + "' and id_comprob<>'" + id + "'"),
              "A 1006 PEREZ, ANA");
}

// The loan payout: side H, first line 3; a negative line goes to the other side; the cheque to
// be numbered later is a new voucher without number, recorded against the member.
TEST_F(FormasTest, GrabarPagoDePrestamo)
{
    // Total 380 = 100 + (-20) + 300, so after the three lines nothing is left.
    c->FijarFormulario("903");
    c->FijarTotal(Currency::DesdeEntero(380));
    dialogos.intentos = {{"10/03/2026", "100"}};
    c->AsignarForma(Forma("001001"));
    dialogos.intentos = {{"10/03/2026", "-20"}};
    c->AsignarForma(Forma("001001"));
    dialogos.completar = [](TDatosCobroPago &d) {
        d.idAnalitica = kBanco;
        d.descripcionAnalitica = "BANCO DE PRUEBA";
        d.aOrdenDe = "PEREZ, ANA";
    };
    dialogos.intentos = {{"12/03/2026", "300"}};
    // Cheque a emitir asks no number but asks a payee; its date, two days after the others,
    // becomes the cheque's delivery date and its line's date.
    c->AsignarForma(Forma("009001"));
    EXPECT_FALSE(dialogos.abierto->mostrarNumeroComprobante);
    EXPECT_TRUE(dialogos.abierto->mostrarAOrdenDe);
    ASSERT_EQ(c->Renglones.size(), 3);
    EXPECT_EQ(c->Asignado(), Currency::DesdeEntero(380));
    EXPECT_TRUE(c->Restante().EsCero());

    const QString id = Principal({{"00100001", 'D', 30000}, {"00100001", 'D', 8000}});
    int ultimo = 0;
    // Posting from pase 3 writes 3, 4 and 5 and answers 5: the positive cash line goes to H, the
    // -20 line to D as 20.00, and the cheque line is derived to a new CHQ voucher on its own
    // account.
    mutual->EjecutarEnTransaccion([&] { ultimo = c->Grabar(id, 3); });
    EXPECT_EQ(ultimo, 5);
    const QString cheque = Valor1("select id_comprob from comprobantes where id_comprob_origen='" +
                                  id + "' and id_comprob<>'" + id + "'");
    ASSERT_FALSE(cheque.isEmpty());
    QStringList lineas;
    auto filas = bd->Consultar("select nro_pase, debe_haber, importe, detalle_impresion, "
                               "comprob_derivado, apl_comprob, apl_cuota, id_cuenta_contable, "
                               "f_aplicacion, observaciones from asientos where comprob_origen='" +
                               id + "' and nro_pase>=3 order by nro_pase");
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        // Derived lines are labelled principal or cheque so the expectation does not depend on the
        // generated cheque id.
        QString der = f->Valor("comprob_derivado") == id ? "principal" : "cheque";
        if (f->Valor("comprob_derivado") == cheque)
            der = "cheque";
        lineas << QStringList{f->Valor("nro_pase"),
                              f->Valor("debe_haber"),
                              f->Valor("importe"),
                              f->Valor("detalle_impresion"),
                              der,
                              f->Valor("apl_cuota"),
                              f->Valor("id_cuenta_contable"),
                              f->Valor("f_aplicacion"),
                              f->Valor("observaciones")}
                      .join(' ');
    }
    EXPECT_EQ(lineas, QStringList({"3 H 100.00 FP principal 1 00100015 10/03/2026 Pago en efectivo",
                                   "4 D 20.00 FP principal 1 00100015 10/03/2026 Pago en efectivo",
                                   "5 H 300.00 FP cheque 1 00100006 12/03/2026 Cheque a emitir"}));
    // The new cheque has no number or letter, hangs from the principal voucher, carries the bank
    // as analytic and the payee in observaciones, and is recorded once in
    // cheques_emitidos_analiticas against the member.
    auto ch = bd->Consultar("select * from comprobantes where id_comprob='" + cheque + "'");
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->Valor("id_tipo_comprob"), "CHQ");
    EXPECT_EQ(ch->Valor("nro_comprob"), "");
    EXPECT_EQ(ch->Valor("letra_comprob"), "");
    EXPECT_EQ(ch->Valor("id_comprob_origen"), id);
    EXPECT_EQ(ch->Valor("observaciones"), "PEREZ, ANA");
    EXPECT_EQ(ch->Valor("importe"), "300.00");
    EXPECT_EQ(ch->Valor("fecha_entrega"), "12/03/2026");
    EXPECT_EQ(ch->Valor("id_analitica"), kBanco);
    EXPECT_EQ(ch->Valor("tipo_alta"), mutual->Definicion("TALTA_DERIVADO"));
    EXPECT_EQ(Valor1("select concat(count(*), ' ', max(e.id_comprob), ' ', "
                     "max(e.id_tipo_analitica), ' ', max(e.id_analitica)) from "
                     "cheques_emitidos_analiticas e join comprobantes c on "
                     "(c.id_comprob=e.id_comprob) where c.id_comprob_origen='" +
                     id + "'"),
              "1 " + cheque + " SOC " + kSocio);
    // Nothing assigned: nothing posted, the line before the first is answered.
    TAsignarFormasCobroPago vacio(*mutual);
    // A controller with no lines writes nothing and answers the pase before the first, 7 - 1 = 6.
    mutual->EjecutarEnTransaccion([&] { EXPECT_EQ(vacio.Grabar(id, 7), 6); });
}

// The balances cannot be read (the connection is gone): the click shows why and adds nothing.
TEST_F(FormasTest, FallaAlLeerSaldosNoAgregaNada)
{
    // Means 001005 of the loan variant reads balances from the database; the connection is dropped
    // only around AsignarForma and reconnected right after for the rest of the run. antes is taken
    // because Asociar can already load lines.
    TAsignarFormasCobroPagoPrestamo p(*mutual);
    p.Dialogos = &dialogos;
    p.TipoAnalitica = "SOC";
    p.IdAnalitica = kSocio;
    p.Fecha = QDate(2026, 3, 20);
    p.Asociar();
    p.FijarTotal(Currency::DesdeEntero(100));
    const int forma = IndiceForma(p, "001005");
    const auto antes = p.Renglones.size();
    bd->Desconectar();
    dialogos.intentos = {{"20/03/2026", "10"}};
    p.AsignarForma(forma);
    bd->Conectar(base->CadenaConexion());
    // The failure shows exactly one message, under the controller's caption, and the lines are
    // unchanged.
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith("No se pudo asignar la forma de cobro/pago. "))
        << Guion().mensajes[0].texto.toStdString();
    EXPECT_EQ(Guion().mensajes[0].titulo, "Forma de Pago");
    EXPECT_EQ(p.Renglones.size(), antes);
}

// A posting that fails half-way leaves nothing of it: the caller's unit is rolled back whole.
TEST_F(FormasTest, GrabarQueFallaNoDejaNada)
{
    // The principal voucher is committed first with two pases; then a cash line and a cheque line
    // with an oversized number are posted from pase 2 inside one transaction.
    const QString id = Principal({{"00100001", 'D', 5000}, {"00100005", 'H', 5000}});
    TRenglonFormaPago efectivo;
    efectivo.fecha = QDate(2026, 3, 10);
    efectivo.importe = Currency::DesdeEntero(20);
    efectivo.cuenta = "00100015";
    TRenglonFormaPago cheque = efectivo;
    cheque.importe = Currency::DesdeEntero(30);
    cheque.tipoDerivado = "CHQ";
    cheque.esCheque = "1";
    cheque.numero = "99999999999999"; // does not fit the voucher's number
    c->Renglones = {efectivo, cheque};
    // Grabar has to throw: reaching the next line fails the test. After the rollback only the two
    // original pases remain and the only voucher with this origin is the principal itself.
    EXPECT_ANY_THROW(mutual->EjecutarEnTransaccion([&] {
        c->Grabar(id, 2);
        ADD_FAILURE() << "posted";
    }));
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + id + "'"), "2");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob_origen='" + id + "'"),
              "1");
}

// The amount editor of an assigned line: sign of the rule, and the size of the amount against
// the size of the limit (a negative-only means keeps a negative limit).
TEST_F(FormasTest, ModificarRenglon)
{
    // An assigned -60 on 001007 (negative only, limit -100) is edited: 80 has the wrong sign, -150
    // is larger than 100, x and -90.001 are not valid amounts, and -90 is accepted, each refusal
    // under the Cobranza caption.
    c->FijarFormulario("901");
    c->FijarTotal(Currency::DesdeEntero(1000));
    dialogos.intentos = {{"10/03/2026", "-60"}};
    c->AsignarForma(Forma("001007"));
    ASSERT_EQ(c->Renglones.size(), 1);
    Guion().Limpiar();
    dialogos.importes = {"80", "-150", "x", "-90.001", "-90"};
    c->ModificarForma(0);
    EXPECT_EQ(Errores(), QStringList({"Cobranza: El signo del importe es incorrecto",
                                      "Cobranza: El importe ingresado es mayor que el importe "
                                      "máximo para esta forma de cobro/pago",
                                      "Cobranza: El valor en Importe no es válido",
                                      "Cobranza: El valor en Importe no es válido"}));
    // The editor opened without the number field; the assigned sum follows the edited line, and
    // removing the line brings it back to zero.
    EXPECT_FALSE(dialogos.cobranza->mostrarNumero);
    EXPECT_EQ(c->Renglones[0].importe, Currency::DesdeEntero(-90));
    EXPECT_EQ(c->Asignado(), Currency::DesdeEntero(-90));
    c->QuitarForma(0);
    EXPECT_TRUE(c->Asignado().EsCero());
    EXPECT_TRUE(c->Renglones.isEmpty());
}

// The amount to hand over of a loan takes the member's open balance in that account: loaded
// with the screen's means, it posts against the balance's item without a derived voucher.
TEST_F(FormasTest, SaldosExistentesDelPrestamo)
{
    // A prior voucher leaves the member a 45.50 debit on '00100005'; Asociar on the loan variant
    // loads it as one positive line whose amount and ceiling are both 45.50, applied to that
    // voucher.
    const QString anterior = Principal({{"00100005", 'D', 4550}, {"00100001", 'H', 4550}});
    TAsignarFormasCobroPagoPrestamo p(*mutual);
    p.Dialogos = &dialogos;
    p.TipoAnalitica = "SOC";
    p.IdAnalitica = kSocio;
    p.DescripcionAnalitica = "PEREZ, ANA";
    p.Fecha = QDate(2026, 3, 20);
    p.Asociar();
    ASSERT_EQ(p.Renglones.size(), 1);
    const TRenglonFormaPago &s = p.Renglones[0];
    EXPECT_EQ(s.importe.Texto(2), "45.50");
    EXPECT_EQ(s.maximo.Texto(2), "45.50");
    EXPECT_EQ(s.signo, "P");
    EXPECT_EQ(s.aplComprob, anterior);
    EXPECT_EQ(p.Asignado().Texto(2), "45.50");

    // Asked again, the same balance is not offered twice.
    p.FijarTotal(Currency::DesdeEntero(100));
    // With a total of 100 and the balance already listed, 001005 asks no balance choice (the
    // legend stays empty) and goes to the entry dialog, where 54.50 covers the rest: 45.50 + 54.50
    // = 100.
    dialogos.intentos = {{"20/03/2026", "54.50"}};
    p.AsignarForma(IndiceForma(p, "001005"));
    EXPECT_TRUE(dialogos.leyenda.isEmpty()) << "no balance left to offer";
    ASSERT_EQ(p.Renglones.size(), 2);
    EXPECT_EQ(p.Renglones[1].idAnalitica, kSocio) << "\"A\" takes the voucher's analytic";

    // A balance left by a cheque is recorded against no one: no cheque is created here.
    p.Renglones[0].esCheque = "1";
    // Marking the balance line as a cheque creates none: the count of cheques_emitidos_analiticas
    // stays the same.
    const QString cheques = Valor1("select count(*) from cheques_emitidos_analiticas");
    const QString id = Principal({{"00100001", 'D', 10000}});
    // Two lines from pase 2 give 2 and 3; pase 2 applies to the prior voucher, keeps the principal
    // voucher as its derived one, and goes to H for 45.50 on the controller's Fecha, and no
    // voucher but the principal hangs from it.
    mutual->EjecutarEnTransaccion([&] { EXPECT_EQ(p.Grabar(id, 2), 3); });
    EXPECT_EQ(Valor1("select count(*) from cheques_emitidos_analiticas"), cheques);
    EXPECT_EQ(Valor1("select concat(apl_comprob='" + anterior +
                     "', ' ', comprob_derivado, ' ', debe_haber, ' ', importe, ' ', "
                     "f_aplicacion) from asientos where comprob_origen='" +
                     id + "' and nro_pase=2"),
              "1 " + id + " H 45.50 2026-03-20");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob_origen='" + id + "'"),
              "1");
}

} // namespace
