// "Ordenes de Cobranza" and "Cobranzas" on the offscreen platform: the wiring of the lists, the
// buttons and the workers behind the progress dialog, and their options.
#include "FixtureOrdenes.h"
#include "common/Pantallas.h"

#include "collections/URegistroCobranzas.h"
#include "collections/fCobranza.h"
#include "collections/fIngresoManualCobranza.h"
#include "collections/fOrdCobranza.h"
#include "members/frBusquedaSocio.h"
#include "rules/UServicioReglas.h"
#include "shell/UCategorias.h"
#include "ui/UEditPeriodo.h"
#include "ui/fDialogoProgreso.h"
#include "ui/fMensajeLista.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the collection order and intake screens through their controls and checks the lists,
// enabled states, dialogs and database rows that follow, including cancelling workers from the
// progress dialog. PantallasOrdenes creates periods, a bank, an employer enabled for kPeriodo
// (200403) and a rule set. AbrirOrden opens the order form on them, and tests then use Generar,
// FiltrarBanco and btnGrabar in that order, since saving needs generated lines and a chosen
// channel. PantallasCobranza adds Enviar, which sends a bank order for new debtors, and
// AbrirCobranza. AlAbrirse must be armed before the click that opens a modal.
const QString kPeriodo = "200403";

// Runs accion on the next modal window of class T: the progress dialog may be showing first.
template <class T> void AlAbrirse(std::function<void(QWidget *)> accion, int intentos = 2000)
{
    // Checks the active modal widget every 5 ms from the event loop, up to intentos times, which
    // is at least ten seconds with the default 2000. It is armed before the click because the
    // timer has to fire while the modal is running.
    QTimer::singleShot(5, [accion, intentos] {
        QWidget *w = QApplication::activeModalWidget();
        // A visible modal of another class, such as the progress dialog, is skipped and the
        // polling continues. If the attempts run out, accion never runs and the captured values
        // stay at their initial values.
        if (w && w->isVisible() && dynamic_cast<T *>(w))
            accion(w);
        else if (intentos > 0)
            AlAbrirse<T>(accion, intentos - 1);
    });
}

// Returns the text of one column for every top-level row, in list order, so whole columns can be
// compared.
QStringList Columna(QWidget *form, const char *lista, int columna)
{
    auto *lv = Control<QTreeWidget>(form, lista);
    QStringList l;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        l << lv->topLevelItem(i)->text(columna);
    return l;
}

// Fails unless exactly one row matches texto in column 0, the findItems default; processing events
// lets the selection's handlers update the buttons.
void Seleccionar(QWidget *form, const char *lista, const QString &texto)
{
    auto *lv = Control<QTreeWidget>(form, lista);
    const auto items = lv->findItems(texto, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    items[0]->setSelected(true);
    QCoreApplication::processEvents();
}

// Reports whether the named child control is enabled.
bool Habilitado(QWidget *form, const char *nombre)
{
    return Control<QWidget>(form, nombre)->isEnabled();
}

// Fixture for the order screens. Each test starts with the periods, the bank, an employer enabled
// for kPeriodo and a rule set made of the bank rule "150" for this bank and the payroll rule "50".
class PantallasOrdenes : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        Periodo(kPeriodo);
        Periodo("200404");
        // Creates kPeriodo, the month after it and the month of the system date.
        Periodo(TPeriodo(mutual->FechaSistema()).Texto());
        banco = Banco(PROCESADOR_COBRANZA_GALICIA);
        dependencia = Dependencia({2004, 3, 15});
        // Enables the employer, dated 15/03/2004, for kPeriodo.
        Habilitar(dependencia, kPeriodo);
        juego = JuegoReglas({{Def("TRCR_BANCO"), "150", Def("TANA_BANCO"), banco, 0},
                             {Def("TRCR_SUELDO"), "50", Def("TANA_DEPENDENCIA"), {}, 2}});
    }
    // The default date 10/03/2004 is the date the first instalment line shows in column 8.
    std::unique_ptr<TfrmOrdCobranza> AbrirOrden(const QDate &fecha = {2004, 3, 10})
    {
        auto f = std::make_unique<TfrmOrdCobranza>();
        f->AsignarMutual(mutual.get());
        f->Preparar({QString()});
        f->show();
        QCoreApplication::processEvents();
        auto *periodo = Control<TEditPeriodo>(f.get(), "txtPeriodo");
        periodo->AsignarTexto(PeriodoAMesAnio(kPeriodo));
        // Confirmar makes the field read the text that was just assigned.
        periodo->Confirmar();
        auto *txtFecha = Control<QLineEdit>(f.get(), "txtFecha");
        txtFecha->setText(fecha.toString("dd/MM/yyyy"));
        // setText does not emit editingFinished, so the signal is raised here for the form to read
        // the date.
        emit txtFecha->editingFinished();
        auto *cb = Control<QComboBox>(f.get(), "cbJuegosDeReglas");
        // The rule set is chosen by its id, which the combo keeps as item data.
        cb->setCurrentIndex(cb->findData(juego));
        QCoreApplication::processEvents();
        return f;
    }
    // Generates for the employer; the list of bad bank keys, when it shows, is answered.
    void Generar(QWidget *f)
    {
        Seleccionar(f, "lvDependencias", "Dependencia " + dependencia);
        Click(f, "btnGenerar");
    }
    void FiltrarBanco(QWidget *f)
    {
        Seleccionar(f, "lvDependencias", "Dependencia " + dependencia);
        Seleccionar(f, "lvMedioCobro", "Banco " + banco);
        Click(f, "btnFiltrar");
    }
    // Counts the generated orders recorded for this employer.
    int Ordenes()
    {
        return Valor1("select count(*) from ordenes_cobranza_generadas where id_dependencia='" +
                      dependencia + "'")
            .toInt();
    }

    QString banco, dependencia, juego;
};

TEST_F(PantallasOrdenes, GenerarFiltrarYGrabarLaLineaDelBanco)
{
    const QString a = SocioDe(dependencia);
    Deuda(a, {30000}, QDate(2004, 3, 1));
    // b, created with the two empty arguments, is the member listed with CBU problems and shown as
    // "Error - (Vacío)" in column 9.
    const QString b = SocioDe(dependencia, "", "");
    Deuda(b, {30000}, QDate(2004, 3, 1));
    auto f = AbrirOrden();
    EXPECT_FALSE(Habilitado(f.get(), "btnGenerar")) << "no employer chosen";

    QString titulo, leyenda, pregunta;
    bool abortar = true;
    QStringList socios;
    // Armed before Generar, this captures the bad-key list's texts and closes it with Continuar,
    // which is labelled Aceptar while Abortar stays hidden.
    AlAbrirse<TfrmMensajeLista>([&](QWidget *w) {
        titulo = w->windowTitle();
        leyenda = Control<QLabel>(w, "lblLeyenda")->text();
        pregunta = Control<QLabel>(w, "lblPregunta")->text();
        abortar = Control<QPushButton>(w, "btnAbortar")->isVisible();
        socios = Columna(w, "lv", 0);
        EXPECT_EQ(Control<QPushButton>(w, "btnContinuar")->text(), "Aceptar");
        Click(w, "btnContinuar");
    });
    Generar(f.get());
    EXPECT_EQ(titulo, "Socios con problemas en la CBU");
    EXPECT_EQ(leyenda, "Los siguientes socios tienen problemas con la CBU");
    EXPECT_EQ(pregunta, "No se enviarán débitos a banco para estos socios");
    EXPECT_FALSE(abortar);
    EXPECT_EQ(socios, QStringList({b + " - SOCIO, " + b}));

    // The member's second line leaves its data to the first.
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 0), QStringList({a, a, b, b}));
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 1),
              QStringList({"SOCIO, " + a, "", "SOCIO, " + b, ""}));
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 4), QStringList({"200.00", "", "200.00", ""}));
    // Each 30000 debt becomes two lines: 1/2 dated 10/03/2004, the date AbrirOrden sets, and 2/2 a
    // week later on 17/03/2004.
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 5), QStringList({"1/2", "2/2", "1/2", "2/2"}));
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 8),
              QStringList({"10/03/2004", "17/03/2004", "10/03/2004", "17/03/2004"}));
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 9),
              QStringList({"OK", "OK", "Error - (Vacío)", "Error - (Vacío)"}));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar")) << "no channel chosen";

    FiltrarBanco(f.get());
    // Filtering to the bank leaves only a's two lines, each with the bank rule's 150.00; b's lines
    // are not listed.
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 7), QStringList({"150.00", "150.00"}));
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    const int antes = Control<QTreeWidget>(f.get(), "lvOrdGeneradas")->topLevelItemCount();
    // Saving shows no message and adds one generated order, whose number is written in column 10
    // of the first line only.
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList());
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvOrdGeneradas")->topLevelItemCount(), antes + 1);
    const QString nord = Columna(f.get(), "lvOrdGeneradas", 0).last();
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 10), QStringList({nord, ""}));
    EXPECT_EQ(Ordenes(), 1);
    EXPECT_TRUE(Habilitado(f.get(), "lvDependencias")) << "the screen is usable again";

    // Once more for the same employer and channel: the question, and No writes nothing.
    const int comprobantes = Comprobantes();
    // The bad-key list appears again on this Generar and is closed.
    AlAbrirse<TfrmMensajeLista>([](QWidget *w) { Click(w, "btnContinuar"); });
    Generar(f.get());
    FiltrarBanco(f.get());
    Guion().Limpiar();
    // The repeat question gets no yes, so no voucher and no order are added.
    Click(f.get(), "btnGrabar");
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        "Ya ha realizado al menos un envío para la dependencia Dependencia " + dependencia));
    EXPECT_EQ(Comprobantes(), comprobantes);
    EXPECT_EQ(Ordenes(), 1);
}

TEST_F(PantallasOrdenes, CancelarMientrasGrabaNoDejaNada)
{
    const QString socio = SocioDe(dependencia);
    Deuda(socio, {30000}, QDate(2004, 3, 1));
    auto f = AbrirOrden();
    Generar(f.get());
    FiltrarBanco(f.get());
    // Another workstation holds the member's debit registrations with the bank: the worker
    // waits there, with the order half written, while the user cancels.
    std::shared_ptr<CBDAccess> conexion;
    // conexion is a second connection, acting as the other workstation; otro holds it for the rest
    // of the test.
    auto otro = OtroPuesto(conexion);
    conexion->Ejecutar("start transaction");
    conexion->Consultar("select * from altas_debitos where id_tipo_analitica='" +
                        Def("TANA_BANCO") + "' and id_socio='" + socio + "' for update");
    bool deshabilitada = false, cancelable = false;
    // While the progress dialog is up, Generar and the employer list are disabled. Cancelling
    // before the rollback means the worker, once unblocked, finds the cancel and writes nothing.
    AlAbrirse<TfrmDialogoProgreso>([&](QWidget *w) {
        deshabilitada =
            !Habilitado(f.get(), "btnGenerar") && !Habilitado(f.get(), "lvDependencias");
        cancelable = Habilitado(w, "btnCancelar");
        Click(w, "btnCancelar");
        conexion->Ejecutar("rollback");
    });
    Click(f.get(), "btnGrabar");
    EXPECT_TRUE(deshabilitada);
    EXPECT_TRUE(cancelable);
    // Nothing is left: no generated order, no order voucher for the bank and no send file.
    EXPECT_EQ(Ordenes(), 0);
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_tipo_comprob='" +
                     Def("TCOM_OCOBRANZA") + "' and id_analitica='" + banco + "'"),
              "0");
    EXPECT_FALSE(QFile::exists(ArchivoEnvio(banco)));
    EXPECT_TRUE(Habilitado(f.get(), "lvDependencias"));
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar")) << "the lines can still be sent";
}

TEST_F(PantallasOrdenes, CancelarLaGeneracionDejaLaPantallaComoEstaba)
{
    const QString a = SocioDe(dependencia), b = SocioDe(dependencia);
    Deuda(a, {30000}, QDate(2004, 3, 1));
    Deuda(b, {30000}, QDate(2004, 3, 1));
    auto f = AbrirOrden();
    Generar(f.get());
    const QStringList antes = Columna(f.get(), "lvOrdCobranza", 0);
    ASSERT_EQ(antes.size(), 4);

    // A rule whose criterion reads the member's row for update: the worker waits on the second
    // member while another workstation holds it.
    TServicioReglas s(*mutual);
    // Next free criterion id. The criterion's query locks the member's socios row, and %IDSOCIO%
    // stands for the member being computed.
    const int criterio =
        Valor1("select max(id_valor_criterio_cobranza) from valores_criterios").toInt() + 1;
    Ejecutar(QStringLiteral("insert into valores_criterios values (%1, '%2', 'BLOQUEO%1', "
                            "'Espera', 'TABLA', 'select 1 from socios where "
                            "id_analitica=''%IDSOCIO%'' for update', 'NUMERICO')")
                 .arg(criterio)
                 .arg(kInterpreteCobranza));
    // A rule set with the bank rule only, so each member gets one line.
    juego = JuegoReglas({{Def("TRCR_BANCO"), "150", Def("TANA_BANCO"), banco, 0}});
    const QString regla =
        Valor1("select id_regla from reglas where id_juego_reglas='" + juego + "'");
    const int izq = s.MayorIdOperando() + 1;
    s.AltaOperando(
        {izq, kInterpreteCobranza, "CALC", QString("BLOQUEO%1").arg(criterio), "NUMERICO", 1});
    s.AltaOperando({izq + 1, kInterpreteCobranza, "CONS", "1", "NUMERICO", 1});
    // The condition compares the locking criterion with the constant 1, so computing the rule runs
    // the locking query for each member.
    s.AltaCondicion({regla, 1, 1, "AND", izq, "=", izq + 1});
    f = AbrirOrden();
    ASSERT_GE(Control<QComboBox>(f.get(), "cbJuegosDeReglas")->findData(juego), 0);
    Generar(f.get());
    ASSERT_EQ(Columna(f.get(), "lvOrdCobranza", 0).size(), 2) << "one line each";
    const QStringList generadas = Columna(f.get(), "lvOrdCobranza", 0);

    std::shared_ptr<CBDAccess> conexion;
    auto otro = OtroPuesto(conexion);
    conexion->Ejecutar("start transaction");
    conexion->Consultar("select * from socios where id_analitica='" + b + "' for update");
    bool deshabilitada = false;
    // Cancel and then roll back: the worker wakes, finds the cancel, and the list keeps the
    // previous generation.
    AlAbrirse<TfrmDialogoProgreso>([&](QWidget *w) {
        deshabilitada = !Habilitado(f.get(), "btnGenerar") && !Habilitado(f.get(), "btnFiltrar");
        Click(w, "btnCancelar");
        conexion->Ejecutar("rollback");
    });
    Guion().Limpiar();
    Generar(f.get());
    EXPECT_TRUE(deshabilitada);
    EXPECT_EQ(Guion().Textos(), QStringList()) << "nothing to tell";
    // The list still holds what the earlier generation left.
    EXPECT_EQ(Columna(f.get(), "lvOrdCobranza", 0), generadas);
    EXPECT_TRUE(Habilitado(f.get(), "btnGenerar"));
    EXPECT_TRUE(Habilitado(f.get(), "btnFiltrar"));
}

TEST_F(PantallasOrdenes, LosErroresSeMuestranYLaPantallaSigueUsable)
{
    Deuda(SocioDe(dependencia), {30000}, QDate(2004, 3, 1));
    // This bank's processor name matches no processor, so saving its line fails with the message
    // checked below.
    const QString otro = Banco("PROCESADOR_QUE_NO_EXISTE");
    juego = JuegoReglas({{Def("TRCR_BANCO"), "150", Def("TANA_BANCO"), otro, 0}});
    auto f = AbrirOrden();
    Generar(f.get());
    Seleccionar(f.get(), "lvDependencias", "Dependencia " + dependencia);
    Seleccionar(f.get(), "lvMedioCobro", "Banco " + otro);
    Click(f.get(), "btnFiltrar");
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, "No se pudo procesar la cobranza. No se encuentra el "
                                       "procesador para este medio de cobranza");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Ordenes de Cobranza");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));

    // A rule the interpreter cannot compute ends the generation.
    juego = JuegoReglas({{Def("TRCR_BANCO"), "DEUDATOTAL / (", Def("TANA_BANCO"), banco, 0}});
    f = AbrirOrden();
    // Row count before generating, used to show that the failed run adds nothing.
    const int lineas = Control<QTreeWidget>(f.get(), "lvOrdCobranza")->topLevelItemCount();
    Guion().Limpiar();
    Generar(f.get());
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_TRUE(Guion().Ultimo()->texto.startsWith("No se pudo generar la cobranza. "))
        << Guion().Ultimo()->texto.toStdString();
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvOrdCobranza")->topLevelItemCount(), lineas);
    EXPECT_TRUE(Habilitado(f.get(), "btnGenerar"));
    EXPECT_TRUE(Habilitado(f.get(), "lvDependencias"));
}

TEST_F(PantallasOrdenes, ElPeriodoConLasMascarasDelSistemaYLasFlechas)
{
    // Each case pairs a system mask with the Qt input mask that MascaraEntrada builds. For
    // example, "!99/0000;1;-" becomes "00/9999;-": system 9 becomes Qt 0 and system 0 becomes 9,
    // the leading "!" and the ";1" are dropped, and the blank character is kept.
    struct Caso
    {
        const char *sistema, *qt;
    } casos[] = {{"!09/0000;1; ", "90/9999; "},
                 {"!99/0000;1;-", "00/9999;-"},
                 {"!99/99/0000;1;-", "00/00/9999;-"}};
    for (const Caso &c : casos)
        EXPECT_EQ(MascaraEntrada(c.sistema), c.qt) << c.sistema;

    // A period field with the month/year mask.
    TEditPeriodo p(nullptr, "!99/0000;1;-");
    p.AsignarPeriodo("200412");
    EXPECT_EQ(p.Texto(), "12/2004");
    QStringList cambios;
    QObject::connect(&p, &TEditPeriodo::PeriodoCambiado,
                     [&](const QString &nuevo, const QString &) { cambios << nuevo; });
    // Up from 12/2004 crosses into 200501, and two Downs give 200412 and then 200411; each step
    // emits PeriodoCambiado with the new period.
    QTest::keyClick(&p, Qt::Key_Up);
    QTest::keyClick(&p, Qt::Key_Down);
    QTest::keyClick(&p, Qt::Key_Down);
    EXPECT_EQ(cambios, QStringList({"200501", "200412", "200411"}));
    // "3" fills only the first position, and the mask's "-" blank is shown as spaces.
    p.AsignarTexto("3");
    EXPECT_EQ(p.Texto(), "3 /    ") << "blanks read as spaces";
}

// ---- the intake ----

class PantallasCobranza : public PantallasOrdenes
{
protected:
    // Members with debts, the bank's order of 20/03/2004 sent and its answer written.
    void Enviar(int socios)
    {
        // Each debtor is a new member of the employer with a 10000 debt.
        for (int i = 0; i < socios; ++i) {
            deudores << SocioDe(dependencia);
            Deuda(deudores.last(), {10000}, QDate(2004, 3, 1));
        }
        // The order is dated 20/03/2004, and its only rule is DEUDATOTAL for this bank.
        auto o = Orden(kPeriodo, {2004, 3, 20});
        const int d = IndiceDependencia(*o, dependencia);
        ASSERT_TRUE(o->Generar(
            d, JuegoReglas({{Def("TRCR_BANCO"), "DEUDATOTAL", Def("TANA_BANCO"), banco, 0}}), {}));
        const int medio = IndiceMedio(*o, Def("TANA_BANCO"), banco);
        // Filters to the employer and the bank, then sends that channel for the employer; the
        // tests read the resulting send file through ArchivoEnvio.
        o->Filtrar({d}, {medio});
        ASSERT_TRUE(o->Enviar(medio, d, {}));
    }
    std::unique_ptr<TfrmCobranza> AbrirCobranza()
    {
        auto f = std::make_unique<TfrmCobranza>();
        f->AsignarMutual(mutual.get());
        f->Preparar({QString()});
        f->show();
        auto *periodo = Control<TEditPeriodo>(f.get(), "txtPeriodo");
        periodo->AsignarTexto(PeriodoAMesAnio(kPeriodo));
        periodo->Confirmar();
        // The period and bank are chosen as a user would, after which btnCargar can be used.
        Seleccionar(f.get(), "lvMedioCobro", "Banco " + banco);
        return f;
    }
    // Counts the posted intake vouchers for the bank.
    int Cobranzas()
    {
        return Valor1("select count(*) from comprobantes where id_tipo_comprob='" +
                      Def("TCOM_COBRANZA") + "' and id_analitica='" + banco + "'")
            .toInt();
    }
    QStringList deudores;
};

TEST_F(PantallasCobranza, LaFechaMinimaElSocioDesconocidoYGrabar)
{
    Enviar(2);
    QList<QByteArray> l = LineasDe(RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {}));
    // Overwrites part of the answer's third line, from offset 5, with a code no member has, padded
    // to 22 characters.
    l[2] = Poner(l[2], 5, QByteArray("00999999").leftJustified(22, ' '));
    EscribirArchivo(ArchivoRespuesta(banco), UnirLineas(l, false));
    auto f = AbrirCobranza();
    ASSERT_TRUE(Habilitado(f.get(), "btnCargar"));
    Guion().Limpiar();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    Click(f.get(), "btnCargar"); // the question is answered No
    // The debits carry the order date 20/03/2004, before the minimum 25/03/2004, so loading asks
    // first; without a yes nothing loads and Grabar stays disabled.
    const QString pregunta = "Existe al menos un débito con fecha 20/03/2004, anterior a la "
                             "minima 25/03/2004, ¿desea continuar de todas formas?";
    EXPECT_EQ(Guion().Textos(), QStringList({pregunta}));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));

    Guion().Limpiar();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    Click(f.get(), "btnCargar");
    EXPECT_EQ(Guion().Textos(), QStringList({pregunta}));
    // The unknown code is still listed, but it is marked NO in column 7 and explained in column 6.
    EXPECT_EQ(Columna(f.get(), "lvCobranza", 0), QStringList({deudores[0], "00999999"}));
    EXPECT_EQ(Columna(f.get(), "lvCobranza", 6), QStringList({"", "No se encuentra el socio"}));
    EXPECT_EQ(Columna(f.get(), "lvCobranza", 7), QStringList({"SI", "NO"}));
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    EXPECT_FALSE(Habilitado(f.get(), "lvMedioCobro")) << "a load waits to be posted";
    // Leaving with it asks; No stays.
    Guion().Limpiar();
    Click(f.get(), "btnSalir");
    EXPECT_EQ(Guion().Textos(), QStringList({"No ha grabado la información de la cobranza. ¿Desea "
                                             "salir sin grabar?"}));
    EXPECT_TRUE(f->isVisible());

    Guion().Limpiar();
    // Posting first warns about advance loads, then posts one intake voucher, clears the first
    // debtor's debt and empties the list.
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(),
              QStringList({"Por favor, avise a los demás usuarios que no realicen Cargas "
                           "Anticipadas de Cobranza hasta que termine este proceso"}));
    EXPECT_EQ(Cobranzas(), 1);
    EXPECT_EQ(Saldo(deudores[0], "CC_DPRESTAMO"), 0);
    EXPECT_EQ(Control<QTreeWidget>(f.get(), "lvCobranza")->topLevelItemCount(), 0);
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));
}

TEST_F(PantallasCobranza, UnaFallaAlCargarOAlGrabarSeMuestra)
{
    Enviar(1);
    const QByteArray respuesta = RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {});
    EscribirArchivo(ArchivoRespuesta(banco), respuesta);
    auto f = AbrirCobranza();
    Guion().archivos.push_back(ArchivoRespuesta(banco));
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    Click(f.get(), "btnCargar");
    QList<QByteArray> l = LineasDe(respuesta);
    // The answer file is changed after loading, so Grabar refuses to post and asks for a reload.
    l[1] = Poner(l[1], 303, "00000000005000");
    EscribirArchivo(ArchivoRespuesta(banco), UnirLineas(l, false));
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, "No se pudo procesar la cobranza. El archivo de cobranza "
                                       "cambió desde que se cargó: vuelva a cargarlo antes de "
                                       "grabar");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Cobranzas");
    EXPECT_EQ(Cobranzas(), 0);
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));

    // A processor name that matches none makes the next load fail.
    Ejecutar("update bancos set procesador_cobranza='NO_EXISTE' where id_analitica='" + banco +
             "'");
    // Prepares the form again, then chooses the period and bank as AbrirCobranza does.
    f->Preparar({QString()});
    auto *periodo = Control<TEditPeriodo>(f.get(), "txtPeriodo");
    periodo->AsignarTexto(PeriodoAMesAnio(kPeriodo));
    periodo->Confirmar();
    Seleccionar(f.get(), "lvMedioCobro", "Banco " + banco);
    Guion().Limpiar();
    Click(f.get(), "btnCargar");
    EXPECT_EQ(Guion().Textos(), QStringList({"No se pudo procesar la cobranza. No se encuentra el "
                                             "procesador para este medio de cobranza"}));
    // No modal window is left after the failure.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress dialog closed";
    EXPECT_TRUE(Habilitado(f.get(), "btnCargar"));
}

TEST_F(PantallasCobranza, IngresoManual)
{
    Enviar(2);
    auto f = AbrirCobranza();
    QString repetido;
    AlAbrirse<TfrmIngresoManualCobranza>([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Ingreso Manual de Cobranza");
        // Adds one manual row: the member, the result button, an expected 100.00 and the amount
        // collected.
        auto agregar = [&](const QString &socio, const char *resultado, const QString &importe) {
            Control<TframeBusquedaSocio>(w, "BusquedaSocio")->AsignarCodigoSocio(socio);
            Control<QRadioButton>(w, resultado)->click();
            Control<QLineEdit>(w, "txtImporteEsperado")->setText("100.00");
            Control<QLineEdit>(w, "txtImporte")->setText(importe);
            Click(w, "btnAgregar");
        };
        agregar(deudores[0], "rbParcial", "60");
        agregar(deudores[1], "rbTotal", "100");
        Guion().Limpiar();
        // A second row for the same member is refused with a message naming the member.
        agregar(deudores[0], "rbTotal", "100");
        repetido = Guion().Ultimo() ? Guion().Ultimo()->texto : QString();
        EXPECT_FALSE(Habilitado(w, "btnSiguiente")) << "on the last row";
        EXPECT_TRUE(Habilitado(w, "btnAnterior"));
        Click(w, "btnCerrar");
    });
    // On the empty list: there is no row to click yet.
    QTest::mouseDClick(Control<QTreeWidget>(f.get(), "lvCobranza")->viewport(), Qt::LeftButton);
    EXPECT_EQ(repetido, "Ya se indicó una cobranza para SOCIO, " + deudores[0]);
    EXPECT_EQ(Columna(f.get(), "lvCobranza", 8), QStringList({"PARCIAL", "TOTAL"}));
    ASSERT_TRUE(Habilitado(f.get(), "btnGrabar"));
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Cobranzas(), 1);
    // deudores[0] paid 60 of the 100 as a partial payment: 10000 - 6000 leaves a balance of 4000.
    EXPECT_EQ(Saldo(deudores[0], "CC_DPRESTAMO"), 4000);
    EXPECT_EQ(Saldo(deudores[1], "CC_DPRESTAMO"), 0);
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar")) << "the same rows cannot be posted twice";
}

TEST_F(PantallasOrdenes, LasOpciones23Y24AbrenSusPantallas)
{
    // Registers the collection forms so the category can build options 23 and 24.
    RegistrarCobranzas();
    TCategoriaCobranzas categoria;
    for (int id : {23, 24}) {
        TNewForm *form = categoria.Form(id);
        ASSERT_NE(form, nullptr) << id;
        // Each form gets the mutual before it is opened.
        if (auto *o = dynamic_cast<TfrmOrdCobranza *>(form))
            o->AsignarMutual(mutual.get());
        else if (auto *c = dynamic_cast<TfrmCobranza *>(form))
            c->AsignarMutual(mutual.get());
        else
            ADD_FAILURE() << "option " << id << " opens another form";
        QString titulo;
        // Captures the title of the window that opens and leaves through Salir, so AbrirFormPorId
        // can return.
        AlAbrirse<TNewForm>([&](QWidget *w) {
            titulo = w->windowTitle();
            Click(w, "btnSalir");
        });
        categoria.AbrirFormPorId(id, {QString()});
        EXPECT_EQ(titulo, id == 23 ? "Ordenes de Cobranza" : "Cobranzas");
    }
}

} // namespace
