// The balance enquiries against the real server: the balance per ledger account, the statement
// read and built, the open balances by application, the variants of the enquiry and the search
// over analytic accounts.
#include "FixtureSaldos.h"

#include "members/UServicioSocios.h"
#include "members/USocioActivo.h"
#include "reports/UBusquedaAnalitica.h"
#include "reports/UConsultaSaldos.h"
#include "reports/UDetalleSaldos.h"

namespace {

// A fixed "today" for TDetalleSaldos. With it, the default starting period comes out as 202406, as
// checked below.
const QDate kHoy(2025, 6, 15);

// One text per account: code, description and balance with two decimals.
QStringList Textos(const QList<TSaldoCuenta> &saldos)
{
    QStringList r;
    for (const TSaldoCuenta &s : saldos)
        r << QStringLiteral("%1 %2 %3").arg(s.cuenta, s.descripcion, s.Saldo().Texto(2));
    return r;
}

// The rows of the statement that stand for ledger lines (or vouchers), as the list shows them.
QStringList Movimientos(const QList<TFilaEstado> &filas)
{
    QStringList r;
    for (const TFilaEstado &f : filas)
        if (f.tipo == TTipoFilaEstado::Movimiento || f.tipo == TTipoFilaEstado::Condensada)
            r << f.Columnas().join(u'|');
    return r;
}

} // namespace

TEST_F(SaldosTest, ElSaldoDeCadaCuentaEsDebeMenosHaber)
{
    const QString s = Socio("PEREZ", "ANA");
    const QString d = Deuda(s, 10000, QDate(2025, 1, 5));
    // Traced: the loan account gets 100.00 − 30.00 = 70.00, and the advance collection voucher
    // credits 30.00 to its own account. The total is 70.00 − 30.00 = 40.00.
    Pago(s, d, 3000, QDate(2025, 2, 10));
    Comprobante("TCOM_CARGANTCOB", s, QDate(2025, 2, 11), {{"CC_CARGANTCOB", 'H', 3000}});

    // The calls go in order: load the types, select the initial one, choose the account, then load
    // the balances.
    TConsultaSaldos c(*mutual, TVarianteSaldos::Cobranza);
    c.CargarTiposAnalitica();
    c.SeleccionarTipoInicial();
    c.ElegirAnalitica(s, "PEREZ, ANA");
    c.CargarSaldos();
    EXPECT_EQ(Textos(c.Saldos()), QStringList({"00100001 Deudores por Préstamos 70.00",
                                               "00100004 Cargas Anticipadas de Cobranza -30.00"}));
    EXPECT_EQ(c.Total(), Currency::DesdeCentavos(4000));
    // Eight strings: account, its description, type description, code, name, type id, presentation
    // letter (V for old, P for complete) and the flag as "1" or "0".
    EXPECT_EQ(c.ArgumentosDetalle(1, TPresentacion::Viejo, true),
              QStringList({"00100004", "Cargas Anticipadas de Cobranza", "Socio", s, "PEREZ, ANA",
                           "SOC", "V", "1"}));
    EXPECT_EQ(c.ArgumentosDetalle(0, TPresentacion::Completo, false).mid(6),
              QStringList({"P", "0"}));
    // Another type: nothing looked at any more.
    c.CambiarTipoAnalitica(0);
    EXPECT_TRUE(c.Codigo().isEmpty());
    EXPECT_TRUE(c.Saldos().isEmpty());
}

TEST_F(SaldosTest, CadaVarianteEmpiezaEnSuTipoDeAnalitica)
{
    // Each tuple holds a variant, its starting type and whether the type may be changed; the
    // member variant is fixed on SOC.
    const std::tuple<TVarianteSaldos, const char *, bool> casos[] = {
        {TVarianteSaldos::Cobranza, "SOC", true},
        {TVarianteSaldos::Tesoreria, "BCO", true},
        {TVarianteSaldos::Proveedores, "PRV", true},
        {TVarianteSaldos::Socio, "SOC", false},
    };
    for (const auto &[variante, tipo, habilitado] : casos) {
        TConsultaSaldos c(*mutual, variante);
        c.CargarTiposAnalitica();
        c.SeleccionarTipoInicial();
        EXPECT_EQ(c.IdTipo(), tipo);
        EXPECT_EQ(c.TipoHabilitado(), habilitado) << tipo;
    }
    TConsultaSaldos c(*mutual, TVarianteSaldos::Tesoreria);
    c.CargarTiposAnalitica();
    QStringList tipos;
    for (const TTipoAnalitica &t : c.Tipos())
        tipos << t.id + "=" + t.descripcion + "@" + t.tabla;
    // The type "without analytic" is not offered.
    EXPECT_EQ(tipos, QStringList({"BCO=Banco@bancos", "DEP=Dependencia@dependen",
                                  "PRV=Proveedor@proveedores", "SOC=Socio@socios"}));
    try {
        c.SeleccionarTipoAnalitica("NIN");
        ADD_FAILURE() << "a type not listed was selected";
    } catch (const EConsultarSaldosError &e) {
        EXPECT_EQ(e.Mensaje(), "No se encontró el tipo de analítica NIN");
    }
    // An unknown controller name gives an empty optional rather than a variant.
    EXPECT_EQ(VarianteDeControlador("TConsultarSaldosProveedores"), TVarianteSaldos::Proveedores);
    EXPECT_FALSE(VarianteDeControlador("TControladorMain").has_value());
}

TEST_F(SaldosTest, LaVarianteSocioTrabajaSobreElSocioActivo)
{
    TConsultaSaldos c(*mutual, TVarianteSaldos::Socio);
    c.CargarTiposAnalitica();
    c.SeleccionarTipoInicial();
    try {
        // The member variant refuses to work until an active member is assigned.
        c.TomarSocioActivo();
        ADD_FAILURE() << "no member is active";
    } catch (const EConsultarSaldosError &e) {
        EXPECT_EQ(e.Mensaje(), "Debe seleccionar un Socio");
    }
    const QString activo = Socio("NÚÑEZ", "JOSÉ"), otro = Socio("O'BRIEN", "ROSA");
    Deuda(activo, 12345, QDate(2025, 3, 1));
    TServicioSocios socios(*mutual);
    SocioActivoDe(*mutual).Asignar(socios.CargarSocio(activo));
    c.TomarSocioActivo();
    c.CargarSaldos();
    EXPECT_EQ(c.Codigo(), activo);
    EXPECT_EQ(c.Nombre(), "NÚÑEZ, JOSÉ");
    EXPECT_EQ(Textos(c.Saldos()), QStringList({"00100001 Deudores por Préstamos 123.45"}));
    EXPECT_TRUE(c.Recordatorio().isEmpty());
    // Choosing another account in the member variant only sets a reminder; the active member
    // itself stays as it was, as the next line checks.
    c.ElegirAnalitica(otro, "O'BRIEN, ROSA");
    EXPECT_EQ(c.Recordatorio(),
              "Recuerde que no cambió el Socio Activo, que continua siendo NÚÑEZ, JOSÉ");
    EXPECT_EQ(SocioActivoDe(*mutual).Socio()->codigo, activo);
    // Only the member variant reminds.
    TConsultaSaldos cobranza(*mutual, TVarianteSaldos::Cobranza);
    cobranza.CargarTiposAnalitica();
    cobranza.SeleccionarTipoInicial();
    cobranza.ElegirAnalitica(otro, "O'BRIEN, ROSA");
    EXPECT_TRUE(cobranza.Recordatorio().isEmpty());
}

TEST_F(SaldosTest, ElDetalleLeeOchoParametros)
{
    const QStringList completos = {"00100001",   "Deudores", "Socio", "00190001",
                                   "PEREZ, ANA", "SOC",      "R",      "1"};
    // Only exactly eight arguments are accepted, with a known presentation letter and "0" or "1"
    // as the last one. A letter X or a last "2" is refused.
    const std::pair<QStringList, bool> casos[] = {
        {completos, true},
        {completos.mid(0, 6), false},
        {completos.mid(0, 7), false},
        {QStringList(), false},
        {QStringList(completos).replaceInStrings("R", "X"), false},
        {completos.mid(0, 7) << "2", false},
    };
    for (const auto &[argumentos, valido] : casos) {
        QString mensaje;
        try {
            const TParametrosDetalle p = TParametrosDetalle::Leer(argumentos);
            EXPECT_EQ(p.presentacion, TPresentacion::Resumen);
            EXPECT_TRUE(p.todos);
            EXPECT_EQ(p.tipoAnalitica, "SOC");
        } catch (const EFormcalcular &e) {
            mensaje = e.Mensaje();
        }
        EXPECT_EQ(mensaje, valido ? QString() : "El form no fue parametrizado correctamente")
            << argumentos.join(',').toStdString();
    }
}

TEST_F(SaldosTest, DeudaPagadaYDeudaConPagoParcial)
{
    const QString s = Socio("GOMEZ", "LUIS");
    // Debt A is paid in full; debt B has 40.00 paid, leaving 60.00.
    const QString a = Deuda(s, 10000, QDate(2025, 1, 5), "Cuota A");
    const QString b = Deuda(s, 10000, QDate(2025, 1, 6), "Cuota B");
    Pago(s, a, 10000, QDate(2025, 3, 10), "Pago A");
    Pago(s, b, 4000, QDate(2025, 3, 10), "Pago B");
    TDetalleSaldos d(*mutual,
                     TParametrosDetalle::Leer({Def("CC_DPRESTAMO"), "Deudores", "Socio", s,
                                               "GOMEZ, LUIS", "SOC", "P", "0"}),
                     kHoy);
    d.CargarTiposConCuota();
    d.Cargar();
    // The default period starts before every 2025 movement, so all four rows show.
    EXPECT_EQ(d.Desde(), "202406");
    EXPECT_EQ(Movimientos(d.Filas()).size(), 4);
    EXPECT_EQ(d.Filas().last().acumulado, Currency::DesdeCentavos(6000));

    // Each setter rebuilds the rows without another Cargar. Together they hide A's settled pair,
    // leaving B's debt and its partial payment.
    d.CambiarAplicacion(true);
    d.CambiarCancelados(true);
    // The number is built the same way the rows print it: type ODI, letter S, point 0001.
    const QString numeroB = mutual->TextoNumeroComprobante(
        "ODI", "S", -1, mutual->NumeroComprobante(b).toLongLong(), "0001");
    const QStringList movimientos = Movimientos(d.Filas());
    ASSERT_EQ(movimientos.size(), 2);
    EXPECT_EQ(movimientos[0],
              "06/01/2025|" + numeroB + "|Cuota B|1|100.00||100.00|100.00|" + numeroB + " / 1");
    EXPECT_TRUE(movimientos[1].startsWith("|REC S 0001-"));
    EXPECT_TRUE(movimientos[1].endsWith("|Pago B|1||40.00|60.00|60.00|" + numeroB + " / 1"));
    EXPECT_EQ(d.Filas().last().acumulado, Currency::DesdeCentavos(6000));

    // A "Desde" after every movement: only the past, with the whole balance.
    d.CambiarDesde("07/2025");
    ASSERT_EQ(d.Filas().size(), 1);
    EXPECT_EQ(d.Filas()[0].Columnas(),
              QStringList({"", "", "Resumen Pasado", "", "", "", "60.00", "60.00", ""}));
    try {
        // An invalid month throws EValida and leaves both the period and the rows unchanged.
        d.CambiarDesde("13/2025");
        ADD_FAILURE() << "month 13 was taken";
    } catch (const EValida &e) {
        EXPECT_EQ(e.Mensaje(), "El período \"13/2025\" es inválido");
    }
    EXPECT_EQ(d.Desde(), "202507");
    EXPECT_EQ(d.Filas().size(), 1);
}

TEST_F(SaldosTest, LoSaldadoYLoDepuradoQuedanAfuera)
{
    const QString s = Socio("DIAZ", "EVA");
    const QString saldada = Deuda(s, 5000, QDate(2025, 1, 5));
    Pago(s, saldada, 5000, QDate(2025, 1, 20));
    const QString parcial = Deuda(s, 8000, QDate(2025, 2, 5));
    Pago(s, parcial, 2000, QDate(2025, 2, 20));
    const QString depurada = Deuda(s, 3000, QDate(2025, 3, 5));
    Ejecutar("update asientos set depurado=1, id_depuracion=7 where comprob_origen='" + depurada +
             "'");

    TFiltroSaldos f;
    f.tipoAnalitica = "SOC";
    f.idAnalitica = s;
    f.cuenta = Def("CC_DPRESTAMO");
    // Only the partly paid debt stays open. The settled one nets to zero and the purged one is
    // left out.
    auto abiertos = mutual->ConsultarSaldos(f);
    ASSERT_NE(abiertos, nullptr);
    EXPECT_EQ(abiertos->Cantidad(), 1);
    EXPECT_EQ(abiertos->Valor("apl_comprob"), parcial);
    EXPECT_EQ(abiertos->Valor("saldo"), "60.00");

    // The statement: "Sin depurar" leaves the purged debt out, "Todos" shows it with its purge.
    TServicioSaldos servicio(*mutual);
    TFiltroEstado e;
    e.tipoAnalitica = "SOC";
    e.idAnalitica = s;
    e.cuenta = f.cuenta;
    EXPECT_EQ(servicio.LineasEstado(e).size(), 4);
    e.todos = true;
    const auto todas = servicio.LineasEstado(e);
    ASSERT_EQ(todas.size(), 5);
    EXPECT_EQ(todas.last().idComprob, depurada);
    EXPECT_EQ(todas.last().idDepuracion, "7");
    TDetalleSaldos d(
        *mutual,
        TParametrosDetalle::Leer({f.cuenta, "Deudores", "Socio", s, "DIAZ, EVA", "SOC", "P", "1"}),
        kHoy);
    d.Cargar();
    EXPECT_EQ(TextoDetalle(d.Filas().last()),
              "Fecha de Emisión: 05/03/2025\nImporte: 30.00\n\nDepuración: 7");
    // The summary counts every line.
    EXPECT_EQ(Textos(servicio.ResumenCuentas("SOC", s)),
              QStringList({"00100001 Deudores por Préstamos 90.00"}));
    EXPECT_EQ(Textos(servicio.ResumenCuentas("SOC", s, QString(), QDate(), true)),
              QStringList({"00100001 Deudores por Préstamos 60.00"}));
    EXPECT_EQ(Textos(servicio.ResumenCuentas("SOC", s, QString(), QDate(2025, 1, 31))),
              QStringList({"00100001 Deudores por Préstamos 0.00"}));
}

TEST_F(SaldosTest, QueComprobantesEntranEnElEstadoDeCuenta)
{
    const QString s = Socio("PAZ", "INES");
    const QString deuda = Deuda(s, 10000, QDate(2025, 1, 5));
    // The ad hoc cancellation applies 10.00 against the debt.
    const QString adhoc =
        Comprobante("TCOM_CANADHOC", s, QDate(2025, 1, 6), {{"CC_DPRESTAMO", 'H', 1000, deuda}});
    const QString ajuste =
        Comprobante("TCOM_AJSALDO", s, QDate(2025, 1, 7), {{"CC_DPRESTAMO", 'D', 500}});
    // The 2.00 payment applies to the balance adjustment, which is why the old presentation drops
    // it along with the adjustment.
    const QString alAjuste = Pago(s, ajuste, 200, QDate(2025, 1, 8));
    const QString anulado = Deuda(s, 700, QDate(2025, 1, 9));
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" + anulado + "'");
    TServicioSaldos servicio(*mutual);
    auto comprobantes = [&](bool viejo) {
        TFiltroEstado e;
        e.tipoAnalitica = "SOC";
        e.idAnalitica = s;
        e.cuenta = Def("CC_DPRESTAMO");
        e.viejo = viejo;
        QStringList r;
        for (const TLineaEstado &l : servicio.LineasEstado(e))
            r << l.idComprob;
        return r;
    };
    // Ad hoc cancellations and annulled vouchers never; balance adjustments (also as what a line
    // applies to) not in the old presentation.
    EXPECT_EQ(comprobantes(false), QStringList({deuda, ajuste, alAjuste}));
    EXPECT_EQ(comprobantes(true), QStringList({deuda}));
    Q_UNUSED(adhoc);
}

TEST_F(SaldosTest, BusquedaDeAnaliticas)
{
    const QString s = Socio("ZAPATA", "OMAR");
    Ejecutar("insert ignore into bancos (id_analitica, descripcion) values ('00190077', "
             "'Banco Zonal')");
    // A search needs a type first, so the call just below must throw.
    TBusquedaAnalitica b(*mutual);
    b.Asociar();
    try {
        b.Consultar(TBusquedaAnalitica::PorNombre, "Z");
        ADD_FAILURE() << "searched without a type";
    } catch (const EBuscarAnaliticaError &e) {
        EXPECT_EQ(e.Mensaje(), "No se especificó un tipo de analítica");
    }
    b.AsignarTipoAnalitica("SOC");
    // A member type switches the search to members and titles the code column "Legajo".
    EXPECT_TRUE(b.EsSocio);
    EXPECT_EQ(b.TituloCodigo, "Legajo");
    const QString legajo = Legajo(s);
    // Both searches must find the member, one by lowercase name prefix and one by the last three
    // digits of the file number. Elegir then gives the member's analytic id, not the file number.
    for (const auto &[criterio, texto] :
         {std::pair{int(TBusquedaAnalitica::PorNombre), QStringLiteral("zapata, o")},
          std::pair{int(TBusquedaAnalitica::PorCodigo), legajo.right(3)}}) {
        const auto r = b.Consultar(criterio, texto);
        ASSERT_EQ(r.size(), 1) << texto.toStdString();
        EXPECT_EQ(r[0].codigo, legajo);
        EXPECT_EQ(r[0].descripcion, "ZAPATA, OMAR");
        b.Elegir(r[0]);
        EXPECT_EQ(b.IdAnalitica, s);
        EXPECT_EQ(b.DescripcionAnalitica, "ZAPATA, OMAR");
    }
    // With the member table cleared, a member search lacks a value it needs and throws.
    b.Tabla.clear();
    try {
        b.Consultar(TBusquedaAnalitica::PorNombre, "Z");
        ADD_FAILURE() << "searched members without their table";
    } catch (const EBuscarAnaliticaError &e) {
        EXPECT_EQ(e.Mensaje(), "No se especificaron todos los valores");
    }
    b.AsignarTipoAnalitica("BCO");
    EXPECT_FALSE(b.EsSocio);
    EXPECT_EQ(b.TituloCodigo, "Codigo");
    const auto bancos = b.Consultar(TBusquedaAnalitica::PorCodigo, "077");
    ASSERT_EQ(bancos.size(), 1);
    b.Elegir(bancos[0]);
    EXPECT_EQ(b.IdAnalitica, "00190077");
    EXPECT_EQ(b.DescripcionAnalitica, "Banco Zonal");
    // A text longer than the bank's code matches nothing.
    EXPECT_TRUE(b.Consultar(TBusquedaAnalitica::PorCodigo, "0077000").isEmpty());
}
