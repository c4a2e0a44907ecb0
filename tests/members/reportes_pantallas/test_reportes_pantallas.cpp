// The member reports' screens on the offscreen platform: the parametrised report's form
// (option 83, its filters, "Generar" with the progress window, cancelled and failed), the
// "Imprimir" entry of the complete report, and the complete report of a demo member painted
// on a PDF file and read back with poppler-utils. The report's rules are tested on their logic
// units (../test_reportes.cpp).
#include "FixtureSocios.h"
#include "common/Pantallas.h"

#include "common/BaseDePrueba.h"
#include "members/URegistroReportesSocios.h"
#include "members/UReporteSocio.h"
#include "members/fReporteParametrizadoSocios.h"
#include "members/fReportesSocio.h"
#include "platform/USalidaInformes.h"
#include "shell/UCategorias.h"
#include "ui/UPintorInformes.h"
#include "ui/URegistroForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Looks up a check box of the form by its object name through Control, so a test can read its
// caption, its checked state and whether it is enabled.
QCheckBox *Check(QWidget *form, const QString &nombre)
{
    return Control<QCheckBox>(form, nombre);
}

// Runs an external program and returns its standard output read as UTF-8. A program that has not
// finished within 60000 ms (one minute), or that exits with a code other than 0, records a
// non-fatal gtest failure with its standard error and yields an empty string. The caller's later
// contains checks then fail as well, instead of the whole test aborting.
QString Correr(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // If waitForFinished times out, the || short-circuits and exitCode is never read from a
    // process that is still running.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString()
                      << " falló: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The object names of the four debt columns plus the only-with-debt filter. The tests expect all
// five to be enabled and checked together when chDeuda is checked, and to be disabled together
// when it is cleared.
const QStringList kDeudas = {"chDatoDeudaDevengada", "chDatoDeudaHaberes",
                             "chDatoDeudaDebitoAutomatico", "chDatoDeudaContable",
                             "chSoloConDeuda"};

// A fixture with the parametrised report's form already prepared and shown over the member data of
// SociosTest, so each test starts from the form's initial state.
class PantallaReporte : public SociosTest
{
protected:
    void SetUp() override
    {
        SociosTest::SetUp();
        // Two members with different employers, 00100001 and 00100002. ACOSTA has a birth date and
        // an approved amount of 500.00, while BENITEZ has both NULL, so the report has to write
        // filled values as well as empty ones.
        bd->Ejecutar("insert into socios (id_analitica, apellido, nombre, id_tipo_documento, "
                     "iddependencia, fecha_nacimiento, aprobado) values ('00100041', 'ACOSTA', "
                     "'ANA', '001001', '00100001', '1970-05-20', 500.00), ('00100042', "
                     "'BENITEZ', 'BRUNO', '001001', '00100002', NULL, NULL)");
        // The association is assigned before Preparar, which receives a list holding one empty
        // string. The option-83 path in the first test follows the same order before opening its
        // form.
        form = std::make_unique<TfrmReporteParametrizadoSocios>();
        form->AsignarMutual(mutual.get());
        form->Preparar({QString()});
        form->show();
    }
    void TearDown() override
    {
        // The form is destroyed first, while the association and the database it was given still
        // exist, and only then is the base fixture torn down.
        form.reset();
        SociosTest::TearDown();
    }

    // Owned by the fixture and recreated for each test.
    std::unique_ptr<TfrmReporteParametrizadoSocios> form;
};

} // namespace

TEST_F(PantallaReporte, LaOpcion83AbreLaPantallaEnSuEstadoInicial)
{
    // Registers the report forms by class name, so the collection category can build option 83.
    RegistrarReportesSocios();
    EXPECT_TRUE(TRegistroForms::Registrado("TfrmReporteParametrizadoSocios"));
    TCategoriaCobranzas categoria;
    // Form(83) returns the form registered for option 83. The dynamic_cast both checks that it is
    // the parametrised report and gives access to AsignarMutual.
    auto *f = dynamic_cast<TfrmReporteParametrizadoSocios *>(categoria.Form(83));
    ASSERT_NE(f, nullptr);
    f->AsignarMutual(mutual.get());
    bool abierta = false;
    // Runs when the form opens modally. It records whether the window that opened is f, checks its
    // title and presses btnSalir, so that AbrirFormPorId can return and the checks below can
    // inspect the closed form.
    AlAbrirseModal([&](QWidget *w) {
        abierta = w == f;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte Parametrizado de Socios"));
        Click(w, "btnSalir");
    });
    categoria.AbrirFormPorId(83, {QString()});
    EXPECT_TRUE(abierta);

    // Every column but the debts checked; active members only; no employer, no debt.
    for (const auto &d : ColumnasReporte()) {
        // Each column's check box is named chDato followed by the column's name. Its caption is
        // the column's caption, and only the debt columns start out unchecked and disabled.
        QCheckBox *ch = Check(f, "chDato" + d.nombre);
        EXPECT_EQ(ch->text(), d.caption);
        EXPECT_EQ(ch->isChecked(), !d.deuda) << d.nombre.toStdString();
        EXPECT_EQ(ch->isEnabled(), !d.deuda) << d.nombre.toStdString();
    }
    EXPECT_TRUE(Check(f, "chSociosActivos")->isChecked());
    EXPECT_FALSE(Check(f, "chDependencia")->isChecked());
    auto *cb = Control<QComboBox>(f, "cbDependencia");
    EXPECT_FALSE(cb->isEnabled());
    // -1: no employer is chosen until the user picks one.
    EXPECT_EQ(cb->currentIndex(), -1);
    ASSERT_EQ(cb->count(), 2);
    EXPECT_EQ(cb->itemText(0), QStringLiteral("Gobierno de la Ciudad"));
    EXPECT_EQ(Control<QComboBox>(f, "cbMes")->itemText(10), QStringLiteral("Noviemrbe"));
}

TEST_F(PantallaReporte, LosFiltrosHabilitanSusControles)
{
    // Checking chDependencia enables the employer combo, but it still has no selection.
    Click(form.get(), "chDependencia");
    EXPECT_TRUE(Control<QComboBox>(form.get(), "cbDependencia")->isEnabled());
    // An employer must be chosen: the report does not start, no file is asked for.
    Click(form.get(), "btnGenerar");
    // Guion().Ultimo() is the last scripted message box. A null pointer would mean the form showed
    // none.
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, QStringLiteral("Debe seleccionar una dependencia"));
    EXPECT_EQ(Guion().Ultimo()->titulo, QStringLiteral("Reporte Parametrizado de Socios"));
    // A validation message leaves the form open so the user can correct the choice.
    EXPECT_TRUE(form->isVisible());
    Click(form.get(), "chDependencia");
    EXPECT_FALSE(Control<QComboBox>(form.get(), "cbDependencia")->isEnabled());

    Click(form.get(), "chDeuda");
    for (const QString &n : kDeudas) {
        EXPECT_TRUE(Check(form.get(), n)->isEnabled()) << n.toStdString();
        EXPECT_TRUE(Check(form.get(), n)->isChecked()) << n.toStdString();
    }
    // cbMes is zero-based, so its index plus one is the month. The period starts at today's month
    // and year.
    EXPECT_EQ(Control<QComboBox>(form.get(), "cbMes")->currentIndex() + 1,
              QDate::currentDate().month());
    EXPECT_EQ(Control<QSpinBox>(form.get(), "sbAnio")->value(), QDate::currentDate().year());
    // Opciones() reads the options back from the controls. With chDeuda checked, every debt column
    // is written and only members with debt are kept.
    const TOpcionesReporteSocios o = form->Opciones();
    EXPECT_TRUE(o.conDeuda && o.soloConDeuda);
    EXPECT_TRUE(o.Escribe(TColumnaReporte::DeudaDebitoAutomatico));
    Click(form.get(), "chDeuda");
    for (const QString &n : kDeudas)
        EXPECT_FALSE(Check(form.get(), n)->isEnabled()) << n.toStdString();
    EXPECT_FALSE(form->Opciones().conDeuda);
}

TEST_F(PantallaReporte, GenerarEscribeElLibroYTerminaConSuMensaje)
{
    // February 2012 (month index 1). With chSoloConDeuda cleared, both members are listed even
    // though neither has debt.
    Click(form.get(), "chDeuda");
    Control<QComboBox>(form.get(), "cbMes")->setCurrentIndex(1);
    Control<QSpinBox>(form.get(), "sbAnio")->setValue(2012);
    Check(form.get(), "chSoloConDeuda")->setChecked(false);
    // The chooser's answer lacks the extension: it is added.
    Guion().archivos.push_back(carpeta.filePath("socios"));
    Click(form.get(), "btnGenerar");
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, QStringLiteral("El proceso finalizó exitasamente"));
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Informacion);
    // On success the form closes itself.
    EXPECT_FALSE(form->isVisible());
    // An .xlsx file is a zip archive. unzip -p prints the first worksheet's XML to standard
    // output, so its text can be searched.
    const QString hoja =
        Correr("unzip", {"-p", carpeta.filePath("socios.xlsx"), "xl/worksheets/sheet1.xml"});
    // "DEUDA A Febrero/2012" follows from month index 1 and year 2012 set above, and "DEPENDENCIA:
    // TODAS" from leaving chDependencia unchecked.
    for (const char *t : {"DEPENDENCIA: TODAS", "DEUDA A Febrero/2012", "DEUDA CONTABLE", "ACOSTA",
                          "BENITEZ", "TOTAL GENERAL (CONTABLE):"})
        EXPECT_TRUE(hoja.contains(QString::fromUtf8(t))) << t;
}

TEST_F(PantallaReporte, CanceladoEnElProgresoNoDejaLibroNiMensaje)
{
    // Another workstation holds a member's row: the report waits on it while the progress
    // window shows, and is cancelled there.
    std::shared_ptr<CBDAccess> otra;
    // OtroPuesto opens a second connection into otra. Its open transaction updates ACOSTA's row
    // and keeps it until it is rolled back.
    auto otro = OtroPuesto(otra);
    otra->IniciarTransaccion();
    otra->Ejecutar("update socios set observaciones = 'ocupado' where id_analitica = '00100041'");
    Guion().archivos.push_back(carpeta.filePath("socios.xlsx"));
    bool cancelado = false;
    // Runs when the progress window opens, which is recognised by its BarraProgreso child. The
    // cancel is clicked first and only then is the other transaction rolled back, so the report
    // that was waiting on the row finds the cancellation when it resumes.
    AlAbrirseModal([&](QWidget *w) {
        cancelado = w->findChild<QWidget *>("BarraProgreso") != nullptr;
        Click(w, "btnCancelar");
        otra->AnularTransaccion();
    });
    Click(form.get(), "btnGenerar");
    EXPECT_TRUE(cancelado);
    // A cancel shows no message at all, neither success nor error. On failure, the joined texts of
    // any messages are printed.
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join(" | ").toStdString();
    EXPECT_TRUE(form->isVisible());
    // Hidden files are included in the listing, so a partial or temporary file left in the folder
    // would also fail the check.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PantallaReporte, UnLibroQueNoSePuedeEscribirSeInforma)
{
    // A path under folders that do not exist, so the workbook cannot be created.
    Guion().archivos.push_back(carpeta.filePath("no/existe/socios.xlsx"));
    Click(form.get(), "btnGenerar");
    ASSERT_NE(Guion().Ultimo(), nullptr);
    // The error is a fixed prefix followed by the path exactly as the chooser returned it.
    EXPECT_EQ(Guion().Ultimo()->texto,
              "No se pudo generar el reporte. No se pudo crear el archivo " +
                  carpeta.filePath("no/existe/socios.xlsx"));
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
    // After the error the form stays open.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PantallaReporte, ImprimirMuestraLaVistaPreviaOLaFalla)
{
    // The print output goes to memory through TSalidaInstalada, so the preview's pages can be
    // counted and its text read from memoria.previstos.
    Informes::TSalidaMemoria memoria;
    Informes::TSalidaInstalada instalada(memoria);
    // A parent screen whose title is expected to become the title of the failure message.
    QWidget pantalla;
    pantalla.setWindowTitle(QStringLiteral("ABM de Socios"));
    ImprimirReporteCompletoSocio(&pantalla, *mutual, QStringLiteral("00100041"));
    ASSERT_EQ(memoria.previstos.size(), 1u);
    EXPECT_EQ(memoria.previstos[0].paginas.size(), 2u);
    // Volcar dumps the previewed document as text, and the member's surname is expected in it in
    // double quotes.
    EXPECT_TRUE(memoria.previstos[0].Volcar().contains(QStringLiteral("\"ACOSTA\"")));
    EXPECT_TRUE(Guion().mensajes.empty());

    // Without a connection nothing is shown but the reason.
    TMutualMySQL sinConexion;
    sinConexion.AsignarBD(std::make_shared<CBDAccess>());
    ImprimirReporteCompletoSocio(&pantalla, sinConexion, QStringLiteral("00100041"));
    // The failure adds no second preview.
    EXPECT_EQ(memoria.previstos.size(), 1u);
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_TRUE(Guion().Ultimo()->texto.startsWith(
        QStringLiteral("No se pudo imprimir el reporte del socio. ")));
    EXPECT_EQ(Guion().Ultimo()->titulo, QStringLiteral("ABM de Socios"));
}

// ---- the complete report of a demo member, painted ----

namespace {

// The demo association with its ORBELIA.INI, and the complete report of Peña, Lucía (a CBU,
// a discount and a form).
struct TDemo
{
    // The demo association's database, built with the options this file's demo tests use.
    TDemo() : base(BaseDePrueba::Opciones{true, true, true})
    {
        // The association reads ORBELIA.INI from its configuration folder. A copy of the source
        // file is placed in the temporary folder puesto, which AsignarCarpetaConfiguracion points
        // to below.
        QFile::copy(BaseDePrueba::RutaFuente("data/ORBELIA.INI"), puesto.filePath("ORBELIA.INI"));
        bd = std::make_shared<CBDAccess>();
        bd->Conectar(base.CadenaConexion());
        mutual.AsignarBD(bd);
        mutual.AsignarCarpetaConfiguracion(puesto.path());
    }
    Informes::TDocumento Reporte()
    {
        // Member 00100002 is the demo's Peña, Lucía.
        TReporteCompletoSocio r(mutual, QStringLiteral("00100002"));
        // A fixed moment, so both pages show 01/03/2012 and 09:30:00, as the PDF test expects.
        r.momento = QDateTime(QDate(2012, 3, 1), QTime(9, 30));
        // Cargar reads the member first, then Informe().Componer() lays the pages out into a
        // document.
        r.Cargar();
        return r.Informe().Componer();
    }

    // Declared first, so the database is built before the connection and association that use it,
    // and destroyed after them.
    BaseDePrueba base;
    QTemporaryDir puesto;
    std::shared_ptr<CBDAccess> bd;
    TMutualMySQL mutual;
};

} // namespace

TEST(ReporteCompletoPdf, LosTextosDelSocioDeLaDemo)
{
    TDemo demo;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("socio.pdf");
    // EscribirPdf paints the composed document onto a file, which poppler-utils then read back.
    Informes::EscribirPdf(demo.Reporte(), pdf);
    // pdfinfo must report two pages and an A4 page size, 595 by 841 or 842 points, allowing for
    // decimals.
    const QString info = Correr("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+2\n)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+595[.\d]* x 84[12][.\d]* pts)")))
        << info.toStdString();
    // Page by page, in reading order.
    const QString hoja1 = Correr("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    const QString hoja2 = Correr("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
    // Finds the parts in sequence, each one searched for from the end of the previous match. It
    // returns the first part that is missing, or an empty string when all of them appear in that
    // order, so a failed EXPECT_EQ names the missing part. For example, with the text "A B C" and
    // the parts {"B", "A"}: "B" is found at 2, the search continues from 3, "A" is not found, and
    // "A" is returned.
    auto enOrden = [](const QString &texto, const QStringList &partes) {
        qsizetype desde = 0;
        for (const QString &p : partes) {
            const qsizetype i = texto.indexOf(p, desde);
            if (i < 0)
                return p;
            desde = i + p.size();
        }
        return QString();
    };
    // The heading's right block: labels and values side by side.
    for (const char *t : {"ORBELIA", "Hoja:", "Fecha:", "01/03/2012", "Hora:", "09:30:00"})
        EXPECT_TRUE(hoja1.contains(QString::fromUtf8(t)) && hoja2.contains(QString::fromUtf8(t)))
            << t;
    EXPECT_EQ(enOrden(hoja1, {"INFORMACION DE SOCIO",
                              "Asociación Mutual Orbelia",
                              "DATOS PERSONALES",
                              "Apellido:",
                              "Peña",
                              "Nombre:",
                              "Lucía",
                              "Tipo y Nro. de Documento:",
                              "DNI",
                              "Sexo:",
                              "Femenino",
                              "DATOS LABORALES",
                              "CUIL:",
                              "DATOS BANCARIOS",
                              "Tipo de Cuenta Bancaria:",
                              "Caja de Ahorro",
                              "Formularios Presentados:",
                              "CBU:",
                              "01101740",
                              "00001975308625"}),
              QString())
        << hoja1.toStdString();
    EXPECT_EQ(
        enOrden(hoja2, {"INFORMACION DE SOCIO", "Asociación Mutual Orbelia", "DATOS DE LA MUTUAL",
                        "Nivel:", "Fecha de Ingreso:", "Aprobado para préstamos:", "DESCUENTOS",
                        "Descuentos Realizados:", "4975.14"}),
        QString())
        << hoja2.toStdString();
}

// The documentation image of the report's first sheet. Runs only when
// ORBELIA_CAPTURA_REPORTE_SOCIO names the PNG file to write (scripts/captura).
TEST(Captura, ReporteCompletoDeSocio)
{
    // The variable names the PNG file to write. When it is empty or unset, the test is skipped.
    const QString destino = qEnvironmentVariable("ORBELIA_CAPTURA_REPORTE_SOCIO");
    if (destino.isEmpty())
        GTEST_SKIP() << "ORBELIA_CAPTURA_REPORTE_SOCIO no está definida";
    TDemo demo;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("socio.pdf");
    Informes::EscribirPdf(demo.Reporte(), pdf);
    QString prefijo = destino;
    // Removes the last four characters. pdftoppm with -singlefile appends .png to its prefix, so
    // the image ends up exactly at destino.
    prefijo.chop(4); // ".png": pdftoppm adds it
    // Renders only the first page, at 80 dpi.
    Correr("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, prefijo});
    EXPECT_TRUE(QFile::exists(destino));
}
