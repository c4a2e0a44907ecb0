// "Carga Anticipada de Cobranza" and "Cantidades de Registros" on the offscreen platform. The
// advance load opens on the active member, lists another member's pending order lines, saves
// the chosen ones and goes back to the active member, and leaving reminds which member is
// still active; the counts are those of the chosen bank.
#include "FixtureCobranzas.h"
#include "common/DialogosGuionados.h"
#include "common/Pantallas.h"

#include "collections/UListadosCobranza.h"
#include "collections/UServicioListadosCobranza.h"
#include "collections/fCargaAnticipadaCobranza.h"
#include "collections/fCodigosEnvioInformacion.h"
#include "collections/fListadoCobranza.h"
#include "collections/fListadoCobranzaCuotas.h"
#include "collections/fListadoRechazos.h"
#include "collections/fTotalesRegistros.h"
#include "core/uPeriodo.h"
#include "members/USocio.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"
#include "platform/USalidaInformes.h"
#include "ui/UEditPeriodo.h"
#include "ui/UImpresionQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the collection screens through their controls and checks what they show, save and print:
// the advance load of another member's pending lines, the bank's record counts, the per-employer
// code and amount grid, the collection, rejection and instalment listings, two printed listings
// read back from PDF, and Enter in the period fields. Tests create their own employers, members,
// banks and orders through the fixture. Each form is given the mutual with AsignarMutual and then
// Preparar before its controls are used, because Preparar fills them. Guion() collects the
// messages the screens show and hands out the queued answers (respuestas) and file names
// (archivos).
class PantallasListados : public CobranzasTest
{
};

} // namespace

// The active member is set before the form opens, so Preparar shows that member, while the pending
// line belongs to otro, who is looked up only afterwards.
TEST_F(PantallasListados, GrabaLasLineasElegidasYVuelveAlSocioActivo)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    // Two new members: activo becomes the active member and otro owns the pending order line.
    const QString activo = Socio(), otro = Socio();
    // The member search reads members with their employer.
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    // dep is unique for each run because the shared counter s_siguiente is padded to five digits
    // after "008", so repeated inserts into dependen do not clash.
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep')");
    Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica in ('" + activo +
             "','" + otro + "')");
    // Only the fields the search frame and the leaving reminder read are filled; the reminder
    // quotes apellido and nombre as "SOCIO, " followed by the code.
    auto socio = std::make_shared<cSocio>();
    socio->codigo = socio->idAnalitica = activo;
    socio->apellido = "SOCIO";
    socio->nombre = activo;
    // Makes activo the active member of this mutual; the test clears it at its end so later tests
    // do not start with it.
    SocioActivoDe(*mutual).Asignar(socio);
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // One line of 20000 for otro, which the list shows as 200.00, so amounts are given in
    // hundredths.
    ASSERT_TRUE(Generar(*p, {{otro, 20000, hoy}}));

    TfrmCargaAnticipadaCobranza form;
    form.AsignarMutual(mutual.get());
    // Opening on activo, who has no pending lines, leaves the list empty and Grabar disabled.
    ASSERT_TRUE(form.Preparar({}));
    EXPECT_EQ(form.frameBusquedaSocio->CodigoSocio(), activo);
    EXPECT_EQ(form.lvOrdenesCobranza->topLevelItemCount(), 0);
    EXPECT_FALSE(form.btnGrabar->isEnabled());

    // Changing the member in the search frame reloads the list with that member's pending lines.
    form.frameBusquedaSocio->AsignarCodigoSocio(otro);
    ASSERT_EQ(form.lvOrdenesCobranza->topLevelItemCount(), 1);
    QTreeWidgetItem *fila = form.lvOrdenesCobranza->topLevelItem(0);
    // Column 2 names the channel as "Banco " plus the bank code, and column 3 shows the amount
    // with two decimals.
    EXPECT_EQ(fila->text(2), "Banco " + banco);
    EXPECT_EQ(fila->text(3), "200.00");
    EXPECT_FALSE(form.btnGrabar->isEnabled());
    // A bank line keeps its amount: double-clicking it opens nothing.
    form.lvOrdenesCobranza->setCurrentItem(fila);
    form.Controlador()->EditarImporte();
    EXPECT_EQ(fila->text(3), "200.00");
    // Grabar follows the selection and is enabled only once a line is selected.
    fila->setSelected(true);
    EXPECT_TRUE(form.btnGrabar->isEnabled());

    Guion().Limpiar();
    // Voucher count before the save; saving the one selected line adds exactly one voucher.
    const int antes = Comprobantes();
    form.btnGrabar->click();
    EXPECT_EQ(Comprobantes(), antes + 1);
    ASSERT_NE(Guion().Ultimo(), nullptr);
    // The confirmation carries the form's title as its dialog title.
    EXPECT_EQ(Guion().Ultimo()->texto, "Carga Anticipada de Cobranza grabada");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Carga Anticipada de Cobranza");
    // After the save the search frame goes back to the active member without any call from the
    // test.
    EXPECT_EQ(form.frameBusquedaSocio->CodigoSocio(), activo);
    // otro's balance in CC_ACOBSOCIOS is zero once the line is loaded.
    EXPECT_EQ(Saldo(otro, "CC_ACOBSOCIOS"), 0);

    // The loaded line is no longer pending; leaving with another member shown reminds the
    // active one.
    form.frameBusquedaSocio->AsignarCodigoSocio(otro);
    EXPECT_EQ(form.lvOrdenesCobranza->topLevelItemCount(), 0);
    Guion().Limpiar();
    form.btnSalir->click();
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto,
              "Recuerde que no cambió el Socio Activo, que continua siendo SOCIO, " + activo);
    // Clears the active member so the other tests start without one.
    SocioActivoDe(*mutual).Asignar(nullptr);
}

TEST_F(PantallasListados, CantidadesDeRegistrosDelBancoElegido)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio();
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // Two lines sent: 10000 for a and 2500 for b.
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy}, {b, 2500, hoy}}));
    // The answer leaves the first line's code empty and gives the second a rejection code, which
    // yields the 2 sent, 1 accepted and 1 rejected checked below.
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {{}, "R10"}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // A fresh processor reads the answer file; both lines must load before GrabarCobranza posts
    // them.
    ASSERT_EQ(Cargar(*q).size(), 2);
    q->GrabarCobranza(true);

    TfrmTotalesRegistros form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({}));
    // No bank is chosen after Preparar, so Calcular starts disabled.
    EXPECT_FALSE(form.btnCalcular->isEnabled());
    // The combo keeps bank codes as item data; findData returns -1 when the bank is not listed.
    const int i = form.cbBanco->findData(banco);
    ASSERT_GE(i, 0);
    form.cbBanco->setCurrentIndex(i);
    ASSERT_TRUE(form.btnCalcular->isEnabled());
    form.btnCalcular->click();
    EXPECT_EQ(form.lblEnviados->text(), "Enviados: 2");
    EXPECT_EQ(form.lblAceptados->text(), "Aceptados: 1");
    EXPECT_EQ(form.lblRechazados->text(), "Rechazados: 1");
    // Another period or another bank clears the figures.
    form.txtPeriodo->stepBy(-1);
    EXPECT_EQ(form.lblEnviados->text(), "Enviados:");
    form.btnCalcular->click();
    EXPECT_EQ(form.lblEnviados->text(), "Enviados: 0");
    // Index -1 leaves no bank chosen.
    form.cbBanco->setCurrentIndex(-1);
    EXPECT_EQ(form.lblEnviados->text(), "Enviados:");
}

TEST_F(PantallasListados, CodigosEImportesDeLosSociosDeUnaDependencia)
{
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " + dep +
             "')");
    const QString a = Socio();
    // aprobado=10.00 is what column 6 shows, and column 6 falls back to that value when an entry
    // is refused.
    Ejecutar("update socios set iddependencia='" + dep + "', aprobado=10.00 where id_analitica='" +
             a + "'");
    TfrmCodigosEnvioInformacion form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({}));
    // Buscar stays disabled until an employer is chosen.
    EXPECT_FALSE(form.btnBuscar->isEnabled());
    form.cbDependencia->setCurrentIndex(form.cbDependencia->findData(dep));
    form.btnBuscar->click();
    // One row for each member of the employer: column 0 holds the member code and column 3 the
    // first amount, shown as 0.00 when none is stored.
    ASSERT_EQ(form.sgSocios->rowCount(), 1);
    EXPECT_EQ(form.sgSocios->item(0, 0)->text(), a);
    EXPECT_EQ(form.sgSocios->item(0, 3)->text(), "0.00");

    // An amount is kept as its absolute value; text that is no number leaves the row alone.
    Guion().Limpiar();
    // -12.5 is kept as 12.50: the sign is dropped and two decimals are shown.
    form.sgSocios->item(0, 3)->setText("-12.5");
    form.sgSocios->item(0, 4)->setText("abc");
    // Only one message comes from both edits, because the negative number is accepted silently.
    EXPECT_EQ(Guion().Textos(), QStringList{"El importe ingresado es inválido"});
    EXPECT_EQ(form.sgSocios->item(0, 3)->text(), "12.50");
    EXPECT_EQ(form.sgSocios->item(0, 4)->text(), "0.00");
    // What the member's columns cannot hold is refused as it is typed, not by the server at
    // the save.
    struct Rechazo
    {
        // For each case, columna is the cell edited, texto what is typed, mensaje the only message
        // expected and queda what the cell shows afterwards.
        int columna;
        QString texto;
        QString mensaje;
        QString queda;
    };
    for (const Rechazo &r : {
             // The code column holds at most 3 characters, so "ABCD" leaves it empty. Amounts of
             // 10000000000 or more are refused with either sign: column 5 falls back to 0.00 and
             // column 6 to the stored 10.00.
             Rechazo{2, "ABCD", "El código de cobranza admite hasta 3 caracteres", ""},
             Rechazo{5, "10000000000.00", "El importe ingresado es inválido", "0.00"},
             Rechazo{6, "-10000000000", "El importe ingresado es inválido", "10.00"},
         }) {
        Guion().Limpiar();
        form.sgSocios->item(0, r.columna)->setText(r.texto);
        EXPECT_EQ(Guion().Textos(), QStringList{r.mensaje}) << r.texto.toStdString();
        EXPECT_EQ(form.sgSocios->item(0, r.columna)->text(), r.queda) << r.texto.toStdString();
    }
    // The largest accepted amount, one cent below the refused value.
    form.sgSocios->item(0, 5)->setText("9999999999.99");
    EXPECT_EQ(form.sgSocios->item(0, 5)->text(), "9999999999.99");
    // An empty column 5 is saved as NULL in importe2, as the query below shows.
    form.sgSocios->item(0, 5)->setText("");
    Guion().Limpiar();
    form.sgSocios->item(0, 2)->setText("A1");
    form.sgSocios->item(0, 6)->setText("25");
    // Saving writes column 2 to socios.codigo_cobranza, columns 3 and 5 to importes_ad_hoc and
    // column 6 to socios.aprobado; the query reads them back as "A1 12.50 NULL 25.00".
    form.btnGrabar->click();
    EXPECT_EQ(Guion().Ultimo()->texto, "Modificaciones grabadas");
    EXPECT_EQ(Valor1("select concat(ifnull(s.codigo_cobranza,''),' ',i.importe1,' ',"
                     "ifnull(i.importe2,'NULL'),' ',s.aprobado) from socios s join "
                     "importes_ad_hoc i on (i.id_socio=s.id_analitica) where s.id_analitica='" +
                     a + "'"),
              "A1 12.50 NULL 25.00");

    // Cancelling reads the code and amounts again and keeps the approved amount typed.
    form.sgSocios->item(0, 2)->setText("B2");
    form.sgSocios->item(0, 5)->setText("3");
    form.sgSocios->item(0, 6)->setText("40");
    form.btnCancelar->click();
    EXPECT_EQ(form.sgSocios->item(0, 2)->text(), "A1");
    // The stored NULL importe2 reads back as 0.00.
    EXPECT_EQ(form.sgSocios->item(0, 5)->text(), "0.00");
    EXPECT_EQ(form.sgSocios->item(0, 6)->text(), "40.00");

    // Edits not saved are not dropped unless the user says so: by leaving or by searching again.
    const QString pregunta = "No ha grabado las modificaciones. ¿Desea descartarlas?";
    // The form is shown so that Salir and Escape can close it and isVisible can report whether
    // they did.
    form.show();
    form.sgSocios->item(0, 2)->setText("Z9");
    Guion().Limpiar();
    // Salir, Escape and Buscar each ask once. None of them gets a yes, so the form stays open and
    // the edit remains.
    form.findChild<QPushButton *>("btnSalir")->click();
    QTest::keyClick(&form, Qt::Key_Escape);
    form.btnBuscar->click();
    EXPECT_EQ(Guion().Textos(), (QStringList{pregunta, pregunta, pregunta}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.sgSocios->item(0, 2)->text(), "Z9");
    // A queued Si lets the next question discard the edits and close the form.
    Guion().respuestas.push_back(Dialogos::Respuesta::Si);
    form.findChild<QPushButton *>("btnSalir")->click();
    EXPECT_FALSE(form.isVisible());
    // Opening it again starts afresh.
    ASSERT_TRUE(form.Preparar({}));
    EXPECT_EQ(form.sgSocios->rowCount(), 0);
    EXPECT_FALSE(form.HayCambios());
}

TEST_F(PantallasListados, ListadoDeCobranzaEnSegundoPlanoEImpreso)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " + dep +
             "')");
    const QString a = Socio();
    Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica='" + a + "'");
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 8000, hoy}}));

    TfrmListadoCobranza form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({}));
    // The period field opens on the current period.
    EXPECT_EQ(form.txtPeriodo->Periodo(), periodo);
    EXPECT_FALSE(form.btnGenerar->isEnabled());
    // The balance conditions exclude one another.
    form.Casillas[4]->setChecked(true);
    EXPECT_FALSE(form.Casillas[5]->isEnabled());
    EXPECT_FALSE(form.Casillas[6]->isEnabled());
    form.Casillas[4]->setChecked(false);
    EXPECT_TRUE(form.Casillas[6]->isEnabled());
    form.Casillas[7]->setChecked(true);
    // With checkbox 7 and the employer chosen, Generar becomes enabled.
    form.cbDependencia->setCurrentIndex(form.cbDependencia->findData(dep));
    ASSERT_TRUE(form.btnGenerar->isEnabled());

    Informes::TSalidaMemoria salida;
    // While instalada lives, the reports the form prints are kept in salida.impresos, which the
    // checks read.
    Informes::TSalidaInstalada instalada(salida);
    Guion().Limpiar();
    // Without the employer's mark for the period nothing is printed.
    form.btnGenerar->click();
    // Generation runs in the background, so events are processed to let its result arrive before
    // the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(Guion().Textos(),
              QStringList{"La dependencia no está en condiciones para generar el detalle"});
    EXPECT_TRUE(salida.impresos.empty());
    // A refused run leaves Generar enabled for another try.
    EXPECT_TRUE(form.btnGenerar->isEnabled());

    // Gives the employer an envio_info date for the period, after which the same click prints.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values ('" + dep +
             "','" + periodo + "','" + hoy.toString("yyyy-MM-dd") + "')");
    form.btnGenerar->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(salida.impresos.size(), 1u);
    const QString volcado = salida.impresos[0].Volcar();
    EXPECT_TRUE(volcado.contains(a));
    // The dump names the member and counts one member in its total.
    EXPECT_TRUE(volcado.contains("1 socios"));
}

TEST_F(PantallasListados, ListadoDeRechazosDeDosPeriodos)
{
    // The server's date is used, so the period matches the one the form proposes.
    const QDate hoy = mutual->FechaServidor();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " + dep +
             "')");
    const QString a = Socio();
    Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica='" + a + "'");
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy}}));
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {"R10"}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 1);
    q->GrabarCobranza(true);

    TfrmListadoRechazos form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({}));
    // The second period field opens on the current period.
    EXPECT_EQ(form.txtPeriodo2->Periodo(), periodo);
    EXPECT_FALSE(form.btnGenerar->isEnabled());
    form.cbDependencia->setCurrentIndex(form.cbDependencia->findData(dep));
    ASSERT_TRUE(form.btnGenerar->isEnabled());
    Informes::TSalidaMemoria salida;
    Informes::TSalidaInstalada instalada(salida);
    // No events are processed here, yet the report is already in salida after the click.
    form.btnGenerar->click();
    ASSERT_EQ(salida.impresos.size(), 1u);
    EXPECT_TRUE(salida.impresos[0].Volcar().contains(a));
    EXPECT_TRUE(form.btnGenerar->isEnabled());
}

TEST_F(PantallasListados, CobranzaDeCuotasSoloDeLasDependenciasConCierre)
{
    const QDate hoy = mutual->FechaServidor();
    const QString periodo = TPeriodo(hoy).Texto();
    // A new plan; each member's debt voucher is linked to it below.
    const QString plan = QStringLiteral("PL%1").arg(++s_siguiente);
    Ejecutar("insert into planes (idplan, descripcion) values ('" + plan + "','Plan " + plan +
             "')");
    // Both employers' members pay their instalment; only the first employer's collection of the
    // period is closed.
    const QString cerrada = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    const QString abierta = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    const QString a = Socio(), b = Socio();
    // For each employer: create it, move its member to it, and link that member's 6000 debt
    // voucher to the plan.
    for (auto [dep, socio] : {std::pair{cerrada, a}, {abierta, b}}) {
        Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " +
                 dep + "')");
        Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica='" + socio +
                 "'");
        Ejecutar("update comprobantes set id_plan='" + plan + "' where id_comprob='" +
                 Deuda(socio, {6000}, hoy) + "'");
    }
    // Only cerrada gets a comprob_cierre for the period, so only cerrada has a closed collection.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, comprob_cierre) values ('" +
             cerrada + "','" + periodo + "','X')");
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{a, 6000, hoy}, {b, 6000, hoy}}));
    // Both lines are answered with empty codes, and both load below.
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco)), {{}, {}}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 2);
    q->GrabarCobranza(true);

    TfrmListadoCobranzaCuotas form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({}));
    EXPECT_EQ(form.txtPeriodo->Periodo(), periodo);
    EXPECT_FALSE(form.chDetallarCobranzaPorSocio->isChecked());
    EXPECT_FALSE(form.btnGenerar->isEnabled());
    // Both employers are selected, so the first run has one to drop.
    for (const QString &dep : {cerrada, abierta}) {
        const auto items = form.lvDependencias->findItems(dep, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1);
        items[0]->setSelected(true);
    }
    EXPECT_FALSE(form.btnGenerar->isEnabled()); // no plan yet
    form.cbPlan->setCurrentIndex(form.cbPlan->findData(plan));
    ASSERT_TRUE(form.btnGenerar->isEnabled());
    // Per-member detail starts unchecked; it is checked so that the member appears in the
    // workbook, at A12.
    form.chDetallarCobranzaPorSocio->setChecked(true);

    // Cancelling the file chooser writes nothing; the employer without closing is deselected.
    const QString ruta = carpeta.filePath("cuotas.xlsx");
    Guion().Limpiar();
    // An empty file name answers the file chooser as if cancelled.
    Guion().archivos.push_back(QString());
    // The employer check runs first: the warning is shown and abierta is deselected. The chooser
    // then gets the empty name, so no workbook is written.
    form.btnGenerar->click();
    const QString aviso = "Sólo se puede generar este listado para las dependencias con cierre de "
                          "cobranza para el período. Se deseleccionaron las que no cumplen";
    EXPECT_EQ(Guion().Textos(), QStringList{aviso});
    // Only cerrada remains chosen after the deselection.
    EXPECT_EQ(form.DependenciasElegidas(), QStringList{cerrada});
    EXPECT_FALSE(QFile::exists(ruta));

    Guion().Limpiar();
    Guion().archivos.push_back(ruta);
    // With a path given the workbook is written, and the confirmation uses the warning icon.
    form.btnGenerar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{"Listado generado"});
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Advertencia);
    const auto celdas = CeldasXlsx(ruta);
    // B5 holds the plan and B8 the employer. A12 holds the member, and B13 the counts: one
    // instalment, one collected and none uncollected.
    EXPECT_EQ(celdas.value("B5"), "Plan " + plan);
    EXPECT_EQ(celdas.value("B8"), "Dep " + cerrada);
    EXPECT_EQ(celdas.value("A12"), a);
    EXPECT_EQ(celdas.value("B13"), "1 cuotas, 1 cobradas, 0 no cobradas");
    EXPECT_FALSE(celdas.values().contains("Dep " + abierta));
    EXPECT_TRUE(form.btnGenerar->isEnabled());

    // A workbook that cannot be written is reported as a failure, never as generated.
    Guion().Limpiar();
    // A path inside a folder that does not exist cannot be written, and exactly one error message
    // follows.
    Guion().archivos.push_back(carpeta.filePath("no-existe/cuotas.xlsx"));
    form.btnGenerar->click();
    ASSERT_EQ(Guion().mensajes.size(), 1u);
    EXPECT_TRUE(
        Guion().Ultimo()->texto.startsWith("No se pudo generar el listado de cobranza de cuotas. "))
        << Guion().Ultimo()->texto.toStdString();
    EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
    EXPECT_TRUE(form.btnGenerar->isEnabled());

    // Only the employer without closing chosen: a warning and nothing else.
    form.lvDependencias->clearSelection();
    form.lvDependencias->findItems(abierta, Qt::MatchExactly, 0)[0]->setSelected(true);
    Guion().Limpiar();
    form.btnGenerar->click();
    EXPECT_EQ(Guion().Textos(), QStringList{aviso});
    EXPECT_FALSE(form.btnGenerar->isEnabled());
}

namespace {

// The report as printed: painted to a PDF and read back, one text line per printed line.
QStringList LineasPdf(const Informes::TInforme &informe, const QString &ruta)
{
    TImpresionQt qt;
    // Installs Qt printing as the output for the rest of the call, so GuardarPdf renders through
    // it.
    Informes::TSalidaInstalada enPdf(qt);
    informe.GuardarPdf(ruta);
    QProcess p;
    // pdftotext with -layout keeps each printed line on one text line, and "-" sends the text to
    // standard output.
    p.start("pdftotext", {"-layout", ruta, "-"});
    // Waits at most 60 seconds; if the tool fails or times out, the output and so lineas are
    // empty.
    p.waitForFinished(60000);
    QStringList lineas;
    // Blank lines are dropped and runs of spaces become one, so whole printed lines can be
    // compared as single-spaced text.
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (!l.trimmed().isEmpty())
            lineas << l.simplified();
    return lineas;
}

// Returns the first line containing texto, or an empty QString when none does; tests compare with
// QString() to check that something is absent.
QString LineaCon(const QStringList &lineas, const QString &texto)
{
    for (const QString &l : lineas)
        if (l.contains(texto))
            return l;
    return QString();
}

} // namespace

TEST_F(PantallasListados, ListadosImpresosLeidosDeSuPdf)
{
    const QDate hoy = mutual->FechaServidor();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString a = Socio(), b = Socio();
    // Fixed legajo and names let the printed lines be compared in full; legajo prints padded to
    // four digits, so 37 becomes 0037.
    Ejecutar("update socios set legajo='37', apellido='PEREZ', nombre='ANA' where "
             "id_analitica='" +
             a + "'");
    Ejecutar("update socios set legajo='4', apellido='RUIZ', nombre='LUIS' where id_analitica='" +
             b + "'");
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    // a gets two lines, 10000 and 5000 (100.00 and 50.00), and b gets one of 2500 (25.00).
    ASSERT_TRUE(Generar(*p, {{a, 10000, hoy, 1}, {a, 5000, hoy, 2}, {b, 2500, hoy, 1}}));
    // The newest order voucher of this bank is the one just generated.
    const QString orden = Valor1("select max(id_comprob) from comprobantes where "
                                 "id_tipo_comprob='" +
                                 Def("TCOM_OCOBRANZA") + "' and id_analitica='" + banco + "'");

    // The control listing: the member's total only on its last line.
    TListadoControlEnvio control(*mutual, orden, Def("TANA_BANCO"), banco);
    control.Preparar();
    const QStringList c = LineasPdf(control.Informe(), carpeta.filePath("control.pdf"));
    EXPECT_EQ(c.first(), "ORBELIA") << c.join('\n');
    EXPECT_TRUE(c.contains("Listado de Control de Envío del Período: " + PeriodoAMesAnio(periodo)))
        << c.join('\n');
    // Each pair is how a line starts and the whole expected line. a's total of 150.00 (100.00 +
    // 50.00) appears only on a's second line, and b's 25.00 on b's only line.
    const std::vector<std::pair<QString, QString>> filas = {
        {a + " 0037 PEREZ ANA 100.00", a + " 0037 PEREZ ANA 100.00"},
        {a + " 0037 PEREZ ANA 50.00", a + " 0037 PEREZ ANA 50.00 150.00"},
        {b + " 0004 RUIZ LUIS 25.00", b + " 0004 RUIZ LUIS 25.00 25.00"},
    };
    for (const auto &[inicio, linea] : filas)
        EXPECT_EQ(LineaCon(c, inicio), linea) << c.join('\n');
    // The grand total is 100.00 + 50.00 + 25.00 = 175.00.
    EXPECT_TRUE(LineaCon(c, "Total:").endsWith("175.00")) << c.join('\n');
    EXPECT_EQ(c.last(), "Hoja 1 de 1");

    // The payroll listing of March 2005, its rows numbered from 1.
    Ejecutar("update comprobantes set periodo='200503' where id_comprob='" + orden + "'");
    TListadoEnvioGarrahan envio(*mutual, orden, Def("TANA_BANCO"), banco);
    // NombreFirmante is printed as given, as the loop at the end checks.
    envio.NombreFirmante = "JUAN GOMEZ";
    envio.Preparar();
    const QStringList e = LineasPdf(envio.Informe(), carpeta.filePath("envio.pdf"));
    EXPECT_TRUE(e.contains("MARZO/2005")) << e.join('\n');
    EXPECT_EQ(LineaCon(e, "PEREZ ANA 100.00"), "1 0037 PEREZ ANA 100.00") << e.join('\n');
    // Rows are numbered across every line, so b's line is number 3 after a's two lines.
    EXPECT_EQ(LineaCon(e, "RUIZ"), "3 0004 RUIZ LUIS 25.00") << e.join('\n');
    for (const QString &t : {QStringLiteral("JUAN GOMEZ"), QStringLiteral("Presidente"),
                             QStringLiteral("Hoja 1 de 1")})
        EXPECT_TRUE(e.contains(t)) << t.toStdString() << "\n" << e.join('\n').toStdString();
}

TEST_F(PantallasListados, ListadoDeCobranzaConFaltaDeInformacionLeidoDeSuPdf)
{
    const QDate hoy = mutual->FechaServidor();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " + dep +
             "')");
    // Gives the employer an envio_info date for the period.
    Ejecutar("insert into cortes_dependencias (id_dependen, periodo, envio_info) values ('" + dep +
             "','" + periodo + "','" + hoy.toString("yyyy-MM-dd") + "')");
    // One bank's answer is in, the other's is missing.
    const QString pago = Socio(), falta = Socio();
    for (auto [s, nombre] : {std::pair{pago, QStringLiteral("PAGO")}, {falta, "FALTA"}})
        Ejecutar("update socios set iddependencia='" + dep + "', descripcion='" + nombre +
                 "' where id_analitica='" + s + "'");
    const QString banco1 = Banco(PROCESADOR_COBRANZA_GALICIA);
    // Two banks share the same processor; only banco1's answer is written and loaded.
    const QString banco2 = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p1 = Procesador(PROCESADOR_COBRANZA_GALICIA, banco1, hoy, periodo);
    ASSERT_TRUE(Generar(*p1, {{pago, 10000, hoy}}));
    auto p2 = Procesador(PROCESADOR_COBRANZA_GALICIA, banco2, hoy, periodo);
    ASSERT_TRUE(Generar(*p2, {{falta, 8000, hoy}}));
    EscribirArchivo(ArchivoRespuesta(banco1),
                    RespuestaGalicia(LeerArchivo(ArchivoEnvio(banco1)), {{}}));
    auto q = Procesador(PROCESADOR_COBRANZA_GALICIA, banco1, hoy, periodo);
    ASSERT_EQ(Cargar(*q).size(), 1);
    q->GrabarCobranza(true);

    // The FaltaInformacionBanco option asks for the members whose bank has sent no answer yet.
    TListadoCobranza l(*mutual, dep, periodo, TServicioListadosCobranza::FaltaInformacionBanco);
    l.Preparar();
    const QStringList t = LineasPdf(l.Informe(), carpeta.filePath("cobranza.pdf"));
    EXPECT_TRUE(t.contains("LISTADO DE COBRANZA")) << t.join('\n');
    EXPECT_EQ(LineaCon(t, "Muestra:"), "Muestra: Falta información del banco /") << t.join('\n');
    // Only the member the bank has not answered for, marked: sent 80.00, nothing collected.
    EXPECT_EQ(LineaCon(t, falta), falta + " FALTA 0.00 80.00 -80.00 0.00 0.00 0.00 *")
        << t.join('\n');
    EXPECT_EQ(LineaCon(t, pago), QString()) << t.join('\n');
    // The total line counts one member and repeats falta's figures, because pago is left out.
    EXPECT_EQ(LineaCon(t, "TOTAL "), "TOTAL 1 socios 0.00 80.00 -80.00 0.00 0.00 0.00 1")
        << t.join('\n');
}

TEST_F(PantallasListados, EnterEnElPeriodoSoloLoLeeYUnoInvalidoVuelveAlAnterior)
{
    // Every screen ready to generate: an employer, a plan, a bank and a condition chosen.
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep " + dep +
             "')");
    const QString plan = QStringLiteral("PL%1").arg(++s_siguiente);
    Ejecutar("insert into planes (idplan, descripcion) values ('" + plan + "','Plan')");
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    TfrmListadoCobranza cobranza;
    TfrmListadoRechazos rechazos;
    TfrmListadoCobranzaCuotas cuotas;
    TfrmTotalesRegistros totales;
    cobranza.AsignarMutual(mutual.get());
    rechazos.AsignarMutual(mutual.get());
    cuotas.AsignarMutual(mutual.get());
    totales.AsignarMutual(mutual.get());
    // Every form is prepared and shown so its period fields can take focus and key presses.
    for (TNewForm *f : std::initializer_list<TNewForm *>{&cobranza, &rechazos, &cuotas, &totales}) {
        ASSERT_TRUE(f->Preparar({})) << f->objectName().toStdString();
        f->show();
    }
    // Checkbox 0 is the condition chosen for the collection listing.
    cobranza.Casillas[0]->setChecked(true);
    cobranza.cbDependencia->setCurrentIndex(cobranza.cbDependencia->findData(dep));
    rechazos.cbDependencia->setCurrentIndex(rechazos.cbDependencia->findData(dep));
    cuotas.lvDependencias->findItems(dep, Qt::MatchExactly, 0)[0]->setSelected(true);
    cuotas.cbPlan->setCurrentIndex(cuotas.cbPlan->findData(plan));
    totales.cbBanco->setCurrentIndex(totales.cbBanco->findData(banco));
    // The totals screen's button is btnCalcular and the others' is btnGenerar. All must be
    // enabled, so that an unwanted generation would show in salida or in the labels.
    for (TNewForm *f : std::initializer_list<TNewForm *>{&cobranza, &rechazos, &cuotas, &totales})
        ASSERT_TRUE(
            f->findChild<QPushButton *>(f == &totales ? "btnCalcular" : "btnGenerar")->isEnabled())
            << f->objectName().toStdString();

    Informes::TSalidaMemoria salida;
    Informes::TSalidaInstalada instalada(salida);
    // Each period field paired with its form; rechazos has two fields.
    const std::vector<std::pair<TNewForm *, TEditPeriodo *>> campos = {
        {&cobranza, cobranza.txtPeriodo},  {&rechazos, rechazos.txtPeriodo1},
        {&rechazos, rechazos.txtPeriodo2}, {&cuotas, cuotas.txtPeriodo},
        {&totales, totales.txtPeriodo},
    };
    for (const auto &[form, campo] : campos) {
        const QString nombre = form->objectName() + " " + campo->objectName();
        const QString antes = campo->Periodo();
        ASSERT_FALSE(antes.isEmpty());
        // Not a month: its reason, and the last period back.
        for (const QString &texto : {QStringLiteral("13/2026"), QStringLiteral("00/2026")}) {
            Guion().Limpiar();
            campo->setFocus();
            campo->AsignarTexto(texto);
            // Return reads the text. An invalid month shows one error titled with the form's
            // window title, and the field returns to the previous period and its text.
            QTest::keyClick(campo, Qt::Key_Return);
            ASSERT_EQ(Guion().mensajes.size(), 1u) << nombre.toStdString() << " " << texto;
            EXPECT_EQ(Guion().Ultimo()->icono, Dialogos::Icono::Error);
            EXPECT_EQ(Guion().Ultimo()->titulo, form->windowTitle());
            EXPECT_EQ(campo->Periodo(), antes);
            EXPECT_EQ(campo->Texto(), PeriodoAMesAnio(antes)) << nombre.toStdString();
        }
        // A month is read, and nothing else happens.
        Guion().Limpiar();
        campo->AsignarTexto("03/2005");
        QTest::keyClick(campo, Qt::Key_Return);
        // "03/2005" is read as 200503 and shows no message.
        EXPECT_EQ(campo->Periodo(), "200503") << nombre.toStdString();
        EXPECT_EQ(Guion().Textos(), QStringList{}) << nombre.toStdString();
        // Restores the previous period before the next field is tried.
        campo->AsignarPeriodo(antes);
    }
    EXPECT_TRUE(salida.impresos.empty());
    // The totals labels stay blank, so Enter did not calculate.
    EXPECT_EQ(totales.lblEnviados->text(), "Enviados:");
}
