// The debt listing, the debt evolution and the employers' report screens on the offscreen
// platform: the period checks, the worker and its message window, the files they write, and
// the six options opening from their categories for a profile that enables them.
#include "FixtureSaldos.h"
#include "common/LectorPlanilla.h"
#include "common/Pantallas.h"

#include "core/uPeriodo.h"
#include "data/uSQL.h"
#include "members/UServicioSocios.h"
#include "members/USocioActivo.h"
#include "platform/USalidaInformes.h"
#include "reports/URegistroSaldos.h"
#include "reports/fActividadPorDependencia.h"
#include "reports/fEvolucionDeuda.h"
#include "reports/fExportacionArchivos.h"
#include "reports/fListadoDeudas.h"
#include "reports/fListadoPrestacionesDescontadas.h"
#include "reports/fSaldoPorDependencia.h"
#include "shell/UCategorias.h"
#include "shell/USession.h"
#include "ui/UEditPeriodo.h"
#include "ui/fMensajeSimple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Like Filas for a table. Cells with no item count as empty, so a blank separator row reads as
// "||||||".
QStringList Grilla(QTableWidget *t)
{
    QStringList r;
    for (int i = 0; i < t->rowCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < t->columnCount(); ++c)
            celdas << (t->item(i, c) ? t->item(i, c)->text() : QString());
        r << celdas.join(u'|');
    }
    return r;
}

void Elegir(QComboBox *cb, const QString &texto)
{
    // findText gives -1 for a missing text. The assertion then reports which text was missing.
    cb->setCurrentIndex(cb->findText(texto));
    ASSERT_GE(cb->currentIndex(), 0) << texto.toStdString();
}

void Seleccionar(QTreeWidget *lv, const QStringList &textos, int columna = 1)
{
    // Selects every row whose text in the given column, 1 by default, is listed. Events are then
    // processed so the form's selection handlers enable its buttons.
    lv->clearSelection();
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (textos.contains(lv->topLevelItem(i)->text(columna)))
            lv->topLevelItem(i)->setSelected(true);
    QCoreApplication::processEvents();
}

// The screens of this suite take the test's service object.
void AsignarMutual(QWidget *f, CMutual *m)
{
    // Each screen class has its own AsignarMutual, so the widget is tried against every type. A
    // widget of none of these types is left as it is.
    if (auto *x = dynamic_cast<TfrmListadoDeudas *>(f))
        x->AsignarMutual(m);
    if (auto *x = dynamic_cast<TfrmEvolucionDeuda *>(f))
        x->AsignarMutual(m);
    if (auto *x = dynamic_cast<TfrmSaldoPorDependencia *>(f))
        x->AsignarMutual(m);
    if (auto *x = dynamic_cast<TfrmActividadPorDependencia *>(f))
        x->AsignarMutual(m);
    if (auto *x = dynamic_cast<TfrmListadoPrestacionesDescontadas *>(f))
        x->AsignarMutual(m);
    if (auto *x = dynamic_cast<TfrmExportacionArchivos *>(f))
        x->AsignarMutual(m);
}

// The captions of the message windows shown while it lives.
class TVentanasMostradas : public QObject
{
public:
    // Filters every application event while the object lives. The destructor removes the filter so
    // it cannot outlive the object.
    TVentanasMostradas() { qApp->installEventFilter(this); }
    ~TVentanasMostradas() override { qApp->removeEventFilter(this); }
    QStringList titulos;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Records the title only when a TfrmMensajeSimple is shown. Returning false lets every
        // event go on as usual.
        if (e->type() == QEvent::Show)
            if (auto *w = qobject_cast<TfrmMensajeSimple *>(o))
                titulos << w->windowTitle();
        return false;
    }
};

// Employer counter that lasts for the whole process, like the member counter.
int g_dependencias = 0;

class PantallasDeudas : public SaldosTest
{
protected:
    void SetUp() override
    {
        SaldosTest::SetUp();
        Guion().Limpiar();
        hoy = TPeriodo(QDate::currentDate());
        anterior = hoy;
        anterior.MesAnterior();
        // The current period is open and the previous one closed. "insert ignore" adds missing
        // rows, and the two updates force the state on rows that already existed.
        Ejecutar(QStringLiteral("insert ignore into periodos (periodo, estado) values ('%1', "
                                "'A'), ('%2', 'C')")
                     .arg(hoy.Texto(), anterior.Texto()));
        Ejecutar("update periodos set estado='A' where periodo='" + hoy.Texto() + "'");
        Ejecutar("update periodos set estado='C' where periodo='" + anterior.Texto() + "'");
    }
    QString Dependencia(const QString &descripcion)
    {
        // Pads the counter after the 0030 prefix, so the second employer made in a run is
        // 00300002.
        const QString id = QStringLiteral("0030%1").arg(++g_dependencias, 4, 10, QLatin1Char('0'));
        Ejecutar(QStringLiteral("insert into dependen (id_analitica, descripcion) values ('%1', "
                                "%2)")
                     .arg(id, ComillasSQL(descripcion)));
        return id;
    }
    QString SocioDe(const QString &dep, const QString &apellido, const QString &nombre)
    {
        const QString s = Socio(apellido, nombre);
        // Moves the member to the employer and gives it cuil and both cbu values, which the debt
        // listing shows or reports as missing.
        Ejecutar(QStringLiteral("update socios set iddependencia='%1', cuil='20123456786', "
                                "cbu1='28505909', cbu2='40090418135201' where id_analitica='%2'")
                     .arg(dep, s));
        return s;
    }
    template <class T> std::unique_ptr<T> Abrir()
    {
        auto f = std::make_unique<T>();
        f->AsignarMutual(mutual.get());
        // These screens take an empty parameter list.
        f->Preparar({});
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    TPeriodo hoy, anterior;
};

} // namespace

TEST_F(PantallasDeudas, ListadoDeDeudasConSuPeriodoYSuHilo)
{
    const QString dep = Dependencia("HOSPITAL DE NIÑOS");
    const QString a = SocioDe(dep, "O'NEILL", "ÑANDÚ");
    Deuda(a, 10000, QDate::currentDate().addDays(-20));
    // A 100.00 debt twenty days ago and a 50.00 one on the first day of the month two months
    // ahead. The member's row shows 150.00 and 100.00, which differ by the later debt.
    Deuda(a, 5000, QDate(hoy.Anio(), hoy.Mes(), 1).addMonths(2));
    const QString b = SocioDe(dep, "BRAVO", "ANA");
    // Without cuil and second cbu, b's row shows (Vacío) and the first cbu part followed by a
    // dash.
    Ejecutar("update socios set cuil=NULL, cbu2=NULL where id_analitica='" + b + "'");

    auto f = Abrir<TfrmListadoDeudas>();
    EXPECT_EQ(f->windowTitle(), "Listado de Deudas");
    EXPECT_TRUE(f->PeriodoValido());
    EXPECT_EQ(f->txtPeriodo->Periodo(), hoy.Texto());
    EXPECT_FALSE(f->btnGenerar->isEnabled()); // no employer yet
    EXPECT_FALSE(f->btnImprimir->isEnabled());

    // A closed period: the message, and the previous one comes back still valid.
    f->txtPeriodo->AsignarTexto(anterior.TextoMesAnio());
    f->txtPeriodo->Confirmar();
    ASSERT_EQ(Guion().Textos(), QStringList({"El período indicado está cerrado"}));
    EXPECT_EQ(Guion().Ultimo()->titulo, "Listado de Deudas");
    EXPECT_EQ(f->txtPeriodo->Periodo(), hoy.Texto());
    EXPECT_EQ(f->txtPeriodo->Texto(), hoy.TextoMesAnio());
    EXPECT_TRUE(f->PeriodoValido());
    // Month 13: the period's own message, and the text is put back.
    Guion().Limpiar();
    // Month 13 of the current year is not a valid period.
    f->txtPeriodo->AsignarTexto("13/" + QString::number(hoy.Anio()));
    f->txtPeriodo->Confirmar();
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(f->txtPeriodo->Texto(), hoy.TextoMesAnio());

    Elegir(f->cbDependencia, "HOSPITAL DE NIÑOS");
    EXPECT_TRUE(f->btnGenerar->isEnabled());
    Guion().Limpiar();
    Click(f.get(), "btnGenerar");
    // The work runs on a worker. Right after the click, either it is still running or its message
    // window is already hidden.
    EXPECT_TRUE(f->Ejecutando() || !f->Mensaje()->isVisible());
    QElapsedTimer espera;
    espera.start();
    // Polls with qWait so events keep flowing, and gives up after 30 seconds.
    while (f->Ejecutando() && espera.elapsed() < 30000)
        QTest::qWait(10);
    ASSERT_FALSE(f->Ejecutando());
    EXPECT_FALSE(f->Mensaje()->isVisible());
    EXPECT_EQ(f->Mensaje()->windowTitle(), "Listado de Deudas");
    EXPECT_TRUE(f->btnSalir->isEnabled());
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('\n').toStdString();
    // One row per member, then a blank separator row, then the total.
    EXPECT_EQ(Grilla(f->lvListadoDeudas),
              QStringList({a + "|O'NEILL, ÑANDÚ|150.00|100.00|||",
                           b + "|BRAVO, ANA|0.00|0.00|(Vacío)|28505909-|", "||||||",
                           "|Total|150.00|100.00|||"}));

    Informes::TSalidaMemoria memoria;
    Informes::TSalidaInstalada salida(memoria);
    ASSERT_TRUE(f->btnImprimir->isEnabled());
    Click(f.get(), "btnImprimir");
    ASSERT_EQ(memoria.previstos.size(), 1u);
    const QString volcado = memoria.previstos[0].Volcar();
    for (const char *texto : {"\"LISTADO DE DEUDAS\"", "\"HOSPITAL DE NIÑOS\"",
                              "\"O'NEILL, ÑANDÚ\"", "\"(Vacío)\"", "\"Total:\""})
        EXPECT_TRUE(volcado.contains(QString::fromUtf8(texto))) << texto;

    // Only the members with a problem; an employer without members gives the total rows.
    f->chkSoloProblemas->setChecked(true);
    Click(f.get(), "btnGenerar");
    // The timer started before the first wait keeps running, so this 60000 ms limit covers both
    // generations.
    while (f->Ejecutando() && espera.elapsed() < 60000)
        QTest::qWait(10);
    // With only problem members, a drops out, leaving b and a zero total.
    EXPECT_EQ(Grilla(f->lvListadoDeudas).first(), b + "|BRAVO, ANA|0.00|0.00|(Vacío)|28505909-|");
    EXPECT_EQ(Grilla(f->lvListadoDeudas).last(), "|Total|0.00|0.00|||");
}

TEST_F(PantallasDeudas, EvolucionDeLaDeuda)
{
    // With no active member, Preparar throws before the form can open.
    SocioActivoDe(*mutual).Asignar(nullptr);
    TfrmEvolucionDeuda sin;
    sin.AsignarMutual(mutual.get());
    try {
        sin.Preparar({});
        ADD_FAILURE() << "abrió sin socio";
    } catch (const EFormcalcular &e) {
        EXPECT_EQ(e.Mensaje(), "Debe seleccionar un socio");
    }

    const QString s = Socio("D'ALESSANDRO", "ÑORA");
    Deuda(s, 10000, QDate::currentDate().addMonths(-2));
    SocioActivoDe(*mutual).Asignar(TServicioSocios(*mutual).CargarSocio(s));
    auto f = Abrir<TfrmEvolucionDeuda>();
    // The default from-date is one year back.
    EXPECT_EQ(f->dtpDesde->date(), QDate::currentDate().addYears(-1));

    // The file cancelled: nothing written, the reason told.
    Guion().archivos.push_back(QString());
    Click(f.get(), "btnGenerar");
    EXPECT_EQ(Guion().Textos(),
              QStringList({"No se generó el reporte. No se indicó un nombre de archivo"}));
    Guion().Limpiar();
    const QString ruta = carpeta.filePath("evolucion");
    Guion().archivos.push_back(ruta);
    Click(f.get(), "btnGenerar");
    EXPECT_EQ(Guion().Textos(), QStringList({"Listado generado"}));
    // The form appends .xlsx to the name it is given.
    auto h = LeerHoja(ruta + ".xlsx");
    EXPECT_EQ(h["C5"].valor, "D'ALESSANDRO, ÑORA");
    EXPECT_EQ(h["C12"].valor, "Orden de Dinero");

    Guion().Limpiar();
    Informes::TSalidaMemoria memoria;
    Informes::TSalidaInstalada salida(memoria);
    // Printer output goes to the in-memory preview installed above.
    f->rbImpresora->setChecked(true);
    Click(f.get(), "btnGenerar");
    ASSERT_EQ(memoria.previstos.size(), 1u);
    EXPECT_TRUE(memoria.previstos[0].Volcar().contains("\"EVOLUCION DE LA DEUDA\""));
    EXPECT_EQ(Guion().Textos(), QStringList({"Listado generado"}));
}

TEST_F(PantallasDeudas, SaldoYActividadPorDependencia)
{
    const QString uno = Dependencia("UNO S.A.");
    const QString dos = Dependencia("DOS Y CÍA");
    Deuda(SocioDe(uno, "ALFA", "ANA"), 10000, QDate::currentDate().addDays(-3));
    // 100.00 plus 25.50 gives the 125.50 shown for both employers together.
    Deuda(SocioDe(dos, "BETA", "BEA"), 2550, QDate::currentDate().addDays(-3));

    auto s = Abrir<TfrmSaldoPorDependencia>();
    EXPECT_FALSE(s->btnConsultar->isEnabled());
    Seleccionar(s->lvDependencias, {"UNO S.A.", "DOS Y CÍA"});
    ASSERT_TRUE(s->btnConsultar->isEnabled());
    Click(s.get(), "btnConsultar");
    EXPECT_EQ(s->lblImporte->text(), "125.50");
    EXPECT_TRUE(s->lblImporte->font().bold());

    auto a = Abrir<TfrmActividadPorDependencia>();
    EXPECT_FALSE(a->btnCargos->isEnabled());
    Seleccionar(a->lvDependencias, {"UNO S.A."});
    ASSERT_TRUE(a->btnCargos->isEnabled());
    // A month with no movements, so the sheet carries the no-results text.
    a->dtpDesde->setDate(QDate(2001, 1, 1));
    a->dtpHasta->setDate(QDate(2001, 1, 31));
    const QString ruta = carpeta.filePath("actividad.xlsx");
    Guion().archivos.push_back(ruta);
    // Captures the title of the progress window shown while the file is written.
    TVentanasMostradas ventanas;
    Click(a.get(), "btnCreditos");
    EXPECT_EQ(ventanas.titulos, QStringList({"Generando Lisatdo de Actividad por Dependencia"}));
    EXPECT_EQ(Guion().Textos(), QStringList({"Listado generado"}));
    EXPECT_EQ(LeerHoja(ruta)["A8"].valor,
              "No se han encontrado resultados entre las fechas indicadas");

    // A file that cannot be written: the window closes all the same and the failure is told.
    Guion().Limpiar();
    // A path under /proc cannot be created, so writing fails.
    Guion().archivos.push_back("/proc/no/actividad.xlsx");
    Click(a.get(), "btnCargos");
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().Textos().first().startsWith("No se pudo generar el listado. "));
    // After the failure no modal window remains open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PantallasDeudas, ExportacionDeArchivos)
{
    // SocioDe below ties the exported member to this fixed employer id.
    Ejecutar("insert ignore into dependen (id_analitica, descripcion) values ('00100002', "
             "'GARRAHAN')");
    auto f = Abrir<TfrmExportacionArchivos>();
    EXPECT_EQ(f->txtFechaLimite->text(), QDate::currentDate().toString("MM/yyyy"));
    // With no employer chosen, the export only shows a message.
    Click(f.get(), "btnExportar");
    EXPECT_EQ(Guion().Textos(), QStringList({"Debe seleccionar una dependencia"}));

    Guion().Limpiar();
    f->rbGarrahan->setChecked(true);
    // An invalid month gives a single message.
    f->txtFechaLimite->setText("13/2024");
    Click(f.get(), "btnExportar");
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().archivos.empty());

    Guion().Limpiar();
    // A month without records shows a message and writes no .txt.
    f->txtFechaLimite->setText("01/2001");
    const QString ruta = carpeta.filePath("garrahan");
    Guion().archivos.push_back(ruta);
    Click(f.get(), "btnExportar");
    EXPECT_EQ(Guion().Textos(), QStringList({"No hay registros para el periodo seleccionado"}));
    EXPECT_FALSE(QFile::exists(ruta + ".txt"));

    const QString g = SocioDe("00100002", "NUÑEZ", "ANA");
    Ejecutar("update socios set legajo='77' where id_analitica='" + g + "'");
    // A 50.00 debt with 12.50 paid in February 2024 produces the single export line.
    Pago(g, Deuda(g, 5000, QDate(2024, 2, 1)), 1250, QDate(2024, 2, 29));
    Guion().Limpiar();
    f->txtFechaLimite->setText("02/2024");
    Guion().archivos.push_back(ruta);
    Click(f.get(), "btnExportar");
    EXPECT_EQ(Guion().Textos(), QStringList({"El proceso finalizó exitasamente"}));
    QFile archivo(ruta + ".txt");
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // One CRLF-terminated fixed-width line for file number 77 with the 12.50 paid.
    EXPECT_EQ(archivo.readAll(), QByteArray("000077431         12.50 ( 12.50 )\r\n"));
    // A successful export closes the form.
    EXPECT_FALSE(f->isVisible());
}

TEST_F(PantallasDeudas, PrestacionesDescontadas)
{
    const QString dep = Dependencia("PRESTACIONES");
    const QString s = SocioDe(dep, "CARDOZO", "LUZ");
    Ejecutar("insert ignore into planes (idplan, descripcion, tipo, obtencion_descuento) values "
             "('PF301', 'Sepelio Ñ', 'P', 'M')");
    // The plan amount of 45.5 for this member in the current period is printed as 45.50.
    Ejecutar("insert into planes_periodo (id_plan, id_socio, periodo, importe) values ('PF301', '" +
             s + "', '" + hoy.Texto() + "', 45.5)");
    auto f = Abrir<TfrmListadoPrestacionesDescontadas>();
    // The employer list starts on "[Todas]".
    EXPECT_EQ(f->cbDependencia->currentText(), "[Todas]");
    EXPECT_EQ(f->txtPeriodo->Periodo(), hoy.Texto());
    EXPECT_FALSE(f->btnGenerar->isEnabled()); // no benefit chosen
    Elegir(f->cbDependencia, "PRESTACIONES");
    Seleccionar(f->lvPrestaciones, {"Sepelio Ñ"});
    ASSERT_TRUE(f->btnGenerar->isEnabled());
    Informes::TSalidaMemoria memoria;
    Informes::TSalidaInstalada salida(memoria);
    Click(f.get(), "btnGenerar");
    ASSERT_EQ(memoria.previstos.size(), 1u);
    const QString volcado = memoria.previstos[0].Volcar();
    for (const char *texto : {"\"LISTADO DE PRESTACIONES DESCONTADAS\"", "\"CARDOZO, LUZ\"",
                              "\"45.50\"", "\"Sepelio Ñ\"", "\"PRESTACIONES\""})
        EXPECT_TRUE(volcado.contains(QString::fromUtf8(texto))) << texto;
}

TEST_F(PantallasDeudas, LasSeisOpcionesAbrenDesdeSuCategoria)
{
    RegistrarSaldos();
    Ejecutar("insert ignore into perfiles values ('DEUDAS', 'Deudas')");
    // A profile enabling the six form ids, and a user holding it.
    Ejecutar("insert ignore into perfiles_forms values ('DEUDAS', 69), ('DEUDAS', 63), "
             "('DEUDAS', 68), ('DEUDAS', 82), ('DEUDAS', 79), ('DEUDAS', 81)");
    Ejecutar("insert ignore into usuarios (coduser, nombre, nombrecorto, nivel, pass) values "
             "('00100092', 'Deudas', 'DEUDAS', 1, " +
             ComillasSQL(CalcularHashPasswordArgon2("clave")) + ")");
    Ejecutar("insert ignore into usuarios_perfiles values ('00100092', 'DEUDAS')");
    const QString ini = carpeta.filePath("sesion.ini");
    QFile archivo(ini);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nIDEquipo=7\n"
                                 "KeepAlive=0\n")
                      .arg(base->Nombre(), BaseDePrueba::Servidor(), BaseDePrueba::Puerto())
                      .toUtf8());
    archivo.close();
    TSession sesionDeudas(std::make_shared<CBDAccess>(), ini);
    ASSERT_TRUE(sesionDeudas.Ingresar("DEUDAS", "clave"));
    SocioActivoDe(*mutual).Asignar(TServicioSocios(*mutual).CargarSocio(Socio("ACTIVO", "ANA")));

    struct Caso
    {
        std::unique_ptr<TCategory> categoria;
        int id;
        QString opcion;
        QString clase;
    };
    // Four categories. The closing and accounting categories each hold two of the options.
    Caso casos[] = {
        {std::make_unique<TCategoriaSocio>(), 69, "Evolución de la Deuda", "TfrmEvolucionDeuda"},
        {std::make_unique<TCategoriaCobranzas>(), 63, "Listado de Deudas", "TfrmListadoDeudas"},
        {std::make_unique<TCategoriaCierre>(), 68, "Listado de Prestaciones Descontadas",
         "TfrmListadoPrestacionesDescontadas"},
        {std::make_unique<TCategoriaCierre>(), 82, "Exportación de Archivos",
         "TfrmExportacionArchivos"},
        {std::make_unique<TCategoriaContabilidad>(), 79, "Saldo por Dependencia",
         "TfrmSaldoPorDependencia"},
        {std::make_unique<TCategoriaContabilidad>(), 81, "Actividad por Dependencia",
         "TfrmActividadPorDependencia"},
    };
    for (Caso &c : casos) {
        SCOPED_TRACE(c.id);
        c.categoria->AsignarSesion(&sesionDeudas);
        QWidget *form = c.categoria->Form(c.id);
        ASSERT_NE(form, nullptr);
        // The form's object name must match the class given in the case.
        EXPECT_EQ(form->objectName(), c.clase);
        AsignarMutual(form, mutual.get());
        QTreeWidget lv;
        c.categoria->CargarOpciones(&lv);
        QTreeWidgetItem *opcion = nullptr;
        // The option is found by its caption, since a category can list several.
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (lv.topLevelItem(i)->text(0) == c.opcion)
                opcion = lv.topLevelItem(i);
        ASSERT_NE(opcion, nullptr);
        lv.setCurrentItem(opcion);
        bool abierto = false;
        // Every one of these options is expected to open modally. The handler closes the window so
        // EjecutarOpcion returns.
        AlAbrirseModal([&](QWidget *w) {
            abierto = w == form;
            w->close();
        });
        c.categoria->EjecutarOpcion(&lv);
        EXPECT_TRUE(abierto);
    }
}
