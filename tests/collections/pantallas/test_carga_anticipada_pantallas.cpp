// "Carga Anticipada de Cobranza" on the offscreen platform: the screen opens on the active
// member, lists another member's pending order lines, saves the chosen ones and goes back to
// the active member, and leaving reminds which member is still active.
#include "FixtureCobranzas.h"
#include "common/DialogosGuionados.h"
#include "common/Pantallas.h"

#include "collections/fCargaAnticipadaCobranza.h"
#include "core/uPeriodo.h"
#include "members/USocio.h"
#include "members/USocioActivo.h"
#include "members/frBusquedaSocio.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

class PantallaCargaAnticipada : public CobranzasTest
{
};

} // namespace

TEST_F(PantallaCargaAnticipada, GrabaLasLineasElegidasYVuelveAlSocioActivo)
{
    const QDate hoy = QDate::currentDate();
    const QString periodo = TPeriodo(hoy).Texto();
    const QString activo = Socio(), otro = Socio();
    // The member search reads members with their employer.
    const QString dep = QStringLiteral("008%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    Ejecutar("insert into dependen (id_analitica, descripcion) values ('" + dep + "','Dep')");
    Ejecutar("update socios set iddependencia='" + dep + "' where id_analitica in ('" + activo +
             "','" + otro + "')");
    auto socio = std::make_shared<cSocio>();
    socio->codigo = socio->idAnalitica = activo;
    socio->apellido = "SOCIO";
    socio->nombre = activo;
    SocioActivoDe(*mutual).Asignar(socio);
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, hoy, periodo);
    ASSERT_TRUE(Generar(*p, {{otro, 20000, hoy}}));

    TfrmCargaAnticipadaCobranza form;
    form.AsignarMutual(mutual.get());
    ASSERT_TRUE(form.Preparar({}));
    EXPECT_EQ(form.frameBusquedaSocio->CodigoSocio(), activo);
    EXPECT_EQ(form.lvOrdenesCobranza->topLevelItemCount(), 0);
    EXPECT_FALSE(form.btnGrabar->isEnabled());

    form.frameBusquedaSocio->AsignarCodigoSocio(otro);
    ASSERT_EQ(form.lvOrdenesCobranza->topLevelItemCount(), 1);
    QTreeWidgetItem *fila = form.lvOrdenesCobranza->topLevelItem(0);
    EXPECT_EQ(fila->text(2), "Banco " + banco);
    EXPECT_EQ(fila->text(3), "200.00");
    EXPECT_FALSE(form.btnGrabar->isEnabled());
    // A bank line keeps its amount: double-clicking it opens nothing.
    form.lvOrdenesCobranza->setCurrentItem(fila);
    form.Controlador()->EditarImporte();
    EXPECT_EQ(fila->text(3), "200.00");
    fila->setSelected(true);
    EXPECT_TRUE(form.btnGrabar->isEnabled());

    Guion().Limpiar();
    const int antes = Comprobantes();
    form.btnGrabar->click();
    EXPECT_EQ(Comprobantes(), antes + 1);
    ASSERT_NE(Guion().Ultimo(), nullptr);
    EXPECT_EQ(Guion().Ultimo()->texto, "Carga Anticipada de Cobranza grabada");
    EXPECT_EQ(Guion().Ultimo()->titulo, "Carga Anticipada de Cobranza");
    EXPECT_EQ(form.frameBusquedaSocio->CodigoSocio(), activo);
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
    SocioActivoDe(*mutual).Asignar(nullptr);
}
