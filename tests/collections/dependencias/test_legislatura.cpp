// The city legislature's payroll: the main file, the news marked and printed, and the printed
// report of deductions read back through its header, detail and totals.
#include "FixtureDependencias.h"

#include "collections/UProcesadorCobranzaLegislatura.h"

#include <QFileInfo>

namespace {

// Every test here runs at one date and period and builds reports that start with the employer's
// five-line header.
class Legislatura : public DependenciasTest
{
protected:
    const QDate fecha{2026, 3, 7};
    const QString periodo = "202603";

    // The employer's report: a page per concept, as the employer prints it.
    static QByteArray Listado(const QList<QByteArray> &cuerpo)
    {
        QList<QByteArray> l = {"                    LEGISLATURA DE LA CIUDAD AUTONOMA",
                               "                    LISTADO DE DESCUENTOS  MARZO 2026",
                               "-----------------------------------------------------------",
                               "LEGAJO  APELLIDO Y NOMBRE                          IMPORTE",
                               "-----------------------------------------------------------"};
        l << cuerpo;
        return UnirLineas(l);
    }
};

} // namespace

// The payroll number goes in as a five-digit field and the amount as a nineteen-character field.
TEST_F(Legislatura, CamposDelArchivoDeEnvio)
{
    // A processor built directly needs AsignarMutual before its fields can be formatted.
    TProcesadorCobranzaLegislatura p;
    p.AsignarMutual(mutual.get());
    const struct
    {
        const char *legajo;
        const char *campo; // nullptr: refused
    } legajos[] = {{"1234567", "34567"},  {"12", "00012"}, {"012", "00012"}, {"12345", "12345"},
                   {"12345678", nullptr}, {"", nullptr},   {"12-3", nullptr}};
    for (const auto &c : legajos) {
        SCOPED_TRACE(c.legajo);
        if (c.campo)
            EXPECT_EQ(p.CampoLegajo("00500001", c.legajo), c.campo);
        else
            EXPECT_THROW(p.CampoLegajo("00500001", c.legajo), EProcesadorCobranzaLegislatura);
    }
    // Sixteen zero-padded integer digits, a point and two decimals: 1234.50 becomes
    // "0000000000001234.50".
    EXPECT_EQ(p.CampoImporte("00500001", Currency::DesdeCentavos(123450)), "0000000000001234.50");
    EXPECT_EQ(p.CampoImporte("00500001", Currency()), "0000000000000000.00");
}

TEST_F(Legislatura, OrdenNovedadesMarcadasYListadoDeEnvio)
{
    // The extra arguments give the employer code 604 and the name of the send file, LEGIS.TXT.
    const QString dep = Dependencia(PROCESADOR_COBRANZA_LEGISLATURA, "604", "LEGIS.TXT");
    DatosSocio d;
    d.legajo = "1234567";
    const QString a = SocioDe(dep, d);
    d.legajo = "12";
    const QString b = SocioDe(dep, d);
    const QString plan = Plan(dep, "123");
    Novedad(a, plan, "A", {2026, 3, 1});
    Novedad(b, plan, "B", {2026, 3, 1});
    Guion().Limpiar();
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 123450, fecha}, {b, 1000, fecha}}));
    const QString orden = p->IdComprobante();
    EXPECT_EQ(LeerArchivo(EnCarpeta(dep, "LEGIS.TXT")), Dorado("legislatura_envio.txt"));
    // The news are printed, not written: no file is asked for them.
    EXPECT_EQ(titulos, QStringList{"Archivo de Interfaz para Prestaciones"});
    // Both news are marked with the order's voucher instead of being deleted.
    EXPECT_EQ(Novedades("id_plan='" + plan + "' and id_comprob_envio='" + orden + "'"), 2);
    ASSERT_NE(Guion().Ultimo(), nullptr);
    // The dialog asks to print, names plan 123 and is shown as a warning.
    EXPECT_EQ(Guion().Ultimo()->texto, "123");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Imprimir");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Advertencia);

    // Marked news are not sent again.
    Guion().Limpiar();
    auto q = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
    // A second order finds no unmarked news, so it shows no dialog and leaves the earlier marks
    // alone.
    ASSERT_TRUE(Generar(*q, {{a, 100, fecha}}));
    EXPECT_EQ(Guion().mensajes.size(), 0u);
    EXPECT_EQ(Novedades("id_plan='" + plan + "' and id_comprob_envio='" + orden + "'"), 2);

    // Command 0 prints the send listing the collection listings provide.
    const auto comandos = p->ObtenerComandos();
    // Two commands: id 100 first, then the print command with id 0.
    ASSERT_EQ(comandos.size(), 2);
    EXPECT_EQ(comandos[0].Id, 100);
    EXPECT_EQ(comandos[1].Id, 0);
    EXPECT_EQ(comandos[1].Nombre, "Imprimir");
    EXPECT_EQ(comandos[1].Descripcion, "Imprimir listado de envío");
    // With no listing registered, the print command throws.
    TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(nullptr);
    EXPECT_THROW(p->EjecutarComando(comandos[1], {orden}), EProcesadorCobranzaLegislatura);
    QString impreso;
    // The registered listing receives the employer, the type "DEP" and the voucher.
    TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(
        [&](CMutual &, const QString &idAnalitica, const QString &tipo, const QString &comprob) {
            impreso = idAnalitica + " " + tipo + " " + comprob;
        });
    p->EjecutarComando(comandos[1], {orden});
    EXPECT_EQ(impreso, dep + " DEP " + orden);
    // A listing that throws EMutualError is turned into the processor's exception, with the same
    // message.
    TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(
        [](CMutual &, const QString &, const QString &, const QString &) {
            throw EMutualError("Sin impresora");
        });
    try {
        p->EjecutarComando(comandos[1], {orden});
        ADD_FAILURE() << "the listing's failure was lost";
    } catch (const EProcesadorCobranzaLegislatura &e) {
        EXPECT_EQ(e.Mensaje(), "Sin impresora");
    }
    // The registration is static, so it is cleared so that later tests start with no listing.
    TProcesadorCobranzaDependencia::RegistrarListadoEnvioNovedades(nullptr);
}

// Payroll numbers are matched on their last five digits. Accents, case and commas in names do not
// stop a match, and a concept keeps its section until a total line.
TEST_F(Legislatura, ListadoEnDosPaginasCargadoYGrabado)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_LEGISLATURA, "604");
    DatosSocio d;
    d.legajo = "1234567";
    // a's number 1234567 appears in the report as 34567.
    d.apellido = "Muñoz";
    const QString a = SocioDe(dep, d);
    d.legajo = "4321";
    d.apellido = "Pérez Ibáñez";
    const QString b = SocioDe(dep, d);
    // g1 and g2 both end in 11111, so their report line is refused as ambiguous.
    d.legajo = "1111111";
    d.apellido = "GOMEZ";
    const QString g1 = SocioDe(dep, d);
    d.legajo = "2211111";
    const QString g2 = SocioDe(dep, d);
    Plan(dep, "123", "00100021", "2");
    auto orden = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
    ASSERT_TRUE(Generar(*orden, {{a, 10000, fecha}, {b, 20000, fecha}}));
    const qint64 ordenB = Saldo(b, "CC_ACOBSOCIOS");

    EscribirArchivo(EnCarpeta(dep, "PAG1.TXT"),
                    Listado({"CONCEPTO: 604 CUOTA SOCIAL Y PRESTAMOS",
                             "  34567 MUNOZ JUAN                                  100.00",
                             "   4321 PEREZ IBANEZ, JUAN                          150.00",
                             "  11111 GOMEZ JUAN                                   30.00",
                             "  55555 NADIE JUAN                                   70.00",
                             "-----------------------------------------------------------",
                             "TOTALES DEL CONCEPTO                                350.00"}));
    // A lowercase name in Latin-1, with an accent, still matches a. An empty line may come before
    // the totals.
    EscribirArchivo(
        EnCarpeta(dep, "PAG2.TXT"),
        Listado({"CONCEPTO: 123 SEGURO", QString("  34567 muñoz juan   150.00").toLatin1(), "",
                 "TOTALES GENERALES                                   500.00"}));
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
    p->OnBuscarArchivos = [&](QStringList &archivos, const QString &, const QString &,
                              const QString &) {
        archivos = {EnCarpeta(dep, "PAG1.TXT"), EnCarpeta(dep, "PAG2.TXT")};
        return true;
    };
    const auto leidos = CargarDep(*p);
    ASSERT_EQ(p->Estado(), TProcesadorCobranza::EstadoCargado);
    EXPECT_EQ(LeerArchivo(p->ArchivoUnido), Dorado("legislatura_unido.txt"))
        << "the joined file stays beside the first";
    // The joined file is named after the period followed by the employer.
    EXPECT_EQ(QFileInfo(p->ArchivoUnido).fileName(), "202603" + dep);
    ASSERT_EQ(leidos.size(), 3);
    EXPECT_EQ(leidos[0].idSocio, a);
    EXPECT_EQ(leidos[0].tipo, tcTotal);
    EXPECT_EQ(leidos[1].idSocio, b);
    EXPECT_EQ(leidos[1].tipo, tcParcial);
    // b was ordered 200.00 and deducted 150.00, so the record keeps the original amount.
    EXPECT_EQ(leidos[1].importeOriginal, Currency::DesdeCentavos(20000));
    EXPECT_EQ(leidos[2].idSocio, a);
    EXPECT_EQ(leidos[2].tipo, tcDescuentos);
    QStringList motivos;
    for (const auto &r : noAplicados)
        motivos << QStringLiteral("%1:%2 %3")
                       .arg(QFileInfo(r.archivo).fileName())
                       .arg(r.linea)
                       .arg(r.motivo);
    EXPECT_EQ(motivos,
              QStringList({"PAG1.TXT:9 Corresponde a más de un socio (" + g1 + ", " + g2 + ")",
                           "PAG1.TXT:10 No se encontró el socio"}));

    // Posting settles a, credits b with 150.00, sets a's salary to 2 × 150.00 and credits the
    // plan's account.
    p->GrabarCobranza(true);
    EXPECT_EQ(Saldo(a, "CC_ACOBSOCIOS"), 0);
    EXPECT_EQ(Saldo(b, "CC_ACOBSOCIOS"), ordenB + 15000);
    EXPECT_EQ(Valor1("select sueldobruto from socios where id_analitica='" + a + "'"), "300.00");
    EXPECT_EQ(LineasCuenta(p->IdComprobante(), "00100021"), QStringList{"H 150.00 " + a});
}

// Reports without the header, with nothing but totals, or in another employer's format are refused
// as a whole. A bad row is named by its line, counting the five header lines.
TEST_F(Legislatura, ListadosQueNoSeLeen)
{
    const struct
    {
        const char *nombre;
        QByteArray contenido;
        const char *error;
    } casos[] = {
        {"sin el encabezado de la Legislatura",
         UnirLineas({"HOSPITAL GARRAHAN", "CONCEPTO: 604", "  4321 PEREZ  10.00"}),
         "no tiene la forma del listado"},
        {"solo totales", Listado({"TOTALES GENERALES    0.00"}), "no tiene la forma del listado"},
        {"archivo vacío", QByteArray(), "no tiene la forma del listado"},
        {"importe con coma", Listado({"CONCEPTO: 604", "  4321 PEREZ JUAN   10,50"}),
         "La línea 7 del archivo"},
        {"renglón sin legajo", Listado({"CONCEPTO: 604", "  PEREZ JUAN   10.50"}),
         "La línea 7 del archivo"},
        {"renglón sin concepto", Listado({"  4321 PEREZ JUAN   10.50"}), "La línea 6 del archivo"},
        {"respuesta del Hospital Garrahan", UnirLineas({"4321;A;B;C;D;E;0.00;10.00"}),
         "no tiene la forma del listado"},
        {"legajo repetido",
         Listado({"CONCEPTO: 604", "  4321 PEREZ JUAN   10.50", "  4321 PEREZ JUAN   10.50"}),
         "La línea 8 del archivo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString dep = Dependencia(PROCESADOR_COBRANZA_LEGISLATURA, "604");
        DatosSocio d;
        d.legajo = "4321";
        SocioDe(dep, d);
        // Each case writes RESP.TXT and relies on the employer's default chooser to pick it up.
        EscribirArchivo(EnCarpeta(dep, "RESP.TXT"), c.contenido);
        auto p = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
        const int antes = Comprobantes();
        try {
            CargarDep(*p);
            ADD_FAILURE() << "the report was read";
        } catch (const EProcesadorCobranzaLegislatura &e) {
            EXPECT_TRUE(e.Mensaje().contains(c.error)) << e.Mensaje().toStdString();
            // Every error names the file that was being read.
            EXPECT_TRUE(e.Mensaje().contains("RESP.TXT")) << e.Mensaje().toStdString();
        }
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoTerminado);
        EXPECT_THROW(p->GrabarCobranza(true), EProcesadorCobranza);
        EXPECT_EQ(Comprobantes(), antes);
    }
}

// The second page has no concept line, so its row keeps concept 604 from the first page.
TEST_F(Legislatura, UnConceptoCortadoEntreDosArchivosSigueEnElSegundo)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_LEGISLATURA, "604");
    DatosSocio d;
    d.legajo = "4321";
    const QString a = SocioDe(dep, d);
    d.legajo = "5432";
    const QString b = SocioDe(dep, d);
    EscribirArchivo(EnCarpeta(dep, "P1.TXT"),
                    Listado({"CONCEPTO: 604 CUOTAS", "  4321 PEREZ JUAN   10.00"}));
    EscribirArchivo(EnCarpeta(dep, "P2.TXT"), Listado({"  5432 PEREZ JUAN   20.00"}));
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
    p->OnBuscarArchivos = [&](QStringList &archivos, const QString &, const QString &,
                              const QString &) {
        archivos = {EnCarpeta(dep, "P1.TXT"), EnCarpeta(dep, "P2.TXT")};
        return true;
    };
    const auto leidos = CargarDep(*p);
    ASSERT_EQ(leidos.size(), 2);
    // b's row is read second, after a's from the first page, and counts as a full payment of
    // 20.00.
    EXPECT_EQ(leidos[1].idSocio, b);
    EXPECT_EQ(leidos[1].tipo, tcTotal);
    EXPECT_EQ(leidos[1].importeCobrado, Currency::DesdeCentavos(2000));
    EXPECT_EQ(leidos[0].idSocio, a);
}

// Dropping the order removes the marks from its news and flags the generated order as cancelled.
TEST_F(Legislatura, LaBajaDeLaOrdenDejaSusNovedadesParaLaProxima)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_LEGISLATURA, "604");
    const QString a = SocioDe(dep, {});
    const QString plan = Plan(dep, "123");
    Novedad(a, plan, "A", {2026, 3, 1});
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_LEGISLATURA, dep, fecha, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 1000, fecha}}));
    const QString orden = p->IdComprobante();
    ASSERT_EQ(Novedades("id_comprob_envio='" + orden + "'"), 1);
    // The voucher drop finds the processor by the name in the employer's row.
    Guion().respuestas = {Dialogos::Respuesta::Si};
    // The drop runs inside a transaction, as the call to BajaComprobante needs.
    mutual->EjecutarEnTransaccion([&] { ASSERT_TRUE(mutual->BajaComprobante(orden)); });
    // The news no longer carries the order's voucher, so the next order will send it again.
    EXPECT_EQ(Novedades("id_plan='" + plan + "' and id_comprob_envio is null"), 1);
    EXPECT_EQ(
        Valor1("select anulada from ordenes_cobranza_generadas where id_comprob='" + orden + "'"),
        "1");
}
