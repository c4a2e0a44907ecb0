// The employers' reports against the real server: the debt of a group of employers, the
// activity workbook, the discounted benefits, and the two employers' export files (their
// layout as pure functions, and what the month's rows put in them).
#include "FixtureSaldos.h"
#include "common/LectorPlanilla.h"

#include "reports/UInformesDependencias.h"

#include "data/uSQL.h"

#include <QFile>

namespace {

const QString kLineaK = QStringLiteral(
    "00123431        100.00     00123   PEREZ JUAN                                    K        "
    " 100.00         150.00         100.00          50.00");
const QString kLineaI = QStringLiteral(
    "00123431          0.00     00123   PEREZ JUAN                                    I        "
    " 100.00         150.00           0.00         150.00");
// Every file starts with this header, ending in CRLF like each data line.
const QByteArray kEncabezadoLegislatura =
    "--FORMATO DEL ARCHIVO--    LEGAJO   APELLIDO Y NOMBRE                        CODIGO       "
    "APROBADO          DEUDA        HABERES       DEB.AUT.\r\n";

// Counts the employers created in this process, so each test gets a fresh id. The first call gives
// "00290001".
int g_dependencias = 0;

class DependenciasTest : public SaldosTest
{
protected:
    void SetUp() override
    {
        SaldosTest::SetUp();
        // "insert ignore" lets the two fixed employers already exist from an earlier run without
        // failing SetUp.
        Ejecutar("insert ignore into dependen (id_analitica, descripcion) values ('00100002', "
                 "'GARRAHAN'), ('00100003', 'LEGISLATURA')");
    }

    QString Dependencia(const QString &descripcion)
    {
        // The number is padded to four digits, so the id is always eight characters.
        const QString id = QStringLiteral("0029%1").arg(++g_dependencias, 4, 10, QLatin1Char('0'));
        // ComillasSQL quotes the description, so an apostrophe such as the one in "HOSPITAL
        // O'HIGGINS" does not end the literal.
        Ejecutar(
            QStringLiteral("insert into dependen (id_analitica, descripcion) values ('%1', %2)")
                .arg(id, ComillasSQL(descripcion)));
        return id;
    }
    QString SocioDe(const QString &dep, const QString &apellido, const QString &nombre = "JUAN",
                    const QString &legajo = QString())
    {
        const QString s = Socio(apellido, nombre);
        Ejecutar(QStringLiteral("update socios set iddependencia='%1' where id_analitica='%2'")
                     .arg(dep, s));
        // The file number is changed only when one is given; otherwise the member keeps the one
        // the fixture set.
        if (!legajo.isEmpty())
            Ejecutar(QStringLiteral("update socios set legajo='%1' where id_analitica='%2'")
                         .arg(legajo, s));
        return s;
    }
    QByteArray Leer(const QString &ruta)
    {
        QFile f(ruta);
        // An unreadable file yields the marker "(no está)" rather than an empty array, so a
        // missing file shows up plainly in the failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
    }
};

} // namespace

TEST_F(DependenciasTest, SaldoDeVariasDependencias)
{
    const QString a = Dependencia("UNO");
    const QString b = Dependencia("DOS");
    // ALFA owes 100.00 in a, and BETA owes 50.50 in b with a 10.00 payment on February 1. BAJA
    // owes 999.00 in a but left on January 20. TARDE owes 70.00 in a from March 1.
    Deuda(SocioDe(a, "ALFA"), 10000, QDate(2024, 1, 10));
    const QString beta = SocioDe(b, "BETA");
    Pago(beta, Deuda(beta, 5050, QDate(2024, 1, 10)), 1000, QDate(2024, 2, 1));
    const QString baja = SocioDe(a, "BAJA");
    Deuda(baja, 99900, QDate(2024, 1, 10));
    Ejecutar("update socios set fecha_baja='2024-01-20' where id_analitica='" + baja + "'");
    Deuda(SocioDe(a, "TARDE"), 7000, QDate(2024, 3, 1));

    TServicioInformesDependencias s(*mutual);
    struct Caso
    {
        QStringList deps;
        QDate fecha;
        qint64 centavos;
    } casos[] = {
        {{a, b}, QDate(2024, 2, 29), 14050}, {{a}, QDate(2024, 2, 29), 10000},
        {{b}, QDate(2024, 1, 31), 5050},     {{a, b}, QDate(2023, 12, 31), 0}, // no line: 0.00
        {{}, QDate(2024, 12, 31), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.deps.join(",") + " " + c.fecha.toString()).toStdString());
        EXPECT_EQ(s.SaldoDependencias(c.deps, c.fecha), Currency::DesdeCentavos(c.centavos));
    }
}

TEST_F(DependenciasTest, PlanillaDeActividad)
{
    const QString dep = Dependencia("HOSPITAL O'HIGGINS");
    const QString s = SocioDe(dep, "PEÑA");
    // Two money orders (charges under the plan) and a receipt's means of payment (credit).
    Ejecutar("insert ignore into planes (idplan, descripcion, tipo) values ('PL28', 'Préstamo "
             "personal', 'O')");
    // Two orders of 100.00 and 25.50 under plan PL28 give the item total of 125.50. The workbook
    // shows it as the number 125.5 in B12 and again as the total in B14.
    const QString o1 = Deuda(s, 10000, QDate(2024, 5, 2));
    const QString o2 = Deuda(s, 2550, QDate(2024, 5, 20));
    Ejecutar("update comprobantes set id_plan='PL28' where id_comprob in ('" + o1 + "','" + o2 +
             "')");
    // A collection line on another account applied to itself: no collected benefit exists,
    // so no account counts as one.
    Comprobante("TCOM_COBRANZA", s, QDate(2024, 5, 21), {{"CC_ACOBSOCIOS", 'D', 3000}});

    // Each call writes the workbook for one listing type into the fixture's folder and reads its
    // cells back by address.
    const auto generar = [&](int tipo, const QDate &desde, const QDate &hasta) {
        const QString ruta = carpeta.filePath(QStringLiteral("actividad%1.xlsx").arg(tipo));
        TListadoActividadPorDependencia(*mutual, {dep}, desde, hasta).Generar(ruta, tipo);
        return LeerHoja(ruta);
    };
    auto h = generar(TListadoActividadPorDependencia::CargosPorItem, QDate(2024, 5, 1),
                     QDate(2024, 5, 31));
    EXPECT_EQ(h["A1"].valor, "ORBELIA");
    EXPECT_EQ(h["A3"].valor, "LISTADO DE CARGOS POR ITEM");
    EXPECT_EQ(h["A5"].valor, "Fecha desde 01/05/2024 hasta 31/05/2024");
    EXPECT_EQ(h["A8"].valor, "HOSPITAL O'HIGGINS");
    EXPECT_TRUE(h["A8"].cursiva);
    EXPECT_EQ(h["A10"].valor, "Nombre");
    EXPECT_EQ(h["B10"].valor, "Importe");
    EXPECT_TRUE(h["B10"].negrita);
    EXPECT_EQ(h["A12"].valor, "Préstamo personal");
    EXPECT_EQ(h["B12"].valor, "125.5");
    // Row 13 stays empty between the last item and the total.
    EXPECT_EQ(h.count("A13"), 0u) << h["A13"].valor.toStdString();
    EXPECT_EQ(h["A14"].valor, "Total");
    EXPECT_EQ(h["B14"].valor, "125.5");
    EXPECT_TRUE(h["A14"].negrita);

    // A month with no movements puts the no-results message where the employer name would be.
    auto vacia = generar(TListadoActividadPorDependencia::CreditosPorItem, QDate(2020, 1, 1),
                         QDate(2020, 1, 31));
    EXPECT_EQ(vacia["A3"].valor, "LISTADO DE CREDITOS POR ITEM");
    EXPECT_EQ(vacia["A8"].valor, "No se han encontrado resultados entre las fechas indicadas");

    // A name made only of a space counts as no file name and raises
    // EListadoActividadPorDependencia.
    try {
        TListadoActividadPorDependencia(*mutual, {dep}, QDate(2024, 5, 1), QDate(2024, 5, 31))
            .Generar(" ", 0);
        ADD_FAILURE() << "sin error";
    } catch (const EListadoActividadPorDependencia &e) {
        EXPECT_EQ(e.Mensaje(), "No se indicó un nombre de archivo");
    }
}

TEST_F(DependenciasTest, LineasDeLaMuestra)
{
    QStringList p;
    for (int i = 1; i <= 16; ++i)
        p << QStringLiteral("P%1").arg(i);
    struct Caso
    {
        int cantidad;
        QStringList lineas;
    } casos[] = {
        {0, {"", "", ""}},
        {2, {"P1, P2", "", ""}},
        {6, {"P1, P2, P3, P4, P5, ", "P6", ""}},
        {15, {"P1, P2, P3, P4, P5, ", "P6, P7, P8, P9, P10, ", "P11, P12, P13, P14, P15"}},
        // A sixteenth benefit takes a line of its own.
        {16, {"P1, P2, P3, P4, P5, ", "P6, P7, P8, P9, P10, ", "P11, P12, P13, P14, P15, ", "P16"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cantidad);
        EXPECT_EQ(TListadoPrestacionesDescontadas::LineasMuestra(p.mid(0, c.cantidad)), c.lineas);
    }
}

TEST_F(DependenciasTest, PrestacionesDescontadas)
{
    const QString dep = Dependencia("UNA");
    const QString otra = Dependencia("OTRA");
    const QString a = SocioDe(dep, "ACOSTA");
    const QString b = SocioDe(otra, "BRAVO");
    // Only PF281 and PF282 are obtained as 'M', so PF283 must stay out of the listing by obtention
    // below.
    Ejecutar("insert ignore into planes (idplan, descripcion, tipo, obtencion_descuento) values "
             "('PF281', 'Sepelio', 'P', 'M'), ('PF282', 'Farmacia', 'P', 'M'), ('PF283', 'Otro', "
             "'P', 'X')");
    // For period 202405, ACOSTA has Sepelio 12.50 and Farmacia 3.00, and BRAVO, of the other
    // employer, has Sepelio 7.00. The 99.00 row belongs to 202404.
    Ejecutar("insert into planes_periodo (id_plan, id_socio, periodo, importe) values ('PF281', '" +
             a + "', '202405', 12.5), ('PF282', '" + a + "', '202405', 3), ('PF281', '" + b +
             "', '202405', 7), ('PF281', '" + a + "', '202404', 99)");
    TServicioInformesDependencias s(*mutual);
    QStringList planes;
    // The condition declares f from the result, so a null result skips the body. The inner loop
    // walks the records through Siguiente. The break ends the loop after one pass, so r.reset()
    // never runs.
    for (auto r = s.ListarPlanesPorObtencion("M"); const cRecSet *f = r.get(); r.reset()) {
        for (; f; f = f->Siguiente())
            planes << Valor(f, "idplan");
        break;
    }
    EXPECT_TRUE(planes.contains("PF281") && planes.contains("PF282"));
    EXPECT_FALSE(planes.contains("PF283"));

    // With the flag false and only dep given, BRAVO and the 202404 row are left out, which leaves
    // ACOSTA's two items.
    TListadoPrestacionesDescontadas l(*mutual, "202405", false, {dep}, {"PF281", "PF282"});
    l.Preparar();
    ASSERT_EQ(l.Items().size(), 2u);
    // The amount is read by both "Importe" and "IMPORTE" and comes back with two decimals, while
    // an unknown field gives an empty string.
    EXPECT_EQ(l.Campo(0, "nombre") + "|" + l.Campo(0, "PRESTACION") + "|" + l.Campo(0, "Importe"),
              "ACOSTA, JUAN|Farmacia|3.00");
    EXPECT_EQ(l.Campo(1, "PRESTACION") + "|" + l.Campo(1, "IMPORTE"), "Sepelio|12.50");
    EXPECT_EQ(l.Campo(1, "OTRO"), "");
    EXPECT_EQ(l.Dependencia(), "UNA");
    // The sample lists plan descriptions in the order the ids were passed, not the item order.
    EXPECT_EQ(l.Muestra().first(), "Sepelio, Farmacia");

    // With the flag true and no employers, the listing reports "Todas". The database may hold
    // other members, so only the test's two are counted.
    TListadoPrestacionesDescontadas todas(*mutual, "202405", true, {}, {"PF281"});
    todas.Preparar();
    EXPECT_EQ(todas.Dependencia(), "Todas");
    // Both members of the test's employers, and any other of the database.
    int deEstas = 0;
    for (const TItemListado &it : todas.Items())
        deEstas += it.codigo == a || it.codigo == b;
    EXPECT_EQ(deEstas, 2);
}

TEST_F(DependenciasTest, LineasDeLosArchivos)
{
    // Amounts for the same code are summed into one line, 10.00 + 12.50 + 7.50 = 30.00, with each
    // amount repeated in parentheses and each line ending in CRLF.
    EXPECT_EQ(
        ArchivoGarrahan(
            {{"001234", "10.00"}, {"001234", "12.50"}, {"001234", "7.50"}, {"004321", "5.00"}}),
        QByteArray("001234431         30.00 ( 10.00 12.50 7.50 )\r\n"
                   "004321431          5.00 ( 5.00 )\r\n"));

    struct Caso
    {
        QString codigo;
        qint64 deuda, aprobado;
        // Amounts are in cents. An empty expected line means the file holds only the header.
        QString linea; // empty: no line
    } casos[] = {
        {"K", 15000, 10000, kLineaK},
        {"I", 15000, 10000, kLineaI},
        // An empty code splits as "K"; a debt under the limit goes whole to the salary.
        {"", 15000, 10000, QString(kLineaK).replace(76, 6, "      ")},
        {"J", 8000, 10000,
         "00123431         80.00     00123   PEREZ JUAN                                    J     "
         "    100.00          80.00          80.00           0.00"},
        // Another code: all to the automatic debit.
        {"X", 15000, 10000,
         "00123431          0.00     00123   PEREZ JUAN                                    X     "
         "    100.00         150.00           0.00         150.00"},
        // Limit 0 and a code other than "I": nothing to deduct, no line.
        {"K", 15000, 0, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toStdString() + " " + std::to_string(c.aprobado));
        const QByteArray archivo = ArchivoLegislatura(
            {{"00123", "PEREZ", "JUAN", c.codigo, Currency::DesdeCentavos(c.deuda),
              Currency::DesdeCentavos(c.aprobado)}});
        EXPECT_EQ(archivo, kEncabezadoLegislatura +
                               (c.linea.isEmpty() ? QByteArray() : c.linea.toLatin1() + "\r\n"));
        if (!c.linea.isEmpty())
            EXPECT_EQ(c.linea.size(), 142);
    }
    // One byte per letter: the 40-column name keeps its width with Ñ.
    const QByteArray n =
        ArchivoLegislatura({{"00007", "MUÑOZ", "ÑATO", "K", Currency::DesdeCentavos(5000),
                             Currency::DesdeCentavos(9000)}});
    const QByteArray linea = n.mid(kEncabezadoLegislatura.size());
    EXPECT_EQ(linea.size(), 144);
    EXPECT_EQ(linea.mid(35, 10), QByteArray("MU\xD1OZ \xD1"
                                            "ATO"));
}

TEST_F(DependenciasTest, ArchivosDelMes)
{
    // GARCIA, with file number 1234, owes 500.00 and pays 10.00, 12.50 and 7.50 in June. The file
    // line shows the number padded to 001234 and the 30.00 total.
    const QString g = SocioDe("00100002", "GARCIA", "ANA", "1234");
    const QString d = Deuda(g, 50000, QDate(2024, 5, 1));
    Pago(g, d, 1000, QDate(2024, 6, 3));
    Pago(g, d, 1250, QDate(2024, 6, 10));
    Pago(g, d, 750, QDate(2024, 6, 28));
    // Not payments: the closing's carried debt, an annulled receipt, another month.
    Comprobante("TCOM_CCOBRANZA", g, QDate(2024, 6, 28),
                {{"CC_DPRESTAMO", 'H', 47000, d, 1, "Traspaso a mes siguiente"},
                 {"CC_DPRESTAMO", 'D', 47000, QString(), 1, "Deuda mes anterior"}});
    // The annulled 9.99 payment of June 15 must not reach the total.
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" +
             Pago(g, d, 999, QDate(2024, 6, 15)) + "'");
    Pago(g, d, 500, QDate(2024, 7, 1));
    // A member with a collection code is not in the file.
    const QString conCodigo = SocioDe("00100002", "CODIGO", "ANA", "99");
    Ejecutar("update socios set codigo_cobranza='K' where id_analitica='" + conCodigo + "'");
    Pago(conCodigo, Deuda(conCodigo, 5000, QDate(2024, 5, 1)), 300, QDate(2024, 6, 5));

    TExportacionArchivos x(*mutual);
    const QString ruta = carpeta.filePath("garrahan.txt");
    ASSERT_TRUE(x.Exportar(TExportacionArchivos::Garrahan, QDate(2024, 6, 1), ruta));
    EXPECT_EQ(Leer(ruta), QByteArray("001234431         30.00 ( 10.00 12.50 7.50 )\r\n"));

    // Legislatura: debt due up to the end of the month, over 10.00.
    const QString l = SocioDe("00100003", "PEREZ", "JUAN", "123");
    // Code K with an approved 100.00 against the 150.00 due on June 10 yields exactly kLineaK. The
    // 99.00 due in July falls after the month, and POCO's 10.00 is not over the threshold.
    Ejecutar("update socios set aprobado=100, codigo_cobranza='K' where id_analitica='" + l + "'");
    Deuda(l, 15000, QDate(2024, 6, 10));
    Deuda(l, 9900, QDate(2024, 7, 10));
    const QString poca = SocioDe("00100003", "POCO", "LUIS", "124");
    Deuda(poca, 1000, QDate(2024, 6, 10));
    const QString rutaL = carpeta.filePath("legislatura.txt");
    ASSERT_TRUE(x.Exportar(TExportacionArchivos::Legislatura, QDate(2024, 6, 1), rutaL));
    EXPECT_EQ(Leer(rutaL), kEncabezadoLegislatura + kLineaK.toLatin1() + "\r\n");

    // A file number longer than its field is refused, not cut: no file.
    const QString largo = SocioDe("00100003", "LARGO", "LEO", "1234567");
    Deuda(largo, 5000, QDate(2024, 6, 10));
    const QString rutaLarga = carpeta.filePath("larga.txt");
    try {
        x.Exportar(TExportacionArchivos::Legislatura, QDate(2024, 6, 1), rutaLarga);
        ADD_FAILURE() << "sin error";
    } catch (const EExportacionArchivos &e) {
        EXPECT_EQ(e.Mensaje(), "El legajo 1234567 del socio " + largo +
                                   " no cabe en las 5 posiciones del archivo");
    }
    EXPECT_FALSE(QFile::exists(rutaLarga));

    // A month without rows writes nothing.
    const QString nada = carpeta.filePath("nada.txt");
    // Both formats return false for a month with no rows and leave no file behind.
    EXPECT_FALSE(x.Exportar(TExportacionArchivos::Garrahan, QDate(2019, 1, 1), nada));
    EXPECT_FALSE(x.Exportar(TExportacionArchivos::Legislatura, QDate(2019, 1, 1), nada));
    EXPECT_FALSE(QFile::exists(nada));

    // The text "MM/yyyy" becomes the first day of that month; month 13 or a blank text throws
    // Exception.
    EXPECT_EQ(TExportacionArchivos::MesDeTexto("02/2024"), QDate(2024, 2, 1));
    EXPECT_THROW(TExportacionArchivos::MesDeTexto("13/2024"), Exception);
    EXPECT_THROW(TExportacionArchivos::MesDeTexto("  /    "), Exception);
}

TEST_F(DependenciasTest, UnPasoFallidoNoDejaLaTablaTemporal)
{
    // A workstation whose installation lacks a definition read after the table was created:
    // the step fails, and the same connection is left without the table for the next run.
    std::shared_ptr<CBDAccess> conexion;
    // A second connection, so the temporary table it may create is separate from the fixture's own
    // connection.
    auto otro = OtroPuesto(conexion);
    Ejecutar("update definiciones set id_definicion='TCOM_PRESTFIJA_X' where "
             "id_definicion='TCOM_PRESTFIJA'");
    // The destructor runs when the test body ends, including when an exception escapes. The
    // renamed definition is restored before the next test, and it is destroyed before otro and
    // conexion.
    struct AlSalir
    {
        std::function<void()> f;
        ~AlSalir() { f(); }
    } restaurar{[this] {
        Ejecutar("update definiciones set id_definicion='TCOM_PRESTFIJA' where "
                 "id_definicion='TCOM_PRESTFIJA_X'");
    }};
    TServicioInformesDependencias s(*otro);
    EXPECT_THROW(s.ListarCargosPorItem({"00100002"}, QDate(2024, 1, 1), QDate(2024, 1, 31)),
                 Exception);
    // The same connection that failed is queried, so the check shows that the temporary table was
    // not left behind.
    EXPECT_THROW(otro->Consultar("select * from CARGOSPORITEMTMP"), Exception);
}
