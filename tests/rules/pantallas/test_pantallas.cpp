// The rules editor's wiring on the offscreen platform, the expression dialog and the option of
// the main window: the screen's rules are tested on its logic unit (test_edicion.cpp).
#include "FixtureReglas.h"
#include "common/Pantallas.h"
#include "rules/URegistroReglas.h"
#include "rules/fEditorExpresiones.h"
#include "rules/fReglasCobranza.h"
#include "shell/UCategorias.h"
#include "shell/USession.h"
#include "ui/UListaReporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace EdicionReglas;

namespace {

// Runs accion on the first visible top-level window of type T once it shows (a modal dialog
// opened by the code under test).
template <class T> void AlMostrarse(std::function<void(T *)> accion, int intentos = 300)
{
    // Each try arms a fresh 5 ms single-shot timer. With the default 300 tries it keeps looking
    // for roughly 1.5 s plus event handling. The timer must be armed before the code under test
    // opens its modal dialog, because the dialog's own event loop is what fires it. If no matching
    // window appears, it gives up silently and accion never runs.
    QTimer::singleShot(5, [accion, intentos] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                accion(t);
                return;
            }
        // Retrying schedules a new timer instead of looping, which lets the event loop show the
        // window between tries.
        if (intentos > 0)
            AlMostrarse<T>(accion, intentos - 1);
    });
}

// Builds an expression in the dialog: the type, then components or literals ("=" prefix).
void ArmarExpresion(const QString &tipo, const QStringList &piezas)
{
    // All the building happens inside the dialog once it is shown. It ends by pressing Aceptar, so
    // the caller's blocked click returns with the built expression.
    AlMostrarse<TfrmEditorExpresiones>([tipo, piezas](TfrmEditorExpresiones *d) {
        auto *cb = Control<QComboBox>(d, "cbTipoExpresion");
        cb->setCurrentIndex(cb->findText(tipo));
        // Borrar takes off the last piece, as TiposComponentesYPiezas checks. This clears a dialog
        // that opened holding a single piece, or does nothing if it opened empty.
        Click(d, "btnBorrar");
        for (const QString &p : piezas) {
            // A leading '=' marks a literal, and consecutive literals are joined: "=1" followed by
            // "=00" yields 100.
            if (p.startsWith(QLatin1Char('='))) {
                Control<QLineEdit>(d, "txtLiteral")->setText(p.mid(1));
                Click(d, "btnAgregarLiteral");
            } else {
                auto *lv = Control<QListWidget>(d, "lvComponentes");
                const auto items = lv->findItems(p, Qt::MatchExactly);
                // Each component must match exactly one list entry. A failed ASSERT only leaves
                // the lambda, so Aceptar is then never pressed.
                ASSERT_EQ(items.size(), 1) << p.toStdString();
                lv->setCurrentItem(items[0]);
                Click(d, "btnAgregar");
            }
        }
        Click(d, "btnAceptar");
    });
}

// Returns the column-0 texts of n's direct children, in tree order. Grandchildren are not
// included.
QStringList Hijos(QTreeWidgetItem *n)
{
    QStringList r;
    for (int i = 0; i < n->childCount(); ++i)
        r << n->child(i)->text(0);
    return r;
}

class PantallasReglas : public ReglasTest
{
protected:
    void SetUp() override
    {
        ReglasTest::SetUp();
        // Emptying the six rules tables means the tree shows only what each test stores, since the
        // form reads all sets when it opens.
        for (const char *t : {"juegos_reglas", "reglas", "condiciones_regla", "operandos_reglas",
                              "resultados_cobranza", "reglas_resultados_cobranza"})
            Ejecutar(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }
    std::unique_ptr<TfrmReglasCobranza> AbrirForm()
    {
        // tv is set only here, so Raiz, Elegir and the tests' tree checks need AbrirForm called
        // first.
        auto f = std::make_unique<TfrmReglasCobranza>();
        f->AsignarMutual(mutual.get());
        f->Preparar({QString()});
        f->show();
        // Pending events are processed so the form finishes showing before its controls are looked
        // up.
        QCoreApplication::processEvents();
        tv = Control<QTreeWidget>(f.get(), "tvReglas");
        return f;
    }
    // The editor has a single top-level item, and every set hangs under it.
    QTreeWidgetItem *Raiz() { return tv->topLevelItem(0); }
    void Elegir(QTreeWidgetItem *n)
    {
        // The form may refuse the move and keep the old item, as CrearUnJuegoCompletoYGrabarlo
        // checks. Processing events lets the chosen panel fill before the test reads it.
        tv->setCurrentItem(n);
        QCoreApplication::processEvents();
    }
    // Returns the index of the panel shown in pnlPaneles. The tests below see 0 for the root and 3
    // for a condition.
    int Pagina(QWidget *f) { return Control<QStackedWidget>(f, "pnlPaneles")->currentIndex(); }
    // A stored set: one rule, DEUDATOTAL > 100, an assignment of DEUDAMOROSA*0.5 by payroll.
    QString JuegoGuardado()
    {
        const QString j = Juego("Guardado");
        const QString r = Regla(j, 1);
        // Both operands keep the default single reference, and the condition joins with the
        // default AND.
        Condicion(r, 1, Operando("DEUDATOTAL", "NUMERICO", "CALC"), ">",
                  Operando("100", "NUMERICO", "CONS"));
        Asignacion(r, "DEUDAMOROSA*0.5", "SUELD", "DEP");
        // Returns the rule's id, not the set's.
        return r;
    }

    QTreeWidget *tv = nullptr;
};

} // namespace

TEST_F(PantallasReglas, ArbolYPaneles)
{
    const QString r = JuegoGuardado();
    // An inactive set with no rules still gets its own node under the root.
    Juego("Sin reglas", false);
    auto f = AbrirForm();
    EXPECT_EQ(f->windowTitle(), "Reglas de Cobranza");
    ASSERT_EQ(tv->topLevelItemCount(), 1);
    EXPECT_EQ(Raiz()->text(0), "Juegos de Reglas de Cobranza");
    EXPECT_EQ(tv->currentItem(), Raiz());
    EXPECT_EQ(Hijos(Raiz()), QStringList({"Guardado", "Sin reglas"}));
    QTreeWidgetItem *juego = Raiz()->child(0);
    // A rule's node reads "Regla " followed by its stored id.
    EXPECT_EQ(Hijos(juego), QStringList{"Regla " + r});
    QTreeWidgetItem *regla = juego->child(0);
    EXPECT_EQ(Hijos(regla), QStringList({"Condiciones", "Asignaciones"}));
    EXPECT_EQ(Hijos(regla->child(0)), QStringList{"Condición 1"});
    // Only the number of assignment nodes is checked, not their text.
    ASSERT_EQ(regla->child(1)->childCount(), 1);

    Elegir(juego);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDescripcion")->text(), "Guardado");
    EXPECT_TRUE(Control<QCheckBox>(f.get(), "chActivo")->isChecked());
    Elegir(regla);
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtOrdenRegla")->text(), "1");
    // The summary shows stored criterion names by their descriptions, so DEUDATOTAL appears as
    // "(Deuda total)". The analytic type DEP appears as "Dependencia".
    EXPECT_EQ(Control<QPlainTextEdit>(f.get(), "txtResumen")->toPlainText(),
              "SI \n(Deuda total) > 100\nENTONCES ASIGNAR\n(Deuda morosa)*0.5 A Dependencia");
    Elegir(regla->child(0)->child(0));
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtIzquierda")->text(), "(Deuda total)");
    EXPECT_EQ(Control<QComboBox>(f.get(), "cbOperador")->currentText(), ">");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDerecha")->text(), "100");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtNumero")->text(), "1");
    Elegir(regla->child(1)->child(0));
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtExpresion")->text(), "(Deuda morosa)*0.5");
    EXPECT_EQ(Control<QComboBox>(f.get(), "cbTipo")->currentText(), "Sueldo");
    EXPECT_EQ(Control<QComboBox>(f.get(), "cbTipoAnalitica")->currentText(), "Dependencia");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDelta")->text(), "0");

    // The tree's menu.
    QStringList acciones;
    for (QAction *a : tv->actions())
        acciones << a->text();
    EXPECT_EQ(acciones, QStringList({"&Expandir todo", "&Colapsar todo"}));
    // By the order checked above, index 1 is collapse and index 0 is expand. Expanding reaches the
    // deepest level, the Asignaciones node.
    tv->actions()[1]->trigger();
    EXPECT_FALSE(Raiz()->isExpanded());
    tv->actions()[0]->trigger();
    EXPECT_TRUE(regla->child(1)->isExpanded());
}

TEST_F(PantallasReglas, CrearUnJuegoCompletoYGrabarlo)
{
    auto f = AbrirForm();
    Click(f.get(), "btnCrearJuego");
    QTreeWidgetItem *juego = tv->currentItem();
    ASSERT_EQ(juego->parent(), Raiz());
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDescripcion")->text(), "Juego de Reglas Nuevo");
    Control<QLineEdit>(f.get(), "txtDescripcion")->setText("Por planilla de D'Angelo");
    // The typed description is taken when the selection moves, which creating the rule does, so
    // only then does the set's node text change.
    Click(f.get(), "btnCrearRegla");
    EXPECT_EQ(juego->text(0), "Por planilla de D'Angelo");
    QTreeWidgetItem *regla = tv->currentItem();
    EXPECT_EQ(regla->text(0), "Regla [Nueva]");
    Click(f.get(), "btnCrearCondicion");
    QTreeWidgetItem *condicion = tv->currentItem();
    EXPECT_EQ(condicion->text(0), "Condición 1");

    // An empty side keeps the selection where it is.
    Elegir(Raiz());
    // With both sides of the condition empty, the move to the root is refused. The message is
    // recorded, the selection stays put and page 3 remains shown.
    EXPECT_EQ(tv->currentItem(), condicion);
    EXPECT_EQ(Guion().Textos(), QStringList{"Faltan completar campos"});
    EXPECT_EQ(Pagina(f.get()), 3);

    // The dialog watcher is armed before the click, because btnIzquierda opens the dialog modally
    // and the click returns only after Aceptar.
    ArmarExpresion("Numérica", {"(Deuda total)"});
    Click(f.get(), "btnIzquierda");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtIzquierda")->text(), "(Deuda total)");
    ArmarExpresion("Numérica", {"=1", "=00"});
    Click(f.get(), "btnDerecha");
    // The two literals "1" and "00" were joined into 100.
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDerecha")->text(), "100");
    Control<QComboBox>(f.get(), "cbOperador")->setCurrentText(">=");

    Elegir(regla);
    Click(f.get(), "btnCrearAsignacion");
    QTreeWidgetItem *asignacion = tv->currentItem();
    EXPECT_EQ(asignacion->text(0), "Asignación [Nueva]");
    ArmarExpresion("Numérica", {"(Deuda morosa)", "=*0.5"});
    Click(f.get(), "btnEditarExpresion");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtExpresion")->text(), "(Deuda morosa)*0.5");
    auto *tipo = Control<QComboBox>(f.get(), "cbTipo");
    tipo->setCurrentIndex(tipo->findText("Banco"));
    // setCurrentIndex does not emit activated, yet the form reacts to that signal here, so it is
    // emitted by hand.
    emit tipo->activated(tipo->currentIndex());
    auto *tipoAna = Control<QComboBox>(f.get(), "cbTipoAnalitica");
    tipoAna->setCurrentIndex(tipoAna->findText("Banco"));
    Control<QLineEdit>(f.get(), "txtAnalitica")->setText("00100001");
    // Choosing "Sueldo" takes the employers' type and clears the analytic.
    tipo->setCurrentIndex(tipo->findText("Sueldo"));
    emit tipo->activated(tipo->currentIndex());
    EXPECT_EQ(tipoAna->currentText(), "Dependencia");
    EXPECT_TRUE(Control<QLineEdit>(f.get(), "txtAnalitica")->text().isEmpty());
    // The delta is entered after the Sueldo choice, so that choice resets nothing the test expects
    // to keep.
    Control<QLineEdit>(f.get(), "txtDelta")->setText("3");

    // The earlier messages are cleared so the check below sees only those from the save.
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(), QStringList{"Modificaciones grabadas"});
    EXPECT_EQ(Guion().Ultimo()->titulo, "Reglas de Cobranza");
    // The apostrophe is doubled to match the stored description in SQL.
    const QString id =
        Valor1("select id_juego_reglas from juegos_reglas where descripcion='Por planilla de "
               "D''Angelo' and activo=1");
    ASSERT_FALSE(id.isEmpty());
    // Operands are stored under criterion names, so the "(Deuda total)" typed in the dialog is
    // written as DEUDATOTAL next to the ">=" chosen.
    EXPECT_EQ(Valor1(QStringLiteral("select concat(c.operador, ' ', oi.operando, ' ', od.operando) "
                                    "from reglas r join condiciones_regla c on (c.id_regla = "
                                    "r.id_regla) join operandos_reglas oi on (oi.id_operando = "
                                    "c.id_operando_izq) join operandos_reglas od on "
                                    "(od.id_operando = c.id_operando_der) where "
                                    "r.id_juego_reglas='%1'")
                         .arg(id)),
              ">= DEUDATOTAL 100");
    // Choosing Sueldo cleared the analytic, so it is stored as NULL. ifnull renders it as the text
    // NULL for the comparison; the delta of 3 is kept.
    EXPECT_EQ(Valor1(QStringLiteral("select concat(rc.tipo, ' ', rc.asignacion, ' ', "
                                    "rc.id_tipo_analitica, ' ', ifnull(rc.id_analitica, 'NULL'), "
                                    "' ', rc.delta_fecha) from reglas r join "
                                    "reglas_resultados_cobranza rr on (rr.id_regla_cobranza = "
                                    "r.id_regla) join resultados_cobranza rc on "
                                    "(rc.id_resultado_cobranza = rr.id_resultado_cobranza) where "
                                    "r.id_juego_reglas='%1'")
                         .arg(id)),
              "SUELD DEUDAMOROSA*0.5 DEP NULL 3");
    // Read again: the saved ids in the tree.
    EXPECT_EQ(tv->currentItem(), Raiz());
    EXPECT_EQ(Hijos(Raiz()), QStringList{"Por planilla de D'Angelo"});
    // After the save the tree is read again, so the rule's node shows a stored id instead of
    // [Nueva]. Only its leading text is checked.
    EXPECT_TRUE(Raiz()->child(0)->child(0)->text(0).startsWith("Regla 001"));
}

TEST_F(PantallasReglas, EliminarCopiarYCancelar)
{
    const QString r = JuegoGuardado();
    auto f = AbrirForm();
    QTreeWidgetItem *juego = Raiz()->child(0);
    QTreeWidgetItem *condicion = juego->child(0)->child(0)->child(0);
    Elegir(condicion);

    // The Delete key runs the panel's Eliminar; "No" keeps everything.
    Guion().respuestas.push_back(Dialogos::Respuesta::No);
    // Delete on the tree runs the current panel's delete, which asks first. The queued No answers
    // that question.
    QTest::keyClick(tv, Qt::Key_Delete);
    EXPECT_EQ(Guion().Textos(), QStringList{"Va a dar de baja la Condición.¿Está seguro?"});
    EXPECT_EQ(tv->currentItem(), condicion);
    Guion().Limpiar();
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    QTest::keyClick(tv, Qt::Key_Delete);
    EXPECT_EQ(juego->child(0)->child(0)->childCount(), 0);
    EXPECT_EQ(tv->currentItem(), Raiz()); // no sibling after it
    // Page 0 is the root's panel, shown now that the root is selected.
    EXPECT_EQ(Pagina(f.get()), 0);

    // Copying asks for a name.
    Elegir(juego);
    Guion().Limpiar();
    // The queued text answers the prompt for the copy's name.
    Guion().textos.push_back(QStringLiteral("Copia"));
    Click(f.get(), "btnCopiarJuego");
    EXPECT_EQ(Hijos(Raiz()), QStringList({"Guardado", "Copia"}));
    EXPECT_EQ(tv->currentItem()->text(0), "Copia");
    EXPECT_EQ(Hijos(tv->currentItem()->child(0)->child(0)), QStringList()); // condition deleted
    // Cancelar reads everything again, discarding the changes.
    Click(f.get(), "btnCancelar");
    EXPECT_EQ(Hijos(Raiz()), QStringList{"Guardado"});
    // The deleted condition is back. Nothing had been saved, so the database still holds it.
    EXPECT_EQ(Raiz()->child(0)->child(0)->child(0)->childCount(), 1);
    EXPECT_EQ(
        Valor1(QStringLiteral("select count(*) from condiciones_regla where id_regla='%1'").arg(r)),
        "1");

    // Deleting the set.
    Elegir(Raiz()->child(0));
    Guion().Limpiar();
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    Click(f.get(), "btnEliminarJuego");
    EXPECT_EQ(Guion().Textos(),
              QStringList{"Va a dar de baja el Juego de Reglas junto con todas las reglas que "
                          "abarca. ¿Está seguro?"});
    // The set's node leaves the tree at once, but the rows go only with the save that follows.
    EXPECT_EQ(Raiz()->childCount(), 0);
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Valor1("select count(*) from juegos_reglas"), "0");
    // Each operand had its only reference in the deleted set, so the save removes every operand
    // row as well.
    EXPECT_EQ(Valor1("select count(*) from operandos_reglas"), "0");
}

TEST_F(PantallasReglas, NumerosInvalidosYGrabacionFallida)
{
    const QString r = JuegoGuardado();
    auto f = AbrirForm();
    QTreeWidgetItem *regla = Raiz()->child(0)->child(0);
    Elegir(regla);
    auto *orden = Control<QLineEdit>(f.get(), "txtOrdenRegla");
    orden->setFocus();
    orden->setText("x");
    // Return in the order field validates it. The error quotes the rejected text.
    QTest::keyClick(orden, Qt::Key_Return);
    EXPECT_EQ(Guion().Textos(), QStringList{"\"x\" no es un número válido"});
    Guion().Limpiar();
    Elegir(Raiz());
    // While the field holds an invalid number, the selection cannot leave the rule, and the same
    // message is shown again.
    EXPECT_EQ(tv->currentItem(), regla);
    EXPECT_EQ(Guion().Textos(), QStringList{"\"x\" no es un número válido"});

    // Another workstation changes the rule meanwhile: nothing is written, the changes stay.
    orden->setText("4");
    // The row is changed directly in the database after the form read it.
    Ejecutar(QStringLiteral("update reglas set orden=9 where id_regla='%1'").arg(r));
    Guion().Limpiar();
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Guion().Textos(),
              QStringList{QStringLiteral("No se pudieron grabar las modificaciones. Otro usuario "
                                         "modificó o eliminó la regla %1; vuelva a leer las reglas")
                              .arg(r)});
    EXPECT_EQ(tv->currentItem(), regla);
    EXPECT_EQ(orden->text(), "4");
    // The stored order keeps the other workstation's 9. The form still shows the typed 4, so the
    // user can read the rules again and retry.
    EXPECT_EQ(Valor1(QStringLiteral("select orden from reglas where id_regla='%1'").arg(r)), "9");
}

TEST(EditorExpresiones, TiposComponentesYPiezas)
{
    TfrmEditorExpresiones d;
    EXPECT_EQ(d.windowTitle(), "Editor de Expresiones");
    // Preparar takes the allowed types, each component with its types, and the starting
    // expression. Only components of the selected type are listed, so two of the four show under
    // Numérica.
    d.Preparar({kNumerico, kBooleano},
               {{"(Deuda total)", {kNumerico}},
                {"(Código de socio)", {kCadena}},
                {"(Tiene CBU)", {kBooleano}},
                {"100", {kNumerico}}},
               "(Deuda total)");
    d.show();
    auto *cb = Control<QComboBox>(&d, "cbTipoExpresion");
    QStringList tipos;
    for (int i = 0; i < cb->count(); ++i)
        tipos << cb->itemText(i);
    EXPECT_EQ(tipos, QStringList({"Numérica", "Si (1)/No (0)"}));
    auto *lv = Control<QListWidget>(&d, "lvComponentes");
    ASSERT_EQ(lv->count(), 2);
    EXPECT_EQ(lv->item(1)->text(), "100");
    auto *expresion = Control<QLineEdit>(&d, "txtExpresion");
    EXPECT_EQ(expresion->text(), "(Deuda total)");
    Control<QLineEdit>(&d, "txtLiteral")->setText("*2");
    Click(&d, "btnAgregarLiteral");
    lv->setCurrentRow(1);
    Click(&d, "btnAgregar");
    // Pieces are joined with no separator: "*2" then "100" gives "(Deuda total)*2100".
    EXPECT_EQ(expresion->text(), "(Deuda total)*2100");
    Click(&d, "btnBorrar");
    // Borrar removed only the last piece, "100".
    EXPECT_EQ(d.Expresion(), "(Deuda total)*2");
    cb->setCurrentIndex(1);
    EXPECT_EQ(d.Tipo(), kBooleano);
    // Switching to the second type relists the components, and only the boolean one remains.
    ASSERT_EQ(lv->count(), 1);
    EXPECT_EQ(lv->item(0)->text(), "(Tiene CBU)");
}

TEST_F(PantallasReglas, OpcionDeLaVentanaPrincipal)
{
    // Registration makes the form available by its class name, which is what the main window's
    // option opens.
    RegistrarReglas();
    ASSERT_TRUE(TRegistroForms::Registrado("TfrmReglasCobranza"));
    // The installation's administrator, whose profile enables every option.
    QTemporaryDir dir;
    const QString ini = dir.filePath("sesion.ini");
    QFile archivo(ini);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The file carries the fixture's database name, server and port, so the session connects to
    // the test database.
    archivo.write(QStringLiteral("[BD]\nBD=%1\nDS=orbelia\nServidor=%2\nPort=%3\nIDEquipo=7\n"
                                 "KeepAlive=0\n")
                      .arg(base->Nombre(), BaseDePrueba::Servidor(), BaseDePrueba::Puerto())
                      .toUtf8());
    archivo.close();
    TSession sesion(std::make_shared<CBDAccess>(), ini);
    // Without a password he sets one first.
    ASSERT_EQ(sesion.CambiarPassword("ADMIN", QString(), "clave", "clave"), TSession::CambioHecho);
    ASSERT_TRUE(sesion.Ingresar("ADMIN", "clave"));
    RegistrarFabricaMySQL();
    ASSERT_NE(MutualActual(), nullptr);
    MutualActual()->AsignarBD(sesion.BD());
    // The current mutual is pointed at the session's database and at the session itself. Both are
    // set back to null at the end, so later tests do not see them.
    MutualActual()->AsignarSesion(&sesion);

    TCategoriaCobranzas categoria;
    categoria.AsignarSesion(&sesion);
    QTreeWidget lv;
    categoria.CargarOpciones(&lv);
    const auto items = lv.findItems("Reglas de Cobranza", Qt::MatchExactly);
    // The option must appear exactly once in the category's list.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(DatoItem(items[0]).toInt(), 53);
    SeleccionarItem(items[0]);
    bool abierto = false;
    // EjecutarOpcion opens the form modally. This watcher, armed beforehand, checks the form's
    // root and presses Salir so the call can return.
    AlMostrarse<TfrmReglasCobranza>([&](TfrmReglasCobranza *f) {
        abierto = true;
        EXPECT_EQ(Control<QTreeWidget>(f, "tvReglas")->topLevelItem(0)->text(0),
                  "Juegos de Reglas de Cobranza");
        Click(f, "btnSalir");
    });
    categoria.EjecutarOpcion(&lv);
    // abierto shows that the form actually appeared before the call returned.
    EXPECT_TRUE(abierto);
    MutualActual()->AsignarSesion(nullptr);
    MutualActual()->AsignarBD(nullptr);
}
