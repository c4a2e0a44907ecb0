// "Cortes por Dependencia" on the offscreen platform: the period it proposes, the send closing
// and its undo from the check box, the collection closing and its undo on the worker behind
// their windows, the member list that stops a closing, and the messages of what was refused.
#include "FixtureOrdenes.h"
#include "common/Pantallas.h"

#include "collections/UCierreCobranza.h"
#include "collections/URegistroCobranzas.h"
#include "collections/UServicioCierres.h"
#include "collections/fCortesPorDependencia.h"
#include "collections/fProgresoCierreCobranza.h"
#include "shell/UCategorias.h"
#include "ui/UEditPeriodo.h"
#include "ui/fMensajeLista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Polls every 5 ms for a visible modal widget of type T and runs accion on it once found, so it
// must be armed before the click that opens the modal dialog, whose blocking loop then fires the
// timer. After 2000 misses it stops quietly, accion never runs and the values it would capture
// keep their initial contents.
template <class T> void AlAbrirse(std::function<void(QWidget *)> accion, int intentos = 2000)
{
    // The lambda outlives this call, so accion and intentos are captured by value; each retry
    // schedules a fresh timer with one fewer attempt.
    QTimer::singleShot(5, [accion, intentos] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible() && dynamic_cast<T *>(w))
            accion(w);
        else if (intentos > 0)
            AlAbrirse<T>(accion, intentos - 1);
    });
}

class PantallaCortes : public OrdenesTest
{
protected:
    // Builds a dependency whose tentative dates turn 200503 into cut 15/03/2005, send 20/03/2005
    // and collection closing 05/04/2005, as the send and collection test later checks.
    void SetUp() override
    {
        OrdenesTest::SetUp();
        // Periods 200502 to 200505 must exist for the screen to move between them and propose one.
        for (const char *p : {"200502", "200503", "200504", "200505"})
            Periodo(p);
        dep = Dependencia(QDate());
        Ejecutar("update dependen set f_tent_corte='P+15', f_tent_envio='P+20', "
                 "f_tent_cierre_cob='F+05', importe_minimo=100 where id_analitica='" +
                 dep + "'");
        // The member's debt of 600.00, dated 2005-03-02, gives the collection closings something
        // to process.
        socio = SocioDe(dep);
        Deuda(socio, {60000}, QDate(2005, 3, 2));
        // A benefits closing on the 28th of February, March and April precedes any send or
        // collection closing in these tests.
        for (const char *p : {"200502", "200503", "200504"}) {
            TPeriodo t;
            t.AsignarTexto(p);
            CierrePrestaciones(dep, QDate(t.Anio(), t.Mes(), 28), QDate(t.Anio(), t.Mes(), 28));
        }
        f = std::make_unique<TfrmCortesPorDependencia>();
        f->AsignarMutual(mutual.get());
        // Fixing today at 2005-04-15 keeps the proposed period stable; with no dependency chosen
        // the screen proposes 200504.
        f->AsignarHoy(QDate(2005, 4, 15));
        f->Preparar({});
        // Showing the form makes checks such as isHidden and isVisible reflect the real screen.
        f->show();
    }
    void TearDown() override
    {
        // The form keeps the raw pointer from mutual.get(), so it is destroyed before the base
        // fixture tears down.
        f.reset();
        OrdenesTest::TearDown();
    }
    // Qt's setCurrentIndex alone does not emit activated, the user-choice signal, so it is emitted
    // by hand; processEvents lets the screen reload its dates.
    void Elegir()
    {
        auto *cb = Control<QComboBox>(f.get(), "cbDependencia");
        const int i = cb->findText("Dependencia " + dep);
        ASSERT_GE(i, 0);
        cb->setCurrentIndex(i);
        emit cb->activated(i);
        QCoreApplication::processEvents();
    }
    QString Texto(const char *nombre) { return Control<QLineEdit>(f.get(), nombre)->text(); }
    // Yields "send|collection" with '-' for a null column, for example "2005-03-21|-" after only
    // the send closing. The expected "" stands for a period with no row.
    QString Marcas(const QString &periodo)
    {
        return Valor1("select concat_ws('|',ifnull(envio_info,'-'),ifnull(cierre_cob,'-')) from "
                      "cortes_dependencias where id_dependen='" +
                      dep + "' and periodo='" + periodo + "'");
    }
    // The answer is queued before the click because the confirmation dialog takes its scripted
    // reply while the click is still running.
    void Marcar(const char *nombre, Dialogos::Respuesta r = Dialogos::Respuesta::Si)
    {
        Guion().respuestas.push_back(r);
        Control<QCheckBox>(f.get(), nombre)->click();
        QCoreApplication::processEvents();
    }

    QString dep, socio;
    std::unique_ptr<TfrmCortesPorDependencia> f;
};

// Without a chosen dependency, clicking the send box shows no message, leaves the box clear and
// writes no row.
TEST_F(PantallaCortes, SinDependenciaNadaSeHace)
{
    EXPECT_EQ(f->Periodo(), "200504");
    EXPECT_TRUE(f->PeriodoValido());
    EXPECT_FALSE(Control<QLineEdit>(f.get(), "txtFechaEnvio")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(f.get(), "chCierre")->isEnabled());
    Control<QCheckBox>(f.get(), "chEnvio")->click();
    EXPECT_TRUE(Guion().mensajes.empty()) << Guion().Textos().join(" | ").toStdString();
    EXPECT_FALSE(Control<QCheckBox>(f.get(), "chEnvio")->isChecked());
    EXPECT_EQ(Marcas("200504"), "");
    EXPECT_TRUE(Control<QTreeWidget>(f.get(), "lvDependencias")->isHidden());
    EXPECT_LE(f->width(), 1280);
    EXPECT_LE(f->height(), 800);
}

TEST_F(PantallaCortes, EnvioYCierreDesdeLasMarcasYSuDeshacer)
{
    TServicioCierres s(*mutual);
    // Closes the send for 200502, while a callback that refuses makes the 200503 send closing
    // fail, so 200503 stays open for the screen to close.
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200502", QDate(2005, 2, 20), {}));
    ASSERT_FALSE(s.CierreEnvioInformacion(dep, "200503", QDate(2005, 3, 20),
                                          [](auto &, auto &) { return false; }));
    // After the closings of 200502, in April 2005 the screen proposes March.
    Elegir();
    // With 200502's collection closing still open, the screen stays on 200502 rather than
    // proposing March.
    EXPECT_EQ(f->Periodo(), "200502") << "the send closing still open";
    {
        // Closing 200502's collection directly through TCierreCobranza lets the next Elegir move
        // the proposal on to 200503.
        TCierreCobranza c(*mutual, dep, "200502", QDate(2005, 3, 5));
        c.EjecutarCierre();
        ASSERT_EQ(c.Estado(), TCierreCobranza::Terminado);
    }
    Elegir();
    EXPECT_EQ(f->Periodo(), "200503");
    EXPECT_EQ(Texto("txtFechaCorte"), "15/03/2005");
    EXPECT_EQ(Texto("txtFechaEnvio"), "20/03/2005");
    EXPECT_EQ(Texto("txtFechaCierre"), "05/04/2005");
    EXPECT_TRUE(f->EnvioPendiente());
    EXPECT_FALSE(Control<QCheckBox>(f.get(), "chCierre")->isEnabled());

    // A date that is no date is refused with its text.
    Control<QLineEdit>(f.get(), "txtFechaEnvio")->setText("31/02/2005");
    Marcar("chEnvio");
    EXPECT_EQ(Guion().Textos().last(), "La fecha 31/02/2005 es inválida");
    EXPECT_EQ(Marcas("200503"), "");
    EXPECT_FALSE(Control<QCheckBox>(f.get(), "chEnvio")->isChecked());

    Control<QLineEdit>(f.get(), "txtFechaEnvio")->setText("21/03/2005");
    Guion().Limpiar();
    Marcar("chEnvio");
    EXPECT_EQ(Guion().Textos(), QStringList({"Confirme el cierre de envío de información"}));
    EXPECT_EQ(Marcas("200503"), "2005-03-21|-");
    EXPECT_TRUE(Control<QCheckBox>(f.get(), "chEnvio")->isChecked());
    ASSERT_TRUE(Control<QCheckBox>(f.get(), "chCierre")->isEnabled());

    // The collection closing runs on the worker behind its progress window.
    Marcar("chCierre");
    EXPECT_EQ(Marcas("200503"), "2005-03-21|2005-04-05");
    EXPECT_TRUE(Control<QCheckBox>(f.get(), "chCierre")->isChecked());
    EXPECT_FALSE(f->CierrePendiente());
    EXPECT_EQ(Texto("txtFechaCierre"), "05/04/2005");
    EXPECT_FALSE(Control<QLineEdit>(f.get(), "txtFechaCorte")->isEnabled())
        << "the screen enabled again after the worker keeps the cut date read-only";

    // 200502 cannot be undone any more; the message says why.
    f->findChild<TEditPeriodo *>("txtPeriodo")->AsignarTexto("02/2005");
    f->findChild<TEditPeriodo *>("txtPeriodo")->Confirmar();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Periodo(), "200502");
    Guion().Limpiar();
    // Undoing 200502 is refused because 200503 now has a later collection closing; both dates stay
    // stored.
    Marcar("chCierre");
    EXPECT_EQ(Guion().Textos().last(), "No se pudo deshacer el cierre de cobranza. Se ha "
                                       "realizado un cierre de cobranza posterior");
    EXPECT_EQ(Marcas("200502"), "2005-02-20|2005-03-05");

    // 200503 is undone behind the message window.
    f->findChild<TEditPeriodo *>("txtPeriodo")->stepBy(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Periodo(), "200503");
    Guion().Limpiar();
    Marcar("chCierre");
    EXPECT_EQ(Guion().Textos(),
              QStringList({"Va a deshacer el cierre de cobranza \r¿Desea continuar?"}));
    EXPECT_EQ(Marcas("200503"), "2005-03-21|-");
    EXPECT_FALSE(Control<QCheckBox>(f.get(), "chCierre")->isChecked());
    EXPECT_EQ(Texto("txtFechaCierre"), "05/04/2005");
}

TEST_F(PantallaCortes, CargaAnticipadaListaLosSociosSinContinuar)
{
    TServicioCierres s(*mutual);
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200504", QDate(2005, 4, 20), {}));
    // Posts a TCOM_CARGANTCOB voucher with two entries of 50.00: one to CC_CTACTEBANCO and a
    // credit to CC_CARGANTCOB for the member. This leaves the member with a balance in the advance
    // collection load.
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_CARGANTCOB");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = QDate(2005, 4, 12);
        c.tipoAnalitica = Def("TANA_SOCIO");
        c.idAnalitica = socio;
        c.tipoAlta = Def("TALTA_ORIGEN");
        const QString id = mutual->AltaComprobante(c);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.nroPase = a.cuota = a.aplCuota = 1;
        a.fAplicacion = c.fechaContable;
        a.cuenta = Def("CC_CTACTEBANCO");
        a.importe = Currency::DesdeCentavos(5000);
        mutual->AltaAsiento(a);
        a.nroPase = 2;
        a.cuenta = Def("CC_CARGANTCOB");
        a.tipoAnalitica = Def("TANA_SOCIO");
        a.idAnalitica = socio;
        a.debeHaber = 'H';
        mutual->AltaAsiento(a);
    });
    Elegir();
    ASSERT_EQ(f->Periodo(), "200504");
    QString titulo;
    QStringList filas;
    bool continuarVisible = true;
    // Armed before Marcar because the list dialog is modal and opens inside the click. Aborting it
    // must stop the closing.
    AlAbrirse<TfrmMensajeLista>([&](QWidget *w) {
        titulo = w->windowTitle();
        auto *lv = Control<QTreeWidget>(w, "lv");
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            filas << lv->topLevelItem(i)->text(0) + " " + lv->topLevelItem(i)->text(1);
        continuarVisible = Control<QPushButton>(w, "btnContinuar")->isVisible();
        Click(w, "btnAbortar");
    });
    Marcar("chCierre");
    EXPECT_EQ(titulo, "Socios con Saldo en Carga Anticipada de Cobranza");
    EXPECT_EQ(filas, QStringList({socio + " SOCIO, " + socio}));
    // With a balance in the advance load, the list offers no Continuar button, so the closing can
    // only be aborted; it stays pending and unchecked.
    EXPECT_FALSE(continuarVisible);
    EXPECT_EQ(Marcas("200504"), "2005-04-20|-");
    EXPECT_TRUE(f->CierrePendiente());
    EXPECT_FALSE(Control<QCheckBox>(f.get(), "chCierre")->isChecked());
}

TEST_F(PantallaCortes, SaldoACobrarSeContinuaYLasEtapasAvanzan)
{
    TServicioCierres s(*mutual);
    ASSERT_TRUE(s.CierreEnvioInformacion(dep, "200504", QDate(2005, 4, 20), {}));
    // A Credicoop bank order of 600.00 for the member dated 2005-04-22 leaves a balance to
    // collect, which the closing lists but allows to continue.
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, QDate(2005, 4, 22), "200504");
    ASSERT_TRUE(Generar(*p, {{socio, 60000, QDate(2005, 4, 22)}}));
    Elegir();
    ASSERT_EQ(f->Periodo(), "200504");
    QString titulo, pregunta;
    int etapa0 = -1, etapa1 = -1, etapa2 = -1;
    AlAbrirse<TfrmMensajeLista>([&](QWidget *w) {
        titulo = w->windowTitle();
        pregunta = Control<QLabel>(w, "lblPregunta")->text();
        // The progress window behind the list: the first stage done, the second running.
        for (QWidget *v : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<TfrmProgresoCierreCobranza *>(v)) {
                etapa0 = d->EstadoEtapa(0);
                etapa1 = d->EstadoEtapa(1);
                etapa2 = d->EstadoEtapa(2);
            }
        // Continuing reverses the entries, so the member's CC_ACOBSOCIOS balance ends at 0 and the
        // closing date 2005-05-05 is stored.
        Click(w, "btnContinuar");
    });
    Marcar("chCierre");
    EXPECT_EQ(titulo, "Socios con Saldo A Cobrar");
    EXPECT_EQ(pregunta, "Si continua con el cierre se revertirán los asientos correspondientes. "
                        "¿Qué desea hacer?");
    EXPECT_EQ(etapa0, 2);
    EXPECT_EQ(etapa1, 1);
    EXPECT_EQ(etapa2, 0);
    EXPECT_EQ(Marcas("200504"), "2005-04-20|2005-05-05");
    EXPECT_TRUE(Control<QCheckBox>(f.get(), "chCierre")->isChecked());
    EXPECT_EQ(Saldo(socio, "CC_ACOBSOCIOS"), 0);
}

TEST_F(PantallaCortes, LaOpcion21AbreLaPantalla)
{
    RegistrarCobranzas();
    TCategoriaCierre categoria;
    // After RegistrarCobranzas, option 21 of the closing category must build a
    // TfrmCortesPorDependencia; the form is given mutual and the fixed date before it opens.
    TNewForm *form = categoria.Form(21);
    ASSERT_NE(form, nullptr);
    auto *cortes = dynamic_cast<TfrmCortesPorDependencia *>(form);
    ASSERT_NE(cortes, nullptr);
    cortes->AsignarMutual(mutual.get());
    cortes->AsignarHoy(QDate(2005, 4, 15));
    QString titulo;
    // AbrirFormPorId shows the form modally, so the handler reads its title and presses btnSalir
    // to let the call return.
    AlAbrirse<TNewForm>([&](QWidget *w) {
        titulo = w->windowTitle();
        Click(w, "btnSalir");
    });
    categoria.AbrirFormPorId(21, {QString()});
    EXPECT_EQ(titulo, "Cortes por Dependencia");
}

} // namespace
