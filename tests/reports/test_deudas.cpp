// The debt listing of an employer against the real server: the whole debt and the part due up to
// the period per member, the CUIL and CBU texts, the problem-rows-only filter, the workbook a
// program without screens writes, and the refusals that leave no file.
#include "FixtureSaldos.h"
#include "common/LectorPlanilla.h"

#include "data/uSQL.h"
#include "members/UValidadores.h"
#include "reports/UListadoDeudas.h"
#include "reports/UServicioDeudas.h"

#include <QDir>
#include <QFile>

namespace {

// A bank key whose two blocks pass their check digits, and a CUIL that passes.
const QString kCbu1 = QStringLiteral("28505909");
const QString kCbu2 = QStringLiteral("40090418135201");
const QString kCuil = QStringLiteral("20123456786");

int g_dependencias = 0;

class DeudasTest : public SaldosTest
{
protected:
    void SetUp() override
    {
        SaldosTest::SetUp();
        Ejecutar("insert ignore into periodos (periodo, estado) values ('202402', 'C'), "
                 "('202403', 'A'), ('202404', 'A'), ('202405', 'A')");
    }

    QString Dependencia(const QString &descripcion)
    {
        const QString id = QStringLiteral("0028%1").arg(++g_dependencias, 4, 10, QLatin1Char('0'));
        Ejecutar(
            QStringLiteral("insert into dependen (id_analitica, descripcion) values ('%1', %2)")
                .arg(id, ComillasSQL(descripcion)));
        return id;
    }
    // A member of the employer with the CUIL and the bank key given.
    QString SocioDe(const QString &dep, const QString &apellido, const QString &cuil = kCuil,
                    const QString &cbu1 = kCbu1, const QString &cbu2 = kCbu2)
    {
        const QString s = Socio(apellido, "JUAN");
        Ejecutar(QStringLiteral("update socios set iddependencia='%1', cuil=%2, cbu1=%3, cbu2=%4 "
                                "where id_analitica='%5'")
                     .arg(dep, cuil.isNull() ? "NULL" : "'" + cuil + "'",
                          cbu1.isNull() ? "NULL" : "'" + cbu1 + "'",
                          cbu2.isNull() ? "NULL" : "'" + cbu2 + "'", s));
        return s;
    }

    QStringList Textos(const TListadoDeudas &l)
    {
        QStringList r;
        for (const TFilaListadoDeudas &f : l.Filas())
            r << QStringList{f.codigo, f.nombre, f.deudaTotal.Texto(2), f.deudaPeriodo.Texto(2),
                             f.cuil,   f.cbu,    f.codigoCobranza}
                     .join('|');
        return r;
    }
};

} // namespace

TEST_F(DeudasTest, DeudaTotalYHastaElPeriodoPorSocio)
{
    ASSERT_TRUE(TValidadorCBU().ValidarBloque1(kCbu1));
    ASSERT_TRUE(TValidadorCBU().ValidarBloque2(kCbu2));
    ASSERT_TRUE(TValidadorCUIT().Validar(kCuil));
    const QString dep = Dependencia("HOSPITAL");
    // 150.00 owed, of which 50.00 falls due after March.
    const QString a = SocioDe(dep, "ALVAREZ");
    Deuda(a, 10000, QDate(2024, 3, 5));
    Deuda(a, 5000, QDate(2024, 4, 5));
    Ejecutar("update socios set codigo_cobranza='K' where id_analitica='" + a + "'");
    // Partly paid: 1234.56 owed in February, 234.56 paid.
    const QString b = SocioDe(dep, "BENITEZ");
    Pago(b, Deuda(b, 123456, QDate(2024, 2, 1)), 23456, QDate(2024, 2, 20));
    // An annulled loan counts nothing; a member with no debt is listed with 0.00.
    const QString c = SocioDe(dep, "CASTRO");
    Ejecutar("update comprobantes set anulado=1 where id_comprob='" +
             Deuda(c, 99900, QDate(2024, 1, 1)) + "'");
    // Not listed: a member who left, and a member of another employer.
    const QString d = SocioDe(dep, "DIAZ");
    Deuda(d, 7000, QDate(2024, 1, 1));
    Ejecutar("update socios set fecha_baja='2024-02-01' where id_analitica='" + d + "'");
    Deuda(SocioDe(Dependencia("OTRA"), "ESTEBAN"), 8000, QDate(2024, 1, 1));

    TListadoDeudas l(*mutual, dep, "202403", false);
    QStringList agregadas;
    l.Generar({}, [&](const TFilaListadoDeudas &f) { agregadas << f.codigo; });
    EXPECT_EQ(Textos(l), QStringList({a + "|ALVAREZ, JUAN|150.00|100.00|||K",
                                      b + "|BENITEZ, JUAN|1000.00|1000.00|||",
                                      c + "|CASTRO, JUAN|0.00|0.00|||"}));
    EXPECT_EQ(agregadas, QStringList({a, b, c}));
    EXPECT_EQ(l.TotalDeuda(), Currency::DesdeCentavos(115000));
    EXPECT_EQ(l.TotalPeriodo(), Currency::DesdeCentavos(110000));
    EXPECT_EQ(l.DescripcionDependencia(), "HOSPITAL");

    // The temporary tables are gone: the same connection lists again, with the same result.
    for (const char *tabla : {"DEUDSOCTMP", "DEUDSOCTMP2", "DEUDSOCTMP3"})
        EXPECT_THROW(mutual->Consultar(QStringLiteral("select * from ") + tabla), Exception)
            << tabla;
    TListadoDeudas otra(*mutual, dep, "202403", false);
    otra.Generar();
    EXPECT_EQ(Textos(otra), Textos(l));

    // Stopped before the second row: the rows read so far stay, and so do their totals.
    int preguntas = 0;
    TListadoDeudas parada(*mutual, dep, "202403", false);
    parada.Generar([&] { return ++preguntas < 2; });
    ASSERT_EQ(parada.Filas().size(), 1u);
    EXPECT_EQ(parada.TotalDeuda(), Currency::DesdeCentavos(15000));
}

TEST_F(DeudasTest, TextosDeCuilYCbu)
{
    struct Caso
    {
        QString cuil, cbu1, cbu2, textoCuil, textoCbu;
    } casos[] = {
        {kCuil, kCbu1, kCbu2, "", ""},
        // The second block is checked even when empty.
        {kCuil, kCbu1, "", "", kCbu1 + "-"},
        {kCuil, "", kCbu2, "", "-" + kCbu2},
        {kCuil, "28505900", kCbu2, "", "28505900-" + kCbu2},
        {"", "", "", "(Vacío)", "(Vacío)"},
        {"20123456780", kCbu1, kCbu2, "20-12345678-0", ""},
        // What cannot be formatted as a CUIL is shown as stored.
        {"123", kCbu1, kCbu2, "123", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.cuil + "/" + c.cbu1 + "/" + c.cbu2).toStdString());
        EXPECT_EQ(TListadoDeudas::TextoCUIL(c.cuil), c.textoCuil);
        EXPECT_EQ(TListadoDeudas::TextoCBU(c.cbu1, c.cbu2), c.textoCbu);
    }
}

TEST_F(DeudasTest, SoloSociosConProblemasDeCuilOCbu)
{
    const QString dep = Dependencia("LEGISLATURA");
    const QString bien = SocioDe(dep, "BIEN");
    Deuda(bien, 5000, QDate(2024, 3, 1));
    const QString sinCuil = SocioDe(dep, "SINCUIL", QString());
    Deuda(sinCuil, 2000, QDate(2024, 3, 1));
    const QString medioCbu = SocioDe(dep, "MEDIOCBU", kCuil, kCbu1, QString());
    const QString raro = SocioDe(dep, "O'NEILL ÑANDÚ", "20123456780", QString(), QString());

    TListadoDeudas l(*mutual, dep, "202403", true);
    l.Generar();
    EXPECT_EQ(Textos(l),
              QStringList({sinCuil + "|SINCUIL, JUAN|20.00|20.00|(Vacío)||",
                           medioCbu + "|MEDIOCBU, JUAN|0.00|0.00||" + kCbu1 + "-|",
                           raro + "|O'NEILL ÑANDÚ, JUAN|0.00|0.00|20-12345678-0|(Vacío)|"}));
    // The member whose CUIL and CBU pass is neither listed nor totalled.
    EXPECT_EQ(l.TotalDeuda(), Currency::DesdeCentavos(2000));
}

TEST_F(DeudasTest, PlanillaDelListado)
{
    const QString dep = Dependencia("GARRAHAN");
    const QString a = SocioDe(dep, "ALVAREZ");
    Deuda(a, 10000, QDate(2024, 3, 5));
    Deuda(a, 5000, QDate(2024, 4, 5));
    const QString b = SocioDe(dep, "O'BRIEN ÑUÑEZ", QString());
    Deuda(b, 1050, QDate(2024, 3, 5));

    const QString ruta = carpeta.filePath("deudas.xlsx");
    GuardarListadoDeudas(*mutual, dep, "202403", false, ruta);
    auto h = LeerHoja(ruta);
    const auto texto = [&](const char *ref) { return h[ref].valor; };
    EXPECT_EQ(texto("A1"), "ORBELIA");
    EXPECT_TRUE(h["A1"].negrita);
    EXPECT_EQ(texto("A3"), "LISTADO DE DEUDAS");
    EXPECT_EQ(texto("B5"), "GARRAHAN");
    EXPECT_EQ(texto("B6"), "03/2024");
    EXPECT_EQ(texto("A8") + "|" + texto("B8") + "|" + texto("C8") + "|" + texto("D8") + "|" +
                  texto("E8") + "|" + texto("F8") + "|" + texto("G8"),
              "Código|Nombre|Deuda total|Deuda hasta período|CUIL incorrecto|CBU "
              "incorrecta|Cód. cobranza");
    EXPECT_TRUE(h["G8"].negrita);
    EXPECT_EQ(texto("A10"), a);
    EXPECT_EQ(texto("C10"), "150");
    EXPECT_EQ(texto("D10"), "100");
    EXPECT_FALSE(h["C10"].esTexto);
    EXPECT_EQ(h["C10"].formato, "0.00");
    EXPECT_EQ(texto("B11"), "O'BRIEN ÑUÑEZ, JUAN");
    EXPECT_EQ(texto("E11"), "(Vacío)");
    EXPECT_EQ(texto("D11"), "10.5");
    EXPECT_EQ(h.count("A12"), 0u);
    EXPECT_EQ(texto("B13"), "Total");
    EXPECT_EQ(texto("C13"), "160.5");
    EXPECT_EQ(texto("D13"), "110.5");
    EXPECT_TRUE(h["C13"].negrita);
}

TEST_F(DeudasTest, PedidosQueNoEscribenArchivo)
{
    const QString dep = Dependencia("CERRADA");
    Deuda(SocioDe(dep, "ALVAREZ"), 10000, QDate(2024, 1, 5));
    struct Caso
    {
        QString dependencia, periodo, mensaje;
    } casos[] = {
        {dep, "202402", "El período indicado está cerrado"},
        {dep, "203001", "El periodo indicado no existe"},
        {"99999999", "202403", "La dependencia 99999999 no existe"},
        {dep, "202413", ""}, // not a period: the period's own message
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.dependencia + " " + c.periodo).toStdString());
        const QString ruta = carpeta.filePath("no.xlsx");
        try {
            GuardarListadoDeudas(*mutual, c.dependencia, c.periodo, false, ruta);
            ADD_FAILURE() << "sin error";
        } catch (const Exception &e) {
            if (!c.mensaje.isEmpty())
                EXPECT_EQ(e.Mensaje(), c.mensaje);
            else
                EXPECT_FALSE(e.Mensaje().isEmpty());
        }
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

TEST_F(DeudasTest, UnaDependenciaDeMuchosItemsNoLlenaLaTablaTemporal)
{
    // The open items of a large employer do not fit in a memory table of the server's size
    // for them (here made small, as any employer of thousands of members makes it).
    const QString dep = Dependencia("GRANDE");
    const QString s = SocioDe(dep, "MUCHOS");
    QList<Linea> lineas;
    for (int cuota = 1; cuota <= 600; ++cuota)
        lineas.append({"CC_DPRESTAMO", 'D', 1000, QString(), cuota});
    Comprobante("TCOM_ODINERO", s, QDate(2024, 3, 1), lineas);
    mutual->Ejecutar("SET SESSION max_heap_table_size=16384");
    TListadoDeudas l(*mutual, dep, "202403", false);
    EXPECT_NO_THROW(l.Generar());
    mutual->Ejecutar("SET SESSION max_heap_table_size=DEFAULT");
    ASSERT_EQ(l.Filas().size(), 1u);
    EXPECT_EQ(l.TotalPeriodo(), Currency::DesdeCentavos(600000));
}

TEST_F(DeudasTest, InformeDelListado)
{
    const QString dep = Dependencia("HOSPITAL O'HIGGINS");
    const QString a = SocioDe(dep, "ÑÁÑEZ");
    Deuda(a, 10000, QDate(2024, 3, 5));
    Deuda(a, 5000, QDate(2024, 4, 5));
    const QString b = SocioDe(dep, "ZAPATA", "20123456780", kCbu1, QString());
    Ejecutar("update socios set codigo_cobranza='K' where id_analitica='" + b + "'");
    TListadoDeudas l(*mutual, dep, "202403", false);
    l.Generar();
    l.Momento = QDateTime(QDate(2024, 3, 20), QTime(10, 15, 0));
    QString volcado = l.Informe().Componer().Volcar();
    volcado.replace(a, "SOCIO_A").replace(b, "SOCIO_B");
    QFile golden(QStringLiteral(TEST_DATA_DIR "/dorados/listado_deudas.txt"));
    const QString esperado =
        golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    if (volcado != esperado) {
        QFile f("listado_deudas.txt");
        if (f.open(QIODevice::WriteOnly))
            f.write(volcado.toUtf8());
        ADD_FAILURE() << "el volcado difiere de dorados/listado_deudas.txt; el obtenido quedó en "
                      << QDir::current().filePath("listado_deudas.txt").toStdString();
    }
}
