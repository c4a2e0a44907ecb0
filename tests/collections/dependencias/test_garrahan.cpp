// Hospital Garrahan's payroll: ORBSUM.TXT and the plans' news in ORBSOC.TXT, and the
// ";"-separated answer read once.
#include "FixtureDependencias.h"

#include "collections/UProcesadorCobranzaHospitalGarrahan.h"

#include <QFile>
#include <QFileInfo>

namespace {

// An answer line: file number, five fields the processor ignores, plan and dues deducted.
QByteArray Linea(const QByteArray &legajo, const QByteArray &plan, const QByteArray &cuota)
{
    // For example, Linea("4321", "0.00", "120.00") gives
    // "4321;GOMEZ;ANA;X;01/03/2026;Y;0.00;120.00": eight fields, with the plan amount seventh and
    // the dues eighth.
    return legajo + ";GOMEZ;ANA;X;01/03/2026;Y;" + plan + ";" + cuota;
}

class Garrahan : public DependenciasTest
{
protected:
    const QDate fecha{2026, 3, 7};
    const QString periodo = "202603";
};

} // namespace

TEST_F(Garrahan, CampoDelLegajo)
{
    TProcesadorCobranzaHospitalGarrahan p;
    p.AsignarMutual(mutual.get());
    // The expected field is the last four digits, left-padded with spaces. For example, "12"
    // becomes "  12" and "000012" becomes "0012". Six digits still pass, keeping "3456", but seven
    // digits, an empty file number or any letter must throw.
    const struct
    {
        const char *legajo;
        const char *campo; // nullptr: refused
    } casos[] = {{"98765", "8765"},    {"12", "  12"}, {"000012", "0012"}, {"123456", "3456"},
                 {"1234567", nullptr}, {"", nullptr},  {"12A", nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.legajo);
        if (c.campo)
            EXPECT_EQ(p.CampoLegajo("00500001", c.legajo), c.campo);
        else
            EXPECT_THROW(p.CampoLegajo("00500001", c.legajo), EProcesadorCobranzaHospitalGarrahan);
    }
}

TEST_F(Garrahan, OrdenYNovedadesDeDosPlanesEnElMismoArchivo)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "HG");
    DatosSocio d;
    d.legajo = "98765";
    const QString a = SocioDe(dep, d);
    d.legajo = "12";
    const QString b = SocioDe(dep, d);
    const QString plan1 = Plan(dep, "11", "00100021", QString(), "1.00", "2.00");
    const QString plan2 = Plan(dep, "12", "00100021", QString(), "15.00", "0.00");
    Novedad(a, plan1, "A", {2026, 3, 1});
    Novedad(b, plan1, "B", {2026, 3, 2});
    Novedad(b, plan2, "A", {2026, 2, 1});
    // Because this news item already carries an order id, the generation must skip it. That leaves
    // three pending items: a and b on plan 11, and b on plan 12.
    Novedad(a, plan2, "A", {2026, 1, 1}, "X1"); // sent by an earlier order: not again

    auto p = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 123450, fecha}, {b, 1000, fecha}}));
    // One title is expected for each plan code, in code order, and then one for the shared news
    // file.
    EXPECT_EQ(titulos, QStringList({"Archivo de Interfaz para Descuento 11",
                                    "Archivo de Interfaz para Descuento 12",
                                    "Archivo de Interfaz para Prestaciones"}));
    EXPECT_EQ(LeerArchivo(EnCarpeta(dep, "ORBSUM.TXT")), Dorado("garrahan_ORBSUM.TXT"));
    // The second plan's news follow the first's in the file they share.
    EXPECT_EQ(LeerArchivo(EnCarpeta(dep, "ORBSOC.TXT")), Dorado("garrahan_ORBSOC.TXT"));
    const QString orden = p->IdComprobante();
    // All three pending news items are stamped with this order's voucher.
    EXPECT_EQ(Novedades("id_comprob_envio='" + orden + "'"), 3);

    // The next order of the period sends no news again and asks for no news file.
    titulos.clear();
    // The file is removed so that the check below proves the second order did not write it again.
    QFile::remove(EnCarpeta(dep, "ORBSOC.TXT"));
    auto q = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
    ASSERT_TRUE(Generar(*q, {{a, 100, fecha}}));
    EXPECT_EQ(titulos, QStringList{"Archivo de Interfaz para Prestaciones"});
    EXPECT_FALSE(QFile::exists(EnCarpeta(dep, "ORBSOC.TXT")));

    // Annulling the first order leaves its news to be sent again.
    p->AnularOrdenCobranza(orden);
    EXPECT_EQ(Novedades("id_comprob_envio='" + orden + "'"), 0);
    // After the annulment, the three items from the first order are pending again. The item sent
    // as X1 stays out, which is why the count is 3 and not 4.
    EXPECT_EQ(Novedades("id_socio in ('" + a + "','" + b + "') and id_comprob_envio is null"), 3);
    EXPECT_EQ(
        Valor1("select anulada from ordenes_cobranza_generadas where id_comprob='" + orden + "'"),
        "1");
}

TEST_F(Garrahan, OrdenConUnLegajoQueNoVolveriaNoSeGraba)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "HG");
    DatosSocio d;
    d.legajo = "1234567";
    const QString a = SocioDe(dep, d);
    const int antes = Comprobantes();
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
    // The seven-digit file number is refused, as in CampoDelLegajo. The order must then leave no
    // voucher and no ORBSUM.TXT behind.
    EXPECT_THROW(Generar(*p, {{a, 1000, fecha}}), EProcesadorCobranzaHospitalGarrahan);
    EXPECT_EQ(Comprobantes(), antes);
    EXPECT_FALSE(QFile::exists(EnCarpeta(dep, "ORBSUM.TXT")));
}

TEST_F(Garrahan, RespuestaCargadaUnaVezYGrabada)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "HG");
    DatosSocio d;
    d.legajo = "98765";
    const QString a = SocioDe(dep, d);
    d.legajo = "4321";
    const QString b = SocioDe(dep, d);
    d.legajo = "15555";
    const QString g1 = SocioDe(dep, d);
    d.legajo = "25555";
    // g1 (15555) and g2 (25555) share the last four digits 5555, so an answer line for 5555 cannot
    // point to a single member.
    const QString g2 = SocioDe(dep, d);
    d.legajo = "777";
    d.deBaja = true;
    SocioDe(dep, d);
    // The plan factor "2" is why posting a's plan amount of 150.00 sets a's salary to 300.00.
    Plan(dep, "11", "00100021", "2");
    auto orden = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
    ASSERT_TRUE(Generar(*orden, {{a, 10000, fecha}, {b, 20000, fecha}}));
    const qint64 ordenB = Saldo(b, "CC_ACOBSOCIOS");

    const QString archivo = EnCarpeta(dep, "RESP.TXT");
    EscribirArchivo(archivo,
                    UnirLineas({"098765;;GOMEZ;ANA;;X;01/03/2026;Y;;150.00;100.00",
                                Linea("4321", "0.00", "120.00"),
                                Linea("5555", "0", "30.00"), // two members end so
                                Linea("777", "0", "40.00"), Linea("999999", "5.00", "50.00")}));
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
    const auto leidos = CargarDep(*p);
    ASSERT_EQ(p->Estado(), TProcesadorCobranza::EstadoCargado);
    EXPECT_EQ(titulos.last(), "Archivos de interfaz para Hospital Garrahan");
    // Three records are expected: a's plan discount of 150.00 on the plan's account, a's full dues
    // of 100.00 matching the order's 10000, and b's partial 120.00 against an order of 200.00.
    ASSERT_EQ(leidos.size(), 3);
    EXPECT_EQ(leidos[0].idSocio, a);
    EXPECT_EQ(leidos[0].tipo, tcDescuentos);
    EXPECT_EQ(leidos[0].importeCobrado, Currency::DesdeCentavos(15000));
    EXPECT_EQ(leidos[0].codigo, "00100021");
    EXPECT_EQ(leidos[1].idSocio, a);
    EXPECT_EQ(leidos[1].tipo, tcTotal);
    EXPECT_EQ(leidos[1].importeCobrado, Currency::DesdeCentavos(10000));
    EXPECT_EQ(leidos[2].idSocio, b);
    EXPECT_EQ(leidos[2].tipo, tcParcial);
    EXPECT_EQ(leidos[2].importeCobrado, Currency::DesdeCentavos(12000));
    EXPECT_EQ(leidos[2].importeOriginal, Currency::DesdeCentavos(20000));
    QStringList motivos;
    for (const auto &r : noAplicados)
        motivos << QStringLiteral("%1 %2 %3").arg(r.linea).arg(r.importe.Texto(2), r.motivo);
    EXPECT_EQ(
        motivos,
        QStringList({"3 30.00 Corresponde a más de un socio (" + g1 + ", " + g2 + ")",
                     "4 40.00 El socio está dado de baja", "5 55.00 No se encontró el socio"}));

    // Posting uses what the load read: the file is not read again.
    QFile::remove(archivo);
    p->GrabarCobranza(true);
    const QString cobro = p->IdComprobante();
    EXPECT_EQ(LineasCuenta(cobro, "00100021"), QStringList{"H 150.00 " + a});
    EXPECT_EQ(Valor1("select sueldobruto from socios where id_analitica='" + a + "'"), "300.00");
    // b's balance is compared with its balance just after the order, so only the 120.00 (12000)
    // paid in the answer is counted.
    EXPECT_EQ(Saldo(b, "CC_ACOBSOCIOS"), ordenB + 12000);
    EXPECT_EQ(Saldo(g1, "CC_ACOBSOCIOS") + Saldo(g2, "CC_ACOBSOCIOS"), 0);
}

TEST_F(Garrahan, DescuentoDePlanSinPlanConfiguradoNoSeGraba)
{
    // "sin plan" makes no plan at all, while the empty account makes a plan whose account is NULL.
    // Neither case gives the 15.00 plan amount an account to post to.
    for (const QString cuenta : {"sin plan", ""}) {
        SCOPED_TRACE(cuenta.toStdString());
        const QString dep = Dependencia(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "HG");
        if (cuenta.isEmpty())
            Plan(dep, "11", "");
        DatosSocio d;
        d.legajo = "4321";
        const QString a = SocioDe(dep, d);
        EscribirArchivo(EnCarpeta(dep, "RESP.TXT"), UnirLineas({Linea("4321", "15.00", "10.00")}));
        auto p = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
        // The recorded dialogs are cleared, so Ultimo below can only be the one shown by this
        // load.
        Guion().Limpiar();
        const auto leidos = CargarDep(*p);
        ASSERT_NE(Guion().Ultimo(), nullptr);
        EXPECT_EQ(Guion().Ultimo()->titulo, "Hospital Garrahan");
        EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
        ASSERT_EQ(noAplicados.size(), 1);
        EXPECT_EQ(noAplicados[0].importe, Currency::DesdeCentavos(1500));
        ASSERT_EQ(leidos.size(), 1);
        // The dues of 10.00 are still read even though the plan amount was refused.
        EXPECT_EQ(leidos[0].tipo, tcTotal);
        p->GrabarCobranza(true);
        // Posting must write no line without an account, yet still credit the member's 10.00.
        EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" +
                         p->IdComprobante() +
                         "' and (id_cuenta_contable='' or id_cuenta_contable is null)"),
                  "0");
        EXPECT_EQ(Valor1("select sum(importe) from asientos where comprob_origen='" +
                         p->IdComprobante() + "' and debe_haber='H' and id_analitica='" + a + "'"),
                  "10.00");
    }
}

TEST_F(Garrahan, RespuestasQueNoSeLeen)
{
    const struct
    {
        const char *nombre;
        QByteArray contenido;
        const char *error;
    } casos[] = {
        {"pocos campos", UnirLineas({Linea("4321", "0", "1.00"), "4321;A;B;C;D;E;0.00"}),
         "La línea 2 del archivo"},
        {"separadores de más que dejan 7 campos", UnirLineas({"4321;;;;;;;;;;0.00;1.00;"}),
         "La línea 1 del archivo"},
        {"campo 7 con coma", UnirLineas({Linea("4321", "1,50", "1.00")}),
         "El campo 7 de la línea 1"},
        {"campo 8 con letras", UnirLineas({Linea("4321", "0", "1O.00")}),
         "El campo 8 de la línea 1"},
        {"legajo que no es número", UnirLineas({Linea("LEGAJO", "0", "1.00")}),
         "El legajo de la línea 1"},
        {"legajo repetido", UnirLineas({Linea("4321", "0", "1.00"), Linea("04321", "0", "2.00")}),
         "líneas 1 y 2"},
        {"archivo vacío", QByteArray(), "no tiene registros"},
        {"listado de otra dependencia",
         UnirLineas({"LEGISLATURA DE LA CIUDAD", "CONCEPTO: 604", "  4321 PEREZ JUAN  10.00"}),
         "La línea 1 del archivo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString dep = Dependencia(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "HG");
        DatosSocio d;
        d.legajo = "4321";
        SocioDe(dep, d);
        EscribirArchivo(EnCarpeta(dep, "RESP.TXT"), c.contenido);
        auto p = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
        const int antes = Comprobantes();
        // If the load returns, the test fails. An exception of any other type is not caught here,
        // so it also fails the test.
        try {
            CargarDep(*p);
            ADD_FAILURE() << "the answer was read";
        } catch (const EProcesadorCobranzaHospitalGarrahan &e) {
            EXPECT_TRUE(e.Mensaje().contains(c.error)) << e.Mensaje().toStdString();
            EXPECT_TRUE(e.Mensaje().contains("RESP.TXT")) << e.Mensaje().toStdString();
        }
        // After a failed read the processor is finished. Posting must then throw and create no
        // voucher.
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoTerminado);
        EXPECT_THROW(p->GrabarCobranza(true), EProcesadorCobranza);
        EXPECT_EQ(Comprobantes(), antes);
    }
}

TEST_F(Garrahan, SinQuienLosRecibaLosRegistrosNoAplicadosSeMuestranEnUnAviso)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "HG");
    DatosSocio d;
    d.legajo = "4321";
    SocioDe(dep, d);
    EscribirArchivo(EnCarpeta(dep, "RESP.TXT"),
                    UnirLineas({Linea("4321", "0", "10.00"), Linea("8888", "0", "12.50")}));
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, dep, fecha, periodo);
    Guion().Limpiar();
    // Cargar is called here instead of CargarDep, so no handler for not-applied lines is set. The
    // processor must then list them itself in a warning that gives the file, line, file number,
    // amount and reason. It must also still keep them in NoAplicados.
    Cargar(*p);
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->titulo, "Hospital Garrahan");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Advertencia);
    EXPECT_EQ(Guion().Ultimo()->texto, "Registros que no se aplicarán:\nRESP.TXT, línea 2: legajo "
                                       "8888, 12.50. No se encontró el socio");
    ASSERT_EQ(p->NoAplicados().size(), 1);
}
