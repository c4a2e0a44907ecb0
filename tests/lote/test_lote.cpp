// orbelia-lote as a schedule runs it: a process in a workstation folder with a sesion.ini, the
// password in ORBELIA_CLAVE, an exit code for the script. The month of the city government
// (send closing, orders through the bank and the payroll with their files, both answers built
// from those files, intake, closing) run through it leaves the same vouchers, lines and amounts
// as the same month run on another database through the logic units the screens call. Refusals
// write nothing and exit with their code.
#include "FixtureOrdenes.h"

#include "collections/UCierreCobranza.h"
#include "collections/UIngresoCobranza.h"
#include "collections/UServicioCierres.h"
#include "platform/UIni.h"
#include "reports/UListadoDeudas.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

namespace {

// Employer and bank whose rows, channels and commands every test below targets.
const QString kDependencia = "00100002"; // Gobierno de la Ciudad
const QString kBanco = "00100001";       // Galicia

// Outcome of one run of the batch program. codigo stays -1 when the process did not end normally.
struct Corrida
{
    int codigo = -1;
    QString salida;
    QString errores;
    // An output that is not a JSON object gives an empty object, so lookups then yield null values
    // and the count checks fail.
    QJsonObject Json() const { return QJsonDocument::fromJson(salida.toUtf8()).object(); }
};

class Lote : public OrdenesTest
{
protected:
    // Built once for the suite with the demo data, which holds the members, channels and users
    // named below.
    static void SetUpTestSuite()
    {
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
    }
    // The period is the current month taken from the local date. Both it and the next one are
    // prepared, because the refusal cases use the next one.
    void SetUp() override
    {
        OrdenesTest::SetUp();
        hoy = QDate::currentDate();
        periodo = TPeriodo(hoy).Texto();
        siguiente = TServicioCierres::PeriodoSiguiente(periodo);
        Periodo(periodo);
        Periodo(siguiente);
        Puesto(base->Nombre());
    }

    // The command's workstation folder: its sesion.ini names the database, its ORBELIA.INI is
    // the fixture's.
    void Puesto(const QString &baseDatos)
    {
        // sesion.ini names the database and the server the program connects to. Puesto is called
        // again later to point the program at another database.
        QFile f(QDir(puesto.path()).filePath("sesion.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nKeepAlive=0\n"
                               "IDEquipo=3\n")
                    .arg(baseDatos, BaseDePrueba::Servidor(), BaseDePrueba::Puerto())
                    .toUtf8());
        // The same folder also gets an ORBELIA.INI with branch 0001.
        TIniFile(QDir(puesto.path()).filePath("ORBELIA.INI"))
            .WriteString("Contabilidad", "Sucursal", "0001");
    }

    // Runs the program in the workstation folder; no password in the environment when clave is
    // null. Standard input is no terminal.
    Corrida Correr(const QStringList &argumentos, const QString &clave = "cobranzas")
    {
        QProcess p;
        p.setWorkingDirectory(puesto.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The inherited variable is removed first, so a null clave really means no password. An
        // empty, non-null clave is still set, as in the case of the user without a password.
        env.remove("ORBELIA_CLAVE");
        if (!clave.isNull())
            env.insert("ORBELIA_CLAVE", clave);
        p.setProcessEnvironment(env);
        // With standard input on the null device the program cannot prompt. A missing password
        // then ends with code 2.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(ORBELIA_LOTE, argumentos);
        Corrida c;
        // Waits without a timeout. A crash marks a failure and returns the run with codigo -1 and
        // no output.
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "orbelia-lote did not end normally";
            return c;
        }
        c.codigo = p.exitCode();
        c.salida = QString::fromUtf8(p.readAllStandardOutput());
        c.errores = QString::fromUtf8(p.readAllStandardError());
        return c;
    }
    // The period in the MM/AAAA form the commands take.
    QString MesAnio() const { return PeriodoAMesAnio(periodo); }
    static QString Fecha(const QDate &d) { return d.toString("dd/MM/yyyy"); }

    // Everything the month writes, with the vouchers named by their type and number instead of
    // their identifiers: the vouchers, the ledger lines, the employer's closing marks and switch
    // and the per-member collection totals, each as sorted texts.
    static QStringList Libro(IBD &conexion)
    {
        // A subquery that names a voucher by type, letter, branch and number, or gives an empty
        // string when the id is null. This lets ledgers from two databases, whose identifiers
        // differ, be compared as text.
        const QString clave =
            "ifnull((select concat_ws('-',k.id_tipo_comprob,k.letra_comprob,k.nro_sucursal,"
            "k.nro_comprob) from comprobantes k where k.id_comprob=%1),'')";
        QStringList r;
        // Each table's rows are sorted on their own and then appended under a prefix. The row
        // order in the database does not matter, but the order of sections is fixed.
        auto agregar = [&](const QString &prefijo, const QString &sql) {
            auto filas = conexion.Consultar(sql);
            QStringList l;
            for (const cRecSet *x = filas.get(); x; x = x->Siguiente())
                l << prefijo + x->Valor("t");
            l.sort();
            r << l;
        };
        agregar("C ", "select concat_ws('|',id_tipo_comprob,letra_comprob,nro_sucursal,"
                      "nro_comprob,fecha_contable,fecha_emision,id_tipo_analitica,id_analitica,"
                      "importe,observaciones,anulado,baja,tipo_alta,periodo," +
                          clave.arg("c.id_comprob_origen") + ") as t from comprobantes c");
        agregar("A ", "select concat_ws('|'," + clave.arg("a.comprob_origen") + ",nro_pase," +
                          clave.arg("a.comprob_derivado") +
                          ",cuota,f_aplicacion,id_cuenta_contable,id_tipo_analitica,"
                          "id_analitica,debe_haber,importe," +
                          clave.arg("a.apl_comprob") +
                          ",apl_cuota,sec_aplicacion,observaciones) as t from asientos a");
        agregar("K ", "select concat_ws('|',id_dependen,periodo,envio_info," +
                          clave.arg("comprob_envio") + ",cierre_cob," +
                          clave.arg("comprob_cierre") + ") as t from cortes_dependencias");
        agregar("D ", "select concat_ws('|',id_analitica,habilitada,"
                      "ifnull(periodo_deshabilitada,'-'),ifnull(f_deposito_sueldo,'-')) as t from "
                      "dependen");
        agregar(
            "I ",
            "select concat_ws('|',periodo,id_socio,total_cobrado,minimo_rechazado,total_revertido) "
            "as t from importes_cobranzas");
        return r;
    }

    // The folders of the channels under raiz, in their rows; the period's fixed-benefit month
    // close of the employer.
    void PrepararMes(const QString &raiz)
    {
        // Each channel sends to and receives from the same folder under raiz. The employer's
        // salary deposit is set three days after today.
        const QString banco = QDir(raiz).filePath("banco"), planilla = QDir(raiz).filePath("dep");
        Ejecutar(QStringLiteral("update bancos set path_envio=%1, path_recepcion=%1 where "
                                "id_analitica='%2'")
                     .arg(TNucleo::Q(banco), kBanco));
        Ejecutar(
            QStringLiteral("update dependen set path_envio=%1, path_recepcion=%1, "
                           "f_deposito_sueldo='%2' where id_analitica='%3'")
                .arg(TNucleo::Q(planilla), hoy.addDays(3).toString(Qt::ISODate), kDependencia));
        QDir().mkpath(banco);
        QDir().mkpath(planilla);
        TPeriodo p;
        p.AsignarTexto(periodo);
        // Day 28 exists in every month, so the benefit close date is always valid.
        CierrePrestaciones(kDependencia, QDate(p.Anio(), p.Mes(), 28), hoy);
    }

    // The answers to the files sent: the bank debits the first member and rejects the second;
    // the employer deducts everything from one, half from another and nothing from the rest.
    void Respuestas(const QString &raiz, const QByteArray &enviadoBanco,
                    const QByteArray &enviadoPlanilla, const QMap<QString, qint64> &pedido)
    {
        // The first bank line is answered with an empty code and the second with R10: one debit
        // and one rejection.
        EscribirArchivo(QDir(raiz).filePath("banco/GALRESP.TXT"),
                        RespuestaGalicia(enviadoBanco, {"", "R10"}));
        // Amounts are in cents. The half is integer division, so 1001 gives 500. Members left out
        // of the map get value() 0.
        const QMap<QString, qint64> cobrado{{"00100004", pedido["00100004"]},
                                            {"00100005", pedido["00100005"] / 2}};
        // Assumes the payroll file lists exactly these four members in this order. The size check
        // stops the test when it does not.
        const QStringList orden = {"00100004", "00100005", "00100013", "00100014"};
        const QList<QByteArray> enviadas = LineasDe(enviadoPlanilla);
        ASSERT_EQ(enviadas.size(), orden.size());
        QList<QByteArray> respuesta;
        for (int i = 0; i < enviadas.size(); ++i) {
            // Each answer line holds the first 11 bytes of the sent line padded to 14, then sent
            // bytes 18 to 26, padded to 66. Then comes 604 and the amount in cents as 7
            // zero-padded digits, so 12345 becomes 0012345. The line is padded to 126.
            QByteArray r = enviadas[i].left(11).leftJustified(14, ' ') + enviadas[i].mid(18, 9);
            r = r.leftJustified(66, ' ') + "604" +
                QByteArray::number(cobrado.value(orden[i])).rightJustified(7, '0');
            respuesta << r.leftJustified(126, ' ');
        }
        EscribirArchivo(QDir(raiz).filePath("dep/GCBARESP.TXT"), UnirLineas(respuesta));
    }

    // Opens intake for the period and picks the medium that matches type and id. When several
    // match the last wins; when none does, Medio() stays negative and the expectation fails.
    std::unique_ptr<TIngresoCobranza> Intake(const QString &tipo, const QString &id)
    {
        auto i = std::make_unique<TIngresoCobranza>(*mutual);
        i->Preparar(hoy);
        EXPECT_EQ(i->CambiarPeriodo(periodo), "");
        i->CargarMedios();
        for (int k = 0; k < i->Medios().size(); ++k)
            if (i->Medios()[k].tipoAnalitica == tipo && i->Medios()[k].idAnalitica == id)
                i->ElegirMedio(k);
        EXPECT_GE(i->Medio(), 0);
        return i;
    }

    QDate hoy;
    QString periodo, siguiente;
    QTemporaryDir puesto;
};

TEST_F(Lote, ElMesPorLaLineaDeOrdenesDejaLoMismoQueLasPantallas)
{
    // ---- the month through the logic units, on the suite's database ----
    PrepararMes(carpeta.path());
    // The send closing must come before the orders for this employer and period.
    ASSERT_TRUE(TServicioCierres(*mutual).CierreEnvioInformacion(kDependencia, periodo, hoy, {}));
    auto o = Orden(periodo, hoy);
    const int d = IndiceDependencia(*o, kDependencia);
    ASSERT_GE(d, 0);
    const QString juego = o->JuegosReglas()[o->JuegoActivo()].id;
    // This month's salary is deposited a day later than the employer's row said.
    o->ActualizarFechaDeposito(d, hoy.addDays(4));
    ASSERT_TRUE(o->Generar(d, juego, {}));
    QMap<QString, qint64> pedido;
    // Cents requested per member, summed over all their order lines, used for the answers and for
    // the total check.
    for (const auto &l : o->Lineas())
        pedido[l.idSocio] += l.importe.Centavos();
    const int banco = IndiceMedio(*o, "BCO", kBanco);
    const int planilla = IndiceMedio(*o, "DEP", kDependencia);
    ASSERT_GE(banco, 0);
    ASSERT_GE(planilla, 0);
    // Each send is filtered to a single channel, so the bank and the payroll orders are sent
    // separately.
    o->Filtrar({d}, {banco});
    ASSERT_TRUE(o->Enviar(banco, d, {}));
    // Queues the path the scripted file dialog gives for the payroll file.
    Guion().archivos.push_back(QDir(carpeta.path()).filePath("dep/N604.TXT"));
    o->Filtrar({d}, {planilla});
    ASSERT_TRUE(o->Enviar(planilla, d, {}));
    const QByteArray bancoA = LeerArchivo(QDir(carpeta.path()).filePath("banco/GALICIA.TXT"));
    const QByteArray planillaA = LeerArchivo(QDir(carpeta.path()).filePath("dep/N604.TXT"));
    Respuestas(carpeta.path(), bancoA, planillaA, pedido);
    {
        auto i = Intake("BCO", kBanco);
        Guion().archivos.push_back(QDir(carpeta.path()).filePath("banco/GALRESP.TXT"));
        // The scripted yes answers the question the bank answer raises. The batch run needs --si
        // for the same question.
        Guion().respuestas.push_back(Dialogos::Respuesta::Si);
        i->Cargar({});
        ASSERT_TRUE(i->PuedeGrabar());
        i->Grabar({});
    }
    {
        // Clears what the bank intake may have left queued, so the payroll intake does not take
        // it.
        Guion().Limpiar();
        auto i = Intake("DEP", kDependencia);
        Guion().archivos.push_back(QDir(carpeta.path()).filePath("dep/GCBARESP.TXT"));
        i->Cargar({});
        ASSERT_TRUE(i->PuedeGrabar());
        i->Grabar({});
    }
    TCierreCobranza cierre(*mutual, kDependencia, periodo, hoy);
    // Going on past members with a pending balance matches running the batch closing with --si.
    cierre.OnSociosACobrar = [](const QList<TSocioCierre> &, bool &abortar) { abortar = false; };
    cierre.EjecutarCierre();
    ASSERT_EQ(cierre.Estado(), TCierreCobranza::Terminado);
    // Ledger of the month run through the logic units, which the batch run must reproduce.
    const QStringList libroPantallas = Libro(*bd);

    // ---- the same month through orbelia-lote, on a database of its own ----
    BaseDePrueba::Opciones opciones;
    opciones.demo = true;
    // A second demo database, so both runs start from the same data.
    BaseDePrueba otra(opciones);
    auto conexion = std::make_shared<CBDAccess>();
    conexion->Conectar(otra.CadenaConexion());
    auto servicio = std::make_unique<TMutualMySQL>();
    servicio->AsignarBD(conexion);
    servicio->AsignarSesion(&sesion);
    servicio->AsignarCarpetaConfiguracion(carpeta.path());
    // The fixture's helpers work on the other database until the end of the test.
    std::swap(bd, conexion);
    std::swap(mutual, servicio);
    std::shared_ptr<CBDAccess> &bdFixture = bd;
    std::unique_ptr<TMutualMySQL> &mutualFixture = mutual;
    struct Devolver
    {
        std::shared_ptr<CBDAccess> &bd, &c;
        std::unique_ptr<TMutualMySQL> &m, &s;
        // Swaps back on scope exit, including when an ASSERT returns early, so the fixture ends
        // with its own connection.
        ~Devolver()
        {
            std::swap(bd, c);
            std::swap(m, s);
        }
    } devolver{bdFixture, conexion, mutualFixture, servicio};
    QTemporaryDir raiz;
    Periodo(periodo);
    Periodo(siguiente);
    // The new database's channel rows now point at folders under raiz, which the orders run must
    // leave empty.
    PrepararMes(raiz.path());
    // The program now connects to the second database.
    Puesto(otra.Nombre());
    const QStringList comunes = {"--usuario",  "cobranzas", "--dependencia",
                                 kDependencia, "--periodo", MesAnio()};

    Corrida c = Correr(QStringList{"cierre-envio"} + comunes + QStringList{"--fecha", Fecha(hoy)});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();

    // The files go to the folder given, and the channels' rows keep theirs.
    QTemporaryDir salida;
    const QString rutas = "select concat_ws('|',path_envio,nom_arch_envio) from %1 where "
                          "id_analitica='%2'";
    const QString rutaBanco = Valor1(rutas.arg("bancos", kBanco));
    const QString rutaPlanilla = Valor1(rutas.arg("dependen", kDependencia));
    // --carpeta sends the files to another folder. The checks after it show the channel rows keep
    // their paths and raiz gets no file.
    c = Correr(QStringList{"ordenes"} + comunes +
               QStringList{"--juego-reglas", juego, "--fecha", Fecha(hoy), "--deposito",
                           Fecha(hoy.addDays(4)), "--carpeta", salida.path(), "--json"});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(Valor1(rutas.arg("bancos", kBanco)), rutaBanco);
    EXPECT_EQ(Valor1(rutas.arg("dependen", kDependencia)), rutaPlanilla);
    EXPECT_EQ(QDir(QDir(raiz.path()).filePath("banco")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(QDir(raiz.path()).filePath("dep")).entryList(QDir::Files), QStringList());
    const QJsonArray ordenes = c.Json()["ordenes"].toArray();
    ASSERT_EQ(ordenes.size(), 2) << c.salida.toStdString();
    QString bancoB, planillaB;
    qint64 totalOrdenes = 0;
    for (const auto &x : ordenes) {
        const QJsonArray archivos = x.toObject()["archivos"].toArray();
        ASSERT_EQ(archivos.size(), 1) << c.salida.toStdString();
        const QFileInfo f(archivos[0].toString());
        ASSERT_TRUE(f.exists()) << f.filePath().toStdString();
        EXPECT_EQ(f.dir(), QDir(salida.path())) << f.filePath().toStdString();
        (x.toObject()["medio"].toString().contains("Galicia") ? bancoB : planillaB) = f.filePath();
        // Amounts come as text and are turned into cents, rounded so 12.345 becomes 1235.
        totalOrdenes += qint64(std::llround(x.toObject()["importe"].toString().toDouble() * 100));
    }
    ASSERT_FALSE(bancoB.isEmpty()) << c.salida.toStdString();
    ASSERT_FALSE(planillaB.isEmpty()) << c.salida.toStdString();
    qint64 totalPedido = 0;
    for (qint64 v : pedido)
        totalPedido += v;
    EXPECT_EQ(totalOrdenes, totalPedido) << "the orders' amounts in the result";
    // Byte-for-byte equal to the files the logic units wrote, since both runs use the same date
    // and data.
    EXPECT_EQ(LeerArchivo(bancoB), bancoA) << "the same bank file";
    EXPECT_EQ(LeerArchivo(planillaB), planillaA) << "the same payroll file";
    // The answers are built from the batch run's own files, into raiz.
    Respuestas(raiz.path(), LeerArchivo(bancoB), LeerArchivo(planillaB), pedido);

    // The bank's answer asks whether to go on with a debit before the minimum date: without
    // --si the run stops there, names the question and posts nothing.
    const QStringList recepcionBanco = {
        "recepcion", "--usuario", "cobranzas", "--medio",
        kBanco,      "--periodo", MesAnio(),   QDir(raiz.path()).filePath("banco/GALRESP.TXT")};
    QStringList antes = Libro(*bd);
    c = Correr(recepcionBanco);
    // Without --si the unanswered question ends the run with code 1.
    EXPECT_EQ(c.codigo, 1) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("Se detuvo ante la pregunta")) << c.errores.toStdString();
    EXPECT_EQ(Libro(*bd), antes) << "a question not answered posts nothing";
    // --revisar prints the result per member and posts nothing either.
    c = Correr(recepcionBanco + QStringList{"--si", "--revisar", "--json"});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    const QJsonArray filas = c.Json()["filas"].toArray();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].toObject()["resultado"].toString(), "TOTAL");
    EXPECT_EQ(filas[1].toObject()["resultado"].toString(), "RECHAZADA");
    EXPECT_EQ(Libro(*bd), antes) << "a review posts nothing";
    c = Correr(recepcionBanco + QStringList{"--si"});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    // Payroll media are named with a DEP: prefix before the employer id.
    c = Correr({"recepcion", "--usuario", "cobranzas", "--medio", "DEP:" + kDependencia,
                "--periodo", MesAnio(), "--json", QDir(raiz.path()).filePath("dep/GCBARESP.TXT")});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(c.Json()["comprobantes"].toArray().size(), 1) << c.salida.toStdString();

    // The closing meets members with a pending order balance: it goes on only with --si.
    antes = Libro(*bd);
    // Without --si the closing stops at members with a pending order balance.
    c = Correr(QStringList{"cierre"} + comunes + QStringList{"--fecha", Fecha(hoy)});
    EXPECT_EQ(c.codigo, 1) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("saldo a cobrar")) << c.errores.toStdString();
    EXPECT_EQ(Libro(*bd), antes) << "a closing not confirmed leaves nothing";
    c = Correr(QStringList{"cierre"} + comunes +
               QStringList{"--fecha", Fecha(hoy), "--si", "--json"});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(c.Json()["comprobantes"].toArray().size(), 1) << c.salida.toStdString();

    // The whole month, as vouchers, lines, closing marks and totals, matches the logic units' run.
    EXPECT_EQ(Libro(*bd), libroPantallas);
    EXPECT_EQ(ComprobantesDesbalanceados(*bd), QStringList());

    // Undoing the closing, and then the send closing, does the same on both databases (the
    // logic's on the suite's, here reached through servicio) and says the same when refused.
    TServicioCierres cierresPantallas(*servicio);
    // Undone on the suite's database through servicio, since the swap.
    cierresPantallas.DeshacerCierreCobranza(kDependencia, periodo);
    c = Correr(QStringList{"deshacer-cierre"} + comunes);
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(Libro(*bd), Libro(*conexion)) << "the closing undone";
    QString rechazo;
    // The send closing undo may be refused. rechazo then holds its message; otherwise it stays
    // empty and the batch run must exit 0. An empty rechazo is contained in any text.
    try {
        cierresPantallas.DeshacerCierreEnvio(kDependencia, periodo);
    } catch (const std::exception &e) {
        rechazo = MensajeDe(e);
    }
    c = Correr(QStringList{"deshacer-cierre-envio"} + comunes);
    EXPECT_EQ(c.codigo, rechazo.isEmpty() ? 0 : 1) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains(rechazo)) << c.errores.toStdString();
    EXPECT_EQ(Libro(*bd), Libro(*conexion)) << "the send closing undone";

    // A member's balance as the program computes it.
    c = Correr({"saldo", "--usuario", "cobranzas", "--socio", "00100005", "--json"});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    const QString cuentaPrestamos = Def("CC_DPRESTAMO");
    bool vista = false;
    for (const auto &x : c.Json()["cuentas"].toArray())
        if (x.toObject()["cuenta"].toString() == cuentaPrestamos) {
            vista = true;
            // The balance comes as text and is compared in cents with the fixture's Saldo for the
            // same account.
            EXPECT_EQ(qint64(std::llround(x.toObject()["saldo"].toString().toDouble() * 100)),
                      Saldo("00100005", "CC_DPRESTAMO"));
        }
    EXPECT_TRUE(vista) << c.salida.toStdString();
}

// Runs on the suite's database. The employer is given by its name rather than its id.
TEST_F(Lote, ElListadoDeDeudasEsElDeLaLogica)
{
    const QString ruta = QDir(carpeta.path()).filePath("deudas");
    const Corrida c =
        Correr({"deudas", "--usuario", "cobranzas", "--dependencia", "Gobierno de la Ciudad",
                "--periodo", MesAnio(), "--salida", ruta, "--json"});
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    // The workbook gets its extension, as the save dialogs give it.
    EXPECT_TRUE(QFileInfo(ruta + ".xlsx").size() > 0);
    // The listing is regenerated through the logic unit and compared with the command's JSON on
    // count and two-decimal totals.
    TListadoDeudas l(*mutual, kDependencia, periodo, false);
    l.Generar();
    ASSERT_FALSE(l.Filas().empty());
    const QJsonObject j = c.Json();
    EXPECT_EQ(j["socios"].toInt(), int(l.Filas().size()));
    EXPECT_EQ(j["deuda_total"].toString(), l.TotalDeuda().Texto(2));
    EXPECT_EQ(j["deuda_periodo"].toString(), l.TotalPeriodo().Texto(2));
    EXPECT_EQ(j["archivo"].toString(), QFileInfo(ruta + ".xlsx").absoluteFilePath());
}

// One refused invocation: its arguments, the password to set, and the exit code and message
// expected.
struct CasoRechazo
{
    const char *nombre;
    QStringList argumentos;
    QString clave; // null: none in the environment
    int codigo;
    QString mensaje; // part of standard error
};

// Codes in this table: 1 for login and business refusals, 2 for usage errors and a missing
// password, 3 for missing files or folders.
TEST_F(Lote, LoQueSeRechazaNoEscribeNadaYTerminaConSuCodigo)
{
    const QString p = MesAnio();
    const QStringList cierre = {"cierre", "--dependencia", kDependencia, "--periodo", p};
    const QList<CasoRechazo> casos = {
        {"a user whose profiles do not enable the closings",
         cierre + QStringList{"--usuario", "consulta"}, "consulta", 1,
         "El usuario CONSULTA no tiene habilitada la opción «Cortes por Dependencia»"},
        {"a wrong password", cierre + QStringList{"--usuario", "cobranzas"}, "cobranza", 1,
         "Contraseña inválida"},
        {"no such user", cierre + QStringList{"--usuario", "nadie"}, "x", 1,
         "El usuario 'NADIE' no existe"},
        {"a user without a password yet", cierre + QStringList{"--usuario", "admin"}, "", 1,
         "Debe actualizar su contraseña para poder ingresar"},
        {"no password and no terminal", cierre + QStringList{"--usuario", "cobranzas"}, QString(),
         2, "Falta la contraseña"},
        {"a missing answer file",
         {"recepcion", "--usuario", "cobranzas", "--medio", kBanco, "--periodo", p,
          "/no/existe/GALRESP.TXT"},
         "cobranzas",
         3,
         "/no/existe/GALRESP.TXT"},
        {"an output folder that does not exist",
         {"ordenes", "--usuario", "cobranzas", "--dependencia", kDependencia, "--periodo", p,
          "--juego-reglas", "x", "--fecha", Fecha(hoy), "--carpeta", "/no/existe"},
         "cobranzas",
         3,
         "/no/existe"},
        {"a period that is no period",
         {"cierre", "--usuario", "cobranzas", "--dependencia", kDependencia, "--periodo",
          "13/2026"},
         "cobranzas",
         2,
         "El período 13/2026 es inválido"},
        {"a date that is no date",
         cierre + QStringList{"--usuario", "cobranzas", "--fecha", "31/02/2026"}, "cobranzas", 2,
         "La fecha 31/02/2026 es inválida"},
        {"an option the command does not have",
         {"saldo", "--usuario", "cobranzas", "--socio", "00100003", "--dependencia", "x"},
         "cobranzas",
         2,
         "Opción desconocida para saldo: --dependencia"},
        {"a required option missing",
         {"ordenes", "--usuario", "cobranzas", "--dependencia", kDependencia, "--periodo", p},
         "cobranzas",
         2,
         "Falta la opción --juego-reglas"},
        {"an unknown command",
         {"cerrar", "--usuario", "cobranzas"},
         "cobranzas",
         2,
         "Comando desconocido: cerrar"},
        {"no such employer",
         {"cierre-envio", "--usuario", "cobranzas", "--dependencia", "Ninguna", "--periodo", p},
         "cobranzas",
         1,
         "No existe la dependencia «Ninguna»"},
        {"no such member",
         {"saldo", "--usuario", "cobranzas", "--socio", "99999999"},
         "cobranzas",
         1,
         "No existe el socio 99999999"},
        {"a closing without its send closing",
         {"cierre", "--usuario", "cobranzas", "--dependencia", kDependencia, "--periodo",
          PeriodoAMesAnio(siguiente), "--fecha", Fecha(hoy)},
         "cobranzas",
         1,
         "No se realizó el Cierre de Envío para el período indicado"},
        {"a debt listing of a user whose profiles do not enable it",
         {"deudas", "--usuario", "consulta", "--dependencia", kDependencia, "--periodo", p,
          "--salida", "/tmp/deudas.xlsx"},
         "consulta",
         1,
         "El usuario CONSULTA no tiene habilitada la opción «Listado de Deudas»"},
        {"a debt listing into a folder that does not exist",
         {"deudas", "--usuario", "cobranzas", "--dependencia", kDependencia, "--periodo", p,
          "--salida", "/no/existe/deudas.xlsx"},
         "cobranzas",
         3,
         "No existe la carpeta /no/existe"},
        {"an order without its send closing",
         {"ordenes", "--usuario", "cobranzas", "--dependencia", kDependencia, "--periodo",
          PeriodoAMesAnio(siguiente), "--juego-reglas", "x", "--fecha",
          Fecha(QDate(hoy.year(), hoy.month(), 1).addMonths(1))},
         "cobranzas",
         1,
         "No se realizó el cierre de envío de información"},
    };
    // One snapshot taken before all cases. Each refusal must leave the ledger exactly as it was.
    const QStringList antes = Libro(*bd);
    for (const CasoRechazo &k : casos) {
        SCOPED_TRACE(k.nombre);
        const Corrida c = Correr(k.argumentos, k.clave);
        EXPECT_EQ(c.codigo, k.codigo) << c.errores.toStdString();
        EXPECT_TRUE(c.errores.contains(k.mensaje)) << c.errores.toStdString();
        EXPECT_EQ(Libro(*bd), antes);
    }
}

TEST_F(Lote, CadaComandoTieneSuAyuda)
{
    const QList<QPair<QString, QStringList>> comandos = {
        {"cierre-envio", {"--dependencia D", "--periodo MM/AAAA", "--fecha DD/MM/AAAA"}},
        {"deshacer-cierre-envio", {"--dependencia D", "--periodo MM/AAAA"}},
        {"ordenes",
         {"--dependencia D", "--periodo MM/AAAA", "--juego-reglas R", "--fecha DD/MM/AAAA",
          "--deposito DD/MM/AAAA", "--medio M", "--carpeta CARPETA"}},
        {"recepcion", {"--medio M", "--periodo MM/AAAA", "--revisar", "ARCHIVO..."}},
        {"cierre", {"--dependencia D", "--periodo MM/AAAA", "--fecha DD/MM/AAAA"}},
        {"deshacer-cierre", {"--dependencia D", "--periodo MM/AAAA"}},
        {"saldo", {"--socio S"}},
        {"deudas",
         {"--dependencia D", "--periodo MM/AAAA", "--salida ARCHIVO.xlsx", "--solo-problemas"}},
    };
    // Read with no password in the environment.
    const Corrida general = Correr({"--help"}, QString());
    EXPECT_EQ(general.codigo, 0);
    for (const auto &[comando, opciones] : comandos) {
        SCOPED_TRACE(comando.toStdString());
        // The general help lists each command indented by two spaces and followed by a space.
        EXPECT_TRUE(general.salida.contains("  " + comando + " ")) << general.salida.toStdString();
        // No login is needed to read the help, and nothing is connected.
        const Corrida c = Correr({comando, "--help"}, QString());
        EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
        // Each command's usage line starts with its name and the required user.
        EXPECT_TRUE(c.salida.startsWith("Uso: orbelia-lote " + comando + " --usuario USUARIO"))
            << c.salida.toStdString();
        // Every command's help must also show the options common to all of them.
        for (const QString &o : opciones + QStringList{"--usuario USUARIO", "--si", "--json"})
            EXPECT_TRUE(c.salida.contains(o)) << o.toStdString() << "\n" << c.salida.toStdString();
        EXPECT_TRUE(c.errores.isEmpty()) << c.errores.toStdString();
    }
}

} // namespace
