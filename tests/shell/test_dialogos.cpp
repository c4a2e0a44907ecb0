// The common dialogs: date and amount inputs, the windows a worker closes, the generic search.
#include "Entorno.h"

#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "ui/UDialogosQt.h"
#include "ui/UListaReporte.h"
#include "ui/UMensajesVentana.h"
#include "ui/UNewForm.h"
#include "ui/fBusquedaGenerica.h"
#include "ui/fDialogoProgreso.h"
#include "ui/fIngresoFecha.h"
#include "ui/fIngresoImporte.h"
#include "ui/fMensajeLista.h"
#include "ui/fMensajeSimple.h"
#include "ui/frBusquedaGenerica.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Finds a button by object name among all of w's descendants; the tests reach dialog buttons this
// way.
QPushButton *Boton(QWidget *w, const char *nombre)
{
    return w->findChild<QPushButton *>(QString::fromLatin1(nombre));
}

} // namespace

// Enter on a yes/no question must answer No, and the box must be wide enough for both its title
// and its text on one line.
TEST(DialogosQt, EnterEnUnaPreguntaRespondeNoYNadaSeCorta)
{
    TDialogosQt dialogos;
    struct Caso
    {
        QString texto, titulo;
        Dialogos::Botones botones;
        Dialogos::Respuesta esperada;
    };
    const Caso casos[] = {
        // A short question under a long title.
        {QStringLiteral("¿Descarta los cambios?"),
         QStringLiteral("ABM de Socios - Estado del socio"), Dialogos::Botones::SiNo,
         Dialogos::Respuesta::No},
        // A sentence under a short title.
        {QStringLiteral("Debe actualizar su contraseña para poder ingresar"),
         QStringLiteral("Inicio de sesión"), Dialogos::Botones::Ok, Dialogos::Respuesta::Ok},
    };
    for (const Caso &c : casos) {
        // The widths are read inside the timer because the box is gone once Mensaje returns.
        int anchoCaja = 0, anchoTitulo = 0, anchoTexto = 0, anchoNecesario = 0;
        // The box is modal: it is looked at and answered with Enter once it is on screen.
        QTimer::singleShot(0, [&] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(caja, nullptr);
            anchoCaja = caja->width();
            anchoTitulo = caja->fontMetrics().horizontalAdvance(caja->windowTitle());
            auto *etiqueta = caja->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(etiqueta, nullptr);
            anchoTexto = etiqueta->width();
            anchoNecesario = etiqueta->fontMetrics().horizontalAdvance(c.texto);
            QTest::keyClick(caja, Qt::Key_Return);
        });
        EXPECT_EQ(dialogos.Mensaje(c.texto, c.titulo, Dialogos::Icono::Pregunta, c.botones),
                  c.esperada)
            << c.texto;
        // The box must be wider than its title's text, and the label at least as wide as the whole
        // text on one line, so neither is cut.
        EXPECT_GT(anchoCaja, anchoTitulo) << c.texto;
        EXPECT_GE(anchoTexto, anchoNecesario) << c.texto << ": the text is cut";
    }
}

TEST(IngresoFecha, MascaraVaciaEsFechaVaciaYFechaImposibleSeRechaza)
{
    // Clears the recorded messages so the count below sees only those from this test.
    Guion().Limpiar();
    TfrmIngresoFecha frm;
    frm.setWindowTitle(QStringLiteral("Fecha de cobro"));
    frm.show();
    auto *txt = frm.findChild<QLineEdit *>(QStringLiteral("txtFecha"));
    ASSERT_TRUE(txt);
    // An empty mask shows only its separators, and an empty field is accepted below as a null
    // date.
    EXPECT_EQ(txt->displayText(), QStringLiteral("  /  /    "));

    // 31 February 2004 does not exist, so Aceptar shows one message, titled with the window's
    // title, and the window stays open.
    QTest::keyClicks(txt, QStringLiteral("31022004"));
    Boton(&frm, "btnAceptar")->click();
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto, QStringLiteral("La fecha 31/02/2004 es inválida"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Fecha de cobro"));
    EXPECT_TRUE(frm.isVisible());

    txt->clear();
    Boton(&frm, "btnAceptar")->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_TRUE(frm.Fecha().isNull());

    // The handler decides; a refused date keeps the window open.
    Guion().Limpiar();
    frm.AsignarFecha(QDate(2004, 3, 15));
    EXPECT_EQ(txt->displayText(), QStringLiteral("15/03/2004"));
    QDate vista;
    frm.AlValidar = [&](bool &aceptar, const QDate &f) {
        vista = f;
        aceptar = false;
    };
    // The earlier accept closed the window and set its result; both are reset so the refusal below
    // is seen on an open window.
    frm.setResult(0);
    frm.show();
    Boton(&frm, "btnAceptar")->click();
    // The handler received the date in the field, and its refusal adds no message of its own.
    EXPECT_EQ(vista, QDate(2004, 3, 15));
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(Guion().mensajes.empty());
}

TEST(IngresoImporte, ReglasDeMaximoYSigno)
{
    // Each case sets a maximum, an allowed sign and a typed text, and says whether Aceptar
    // accepts. A maximum of 0 sets no bound on size: -3.5 passes, but 0 and 0.001 are refused. The
    // bound holds on the absolute value, since -150 fails and -100 passes under 100; 100.004
    // counts as 100.00 and passes while 100.005 counts as 100.01 and fails. A maximum of -100
    // still lets 99.99 through. "P" allows only positive amounts and "N" only negative ones.
    const struct
    {
        int maximo;
        const char *signo;
        const char *texto;
        bool aceptado;
    } casos[] = {
        {0, "", "0", false},
        {0, "", "0.001", false},
        {0, "", "-3.5", true},
        {100, "", "150", false},
        {100, "", "-150", false},
        {100, "", "100", true},
        // The maximum holds on whole cents.
        {100, "", "100.004", true},
        {100, "", "100.005", false},
        {100, "", "-100", true},
        {-100, "", "99.99", true},
        {100, "P", "-5", false},
        {100, "P", "5", true},
        {100, "N", "5", false},
        {100, "N", "-5", true},
        // The allowed sign holds also without a maximum.
        {0, "P", "-5", false},
        {0, "N", "5", false},
    };
    for (const auto &c : casos) {
        Guion().Limpiar();
        // A fresh window per case, so no text, result or setting carries over.
        TfrmIngresoImporte frm;
        frm.AsignarLeyenda(QStringLiteral("Importe a cobrar"));
        frm.AsignarImporteMaximo(Currency::DesdeEntero(c.maximo));
        frm.AsignarSignoPermitido(QString::fromLatin1(c.signo));
        frm.show();
        auto *txt = frm.findChild<QLineEdit *>(QStringLiteral("txtImporte"));
        // The field starts at 0.00 whatever the maximum and sign.
        EXPECT_EQ(txt->text(), QStringLiteral("0.00"));
        txt->setText(QString::fromLatin1(c.texto));
        Boton(&frm, "btnAceptar")->click();
        const auto ctx = testing::Message() << c.maximo << " " << c.signo << " " << c.texto;
        EXPECT_EQ(frm.result() == QDialog::Accepted, c.aceptado) << ctx;
        if (c.aceptado) {
            EXPECT_TRUE(Guion().mensajes.empty()) << ctx;
            // The stored amount is compared with the same text parsed by Currency, so the check
            // follows Currency's own handling of digits past the cent.
            EXPECT_EQ(frm.Importe(), Currency::DesdeTexto(QString::fromLatin1(c.texto))) << ctx;
        } else {
            // Every refusal, whatever its cause, shows the same single message titled "Importe".
            EXPECT_EQ(Guion().Textos(),
                      QStringList{QStringLiteral("El importe ingresado es inválido")})
                << ctx;
            EXPECT_EQ(Guion().Ultimo()->titulo, QStringLiteral("Importe")) << ctx;
        }
    }
}

TEST(IngresoImporte, TextoNoNumericoLeyendaVaciaYFecha)
{
    Guion().Limpiar();
    TfrmIngresoImporte frm;
    // exec without a legend throws EValida; the inner catch checks its text and rethrows so
    // EXPECT_THROW still sees the exception.
    EXPECT_THROW(
        {
            try {
                frm.exec();
            } catch (const EValida &e) {
                EXPECT_EQ(e.Mensaje(), QStringLiteral("Leyenda vacía"));
                throw;
            }
        },
        EValida);
    frm.AsignarLeyenda(QStringLiteral("Monto"));
    // 1250 cents shows as "12.50", and asking for a date shows the date picker.
    frm.AsignarImporte(Currency::DesdeCentavos(1250));
    frm.AsignarPedirFecha(true, QDate(2024, 5, 31));
    frm.show();
    auto *txt = frm.findChild<QLineEdit *>(QStringLiteral("txtImporte"));
    EXPECT_EQ(txt->text(), QStringLiteral("12.50"));
    EXPECT_TRUE(frm.findChild<QWidget *>(QStringLiteral("dtpFecha"))->isVisible());
    // Non-numeric text gives one message mentioning the amount and keeps the window open.
    txt->setText(QStringLiteral("doce"));
    Boton(&frm, "btnAceptar")->click();
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(Guion().mensajes[0].texto.contains(QLatin1String("Importe")));

    Guion().Limpiar();
    QDate vista;
    // The handler receives the date given to AsignarPedirFecha, and accepting stores it in Fecha.
    frm.AlValidar = [&](bool &aceptar, const QDate &f) {
        vista = f;
        aceptar = true;
    };
    txt->setText(QStringLiteral("12.5"));
    Boton(&frm, "btnAceptar")->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(vista, QDate(2024, 5, 31));
    EXPECT_EQ(frm.Fecha(), QDate(2024, 5, 31));
}

// Without a cancel handler the button is disabled and neither close nor Escape hides the window;
// only the posted end of work closes it, with Accepted.
TEST(DialogoProgreso, SinManejadorNoSePuedeCerrarYElMensaje1031LoCierra)
{
    TfrmDialogoProgreso frm;
    frm.show();
    auto *cancelar = Boton(&frm, "btnCancelar");
    EXPECT_FALSE(cancelar->isEnabled());
    frm.close();
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_TRUE(frm.isVisible());

    // A worker's end, from its own thread.
    QTimer::singleShot(0, [&] { std::thread([&] { PostearFinTrabajo(&frm); }).join(); });
    // The timer fires once exec runs its loop; the thread posts the end and is joined at once, so
    // the end comes from a thread other than the dialog's.
    EXPECT_EQ(frm.exec(), QDialog::Accepted);
    EXPECT_FALSE(frm.isVisible());
}

TEST(DialogoProgreso, ElFinQueLlegaAntesDeMostrarseNoSePierde)
{
    TfrmDialogoProgreso frm;
    // The end arrives before exec; sendPostedEvents delivers it now, and the dialog must keep it
    // pending so exec returns at once.
    PostearFinTrabajo(&frm);
    QCoreApplication::sendPostedEvents(&frm);
    EXPECT_TRUE(frm.FinPendiente());
    // If the pending end were lost, the guard ends exec with 99 after three seconds, so the test
    // fails instead of hanging.
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, &frm, [&] { frm.done(99); });
    guardia.start(3000);
    EXPECT_EQ(frm.exec(), QDialog::Accepted);
}

// With a handler, Cancelar is enabled and calls it, closing the window calls it again, and the
// window does hide.
TEST(DialogoProgreso, ConManejadorCancelarLoLlamaYCerrarTambien)
{
    TfrmDialogoProgreso frm;
    int llamadas = 0;
    frm.AsignarAlCancelar([&] { ++llamadas; });
    frm.show();
    auto *cancelar = Boton(&frm, "btnCancelar");
    EXPECT_TRUE(cancelar->isEnabled());
    cancelar->click();
    EXPECT_EQ(llamadas, 1);
    frm.close();
    EXPECT_EQ(llamadas, 2);
    EXPECT_FALSE(frm.isVisible());
}

TEST(MensajeSimple, SeCierraConElMensaje1031)
{
    TfrmMensajeSimple frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Mensaje"));
    // The end posted from inside the event loop closes this dialog with Accepted too.
    QTimer::singleShot(0, [&] { PostearFinTrabajo(&frm); });
    EXPECT_EQ(frm.exec(), QDialog::Accepted);
}

// HabilitarControles reaches a check box nested in a child container and the action behind a tool
// button, and restores both.
TEST(NewForm, HabilitarControlesRecorreLosContenedoresYUsaLasAcciones)
{
    QWidget raiz;
    auto *grupo = new QWidget(&raiz);
    auto *check = new QCheckBox(grupo);
    auto *boton = new QToolButton(&raiz);
    auto *accion = new QAction(&raiz);
    boton->setDefaultAction(accion);
    TNewForm::HabilitarControles(&raiz, false);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(accion->isEnabled());
    TNewForm::HabilitarControles(&raiz, true);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(accion->isEnabled());
}

// Each test gets a new search window on a TMutualMySQL bound to the shared connection.
class BusquedaGenerica : public ::testing::Test
{
protected:
    // Runs once for the suite: three dependen rows, two enabled and Rentas disabled; 00100042 ends
    // in 42 while 00142000 only contains it.
    static void SetUpTestSuite()
    {
        Conexion()->Ejecutar(
            QStringLiteral("insert into dependen (id_analitica, descripcion, habilitada) values "
                           "('00100042','Correo Central',1),('00142000','Correo "
                           "Norte',1),('00100043','Rentas',0)"));
    }
    void SetUp() override
    {
        Guion().Limpiar();
        frm = std::make_unique<TfrmBusquedaGenerica>();
        mutual.AsignarBD(Conexion());
        frm->AsignarMutual(&mutual);
        frm->show();
        txt = frm->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        lista = frm->findChild<QTreeWidget *>(QStringLiteral("lvSearch"));
        buscar = frm->findChild<QToolButton *>(QStringLiteral("sbSearch"));
    }
    // Reads the code column of each top-level row, in the order listed.
    QStringList Codigos() const
    {
        QStringList c;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            c << lista->topLevelItem(i)->text(0);
        return c;
    }
    // Declared before frm so it is destroyed after the window that holds a pointer to it.
    TMutualMySQL mutual;
    std::unique_ptr<TfrmBusquedaGenerica> frm;
    QLineEdit *txt = nullptr;
    QTreeWidget *lista = nullptr;
    QToolButton *buscar = nullptr;
};

// Table mode with only a table set, and search without an analytic type, each throw with their own
// message; FAIL runs only if nothing is thrown.
TEST_F(BusquedaGenerica, SinConfiguracionCompletaLevantaExcepcion)
{
    txt->setText(QStringLiteral("x"));
    frm->ModoTabla(true);
    frm->AsignarTabla(QStringLiteral("dependen"));
    try {
        frm->sbSearchClick();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No se especificaron todos los valores"));
    }
    frm->ModoTabla(false);
    try {
        frm->sbSearchClick();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No se especificó un tipo de analítica"));
    }
}

TEST_F(BusquedaGenerica, CodigoTerminadoEnElTextoYNombreQueLoContiene)
{
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Búsqueda"));
    frm->AsignarTipoAnalitica(QStringLiteral("DEP"));
    frm->findChild<QRadioButton *>(QStringLiteral("rbCodigo"))->click();
    // Code search with 42 lists 00100042 but not 00142000, which only contains 42; Enter in the
    // field runs the search.
    QTest::keyClicks(txt, QStringLiteral("42"));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("00100042")});

    frm->findChild<QRadioButton *>(QStringLiteral("rbNombre"))->click();
    // Name search ignores case: lower-case correo finds both Correo rows.
    txt->setText(QStringLiteral("correo"));
    buscar->click();
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("00100042"), QStringLiteral("00142000")}));

    // Typed quotes and wildcards are plain text.
    for (const char *t : {"O'Brien", "%", "_orreo"}) {
        txt->setText(QString::fromLatin1(t));
        buscar->click();
        // As a pattern, % would list every row and _orreo would match both Correo rows, so an
        // empty list with no message shows each text, quote included, was searched as typed.
        EXPECT_TRUE(Codigos().isEmpty()) << t;
    }
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join('|').toStdString();
}

TEST_F(BusquedaGenerica, ModoTablaConCondicionYSeleccion)
{
    frm->ModoTabla(true);
    frm->AsignarTabla(QStringLiteral("dependen"));
    frm->AsignarCampos(QStringLiteral("id_analitica"), QStringLiteral("descripcion"));
    frm->AgregarCondicion(QStringLiteral("habilitada"), QStringLiteral("1"));
    ASSERT_EQ(frm->Condiciones().size(), 1);
    // Correo contains "re" yet neither Correo row is listed, so this mode does not match the text
    // anywhere inside the description; only Rentas begins with it, and habilitada=1 drops it.
    txt->setText(QStringLiteral("re"));
    buscar->click();
    EXPECT_TRUE(Codigos().isEmpty()); // "Rentas" is not enabled
    txt->setText(QStringLiteral("corr"));
    buscar->click();
    ASSERT_EQ(Codigos().size(), 2);
    auto *seleccionar = frm->findChild<QPushButton *>(QStringLiteral("btnSeleccionar"));
    // Selecting is possible only once a row is chosen; the chosen second row is the one returned.
    EXPECT_FALSE(seleccionar->isEnabled());
    SeleccionarItem(lista->topLevelItem(1));
    EXPECT_TRUE(seleccionar->isEnabled());
    seleccionar->click();
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(frm->ResultadoCodigo(), QStringLiteral("00142000"));
    EXPECT_EQ(frm->ResultadoDescripcion(), QStringLiteral("Correo Norte"));
}

// The search button follows the field's text, and Enter on an empty field runs no search and
// leaves the window open.
TEST_F(BusquedaGenerica, BotonDeBusquedaSoloConTexto)
{
    frm->AsignarTipoAnalitica(QStringLiteral("DEP"));
    EXPECT_FALSE(buscar->isEnabled());
    QTest::keyClicks(txt, QStringLiteral("co"));
    EXPECT_TRUE(buscar->isEnabled());
    txt->clear();
    EXPECT_FALSE(buscar->isEnabled());
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(lista->topLevelItemCount(), 0);
    EXPECT_TRUE(frm->isVisible());
}

// The frame hands searching and row selection to its controller: an empty Enter calls nothing, and
// a chosen row is reported with its code and 1 for selected.
TEST(FrameBusquedaGenerica, DelegaEnElControlador)
{
    struct Controlador : TControladorBusqueda
    {
        void Buscar(TframeBusquedaGenerica &f) override
        {
            busquedas << f.Texto();
            AgregarItem(f.Lista(), QStringLiteral("001"), {QStringLiteral("Uno")});
        }
        void Seleccionar(QTreeWidgetItem *item, bool sel) override
        {
            selecciones << QStringLiteral("%1:%2").arg(item->text(0)).arg(sel);
        }
        QStringList busquedas, selecciones;
    } controlador;
    TframeBusquedaGenerica frame;
    frame.AsignarControlador(&controlador);
    frame.show();
    auto *txt = frame.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    auto *buscar = frame.findChild<QToolButton *>(QStringLiteral("sbSearch"));
    EXPECT_FALSE(buscar->isEnabled());
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_TRUE(controlador.busquedas.isEmpty());
    QTest::keyClicks(txt, QStringLiteral("uno"));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(controlador.busquedas, QStringList{QStringLiteral("uno")});
    frame.Lista()->setCurrentItem(frame.Lista()->topLevelItem(0));
    EXPECT_EQ(controlador.selecciones, QStringList{QStringLiteral("001:1")});
}

// Enter in the search field, even when empty, must not press the host dialog's default button: one
// search runs and Aceptar is never clicked.
TEST(FrameBusquedaGenerica, EnterEnElCampoNoEsElBotonDelFormulario)
{
    struct Controlador : TControladorBusqueda
    {
        void Buscar(TframeBusquedaGenerica &f) override
        {
            ++busquedas;
            AgregarItem(f.Lista(), QStringLiteral("001"), {QStringLiteral("Uno")});
        }
        void Seleccionar(QTreeWidgetItem *, bool) override {}
        int busquedas = 0;
    } controlador;
    QDialog anfitrion;
    auto *frame = new TframeBusquedaGenerica(&anfitrion);
    frame->AsignarControlador(&controlador);
    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), &anfitrion);
    aceptar->setDefault(true);
    int aceptado = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++aceptado; });
    auto *caja = new QVBoxLayout(&anfitrion);
    caja->addWidget(frame);
    caja->addWidget(aceptar);
    anfitrion.show();
    auto *txt = frame->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    QTest::keyClick(txt, Qt::Key_Return);
    QTest::keyClicks(txt, QStringLiteral("uno"));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(controlador.busquedas, 1);
    EXPECT_EQ(aceptado, 0);
    EXPECT_TRUE(anfitrion.isVisible());
}

// Default texts, then the same dialog run twice: Abortar rejects and Continuar accepts.
TEST(MensajeLista, TextosPorOmisionYBotones)
{
    TfrmMensajeLista frm;
    EXPECT_EQ(frm.windowTitle(),
              QStringLiteral("Socios con Saldo en Carga Anticipada de Cobranza"));
    EXPECT_EQ(frm.findChild<QLabel *>(QStringLiteral("lblPregunta"))->text(),
              QStringLiteral("¿Desea continuar con el cierre o abortar?"));
    AgregarItem(frm.Lista(), QStringLiteral("PÉREZ, Juan"));
    QTimer::singleShot(0, [&] { Boton(&frm, "btnAbortar")->click(); });
    EXPECT_EQ(frm.exec(), QDialog::Rejected);
    QTimer::singleShot(0, [&] { Boton(&frm, "btnContinuar")->click(); });
    EXPECT_EQ(frm.exec(), QDialog::Accepted);
}
