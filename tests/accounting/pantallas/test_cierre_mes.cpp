// The month-close screen on the offscreen platform: the period's check, "Verificar" and
// "Grabar" with their messages, the list of what holds the close back painted as PDF, and
// option 19 of the closing category.
#include "accounting/URegistroContabilidad.h"
#include "accounting/fCierreMes.h"
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"
#include "shell/UCategorias.h"
#include "ui/UImpresionQt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <QtTest/QTest>

namespace {

// Runs an external program and waits up to 60 s. If it times out, fails to finish or exits
// non-zero, it records a non-fatal failure with its stderr and returns an empty string. Otherwise
// it returns stdout decoded as UTF-8.
QString Programa(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString()
                      << " falló: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of the page's text as pdftotext reads them, and each word's box in millimetres from
// the paper's corner.
struct TPaginaPdf
{
    // Non-blank lines. simplified() collapses the column padding that -layout adds, so a row reads
    // as words separated by single spaces.
    QStringList lineas;
    // A multimap because a word such as "1" can appear more than once; value() then yields only
    // one of its boxes.
    QMultiMap<QString, QRectF> palabras;
    // Page width and height in points as pdftotext prints them, e.g. "612.000000x792.000000".
    QString tamano;
};

// Runs pdftotext twice. -layout gives the text lines; -bbox gives XHTML whose page and word
// elements carry coordinates in points. Dividing by 72/25.4 turns those into millimetres, so xMin
// 18 pt becomes 6.35 mm.
TPaginaPdf LeerPdf(const QString &pdf)
{
    TPaginaPdf r;
    for (const QString &l : Programa("pdftotext", {"-layout", pdf, "-"}).split('\n'))
        if (!l.trimmed().isEmpty())
            r.lineas << l.simplified();
    constexpr double PtPorMm = 72.0 / 25.4;
    QXmlStreamReader xml(Programa("pdftotext", {"-bbox", pdf, "-"}));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // The attributes are copied before readElementText(), which moves the reader past the
            // element.
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("page"))
                r.tamano = a.value("width").toString() + "x" + a.value("height").toString();
            if (xml.name() != QLatin1String("word"))
                continue;
            const QRectF caja(
                QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()) / PtPorMm,
                QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()) / PtPorMm);
            r.palabras.insert(xml.readElementText(), caja);
        }
    return r;
}

class PantallaCierreMes : public ServicioTest
{
protected:
    // Seeds the year 2024 with 202403 open and 202402 closed, employer 00190003 with member
    // 00200001, and plan PPROP. The member holds PPROP but has no amount for any period, which is
    // what the first check reports as missing.
    static void SetUpTestSuite()
    {
        CrearBase();
        base->EjecutarScript(
            "insert ignore into ejercicios values ('2024','202401','202412','A');"
            "insert ignore into periodos values ('202403','A','2024'), ('202402','C','2024');"
            "insert into dependen (id_analitica, nro_dependencia, descripcion) values "
            "('00190003', '3', 'MUNICIPIO');"
            "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, "
            "nivel) values ('00200001', 'UNO', 'ANA', 'UNO, ANA', '00190003', 5);"
            "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
            "id_cuenta_contable, obtencion_descuento) values "
            "('PPROP', 'Propio', 'P', 1, 1, 0, 0, '00100006', 'M');"
            "insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
            "cuotas_descontadas, fecha_inicio) values ('00200001', 'PPROP', 'PF01', 0, 1, "
            "'2024-01-01');");
    }
};

TEST_F(PantallaCierreMes, VerificarGrabarYVerificarOtraVez)
{
    TfrmCierreMes f;
    f.AsignarMutual(mutual.get());
    f.Preparar({QString()});
    auto *grabar = Control<QPushButton>(&f, "btnGrabar");
    auto *verificar = Control<QPushButton>(&f, "btnVerificar");

    Guion().Limpiar();
    // A closed period gives its message and leaves the employer list disabled.
    f.FijarPeriodo(TPeriodo(QDate(2024, 2, 1)));
    EXPECT_EQ(Guion().Textos(), QStringList{"El período indicado está cerrado"});
    EXPECT_FALSE(Control<QComboBox>(&f, "cmbDependencia")->isEnabled());
    Guion().Limpiar();
    // No year covers 2023, so that period is reported as not existing.
    f.FijarPeriodo(TPeriodo(QDate(2023, 2, 1)));
    EXPECT_EQ(Guion().Textos(), QStringList{"El periodo indicado no existe"});

    f.FijarPeriodo(TPeriodo(QDate(2024, 3, 1)));
    ASSERT_TRUE(f.PeriodoAbierto());
    EXPECT_FALSE(verificar->isEnabled());
    // Choosing an employer is what enables Verificar.
    Control<QComboBox>(&f, "cmbDependencia")->setCurrentIndex(0);
    ASSERT_TRUE(verificar->isEnabled());
    Guion().Limpiar();
    verificar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Faltan asignar importes a las prestaciones fijas"});
    auto *lista = Control<QTableWidget>(&f, "grdPrestaciones");
    ASSERT_EQ(lista->rowCount(), 1);
    // The row joins the plan's description with the member's description.
    EXPECT_EQ(lista->item(0, 0)->text() + " " + lista->item(0, 1)->text(), "Propio UNO, ANA");
    EXPECT_FALSE(grabar->isEnabled());

    // Giving the plan an amount for 202403 clears the only thing holding the close back.
    Ejecutar("insert into planes_periodo (id_plan, id_socio, periodo, importe) values "
             "('PPROP', '00200001', '202403', 25.00)");
    Guion().Limpiar();
    verificar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Importes asignados, puede realizar el cierre"});
    ASSERT_TRUE(grabar->isEnabled());
    Guion().Limpiar();
    grabar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Prestaciones fijas cerradas"});
    // Saving writes one CME voucher and disables Grabar.
    EXPECT_TRUE(f.CierreRealizado());
    EXPECT_FALSE(grabar->isEnabled());
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob = 'CME'"), "1");

    // Another screen for the same period and employer finds the close done.
    TfrmCierreMes otra;
    otra.AsignarMutual(mutual.get());
    otra.Preparar({QString()});
    otra.FijarPeriodo(TPeriodo(QDate(2024, 3, 1)));
    Control<QComboBox>(&otra, "cmbDependencia")->setCurrentIndex(0);
    Guion().Limpiar();
    Control<QPushButton>(&otra, "btnVerificar")->click();
    EXPECT_EQ(Guion().Textos(),
              QStringList{"Cierre de prestaciones fijas ya realizado para este período"});
    EXPECT_FALSE(otra.Verificado());
}

// What holds the close back, previewed on Letter paper: the heading at its places, one line per
// listed benefit with its member, and a name with an apostrophe and an eñe as typed.
TEST_F(PantallaCierreMes, ImprimirPrevisualizaLasPrestacionesSinImporte)
{
    // Adds a second employer whose member has an apostrophe and an eñe and holds two plans,
    // neither with an amount.
    base->EjecutarScript(
        "insert into dependen (id_analitica, nro_dependencia, descripcion) values "
        "('00190009', '9', 'ZONA NORTE');"
        "insert into socios (id_analitica, apellido, nombre, descripcion, iddependencia, nivel) "
        "values ('00200009', 'O''BRIEN', 'ÑANDÚ', 'O''BRIEN, ÑANDÚ', '00190009', 5);"
        "insert into planes (idplan, descripcion, tipo, nivel, nivel_usuario, cuotas, tnav, "
        "id_cuenta_contable, obtencion_descuento) values "
        "('PSEG', 'Seguro de vida', 'P', 1, 1, 0, 0, '00100006', 'T');"
        "insert into planes_socio (id_socio, id_plan, id_comprob, cuotas_total, "
        "cuotas_descontadas, fecha_inicio) values ('00200009', 'PPROP', 'PF09', 0, 1, "
        "'2024-01-01'), ('00200009', 'PSEG', 'PF10', 0, 1, '2024-01-01');");
    TfrmCierreMes f;
    f.AsignarMutual(mutual.get());
    f.Preparar({QString()});
    f.FijarPeriodo(TPeriodo(QDate(2024, 3, 1)));
    auto *imprimir = Control<QPushButton>(&f, "btnImprimir");
    EXPECT_FALSE(imprimir->isEnabled());
    auto *deps = Control<QComboBox>(&f, "cmbDependencia");
    // findData finds the employer by the id stored as the combo entry's data.
    deps->setCurrentIndex(deps->findData("00190009"));
    Control<QPushButton>(&f, "btnVerificar")->click();
    ASSERT_EQ(Control<QTableWidget>(&f, "grdPrestaciones")->rowCount(), 2);
    ASSERT_TRUE(imprimir->isEnabled());

    Informes::TSalidaMemoria salida;
    {
        Informes::TSalidaInstalada instalada(salida);
        imprimir->click();
    }
    // The click leaves exactly one preview in salida.previstos, which is then saved as PDF.
    ASSERT_EQ(salida.previstos.size(), 1u);
    const QString pdf = carpeta.filePath("no-asignadas.pdf");
    TImpresionQt().GuardarPdf(salida.previstos.front(), pdf);
    const TPaginaPdf p = LeerPdf(pdf);
    // 612 × 792 pt is 8.5 × 11 in, Letter paper.
    EXPECT_EQ(p.tamano, "612.000000x792.000000");
    EXPECT_TRUE(p.lineas.contains("PRESTACIONES SIN IMPORTE ASIGNADO DEL PERIODO 03/2024"))
        << p.lineas.join('\n').toStdString();
    EXPECT_TRUE(p.lineas.contains("Prestacion Socio"));
    EXPECT_TRUE(p.lineas.contains("Propio O'BRIEN, ÑANDÚ"));
    EXPECT_TRUE(p.lineas.contains("Seguro de vida"));
    // The page number beside its label.
    ASSERT_TRUE(p.palabras.contains("1"));
    // Tops within 0.5 mm of each other mean the number sits on the same line as "Hoja:".
    EXPECT_NEAR(p.palabras.value("1").top(), p.palabras.value("Hoja:").top(), 0.5);
    EXPECT_NEAR(p.palabras.value("1").left(), 174.55, 1.0);
    // Places from the paper's corner: the left margin is 6.35 mm.
    struct Caso
    {
        const char *palabra;
        double x;
    } casos[] = {{"ORBELIA", 6.35},    {"Hoja:", 159.55}, {"Hora:", 159.55},
                 {"Prestacion", 7.45}, {"Socio", 102.15}, {"O'BRIEN,", 102.15}};
    for (const auto &k : casos) {
        ASSERT_TRUE(p.palabras.contains(k.palabra)) << k.palabra;
        EXPECT_NEAR(p.palabras.value(k.palabra).left(), k.x, 1.0) << k.palabra;
    }
    // The title is centred on the page.
    const QRectF desde = p.palabras.value("PRESTACIONES");
    const QRectF hasta = p.palabras.value("03/2024");
    // Letter is 215.9 mm wide, so the title's span, from its first word's left to its last word's
    // right, must centre near 107.95 mm.
    EXPECT_NEAR((desde.left() + hasta.right()) / 2, 215.9 / 2, 1.5);
    // pdftotext's y grows downwards, so a smaller bottom means the company name is printed above
    // the title.
    EXPECT_LT(p.palabras.value("ORBELIA").bottom(), desde.top());

    // Up and Down in the period step a month.
    QKeyEvent arriba(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(Control<QLineEdit>(&f, "txtPeriodo"), &arriba);
    EXPECT_EQ(f.Periodo(), "202404");
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Control<QLineEdit>(&f, "txtPeriodo"), &abajo);
    EXPECT_EQ(f.Periodo(), "202403");
    // Changing the period with the keys disables Imprimir again until a new check.
    EXPECT_FALSE(imprimir->isEnabled());
}

// A period typed and confirmed with Enter is the one checked; a wrong one is refused and the
// previous period put back. Enter presses no button on the way.
TEST_F(PantallaCierreMes, EnterEnElPeriodo)
{
    TfrmCierreMes f;
    f.AsignarMutual(mutual.get());
    f.Preparar({QString()});
    // The form is shown so focus and key clicks reach the period field.
    f.show();
    auto *periodo = Control<QLineEdit>(&f, "txtPeriodo");
    struct Caso
    {
        // "032024" is taken as 202403 without a message. "132024" is refused with its message and
        // 202403 is kept. In both cases the field ends up showing 03/2024.
        const char *tipeado, *esperado, *mensaje;
    } casos[] = {{"032024", "202403", ""}, {"132024", "202403", "El mes 13 no es válido"}};
    for (const auto &k : casos) {
        Guion().Limpiar();
        periodo->setFocus();
        periodo->selectAll();
        // Leaves the cursor at the start with nothing selected, so the typed digits go in from the
        // first position.
        periodo->home(false);
        QTest::keyClicks(periodo, k.tipeado);
        QTest::keyClick(periodo, Qt::Key_Return);
        EXPECT_EQ(f.Periodo(), k.esperado) << k.tipeado;
        EXPECT_EQ(Guion().Textos().join('|'), QString::fromUtf8(k.mensaje)) << k.tipeado;
        EXPECT_EQ(periodo->text(), "03/2024") << k.tipeado;
    }
    f.hide();
}

TEST_F(PantallaCierreMes, LaOpcion19AbreElCierre)
{
    RegistrarContabilidad();
    TCategoriaCierre categoria;
    EXPECT_NE(dynamic_cast<TfrmCierreMes *>(categoria.Form(19)), nullptr);
}

} // namespace
