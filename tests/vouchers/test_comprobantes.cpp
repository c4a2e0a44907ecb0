// Printable vouchers laid out from the database: the pages each kind composes, the print count
// and what stops a print. The pages painted on PDF are checked in impresos/.
#include "FixtureComprobantes.h"
#include "vouchers/UComprobanteImprimible.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The pages against a golden file of dorados/; a different dump is left in the working folder.
void CompararConGolden(const Informes::TDocumento &doc, const QString &nombre)
{
    QFile golden(QStringLiteral(TEST_DATA_DIR "/dorados/") + nombre);
    const QString esperado =
        golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    const QString volcado = doc.Volcar();
    if (volcado != esperado) {
        QFile f(nombre);
        if (f.open(QIODevice::WriteOnly))
            f.write(volcado.toUtf8());
        ADD_FAILURE() << "el volcado difiere de dorados/" << nombre.toStdString()
                      << "; el obtenido quedó en "
                      << QDir::current().filePath(nombre).toStdString();
    }
}

class ImprimiblesTest : public ComprobantesTest
{
protected:
    // Prints the voucher to the memory output; the documents it was given.
    std::vector<Informes::TDocumento> Imprimir(TComprobanteImprimible &v)
    {
        Informes::TSalidaInstalada instalada(salida);
        salida.impresos.clear();
        v.Imprimir();
        return salida.impresos;
    }
};

TEST_F(ImprimiblesTest, ReciboConTresCopiasYNumeroDeImpresion)
{
    TComprobanteReciboGeneral recibo(*mutual, Recibo);
    auto docs = Imprimir(recibo);
    ASSERT_EQ(docs.size(), 1u);
    const Informes::TDocumento &d = docs[0];
    EXPECT_EQ(d.titulo, "Recibo");
    EXPECT_EQ(d.papel.ancho, 210);
    EXPECT_EQ(d.papel.alto, 175);
    ASSERT_EQ(d.paginas.size(), 3u);
    const QStringList copias[] = {{"ORIGINAL", "PARA EL SOCIO"},
                                  {"DUPLICADO", "PARA ORBELIA"},
                                  {"TRIPLICADO", "CARPETA SOCIO"}};
    for (int p = 0; p < 3; ++p) {
        const QStringList t = Textos(d, p);
        EXPECT_TRUE(t.contains("REC X 0001-00000042/01")) << t.join('|').toStdString();
        EXPECT_TRUE(t.contains(copias[p][0]));
        EXPECT_TRUE(t.contains(copias[p][1]));
        EXPECT_TRUE(t.contains("$ 1234.50"));
        EXPECT_TRUE(t.contains("(Pesos UN MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100)"));
        EXPECT_TRUE(t.contains("GOMEZ, LUIS"));
        EXPECT_TRUE(t.contains("20-12345678-9"));
        EXPECT_TRUE(t.contains("CAJERA"));
        // The application line: a partial payment of the loan's instalment.
        EXPECT_TRUE(t.contains("Pago a cuenta Cuota 1"));
        EXPECT_TRUE(t.contains("03/2026"));
        EXPECT_TRUE(t.contains("01"));
        EXPECT_TRUE(t.contains("OD S 0001-00000007"));
    }
    EXPECT_EQ(Impreso(Recibo), "1");
    docs = Imprimir(recibo);
    EXPECT_TRUE(Textos(docs.at(0), 0).contains("REC X 0001-00000042/02"));
    EXPECT_EQ(Impreso(Recibo), "2");

    TComprobanteReciboGeneral cien(*mutual, ReciboCien);
    docs = Imprimir(cien);
    const QStringList t = Textos(docs.at(0), 0);
    EXPECT_TRUE(t.contains("$ 100.00"));
    EXPECT_TRUE(t.contains("(Pesos CIEN)"));
    // A payment on account not applied to any item.
    EXPECT_TRUE(t.contains("Pago a cuenta sin aplicar"));
    EXPECT_TRUE(t.contains("100.00"));
}

// A voucher that reads no row, or a printer that fails: nothing printed, nothing counted; the
// record is freed either way and the object prints again afterwards.
TEST_F(ImprimiblesTest, SinComprobanteOSinImpresoraNoSeCuenta)
{
    for (const QString &id : {QStringLiteral("001999999999"), QString(ReciboAnulado)}) {
        TComprobanteReciboGeneral r(*mutual, id);
        try {
            Imprimir(r);
            ADD_FAILURE() << "printed " << id.toStdString();
        } catch (const EComprobanteImprimible &e) {
            EXPECT_EQ(e.Mensaje(), "No se encuentra el comprobante " + id);
        }
        EXPECT_TRUE(salida.impresos.empty());
        EXPECT_EQ(r.Datos(), nullptr);
    }
    EXPECT_EQ(Impreso(ReciboAnulado), "0");

    TComprobanteOrdenDinero prestamo(*mutual, Prestamo12);
    salida.falla = "No hay una impresora predeterminada";
    EXPECT_THROW(Imprimir(prestamo), Informes::EImpresion);
    EXPECT_EQ(Impreso(Prestamo12), "0");
    EXPECT_EQ(prestamo.Datos(), nullptr);
    salida.falla.clear();
    EXPECT_EQ(Imprimir(prestamo).size(), 2u);
    EXPECT_EQ(Impreso(Prestamo12), "1");
}

// A loan prints its cash voucher and its discount authorization; the print counts once.
TEST_F(ImprimiblesTest, OrdenDeDineroDosReportes)
{
    TComprobanteOrdenDinero doce(*mutual, Prestamo12);
    const int antes = Impreso(Prestamo12).toInt();
    auto docs = Imprimir(doce);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].titulo, "Comprobante de Caja");
    EXPECT_EQ(docs[1].titulo, "Autorización de Descuento");
    EXPECT_EQ(docs[0].margenes.inferior, 0);
    const QString caja = Todo(docs[0]);
    EXPECT_TRUE(caja.contains("COMPROBANTE DE CAJA"));
    EXPECT_TRUE(
        caja.contains(QStringLiteral("OD S 0001-00000008/%1").arg(antes + 1, 2, 10, QChar('0'))));
    EXPECT_TRUE(caja.contains("15/10/2004"));
    EXPECT_TRUE(caja.contains("$ 1000.00"));
    EXPECT_TRUE(caja.contains("(Pesos UN MIL)"));
    EXPECT_TRUE(caja.contains("001234")) << "the file number as six digits";
    EXPECT_TRUE(caja.contains("MINISTERIO DE SALUD"));
    EXPECT_FALSE(caja.contains("DETALLE")) << "handed over whole: no detail of values";
    const QString aut = Todo(docs[1]);
    EXPECT_TRUE(aut.contains("12 cuotas de $ 100.00 (12 cuotas de Pesos CIEN cada una)"))
        << aut.toStdString();
    EXPECT_TRUE(aut.contains("Noviembre | / | 2004 | Diciembre | / | 2004 | Enero | / | 2005"));
    EXPECT_TRUE(aut.contains("Octubre | / | 2005"));
    EXPECT_FALSE(aut.contains("Noviembre | / | 2005"));
    EXPECT_EQ(Impreso(Prestamo12), QString::number(antes + 1));

    TComprobanteOrdenDinero cuatro(*mutual, Prestamo4);
    docs = Imprimir(cuatro);
    const QString aut4 = Todo(docs.at(1));
    EXPECT_TRUE(aut4.contains("Noviembre | / | 2004 | Diciembre | / | 2004 | Enero | / | 2005 | "
                              "Febrero | / | 2005 | "));
    EXPECT_FALSE(aut4.contains("Marzo"));
    const QString caja4 = Todo(docs.at(0));
    EXPECT_TRUE(caja4.contains("DETALLE"));
    EXPECT_TRUE(caja4.contains("Gastos de otorgamiento | $ 20.00"));
    // Both bar codes carry the voucher's id (its digits: bars on both reports).
    for (const auto &d : docs) {
        int barras = 0;
        for (const auto &e : d.paginas[0].elementos)
            if (auto *c = std::get_if<Informes::TCaja>(&e); c && c->relleno)
                ++barras;
        EXPECT_GT(barras, 10) << d.titulo.toStdString();
    }
}

// Amounts in words through the common function, "UN MIL" included; the figures with two
// decimals.
TEST_F(ImprimiblesTest, ImportesEnLetrasYNumeros)
{
    const struct
    {
        const char *importe, *letras, *numeros;
    } casos[] = {
        {"1500.50", "Pesos UN MIL QUINIENTOS CON 50/100", "$ 1500.50"},
        {"1234.5", "Pesos UN MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100", "$ 1234.50"},
        {"100", "Pesos CIEN", "$ 100.00"},
        {"2000000.07", "Pesos DOS MILLONES CON 07/100", "$ 2000000.07"},
    };
    for (const auto &c : casos) {
        const Currency v = *Currency::DesdeTexto(c.importe);
        EXPECT_EQ(PesosEnLetras(v), c.letras);
        EXPECT_EQ(ImporteConSigno(v), c.numeros);
    }
}

// Two designs item by item: the receipt with its application table and the loan's discount
// authorization with its months and detail of values.
TEST_F(ImprimiblesTest, DisenosContraDorados)
{
    Informes::TSalidaInstalada instalada(salida);
    // Their first print, whatever the other tests printed.
    Ejecutar(QStringLiteral("update comprobantes set impreso=0 where id_comprob in ('%1', '%2')")
                 .arg(Recibo, Prestamo4));
    TComprobanteReciboGeneral recibo(*mutual, Recibo);
    recibo.FechaImpresion = QDate(2026, 3, 5);
    recibo.GuardarPdf("recibo.pdf");
    TComprobanteOrdenDinero prestamo(*mutual, Prestamo4);
    prestamo.FechaImpresion = QDate(2004, 10, 15);
    prestamo.GuardarPdf("prestamo.pdf");
    ASSERT_EQ(salida.pdfs.size(), 2u);
    // Only the first copy of the receipt: the others differ in their copy texts.
    Informes::TDocumento primera = salida.pdfs[0].second;
    primera.paginas.resize(1);
    CompararConGolden(primera, "recibo.txt");
    CompararConGolden(salida.pdfs[1].second, "orden_dinero.txt");
}

TEST_F(ImprimiblesTest, MesesDeLasCuotas)
{
    const struct
    {
        int mes, anio, i;
        const char *nombre, *anioTexto;
    } casos[] = {{11, 2004, 0, "Noviembre", "2004"}, {11, 2004, 1, "Diciembre", "2004"},
                 {11, 2004, 2, "Enero", "2005"},     {11, 2004, 3, "Febrero", "2005"},
                 {1, 2026, 11, "Diciembre", "2026"}, {12, 2026, 12, "Diciembre", "2027"}};
    for (const auto &c : casos) {
        EXPECT_EQ(MesCuota(c.mes, c.anio, c.i), c.nombre);
        EXPECT_EQ(AnioCuota(c.mes, c.anio, c.i), c.anioTexto);
    }
    EXPECT_EQ(MesCuota(0, 2026, 0), "");
}

// The cancellation receipt: per instalment its original value and the value after interest
// and recovered costs off and cancellation costs on; every row of the group counts.
TEST_F(ImprimiblesTest, ReciboDeCancelacion)
{
    TComprobanteReciboCancelacion c(*mutual, Cancelacion);
    auto docs = Imprimir(c);
    ASSERT_EQ(docs.at(0).paginas.size(), 3u);
    const QStringList t = Textos(docs[0], 1);
    EXPECT_TRUE(t.contains("PO X 0001-00000005/01"));
    EXPECT_TRUE(t.contains("DUPLICADO"));
    EXPECT_TRUE(t.contains("PARA ORBELIA"));
    const int fila = int(t.indexOf("Préstamo 6 cuotas"));
    ASSERT_GE(fila, 0) << t.join('|').toStdString();
    EXPECT_EQ(t.mid(fila, 6), QStringList({"Préstamo 6 cuotas", "04/2026", "01",
                                           "OD S 0001-00000010", "100.00", "84.00"}));
    EXPECT_TRUE(t.contains("(Pesos OCHENTA Y CUATRO)"));
    EXPECT_TRUE(Textos(docs[0], 0).contains("PARA EL SOCIO"));
    EXPECT_TRUE(Textos(docs[0], 2).contains("CARPETA SOCIO"));

    TComprobanteReciboCancelacion sinSocio(*mutual, CancelacionSinSocio);
    try {
        Imprimir(sinSocio);
        ADD_FAILURE();
    } catch (const EComprobanteReciboCancelacion &e) {
        EXPECT_EQ(e.Mensaje(), "No se encuentra el socio");
    }
    EXPECT_TRUE(salida.impresos.empty());
    EXPECT_EQ(Impreso(CancelacionSinSocio), "0");
}

// A fixed benefit prints its initial amount with its end date, term and replaced order; a
// later amount chosen prints from that period, in words of its own, without counting.
TEST_F(ImprimiblesTest, PrestacionFijaImporteElegido)
{
    TComprobantePrestacionFija p(*mutual, Prestacion);
    QList<TAsignacionImportePeriodo> vistos;
    int eleccion = 0; // 0: initial, 1: the later amount, 2: do not print
    p.OnElegirImporte = [&](const QList<TAsignacionImportePeriodo> &pasos, bool &imprimir,
                            TPeriodo &periodo, bool &inicial) {
        vistos = pasos;
        EXPECT_TRUE(inicial);
        imprimir = eleccion != 2;
        if (eleccion == 1) {
            periodo = pasos.last().Periodo;
            inicial = false;
        }
    };
    auto docs = Imprimir(p);
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].Periodo.Texto(), "202601");
    EXPECT_EQ(vistos[1].Importe.Texto(2), "175.25");
    QString t = Todo(docs.at(0));
    EXPECT_TRUE(t.contains("PF S 0001-00000004/01"));
    EXPECT_TRUE(t.contains("$ 150.00 | (Pesos CIENTO CINCUENTA)"));
    EXPECT_TRUE(t.contains("a partir del  | 01/01/2026 | hasta el | 31/12/2026 | por un plazo de "
                           "| 2 meses"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("Reemplaza a: | PF S 0001-00000003"));
    EXPECT_EQ(Impreso(Prestacion), "1");

    eleccion = 1;
    t = Todo(Imprimir(p).at(0));
    EXPECT_TRUE(t.contains("$ 175.25 | (Pesos CIENTO SETENTA Y CINCO CON 25/100)"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("a partir del  | 01/03/2026"));
    EXPECT_FALSE(t.contains("hasta el"));
    EXPECT_FALSE(t.contains("Reemplaza a:"));
    EXPECT_FALSE(t.contains("por un plazo de"));
    EXPECT_EQ(Impreso(Prestacion), "1");

    eleccion = 2;
    EXPECT_TRUE(Imprimir(p).empty());
    EXPECT_EQ(Impreso(Prestacion), "1");
}

// A file number that is not a number prints as stored; a CUIL of the wrong length prints
// blank; one page per benefit row and per news row, the term hidden without a term.
TEST_F(ImprimiblesTest, LegajoYCuilQueNoSeFormatean)
{
    TComprobantePrestacionFija p(*mutual, PrestacionRara);
    auto docs = Imprimir(p);
    ASSERT_EQ(docs.at(0).paginas.size(), 2u);
    for (int pg = 0; pg < 2; ++pg) {
        const QStringList t = Textos(docs[0], pg);
        const int legajo = int(t.indexOf("Legajo/Ficha:"));
        ASSERT_GE(legajo, 0);
        EXPECT_EQ(t.mid(legajo, 4), QStringList({"Legajo/Ficha:", "A-77", "CUIL:", ""}));
        EXPECT_FALSE(t.contains("por un plazo de"));
        EXPECT_TRUE(t.contains("$ 80.00"));
    }
    EXPECT_EQ(Impreso(PrestacionRara), "1");
    EXPECT_EQ(LegajoImpreso("1234"), "001234");
    EXPECT_EQ(LegajoImpreso(" 12 "), "000012");
    EXPECT_EQ(LegajoImpreso("12-B"), "12-B");
    EXPECT_EQ(CuilImpreso("20123456789"), "20-12345678-9");
    EXPECT_EQ(CuilImpreso("2012345678"), "");
    EXPECT_EQ(CuilImpreso("201234567890"), "");
}

TEST_F(ImprimiblesTest, OrdenDePagoYReversion)
{
    TComprobanteOrdenPago op(*mutual, OrdenPago);
    auto docs = Imprimir(op);
    ASSERT_EQ(docs.at(0).paginas.size(), 3u);
    QString t = Todo(docs[0]);
    EXPECT_TRUE(t.contains("ORDEN DE PAGO"));
    EXPECT_TRUE(t.contains("OP X 0001-00000009/01"));
    EXPECT_TRUE(t.contains("Señor/es: | LIBRERIA CENTRAL"));
    EXPECT_TRUE(t.contains("Domicilio: | Av. Corrientes 1234"));
    EXPECT_TRUE(t.contains("Recibimos de ORBELIA la suma de  | Pesos CINCUENTA |"));
    EXPECT_TRUE(t.contains("Pago de | Proveedores | Proveedor | 00500001 | LIBRERIA CENTRAL | "
                           "$ 50.00"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("Resmas de papel"));
    EXPECT_FALSE(t.contains("PARA ORBELIA")) << "the receiver of the copy is hidden";
    EXPECT_EQ(Impreso(OrdenPago), "1");

    TComprobanteReversionBancaria rb(*mutual, Reversion);
    t = Todo(Imprimir(rb).at(0));
    EXPECT_TRUE(t.contains("NOTA DE DEBITO"));
    EXPECT_TRUE(t.contains("ND X 0001-00000011/01"));
    EXPECT_TRUE(t.contains("Código: | 00300001"));
    EXPECT_TRUE(t.contains("Su orden de Reversión Bancaria: | Pesos SETENTA Y CINCO CON 10/100"));
    EXPECT_TRUE(t.contains("$ 75.10"));
}

TEST_F(ImprimiblesTest, OrdenDeCompraSinTasas)
{
    TComprobanteOrdenCompra oc(*mutual, OrdenCompra);
    auto docs = Imprimir(oc);
    ASSERT_EQ(docs.size(), 2u);
    const QString orden = Todo(docs[0]);
    // The long title on two lines beside the heading, clear of the date.
    EXPECT_TRUE(orden.contains("ORDEN DE COMPRA | PARA EL COMERCIO")) << orden.toStdString();
    EXPECT_TRUE(orden.contains("OC S 0001-00000021/01"));
    EXPECT_TRUE(orden.contains("3 cuotas de $ 50.00"));
    EXPECT_TRUE(orden.contains("(3 cuotas de CINCUENTA cada una)"));
    EXPECT_TRUE(orden.contains("Mayo/2026"));
    EXPECT_TRUE(orden.contains("LIBRERIA CENTRAL"));
    EXPECT_TRUE(orden.contains("Documento: | Documento Nacional de Identidad 22333444"));
    const QString aut = Todo(docs[1]);
    EXPECT_TRUE(aut.contains("Mayo | / | 2026 | Junio | / | 2026 | Julio | / | 2026"));
    EXPECT_FALSE(aut.contains("Total otorgado"));
    EXPECT_EQ(Impreso(OrdenCompra), "1");
}

// The field callbacks: names in any case, unknown names and pipelines answer nothing, and
// nothing is answered once the record is freed.
TEST_F(ImprimiblesTest, CamposPorNombre)
{
    TComprobanteReciboGeneral r(*mutual, ReciboCien);
    const int antes = Impreso(ReciboCien).toInt();
    QString numero, desconocido, otro;
    struct TEspia : Informes::ISalida
    {
        std::function<void()> al;
        void Imprimir(const Informes::TDocumento &) override { al(); }
        void VistaPrevia(const Informes::TDocumento &, QWidget *) override {}
        void GuardarPdf(const Informes::TDocumento &, const QString &) override {}
    } espia;
    espia.al = [&] {
        numero = r.Campo("jitpipelinerecibogeneral", "nroRECIBO", 2);
        desconocido = r.Campo("jitPipelineReciboGeneral", "NoExiste", 0);
        otro = r.Campo("jitPipelineOrdenPago", "NroRecibo", 0);
    };
    Informes::TSalidaInstalada instalada(espia);
    r.Imprimir();
    EXPECT_EQ(numero, QStringLiteral("REC X 0001-00000043/%1").arg(antes + 1, 2, 10, QChar('0')));
    EXPECT_EQ(desconocido, "");
    EXPECT_EQ(otro, "");
    EXPECT_EQ(r.Campo("jitPipelineReciboGeneral", "NroRecibo", 0), "");
}

// Preview and PDF show the same pages and count nothing; the PDF of a loan holds both reports.
TEST_F(ImprimiblesTest, VistaPreviaYPdfNoCuentan)
{
    Informes::TSalidaInstalada instalada(salida);
    TComprobanteOrdenCompra oc(*mutual, OrdenCompra);
    const QString antes = Impreso(OrdenCompra);
    oc.VistaPrevia();
    oc.GuardarPdf(carpeta.filePath("oc.pdf"));
    EXPECT_EQ(salida.previstos.size(), 2u);
    ASSERT_EQ(salida.pdfs.size(), 1u);
    EXPECT_EQ(salida.pdfs[0].second.paginas.size(), 2u);
    EXPECT_EQ(Impreso(OrdenCompra), antes);
    EXPECT_EQ(CrearComprobanteImprimible(*mutual, "OCO", OrdenCompra) != nullptr, true);
    EXPECT_EQ(CrearComprobanteImprimible(*mutual, "CHQ", OrdenCompra), nullptr);
}

} // namespace
