// The city government's payroll: the main file and the news files of an order, the news they
// carry deleted only with a recorded order, and the employer's answer in pieces.
#include "FixtureDependencias.h"

#include "collections/UProcesadorCobranzaGobiernoCiudad.h"

#include <QFile>
#include <QFileInfo>

namespace {

// One line of the employer's answer: document and its type's code at 15-23, the code at 67-69
// and the cents at 70-76, in 126 characters.
QByteArray Linea(const QByteArray &documento, const QByteArray &tipo, const QByteArray &codigo,
                 qint64 centavos, const QByteArray &nombre = "APELLIDO NOMBRE")
{
    // The prefix is "20", the last eight characters of the document and "5": for "01234567" that
    // is "20012345675", eleven characters, padded with spaces to fourteen.
    QByteArray l = "20" + documento.right(8) + "5";
    // The document (eight characters in every call here) and the one-character type code follow at
    // once, filling columns 15 to 23.
    l = l.leftJustified(14, ' ') + documento + tipo;
    // Padding to 30 first puts the name at column 31, whatever the name's length.
    l = l.leftJustified(30, ' ') + nombre;
    // The code is padded to three columns, so "   " stays blank. The cents are zero-padded to
    // seven digits: 12500 becomes "0012500".
    l = l.leftJustified(66, ' ') + codigo.leftJustified(3, ' ') +
        QByteArray::number(centavos).rightJustified(7, '0');
    // Padding to 126 gives every line the same length; leftJustified only pads and never cuts a
    // longer line.
    return l.leftJustified(126, ' ');
}

// Shared by every test below: the same processing date and period, so the file names each test
// checks stay the same from test to test.
class GobiernoCiudad : public DependenciasTest
{
protected:
    // Used both as the processor's date and as the date of every order line handed to Generar.
    const QDate fecha{2026, 3, 7};
    const QString periodo = "202603";
};

} // namespace

// One order writes a main file, plus one news file for each plan of the employer that has news in
// the period. It deletes only the news it sent.
TEST_F(GobiernoCiudad, OrdenConSusArchivosDeNovedades)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
    // A second employer of the same kind. It holds a plan with the same code so the test can show
    // that its news is left alone.
    const QString otra = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
    DatosSocio d;
    d.documento = "1234567"; // seven digits: sent zero-padded
    // The two members carry the CUIL in both spellings, with dashes here and bare below.
    d.cuil = "20-01234567-8";
    const QString a = SocioDe(dep, d);
    d.documento = "30111222";
    d.cuil = "27301112224";
    d.tipoDocumento = "001003"; // LE, the city's code "2"
    const QString b = SocioDe(dep, d);
    // The second argument is the plan's code and the third its account. The plan's news go to the
    // N123 file.
    const QString plan = Plan(dep, "123", "00100021", QString(), "1500.00", "0.00");
    Plan(dep, "124"); // no news: no file, not asked
    const QString planOtra = Plan(otra, "123");
    Novedad(a, plan, "A", {2026, 3, 1});
    // A "B" news that starts before the period is still sent. Only two news remain afterwards, and
    // neither of them is this one.
    Novedad(b, plan, "B", {2026, 2, 1});
    Novedad(b, plan, "A", {2026, 4, 1});       // starts after the period
    Novedad(a, plan, "A", {2026, 1, 1}, "X1"); // sent by an earlier order
    Novedad(a, planOtra, "A", {2026, 3, 1});   // another employer's

    // The processor gets the employer, the date and the period.
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, fecha, periodo);
    // Each line is member, cents and date. 9999999 cents (99 999.99) is the largest amount that
    // fits the seven-digit field.
    ASSERT_TRUE(Generar(*p, {{a, 123450, fecha}, {b, 9999999, fecha}}));

    // Exactly two files are asked for. Plan 124 has no news, so no dialog is opened for it.
    EXPECT_EQ(titulos, QStringList({"Archivo de Interfaz para Descuento 123",
                                    "Archivo de Interfaz para Prestaciones"}));
    // Both files are compared byte for byte with stored reference files.
    EXPECT_EQ(LeerArchivo(EnCarpeta(dep, "N6040307")), Dorado("gcba_N6040307.txt"));
    EXPECT_EQ(LeerArchivo(EnCarpeta(dep, "N1230307")), Dorado("gcba_N1230307.txt"));
    EXPECT_FALSE(QFile::exists(EnCarpeta(dep, "N1240307")));
    // The employer's row keeps the name of the main file just written.
    EXPECT_EQ(Valor1("select nom_arch_envio from dependen where id_analitica='" + dep + "'"),
              "N6040307");
    EXPECT_EQ(p->Observaciones, "Orden Cobranza Gobierno de la Ciudad");
    // Only the two news written went, with the order.
    EXPECT_EQ(Novedades("id_plan='" + plan + "'"), 2);
    // The news that starts after the period is neither sent nor deleted.
    EXPECT_EQ(Novedades("id_plan='" + plan + "' and fecha_inicio='2026-04-01'"), 1);
    // A news already tied to order X1 is left alone.
    EXPECT_EQ(Novedades("id_comprob_envio='X1'"), 1);
    // The other employer's news survives, even though its plan has the same code.
    EXPECT_EQ(Novedades("id_plan='" + planOtra + "'"), 1);
}

// Whether the order is cancelled or an amount is too large, no voucher is recorded, no file is
// left in the folder and no news is consumed.
TEST_F(GobiernoCiudad, OrdenQueNoSeGrabaNoPierdeNovedadesNiDejaArchivos)
{
    // Each case has a name and an amount. It then either cancels the order or names the text its
    // exception must contain.
    struct Caso
    {
        const char *nombre;
        qint64 centavos;
        bool cancelar;
        const char *error;
    };
    const Caso casos[] = {
        {"cancelada", 1000, true, nullptr},
        // 100 000.00 are eight digits of cents: never written "1000000".
        {"importe que no cabe", 10000000, false, "no cabe en los 7 dígitos"},
    };
    // Each case builds its own employer, so files and news from one case cannot satisfy the checks
    // of the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString dep = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
        const QString a = SocioDe(dep, {});
        const QString plan = Plan(dep, "123");
        Novedad(a, plan, "A", {2026, 3, 1});
        // The voucher count before the run; it must come back unchanged.
        const int antes = Comprobantes();
        auto p = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, fecha, periodo);
        // The first call to OnCambioSocio hands out the one member. The second ends the list and
        // sets cancelar from the case.
        bool primera = true;
        // The processor pulls order lines through this callback one at a time until fin is set.
        p->OnCambioSocio = [&](QString &socio, int &cuota, Currency &importe, QDate &f, bool &fin,
                               bool &cancelar) {
            if (!primera) {
                cancelar = c.cancelar;
                fin = true;
                return;
            }
            primera = false;
            socio = a;
            cuota = 1;
            // 10000000 cents is 100 000.00: eight digits, one more than the field holds.
            importe = Currency::DesdeCentavos(c.centavos);
            f = fecha;
        };
        // An amount too large must raise the processor's own exception, never a recorded order.
        if (c.error) {
            try {
                p->GenerarOrdenCobranza(Currency::DesdeCentavos(c.centavos));
                ADD_FAILURE() << "the order was recorded";
            } catch (const EProcesadorCobranzaGobiernoCiudad &e) {
                EXPECT_TRUE(e.Mensaje().contains(c.error)) << e.Mensaje().toStdString();
            }
        } else {
            // A cancelled order is reported by a false result rather than by an exception.
            EXPECT_FALSE(p->GenerarOrdenCobranza(Currency::DesdeCentavos(c.centavos)));
        }
        EXPECT_EQ(Comprobantes(), antes);
        // The news is still unsent, with no order id, so the next order will pick it up.
        EXPECT_EQ(Novedades("id_plan='" + plan + "' and id_comprob_envio is null"), 1);
        // Neither the main file nor the news file is left behind.
        EXPECT_FALSE(QFile::exists(EnCarpeta(dep, "N6040307")));
        EXPECT_FALSE(QFile::exists(EnCarpeta(dep, "N1230307")));
    }
}

// When a news's amount does not fit, the user is told and the rest of the order goes on. The news
// stays for the next order.
TEST_F(GobiernoCiudad, NovedadQueNoCabeSeAvisaYQuedaParaLaProximaOrden)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
    const QString a = SocioDe(dep, {});
    // The 100000.00 given to the plan is 10000000 cents, eight digits, like the refused case
    // above.
    const QString plan = Plan(dep, "123", "00100021", QString(), "100000.00");
    Novedad(a, plan, "A", {2026, 3, 1});
    // Clearing the dialog record makes Ultimo() refer to this run's last message.
    Guion().Limpiar();
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, fecha, periodo);
    // The order still succeeds even though one news cannot be written.
    ASSERT_TRUE(Generar(*p, {{a, 1000, fecha}}));
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->titulo, "Gobierno de la Ciudad");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
    // The error names the concept, so the user can tell which plan failed.
    EXPECT_TRUE(Guion().Ultimo()->texto.contains("concepto 123"))
        << Guion().Ultimo()->texto.toStdString();
    // The main file is written, but the news file is not, since its only news did not fit.
    EXPECT_TRUE(QFile::exists(EnCarpeta(dep, "N6040307")));
    EXPECT_FALSE(QFile::exists(EnCarpeta(dep, "N1230307")));
    EXPECT_EQ(Novedades("id_plan='" + plan + "' and id_comprob_envio is null"), 1);
}

// An answer split into two files is read as one. Every line that cannot be posted is reported, and
// posting the plan line changes the salary.
TEST_F(GobiernoCiudad, RespuestaEnDosArchivosCargadaYGrabada)
{
    const QString dep = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
    DatosSocio d;
    // Seven digits: the answer line carries "01234567" and must still match this member.
    d.documento = "1234567";
    const QString a = SocioDe(dep, d);
    d.documento = "20111222";
    const QString b = SocioDe(dep, d);
    d.documento = "20333444";
    // Because d is reused, e and the two twins also get a salary of 1000.00. Only c's salary is
    // expected to change.
    d.sueldo = "1000.00";
    const QString c = SocioDe(dep, d);
    d.documento = "20555666";
    const QString e = SocioDe(dep, d);
    d.documento = "20777888"; // two members with one document: neither gets the line
    const QString gemelo1 = SocioDe(dep, d), gemelo2 = SocioDe(dep, d);
    // The fourth argument is the factor, 2 here, that turns the deducted 150.00 into a salary of
    // 300.00.
    Plan(dep, "123", "00100021", "2");
    Plan(dep, "125", ""); // no account
    auto orden = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, fecha, periodo);
    // Only a, b and e are ordered. c appears in the answer only through the plan's code.
    ASSERT_TRUE(Generar(*orden, {{a, 10000, fecha}, {b, 20000, fecha}, {e, 5000, fecha}}));
    // The balances right after the order. The balances after posting are compared against them.
    const qint64 ordenB = Saldo(b, "CC_ACOBSOCIOS"), ordenE = Saldo(e, "CC_ACOBSOCIOS");

    // First part: a is deducted in full (100.00), b in part (125.00 of 200.00), and the document
    // 99999999 belongs to no member.
    EscribirArchivo(
        EnCarpeta(dep, "PARTE1.TXT"),
        UnirLineas({Linea("01234567", "1", "604", 10000), Linea("20111222", "1", "604", 12500),
                    Linea("99999999", "1", "604", 7000)}));
    EscribirArchivo(
        EnCarpeta(dep, "PARTE2.TXT"),
        UnirLineas({"", Linea("20333444", "1", "123", 15000), Linea("20555666", "1", "604", 0),
                    Linea("20777888", "1", "604", 3000), Linea("20333444", "1", "999", 800),
                    Linea("20333444", "1", "125", 900), Linea("20333444", "1", "   ", 100)}));
    // The load runs on a later date than the order, with the same period.
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, QDate(2026, 4, 2), periodo);
    QStringList pedido;
    // The callback records the file the processor proposes and the title of the dialog. It then
    // swaps in the two parts.
    p->OnBuscarArchivos = [&](QStringList &archivos, const QString &, const QString &titulo,
                              const QString &) {
        pedido = archivos;
        titulos << titulo;
        archivos = {EnCarpeta(dep, "PARTE1.TXT"), EnCarpeta(dep, "PARTE2.TXT")};
        return true;
    };
    Guion().Limpiar();
    const auto leidos = CargarDep(*p);
    EXPECT_EQ(pedido, QStringList{EnCarpeta(dep, "RESP.TXT")}) << "the proposal is the row's";
    EXPECT_EQ(titulos.last(), "Archivos de interfaz para Gobierno de la Ciudad");
    ASSERT_EQ(p->Estado(), TProcesadorCobranza::EstadoCargado);
    EXPECT_EQ(p->Observaciones, "Cobranza Gobierno de la Ciudad");
    struct Esperado
    {
        QString socio;
        TTipoCobranza tipo;
        qint64 cobrado, original;
        QString codigo;
    };
    // a: 10000 of 10000 is total. b: 12500 of 20000 is partial. c's 15000 is a deduction posted to
    // the plan's account. e's zero line yields no record.
    const QList<Esperado> esperados = {{a, tcTotal, 10000, 10000, ""},
                                       {b, tcParcial, 12500, 20000, ""},
                                       {c, tcDescuentos, 15000, 15000, "00100021"}};
    ASSERT_EQ(leidos.size(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(leidos[i].idSocio, esperados[i].socio);
        EXPECT_EQ(leidos[i].tipo, esperados[i].tipo);
        EXPECT_EQ(leidos[i].importeCobrado.Centavos(), esperados[i].cobrado);
        EXPECT_EQ(leidos[i].importeOriginal.Centavos(), esperados[i].original);
        EXPECT_EQ(leidos[i].codigo, esperados[i].codigo);
    }
    // Every line not posted is told, with its file, line and reason.
    QStringList motivos;
    // Each report carries the file, its 1-based line, the amount and the reason.
    for (const auto &r : noAplicados)
        motivos << QStringLiteral("%1:%2 %3 %4")
                       .arg(QFileInfo(r.archivo).fileName())
                       .arg(r.linea)
                       .arg(r.importe.Texto(2), r.motivo);
    // e's zero line is not reported. It is neither posted nor refused.
    EXPECT_EQ(motivos,
              QStringList({"PARTE1.TXT:3 70.00 No se encontró el socio",
                           "PARTE2.TXT:4 30.00 Corresponde a más de un socio (" + gemelo1 + ", " +
                               gemelo2 + ")",
                           "PARTE2.TXT:5 8.00 No hay un plan de la dependencia con el código 999",
                           "PARTE2.TXT:6 9.00 El plan " +
                               Valor1("select idplan from planes where id_analitica='" + dep +
                                      "' and codigo_prestacion='125'") +
                               " (código 125) no tiene cuenta contable",
                           "PARTE2.TXT:7 1.00 La línea no trae el código del descuento"}));
    // Only error dialogs with the employer's title are collected.
    QStringList errores;
    for (const auto &m : Guion().mensajes)
        if (m.icono == Dialogos::Icono::Error && m.titulo == "Gobierno de la Ciudad")
            errores << m.texto;
    EXPECT_TRUE(errores.contains("No se encontró el concepto 999 en Planes"));
    // Loading does not touch the salary.
    EXPECT_EQ(Valor1("select sueldobruto from socios where id_analitica='" + c + "'"), "1000.00");
    EXPECT_EQ(Valor1("select count(*) from cambios_sueldos where id_socio='" + c + "'"), "0");
    // The two parts are joined into a temporary file while loading, and that file is gone once
    // loading ends.
    EXPECT_FALSE(QFile::exists(p->ArchivoUnido)) << "the joined file goes when closed";

    QStringList sueldos;
    // Called once for each salary that posting changes, with the member and the new salary.
    p->OnCambioSueldo = [&](const QString &socio, Currency s) {
        sueldos << socio + " " + s.Texto(2);
    };
    p->GrabarCobranza(true);
    const QString cobro = p->IdComprobante();
    // factor 2 x 150.00
    EXPECT_EQ(sueldos, QStringList{c + " 300.00"});
    EXPECT_EQ(Valor1("select sueldobruto from socios where id_analitica='" + c + "'"), "300.00");
    // The change is logged with the period, the analytic type "DEP", the employer, and the old and
    // new salaries.
    EXPECT_EQ(Valor1("select concat(periodo,' ',id_tipo_analitica,' ',id_analitica,' ',"
                     "sueldo_anterior,' ',nuevo_sueldo) from cambios_sueldos where id_socio='" +
                     c + "'"),
              "202603 DEP " + dep + " 1000.00 300.00");
    // One credit line of 150.00 to the plan's account, for c.
    EXPECT_EQ(LineasCuenta(cobro, "00100021"), QStringList{"H 150.00 " + c});
    // No entry is posted without an account, so plan 125's 9.00 left nothing behind.
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + cobro +
                     "' and (id_cuenta_contable='' or id_cuenta_contable is null)"),
              "0");
    // The order's 10000 is settled by the full 10000.
    EXPECT_EQ(Saldo(a, "CC_ACOBSOCIOS"), 0);
    EXPECT_EQ(Saldo(b, "CC_ACOBSOCIOS"), ordenB + 12500);
    EXPECT_EQ(Saldo(e, "CC_ACOBSOCIOS"), ordenE) << "deducted 0: the order line stays open";
    // The twins were never ordered, and the shared line went to neither of them.
    EXPECT_EQ(Saldo(gemelo1, "CC_ACOBSOCIOS") + Saldo(gemelo2, "CC_ACOBSOCIOS"), 0);
}

// Each malformed answer raises the processor's exception naming a file and line. The state ends as
// finished and posting is refused afterwards.
TEST_F(GobiernoCiudad, RespuestasQueNoSeLeen)
{
    // A well-formed line for the one member each case creates.
    const QByteArray buena = Linea("20111222", "1", "604", 1000);
    struct Caso
    {
        const char *nombre;
        QList<QByteArray> archivos; // each a file's whole content
        QString error;              // with its file and line
    };
    const QList<Caso> casos = {
        {"línea corta", {UnirLineas({buena, buena.left(70)})}, "La línea 2 del archivo"},
        {"importe con letras",
         {UnirLineas({CobranzasTest::Poner(buena, 72, "1O")})},
         "El importe de la línea 1 del archivo"},
        {"importe con coma",
         {UnirLineas({CobranzasTest::Poner(buena, 73, ",")})},
         "El importe de la línea 1 del archivo"},
        {"archivo vacío", {QByteArray()}, "no tiene registros"},
        {"de otra dependencia", {UnirLineas({"1234;a;b;c;d;e;0.00;100.00"})}, "es demasiado corta"},
        {"parte repetida", {UnirLineas({buena}), UnirLineas({buena})}, "La línea 1 del archivo "},
        {"fin de línea que no es CR LF", {buena + "\n"}, "línea 1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString dep = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
        DatosSocio d;
        d.documento = "20111222";
        SocioDe(dep, d);
        QStringList rutas;
        // The contents are written to R0.TXT, R1.TXT and so on, in order.
        for (int i = 0; i < c.archivos.size(); ++i) {
            rutas << EnCarpeta(dep, QStringLiteral("R%1.TXT").arg(i));
            EscribirArchivo(rutas.last(), c.archivos[i]);
        }
        auto p = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, fecha, periodo);
        p->OnBuscarArchivos = [&](QStringList &archivos, const QString &, const QString &,
                                  const QString &) {
            archivos = rutas;
            return true;
        };
        const int antes = Comprobantes();
        try {
            CargarDep(*p);
            ADD_FAILURE() << "the answer was read";
        } catch (const EProcesadorCobranzaGobiernoCiudad &e) {
            EXPECT_TRUE(e.Mensaje().contains(c.error)) << e.Mensaje().toStdString();
            // The message names the last file, which is the one where reading stopped in each
            // case.
            EXPECT_TRUE(e.Mensaje().contains(QFileInfo(rutas.last()).fileName()))
                << e.Mensaje().toStdString();
        }
        EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoTerminado);
        // After a failed load, posting throws instead of recording anything.
        EXPECT_THROW(p->GrabarCobranza(true), EProcesadorCobranza);
        // No voucher was added.
        EXPECT_EQ(Comprobantes(), antes);
    }
    // A piece that is not there, the same file chosen twice, the choice cancelled.
    const QString dep = Dependencia(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD);
    // A well-formed file, used for both the repeated choice and the final successful load.
    EscribirArchivo(EnCarpeta(dep, "R.TXT"), UnirLineas({buena}));
    auto p = ProcesadorDep(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, dep, fecha, periodo);
    // Errors come from how the files were chosen: a missing file, the same file twice, or no
    // choice at all.
    const struct
    {
        QStringList elegidos; // empty: the user cancels
        QString error;
    } elecciones[] = {
        {{EnCarpeta(dep, "R.TXT"), EnCarpeta(dep, "FALTA.TXT")},
         "No se pudo abrir el archivo " + EnCarpeta(dep, "FALTA.TXT")},
        {{EnCarpeta(dep, "R.TXT"), EnCarpeta(dep, "R.TXT")}, "se eligió más de una vez"},
        {{}, "Ejecución cancelada"},
    };
    for (const auto &c : elecciones) {
        SCOPED_TRACE(c.error.toStdString());
        // The chooser of several files of the dialog seam.
        AsignarSelectorArchivos(*p, false);
        Guion().Limpiar();
        Guion().listasArchivos.push_back(c.elegidos);
        try {
            CargarDep(*p);
            ADD_FAILURE() << "the answer was read";
        } catch (const EProcesadorCobranzaGobiernoCiudad &e) {
            EXPECT_TRUE(e.Mensaje().contains(c.error)) << e.Mensaje().toStdString();
        }
        // The queued list was taken, which proves the chooser was really consulted.
        EXPECT_TRUE(Guion().listasArchivos.empty()) << "the seam was asked";
    }
    // After three failed loads the same processor still loads a good choice.
    AsignarSelectorArchivos(*p, false);
    Guion().listasArchivos.push_back({EnCarpeta(dep, "R.TXT")});
    EXPECT_NO_THROW(CargarDep(*p));
    EXPECT_EQ(p->Estado(), TProcesadorCobranza::EstadoCargado);
}
