// The main window and its categories: what each user sees, how options open, the factories,
// the application-wide handler and the single-instance guard.
#include "Entorno.h"

#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "core/uMutual.h"
#include "data/uSQL.h"
#include "members/USocioActivo.h"
#include "shell/UAplicacion.h"
#include "shell/UArranque.h"
#include "shell/UCategorias.h"
#include "shell/UControladorMain.h"
#include "shell/UInstanciaUnica.h"
#include "shell/fAcercaDe.h"
#include "shell/fCambioPassword.h"
#include "shell/fLogin.h"
#include "shell/fMain.h"
#include "shell/fSplash.h"
#include "ui/UController.h"
#include "ui/UListaReporte.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSysInfo>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// An option form that records how it was opened.
class TfrmPrueba : public TNewForm
{
public:
    using TNewForm::TNewForm;
    // Records the arguments and counts the call. With rechazar set it throws EFormcalcular, whose
    // text the main window shows (see EFormcalcularSeMuestraConTituloErrorYElFormNoAparece);
    // otherwise it reports success.
    bool Preparar(const QStringList &argumentos) override
    {
        ultimosArgumentos = argumentos;
        ++preparaciones;
        if (rechazar)
            throw EFormcalcular(QStringLiteral("No hay períodos abiertos"));
        return true;
    }
    // Counts the call and returns Accepted without running a modal loop, so opening an option
    // never blocks a test.
    int exec() override
    {
        ++ejecuciones;
        return QDialog::Accepted;
    }
    // These statics are shared by every name registered through RegistrarPrueba and across all
    // tests. That is why tests compare against a value read beforehand (antes) instead of an
    // absolute count. rechazar is reset in SetUp.
    static inline QStringList ultimosArgumentos;
    static inline int preparaciones = 0;
    static inline int ejecuciones = 0;
    static inline int creados = 0;
    static inline bool rechazar = false;
};

// Registers the class name with a factory that creates a TfrmPrueba parented to the given widget
// and counts the creation. Options whose form is that class name then open this recording form.
void RegistrarPrueba(const QString &clase)
{
    TRegistroForms::Registrar(clase, [](QWidget *p) -> TNewForm * {
        ++TfrmPrueba::creados;
        return new TfrmPrueba(p);
    });
}

// Returns the first-column text of the top-level items in list order; tests compare these lists,
// so order matters.
QStringList Captions(QTreeWidget *lv)
{
    QStringList c;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        c << lv->topLevelItem(i)->text(0);
    return c;
}

class Principal : public ::testing::Test
{
protected:
    // Runs once for the suite. Option 43 is in both of OPERADOR's profiles, which lets the tests
    // check that it is listed only once. SINPERFIL has no profiles. The four test forms are
    // registered here, and they stay registered until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        CrearPerfil(QStringLiteral("PM0001"), {43, 46, 30, 31});
        CrearPerfil(QStringLiteral("PM0002"), {43, 44});
        CrearUsuario(QStringLiteral("900201"), QStringLiteral("OPERADOR"), QStringLiteral("op"),
                     {QStringLiteral("PM0001"), QStringLiteral("PM0002")});
        CrearUsuario(QStringLiteral("900202"), QStringLiteral("SINPERFIL"), QStringLiteral("sp"),
                     {});
        RegistrarFabricaMySQL();
        RegistrarPrueba(QStringLiteral("TfrmParametros"));
        RegistrarPrueba(QStringLiteral("TfrmConfiguracion"));
        RegistrarPrueba(QStringLiteral("TfrmABMPaisesProvinciasLocalidades"));
        RegistrarPrueba(QStringLiteral("TfrmABMTiposDocumento"));
    }
    // Removes the four registrations so later suites see the registry without them.
    static void TearDownTestSuite()
    {
        for (const char *c : {"TfrmParametros", "TfrmConfiguracion",
                              "TfrmABMPaisesProvinciasLocalidades", "TfrmABMTiposDocumento"})
            TRegistroForms::Quitar(QString::fromLatin1(c));
    }
    void SetUp() override
    {
        Guion().Limpiar();
        // One test sets rechazar, so every test starts with it off.
        TfrmPrueba::rechazar = false;
    }
    // Logs in through SesionDe and builds the main window, giving it the database and then the
    // session as the application does. The option list is found by its object name "lv".
    void Entrar(const QString &usuario, const QString &password)
    {
        sesion = SesionDe(usuario, password);
        ASSERT_TRUE(sesion);
        principal = std::make_unique<TfrmMain>();
        principal->AsignarBD(sesion->BD());
        principal->AsignarSesion(sesion.get());
        principal->show();
        lv = principal->findChild<QTreeWidget *>(QStringLiteral("lv"));
        ASSERT_TRUE(lv);
    }
    // Clicks a category button found by object name. The name is streamed into the failure so a
    // missing button is identified.
    void Pulsar(const char *boton)
    {
        auto *b = principal->findChild<QToolButton *>(QString::fromLatin1(boton));
        ASSERT_TRUE(b) << boton;
        b->click();
    }
    // Exactly one item must carry the caption. It is selected and Return is pressed on the list,
    // which opens the option.
    void Elegir(const QString &caption)
    {
        const auto items = lv->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        SeleccionarItem(items[0]);
        QTest::keyClick(lv, Qt::Key_Return);
    }

    // Declared after sesion, so the window is destroyed before the session it was given.
    std::unique_ptr<TSession> sesion;
    std::unique_ptr<TfrmMain> principal;
    QTreeWidget *lv = nullptr;
};

} // namespace

TEST_F(Principal, VentanaConSusBotonesMenuYEstado)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Orbelia"));
    // The eight category buttons, found by object name.
    const char *botones[] = {"btnSocios",       "btnCierre",      "btnCobranzas", "btnTesoreria",
                             "btnContabilidad", "btnProveedores", "btnTablas",    "btnSistema"};
    for (const char *b : botones)
        EXPECT_TRUE(principal->findChild<QToolButton *>(QString::fromLatin1(b))) << b;
    EXPECT_TRUE(principal->findChild<QToolButton *>(QStringLiteral("btnSocios"))->isChecked());
    EXPECT_EQ(lv->topLevelItemCount(), 0); // OPERADOR has no option of the members category
    EXPECT_EQ(principal->PanelEstado(0)->text(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(principal->PanelEstado(2)->minimumWidth(), 260);
    // The service object of the run got the connection and the session.
    ASSERT_NE(MutualActual(), nullptr);
    // The window's Nucleo() is the same object MutualActual() returns, and it holds the session's
    // own connection.
    EXPECT_EQ(MutualActual(), principal->Nucleo());
    EXPECT_EQ(MutualActual()->Sesion(), sesion.get());
    EXPECT_EQ(MutualActual()->BD(), sesion->BD());
}

TEST_F(Principal, LaCategoriaMarcadaAlEntrarMuestraSusOpciones)
{
    CrearPerfil(QStringLiteral("PM0004"), {11});
    CrearUsuario(QStringLiteral("900205"), QStringLiteral("SOCIOS"), QStringLiteral("so"),
                 {QStringLiteral("PM0004")});
    // Registering Tfrmsearch gives option 11 a form, so the members category has something to list
    // at start-up.
    RegistrarPrueba(QStringLiteral("Tfrmsearch"));
    Entrar(QStringLiteral("SOCIOS"), QStringLiteral("so"));
    // Without a click: the members button starts checked and its list is filled.
    EXPECT_TRUE(principal->findChild<QToolButton *>(QStringLiteral("btnSocios"))->isChecked());
    EXPECT_EQ(Captions(lv), QStringList{QStringLiteral("Búsqueda")});
    principal.reset();
    TRegistroForms::Quitar(QStringLiteral("Tfrmsearch"));
}

TEST_F(Principal, OpcionesHabilitadasUnaVezEnElOrdenDeLaCategoriaYSoloSiSuFormExiste)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    Pulsar("btnSistema");
    // 43 is enabled by both profiles and listed once; 45 and others have no form yet.
    EXPECT_EQ(Captions(lv),
              (QStringList{QStringLiteral("Parámetros"), QStringLiteral("Configuración"),
                           QStringLiteral("Cambio de contraseña")}));
    // Each item keeps its option number as data. The first item is 43 although PM0001 lists it in
    // another position, because items follow the category's own order.
    EXPECT_EQ(DatoItem(lv->topLevelItem(0)).toInt(), 43);
    Pulsar("btnTablas");
    // Tablas lists options 30 and 31 from PM0001. Members has none for this user.
    EXPECT_EQ(Captions(lv), (QStringList{QStringLiteral("ABM de Países, Provincias y Localidades"),
                                         QStringLiteral("ABM de Tipos de Documento")}));
    Pulsar("btnSocios");
    EXPECT_EQ(lv->topLevelItemCount(), 0);
}

TEST_F(Principal, LaBarraDeEstadoMuestraCadaTextoEnteroYElUltimoPanelOcupaElResto)
{
    Conexion()->Ejecutar(QStringLiteral("insert into dependen (id_analitica, descripcion) values "
                                        "('D9000020','Escuela Normal Superior N° 3')"));
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    principal->resize(1280, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    // The member is built only in memory. sueldoBruto of 25000050 cents must show as "Bruto:
    // $250000.50", and the dependency code D9000020 inserted above is shown by its description in
    // panel 5.
    auto socio = std::make_shared<cSocio>();
    socio->codigo = QStringLiteral("0010020");
    socio->nombre = QStringLiteral("MARÍA JOSEFINA");
    socio->apellido = QStringLiteral("ECHEVERRÍA DE LOS SANTOS");
    socio->sueldoBruto = Currency::DesdeCentavos(25000050);
    socio->fechaIngreso = QDate(2019, 3, 1);
    socio->dependencia = QStringLiteral("D9000020");
    auto *mutual = dynamic_cast<CMutual *>(principal->Nucleo());
    ASSERT_TRUE(mutual);
    SocioActivoDe(*mutual).Asignar(socio);
    QApplication::processEvents(); // the status bar lays out its panels again
    EXPECT_EQ(principal->PanelEstado(1)->text(), QStringLiteral("0010020"));
    EXPECT_EQ(principal->PanelEstado(3)->text(), QStringLiteral("Bruto: $250000.50"));
    EXPECT_EQ(principal->PanelEstado(5)->text(), QStringLiteral("Escuela Normal Superior N° 3"));
    // Every panel must be at least as wide as its whole text in its own font, so no text is cut.
    for (int i = 0; i < TfrmMain::CantidadPaneles; ++i) {
        QLabel *panel = principal->PanelEstado(i);
        EXPECT_GE(panel->contentsRect().width(),
                  panel->fontMetrics().horizontalAdvance(panel->text()))
            << i << ": " << panel->text().toStdString();
    }
    // The last panel reaches the right end of the bar.
    QLabel *ultimo = principal->PanelEstado(TfrmMain::CantidadPaneles - 1);
    auto *barra = principal->findChild<QStatusBar *>(QStringLiteral("sbEstado"));
    ASSERT_TRUE(barra);
    // The last panel is over 300 px wider than its text, and its right edge lies within 30 px of
    // the bar's right edge, so it takes the remaining width.
    EXPECT_GT(ultimo->width(), ultimo->fontMetrics().horizontalAdvance(ultimo->text()) + 300);
    EXPECT_GE(ultimo->mapTo(barra, QPoint(ultimo->width(), 0)).x(), barra->width() - 30);
    // Clears the active member so later tests do not start with one.
    SocioActivoDe(*mutual).Asignar(nullptr);
}

TEST_F(Principal, UnaCategoriaSinSusFormsTodaviaLoDiceYEsaLineaNoSeAbre)
{
    // PM0001 enables 30 and 31 (their forms registered here) and 43/46; PM0003 enables
    // options whose forms no area has built yet.
    CrearPerfil(QStringLiteral("PM0003"), {26, 28, 30});
    CrearUsuario(QStringLiteral("900204"), QStringLiteral("CONTADOR"), QStringLiteral("ct"),
                 {QStringLiteral("PM0003")});
    Entrar(QStringLiteral("CONTADOR"), QStringLiteral("ct"));
    Pulsar("btnContabilidad");
    // Checked against the constant and then against the literal text, so changing either one is
    // caught.
    ASSERT_EQ(Captions(lv), QStringList{TEXTO_OPCIONES_NO_DISPONIBLES});
    EXPECT_EQ(Captions(lv), QStringList{QStringLiteral(
                                "(Las opciones de esta categoría todavía no están disponibles)")});
    QTreeWidgetItem *aviso = lv->topLevelItem(0);
    EXPECT_FALSE(aviso->flags() & Qt::ItemIsSelectable);
    // Neither the mouse nor the keyboard runs it (a line without an option would otherwise be
    // taken for the option numbered 0).
    const int antes = TfrmPrueba::ejecuciones;
    lv->setFocus();
    // A double-click on the notice and a Return on the list must open nothing: ejecuciones stays
    // at antes, nothing is selected and no message is recorded.
    QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(aviso).center());
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_TRUE(lv->selectedItems().isEmpty());
    EXPECT_EQ(TfrmPrueba::ejecuciones, antes);
    EXPECT_TRUE(Guion().mensajes.empty());
    // Where some of the user's options are there, only those are listed.
    Pulsar("btnTablas");
    // Of PM0003's options only 30 has a form in Tablas, so only that line is listed.
    EXPECT_EQ(Captions(lv), QStringList{QStringLiteral("ABM de Países, Provincias y Localidades")});
    // Nothing enabled: nothing listed, no notice either.
    Pulsar("btnTesoreria");
    EXPECT_EQ(lv->topLevelItemCount(), 0);
}

TEST_F(Principal, LaListaRecibeElFocoConSuOpcionElegidaYEnterLaAbre)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    Pulsar("btnTablas");
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_TRUE(lv->selectedItems().isEmpty());
    auto *boton = principal->findChild<QToolButton *>(QStringLiteral("btnTablas"));
    boton->setFocus();
    // Tabbing from the button into a list with no selection selects its first item.
    QTest::keyClick(boton, Qt::Key_Tab);
    ASSERT_TRUE(lv->hasFocus());
    ASSERT_EQ(lv->selectedItems().size(), 1);
    EXPECT_EQ(lv->selectedItems()[0], lv->topLevelItem(0));
    const int antes = TfrmPrueba::ejecuciones;
    // Return opens the selected option. Its form is prepared with the single argument "0".
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_EQ(TfrmPrueba::ejecuciones, antes + 1);
    EXPECT_EQ(TfrmPrueba::ultimosArgumentos, QStringList{QStringLiteral("0")}); // option 30
    // Moving with the arrows and leaving keeps that choice when the list comes back.
    QTest::keyClick(lv, Qt::Key_Down);
    boton->setFocus();
    // Focus leaves the list and comes back. The item chosen with Down must still be the one
    // selected.
    lv->setFocus();
    ASSERT_EQ(lv->selectedItems().size(), 1);
    EXPECT_EQ(lv->selectedItems()[0], lv->topLevelItem(1));
}

TEST_F(Principal, UsuarioSinPerfilesVeListasVacias)
{
    Entrar(QStringLiteral("SINPERFIL"), QStringLiteral("sp"));
    // For every category the list stays empty. A double-click on the empty viewport (QTest clicks
    // its centre when no position is given) and a Return must open nothing and show no message.
    for (const char *b : {"btnSocios", "btnCierre", "btnCobranzas", "btnTesoreria",
                          "btnContabilidad", "btnProveedores", "btnTablas", "btnSistema"}) {
        Pulsar(b);
        EXPECT_EQ(lv->topLevelItemCount(), 0) << b;
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton);
        QTest::keyClick(lv, Qt::Key_Return);
    }
    EXPECT_TRUE(Guion().mensajes.empty());
}

TEST_F(Principal, AbrirUnaOpcionLaPreparaConSusArgumentos)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    Pulsar("btnTablas");
    const int antes = TfrmPrueba::ejecuciones;
    Elegir(QStringLiteral("ABM de Países, Provincias y Localidades"));
    // Each option passes its own argument list: "0" for the first, a single empty string for the
    // second. Both forms are executed.
    EXPECT_EQ(TfrmPrueba::ultimosArgumentos, QStringList{QStringLiteral("0")});
    Elegir(QStringLiteral("ABM de Tipos de Documento"));
    EXPECT_EQ(TfrmPrueba::ultimosArgumentos, QStringList{QString()});
    EXPECT_EQ(TfrmPrueba::ejecuciones, antes + 2);
}

TEST_F(Principal, EFormcalcularSeMuestraConTituloErrorYElFormNoAparece)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    Pulsar("btnSistema");
    TfrmPrueba::rechazar = true;
    const int antes = TfrmPrueba::ejecuciones;
    // Preparar throws, so exec() is never reached. The message shows the exception's text with the
    // title "Error" and the error icon.
    Elegir(QStringLiteral("Parámetros"));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto, QStringLiteral("No hay períodos abiertos"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    EXPECT_EQ(TfrmPrueba::ejecuciones, antes);
    // The form created for the option keeps the registered class name as its object name. It
    // exists as a child of the window but is not shown.
    auto *form = principal->findChild<TNewForm *>(QStringLiteral("TfrmParametros"));
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Principal, ElegirLaMismaCategoriaDeNuevoRecreaSusForms)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    const int antes = TfrmPrueba::creados;
    Pulsar("btnSistema");
    // QPointer becomes null once the object is deleted, which shows whether choosing the category
    // again released the earlier form.
    QPointer<TNewForm> primero = principal->findChild<TNewForm *>(QStringLiteral("TfrmParametros"));
    Pulsar("btnSistema");
    // Sistema holds two recording forms, TfrmParametros and TfrmConfiguracion, and both are
    // created on each click.
    EXPECT_EQ(TfrmPrueba::creados, antes + 4); // two forms, twice
    EXPECT_TRUE(primero.isNull());             // released with the previous category
}

TEST_F(Principal, CambioDeContrasenaDesdeSistema)
{
    CrearUsuario(QStringLiteral("900203"), QStringLiteral("CAMBIA"), QStringLiteral("antes"),
                 {QStringLiteral("PM0001")});
    Entrar(QStringLiteral("CAMBIA"), QStringLiteral("antes"));
    Pulsar("btnSistema");
    // The handler captures the two C strings by value. It runs later, when Elegir shows the form,
    // and string literals are still valid then.
    const auto completar = [](const char *actual, const char *nueva) {
        AlMostrarse<TfrmCambioPassword>([=](TfrmCambioPassword *frm) {
            auto *txtActual = frm->findChild<QLineEdit *>(QStringLiteral("txtPasswordActual"));
            EXPECT_TRUE(txtActual->isEnabled());
            EXPECT_TRUE(txtActual->text().isEmpty()); // cleared at every showing
            txtActual->setText(QString::fromLatin1(actual));
            frm->findChild<QLineEdit *>(QStringLiteral("txtNuevaPass"))
                ->setText(QString::fromLatin1(nueva));
            frm->findChild<QLineEdit *>(QStringLiteral("txtNuevaPassCheck"))
                ->setText(QString::fromLatin1(nueva));
            frm->findChild<QPushButton *>(QStringLiteral("btnAceptar"))->click();
        });
    };
    // First with a wrong current password: one message with the form's title, and the password is
    // unchanged.
    completar("otra", "despues");
    Elegir(QStringLiteral("Cambio de contraseña"));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto,
              QStringLiteral("La contraseña actual ingresada es incorrecta"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Cambio de contraseña"));

    Guion().Limpiar();
    // Then with the right one: no message, and the stored value matches "despues" when checked
    // through PasswordCoincide with an empty name.
    completar("antes", "despues");
    Elegir(QStringLiteral("Cambio de contraseña"));
    EXPECT_TRUE(Guion().mensajes.empty());
    EXPECT_TRUE(PasswordCoincide(Conexion()->ConsultarValor(QStringLiteral(
                                     "select pass from usuarios where coduser='900203'")),
                                 QString(), QStringLiteral("despues")));
}

TEST(Fabricas, NombresDesconocidos)
{
    try {
        // "TCategoriaSocio" is not a registered name ("TCategoriaSocios" is). The factory must
        // throw ECategoryError with the name in its text. The result is wrapped or deleted so
        // nothing leaks if no exception is thrown.
        std::unique_ptr<TCategory>(TCategoryFactory::Create(QStringLiteral("TCategoriaSocio")));
        FAIL();
    } catch (const ECategoryError &e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No existe la categoría TCategoriaSocio"));
    }
    try {
        delete TControllerFactory::Create(QStringLiteral("TNada"));
        FAIL();
    } catch (const EControllerFactoryError &e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No existe el controlador TNada"));
    }
    // Registers TControladorMain with the factory, after which creating it by name must give an
    // object of that type.
    RegistrarControladorMain();
    std::unique_ptr<TController> c(TControllerFactory::Create(QStringLiteral("TControladorMain")));
    EXPECT_TRUE(dynamic_cast<TControladorMain *>(c.get()));
    for (const char *n : {"TCategoriaSocios", "TCategoriaCobranzas", "TCategoriaTesoreria",
                          "TCategoriaCierre", "TCategoriaContabilidad", "TCategoriaProveedores",
                          "TCategoriaTablas", "TCategoriaSistema"})
        EXPECT_NO_THROW(
            std::unique_ptr<TCategory>(TCategoryFactory::Create(QString::fromLatin1(n))))
            << n;
}

TEST(Fabricas, LasClavesDeCategoriaCoincidenConElCatalogoDeForms)
{
    // Every option of every table is a form of the catalogue under the category's key.
    const std::pair<const char *, QList<TOpcion>> tablas[] = {
        {"SOCIOS", TCategoriaSocio::Tabla()},
        {"COBRANZAS", TCategoriaCobranzas::Tabla()},
        {"TESORERIA", TCategoriaTesoreria::Tabla()},
        {"CIERRE", TCategoriaCierre::Tabla()},
        {"CONTABILIDAD", TCategoriaContabilidad::Tabla()},
        {"PROVEEDORES", TCategoriaProveedores::Tabla()},
        {"TABLAS", TCategoriaTablas::Tabla()},
        {"SISTEMA", TCategoriaSistema::Tabla()}};
    // Each option's IdForm must have a row in forms whose categoria is the key of the table it
    // appears in. IdForm is streamed to identify a failing option.
    for (const auto &[clave, tabla] : tablas)
        for (const TOpcion &op : tabla)
            EXPECT_EQ(Conexion()->ConsultarValor(
                          QStringLiteral("select categoria from forms where id=%1").arg(op.IdForm)),
                      QString::fromLatin1(clave))
                << op.IdForm;
}

TEST(ManejadorGeneral, SoloMuestraElValorInvalido)
{
    Guion().Limpiar();
    // A generic Exception is handled without showing anything.
    TAplicacion::ManejarExcepcion(std::make_exception_ptr(Exception(QStringLiteral("otra cosa"))));
    EXPECT_TRUE(Guion().mensajes.empty());
    // EValorInvalido shows a fixed text, split by \r, with the application's title. The
    // exception's own text "x" is not shown.
    TAplicacion::ManejarExcepcion(std::make_exception_ptr(EValorInvalido(QStringLiteral("x"))));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto,
              QStringLiteral("Ha ingresado un valor inválido\rPresione Escape para cancelar"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Orbelia"));
    Guion().Limpiar();
}

TEST(InstanciaUnica, UnSegundoArranqueTraeAlPrimeroMaximizadoYDiceQueYaEstaAbierto)
{
    QTemporaryDir puesto;
    // Instances built with the same folder are treated as the same workstation.
    TInstanciaUnica primera(QString(), puesto.path());
    ASSERT_TRUE(primera.Adquirir());
    EXPECT_EQ(primera.Motivo(), QString());
    // In the workstation's folder, not in the shared temporary one.
    EXPECT_EQ(QFileInfo(primera.RutaCandado()).absolutePath(),
              QFileInfo(puesto.path()).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(primera.RutaCandado()));
    EXPECT_FALSE(
        primera.RutaCandado().startsWith(QDir::tempPath() + QLatin1Char('/') + primera.Clave()));
    // The window is maximized and then minimized before being handed to the first instance, so
    // restoring it can be checked to keep the maximized state.
    QWidget ventana;
    ventana.showMaximized();
    ventana.setWindowState(ventana.windowState() | Qt::WindowMinimized);
    primera.AsignarVentana(&ventana);
    QSignalSpy activada(&primera, &TInstanciaUnica::Activada);
    {
        // A second instance on the same folder fails and gets the OtraActivada result. Its message
        // names the folder. The block destroys the instance before waiting on the signal.
        TInstanciaUnica segunda(QString(), puesto.path());
        EXPECT_FALSE(segunda.Adquirir());
        EXPECT_EQ(segunda.UltimoResultado(), TInstanciaUnica::OtraActivada);
        EXPECT_EQ(segunda.Motivo(),
                  QStringLiteral("Orbelia ya está abierto en este puesto (carpeta %1): se muestra "
                                 "esa ventana en lugar de abrir otra.")
                      .arg(puesto.path()));
    }
    // The first instance emits Activada within 3 s. Its window is then visible, no longer
    // minimized and still maximized.
    EXPECT_TRUE(activada.wait(3000));
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(ventana.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);
    // Another folder is another workstation.
    QTemporaryDir otro;
    // Acquired while the first instance still holds its own folder's lock.
    TInstanciaUnica otra(QString(), otro.path());
    EXPECT_TRUE(otra.Adquirir());
}

TEST(InstanciaUnica, UnCandadoVacioOIlegibleEsViejo)
{
    // A crash can leave the lock file empty or half written; nobody holds it.
    QTemporaryDir puesto;
    // A temporary instance is used only to learn the lock path; it never acquires.
    const QString ruta = TInstanciaUnica(QString(), puesto.path()).RutaCandado();
    // An empty file, one line of text and blank lines: each is written over the lock, and a new
    // instance must still acquire.
    for (const QByteArray &contenido : {QByteArray(), QByteArray("basura\n"), QByteArray("\n\n")}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        TInstanciaUnica instancia(QString(), puesto.path());
        EXPECT_TRUE(instancia.Adquirir()) << contenido.toStdString();
    }
    if (::geteuid() != 0) { // permissions do not keep the superuser out
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.close();
        // With no permissions the file cannot be read, and acquiring must still succeed.
        ASSERT_TRUE(f.setPermissions(QFileDevice::Permissions()));
        TInstanciaUnica instancia(QString(), puesto.path());
        EXPECT_TRUE(instancia.Adquirir());
    }
}

TEST(InstanciaUnica, UnArranqueQueNoPuedeSeguirDiceElMotivo)
{
    // A lock held by an instance that does not answer (no socket).
    QTemporaryDir puesto;
    TInstanciaUnica primera(QString(), puesto.path());
    ASSERT_TRUE(primera.Adquirir());
    // Without the first instance's socket the second cannot reach it, so the result is
    // OtraSinRespuesta with a different message.
    QFile::remove(primera.RutaSocket());
    TInstanciaUnica segunda(QString(), puesto.path());
    EXPECT_FALSE(segunda.Adquirir());
    EXPECT_EQ(segunda.UltimoResultado(), TInstanciaUnica::OtraSinRespuesta);
    EXPECT_EQ(segunda.Motivo(),
              QStringLiteral("Orbelia ya está abierto en este puesto (carpeta %1), pero no "
                             "responde. Ciérrelo antes de volver a iniciarlo.")
                  .arg(puesto.path()));

    // The start through the entry sequence shows it and ends before connecting.
    const QString anterior = QDir::currentPath();
    // The start takes the workstation folder from the current directory, which is why its message
    // equals segunda.Motivo() for this folder. The directory is restored before the asserts so a
    // failing ASSERT does not leave it changed for later tests.
    QDir::setCurrent(puesto.path());
    Guion().Limpiar();
    // The start returns 0 after showing the reason once, titled "Orbelia" with the error icon.
    EXPECT_EQ(EjecutarOrbelia(*qApp), 0);
    QDir::setCurrent(anterior);
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto, segunda.Motivo());
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Orbelia"));
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    Guion().Limpiar();
}

TEST(Arranque, ConexionFallidaMuestraLaRazonYTermina)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sesion.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sesion.ini points at a database on port 1 of the local host, so the connection must
    // fail.
    f.write("[BD]\nBD=orbelia_no_existe\nServidor=127.0.0.1\nPort=1\n");
    f.close();
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Guion().Limpiar();
    const int r = EjecutarOrbelia(*qApp);
    QDir::setCurrent(anterior);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        QStringLiteral("Imposible conectarse a la base de datos. Razón: ")))
        << Guion().mensajes[0].texto.toStdString();
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Orbelia"));
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    // No TfrmMain may be left among the top-level widgets after a failed start.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMain *>(w)) << "no main window without a session";
    Guion().Limpiar();
}

TEST(Arranque, BaseDeOtraVersionDelEsquemaMuestraElMotivoYTermina)
{
    // The database built here reports schema version 1 (see the comment), so the start must refuse
    // it.
    BaseDePrueba anterior(BaseDePrueba::Opciones{false, false, false, true}); // version 1
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sesion.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sesion.ini points at that database's name, server and port.
    f.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nKeepAlive=0\n")
                .arg(anterior.Nombre(), BaseDePrueba::Servidor(), BaseDePrueba::Puerto())
                .toUtf8());
    f.close();
    const QString carpeta = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Guion().Limpiar();
    AlMostrarse<TfrmLogin>([](TfrmLogin *login) { login->reject(); }); // a failure, not a hang
    const int r = EjecutarOrbelia(*qApp);
    QDir::setCurrent(carpeta);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    // The start returns 0 and shows a single error whose text begins with the version found.
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        QStringLiteral("La base de datos tiene la versión 1 del esquema")))
        << Guion().mensajes[0].texto.toStdString();
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMain *>(w)) << "no main window on another schema";
    Guion().Limpiar();
}

TEST(AcercaDe, UsoDeMemoriaYProcesadorLeidosDeProc)
{
    TfrmAcercaDe acerca(nullptr);
    acerca.show();
    // The memory label must be a positive number of kB with no leading zero.
    static const QRegularExpression memoria(QStringLiteral("^Uso de memoria: [1-9]\\d* kB$"));
    const QString texto =
        acerca.findChild<QLabel *>(QStringLiteral("lblUtilizacionMemoria"))->text();
    EXPECT_TRUE(memoria.match(texto).hasMatch()) << texto.toStdString();
    const QString procesador = acerca.findChild<QLabel *>(QStringLiteral("lblProcesador"))->text();
    EXPECT_GT(procesador.size(), QStringLiteral("Procesador: ").size());
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // Where /proc/cpuinfo has a "model name" line, the processor label must show more than the
    // architecture name.
    if (cpuinfo.open(QIODevice::ReadOnly) && cpuinfo.readAll().contains("model name"))
        EXPECT_NE(procesador, QStringLiteral("Procesador: ") + QSysInfo::currentCpuArchitecture());
}

TEST(Arranque, LaPresentacionSePintaAntesDeConectar)
{
    // The connection blocks the event loop: the splash must already be on screen.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sesion.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[BD]\nBD=orbelia_no_existe\nServidor=127.0.0.1\nPort=1\n");
    f.close();
    int pintadas = 0;
    // The filter counts paint events for TfrmSplash objects. It returns false, so every event
    // still reaches its target.
    class Espia : public QObject
    {
    public:
        int *pintadas;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && qobject_cast<TfrmSplash *>(o))
                ++*pintadas;
            return false;
        }
    } espia;
    espia.pintadas = &pintadas;
    // Installed on the application, so it sees events for every object, including the splash
    // created inside EjecutarOrbelia.
    qApp->installEventFilter(&espia);
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Guion().Limpiar();
    EjecutarOrbelia(*qApp);
    QDir::setCurrent(anterior);
    qApp->removeEventFilter(&espia);
    // At least one paint of the splash must happen, and the only message is the connection
    // failure.
    EXPECT_GT(pintadas, 0);
    EXPECT_EQ(Guion().mensajes.size(), 1u);
    Guion().Limpiar();
}

TEST(AcercaDe, LineaDeLaBaseSoloConSesion)
{
    // Shows the form and reads the database label.
    const auto bd = [](TfrmAcercaDe &frm) {
        frm.show();
        return frm.findChild<QLabel *>(QStringLiteral("lblBaseDeDatos"))->text();
    };
    TfrmAcercaDe sinSesion(nullptr);
    // Without a session the database line is empty, while the machine-name line is still filled.
    EXPECT_EQ(bd(sinSesion), QString());
    EXPECT_TRUE(sinSesion.findChild<QLabel *>(QStringLiteral("lblNombreEquipo"))
                    ->text()
                    .startsWith(QLatin1String("Nombre del equipo: ")));
    auto sesion = NuevaSesion();
    TfrmAcercaDe conSesion(sesion.get());
    EXPECT_EQ(bd(conSesion), QStringLiteral("BD: ") + Base().Nombre());
    // TextoVersion adds the second part in brackets only when it is not empty.
    EXPECT_EQ(TfrmAcercaDe::TextoVersion(QStringLiteral("1.2"), QString()),
              QStringLiteral("Versión: 1.2"));
    EXPECT_EQ(TfrmAcercaDe::TextoVersion(QStringLiteral("1.2"), QStringLiteral("beta")),
              QStringLiteral("Versión: 1.2 [beta]"));
}
