// The listing of issued cheques: what each row shows, the vouchers a cheque paid, the empty
// selection, and the workbook.
#include "FixtureCheques.h"
#include "treasury/UListadoChequesEmitidos.h"

#include <QFile>
#include <QProcess>

class ListadoTest : public ChequesTest
{
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        Ejecutar("delete from asientos");
        Ejecutar("delete from cheques_emitidos_analiticas");
        Ejecutar("delete from comprobantes");
    }

    void Numerar(const QString &cheque, int numero, const QString &impresion)
    {
        Ejecutar(QStringLiteral("update comprobantes set letra_comprob='A', nro_comprob=%1, "
                                "fecha_ultima_impresion=%2 where id_comprob='%3'")
                     .arg(numero)
                     .arg(impresion.isEmpty() ? "NULL" : "'" + impresion + "'", cheque));
    }
};

TEST_F(ListadoTest, FilasDependenciaYComprobantesAplicados)
{
    const QDate d(2024, 3, 5);
    const QString socio = Cheque("1500.50", "PEREZ, JUAN", d, d);
    const QString proveedor = Cheque("200.00", "LIBRERIA", d, d, "PRV", "00400001");
    const QString sinRegistro = Cheque("35.10", "SIN REGISTRO", d, d);
    Ejecutar("delete from cheques_emitidos_analiticas where id_comprob='" + sinRegistro + "'");
    Cheque("999.00", "SIN NUMERO", d, d); // never printed: not listed
    Numerar(socio, 1001, "2024-03-06");
    Numerar(proveedor, 1002, "2024-03-06");
    Numerar(sinRegistro, 7, ""); // numbered by hand: no print date

    TListadoChequesEmitidos l(*mutual, TListadoChequesEmitidos::FechaEmision,
                              TListadoChequesEmitidos::Informe, QDate(2024, 3, 1),
                              QDate(2024, 3, 31), QString());
    l.Cargar();
    QStringList filas;
    for (const TItemImpresion &i : l.Items()) {
        QStringList ap;
        for (const TAplicacionCheque &a : i.Aplicaciones)
            ap << a.Comprobante.section(' ', 0, 0) + " " + a.Importe;
        filas << QStringList{i.Banco,   i.NumeroCheque, i.FechaEmision, i.FechaUltimaImpresion,
                             i.Importe, i.Destinatario, i.Dependencia,  ap.join(", ")}
                     .join('|');
    }
    EXPECT_EQ(filas,
              (QStringList{"BANCO DE PRUEBA|A 7|05/03/2024||35.10|SIN REGISTRO|N/D|OD 35.10",
                           "BANCO DE PRUEBA|A 1001|05/03/2024|06/03/2024|1500.50|PEREZ, "
                           "JUAN|LEGISLATURA|OD 1500.50",
                           "BANCO DE PRUEBA|A 1002|05/03/2024|06/03/2024|200.00|LIBRERIA|N/A|OD "
                           "200.00"}));
    EXPECT_EQ(l.Total(), Currency::DesdeCentavos(173560));

    // A cheque that paid a payment classification lists what the classification applied to,
    // and what a money order applied to, with credit amounts negative.
    const QString origen = Origen(socio);
    Ejecutar("update comprobantes set id_tipo_comprob='CPS' where id_comprob='" + origen + "'");
    const QString od = Cheque("80.00", "X", d, d); // stands for a money order with its own items
    const QString odOrigen = Origen(od);
    Ejecutar("update asientos set comprob_origen='" + origen + "' where comprob_origen='" +
             odOrigen + "' and apl_comprob='" + odOrigen + "'");
    Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
             "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
             "importe, apl_comprob, apl_cuota) select '" +
             odOrigen + "', 9, '" + odOrigen +
             "', 1, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, 'H', 80, '" +
             proveedor + "', 1 from asientos where comprob_origen='" + origen + "' and nro_pase=1");
    Ejecutar("insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
             "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
             "importe, apl_comprob, apl_cuota) select '" +
             odOrigen + "', 10, '" + odOrigen +
             "', 1, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, 'D', 80, '" +
             odOrigen + "', 1 from asientos where comprob_origen='" + origen + "' and nro_pase=1");
    verificarBalance = false; // the ledger above is shaped only for the listing
    TListadoChequesEmitidos l2(*mutual, TListadoChequesEmitidos::FechaImpresion,
                               TListadoChequesEmitidos::Informe, QDate(2024, 3, 6),
                               QDate(2024, 3, 6), kBanco);
    l2.Cargar();
    ASSERT_EQ(l2.Items().size(), 2);
    QStringList ap;
    for (const TAplicacionCheque &a : l2.Items()[0].Aplicaciones)
        ap << a.Importe;
    // The classification's own item, then for the money order the two cheques it applied to
    // (credits, so negative) and the money order itself.
    EXPECT_EQ(ap, (QStringList{"1500.50", "-200.00", "-80.00", "80.00"}));
    // The report: A4 landscape, the applied vouchers stretching the cheque's row. The clock of
    // the header is left out of the comparison.
    QStringList volcado = l2.ArmarInforme().Componer().Volcar().split('\n');
    volcado.removeIf(
        [](const QString &l) { return l.contains("Fecha: ") || l.contains("Hora: "); });
    QFile dorado(QStringLiteral(TEST_DATA_DIR "/dorados/listado_cheques.txt"));
    ASSERT_TRUE(dorado.open(QIODevice::ReadOnly));
    EXPECT_EQ(volcado.join('\n'), QString::fromUtf8(dorado.readAll()));
}

TEST_F(ListadoTest, SinChequesYPlanilla)
{
    TListadoChequesEmitidos vacio(*mutual, TListadoChequesEmitidos::FechaDeposito,
                                  TListadoChequesEmitidos::Informe, QDate(2024, 3, 1),
                                  QDate(2024, 3, 31), QString());
    try {
        vacio.Cargar();
        FAIL();
    } catch (const ENoHayChequesEmitidos &e) {
        EXPECT_EQ(e.Mensaje(), "No se han emitido cheques en el período indicado");
    }
    TListadoChequesEmitidos sinArchivo(*mutual, 0, TListadoChequesEmitidos::Archivo, QDate(),
                                       QDate(), QString());
    EXPECT_THROW(sinArchivo.Cargar(), EFaltaNombreArchivo);

    const QDate d(2024, 3, 5);
    const QString c = Cheque("1500.50", "PEREZ, JUAN", d, d);
    Numerar(c, 1001, "2024-03-06");
    Numerar(Cheque("9.99", "OTRO", d, d), 1002, "");
    const QString ruta = carpeta.filePath("cheques.xlsx");
    TListadoChequesEmitidos l(*mutual, TListadoChequesEmitidos::FechaDeposito,
                              TListadoChequesEmitidos::Archivo, QDate(2024, 3, 5),
                              QDate(2024, 3, 5), kBanco, ruta);
    l.Generar();
    QProcess p;
    p.start("unzip", {"-p", ruta, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(p.waitForFinished());
    const QString hoja = QString::fromUtf8(p.readAllStandardOutput());
    // Row 1 is the first cheque: no heading row; column C is empty, F the amount.
    EXPECT_TRUE(hoja.contains(R"(<c r="A1")")) << hoja.toStdString();
    EXPECT_FALSE(hoja.contains(R"(<c r="C)"));
    EXPECT_TRUE(hoja.contains(R"(<c r="F1")"));
    EXPECT_TRUE(hoja.contains("<v>1500.5</v>"));
    EXPECT_TRUE(hoja.contains(R"(<c r="A2")")); // the date cell stays blank, with its format
    EXPECT_FALSE(hoja.contains(R"(<c r="A2" s="1"><v>)"));
    p.start("unzip", {"-p", ruta, "xl/workbook.xml"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count("<sheet "), 3);
    p.start("unzip", {"-p", ruta, "xl/sharedStrings.xml"});
    ASSERT_TRUE(p.waitForFinished());
    const QString textos = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(textos.contains(">1001<"));
    EXPECT_TRUE(textos.contains("PEREZ, JUAN"));
    EXPECT_TRUE(textos.contains("LEGISLATURA"));
}
