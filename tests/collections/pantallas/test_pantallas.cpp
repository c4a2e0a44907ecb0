// The return-code maintenance screen on the offscreen platform, and its option.
#include "FixtureCobranzas.h"
#include "common/Pantallas.h"

#include "collections/URegistroCobranzas.h"
#include "collections/fABMCodigosRetorno.h"
#include "shell/UCategorias.h"
#include "ui/URegistroForms.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Looks up the named child through Control and returns only its enabled state, so each assertion
// names the button it is checking and nothing else about that button.
bool Habilitado(QWidget *form, const char *nombre)
{
    return Control<QWidget>(form, nombre)->isEnabled();
}

// Flattens the top-level rows of lvCodigosRetorno into "column0=column1" strings in display order,
// so a whole list is compared with a single QStringList. For example, the row R01 / Cuenta cerrada
// becomes "R01=Cuenta cerrada". Child items are never read.
QStringList Lista(QWidget *form)
{
    auto *lv = Control<QTreeWidget>(form, "lvCodigosRetorno");
    QStringList l;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        l << lv->topLevelItem(i)->text(0) + "=" + lv->topLevelItem(i)->text(1);
    return l;
}

class PantallaCodigos : public CobranzasTest
{
protected:
    // The mutual is assigned before Preparar, which receives one empty argument. The form is shown
    // and pending events are processed, so its initial loading has run before the caller asserts
    // anything. The caller owns the form through the returned unique_ptr.
    std::unique_ptr<TfrmABMCodigosRetorno> Abrir()
    {
        auto f = std::make_unique<TfrmABMCodigosRetorno>();
        f->AsignarMutual(mutual.get());
        f->Preparar({QString()});
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    // Matches the bank by item data rather than by displayed text. The ASSERT stops this helper,
    // but not the calling test, when the bank is missing.
    void ElegirBanco(QWidget *f, const QString &banco)
    {
        auto *cb = Control<QComboBox>(f, "cbBanco");
        const int i = cb->findData(banco);
        ASSERT_GE(i, 0);
        cb->setCurrentIndex(i);
        // In Qt, setCurrentIndex does not emit activated. Emitting it here lets the screen run its
        // reaction to a user choosing a bank, which fills the code list.
        emit cb->activated(i);
        QCoreApplication::processEvents();
    }
    void SeleccionarCodigo(QWidget *f, const QString &codigo)
    {
        auto *lv = Control<QTreeWidget>(f, "lvCodigosRetorno");
        // findItems searches column 0, the code. The assertion requires exactly one row with that
        // code, so a duplicated code fails here instead of selecting an arbitrary row.
        const auto items = lv->findItems(codigo, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        lv->setCurrentItem(items[0]);
        QCoreApplication::processEvents();
    }
    void CopiarDesde(QWidget *f, const QString &descripcion)
    {
        QString leyenda, titulo;
        // The handler must be installed before the click, because btnCopiar opens a modal dialog.
        // The handler records the dialog's title and legend, picks the source bank by its shown
        // text, and accepts. Both captured strings are filled by the time Click returns, so the
        // expectations below can read them.
        AlAbrirseModal([&](QWidget *w) {
            titulo = w->windowTitle();
            leyenda = Control<QLabel>(w, "lblLeyenda")->text();
            auto *cb = Control<QComboBox>(w, "combo");
            cb->setCurrentIndex(cb->findText(descripcion));
            Click(w, "btnAceptar");
        });
        Click(f, "btnCopiar");
        EXPECT_EQ(leyenda, "Seleccione un banco");
        EXPECT_EQ(titulo, "ABM de Códigos de Retorno");
    }
};

} // namespace

// Bank a starts with R01 and R02. The test checks the screen's initial state, the list for a, an
// insert whose text needs escaping, an edit that replaces a code, and a copy into b that succeeds
// once and is then refused.
TEST_F(PantallaCodigos, AltaModificacionYCopia)
{
    TServicioCobranzas s(*mutual);
    const QString a = Banco(PROCESADOR_COBRANZA_GALICIA), b = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    s.AltaCodigoRetorno({"BCO", a, "R01", "Cuenta cerrada", "CTA"});
    s.AltaCodigoRetorno({"BCO", a, "R02", "Falta de fondos", "FON"});
    auto f = Abrir();
    EXPECT_EQ(f->windowTitle(), "ABM de Códigos de Retorno");
    // The test expects exactly four return-code types to be offered.
    EXPECT_EQ(Control<QComboBox>(f.get(), "cbTipo")->count(), 4);
    EXPECT_FALSE(Habilitado(f.get(), "btnEliminar"));
    EXPECT_FALSE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    ElegirBanco(f.get(), a);
    EXPECT_EQ(Lista(f.get()), QStringList({"R01=Cuenta cerrada", "R02=Falta de fondos"}));
    EXPECT_FALSE(Habilitado(f.get(), "btnGrabar"));

    // A new code, its description with an apostrophe and a backslash.
    Click(f.get(), "btnNuevo");
    EXPECT_TRUE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    EXPECT_FALSE(Habilitado(f.get(), "btnNuevo"));
    Control<QLineEdit>(f.get(), "txtCodigo")->setText("R03");
    Control<QLineEdit>(f.get(), "txtDescripcion")->setText("Orden de O'Brien \\ cerrada");
    // The query below expects type index 0 to be stored as ADH.
    Control<QComboBox>(f.get(), "cbTipo")->setCurrentIndex(0);
    Click(f.get(), "btnGrabar");
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, "Se ha dado el alta correctamente");
    EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Códigos de Retorno");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Advertencia);
    EXPECT_FALSE(Control<QLabel>(f.get(), "lblNuevoRegistro")->isVisible());
    EXPECT_EQ(Lista(f.get()).last(), "R03=Orden de O'Brien \\ cerrada");
    // The stored description must equal the typed text exactly, so the apostrophe and the
    // backslash have to reach the table unchanged.
    EXPECT_EQ(Valor1("select concat(descripcion,'/',tipo) from codigos_retorno where "
                     "id_analitica='" +
                     a + "' and codigo='R03'"),
              "Orden de O'Brien \\ cerrada/ADH");

    // Selecting shows the code; a changed code replaces it in place.
    SeleccionarCodigo(f.get(), "R01");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtCodigo")->text(), "R01");
    EXPECT_EQ(Control<QLineEdit>(f.get(), "txtDescripcion")->text(), "Cuenta cerrada");
    EXPECT_EQ(Control<QComboBox>(f.get(), "cbTipo")->currentText(),
              "Cuenta inexistente, cerrada o bloqueada");
    EXPECT_TRUE(Habilitado(f.get(), "btnGrabar"));
    // Only the code is changed on the selected R01 row. The expected set R02,R03,R05 shows that
    // R01 was replaced, not kept alongside a new row.
    Control<QLineEdit>(f.get(), "txtCodigo")->setText("R05");
    Click(f.get(), "btnGrabar");
    EXPECT_EQ(Valor1("select group_concat(codigo order by codigo) from codigos_retorno where "
                     "id_analitica='" +
                     a + "'"),
              "R02,R03,R05");

    // Copying A's codes to B, then again: the second copy is refused whole.
    Guion().Limpiar();
    ElegirBanco(f.get(), b);
    CopiarDesde(f.get(), "Banco " + a);
    // b now lists the three codes a holds after the edit.
    EXPECT_EQ(Lista(f.get()).size(), 3);
    EXPECT_TRUE(Guion().mensajes.empty());
    // Every code already exists in b. The count stays at 3, so the refusal leaves none of the
    // copied rows behind.
    CopiarDesde(f.get(), "Banco " + a);
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto,
              "No se pudieron copiar los códigos de retorno. Clave duplicada");
    EXPECT_EQ(Guion().Ultimo()->titulo, "ABM de Códigos de Retorno");
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
    EXPECT_EQ(Valor1("select count(*) from codigos_retorno where id_analitica='" + b + "'"), "3");
}

TEST_F(PantallaCodigos, LaOpcion38AbreLaPantallaConSusArgumentos)
{
    // Registration must run before the category is asked for option 38. The test also checks that
    // the Galicia and Credicoop processors are registered.
    RegistrarCobranzas();
    EXPECT_TRUE(TRegistroForms::Registrado("TfrmABMCodigosRetorno"));
    EXPECT_TRUE(TProcesadorCobranzaFactory::Nombres().contains(PROCESADOR_COBRANZA_GALICIA));
    EXPECT_TRUE(TProcesadorCobranzaFactory::Nombres().contains(PROCESADOR_COBRANZA_CREDICOOP));
    TCategoriaTesoreria categoria;
    // The dynamic_cast proves that option 38 yields this form type, not just some widget.
    auto *form = dynamic_cast<TfrmABMCodigosRetorno *>(categoria.Form(38));
    ASSERT_NE(form, nullptr);
    form->AsignarMutual(mutual.get());
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    bool abierta = false;
    // AbrirFormPorId shows the same instance modally. The handler checks that it is that instance
    // and clicks btnSalir, so the call returns.
    AlAbrirseModal([&](QWidget *w) {
        abierta = w == form;
        Click(w, "btnSalir");
    });
    categoria.AbrirFormPorId(38, {QString()});
    EXPECT_TRUE(abierta);
    // After opening, the bank combo holds the Galicia bank as item data, which shows the opening
    // arguments and the mutual reached the form.
    EXPECT_GE(Control<QComboBox>(form, "cbBanco")->findData(banco), 0);
}
