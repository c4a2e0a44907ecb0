// The main window and its categories: what each user sees, how options open, the factories,
// the application-wide handler and the single-instance guard.
#include "Entorno.h"

#include "common/DialogosGuionados.h"
#include "core/UMutualMySQL.h"
#include "core/uMutual.h"
#include "data/uSQL.h"
#include "shell/UAplicacion.h"
#include "shell/UArranque.h"
#include "shell/UCategorias.h"
#include "shell/UControladorMain.h"
#include "shell/UInstanciaUnica.h"
#include "shell/fAcercaDe.h"
#include "shell/fCambioPassword.h"
#include "shell/fLogin.h"
#include "shell/fMain.h"
#include "ui/UController.h"
#include "ui/UListaReporte.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// An option form that records how it was opened.
class TfrmPrueba : public TNewForm
{
public:
    using TNewForm::TNewForm;
    bool Preparar(const QStringList &argumentos) override
    {
        ultimosArgumentos = argumentos;
        ++preparaciones;
        if (rechazar)
            throw EFormcalcular(QStringLiteral("No hay períodos abiertos"));
        return true;
    }
    int exec() override
    {
        ++ejecuciones;
        return QDialog::Accepted;
    }
    static inline QStringList ultimosArgumentos;
    static inline int preparaciones = 0;
    static inline int ejecuciones = 0;
    static inline int creados = 0;
    static inline bool rechazar = false;
};

void RegistrarPrueba(const QString &clase)
{
    TRegistroForms::Registrar(clase, [](QWidget *p) -> TNewForm * {
        ++TfrmPrueba::creados;
        return new TfrmPrueba(p);
    });
}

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
    static void TearDownTestSuite()
    {
        for (const char *c : {"TfrmParametros", "TfrmConfiguracion",
                              "TfrmABMPaisesProvinciasLocalidades", "TfrmABMTiposDocumento"})
            TRegistroForms::Quitar(QString::fromLatin1(c));
    }
    void SetUp() override
    {
        Guion().Limpiar();
        TfrmPrueba::rechazar = false;
    }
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
    void Pulsar(const char *boton)
    {
        auto *b = principal->findChild<QToolButton *>(QString::fromLatin1(boton));
        ASSERT_TRUE(b) << boton;
        b->click();
    }
    void Elegir(const QString &caption)
    {
        const auto items = lv->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        SeleccionarItem(items[0]);
        QTest::keyClick(lv, Qt::Key_Return);
    }

    std::unique_ptr<TSession> sesion;
    std::unique_ptr<TfrmMain> principal;
    QTreeWidget *lv = nullptr;
};

} // namespace

TEST_F(Principal, VentanaConSusBotonesMenuYEstado)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Orbelia"));
    const char *botones[] = {"btnSocios",       "btnCierre",      "btnCobranzas", "btnTesoreria",
                             "btnContabilidad", "btnProveedores", "btnTablas",    "btnSistema"};
    for (const char *b : botones)
        EXPECT_TRUE(principal->findChild<QToolButton *>(QString::fromLatin1(b))) << b;
    EXPECT_TRUE(principal->findChild<QToolButton *>(QStringLiteral("btnSocios"))->isChecked());
    EXPECT_EQ(lv->topLevelItemCount(), 0); // empty until a category is chosen
    EXPECT_EQ(principal->PanelEstado(0)->text(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(principal->PanelEstado(2)->width(), 260);
    // The service object of the run got the connection and the session.
    ASSERT_NE(MutualActual(), nullptr);
    EXPECT_EQ(MutualActual(), principal->Nucleo());
    EXPECT_EQ(MutualActual()->Sesion(), sesion.get());
    EXPECT_EQ(MutualActual()->BD(), sesion->BD());
}

TEST_F(Principal, OpcionesHabilitadasUnaVezEnElOrdenDeLaCategoriaYSoloSiSuFormExiste)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    Pulsar("btnSistema");
    // 43 is enabled by both profiles and listed once; 45 and others have no form yet.
    EXPECT_EQ(Captions(lv),
              (QStringList{QStringLiteral("Parámetros"), QStringLiteral("Configuración"),
                           QStringLiteral("Cambio de contraseña")}));
    EXPECT_EQ(DatoItem(lv->topLevelItem(0)).toInt(), 43);
    Pulsar("btnTablas");
    EXPECT_EQ(Captions(lv), (QStringList{QStringLiteral("ABM de Países, Provincias y Localidades"),
                                         QStringLiteral("ABM de Tipos de Documento")}));
    Pulsar("btnSocios");
    EXPECT_EQ(lv->topLevelItemCount(), 0);
}

TEST_F(Principal, UsuarioSinPerfilesVeListasVacias)
{
    Entrar(QStringLiteral("SINPERFIL"), QStringLiteral("sp"));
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
    Elegir(QStringLiteral("Parámetros"));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto, QStringLiteral("No hay períodos abiertos"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    EXPECT_EQ(TfrmPrueba::ejecuciones, antes);
    auto *form = principal->findChild<TNewForm *>(QStringLiteral("TfrmParametros"));
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Principal, ElegirLaMismaCategoriaDeNuevoRecreaSusForms)
{
    Entrar(QStringLiteral("OPERADOR"), QStringLiteral("op"));
    const int antes = TfrmPrueba::creados;
    Pulsar("btnSistema");
    QPointer<TNewForm> primero = principal->findChild<TNewForm *>(QStringLiteral("TfrmParametros"));
    Pulsar("btnSistema");
    EXPECT_EQ(TfrmPrueba::creados, antes + 4); // two forms, twice
    EXPECT_TRUE(primero.isNull());             // released with the previous category
}

TEST_F(Principal, CambioDeContrasenaDesdeSistema)
{
    CrearUsuario(QStringLiteral("900203"), QStringLiteral("CAMBIA"), QStringLiteral("antes"),
                 {QStringLiteral("PM0001")});
    Entrar(QStringLiteral("CAMBIA"), QStringLiteral("antes"));
    Pulsar("btnSistema");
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
    completar("otra", "despues");
    Elegir(QStringLiteral("Cambio de contraseña"));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto,
              QStringLiteral("La contraseña actual ingresada es incorrecta"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Cambio de contraseña"));

    Guion().Limpiar();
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
    TAplicacion::ManejarExcepcion(std::make_exception_ptr(Exception(QStringLiteral("otra cosa"))));
    EXPECT_TRUE(Guion().mensajes.empty());
    TAplicacion::ManejarExcepcion(std::make_exception_ptr(EValorInvalido(QStringLiteral("x"))));
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_EQ(Guion().mensajes[0].texto,
              QStringLiteral("Ha ingresado un valor inválido\rPresione Escape para cancelar"));
    EXPECT_EQ(Guion().mensajes[0].titulo, QStringLiteral("Orbelia"));
    Guion().Limpiar();
}

TEST(InstanciaUnica, UnSegundoArranqueTraeAlPrimeroYTermina)
{
    const QString clave =
        QStringLiteral("orbelia-prueba-%1").arg(QCoreApplication::applicationPid());
    TInstanciaUnica primera(clave);
    ASSERT_TRUE(primera.Adquirir());
    QWidget ventana;
    primera.AsignarVentana(&ventana);
    QSignalSpy activada(&primera, &TInstanciaUnica::Activada);
    {
        TInstanciaUnica segunda(clave);
        EXPECT_FALSE(segunda.Adquirir());
    }
    EXPECT_TRUE(activada.wait(3000));
    EXPECT_TRUE(ventana.isVisible());
}

TEST(Arranque, ConexionFallidaMuestraLaRazonYTermina)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sesion.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMain *>(w)) << "no main window without a session";
    Guion().Limpiar();
}

TEST(Arranque, BaseDeOtraVersionDelEsquemaMuestraElMotivoYTermina)
{
    BaseDePrueba anterior(BaseDePrueba::Opciones{false, false, false, true}); // version 1
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sesion.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    EXPECT_TRUE(Guion().mensajes[0].texto.startsWith(
        QStringLiteral("La base de datos tiene la versión 1 del esquema")))
        << Guion().mensajes[0].texto.toStdString();
    EXPECT_EQ(Guion().mensajes[0].icono, Dialogos::Icono::Error);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMain *>(w)) << "no main window on another schema";
    Guion().Limpiar();
}

TEST(AcercaDe, LineaDeLaBaseSoloConSesion)
{
    const auto bd = [](TfrmAcercaDe &frm) {
        frm.show();
        return frm.findChild<QLabel *>(QStringLiteral("lblBaseDeDatos"))->text();
    };
    TfrmAcercaDe sinSesion(nullptr);
    EXPECT_EQ(bd(sinSesion), QString());
    EXPECT_TRUE(sinSesion.findChild<QLabel *>(QStringLiteral("lblNombreEquipo"))
                    ->text()
                    .startsWith(QLatin1String("Nombre del equipo: ")));
    auto sesion = NuevaSesion();
    TfrmAcercaDe conSesion(sesion.get());
    EXPECT_EQ(bd(conSesion), QStringLiteral("BD: ") + Base().Nombre());
    EXPECT_EQ(TfrmAcercaDe::TextoVersion(QStringLiteral("1.2"), QString()),
              QStringLiteral("Versión: 1.2"));
    EXPECT_EQ(TfrmAcercaDe::TextoVersion(QStringLiteral("1.2"), QStringLiteral("beta")),
              QStringLiteral("Versión: 1.2 [beta]"));
}
