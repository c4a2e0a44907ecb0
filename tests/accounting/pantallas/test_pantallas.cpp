// The calendar screen and its dialogs on the offscreen platform, and its option.
#include "accounting/URegistroContabilidad.h"
#include "accounting/fEjerciciosPeriodos.h"
#include "common/FixtureServicio.h"
#include "common/Pantallas.h"
#include "data/uSQL.h"
#include "shell/UCategorias.h"
#include "shell/USession.h"
#include "ui/UEditPeriodo.h"
#include "ui/UListaReporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Types a period in the field and ends the editing.
void Periodo(QWidget *dialogo, const char *campo, const QString &mesAnio)
{
    // Confirmar is where the dialog checks the value and may refuse it or put back the previous
    // one.
    auto *p = Control<TEditPeriodo>(dialogo, campo);
    p->AsignarTexto(mesAnio);
    p->Confirmar();
}

// Each top-level row becomes its column texts joined by single spaces, e.g. "2024 01/2024 12/2024
// Abierto".
QStringList Filas(QWidget *form, const char *lista)
{
    auto *lv = Control<QTreeWidget>(form, lista);
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < lv->columnCount(); ++c)
            celdas << lv->topLevelItem(i)->text(c);
        r << celdas.join(u' ');
    }
    return r;
}

QTreeWidgetItem *Item(QWidget *form, const char *lista, const QString &texto)
{
    // Exact text match in any column; it records a non-fatal failure unless exactly one row
    // matches.
    const auto items = Control<QTreeWidget>(form, lista)->findItems(texto, Qt::MatchExactly);
    EXPECT_EQ(items.size(), 1) << texto.toStdString();
    // value(0) returns nullptr when nothing matched.
    return items.value(0);
}

class PantallaEjercicios : public ServicioTest
{
protected:
    // Each test starts from the single year 2024 with January open, February closed and March
    // open. Periods are deleted before years.
    void SetUp() override
    {
        ServicioTest::SetUp();
        Ejecutar("delete from periodos");
        Ejecutar("delete from ejercicios");
        Ejecutar("insert into ejercicios values ('2024','202401','202412','A')");
        Ejecutar("insert into periodos values ('202401','A','2024'), ('202402','C','2024'), "
                 "('202403','A','2024')");
    }
    // The form is shown and pending events are handled before the test looks at it.
    std::unique_ptr<TfrmEjerciciosPeriodos> Abrir()
    {
        auto f = std::make_unique<TfrmEjerciciosPeriodos>();
        f->AsignarMutual(mutual.get());
        f->Preparar({QString()});
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    void Elegir(QWidget *f, const char *lista, const QString &texto)
    {
        Control<QTreeWidget>(f, lista)->setCurrentItem(Item(f, lista, texto));
        // Events are processed so the buttons that depend on the selection are updated before they
        // are checked.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(PantallaEjercicios, AgregarModificarYGrabarUnEjercicio)
{
    auto f = Abrir();
    EXPECT_EQ(f->windowTitle(), "Ejercicios y Periodos");
    EXPECT_EQ(Filas(f.get(), "lvEjercicios"), QStringList({"2024 01/2024 12/2024 Abierto"}));
    EXPECT_FALSE(Control<QWidget>(f.get(), "btnQuitarEjercicio")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(f.get(), "btnAgregarPeriodo")->isEnabled());

    QStringList mensajes;
    bool sigueAbierto = false;
    // The hook runs when the next click opens the dialog modally, and it drives the dialog from
    // inside.
    AlAbrirseModal([&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Ejercicio");
        // Aceptar stays disabled until a name is typed.
        EXPECT_FALSE(Control<QWidget>(d, "btnAceptar")->isEnabled());
        Control<QLineEdit>(d, "txtNombre")->setText("2025");
        EXPECT_TRUE(Control<QWidget>(d, "btnAceptar")->isEnabled());
        // Hasta is moved far ahead first so that Desde 12/2024 is not later than it. The range
        // 12/2024–11/2025 overlaps 2024, so this Aceptar is refused and the dialog stays open.
        Periodo(d, "txtHasta", "12/2099");
        Periodo(d, "txtDesde", "12/2024");
        Periodo(d, "txtHasta", "11/2025");
        Click(d, "btnAceptar");
        sigueAbierto = d->isVisible();
        mensajes = Guion().Textos();
        Guion().Limpiar();
        // "Desde" moved past "Hasta" and a month that does not exist go back to what they were.
        Periodo(d, "txtDesde", "01/2025");
        Periodo(d, "txtHasta", "12/2025");
        Periodo(d, "txtDesde", "01/2026");
        // Desde past Hasta and month 13 are each refused with a message, and both fields keep
        // 01/2025 and 12/2025.
        Periodo(d, "txtHasta", "13/2025");
        EXPECT_EQ(Control<TEditPeriodo>(d, "txtDesde")->Texto(), "01/2025");
        EXPECT_EQ(Control<TEditPeriodo>(d, "txtHasta")->Texto(), "12/2025");
        mensajes += Guion().Textos();
        Click(d, "btnAceptar");
    });
    Click(f.get(), "btnAgregarEjercicio");
    EXPECT_TRUE(sigueAbierto);
    EXPECT_EQ(mensajes,
              QStringList({"El ejercicio se solapa con ejercicios existentes",
                           "El periodo de comienzo no puede ser posterior al de finalización",
                           "El mes 13 no es válido"}));
    EXPECT_EQ(Filas(f.get(), "lvEjercicios"),
              QStringList({"2024 01/2024 12/2024 Abierto", "2025 01/2025 12/2025 Abierto"}));

    // Double-click: only the name can change; the new year is still inserted.
    AlAbrirseModal([&](QWidget *d) {
        EXPECT_FALSE(Control<QWidget>(d, "txtDesde")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, "txtHasta")->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(d, "txtNombre")->text(), "2025");
        Click(d, "btnAceptar");
    });
    auto *lv = Control<QTreeWidget>(f.get(), "lvEjercicios");
    // Emitting the signal directly opens the edit dialog for the unsaved 2025 row.
    emit lv->itemDoubleClicked(Item(f.get(), "lvEjercicios", "2025"), 0);
    QCoreApplication::processEvents();
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    // Ultimo() is the last dialog shown; its text, title and icon are checked.
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, "Modificaciones grabadas");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Ejercicios y Periodos");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Advertencia);
    // Reads the stored year that starts at the given period as comma-separated fields.
    auto guardado = [&](const char *desde) {
        return Valor1(QStringLiteral("select concat_ws(',', ejercicio, periodo_desde, "
                                     "periodo_hasta, estado) from ejercicios where "
                                     "periodo_desde='%1'")
                          .arg(desde));
    };
    EXPECT_EQ(guardado("202501"), "2025,202501,202512,A");

    // A year added and renamed before saving is stored under its new name.
    AlAbrirseModal([&](QWidget *d) {
        Control<QLineEdit>(d, "txtNombre")->setText("2026");
        Periodo(d, "txtHasta", "12/2099");
        Periodo(d, "txtDesde", "01/2026");
        Periodo(d, "txtHasta", "12/2026");
        Click(d, "btnAceptar");
    });
    Click(f.get(), "btnAgregarEjercicio");
    // The rename is done on the row still labelled "2026" before anything is saved.
    AlAbrirseModal([&](QWidget *d) {
        Control<QLineEdit>(d, "txtNombre")->setText("Ejercicio 2026");
        Click(d, "btnAceptar");
    });
    emit lv->itemDoubleClicked(Item(f.get(), "lvEjercicios", "2026"), 0);
    QCoreApplication::processEvents();
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList({"Modificaciones grabadas"}));
    EXPECT_EQ(guardado("202601"), "Ejercicio 2026,202601,202612,A");
    EXPECT_EQ(Filas(f.get(), "lvEjercicios"),
              QStringList({"2024 01/2024 12/2024 Abierto", "2025 01/2025 12/2025 Abierto",
                           "Ejercicio 2026 01/2026 12/2026 Abierto"}));
}

TEST_F(PantallaEjercicios, PeriodosDelEjercicioElegido)
{
    auto f = Abrir();
    Elegir(f.get(), "lvEjercicios", "2024");
    EXPECT_EQ(Filas(f.get(), "lvPeriodos"),
              QStringList({"01/2024 Abierto", "02/2024 Cerrado", "03/2024 Abierto"}));
    EXPECT_TRUE(Control<QWidget>(f.get(), "btnQuitarEjercicio")->isEnabled());
    Elegir(f.get(), "lvPeriodos", "02/2024");
    // A closed period cannot be removed; an open one can.
    EXPECT_FALSE(Control<QWidget>(f.get(), "btnQuitarPeriodo")->isEnabled());
    Elegir(f.get(), "lvPeriodos", "03/2024");
    EXPECT_TRUE(Control<QWidget>(f.get(), "btnQuitarPeriodo")->isEnabled());

    QStringList mensajes;
    AlAbrirseModal([&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "Periodo");
        // 01/2025 lies outside 2024, so it is refused and the dialog stays open for 04/2024, which
        // is added as closed.
        Periodo(d, "txtNombre", "01/2025");
        Click(d, "btnAceptar");
        mensajes = Guion().Textos();
        Periodo(d, "txtNombre", "04/2024");
        Control<QRadioButton>(d, "rbCerrado")->setChecked(true);
        Click(d, "btnAceptar");
    });
    Click(f.get(), "btnAgregarPeriodo");
    EXPECT_EQ(mensajes,
              QStringList({"El periodo 01/2025 no puede corresponder al ejercicio 2024"}));
    EXPECT_EQ(Guion().Ultimo()->titulo, "Ejercicios y Periodos");
    EXPECT_EQ(Filas(f.get(), "lvPeriodos"), QStringList({"01/2024 Abierto", "02/2024 Cerrado",
                                                         "03/2024 Abierto", "04/2024 Cerrado"}));

    // A double-click reopens February; the name stays.
    AlAbrirseModal([&](QWidget *d) {
        // When editing a period only its state can change; February starts as closed.
        EXPECT_FALSE(Control<QWidget>(d, "txtNombre")->isEnabled());
        EXPECT_TRUE(Control<QRadioButton>(d, "rbCerrado")->isChecked());
        Control<QRadioButton>(d, "rbAbierto")->setChecked(true);
        Click(d, "btnAceptar");
    });
    emit Control<QTreeWidget>(f.get(), "lvPeriodos")
        ->itemDoubleClicked(Item(f.get(), "lvPeriodos", "02/2024"), 0);
    QCoreApplication::processEvents();

    Guion().Limpiar();
    Elegir(f.get(), "lvEjercicios", "2024");
    // February was reopened, but April was added closed, so the year still has a closed period and
    // is not removed.
    Click(f.get(), "btnQuitarEjercicio");
    EXPECT_EQ(Guion().Textos(),
              QStringList({"No se puede eliminar un ejercicio con periodos cerrados"}));
    EXPECT_EQ(Filas(f.get(), "lvEjercicios").size(), 1);
    Click(f.get(), "btnGrabar");
    // Saving stores February reopened and April closed.
    EXPECT_EQ(Valor1("select group_concat(concat(periodo, estado) order by periodo) from periodos"),
              "202401A,202402A,202403A,202404C");
}

TEST_F(PantallaEjercicios, LaOpcion26SeListaYAbreParaQuienLaTiene)
{
    RegistrarContabilidad();
    // Grants profile CONTA only option 26. The user CONTADORA gets an Argon2 hash of "clave" and
    // is linked to that profile.
    Ejecutar("insert ignore into perfiles values ('CONTA', 'Contabilidad')");
    Ejecutar("insert ignore into perfiles_forms values ('CONTA', 26)");
    Ejecutar("insert ignore into usuarios (coduser, nombre, nombrecorto, nivel, pass) values "
             "('00100090', 'Contadora', 'CONTADORA', 1, " +
             ComillasSQL(CalcularHashPasswordArgon2("clave")) + ")");
    Ejecutar("insert ignore into usuarios_perfiles values ('00100090', 'CONTA')");
    const QString ini = carpeta.filePath("sesion.ini");
    QFile archivo(ini);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The session file points at the test database, server and port.
    archivo.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nIDEquipo=7\n"
                                 "KeepAlive=0\n")
                      .arg(base->Nombre(), BaseDePrueba::Servidor(), BaseDePrueba::Puerto())
                      .toUtf8());
    archivo.close();
    TSession sesionContadora(std::make_shared<CBDAccess>(), ini);
    // A separate session logs in as that user so the category filters its options by the user's
    // profiles.
    ASSERT_TRUE(sesionContadora.Ingresar("CONTADORA", "clave"));

    TCategoriaContabilidad categoria;
    categoria.AsignarSesion(&sesionContadora);
    auto *form = dynamic_cast<TfrmEjerciciosPeriodos *>(categoria.Form(26));
    ASSERT_NE(form, nullptr);
    form->AsignarMutual(mutual.get());
    QTreeWidget lv;
    categoria.CargarOpciones(&lv);
    // Only the option the profile grants is listed.
    ASSERT_EQ(lv.topLevelItemCount(), 1);
    EXPECT_EQ(lv.topLevelItem(0)->text(0), "Ejercicios y Períodos");
    lv.setCurrentItem(lv.topLevelItem(0));
    QStringList ejercicios;
    // Running the option opens the same form that Form(26) returned, modally. The hook reads its
    // years and closes it with btnSalir.
    AlAbrirseModal([&](QWidget *w) {
        EXPECT_EQ(w, form);
        ejercicios = Filas(w, "lvEjercicios");
        Click(w, "btnSalir");
    });
    categoria.EjecutarOpcion(&lv);
    EXPECT_EQ(ejercicios, QStringList({"2024 01/2024 12/2024 Abierto"}));
}
